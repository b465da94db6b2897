/*
 * Maps the due-date ledger and payment-condition records to their archive fields, holds their
 * shared buffers, and converts two journal traces between text and structures. Each record lists
 * its fields in `campi`, and its `formato` is built from a default record of the same type.
 * TracciaRata is parsed from an instalment's `registrazioni`, changed in memory and written back
 * with `testo`. RateRegistrazione goes the other way round, from a registration to the keys of the
 * instalments it touched, so an undo can go from those keys to the entries.
 */
#include "core/record/scadenze.h"

#include <QStringList>
#include <algorithm>

namespace tarvo {

RecScadClientiRd sd_lettura, sd_scrittura;
RecScadClientiRb st_lettura, st_scrittura;
RecScadFornitori sf_lettura, sf_scrittura;
RecCodicePagamento cpag_lettura, cpag_scrittura;

// The order of these calls gives the fields their numbers: `registrazioni` is the eighth, which is
// why copying fields 1 to 8 carries it. A field inserted or moved here shifts the ranges passed to
// copia_campi and the key numbers given in the header.
void RecScadClientiRd::campi(Campi& c) {
  c.testo("numero_fattura", numero_fattura);
  c.testo("data_fattura", data_fattura);
  c.chiave("codice_cliente", codice_cliente, 5);
  c.reale("importo", importo);
  c.chiave("data_scadenza", data_scadenza, 8);
  c.testo("data_incasso", data_incasso);
  c.chiave("chiave_scadenza_cliente", chiave_scadenza_cliente, 13);
  c.testo("registrazioni", registrazioni);
  c.testo("riservato_9", riservato_9);
  c.testo("riservato_10", riservato_10);
  c.testo("riservato_11", riservato_11);
  c.reale("riservato_12", riservato_12);
  c.reale("riservato_13", riservato_13);
}

// The format is built once, on the first call, and each later call returns the same object.
const FormatoArchivio& RecScadClientiRd::formato() const {
  static const FormatoArchivio f = crea_formato("RecScadClientiRd", 8, 0, RecScadClientiRd{});
  return f;
}

void RecScadClientiRb::campi(Campi& c) {
  c.testo("numero_fattura", numero_fattura);
  c.testo("data_fattura", data_fattura);
  c.chiave("codice_cliente", codice_cliente, 5);
  c.reale("importo", importo);
  c.chiave("data_scadenza", data_scadenza, 8);
  c.testo("riservato_6", riservato_6);
  c.testo("riservato_7", riservato_7);
  c.testo("riservato_8", riservato_8);
}

const FormatoArchivio& RecScadClientiRb::formato() const {
  static const FormatoArchivio f = crea_formato("RecScadClientiRb", 8, 0, RecScadClientiRb{});
  return f;
}

void RecScadFornitori::campi(Campi& c) {
  c.testo("numero_fattura", numero_fattura);
  c.testo("data_fattura", data_fattura);
  c.chiave("codice_fornitore", codice_fornitore, 5);
  c.reale("importo", importo);
  c.chiave("data_scadenza", data_scadenza, 8);
  c.testo("data_pagamento", data_pagamento);
  c.chiave("chiave_scadenza_fornitore", chiave_scadenza_fornitore, 13);
  c.testo("tipo_pagamento", tipo_pagamento);
  c.testo("registrazioni", registrazioni);
}

const FormatoArchivio& RecScadFornitori::formato() const {
  static const FormatoArchivio f = crea_formato("RecScadFornitori", 8, 0, RecScadFornitori{});
  return f;
}

void RecCodicePagamento::campi(Campi& c) {
  // The program never creates this archive; fifty characters hold the
  // longest description the condition window accepts.
  c.chiave("descrizione", descrizione, 50);
  c.testo("tipo", tipo);
  c.intero16("numero_rate", numero_rate);
  c.intero16("mesi_prima_rata", mesi_prima_rata);
  c.intero16("giorno_scadenza", giorno_scadenza);
  c.intero16("regola_agosto", regola_agosto);
  c.intero16("salta_agosto", salta_agosto);
}

const FormatoArchivio& RecCodicePagamento::formato() const {
  static const FormatoArchivio f = crea_formato("RecCodicePagamento", 4, 0, RecCodicePagamento{});
  return f;
}

void copia_sd_lettura_scrittura() { copia_campi(sd_lettura, sd_scrittura, 1, 8); }
void copia_sf_lettura_scrittura() { copia_campi(sf_lettura, sf_scrittura, 1, 9); }

// Must be called again after either part changes, since nothing else here keeps the key in step.
// Code "00123" with due date "20240131" gives "0012320240131", the 13 characters declared for the
// key; nothing is padded, so a shorter code gives a shorter key.
void aggiorna_chiave_scadenza(RecScadClientiRd& r) { r.chiave_scadenza_cliente = r.codice_cliente + r.data_scadenza; }
void aggiorna_chiave_scadenza(RecScadFornitori& r) { r.chiave_scadenza_fornitore = r.codice_fornitore + r.data_scadenza; }

TracciaRata TracciaRata::da_testo(const QString& testo) {
  // Accepts ASCII digits alone and refuses an empty string; a negative `quante` means any length.
  auto cifre = [](const QString& x, qsizetype quante = -1) {
    return !x.isEmpty() && (quante < 0 || x.size() == quante) &&
           std::all_of(x.begin(), x.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  TracciaRata t;
  for (const QString& voce : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const bool acconto = voce.startsWith(QLatin1Char('a'));
    const QStringList parti = voce.mid(1).split(QLatin1Char(':'));
    // split always yields at least one part, so parti[0] exists even when the entry is a single
    // letter.
    bool letta = (acconto || voce.startsWith(QLatin1Char('s'))) && cifre(parti[0]);
    int64_t centesimi = 0;
    QString scadenza;
    if (letta && acconto) {
      const QString importo = parti.value(1);
      // The conversion takes a leading minus, which an amount that raised the instalment needs. It
      // clears `letta` when the amount is missing or does not fit 64 bits, so "a12" alone is not
      // read as a part payment.
      centesimi = importo.toLongLong(&letta);
      letta = letta && (parti.size() == 2 || (parti.size() == 3 && cifre(parti[2], 8)));
      if (parti.size() == 3) scadenza = parti[2];
    } else if (letta) {
      // A settlement carries nothing but its number: "s12" is read, "s12:500" is not.
      letta = parti.size() == 1;
    }
    // An entry that fails any check is kept whole, so rewriting the field does not lose it.
    if (letta) t.voci.push_back({parti[0], acconto, centesimi, scadenza});
    else t.altre << voce;
  }
  return t;
}

// Part payment 12 of 5000 cents that moved the date from 31 January 2024 gives
// "a12:5000:20240131". Unread entries are written last, wherever they stood in the text read.
QString TracciaRata::testo() const {
  QStringList out;
  for (const Voce& v : voci) {
    if (!v.acconto) out << QStringLiteral("s") + v.numero;
    else
      out << QStringLiteral("a%1:%2").arg(v.numero).arg(v.centesimi) +
                 (v.scadenza_prima.isEmpty() ? QString() : QLatin1Char(':') + v.scadenza_prima);
  }
  out << altre;
  return out.join(QLatin1Char(' '));
}

// The pointer refers into `voci`, so it must not be used after salda, acconto or togli has changed
// the list.
const TracciaRata::Voce* TracciaRata::di(const QString& numero) const {
  for (const Voce& v : voci)
    if (v.numero == numero) return &v;
  return nullptr;
}

// An empty result has three causes: no such entry, an entry that moved no date, or a date handed
// on to a later entry. With a1 moved from 20240131 and a2 from 20240229, removing a1 sets a2's
// earlier date to 20240131 and returns empty; removing a2 instead returns 20240229.
QString TracciaRata::togli(const QString& numero) {
  const auto it = std::find_if(voci.begin(), voci.end(), [&](const Voce& v) { return v.numero == numero; });
  if (it == voci.end()) return {};
  // Copied before the erase, which destroys the entry it comes from.
  const QString scadenza = it->scadenza_prima;
  const auto dopo = std::find_if(it + 1, voci.end(), [](const Voce& v) { return v.acconto && !v.scadenza_prima.isEmpty(); });
  // The next part payment that moved the date moved it from the one this
  // entry left: it gives back the one before this entry.
  if (!scadenza.isEmpty() && dopo != voci.end()) {
    dopo->scadenza_prima = scadenza;
    voci.erase(it);
    return {};
  }
  voci.erase(it);
  return scadenza;
}

// "rate:" alone gives a record with no rows, which differs from nullopt, the answer for text
// without the mark. "rate:20240131=00000012,00000013;=" gives two rows, the second empty.
std::optional<RateRegistrazione> RateRegistrazione::da_testo(const QString& testo) {
  static const QString marca = QStringLiteral("rate:");
  if (!testo.startsWith(marca)) return std::nullopt;
  RateRegistrazione r;
  const QString corpo = testo.mid(marca.size());
  if (corpo.isEmpty()) return r;
  for (const QString& riga : corpo.split(QLatin1Char(';'))) {
    const qsizetype uguale = riga.indexOf(QLatin1Char('='));
    Riga x;
    // A row without "=" becomes an empty row rather than being dropped, so the rows after it keep
    // their positions.
    x.scadenza = uguale < 0 ? QString() : riga.left(uguale);
    if (uguale >= 0) x.chiavi = riga.mid(uguale + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    r.righe.push_back(x);
  }
  return r;
}

// Empty rows between filled ones stay as "=", because a row's position ties it to its grid row. If
// all are empty the text is still "rate:", which reads back as a record and not as none.
QString RateRegistrazione::testo() const {
  QStringList righe_testo;
  for (const Riga& x : righe) righe_testo << x.scadenza + QLatin1Char('=') + x.chiavi.join(QLatin1Char(','));
  // Trailing empty rows are not kept.
  while (!righe_testo.isEmpty() && righe_testo.back() == QLatin1String("=")) righe_testo.removeLast();
  return QStringLiteral("rate:") + righe_testo.join(QLatin1Char(';'));
}

QStringList RateRegistrazione::chiavi() const {
  QStringList out;
  for (const Riga& x : righe) out << x.chiavi;
  return out;
}

}  // namespace tarvo
