// The notes of a customer or supplier are kept in the account record as Rich
// Text Format source, the form every other part of the program (documents,
// prints) reads the field in. The editor works on a QTextDocument; these two
// functions translate between the two for the formatting the notes editor
// offers: font name and size, bold, italic, underline, strikethrough, colour,
// paragraph alignment, tabs and line breaks. Other RTF content read from the
// field keeps its text and drops what is not in that list.
#pragma once

#include <QString>

class QTextDocument;

namespace tarvo {

namespace stampa {
class Superficie;
}

// The document as RTF source ("{\rtf1\ansi\ansicpg1252..."): characters of
// the Western Windows code page as \'hh, others as \uN?. An empty document
// gives an empty text, so notes never typed stay empty in the record.
QString rtf_da_documento(const QTextDocument& documento);

// Replaces the content of `documento` with the notes `rtf`. A text that does
// not begin with "{\rtf" is taken as plain text; broken RTF (unbalanced
// groups, a truncated escape) gives what could be read up to that point.
void documento_da_rtf(const QString& rtf, QTextDocument& documento);

// Prints the notes `rtf` formatted on the report surface, in a document
// already started, from the current print position across the printable
// width: paragraphs wrapped and aligned as the editor shows them, each run in
// its font, size, bold, italic, underline and colour (strikethrough is not
// drawn). A line that would cross the bottom goes to a new page. The print
// position ends below the notes and the surface's font is put back.
void stampa_note(const QString& rtf, stampa::Superficie& s);

}  // namespace tarvo
