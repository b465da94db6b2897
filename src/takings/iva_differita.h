// The deferred-VAT invoices of archive 49 after their registration: the
// position that lists them by invoice date (all, not collected, collected)
// and the collection that moves an invoice's VAT from "00025" to the sales
// VAT account "00012", settles its open item and marks it and its open
// instalments of direct remittance collected, in one registration.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/record/ausiliari.h"

namespace tarvo::iva_differita {

// The account of the deferred VAT and the sales VAT account it moves to.
inline const QString CONTO_IVA_DIFFERITA = QStringLiteral("00025");
inline const QString CONTO_IVA_VENDITE = QStringLiteral("00012");

// One invoice of archive 49 with its key and its customer's name (empty
// when the chart no longer has the code).
struct FatturaSospesa {
  QString chiave;
  RecIvaSospesa r;
  QString cliente;
};

enum class Filtro { Tutte, Sospese, Incassate };

// The invoices dated on or after `dalla_data` ("yyyymmdd") that pass the
// filter, in invoice-date order. Opens and closes archive 49; writes
// nothing. A read that fails is told where it fails, then "Stampa
// interrotta: ...": the list is then empty, never a part (da_incassare too).
std::vector<FatturaSospesa> situazione(const QString& dalla_data, Filtro filtro);

// The headings of the position's eight columns, and a row's texts as the
// list shows them (the customer's name as stored, each "&" once).
QStringList intestazioni_situazione();
QStringList colonne_situazione(const FatturaSospesa& f);

// The invoices not yet collected, in invoice-date order, and a row of the
// collection's list: register, number (5, right), date, customer (31),
// total (14, right), ten blanks and the record's key (positions 75-82).
std::vector<FatturaSospesa> da_incassare();
QString riga_da_incassare(const FatturaSospesa& f);
// The key of archive 49 a list row carries (its last eight characters).
QString chiave_di_riga(const QString& riga);

// What the collection window holds when "&Registra" is pressed.
struct Incasso {
  QString data_registrazione;  // "dd/mm/yyyy"
  QString descrizione;
  QString conto;               // the sub-account that receives the money, by name
  QString chiave_fattura;      // key of archive 49; empty when no row is chosen
};

enum class CampoIncasso { Nessuno, text1, List1, text7 };

struct EsitoIncasso {
  bool registrata = false;
  CampoIncasso campo = CampoIncasso::Nessuno;
  QString numero_registrazione;
};

// Registers the collection. Refuses, writing nothing: a registration date
// not of the working year (the date message, focus text1); no invoice chosen
// ("NON E' STATA SELEZIONATA LA FATTURA"); no receiving account ("NON E'
// STATA INSERITA LA CONTROPARTITA", focus text7) or one that is not a
// sub-account (a beep). Then, under the journal lock, an invoice that the
// journal of the working year, or of the year before or after it, shows
// collected otherwise (a line of kind "if" of an ordinary collection or
// part payment on its customer under its open item, which then owes less
// than its total) is refused, naming the invoice and that registration
// (and its year, when another), which must be deleted first: collected
// twice, the customer would be credited twice. A year whose journal is
// there and does not open is told, naming its file, and refuses as well.
// The invoice is read again
// and must still be there and not collected ("La fattura risulta già
// incassata." otherwise: another station collected it meanwhile), not dated
// after the collection ("La data dell'incasso è precedente alla data della
// fattura."), and of the working year's books: with an open instalment in
// its ledger, or its open item in its journal ("La fattura n. … del … non è
// nel giornale né nello scadenzario dell'anno …: l'incasso non è stato
// registrato."; the archive of these invoices is the company's, and
// another year's invoice would credit the customer where it owes nothing
// of it); one
// registration of kind "if", every line marked 2, writes: the account
// debited and the customer credited with the total under the invoice's open
// item, "00025" debited and "00012" credited with the VAT; the invoice's
// collection date; the collection date on the customer's open instalments
// of direct remittance with the invoice's register, number and date, each
// with the entry "s<number>" of what the registrations did to it, and their
// keys kept on the first line (RateRegistrazione), which its cancellation
// from the journal review gives back. Once
// stored, the description is remembered, and the instalments it settled
// that the next year's ledger still holds open are told
// (avvisa_rate_riportate). Any failure is reported and leaves nothing.
[[nodiscard]] EsitoIncasso registra_incasso(const Incasso& d);

}  // namespace tarvo::iva_differita
