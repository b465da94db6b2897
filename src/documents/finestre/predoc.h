// PREDOC: a follow-up document made from a registered one (a confirmation,
// DDT or accompanying invoice from a quote, a DDT or accompanying invoice
// from a confirmation, a deferred invoice from a DDT, a goods receipt from a
// supplier order), registered into the source's chain and printed.
#pragma once

#include <QWidget>
#include <map>

#include "documents/documento_successivo.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo {

class CampoData;
class CampoNumero;
class PannelloTrasporto;

class PREDOC : public QWidget {
  Q_OBJECT
 public:
  explicit PREDOC(QWidget* parent = nullptr);
  ~PREDOC() override;

  void Option1_click(int i);   // a source type
  void Option2_click(int i);   // a target type
  void entra_text1();          // text1 gets the focus
  void lascia_text1();         // text1 loses the focus: loads the source
  void entra_Text2();          // Text2 gets the focus: proposes the number
  void lascia_Text2();         // Text2 loses the focus: checks the number
  void lascia_text3();         // text3 loses the focus
  void Command1_click();       // "&Registra"
  void Command2_click();       // "&Stampa"
  // Fills the window from the chain in chiave_documento_scelto (a document
  // chosen in a list).
  void Vis_da_docsosp();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_tipi();
  void crea_campi();
  void crea_pulsanti();
  int origine() const;
  int destinazione() const;  // the target ticked and enabled; 0 none
  void mostra_origine(const documenti::OrigineCaricata& o);
  void mostra_copie(bool si);

  std::map<int, QRadioButton*> Option1_, Option2_;
  CampoNumero* text1_ = nullptr;
  CampoNumero* Text2_ = nullptr;
  CampoData* text3_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* Label3_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label6_ = nullptr;
  QLabel* Label7_ = nullptr;
  QLabel* Label9_ = nullptr;
  QComboBox* Combo1_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* Command2_ = nullptr;
  PannelloTrasporto* trasporto_ = nullptr;

  documenti::OrigineCaricata origine_;  // the source loaded
  documenti::EsitoSuccessivo registrato_;  // the last registration, for the print
  bool numero_rifiutato_ = false;
};

}  // namespace tarvo
