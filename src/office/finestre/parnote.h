// PARNOTE1 "Parametri Notebook" and PARNOTE2 "Parametri Notecards": the
// captions and colours of the tabs of the notebook (and its cover) or of the
// card box, one row a tab; "OK" rewrites the settings record keeping the
// other kind's section and lays the result onto the open window of its kind.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class PARNOTE : public QDialog {
  Q_OBJECT
 public:
  // `notecards`: PARNOTE2, the card box; otherwise PARNOTE1.
  explicit PARNOTE(bool notecards = false, QWidget* parent = nullptr);

  // "..." of a row (from 1) or, with 0, of the cover: the colour dialog
  // preset with the swatch's colour; a dialog left without a choice keeps it.
  void scegli_colore(int riga);
  // "OK": rewrites the settings; after a failed write the dialog stays open
  // with the user's values. A dialog whose settings could not be read
  // stores nothing: it reads them again and shows them (a read that fails
  // again is told), and stays open.
  void conferma();

  // The colour dialog: given the colour to start from, true and the colour
  // chosen when the user confirms. By default the system colour dialog.
  using DialogoColore = std::function<bool(QWidget*, QColor&)>;
  static DialogoColore& dialogo_colore();

 private:
  struct Riga {
    QLabel* colore = nullptr;
    QPushButton* pulsante = nullptr;
    QLineEdit* testo = nullptr;
    QRadioButton* bianco = nullptr;
    QRadioButton* nero = nullptr;
  };
  void crea_controlli();
  // Shows the stored settings; false when they could not be read.
  [[nodiscard]] bool riempi();
  QLabel* colore(int riga) const;

  bool notecards_ = false;
  std::vector<Riga> righe_;
  QLabel* Label22 = nullptr;
  // The rows show the stored settings (or there are none yet): only then
  // are they stored.
  bool letti_ = false;
};

}  // namespace tarvo
