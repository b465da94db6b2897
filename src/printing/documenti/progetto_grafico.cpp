/*
 * Turns the texts and choices of the designer's fields into layout records and back, keeps the
 * drawing in slot tables, and paints those tables on a preview surface. A record reaches the
 * tables from the fields through the insert methods or from the archive through carica_modulo2;
 * modulo() gathers them again for saving. The header is not kept in the tables: saving and drawing
 * each convert it afresh from the fields they are given. The code list entries must be registered
 * before the placeholder drawing, which takes its run lengths from them.
 */
#include "printing/documenti/progetto_grafico.h"

#include <QDir>
#include <cmath>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "platform/base/file_sistema.h"
#include "platform/print/documento.h"
#include "platform/print/superficie.h"
#include "printing/documenti/codici_campo.h"

namespace tarvo::documenti {
namespace {

constexpr int PROGETTO_LARGHEZZA_ETICHETTA = 48;

// The records keep colours as doubles. An RGB value is a whole number that a double holds exactly,
// so the trip to the record and back loses nothing.
double progetto_colore_tabella(uint32_t rgb) { return double(rgb); }
uint32_t progetto_colore_slot(double valore) { return static_cast<uint32_t>(std::llround(valore)); }

// Reading back tests for exactly 1, so any other stored number counts as off.
int16_t progetto_flag(bool attivo) { return attivo ? 1 : 0; }

// Millimetres of a measure in centimetres as the preview takes it.
double progetto_misura_cm(double cm) { return misura_grafica_mm(cm); }

// The look and content that boxes and body columns share: font, size,
// styles, text and background colour, alignment, code or free text.
template <class Campi, class Rec> void aspetto_in_slot(const Campi& c, Rec& r) {
  r.carattere = c.carattere;
  r.dimensione = c.dimensione;
  r.stile1 = progetto_flag(c.grassetto);
  r.stile2 = progetto_flag(c.sottolineato);
  r.stile3 = progetto_flag(c.corsivo);
  r.colore = progetto_colore_tabella(c.colore);
  r.colore_sfondo = progetto_colore_tabella(c.colore_sfondo);
  r.allineamento = c.allineamento;
  // Only one of text and code is written. The callers pass a freshly made record, so the other
  // keeps its default instead of a leftover from the slot's earlier content.
  if (c.contenuto == 2) {
    r.contenuto = 2;
    r.testo = c.testo;
  } else {
    r.contenuto = 1;
    r.codice_campo = c.codice;
  }
}

// The reverse of aspetto_in_slot, but it writes into fields that already hold something. Free text
// leaves the chosen code as it was, and a content that is neither 1 nor 2 leaves the content
// choice, code and text untouched.
template <class Rec, class Campi> void aspetto_in_campi(const Rec& r, Campi& c) {
  c.carattere = r.carattere;
  c.dimensione = r.dimensione;
  c.grassetto = r.stile1 == 1;
  c.sottolineato = r.stile2 == 1;
  c.corsivo = r.stile3 == 1;
  c.colore = progetto_colore_slot(r.colore);
  c.colore_sfondo = progetto_colore_slot(r.colore_sfondo);
  c.allineamento = r.allineamento;
  if (r.contenuto == 1) {
    c.contenuto = 1;
    c.codice = r.codice_campo;
    c.testo.clear();
  } else if (r.contenuto == 2) {
    c.contenuto = 2;
    c.testo = r.testo;
  }
}

}  // namespace

// The decimal comma is replaced after formatting, so the result has a point whichever of the two
// formatta writes.
QString testo_misura(double valore, const char* unita) {
  QString t = formatta(valore, QStringLiteral("00.0"));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t + QLatin1String(unita);
}

double numero_campo(const QString& testo) {
  // The comma is the decimal separator; a point typed in its place reads the same.
  QString t = testo.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return valore_testo(t);
}

// The counterpart of numero_campo: what it writes with a comma, numero_campo reads back.
QString testo_campo(double numero) {
  QString t = numero_a_testo(numero).trimmed();
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t;
}

// With the default rounding mode "2,5" gives 2 and "3,5" gives 4. The clamp keeps the result
// within 16 bits, so "40000" gives 32767 and testata_da_campi can narrow it without wrapping.
int intero_campo(const QString& testo) {
  const double v = std::nearbyint(numero_campo(testo));  // halves to the even one
  if (!std::isfinite(v)) return 0;
  return int(std::clamp(v, -32768.0, 32767.0));
}

QStringList voci_codici_grafici() {
  QStringList voci;
  for (const CodiceCampo& c : catalogo_codici()) {
    if (c.etichetta.isEmpty()) continue;
    // The tail after the label is read by position from the end in codice_della_voce and
    // registra_voce_codice. Changing the parentheses, the three blanks or the code's width means
    // changing both of them too.
    voci << c.etichetta.leftJustified(PROGETTO_LARGHEZZA_ETICHETTA, QLatin1Char(' ')) +
                QStringLiteral("(%1)   ").arg(c.larghezza_grafica, 2, 10, QLatin1Char('0')) + c.testo_codice();
  }
  return voci;
}

QString codice_della_voce(const QString& voce) { return voce.right(5); }

// The check comes after the rounding: "0,5" rounds to 0 and so becomes 1 with a beep.
Correzione correggi_righe(const QString& testo) {
  const int v = intero_campo(testo);
  if (v < 1) return {1, true};
  return {v, false};
}

Correzione correggi_colonne(const QString& testo) {
  const int v = intero_campo(testo);
  if (v < 1) return {1, true};
  // "31" becomes 30 with a beep, while "30,5" has already been rounded to 30 and passes.
  if (v > MAX_COLONNE_GRAFICHE) return {MAX_COLONNE_GRAFICHE, true};
  return {v, false};
}

// Converts without applying correggi_righe or correggi_colonne, so a caller that skips them can
// get a row or column count out of range; the drawing clamps both for itself.
RecModulo2 testata_da_campi(const CampiTestata& c) {
  RecModulo2 t;
  t.righe = int16_t(intero_campo(c.righe));
  t.colonne = int16_t(intero_campo(c.colonne));
  t.tabella_x = numero_campo(c.x);
  t.tabella_y = numero_campo(c.y);
  t.bordi_tabella = c.bordi;
  t.colore_bordi_tabella = progetto_colore_tabella(c.colore_bordi);
  return t;
}

void azzera_campi_elemento(CampiElemento& c) {
  const QString zero = QStringLiteral("0");
  c.x = c.y = c.larghezza = zero;
  c.x1 = c.x2 = c.y1 = c.y2 = zero;
  c.testo.clear();
  c.con_immagine = false;
  c.file_immagine.clear();
}

// One slot more than the maximum lets an element's number serve directly as its index, with slot 0
// left unused.
ProgettoGrafico::ProgettoGrafico() : elementi_(MAX_ELEMENTI_GRAFICI + 1) {}

// The code lengths and the names barred from saving are not part of the drawing and survive this.
void ProgettoGrafico::azzera_tabelle() {
  for (int n = 1; n <= MAX_ELEMENTI_GRAFICI; ++n) elementi_[size_t(n)] = RecModulo2Campo{};
  for (int n = 1; n <= MAX_COLONNE_GRAFICHE; ++n) colonne_[size_t(n)] = RecModulo2Colonna{};
}

int ProgettoGrafico::lunghezza_codice(int numero) const {
  return numero >= 0 && numero <= MAX_LUNGHEZZA_CODICE ? lunghezze_codici_[size_t(numero)] : 0;
}

// Counts from the end of the entry, so a label longer than its padding does no harm. In "...(40)
// [001]" the last five characters give number 1, and the two that start eleven from the end give
// length 40. A later entry with the same number replaces the earlier length.
void ProgettoGrafico::registra_voce_codice(const QString& voce) {
  bool ok_codice = false, ok_lunghezza = false;
  const int numero = codice_della_voce(voce).mid(1, 3).toInt(&ok_codice);
  const int lunghezza = voce.mid(voce.size() - 11, 2).toInt(&ok_lunghezza);
  if (ok_codice && ok_lunghezza && numero >= 0 && numero <= MAX_LUNGHEZZA_CODICE)
    lunghezze_codici_[size_t(numero)] = lunghezza;
}

void ProgettoGrafico::mostra_elemento(int n, CampiElemento& c) const {
  const RecModulo2Campo& e = elementi_[size_t(n)];
  if (e.tipo == SLOT_LIBERO) {
    azzera_campi_elemento(c);
    return;
  }
  // A deleted slot matches neither kind, so the fields keep the one they show; its other values
  // are still there, because deletion changes only the kind.
  if (e.tipo == SLOT_CAMPO || e.tipo == SLOT_LINEA) c.tipo = e.tipo;
  if (e.sezione == 1 || e.sezione == 2) c.sezione = e.sezione;
  c.x = testo_campo(e.x);
  c.y = testo_campo(e.y);
  c.larghezza = testo_campo(e.larghezza);
  c.altezza = testo_campo(e.altezza);
  aspetto_in_campi(e, c);
  c.colore_bordo = progetto_colore_slot(e.colore_bordo);
  c.bordi = e.bordi;
  c.con_immagine = e.con_immagine == 1;
  c.file_immagine = c.con_immagine ? e.file_immagine : QString();
  const QString zero = QStringLiteral("0");
  // Tests the kind in the fields, not the slot's. A deleted line therefore shows its points only
  // while the fields are set to a line. For a box the thickness and line colour stay as they are,
  // ready for the next line.
  if (c.tipo != SLOT_LINEA) {
    c.x1 = c.x2 = c.y1 = c.y2 = zero;
    return;
  }
  c.x1 = testo_campo(e.linea_x1);
  c.x2 = testo_campo(e.linea_x2);
  c.y1 = testo_campo(e.linea_y1);
  c.y2 = testo_campo(e.linea_y2);
  c.spessore = testo_campo(e.spessore);
  c.colore_linea = progetto_colore_slot(e.colore_linea);
}

int ProgettoGrafico::inserisci_elemento(int n, CampiElemento& c) {
  RecModulo2Campo e;
  // Whatever is not a line is stored as a box, so a slot written here can never end up free or
  // deleted.
  e.tipo = c.tipo == SLOT_LINEA ? SLOT_LINEA : SLOT_CAMPO;
  e.sezione = c.sezione == 2 ? 2 : 1;
  e.x = numero_campo(c.x);
  e.y = numero_campo(c.y);
  e.larghezza = numero_campo(c.larghezza);
  e.altezza = numero_campo(c.altezza);
  aspetto_in_slot(c, e);
  e.colore_bordo = progetto_colore_tabella(c.colore_bordo);
  e.bordi = c.bordi;
  e.con_immagine = progetto_flag(c.con_immagine);
  if (c.con_immagine) e.file_immagine = c.file_immagine;
  if (e.tipo == SLOT_LINEA) {
    e.linea_x1 = numero_campo(c.x1);
    e.linea_x2 = numero_campo(c.x2);
    e.linea_y1 = numero_campo(c.y1);
    e.linea_y2 = numero_campo(c.y2);
    e.spessore = numero_campo(c.spessore);
    e.colore_linea = progetto_colore_tabella(c.colore_linea);
  }
  elementi_[size_t(n)] = e;
  // Must follow the store: it wipes the same fields that the record was just filled from.
  azzera_campi_elemento(c);
  return n < MAX_ELEMENTI_GRAFICI ? n + 1 : n;
}

int ProgettoGrafico::elimina_elemento(int n) {
  if (mostra_messaggio(QStringLiteral("Eliminare il campo%1 ?").arg(numero_a_testo(n)), 292, QString()) !=
      RISPOSTA_SI)
    return 0;
  // Only the kind changes. The slot keeps its place and values, while modulo(), the drawing and
  // passo_elemento pass over it.
  elementi_[size_t(n)].tipo = SLOT_CANCELLATO;
  return n < MAX_ELEMENTI_GRAFICI ? n + 1 : n;
}

int ProgettoGrafico::passo_elemento(int n, int verso) const {
  n = std::clamp(n, 1, MAX_ELEMENTI_GRAFICI);
  auto cancellato = [this](int i) { return elementi_[size_t(i)].tipo == SLOT_CANCELLATO; };
  // With slots 1 and 2 deleted and 3 free, stepping down onto 2 reaches 1, finds it deleted too,
  // turns round and settles on 3.
  if (verso < 0) {
    while (n > 1 && cancellato(n)) --n;
    if (!cancellato(n)) return n;
    verso = 1;
  }
  // Kept because the upward search moves n. With 998 and 999 deleted, a step up onto 998 ends at
  // 999 and then searches down from 998, giving 997 if that one is not deleted.
  const int partenza = n;
  while (n < MAX_ELEMENTI_GRAFICI && cancellato(n)) ++n;
  if (!cancellato(n)) return n;
  // Every slot from the start up to 999 is deleted: back to the last one
  // below that is not.
  n = partenza;
  while (n > 1 && cancellato(n)) --n;
  // This can be a deleted slot only when all 999 are deleted; the result is then 1.
  return n;
}

void ProgettoGrafico::mostra_colonna(int n, CampiColonna& c) const {
  const RecModulo2Colonna& k = colonne_[size_t(n)];
  // The width alone marks a column as defined. One stored with width 0 shows as undefined here
  // even if its slot holds a font or a text.
  if (k.larghezza == 0) {
    c.larghezza = QStringLiteral("0");
    c.testo.clear();
    return;
  }
  c.larghezza = testo_campo(k.larghezza);
  aspetto_in_campi(k, c);
}

// Replaces the whole slot but, unlike inserisci_elemento, leaves the fields filled, so the next
// column can start from the same values.
void ProgettoGrafico::inserisci_colonna(int n, const CampiColonna& c) {
  RecModulo2Colonna k;
  k.larghezza = numero_campo(c.larghezza);
  aspetto_in_slot(c, k);
  colonne_[size_t(n)] = k;
}

bool ProgettoGrafico::carica_modulo2(const QString& nome, RecModulo2& testata) {
  const QString chiave = nome.trimmed();
  if (chiave.isEmpty()) return false;
  ModuloGrafico letto;
  switch (leggi_modulo_grafico(chiave, letto, true)) {
    case LetturaModulo2::Letto:
      // Only a complete read lifts the bar on saving; a layout found absent leaves it in place.
      // The name is cut to the stored key length so that registra finds it under the same key.
      non_letti_.remove(chiave.left(LUNGHEZZA_NOME_MODULO).trimmed());
      break;
    case LetturaModulo2::Assente:
      return false;
    case LetturaModulo2::Fallita:
      non_letti_.insert(chiave.left(LUNGHEZZA_NOME_MODULO).trimmed());
      return false;
  }
  // The reading is complete by now, so a failed load has left the drawing alone. Clearing first
  // matters because the archive's list need not name every slot, and those it omits must become
  // free.
  azzera_tabelle();
  // The number is used as an index, so an element numbered outside 1..999 is dropped.
  for (const RecModulo2Campo& e : letto.elementi)
    if (e.numero >= 1 && e.numero <= MAX_ELEMENTI_GRAFICI) elementi_[size_t(e.numero)] = e;
  for (int n = 1; n <= MAX_COLONNE_GRAFICHE; ++n) colonne_[size_t(n)] = letto.colonne[size_t(n)];
  testata = letto.testata;
  return true;
}

ModuloGrafico ProgettoGrafico::modulo(const CampiTestata& testata) const {
  ModuloGrafico m;
  m.testata = testata_da_campi(testata);
  for (int n = 1; n <= MAX_ELEMENTI_GRAFICI; ++n)
    if (elementi_[size_t(n)].tipo == SLOT_CAMPO || elementi_[size_t(n)].tipo == SLOT_LINEA)
      m.elementi.push_back(elementi_[size_t(n)]);
  // All columns go along, including those beyond the header's column count.
  m.colonne = colonne_;
  return m;
}

EsitoModulo2 ProgettoGrafico::registra(const QString& nome, const CampiTestata& testata, bool& nuovo) {
  nuovo = false;
  const QString chiave = nome.left(LUNGHEZZA_NOME_MODULO).trimmed();
  // Checked before anything is written, since a save replaces the stored layout with what the
  // tables hold.
  if (non_letti_.contains(chiave)) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il modulo ") + chiave +
                         QStringLiteral(" non è stato letto per intero: non può essere registrato finché non "
                                        "viene riletto senza errori."),
                     48, QStringLiteral("Errore"));
    return EsitoModulo2::Fallito;
  }
  const EsitoModulo2 esito = registra_modulo2(nome, modulo(testata), &nuovo);
  // Any other outcome, such as a refusal, keeps the tables so that the work can go on or be saved
  // again.
  if (esito == EsitoModulo2::Registrato) azzera_tabelle();
  return esito;
}

