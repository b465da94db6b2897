// The customer and supplier form: the new-customer and new-supplier windows
// (RCLIENTE, regforn) and the change windows (VARCLI, VARFORN) are this one
// window with the kind's descriptor and a mode. The change windows add the
// name field above the tabs that loads the party to change.
#pragma once

#include <QString>
#include <QWidget>

#include "parties/anagrafica.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tarvo {

class EditorNote;

class CampoConto;
class CampoImporto;

enum class ModoAnagrafica : uint8_t { Nuovo, Variazione };

class FinestraAnagrafica : public QWidget {
  Q_OBJECT
 public:
  FinestraAnagrafica(Parte parte, ModoAnagrafica modo, QWidget* parent = nullptr);

  void command1_click();  // "&Registra"
  void command2_click();  // "&Annulla"
  // Change windows: loads the party named in text17 (leaving the field, F5, F9).
  void cerca();
  // The form's fields as they stand.
  DatiAnagrafica dati() const;
  const QString& codice_caricato() const { return codice_caricato_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_nome();
  void crea_anagrafica();
  void crea_note();
  void crea_destinazioni();
  void crea_comandi();
  void carica_elenchi();
  QLineEdit* campo(const char* nome, int larghezza);
  void mostra_destinazione();
  void svuota_modulo();
  void riempi(const RecPianoConti& r);
  void lascia_campo(QObject* o);
  void allinea(Qt::Alignment a);
  void font_e_colore();

  const TipoParte& tipo_;
  const ModoAnagrafica modo_;
  QString codice_caricato_, nome_caricato_;
  std::array<QString, NUMERO_DESTINAZIONI + 1> dest_nome_, dest_indirizzo_, dest_citta_;
  bool riempimento_ = false;  // the destination fields are being refilled

  CampoConto* text17 = nullptr;
  QTabWidget* TabPro1 = nullptr;
  QLineEdit *text1 = nullptr, *text2 = nullptr, *text3 = nullptr, *text4 = nullptr, *text5 = nullptr,
            *text6 = nullptr, *TEXT7 = nullptr, *text9 = nullptr, *text13 = nullptr, *text14 = nullptr,
            *text20 = nullptr;
  CampoImporto* saldoiniz = nullptr;
  QLineEdit *sconto1 = nullptr, *sconto2 = nullptr, *sconto3 = nullptr;
  QCheckBox* Check1 = nullptr;
  QComboBox *combo1 = nullptr, *combo2 = nullptr;
  EditorNote* RichTextBox1 = nullptr;
  QSpinBox* Spin = nullptr;
  QLabel* Label30 = nullptr;
  QLineEdit *text21 = nullptr, *text22 = nullptr, *text23 = nullptr;
  QPushButton *command1 = nullptr, *command2 = nullptr;
};

}  // namespace tarvo
