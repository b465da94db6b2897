/*
 * Checks typed dates, reads them into QDate and moves them between the screen form and the key
 * form. A typed check filters the shape, parses the three parts with one strict digit reader, then
 * tests calendar and year; a refusal shows one message and ends it. Reading and conversion stay
 * silent and leave any refusal to the caller. Registration dates are measured against anno_lavoro,
 * which must be set beforehand.
 */
#include "core/base/date.h"

#include <cmath>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"

namespace tarvo {

int16_t avvisa_data_non_valida() {
  messaggi().beep();
  mostra_messaggio(QStringLiteral("La data inserita non è valida"), 48, QStringLiteral("Errore"));
  return DATA_NON_VALIDA;
}

namespace {

int16_t data_non_valida() { return avvisa_data_non_valida(); }

// The part of the checks common to all three: masks and texts that do not
// begin with a number are emptied; only ten characters without "_" go on.
bool forma_accettabile(QString& testo) {
  // Clearing acts on the caller's own string, so a bare mask is wiped as well as refused. A
  // half-typed "12/03/20__" begins with 12 and keeps its text; the "_" test below refuses it.
  if (testo == QLatin1String("__/__/__") || testo == QLatin1String("__/__/____")) testo.clear();
  if (valore_testo(testo) == 0) testo.clear();
  return testo.size() == 10 && !testo.contains(QLatin1Char('_'));
}

// A part of the date read strictly as a whole number: digits only, since the
// text goes into keys by position and a blank or a sign there ("+1/03/2013",
// " 1/03/2013") would make a key that is not a date.
bool parte(const QString& testo, int da, int quanti, int& out) {
  const QString p = testo.mid(da, quanti);
  out = 0;
  if (p.size() != quanti) return false;
  for (QChar c : p) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // "03" gives 0, then 0 * 10 + 3 = 3. Callers ask for four digits at most, so the int cannot
    // overflow; after a false return the value left in out means nothing.
    out = out * 10 + (c.unicode() - '0');
  }
  return true;
}

int16_t controlla_tra(QString& testo, int anno_min, int anno_max) {
  if (!forma_accettabile(testo)) return data_non_valida();
  int giorno, mese, anno;
  if (!parte(testo, 0, 2, giorno) || !parte(testo, 3, 2, mese) || !parte(testo, 6, 4, anno))
    return data_non_valida();
  if (giorno < 1 || giorno > 31 || mese < 1 || mese > 12) return data_non_valida();
  if (giorno == 31 && (mese == 4 || mese == 6 || mese == 9 || mese == 11)) return data_non_valida();
  // February needs the year: 29/02/2000 passes because 2000 divides by 400, while 29/02/1900 is
  // refused because 1900 divides by 100 but not by 400.
  if (mese == 2 && giorno > ultimo_giorno_mese(anno, 2)) return data_non_valida();
  if (anno < anno_min || anno > anno_max) return data_non_valida();
  return DATA_VALIDA;
}

}  // namespace

bool anno_bisestile(int anno) { return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0; }

int ultimo_giorno_mese(int anno, int mese) {
  switch (mese) {
    case 2: return anno_bisestile(anno) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    default: return 0;
  }
}

int16_t controlla_data(QString& testo) { return controlla_tra(testo, 1900, 2099); }

int16_t controlla_data_ampia(QString& testo) { return controlla_tra(testo, 1850, 2100); }

int16_t controlla_data_esercizio(QString& testo) {
  if (!forma_accettabile(testo)) return data_non_valida();
  // Every part must be a number: a date such as "1a/03/2013" would otherwise
  // pass and leave a key that is not a date.
  int giorno, mese, anno;
  if (!parte(testo, 0, 2, giorno) || !parte(testo, 3, 2, mese) || !parte(testo, 6, 4, anno))
    return data_non_valida();
  // One verdict for all the tests, so a date wrong in several ways still gives a single message.
  // With anno_lavoro "2013", 31/12/2013 passes and 01/01/2014 is refused.
  const bool valida = giorno >= 1 && giorno <= 31 && mese >= 1 && mese <= 12 &&
                      !(giorno == 31 && (mese == 4 || mese == 6 || mese == 9 || mese == 11)) &&
                      !(mese == 2 && giorno > ultimo_giorno_mese(anno, 2)) &&
                      anno == std::lround(valore_testo(anno_lavoro));
  return valida ? DATA_VALIDA : data_non_valida();
}

int16_t controlla_data(const QDate& data) {
  return data.isValid() && data.year() >= 1900 && data.year() <= 2099 ? DATA_VALIDA : data_non_valida();
}

int16_t controlla_data_esercizio(const QDate& data) {
  return data.isValid() && data.year() == std::lround(valore_testo(anno_lavoro)) ? DATA_VALIDA : data_non_valida();
}

bool leggi_data(const QString& testo, QDate& data) {
  data = QDate();
  // Nothing typed counts as success with a null date, so a caller that requires a date must also
  // test data.isValid().
  if (testo.isEmpty() || testo == QLatin1String("__/__/__") || testo == QLatin1String("__/__/____") ||
      testo == maschera_data)
    return true;
  int giorno, mese, anno;
  // The length is tested first because the reads at positions 2 and 5 need a text that long.
  if (testo.size() != 10 || testo[2] != QLatin1Char('/') || testo[5] != QLatin1Char('/') || !parte(testo, 0, 2, giorno) ||
      !parte(testo, 3, 2, mese) || !parte(testo, 6, 4, anno))
    return false;
  // QDate turns impossible parts into a null date, so "31/04/2012" returns false with data null.
  data = QDate(anno, mese, giorno);
  return data.isValid();
}

QString data_video(const QDate& data) {
  if (!data.isValid()) return QString();
  return QStringLiteral("%1/%2/%3")
      .arg(data.day(), 2, 10, QLatin1Char('0'))
      .arg(data.month(), 2, 10, QLatin1Char('0'))
      .arg(data.year(), 4, 10, QLatin1Char('0'));
}

QString chiave_data(const QDate& data) {
  if (!data.isValid()) return QString();
  // Zero filling keeps the fixed widths that the positional functions below cut by: 5 March 2013
  // gives "20130305". Without it text order would no longer be date order.
  return QStringLiteral("%1%2%3")
      .arg(data.year(), 4, 10, QLatin1Char('0'))
      .arg(data.month(), 2, 10, QLatin1Char('0'))
      .arg(data.day(), 2, 10, QLatin1Char('0'));
}

QDate data_da_chiave(const QString& chiave) {
  int giorno, mese, anno;
  if (chiave.size() != 8 || !parte(chiave, 0, 4, anno) || !parte(chiave, 4, 2, mese) || !parte(chiave, 6, 2, giorno))
    return QDate();
  return QDate(anno, mese, giorno);
}

// "05/03/2013" gives "2013" + "03" + "05".
QString data_a_chiave(const QString& data) { return data.mid(6, 4) + data.mid(3, 2) + data.left(2); }

// "20130305" gives "05032013". On a key shorter than eight characters the pieces overlap or come
// out empty.
QString chiave_a_ggmmaaaa(const QString& chiave) { return chiave.right(2) + chiave.mid(4, 2) + chiave.left(4); }

// The slashes are added whatever the input, so an empty text gives "//", not an empty one.
QString ggmmaaaa_a_data(const QString& compatta) {
  return compatta.left(2) + QLatin1Char('/') + compatta.mid(2, 2) + QLatin1Char('/') + compatta.right(4);
}

}  // namespace tarvo