EsitoModulo2 ProgettoGrafico::cancella(const QString& nome) {
  const EsitoModulo2 esito = cancella_modulo2(nome);
  if (esito == EsitoModulo2::Registrato) azzera_tabelle();
  return esito;
}

namespace {

// Paints single elements and the body table. Font and size stay set on the surface, and the border
// style in stile_ is handed to the next border choice, so the order of the calls can change the
// result. It holds only references to the surface and the layout, which must outlive it.
class DisegnoProgetto {
 public:
  DisegnoProgetto(stampa::Superficie& vs, const ProgettoGrafico& p, VarianteDisegno v) : vs_(vs), p_(p), v_(v) {}

  void riquadro(const RecModulo2Campo& e) {
    const double x = progetto_misura_cm(e.x), y = progetto_misura_cm(e.y);
    // Has to come before the height is worked out, which reads the size now set on the surface.
    carattere(e.carattere, e.dimensione, e.stile1, e.stile2, e.stile3, e.colore);
    // A box without a height of its own takes the height of its font's line.
    const double h = e.altezza == 0 ? altezza_riga_grafica_mm(vs_.dimensione()) : progetto_misura_cm(e.altezza);
    const QRectF r(x, y, progetto_misura_cm(e.larghezza), h);
    stile_ = bordi_riquadro(e.bordi, stile_);
    const int allineamento = allineamento_grafico(e.allineamento, 0);
    // Painted from back to front: background, border, picture, then text, so the text lies over
    // the picture.
    sfondo_cella(vs_, r, colore_modulo(e.colore_sfondo));
    bordi_cella(vs_, r, stile_, colore_modulo(e.colore_bordo), 0);
    // A picture that does not load leaves its box empty, as the layout shows it.
    if (e.con_immagine == 1) (void)immagine_riquadro(vs_, r, e.file_immagine, allineamento, false);
    const QString t = testo(e.contenuto, e.codice_campo, e.testo);
    if (!t.isEmpty()) vs_.testo_in(area_testo_grafico(r), t, allineamento);
  }

