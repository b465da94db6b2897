// What the tests of windows opened inside the main window's area start from:
// the program's windows registered, a data folder, the scripted messages, the
// clock at 15/06/2026 10:00 and the main window.
#pragma once

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/finestre_programma.h"
#include "azienda_prova.h"
#include "core/archivi/procedure.h"
#include "core/record/apertura.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "shell/barra_menu.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"

namespace tarvo::test {

// Three turns of the event loop: what a window leaves for later (the focus
// handed on, a window brought to the front) is done.
inline void gira() {
  for (int i = 0; i < 3; ++i) {
    QEventLoop ciclo;
    QTimer::singleShot(0, &ciclo, &QEventLoop::quit);
    ciclo.exec();
  }
}

class ProgrammaInArea : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { registra_finestre_programma(); }

  // The main window over the screen's free area, made the active one; the
  // messages shown so far forgotten.
  void mostra_principale() {
    principale.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    principale.show();
    principale.activateWindow();
    gira();
    msg.mostrati.clear();
  }
  // The window the menu entry shows.
  QWidget* dal_menu(const char* banda, const char* voce, const char* nome) {
    QAction* a = trova_voce_menu(QLatin1String(banda), QLatin1String(voce));
    EXPECT_NE(a, nullptr) << voce;
    if (!a) return nullptr;
    a->trigger();
    gira();
    return principale.finestre().caricata(QLatin1String(nome));
  }
  static void clicca(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
    gira();
  }
  // A click as the mouse gives it: the press, what it leaves for later done
  // (the leave of the field it took the focus from), then the release.
  static void clicca_piano(QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton);
    gira();
    QTest::mouseRelease(w, Qt::LeftButton);
    gira();
  }
  // The child of `w` named `nome` (a line edit unless told).
  template <typename T = QLineEdit>
  static T* c(QWidget* w, const QString& nome) {
    T* t = w->findChild<T*>(nome);
    EXPECT_NE(t, nullptr) << nome.toStdString();
    return t;
  }
  // Keys typed, or Tab pressed, where the focus is.
  static void tasti(const QString& t) {
    ASSERT_NE(QApplication::focusWidget(), nullptr) << t.toStdString();
    QTest::keyClicks(QApplication::focusWidget(), t);
    gira();
  }
  static void tab() {
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    gira();
  }
  // `testo` typed by hand into the grey VAT cell `nome` of `w`, unlocked by
  // a double click as the user unlocks it; the focus stays in the cell.
  static void iva_a_mano(QWidget* w, const char* nome, const QString& testo) {
    QLineEdit* iva = c(w, QLatin1String(nome));
    ASSERT_NE(iva, nullptr);
    QTest::mouseDClick(iva, Qt::LeftButton);
    gira();
    ASSERT_EQ(QApplication::focusWidget(), iva);
    ASSERT_FALSE(iva->isReadOnly()) << "unlocked by the double click";
    iva->selectAll();
    tasti(testo);
  }
  // The number of the journal's last registration.
  static QString ultima_registrazione() {
    apri_mov_contabili();
    RecMovContabili r;
    QString numero;
    EXPECT_EQ(percorri(han_mc, 0, r, [&] { numero = r.numero_registrazione; }), vmx::OK);
    chiudi_mov_contabili();
    return numero;
  }

  CartellaDati cartella;
  MessaggiScriptati msg;
  OrologioFisso orologio{QDateTime(QDate(2026, 6, 15), QTime(10, 0))};
  MDIForm1 principale;
};

}  // namespace tarvo::test
