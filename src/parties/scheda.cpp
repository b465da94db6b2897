/*
 * Builds the text rows of a party's card from the archives. Both readers work alike: open an
 * archive, go on only if the global stato_archivio is OK, walk the party's range with
 * percorri_parte, hand the final status to esito_archivio, then close. The callback given to the
 * walk chooses the records, formats them as fixed-width rows and, for instalments, adds up the
 * total. Document rows end with their registration key, and chiave_da_riga gets it back from
 * there, so the row layout and that function must change together.
 */
#include "parties/scheda.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/percorso.h"
#include "core/record/scadenze.h"

namespace tarvo {

namespace {

QString data_mostrata(const QString& aaaammgg) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(aaaammgg)); }

// Pads and also cuts, so the result is exactly `n` characters wide.
QString a_sinistra(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); }

// The tail common to both instalment rows: 10 + 1 + 14 + 1 + 10 = 36 characters with both dates
// present. The amount is padded but never cut, so one wider than 14 pushes the due date to the
// right.
QString resto_riga(const QString& data_fattura, double importo, const QString& data_scadenza) {
  return data_mostrata(data_fattura) + QLatin1Char(' ') +
         formatta(importo, QStringLiteral("###,###,##0.00")).rightJustified(14) + QLatin1Char(' ') +
         data_mostrata(data_scadenza);
}

// A number slot as the document columns show it: a number without its
// leading zeros, any other text as it is.
QString numero_documento(const QString& n) {
  // "00123" gives "123", while "12A" or an empty slot fails the conversion and comes back
  // unchanged.
  bool numerico = false;
  const double v = n.trimmed().toDouble(&numerico);
  return numerico ? formatta(v, QStringLiteral("#####")) : n;
}

// Ten blanks stand in for a missing date, so that the later columns of the row keep their place.
QString data_documento(const QString& d) { return d.isEmpty() ? QString(10, QLatin1Char(' ')) : data_mostrata(d); }

// Walks one archive from the first entry of `codice` in key `chiave` while
// the entries are the party's (`campo_codice`); `prendi` gets each record
// read. OK when the party's range was read whole, else the failed read's
// status.
template <class R, class F>
[[nodiscard]] vmx::Status percorri_parte(vmx::Handle h, int chiave, const QString& codice, R& r,
                                         QString R::*campo_codice, F prendi, QString* primaria = nullptr) {
  bool trovato = false;
  const vmx::Status st = posiziona(h, chiave, codice, r, trovato, primaria);
  if (st != vmx::OK) return st;
  if (trovato) {
    // The walk ends at the first record of another party, so `chiave` must keep a party's entries
    // next to each other.
    if (r.*campo_codice != codice) return vmx::OK;
    prendi(r);
  }
  return percorri_da(
      h, chiave, vmx::GET_SUCCESSIVO, r,
      [&] {
        if (r.*campo_codice != codice) return false;
        prendi(r);
        return true;
      },
      primaria);
}

}  // namespace

QString riga_scadenza_cliente(const QString& numero, const QString& data_fattura, double importo,
                              const QString& data_scadenza) {
  // "0000123" is cut to "00123", shown as "123" and padded to 6.
  return a_sinistra(numero_documento(numero.right(5)), 6) + QStringLiteral("  ") +
         resto_riga(data_fattura, importo, data_scadenza);
}

QString riga_scadenza_fornitore(const QString& numero, const QString& data_fattura, double importo,
                                const QString& data_scadenza) {
  // Fifteen significant digits keep a long number in plain figures: the default of six would turn
  // 1234567 into "1.23457e+06".
  const QString n = QString::number(valore_testo(numero), 'g', 15);
  return n.leftJustified(6) + QLatin1Char(' ') + resto_riga(data_fattura, importo, data_scadenza);
}

QStringList righe_documento(Parte parte, const QString& chiave, const RecDocumento& d) {
  static const int clienti[] = {1, 2, 4, 6, 12, 9};
  static const int fornitori[] = {10, 11};
  const bool cliente = parte == Parte::Cliente;
  const int* slot = cliente ? clienti : fornitori;
  // Must stay the length of the array that `slot` points to.
  const int quanti = cliente ? 6 : 2;
  QString numeri, date;
  for (int i = 0; i < quanti; ++i) {
    if (i > 0) {
      // Date columns advance by 12 (10 and two blanks), as does a number of 6 with six blanks. The
      // wider first gap moves the later numbers one place right: they end at 6, 19, 31, 43, 55,
      // 67, the dates at 10, 22, 34, 46, 58, 70.
      numeri += QString(i == 1 ? 7 : 6, QLatin1Char(' '));
      date += QStringLiteral("  ");
    }
    numeri += numero_documento(d.numero[slot[i]]).rightJustified(6);
    date += data_documento(d.data[slot[i]]);
  }
  const QString coda = QString(10, QLatin1Char(' ')) + chiave;
  return {numeri + coda, date + coda, QString(cliente ? 71 : 37, QLatin1Char('-'))};
}