  void tabella(const RecModulo2& t) {
    const QColor colore_bordi = colore_modulo(t.colore_bordi_tabella);
    stile_ = bordi_tabella(t.bordi_tabella, stile_);
    const int colonne = std::clamp<int>(t.colonne, 0, MAX_COLONNE_GRAFICHE);
    const int righe = std::max<int>(0, t.righe);
    // All rows share one height, taken from the largest size among the columns and the one the
    // surface has now, which the last box may have set. With 10 on the surface and columns of "8"
    // and "12", the rows are as high as a 12 point line.
    double punti = vs_.dimensione();
    for (int c = 1; c <= colonne; ++c) {
      const double d = valore_testo(p_.colonna(c).dimensione);
      if (d > 0) punti = std::max(punti, d);
    }
    const double h = altezza_riga_grafica_mm(punti);
    double x = progetto_misura_cm(t.tabella_x);
    const double y = progetto_misura_cm(t.tabella_y);
    for (int c = 1; c <= colonne; ++c) {
      const RecModulo2Colonna& k = p_.colonna(c);
      const double w = progetto_misura_cm(k.larghezza);
      const QString t_colonna = testo(k.contenuto, k.codice_campo, k.testo);
      const int allineamento = allineamento_grafico(k.allineamento, 0);
      for (int r = 1; r <= righe; ++r) {
        const QRectF cella(x, y + (r - 1) * h, w, h);
        sfondo_cella(vs_, cella, colore_modulo(k.colore_sfondo));
        bordi_cella(vs_, cella, stile_, colore_bordi, 0);
        // Skips only the text; the cell's background and border are already drawn, so the grid is
        // complete in both variants.
        if (t_colonna.isEmpty() || (v_ == VarianteDisegno::Codici && r > 1)) continue;
        carattere(k.carattere, k.dimensione, k.stile1, k.stile2, k.stile3, k.colore);
        vs_.testo_in(area_testo_grafico(cella), t_colonna, allineamento);
      }
      x += w;
    }
  }

