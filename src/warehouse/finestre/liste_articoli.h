// The article pick-lists: "ricercam" by description (F5), "ricercam2" by code
// (F6) and the configurable search "ricercam7" (F7). Each is a modal window
// without a title that hands the chosen code back in scelta_ricerca ("" on
// Esc or the close box). Opened through apri_lista_articoli
// (campo_articolo.h).
#pragma once

#include <QDialog>

#include "warehouse/ricerca_articoli.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace tarvo {

// ricercam and ricercam2.
class ListaArticoli : public QDialog {
  Q_OBJECT
 public:
  ListaArticoli(bool per_descrizione, QWidget* parent = nullptr);
  // Hands back the code of the selected row ("" when none) and closes.
  void List1_scelta();
  QListWidget* lista() const { return List1_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool per_descrizione_;
  QListWidget* List1_ = nullptr;
};

// The configurable search.
class ricercam7 : public QDialog {
  Q_OBJECT
 public:
  explicit ricercam7(QWidget* parent = nullptr);
  // Runs the search of Text1 (nothing when it is empty).
  void cerca_articoli();
  // Hands back the code of row `riga` and closes.
  void XPLV1_scelta(int riga);
  QTreeWidget* griglia() const { return XPLV1_; }

 protected:
  void done(int r) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void crea_controlli();
  void crea_colonne();
  void nascondi_colonne();
  void applica(const ImpostazioniRicerca& imp);
  ImpostazioniRicerca impostazioni() const;
  void intestazione_listino(int k);

  QLineEdit* Text1_ = nullptr;
  QCheckBox* campi_[6] = {};
  QCheckBox* Checkx_[13] = {};
  QComboBox* listini_[3] = {};
  QTreeWidget* XPLV1_ = nullptr;
  bool salvate_ = false;  // saved, or not to be saved: their files could not be read
};

}  // namespace tarvo
