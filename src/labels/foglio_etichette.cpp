/*
 * Turns label settings, held in millimetres and typed text, into sheet geometry in twips, and
 * works out where each label falls. The geometry feeds posizione_etichetta, whose divisions rely
 * on a sheet with at least one cell. The bar-code functions build on one another: ean_articolo
 * asks stato_codice_barre, which computes the check digit once the text is known to be digits. The
 * functions share no state.
 */
#include "labels/foglio_etichette.h"

#include <cmath>

namespace tarvo::etichette {

namespace {

// The range test comes before the cast because converting a double that does not fit an int is
// undefined. NaN fails the comparisons and gives 0, as does 0.7; 3.9 gives 3.
int intero_campo(double v) { return v > 0 && v < 1e9 ? static_cast<int>(std::floor(v)) : 0; }

// Accepts an empty text; callers reject that by length.
bool sole_cifre(const QString& t) {
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

}  // namespace

GeometriaFoglio geometria_foglio(const ImpostazioniEtichette& imp) {
  GeometriaFoglio g;
  switch (imp.carta) {
    case CARTA_11_POLLICI: g.altezza_carta = 11 * 1440; break;
    case CARTA_12_POLLICI: g.altezza_carta = 12 * 1440; break;
    case CARTA_PERSONALIZZATA:
      g.codice_carta = CODICE_CARTA_PERSONALIZZATA;
      g.altezza_carta = imp.altezza_carta * TWIP_PER_MM;
      break;
    default: g.altezza_carta = 297 * TWIP_PER_MM; break;
  }
  g.margine_sinistro = imp.margine_sinistro * TWIP_PER_MM;
  g.margine_alto = imp.margine_alto * TWIP_PER_MM;
  g.larghezza_etichetta = imp.larghezza * TWIP_PER_MM;
  g.altezza_etichetta = imp.altezza * TWIP_PER_MM;
  g.colonne = intero_campo(valore_campo(imp.colonne));
  g.righe = intero_campo(valore_campo(imp.righe));
  return g;
}

int numero_fogli(int etichette, int per_foglio) {
  if (etichette <= 0 || per_foglio <= 0) return 0;
  // Adding per_foglio - 1 rounds up: 25 labels at 24 a sheet give 48 / 24 = 2.
  return (etichette + per_foglio - 1) / per_foglio;
}

PosizioneEtichetta posizione_etichetta(int n, const GeometriaFoglio& g) {
  PosizioneEtichetta p;
  // Guards the division and the remainders below; the answer is then sheet 1, row 1, column 1.
  if (g.per_foglio() <= 0 || n < 0) return p;
  p.foglio = n / g.per_foglio() + 1;
  // With 3 columns and 8 rows, label 31 goes on sheet 2 with k = 7, so row 3, column 2.
  const int k = n % g.per_foglio();
  p.riga = k / g.colonne + 1;
  p.colonna = k % g.colonne + 1;
  return p;
}

EsitoControllo controlla_stampa(const DatiControllo& d) {
  EsitoControllo e;
  const bool conta_numero = d.sorgente == Sorgente::Manuale || d.sorgente == Sorgente::Clienti ||
                            d.sorgente == Sorgente::Fornitori;
  if (conta_numero && intero_campo(d.numero) == 0) return e;
  if (d.carta == CARTA_PERSONALIZZATA && d.altezza_carta == 0)
    e.messaggio = QStringLiteral("Non è stato inserita l'altezza del foglio personalizzato");
  else if (d.sorgente == Sorgente::Unica && d.riga == 0)
    e.messaggio = QStringLiteral("Non è stata inserita la posizione della riga");
  else if (d.sorgente == Sorgente::Unica && d.colonna == 0)
    e.messaggio = QStringLiteral("Non è stata inserita la posizione della colonna");
  else if (d.colonne == 0)
    e.messaggio = QStringLiteral("Non è stato inserito il numero di colonne");
  else if (d.righe == 0)
    e.messaggio = QStringLiteral("Non è stato inserito il numero di righe");
  else
    e.procedi = true;
  return e;
}

QString messaggio_troppe_etichette() {
  return QStringLiteral("Non è possibile stampare più di %1 etichette").arg(MASSIMO_ETICHETTE);
}

int cifra_controllo_ean(const QString& dodici) {
  int somma = 0;
  // Weights alternate 1 and 3 from the left: 123456789012 sums to 92, so the digit is 8. The outer
  // remainder turns 10 into 0 when the sum is a multiple of ten.
  for (int i = 0; i < 12 && i < dodici.size(); ++i) somma += dodici[i].digitValue() * (i % 2 ? 3 : 1);
  return (10 - somma % 10) % 10;
}

int stato_codice_barre(const QString& codice) {
  const QString t = codice.trimmed();
  if (!sole_cifre(t)) return -2;
  if (t.size() == 12) return cifra_controllo_ean(t);
  if (t.size() == 13 && cifra_controllo_ean(t) == t[12].digitValue()) return t[12].digitValue();
  return -2;
}

QString ean_articolo(const QString& codice_barre, bool* errato) {
  const QString t = codice_barre.trimmed();
  if (errato) *errato = false;
  if (t.isEmpty()) return {};
  const int stato = stato_codice_barre(t);
  if (stato < 0) {
    if (errato) *errato = true;
    return {};
  }
  return t.left(12) + QString::number(stato);
}

}  // namespace tarvo::etichette
