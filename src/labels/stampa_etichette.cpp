/*
 * Lays labels out on a print surface, in millimetres, with their text and either a picture or an
 * EAN-13 code. Each public composer creates a Disegnatore, which measures font and picture once,
 * then opens the document, draws cells and closes it. Bar codes are encoded by libzint, normalised
 * to 95 modules and cached by code. Their digits need another font, so they are gathered while
 * drawing and written just before the page ends; chiudi_pagina must therefore come before each new
 * page and before the end of the document.
 */
#include "labels/stampa_etichette.h"

#include <zint.h>

#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/print/superficie.h"

namespace tarvo::etichette {

namespace {

double mm_da_twip(double twip) { return twip / TWIP_PER_MM; }

// The bars and digits of a code in modules: x from the start of the first
// guard bar (95 modules to the end of the last one).
struct BarreEan {
  struct Barra {
    double x, larghezza;
    bool guardia;
  };
  struct Cifre {
    double centro, larghezza;
    QString testo;
  };
  std::vector<Barra> barre;
  std::vector<Cifre> cifre;
  bool valido = false;
};

// Encodes with libzint, then rescales its vector output so that the bars span 0 to 95, whatever
// units the library used. An early return leaves `valido` false, which callers take as nothing to
// draw.
BarreEan barre_ean(const QString& codice) {
  BarreEan b;
  // The deleter frees the symbol on every return path.
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) return b;
  z->symbology = BARCODE_EANX;
  z->show_hrt = 1;
  z->guard_descent = 0;
  const QByteArray dati = codice.left(12).toLatin1();
  // The thirteenth digit is dropped above and libzint works out its own, so a wrong one must be
  // refused here or the bars would differ from the code given.
  if (codice.size() == 13 && stato_codice_barre(codice) < 0) return b;
  // Results below ZINT_ERROR are warnings at most, and the symbol is still usable.
  if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(dati.constData()), dati.size()) >= ZINT_ERROR)
    return b;
  if (ZBarcode_Buffer_Vector(z.get(), 0) >= ZINT_ERROR || !z->vector) return b;
  double min_x = 1e9, max_x = -1e9;
  for (auto* r = z->vector->rectangles; r; r = r->next) {
    // The second loop must use this same colour filter, or the bars drawn would not match the
    // extent measured here.
    if (r->colour != -1 && r->colour != 7) continue;
    min_x = std::min<double>(min_x, r->x);
    max_x = std::max<double>(max_x, r->x + r->width);
  }
  if (max_x <= min_x) return b;
  // Bars 190 units wide give a scale of 0.5.
  const double scala = 95.0 / (max_x - min_x);
  for (auto* r = z->vector->rectangles; r; r = r->next) {
    if (r->colour != -1 && r->colour != 7) continue;
    const double x = (r->x - min_x) * scala, w = r->width * scala;
    const double c = x + w / 2;
    // An EAN-13 is 3 guard modules, 42 of digits, 5 of centre guard, 42 of digits and 3 of guard.
    // Testing a bar's centre instead of its edges keeps rounding from misplacing it: the centre
    // guard's bars lie at about 46.5 and 48.5.
    b.barre.push_back({x, w, c < 3 || (c > 45 && c < 50) || c > 92});
  }
  for (auto* t = z->vector->strings; t; t = t->next) {
    const QString testo = QString::fromLatin1(reinterpret_cast<const char*>(t->text), t->length).trimmed();
    if (testo.isEmpty()) continue;
    // Without a width from the library, 7 modules a digit are assumed, the width of one encoded
    // digit: six digits take 42.
    double larghezza = t->width > 0 ? t->width * scala : 7.0 * testo.size();
    double centro = (t->x - min_x) * scala;
    // The x of a left- or right-aligned text is its edge, so half the width moves it to the
    // centre: a left-aligned group at 3 and 42 wide is centred on 24.
    if (t->halign == 1) centro += larghezza / 2;
    if (t->halign == 2) centro -= larghezza / 2;
    b.cifre.push_back({centro, larghezza, testo});
  }
  b.valido = true;
  return b;
}

