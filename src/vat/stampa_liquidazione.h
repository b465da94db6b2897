// The printed VAT settlement: the lines of the periodic and of the annual
// settlement (heading, purchases, sales with the deferred VAT now due,
// takings or their ventilation, summary, deferred VAT of the period, notes)
// for a fixed-pitch font, and the run of a whole settlement on the report
// surface. The report has no page heading and no line count of its own: the
// surface carries its lines onto further pages.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "vat/liquidazione_iva.h"

namespace tarvo {

namespace stampa {
class Superficie;
}

namespace iva {

enum class TipoLiquidazione : uint8_t { Mese, Trimestre, Anno };

// What the settlement windows hand to the print beside the computation's
// options.
struct OpzioniStampaLiquidazione {
  TipoLiquidazione tipo = TipoLiquidazione::Mese;
  int numero = 1;                // the month 1 .. 12 or the quarter 1 .. 4
  bool intestazione = true;      // the company lines (blank lines when not)
  bool descrizioni = false;      // code descriptions on the rate rows, longer rules
  double righe_iniziali = 0;     // empty lines before the heading (whole ones)
  QString nota1, nota2;          // the periodic settlement's two note lines
  bool anteprima = false;
};

// The lines of the settlement `l` as printed, one text per line.
QStringList righe_liquidazione(const Liquidazione& l, const OpzioniLiquidazione& o,
                               const OpzioniStampaLiquidazione& s);

// A whole settlement run: refuses, reading and printing nothing, the
// ventilation without a takings amount above 0 ("Non è stato inserito
// l'importo", style 48, "Errore"); otherwise reads the period's archives
// (the VAT table and the balances reported at the periodic or the annual
// positions); a period that cannot be read whole (each failure told where it
// happened) prints nothing, says "Stampa interrotta: ..." (style 48,
// "Errore") and gives nothing. Otherwise it
// shows each warning of the computation (style 48, "Attenzione"),
// prints the lines on `sup` through the report opening and ends the
// document. Writes nothing: the window then calls concludi_report() and
// stores a definitive result only when the report went to the printer. The
// settlement, or nothing when refused or cut short (a settlement given was
// read whole: `completi` true).
struct EsitoLiquidazione {
  Liquidazione liquidazione;
  bool completi = true;
};
std::optional<EsitoLiquidazione> esegui_liquidazione(const PeriodoIva& p, const OpzioniLiquidazione& o,
                                                     const OpzioniStampaLiquidazione& s, stampa::Superficie& sup);

}  // namespace iva
}  // namespace tarvo
