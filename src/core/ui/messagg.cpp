/*
 * Builds a modal message window with all its controls at design positions, then fits them to one
 * message. The text is measured first, its width goes through disponi_messaggio to give widths,
 * buttons and icon, and only then is the height adjusted and the window centred. Layout values are
 * in twips and pass through px before they reach a widget. A click stores its answer in risposta_
 * and closes the window.
 */
#include "core/ui/messagg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "core/base/misure.h"
#include "core/base/interazione.h"
#include "core/ui/disposizione_messaggio.h"

namespace tarvo {
namespace {

int px(int twip) { return twip_a_pixel(twip); }

// Layout widths include the frame while Qt's fixed width does not, so disponi takes this off.
constexpr int CORNICE = 120;          // both sides of the frame, in twips
constexpr int ALTEZZA_CLIENTE = 2145;
const char* const TITOLO_APPLICAZIONE = "Tarvo 7 Cont. Dumeria PMI";

// A carriage return alone, a line feed or both end a line of the text.
QStringList righe(const QString& testo) {
  QString t = testo;
  // The pair goes first; replacing the lone carriage return before it would turn one line end into
  // two.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

}  // namespace

// The order of the calls matters: the controls must exist before they are filled, disponi needs
// the width measured by imposta_testo, adatta_altezza needs the label's final width, and centra
// needs the final size. Override cursors are stacked, so they are removed until none is left.
MESSAGG::MESSAGG(const QString& testo, int stile, const QString& titolo)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("MESSAGG"));
  setModal(true);
  crea_controlli();
  // Stays 0 unless a button is clicked, which is how a window closed in another way is told apart.
  risposta_ = 0;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  imposta_testo(testo, titolo);
  disponi(stile);
  adatta_altezza();
  collega_pulsanti();
  centra();
}

