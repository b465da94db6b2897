#include "duedates/finestre/stscad.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "duedates/stampa_scadenzario.h"
#include "printing/antep.h"
#include "shell/centratura.h"

namespace tarvo {

STSCAD::STSCAD(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("STSCAD");
  setWindowTitle(QStringLiteral("Stampa scadenzario"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_campi();
  crea_comandi();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void STSCAD::crea_campi() {
  auto* griglia = new QGridLayout;
  auto* l1 = new QLabel(QStringLiteral("Dalla scadenza:"), this);
  l1->setObjectName("Label1");
  text1 = new CampoData(this);
  text1->setObjectName("text1");
  auto* l2 = new QLabel(QStringLiteral("Alla scadenza:"), this);
  l2->setObjectName("Label2");
  text2 = new CampoData(this);
  text2->setObjectName("text2");
  griglia->addWidget(l1, 0, 0);
  griglia->addWidget(text1, 0, 1);
  griglia->addWidget(l2, 1, 0);
  griglia->addWidget(text2, 1, 1);
  auto* gruppo = new QButtonGroup(this);
  auto opzione = [&](QRadioButton*& b, const char* nome, const char* testo, int riga) {
    b = new QRadioButton(QString::fromUtf8(testo), this);
    b->setObjectName(QString::fromLatin1(nome));
    gruppo->addButton(b);
    griglia->addWidget(b, riga, 2);
  };
  opzione(Option1, "Option1", "Clienti rimesse dirette", 0);
  opzione(Option2, "Option2", "Clienti ricevute bancarie", 1);
  opzione(Option3, "Option3", "Fornitori", 2);
  Option1->setChecked(true);
  Check1 = new QCheckBox(QStringLiteral("Anteprima di stampa"), this);
  Check1->setObjectName("Check1");
  griglia->addWidget(Check1, 3, 0, 1, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);

  connect(text1, &CampoData::lasciato, this, [this] {
    if (text1->testo() == maschera_data) text1->imposta(data_oggi);
    QString testo = text1->testo();
    if (isVisible() && controlla_data(testo) != DATA_VALIDA) text1->riprendi_fuoco();
  });
  connect(text2, &CampoData::lasciato, this, [this] {
    if (text2->testo() == maschera_data) text2->imposta(text1->testo());
  });
}

void STSCAD::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("command1");
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName("Command2");
  riga->addWidget(ok);
  riga->addWidget(annulla);
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  connect(ok, &QPushButton::clicked, this, &STSCAD::command1_click);
  connect(annulla, &QPushButton::clicked, this, &QWidget::close);
}

void STSCAD::command1_click() {
  QString fine = text2->testo();
  if (controlla_data(fine) != DATA_VALIDA) {
    text2->setFocus();
    return;
  }
  const QString dal = data_a_chiave(text1->testo());
  const QString al = data_a_chiave(text2->testo());
  if (al < dal) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La data finale è minore della data iniziale"), 48, QStringLiteral("Errore"));
    text2->setFocus();
    return;
  }
  stampa_scadenzario_scelto(dal, al);
}

void STSCAD::stampa_scadenzario_scelto(const QString& dal, const QString& al) {
  RichiestaScadenzario r;
  r.scadenzario = Option1->isChecked()   ? Scadenzario::ClientiRd
                  : Option2->isChecked() ? Scadenzario::ClientiRb
                                         : Scadenzario::Fornitori;
  r.dalla_data = dal;
  r.alla_data = al;
  r.data_stampa = data_oggi;
  r.azienda = dataz_lettura.ragione_sociale;
  r.anteprima = Check1->isChecked();
  r.orientamento = param_lettura.orientamento;
  tarvo::stampa_scadenzario(r);
  concludi_report();
}

}  // namespace tarvo
