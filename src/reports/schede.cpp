/*
 * Reads ledger cards from the journal archive and prints them. The functions for the screen each
 * open a GiornaleConto of their own: one walks an account's lines from a date, one goes from a
 * line to its whole registration, one picks out the document an invoice line names. For printing,
 * stampa_schede finds one account or walks the chart of accounts, and passes each chosen account
 * to a single SchedaStampata that keeps the same report and journal handle from card to card. A
 * card walks its account in date order, carrying the balance; a journal read that fails there
 * comes back as false and becomes Interrotta.
 */
#include "reports/schede.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "reports/giornale_conto.h"

namespace tarvo {

namespace {

// For the amounts of single journal lines; sums that build up, the running balance and the totals,
// use the wider mask below.
const QString SCHEDA_IMPORTO = QStringLiteral("##,###,##0.00");
const QString SCHEDA_SALDO = QStringLiteral("####,###,##0.00");

// Turns a key date such as "20240315" into "15/03/2024".
QString scheda_data(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

// The cast drops any fraction, and an empty text counts as 0.
qint64 scheda_numero(const QString& testo) { return static_cast<qint64>(valore_testo(testo)); }

// An amount in `larghezza` columns, blank when 0.
QString scheda_colonna(double v, int larghezza) {
  return stampa::a_destra(v == 0 ? QString() : formatta(v, SCHEDA_IMPORTO), larghezza);
}

}  // namespace

// An empty vector means the account has no lines from that date; nullopt means they could not be
// read, so callers must tell the two apart.
std::optional<std::vector<RigaScheda>> righe_scheda(const QString& codice, const QString& dal) {
  std::vector<RigaScheda> out;
  GiornaleConto g;
  if (!g.aperto()) return std::nullopt;
  RigaScheda r;
  // The start key joins account and date, for example "00012" and "20240301" give "0001220240301",
  // so the walk begins at the first line on or after the date.
  const vmx::Status st = g.percorri(11, codice + dal, r.riga, r.chiave, [&] {
    // The key sorts by account first, so after the first line of another account no further line
    // of this one can follow.
    if (r.riga.codice_conto != codice) return false;
    // The range starts at the date: an earlier line can only be met when the
    // key holds something other than the line's own date.
    if (r.riga.data_registrazione >= dal) out.push_back(r);
    return true;
  });
  if (!esito_archivio(st, OP_LETTURA, 8, 1044)) return std::nullopt;
  return out;
}

// Uses the same date, number and amount helpers as the printed card, so both show the same values;
// the cells are left without padding.
QStringList celle_scheda(const RecMovContabili& m) {
  const qint64 protocollo = scheda_numero(m.protocollo);
  auto importo = [](double v) { return v == 0 ? QString() : formatta(v, SCHEDA_IMPORTO); };
  return {scheda_data(m.data_registrazione),
          QString::number(scheda_numero(m.numero_documento)),
          scheda_data(m.data_documento),
          protocollo == 0 ? QString() : QString::number(protocollo),
          m.descrizione,
          importo(m.dare),
          importo(m.avere)};
}

std::vector<RigaRegistrazione> righe_registrazione(const QString& chiave) {
  std::vector<RigaRegistrazione> out;
  GiornaleConto g;
  if (!g.aperto()) return out;
  RecMovContabili m;
  QString primaria;
  // The primary key only leads to one line; its registration number then opens the range of key 8
  // that holds all the lines.
  if (g.leggi_chiave(chiave, m) != vmx::OK) return out;
  // Must be a copy: the walk below refills m with each line, and the comparison needs the number
  // it started from.
  const QString numero = m.numero_registrazione;
  // The cut keeps the columns fixed: 30 + 14 + 14 + 10 characters come first, so the account code
  // starts at column 69 even after an oversized amount.
  auto cella = [](double v) { return scheda_colonna(v, 14).left(14); };
  // An account that cannot be read stops the list, told: a line without its
  // name is not the registration's. One no longer there shows no name.
  Ricerca conto_letto(vmx::OK);
  const vmx::Status st = g.percorri(8, numero, m, primaria, [&] {
    if (m.numero_registrazione != numero) return false;
    RecPianoConti conto;
    // Kept outside the callback because returning false only stops the walk; the check after it
    // needs to know that the account read was the cause.
    conto_letto = cerca(han_pc, 0, m.codice_conto, conto);
    if (conto_letto.fallita()) return false;
    if (conto_letto.assente()) conto.ragione_sociale.clear();
    out.push_back({conto.ragione_sociale.leftJustified(30, QLatin1Char(' '), true) + cella(m.dare) + cella(m.avere) +
                       QString(10, QLatin1Char(' ')) + m.codice_conto,
                   m.codice_conto});
    return true;
  });
  // Part of a registration is not shown for the whole of it.
  if (st != vmx::OK || !conto_letto.letta(OP_LETTURA, 1, 29787)) out.clear();
  return out;
}

DocumentoImmagine documento_immagine(const QString& chiave) {
  DocumentoImmagine d;
  GiornaleConto g;
  RecMovContabili m;
  // The default result, with numero 0, is what tells the caller there is no document to show.
  if (!g.aperto() || g.leggi_chiave(chiave, m) != vmx::OK) return d;
  const QString& t = m.tipo_movimento;
  if (t == QLatin1String("fa") || t == QLatin1String("ca")) {
    d.tipo = 1;
    d.numero = scheda_numero(m.protocollo);
  } else if (t == QLatin1String("fv") || t == QLatin1String("cv")) {
    d.tipo = 2;
    d.numero = scheda_numero(m.numero_documento);
  } else {
    return d;
  }
  d.registro = static_cast<int16_t>(valore_testo(m.registro_iva));
  return d;
}

namespace {

// One account's card on the report.
class SchedaStampata {
 public:
  // Both dates are turned into key form so that plain text comparison follows the calendar. With
  // working year "2024" the year starts at "20240101".
  SchedaStampata(stampa::Report& report, const RichiestaSchede& r, const RecStatoEsercizio& stato)
      : report_(report), r_(r), stato_(stato), dal_(data_a_chiave(r.dalla_data)), al_(data_a_chiave(r.alla_data)),
        inizio_anno_(anno_lavoro + QStringLiteral("0101")) {}

