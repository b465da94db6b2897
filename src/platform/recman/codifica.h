// Inside the record manager: the tags of the record encoding and a cursor
// that walks an encoded record without copying it.
#pragma once

#include <QtGlobal>

namespace vmx::codifica {

constexpr char MAGIA = 'V';
constexpr int VERSIONE = 1;
constexpr char TESTO = 'T';
constexpr char REALE = 'R';
constexpr char INTERO16 = 'S';
constexpr char INTERO32 = 'I';

struct Cursore {
  const char* dati;
  int pos;   // next byte to read
  int fine;  // size of the record
  bool valido;

  bool tag(char atteso);
  bool varint(quint32& v);
  // The next text (p null and n 0 at the end); false on a broken record.
  bool testo(const char*& p, int& n);
  bool fisso(char tag, int larghezza, const char*& p);
  // Skips one element of field type '$', '#', '%' or '&'.
  bool salta(char tipo);
};

}  // namespace vmx::codifica
