#include "platform/base/numeri.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace tarvo {
namespace {

// A non-negative decimal number as digit strings, rounded to a fixed count of
// decimals.
struct Decimale {
  bool negativo = false;
  QString intero;    // at least "0", no leading zeros
  QString decimali;  // exactly the requested count of digits
  bool zero() const {
    return intero == QLatin1String("0") && decimali.count(QLatin1Char('0')) == decimali.size();
  }
};

// Rounds the decimal number 0.`cifre` x 10^`punto` (digits only, `punto`
// of them before the decimal point) half away from zero to `n` decimals.
Decimale arrotonda_cifre(bool negativo, QString cifre, int punto, int n) {
  Decimale d;
  d.negativo = negativo;
  if (cifre.isEmpty() || cifre.count(QLatin1Char('0')) == cifre.size()) punto = 1, cifre = QStringLiteral("0");
  // Lay the digits on a grid of `punto` whole digits and `n` decimals.
  QString tutte;  // whole digits followed by decimals, one extra for rounding
  if (punto <= 0) {
    tutte = QString(1, QLatin1Char('0')) + QString(-punto, QLatin1Char('0')) + cifre;
    punto = 1;
  } else {
    tutte = cifre;
    if (tutte.size() < punto) tutte += QString(punto - tutte.size(), QLatin1Char('0'));
  }
  const int tenere = punto + n;
  bool riporto = false;
  if (tutte.size() > tenere) {
    riporto = tutte.at(tenere) >= QLatin1Char('5');
    tutte.truncate(tenere);
  } else {
    tutte += QString(tenere - tutte.size(), QLatin1Char('0'));
  }
  for (int i = tutte.size() - 1; riporto && i >= 0; --i) {
    if (tutte.at(i) == QLatin1Char('9')) {
      tutte[i] = QLatin1Char('0');
    } else {
      tutte[i] = QChar(tutte.at(i).unicode() + 1);
      riporto = false;
    }
  }
  if (riporto) {
    tutte.prepend(QLatin1Char('1'));
    ++punto;
  }
  d.intero = tutte.left(punto);
  d.decimali = tutte.mid(punto);
  while (d.intero.size() > 1 && d.intero.at(0) == QLatin1Char('0')) d.intero.remove(0, 1);
  return d;
}

// Reads the double as its 15 significant digits and rounds that decimal
// number half away from zero to `n` decimals.
Decimale scomponi(double x, int n) {
  if (!std::isfinite(x)) x = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  // buf: "d.dddddddddddddde+XX"
  QString cifre;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') cifre.append(QLatin1Char(*p));
  const int esponente = (*p == 'e') ? std::atoi(p + 1) : 0;
  // value = 0.cifre x 10^(esponente + 1)
  return arrotonda_cifre(x < 0, cifre, esponente + 1, n);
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
  d = arrotonda_cifre(negativo, cifre, punto < 0 ? int(t.size()) : punto, n);
  return true;
}

// Writes a decomposed number by the pattern's integer and decimal parts.
QString scrivi_modello(const Decimale& d, const QString& modello);

// The decimals a display pattern writes at most.
int decimali_modello(const QString& modello) {
  const int punto = modello.indexOf(QLatin1Char('.'));
  if (punto < 0) return 0;
  const QString parte_decimale = modello.mid(punto + 1);
  return int(parte_decimale.count(QLatin1Char('0')) + parte_decimale.count(QLatin1Char('#')));
}

bool e_cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool e_blank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

}  // namespace

double arrotonda_decimali(double importo, int decimali) {
  if (decimali < 0) decimali = 0;
  if (decimali > 10) decimali = 10;
  const Decimale d = scomponi(importo, decimali);
  QString testo = d.intero;
  if (!d.decimali.isEmpty()) testo += QLatin1Char('.') + d.decimali;
  const double v = testo.toDouble();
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
  return scrivi_modello(scomponi(numero, decimali_modello(modello)), modello);
}

QString formatta_decimale(const QString& decimale, const QString& modello) {
  Decimale d;
  if (!scomponi_testo(decimale, decimali_modello(modello), d)) return QString();
  return scrivi_modello(d, modello);
}

namespace {

QString scrivi_modello(const Decimale& d, const QString& modello) {
  const int punto = modello.indexOf(QLatin1Char('.'));
  const QString parte_intera = punto < 0 ? modello : modello.left(punto);
  const QString parte_decimale = punto < 0 ? QString() : modello.mid(punto + 1);
  const int minime_intere = parte_intera.count(QLatin1Char('0'));
  const bool raggruppa = parte_intera.contains(QLatin1Char(','));
  const int obbligatori = parte_decimale.count(QLatin1Char('0'));

  // The program writes numbers the Italian way whatever the system's locale.
  static const QLocale loc(QLocale::Italian, QLocale::Italy);
  QString intero = d.intero;
  if (intero == QLatin1String("0") && minime_intere == 0) intero.clear();
  if (intero.size() < minime_intere) intero.prepend(QString(minime_intere - intero.size(), QLatin1Char('0')));
  if (raggruppa) {
    const QString sep = loc.groupSeparator();
    for (int i = intero.size() - 3; i > 0; i -= 3) intero.insert(i, sep);
  }
  QString dec = d.decimali;
  while (dec.size() > obbligatori && dec.endsWith(QLatin1Char('0'))) dec.chop(1);
  QString testo = intero;
  if (!dec.isEmpty()) testo += loc.decimalPoint() + dec;
  if (d.negativo && !d.zero()) testo.prepend(QLatin1Char('-'));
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