  // False when the account's lines could not be read whole (reported): the
  // card stops there, without totals.
  [[nodiscard]] bool stampa(GiornaleConto& g, const QString& codice, const RecPianoConti& conto) {
    // Set before any heading is built, since testata reads the account name through it, also when
    // a later page break calls the lambda below.
    conto_ = &conto;
    oggi_ = orologio().adesso().date().toString(QStringLiteral("dd/MM/yyyy"));
    report_.imposta_pagina(1);
    report_.intestazione([this](int pagina) { return testata(pagina, QStringLiteral("Pag. ")); });
    for (const QString& t : testata(1, QStringLiteral("Pag."))) report_.riga_non_contata(t);
    // The eight heading lines above were written uncounted, so the page's row count is set to
    // include them.
    report_.imposta_righe(8);

    Valuta saldo = Valuta::da_double(conto.saldo_iniziale);
    Valuta dare, avere;
    bool corretto = false;
    const bool apertura = stato_.apertura_patrimoniali == QLatin1String("n");
    RecMovContabili m;
    QString primaria;
    // Starts from the account's first line, not from the start date, because the balance needs the
    // earlier lines of the year.
    const vmx::Status st = g.percorri(11, codice, m, primaria, [&] {
      // Past the end date nothing more is printed, and the running balance
      // is not shown again.
      if (m.codice_conto != codice || m.data_registrazione > al_) return false;
      // Lines from before the working year can be printed but leave the balance alone, as the
      // stored opening balance stands for them. From 1000, a debit of 200 and then a credit of 50
      // give 1150.
      if (m.data_registrazione >= inizio_anno_) saldo += Valuta::da_double(m.dare) - Valuta::da_double(m.avere);
      // The opening entry already carries the opening balance, which would count twice: 1000
      // stored plus 1000 from the entry gives 2000, and taking 1000 off restores 1000. The flag
      // limits this to the first such line, even if several share the date.
      if (apertura && !corretto && m.data_registrazione == stato_.data_apertura &&
          m.tipo_movimento == QLatin1String("ap")) {
        corretto = true;
        saldo -= Valuta::da_double(conto.saldo_iniziale);
      }
      // Must come after the balance steps: lines before the period move the balance but are
      // neither printed nor added to the period totals.
      if (m.data_registrazione < dal_) return true;
      riga(m, saldo);
      dare += Valuta::da_double(m.dare);
      avere += Valuta::da_double(m.avere);
      return true;
    });
    if (!esito_archivio(st, OP_LETTURA, 8, 1045)) return false;
    totali(dare, avere);
    return true;
  }

