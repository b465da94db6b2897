#include "journal/stampa_giornale.h"

#include "core/archivi/catalogo.h"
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
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

const QString FORMATO_RIGA = QStringLiteral("##,###,##0.00");
const QString FORMATO_TOTALE = QStringLiteral("####,###,##0.00");

QString blanchi(int n) { return QString(n, QLatin1Char(' ')); }

QString data_stampa(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

QString importo_riga(double v) { return v == 0 ? blanchi(15) : stampa::a_destra(formatta(v, FORMATO_RIGA), 15); }

// The name of an account of the chart, empty when it is missing; the read is
// reported at `posizione`.
QString nome_conto(const QString& codice, int16_t posizione) {
  RecPianoConti c;
  leggi(han_pc, 0, vmx::GET_UGUALE, codice, c);
  segnala_errore_archivio(OP_LETTURA, 1, posizione);
  return stato_archivio == vmx::OK ? c.ragione_sociale : QString();
}

// The layout shared by the journal prints on one report.
class LayoutGiornale {
 public:
  // The title line holds "Data: " and today's date, `prima` blanks, `titolo`,
  // `dopo` blanks and the page; `colonne` are the two column-heading lines.
  LayoutGiornale(stampa::Superficie& s, QString titolo, int prima, int dopo, QStringList colonne)
      : r_(s), titolo_(std::move(titolo)), prima_(prima), dopo_(dopo), colonne_(std::move(colonne)) {
    data_ = orologio().adesso().date().toString(QStringLiteral("dd/MM/yyyy"));
    r_.intestazione([this](int pagina) { return intestazione(pagina); });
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

 private:
  QStringList intestazione(int pagina) const {
    const QString titolo = QStringLiteral("Data: ") + data_ + blanchi(prima_) + titolo_ + blanchi(dopo_) +
                           QStringLiteral("Pag. ") + numero_a_testo(pagina);
    return QStringList{regola_giornale(), titolo, dataz_lettura.ragione_sociale, regola_giornale()} + colonne_;
  }

  stampa::Report r_;
  QString titolo_;
  int prima_;
  int dopo_;
  QStringList colonne_;
  QString data_;
  QString ultima_registrazione_ = QStringLiteral("0");
};

const QString COLONNE_DOCUMENTO = QStringLiteral("Data reg.    N. e data doc.   Prot.");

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
  LayoutGiornale l(s, QStringLiteral("PRIMA NOTA"), 27, 33,
                   {COLONNE_DOCUMENTO, QStringLiteral("  Descrizione movimento                Conto                 "
                                                      "                   Dare          Avere")});
  apri_mov_contabili();
  l.avvia(o.anteprima);
  Valuta periodo_dare, periodo_avere, progressivo_dare, progressivo_avere;
  RecMovContabili& m = mc_lettura;
  leggi(han_mc, 12, vmx::GET_UGUALE, tutti ? anno_lavoro : o.dal, m);
  while (leggi_posizione(han_mc, 12, vmx::GET_SUCCESSIVO, m) == vmx::OK) {
    if (m.data_registrazione > o.al) break;
    if (!tutti && m.tipo_movimento != o.tipo) continue;
    progressivo_dare += Valuta::da_double(m.dare);
    progressivo_avere += Valuta::da_double(m.avere);
    if (m.data_registrazione < o.dal) continue;
    l.riga(m, nome_conto(m.codice_conto, 653));
    periodo_dare += Valuta::da_double(m.dare);
    periodo_avere += Valuta::da_double(m.avere);
  }

  auto totale = [](Valuta v) { return formatta(v.a_double(), FORMATO_TOTALE); };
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
  LayoutGiornale l(s, QStringLiteral("CONTROLLO PRIMA NOTA"), 22, 28,
                   {QStringLiteral("N.    ") + COLONNE_DOCUMENTO,
                    QStringLiteral("  Descrizione movimento                Conto                 "
                                   "                   Dare         Avere")});
  apri_mov_contabili();
  l.avvia(anteprima);
  const double inizio = std::max(0.0, valore_testo(dal_numero) - 1);
  RecMovContabili& m = mc_lettura;
  QString chiave;
  leggi(han_mc, 0, vmx::GET_UGUALE, formatta(inizio, QStringLiteral("00000000")), m);
  while (leggi_posizione(han_mc, 0, vmx::GET_SUCCESSIVO, m, &chiave) == vmx::OK) {
    if (m.data_registrazione.left(4) < anno_lavoro) continue;
    l.riga(m, nome_conto(m.codice_conto, 776), chiave.right(6) + QLatin1Char(' '));
  }
  l.fine();
  chiudi_mov_contabili();
}

}  // namespace tarvo
