#include <QApplication>

#include "shell/mdiform1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvo");
  tarvo::MDIForm1 w;
  w.show();
  return app.exec();
}
