/*
 * Shows the deferred-VAT invoices from a starting date, filtered by the option chosen, and copies
 * the list as displayed into a spreadsheet. A click on an option or leaving the date with a valid
 * value goes through carica_situazione, which empties the list and reads the archive again. The
 * copy takes its cells from the list and not from the archive, so it matches what is on screen.
 */
#include "takings/finestre/visivas.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "printing/foglio.h"
#include "shell/centratura.h"

namespace tarvo {

using namespace iva_differita;

VISIVAS::VISIVAS(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VISIVAS"));
  setWindowTitle(QString::fromUtf8("Situazione Iva ad esigibilità differita"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  prepara_colonne();
  // Set before the first load, which takes its starting date from this field.
  text1_->imposta(primo_giorno_anno);
  carica_situazione();
  installa_tasti_finestra(this, true);
  resize(920, 420);
  centra_finestra(this, 8, scarto_centratura);
}

void VISIVAS::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  text1_ = new CampoData(this, false);
  text1_->setObjectName(QStringLiteral("text1"));
  auto* etichetta = new QLabel(QStringLiteral("Dalla data:"), this);
  etichetta->setBuddy(text1_);
  g->addWidget(etichetta, 0, 0);
  g->addWidget(text1_, 0, 1);
  auto opzione = [&](const char* nome, const QString& testo, int colonna) {
    auto* o = new QRadioButton(testo, this);
    o->setObjectName(QString::fromLatin1(nome));
    g->addWidget(o, 0, colonna);
    // `clicked` comes from the user's action and not from setChecked, so ticking Option2_ below
    // does not start a load while XPLV1_ is still null.
    connect(o, &QRadioButton::clicked, this, &VISIVAS::carica_situazione);
    return o;
  };
  Option1_ = opzione("Option1", QStringLiteral("Tutte"), 2);
  Option2_ = opzione("Option2", QStringLiteral("Sospese"), 3);
  Option3_ = opzione("Option3", QStringLiteral("Incassate"), 4);
  Option2_->setChecked(true);
  Command1_ = new QPushButton(QStringLiteral("Copia nel foglio el."), this);
  Command1_->setObjectName(QStringLiteral("Command1"));
  g->addWidget(Command1_, 0, 5);
  connect(Command1_, &QPushButton::clicked, this, &VISIVAS::Command1_click);
  connect(text1_, &CampoData::lasciato, this, &VISIVAS::text1_uscita);
  XPLV1_ = new QTreeWidget(this);
  XPLV1_->setObjectName(QStringLiteral("XPLV1"));
  XPLV1_->setRootIsDecorated(false);
  XPLV1_->setUniformRowHeights(true);
  v->addWidget(XPLV1_);
}

void VISIVAS::prepara_colonne() {
  XPLV1_->clear();
  XPLV1_->setHeaderLabels(intestazioni_situazione());
  // One width for each of the eight headings; the loops over 8 here and in carica_situazione must
  // change together with intestazioni_situazione and colonne_situazione.
  const int larghezze[] = {85, 50, 50, 90, 230, 100, 100, 100};
  for (int c = 0; c < 8; ++c) XPLV1_->setColumnWidth(c, larghezze[c]);
}

void VISIVAS::carica_situazione() {
  QString t = text1_->testo();
  // An option can be clicked while the date is empty or a bare mask, so the first day of the year
  // is put in here too.
  if (t.isEmpty() || t == QLatin1String("__/__/____")) text1_->imposta(primo_giorno_anno);
  // With neither of the other two ticked, the filter falls to the invoices not yet collected.
  const Filtro filtro = Option1_->isChecked() ? Filtro::Tutte : Option3_->isChecked() ? Filtro::Incassate
                                                                                      : Filtro::Sospese;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Emptied before reading: if the read fails, situazione tells it and returns nothing, and no
  // earlier rows stay on show.
  XPLV1_->clear();
  const Qt::Alignment allineamenti[] = {Qt::AlignLeft,  Qt::AlignHCenter, Qt::AlignRight, Qt::AlignLeft,
                                        Qt::AlignLeft,  Qt::AlignRight,   Qt::AlignRight, Qt::AlignRight};
  // The date is turned into the archive's key form, in which situazione compares it; an invoice
  // dated on the starting day itself is included.
  for (const FatturaSospesa& f : situazione(data_a_chiave(text1_->testo()), filtro)) {
    auto* riga = new QTreeWidgetItem(XPLV1_, colonne_situazione(f));
    for (int c = 0; c < 8; ++c) riga->setTextAlignment(c, allineamenti[c] | Qt::AlignVCenter);
  }
  QApplication::restoreOverrideCursor();
}

bool VISIVAS::text1_uscita() {
  QString t = text1_->testo();
  if (t == maschera_data || t == QLatin1String("__/__/____")) {
    t = primo_giorno_anno;
    text1_->imposta(t);
  }
  // Uses controlla_data and not the controlla_data_esercizio of the registration windows. The list
  // is reloaded only after a valid date.
  if (controlla_data(t) != DATA_VALIDA) {
    text1_->clear();
    text1_->riprendi_fuoco();
    return false;
  }
  carica_situazione();
  return true;
}

// Does nothing when no sheet is given. The same setting must go to the opening and the closing
// call, so that both deal with the same kind of sheet.
void VISIVAS::Command1_click() {
  FoglioDati* foglio_report = inizia_foglio_report(param_lettura.usa_excel);
  if (!foglio_report) return;
  FoglioDati& foglio = *foglio_report;
  const QStringList intestazioni = intestazioni_situazione();
  for (int c = 0; c < intestazioni.size(); ++c) foglio.testo(1, c + 1, intestazioni[c]);
  const int n = XPLV1_->topLevelItemCount();
  // Sheet rows and columns count from 1 and row 1 holds the headings, so list row 0 goes to sheet
  // row 2; with three invoices the last is in row 4, the n + 1 used below. The cells are copied as
  // formatted text.
  for (int i = 0; i < n; ++i) {
    const QTreeWidgetItem* riga = XPLV1_->topLevelItem(i);
    for (int c = 0; c < XPLV1_->columnCount(); ++c)
      foglio.testo(i + 2, c + 1, riga->text(c));
  }
  foglio.adatta_colonne(1, 1, n + 1, 13, false);
  foglio.cella_attiva(1, 1);
  concludi_foglio_report(param_lettura.usa_excel);
}

}  // namespace tarvo