 private:
  QStringList testata(int pagina, const QString& pag) const {
    const QString regola = stampa::regola(96);
    return {regola,
            QStringLiteral("Data: ") + oggi_ + QString(22, QLatin1Char(' ')) + QStringLiteral("SCHEDA CONTABILE") +
                QString(6, QLatin1Char(' ')) + QStringLiteral("Dalla data: ") + r_.dalla_data +
                QString(6, QLatin1Char(' ')) + pag + numero_a_testo(pagina),
            r_.azienda.leftJustified(40, QLatin1Char(' ')) + QString(20, QLatin1Char(' ')) +
                QStringLiteral("Alla  data: ") + r_.alla_data,
            QStringLiteral("Conto: ") + conto_->ragione_sociale,
            regola,
            QStringLiteral("Data reg.    N. e data doc.   Prot."),
            QStringLiteral("           Descrizione movimento                          Dare          Avere           Saldo"),
            QStringLiteral(" ")};
  }

  void riga(const RecMovContabili& m, Valuta saldo) {
    const qint64 protocollo = scheda_numero(m.protocollo);
    report_.riga(scheda_data(m.data_registrazione) + stampa::a_destra(numero_a_testo(scheda_numero(m.numero_documento)), 7) +
                 QLatin1Char(' ') + scheda_data(m.data_documento) + QLatin1Char(' ') +
                 (protocollo == 0 ? QString(6, QLatin1Char(' '))
                                  : numero_a_testo(static_cast<double>(protocollo)).leftJustified(6, QLatin1Char(' '))));
    // The columns take 11 + 36 + 15 + 15 + 16 = 93 of the 96 characters of the rule; a longer
    // description is cut so that the amounts stay aligned.
    report_.riga(QString(11, QLatin1Char(' ')) + m.descrizione.leftJustified(36, QLatin1Char(' '), true) +
                 scheda_colonna(m.dare, 15) + scheda_colonna(m.avere, 15) +
                 stampa::a_destra(formatta(saldo.a_double(), SCHEDA_SALDO), 16));
    // Checked once after both lines, so a page break does not split a movement.
    report_.controlla_pagina();
  }

  void totali(Valuta dare, Valuta avere) {
    const QString d = formatta(dare.a_double(), SCHEDA_SALDO);
    const QString a = formatta(avere.a_double(), SCHEDA_SALDO);
    // The difference of the period alone, without the opening balance: debits of 300 and credits
    // of 120 give 180, whatever the last running balance shows.
    const QString s = formatta((dare - avere).a_double(), SCHEDA_SALDO);
    // The widest of the three figures sets the left column. The 19-character title matches the
    // 7-character labels plus 12 blanks, so the right column starts at the same place on all four
    // rows.
    const int l = static_cast<int>(std::max({d.size(), a.size(), s.size()}));
    auto figura = [](double v) { return stampa::a_destra(formatta(v, SCHEDA_SALDO), 16); };
    const QString spazi(12, QLatin1Char(' '));
    report_.riga_non_contata(stampa::regola(96));
    report_.riga_non_contata(QStringLiteral("Totali periodo     ") + QString(l, QLatin1Char(' ')) +
                             QStringLiteral("Saldo iniz. : ") + figura(conto_->saldo_iniziale));
    report_.riga_non_contata(QStringLiteral("Dare : ") + stampa::a_destra(d, l) + spazi + QStringLiteral("Prog. dare  : ") +
                             figura(conto_->progressivo_dare));
    report_.riga_non_contata(QStringLiteral("Avere: ") + stampa::a_destra(a, l) + spazi +
                             QStringLiteral("Prog. Avere : ") + figura(conto_->progressivo_avere));
    report_.riga_non_contata(QStringLiteral("Saldo: ") + stampa::a_destra(s, l) + spazi +
                             QStringLiteral("Saldo Finale: ") + figura(conto_->saldo_finale));
  }

