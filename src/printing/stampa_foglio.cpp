/*
 * Lays a sheet out as pages in millimetres and draws them on the report surface. Column and row
 * sizes are first converted to millimetres, then salti cuts each axis into page-sized runs, and
 * every pairing of a column run with a row run becomes one page. The surface must be set up and
 * its document begun before anything is measured, because the margins, the usable width and the
 * bottom edge are read back from it. Lines are counted from 1 throughout, as in the sheet.
 */
#include "printing/stampa_foglio.h"

#include <QColor>
#include <QRectF>
#include <algorithm>
#include <vector>

#include "core/base/formato_pagina.h"
#include "core/base/globali.h"
#include "platform/print/superficie.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {
namespace {

// A column of n characters is n advances of the default font's digit plus
// the cell's padding: 7 and 5 pixels at 96 per inch for Arial 10.
double mm_colonna(double caratteri) { return (caratteri * 7 + 5) * 25.4 / 96; }
// Points to millimetres at 72 points per inch: a row of 12.75 points is about 4.5 mm high.
double mm_riga(double punti) { return punti * 25.4 / 72; }

// The red byte is the lowest one: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor colore_windows(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Consecutive lines (columns or rows) that fit in `spazio` millimetres: the
// first line of each page, a line wider than the page alone on its page.
std::vector<int> salti(int ultimo, double spazio, const std::vector<double>& misure) {
  std::vector<int> inizi{1};
  double usato = 0;
  for (int i = 1; i <= ultimo; ++i) {
    const double m = misure[i];
    // Testing usato first keeps an oversized line from opening a second page when nothing has been
    // placed on the current one yet.
    if (usato > 0 && usato + m > spazio) {
      inizi.push_back(i);
      usato = 0;
    }
    usato += m;
  }
  return inizi;
}

// Draws one side of a cell. Styles of 0 or less draw nothing, 2 and 5 are thicker, and 3, 4 and 7
// change the pen style. Style 6 repeats the line displaced by scarto, which the caller points
// towards the inside of the cell.
void bordo(stampa::Superficie& s, const BordoCella& b, QPointF da, QPointF a, QPointF scarto) {
  if (b.stile <= 0) return;
  const double spessore = b.stile == 2 ? 0.5 : b.stile == 5 ? 0.7 : 0.2;
  const int stile = b.stile == 3 || b.stile == 4 || b.stile == 7 ? 2 : 0;
  s.penna(colore_windows(b.colore), spessore, stile);
  s.linea(da, a);
  if (b.stile == 6) s.linea(da + scarto, a + scarto);
}

}  // namespace

