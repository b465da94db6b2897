// ELENCO, "Comunicazione Operazioni IVA Spesometro": the taxpayer's data,
// the excluded VAT codes, the six work lists of the communication (three
// loaded from the VAT registers, three typed in) and the transmission file.
// The lists live in the window only; the logic works on them as data
// (vat/comunicazione_iva.h).
#pragma once

#include <QWidget>
#include <array>

#include "vat/comunicazione_iva.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QGridLayout;

namespace tarvo {

class CampoData;

class ELENCO : public QWidget {
  Q_OBJECT
 public:
  explicit ELENCO(QWidget* parent = nullptr);

  // The rows of a list as data, the selected flags included, and a list
  // filled from data (its rows replaced).
  comunicazione::Righe righe(comunicazione::Elenco e) const;
  void imposta_righe(comunicazione::Elenco e, const comunicazione::Righe& righe);
  comunicazione::ListeComunicazione liste() const;
  comunicazione::DatiContribuente dati_contribuente() const;
  // The texts of the twelve boxes of excluded codes, empty where none.
  QStringList codici_esclusi() const;
  QTreeWidget* lista(comunicazione::Elenco e) const { return liste_[static_cast<int>(e)]; }

  // "Carica dati" of a resident page: asks before replacing rows, loads,
  // names the accounts not found; a failed load leaves the list as it was.
  void carica(comunicazione::Elenco e);
  void Command50_click();  // "Generazione file"
  void Option1_click();    // "Persona giuridica"
  void Option2_click();    // "Persona fisica"
  void text1_uscita();     // the path shown in Label5
  void text2_uscita();     // the VAT number checked, the user goes on
  // A date typed and not valid: warned, the focus back; false then.
  bool data_uscita(CampoData* campo);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void crea_pagina_contribuente();
  void crea_pagina_codici();
  void crea_pagine_residenti();
  void crea_pagine_inserimento();
  void crea_pagina_file();
  void crea_pagina_guida();
  void imposta_colonne(comunicazione::Elenco e);
  void riempi_codici_iva();
  void riempi_caselle();

  QTabWidget* TabPro1_ = nullptr;
  std::array<QTreeWidget*, comunicazione::NUMERO_ELENCHI> liste_{};
  std::array<QCheckBox*, 3> caselle_{};
  std::array<QComboBox*, 12> Combo1A_{};
  QRadioButton* Option1_ = nullptr;
  QRadioButton* Option2_ = nullptr;
  QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *text4_ = nullptr, *text5_ = nullptr;
  QLineEdit *text500_ = nullptr, *text501_ = nullptr, *text503_ = nullptr, *text504_ = nullptr;
  CampoData* text502_ = nullptr;
  QComboBox* Combo500_ = nullptr;
  QLineEdit *text7_ = nullptr, *text8_ = nullptr, *text10_ = nullptr;
  QComboBox* combo2_ = nullptr;
  CampoData* text9_ = nullptr;
  QLabel* Label5_ = nullptr;
  QPlainTextEdit* Text1ww_ = nullptr;
};

}  // namespace tarvo
