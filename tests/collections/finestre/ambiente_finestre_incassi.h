// What the window tests of collections share: the archives of the collection
// tests, the date mask of 2023, windows opened by name recorded instead of
// shown, the window under test deleted at the end and its controls found by
// name.
#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include "collections/ambiente_incassi.h"
#include "core/base/globali.h"
#include "shell/apertura_finestre.h"
#include "shell/registro_finestre.h"

namespace tarvo::test {

class FinestreIncassi : public ArchiviIncassi {
 protected:
  void SetUp() override {
    ArchiviIncassi::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    imposta_apertura_per_nome([this](const QString& nome, bool modale) {
      aperte << nome + (modale ? QStringLiteral(" modale") : QString());
      aperta_chiave = chiave_appoggio;
      return true;
    });
  }
  void TearDown() override {
    delete finestra;
    imposta_apertura_per_nome({});
    ArchiviIncassi::TearDown();
  }
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  // The window under test as a new registration opens: its name and
  // caption, the party's caption, the new-party button, the description and
  // the registration date's mask.
  void testata_iniziale(const char* nome, const char* titolo, const char* parte, const char* nuovo,
                        const char* descrizione) {
    EXPECT_TRUE(finestra_registrata(QString::fromLatin1(nome)));
    EXPECT_EQ(finestra->objectName(), QString::fromLatin1(nome));
    EXPECT_EQ(finestra->windowTitle(), QString::fromLatin1(titolo));
    EXPECT_EQ(c<QLabel>("Label5")->text(), QString::fromLatin1(parte));
    EXPECT_EQ(c<QPushButton>("Command2")->text(), QString::fromLatin1(nuovo));
    EXPECT_EQ(c<QLineEdit>("text4")->text(), QString::fromLatin1(descrizione));
    EXPECT_EQ(c<QLineEdit>("text1")->displayText(), maschera_data);
  }
  // Shows `f` as the window under test, active as the desktop makes a
  // window it opens: a field that refused its value takes the focus back
  // only in the active window.
  template <class F> F* mostra(F* f) {
    finestra = f;
    f->show();
    f->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isActiveWindow());
    return f;
  }

  QPointer<QWidget> finestra;
  QStringList aperte;     // the windows opened by name, " modale" after a modal one
  QString aperta_chiave;  // chiave_appoggio when the last one was opened
};

}  // namespace tarvo::test
