// Inside the record manager: the tags of the record encoding and a cursor
// that walks an encoded record without copying it.
#pragma once

#include <QString>
#include <QtGlobal>

namespace vmx::codifica {

constexpr char MAGIA = 'V';
constexpr int VERSIONE = 1;
constexpr char TESTO = 'T';
constexpr char REALE = 'R';
constexpr char INTERO16 = 'S';
constexpr char INTERO32 = 'I';

// The text of `n` bytes of UTF-8 at `p`.
QString testo_utf8(const char* p, int n);
// The same into `out`: plain ASCII widened into its own buffer when it has
// the room, so a string handed out row after row needs no new one.
void assegna_utf8(QString& out, const char* p, int n);

struct Cursore {
  const char* dati;
  int pos;   // next byte to read
  int fine;  // size of the record
  bool valido;

  // Reads the tag of the next value: false at the end (an empty value) or on
  // a mismatch (the cursor is then invalid).
  bool tag(char atteso);
  bool varint(quint32& v);
  // The next text (p null and n 0 at the end); false on a broken record.
  bool testo(const char*& p, int& n);
  bool fisso(char tag, int larghezza, const char*& p);
  // Skips one element of field type '$', '#', '%' or '&'.
  bool salta(char tipo);
};

// Defined here and always inlined: the walks over a record step once per
// value, and a call per value costs more than the step.
[[gnu::always_inline]] inline bool Cursore::tag(char atteso) {
  if (!valido || pos >= fine) return false;
  if (dati[pos] != atteso) {
    valido = false;
    return false;
  }
  ++pos;
  return true;
}

inline bool Cursore::varint(quint32& v) {
  v = 0;
  for (int shift = 0; shift < 35; shift += 7) {
    if (pos >= fine) return false;
    const uchar c = uchar(dati[pos++]);
    v |= quint32(c & 0x7F) << shift;
    if (!(c & 0x80)) return true;
  }
  return false;
}

[[gnu::always_inline]] inline bool Cursore::testo(const char*& p, int& n) {
  p = nullptr;
  n = 0;
  if (!tag(TESTO)) return valido;
  quint32 len;
  if (!varint(len) || len > quint32(fine - pos)) {
    valido = false;
    return false;
  }
  p = dati + pos;
  n = int(len);
  pos += int(len);
  return true;
}

[[gnu::always_inline]] inline bool Cursore::fisso(char t, int larghezza, const char*& p) {
  p = nullptr;
  if (!tag(t)) return valido;
  if (fine - pos < larghezza) {
    valido = false;
    return false;
  }
  p = dati + pos;
  pos += larghezza;
  return true;
}

[[gnu::always_inline]] inline bool Cursore::salta(char tipo) {
  const char* p;
  int n;
  switch (tipo) {
    case '$': return testo(p, n);
    case '#': return fisso(REALE, 8, p);
    case '%': return fisso(INTERO16, 2, p);
    case '&': return fisso(INTERO32, 4, p);
  }
  valido = false;
  return false;
}

}  // namespace vmx::codifica
