#include "journal/stampa_giornale.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

const QString FORMATO_RIGA = QStringLiteral("##,###,##0.00");

QString blanchi(int n) { return QString(n, QLatin1Char(' ')); }

QString data_stampa(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

QString importo_riga(double v) { return v == 0 ? blanchi(15) : stampa::a_destra(formatta(v, FORMATO_RIGA), 15); }

// The names of the accounts of the chart as one print reads them: each
// account is read once (a year's journal names a few thousand accounts over
// hundreds of thousands of rows), empty when it is missing; a failed read is
// reported at `posizione` the first time. A read that failed for another
// reason than a missing account leaves its status in guasto(): the print
// stops there.
class NomiConti {
 public:
  explicit NomiConti(int16_t posizione) : posizione_(posizione) {}
  const QString& operator()(const QString& codice) {
    auto it = nomi_.constFind(codice);
    if (it != nomi_.constEnd()) return *it;
    RecPianoConti c;
    const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, codice, c);
    if (st != vmx::OK && st != vmx::NON_TROVATO) guasto_ = st;
    segnala_errore_archivio(OP_LETTURA, 1, posizione_);
    return *nomi_.insert(codice, st == vmx::OK ? c.ragione_sociale : QString());
  }
  vmx::Status guasto() const { return guasto_; }

 private:
  int16_t posizione_;
  vmx::Status guasto_ = vmx::OK;
  QHash<QString, QString> nomi_;
};

// The walk of the journal rows from where `chiave` places the handle of
// han_mc (a registration date or a line number), in batches, each row into
// mc_lettura (its line number into *primaria) before `fai()`. OK when it read all it was to read; a failed read
// of the journal is reported at (`posizione`), one of an account's name was
// already reported when it was met.
template <typename Fai>
vmx::Status percorri_giornale(int chiave, const QString& da, NomiConti& nomi, int16_t posizione, Fai&& fai,
                              QString* primaria = nullptr) {
  RecMovContabili& m = mc_lettura;
  vmx::LetturaALotti lotto;
  bool trovato = false;
  vmx::Status st = posiziona(han_mc, chiave, da, m, trovato, primaria);
  if (st == vmx::OK)
    st = percorri_da(
        han_mc, chiave, vmx::GET_SUCCESSIVO, m,
        [&] {
          lotto.riga();
          return fai() && nomi.guasto() == vmx::OK;
        },
        primaria);
  if (!esito_archivio(st, OP_LETTURA, 8, posizione)) return st;
  if (nomi.guasto() != vmx::OK) stato_archivio = nomi.guasto();
  return nomi.guasto();
}

// The two lines of a journal row as blocco_riga_giornale gives them.
QString prima_riga_giornale(const RecMovContabili& r) {
  const double protocollo = valore_testo(r.protocollo);
  return data_stampa(r.data_registrazione).leftJustified(10) +
         stampa::a_destra(numero_a_testo(valore_testo(r.numero_documento)), 7) + QLatin1Char(' ') +
         data_stampa(r.data_documento).leftJustified(10) +
         (protocollo == 0 ? blanchi(6) : stampa::a_destra(numero_a_testo(protocollo), 6));
}

QString seconda_riga_giornale(const RecMovContabili& r, const QString& nome_conto) {
  return blanchi(2) + r.descrizione.leftJustified(37) + nome_conto.leftJustified(30) + importo_riga(r.dare) +
         importo_riga(r.avere);
}

// The first line of a journal row depends only on its registration's dates,
// document number and protocol, which the rows of one registration share:
// a print makes it once for each run of rows that share them.
class PrimaRigaGiornale {
 public:
  const QString& operator()(const RecMovContabili& r) {
    if (!fatta_ || r.data_registrazione != data_registrazione_ || r.numero_documento != numero_documento_ ||
        r.data_documento != data_documento_ || r.protocollo != protocollo_) {
      data_registrazione_ = r.data_registrazione;
      numero_documento_ = r.numero_documento;
      data_documento_ = r.data_documento;
      protocollo_ = r.protocollo;
      riga_ = prima_riga_giornale(r);
      fatta_ = true;
    }
    return riga_;
  }