// The digits under the bars, in the font of their own.
struct CifreDaScrivere {
  double punti;
  QRectF area;
  QString testo;
};

// Writes the digits gathered, switching the font once for each size and back.
void scrivi_cifre(stampa::Superficie& s, std::vector<CifreDaScrivere>& cifre) {
  if (cifre.empty()) return;
  // The label font is saved here and put back below, because the texts of the next page rely on
  // it.
  const QString carattere = s.carattere();
  const double dimensione = s.dimensione();
  const bool gr = s.grassetto(), co = s.corsivo(), so = s.sottolineato();
  s.carattere(QStringLiteral("Arial"));
  s.grassetto(false);
  s.corsivo(false);
  s.sottolineato(false);
  // Digits of one size end up next to each other; the stable sort keeps their drawing order within
  // a size.
  std::stable_sort(cifre.begin(), cifre.end(),
                   [](const CifreDaScrivere& a, const CifreDaScrivere& b) { return a.punti < b.punti; });
  for (const auto& c : cifre) {
    s.dimensione(c.punti);
    s.testo_in(c.area, c.testo, 1);
  }
  s.carattere(carattere);
  s.dimensione(dimensione);
  s.grassetto(gr);
  s.corsivo(co);
  s.sottolineato(so);
  // Emptied so that the next page does not write these digits again.
  cifre.clear();
}

// Draws the code; its digits go to `cifre`, written by scrivi_cifre.
void disegna_barre(stampa::Superficie& s, const QRectF& area, const BarreEan& b, const OpzioniCodiceBarre& o,
                   std::vector<CifreDaScrivere>& cifre) {
  s.penna(Qt::white, 0.001, 0);
  s.riquadro(area, Qt::white);
  const QRectF dentro = area.adjusted(mm_da_twip(o.bordo_orizzontale), mm_da_twip(o.bordo_verticale),
                                      -mm_da_twip(o.bordo_orizzontale), -mm_da_twip(o.bordo_verticale));
  // When the borders use up the whole area, only its white background remains.
  if (dentro.width() <= 0 || dentro.height() <= 0) return;
  // The span starts as the bars alone and grows to take in digits that stick out. A first digit
  // centred on -5 and 7 wide moves `da` to -8.5, so the width is shared among 103.5 modules and
  // nothing crosses the border.
  double da = 0, a = 95;
  if (o.mostra_numero)
    for (const auto& c : b.cifre) {
      da = std::min(da, c.centro - c.larghezza / 2);
      a = std::max(a, c.centro + c.larghezza / 2);
    }
  const double modulo = dentro.width() / (a - da);
  auto x_mm = [&](double x) { return dentro.left() + (x - da) * modulo; };
  const double tacca = mm_da_twip(o.tacca);
  // Digits take 22% of the height. With 20 mm inside and a 1 mm notch, the band is 4.4 mm, normal
  // bars 15.6 and guards 16.6; without digits, bars are 19 and guards 20.
  const double fascia = o.mostra_numero ? dentro.height() * 0.22 : 0;
  const double alte = o.mostra_numero ? dentro.height() - fascia : std::max(0.0, dentro.height() - tacca);
  const double guardie = std::min(dentro.height(), alte + tacca);
  s.penna(Qt::black, 0.001, 0);
  for (const auto& barra : b.barre)
    s.riquadro(QRectF(x_mm(barra.x), dentro.top(), barra.larghezza * modulo, barra.guardia ? guardie : alte),
               Qt::black);
  if (o.mostra_numero && fascia > 0) {
    // Band height in points, reduced to 85% and rounded to the half point: 4.4 mm is 12.47 points,
    // then 10.6, then 10.5. It never goes below 1.
    const double punti = std::max(1.0, std::round(fascia / 25.4 * 72 * 0.85 * 2) / 2);
    for (const auto& c : b.cifre)
      cifre.push_back({punti,
                       QRectF(x_mm(c.centro - c.larghezza / 2), dentro.top() + alte, c.larghezza * modulo, fascia),
                       c.testo});
  }
}

