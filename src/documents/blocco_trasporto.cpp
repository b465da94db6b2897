/*
 * Moves a document's transport details between the window's block, the chain record and the
 * printed texts. carica_trasporto fills the block from a record, raccogli_trasporto writes it
 * back, and testi_stampa_trasporto turns the same block into words and number strings. Dates are
 * held as dd/mm/yyyy in the block and as a yyyymmdd key in the record. raccogli_trasporto does not
 * check the date, so data_trasporto_valida has to be called before it.
 */
#include "documents/blocco_trasporto.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "core/base/date.h"

namespace tarvo::documenti {

namespace {

QString numero_trasporto(double v) {
  // Decimal comma, up to 15 significant digits, thousands points taken out: 12345.5 gives
  // "12.345,5" and then "12345,5".
  const QLocale it(QLocale::Italian);
  return it.toString(v, 'g', 15).remove(it.groupSeparator());
}

}  // namespace

void carica_trasporto(const RecDocumento& d, BloccoTrasporto& b) {
  if (d.trasporto_mezzo >= 1 && d.trasporto_mezzo <= 3) b.mezzo = d.trasporto_mezzo;
  if (d.porto == 1 || d.porto == 2) b.porto = d.porto;
  b.colli = d.colli;
  b.peso_netto = d.peso_netto;
  b.peso_lordo = d.peso_lordo;
  const auto se_pieno = [](const QString& da, QString& a) {
    if (!da.isEmpty()) a = da;
  };
  se_pieno(d.vettore_nome, b.vettore_nome);
  se_pieno(d.vettore_indirizzo, b.vettore_indirizzo);
  se_pieno(d.aspetto, b.aspetto);
  se_pieno(d.causale_trasporto, b.causale);
  se_pieno(d.ora_trasporto, b.ora);
  se_pieno(d.riga_note, b.riga_note);
  if (!d.data_trasporto.isEmpty()) b.data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data_trasporto));
}

void raccogli_trasporto(const BloccoTrasporto& b, RecDocumento& d) {
  d.trasporto_mezzo = b.mezzo;
  d.porto = b.porto;
  const bool vettore = b.mezzo == 2;
  d.vettore_nome = vettore ? b.vettore_nome : QString();
  d.vettore_indirizzo = vettore ? b.vettore_indirizzo : QString();
  d.aspetto = b.aspetto;
  // NaN would pass through the clamp unchanged, so it becomes 0 first, as does an infinity; the
  // clamp precedes the cast because converting an out-of-range double is undefined. 2.5 is stored
  // as 3 and 40000 as 32767.
  const double colli = std::isfinite(b.colli) ? std::round(b.colli) : 0;
  d.colli = static_cast<int16_t>(std::clamp(colli, -32768.0, 32767.0));
  d.peso_netto = b.peso_netto;
  d.peso_lordo = b.peso_lordo;
  d.causale_trasporto = b.causale;
  const bool vuota = b.data.isEmpty() || b.data == QStringLiteral("__/__/____");
  d.data_trasporto = vuota ? QString() : data_a_chiave(b.data);
  d.ora_trasporto = b.ora;
  d.riga_note = b.riga_note;
}

bool data_trasporto_valida(const BloccoTrasporto& b) {
  QString data = b.data;
  // The untouched input mask counts as no date.
  if (data.isEmpty() || data == QStringLiteral("__/__/____")) return true;
  return controlla_data_esercizio(data) == DATA_VALIDA;
}

Trasporto testi_stampa_trasporto(const BloccoTrasporto& b) {
  Trasporto t;
  static const char* const mezzi[] = {"Mittente", "Vettore", "Destinatario"};
  if (b.mezzo >= 1 && b.mezzo <= 3) t.trasp_a_mezzo = QString::fromLatin1(mezzi[b.mezzo - 1]);
  // Any port other than 2 prints as "Porto franco".
  t.trasp_porto = b.porto == 2 ? QStringLiteral("Porto assegnato") : QStringLiteral("Porto franco");
  t.trasp_causale = b.causale;
  if (b.mezzo == 2) {
    t.trasp_vettore = b.vettore_nome;
    t.trasp_vettore_indirizzo = b.vettore_indirizzo;
  }
  t.trasp_aspetto = b.aspetto;
  t.trasp_colli = numero_trasporto(b.colli);
  t.trasp_peso_netto = numero_trasporto(b.peso_netto);
  t.trasp_peso_lordo = numero_trasporto(b.peso_lordo);
  t.trasp_data = b.data == QStringLiteral("__/__/____") ? QString() : b.data;
  t.trasp_ora = b.ora;
  return t;
}

}  // namespace tarvo::documenti
