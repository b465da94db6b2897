#include "shell/menu_popup.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell_logic/tabella_menu.h"

namespace tarvo {
namespace {

QHash<QString, std::function<void()>>& comandi_registrati() {
  static QHash<QString, std::function<void()>> c;
  return c;
}

// The control that had the focus when the last menu opened: the command acts
// on it when the focus could not be read back after the menu closed.
QPointer<QWidget>& campo_del_menu() {
  static QPointer<QWidget> c;
  return c;
}

QWidget* campo_attivo() {
  QWidget* w = QApplication::focusWidget();
  if (!w || qobject_cast<QMenu*>(w)) w = campo_del_menu();
  return w;
}

QLineEdit* riga_di(QWidget* w) {
  if (auto* r = qobject_cast<QLineEdit*>(w)) return r;
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->lineEdit();
  if (qobject_cast<QAbstractSpinBox*>(w)) return w->findChild<QLineEdit*>();
  return nullptr;
}

enum class Modifica { Taglia, Copia, Incolla, SelezionaTutto };

void modifica_riga(QLineEdit* r, Modifica m) {
  QClipboard* appunti = QApplication::clipboard();
  switch (m) {
    case Modifica::Taglia:
    case Modifica::Copia:
      appunti->clear();
      // A password field gives none of its text away: the clipboard is left
      // empty and the field as it was.
      if (r->echoMode() != QLineEdit::Normal) break;
      appunti->setText(r->selectedText());
      if (m == Modifica::Taglia && !r->isReadOnly()) r->insert(QString());
      break;
    case Modifica::Incolla:
      if (!r->isReadOnly()) r->insert(appunti->text());
      break;
    case Modifica::SelezionaTutto:
      r->setSelection(0, r->text().size());
      break;
  }
}

template <typename Editor>
void modifica_testo(Editor* e, Modifica m) {
  QClipboard* appunti = QApplication::clipboard();
  QTextCursor c = e->textCursor();
  switch (m) {
    case Modifica::Taglia:
    case Modifica::Copia: {
      QString scelto = c.selectedText();
      scelto.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
      appunti->clear();
      appunti->setText(scelto);
      if (m == Modifica::Taglia && !e->isReadOnly()) {
        c.removeSelectedText();
        e->setTextCursor(c);
      }
      break;
    }
    case Modifica::Incolla:
      if (!e->isReadOnly()) e->insertPlainText(appunti->text());
      break;
    case Modifica::SelezionaTutto:
      e->selectAll();
      break;
  }
}

void modifica(Modifica m) {
  QWidget* w = campo_attivo();
  if (QLineEdit* r = riga_di(w)) return modifica_riga(r, m);
  if (auto* e = qobject_cast<QTextEdit*>(w)) return modifica_testo(e, m);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return modifica_testo(e, m);
  // A control without text: cut and copy still leave the clipboard empty.
  if (m == Modifica::Taglia || m == Modifica::Copia) QApplication::clipboard()->clear();
}

// The text selection of a control, kept across switching it off and on: a
// line edit that loses the focus drops its selection, and the menu's
// commands must find it as the user left it.
class SelezioneSalvata {
 public:
  explicit SelezioneSalvata(QWidget* w) {
    if ((riga_ = riga_di(w))) {
      inizio_ = riga_->selectionStart();
      lunghezza_ = riga_->selectionLength();
      cursore_ = riga_->cursorPosition();
    } else if (auto* e = qobject_cast<QTextEdit*>(w)) {
      testo_ = e;
      cursore_testo_ = e->textCursor();
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
      testo_semplice_ = e;
      cursore_testo_ = e->textCursor();
    }
  }
  void ripristina() const {
    if (riga_) {
      if (inizio_ < 0) riga_->setCursorPosition(cursore_);
      else if (cursore_ == inizio_) riga_->setSelection(inizio_ + lunghezza_, -lunghezza_);
      else riga_->setSelection(inizio_, lunghezza_);
    } else if (testo_) {
      testo_->setTextCursor(cursore_testo_);
    } else if (testo_semplice_) {
      testo_semplice_->setTextCursor(cursore_testo_);
    }
  }