// What stays the same over a run: fonts measured, the picture's size, the
// bar codes already read from libzint.
class Disegnatore {
 public:
  // Keeps references to the surface and the job, so both must outlive this object. The font is
  // measured here once, since ritagliato relies on its widths and line height for each label.
  Disegnatore(stampa::Superficie& s, const LavoroEtichette& l) : s_(s), l_(l), g_(geometria_foglio(l.imp)) {
    font_.nome = stampa::carattere_effettivo(l.imp.carattere.nome);
    font_.dimensione = l.imp.carattere.dimensione > 0 ? l.imp.carattere.dimensione : 10;
    font_.grassetto = l.imp.carattere.grassetto;
    font_.corsivo = l.imp.carattere.corsivo;
    font_.sottolineato = l.imp.carattere.sottolineato;
    stampa::misura_carattere(font_);
    if (l.immagine && !l.imp.immagine.isEmpty()) {
      QImageReader lettore(l.imp.immagine);
      const QImage img = lettore.read();
      // A picture that cannot be read leaves immagine_ empty, and etichetta then turns to the bar
      // code if there is one.
      if (!img.isNull()) {
        // A picture without a stated resolution is taken at 3780 dots a metre, about 96 per inch:
        // 378 pixels make 100 mm.
        const double dpm_x = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780;
        const double dpm_y = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780;
        immagine_ = QSizeF(img.width() * 1000.0 / dpm_x, img.height() * 1000.0 / dpm_y);
      }
    }
  }

  const GeometriaFoglio& geometria() const { return g_; }
  // Before the page closes: the digits of its bar codes.
  void chiudi_pagina() { scrivi_cifre(s_, cifre_); }

  // Paper, orientation and margins are set before the document starts; the label font is chosen
  // once it is open.
  void apri(bool anteprima) {
    s_.anteprima(anteprima);
    s_.orientamento(0);
    s_.formato_carta(l_.larghezza_carta_mm, mm_da_twip(g_.altezza_carta), 0, 0);
    s_.margine_sinistro(QString::number(mm_da_twip(g_.margine_sinistro), 'f', 4) + QStringLiteral("mm"));
    s_.margine_alto(QString::number(mm_da_twip(g_.margine_alto), 'f', 4) + QStringLiteral("mm"));
    s_.inizio_documento();
    s_.carattere(l_.imp.carattere.nome);
    s_.dimensione(font_.dimensione);
    s_.grassetto(font_.grassetto);
    s_.corsivo(font_.corsivo);
    s_.sottolineato(font_.sottolineato);
  }

  // Rows and columns count from 1. With no left margin and labels 70 mm wide, column 3 starts at
  // 140 mm.
  QRectF cella(int riga, int colonna) const {
    return QRectF(mm_da_twip(g_.margine_sinistro + (colonna - 1) * g_.larghezza_etichetta),
                  mm_da_twip(g_.margine_alto + (riga - 1) * g_.altezza_etichetta),
                  mm_da_twip(g_.larghezza_etichetta), mm_da_twip(g_.altezza_etichetta));
  }

  // The text is drawn first, so a picture or bar code lies over it where they overlap. A usable
  // picture takes precedence over the code.
  void etichetta(const QRectF& c, const Etichetta& e) {
    testo(c, e.testo_etichetta);
    if (l_.immagine && !immagine_.isEmpty()) {
      s_.immagine(piazza(c, ridotta(immagine_, c.size()), l_.imp.allineamento_immagine), l_.imp.immagine);
    } else if (l_.codice_barre && !e.barre_etichetta.isEmpty()) {
      auto trovato = barre_.find(e.barre_etichetta);
      // Failed encodings are cached too, so a bad code repeated over many labels is tried once.
      if (trovato == barre_.end()) trovato = barre_.insert(e.barre_etichetta, barre_ean(e.barre_etichetta));
      if (trovato->valido) {
        const QSizeF d(mm_da_twip(l_.opzioni.larghezza), mm_da_twip(l_.opzioni.altezza));
        disegna_barre(s_, piazza(c, ridotta(d, c.size()), l_.allineamento_codice), *trovato, l_.opzioni, cifre_);
      }
    }
  }

