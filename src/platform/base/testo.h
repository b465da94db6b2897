// Text helpers: the Windows-1252 encoding of the text files the program
// exchanges, the wildcard pattern of the search windows, and the doubled "&"
// of list rows.
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvo {

// Encodes to Windows-1252; a character the code page lacks becomes "?".
QByteArray in_cp1252(const QString& testo);

// Decodes Windows-1252; the five unassigned bytes (81, 8D, 8F, 90, 9D) map to
// the control characters of the same value.
QString da_cp1252(const QByteArray& dati);

// Matches a whole text against a pattern, case-sensitive: "*" any run of
// characters (also none), "?" one character, "#" one digit, "[abc]" or
// "[a-z]" one character of the list, "[!..]" one character not in it. A "["
// without its "]" stands for itself; "[]" matches nothing (zero characters).
bool corrisponde(const QString& testo, const QString& modello);

// Every "&" doubled, and back. The row builders of the lists double every
// "&" of a name or description; a list, grid or print that shows text as it
// is takes the row through dimezza_e, so the user sees the "&" once. A row's
// tail (a key, a code) is the same either way.
QString raddoppia_e(const QString& s);
QString dimezza_e(const QString& s);

}  // namespace tarvo
