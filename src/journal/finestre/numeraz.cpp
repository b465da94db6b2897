/*
 * Builds a window of eight fields and a check box, then turns what they hold into a print run of
 * numbered sheets. A fixed table supplies each field's name and label, and the same index ties
 * table, field array and print request together. On OK the values are gathered into one request
 * and checked, and only a request without an error text reaches the printer.
 */
#include "journal/finestre/numeraz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "duedates/finestre/campi.h"
#include "journal/numerazione_fogli.h"
#include "platform/print/superficie.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {
namespace {

struct Campo {
  const char* nome;
  const char* etichetta;
};
// The order is binding: the first four entries become plain text fields, and command1_click reads
// by position, so entry 4 ("Numero iniziale:") has to stay the one that fills n.iniziale.
constexpr Campo CAMPI[8] = {
    {"text1", "1° riga"},
    {"Text2", "2° riga"},
    {"text3", "3° riga"},
    {"text4", "4° riga"},
    {"text10", "Numero iniziale:"},
    {"text11", "Numero finale:"},
    {"text20", "Stampa numerazione alla colonna numero:"},
    {"text21", "Salto righe prima della stampa della 1° riga:"},
};

}  // namespace

NUMERAZ::NUMERAZ(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("NUMERAZ");
  setWindowTitle(QStringLiteral("Intestazione e numerazione fogli"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* g = new QGridLayout(this);
  const QFont fisso(QStringLiteral("Courier New"));
  for (int i = 0; i < 8; ++i) {
    auto* l = new QLabel(QString::fromUtf8(CAMPI[i].etichetta), this);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    // The four heading lines are text, the rest numbers.
    if (i < 4) {
      campo[i] = new QLineEdit(this);
    } else {
      campo[i] = campo_numerico(this, {.intere = 9});
    }
    campo[i]->setObjectName(QString::fromLatin1(CAMPI[i].nome));
    campo[i]->setFont(fisso);
    g->addWidget(l, i, 0);
    g->addWidget(campo[i], i, 1);
  }
  Check1 = new QCheckBox(QStringLiteral("Stampa: ") + anno_lavoro + QStringLiteral("/numero"), this);
  Check1->setObjectName("Check1");
  g->addWidget(Check1, 8, 0, 1, 2);
  // Field i sits in grid row i, 0 to 7, so the check box takes row 8 and the buttons row 9; a
  // ninth field would have to push both down.
  g->addLayout(riga_ok_annulla(this, [this] { command1_click(); }), 9, 0, 1, 2);
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void NUMERAZ::command1_click() {
  NumerazioneFogli n;
  n.riga1 = campo[0]->text();
  n.riga2 = campo[1]->text();
  n.riga3 = campo[2]->text();
  n.riga4 = campo[3]->text();
  // Converts a local copy of the text, so the field keeps exactly what was typed.
  auto numero = [this](int i) {
    QString t = campo[i]->text();
    return testo_a_numero(t);
  };
  n.iniziale = numero(4);
  n.finale = numero(5);
  n.colonna = numero(6);
  n.righe_vuote = numero(7);
  n.con_anno = Check1->isChecked();
  // An empty text means accepted; otherwise the text is shown and nothing is printed.
  const QString errore = controlla_numerazione(n);
  if (!errore.isEmpty()) {
    messaggi().beep();
    mostra_messaggio(errore, 48, QString());
    return;
  }
  stampa_numerazione_fogli(n, stampa::superficie_stampa());
}

}  // namespace tarvo
