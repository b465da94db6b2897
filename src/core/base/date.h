// Dates as the user types them ("dd/mm/yyyy") and as the archives keep them
// ("yyyymmdd", so that text order is date order), the three checks of a typed
// date and the calendar rules (Gregorian leap years) used by due dates.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace tarvo {

// Results of the date checks.
constexpr int16_t DATA_VALIDA = -1;
constexpr int16_t DATA_NON_VALIDA = 0;

// Gregorian rule: divisible by 4, except years divisible by 100 and not by 400.
bool anno_bisestile(int anno);

// Last day of a month (1..12) of a year: 28/29, 30 or 31; 0 for a month
// outside 1..12.
int ultimo_giorno_mese(int anno, int mese);

// Checks a typed date "dd/mm/yyyy" of a general field (years 1900..2099).
// An edit mask ("__/__/__", "__/__/____", maschera_data) or a text that does
// not begin with a non-zero number is emptied in the caller's variable and
// refused like a wrong date; day, month and year must be digits only (a
// blank or a sign there would reach the key). Returns DATA_VALIDA silently,
// or beeps, shows "La data inserita non è valida" (style 48, "Errore") and
// returns DATA_NON_VALIDA.
int16_t controlla_data(QString& testo);

// As controlla_data with years 1850..2100 (the few fields that reach back).
int16_t controlla_data_ampia(QString& testo);

// As controlla_data for a registration date: every part must read as a
// number and the year must be anno_lavoro, with no other bound.
int16_t controlla_data_esercizio(QString& testo);

// The same checks of a date already read (valid() false counts as a wrong
// date): the date message as above, or DATA_VALIDA silently.
int16_t controlla_data(const QDate& data);
int16_t controlla_data_esercizio(const QDate& data);

// Beeps and shows "La data inserita non è valida" (style 48, "Errore");
// returns DATA_NON_VALIDA.
int16_t avvisa_data_non_valida();

// Reads a date field's text "dd/mm/yyyy" into `data`. A text with nothing
// typed (empty, an edit mask, maschera_data) gives a null date; a text that
// is not a whole calendar date ("1_/03/2012", "31/04/2012", "00/00/0000")
// returns false, `data` left null. Never shows anything.
bool leggi_data(const QString& testo, QDate& data);

// A date as the screen and the register rows show it, "dd/mm/yyyy", and as
// the keys keep it, "yyyymmdd"; empty for a null date.
QString data_video(const QDate& data);
QString chiave_data(const QDate& data);

// "yyyymmdd" -> the date; a null date for a key that is not one.
QDate data_da_chiave(const QString& chiave);

// "dd/mm/yyyy" -> "yyyymmdd" by position, no check; a short text gives what
// its characters give.
QString data_a_chiave(const QString& data);

// "yyyymmdd" -> "ddmmyyyy" by position, no check.
QString chiave_a_ggmmaaaa(const QString& chiave);

// "ddmmyyyy" -> "dd/mm/yyyy" by position, no check. After chiave_a_ggmmaaaa
// it turns a stored date back into the screen form.
QString ggmmaaaa_a_data(const QString& compatta);

}  // namespace tarvo
