/*
 * Holds the sheet's cells in a map ordered by row and then column, and edits, sums, moves and
 * sorts them. An entry may exist for its look alone, so code that looks for content also checks
 * for type Vuota. Sums are stored as ranges, not as text; calcola works them out on demand and
 * keeps the results in calcolati_ until the sheet changes, so a method that alters cells has to
 * call cambiato(). Formatting goes through the current selection, while sposta rebuilds the map
 * and adjusts the ranges of sums.
 */
#include "platform/sheet/foglio_dati.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <set>

#include "platform/base/numeri.h"

namespace tarvo {

namespace {
constexpr double LARGHEZZA_STANDARD = 8.43;
constexpr double ALTEZZA_STANDARD = 12.75;

bool dati_nel_foglio(int riga, int colonna) {
  return riga >= 1 && colonna >= 1 && riga <= RIGHE_FOGLIO && colonna <= COLONNE_FOGLIO;
}

// Clears the content but not the look: format, font, borders and fill stay. All content fields are
// reset, so a sum that becomes a text keeps no old ranges.
void contenuto_vuoto(CellaFoglio& c) {
  c.tipo = CellaFoglio::Tipo::Vuota;
  c.testo.clear();
  c.numero = 0;
  c.somma.clear();
}

// Column letters to a number ("AB" -> 28), 0 when not letters.
int dati_numero_colonna(QStringView lettere) {
  int n = 0;
  for (QChar ch : lettere) {
    const char16_t u = ch.toUpper().unicode();
    if (u < u'A' || u > u'Z') return 0;
    // Letters count from 1 to 26 in base 26: for "AB", A gives 1, then 1 * 26 + 2 = 28. Leaving at
    // the first value past COLONNE_FOGLIO keeps n from overflowing.
    n = n * 26 + (u - u'A' + 1);
    if (n > COLONNE_FOGLIO) return 0;
  }
  return n;
}

// "$B$2" -> (2, 2); nothing outside the sheet.
std::optional<std::pair<int, int>> dati_cella_a1(const QString& ref) {
  // At most seven digits, so toInt cannot overflow; row 0 passes the pattern and is refused by
  // dati_nel_foglio.
  static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
  const auto m = re.match(ref.trimmed());
  if (!m.hasMatch()) return std::nullopt;
  const int colonna = dati_numero_colonna(m.capturedView(1));
  const int riga = m.capturedView(2).toInt();
  if (!dati_nel_foglio(riga, colonna)) return std::nullopt;
  return std::make_pair(riga, colonna);
}

QString dati_testo_area(const AreaFoglio& a) {
  const QString primo = riferimento_cella(a.riga1, a.colonna1);
  if (a.riga1 == a.riga2 && a.colonna1 == a.colonna2) return primo;
  return primo + QLatin1Char(':') + riferimento_cella(a.riga2, a.colonna2);
}

// Numbers first, then texts, empty cells last; texts without regard to case.
int dati_confronta(const CellaFoglio* a, double va, const CellaFoglio* b, double vb) {
  auto classe = [](const CellaFoglio* c) {
    if (!c || c->tipo == CellaFoglio::Tipo::Vuota) return 2;
    return c->tipo == CellaFoglio::Tipo::Testo ? 1 : 0;
  };
  const int ca = classe(a), cb = classe(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  // The values come from the caller because a sum's result is not stored in its cell.
  if (ca == 0) return va < vb ? -1 : (vb < va ? 1 : 0);
  if (ca == 1) {
    const int n = a->testo.compare(b->testo, Qt::CaseInsensitive);
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
  }
  return 0;
}
}  // namespace

QString lettere_colonna(int colonna) {
  QString s;
  // There is no zero digit, hence the n - 1: 28 gives 27 % 26 = 1, "B", then 27 / 26 = 1 gives
  // "A", so "AB". A column below 1 gives an empty text.
  for (int n = colonna; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

QString riferimento_cella(int riga, int colonna) { return lettere_colonna(colonna) + QString::number(riga); }

// One part that is not a cell or range of this sheet refuses the whole formula. So does "SUM()",
// whose single part is empty; an accepted formula therefore has at least one range.
std::optional<std::vector<AreaFoglio>> aree_somma(const QString& formula) {
  static const QRegularExpression re(QStringLiteral("^\\s*=?\\s*(?:SUM|SOMMA)\\s*\\((.*)\\)\\s*$"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(formula);
  if (!m.hasMatch()) return std::nullopt;
  std::vector<AreaFoglio> aree;
  static const QRegularExpression separatori(QStringLiteral("[,;]"));
  for (const QString& parte : m.captured(1).split(separatori)) {
    const QStringList estremi = parte.split(QLatin1Char(':'));
    if (estremi.size() > 2) return std::nullopt;
    const auto a = dati_cella_a1(estremi.front());
    const auto b = dati_cella_a1(estremi.back());
    if (!a || !b) return std::nullopt;
    // Corners may come in either order: "B3:A1" is stored as rows 1 to 3, columns 1 to 2. The walk
    // in per_celle_somma needs them ordered.
    aree.push_back({std::min(a->first, b->first), std::min(a->second, b->second),
                    std::max(a->first, b->first), std::max(a->second, b->second)});
  }
  return aree;
}

// An empty text still leaves an entry, of type Vuota; a position outside the sheet is ignored.
void FoglioDati::testo(int riga, int colonna, const QString& t) {
  cambiato();
  if (!dati_nel_foglio(riga, colonna)) return;
  auto& c = celle_[{riga, colonna}];
  contenuto_vuoto(c);
  if (!t.isEmpty()) c.tipo = CellaFoglio::Tipo::Testo;
  c.testo = t;
}

void FoglioDati::numero(int riga, int colonna, double valore) {
  cambiato();
  if (!dati_nel_foglio(riga, colonna)) return;
  auto& c = celle_[{riga, colonna}];
  contenuto_vuoto(c);
  c.tipo = CellaFoglio::Tipo::Numero;
  c.numero = valore;
}

bool FoglioDati::formula(int riga, int colonna, const QString& f) {
  cambiato();
  if (!dati_nel_foglio(riga, colonna)) return false;
  // Parsed before the cell is touched, so a refused formula leaves its old content in place.
  auto aree = aree_somma(f);
  if (!aree) return false;
  auto& c = celle_[{riga, colonna}];
  contenuto_vuoto(c);
  c.tipo = CellaFoglio::Tipo::Formula;
  c.somma = std::move(*aree);
  return true;
}

void FoglioDati::svuota(int riga, int colonna) {
  cambiato();
  auto it = celle_.find({riga, colonna});
  if (it != celle_.end()) contenuto_vuoto(it->second);
}

void FoglioDati::metti_cella(int riga, int colonna, const CellaFoglio& c) {
  cambiato();
  if (dati_nel_foglio(riga, colonna)) celle_[{riga, colonna}] = c;
}

QString FoglioDati::testo(int riga, int colonna) const {
  const CellaFoglio* c = cella(riga, colonna);
  if (!c) return {};
  switch (c->tipo) {
    case CellaFoglio::Tipo::Testo: return c->testo;
    case CellaFoglio::Tipo::Numero: return testo_numero_foglio(c->numero, c->formato);
    case CellaFoglio::Tipo::Formula: {
      if (c->somma.empty()) return QStringLiteral("#RIF!");
      const Calcolo v = calcola(riga, colonna);
      return v.errore ? QStringLiteral("#VALORE!") : testo_numero_foglio(v.valore, c->formato);
    }
    case CellaFoglio::Tipo::Vuota: break;
  }
  return {};
}

// A text, an empty or a missing cell counts as 0, and so does a sum in error; errore tells that
// case apart.
double FoglioDati::valore(int riga, int colonna) const { return calcola(riga, colonna).valore; }

bool FoglioDati::errore(int riga, int colonna) const { return calcola(riga, colonna).errore; }

// Calls f for each existing cell of the sum's ranges; a cell covered by two ranges counts twice.
// The map's order lets the walk jump: in A1:B9, meeting C1 leads straight to the first cell at or
// after A2.
template <class F>
void FoglioDati::per_celle_somma(const CellaFoglio& c, F&& f) const {
  for (const AreaFoglio& a : c.somma) {
    // Only the cells that exist in the range's rows are visited.
    for (auto it = celle_.lower_bound({a.riga1, a.colonna1}); it != celle_.end() && it->first.first <= a.riga2;
         ++it) {
      const auto [r, k] = it->first;
      if (k < a.colonna1) continue;
      if (k > a.colonna2) {
        it = celle_.lower_bound({r + 1, a.colonna1});
        if (it == celle_.end()) break;
        // One step back, because the loop's ++it comes next. There is a cell to step back to: at
        // least the one just passed.
        --it;
        continue;
      }
      f(it->first, it->second);
    }
  }
}

FoglioDati::Calcolo FoglioDati::calcola(int riga, int colonna) const {
  const CellaFoglio* c = cella(riga, colonna);
  if (!c) return {};
  if (c->tipo == CellaFoglio::Tipo::Numero) return {c->numero, false};
  if (c->tipo != CellaFoglio::Tipo::Formula) return {};
  if (auto it = calcolati_.find({riga, colonna}); it != calcolati_.end()) return it->second;
  // A walk with a stack of its own, not a recursion, so that no chain of
  // sums is too long for the program's stack: a sum is first opened (its
  // formula cells not yet computed go on the stack), then closed once they
  // are, adding up. A formula cell met again while it is open lies on a
  // cycle; a stack past profondita_massima_foglio is a chain that is not
  // followed. Both give the error value, which every sum reaching it takes.
  // Each formula cell is computed once until the sheet changes (calcolati_).
  struct Passo {
    std::pair<int, int> pos;
    const CellaFoglio* cella;
    bool aperto;
  };
  // With A1 = SUM(B1:B2), B1 = 2, B2 = SUM(C1) and C1 = 3: A1 opens and pushes B2; B2 opens,
  // closes with 3 and is popped; A1 is on top again and closes with 2 + 3 = 5.
  std::vector<Passo> pila{{{riga, colonna}, c, false}};
  std::set<std::pair<int, int>> aperti;
  bool troppo_profonda = false;
  while (!pila.empty()) {
    Passo& p = pila.back();
    // Two ranges or two sums may push the same cell more than once; the copies left lower in the
    // stack are dropped here once one has been computed.
    if (calcolati_.count(p.pos)) {
      pila.pop_back();
      continue;
    }
    if (!p.aperto) {
      p.aperto = true;
      aperti.insert(p.pos);
      const Passo questo = p;  // the stack may move as it grows
      per_celle_somma(*questo.cella, [&](const std::pair<int, int>& pos, const CellaFoglio& k) {
        // A cell still open is not pushed again, or a cycle would never end. It is missing from
        // calcolati_ when the closing pass reads it, and that marks the error.
        if (k.tipo != CellaFoglio::Tipo::Formula || calcolati_.count(pos) || aperti.count(pos)) return;
        if (pila.size() >= profondita_massima_foglio) {
          troppo_profonda = true;
          return;
        }
        pila.push_back({pos, &k, false});
      });
      if (troppo_profonda) break;
      continue;
    }
    Calcolo risultato;
    per_celle_somma(*p.cella, [&](const std::pair<int, int>& pos, const CellaFoglio& k) {
      if (k.tipo == CellaFoglio::Tipo::Numero) {
        risultato.valore += k.numero;
      } else if (k.tipo == CellaFoglio::Tipo::Formula) {
        const auto it = calcolati_.find(pos);
        if (it == calcolati_.end()) risultato.errore = true;  // still open: a cycle
        else if (it->second.errore) risultato.errore = true;
        else risultato.valore += it->second.valore;
      }
    });
    if (risultato.errore) risultato.valore = 0;
    calcolati_[p.pos] = risultato;
    aperti.erase(p.pos);
    pila.pop_back();
  }
  // A chain not followed gives the error to the cell asked for; the sums it
  // passed through are computed when they are asked for themselves.
  if (troppo_profonda) return calcolati_[{riga, colonna}] = Calcolo{0, true};
  return calcolati_[{riga, colonna}];
}

// Written with commas and the English name whatever was typed, a form aree_somma reads back:
// "SOMMA(a1;b2)" gives "SUM(A1,B2)".
QString FoglioDati::testo_formula(int riga, int colonna) const {
  const CellaFoglio* c = cella(riga, colonna);
  if (!c || c->tipo != CellaFoglio::Tipo::Formula) return {};
  QStringList parti;
  for (const AreaFoglio& a : c->somma) parti << dati_testo_area(a);
  return QStringLiteral("SUM(%1)").arg(parti.isEmpty() ? QStringLiteral("#REF!") : parti.join(QLatin1Char(',')));
}

// Null where the map has no entry. The pointer survives insertions into the map, but not sposta or
// pulisci.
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

// Creates the entries that are missing, so a look can be set on blank cells too. ultima_riga and
// ultima_colonna pass over entries without content.
template <class F>
void FoglioDati::per_selezione(F&& f) {
  cambiato();
  for (int r = selezione_.riga1; r <= selezione_.riga2; ++r)
    for (int c = selezione_.colonna1; c <= selezione_.colonna2; ++c) f(celle_[{r, c}], r, c);
}

void FoglioDati::formato_numero(const QString& formato) {
  const QString f = formato.trimmed().compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? QString() : formato;
  per_selezione([&](CellaFoglio& c, int, int) { c.formato = f; });
}

QString FoglioDati::formato_numero() const {
  const CellaFoglio* c = cella(selezione_.riga1, selezione_.colonna1);
  return c ? c->formato : QString();
}

void FoglioDati::bordi(int contorno, int sinistro, int destro, int alto, int basso,
                       int colore_contorno, int colore_sinistro, int colore_destro,
                       int colore_alto, int colore_basso) {
  // A negative style or colour leaves that part of the border as it is, so a call can change one
  // side alone.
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
    // The outline comes after the sides and wins at the selection's edge: for B2:C3, cell B2 takes
    // it on its left and top, C3 on its right and bottom.
    if (k == s.colonna1) metti(c.sinistro, contorno, colore_contorno);
    if (k == s.colonna2) metti(c.destro, contorno, colore_contorno);
    if (r == s.riga1) metti(c.alto, contorno, colore_contorno);
    if (r == s.riga2) metti(c.basso, contorno, colore_contorno);
  });
}

void FoglioDati::allineamento(int orizzontale) {
  per_selezione([&](CellaFoglio& c, int, int) { c.allineamento = orizzontale; });
}

// An empty name, a size of 0 or less and a negative colour keep what each cell has; the four flags
// are set every time.
void FoglioDati::font(const QString& nome, double dimensione, bool grassetto, bool corsivo,
                      bool sottolineato, int colore, bool barrato) {
  per_selezione([&](CellaFoglio& c, int, int) {
    if (!nome.isEmpty()) c.font = nome;
    if (dimensione > 0) c.dimensione = dimensione;
    c.grassetto = grassetto;
    c.corsivo = corsivo;
    c.sottolineato = sottolineato;
    c.barrato = barrato;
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
    // Measured in characters of the shown text, after its number format. Ten characters in bold at
    // the default size give 10 * 1.1 + 1 = 12.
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
  if (colonna >= 1 && colonna <= COLONNE_FOGLIO && std::isfinite(caratteri))
    larghezze_[colonna] = std::clamp(caratteri, 0.0, 255.0);
}

double FoglioDati::altezza_riga(int riga) const {
  auto it = altezze_.find(riga);
  return it == altezze_.end() ? ALTEZZA_STANDARD : it->second;
}

// The 32000 that the dialog lets through ends here as 409; a non-finite size changes nothing.
void FoglioDati::altezza_riga(int riga, double punti) {
  if (riga >= 1 && riga <= RIGHE_FOGLIO && std::isfinite(punti)) altezze_[riga] = std::clamp(punti, 0.0, 409.0);
}

QString FoglioDati::riferimento_selezione() const { return dati_testo_area(selezione_); }

bool FoglioDati::somma_automatica() {
  const AreaFoglio s = selezione_;
  // B1:B3 puts its sum in B4, A2:C2 in D2, replacing what that cell held. At the sheet's edge
  // formula refuses the target and the result is false.
  const bool una_riga = s.riga1 == s.riga2, una_colonna = s.colonna1 == s.colonna2;
  if (una_riga == una_colonna) return false;  // one cell, or a block
  const int riga = una_colonna ? s.riga2 + 1 : s.riga1;
  const int colonna = una_colonna ? s.colonna1 : s.colonna2 + 1;
  return formula(riga, colonna, QStringLiteral("SUM(%1)").arg(riferimento_selezione()));
}

bool FoglioDati::inserisci(SpostamentoFoglio tipo) { return sposta(tipo, true); }
bool FoglioDati::elimina(SpostamentoFoglio tipo) { return sposta(tipo, false); }

namespace {
// One shift of the sheet: along rows (cells move down or up) or along
// columns, by `n` (negative: a deletion of the band's first |n| lines),
// starting at line `da`, for the cells whose other coordinate lies in
// [altro1, altro2].
struct DatiSpostamento {
  bool per_righe;
  int da, n, altro1, altro2;

  bool nella_fascia(int altro) const { return altro >= altro1 && altro <= altro2; }
  // The new line of a cell's line, or 0 when the cell is deleted.
  int linea(int l) const {
    if (l < da) return l;
    if (n < 0 && l < da - n) return 0;
    return l + n;
  }
  // A range follows when it lies across the whole band; false when deleted.
  bool area(AreaFoglio& a) const {
    int& l1 = per_righe ? a.riga1 : a.colonna1;
    int& l2 = per_righe ? a.riga2 : a.colonna2;
    const int o1 = per_righe ? a.colonna1 : a.riga1;
    const int o2 = per_righe ? a.colonna2 : a.riga2;
    // A range that reaches outside the band would move only in part, which one rectangle cannot
    // express, so it stays as it is.
    if (o1 < altro1 || o2 > altro2) return true;
    if (n > 0) {
      // An insertion inside a range widens it, one at its start or before moves it: two lines at 3
      // turn 2 to 5 into 2 to 7, at 2 into 4 to 7.
      if (l1 >= da) l1 += n;
      if (l2 >= da) l2 += n;
      return true;
    }
    const int fine = da - n - 1;  // last deleted line
    const int nuovo1 = l1 < da ? l1 : (l1 <= fine ? da : l1 + n);
    const int nuovo2 = l2 < da ? l2 : (l2 <= fine ? da - 1 : l2 + n);
    if (nuovo2 < nuovo1) return false;
    l1 = nuovo1;
    l2 = nuovo2;
    return true;
  }
};

// Built anew, since a size moved in place could overwrite one not yet moved. Sizes of deleted
// lines are dropped.
void dati_sposta_misure(std::map<int, double>& misure, const DatiSpostamento& s) {
  std::map<int, double> nuove;
  for (const auto& [l, v] : misure)
    if (const int n = s.linea(l); n > 0) nuove[n] = v;
  misure.swap(nuove);
}
}  // namespace

bool FoglioDati::sposta(SpostamentoFoglio tipo, bool inserimento) {
  cambiato();
  const AreaFoglio s = selezione_;
  const bool righe = tipo == SpostamentoFoglio::Righe || tipo == SpostamentoFoglio::Basso;
  const bool intere = tipo == SpostamentoFoglio::Righe || tipo == SpostamentoFoglio::Colonne;
  DatiSpostamento sp{righe, righe ? s.riga1 : s.colonna1, 0, 1, righe ? COLONNE_FOGLIO : RIGHE_FOGLIO};
  const int quante = righe ? s.riga2 - s.riga1 + 1 : s.colonna2 - s.colonna1 + 1;
  sp.n = inserimento ? quante : -quante;
  if (!intere) {
    sp.altro1 = righe ? s.colonna1 : s.riga1;
    sp.altro2 = righe ? s.colonna2 : s.riga2;
  }
  const int limite = righe ? RIGHE_FOGLIO : COLONNE_FOGLIO;
  // Checked before anything moves, because the loop below moves the cells out of celle_ and could
  // not turn back. Cells without content do not block the insertion; those pushed past the edge
  // are dropped.
  if (inserimento)
    for (const auto& [pos, c] : celle_) {
      const int l = righe ? pos.first : pos.second, altro = righe ? pos.second : pos.first;
      if (sp.nella_fascia(altro) && c.tipo != CellaFoglio::Tipo::Vuota && sp.linea(l) > limite) return false;
    }
  std::map<std::pair<int, int>, CellaFoglio> nuove;
  for (auto& [pos, c] : celle_) {
    int r = pos.first, k = pos.second;
    int& l = righe ? r : k;
    // Cells outside the band keep their place but still go through the steps below, since their
    // sums may refer to cells that move.
    if (sp.nella_fascia(righe ? k : r)) l = sp.linea(l);
    if (l < 1 || l > limite) continue;
    if (c.tipo == CellaFoglio::Tipo::Formula) {
      std::vector<AreaFoglio> rimaste;
      for (AreaFoglio a : c.somma)
        if (sp.area(a)) rimaste.push_back(a);
      // When no range is left the cell stays a formula with an empty list, which testo shows as an
      // error.
      c.somma = std::move(rimaste);
    }
    nuove.emplace(std::make_pair(r, k), std::move(c));
  }
  celle_.swap(nuove);
  // Heights and widths belong to whole lines, so shifting only part of them leaves sizes alone.
  if (intere) dati_sposta_misure(righe ? altezze_ : larghezze_, sp);
  return true;
}

bool FoglioDati::ordina(int riga1, int colonna1, int riga2, int colonna2, bool per_righe, int chiave) {
  cambiato();
  const int r1 = std::max(1, std::min(riga1, riga2)), r2 = std::min(RIGHE_FOGLIO, std::max(riga1, riga2));
  const int c1 = std::max(1, std::min(colonna1, colonna2)), c2 = std::min(COLONNE_FOGLIO, std::max(colonna1, colonna2));
  if (chiave == 0 || chiave < -RIGHE_FOGLIO || chiave > RIGHE_FOGLIO || r1 > r2 || c1 > c2) return false;
  // Lines are the rows being moved (per_righe) or the columns; places are
  // the positions across a line.
  const int primo = per_righe ? r1 : c1;
  const int posto1 = per_righe ? c1 : r1;
  // The key is a row or column number when it lies in the range, otherwise a position counted from
  // its start. For columns 3 to 5, key 4 is column 4, key 1 becomes 1 + 3 - 1 = 3, and key 6
  // becomes 8 and is refused.
  int posto_chiave = std::abs(chiave);
  if (posto_chiave < posto1 || posto_chiave > (per_righe ? c2 : r2)) posto_chiave += posto1 - 1;
  if (posto_chiave > (per_righe ? c2 : r2)) return false;
  // Past the last filled row and column there is nothing to move.
  const int ultimo = std::min(per_righe ? r2 : c2, per_righe ? ultima_riga() : ultima_colonna());
  const int posto2 = std::min(per_righe ? c2 : r2, per_righe ? ultima_colonna() : ultima_riga());
  const bool discendente = chiave < 0;
  auto cella_in = [&](int linea, int posto) { return per_righe ? cella(linea, posto) : cella(posto, linea); };
  auto valore_in = [&](int linea, int posto) { return per_righe ? valore(linea, posto) : valore(posto, linea); };
  std::vector<int> ordine;
  std::vector<double> valori;
  for (int l = primo; l <= ultimo; ++l) {
    ordine.push_back(l);
    valori.push_back(valore_in(l, posto_chiave));
  }
  // Descending order turns the test round instead of reversing the result, so lines with equal
  // keys keep their order and empty cells stay last either way. Texts then come before numbers.
  std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
    const CellaFoglio* ca = cella_in(a, posto_chiave);
    const CellaFoglio* cb = cella_in(b, posto_chiave);
    const int esito = dati_confronta(ca, valori[a - primo], cb, valori[b - primo]);
    const bool vuota = !cb || cb->tipo == CellaFoglio::Tipo::Vuota || !ca || ca->tipo == CellaFoglio::Tipo::Vuota;
    return discendente && !vuota ? esito > 0 : esito < 0;
  });
  // The range's cells are taken out and put back in the new order.
  std::map<std::pair<int, int>, CellaFoglio> prese;
  // All are taken out first, so no line is overwritten before it has been moved.
  for (int l = primo; l <= ultimo; ++l)
    for (int p = posto1; p <= posto2; ++p) {
      const std::pair<int, int> pos = per_righe ? std::make_pair(l, p) : std::make_pair(p, l);
      if (auto it = celle_.find(pos); it != celle_.end()) prese.insert(celle_.extract(it));
    }
  for (int i = 0; i < static_cast<int>(ordine.size()); ++i)
    for (int p = posto1; p <= posto2; ++p) {
      const int da = ordine[i], a = primo + i;
      auto it = prese.find(per_righe ? std::make_pair(da, p) : std::make_pair(p, da));
      if (it == prese.end()) continue;
      celle_[per_righe ? std::make_pair(a, p) : std::make_pair(p, a)] = std::move(it->second);
    }
  cambiato();  // the values read for the order belong to the cells' old places
  return true;
}

int FoglioDati::ultima_riga() const {
  // Backwards through the map the highest row comes first, so the first filled cell decides; a
  // sheet without content gives 0.
  for (auto it = celle_.rbegin(); it != celle_.rend(); ++it)
    if (it->second.tipo != CellaFoglio::Tipo::Vuota) return it->first.first;
  return 0;
}

int FoglioDati::ultima_colonna() const {
  int k = 0;
  for (const auto& [pos, c] : celle_)
    if (c.tipo != CellaFoglio::Tipo::Vuota) k = std::max(k, pos.second);
  return k;
}

// Cells, sizes and selection go; name, default font and print settings are not touched.
void FoglioDati::pulisci() {
  cambiato();
  celle_.clear();
  larghezze_.clear();
  altezze_.clear();
  selezione_ = AreaFoglio{};
  attiva_ = {1, 1};
}

QString formato_cartella(const QString& formato) {
  QString out = formato;
  // Both marks are swapped in one pass, "#.##0,00" to "#,##0.00"; two replacements in a row would
  // leave only one kind of mark.
  for (QChar& ch : out) {
    if (ch == QLatin1Char('.')) ch = QLatin1Char(',');
    else if (ch == QLatin1Char(',')) ch = QLatin1Char('.');
  }
  return out;
}

QString testo_numero_foglio(double valore, const QString& formato) {
  if (formato.isEmpty()) {
    // Fifteen digits hide the rounding tail of binary fractions: 0.1 + 0.2 shows as "0,3".
    QString s = QString::number(valore, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
  }
  // formatta() reads patterns with "," for thousands and "." for decimals and
  // writes with the separators of the Italian locale.
  return formatta(valore, formato_cartella(formato));
}

}  // namespace tarvo
