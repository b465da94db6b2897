#include "core/record/scadenze.h"

#include <QStringList>
#include <algorithm>

namespace tarvo {

RecScadClientiRd sd_lettura, sd_scrittura;
RecScadClientiRb st_lettura, st_scrittura;
RecScadFornitori sf_lettura, sf_scrittura;
RecCodicePagamento cpag_lettura, cpag_scrittura;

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

void aggiorna_chiave_scadenza(RecScadClientiRd& r) { r.chiave_scadenza_cliente = r.codice_cliente + r.data_scadenza; }
void aggiorna_chiave_scadenza(RecScadFornitori& r) { r.chiave_scadenza_fornitore = r.codice_fornitore + r.data_scadenza; }

TracciaRata TracciaRata::da_testo(const QString& testo) {
  TracciaRata t;
  for (const QString& voce : testo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const bool acconto = voce.startsWith(QLatin1Char('a'));
    bool letta = acconto || voce.startsWith(QLatin1Char('s'));
    QString numero = voce.mid(1);
    int64_t centesimi = 0;
    if (letta && acconto) {
      const qsizetype due_punti = numero.indexOf(QLatin1Char(':'));
      centesimi = due_punti < 0 ? 0 : numero.mid(due_punti + 1).toLongLong(&letta);
      letta = letta && due_punti > 0;
      numero.truncate(due_punti);
    }
    letta = letta && !numero.isEmpty() &&
            std::all_of(numero.begin(), numero.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (letta) t.voci.push_back({numero, acconto, centesimi});
    else t.altre << voce;
  }
  return t;
}

QString TracciaRata::testo() const {
  QStringList out;
  for (const Voce& v : voci)
    out << (v.acconto ? QStringLiteral("a%1:%2").arg(v.numero).arg(v.centesimi) : QStringLiteral("s") + v.numero);
  out << altre;
  return out.join(QLatin1Char(' '));
}

const TracciaRata::Voce* TracciaRata::di(const QString& numero) const {
  for (const Voce& v : voci)
    if (v.numero == numero) return &v;
  return nullptr;
}

void TracciaRata::togli(const QString& numero) {
  for (auto it = voci.begin(); it != voci.end(); ++it)
    if (it->numero == numero) {
      voci.erase(it);
      return;
    }
}

}  // namespace tarvo
