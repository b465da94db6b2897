/*
 * Drives the page-format dialog through its own widgets and checks both what it shows and what it
 * leaves in the pagina_* globals. Fields take centimetres with a decimal comma, while the globals
 * hold twips at 567 to the centimetre, so 2 becomes 1134. The globals outlive a dialog: OK writes
 * them and the next dialog opened reads them back, which is why each test starts and ends by
 * resetting them. A confirmed or cancelled dialog is destroyed by a deferred delete, which has to
 * be delivered by hand here.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/base/formato_pagina.h"
#include "core/base/globali.h"
#include "printing/dialogo_pagina.h"
#include "printing/registra.h"
#include "shell/registro_finestre.h"
#include "support/scripted.h"
#include "support/tastiera.h"

namespace tarvo {
namespace {

class DialogoPaginaTest : public ::testing::Test {
 protected:
  void SetUp() override { azzera_globali(); }
  // Pending deletions are delivered before the globals are reset, so a dialog closed at the end of
  // one test does not live on into the next.
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    azzera_globali();
  }
  // The dialog has no parent and the caller does not delete it: closing it does, as chiuso()
  // checks.
  frmPageDlg* apri() {
    auto* d = new frmPageDlg;
    d->show();
    return d;
  }
  // True when the dialog is really destroyed, not merely hidden: the QPointer turns null as the
  // object dies. Call it while the dialog still exists; after a true result the caller's pointer
  // dangles.
  static bool chiuso(QWidget* d) {
    QPointer<QWidget> g(d);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return g.isNull();
  }
};

TEST_F(DialogoPaginaTest, ControlliETestiDelDialogo) {
  registra_finestre_printing();
  EXPECT_TRUE(finestra_registrata(QStringLiteral("frmPageDlg")));
  auto* p = apri();
  EXPECT_EQ(p->windowTitle(), QStringLiteral("Formato pagina"));
  for (QLineEdit* c : {p->txtLeftMargin, p->txtTopMargin, p->txtRightMargin, p->txtBottomMargin, p->txtPaperWidth,
                       p->txtPaperHeight})
    EXPECT_EQ(c->text(), QStringLiteral("0,00")) << c->objectName().toStdString();
  for (const char* nome : {"txtLeftMargin", "txtTopMargin", "txtRightMargin", "txtBottomMargin", "cboPaperSize",
                           "txtPaperWidth", "txtPaperHeight", "btnOK", "btnCancel"})
    EXPECT_NE(p->findChild<QWidget*>(QLatin1String(nome)), nullptr) << nome;
  for (int i = 0; i < 6; ++i) {
    auto* u = p->findChild<QLabel*>(QStringLiteral("lblMeasurement(%1)").arg(i));
    ASSERT_NE(u, nullptr) << i;
    EXPECT_EQ(u->text(), QStringLiteral("cm"));
  }
  QStringList etichette, gruppi, carte;
  // The captions are the labels without an object name; the "cm" labels have one and are left out.
  // The comparison also fixes the order of the captions.
  for (QLabel* l : p->findChildren<QLabel*>())
    if (l->objectName().isEmpty()) etichette << l->text();
  for (QGroupBox* g : p->findChildren<QGroupBox*>()) gruppi << g->title();
  for (int i = 0; i < p->cboPaperSize->count(); ++i) carte << p->cboPaperSize->itemText(i);
  EXPECT_EQ(etichette, QStringList({"Sinistro:", "Superiore:", "Destro:", "Inferiore:", "Larghezza:", "Lunghezza:"}));
  EXPECT_EQ(gruppi, QStringList({"Margini", "Foglio"}));
  EXPECT_EQ(carte, QStringList({"A4", "A5", "B5", "Lettera", "Legale", "Personalizzato"}));
  EXPECT_EQ(p->btnOK->text(), QStringLiteral("OK"));
  EXPECT_EQ(p->btnCancel->text(), QStringLiteral("&Annulla"));
  p->close();
}

// Margins go left, top, right, bottom. setText emits textChanged, so the state of OK can be read
// straight after, with no focus change.
void digita(frmPageDlg* p, const char* sx, const char* alto, const char* dx, const char* basso) {
  p->txtLeftMargin->setText(QString::fromUtf8(sx));
  p->txtTopMargin->setText(QString::fromUtf8(alto));
  p->txtRightMargin->setText(QString::fromUtf8(dx));
  p->txtBottomMargin->setText(QString::fromUtf8(basso));
}

// The event is sent straight to the field, which therefore needs no real focus; a QLineEdit
// answers it with editingFinished.
void lascia(QLineEdit* campo) {
  QFocusEvent uscita(QEvent::FocusOut, Qt::TabFocusReason);
  QCoreApplication::sendEvent(campo, &uscita);
}

TEST_F(DialogoPaginaTest, FormatoPaginaControlloERiconoscimento) {
  auto* p = apri();
  EXPECT_EQ(p->cboPaperSize->currentText(), QStringLiteral("A4"));
  EXPECT_FALSE(p->btnOK->isEnabled());  // all 0 at start
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so the
  // test emits it.
  p->cboPaperSize->setCurrentIndex(1);
  Q_EMIT p->cboPaperSize->activated(1);
  EXPECT_EQ(p->txtPaperWidth->text(), QStringLiteral("14,85"));
  EXPECT_EQ(p->txtPaperHeight->text(), QStringLiteral("21,00"));
  digita(p, "1,5", "2", "1", "2");
  EXPECT_TRUE(p->btnOK->isEnabled());
  p->txtTopMargin->setText(QStringLiteral("0"));
  EXPECT_FALSE(p->btnOK->isEnabled());
  p->txtTopMargin->setText(QStringLiteral("2"));
  // 29 × 567 = 16443.
  p->txtPaperWidth->setText(QStringLiteral("29"));  // over 16383 twips
  EXPECT_FALSE(p->btnOK->isEnabled());

  // Paper is recognised by both sizes and as numbers: "21" matches A5's 21,00, while 21 x 30 has
  // only the width of A4 and is custom. The last pair, in twips, is beyond a 32-bit integer and
  // must still end as custom.
  struct {
    const char *larghezza, *altezza, *carta;
  } casi[] = {{"14,85", "21", "A5"}, {"21", "30", "Personalizzato"}, {"21", "29,7", "A4"},
              {"21,59", "35,56", "Legale"}, {"99999999999", "99999999999", "Personalizzato"}};
  for (const auto& c : casi) {
    p->txtPaperWidth->setText(QString::fromUtf8(c.larghezza));
    p->txtPaperHeight->setText(QString::fromUtf8(c.altezza));
    lascia(p->txtPaperHeight);
    EXPECT_EQ(p->cboPaperSize->currentText(), QString::fromUtf8(c.carta)) << c.larghezza << "x" << c.altezza;
  }
  // "Personalizzato" keeps the sizes typed.
  p->txtPaperWidth->setText(QStringLiteral("20"));
  p->cboPaperSize->setCurrentIndex(5);
  Q_EMIT p->cboPaperSize->activated(5);
  EXPECT_EQ(p->txtPaperWidth->text(), QStringLiteral("20"));
  p->close();
}

// The dialog opens with the focus in its first margin: the first click
// selects it as Tab would, so the number typed replaces it; a letter beeps.
TEST_F(DialogoPaginaTest, TheFirstMarginClickedAsTheDialogOpensTakesTheNumberTyped) {
  test::MessaggiScriptati msg;
  // The left margin alone stays 0, so it shows "0,00" and its new value is what makes the margins
  // complete for OK.
  pagina_margine_alto = pagina_margine_destro = pagina_margine_basso = 567;
  pagina_larghezza = 11906;
  pagina_altezza = 16837;
  auto* p = apri();
  // Focus reaches a widget only in an active window, once the events have run.
  p->activateWindow();
  QApplication::processEvents();
  QLineEdit* sinistro = p->txtLeftMargin;
  ASSERT_EQ(QApplication::focusWidget(), sinistro);
  EXPECT_EQ(sinistro->text(), QStringLiteral("0,00"));
  test::clic(sinistro, QPoint(sinistro->width() / 2, sinistro->height() / 2), false);
  // The "x" beeps and leaves the selection alone, so "2" replaces the whole text. Without the
  // selection it would land inside "0,00".
  test::digita(sinistro, QStringLiteral("x2"));
  EXPECT_EQ(sinistro->text(), QStringLiteral("2"));
  EXPECT_EQ(msg.beeps, 1);
  test::clic(p->btnOK, p->btnOK->rect().center());
  EXPECT_TRUE(chiuso(p));
  EXPECT_EQ(pagina_margine_sinistro, 1134);
  auto* di_nuovo = apri();
  EXPECT_EQ(di_nuovo->txtLeftMargin->text(), QStringLiteral("2,00"));
  di_nuovo->close();
}

TEST_F(DialogoPaginaTest, FormatoPaginaConfermatoResta) {
  auto* p = apri();
  digita(p, "1,5", "2", "1", "2,5");
  p->txtPaperWidth->setText(QStringLiteral("14,85"));
  p->txtPaperHeight->setText(QStringLiteral("21"));
  lascia(p->txtPaperHeight);
  p->btnOK->click();
  EXPECT_TRUE(chiuso(p));
  EXPECT_EQ(pagina_margine_sinistro, 850);  // 850,5 twips: halves to even
  EXPECT_EQ(pagina_margine_alto, 1134);
  EXPECT_EQ(pagina_margine_destro, 567);
  // 2,5 × 567 = 1417,5 goes up to the even 1418, where 850,5 went down.
  EXPECT_EQ(pagina_margine_basso, 1418);
  EXPECT_EQ(pagina_larghezza, 8420);
  EXPECT_EQ(pagina_altezza, 11907);
  // The index in the paper list: 1 is A5.
  EXPECT_EQ(pagina_formato, 1);

  // Shown again next time; "&Annulla" keeps them whatever was typed.
  p = apri();
  // 850 / 567 is 1,4991, so two decimals hide what rounding to whole twips lost.
  EXPECT_EQ(p->txtLeftMargin->text(), QStringLiteral("1,50"));
  EXPECT_EQ(p->txtBottomMargin->text(), QStringLiteral("2,50"));
  EXPECT_EQ(p->txtPaperWidth->text(), QStringLiteral("14,85"));
  EXPECT_EQ(p->cboPaperSize->currentText(), QStringLiteral("A5"));
  EXPECT_TRUE(p->btnOK->isEnabled());
  // Valid margins, which OK would have stored.
  digita(p, "3", "3", "3", "3");
  p->btnCancel->click();
  EXPECT_TRUE(chiuso(p));
  EXPECT_EQ(pagina_margine_sinistro, 850);
  EXPECT_EQ(pagina_margine_basso, 1418);
}

}  // namespace
}  // namespace tarvo
