/*
 * Builds the confirm-and-close row of the print windows, and turns a missing or failing printer
 * into a message and a false answer.
 */
#include "printing/comandi_stampa.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "core/base/interazione.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"

namespace tarvo {

QHBoxLayout* riga_ok_annulla(QWidget* finestra, std::function<void()> ok, const QString& testo_ok) {
  auto* riga = new QHBoxLayout;
  auto* command1 = new QPushButton(testo_ok, finestra);
  command1->setObjectName(QStringLiteral("command1"));
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), finestra);
  annulla->setObjectName(QStringLiteral("Command2"));
  riga->addWidget(command1);
  riga->addWidget(annulla);
  // With finestra as context, the connection ends when the window is destroyed. A click only runs
  // ok, so a window that should close must do it there.
  QObject::connect(command1, &QPushButton::clicked, finestra, std::move(ok));
  QObject::connect(annulla, &QPushButton::clicked, finestra, &QWidget::close);
  return riga;
}

bool stampante_pronta() {
  if (stampa::stampante_disponibile()) return true;
  mostra_messaggio(MESSAGGIO_NESSUNA_STAMPANTE, 48, QStringLiteral("Attenzione"));
  return false;
}

bool stampa_su_stampante(const stampa::Superficie& s, QPrinter* scelta, bool* detto) {
  if (detto) *detto = false;
  QString errore;
  if (s.stampa_documento(scelta, &errore)) return true;
  // A failure without text stays silent and leaves detto false, so the caller knows the user was
  // told nothing.
  if (!errore.isEmpty()) {
    mostra_messaggio(errore, 48, QStringLiteral("Errore"));
    if (detto) *detto = true;
  }
  return false;
}

}  // namespace tarvo
