// The takings window: `mcco` ("Registrazione corrispettivo") registers the
// day's takings and stays open for the next; `mcco2` ("Revisione
// corrispettivo"), opened by the journal review, shows a registered entry
// without changing it, and registers it again or deletes it.
#pragma once

#include <QWidget>

#include "takings/corrispettivo.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace tarvo {

class CampoData;
class GrigliaIva;

class FinestraCorrispettivo : public QWidget {
  Q_OBJECT
 public:
  explicit FinestraCorrispettivo(fatture::Modo modo, QWidget* parent = nullptr);
  ~FinestraCorrispettivo() override;

  // Field handlers, by the field's name; a handler that refuses puts the
  // focus back and returns false.
  bool text1_uscita();
  void Text2_entrata();
  bool Text2_uscita();
  bool text3_uscita();
  bool text5_uscita();
  void Text7_uscita();
  void calcola_totale();

  void command1_click();  // "&Registra"
  void command4_click();  // "&Annulla" / "&Elimina"

  // What the window holds, as the registration takes it: the dates and
  // numbers read once from the typed texts. A text that does not read as
  // its date or number is refused as the checks refuse a wrong one (beep,
  // message, the field in `esito`); false then.
  bool dati(corrispettivi::DatiCorrispettivo& d, fatture::Esito& esito) const;
  // Fills the window (revision) with the entry opened.
  void mostra(const corrispettivi::DatiCorrispettivo& d);
  bool caricata() const { return !vecchio_.numero.isEmpty(); }
  GrigliaIva* griglia() const { return griglia_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void crea_testata();
  void crea_griglia();
  void crea_comandi();
  void carica();
  QWidget* widget_di(fatture::Campo c, int riga) const;
  void svuota_dopo_registrazione();

  fatture::Modo modo_;
  CampoData* text1_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  CampoData* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QLineEdit* text6_ = nullptr;
  QLineEdit* Text7_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  GrigliaIva* griglia_ = nullptr;
  corrispettivi::CorrispettivoRegistrato vecchio_;  // revision: the entry opened
  bool in_verifica_ = false;
};

}  // namespace tarvo
