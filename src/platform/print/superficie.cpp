/*
 * Composes reports into an in-memory document of pages, each a list of drawing steps in
 * millimetres, and passes it to a printer destination. Text goes from stampa_riga, which splits
 * and wraps it, to metti_riga, which places one line at y_ and turns the page when the bottom is
 * reached; shapes, images and boxed text are added to the current page where the caller puts them.
 * A closing page is either packed and held for the preview or sent to dest_ and emptied. Margins,
 * orientation, paper and preview choice must be set before inizio_documento, which copies them.
 * The report helpers keep that order, and paragrafi_rtf reduces RTF to plain paragraphs for the
 * same line path.
 */
#include "platform/print/superficie.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>
#include <vector>

#include "platform/base/testo.h"
#include "platform/print/destinazioni.h"

namespace tarvo::stampa {

Superficie::Superficie() {
  corrente_.nome = carattere_effettivo(QStringLiteral("Courier New"));
  corrente_.dimensione = 10;
}

Superficie::~Superficie() = default;

void Superficie::margine_sinistro(const QString& misura) { misura_mm(misura, margine_sx_); }
void Superficie::margine_alto(const QString& misura) { misura_mm(misura, margine_alto_); }
void Superficie::orientamento(int valore) { orientamento_ = valore == 1 ? 1 : 0; }
void Superficie::anteprima(bool attiva) { anteprima_scelta_ = attiva; }

void Superficie::formato_carta(double larghezza_mm, double altezza_mm, double destro_mm, double basso_mm) {
  // One bad value rejects the whole format, so paper and margins never mix two requests. Zero is a
  // valid margin but not a valid paper size.
  if (larghezza_mm <= 0 || altezza_mm <= 0 || destro_mm < 0 || basso_mm < 0) return;
  carta_larghezza_ = larghezza_mm;
  carta_altezza_ = altezza_mm;
  prossimo_dx_ = destro_mm;
  prossimo_basso_ = basso_mm;
}

void Superficie::inizio_documento() {
  if (aperto_ && dest_) (void)dest_->fine();  // a document left open is given up for the new one
  dest_.reset();
  doc_ = Documento{};
  doc_.orientamento = orientamento_;
  doc_.larghezza_mm = carta_larghezza_;
  doc_.altezza_mm = carta_altezza_;
  // The paper is given upright, so landscape swaps the sides: A4 becomes 297 wide and 210 high.
  // The right and bottom margins are not swapped; they belong to the sheet as turned.
  if (orientamento_ == 1) std::swap(doc_.larghezza_mm, doc_.altezza_mm);
  // The prossimo_ values wait for the next start, so a formato_carta call made while a document is
  // open cannot move the limits of the pages being composed.
  margine_dx_ = prossimo_dx_;
  margine_basso_ = prossimo_basso_;
  carta_larghezza_ = 210;
  carta_altezza_ = 297;
  prossimo_dx_ = prossimo_basso_ = 10;
  // The new document has an empty font table, so the old index means nothing in it. The measured
  // metrics stay valid and are not taken again.
  indice_font_ = -1;
  documento_in_anteprima_ = anteprima_scelta_;
  anteprima_scelta_ = false;
  errore_ = false;
  aperto_ = true;
  ++numero_documento_;
  if (!documento_in_anteprima_) {
    dest_ = apri_stampante();
    // After a failed start dest_ stays null, which makes chiudi_pagina and fine_documento skip the
    // printer while composition goes on.
    if (!dest_ || !dest_->inizio(doc_)) {
      errore_ = true;
      dest_.reset();
    }
  }
  apri_pagina();
  Q_EMIT pagine_cambiate(numero_pagine());
}

void Superficie::fine_documento() {
  if (!aperto_) return;
  // The last page must be closed while dest_ is still there, or it would not reach the job that
  // fine() ends.
  chiudi_pagina();
  if (dest_ && !dest_->fine()) errore_ = true;
  dest_.reset();
  aperto_ = false;
  Q_EMIT pagine_cambiate(numero_pagine());
}

// The drawing methods call this first because they append to doc_.pagine.back(), which needs an
// open page. After fine_documento it starts a new document, so the held one is replaced.
void Superficie::assicura_documento() {
  if (!aperto_) inizio_documento();
}

void Superficie::apri_pagina() {
  Pagina p;
  p.margine_sinistro_mm = margine_sx_;
  p.margine_alto_mm = margine_alto_;
  doc_.pagine.push_back(std::move(p));
  y_ = margine_alto_;
  riga_ = 0;
}

void Superficie::chiudi_pagina() {
  if (doc_.pagine.empty()) return;
  if (documento_in_anteprima_) {
    // Held for the preview: packed, and unpacked again only to be drawn.
    compatta_pagina(doc_.pagine.back());
    return;
  }
  // Without preview the page is at the printer now: only its place is kept.
  auto& p = doc_.pagine.back();
  if (dest_ && !dest_->pagina(doc_, p)) errore_ = true;
  // The emptied page stays in the list so that numero_pagine() keeps counting it; shrink_to_fit
  // asks for the memory back, which clearing alone may keep.
  p.passi = {};
  p.passi.shrink_to_fit();
}

void Superficie::nuova_pagina() {
  assicura_documento();
  volta_pagina();
}

// Needs an open document. The new page exists before the signals go out: with 3 pages after the
// turn, pagina_chiusa reports 2 complete ones.
void Superficie::volta_pagina() {
  chiudi_pagina();
  apri_pagina();
  Q_EMIT pagine_cambiate(numero_pagine());
  if (documento_in_anteprima_) Q_EMIT pagina_chiusa(numero_pagine() - 1);
}

// Uses a destination of its own and leaves dest_ and errore_ alone. When no destination opens, the
// result is false and `errore` stays empty.
bool Superficie::stampa_documento(QPrinter* scelta, QString* errore) const {
  if (errore) errore->clear();
  auto dest = apri_stampante(scelta);
  if (!dest) return false;
  if (invia_documento(doc_, *dest)) return true;
  if (errore) *errore = dest->errore();
  return false;
}

void Superficie::carattere(const QString& nome) {
  // Compares the name after the fallback, so asking again for a font that resolves to the same one
  // keeps the metrics.
  const QString eff = carattere_effettivo(nome);
  if (eff == corrente_.nome) return;
  corrente_.nome = eff;
  metriche_valide_ = false;
}

void Superficie::dimensione(double punti) {
  if (punti <= 0 || punti == corrente_.dimensione) return;
  corrente_.dimensione = punti;
  metriche_valide_ = false;
}

void Superficie::grassetto(bool attivo) {
  if (attivo == corrente_.grassetto) return;
  corrente_.grassetto = attivo;
  metriche_valide_ = false;
}

void Superficie::corsivo(bool attivo) {
  if (attivo == corrente_.corsivo) return;
  corrente_.corsivo = attivo;
  metriche_valide_ = false;
}

void Superficie::sottolineato(bool attivo) {
  if (attivo == corrente_.sottolineato) return;
  corrente_.sottolineato = attivo;
  metriche_valide_ = false;
}

void Superficie::colore_testo(const QColor& colore) { colore_ = colore; }

// Two caches in turn: the metrics depend on the font alone, the index also on the document. A font
// change renews both, a new document only the index, which is looked up at first use.
int Superficie::font_corrente() {
  if (!metriche_valide_) {
    misura_carattere(corrente_);
    metriche_valide_ = true;
    indice_font_ = -1;
  }
  if (indice_font_ < 0) indice_font_ = doc_.indice_carattere(corrente_);
  return indice_font_;
}

double Superficie::larghezza_utile_mm() const {
  // Never below 1 mm, even when the margins exceed the sheet. A4 with the default margins gives
  // 210 - 20 - 10 = 180.
  return std::max(1.0, doc_.larghezza_mm - margine_sx_ - margine_dx_);
}

double Superficie::fondo_mm() const { return doc_.altezza_mm - margine_basso_; }

void Superficie::metti_riga(const QString& testo) {
  const int f = font_corrente();
  const double h = doc_.caratteri[f].interlinea_mm;
  // A line that would cross the bottom goes to a new page, unless the page
  // has no line yet (then no page could hold it).
  if (y_ + h > fondo_mm() + 1e-6 && riga_ > 0) volta_pagina();
  Passo s;
  s.tipo = TipoPasso::Testo;
  s.area = QRectF(margine_sx_, y_, larghezza_utile_mm(), h);
  s.testo = testo;
  s.carattere = f;
  s.riga = riga_;
  s.colore = colore_;
  doc_.pagine.back().passi.push_back(std::move(s));
  y_ += h;
  ++riga_;
}

void Superficie::stampa_riga(const QString& testo) {
  assicura_documento();
  const int f = font_corrente();
  const Carattere c = doc_.caratteri[f];
  const double utile = larghezza_utile_mm() + 1e-6;
  QString t = testo;
  // The pair goes first; otherwise each "\r\n" would become two breaks and add an empty line.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Empty parts are kept: an empty text gives one empty paragraph, and so one empty line.
  const QStringList paragrafi = t.split(QLatin1Char('\n'));
  for (QString resto : paragrafi) {
    bool spezzata = false;
    // Word wrap: a line wider than the page goes on in the lines below,
    // broken at the last blank that fits, or inside the word when none does.
    while (!entra_in_larghezza(c, resto, utile)) {
      // Binary search for the longest prefix that fits. It starts at 1, so even a character wider
      // than the page is placed and the loop advances. The midpoint rounds up: with lo 3 and hi 4,
      // rounding down would try 3 forever.
      qsizetype lo = 1, hi = resto.size() - 1;
      while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (larghezza_testo_mm(c, resto.left(mid)) <= utile) lo = mid;
        else hi = mid - 1;
      }
      qsizetype taglio = lo;
      // The search includes the character just after the prefix: in "uno due tre" with lo 7, the
      // blank at 7 keeps "uno due" whole; with lo 6, the cut falls at 3. A blank at 0 is refused
      // because it would cut nothing off.
      const qsizetype blank = resto.lastIndexOf(QLatin1Char(' '), lo);
      if (blank > 0) taglio = blank;
      QString parte = resto.left(taglio);
      while (parte.endsWith(QLatin1Char(' '))) parte.chop(1);
      metti_riga(parte);
      spezzata = true;
      resto = resto.mid(taglio);
      if (blank > 0)
        while (resto.startsWith(QLatin1Char(' '))) resto.remove(0, 1);
      if (resto.isEmpty()) break;
    }
    // An empty remainder after wrapping prints no extra line, while a paragraph that was empty
    // from the start still prints its own.
    if (!spezzata || !resto.isEmpty()) metti_riga(resto);
  }
}