 private:
  QPointer<QLineEdit> riga_;
  QPointer<QTextEdit> testo_;
  QPointer<QPlainTextEdit> testo_semplice_;
  QTextCursor cursore_testo_;
  int inizio_ = -1, lunghezza_ = 0, cursore_ = 0;
};

void mostra_menu(const char* nome) {
  QMenu* menu = trova_menu_popup(QString::fromLatin1(nome));
  if (!menu) return;
  if (QWidget* campo = QApplication::focusWidget()) {
    // Switching the control off and on again ends any pending edit on it; the
    // focus then goes back to it, with the selection it had.
    const SelezioneSalvata selezione(campo);
    campo->setEnabled(false);
    campo->setEnabled(true);
    campo->setFocus(Qt::PopupFocusReason);
    selezione.ripristina();
    campo_del_menu() = campo;
  } else {
    campo_del_menu() = nullptr;
  }
  menu->popup(QCursor::pos());
}

}  // namespace

void crea_menu_popup(MDIForm1& principale) {
  // The popup control of the main window: it never shows itself, it only
  // holds the menus.
  auto* controllo = new QWidget(&principale);
  controllo->setObjectName(QStringLiteral("XPPop1"));
  controllo->hide();
  for (const MenuPopup& p : menu_popup()) {
    auto* menu = new QMenu(controllo);
    menu->setObjectName(QString::fromLatin1(p.nome));
    for (const VoceMenu& v : p.voci) {
      if (v.tipo == TipoVoce::Separatore) {
        menu->addSeparator();
        continue;
      }
      const QString chiave = QString::fromLatin1(v.chiave);
      auto* azione = new QAction(QString::fromUtf8(v.didascalia), menu);
      azione->setObjectName(chiave);
      QObject::connect(azione, &QAction::triggered, &principale, [chiave] { esegui_comando_popup(chiave); });
      menu->addAction(azione);
    }
  }
}

QMenu* trova_menu_popup(const QString& nome) {
  MDIForm1* principale = MDIForm1::principale();
  QWidget* controllo =
      principale ? principale->findChild<QWidget*>(QStringLiteral("XPPop1"), Qt::FindDirectChildrenOnly) : nullptr;
  return controllo ? controllo->findChild<QMenu*>(nome, Qt::FindDirectChildrenOnly) : nullptr;
}

void mostra_menu_campo() { mostra_menu("PopMenu1"); }
void mostra_menu_grafico() { mostra_menu("PopMenu2"); }
void mostra_menu_foglio() { mostra_menu("PopMenu3"); }
void mostra_menu_note() { mostra_menu("PopMenu7"); }

void menu_campo_su_campi(QWidget* finestra) {
  for (QLineEdit* e : finestra->findChildren<QLineEdit*>()) {
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(e, &QWidget::customContextMenuRequested, e, [] { mostra_menu_campo(); });
  }
}

void esegui_comando_popup(const QString& chiave) {
  if (chiave == u"popa" || chiave == u"pop7a") return modifica(Modifica::Taglia);
  if (chiave == u"popb" || chiave == u"pop7b") return modifica(Modifica::Copia);
  if (chiave == u"popc" || chiave == u"pop7c") return modifica(Modifica::Incolla);
  if (chiave == u"popd" || chiave == u"pop7d") return modifica(Modifica::SelezionaTutto);
  if (MDIForm1* principale = MDIForm1::principale())
    if (esegui_comando_popup_finestra(chiave, principale->finestre())) return;
  const auto it = comandi_registrati().constFind(chiave);
  if (it != comandi_registrati().constEnd() && *it) (*it)();
}

void registra_comando_popup(const QString& chiave, std::function<void()> comando) {
  comandi_registrati().insert(chiave, std::move(comando));
}

}  // namespace tarvo
