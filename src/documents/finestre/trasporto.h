// The transport block of a registered document, as the follow-up window and
// the reprint window show it: carrier choice, port, reason, carrier name and
// address, appearance, packages, weights, date, time and the note line.
#pragma once

#include <QWidget>

#include "core/record/documento.h"
#include "documents/blocco_trasporto.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace tarvo {

class CampoData;
class CampoNumero;

class PannelloTrasporto : public QWidget {
  Q_OBJECT
 public:
  explicit PannelloTrasporto(QWidget* parent = nullptr);

  // The block as the fields hold it.
  documenti::BloccoTrasporto valori() const;
  // Shows `b` whole.
  void imposta(const documenti::BloccoTrasporto& b);
  // Fills the block from a chain record: the choices and the numbers always,
  // a text or the date only when the record holds one.
  void carica(const RecDocumento& d);
  // The reason field, which some targets fill with "Vendita".
  QLineEdit* causale() const { return text10_; }
  // Packages, weights and note emptied (after a registration).
  void svuota_quantita();
  // Every field, option and label enabled or not; enabled, the carrier
  // fields stay off unless "Vettore" is chosen. abilita(true) and
  // abilita(false) are the reprint's ristdoc_abilita and ristdoc_disabilita
  // and the follow-up's abilita_trasporto and disabilita_trasporto.
  void abilita(bool si);
  // The labels named and captioned as the reprint window has them.
  void nomi_ristampa();
  // The date field, which a refused block gives the focus back to.
  CampoData* campo_data() const { return Text16_; }
  // The window's button that stores the block: the date left by a click on
  // it is checked there, once, not as it is left.
  void controllo_al_pulsante(QWidget* pulsante) { pulsante_ = pulsante; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_opzioni();
  void crea_campi();
  void scegli_mezzo();
  void entra_data();
  void lascia_data();
  void lascia_ora();

  QRadioButton* Option12_ = nullptr;
  QRadioButton* Option13_ = nullptr;
  QRadioButton* Option14_ = nullptr;
  QRadioButton* Option15_ = nullptr;
  QRadioButton* Option16_ = nullptr;
  QLineEdit* text10_ = nullptr;
  QLineEdit* text11_ = nullptr;
  QLineEdit* text12_ = nullptr;
  QLineEdit* aspetto_ = nullptr;
  CampoNumero* text13_ = nullptr;
  CampoNumero* text14_ = nullptr;
  CampoNumero* text15_ = nullptr;
  CampoData* Text16_ = nullptr;
  QLineEdit* text17_ = nullptr;
  QLineEdit* Riganote_ = nullptr;
  QLabel* Label10_ = nullptr;
  QLabel* Label11_ = nullptr;
  bool abilitato_ = true;
  QWidget* pulsante_ = nullptr;
  Qt::FocusReason uscita_data_ = Qt::OtherFocusReason;  // why the date was last left
};

}  // namespace tarvo
