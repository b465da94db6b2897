/*
 * Asks for confirmation before the opening balances are updated, naming the previous year and the
 * working year between which they pass. The window only builds its labels and buttons; "OK" hands
 * the work to aggiorna_saldi_iniziali and reads nothing but its outcome.
 */
#include "yearend/finestre/agg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/comuni.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "shell/centratura.h"
#include "yearend/saldi_iniziali.h"

namespace tarvo {

agg::agg(QWidget* parent) : QDialog(parent) {
  setObjectName("agg");
  setWindowTitle(QStringLiteral("Aggiornamento saldi iniziali"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  // The years are read once, as the window is built. The labels form one sentence from left to
  // right, so the order of this table is the order on the screen.
  const std::pair<const char*, QString> etichette[] = {{"Label1", QStringLiteral("Aggiornamento saldi dall'anno ")},
                                                       {"Label2", anno_precedente()},
                                                       {"Label3", QStringLiteral("all'anno ")},
                                                       {"Label4", anno_lavoro}};
  for (const auto& [nome, testo] : etichette) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QLatin1String(nome));
    riga->addWidget(l);
  }
  riga->addStretch();
  v->addLayout(riga);
  // The buttons come back in the order given here, and the connections below rely on it: b[0] is
  // "OK", b[1] is "&Annulla".
  const auto b = riga_pulsanti(this, v, {{"command1", "OK"}, {"Command2", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &agg::command1_click);
  connect(b[1], &QPushButton::clicked, this, &agg::Command2_click);
  adjustSize();
  centra_finestra(this, 2);
}

void agg::command1_click() {
  // A quick pass over the chart; the boxes of the accounts not found are
  // shown by the update after its registration.
  if (aggiorna_saldi_iniziali().esito != EsitoSaldiIniziali::Fallita) accept();
}

void agg::Command2_click() { reject(); }

}  // namespace tarvo
