// The option group of the nine document types that the issue and revision
// windows, the viewer, the reprint, the cancellation and the issued-documents
// list open with.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

class QGridLayout;
class QRadioButton;
class QWidget;

namespace tarvo {

// One type option: its control's name, its caption and the key its click
// hands on (a number slot or an option index).
struct OpzioneTipo {
  QString nome;
  QString testo;
  int chiave;
};

// Lays the options into `g` five to a column, in one exclusive group owned
// by `finestra`, with the caption " Corrisp./Ric.fisc." named `etichetta`
// right under the last option (the counter sales), as the second line of
// its caption; each click calls `scelto` with the option's key. Returns the
// options by key; ticks none.
std::map<int, QRadioButton*> crea_opzioni_tipo(QWidget* finestra, QWidget* contenitore, QGridLayout* g,
                                               const std::vector<OpzioneTipo>& tipi, const char* etichetta,
                                               std::function<void(int)> scelto);

}  // namespace tarvo
