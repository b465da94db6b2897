// DOCDOC: the counter sale (internal unload or fiscal receipt), and in its
// revision mode REVDOCDOC, which reopens a stored sale by its number. The
// rows are kept in the window's row model; the list only shows them.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/record/magazzino.h"
#include "documents/vendita_banco.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tarvo {

class CampoArticolo;
class CampoData;
class CampoNumero;

namespace documenti {
struct RichiestaStampa;
}

class DOCDOC : public QWidget {
  Q_OBJECT
 public:
  explicit DOCDOC(bool revisione = false, QWidget* parent = nullptr);
  ~DOCDOC() override;

  // The handlers, as the controls call them (tests call them too).
  void cerca_codice();            // Enter in Codice, or leaving it
  void Quantita_lasciato();
  void text10_lasciato();
  void text3_lasciato();
  void Codice_entrato();
  void text1_entrato();
  void text1_lasciato();
  void Command1_click() { registra(true); }   // "&Stampa e registra"
  void Command2_click() { registra(false); }  // "Solo &registrazione"
  void Command3_click();                      // "&Cancella riga"
  void Command4_click();                      // "A&zzera tutto"
  void Command5_click();                      // "A&nteprima"
  void List1_doppio_click();

  const std::vector<documenti::RigaBanco>& righe() const { return righe_; }
  const QString& chiave_caricata() const { return chiave_caricata_; }
  const QString& chiave_registrata() const { return chiave_registrata_; }

  // How a copy is printed (ANTEP::stampamodulo); tests replace it.
  static std::function<bool(const documenti::RichiestaStampa&)>& stampa_documento();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_campi();
  void crea_lista();
  void crea_piede();
  void collega();
  void apri();
  void aggiungi_riga();
  void dopo_riga();
  void aggiorna_totale();
  void blocca_prezzo(bool bloccato);
  void svuota_vendita();
  void registra(bool stampa);  // the window's Registrazione, printed or not
  void carica(int32_t numero);
  documenti::VenditaBanco vendita() const;

  bool revisione_;
  std::vector<documenti::RigaBanco> righe_;
  RecArticolo articolo_;        // the article the code field found last
  bool articolo_in_attesa_ = false;  // found, its row not added yet
  // The field last lost the focus to another of the window's fields
  // (campo_lasciato), not to "Annulla" or the window's going.
  bool lasciato_ = false;
  RecOffertaVendita offerta_;
  QString chiave_caricata_;
  QString chiave_registrata_;

  CampoArticolo* Codice = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* Quantita = nullptr;
  CampoNumero* text10 = nullptr;
  QListWidget* List1 = nullptr;
  QComboBox* Combo2 = nullptr;
  CampoNumero* text3 = nullptr;
  QLineEdit* Riganote = nullptr;
  QComboBox* Combo3 = nullptr;
  QLineEdit* text1 = nullptr;
  QLabel* Label1 = nullptr;
  CampoData* text2 = nullptr;
  QComboBox* combo1 = nullptr;
  QLineEdit* Sconto1 = nullptr;
  QCheckBox* Check1 = nullptr;
  QLineEdit* text4 = nullptr;
  QLineEdit* text50 = nullptr;
  QPushButton* Command1 = nullptr;
};

}  // namespace tarvo
