#include "platform/base/numeri.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace tarvo {
namespace {

// A non-negative decimal number as digit strings (plain ASCII digits),
// rounded to a fixed count of decimals.
struct Decimale {
  bool negativo = false;
  std::string intero;    // at least "0", no leading zeros
  std::string decimali;  // exactly the requested count of digits
  bool zero() const {
    return intero == "0" && std::all_of(decimali.cbegin(), decimali.cend(), [](char c) { return c == '0'; });
  }
};

// Rounds the decimal number 0.`cifre` x 10^`punto` (digits only, `punto`
// of them before the decimal point) half away from zero to `n` decimals.
Decimale arrotonda_cifre(bool negativo, std::string cifre, int punto, int n) {
  Decimale d;
  d.negativo = negativo;
  if (std::all_of(cifre.cbegin(), cifre.cend(), [](char c) { return c == '0'; })) punto = 1, cifre = "0";
  // Lay the digits on a grid of `punto` whole digits and `n` decimals.
  std::string tutte;  // whole digits followed by decimals, one extra for rounding
  if (punto <= 0) {
    tutte.assign(size_t(1 - punto), '0');
    tutte += cifre;
    punto = 1;
  } else {
    tutte = std::move(cifre);
    if (tutte.size() < size_t(punto)) tutte.append(size_t(punto) - tutte.size(), '0');
  }
  const size_t tenere = size_t(punto + n);
  bool riporto = false;
  if (tutte.size() > tenere) {
    riporto = tutte[tenere] >= '5';
    tutte.resize(tenere);
  } else {
    tutte.append(tenere - tutte.size(), '0');
  }
  for (size_t i = tutte.size(); riporto && i-- > 0;) {
    if (tutte[i] == '9') {
      tutte[i] = '0';
    } else {
      ++tutte[i];
      riporto = false;
    }
  }
  if (riporto) {
    tutte.insert(tutte.begin(), '1');
    ++punto;
  }
  const size_t primo = std::min(tutte.find_first_not_of('0'), size_t(punto - 1));
  d.intero.assign(tutte, primo, size_t(punto) - primo);
  d.decimali.assign(tutte, size_t(punto));
  return d;
}

// Reads the double as its 15 significant digits and rounds that decimal
// number half away from zero to `n` decimals.
Decimale scomponi(double x, int n) {
  if (!std::isfinite(x)) x = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  // buf: "d.dddddddddddddde+XX"
  std::string cifre;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') cifre.push_back(*p);
  const int esponente = (*p == 'e') ? std::atoi(p + 1) : 0;
  // value = 0.cifre x 10^(esponente + 1)
  return arrotonda_cifre(x < 0, std::move(cifre), esponente + 1, n);
}

// Reads a plain decimal text ("-1234.5678"): an optional sign, digits, an
// optional "." and digits; false for anything else.
bool scomponi_testo(const QString& testo, int n, Decimale& d) {
  QString t = testo.trimmed();
  bool negativo = false;
  if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
    negativo = t.at(0) == QLatin1Char('-');
    t.remove(0, 1);
  }
  const int punto = t.indexOf(QLatin1Char('.'));
  QString cifre = punto < 0 ? t : t.left(punto) + t.mid(punto + 1);
  if (cifre.isEmpty()) return false;
  for (QChar c : cifre)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  d = arrotonda_cifre(negativo, cifre.toLatin1().toStdString(), punto < 0 ? int(t.size()) : punto, n);
  return true;
}

// What a display pattern asks: the whole digits always written, whether
// thousands are grouped, the decimals written at most and at least.
struct Modello {
  int minime_intere = 0, decimali = 0, obbligatori = 0;
  bool raggruppa = false;
};

Modello leggi_modello(QStringView modello) {
  Modello m;
  bool decimale = false;
  for (QChar c : modello) {
    if (!decimale) {
      if (c == QLatin1Char('.'))
        decimale = true;
      else if (c == QLatin1Char('0'))
        ++m.minime_intere;
      else if (c == QLatin1Char(','))
        m.raggruppa = true;
    } else if (c == QLatin1Char('0')) {
      ++m.decimali, ++m.obbligatori;
    } else if (c == QLatin1Char('#')) {
      ++m.decimali;
    }
  }
  return m;
}

// Writes a decomposed number by the pattern's integer and decimal parts.
QString scrivi_modello(const Decimale& d, const Modello& m);

bool e_cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool e_blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

}  // namespace

double arrotonda_decimali(double importo, int decimali) {
  if (decimali < 0) decimali = 0;
  if (decimali > 10) decimali = 10;
  const Decimale d = scomponi(importo, decimali);
  std::string testo = d.intero;
  if (!d.decimali.empty()) testo += '.' + d.decimali;
  double v = 0;
  if (std::from_chars(testo.data(), testo.data() + testo.size(), v).ec != std::errc())
    v = QString::fromLatin1(testo.data(), qsizetype(testo.size())).toDouble();
  return (d.negativo && !d.zero()) ? -v : v;
}