  void linea(const RecModulo2Campo& e) {
    double spessore = 0;
    // The thickness passes through its text and so falls on tenths of a millimetre: 0.04 becomes
    // "00.0mm".
    stampa::misura_mm(testo_misura(e.spessore, "mm"), spessore);
    vs_.penna(colore_modulo(e.colore_linea), spessore, 0);
    vs_.linea(QPointF(progetto_misura_cm(e.linea_x1), progetto_misura_cm(e.linea_y1)),
              QPointF(progetto_misura_cm(e.linea_x2), progetto_misura_cm(e.linea_y2)));
  }

 private:
  // A font name or size the surface cannot take is skipped; the styles of a
  // new table are off unless its flags set them.
  void carattere(const QString& nome, const QString& dimensione, int16_t g, int16_t s, int16_t c, double colore) {
    if (!nome.trimmed().isEmpty()) vs_.carattere(nome);
    bool numero = false;
    // The whole text must be a number: "10,5" is taken, but "12pt" is not and leaves the size that
    // was set before.
    const double punti = QString(dimensione).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&numero);
    if (numero && punti > 0) vs_.dimensione(punti);
    vs_.grassetto(g == 1);
    vs_.sottolineato(s == 1);
    vs_.corsivo(c == 1);
    vs_.colore_testo(colore_modulo(colore));
  }