 private:
  // Shrinks but never enlarges: 100 x 50 mm in a 70 x 40 cell becomes 70 x 35, with its
  // proportions kept.
  static QSizeF ridotta(QSizeF d, QSizeF spazio) {
    if (d.width() <= spazio.width() && d.height() <= spazio.height()) return d;
    return d.scaled(spazio, Qt::KeepAspectRatio);
  }

  // The lines that fit the cell, each cut to its width.
  QString ritagliato(const QString& testo, double larghezza, double altezza) {
    // The null characters keep text and sizes apart in the key, so that digits ending the text
    // cannot run into the width.
    const QString chiave = testo + QChar(0) + QString::number(larghezza) + QChar(0) + QString::number(altezza);
    auto trovato = ritagli_.find(chiave);
    if (trovato != ritagli_.end()) return *trovato;
    QStringList righe = testo.split(QLatin1Char('\r'));
    // A 37 mm cell with 4.5 mm lines holds 8. The tiny addition saves the last line when an exact
    // multiple comes out just under a whole number.
    const int entrano = font_.interlinea_mm > 0 ? static_cast<int>(std::floor(altezza / font_.interlinea_mm + 1e-9)) : 0;
    if (righe.size() > entrano) righe = righe.mid(0, std::max(0, entrano));
    for (QString& r : righe) {
      if (stampa::entra_in_larghezza(font_, r, larghezza)) continue;
      int basso = 0, alto = static_cast<int>(r.size());
      while (basso < alto) {
        // Binary search for the longest beginning that fits. Rounding up is needed: with basso = 3
        // and alto = 4, rounding down would give 3 again and the loop would not end.
        const int medio = (basso + alto + 1) / 2;
        if (stampa::larghezza_testo_mm(font_, r.left(medio)) <= larghezza)
          basso = medio;
        else
          alto = medio - 1;
      }
      r.truncate(basso);
    }
    const QString risultato = righe.join(QLatin1Char('\n'));
    // The cap bounds memory when every label differs; later texts are still cut, just not
    // remembered.
    if (ritagli_.size() < 4096) ritagli_.insert(chiave, risultato);
    return risultato;
  }

  void testo(const QRectF& c, const QString& t) {
    const QString righe = ritagliato(t, c.width(), c.height());
    if (righe.isEmpty() && !t.contains(QLatin1Char('\r'))) return;
    const double alto = (righe.count(QLatin1Char('\n')) + 1) * font_.interlinea_mm;
    // The block takes the full cell width, so piazza affects only its height position; left,
    // centre or right is left to the alignment passed to testo_in.
    const QRectF blocco = piazza(c, QSizeF(c.width(), std::min(alto, c.height())), l_.imp.allineamento_testo);
    s_.testo_in(blocco, righe, l_.imp.allineamento_testo % 3);
  }

  stampa::Superficie& s_;
  const LavoroEtichette& l_;
  GeometriaFoglio g_;
  stampa::Carattere font_;
  QSizeF immagine_;
  QHash<QString, BarreEan> barre_;
  QHash<QString, QString> ritagli_;
  std::vector<CifreDaScrivere> cifre_;
};

}  // namespace

// A quarter on each side leaves at least half for the bars: 100 gives 25. Heights under 4 would
// divide to 0 and are raised to 1.
int limite_bordo_verticale(int altezza) { return std::max(1, altezza / 4); }
int limite_bordo_orizzontale(int larghezza) { return std::max(1, larghezza / 4); }

