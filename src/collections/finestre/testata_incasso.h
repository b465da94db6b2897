// The header every collection and payment window shares (MCIF/MCPF, their
// revisions, the part payments MCIFAC/MCPFAC): registration date, document
// number and date, description, party, amount and counter-account, with
// their checks on leaving, the party's look-up that proposes the remembered
// counter-account, and the new-party and new-sub-account buttons.
#pragma once

#include <QString>
#include <QWidget>

#include "collections/incasso_fattura.h"

class QGridLayout;
class QLineEdit;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

class FinestraTestataIncasso : public QWidget {
  Q_OBJECT
 public:
  void Command2_click();  // new customer / supplier
  void Command3_click();  // new sub-account

  const QString& codice_intestatario() const { return codice_intestatario_; }

 protected:
  FinestraTestataIncasso(TipoIncasso tipo, QWidget* parent);

  // Builds the header fields on rows 0-3 of a grid added to the window's
  // layout, in their tab order, and returns the grid.
  QGridLayout* crea_testata();
  // Every edit field of the window passes its events through eventFilter;
  // call once all fields exist.
  void installa_filtri();
  // The date and description a new registration starts with.
  void imposta_testata_iniziale();
  // Puts the focus where a refusal of the registration points, for the
  // header's fields; false for a field the header does not have.
  bool fuoco_su(CampoIncasso campo);
  // The header fields a registration reads.
  void leggi_testata(Incasso& m) const;
  // A new party entered: the window forgets what it showed of the last one.
  virtual void parte_entrata() {}
  // The party field left with a party of the kind, whose code is now
  // codice_intestatario().
  virtual void parte_trovata() {}
  // Puts the counter-account last registered with the party into text7.
  void proponi_contropartita();
  bool eventFilter(QObject* o, QEvent* e) override;

  TipoIncasso tipo_;
  const DescrittoreIncasso& d_;
  QString codice_intestatario_;

  CampoData* text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  CampoData* text3 = nullptr;
  QLineEdit* text4 = nullptr;
  CampoConto* text5 = nullptr;
  CampoImporto* text6 = nullptr;
  CampoConto* text7 = nullptr;

 private:
  void text1_lasciato();
  void text3_lasciato();
  void text5_lasciato();
  void text7_lasciato();
};


}  // namespace tarvo