 private:
  bool fatta_ = false;
  QString data_registrazione_, numero_documento_, data_documento_, protocollo_;
  QString riga_;
};

// The layout shared by the journal prints on one report: the heading block
// comes from the print (it gets the report's page count, 1 on the first page),
// the body is one call per journal row.
class LayoutGiornale {
 public:
  LayoutGiornale(stampa::Superficie& s, stampa::Report::Intestazione intestazione) : r_(s) {
    r_.intestazione(std::move(intestazione));
    r_.chiusura_pagina(regola_giornale());
  }

  void avvia(bool anteprima) { r_.avvia(anteprima, param_lettura.orientamento); }

  // One journal row: the rule when its registration differs from the last
  // printed one, the block (its first line led by `prefisso`), the break.
  void riga(const RecMovContabili& m, const QString& nome, const QString& prefisso = QString()) {
    if (m.numero_registrazione != ultima_registrazione_) {
      r_.riga(regola_giornale());
      ultima_registrazione_ = m.numero_registrazione;
    }
    r_.riga(prefisso.isEmpty() ? prima_riga_(m) : prefisso + prima_riga_(m));
    r_.riga(seconda_riga_giornale(m, nome));
    r_.controlla_pagina();
  }

  void testo(const QString& t) { r_.riga_non_contata(t); }
  void fine() { r_.fine(regola_giornale()); }
  int pagine() const { return r_.pagina(); }

 private:
  stampa::Report r_;
  PrimaRigaGiornale prima_riga_;
  QString ultima_registrazione_ = QStringLiteral("0");
};

// The six-line heading of the journal print and of its control print: the
// rule, "Data: " with today's date, `prima` blanks, `titolo`, `dopo` blanks
// and the page, the company name, the rule and the two column headings.
stampa::Report::Intestazione intestazione_con_data(const QString& titolo, int prima, int dopo,
                                                   const QStringList& colonne) {
  const QString riga_titolo = QStringLiteral("Data: ") +
                              orologio().adesso().date().toString(QStringLiteral("dd/MM/yyyy")) + blanchi(prima) +
                              titolo + blanchi(dopo) + QStringLiteral("Pag. ");
  return [riga_titolo, colonne](int pagina) {
    return QStringList{regola_giornale(), riga_titolo + numero_a_testo(pagina), dataz_lettura.ragione_sociale,
                       regola_giornale()} +
           colonne;
  };
}

// The totals of a print as "####,###,##0.00".
QString totale(Valuta v) { return formatta(v.a_double(), QStringLiteral("####,###,##0.00")); }

const QString COLONNE_DOCUMENTO = QStringLiteral("Data reg.    N. e data doc.   Prot.");
const QString COLONNE_RIGA = QStringLiteral(
    "  Descrizione movimento                Conto                                    Dare          Avere");

}  // namespace

QString regola_giornale() {
  static const QString regola(99, QLatin1Char('-'));
  return regola;
}

QStringList blocco_riga_giornale(const RecMovContabili& r, const QString& nome_conto) {
  return {prima_riga_giornale(r), seconda_riga_giornale(r, nome_conto)};
}

