/*
 * Takes a range of due dates and one of three ledgers and turns them into a RichiestaScadenzario
 * for printing or preview. Blank dates are filled in as their fields are left, but only the check
 * made on OK decides whether the print starts. The print date, company name and orientation come
 * from shared globals, read at the moment of the request.
 */
#include "duedates/finestre/stscad.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "accounts/finestre/comuni.h"
#include "duedates/stampa_scadenzario.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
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
  const CampiPeriodo p = campi_periodo(this, griglia, 0, QStringLiteral("Dalla scadenza:"), QStringLiteral("text1"),
                                       QStringLiteral("Alla scadenza:"), QStringLiteral("text2"));
  text1 = p.dal;
  text2 = p.al;
  auto* gruppo = new QButtonGroup(this);
  // The button is taken by reference to the member pointer, so the new widget is stored in
  // Option1, Option2 or Option3 directly.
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
    // Read again after the fill, so that a field left blank is checked as today's date and not as
    // the empty mask.
    QString testo = text1->testo();
    if (isVisible() && controlla_data(testo) != DATA_VALIDA) text1->riprendi_fuoco();
  });
  // Only fills the blank: with 5 March in the first field the range becomes that single day. The
  // end date is checked later, by periodo_valido.
  connect(text2, &CampoData::lasciato, this, [this] {
    if (text2->testo() == maschera_data) text2->imposta(text1->testo());
  });
}

void STSCAD::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
}

void STSCAD::command1_click() {
  QString dal, al;
  if (periodo_valido({text1, text2}, dal, al)) stampa_scadenzario_scelto(dal, al);
}

void STSCAD::stampa_scadenzario_scelto(const QString& dal, const QString& al) {
  RichiestaScadenzario r;
  // Fornitori is the fallback, which holds because the group is exclusive and starts with Option1
  // checked; a fourth button would need its own case here.
  r.scadenzario = Option1->isChecked()   ? Scadenzario::ClientiRd
                  : Option2->isChecked() ? Scadenzario::ClientiRb
                                         : Scadenzario::Fornitori;
  r.dalla_data = dal;
  r.alla_data = al;
  r.data_stampa = data_oggi;
  r.azienda = dataz_lettura.ragione_sociale;
  r.anteprima = Check1->isChecked();
  r.orientamento = param_lettura.orientamento;
  const bool intera = tarvo::stampa_scadenzario(r);
  (void)concludi_report_letto(intera);  // stores nothing: a failure is told there
}

}  // namespace tarvo
