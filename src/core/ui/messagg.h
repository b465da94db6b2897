// The program's message box: text, style and title in, the button pressed
// out (RISPOSTA_OK, RISPOSTA_SI, RISPOSTA_NO, or RISPOSTA_CHIUSO when it was
// closed without a button). Shown only through mostra_messaggio.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvo {

class MESSAGG : public QDialog {
  Q_OBJECT
 public:
  // Loads the window for one message: lays it out and centres it on the
  // screen. Not a child of the main window. Its beep is MessaggiQt's.
  MESSAGG(const QString& testo, int stile, const QString& titolo);

  int risposta() const { return risposta_; }
  // Width of the text's widest line in twips, as the width classes take it.
  int larghezza_testo() const { return larghezza_testo_; }

  // The background picture of the style is the main window's shared step
  // for every window it sees shown (shell/aspetto_finestre.h).

 private:
  void crea_controlli();
  void imposta_testo(const QString& testo, const QString& titolo);
  void disponi(int stile);
  void adatta_altezza();
  void collega_pulsanti();
  void centra();

  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* immagini_[4] = {};
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* command3_ = nullptr;
  int larghezza_testo_ = 0;
  int risposta_ = 0;
};

}  // namespace tarvo