bool stampa_prima_nota(const OpzioniPrimaNota& o, stampa::Superficie& s) {
  const bool tutti = o.tipo == QLatin1String("tt");
  LayoutGiornale l(s, intestazione_con_data(QStringLiteral("PRIMA NOTA"), 27, 33, {COLONNE_DOCUMENTO, COLONNE_RIGA}));
  apri_mov_contabili();
  NomiConti nome_conto(653);
  l.avvia(o.anteprima);
  Valuta periodo_dare, periodo_avere, progressivo_dare, progressivo_avere;
  const RecMovContabili& m = mc_lettura;
  const vmx::Status st = percorri_giornale(12, tutti ? anno_lavoro : o.dal, nome_conto, 2654, [&] {
    if (m.data_registrazione > o.al) return false;
    if (!tutti && m.tipo_movimento != o.tipo) return true;
    progressivo_dare += Valuta::da_double(m.dare);
    progressivo_avere += Valuta::da_double(m.avere);
    if (m.data_registrazione < o.dal) return true;
    l.riga(m, nome_conto(m.codice_conto));
    periodo_dare += Valuta::da_double(m.dare);
    periodo_avere += Valuta::da_double(m.avere);
    return true;
  });
  if (st != vmx::OK) {
    // What was read is no total: the print ends where the reading stopped.
    l.fine();
    chiudi_mov_contabili();
    return false;
  }

  const QString pd = totale(periodo_dare), pa = totale(periodo_avere);
  l.testo(regola_giornale());
  if (tutti) {
    l.testo(QStringLiteral("Totali periodo     ") + blanchi(pd.size()) + QStringLiteral("Totali progressivi "));
    l.testo(QStringLiteral("Dare : ") + pd + QStringLiteral("            Dare : ") + totale(progressivo_dare));
    l.testo(QStringLiteral("Avere: ") + pa + QStringLiteral("            Avere: ") + totale(progressivo_avere));
  } else {
    l.testo(QStringLiteral("Totali periodo     "));
    l.testo(QStringLiteral("Dare : ") + pd);
    l.testo(QStringLiteral("Avere: ") + pa);
  }
  l.fine();
  chiudi_mov_contabili();
  return true;
}

bool stampa_controllo_prima_nota(const QString& dal_numero, bool anteprima, stampa::Superficie& s) {
  LayoutGiornale l(s, intestazione_con_data(
                          QStringLiteral("CONTROLLO PRIMA NOTA"), 22, 28,
                          {QStringLiteral("N.    ") + COLONNE_DOCUMENTO,
                           QStringLiteral("  Descrizione movimento                Conto                 "
                                          "                   Dare         Avere")}));
  apri_mov_contabili();
  NomiConti nome_conto(776);
  l.avvia(anteprima);
  const double inizio = std::max(0.0, valore_testo(dal_numero) - 1);
  const RecMovContabili& m = mc_lettura;
  QString chiave;
  const vmx::Status st = percorri_giornale(
      0, formatta(inizio, QStringLiteral("00000000")), nome_conto, 2776,
      [&] {
        if (m.data_registrazione.left(4) < anno_lavoro) return true;
        l.riga(m, nome_conto(m.codice_conto), chiave.right(6) + QLatin1Char(' '));
        return true;
      },
      &chiave);
  l.fine();
  chiudi_mov_contabili();
  return st == vmx::OK;
}

namespace {

// The company line of the book: the name alone, or with the sheet number at
// column 95 (" 12"), or as year "/" number at column 90 ("2013/12").
QString riga_azienda_giornale(const OpzioniGiornaleContabilita& o, int32_t foglio) {
  const QString& nome = dataz_lettura.ragione_sociale;
  if (!o.numera_fogli) return nome;
  if (o.anno_nel_foglio) return nome.leftJustified(89) + anno_lavoro + QLatin1Char('/') + formatta(foglio, QStringLiteral("###"));
  return nome.leftJustified(94) + numero_a_testo(foglio);
}

// The book's line number and the blank after it: seven digits, as the
// pattern "0000000" writes them, which a number in that range needs no
// pattern for.
QString numero_riga_libro(int32_t numero) {
  QString t = numero >= 0 && numero <= 9999999 ? QString::number(numero).rightJustified(7, QLatin1Char('0'))
                                               : formatta(numero, QStringLiteral("0000000"));
  t += QLatin1Char(' ');
  return t;
}

}  // namespace