// Draws one code outside a label run, so its digits are written at once instead of waiting for the
// page end. An invalid code returns before the surface is touched.
bool disegna_ean13(stampa::Superficie& s, const QRectF& area, const QString& codice, const OpzioniCodiceBarre& o) {
  const BarreEan b = barre_ean(codice);
  if (!b.valido) return false;
  std::vector<CifreDaScrivere> cifre;
  disegna_barre(s, area, b, o, cifre);
  scrivi_cifre(s, cifre);
  return true;
}

QString testo_digitato(const std::array<QString, 5>& righe) {
  QStringList l(righe.begin(), righe.end());
  // Empty lines are kept, so that each typed line holds its place; ritagliato splits at the same
  // character.
  return l.join(QLatin1Char('\r'));
}

QRectF piazza(const QRectF& cella, QSizeF d, int codice) {
  // Codes 0 to 2 are top, 3 to 5 bottom and 6 to 8 middle, each running left, centre, right;
  // others count as top left. Code 7 puts a 50 x 20 block in a 70 x 37 cell 10 mm in and 8.5 mm
  // down.
  if (codice < 0 || codice > 8) codice = 0;
  const int orizzontale = codice % 3;
  double x = cella.left();
  if (orizzontale == 1) x += (cella.width() - d.width()) / 2;
  if (orizzontale == 2) x += cella.width() - d.width();
  double y = cella.top();
  if (codice >= 3 && codice <= 5) y += cella.height() - d.height();
  if (codice >= 6) y += (cella.height() - d.height()) / 2;
  return QRectF(QPointF(x, y), d);
}

void componi_etichette(stampa::Superficie& s, const LavoroEtichette& l, const std::vector<Etichetta>& etichette,
                       bool anteprima) {
  Disegnatore d(s, l);
  d.apri(anteprima);
  const GeometriaFoglio& g = d.geometria();
  // Without cells no label is drawn, but the document is still opened and closed.
  const int numero_etichette = g.per_foglio() > 0 ? static_cast<int>(etichette.size()) : 0;
  int foglio = 1;
  for (int n = 0; n < numero_etichette; ++n) {
    const PosizioneEtichetta p = posizione_etichetta(n, g);
    if (p.foglio != foglio) {
      // The pending digits belong to the page being left, so they go out before the new one
      // starts.
      d.chiudi_pagina();
      s.nuova_pagina();
      foglio = p.foglio;
    }
    d.etichetta(d.cella(p.riga, p.colonna), etichette[n]);
  }
  d.chiudi_pagina();
  s.fine_documento();
}

void stampa_etichetta_singola(stampa::Superficie& s, const LavoroEtichette& l, const Etichetta& e, int riga,
                               int colonna, bool anteprima) {
  Disegnatore d(s, l);
  d.apri(anteprima);
  const GeometriaFoglio& g = d.geometria();
  // A position outside the grid draws nothing, and the document still ends normally.
  if (riga >= 1 && riga <= g.righe && colonna >= 1 && colonna <= g.colonne) d.etichetta(d.cella(riga, colonna), e);
  d.chiudi_pagina();
  s.fine_documento();
}

// Repeats one label in every cell of a single sheet, in preview mode, and outlines each cell after
// its content so that the border stays visible.
void componi_anteprima(stampa::Superficie& s, const LavoroEtichette& l, const Etichetta& e) {
  Disegnatore d(s, l);
  d.apri(true);
  const GeometriaFoglio& g = d.geometria();
  for (int r = 1; r <= g.righe; ++r)
    for (int c = 1; c <= g.colonne; ++c) {
      const QRectF cella = d.cella(r, c);
      d.etichetta(cella, e);
      s.penna(Qt::black, 0.1, 0);
      s.riquadro(cella);
    }
  d.chiudi_pagina();
  s.fine_documento();
}

}  // namespace tarvo::etichette
