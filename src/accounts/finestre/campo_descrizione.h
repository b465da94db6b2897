// The description field of the registration windows: a one-line field whose
// typed text is completed from the remembered descriptions when the
// parameter "Completamento automatico descrizioni" is on
// (completa_descrizione), with the edit popup on the right button.
#pragma once

#include <QLineEdit>

namespace tarvo {

class CampoDescrizione : public QLineEdit {
 public:
  explicit CampoDescrizione(int massimo, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace tarvo
