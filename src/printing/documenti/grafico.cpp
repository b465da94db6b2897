/*
 * Prints a document from a graphic layout. leggi_modulo_grafico gathers the layout's header,
 * numbered elements and columns from three files, and Stampamodulo2x then opens the report and has
 * Disegno draw boxes, table and lines page by page. Codes in boxes and cells go through
 * risolvi_campo_modulo2, which treats a few itself and leaves the others to testo_campo. Page,
 * line, article and quantity total live in the shared DatiStampa and advance during drawing, so a
 * code prints what they hold at that moment and the drawing order matters.
 */
#include "printing/documenti/grafico.h"

#include <QColor>
#include <QDir>
#include <QImageReader>
#include <QSet>
#include <cmath>
#include <optional>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/parametri.h"
#include "core/record/ricerca.h"
#include "platform/base/file_sistema.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"
#include "printing/documenti/stampa_documento.h"

namespace tarvo::documenti {
namespace {

// Report numbers and positions of the graphic layout files and of the
// article reads of the graphic renderer.
constexpr int16_t GRAFICO_ARCHIVIO_TESTATE = 37;
constexpr int16_t GRAFICO_ARCHIVIO_ELEMENTI = 38;
constexpr int16_t GRAFICO_ARCHIVIO_COLONNE = 39;
constexpr int16_t GRAFICO_POS_APRI = 29, GRAFICO_POS_CHIUDI = 48;
constexpr int16_t GRAFICO_POS_ARTICOLO = 1500, GRAFICO_POS_LETTURA = 1501;

// One of the three files, on a handle of its own.
class FileGrafico {
 public:
  // The open's outcome is kept in the object because leggi_chiave has to give it back later if the
  // file did not open.
  FileGrafico(const char* suffisso, int16_t archivio) : archivio_(archivio) {
    apri_archivio(archivio, nome_archivio(QLatin1String(suffisso), vmx::Ambito::Comune), h_, GRAFICO_POS_APRI);
    apertura_ = stato_archivio;
    aperto_ = apertura_ == vmx::OK;
  }
  ~FileGrafico() {
    if (aperto_) chiudi_archivio(archivio_, h_, GRAFICO_POS_CHIUDI);
  }
  // A copy would hold the same handle, and its destructor would close it a second time.
  FileGrafico(const FileGrafico&) = delete;
  FileGrafico& operator=(const FileGrafico&) = delete;
  // Found, not there, or failed. A failed read is told here; a file that did
  // not open was told by its open and fails every read.
  [[nodiscard]] Ricerca leggi_chiave(const QString& chiave, Record& r) const {
    if (!aperto_) return Ricerca::senza_archivio(apertura_);
    const Ricerca esito = cerca(h_, 0, chiave, r);
    (void)esito.letta(OP_LETTURA, archivio_, GRAFICO_POS_LETTURA);  // the caller asks fallita()
    return esito;
  }

 private:
  int16_t archivio_;
  vmx::Status apertura_ = vmx::SISTEMA;
  int16_t h_ = 0;
  bool aperto_ = false;
};

// Draws one print run. Border style and box alignment persist from one element to the next, and
// across pages, because a layout text that is not recognised keeps the value in force.
class Disegno {
 public:
  Disegno(stampa::Superficie& s, DocumentoPronto& p) : s_(s), p_(p), m_(*p.grafico) {}