double arrotonda_cent(double importo) { return arrotonda_decimali(importo, 2); }

QString numero_a_testo(double numero) {
  if (!std::isfinite(numero) || numero == 0) numero = 0;  // no "-0"
  QString t = QString::number(numero, 'g', 15);
  if (numero >= 0) t.prepend(QLatin1Char(' '));
  return t;
}

QString formatta(double numero, const QString& modello) {
  const Modello m = leggi_modello(modello);
  return scrivi_modello(scomponi(numero, m.decimali), m);
}

QString formatta_decimale(const QString& decimale, const QString& modello) {
  Decimale d;
  const Modello m = leggi_modello(modello);
  if (!scomponi_testo(decimale, m.decimali, d)) return QString();
  return scrivi_modello(d, m);
}

namespace {

QString scrivi_modello(const Decimale& d, const Modello& m) {
  // The program writes numbers the Italian way whatever the system's locale.
  static const QLocale loc(QLocale::Italian, QLocale::Italy);
  static const QString sep = loc.groupSeparator(), virgola = loc.decimalPoint();
  std::string_view intero = d.intero;
  if (intero == "0" && m.minime_intere == 0) intero = {};
  const size_t zeri = size_t(std::max<qsizetype>(m.minime_intere - qsizetype(intero.size()), 0));
  std::string_view dec = d.decimali;
  while (dec.size() > size_t(m.obbligatori) && dec.back() == '0') dec.remove_suffix(1);
  const size_t cifre = zeri + intero.size();
  QString testo;
  testo.reserve(qsizetype(cifre + cifre / 3 * sep.size() + dec.size() + 2 + virgola.size()));
  if (d.negativo && !d.zero()) testo += QLatin1Char('-');
  for (size_t i = 0; i < cifre; ++i) {
    if (m.raggruppa && i > 0 && (cifre - i) % 3 == 0) testo += sep;
    testo += QLatin1Char(i < zeri ? '0' : intero[i - zeri]);
  }
  if (!dec.empty()) {
    testo += virgola;
    testo += QLatin1String(dec.data(), qsizetype(dec.size()));
  }
  return testo;
}

}  // namespace

double valore_testo(const QString& testo) {
  QString n;
  int i = 0;
  const int len = testo.size();
  auto salta = [&] { while (i < len && e_blank(testo.at(i))) ++i; };
  salta();
  if (i < len && (testo.at(i) == QLatin1Char('-') || testo.at(i) == QLatin1Char('+'))) n += testo.at(i++);
  bool cifre = false;
  for (salta(); i < len && e_cifra(testo.at(i)); salta()) n += testo.at(i++), cifre = true;
  if (i < len && testo.at(i) == QLatin1Char('.')) {
    n += testo.at(i++);
    for (salta(); i < len && e_cifra(testo.at(i)); salta()) n += testo.at(i++), cifre = true;
  }
  if (!cifre) return 0;
  if (i < len) {
    const QChar e = testo.at(i).toUpper();
    if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
      int j = i + 1;
      QString esp = QStringLiteral("e");
      while (j < len && e_blank(testo.at(j))) ++j;
      if (j < len && (testo.at(j) == QLatin1Char('-') || testo.at(j) == QLatin1Char('+'))) esp += testo.at(j++);
      bool cifre_esp = false;
      while (j < len && (e_cifra(testo.at(j)) || e_blank(testo.at(j)))) {
        if (e_cifra(testo.at(j))) esp += testo.at(j), cifre_esp = true;
        ++j;
      }
      if (cifre_esp) n += esp;
    }
  }
  bool ok = false;
  const double v = n.toDouble(&ok);  // C locale, "." decimal point
  return (ok && std::isfinite(v)) ? v : 0;
}

double valore_importo(const QString& testo) {
  QString t = testo.trimmed();
  t.remove(u'.');
  t.replace(u',', u'.');
  return arrotonda_cent(valore_testo(t));
}

double testo_a_numero(QString& testo) {
  const int virgola = testo.indexOf(QLatin1Char(','));
  if (virgola >= 0) testo[virgola] = QLatin1Char('.');
  return valore_testo(testo);
}

int32_t cm_a_twip(QString testo) {
  const double twip = std::nearbyint(testo_a_numero(testo) * 567.0);  // halves to even
  if (twip > 2147483647.0) return 2147483647;
  if (twip < -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(twip);
}

QString twip_a_cm(float twip) { return formatta((static_cast<double>(twip) + 0.0005) / 567.0, QStringLiteral("###0.00")); }

}  // namespace tarvo
