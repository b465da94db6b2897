// ABOUT: the information window of the "?" menu: version, program file,
// the maker's notice, and the help, support, suggestion and update buttons.
#pragma once

#include <QDialog>

namespace tarvo {

class ABOUT : public QDialog {
  Q_OBJECT
 public:
  explicit ABOUT(QWidget* parent = nullptr);

  void Image1_click();  // help beside the program
  void Image2_click();  // support request by mail
  void Image4_click();  // suggestion by mail
  void Image3_click();  // program update

 private:
  void crea_intestazione();
  void crea_pulsanti_immagine();
  void crea_comandi();
};

}  // namespace tarvo