EsitoGiornaleContabilita stampa_giornale_contabilita(const OpzioniGiornaleContabilita& o, stampa::Superficie& s) {
  // Without the company heading there is no sheet number either.
  OpzioniGiornaleContabilita op = o;
  if (!op.intestazione) op.numera_fogli = false;
  LayoutGiornale l(s, [&op](int pagina) {
    const int32_t foglio = op.pagina_iniziale + pagina - 1;
    const bool ditta = op.intestazione;
    return QStringList{regola_giornale(),
                       blanchi(37) + QStringLiteral("GIORNALE CONTABILITA'"),
                       ditta ? riga_azienda_giornale(op, foglio) : QString(),
                       ditta ? dataz_lettura.indirizzo : QString(),
                       ditta ? dataz_lettura.citta : QString(),
                       ditta ? QStringLiteral("P.IVA ") + dataz_lettura.partita_iva : QString(),
                       regola_giornale(),
                       QStringLiteral("Numero  ") + COLONNE_DOCUMENTO,
                       COLONNE_RIGA};
  });
  apri_mov_contabili();
  NomiConti nome_conto(773);
  l.avvia(o.anteprima);
  int32_t numero = o.numero_iniziale - 1;
  Valuta dare, avere;
  const RecMovContabili& m = mc_lettura;
  const vmx::Status st = percorri_giornale(12, anno_lavoro, nome_conto, 2773, [&] {
    if (m.data_registrazione > o.al) return false;
    dare += Valuta::da_double(m.dare);
    avere += Valuta::da_double(m.avere);
    if (m.data_registrazione < o.dal) return true;
    const QString nome = nome_conto(m.codice_conto);
    ++numero;
    l.riga(m, nome, numero_riga_libro(numero));
    return true;
  });
  if (st != vmx::OK) {
    // A book read in part is no book: no totals, and nothing to number from.
    l.fine();
    chiudi_mov_contabili();
    EsitoGiornaleContabilita e;
    e.intero = false;
    return e;
  }
  l.testo(regola_giornale());
  l.testo(QStringLiteral("Totali progressivi "));
  l.testo(QStringLiteral("Dare : ") + totale(dare));
  l.testo(QStringLiteral("Avere: ") + totale(avere));
  l.fine();
  chiudi_mov_contabili();
  return {numero, op.pagina_iniziale + l.pagine() - 1, true};
}

SegnalibriGiornale leggi_segnalibri_giornale() {
  SegnalibriGiornale out;
  RecProgressivo& p = pr_lettura;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("giornale"), p);
  if (esito_archivio(st, OP_LETTURA, 4, 775)) {
    out.numero = p.valore;
    if (!p.testo.isEmpty()) out.data_ultima_stampa = ggmmaaaa_a_data(chiave_a_ggmmaaaa(p.testo));
  } else if (Ricerca(st).fallita()) {
    out.letti = false;
  }
  // No sheet marker yet (no run numbered its sheets) leaves the sheet as
  // the window has it; one that cannot be read is told, and left so too.
  const Ricerca pagina = cerca(han_pr, 0, QStringLiteral("paggiorn"), p);
  if (!pagina.letta(OP_LETTURA, 4, 775)) {
    out.letti = false;
  } else if (pagina.trovato()) {
    out.pagina_letta = true;
    out.pagina = p.valore;
  }
  return out;
}

bool memorizza_segnalibri_giornale(const OpzioniGiornaleContabilita& o, const EsitoGiornaleContabilita& e) {
  if (!e.intero) return false;
  const bool fogli = o.numera_fogli && o.intestazione;
  vmx::Registrazione t{han_pr};
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, 4, 774)) return false;
  pr_scrittura.valore = e.ultimo_numero;
  pr_scrittura.testo = o.al;
  if (!esito_archivio(scrivi(han_pr, QStringLiteral("giornale"), pr_scrittura, vmx::PUT_SOSTITUISCI),
                      OP_REGISTRAZIONE, 4, 774))
    return false;
  if (fogli) {
    pr_scrittura.valore = e.ultima_pagina;
    pr_scrittura.testo.clear();
    if (!esito_archivio(scrivi(han_pr, QStringLiteral("paggiorn"), pr_scrittura, vmx::PUT_SOSTITUISCI),
                        OP_REGISTRAZIONE, 4, 775))
      return false;
  }
  return esito_archivio(t.commit(), OP_REGISTRAZIONE, 4, fogli ? 775 : 774);
}

}  // namespace tarvo
