// DOCSOSP: the suspended documents of one kind; a row shows its document,
// selected rows can be left out of these lists.
#pragma once

#include <QWidget>
#include <map>
#include <optional>

#include "printing/documenti/stampa_documento.h"

class QLabel;
class QListWidget;
class QRadioButton;

namespace tarvo {

class DOCSOSP : public QWidget {
  Q_OBJECT
 public:
  explicit DOCSOSP(QWidget* parent = nullptr);

  void Option1_click(int i);  // a kind: the list filled again
  void command1_click();      // hides the selected rows' documents
  // Shows the selected row's document in VISDOC1.
  void docsosp_visual();
  // The selected row's key handed to PREDOC, which is shown (no control
  // reaches it).
  void docsosp_successivo();
  // The selected row's document made ready for the printing engine, not
  // printed (no control reaches it); nothing when no row is selected or its
  // chain is gone.
  std::optional<documenti::RichiestaStampa> docsosp_ristampa() const;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  int opzione() const;
  void riempi();

  std::map<int, QRadioButton*> Option1_;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QListWidget* List1_ = nullptr;
};

}  // namespace tarvo
