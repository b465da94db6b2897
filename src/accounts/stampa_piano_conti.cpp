/*
 * Prints accounts by walking archive 1 record by record and handing each one to a report object
 * that takes care of headings and page breaks. Alphabetical order is one pass over key 1; chart
 * order is two passes over key 18, one for each natura. The passes share conto_preso, which reads
 * the current record from the shared buffer pc_lettura, decides by kind whether it is shown and
 * has riga_conto_piano lay out the line. The first status other than OK ends the reading, but the
 * report is still closed.
 */
#include "accounts/stampa_piano_conti.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/vmx.h"

namespace tarvo {
namespace {

const QString FORMATO_IMPORTO = QStringLiteral("####,###,##0.00");

QString importo(double v, int larghezza) { return stampa::a_destra(formatta(v, FORMATO_IMPORTO), larghezza); }

// Mastri, conti, sottoconti and agents are printed whatever the options say. A kind not named here
// is left out without a message.
bool da_stampare(const QString& tipo, const OpzioniStampaPiano& o) {
  if (tipo == QLatin1String("m") || tipo == QLatin1String("cc") || tipo == QLatin1String("s") ||
      tipo == QLatin1String("ag"))
    return true;
  if (tipo == QLatin1String("c")) return o.clienti;
  if (tipo == QLatin1String("f")) return o.fornitori;
  return false;
}

class StampaPiano {
 public:
  // The date is taken once, so all pages carry the same one even if the print runs past midnight.
  StampaPiano(const OpzioniStampaPiano& o, stampa::Superficie& s) : o_(o), r_(s) {
    data_ = orologio().adesso().date().toString(QStringLiteral("dd/MM/yyyy"));
    // The callback captures this, so the object must stay where it is while the report can still
    // open a page.
    r_.intestazione([this](int pagina) { return intestazione(pagina); });
  }

  // False when a read failed (reported): the print stops there.
  [[nodiscard]] bool esegui() {
    r_.avvia(o_.anteprima, param_lettura.orientamento);
    vmx::Status st = vmx::OK;
    if (o_.alfabetico) {
      st = percorri(han_pc, 1, pc_lettura, [this] { conto_preso(); });
    } else {
      // Natura "p" first, then "e", the second only if the first pass ended well. An account with
      // another natura shows up only in alphabetical order.
      st = passo_per_mastro(QStringLiteral("p"));
      if (st == vmx::OK) {
        r_.riga_non_contata(QStringLiteral(" "));
        st = passo_per_mastro(QStringLiteral("e"));
      }
    }
    const bool intero = esito_archivio(st, OP_LETTURA, 1, 2451);
    // Runs after a failed read too, so a partial print is also closed with the rule.
    r_.fine(stampa::regola());
    return intero;
  }

 private:
  QStringList intestazione(int pagina) const {
    const QString regola = stampa::regola();
    const QString titolo = QStringLiteral("Data: ") + data_ + QString(24, QLatin1Char(' ')) +
                           QStringLiteral("PIANO DEI CONTI") + QString(31, QLatin1Char(' ')) +
                           QStringLiteral("Pag. ") + numero_a_testo(pagina);
    return {regola, titolo, dataz_lettura.ragione_sociale, regola,
            QStringLiteral("Descrizione                          Saldo iniz.    Progr. dare   "
                           "Progr. avere    Saldo finale")};
  }

  // One pass over key 18 in chart order, taking the accounts of one nature.
  [[nodiscard]] vmx::Status passo_per_mastro(const QString& natura) {
    // Starting from "0" puts a blank line before the first mastro as well: codes 1, 1, 2 give a
    // blank line before the first 1 and before the 2.
    QString mastro = QStringLiteral("0");
    bool trovato = false;
    const vmx::Status st = posiziona(han_pc, 18, QStringLiteral("0"), pc_lettura, trovato);
    if (st != vmx::OK) return st;
    return percorri_da(han_pc, 18, vmx::GET_SUCCESSIVO, pc_lettura, [&] {
      // Tested before the change of mastro, so accounts of the other natura cause no blank lines.
      if (pc_lettura.natura != natura) return;
      if (pc_lettura.codice_mastro != mastro) {
        r_.riga(QStringLiteral(" "));
        mastro = pc_lettura.codice_mastro;
      }
      conto_preso();
    });
  }

  void conto_preso() {
    const RecPianoConti& c = pc_lettura;
    if (da_stampare(c.tipo_conto, o_))
      r_.riga(riga_conto_piano(o_.alfabetico, c.tipo_conto, c.ragione_sociale, c.saldo_iniziale,
                               c.progressivo_dare, c.progressivo_avere, c.saldo_finale));
    // Checked for skipped records too, since a blank line may have been printed just before one.
    r_.controlla_pagina();
  }

  const OpzioniStampaPiano& o_;
  stampa::Report r_;
  QString data_;
};

}  // namespace

QString riga_conto_piano(bool alfabetico, const QString& tipo, const QString& nome, double saldo_iniziale,
                         double progressivo_dare, double progressivo_avere, double saldo_finale) {
  QString blocco;
  if (alfabetico) {
    blocco = (tipo == QLatin1String("m") ? QStringLiteral("*") : QStringLiteral(" ")) + nome;
    // The final true cuts longer names, which keeps the amounts in their columns. The mark takes
    // one place, so 30 characters of the name fit.
    blocco = blocco.leftJustified(31, QLatin1Char(' '), true);
  } else {
    // Sottoconti, agents, customers and suppliers share the deepest level: two blanks, then up to
    // 30 characters of the name.
    const int rientro = tipo == QLatin1String("m") ? 0 : tipo == QLatin1String("cc") ? 1 : 2;
    blocco = (QString(rientro, QLatin1Char(' ')) + nome).leftJustified(32, QLatin1Char(' '), true);
  }
  return blocco + importo(saldo_iniziale, 16) + importo(progressivo_dare, 15) + importo(progressivo_avere, 15) +
         importo(saldo_finale, 16);
}

bool stampa_piano_conti(const OpzioniStampaPiano& o, stampa::Superficie& s) {
  return StampaPiano(o, s).esegui();
}

}  // namespace tarvo