ScadenzeScheda leggi_scadenze(const TipoParte& t, const QString& codice, const QString& oggi) {
  ScadenzeScheda out;
  Valuta totale[2];
  // One list read in part shows nothing, never a part with its total.
  auto chiudi_lista = [&](int i, vmx::Status st, int16_t archivio, int16_t posizione) {
    if (esito_archivio(st, OP_LETTURA, archivio, posizione)) return;
    out.righe[i].clear();
    totale[i] = Valuta();
  };
  if (t.parte == Parte::Cliente) {
    apri_scad_clienti_rd();
    // An archive that does not open leaves its list empty and its total 0; the other list is still
    // read.
    if (stato_archivio == vmx::OK) {
      RecScadClientiRd r;
      const vmx::Status st =
          percorri_parte(han_sd, 7, codice, r, &RecScadClientiRd::codice_cliente, [&](const RecScadClientiRd& s) {
            if (!s.data_incasso.isEmpty()) return;
            out.righe[0] << riga_scadenza_cliente(s.numero_fattura, s.data_fattura, s.importo, s.data_scadenza);
            totale[0] += Valuta::da_double(s.importo);
          });
      chiudi_lista(0, st, 17, 1178);
      chiudi_scad_clienti_rd();
    }
    apri_scad_clienti_rb();
    if (stato_archivio == vmx::OK) {
      RecScadClientiRb r;
      const vmx::Status st =
          percorri_parte(han_st, 3, codice, r, &RecScadClientiRb::codice_cliente, [&](const RecScadClientiRb& s) {
            // Text comparison orders "yyyymmdd" dates correctly: "20240131" comes before
            // "20240201". A receipt due today stays.
            if (s.data_scadenza < oggi) return;
            out.righe[1] << riga_scadenza_cliente(s.numero_fattura, s.data_fattura, s.importo, s.data_scadenza);
            totale[1] += Valuta::da_double(s.importo);
          });
      chiudi_lista(1, st, 18, 1178);
      chiudi_scad_clienti_rb();
    }
  } else {
    apri_scad_fornitori();
    if (stato_archivio == vmx::OK) {
      RecScadFornitori r;
      const vmx::Status st =
          percorri_parte(han_sf, 7, codice, r, &RecScadFornitori::codice_fornitore, [&](const RecScadFornitori& s) {
            if (!s.data_pagamento.isEmpty()) return;
            out.righe[0] << riga_scadenza_fornitore(s.numero_fattura, s.data_fattura, s.importo, s.data_scadenza);
            totale[0] += Valuta::da_double(s.importo);
          });
      chiudi_lista(0, st, 19, 1178);
      chiudi_scad_fornitori();
    }
  }
  out.totale[0] = totale[0].a_double();
  out.totale[1] = totale[1].a_double();
  return out;
}

QStringList leggi_documenti(const TipoParte& t, const QString& codice) {
  QStringList out;
  apri_documenti();
  if (stato_archivio != vmx::OK) return out;
  RecDocumento d;
  QString chiave;
  // The callback reads `chiave` by reference, so the walk must have stored the current record's
  // key there before calling it.
  const vmx::Status st = percorri_parte(
      han_xx, 26, codice, d, &RecDocumento::conto,
      [&](const RecDocumento& letto) { out << righe_documento(t.parte, chiave, letto); }, &chiave);
  if (!esito_archivio(st, OP_LETTURA, 12, 1179)) out.clear();
  chiudi_documenti();
  return out;
}

QString chiave_da_riga(const QString& riga) {
  // The text is returned, not its value, so leading zeros survive: a row ending in "00001234"
  // gives "00001234".
  const QString chiave = riga.right(8);
  return valore_testo(chiave) == 0 ? QString() : chiave;
}

QString sconto_scheda(int16_t valore) {
  return valore > 0 ? QStringLiteral("+") + QString::number(valore) : QString::number(valore);
}

}  // namespace tarvo
