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

}  // namespace tarvo
