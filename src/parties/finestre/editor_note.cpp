/*
 * Gives the rich-text editor RTF in and out, paragraph alignment, and a font and colour choice for
 * the selection. scegli_carattere() works out the format the selection shares, hands it to the
 * replaceable dialog and merges the confirmed format into the text. The dialog function is one
 * static object, so replacing it changes the dialog of every editor.
 */
#include "parties/finestre/editor_note.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include "parties/note_rtf.h"

namespace tarvo {

namespace {

// Cancelling the font dialog refuses the whole choice. Cancelling the colour dialog gives an
// invalid colour, so the new font is kept with the old colour and the result is still true.
bool editor_dialogo_predefinito(QWidget* w, QTextCharFormat& f) {
  bool ok = false;
  const QFont scelto = QFontDialog::getFont(&ok, f.font(), w, QStringLiteral("Font"));
  if (!ok) return false;
  f.setFont(scelto);
  const QColor colore = QColorDialog::getColor(f.foreground().color(), w, QStringLiteral("Colore"));
  if (colore.isValid()) f.setForeground(colore);
  return true;
}

}  // namespace

EditorNote::EditorNote(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

EditorNote::DialogoCarattere& EditorNote::dialogo_carattere() {
  static DialogoCarattere d = editor_dialogo_predefinito;
  return d;
}

QString EditorNote::rtf() const { return rtf_da_documento(*document()); }

void EditorNote::imposta_rtf(const QString& rtf) { documento_da_rtf(rtf, *document()); }

void EditorNote::allinea(int codice) {
  const Qt::Alignment a = codice == 1 ? Qt::AlignRight : codice == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  setAlignment(a);
}

bool EditorNote::scegli_carattere(QTextCharFormat* ultimo) {
  QTextCursor c = textCursor();
  // The attributes that hold over the whole selection: those of the first
  // character, kept only where every other character agrees.
  QTextCharFormat inizio = c.charFormat();
  if (c.hasSelection()) {
    QTextCursor primo(document());
    primo.setPosition(c.selectionStart());
    primo.setPosition(c.selectionStart() + 1, QTextCursor::KeepAnchor);
    inizio = primo.charFormat();
    // charFormat() of a cursor describes the character before its position, so the character at p
    // is read with the position at p + 1. For a selection from 5 to 8, character 5 is compared
    // with 6 and 7.
    for (int p = c.selectionStart() + 1; p < c.selectionEnd(); ++p) {
      QTextCursor k(document());
      k.setPosition(p);
      k.setPosition(p + 1, QTextCursor::KeepAnchor);
      const QTextCharFormat f = k.charFormat();
      if (f.fontFamilies() != inizio.fontFamilies()) inizio.clearProperty(QTextFormat::FontFamilies);
      if (f.fontPointSize() != inizio.fontPointSize()) inizio.clearProperty(QTextFormat::FontPointSize);
      if (f.fontWeight() != inizio.fontWeight()) inizio.clearProperty(QTextFormat::FontWeight);
      if (f.fontItalic() != inizio.fontItalic()) inizio.clearProperty(QTextFormat::FontItalic);
      if (f.fontStrikeOut() != inizio.fontStrikeOut()) inizio.clearProperty(QTextFormat::FontStrikeOut);
      if (f.fontUnderline() != inizio.fontUnderline()) inizio.clearProperty(QTextFormat::TextUnderlineStyle);
      if (f.foreground() != inizio.foreground()) inizio.clearProperty(QTextFormat::ForegroundBrush);
    }
  }
  QTextCharFormat scelto = inizio;
  if (ultimo) {
    scelto = *ultimo;
    // merge() lets the selection's own attributes win, so `ultimo` supplies only those missing
    // from it, such as the mixed ones cleared above.
    scelto.merge(inizio);
  }
  if (!dialogo_carattere()(this, scelto)) return false;
  if (ultimo) *ultimo = scelto;
  c.mergeCharFormat(scelto);
  setTextCursor(c);
  return true;
}

}  // namespace tarvo
