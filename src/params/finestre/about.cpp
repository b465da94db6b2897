/*
 * Builds a modal information dialog: the notice, version and program name on top, a grid of four
 * picture buttons below them, then OK. The three crea_ methods append to the one vertical layout,
 * so their call order is the order on screen. Each picture button leads to a one-line handler that
 * passes the work to the help or mail and update functions, while OK accepts the dialog.
 */
#include "params/finestre/about.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "params/guida.h"
#include "params/rete.h"
#include "shell/centratura.h"
#include "shell_logic/servizi_shell.h"

namespace tarvo {

namespace {

QLabel* etichetta(QWidget* parent, const char* nome, const QString& testo) {
  auto* l = new QLabel(testo, parent);
  l->setObjectName(QString::fromLatin1(nome));
  return l;
}

QToolButton* immagine(QWidget* parent, const char* nome, QStyle::StandardPixmap icona) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(nome));
  b->setIcon(parent->style()->standardIcon(icona));
  b->setIconSize(QSize(32, 32));
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

}  // namespace

ABOUT::ABOUT(QWidget* parent) : QDialog(parent) {
  setObjectName("ABOUT");
  setWindowTitle(QString::fromUtf8("Tarvo 7 Contabilità Ordinaria Dumeria e PMI"));
  setModal(true);
  // Must come before the crea_ methods: they reach this layout through layout(), which would be
  // null without it.
  new QVBoxLayout(this);
  crea_intestazione();
  crea_pulsanti_immagine();
  crea_comandi();
  // Done once the content is in place, so that the centring works from the final size.
  adjustSize();
  centra_finestra(this, 2, scarto_centratura);
}

void ABOUT::crea_intestazione() {
  auto* testo = new QPlainTextEdit(this);
  testo->setObjectName("Text1");
  testo->setReadOnly(true);
  testo->setPlainText(QString::fromUtf8(
      "Tarvo - contabilità ordinaria, iva, scadenzari, magazzino e documenti di vendita.\n"
      "Questo programma è protetto dalle leggi sul diritto d'autore. La riproduzione o la "
      "distribuzione non autorizzata di questo programma, o di parte di esso, è vietata."));
  // The height is fixed, so a longer notice scrolls instead of stretching the window.
  testo->setFixedHeight(90);
  layout()->addWidget(testo);
  layout()->addWidget(etichetta(this, "Label2", QStringLiteral("  Versione: 7.0.6")));
  layout()->addWidget(etichetta(this, "Label1", QStringLiteral("  Filename: ") + nome_eseguibile()));
}

void ABOUT::crea_pulsanti_immagine() {
  // Made without a parent: the addLayout further down hands the grid to the dialog's layout. The
  // buttons and labels are created with the dialog as parent.
  auto* griglia = new QGridLayout;
  auto* i1 = immagine(this, "Image1", QStyle::SP_DialogHelpButton);
  auto* i2 = immagine(this, "Image2", QStyle::SP_MessageBoxQuestion);
  auto* i4 = immagine(this, "Image4", QStyle::SP_FileDialogInfoView);
  // Image3 goes to the right of Image4 on the second row: the numbers do not follow the positions,
  // so go by the connects below when moving a button.
  auto* i3 = immagine(this, "Image3", QStyle::SP_BrowserReload);
  griglia->addWidget(i1, 0, 0);
  auto* guida = new QVBoxLayout;
  guida->addWidget(etichetta(this, "Label6", QStringLiteral("Avvia la")));
  guida->addWidget(etichetta(this, "Label7", QStringLiteral("GUIDA IN LINEA")));
  griglia->addLayout(guida, 0, 1);
  griglia->addWidget(i2, 0, 2);
  griglia->addWidget(etichetta(this, "Label3", QStringLiteral("Richiedi Assistenza!")), 0, 3);
  griglia->addWidget(i4, 1, 0);
  griglia->addWidget(etichetta(this, "Label4", QStringLiteral("Invia Suggerimento!")), 1, 1);
  griglia->addWidget(i3, 1, 2);
  griglia->addWidget(
      etichetta(this, "Label5", QStringLiteral("   Aggiorna      via Internet  il programma!")), 1, 3);
  // QLayout itself has no addLayout, hence the cast; it holds because the constructor installs a
  // QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);
  connect(i1, &QToolButton::clicked, this, &ABOUT::Image1_click);
  connect(i2, &QToolButton::clicked, this, &ABOUT::Image2_click);
  connect(i4, &QToolButton::clicked, this, &ABOUT::Image4_click);
  connect(i3, &QToolButton::clicked, this, &ABOUT::Image3_click);
}

void ABOUT::crea_comandi() {
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName("command1");
  ok->setDefault(true);
  layout()->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ABOUT::Image1_click() { apri_guida(QCoreApplication::applicationDirPath()); }

void ABOUT::Image2_click() { invia_mail_assistenza(); }

void ABOUT::Image4_click() { invia_mail_suggerimento(); }

void ABOUT::Image3_click() { controlla_aggiornamenti(); }

}  // namespace tarvo
