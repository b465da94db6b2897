// The copy of the chart of accounts (with or without customers and
// suppliers) and of the articles of the company year in use into one year of
// another company, as a new year starts: balances, stock and values not
// carried over, and the chart refused for a year with accounts of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tarvo {

struct RecArticolo;
struct RecPianoConti;

// An account made as a new one starts in the target: balances and totals 0,
// and the fields kept for them emptied. Each field it sets takes a value
// that depends on nothing else, so the copy makes the same change on the
// stored bytes.
void conto_da_nuovo(RecPianoConti& c);

// An article made as a new one starts in the target: quantities, values,
// minimum stock and last purchase 0, dates "0"; texts, prices and the rest
// as in the source. Each field it sets takes a value that depends on
// nothing else, so the copy makes the same change on the stored bytes.
void articolo_da_nuovo(RecArticolo& a);

// The names of the other companies, in name order (Combo1).
QStringList aziende_destinazione();
// The years of the company named `nome` (Combo2), and in `preselezionato`
// the index of the current calendar year among them (-1 when not there).
// dataz_lettura is left as it is.
QStringList anni_destinazione(const QString& nome, int* preselezionato = nullptr);

struct RichiestaCopia {
  QString azienda;         // Combo1
  QString anno;            // Combo2
  bool piano = true;       // Check4
  bool clienti = true;     // Check1
  bool fornitori = true;   // Check2
  bool magazzino = true;   // Check9
};

enum class EsitoCopia {
  Fatta,            // the window closes
  NonPresenti,      // "Archivi non presenti": the window stays
  NonEffettuabile,  // the target's "conto" above 50: "Operazione non effettuabile", the window closes
  Rinunciata,       // the target's password not given: the window stays
  NonEffettuata,    // a failure, reported: nothing copied, "Operazione non effettuata", the window stays
  NomiUguali,       // records the target would hold as one, or a record beside one of the target's own of
                    // the same name or code, named: nothing copied, the window stays
};

// Copies as the window's OK asks. A company or year not in the lists gives
// "Archivi non presenti"; with the chart, a target "conto" above 50 gives
// "Operazione non effettuabile" and nothing is copied. The target company's
// password is asked through `password` (given its stored form; false: the
// user gave up) before anything is written. A working year kept in its
// earlier key order whose accounts of the kinds chosen, or whose articles,
// hold records of an own key that a target archive of the current order
// would take for one (an account's name, an article's supplier code or bar
// code differing only in letter case or accents) refuses the copy before
// anything is written, with a beep and one message (style 48, "Errore")
// naming each group and the remedy: renamed here, the copy goes through.
// Then, under the lock of the
// target's "conto" (a bounded wait), one registration first looks, with the
// target reserved, for a record the copy would add beside one of the
// target's own that the target finds by the same account name (any kind),
// article supplier code or bar code, compared as the target's file compares
// them (letter case and accents not counting in a file of the current
// order): any refuses the copy before anything is written, with a beep and
// one message (style 48, "Errore") naming both records of each pair (up to
// vmx::GRUPPI_PER_CHIAVE, the others counted). Otherwise it adds to the
// target the accounts of the chosen kinds and the articles (in code order:
// the target left is the same in any order), each
// under its own code unless the target has that code already, with the
// balances, stock, values, minimum stock and last purchase set as a new
// account or article starts, and sets the target's "conto" to the
// source's. A failure undoes everything. The current company is read again
// into dataz_lettura at the end: a read that fails is told and leaves the
// buffer as it was.
[[nodiscard]] EsitoCopia copia_archivi(const RichiestaCopia& r, const std::function<bool(const QString&)>& password);

}  // namespace tarvo
