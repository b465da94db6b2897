// New accounts of the chart: the checks of the new-account window and the
// one way any account (mastro, conto, sottoconto, customer, supplier) gets
// its code and is added to the chart.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/recman/vmx.h"

namespace tarvo {

struct RecPianoConti;

enum class EsitoNuovoConto {
  Registrato,
  DescrizioneEsistente,  // "Descrizione già registrata"
  MastroMancante,        // "Non è stato associato nessun mastro"
  ContoMancante,         // "Non è stato associato nessun conto"
  DescrizioneVuota,      // "Non è stata inserita nessuna descrizione"
  DatiErrati,            // a kind, nature, description or opening balance the window's fields never give
  ContoRiservato,        // a sottoconto under 00005, 00006 or 00007: the code is used up all the same
  NonRegistrato,         // the counter was busy or an archive operation failed (shown or reported)
};

struct EsitoInserimento {
  EsitoNuovoConto esito = EsitoNuovoConto::NonRegistrato;
  QString codice;  // the code taken from counter "conto" ("00051"), also when it went unused
};

// What a caller may add to the registration of a new account (the party
// windows copy the account into the next year's chart): the archives it
// writes, opened before, and the step, run after the insert inside the same
// transaction; false rolls the whole registration back (code included).
struct PassoAggiuntivo {
  std::vector<vmx::Handle> archivi;
  std::function<bool(const QString& codice, const RecPianoConti& conto)> passo;
};

// Adds `conto` to the chart (han_pc) under a new code: locks counter "conto"
// of archive 4 (han_pr; waiting attesa_blocco_ms, then a message and nothing
// done), and in one registration takes the next value, fills the fields that
// follow from the kind (conto.tipo_conto: "m", "cc", "s", "c", "f") and the
// parent (`codice_genitore`: the mastro of a conto, the conto of a
// sottoconto, read by code; customers and suppliers take 00001/00005 and
// 00002/00006): codice_mastro, codice_conto, codice_gerarchico, natura
// (conti and sottoconti take their parent's), keys 58 and 59; then adds the
// record (mode 1), runs `aggiuntivo` and commits; the lock goes at the end.
// A sottoconto under a conto reserved to customers, suppliers or agents is
// refused with its message (beep, style 48, "Errore") after the code was
// taken: the counter keeps the new value. A failed read, insert or commit is
// reported (archive 4 or 1) and nothing of the account is kept; a failed
// insert keeps the counter's new value, as a code that exists is spent.
// Every other field is stored as the caller set it.
[[nodiscard]] EsitoInserimento inserisci_conto(RecPianoConti conto, const QString& codice_genitore,
                                 const PassoAggiuntivo& aggiuntivo = {});

// What the new-account window gathers.
struct DatiNuovoConto {
  QString descrizione;      // as typed
  double saldo_iniziale = 0;
  QString tipo;             // "m", "cc" or "s"
  QString natura;           // "p" or "e", for a mastro
  QString codice_genitore;  // the chosen mastro of a conto or conto of a sottoconto; "" none
};

// The new-account registration: refuses, in this order and writing nothing,
// a description that (trimmed) is already an account's name, a conto without
// a mastro (or whose parent is not a mastro of the chart), a sottoconto
// without a conto (or whose parent is not a conto), an empty description
// (each with a beep and its message, style 48, "Errore"); then, as its
// fields would, a kind other than "m", "cc", "s", a mastro's nature other
// than "p", "e", a description above 30 characters and an opening balance
// outside eight integer digits (DatiErrati); then stores the trimmed
// description with the opening balance, rounded to the cent, as both opening
// and closing balance through inserisci_conto. A description or a parent
// that cannot be read (reported: read, archive 1, position 2416 or 2413)
// refuses as NonRegistrato: nothing says the name is free.
[[nodiscard]] EsitoInserimento registra_nuovo_conto(const DatiNuovoConto& dati);

struct VoceGenitore {
  QString nome;
  QString codice;
};
// The mastri ("m") or conti ("cc") of the chart in name order, for the
// parent lists; none when a read fails (reported: read, archive 1, position
// 2417).
std::vector<VoceGenitore> elenco_genitori(const QString& tipo);

}  // namespace tarvo