  QString testo(int16_t contenuto, const QString& codice, const QString& libero) const {
    if (contenuto == 2) return libero;
    if (contenuto != 1) return QString();
    if (v_ == VarianteDisegno::Codici) return codice;
    bool ok = false;
    const int numero = codice.mid(1, 3).toInt(&ok);
    // For "[001]" with a registered length of 40 this gives 40 asterisks. A number without a
    // registered length gives an empty text, and the callers then draw none.
    return ok ? QString(p_.lunghezza_codice(numero), QLatin1Char('*')) : QString();
  }

  stampa::Superficie& vs_;
  const ProgettoGrafico& p_;
  VarianteDisegno v_;
  BordiGrafici stile_ = BordiGrafici::Nessuno;
};

}  // namespace

void disegna_progetto(stampa::Superficie& vs, const ProgettoGrafico& p, const CampiTestata& testata,
                      VarianteDisegno variante) {
  const RecModulo2 t = testata_da_campi(testata);
  vs.anteprima(true);
  vs.inizio_documento();
  vs.penna(Qt::black, 0, 0);
  DisegnoProgetto d(vs, p, variante);
  // Two passes over the slots, with the table between them, put the lines on top of boxes and
  // table whatever their slot numbers.
  for (int n = 1; n <= MAX_ELEMENTI_GRAFICI; ++n)
    if (p.elemento(n).tipo == SLOT_CAMPO) d.riquadro(p.elemento(n));
  d.tabella(t);
  for (int n = 1; n <= MAX_ELEMENTI_GRAFICI; ++n)
    if (p.elemento(n).tipo == SLOT_LINEA) d.linea(p.elemento(n));
  vs.fine_documento();
}

QStringList elenco_immagini_moduli() {
  // The folder name is appended directly, so dir_dati has to end with a separator.
  const QString cartella = dir_dati + QStringLiteral("ImmaginiModuli");
  switch (controlla_percorso(cartella)) {
    case Presenza::Assente:
    case Presenza::File:
      return {};  // no folder, no pictures
    case Presenza::Fallito:
      mostra_messaggio(testo_controllo_fallito(cartella), 48, QString());
      return {};
    case Presenza::Altro:
      break;
  }
  QStringList nomi;
  // A list that could not be read whole is told, and offers none.
  if (!elenca_cartella(cartella, nomi,
                       {QStringLiteral("*.bmp"), QStringLiteral("*.ico"), QStringLiteral("*.jpg"),
                        QStringLiteral("*.gif")},
                       VociCartella::File)) {
    mostra_messaggio(testo_elenco_fallito(cartella), 48, QString());
    return {};
  }
  // Sorted without regard to case, so "Logo.bmp" and "logo2.bmp" stand together.
  nomi.sort(Qt::CaseInsensitive);
  return nomi;
}

}  // namespace tarvo::documenti