  void componi() {
    DatiStampa& d = p_.dati;
    const RecDocumento& doc = d.documento;
    int n = 0;
    while (n < RIGHE_DOCUMENTO && !doc.codice_riga[size_t(n + 1)].isEmpty()) ++n;
    if (!doc.codice_riga[size_t(RIGHE_DOCUMENTO)].isEmpty()) n = RIGHE_DOCUMENTO;  // the last line filled: all
    // At least one row per page, so that a header with 0 rows still gives a page on which the line
    // counter advances.
    const int righe = std::max<int>(1, m_.testata.righe);
    const int pagine = pagine_grafiche(n, righe);
    // These counters are advanced by the drawing itself, so each run has to start them again.
    d.pagina_documento = 1;
    d.totale_quantita = Valuta();
    d.riga = 0;
    for (int pagina = 1; pagina <= pagine; ++pagina) {
      // Boxes come before the table and lines after it, so lines are drawn over the cell
      // backgrounds. A section 1 box also sees the quantity total as it stood before this page's
      // rows: 0 on page one, the first page's sum on page two.
      elementi(1, 1);
      tabella(righe);
      elementi(2, 1);
      // The new page is opened between pages and not after the last, which leaves the surface on
      // the last page for the section 2 elements below. Their codes see the totals of all the rows
      // printed.
      if (pagina < pagine) {
        s_.nuova_pagina();
        ++d.pagina_documento;
      }
    }
    elementi(1, 2);
    elementi(2, 2);
  }

 private:
  // Elements are drawn in stored order, which is ascending number, so a later box covers an
  // earlier one where they overlap.
  void elementi(int tipo, int sezione) {
    for (const RecModulo2Campo& e : m_.elementi)
      if (e.tipo == tipo && e.sezione == sezione) tipo == 1 ? riquadro(e) : linea(e);
  }

  // Every font attribute is set on each call, so nothing carries over from the text drawn before.
  // An empty name, or a size that is not above 0, falls back to the print's default.
  void carattere(const QString& nome, const QString& dimensione, bool g, bool sott, bool c, double colore) {
    s_.carattere(nome.isEmpty() ? stampa_carattere : nome);
    const double punti = valore_testo(dimensione);
    s_.dimensione(punti > 0 ? punti : stampa_dimensione);
    s_.grassetto(g);
    s_.sottolineato(sott);
    s_.corsivo(c);
    s_.colore_testo(colore_modulo(colore));
  }

  void riquadro(const RecModulo2Campo& e) {
    carattere(e.carattere, e.dimensione, e.stile1 == 1, e.stile2 == 1, e.stile3 == 1, e.colore);
    // Needs the font already set: a box without a height becomes one text row high, computed from
    // the size now on the surface.
    const double altezza = e.altezza > 0 ? misura_grafica_mm(e.altezza) : altezza_riga_grafica_mm(s_.dimensione());
    const QRectF r(misura_grafica_mm(e.x), misura_grafica_mm(e.y), misura_grafica_mm(e.larghezza), altezza);
    // The table writes the same stile_, so on page two a box with an unrecognised border text can
    // take the table's style rather than that of the last box.
    stile_ = bordi_riquadro(e.bordi, stile_);
    allineamento_ = allineamento_grafico(e.allineamento, allineamento_);
    sfondo_cella(s_, r, colore_modulo(e.colore_sfondo));
    bordi_cella(s_, r, stile_, colore_modulo(e.colore_bordo), 0.1);
    if (e.con_immagine == 1) {
      // A picture that cannot be drawn is said once per print, not on every page.
      const bool avvisa = !immagini_avvisate_.contains(e.file_immagine);
      // Only the message is held back after a first failure; the picture is still tried on each
      // page.
      if (!immagine_riquadro(s_, r, e.file_immagine, allineamento_, avvisa)) immagini_avvisate_.insert(e.file_immagine);
    }
    const QString testo = e.contenuto == 2   ? e.testo
                          : e.contenuto == 1 ? risolvi_campo_modulo2(e.codice_campo, p_.dati)
                                             : QString();
    if (!testo.isEmpty()) s_.testo_in(area_testo_grafico(r), testo, allineamento_);
  }

  void linea(const RecModulo2Campo& e) {
    s_.penna(colore_modulo(e.colore_linea), spessore_grafico_mm(e.spessore), 0);
    s_.linea(QPointF(misura_grafica_mm(e.linea_x1), misura_grafica_mm(e.linea_y1)),
             QPointF(misura_grafica_mm(e.linea_x2), misura_grafica_mm(e.linea_y2)));
  }

