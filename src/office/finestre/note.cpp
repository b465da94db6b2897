/*
 * Builds an editing window of two kinds, a two-page notebook or a card box, and keeps its editors
 * in step with the notes archive. The tab widget announces a change of tab or position with
 * cambiata, carica reads the page or card into the editors, and after that a textChanged goes to
 * registra, which writes the text back under the same key. The archive handle, caricando_, chiusa_
 * and letta_ decide together whether a write may happen. Signals are connected before apri, and
 * the archive is opened before the first vai, because that call already triggers the first load.
 */
#include "office/finestre/note.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "core/base/globali.h"
#include "core/record/note.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "parties/finestre/editor_note.h"
#include "office/finestre/schede_note.h"
#include "office/note.h"
#include "shell/centratura.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {

// Holds one window per kind. QPointer turns null by itself when the window is destroyed, so aperta
// needs no clean-up elsewhere; a second window of the same kind takes the place of the first.
QPointer<NOTES>& notes_aperta(bool schede) {
  static QPointer<NOTES> libro, carte;
  return schede ? carte : libro;
}

constexpr char PAGINA_NON_LETTA[] =
    "Non è stato possibile leggere questa pagina: sceglierla di nuovo per riprovare.";

// Code 1 is white and 2 black; any other gives an invalid colour, which SchedeNote::imposta_scheda
// takes as "keep the tab's present caption colour".
QColor colore_didascalia(int16_t codice) {
  return codice == 1 ? QColor(Qt::white) : codice == 2 ? QColor(Qt::black) : QColor();
}

}  // namespace