void Superficie::testo_rtf(const QString& rtf) {
  for (const QString& p : paragrafi_rtf(rtf)) stampa_riga(p);
}

void Superficie::penna(const QColor& colore, double spessore_mm, int stile) {
  colore_penna_ = colore;
  spessore_penna_ = spessore_mm;
  stile_penna_ = stile;
}

void Superficie::linea(QPointF da, QPointF a) {
  assicura_documento();
  Passo s;
  s.tipo = TipoPasso::Linea;
  // The rectangle only carries the two end points. Its width or height may be negative and must
  // not be normalised, or a slanted line could change direction.
  s.area = QRectF(da, a);
  s.colore = colore_penna_;
  s.spessore_mm = spessore_penna_;
  s.stile_penna = stile_penna_;
  doc_.pagine.back().passi.push_back(std::move(s));
}

void Superficie::riquadro(const QRectF& area, const QColor& sfondo) {
  assicura_documento();
  Passo s;
  s.tipo = TipoPasso::Riquadro;
  s.area = area;
  s.colore = colore_penna_;
  s.sfondo = sfondo;
  s.spessore_mm = spessore_penna_;
  s.stile_penna = stile_penna_;
  doc_.pagine.back().passi.push_back(std::move(s));
}

void Superficie::testo_in(const QRectF& area, const QString& testo, int allineamento) {
  assicura_documento();
  Passo s;
  s.tipo = TipoPasso::Testo;
  s.area = area;
  s.testo = testo;
  // Asked for after assicura_documento, since the index refers to the font table of the open
  // document. The text takes no part in line counting and does not move y_.
  s.carattere = font_corrente();
  s.allineamento = allineamento;
  s.colore = colore_;
  doc_.pagine.back().passi.push_back(std::move(s));
}

