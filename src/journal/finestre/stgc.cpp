#include "journal/finestre/stgc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "journal/stampa_giornale.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {
namespace {

// The whole number a number field holds (the decimal comma read as a point),
// kept within 32 bits.
int32_t intero(const QLineEdit* campo) {
  QString t = campo->text();
  const double v = std::round(testo_a_numero(t));
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

void sfondo(QLineEdit* campo, const QColor& colore) {
  QPalette p = campo->palette();
  p.setColor(QPalette::Base, colore);
  campo->setPalette(p);
}

}  // namespace

STGC::STGC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("STGC");
  setWindowTitle(QStringLiteral("Stampa giornale di contabilità"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_date();
  crea_numerazione();
  crea_scelte();
  crea_comandi();
  carica_segnalibri();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void STGC::crea_date() {
  auto* g = new QGridLayout;
  periodo_ = campi_periodo(this, g, 0, QStringLiteral("Dalla data:"), QStringLiteral("text1"),
                           QStringLiteral("Alla data:"), QStringLiteral("Text2"));
  text1 = periodo_.dal;
  Text2 = periodo_.al;
  auto* l3 = new QLabel(QStringLiteral("Data ultima stampa:"), this);
  l3->setObjectName("Label3");
  Label4 = new QLabel(this);
  Label4->setObjectName("Label4");
  g->addWidget(l3, 2, 0);
  g->addWidget(Label4, 2, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);

  regole_periodo_giornale(this, periodo_);
}

void STGC::crea_numerazione() {
  auto* g = new QGridLayout;
  auto* l5 = new QLabel(QStringLiteral("Numero progr.:"), this);
  l5->setObjectName("Label5");
  text3 = campo_numerico(this, {.intere = 7});
  text3->setObjectName("text3");
  g->addWidget(l5, 0, 0);
  g->addWidget(text3, 0, 1);
  Check4 = new QCheckBox(QStringLiteral("Numerazione fogli dal n.:"), this);
  Check4->setObjectName("Check4");
  text10 = campo_numerico(this, {.intere = 5});
  text10->setObjectName("text10");
  g->addWidget(Check4, 1, 0);
  g->addWidget(text10, 1, 1);
  Check5 = new QCheckBox(QStringLiteral("Stampa: ") + anno_lavoro + QStringLiteral("/numero"), this);
  Check5->setObjectName("Check5");
  g->addWidget(Check5, 2, 0, 1, 2);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
  connect(Check4, &QCheckBox::clicked, this, [this](bool attiva) { numera_fogli(attiva); });
  numera_fogli(false);
}

void STGC::crea_scelte() {
  auto* v = static_cast<QVBoxLayout*>(layout());
  auto scelta = [this, v](const char* nome, const QString& testo, bool spuntata) {
    auto* c = new QCheckBox(testo, this);
    c->setObjectName(QLatin1String(nome));
    c->setChecked(spuntata);
    v->addWidget(c);
    return c;
  };
  Check3 = scelta("Check3", QStringLiteral("Intestazione azienda "), true);
  Check2 = scelta("Check2", QStringLiteral("Anteprima di stampa"), false);
  Check1 = scelta("Check1", QStringLiteral("Stampa definitiva"), false);
  // No company heading, no sheet number.
  connect(Check3, &QCheckBox::clicked, this, [this](bool attiva) {
    if (!attiva) {
      Check4->setChecked(false);
      numera_fogli(false);
    }
    Check4->setEnabled(attiva);
  });
}

void STGC::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
}

void STGC::numera_fogli(bool attiva) {
  text10->setEnabled(attiva);
  sfondo(text10, attiva ? palette().color(QPalette::Base) : QColor(0xE0, 0xE0, 0xE0));
  Check5->setEnabled(attiva);
  if (!attiva) Check5->setChecked(false);
}

// The numbering proposed: the last final run's end date, and the line and
// sheet after the last ones it printed (the sheet field is left as it is when
// its marker cannot be read).
void STGC::carica_segnalibri() {
  const SegnalibriGiornale s = leggi_segnalibri_giornale();
  segnalibri_letti_ = s.letti;
  Label4->setText(s.data_ultima_stampa);
  text3->setText(QString::number(static_cast<qint64>(s.numero) + 1));
  if (s.pagina_letta) text10->setText(QString::number(static_cast<qint64>(s.pagina) + 1));
}

void STGC::command1_click() {
  // A final run numbers on from the stored numbering: while its markers
  // could not be read (told then), they are read again first, and a run
  // that still cannot read them prints and stores nothing (told again).
  if (Check1->isChecked() && !segnalibri_letti_) {
    carica_segnalibri();
    if (!segnalibri_letti_) return;
  }
  OpzioniGiornaleContabilita o;
  if (!periodo_valido(periodo_, o.dal, o.al)) return;
  if (Check4->isChecked() && intero(text10) == 0) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48, QStringLiteral("Errore"));
    return;
  }
  o.numero_iniziale = intero(text3);
  o.pagina_iniziale = intero(text10);
  o.numera_fogli = Check4->isChecked();
  o.anno_nel_foglio = Check5->isChecked();
  o.intestazione = Check3->isChecked();
  o.anteprima = Check2->isChecked();
  const EsitoGiornaleContabilita esito = stampa_giornale_contabilita(o, stampa::superficie_stampa());
  // The numbering is stored only for a whole book that really went to the
  // printer, and the next run here starts after it; a book whose reading
  // stopped says so and leaves the numbering and the last date as they were.
  if (!esito.intero) {
    (void)concludi_report_letto(false);  // told there; nothing to store
    return;
  }
  numero_progressivo = esito.ultimo_numero;
  numero_pagina = esito.ultima_pagina;
  if (concludi_report() && Check1->isChecked() && memorizza_segnalibri_giornale(o, esito)) carica_segnalibri();
}

}  // namespace tarvo
