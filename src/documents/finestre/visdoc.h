// VISDOC and VISDOC1: a stored document shown read-only with its lines,
// totals and transport data. VISDOC looks it up by type and number; VISDOC1
// shows the one whose registration key another window chose.
#pragma once

#include <QWidget>
#include <map>

#include "core/record/documento.h"

class QFrame;
class QLabel;
class QListWidget;
class QRadioButton;

namespace tarvo {

class CampoNumero;

class VISDOC : public QWidget {
  Q_OBJECT
 public:
  // da_chiave: the VISDOC1 mode.
  explicit VISDOC(bool da_chiave, QWidget* parent = nullptr);
  ~VISDOC() override;

  // VISDOC1: the display emptied; the document of chiave_documento_scelto
  // shown, or, when there is none, the window closed (false).
  void azzeravisdoc1();
  bool visualvisdoc1();
  // Run each time the window is shown by name: the chosen key read again.
  Q_INVOKABLE bool da_mostrare();

  // VISDOC: a type ticked; the display emptied; the typed number looked up.
  void Option_click(int slot);
  void azzeravisdoc();
  void visualvisdoc();
  // The image hand-over of an invoice or credit note.
  void List1_doppio_click();

  // The transport panel shown or hidden.
  void alterna_trasporto();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void crea_ricerca();
  void crea_righe();
  void crea_totali();
  void crea_trasporto();
  int slot() const;
  void svuota();
  void mostra_documento(const RecDocumento& d);

  bool da_chiave_;
  std::map<int, QRadioButton*> Option_;
  CampoNumero* text3_ = nullptr;
  QLabel* Label3_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label5_ = nullptr;
  QListWidget* List1_ = nullptr;
  std::map<int, QLabel*> valori_;  // Label12, 21..23, 27, 37..44, 901 by number
  QLabel* Label900_ = nullptr;
  QFrame* trasporto_ = nullptr;
};

}  // namespace tarvo