void MESSAGG::crea_controlli() {
  setWindowTitle(QStringLiteral("  "));
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(9.75);
  setFont(f);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(237, 237, 232));
  setPalette(pal);
  setAutoFillBackground(true);
  setFixedSize(px(4665), px(ALTEZZA_CLIENTE));

  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setWordWrap(true);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette pl = label1_->palette();
  pl.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
  pl.setColor(QPalette::WindowText, Qt::black);
  label1_->setPalette(pl);
  label1_->setAutoFillBackground(true);
  label1_->setGeometry(px(960), px(480), px(3375), px(1335));

  label2_ = new QLabel(this);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setGeometry(px(960), 0, 0, px(240));
  label2_->hide();

  // The order follows the icon numbers of the layout: entry i is shown when icona is i + 1.
  const QStyle::StandardPixmap icone[4] = {
      QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxInformation,
      QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxCritical};
  for (int i = 0; i < 4; ++i) {
    immagini_[i] = new QLabel(this);
    immagini_[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
    immagini_[i]->setGeometry(px(240), px(360), px(540), px(540));
    immagini_[i]->setPixmap(style()->standardIcon(icone[i]).pixmap(36, 36));
    immagini_[i]->setVisible(i == 0);
  }

  command1_ = new QPushButton(QStringLiteral("OK"), this);
  command1_->setObjectName(QStringLiteral("command1"));
  command1_->setGeometry(px(1665), px(1560), px(1335), px(375));
  command2_ = new QPushButton(QStringLiteral("SI"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setGeometry(px(1050), px(1560), px(1230), px(375));
  command2_->hide();
  command3_ = new QPushButton(QStringLiteral("NO"), this);
  command3_->setObjectName(QStringLiteral("Command3"));
  command3_->setGeometry(px(2385), px(1560), px(1215), px(375));
  command3_->hide();
  setTabOrder(command1_, command2_);
  setTabOrder(command2_, command3_);
}

// Stores the text with uniform line ends and measures it. An empty text still gives one empty line
// and a width of 0, and an empty title falls back to the application's name.
void MESSAGG::imposta_testo(const QString& testo, const QString& titolo) {
  const QStringList r = righe(testo);
  label1_->setText(r.join(QLatin1Char('\n')));
  label2_->setText(label1_->text());
  // Label2 sizes itself to the text on one line: its widest line.
  const QFontMetrics fm(label2_->font());
  int larghezza = 0;
  for (const QString& riga : r) larghezza = qMax(larghezza, fm.horizontalAdvance(riga));
  label2_->resize(larghezza, label2_->height());
  // The width classes are in twips: at 15 twips to the pixel, a line of 500 pixels counts as 7500.
  larghezza_testo_ = pixel_a_twip(larghezza);
  setWindowTitle(titolo.isEmpty() ? QString::fromLatin1(TITOLO_APPLICAZIONE) : titolo);
}

void MESSAGG::disponi(int stile) {
  const DisposizioneMessaggio d = disponi_messaggio(stile, larghezza_testo_);
  command1_->setVisible(d.ok_visibile);
  command2_->setVisible(d.si_visibile);
  command3_->setVisible(d.no_visibile);
  command2_->setText(QString::fromUtf8(d.testo_si));
  command3_->setText(QString::fromUtf8(d.testo_no));

  // The button chosen here comes first in the tab order, has the focus and is the default one, so
  // Enter presses it. The hidden buttons stay in the chain, where Tab passes over them.
  QPushButton* primo = command1_;
  if (d.primo == PulsanteMessaggio::No) {
    primo = command3_;
    setTabOrder(command3_, command1_);
    setTabOrder(command1_, command2_);
  } else if (d.primo == PulsanteMessaggio::Si) {
    primo = command2_;
    setTabOrder(command2_, command1_);
    setTabOrder(command1_, command3_);
  }
  primo->setFocus();
  primo->setDefault(true);

  setFixedWidth(px(d.larghezza_finestra - CORNICE));
  // Only position and width come from the layout; the height is left to adatta_altezza.
  label1_->setGeometry(px(d.label1_left), px(d.label1_top), px(d.label1_larghezza),
                       label1_->height());
  label1_->setAlignment((d.label1_centrato ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  command1_->move(px(d.ok_left), command1_->y());
  command2_->move(px(d.si_left), command2_->y());
  command3_->move(px(d.no_left), command3_->y());
  for (int i = 0; i < 4; ++i) immagini_[i]->setVisible(i + 1 == d.icona);
}

// A text longer than the label's lines pushes the buttons down and the
// window grows with it, as far as the screen allows; past that the text
// scrolls inside its frame, so that its last line can always be read.
void MESSAGG::adatta_altezza() {
  const int distacco = px(120);  // between the text and the buttons
  const int cima = label1_->y();
  // The height the text needs once wrapped at the label's present width, which is why disponi must
  // have run before.
  const int serve = label1_->heightForWidth(label1_->width());
  if (cima + serve + distacco <= command1_->y()) return;
  // With the label at 32, the buttons at 104, a gap of 8 and a text 100 high, the growth is 32 +
  // 100 + 8 - 104 = 36.
  int cresce = cima + serve + distacco - command1_->y();
  const QScreen* schermo = screen() ? screen() : QGuiApplication::primaryScreen();
  if (schermo) {
    // The caption and the frame stay on the screen too.
    const int cornice = 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int massima = schermo->availableGeometry().height() - cornice;
    // Growth is cut to what the screen leaves and never goes below zero, so the window does not
    // shrink here.
    cresce = qMax(0, qMin(cresce, massima - height()));
  }
  // The height left for the text after the growth. Uncut growth gives exactly what the text needs
  // (104 + 36 - 8 - 32 = 100); a smaller value means the screen limit applied.
  const int altezza = command1_->y() + cresce - distacco - cima;
  if (altezza < serve) {
    // Taller than the screen: the label scrolls in a frame of its place.
    auto* scorre = new QScrollArea(this);
    scorre->setObjectName(QStringLiteral("ScorriTesto"));
    scorre->setFrameShape(QFrame::NoFrame);
    scorre->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scorre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scorre->setGeometry(label1_->x(), cima, label1_->width(), altezza);
    scorre->setPalette(label1_->palette());
    // The scroll bar takes its width from the text, which then wraps into more lines, so the
    // label's height is worked out again for the narrower width.
    const int larghezza = label1_->width() - scorre->verticalScrollBar()->sizeHint().width();
    // The scroll area becomes the label's parent and owner, so the label's position in the window
    // has to be read before this call.
    scorre->setWidget(label1_);
    label1_->resize(larghezza, label1_->heightForWidth(larghezza));
    scorre->lower();  // under the buttons, as the label was
  } else {
    label1_->resize(label1_->width(), altezza);
  }
  // Hidden buttons move too, which keeps all three on one row.
  for (QPushButton* b : {command1_, command2_, command3_}) b->move(b->x(), b->y() + cresce);
  setFixedHeight(height() + cresce);
}

// Each button ends the dialog through accept(), so the result of exec() cannot tell them apart;
// risposta_ does.
void MESSAGG::collega_pulsanti() {
  const auto rispondi = [this](int r) {
    risposta_ = r;
    accept();
  };
  connect(command1_, &QPushButton::clicked, this, [rispondi] { rispondi(RISPOSTA_OK); });
  connect(command2_, &QPushButton::clicked, this, [rispondi] { rispondi(RISPOSTA_SI); });
  connect(command3_, &QPushButton::clicked, this, [rispondi] { rispondi(RISPOSTA_NO); });
}

void MESSAGG::centra() {
  const QScreen* schermo = QGuiApplication::primaryScreen();
  if (!schermo) return;
  // The screen's origin is added because it need not be at 0,0 when there are several screens.
  const QRect s = schermo->geometry();
  move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
}

}  // namespace tarvo
