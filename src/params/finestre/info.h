// The advertising windows: INFO1 and INFO3, pages about two other programs
// of ours, and INFO5, the next version, shown after the company choice until
// the user asks not to see it again.
#pragma once

#include <QDialog>
#include <QWidget>

class QCheckBox;

namespace tarvo {

// A scrolling advertising page placed at the top left corner; Esc closes it.
class PaginaPubblicita : public QWidget {
  Q_OBJECT
 public:
  PaginaPubblicita(const char* nome, const QString& titolo, const QString& testo,
                   QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class INFO5 : public QDialog {
  Q_OBJECT
 public:
  explicit INFO5(QWidget* parent = nullptr);

  void Image1_click();    // the catalogue page in the browser
  void command1_click();  // writes the marker when asked, then closes

 private:
  void crea_immagine();
  void crea_comandi();
  QCheckBox* Check1_ = nullptr;
};

}  // namespace tarvo
