/*
 * Two small windows that ask for rows and columns, both built from the same numeric field helper.
 * TRACMOD prints by itself on a surface it owns. REGMOD6 only collects the size and hands it back
 * through the globals indice1, tracciato_righe and tracciato_colonne, which stampa_tracciato_cm
 * clears before showing it and reads once it has closed.
 */
#include "printing/tracmod.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

#include "core/base/globali.h"
#include "platform/print/superficie.h"
#include "printing/comandi_stampa.h"
#include "printing/documenti/tracciati.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"

namespace tarvo {
namespace {

// A numeric field of the ruler windows with the edit popup on the right button.
QLineEdit* campo_tracciato(QWidget* parent, QGridLayout* g, int riga, const char* nome, const char* etichetta,
                           const FormaNumero& forma) {
  auto* l = new QLabel(QString::fromUtf8(etichetta), parent);
  auto* e = campo_numerico(parent, forma);
  e->setObjectName(QLatin1String(nome));
  e->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(e, &QWidget::customContextMenuRequested, e, [] { mostra_menu_campo(); });
  g->addWidget(l, riga, 0);
  g->addWidget(e, riga, 1);
  return e;
}

// Centimetres as typed, with a comma or a point before the decimals.
double centimetri_tracciato(const QLineEdit* e) {
  QString t = e->text().trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t.toDouble();
}

}  // namespace

TRACMOD::TRACMOD(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("TRACMOD"));
  setWindowTitle(QStringLiteral("Stampa tracciato per modulo"));
  setAttribute(Qt::WA_DeleteOnClose);
  superficie_ = new stampa::Superficie;
  // The window is the surface's parent, so closing the window destroys both.
  superficie_->setParent(this);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  Text1 = campo_tracciato(this, g, 0, "Text1", "Numero di righe:", {.intere = 3});
  text2 = campo_tracciato(this, g, 1, "text2", "Numero di colonne:", {.intere = 3});
  v->addLayout(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  adjustSize();
  centra_finestra(this, 8);
}

void TRACMOD::command1_click() {
  if (!stampante_pronta()) return;
  // The window stays open when stampa_righello returns false, so the numbers can be corrected.
  if (documenti::stampa_righello(*superficie_, Text1->text().toInt(), text2->text().toInt())) close();
}

REGMOD6::REGMOD6(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("REGMOD6"));
  setWindowTitle(QStringLiteral("Stampa tracciato"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  const FormaNumero centimetri{.intere = 3, .decimali = 2};
  text1 = campo_tracciato(this, g, 0, "text1", "Righe:", centimetri);
  text2 = campo_tracciato(this, g, 1, "text2", "Colonne:", centimetri);
  v->addLayout(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  // Cancelling overwrites whatever the globals held, so a caller that reads them finds no
  // confirmation and no size.
  connect(this, &QDialog::rejected, this, [] {
    indice1 = 0;
    tracciato_righe = 0;
    tracciato_colonne = 0;
  });
  adjustSize();
  centra_finestra(this, 2);
}

void REGMOD6::command1_click() {
  // The globals are filled before accept, as the caller reads them when the modal window returns;
  // the window itself is deleted on closing and cannot be asked.
  indice1 = 1;
  // Rounds to the nearest whole number with halves away from zero: 29,7 gives 30 and 20,5 gives
  // 21.
  tracciato_righe = int16_t(std::lround(centimetri_tracciato(text1)));
  tracciato_colonne = int16_t(std::lround(centimetri_tracciato(text2)));
  accept();
}

bool stampa_tracciato_cm(stampa::Superficie& s) {
  // Cleared before the printer check too, so that neither an early return nor a window that never
  // opens leaves the size of an earlier run behind.
  indice1 = 0;
  tracciato_righe = 0;
  tracciato_colonne = 0;
  if (!stampante_pronta()) return false;
  apri_finestra_per_nome(QStringLiteral("REGMOD6"), true);
  if (indice1 == 0) return false;
  documenti::stampa_griglia_cm(s, tracciato_righe, tracciato_colonne);
  return true;
}

}  // namespace tarvo
