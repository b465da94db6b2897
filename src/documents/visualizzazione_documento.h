// The document viewer: one stored document's lines, totals and transport
// data as the viewer shows them, the look-ups by type and number or by
// registration key, and the party of a document. Reads only.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "core/record/documento.h"

namespace tarvo::documenti {

// A type option of the viewer: the control's name, its caption, the number
// slot it looks up and the party caption it sets.
struct TipoVisualizzazione {
  const char* controllo;
  const char* testo;
  int slot;
  const char* etichetta_parte;
};

// The viewer's nine types in the order of their options; "Fattura vendita"
// (slot 6) is the one ticked when the viewer opens.
const std::array<TipoVisualizzazione, 9>& tipi_visualizzazione();

// The heading above the line list.
QString intestazione_righe_visualizzazione();

// One row of the line list for line `i` (1..400): code left in 14,
// description left in 31, quantity "#####0.00" right in 9, unit price by
// the price decimals (2 or less two decimals, up to 5) right in 12, a
// blank, the three discounts as whole numbers with "+" before a positive
// one right in 3 each, the amount "##########0.00" right in 14; a number 0
// is blank. A text longer than its column is shown whole. Every "&" doubled.
QString riga_visualizzazione(const RecDocumento& d, int i, int decimali_prezzo);

// The rows of the lines whose code is not empty, in line order.
QStringList righe_visualizzazione(const RecDocumento& d, int decimali_prezzo);

// The totals as shown: goods total and cash discount
// "##,###,###,###0.00"; taxable amount and VAT of the VAT slots whose tax
// is not 0, the total (taxed and exempt amounts plus the VAT, less the
// withholding) and the withholding "##,###,###,##0.00". The VAT counts 0
// when the document excludes it. Summed in the currency type; an empty text
// where a sum would overflow.
struct TotaliVisualizzazione {
  QString merce, sconto_cassa, imponibile, iva, totale, ritenuta;
  bool con_ritenuta = false;  // the withholding labels show (flag exactly 1)
};
TotaliVisualizzazione totali_visualizzazione(const RecDocumento& d);

// The transport panel: carriage ("Franco", "Assegnato"), transport by
// ("Mittente", "Vettore", "Destinatario"), carrier (only for "Vettore"),
// packages "####", weights "#,##0.0", date "dd/mm/yyyy" and time as stored;
// a zero, an empty date or time and an edit mask show empty.
struct TrasportoVisualizzazione {
  QString porto, mezzo, vettore, colli, peso_netto, peso_lordo, data, ora;
};
TrasportoVisualizzazione trasporto_visualizzazione(const RecDocumento& d);

// The number as a slot stores it: the value formatted "00000"; empty for a
// value that no slot can hold (below 1, above 99999).
QString numero_visualizzazione(double valore);

// The chain holding `numero` ("00000") in `slot`, with its registration
// key. False, with nothing shown, when there is none or archive 12 cannot be
// opened; false when the read fails, told (read, archive 12, 1290). Opens and closes archive 12; writes nothing.
[[nodiscard]] bool cerca_documento_per_numero(int slot, const QString& numero, RecDocumento& d, QString* chiave = nullptr);

// The chain stored under the registration key, as above.
[[nodiscard]] bool leggi_documento_scelto(const QString& chiave, RecDocumento& d);

// The party of a document: its name and account type. When the document has
// an account code and the chart has no such account, beeps and shows "Non è
// stato trovato nel piano dei conti il nominativo corrispondente" (48,
// "Errore") and gives an empty party; a read that fails is told as such
// (read, archive 1, 1290) and gives an empty party. Reads the chart only.
struct ParteDocumento {
  QString nome;
  QString tipo_conto;
};
ParteDocumento parte_documento(const RecDocumento& d);

// The party caption by the account type: "Cliente:", `fornitore` for "f",
// "Agente:" for "ag".
QString etichetta_parte_documento(const QString& tipo_conto, const QString& fornitore);

}  // namespace tarvo::documenti