  // Takes the article of line `i` (read by the preparation) and adds its
  // quantity; a "*" or "**" line keeps the article taken last.
  void articolo(int i) {
    DatiStampa& d = p_.dati;
    const QString& codice = d.documento.codice_riga[size_t(i)];
    // Returning here also leaves the line's quantity out of the running total.
    if (riga_senza_articolo(codice)) return;
    articolo_della_riga(p_, codice, GRAFICO_POS_ARTICOLO);
    d.totale_quantita += Valuta::da_double(d.documento.quantita_riga[size_t(i)]);
  }

  void tabella(int righe) {
    DatiStampa& d = p_.dati;
    const RecModulo2& t = m_.testata;
    // Keeps the column index within the layout's column array, whatever number the header holds.
    const int colonne = std::clamp<int>(t.colonne, 0, MAX_COLONNE_GRAFICHE);
    stile_ = bordi_tabella(t.bordi_tabella, stile_);
    const QColor colore_bordi = colore_modulo(t.colore_bordi_tabella);
    // All rows share one height, taken from the largest column font but not less than the default.
    // With a default of 10 and a 12 point column, h is 12 * 25.4 / 72 * 1.25, about 5.29 mm.
    double punti = stampa_dimensione;
    for (int c = 1; c <= colonne; ++c) punti = std::max(punti, valore_testo(m_.colonne[size_t(c)].dimensione));
    const double h = altezza_riga_grafica_mm(punti);
    // For these print codes a "*" line leaves its row blank, while a "**" line still prints. The
    // row is used up in both cases.
    const bool nascondi = p_.codice_stampa == QLatin1String("fv") || p_.codice_stampa == QLatin1String("fa") ||
                          p_.codice_stampa == QLatin1String("nc") || p_.codice_stampa == QLatin1String("bv") ||
                          p_.codice_stampa == QLatin1String("br") || p_.codice_stampa == QLatin1String("bb");
    for (int r = 1; r <= righe; ++r) {
      const int i = ++d.riga;
      const QString codice = i <= RIGHE_DOCUMENTO ? d.documento.codice_riga[size_t(i)] : QString();
      // A line with an empty code is a blank row; the lines after it that
      // fall on the pages printed still print on their rows.
      const bool piena = !codice.isEmpty() && !(nascondi && codice == QLatin1String("*"));
      // Must come before the cells, whose codes read the article and a quantity total that already
      // includes this line.
      if (piena) articolo(i);
      double x = misura_grafica_mm(t.tabella_x);
      const double y = misura_grafica_mm(t.tabella_y) + (r - 1) * h;
      for (int c = 1; c <= colonne; ++c) {
        const RecModulo2Colonna& col = m_.colonne[size_t(c)];
        const QRectF cella(x, y, misura_grafica_mm(col.larghezza), h);
        x += misura_grafica_mm(col.larghezza);
        // Background and borders are drawn for blank rows too, so the grid keeps its full height
        // on a page that is not filled.
        sfondo_cella(s_, cella, colore_modulo(col.colore_sfondo));
        bordi_cella(s_, cella, stile_, colore_bordi, 0.1);
        if (!piena) continue;
        const QString testo = col.contenuto == 2   ? col.testo
                              : col.contenuto == 1 ? risolvi_campo_modulo2(col.codice_campo, d)
                                                   : QString();
        if (testo.isEmpty()) continue;
        carattere(col.carattere, col.dimensione, col.stile1 == 1, col.stile2 == 1, col.stile3 == 1, col.colore);
        // An unrecognised alignment means left here; unlike in boxes, nothing is inherited from
        // the cell before.
        s_.testo_in(area_testo_grafico(cella), testo, allineamento_grafico(col.allineamento, 0));
      }
    }
  }

