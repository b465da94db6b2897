// Splash: the start-up picture shown while the main window loads.
#pragma once

#include <QWidget>

namespace tarvo {

class Splash : public QWidget {
  Q_OBJECT
 public:
  explicit Splash(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

// Shows the start-up picture (modeless, centred) and paints it at once.
void mostra_splash();
// Unloads the start-up picture; nothing when it is already gone (a key
// press on it closes it early).
void chiudi_splash();
// True while the start-up picture is shown.
bool splash_visibile();

}  // namespace tarvo