  stampa::Report& report_;
  const RichiestaSchede& r_;
  const RecStatoEsercizio& stato_;
  const QString dal_, al_, inizio_anno_;
  // Points to the caller's record, which must stay alive and unchanged while its card is printed.
  const RecPianoConti* conto_ = nullptr;
  QString oggi_;
};

bool scheda_passa(const RichiestaSchede& r, const RecPianoConti& c) {
  const QString& t = c.tipo_conto;
  switch (r.quali) {
    case SchedeStampate::Sottoconti:
      if (t != QLatin1String("s")) return false;
      break;
    case SchedeStampate::Clienti:
      if (t != QLatin1String("c")) return false;
      break;
    case SchedeStampate::Fornitori:
      if (t != QLatin1String("f") && t != QLatin1String("ag")) return false;
      break;
    case SchedeStampate::Una:
      // A single account is looked up by name and does not go through this filter.
      return false;
  }
  if (r.solo_saldo_non_zero && c.saldo_finale == 0) return false;
  // Dropped only when both totals are 0: an account with 100 in debit and 100 in credit stays,
  // though the balance filter above may drop it if its final balance is 0.
  if (r.solo_movimentati && c.progressivo_dare == 0 && c.progressivo_avere == 0) return false;
  return true;
}

}  // namespace

EsitoSchede stampa_schede(const RichiestaSchede& r) {
  RecPianoConti conto;
  QString codice;
  if (r.quali == SchedeStampate::Una) {
    // A reference, so it shows the kind that the lookup below puts into conto.
    const QString& t = conto.tipo_conto;
    const Ricerca letto =
        r.nome_conto.isEmpty() ? Ricerca(vmx::NON_TROVATO) : cerca(han_pc, 1, r.nome_conto, conto, &codice);
    if (!letto.letta(OP_LETTURA, 1, 1040)) return EsitoSchede::NonIniziata;  // told
    if (letto.assente() || t == QLatin1String("m") || t == QLatin1String("cc")) {
      messaggi().beep();
      return EsitoSchede::Nessuna;
    }
  }
  // The year's state decides what the cards hold: one that cannot be read
  // prints nothing; one not there is told and taken as empty.
  RecStatoEsercizio stato;
  const Ricerca stato_letto = cerca(han_ct, 0, QStringLiteral("1"), stato);
  segnala_errore_archivio(OP_LETTURA, 2, 1041);
  if (stato_letto.fallita()) return EsitoSchede::NonIniziata;
  // With an empty record the opening flag is not "n", so the cards keep the stored opening balance
  // throughout.
  if (stato_letto.assente()) stato = RecStatoEsercizio{};

  stampa::Report report;
  report.chiusura_pagina(stampa::regola(96));
  report.avvia(r.anteprima, r.orientamento);
  GiornaleConto g;
  SchedaStampata scheda(report, r, stato);
  if (r.quali == SchedeStampate::Una) {
    const bool intera = scheda.stampa(g, codice, conto);
    report.fine(stampa::regola(96));
    return intera ? EsitoSchede::Intera : EsitoSchede::Interrotta;
  }
  bool schede_intere = true;
  // The walk refills conto and codice for each account, and the callback prints from those same
  // variables.
  const vmx::Status st = percorri(
      han_pc, 1, conto,
      [&] {
        if (!scheda_passa(r, conto)) return true;
        // Remembered outside the callback, because a card that fails stops the walk by returning
        // false and the final result must still show it.
        schede_intere = scheda.stampa(g, codice, conto);
        report.riga_non_contata(stampa::regola(96));
        // The next card restarts at page 1 and writes its own heading.
        report.superficie().nuova_pagina();
        return schede_intere;
      },
      &codice);
  // Closes with an empty text because each card has already written its own closing rule, unlike
  // the single card above.
  report.fine(QString());
  // Reports a failed read of the chart; a failed card has already been reported by stampa, so here
  // it only changes the result.
  if (!esito_archivio(st, OP_LETTURA, 1, 1046) || !schede_intere) return EsitoSchede::Interrotta;
  return EsitoSchede::Intera;
}

}  // namespace tarvo