  stampa::Superficie& s_;
  DocumentoPronto& p_;
  // Refers to the layout inside p_, so a Disegno may be built only when p.grafico is set.
  const ModuloGrafico& m_;
  BordiGrafici stile_ = BordiGrafici::Nessuno;
  int allineamento_ = 0;
  QSet<QString> immagini_avvisate_;  // pictures already said to be missing
};

}  // namespace

// The number holds red in its lowest byte, then green, then blue: 255 is pure red, 65535 is yellow
// and 16711680 is blue.
QColor colore_modulo(double rgb) {
  const auto v = static_cast<uint32_t>(std::llround(rgb));
  return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

double misura_grafica_mm(double cm) {
  double mm = 0;
  stampa::misura_mm(formatta(cm, QStringLiteral("00.0")).replace(QLatin1Char(','), QLatin1Char('.')) +
                        QStringLiteral("cm"),
                    mm);
  return mm;
}

// Same route as misura_grafica_mm, but in tenths of a millimetre: 0.04 becomes "0.0mm", a
// thickness of 0.
double spessore_grafico_mm(double mm) {
  double spessore = 0;
  stampa::misura_mm(formatta(mm, QStringLiteral("0.0")).replace(QLatin1Char(','), QLatin1Char('.')) +
                        QStringLiteral("mm"),
                    spessore);
  return spessore;
}

// Takes 0.7 mm off each side, so a 10 mm cell leaves 8.6 mm for text. A cell of 1.4 mm or less is
// returned whole, as the margins would leave it no width.
QRectF area_testo_grafico(const QRectF& cella) {
  constexpr double MARGINE_TESTO_MM = 0.7;
  return cella.width() > 2 * MARGINE_TESTO_MM ? cella.adjusted(MARGINE_TESTO_MM, 0, -MARGINE_TESTO_MM, 0) : cella;
}

double altezza_riga_grafica_mm(double punti) { return punti * 25.4 / 72.0 * 1.25; }

// The match is exact. Any other text, an empty one or the table's "Righe" included, keeps the
// style in force.
BordiGrafici bordi_riquadro(const QString& t, BordiGrafici in_vigore) {
  if (t == QLatin1String("Nessuno")) return BordiGrafici::Nessuno;
  if (t == QLatin1String("Tutti")) return BordiGrafici::Tutti;
  if (t == QLatin1String("In basso")) return BordiGrafici::Basso;
  if (t == QLatin1String("In alto")) return BordiGrafici::Alto;
  if (t == QLatin1String("In alto/basso")) return BordiGrafici::AltoBasso;
  return in_vigore;
}

BordiGrafici bordi_tabella(const QString& t, BordiGrafici in_vigore) {
  if (t == QLatin1String("Nessuno")) return BordiGrafici::Nessuno;
  if (t == QLatin1String("Tutti")) return BordiGrafici::Tutti;
  if (t == QLatin1String("Righe")) return BordiGrafici::Righe;
  if (t == QLatin1String("Colonne")) return BordiGrafici::Colonne;
  return in_vigore;
}

int allineamento_grafico(const QString& testo, int in_vigore) {
  if (testo == QLatin1String("Sinistra")) return 0;
  if (testo == QLatin1String("Centro")) return 1;
  if (testo == QLatin1String("Destra")) return 2;
  return in_vigore;
}

// The transparent pen keeps the fill from getting an outline of its own. Borders are left to
// bordi_cella, which sets its own pen and has to run afterwards or the fill would cover them.
void sfondo_cella(stampa::Superficie& s, const QRectF& r, const QColor& colore) {
  s.penna(QColor(Qt::transparent), 0, 0);
  s.riquadro(r, colore);
}

void bordi_cella(stampa::Superficie& s, const QRectF& r, BordiGrafici stile, const QColor& colore,
                 double spessore_mm) {
  s.penna(colore, spessore_mm, 0);
  const bool alto = stile == BordiGrafici::Alto || stile == BordiGrafici::AltoBasso ||
                    stile == BordiGrafici::Tutti || stile == BordiGrafici::Righe;
  // "Righe" gives each cell its top and bottom edge, "Colonne" its two sides. Edges shared by
  // neighbouring cells are drawn twice on the same spot, which also restores a side partly covered
  // by the next cell's background.
  const bool basso = stile == BordiGrafici::Basso || stile == BordiGrafici::AltoBasso ||
                     stile == BordiGrafici::Tutti || stile == BordiGrafici::Righe;
  const bool lati = stile == BordiGrafici::Tutti || stile == BordiGrafici::Colonne;
  if (alto) s.linea(r.topLeft(), r.topRight());
  if (basso) s.linea(r.bottomLeft(), r.bottomRight());
  if (lati) {
    s.linea(r.topLeft(), r.bottomLeft());
    s.linea(r.topRight(), r.bottomRight());
  }
}

// Returns true only when the picture was handed to the surface. Each failure returns false whether
// or not avvisa lets the message out, and the caller uses that to silence later attempts.
bool immagine_riquadro(stampa::Superficie& s, const QRectF& r, const QString& nome, int allineamento,
                       bool avvisa) {
  // The name must be a bare file name. QDir::filePath returns an absolute path unchanged, and
  // separators or ".." would lead out of the pictures folder.
  const bool nome_semplice = !nome.isEmpty() && nome != QLatin1String(".") && nome != QLatin1String("..") &&
                             !nome.contains(QLatin1Char('/')) && !nome.contains(QLatin1Char('\\')) &&
                             !nome.contains(QLatin1Char(':'));
  if (!nome_semplice) {
    if (avvisa)
      mostra_messaggio(QStringLiteral("L'immagine \"%1\" del modulo di stampa non è un file della cartella "
                                      "ImmaginiModuli: il riquadro è stampato senza immagine.")
                           .arg(nome),
                       48, QString());
    return false;
  }
  const QString percorso = QDir(dir_dati + QStringLiteral("ImmaginiModuli")).filePath(nome);
  // A picture that could not be checked is told as such, never as missing.
  const Presenza presenza = controlla_percorso(percorso);
  if (presenza == Presenza::Fallito) {
    if (avvisa)
      mostra_messaggio(QStringLiteral("Non è stato possibile controllare l'immagine \"%1\" del modulo di stampa "
                                      "(%2): il riquadro è stampato senza immagine.")
                           .arg(nome, QDir::toNativeSeparators(percorso)),
                       48, QString());
    return false;
  }
  QImageReader lettore(percorso);
  // The size is asked of the reader without decoding the picture. An invalid size means it cannot
  // be read as an image, and an empty one would make the scale below divide by 0.
  const QSize dimensioni = lettore.size();
  if (presenza != Presenza::File || !dimensioni.isValid() || dimensioni.isEmpty()) {
    if (avvisa)
      mostra_messaggio(QStringLiteral("L'immagine \"%1\" del modulo di stampa non è stata trovata nella cartella "
                                      "ImmaginiModuli: il riquadro è stampato senza immagine.")
                           .arg(nome),
                       48, QString());
    return false;
  }
  // As large as the box allows, its proportions kept.
  const double scala = std::min(r.width() / dimensioni.width(), r.height() / dimensioni.height());
  // The smaller of the two ratios fits both sides: 400 x 200 pixels in a 60 x 40 mm box gives
  // min(0.15, 0.2), so 60 x 30 mm.
  const QSizeF misura(dimensioni.width() * scala, dimensioni.height() * scala);
  // Alignment moves the picture sideways only; it stays at the top of the box. A picture 30 mm
  // wide centred in a 60 mm box starts 15 mm from the left edge.
  const double x = allineamento == 1   ? r.left() + (r.width() - misura.width()) / 2
                   : allineamento == 2 ? r.right() - misura.width()
                                       : r.left();
  s.immagine(QRectF(QPointF(x, r.top()), misura), percorso);
  return true;
}

LetturaModulo2 leggi_modulo_grafico(const QString& nome, ModuloGrafico& out, bool oltre_le_lacune) {
  out = ModuloGrafico{};  // the columns of an earlier layout never carry over
  if (nome.isEmpty()) return LetturaModulo2::Assente;
  // The three files close by themselves on every return below, failures included.
  FileGrafico testate("modulo2", GRAFICO_ARCHIVIO_TESTATE);
  FileGrafico elementi("modulo2c", GRAFICO_ARCHIVIO_ELEMENTI);
  FileGrafico colonne("modulo2r", GRAFICO_ARCHIVIO_COLONNE);
  // A layout read in part is no layout: what could not be read would print
  // missing, or be deleted by the designer's save.
  const auto fallita = [&out] {
    out = ModuloGrafico{};
    return LetturaModulo2::Fallita;
  };
  // The header decides whether the layout exists: if it is absent, no elements or columns are
  // read.
  const Ricerca testata = testate.leggi_chiave(nome, out.testata);
  if (testata.fallita()) return fallita();
  if (testata.assente()) return LetturaModulo2::Assente;
  for (int n = 1; n <= MAX_ELEMENTI_GRAFICI; ++n) {
    RecModulo2Campo e;
    // The key is the number padded with zeros, then the layout name: three digits for elements
    // ("007" and the name), two for the columns further down.
    const Ricerca r = elementi.leggi_chiave(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + nome, e);
    if (r.fallita()) return fallita();
    if (r.assente()) {
      // With elements 1, 2 and 4 on file, a normal read stops at 3 and returns two of them; with
      // oltre_le_lacune it tries every number and returns all three.
      if (oltre_le_lacune) continue;
      break;
    }
    // The number is taken from the key that found the record, not from the record's content.
    e.numero = int16_t(n);
    out.elementi.push_back(e);
  }
  // A column not there stays empty.
  for (int n = 1; n <= MAX_COLONNE_GRAFICHE; ++n)
    if (colonne.leggi_chiave(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + nome, out.colonne[size_t(n)])
            .fallita())
      return fallita();
  return LetturaModulo2::Letto;
}

QString risolvi_campo_modulo2(const QString& codice_richiesto, const DatiStampa& d) {
  // Drops the opening bracket and takes the next three characters, "[048]" giving "048". A code
  // not in the catalogue prints as empty text.
  const CodiceCampo* c = trova_codice(codice_richiesto.mid(1, 3));
  if (!c) return QString();
  // The line is 0 until the table's first row and can exceed 400 on the last page, so the codes
  // that index the line arrays check this first.
  const bool riga_valida = d.riga >= 1 && d.riga <= RIGHE_DOCUMENTO;
  switch (c->codice) {
    case 10:
      return QString::number(d.pagina_documento);
    case 48:
      return riga_valida ? d.documento.descrizione_riga[size_t(d.riga)].left(30) : QString();
    case 49:
    case 50:
      // A line without article still has the previous article in d.articolo, so its own
      // description is printed in full in place of that article's texts.
      if (riga_valida && riga_senza_articolo(d.documento.codice_riga[size_t(d.riga)]))
        return d.documento.descrizione_riga[size_t(d.riga)];
      return c->codice == 49 ? d.articolo.descrizione_aggiuntiva : d.articolo.riservato_35;
    case 162: {
      // "#####" of the number's value: an empty slot prints nothing, a text
      // that is no number prints as it is.
      const QString numero = d.documento.numero[4].trimmed();
      // The mask "0" serves as a test: it writes a digit even for zero, so an empty result marks a
      // text that is not a number.
      if (numero.isEmpty() || formatta_decimale(numero, QStringLiteral("0")).isEmpty()) return numero;
      return formatta_decimale(numero, QStringLiteral("#####"));
    }
    case 193:
      return formatta_decimale(testo_decimale(d.totale_quantita), c->maschera);
    default:
      return testo_campo(*c, d);
  }
}

// Division rounded up: 45 lines at 20 rows give (45 + 19) / 20 = 3 pages. No lines, or a negative
// count, still give one page.
int pagine_grafiche(int righe_documento, int righe) {
  if (righe < 1) righe = 1;
  return std::max(1, (std::max(0, righe_documento) + righe - 1) / righe);
}

// The report is opened and closed even when p has no graphic layout; it is then closed with
// nothing drawn. Printing changes the page, line, article and quantity total in p.dati.
void Stampamodulo2x(stampa::Superficie& s, DocumentoPronto& p) {
  stampa::avvia_report(s, p.anteprima || param_lettura.imposta_stampante == 1, param_lettura.orientamento);
  if (p.grafico) Disegno(s, p).componi();
  stampa::chiudi_report(s);
}

}  // namespace tarvo::documenti
