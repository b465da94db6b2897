#include "platform/sheet/foglio_dati.h"

#include <algorithm>

#include "core/base/numeri.h"

namespace tarvo {

namespace {
constexpr double LARGHEZZA_STANDARD = 8.43;
}

void FoglioDati::testo(int riga, int colonna, const QString& t) {
  if (riga < 1 || colonna < 1) return;
  auto& c = celle_[{riga, colonna}];
  c.tipo = t.isEmpty() ? CellaFoglio::Tipo::Vuota : CellaFoglio::Tipo::Testo;
  c.testo = t;
  c.numero = 0;
}

void FoglioDati::numero(int riga, int colonna, double valore) {
  if (riga < 1 || colonna < 1) return;
  auto& c = celle_[{riga, colonna}];
  c.tipo = CellaFoglio::Tipo::Numero;
  c.testo.clear();
  c.numero = valore;
}

void FoglioDati::svuota(int riga, int colonna) {
  auto it = celle_.find({riga, colonna});
  if (it == celle_.end()) return;
  it->second.tipo = CellaFoglio::Tipo::Vuota;
  it->second.testo.clear();
  it->second.numero = 0;
}

QString FoglioDati::testo(int riga, int colonna) const {
  const CellaFoglio* c = cella(riga, colonna);
  if (!c) return {};
  switch (c->tipo) {
    case CellaFoglio::Tipo::Testo: return c->testo;
    case CellaFoglio::Tipo::Numero: return testo_numero_foglio(c->numero, c->formato);
    case CellaFoglio::Tipo::Vuota: break;
  }
  return {};
}

const CellaFoglio* FoglioDati::cella(int riga, int colonna) const {
  auto it = celle_.find({riga, colonna});
  return it == celle_.end() ? nullptr : &it->second;
}

void FoglioDati::seleziona(int riga1, int colonna1, int riga2, int colonna2) {
  selezione_.riga1 = std::max(1, std::min(riga1, riga2));
  selezione_.riga2 = std::max(1, std::max(riga1, riga2));
  selezione_.colonna1 = std::max(1, std::min(colonna1, colonna2));
  selezione_.colonna2 = std::max(1, std::max(colonna1, colonna2));
}

void FoglioDati::cella_attiva(int riga, int colonna) {
  attiva_ = {std::max(1, riga), std::max(1, colonna)};
  seleziona(attiva_.first, attiva_.second, attiva_.first, attiva_.second);
}

template <class F>
void FoglioDati::per_selezione(F&& f) {
  for (int r = selezione_.riga1; r <= selezione_.riga2; ++r)
    for (int c = selezione_.colonna1; c <= selezione_.colonna2; ++c) f(celle_[{r, c}], r, c);
}

void FoglioDati::formato_numero(const QString& formato) {
  per_selezione([&](CellaFoglio& c, int, int) { c.formato = formato; });
}

QString FoglioDati::formato_numero() const {
  const CellaFoglio* c = cella(selezione_.riga1, selezione_.colonna1);
  return c ? c->formato : QString();
}

void FoglioDati::bordi(int contorno, int sinistro, int destro, int alto, int basso,
                       int colore_contorno, int colore_sinistro, int colore_destro,
                       int colore_alto, int colore_basso) {
  auto metti = [](BordoCella& b, int stile, int colore) {
    if (stile >= 0) b.stile = stile;
    if (colore >= 0) b.colore = colore;
  };
  const AreaFoglio s = selezione_;
  per_selezione([&](CellaFoglio& c, int r, int k) {
    metti(c.sinistro, sinistro, colore_sinistro);
    metti(c.destro, destro, colore_destro);
    metti(c.alto, alto, colore_alto);
    metti(c.basso, basso, colore_basso);
    if (k == s.colonna1) metti(c.sinistro, contorno, colore_contorno);
    if (k == s.colonna2) metti(c.destro, contorno, colore_contorno);
    if (r == s.riga1) metti(c.alto, contorno, colore_contorno);
    if (r == s.riga2) metti(c.basso, contorno, colore_contorno);
  });
}

void FoglioDati::allineamento(int orizzontale) {
  per_selezione([&](CellaFoglio& c, int, int) { c.allineamento = orizzontale; });
}

void FoglioDati::font(const QString& nome, double dimensione, bool grassetto, bool corsivo,
                      bool sottolineato, int colore) {
  per_selezione([&](CellaFoglio& c, int, int) {
    if (!nome.isEmpty()) c.font = nome;
    if (dimensione > 0) c.dimensione = dimensione;
    c.grassetto = grassetto;
    c.corsivo = corsivo;
    c.sottolineato = sottolineato;
    if (colore >= 0) c.colore_testo = colore;
  });
}

void FoglioDati::riempimento(int colore) {
  per_selezione([&](CellaFoglio& c, int, int) { c.riempimento = colore; });
}

void FoglioDati::adatta_colonne(int riga1, int colonna1, int riga2, int colonna2, bool) {
  // Widths are kept per column, so the fitted width is the column's width for
  // every row: the default flag has nothing further to change here.
  const int r1 = std::min(riga1, riga2), r2 = std::max(riga1, riga2);
  const int c1 = std::max(1, std::min(colonna1, colonna2)), c2 = std::max(colonna1, colonna2);
  std::map<int, double> massimi;
  for (const auto& [pos, cella] : celle_) {
    const auto [r, c] = pos;
    if (r < r1 || r > r2 || c < c1 || c > c2 || cella.tipo == CellaFoglio::Tipo::Vuota) continue;
    double lunghezza = testo(r, c).size();
    if (cella.grassetto) lunghezza *= 1.1;
    if (cella.dimensione > 0) lunghezza *= cella.dimensione / dimensione_predefinita;
    massimi[c] = std::max(massimi[c], lunghezza + 1);
  }
  for (const auto& [c, l] : massimi) larghezze_[c] = l;
}

double FoglioDati::larghezza_colonna(int colonna) const {
  auto it = larghezze_.find(colonna);
  return it == larghezze_.end() ? LARGHEZZA_STANDARD : it->second;
}

void FoglioDati::larghezza_colonna(int colonna, double caratteri) {
  if (colonna >= 1 && caratteri >= 0) larghezze_[colonna] = caratteri;
}

int FoglioDati::ultima_riga() const {
  int r = 0;
  for (const auto& [pos, c] : celle_)
    if (c.tipo != CellaFoglio::Tipo::Vuota) r = std::max(r, pos.first);
  return r;
}

int FoglioDati::ultima_colonna() const {
  int k = 0;
  for (const auto& [pos, c] : celle_)
    if (c.tipo != CellaFoglio::Tipo::Vuota) k = std::max(k, pos.second);
  return k;
}

void FoglioDati::pulisci() {
  celle_.clear();
  larghezze_.clear();
  selezione_ = AreaFoglio{};
  attiva_ = {1, 1};
}

QString formato_cartella(const QString& formato) {
  QString out = formato;
  for (QChar& ch : out) {
    if (ch == QLatin1Char('.')) ch = QLatin1Char(',');
    else if (ch == QLatin1Char(',')) ch = QLatin1Char('.');
  }
  return out;
}

QString testo_numero_foglio(double valore, const QString& formato) {
  if (formato.isEmpty()) {
    QString s = QString::number(valore, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
  }
  // formatta() reads patterns with "," for thousands and "." for decimals and
  // writes with the separators of the Italian locale.
  return formatta(valore, formato_cartella(formato));
}

}  // namespace tarvo
