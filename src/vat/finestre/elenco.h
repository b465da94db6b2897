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
  // The window open now, if any: the manual-entry dialogs add their rows to it.
  static ELENCO* aperta();
  // A row at the end of a list.
  void aggiungi_riga(comunicazione::Elenco e, const comunicazione::RigaElenco& riga);

  // The rows of a list as data, the selected flags included, and a list
  // filled from data (its rows replaced). The data holds a name with every
  // "&" doubled; the grid shows it once.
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
  // "Elimina riga": asks, then removes the topmost selected row.
  void elimina_riga(comunicazione::Elenco e);
  // The two payment-mode buttons of a resident page: every selected row.
  void cambia_pagamento(comunicazione::Elenco e, const QString& pagamento);
  // "Copia nel foglio elettr.": the list into the spreadsheet window (or
  // the external program); a changed sheet the user keeps is left alone.
  void copia_nel_foglio(comunicazione::Elenco e);
  // "Inserisci" of the typing pages: checks, appends a row, empties the
  // typed fields; false when refused (nothing changed).
  bool inserisci(comunicazione::Elenco e);
  // The name of "Note variazione residenti" looked up in the chart: its VAT
  // number and tax code fill the two fields.
  void cerca_nominativo_nota();
  void command52_click();  // "Salva"
  void command51_click();  // "Apri"
  // The 29 lines of the saved work from the controls, and back.
  QStringList stato_salvato() const;
  void ripristina_stato(const QStringList& righe);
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
  // The columns of one list, from its table (colonne_elenco): one routine
  // for imposta_colonne_vendite, imposta_colonne_acquisti,
  // imposta_colonne_senza_piva, imposta_colonne_non_residenti,
  // imposta_colonne_note_residenti and imposta_colonne_note_non_residenti.
  void imposta_colonne(comunicazione::Elenco e);
  void riempi_codici_iva();
  void riempi_caselle();
  template <class T = QWidget> T* campo(const QString& nome) const { return findChild<T*>(nome); }

  QTabWidget* TabPro1_ = nullptr;
  std::array<QTreeWidget*, comunicazione::NUMERO_ELENCHI> liste_{};
  std::array<QCheckBox*, 3> caselle_{};
  std::array<QComboBox*, 12> Combo1A_{};
  QRadioButton* Option1_ = nullptr;
  QRadioButton* Option2_ = nullptr;
  QLineEdit *text1_ = nullptr, *text2_ = nullptr, *text3_ = nullptr, *text4_ = nullptr, *text5_ = nullptr;
  // The VAT number's field last lost the focus to another of the window's
  // fields (campo_lasciato), not to "Annulla" or the window's going.
  bool text2_lasciato_ = false;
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
