// The movement lines of the movement view and of the annulment: one text
// line per movement in date order, with the party's name.
#pragma once

#include <QString>
#include <vector>

namespace tarvo {

struct RigaElencoMovimenti {
  QString testo;   // as the list shows it
  QString chiave;  // the movement's primary key
};

enum class ElencoMovimenti {
  DallaData,  // the view: every movement dated on or after the date
  DelGiorno,  // the annulment: the movements of that date, each line ending with its key
};

// The heading above the lines.
QString intestazione_movimenti();

// The movements of `causale` ("" every type) from `data` ("yyyymmdd") in
// date order (equal dates in movement-number order), every one of them:
// type, date, document number "######" right in 6, party name to 31, article
// to 14, two blanks, quantity "###,###,##0.00" right in 14, value
// "##,###,##0.00" (the annulment "###,###,##0.00") right in 14; the
// annulment's lines add six blanks and the key. A movement without a party
// or with a party no longer there shows blanks for the name. Opens and
// closes archive 15; archive 1 must be open. Read failures end the list.
std::vector<RigaElencoMovimenti> elenco_movimenti(const QString& data, const QString& causale, ElencoMovimenti tipo);

}  // namespace tarvo
