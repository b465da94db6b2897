/*
 * Converts text to and from Windows-1252, matches texts against wildcard patterns, and doubles or
 * halves "&". Both conversions share one table for bytes 80 to 9F; the other bytes equal their
 * character's code. Matching first turns the pattern into a list of elements, then walks the text
 * once against it. The functions keep no state between calls.
 */
#include "platform/base/testo.h"

#include <vector>

namespace tarvo {
namespace {

// Bytes 80..9F of Windows-1252; 0 where the code page assigns nothing.
constexpr char16_t kAlti[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct Elemento {
  enum Tipo { Stella, Uno, Cifra, Lista, Letterale } tipo;
  QChar carattere;
  bool negata = false;
  std::vector<std::pair<QChar, QChar>> intervalli = {};

  // Tests one character against one element. A star gives false because the walk in corrisponde
  // handles it before asking here. A list that is negated but holds no range, from "[!]", accepts
  // every character.
  bool accetta(QChar c) const {
    switch (tipo) {
      case Uno: return true;
      case Cifra: return c >= QLatin1Char('0') && c <= QLatin1Char('9');
      case Letterale: return c == carattere;
      case Lista: {
        bool dentro = false;
        for (const auto& [da, a] : intervalli)
          if (c >= da && c <= a) dentro = true;
        return dentro != negata;
      }
      case Stella: break;
    }
    return false;
  }
};

std::vector<Elemento> analizza(const QString& m) {
  std::vector<Elemento> out;
  for (int i = 0; i < m.size(); ++i) {
    const QChar c = m.at(i);
    if (c == QLatin1Char('*')) {
      if (out.empty() || out.back().tipo != Elemento::Stella) out.push_back({Elemento::Stella, {}});
    } else if (c == QLatin1Char('?')) {
      out.push_back({Elemento::Uno, {}});
    } else if (c == QLatin1Char('#')) {
      out.push_back({Elemento::Cifra, {}});
    } else if (c == QLatin1Char('[')) {
      // The first "]" closes the list, so a list cannot hold that character: "[]a]" is an empty
      // list followed by the literals "a]".
      const int chiusa = m.indexOf(QLatin1Char(']'), i + 1);
      if (chiusa < 0) {
        out.push_back({Elemento::Letterale, c});
        continue;
      }
      QString lista = m.mid(i + 1, chiusa - i - 1);
      i = chiusa;
      if (lista.isEmpty()) continue;  // "[]": zero characters
      Elemento e{Elemento::Lista, {}};
      int k = 0;
      if (lista.at(0) == QLatin1Char('!')) e.negata = true, k = 1;
      for (; k < lista.size(); ++k) {
        // A "-" makes a range only with a character on both sides: "a-cx" gives a..c and x, while
        // "a-" gives a and "-" as two single characters.
        if (k + 2 < lista.size() && lista.at(k + 1) == QLatin1Char('-')) {
          e.intervalli.push_back({lista.at(k), lista.at(k + 2)});
          k += 2;
        } else {
          e.intervalli.push_back({lista.at(k), lista.at(k)});
        }
      }
      out.push_back(std::move(e));
    } else {
      out.push_back({Elemento::Letterale, c});
    }
  }
  return out;
}

}  // namespace

QByteArray in_cp1252(const QString& testo) {
  QByteArray out;
  out.reserve(testo.size());
  for (QChar c : testo) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i)
      if (kAlti[i] != 0 && kAlti[i] == u) b = static_cast<char>(0x80 + i);
    // The control characters that da_cp1252 makes from the unassigned bytes return to those same
    // bytes: U+0081 becomes 81, but U+0080 stays "?" because byte 80 is taken.
    if (u >= 0x80 && u <= 0x9F && kAlti[u - 0x80] == 0) b = static_cast<char>(u);
    out.append(b);
  }
  return out;
}

QString da_cp1252(const QByteArray& dati) {
  QString out;
  out.reserve(dati.size());
  for (char ch : dati) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b <= 0x9F && kAlti[b - 0x80] != 0)
      out.append(QChar(kAlti[b - 0x80]));
    else
      out.append(QChar(b));
  }
  return out;
}

bool corrisponde(const QString& testo, const QString& modello) {
  const std::vector<Elemento> m = analizza(modello);
  // Greedy walk with one back-track point at the last "*": every element
  // other than "*" takes exactly one character, so this is complete.
  size_t p = 0;
  int t = 0;
  size_t stella = SIZE_MAX;
  int ripresa = 0;
  while (t < testo.size()) {
    if (p < m.size() && m[p].tipo == Elemento::Stella) {
      stella = p++;
      ripresa = t;
    } else if (p < m.size() && m[p].accetta(testo.at(t))) {
      ++p;
      ++t;
    } else if (stella != SIZE_MAX) {
      // The last star takes one more character and the elements after it start again: "aab"
      // against "*ab" fails at the second "a", resumes there and matches.
      p = stella + 1;
      t = ++ripresa;
    } else {
      return false;
    }
  }
  while (p < m.size() && m[p].tipo == Elemento::Stella) ++p;
  return p == m.size();
}

QString raddoppia_e(const QString& s) {
  QString r = s;
  return r.replace(u'&', QStringLiteral("&&"));
}

// Pairs are taken from the left without overlap, so "&&&&" gives "&&" and a lone "&" stays.
QString dimezza_e(const QString& s) {
  QString r = s;
  return r.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}  // namespace tarvo
