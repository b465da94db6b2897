#include "shell/riga_aiuto.h"

#include <QLabel>
#include <QStatusBar>

#include "shell/mdiform1.h"

namespace tarvo {
namespace {

QLabel* etichetta() {
  MDIForm1* principale = MDIForm1::principale();
  return principale ? principale->findChild<QLabel*>("Label1") : nullptr;
}

void scrivi(const QString& testo) {
  if (QLabel* l = etichetta()) l->setText(testo);
}

}  // namespace

void crea_riga_aiuto(MDIForm1& principale) {
  principale.statusBar()->setObjectName("XPPanel3");  // the status panel
  auto* l = new QLabel(&principale);
  l->setObjectName("Label1");
  principale.statusBar()->addWidget(l, 1);
}

void mostra_aiuto_f5() { scrivi(QStringLiteral("F5 ricerca facilitata")); }
void mostra_aiuto_f5_f6_f7() { scrivi(QStringLiteral("F5 F6 F7 ricerca facilitata")); }
void azzera_riga_aiuto() { scrivi(QString()); }

QString testo_riga_aiuto() {
  QLabel* l = etichetta();
  return l ? l->text() : QString();
}

}  // namespace tarvo
