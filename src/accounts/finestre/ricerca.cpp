/*
 * Runs the modal pick-lists and passes their result through the global scelta_ricerca, not through
 * a return value. apri_lista_ricerca() turns a name into a dialog, whose constructor builds and
 * fills the list; exec() then blocks until the dialog closes. Both dialogs share the list builder
 * and the key handler, and keep the value to hand back in the item's data, apart from the text
 * shown.
 */
#include "accounts/finestre/ricerca.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "core/base/misure.h"
#include "core/base/testo.h"
#include "accounts/conti_frequenti.h"
#include "core/base/globali.h"

namespace tarvo {

namespace {

// A function-local static is made on first use, so the hook can be set or read at any moment of
// start-up. While it is empty the real windows open.
AperturaListe& apertura_installata() {
  static AperturaListe a;
  return a;
}

// Draws a row with "&&" as one "&", as a list that takes "&" as a mnemonic
// mark would.
class DelegatoNomi : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Only the painted text changes: item->text() still returns the doubled "&", so code that reads
  // it must halve it itself.
  QString displayText(const QVariant& valore, const QLocale& lingua) const override {
    return dimezza_e(QStyledItemDelegate::displayText(valore, lingua));
  }
};

int px(int twips) { return twip_a_pixel(twips); }

QListWidget* lista_a_passo_fisso(QDialog* w, int larghezza_twips, int altezza_twips) {
  QListWidget* l = crea_lista_nomi(w, "List1");
  QFont f(QStringLiteral("Courier New"));
  // Where Courier New is missing, the hint makes Qt look for another typewriter face, so that the
  // characters keep one width.
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSizeF(9.75);
  l->setFont(f);
  l->setFixedSize(px(larghezza_twips), px(altezza_twips));
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(px(120), px(120), px(120), px(120));
  v->addWidget(l);
  w->setWindowTitle(QString());
  return l;
}

// Enter and double click choose, Esc hands back "" and closes.
bool tasto_lista(QDialog* w, QEvent* e, const std::function<void()>& scelta) {
  if (e->type() != QEvent::KeyPress) return false;
  const int k = static_cast<QKeyEvent*>(e)->key();
  // Qt gives the main Return and the keypad Enter different codes, hence both tests.
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    scelta();
    return true;
  }
  if (k == Qt::Key_Escape) {
    // Emptied before closing: apri_lista_ricerca() ignores the result of exec(), so an earlier
    // choice left here would look like a new one.
    scelta_ricerca.clear();
    w->reject();
    return true;
  }
  return false;
}

}  // namespace

QListWidget* crea_lista_nomi(QWidget* parent, const char* nome) {
  auto* l = new QListWidget(parent);
  l->setObjectName(QString::fromLatin1(nome));
  l->setItemDelegate(new DelegatoNomi(l));
  return l;
}

void imposta_apertura_liste(AperturaListe apertura) { apertura_installata() = std::move(apertura); }

void apri_lista_ricerca(const QString& nome, QWidget* parent) {
  if (apertura_installata()) {
    apertura_installata()(nome);
    return;
  }
  ListaRicerca l;
  if (nome == QLatin1String("RICERCAF")) {
    RICERCAF w(parent);
    w.exec();
  } else if (lista_da_nome(nome, l)) {
    FinestraRicerca w(l, parent);
    w.exec();
  } else {
    scelta_ricerca.clear();
  }
}

// --- F5 lists ----------------------------------------------------------------

FinestraRicerca::FinestraRicerca(ListaRicerca lista, QWidget* parent) : QDialog(parent) {
  setObjectName(nome_lista(lista));
  crea_lista(lista_con_citta(lista));
  riempi(lista);
}

void FinestraRicerca::crea_lista(bool larga) {
  // A twip is 1/1440 inch: at 96 dpi, 15 twips to the pixel, the wide list is 481 pixels across,
  // the narrow one 273.
  List1_ = lista_a_passo_fisso(this, larga ? 7215 : 4095, 1920);
  List1_->installEventFilter(this);
  connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { List1_scelta(); });
}

void FinestraRicerca::riempi(ListaRicerca lista) {
  const ContenutoLista c = riempi_lista_ricerca(lista);
  for (const RigaRicerca& r : c.righe) {
    auto* item = new QListWidgetItem(r.testo, List1_);
    item->setData(RUOLO_SCELTA, r.scelta);
    item->setData(RUOLO_CODICE, r.codice);
  }
  List1_->setCurrentRow(c.selezionata);
  // With no row to preselect nothing may stay selected, so that Enter hands back "" instead of a
  // row the user never picked.
  if (c.selezionata < 0) List1_->clearSelection();
}

void FinestraRicerca::List1_scelta() {
  const QListWidgetItem* item = List1_->currentItem();
  // An item can be current without being selected, so both are tested before its value is taken.
  scelta_ricerca = item && item->isSelected() ? item->data(RUOLO_SCELTA).toString() : QString();
  accept();
}

bool FinestraRicerca::eventFilter(QObject* o, QEvent* e) {
  if (o == List1_ && tasto_lista(this, e, [this] { List1_scelta(); })) return true;
  return QDialog::eventFilter(o, e);
}

// --- F9 list -----------------------------------------------------------------

RICERCAF::RICERCAF(QWidget* parent) : QDialog(parent) {
  setObjectName("RICERCAF");
  List1_ = lista_a_passo_fisso(this, 4095, 3840);
  List1_->installEventFilter(this);
  connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { List1_scelta(); });
  riempi();
}

void RICERCAF::riempi() {
  const ElencoFrequenti e = leggi_conti_frequenti();
  for (const RigaFrequente& r : e.righe) {
    auto* item = new QListWidgetItem(r.testo, List1_);
    item->setData(RUOLO_SCELTA, r.nome);
    // The code travels with the row because List1_scelta() passes it on with the name; the F5
    // lists hand back the name value alone.
    item->setData(RUOLO_CODICE, r.codice);
  }
  List1_->setCurrentRow(e.selezionata);
  if (e.selezionata < 0) List1_->clearSelection();
}

void RICERCAF::List1_scelta() {
  const QListWidgetItem* item = List1_->currentItem();
  if (item && item->isSelected())
    scegli_conto_frequente(item->data(RUOLO_CODICE).toString(), item->data(RUOLO_SCELTA).toString());
  else
    scelta_ricerca.clear();
  accept();
}

bool RICERCAF::eventFilter(QObject* o, QEvent* e) {
  if (o == List1_ && tasto_lista(this, e, [this] { List1_scelta(); })) return true;
  return QDialog::eventFilter(o, e);
}

}  // namespace tarvo
