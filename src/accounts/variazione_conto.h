// The change of an account's description and opening balance.
#pragma once

#include <QString>

namespace tarvo {

// The account the change window has loaded.
struct ContoCaricato {
  bool trovato = false;
  QString codice;
  QString descrizione;  // as stored when loaded
  double saldo_iniziale = 0;
};

// The name the program gives a predefined account (codes below 50); empty
// for the codes that have none.
QString nome_predefinito(const QString& codice);
// True for a code whose value is below 50.
bool conto_predefinito(const QString& codice);

// Loads the account named `nome` (key 1, exact; han_pc). An empty name loads
// nothing silently; a name not found beeps. A predefined account is loaded
// after a beep and the warning (style 48, "ATTENZIONE") naming its original
// setting.
ContoCaricato carica_conto_variazione(const QString& nome);

enum class EsitoVariazione {
  Registrata,
  NessunConto,           // nothing loaded: nothing written
  DescrizioneVuota,      // "Non è stata inserita la descrizione"
  DescrizioneEsistente,  // "Descrizione già registrata"
  NonConfermata,         // No to the question on a changed description
  NonRegistrata,         // the account could not be read or rewritten (reported)
};

// Writes the change of the loaded account `caricato` (never any other):
// refuses an empty description and (when it changed other than in upper and
// lower case) a description, trimmed, that is another account's name (beep,
// style 48, "Errore"); asks before a changed description (style 292); then,
// in one registration, rewrites the account with the trimmed description,
// the new opening balance, the closing balance recomputed from the stored
// totals, and the name keys 58 and 59 in step with the new name for every
// kind (customers and suppliers included). Once written, appends to the log
// "Variata voce del piano dei conti " code, the name it was chosen by
// (`nome_scelto`), " / " and the description as typed. A failed read, write
// or commit is reported (archive 1) and writes no log line.
[[nodiscard]] EsitoVariazione registra_variazione(const ContoCaricato& caricato, const QString& nome_scelto,
                                    const QString& descrizione, double saldo_iniziale);

}  // namespace tarvo
