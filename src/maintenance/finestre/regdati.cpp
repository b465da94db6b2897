/*
 * Shows four details of the company in use and stores them when OK is pressed. letti_ records
 * whether a read has succeeded: until then OK reads the data again instead of saving, so blank or
 * partial fields cannot overwrite the stored company. A save also receives the name as loaded, and
 * on success the new name goes onto the panel label before the window closes.
 */
#include "maintenance/finestre/regdati.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "maintenance/dati_aziendali.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

REGDATI::REGDATI(QWidget* parent) : QDialog(parent) {
  setObjectName("REGDATI");
  setWindowTitle(QStringLiteral("Variazione dati aziendali"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  carica();
  adjustSize();
  centra_finestra(this, 8);
}

void REGDATI::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  // One row of the form. campo points at the member that will receive the new field, so a single
  // loop can fill all four pointers; carica_campi needs them set.
  struct Campo {
    const char* nome;
    const char* etichetta;
    int massimo;
    QLineEdit** campo;
  };
  const Campo campi[] = {
      {"text1", "Ragione sociale:", 40, &text1_},
      {"text2", "Indirizzo:", 40, &text2_},
      {"text3", "Città:", 40, &text3_},
      {"text4", "Partita iva:", 16, &text4_},
  };
  int riga = 0;
  for (const Campo& c : campi) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(c.nome));
    e->setMaxLength(c.massimo);
    // The limit also decides the width: the three fields of 40 characters get 320 pixels, the one
    // of 16 gets 150.
    e->setMinimumWidth(c.massimo == 40 ? 320 : 150);
    g->addWidget(new QLabel(QString::fromUtf8(c.etichetta), this), riga, 0);
    // riga moves on here, after the label has used it, so both land on the same row.
    g->addWidget(e, riga++, 1, Qt::AlignLeft);
    *c.campo = e;
  }
  menu_campo_su_campi(this);
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &REGDATI::command1_click);
  connect(b[1], &QPushButton::clicked, this, &REGDATI::Command2_click);
}

void REGDATI::carica() {
  bool letti = false;
  carica_campi(carica_dati_azienda(&letti));
  letti_ = letti;
}

void REGDATI::carica_campi(const DatiAzienda& d) {
  text1_->setText(d.ragione_sociale);
  text2_->setText(d.indirizzo);
  text3_->setText(d.citta);
  text4_->setText(d.partita_iva);
  // Taken from the data and not from the field, which would have cut a name longer than 40
  // characters.
  nome_caricato_ = d.ragione_sociale;
}

void REGDATI::command1_click() {
  if (!letti_) {
    // The company could not be read when the window opened (told then):
    // nothing is stored over it until it is. Read again: a failure is told
    // once more, a good read shows the stored data to be confirmed.
    bool letti = false;
    const DatiAzienda d = carica_dati_azienda(&letti);
    if (!letti) return;
    carica_campi(d);
    letti_ = true;
    // Stops here even after a good read: the fields have just been replaced, so a second OK is
    // needed to save what they now show.
    return;
  }
  const DatiAzienda d{text1_->text(), text2_->text(), text3_->text(), text4_->text()};
  switch (salva_dati_azienda(d, nome_caricato_)) {
    case EsitoDatiAzienda::Salvati:
      // The label may not be there, in which case the save still counts and the window closes.
      if (QLabel* l = etichetta_pannello(QStringLiteral("Label4"))) l->setText(d.ragione_sociale);
      accept();
      return;
    case EsitoDatiAzienda::NomeMancante:
      rimetti_focus(text1_);
      return;
    // On any other result the window stays open with the typed text untouched.
    default:
      return;
  }
}

void REGDATI::Command2_click() { reject(); }

}  // namespace tarvo