bool stampa_foglio(const FoglioDati& foglio, stampa::Superficie& s, bool anteprima) {
  const int ultima_riga = foglio.ultima_riga(), ultima_colonna = foglio.ultima_colonna();
  if (ultima_riga == 0 || ultima_colonna == 0) return false;
  const StampaFoglio& imp = foglio.stampa;
  s.margine_sinistro(QString::number(stampa_margine_sinistro) + QStringLiteral("mm"));
  s.margine_alto(QString::number(stampa_margine_alto) + QStringLiteral("mm"));
  s.orientamento(imp.verticale ? 0 : 1);
  // The paper and margins of the page format, when one was confirmed.
  if (formato_pagina_impostato()) {
    const FormatoPagina f = formato_pagina_corrente();
    stampa::applica_formato_pagina(s, {twip_a_mm(f.sinistro), twip_a_mm(f.alto), twip_a_mm(f.destro),
                                       twip_a_mm(f.basso), twip_a_mm(f.larghezza), twip_a_mm(f.altezza)});
  }
  s.anteprima(anteprima);
  s.inizio_documento();

  // One extra slot in each vector, so that sheet numbers index them directly; slot 0 stays unused.
  std::vector<double> larghezze(static_cast<size_t>(ultima_colonna) + 1), altezze(static_cast<size_t>(ultima_riga) + 1);
  for (int c = 1; c <= ultima_colonna; ++c) larghezze[c] = mm_colonna(foglio.larghezza_colonna(c));
  for (int r = 1; r <= ultima_riga; ++r) altezze[r] = mm_riga(foglio.altezza_riga(r));

  // Taken from the page just opened, since a confirmed page format may have replaced the margin
  // set above.
  const double sinistra = s.documento().pagine.back().margine_sinistro_mm;
  const double riga_testata = mm_riga(foglio.dimensione_predefinita) * 1.6;
  // Header and footer each reserve one and a half lines, and only when they have text. With a 10
  // point default font riga_testata is about 5.6 mm, so each takes about 8.5 mm from the rows.
  const double alto = s.posizione_y() + (imp.intestazione.isEmpty() ? 0 : riga_testata * 1.5);
  const double fondo = s.fondo_mm() - (imp.pie_pagina.isEmpty() ? 0 : riga_testata * 1.5);
  const std::vector<int> colonne = salti(ultima_colonna, s.larghezza_utile_mm(), larghezze);
  // The floor of 1 mm keeps the space for rows positive even when margins, header and footer use
  // up the page.
  const std::vector<int> righe = salti(ultima_riga, std::max(1.0, fondo - alto), altezze);

  bool prima = true;
  for (size_t pc = 0; pc < colonne.size(); ++pc) {
    const int c1 = colonne[pc], c2 = pc + 1 < colonne.size() ? colonne[pc + 1] - 1 : ultima_colonna;
    for (size_t pr = 0; pr < righe.size(); ++pr) {
      const int r1 = righe[pr], r2 = pr + 1 < righe.size() ? righe[pr + 1] - 1 : ultima_riga;
      if (!prima) s.nuova_pagina();
      prima = false;
      const double larghezza_pagina = s.larghezza_utile_mm();
      // The last cell drawn leaves its own font and colour on the surface, so the defaults are put
      // back before each page's header and footer.
      s.carattere(foglio.font_predefinito);
      s.dimensione(foglio.dimensione_predefinita);
      s.grassetto(false);
      s.corsivo(false);
      s.sottolineato(false);
      s.colore_testo(Qt::black);
      if (!imp.intestazione.isEmpty())
        s.testo_in(QRectF(sinistra, alto - riga_testata * 1.5, larghezza_pagina, riga_testata), imp.intestazione, 1);
      if (!imp.pie_pagina.isEmpty())
        s.testo_in(QRectF(sinistra, fondo + riga_testata * 0.5, larghezza_pagina, riga_testata), imp.pie_pagina, 1);
      // Right edge of this page's cells: the sum of its columns, cut at the usable width when a
      // single column is wider than the page.
      const double destra = std::min(sinistra + larghezza_pagina, [&] {
        double x = sinistra;
        for (int c = c1; c <= c2; ++c) x += larghezze[c];
        return x;
      }());
      double y = alto;
      for (int r = r1; r <= r2; ++r) {
        const double h = std::min(altezze[r], fondo - y);
        double x = sinistra;
        for (int c = c1; c <= c2; ++c) {
          const double w = std::min(larghezze[c], destra - x);
          const QRectF area(x, y, w, h);
          // x moves on before the skips below, so a cell left out still keeps its place in the
          // row.
          x += larghezze[c];
          if (w <= 0 || h <= 0) continue;
          // The order of drawing matters: grid, fill, borders, then text, each over the one
          // before. The grid comes before the cell lookup, so positions without a cell get it too.
          if (imp.griglia) {
            s.penna(QColor(192, 192, 192), 0.1, 0);
            s.riquadro(area);
          }
          const CellaFoglio* cella = foglio.cella(r, c);
          if (!cella) continue;
          if (cella->riempimento >= 0) {
            // The pen takes the fill's colour, so the outline covers the grid line around a filled
            // cell.
            s.penna(colore_windows(cella->riempimento), 0.1, 0);
            s.riquadro(area, colore_windows(cella->riempimento));
          }
          const double d = 0.6;  // the second line of a double border
          bordo(s, cella->sinistro, area.topLeft(), area.bottomLeft(), {d, 0});
          bordo(s, cella->destro, area.topRight(), area.bottomRight(), {-d, 0});
          bordo(s, cella->alto, area.topLeft(), area.topRight(), {0, d});
          bordo(s, cella->basso, area.bottomLeft(), area.bottomRight(), {0, -d});
          const QString testo = foglio.testo(r, c);
          if (testo.isEmpty()) continue;
          s.carattere(cella->font.isEmpty() ? foglio.font_predefinito : cella->font);
          s.dimensione(cella->dimensione > 0 ? cella->dimensione : foglio.dimensione_predefinita);
          s.grassetto(cella->grassetto);
          s.corsivo(cella->corsivo);
          s.sottolineato(cella->sottolineato);
          s.colore_testo(colore_windows(cella->colore_testo));
          // Without an alignment handled below, the cell's type decides: 0 for text, 2 for any
          // other content.
          int allineamento = cella->tipo == CellaFoglio::Tipo::Testo ? 0 : 2;
          if (cella->allineamento == 2) allineamento = 0;
          else if (cella->allineamento == 3 || cella->allineamento == 7) allineamento = 1;
          else if (cella->allineamento == 4) allineamento = 2;
          s.testo_in(area.adjusted(0.7, 0, -0.7, 0), testo, allineamento);
        }
        y += altezze[r];
      }
    }
  }
  s.fine_documento();
  return true;
}

}  // namespace tarvo
