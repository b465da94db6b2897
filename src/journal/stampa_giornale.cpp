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
// reported at `posizione` the first time.
class NomiConti {
 public:
  explicit NomiConti(int16_t posizione) : posizione_(posizione) {}
  const QString& operator()(const QString& codice) {
    auto it = nomi_.constFind(codice);
    if (it != nomi_.constEnd()) return *it;
    RecPianoConti c;
    leggi(han_pc, 0, vmx::GET_UGUALE, codice, c);
    segnala_errore_archivio(OP_LETTURA, 1, posizione_);
    return *nomi_.insert(codice, stato_archivio == vmx::OK ? c.ragione_sociale : QString());
  }

 private:
  int16_t posizione_;
  QHash<QString, QString> nomi_;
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
    const QStringList blocco = blocco_riga_giornale(m, nome);
    r_.riga(prefisso + blocco[0]);
    r_.riga(blocco[1]);
    r_.controlla_pagina();
  }

  void testo(const QString& t) { r_.riga_non_contata(t); }
  void fine() { r_.fine(regola_giornale()); }
  int pagine() const { return r_.pagina(); }

 private:
  stampa::Report r_;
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

QString regola_giornale() { return QString(99, QLatin1Char('-')); }

QStringList blocco_riga_giornale(const RecMovContabili& r, const QString& nome_conto) {
  const double protocollo = valore_testo(r.protocollo);
  const QString prima = data_stampa(r.data_registrazione).leftJustified(10) +
                        stampa::a_destra(numero_a_testo(valore_testo(r.numero_documento)), 7) + QLatin1Char(' ') +
                        data_stampa(r.data_documento).leftJustified(10) +
                        (protocollo == 0 ? blanchi(6) : stampa::a_destra(numero_a_testo(protocollo), 6));
  const QString seconda = blanchi(2) + r.descrizione.leftJustified(37) + nome_conto.leftJustified(30) +
                          importo_riga(r.dare) + importo_riga(r.avere);
  return {prima, seconda};
}

void stampa_prima_nota(const OpzioniPrimaNota& o, stampa::Superficie& s) {
  const bool tutti = o.tipo == QLatin1String("tt");
  LayoutGiornale l(s, intestazione_con_data(QStringLiteral("PRIMA NOTA"), 27, 33, {COLONNE_DOCUMENTO, COLONNE_RIGA}));
  apri_mov_contabili();
  NomiConti nome_conto(653);
  l.avvia(o.anteprima);
  Valuta periodo_dare, periodo_avere, progressivo_dare, progressivo_avere;
  RecMovContabili& m = mc_lettura;
  vmx::LetturaALotti lotto;
  leggi(han_mc, 12, vmx::GET_UGUALE, tutti ? anno_lavoro : o.dal, m);
  while (leggi_posizione(han_mc, 12, vmx::GET_SUCCESSIVO, m) == vmx::OK) {
    lotto.riga();
    if (m.data_registrazione > o.al) break;
    if (!tutti && m.tipo_movimento != o.tipo) continue;
    progressivo_dare += Valuta::da_double(m.dare);
    progressivo_avere += Valuta::da_double(m.avere);
    if (m.data_registrazione < o.dal) continue;
    l.riga(m, nome_conto(m.codice_conto));
    periodo_dare += Valuta::da_double(m.dare);
    periodo_avere += Valuta::da_double(m.avere);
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
}

void stampa_controllo_prima_nota(const QString& dal_numero, bool anteprima, stampa::Superficie& s) {
  LayoutGiornale l(s, intestazione_con_data(
                          QStringLiteral("CONTROLLO PRIMA NOTA"), 22, 28,
                          {QStringLiteral("N.    ") + COLONNE_DOCUMENTO,
                           QStringLiteral("  Descrizione movimento                Conto                 "
                                          "                   Dare         Avere")}));
  apri_mov_contabili();
  NomiConti nome_conto(776);
  l.avvia(anteprima);
  const double inizio = std::max(0.0, valore_testo(dal_numero) - 1);
  RecMovContabili& m = mc_lettura;
  QString chiave;
  vmx::LetturaALotti lotto;
  leggi(han_mc, 0, vmx::GET_UGUALE, formatta(inizio, QStringLiteral("00000000")), m);
  while (leggi_posizione(han_mc, 0, vmx::GET_SUCCESSIVO, m, &chiave) == vmx::OK) {
    lotto.riga();
    if (m.data_registrazione.left(4) < anno_lavoro) continue;
    l.riga(m, nome_conto(m.codice_conto), chiave.right(6) + QLatin1Char(' '));
  }
  l.fine();
  chiudi_mov_contabili();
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
  RecMovContabili& m = mc_lettura;
  vmx::LetturaALotti lotto;
  leggi(han_mc, 12, vmx::GET_UGUALE, anno_lavoro, m);
  while (leggi_posizione(han_mc, 12, vmx::GET_SUCCESSIVO, m) == vmx::OK) {
    lotto.riga();
    if (m.data_registrazione > o.al) break;
    dare += Valuta::da_double(m.dare);
    avere += Valuta::da_double(m.avere);
    if (m.data_registrazione < o.dal) continue;
    const QString nome = nome_conto(m.codice_conto);
    ++numero;
    l.riga(m, nome, formatta(numero, QStringLiteral("0000000")) + QLatin1Char(' '));
  }
  l.testo(regola_giornale());
  l.testo(QStringLiteral("Totali progressivi "));
  l.testo(QStringLiteral("Dare : ") + totale(dare));
  l.testo(QStringLiteral("Avere: ") + totale(avere));
  l.fine();
  chiudi_mov_contabili();
  return {numero, op.pagina_iniziale + l.pagine() - 1};
}

SegnalibriGiornale leggi_segnalibri_giornale() {
  SegnalibriGiornale out;
  RecProgressivo& p = pr_lettura;
  leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("giornale"), p);
  segnala_errore_archivio(OP_LETTURA, 4, 775);
  if (stato_archivio == vmx::OK) {
    out.numero = p.valore;
    if (!p.testo.isEmpty()) out.data_ultima_stampa = ggmmaaaa_a_data(chiave_a_ggmmaaaa(p.testo));
  }
  if (leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("paggiorn"), p) == vmx::OK) {
    out.pagina_letta = true;
    out.pagina = p.valore;
  }
  return out;
}

bool memorizza_segnalibri_giornale(const OpzioniGiornaleContabilita& o, const EsitoGiornaleContabilita& e) {
  const bool fogli = o.numera_fogli && o.intestazione;
  vmx::Registrazione t{han_pr};
  esito_archivio(t.stato(), OP_REGISTRAZIONE, 4, 774);
  if (stato_archivio != vmx::OK) return false;
  pr_scrittura.valore = e.ultimo_numero;
  pr_scrittura.testo = o.al;
  scrivi(han_pr, QStringLiteral("giornale"), pr_scrittura, vmx::PUT_SOSTITUISCI);
  segnala_errore_archivio(OP_REGISTRAZIONE, 4, 774);
  if (stato_archivio != vmx::OK) return false;
  if (fogli) {
    pr_scrittura.valore = e.ultima_pagina;
    pr_scrittura.testo.clear();
    scrivi(han_pr, QStringLiteral("paggiorn"), pr_scrittura, vmx::PUT_SOSTITUISCI);
    segnala_errore_archivio(OP_REGISTRAZIONE, 4, 775);
    if (stato_archivio != vmx::OK) return false;
  }
  esito_archivio(t.commit(), OP_REGISTRAZIONE, 4, fogli ? 775 : 774);
  return stato_archivio == vmx::OK;
}

}  // namespace tarvo
