// A message box as the desktop shows it: a modal dialog with its text and a
// default "OK" button, its own window active while it is open (the window
// under it is inactive until the desktop gives it the activation back),
// closed by the user with Esc, Enter or a click on "OK" once the events
// pending when it opened have run. Each message is recorded by the scripted
// messages as well.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "core/base/interazione.h"
#include "support/scripted.h"

namespace tarvo::test {

enum class ChiusuraMessaggio { Esc, Invio, Clic };

inline const char* nome_chiusura(ChiusuraMessaggio c) {
  switch (c) {
    case ChiusuraMessaggio::Esc: return "Esc";
    case ChiusuraMessaggio::Invio: return "Enter";
    case ChiusuraMessaggio::Clic: return "Click";
  }
  return "";
}

class MessaggioModale : public Messaggi {
 public:
  MessaggioModale(MessaggiScriptati& m, ChiusuraMessaggio chiusura) : m_(m), chiusura_(chiusura) {
    imposta_messaggi(this);
  }
  ~MessaggioModale() override { imposta_messaggi(&m_); }

  int mostra(const QString& testo, int stile, const QString& titolo) override {
    m_.mostra(testo, stile, titolo);
    QDialog box;
    box.setWindowTitle(titolo);
    auto* v = new QVBoxLayout(&box);
    v->addWidget(new QLabel(testo, &box));
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setObjectName(QStringLiteral("command1"));
    ok->setDefault(true);
    v->addWidget(ok);
    int risposta = RISPOSTA_CHIUSO;
    QObject::connect(ok, &QPushButton::clicked, &box, [&box, &risposta] {
      risposta = RISPOSTA_OK;
      box.accept();
    });
    QPointer<QDialog> guardia(&box);
    // The user reads it first: what was pending runs while it is up.
    QTimer::singleShot(20, &box, [this, guardia] {
      if (guardia) chiudi(guardia);
    });
    QTimer::singleShot(3000, &box, [guardia] {
      if (!guardia) return;
      ADD_FAILURE() << "the message box stayed open";
      guardia->reject();
    });
    box.exec();
    return risposta;
  }
  void beep() override { m_.beep(); }

 private:
  void chiudi(QDialog* box) {
    QWidget* fuoco = box->focusWidget() ? box->focusWidget() : box;
    auto premi = [fuoco](int tasto, const QString& testo) {
      QKeyEvent giu(QEvent::KeyPress, tasto, Qt::NoModifier, testo);
      QApplication::sendEvent(fuoco, &giu);
      QKeyEvent su(QEvent::KeyRelease, tasto, Qt::NoModifier, testo);
      QApplication::sendEvent(fuoco, &su);
    };
    switch (chiusura_) {
      case ChiusuraMessaggio::Esc: premi(Qt::Key_Escape, QString()); break;
      case ChiusuraMessaggio::Invio: premi(Qt::Key_Return, QStringLiteral("\r")); break;
      case ChiusuraMessaggio::Clic: {
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("command1"));
        if (!ok) break;
        const QPointF p = QRectF(ok->rect()).center();
        QMouseEvent giu(QEvent::MouseButtonPress, p, ok->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(ok, &giu);
        QMouseEvent su(QEvent::MouseButtonRelease, p, ok->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QApplication::sendEvent(ok, &su);
        break;
      }
    }
  }

  MessaggiScriptati& m_;
  ChiusuraMessaggio chiusura_;
};

}  // namespace tarvo::test