void Superficie::immagine(const QRectF& area, const QString& percorso) {
  assicura_documento();
  Passo s;
  s.tipo = TipoPasso::Immagine;
  s.area = area;
  // For an image step the text field carries the file path.
  s.testo = percorso;
  doc_.pagine.back().passi.push_back(std::move(s));
}

// Not checked against the page: a position past the bottom makes the next line turn the page,
// provided the page already has a line.
void Superficie::posizione_y(double mm) { y_ = mm; }

namespace {

// The mouse pointer is one setting, as the message box treats it: the
// hourglass is put on once however many times it is asked for, and the
// normal pointer takes every override away.
void clessidra() {
  if (!qGuiApp) return;
  const QCursor* c = QGuiApplication::overrideCursor();
  if (!c || c->shape() != Qt::WaitCursor) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void puntatore_normale() {
  if (!qGuiApp) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

void avvia_report(Superficie& s, bool anteprima, int orientamento) {
  clessidra();
  const ImpostazioniReport& imp = impostazioni_report;
  s.margine_sinistro(QString::number(imp.margine_sinistro) + QStringLiteral("mm"));
  s.margine_alto(QString::number(imp.margine_alto) + QStringLiteral("mm"));
  s.orientamento(orientamento);
  s.anteprima(anteprima);
  // Must follow the four settings above: the start takes orientation and preview, and the first
  // page copies both margins.
  s.inizio_documento();
  s.carattere(imp.carattere);
  s.dimensione(static_cast<float>(imp.dimensione));
}

void applica_formato_pagina(Superficie& s, const FormatoFoglio& f) {
  // Fixed notation with a decimal point, so 12.5 becomes "12.50mm". Left and top are thus rounded
  // to hundredths, while right and bottom pass unrounded.
  const auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
  s.margine_sinistro(mm(f.sinistro));
  s.margine_alto(mm(f.alto));
  s.formato_carta(f.larghezza, f.altezza, f.destro, f.basso);
}

void chiudi_report(Superficie& s) {
  s.fine_documento();
  puntatore_normale();
}

Superficie& superficie_stampa() {
  static Superficie s;
  return s;
}

namespace {

QChar carattere_cp1252(int b) {
  const QString t = tarvo::da_cp1252(QByteArray(1, static_cast<char>(b)));
  return t.isEmpty() ? QChar() : t[0];
}

}  // namespace

// One pass over the text with a stack of group states. Text gathers in `corrente` and moves to
// `out` at each paragraph end, so two \par in a row give an empty paragraph.
QStringList paragrafi_rtf(const QString& rtf) {
  QStringList out;
  QString corrente;
  struct Stato {
    bool salta = false;
    int uc = 1;
  };
  std::vector<Stato> pila{Stato{}};
  int da_saltare = 0;  // fallback characters after \uN
  const qsizetype n = rtf.size();
  auto emetti = [&](QChar ch) {
    if (da_saltare > 0) {
      --da_saltare;
      return;
    }
    if (!pila.back().salta) corrente.append(ch);
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ch = rtf[i];
    if (ch == QLatin1Char('{')) {
      pila.push_back(pila.back());
      continue;
    }
    if (ch == QLatin1Char('}')) {
      // The base state is never popped, so a stray closing brace cannot leave pila.back() without
      // an element.
      if (pila.size() > 1) pila.pop_back();
      continue;
    }
    if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) continue;
    if (ch != QLatin1Char('\\')) {
      emetti(ch);
      continue;
    }
    if (++i >= n) break;
    const QChar c = rtf[i];
    if (c == QLatin1Char('\'')) {
      bool ok = false;
      const int b = rtf.mid(i + 1, 2).toInt(&ok, 16);
      // Steps over both digits even when they are not hexadecimal; the loop's own increment then
      // passes the last one. "\'e8" gives the byte 0xE8.
      i += 2;
      if (ok) emetti(carattere_cp1252(b));
      continue;
    }
    if (c == QLatin1Char('*')) {
      pila.back().salta = true;
      continue;
    }
    if (c == QLatin1Char('~')) { emetti(QChar(0x00A0)); continue; }
    if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
      emetti(c);
      continue;
    }
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {  // "\<newline>" is \par
      if (!pila.back().salta) { out.append(corrente); corrente.clear(); }
      continue;
    }
    if (!c.isLetter()) continue;  // other control symbols (\-, \_, \|, \:)
    qsizetype j = i;
    while (j < n && rtf[j].isLetter()) ++j;
    const QString parola = rtf.mid(i, j - i);
    qsizetype k = j;
    if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) {
      ++k;
      while (k < n && rtf[k].isDigit()) ++k;
    }
    const QString param = rtf.mid(j, k - j);
    if (k < n && rtf[k] == QLatin1Char(' ')) ++k;
    i = k - 1;
    static const QStringList destinazioni_saltate = {
        QStringLiteral("fonttbl"), QStringLiteral("colortbl"), QStringLiteral("stylesheet"),
        QStringLiteral("info"),    QStringLiteral("pict"),     QStringLiteral("header"),
        QStringLiteral("footer"),  QStringLiteral("listtable"), QStringLiteral("listoverridetable")};
    if (destinazioni_saltate.contains(parola)) {
      pila.back().salta = true;
    } else if (parola == QLatin1String("par") || parola == QLatin1String("line")) {
      if (!pila.back().salta) { out.append(corrente); corrente.clear(); }
    } else if (parola == QLatin1String("tab")) {
      emetti(QLatin1Char('\t'));
    } else if (parola == QLatin1String("uc")) {
      pila.back().uc = param.toInt();
    } else if (parola == QLatin1String("u")) {
      int v = param.toInt();
      // Values above 32767 are written as negative 16-bit numbers: -3913 stands for 61623.
      if (v < 0) v += 65536;
      emetti(QChar(static_cast<char16_t>(v)));
      da_saltare = pila.back().uc;
    }
  }
  // Keeps a last paragraph that has no closing \par; a text that ends with \par gets no extra
  // empty one.
  if (!corrente.isEmpty()) out.append(corrente);
  return out;
}

}  // namespace tarvo::stampa
