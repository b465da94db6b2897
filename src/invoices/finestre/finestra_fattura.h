// The invoice form: one window for the purchase and sales invoices and
// credit notes, new and in revision, shaped by the kind's descriptor. It
// gathers what the user types, checks each field as it is left and hands the
// confirmation to the registration engine.
#pragma once

#include <QWidget>

#include "invoices/fattura.h"
#include "invoices/revisione_fattura.h"
#include "invoices/tipi_fattura.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace tarvo {

class CampoData;
class GrigliaIva;
class TestataRegistrazione;

class FinestraFattura : public QWidget {
  Q_OBJECT
 public:
  FinestraFattura(const fatture::Descrittore& k, fatture::Modo modo, QWidget* parent = nullptr);
  ~FinestraFattura() override;

  const fatture::Descrittore& descrittore() const { return k_; }

  // Field handlers, by the field's name; a handler that refuses puts the
  // focus back and returns false.
  bool text1_uscita();
  bool text3_uscita();
  bool rif_data_uscita();
  void registro_uscita();
  bool Text2_uscita();
  void text7_entrata();
  bool text7_uscita();
  bool text5_uscita();
  // The grid's cells: the shared grid's handlers.
  bool controp_uscita(int i);
  void imponibile_uscita(int i);
  bool codiva_uscita(int i);
  void importoiva_uscita(int i);
  void importoiva_sblocca(int i);
  void calcola_totale();
  GrigliaIva* griglia() const { return griglia_; }

  void command1_click();  // "&Registra"
  void Command5_click();  // "Aggiorna sc&heda"
  void command4_click();  // "&Annulla" / "&Elimina"

  // What the form holds, as the engine takes it: the dates and numbers read
  // once from the typed texts. A text that does not read as its date or
  // number is refused as the checks refuse a wrong one (beep, message, the
  // field in `esito`); false then.
  bool dati(fatture::DatiFattura& d, fatture::Esito& esito) const;
  // Fills the form (revision mode) with the registration opened.
  void mostra(const fatture::DatiFattura& d);
  bool caricata() const { return vecchia_.k != nullptr; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_testata();
  void crea_riferimento(const TestataRegistrazione& t, QGridLayout* griglia);
  void crea_griglia();
  void crea_comandi();
  void carica();
  QWidget* widget_di(fatture::Campo c, int riga) const;
  void svuota_dopo_registrazione();
  void apri(const char* nome);
  // The total as the window sets it (the rows' sum, a revision's stored
  // total, empty): not a total typed.
  void imposta_totale(const QString& testo);

  const fatture::Descrittore& k_;
  fatture::Modo modo_;
  CampoData* text1_ = nullptr;
  QLineEdit* registro_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  CampoData* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QLineEdit* text6_ = nullptr;
  QLineEdit* rif_numero_ = nullptr;
  CampoData* rif_data_ = nullptr;
  QComboBox* Combo1_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  GrigliaIva* griglia_ = nullptr;
  fatture::FatturaRegistrata vecchia_;  // revision: the registration opened
  int32_t protocollo_letto_ = 0;
  bool in_verifica_ = false;
  // The total was typed (or pasted) since the window last set it.
  bool totale_digitato_ = false;
  bool imposta_totale_ = false;  // the window is setting the total
};

}  // namespace tarvo
