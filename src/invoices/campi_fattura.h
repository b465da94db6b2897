// What the fields of the invoice form look up while the user types: the
// protocol proposal and its check, the party and its remembered first row,
// the counter-accounts, the VAT of a row and the payment conditions.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/base/valuta.h"
#include "core/record/contabilita.h"
#include "invoices/tipi_fattura.h"

namespace tarvo::fatture {

// The protocol proposed for register `registro` (1..9): the first one from
// the counter "protN" (read without a lock) plus one that the purchase
// register does not hold in that register. Sets chiave_protocollo. A
// counter that cannot be read (reported: operation 5, archive 4, position
// 274), a register that does not open (told by its open) or a look-up of it
// that fails (told, 8270) proposes nothing: 0, the field left empty. A
// counter not there counts as 0. nullopt, changing nothing, for any other
// register. `letto` receives the counter value read.
std::optional<int32_t> proponi_protocollo(int32_t registro, int32_t& letto);

// Whether the purchase register holds the protocol in that register
// (register & protocol of five on key 11), other than under `chiave_libera`
// (the registration being revised). A read that fails is told (read,
// archive 6, 8263) and answers nothing: it cannot tell, and the check refuses.
[[nodiscard]] std::optional<bool> protocollo_registrato(int32_t registro, int32_t protocollo,
                                                        const QString& chiave_libera = QString());

// Whether the sales register holds the number in that register (register &
// number of five on key 10), other than under `chiave_libera` (the
// registration being revised). A read that fails is told (read, archive 5,
// 8264) and answers nothing.
[[nodiscard]] std::optional<bool> numero_registrato(int32_t registro, int32_t numero,
                                                    const QString& chiave_libera = QString());

// The account named `nome` when it is of a kind `k` accepts as party
// (nullopt for an empty name, and for a read that failed: told, and said in
// *fallita when given).
struct Parte {
  QString codice;
  QString condizione_pagamento;
};
std::optional<Parte> cerca_parte(const QString& nome, const Descrittore& k, bool* fallita = nullptr);

// Whether `nome` is an account the counter-account cells accept (a
// sub-account, a supplier or an agent; for sales a sub-account or a customer).
// A read that fails is told and answers false.
[[nodiscard]] bool contropartita_valida(const QString& nome, const Descrittore& k);
// Whether an account read is of a kind the counter-account cells accept.
[[nodiscard]] bool tipo_contropartita_valido(const RecPianoConti& conto, const Descrittore& k);

// The first row remembered for a party under the kind's prefix: the
// counter-account's name and the VAT code; nullopt when none is stored or
// the account it names is gone, and when a read fails (told).
struct PrimaRiga {
  QString contropartita;
  QString codice_iva;
};
std::optional<PrimaRiga> ultima_contropartita(const Descrittore& k, const QString& codice_parte);

// The VAT a code gives a taxable amount. Unknown code, or a read that fails
// (told): nullopt. A code of
// rate 0 gives `aliquota_zero` with the code's description to show;
// `indetraibile` tells a code with a non-deductible share; `codice` is the
// code as the table holds it (a code typed in other letters finds it).
struct IvaCodice {
  Valuta iva;
  bool aliquota_zero = false;
  QString descrizione;
  bool indetraibile = false;
  double aliquota = 0;  // rate in percent
  QString codice;
};
std::optional<IvaCodice> iva_per_codice(const QString& codice, double imponibile);
// Whether two texts of a code cell name the same VAT code, as the table's
// key compares them in the order its file is kept in: in other letters ("e",
// "E") the same code, but two codes in a table kept in its earlier order,
// which holds them apart. Reads nothing.
bool stesso_codice_iva(const QString& a, const QString& b);

// Stores `condizione` (empty clears it) as the payment condition of the
// party `nome`; nothing for an empty name or an account not accepted. A
// lock, read or write that fails is told (beep and message: read or write of
// archive 1 at 8261 / 8262) and stores nothing. True when stored.
[[nodiscard]] bool aggiorna_scheda(const QString& nome, const QString& condizione, const Descrittore& k);

}  // namespace tarvo::fatture
