// Pieces the chart-of-accounts windows share: a description field with the
// edit popup on the right button, and the row of command buttons at a
// window's foot.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tarvo {

// A text field of at most `larghezza` characters named `nome`.
QLineEdit* campo_descrizione(QWidget* parent, const char* nome, int larghezza = 30);

// A caption `testo` named `nome`.
QLabel* etichetta_nominata(QWidget* parent, const char* nome, const QString& testo);

struct Pulsante {
  const char* nome;
  const char* testo;
};
// Buttons aligned right in a row added to `layout`, in the order given.
std::vector<QPushButton*> riga_pulsanti(QWidget* parent, QBoxLayout* layout, std::initializer_list<Pulsante> pulsanti);

// While the window has the focus, the decimal point of the numeric keypad
// types a comma (the decimal separator of amounts) in its text fields.
void virgola_dal_tastierino(QWidget* finestra);

// The close of a report whose reading is `intera` or not: a whole one as
// concludi_report() (true when it really went to the printer); one whose
// reading stopped at a failed read (already reported) says "Stampa
// interrotta: ..." and is never taken for printed: false, and a preview
// chosen shows what was read with its print buttons off.
[[nodiscard]] bool concludi_report_letto(bool intera);
// "Stampa interrotta: ..." alone, for a print or list that stopped before
// it began (its failed read already reported).
void avvisa_stampa_interrotta();

}  // namespace tarvo
