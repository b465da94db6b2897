// The customer card VISCLI and the supplier card visforn: one read-only
// window with the kind's descriptor, opened on the name left in
// testo_appoggio or empty.
#pragma once

#include <QWidget>

#include "parties/anagrafica.h"

class QLabel;
class QListWidget;
class QTabWidget;

namespace tarvo {

class EditorNote;

class CampoConto;

class FinestraScheda : public QWidget {
  Q_OBJECT
 public:
  explicit FinestraScheda(Parte parte, QWidget* parent = nullptr);

  // Loads the party named in text1 (leaving the field, Enter, F5, F9).
  void cerca();
  // Double click on a row of the document list.
  void List1_doppio_click();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_nome();
  void crea_anagrafica();
  void crea_scadenze();
  void crea_documenti();
  void crea_note();
  QLabel* valore(const char* nome, QWidget* genitore = nullptr);
  QListWidget* elenco(const char* nome);

  const TipoParte& tipo_;
  CampoConto* text1 = nullptr;
  QTabWidget* TabPro1 = nullptr;
  QListWidget *List1 = nullptr, *List2 = nullptr, *List3 = nullptr;
  QLabel *Label83 = nullptr, *Label85 = nullptr;
  EditorNote* RichTextBox1 = nullptr;
};

}  // namespace tarvo
