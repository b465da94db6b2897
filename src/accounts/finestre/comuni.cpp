/*
 * Builds the small widgets the account windows share and ends their reports. The factories parent
 * each widget to the window passed in, so Qt deletes it with that window, and give it an object
 * name. The keypad filter sees a key press before the field does and can swap it for another. The
 * report close branches on whether the reading was whole, and only the whole branch can return
 * true.
 */
#include "accounts/finestre/comuni.h"

#include <QLabel>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "core/archivi/esito_archivio.h"
#include "core/base/interazione.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {
class Virgola : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    auto* campo = qobject_cast<QLineEdit*>(o);
    if (!campo || k->key() != Qt::Key_Period || !(k->modifiers() & Qt::KeypadModifier)) return false;
    // sendEvent() brings this event back through the same filter; with the comma's key code it
    // fails the test above and goes on to the field, so there is no endless loop.
    QKeyEvent virgola(QEvent::KeyPress, Qt::Key_Comma, k->modifiers() & ~Qt::KeypadModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(campo, &virgola);
    return true;
  }
};
}  // namespace

void virgola_dal_tastierino(QWidget* finestra) {
  auto* filtro = new Virgola(finestra);
  // The fields are looked up once, here: call this after the window has made them, since a
  // QLineEdit added later gets no filter.
  for (QLineEdit* e : finestra->findChildren<QLineEdit*>()) e->installEventFilter(filtro);
}

QLineEdit* campo_descrizione(QWidget* parent, const char* nome, int larghezza) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(larghezza);
  e->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(e, &QWidget::customContextMenuRequested, e, [] { mostra_menu_campo(); });
  return e;
}

QLabel* etichetta_nominata(QWidget* parent, const char* nome, const QString& testo) {
  auto* l = new QLabel(testo, parent);
  l->setObjectName(QString::fromLatin1(nome));
  return l;
}

std::vector<QPushButton*> riga_pulsanti(QWidget* parent, QBoxLayout* layout, std::initializer_list<Pulsante> pulsanti) {
  auto* riga = new QHBoxLayout;
  riga->addStretch();
  std::vector<QPushButton*> out;
  for (const Pulsante& p : pulsanti) {
    auto* b = new QPushButton(QString::fromUtf8(p.testo), parent);
    b->setObjectName(QString::fromLatin1(p.nome));
    riga->addWidget(b);
    out.push_back(b);
  }
  layout->addLayout(riga);
  return out;
}

void avvisa_stampa_interrotta() {
  mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Attenzione"));
}

bool concludi_report_letto(bool intera) {
  if (intera) return concludi_report();
  stampa::Superficie& s = stampa::superficie_stampa();
  stampa::chiudi_report(s);
  avvisa_stampa_interrotta();
  if (s.in_anteprima()) (void)mostra_anteprima(false);  // shown, never printed: nothing to tell
  return false;
}

}  // namespace tarvo
