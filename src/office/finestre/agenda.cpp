/*
 * Shows a calendar, a scroll bar and a note editor, and stores the note as it is edited. A change
 * of day ends in the calendar's selectionChanged, which runs cambia_giorno and mostra_giorno to
 * load that day's note; edits go through registragg to agenda::registra_nota. Three fields guard
 * the storing: `caricando_` while the code itself fills the editor, `giorno_letto_` when the note
 * could not be read, `chiusa_` once the window is closed. `giorno_corrente_` is the day a note is
 * stored under. The archive is opened in apri and closed in closeEvent.
 */
#include "office/finestre/agenda.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/agenda.h"
#include "duedates/finestre/campi.h"
#include "office/agenda.h"
#include "parties/finestre/editor_note.h"
#include "platform/print/superficie.h"
#include "printing/comandi_stampa.h"
#include "printing/icone.h"
#include "shell/centratura.h"

namespace tarvo {

namespace {

constexpr char NOTA_NON_LETTA[] =
    "Non è stato possibile leggere la nota di questo giorno: scegliere di nuovo il giorno per riprovare.";

}  // namespace

// The order matters: collega looks up the controls crea_controlli made, and apri fills the editor
// when its signals are already connected. The window deletes itself on closing, so it must be
// created with new.
AGENDA::AGENDA(QWidget* parent) : QWidget(parent) {
  setObjectName("AGENDA");
  setWindowTitle(QStringLiteral("Agenda"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  apri();
  installa_tasti_finestra(this, true);
  adjustSize();
  centra_finestra(this, 8);
}

QToolButton* AGENDA::pulsante(const char* nome, const QString& suggerimento, const QIcon& icona) {
  auto* b = new QToolButton(this);
  b->setObjectName(QString::fromLatin1(nome));
  b->setToolTip(suggerimento);
  b->setIcon(icona);
  return b;
}

void AGENDA::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  CSCalendar1 = new QCalendarWidget(this);
  CSCalendar1->setObjectName("CSCalendar1");
  CSCalendar1->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
  CSCalendar1->setFirstDayOfWeek(Qt::Monday);
  CSCalendar1->setDateRange(agenda::data_da_seriale(agenda::PRIMO_GIORNO),
                            agenda::data_da_seriale(agenda::ULTIMO_GIORNO));
  v->addWidget(CSCalendar1);
  HPScroll = new QScrollBar(Qt::Horizontal, this);
  HPScroll->setObjectName("HPScroll");
  // The same range as the calendar, so a serial taken from one is valid in the other. Both steps
  // are 30 days, about a month.
  HPScroll->setRange(agenda::PRIMO_GIORNO, agenda::ULTIMO_GIORNO);
  HPScroll->setSingleStep(30);
  HPScroll->setPageStep(30);
  v->addWidget(HPScroll);
  auto* pulsanti = new QHBoxLayout;
  // Each button shows what it does: the paragraph's alignment, a printer.
  const struct {
    const char* nome;
    const char* suggerimento;
    QIcon icona;
  } elenco[] = {
      {"XPButton201", "Allinea a sinistra", icona_o_disegnata("format-justify-left", IconaDisegnata::AllineaSinistra)},
      {"XPButton202", "Centra", icona_o_disegnata("format-justify-center", IconaDisegnata::Centra)},
      {"XPButton204", "Allinea a destra", icona_o_disegnata("format-justify-right", IconaDisegnata::AllineaDestra)},
      {"XPButton203", "Font e colore", style()->standardIcon(QStyle::SP_FileDialogDetailedView)},
      {"XPButton207", "Data odierna", style()->standardIcon(QStyle::SP_DialogResetButton)},
      {"XPButton206", "Stampa", icona_o_disegnata("document-print", IconaDisegnata::Stampa)},
      {"XPButton2012", "Ricerca avanti", style()->standardIcon(QStyle::SP_MediaSeekForward)},
      {"XPButton2013", "Ricerca indietro", style()->standardIcon(QStyle::SP_MediaSeekBackward)},
  };
  // Buttons appear in table order. collega finds them by the names given here, so a renamed one
  // must change in both places.
  for (const auto& e : elenco) pulsanti->addWidget(pulsante(e.nome, QString::fromUtf8(e.suggerimento), e.icona));
  text1 = new QLineEdit(this);
  text1->setObjectName("text1");
  text1->setPlaceholderText(QStringLiteral("Testo da ricercare"));
  pulsanti->addWidget(text1, 1);
  v->addLayout(pulsanti);
  RichTextBox1 = new EditorNote(this);
  RichTextBox1->setObjectName("RichTextBox1");
  v->addWidget(RichTextBox1, 1);
  Command1 = new QPushButton(this);
  Command1->setObjectName("Command1");
  Command1->hide();
}

void AGENDA::collega() {
  auto b = [this](const char* nome) { return findChild<QToolButton*>(QString::fromLatin1(nome)); };
  connect(b("XPButton201"), &QToolButton::clicked, this, [this] {
    // Alignment codes of the editor as these buttons use them: 0 left, 1 right, 2 centre.
    RichTextBox1->allinea(0);
    registragg();
  });
  connect(b("XPButton204"), &QToolButton::clicked, this, [this] {
    RichTextBox1->allinea(1);
    registragg();
  });
  connect(b("XPButton202"), &QToolButton::clicked, this, [this] {
    RichTextBox1->allinea(2);
    registragg();
  });
  connect(b("XPButton203"), &QToolButton::clicked, this, [this] {
    if (RichTextBox1->scegli_carattere()) registragg();
  });
  connect(b("XPButton207"), &QToolButton::clicked, this, &AGENDA::oggi);
  connect(b("XPButton206"), &QToolButton::clicked, this, &AGENDA::stampa);
  connect(b("XPButton2012"), &QToolButton::clicked, this, [this] { cerca(true); });
  connect(b("XPButton2013"), &QToolButton::clicked, this, [this] { cerca(false); });
  connect(Command1, &QPushButton::clicked, this, [] { (void)agenda::crea_archivio_agenda(); });  // a failure is told there
  connect(CSCalendar1, &QCalendarWidget::selectionChanged, this, &AGENDA::cambia_giorno);
  // The bar holds the day serial itself. Moving it selects the date, which in turn loads the note
  // through cambia_giorno.
  connect(HPScroll, &QScrollBar::valueChanged, this,
          [this](int v) { CSCalendar1->setSelectedDate(agenda::data_da_seriale(v)); });
  connect(RichTextBox1, &QTextEdit::textChanged, this, [this] {
    if (!caricando_) registragg();
  });
  RichTextBox1->installEventFilter(this);
}

int AGENDA::giorno_calendario() const { return agenda::seriale_giorno(CSCalendar1->selectedDate()); }

void AGENDA::apri() {
  const QDate oggi = orologio().adesso().date();
  // Silenced, or cambia_giorno would read a note before apri_agenda has opened the archive.
  CSCalendar1->blockSignals(true);
  CSCalendar1->setSelectedDate(oggi);
  CSCalendar1->blockSignals(false);
  giorno_corrente_ = giorno_calendario();
  agenda::apri_agenda();
  mostra_giorno();
  HPScroll->blockSignals(true);
  HPScroll->setValue(giorno_calendario());
  HPScroll->blockSignals(false);
}

// A day whose note could not be read shows so, empty and read-only, and is
// never stored (registragg) until picking it again reads it.
void AGENDA::mostra_giorno() {
  RecAgenda r;
  // Filling or clearing the editor emits textChanged, which would otherwise store the note just
  // loaded.
  caricando_ = true;
  const Ricerca letta = agenda::leggi_nota(giorno_calendario(), r);  // a failure is told there
  // A day with no record counts as read; just a failed read blocks storing.
  giorno_letto_ = !letta.fallita();
  if (letta.trovato())
    RichTextBox1->imposta_rtf(r.testo_rtf);
  else
    RichTextBox1->clear();
  RichTextBox1->setReadOnly(!giorno_letto_);
  RichTextBox1->setPlaceholderText(giorno_letto_ ? QString() : QString::fromUtf8(NOTA_NON_LETTA));
  caricando_ = false;
}

void AGENDA::cambia_giorno() {
  // The day left behind is not stored here: its edits went through registragg as they were made.
  giorno_corrente_ = giorno_calendario();
  mostra_giorno();
}

void AGENDA::registragg() {
  // Focus can leave the editor after closeEvent has closed the archive; `chiusa_` stops that late
  // call.
  if (chiusa_ || !giorno_letto_) return;
  // A failure is told there; the note stays in the window, written again
  // at its next change.
  (void)agenda::registra_nota(giorno_corrente_, RichTextBox1->toPlainText(), RichTextBox1->rtf());
}

void AGENDA::oggi() {
  CSCalendar1->setSelectedDate(orologio().adesso().date());
  // The date is already set, so the bar follows without selecting it again.
  HPScroll->blockSignals(true);
  HPScroll->setValue(giorno_calendario());
  HPScroll->blockSignals(false);
}

void AGENDA::cerca(bool avanti) {
  const QString testo = text1->text();
  if (testo.isEmpty()) return;
  // Leaves out the selected day, so pressing again goes on to the next day with a hit; further
  // hits in one note are not visited.
  const agenda::EsitoRicerca e = agenda::cerca(giorno_calendario(), testo, avanti);
  if (!e.trovato) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Fine ricerca"), 64, QStringLiteral("Agenda"));
    return;
  }
  // selectionChanged runs at once, so the note is loaded, and `giorno_letto_` set, before the
  // lines below.
  CSCalendar1->setSelectedDate(agenda::data_da_seriale(e.seriale));
  HPScroll->blockSignals(true);
  HPScroll->setValue(e.seriale);
  HPScroll->blockSignals(false);
  if (!giorno_letto_) return;  // the day of the hit shows it could not be read
  QTextCursor c = RichTextBox1->textCursor();
  c.setPosition(e.inizio);
  // Selects the hit. characterCount() includes the closing paragraph mark, so the last valid
  // position is one less: "ciao" counts 5 and ends at 4.
  c.setPosition(std::min<int>(e.inizio + static_cast<int>(testo.size()), RichTextBox1->document()->characterCount() - 1),
                QTextCursor::KeepAnchor);
  RichTextBox1->setTextCursor(c);
}

void AGENDA::stampa() {
  // An empty page is not printed for a note that could not be read.
  if (!giorno_letto_) {
    messaggi().beep();
    mostra_messaggio(QString::fromUtf8(NOTA_NON_LETTA), 48, QStringLiteral("Agenda"));
    return;
  }
  if (!stampante_pronta()) return;
  // Prints what the editor holds, including an edit whose storing failed.
  if (!agenda::stampa_giorno(stampa::superficie_stampa(), CSCalendar1->selectedDate(), RichTextBox1->rtf()))
    mostra_messaggio(MESSAGGIO_STAMPA_NON_RIUSCITA, 48, QStringLiteral("Errore"));
}

bool AGENDA::eventFilter(QObject* o, QEvent* e) {
  if (o == RichTextBox1) {
    // Watches without consuming: both events go on to the editor. Leaving the editor stores the
    // note once more, which retries a write that failed.
    if (e->type() == QEvent::FocusIn) giorno_corrente_ = giorno_calendario();
    if (e->type() == QEvent::FocusOut) registragg();
  }
  return QWidget::eventFilter(o, e);
}

void AGENDA::closeEvent(QCloseEvent* e) {
  // The last store needs the archive open, so it comes before chiudi_agenda. `chiusa_` makes a
  // second close event skip both.
  if (!chiusa_) {
    registragg();
    chiusa_ = true;
    agenda::chiudi_agenda();
  }
  QWidget::closeEvent(e);
}

}  // namespace tarvo
