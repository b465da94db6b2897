// The payment conditions (archive 20, shared by every company): their list
// by description, the reading of one, the insert under the next free key
// and the deletion. The condition window gathers the choices and calls here.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/record/scadenze.h"

namespace tarvo {

// A condition as the window's controls describe it.
struct DatiCondizione {
  QString descrizione;
  bool solo_descrizione = false;  // no due dates: type empty and every number 0
  QString tipo = QStringLiteral("rd");  // "rd" or "rb"
  int numero_rate = 1;            // 0 "a vista", 1..4
  int mesi_prima_rata = 1;        // 1..5 ("30 gg." .. "150 gg.")
  int giorno_scadenza = 0;        // 0, 10, 15, 20, 30
  bool agosto_fine_mese = false;  // August rule 1
  bool salta_agosto = false;
  bool agosto_dicembre_15 = false;  // August rule 2
};

// The highest key a condition may have.
constexpr int MAX_CONDIZIONI = 2000;

// The descriptions in key order. Opens and closes archive 20; a read that
// fails is reported (read, archive 20, position 1148) and gives none, never
// a part of them.
[[nodiscard]] QStringList elenco_condizioni();

// Reads the condition with this description into cpag_lettura (archive 20
// opened and closed here; the read reported as operation 5 at 1149). False
// when it is not there.
[[nodiscard]] bool leggi_condizione(const QString& descrizione);

// The record an insert stores for these choices, without its key.
void prepara_condizione(const DatiCondizione& d, RecCodicePagamento& r);

// The key of a new condition: one above the highest key in use ("0001" for
// an empty archive; gaps below the highest are not reused), from archive 20
// open, into `chiave`: empty when the highest key is MAX_CONDIZIONI already.
// The failed read's status when the highest key cannot be read (reported by
// the caller).
[[nodiscard]] vmx::Status nuova_chiave_condizione(QString& chiave);

enum class EsitoCondizione { Fatto, DescrizioneMancante, DescrizioneDoppia, AgostoMultiplo, ChiaviEsaurite, NonFatto, Rinunciato };

// Inserts a condition. Refuses, each with a beep and a message, writing
// nothing: a description empty or of blanks only ("Non è stata inserita la
// descrizione", style 48, "Errore"), one already stored ("Descrizione già
// registrata"), more than one August rule ticked ("Per il mese di Agosto può
// essere selezionata solo una condizione", empty title), and a full archive
// (the highest key in use is 2000). A description, or the highest key, that
// cannot be read refuses too (NonFatto, reported: read, archive 20, position
// 1145 or 1144). The add runs as one registration and is reported as
// operation 4, archive 20, position 1146.
[[nodiscard]] EsitoCondizione inserisci_condizione(const DatiCondizione& d);

// Deletes the condition stored with this description: the record that the
// find returns, never another. A description that accounts still name in
// the chart of accounts asks first (style 36) and a No deletes nothing. A
// failed find or delete is reported as operation 6, archive 20, position
// 1147. The delete runs as one registration. When the chart cannot be read
// whole, nothing says no account names it: refused (NonFatto, reported).
[[nodiscard]] EsitoCondizione elimina_condizione(const QString& descrizione);

// How many accounts of the chart name this payment condition (archive 1
// open); none when a read fails (reported: read, archive 1, position 1142).
[[nodiscard]] std::optional<int> conti_con_condizione(const QString& descrizione);

}  // namespace tarvo