NOTES::NOTES(bool schede, QWidget* parent) : QWidget(parent), schede_(schede) {
  setObjectName(schede ? "NOTES2" : "NOTES");
  setWindowTitle(schede ? QStringLiteral("Notecards") : QStringLiteral("Notebook"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  collega();
  apri();
  installa_tasti_finestra(this, true);
  resize(schede ? 560 : 760, 460);
  centra_finestra(this, schede ? 2 : 8);
  notes_aperta(schede_) = this;
}

// A window destroyed without a close event still closes its archive here; after closeEvent chiusa_
// is set and the handle is not closed twice.
NOTES::~NOTES() {
  if (!chiusa_) note::chiudi_note(handle_);
}

NOTES* NOTES::aperta(bool schede) { return notes_aperta(schede).data(); }

// Code 3 means the single editor of the card box, so it is looked up as editor 1 of that window. A
// code outside 1 to 3 gives null.
EditorNote* NOTES::editor_attivo() {
  const int n = editor_note_attivo;
  if (n < 1 || n > 3) return nullptr;
  NOTES* w = aperta(n == 3);
  return w ? w->editor(n == 3 ? 1 : n) : nullptr;
}

void NOTES::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  vaTabPro1 = new SchedeNote(schede_ ? note::SCHEDE_NOTECARDS : note::SCHEDE_NOTEBOOK, !schede_, this);
  v->addWidget(vaTabPro1);
  auto* h = new QHBoxLayout(vaTabPro1->pagina());
  auto nuovo = [this, h](const char* nome) {
    auto* e = new EditorNote(vaTabPro1->pagina());
    e->setObjectName(QString::fromLatin1(nome));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    e->document()->setDefaultFont(f);
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    // A page with nothing of its own at a position is hidden, the book
    // keeping its shape.
    QSizePolicy sp = e->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    e->setSizePolicy(sp);
    h->addWidget(e);
    return e;
  };
  RichTextBox1 = nuovo("RichTextBox1");
  if (!schede_) RichTextBox2 = nuovo("RichTextBox2");
}

void NOTES::collega() {
  connect(vaTabPro1, &SchedeNote::cambiata, this, &NOTES::carica);
  for (int n : {1, 2}) {
    EditorNote* e = editor(n);
    if (n == 2 && !RichTextBox2) break;
    connect(e, &QTextEdit::textChanged, this, [this, n] { registra(n); });
    const int16_t codice = int16_t(schede_ ? 3 : n);
    connect(e, &QWidget::customContextMenuRequested, this, [e, codice] {
      // Set before the menu opens: the popup commands find their editor through editor_attivo,
      // which reads this code.
      editor_note_attivo = codice;
      mostra_menu_note();
      e->setFocus();
    });
  }
  vaTabPro1->barra()->installEventFilter(this);
}

void NOTES::apri() {
  (void)note::leggi_param_notes();  // a failed read is told there and leaves what was read before
  disponi_schede();
  // Only with immagine_sfondo at 0 does the card box take the plain background colour, given both
  // to the tab widget and to the window around it.
  if (schede_ && param_lettura.immagine_sfondo == 0) {
    const QColor c = note::colore_qt(param_lettura.colore_sfondo);
    vaTabPro1->imposta_sfondo(c);
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
  }
  (void)note::apri_note(handle_);  // a failure is told there; with no handle the pages show empty
  // The remembered card tab is clamped to the tabs that exist. The notebook starts on its first
  // tab at position 1, past position 0.
  if (schede_)
    vaTabPro1->vai(std::clamp(note::ultima_scheda_notecards, 0, note::SCHEDE_NOTECARDS - 1), 0);
  else
    vaTabPro1->vai(0, 1);
}

// The settings arrays count from 1 and the tabs from 0, so tab 0 takes entry 1. PARNOTE calls this
// on an open window too; it touches captions and colours, not the text or the position.
void NOTES::disponi_schede() {
  const RecParamNotes& r = parnot_lettura;
  if (schede_) {
    for (int t = 0; t < note::SCHEDE_NOTECARDS; ++t) {
      // For cards the same colour goes in twice, as tab colour and as page background.
      const QColor c = note::colore_qt(r.colore_scheda_notecards[size_t(t + 1)]);
      vaTabPro1->imposta_scheda(t, r.titolo_scheda_notecards[size_t(t + 1)], c,
                                colore_didascalia(r.colore_testo_notecards[size_t(t + 1)]), c);
    }
    return;
  }
  for (int t = 0; t < note::SCHEDE_NOTEBOOK; ++t)
    vaTabPro1->imposta_scheda(t, r.titolo_scheda_notebook[size_t(t + 1)],
                              note::colore_qt(r.colore_scheda_notebook[size_t(t + 1)]),
                              colore_didascalia(r.colore_testo_notebook[size_t(t + 1)]));
  vaTabPro1->imposta_copertina(note::colore_qt(r.colore_copertina));
}

// Fills the editors of the tab and position now current; nothing is stored
// while they are filled. A page that could not be read shows so, empty and
// read-only, and is never stored (registra) until it is shown again and
// read.
void NOTES::carica(int scheda, int posizione) {
  // Filling or clearing an editor fires textChanged; the flag makes registra ignore it until the
  // editors are all filled.
  caricando_ = true;
  auto mostra = [this](EditorNote* e, const note::PaginaEditor& p) {
    QString rtf;
    // With the archive open, an editor without a key counts as read, and so does a page read
    // successfully with no text; only a failed read turns this false.
    bool letta = handle_ != 0;
    if (!p.chiave.isEmpty() && handle_ != 0) letta = !note::leggi_pagina(handle_, p.chiave, rtf).fallita();  // told there
    if (!rtf.isEmpty())
      e->imposta_rtf(rtf);
    else
      e->clear();
    e->setReadOnly(p.chiave.isEmpty() || !p.scrivibile || !letta);
    // With no archive open the open told it; the editors stay empty.
    e->setPlaceholderText(letta || handle_ == 0 ? QString() : QString::fromUtf8(PAGINA_NON_LETTA));
    e->setVisible(!p.chiave.isEmpty());
    return letta;
  };
  if (schede_) {
    letta_[0] = mostra(RichTextBox1, {note::chiave_scheda(scheda), true});
  } else {
    const note::Doppia d = note::doppia_pagina(scheda, posizione);
    letta_[0] = mostra(RichTextBox1, d.sinistra);
    letta_[1] = mostra(RichTextBox2, d.destra);
  }
  caricando_ = false;
}

// Stores editor n under the key of the tab and position now on view. The key is worked out afresh
// in the same way as in carica; if the two differed, text would land on another page.
void NOTES::registra(int n) {
  if (caricando_ || chiusa_ || handle_ == 0 || !letta_[n == 2 ? 1 : 0]) return;
  note::PaginaEditor p;
  if (schede_) {
    p = {note::chiave_scheda(vaTabPro1->scheda()), true};
  } else {
    const note::Doppia d = note::doppia_pagina(vaTabPro1->scheda(), vaTabPro1->posizione());
    p = n == 1 ? d.sinistra : d.destra;
  }
  if (p.chiave.isEmpty() || !p.scrivibile) return;
  // Every keystroke writes: a failing archive is reported once, not at each
  // key, until a write goes through again.
  const bool scritta = note::registra_pagina(handle_, p.chiave, editor(n)->rtf(), !scrittura_fallita_);
  scrittura_fallita_ = !scritta;
}

// Moves the window by its tab bar: the press notes the starting point and the release applies the
// whole distance at once. Coordinates stop at 0: from (50, 5) a drag of (30, -10) ends at (80, 0).
// The event is passed on, so a press still selects a tab.
bool NOTES::eventFilter(QObject* o, QEvent* e) {
  if (o == vaTabPro1->barra()) {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && !spostamento_) {
        premuto_ = m->globalPosition().toPoint();
        spostamento_ = true;
      }
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton && spostamento_) {
        spostamento_ = false;
        // Embedded in a parent, it is the parent that moves; a window of its own moves itself.
        QWidget* cornice = isWindow() || !parentWidget() ? this : parentWidget();
        const QPoint d = m->globalPosition().toPoint() - premuto_;
        cornice->move(std::max(0, cornice->x() + d.x()), std::max(0, cornice->y() + d.y()));
      }
    }
  }
  return QWidget::eventFilter(o, e);
}

// chiusa_ is set first, so that a change arriving during the close is not written through a closed
// handle, and a second close event skips the block. The card tab is remembered for the next apri.
void NOTES::closeEvent(QCloseEvent* e) {
  if (!chiusa_) {
    chiusa_ = true;
    note::chiudi_note(handle_);
    if (schede_) note::ultima_scheda_notecards = vaTabPro1->scheda();
  }
  QWidget::closeEvent(e);
}

}  // namespace tarvo
