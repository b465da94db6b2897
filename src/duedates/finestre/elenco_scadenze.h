// VISSCA and VARSCA: one ledger listed from a due date onwards. VISSCA only
// shows it; VARSCA also gives the chosen due date a new amount and date, or
// deletes it.
#pragma once

#include <QWidget>
#include <vector>

#include "core/servizi/piano_scadenze.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace tarvo {

class CampoData;
class CampoImporto;

class ElencoScadenze : public QWidget {
  Q_OBJECT
 public:
  // `variazione`: the VARSCA build, with its fields and commands.
  explicit ElencoScadenze(bool variazione, QWidget* parent = nullptr);

  void Option_click();
  void text1_lasciato();
  void List1_click();
  void command1_click();  // "&Varia"
  void Command2_click();  // "&Elimina"

 private:
  void crea_scelta();
  void crea_elenco();
  void crea_variazione();
  Scadenzario scadenzario() const;
  void azzera_scadenzario();
  // The list from the date in text1, for the ticked ledger: one routine for
  // carica_scadenzario_rd, carica_scadenzario_rb and
  // carica_scadenzario_fornitori.
  void carica();

  const bool variazione_;
  CampoData* text1 = nullptr;
  QRadioButton* Option1 = nullptr;
  QRadioButton* Option2 = nullptr;
  QRadioButton* Option3 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* List1 = nullptr;
  CampoImporto* Text2 = nullptr;
  CampoData* text3 = nullptr;
};

}  // namespace tarvo
