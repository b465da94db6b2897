// RISTDOC: a stored document printed again, looked up by type and number;
// the transport data and note line of a DDT, a return note or a chain with
// an accompanying invoice are saved into it first.
#pragma once

#include <QWidget>
#include <functional>
#include <map>

#include "documents/ristampa_documento.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace tarvo {

namespace documenti {
struct RichiestaStampa;
}

class CampoNumero;
class PannelloTrasporto;

class RISTDOC : public QWidget {
  Q_OBJECT
 public:
  explicit RISTDOC(QWidget* parent = nullptr);
  ~RISTDOC() override;

  // How a copy is printed: the document printing engine; tests replace it.
  static std::function<bool(const documenti::RichiestaStampa&)>& stampa_documento();

  void Option_click(int slot);  // a type option
  void ristdoc_azzera();        // number and party emptied
  void ristdoc_carica();        // the look-up
  void command1_click();        // "OK": saved when the transport fields are on, then printed

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_tipi();
  void crea_ricerca();
  void crea_trasporto();
  void crea_stampa();
  const documenti::TipoRistampa& tipo() const;

  std::map<int, QRadioButton*> Option_;
  CampoNumero* text3_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label5_ = nullptr;
  PannelloTrasporto* trasporto_ = nullptr;
  QComboBox* Combo2_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  bool trasporto_abilitato_ = false;
  QString chiave_ristampa_;
  QString codice_ristampa_;
};

}  // namespace tarvo
