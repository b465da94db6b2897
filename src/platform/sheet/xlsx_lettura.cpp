// The .xlsx reader of the sheet: the zip container through libzip, the
// parts through QXmlStreamReader. Only the workbook's own parts are read
// (workbook, relationships, shared strings, styles, the first sheet); links
// to other files are never opened.
#include <QDate>
#include <QDir>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <array>
#include <cerrno>
#include <cmath>
#include <optional>
#include <zip.h>

#include "platform/base/file_sistema.h"
#include "platform/sheet/file_foglio.h"

namespace tarvo {
namespace {

// Turns the first sheet of an .xlsx workbook into a FoglioDati. leggi_xlsx loads the file's bytes,
// ZipLetto unpacks the parts it asks for, and leggi_parti says which parts those are. leggi_stili
// and leggi_condivise then build the lists that cells refer to by index, so both must run before
// LetturaFoglioXml walks the sheet. Limits on file size, entries, unpacked bytes and cells end the
// load as too large. The caller's sheet is replaced only after the whole read has succeeded.
enum class LetturaParte { Letta, Manca, Illeggibile, TroppoGrande };

// The zip of a workbook, read from memory, with a running count of what was
// unpacked so that no entry and no total can pass the limits whatever the
// sizes the zip claims.
class ZipLetto {
 public:
  ZipLetto(const QByteArray& dati, const LimitiFileFoglio& limiti) : dati_(dati), limiti_(limiti) {
    zip_error_t errore;
    zip_error_init(&errore);
    // The 0 tells libzip not to take over the buffer, and it makes no copy of it: the QByteArray
    // must stay alive and unchanged as long as this object.
    zip_source_t* sorgente = zip_source_buffer_create(dati_.constData(), static_cast<zip_uint64_t>(dati_.size()), 0, &errore);
    if (sorgente) {
      zip_ = zip_open_from_source(sorgente, ZIP_RDONLY | ZIP_CHECKCONS, &errore);
      // A successful open takes ownership of the source, and zip_discard later releases both. Only
      // after a failed open is the source still ours to free.
      if (!zip_) zip_source_free(sorgente);
    }
    zip_error_fini(&errore);
  }
  ~ZipLetto() {
    if (zip_) zip_discard(zip_);
  }
  ZipLetto(const ZipLetto&) = delete;
  ZipLetto& operator=(const ZipLetto&) = delete;

  bool aperto() const { return zip_ != nullptr; }
  qint64 voci() const { return zip_ ? zip_get_num_entries(zip_, 0) : 0; }

  // Call only when aperto() is true. The name is matched without regard to case. Unless the result
  // is Letta, out is left empty, so a caller that tolerates Manca can go on with empty bytes.
  LetturaParte leggi(const QString& nome, QByteArray& out) {
    out.clear();
    const zip_int64_t indice = zip_name_locate(zip_, nome.toUtf8().constData(), ZIP_FL_NOCASE);
    if (indice < 0) return LetturaParte::Manca;
    zip_file_t* f = zip_fopen_index(zip_, static_cast<zip_uint64_t>(indice), 0);
    if (!f) return LetturaParte::Illeggibile;
    char blocco[65536];
    LetturaParte esito = LetturaParte::Letta;
    for (;;) {
      const zip_int64_t n = zip_fread(f, blocco, sizeof blocco);
      if (n < 0) {
        esito = LetturaParte::Illeggibile;
        break;
      }
      if (n == 0) break;
      // The count is not reset between calls, so all parts share one budget. It is checked after
      // each block of at most 64 KB and before the append, so out does not grow past the limit.
      letti_ += n;
      if (letti_ > limiti_.contenuto) {
        esito = LetturaParte::TroppoGrande;
        break;
      }
      out.append(blocco, static_cast<qsizetype>(n));
    }
    zip_fclose(f);
    if (esito != LetturaParte::Letta) out.clear();
    return esito;
  }

 private:
  const QByteArray& dati_;
  const LimitiFileFoglio& limiti_;
  zip_t* zip_ = nullptr;
  qint64 letti_ = 0;
};

// se_manca is the meaning of an absent attribute, which differs by place: a bare <b/> means bold,
// while a row without customHeight has no height of its own.
bool attributo_vero(const QXmlStreamAttributes& a, QLatin1StringView nome, bool se_manca) {
  if (!a.hasAttribute(nome)) return se_manca;
  const auto v = a.value(nome);
  return v == u"1" || v == u"true";
}

// "FFRRGGBB" or "RRGGBB" to a Windows colour number; -1 when not given so.
int colore_letto(const QXmlStreamAttributes& a) {
  const QString rgb = a.value(QLatin1String("rgb")).toString();
  if (rgb.size() != 8 && rgb.size() != 6) return -1;
  bool ok = false;
  // The last six digits drop the alpha byte if there is one. "FFFF8000" gives v = 0xFF8000, so r =
  // 255, g = 128, b = 0, and the result is 255 + 128 * 256 = 33023, with red in the low byte.
  const uint v = rgb.right(6).toUInt(&ok, 16);
  if (!ok) return -1;
  const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  return r | (g << 8) | (b << 16);
}

int stile_bordo(QStringView nome) {
  // The order of the names is the code: the position plus one is returned, so "thin" is 1 and
  // "double" is 6. Moving a name changes the borders of loaded cells. An absent or unknown style
  // gives 0.
  static const char* const nomi[] = {"thin", "medium", "dashed", "dotted", "thick", "double", "hair",
                                     "mediumDashed", "dashDot", "mediumDashDot", "dashDotDot",
                                     "mediumDashDotDot", "slantDashDot"};
  for (int i = 0; i < 13; ++i)
    if (nome == QLatin1String(nomi[i])) return i + 1;
  return 0;
}

int allineamento_letto(QStringView nome) {
  if (nome == u"left") return 2;
  if (nome == u"center") return 3;
  if (nome == u"right") return 4;
  if (nome == u"centerContinuous") return 7;
  return 0;
}

struct FontLetto {
  QString nome;
  double dimensione = 0;
  bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
  int colore = 0;
};

// One entry of cellXfs with its fill and borders already copied in. The font stays an index,
// because applica_stile has to compare it with the workbook's first font. A riempimento of -1
// means no fill.
struct StileLetto {
  QString formato;
  bool data = false;
  int font = 0, riempimento = -1;
  BordoCella sinistro, destro, alto, basso;
  int allineamento = 0;
};

// A number format in the sheet's notation when the sheet can show it, empty
// (general) otherwise; `data` when it shows a date.
QString formato_letto(const QString& codice, bool& data) {
  data = false;
  if (codice.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) return {};
  bool fra_virgolette = false;
  for (QChar ch : codice) {
    // Quoted text is literal, so the letters of a unit such as "day" in quotes do not make the
    // number a date.
    if (ch == QLatin1Char('"')) fra_virgolette = !fra_virgolette;
    const char16_t u = ch.toLower().unicode();
    if (!fra_virgolette && (u == u'd' || u == u'y')) data = true;
  }
  for (QChar ch : codice)
    if (!QStringLiteral("#0.,").contains(ch)) return {};
  // Reached only by codes made up of #, 0, point and comma. A code such as "dd/mm/yyyy" has
  // already returned empty, but with data set, and cella relies on that flag to write the date as
  // text.
  return formato_cartella(codice);
}

// Built-in formats are known by number alone and usually have no numFmt entry to read. The strings
// here are already in the sheet's notation, with the comma before the decimals, so they do not
// pass through formato_cartella.
QString formato_predefinito(int id, bool& data) {
  data = id >= 14 && id <= 22;
  switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0,00");
    case 3: return QStringLiteral("#.##0");
    case 4: return QStringLiteral("#.##0,00");
    default: return {};
  }
}

// The position in these vectors is the index other elements use, so each entry of the file must
// add one element even if nothing in it is understood. In riempimenti, -1 stands for no solid
// fill.
struct Stili {
  std::vector<StileLetto> xf;
  std::vector<FontLetto> font;
  std::vector<int> riempimenti;
  std::vector<std::array<BordoCella, 4>> bordi;
};

Stili leggi_stili(const QByteArray& xml) {
  Stili s;
  QHash<int, QString> formati;
  QXmlStreamReader x(xml);
  QString lista;
  int lato = -1;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isEndElement()) {
      const auto n = x.name();
      // Leaving a list clears lista, so the font, fill and border elements that come later in the
      // part, such as those of differential formats, are not added and do not shift the indexes.
      if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs") lista.clear();
      // Without this reset the colour of a following diagonal border would be written over the
      // last side read.
      if (n == u"left" || n == u"right" || n == u"top" || n == u"bottom") lato = -1;
      continue;
    }
    if (!x.isStartElement()) continue;
    const auto n = x.name();
    const auto a = x.attributes();
    if (n == u"numFmt") {
      formati.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
    } else if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs") {
      // cellStyleXfs is recorded although no branch handles it: its xf elements must not be
      // counted among those of cellXfs, which are the ones cells point to.
      lista = n.toString();
    } else if (lista == u"fonts") {
      if (n == u"font") s.font.emplace_back();
      else if (s.font.empty()) continue;
      else if (n == u"name") s.font.back().nome = a.value(QLatin1String("val")).toString();
      else if (n == u"sz") s.font.back().dimensione = a.value(QLatin1String("val")).toDouble();
      else if (n == u"b") s.font.back().grassetto = attributo_vero(a, QLatin1String("val"), true);
      else if (n == u"i") s.font.back().corsivo = attributo_vero(a, QLatin1String("val"), true);
      else if (n == u"strike") s.font.back().barrato = attributo_vero(a, QLatin1String("val"), true);
      else if (n == u"u") s.font.back().sottolineato = a.value(QLatin1String("val")) != u"none";
      else if (n == u"color") s.font.back().colore = std::max(0, colore_letto(a));
    } else if (lista == u"fills") {
      // A fill starts at -1, becomes 0 (black) at a solid patternFill, and takes the colour of
      // fgColor only then. A colour not given as rgb, such as a theme colour, turns from -1 to 0
      // and stays black.
      if (n == u"fill") s.riempimenti.push_back(-1);
      else if (s.riempimenti.empty()) continue;
      else if (n == u"patternFill") s.riempimenti.back() = a.value(QLatin1String("patternType")) == u"solid" ? 0 : -1;
      else if (n == u"fgColor" && s.riempimenti.back() == 0) s.riempimenti.back() = std::max(0, colore_letto(a));
    } else if (lista == u"borders") {
      if (n == u"border") {
        s.bordi.emplace_back();
      } else if (s.bordi.empty()) {
        continue;
      } else if (n == u"left" || n == u"right" || n == u"top" || n == u"bottom") {
        // Sides are stored as 0 left, 1 right, 2 top, 3 bottom. The cellXfs branch unpacks them in
        // this same order, so the two must change together.
        lato = n == u"left" ? 0 : n == u"right" ? 1 : n == u"top" ? 2 : 3;
        s.bordi.back()[lato].stile = stile_bordo(a.value(QLatin1String("style")));
      } else if (n == u"color" && lato >= 0) {
        s.bordi.back()[lato].colore = std::max(0, colore_letto(a));
      }
    } else if (lista == u"cellXfs") {
      if (n == u"xf") {
        StileLetto st;
        const int id = a.value(QLatin1String("numFmtId")).toInt();
        // A code written in the file wins over the built-in meaning of the same number. This
        // lookup and those of fill and border are made at once, so they rely on the lists standing
        // before cellXfs, as the format orders them.
        st.formato = formati.contains(id) ? formato_letto(formati.value(id), st.data) : formato_predefinito(id, st.data);
        st.font = a.value(QLatin1String("fontId")).toInt();
        const int fill = a.value(QLatin1String("fillId")).toInt();
        st.riempimento = fill >= 0 && fill < static_cast<int>(s.riempimenti.size()) ? s.riempimenti[fill] : -1;
        const int bordo = a.value(QLatin1String("borderId")).toInt();
        if (bordo >= 0 && bordo < static_cast<int>(s.bordi.size())) {
          const auto& b = s.bordi[bordo];
          st.sinistro = b[0];
          st.destro = b[1];
          st.alto = b[2];
          st.basso = b[3];
        }
        s.xf.push_back(st);
      } else if (n == u"alignment" && !s.xf.empty()) {
        s.xf.back().allineamento = allineamento_letto(a.value(QLatin1String("horizontal")));
      }
    }
  }
  return s;
}

void applica_stile(CellaFoglio& c, const Stili& stili, int indice) {
  // Index 0 is the workbook's default style and leaves the cell as newly made. The upper bound
  // also covers a workbook without a styles part, where xf is empty.
  if (indice <= 0 || indice >= static_cast<int>(stili.xf.size())) return;
  const StileLetto& st = stili.xf[indice];
  c.formato = st.formato;
  c.sinistro = st.sinistro;
  c.destro = st.destro;
  c.alto = st.alto;
  c.basso = st.basso;
  c.allineamento = st.allineamento;
  c.riempimento = st.riempimento;
  // The workbook's first font is its default: only what differs from it is
  // the cell's own.
  if (st.font > 0 && st.font < static_cast<int>(stili.font.size())) {
    const FontLetto& f = stili.font[st.font];
    const FontLetto& base = stili.font.front();
    // Name and size are set only when they differ from the first font, so other cells follow the
    // sheet's defaults. The flags and colour below are copied as they are.
    if (f.nome.compare(base.nome, Qt::CaseInsensitive) != 0) c.font = f.nome;
    if (f.dimensione != base.dimensione) c.dimensione = f.dimensione;
    c.grassetto = f.grassetto;
    c.corsivo = f.corsivo;
    c.sottolineato = f.sottolineato;
    c.barrato = f.barrato;
    c.colore_testo = f.colore;
  }
}

// Returns the strings in file order, since cells refer to them by position. Runs of formatted text
// are joined: an item with the runs "Via " and "Roma" gives "Via Roma".
QStringList leggi_condivise(const QByteArray& xml) {
  QStringList out;
  QXmlStreamReader x(xml);
  QString corrente;
  int fonetica = 0;  // the phonetic runs are not part of the text
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement()) {
      if (x.name() == u"si") corrente.clear();
      else if (x.name() == u"rPh") ++fonetica;
      else if (x.name() == u"t" && fonetica == 0) corrente += x.readElementText();
    } else if (x.isEndElement()) {
      // An item without text is added too; leaving it out would shift the index of the strings
      // after it.
      if (x.name() == u"si") out << corrente;
      else if (x.name() == u"rPh") --fonetica;
    }
  }
  return out;
}

// A part's name inside the zip from a relationship's target.
QString parte_da_obiettivo(const QString& obiettivo) {
  // An absolute target starts from the root of the zip, a relative one from xl/. Both
  // "/xl/styles.xml" and "styles.xml" become "xl/styles.xml", and cleanPath resolves "..", which
  // zip names do not contain.
  if (obiettivo.startsWith(QLatin1Char('/'))) return QDir::cleanPath(obiettivo.mid(1));
  return QDir::cleanPath(QStringLiteral("xl/") + obiettivo);
}

// A page header or footer as written by a workbook, back to plain text: the
// section codes dropped, "&&" back to "&".
QString testata_letta(const QString& t) {
  QString out;
  for (qsizetype i = 0; i < t.size(); ++i) {
    // An ampersand at the very end has no code after it and is kept as text.
    if (t[i] != QLatin1Char('&') || i + 1 == t.size()) {
      out += t[i];
      continue;
    }
    const QChar codice = t[i + 1];
    if (codice == QLatin1Char('&')) out += codice;
    else if (codice != QLatin1Char('L') && codice != QLatin1Char('C') && codice != QLatin1Char('R')) out += t.mid(i, 2);
    // Skips the code's letter along with the ampersand. So "&&L" becomes "&L": the second
    // ampersand is already used up and cannot start a section code with the L.
    ++i;
  }
  return out;
}

// "B12" -> (12, 2).
std::optional<std::pair<int, int>> posizione(QStringView ref) {
  int i = 0, colonna = 0;
  while (i < ref.size() && ref[i].isLetter()) {
    const char16_t u = ref[i].toUpper().unicode();
    if (u < u'A' || u > u'Z') return std::nullopt;
    // Letters count in base 26 with A as 1, so "AA" is 1 * 26 + 1 = 27. Checking the limit after
    // each letter also keeps a long run of letters from overflowing the int.
    colonna = colonna * 26 + (u - u'A' + 1);
    if (colonna > COLONNE_FOGLIO) return std::nullopt;
    ++i;
  }
  bool ok = false;
  const int riga = ref.mid(i).toInt(&ok);
  // i == 0 refuses a reference without letters, such as "12"; a missing or unreadable number fails
  // through ok.
  if (!ok || i == 0 || riga < 1 || riga > RIGHE_FOGLIO) return std::nullopt;
  return std::make_pair(riga, colonna);
}

QString testo_data(double seriale) {
  // Day 0 is 30 December 1899, which gives the workbook's dates from 1 March 1900 (serial 61) on.
  // The floor drops the time of day: 45000.75 gives 15/03/2023.
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(seriale))).toString(QStringLiteral("dd/MM/yyyy"));
}

// Fills foglio from the sheet's XML. It holds references only, so the sheet, styles and strings
// must outlive it. celle counts cells and set column widths together; once it passes limite_celle,
// troppe is set and the reading stops.
struct LetturaFoglioXml {
  FoglioDati& foglio;
  const Stili& stili;
  const QStringList& condivise;
  qint64 limite_celle;
  qint64 celle = 0;
  bool troppe = false;

  // One <c> element; the reader stands on its start.
  void cella(QXmlStreamReader& x, int riga_corrente, int& colonna_corrente) {
    const auto a = x.attributes();
    // A cell without a reference follows the previous one: after C5 it lands in column 4. A valid
    // reference replaces both row and column, and later cells count on from it.
    std::pair<int, int> pos{riga_corrente, colonna_corrente + 1};
    if (a.hasAttribute(QLatin1String("r"))) {
      const auto p = posizione(a.value(QLatin1String("r")));
      if (!p) {
        // The element must be consumed before returning, otherwise the loop in leggi would go on
        // inside this cell.
        x.skipCurrentElement();
        return;
      }
      pos = *p;
    }
    colonna_corrente = pos.second;
    const QString tipo = a.value(QLatin1String("t")).toString();
    const int stile = a.value(QLatin1String("s")).toInt();
    QString valore, formula, in_linea;
    bool formula_semplice = false;
    while (x.readNextStartElement()) {
      if (x.name() == u"v") {
        valore = x.readElementText();
      } else if (x.name() == u"f") {
        const auto t = x.attributes().value(QLatin1String("t"));
        // Shared and array formulas do not count as simple, because their text may be missing or
        // apply to a whole range. Such cells keep the stored value.
        formula_semplice = t.isEmpty() || t == u"normal";
        formula = x.readElementText();
      } else if (x.name() == u"is") {
        while (x.readNextStartElement()) {
          if (x.name() == u"t") in_linea += x.readElementText();
          else if (x.name() == u"r") {
            while (x.readNextStartElement()) {
              if (x.name() == u"t") in_linea += x.readElementText();
              else x.skipCurrentElement();
            }
          } else {
            x.skipCurrentElement();
          }
        }
      } else {
        x.skipCurrentElement();
      }
    }
    // Tested after the children are read, so returning leaves the reader at the cell's end. The
    // column can be too high here when a cell without a reference follows the last column.
    if (pos.first < 1 || pos.second < 1 || pos.second > COLONNE_FOGLIO) return;
    // Cells that carry only a style count too, since they are stored like the others.
    if (++celle > limite_celle) {
      troppe = true;
      return;
    }
    CellaFoglio c;
    applica_stile(c, stili, stile);
    const bool data = stile > 0 && stile < static_cast<int>(stili.xf.size()) && stili.xf[stile].data;
    if (formula_semplice && !formula.isEmpty() && aree_somma(formula)) {
      // The cell goes in first with its style and no value, then receives the formula. The result
      // stored in the workbook is not used for these sums.
      foglio.metti_cella(pos.first, pos.second, c);
      (void)foglio.formula(pos.first, pos.second, formula);  // a sum, checked just above, in a cell just written
      return;
    }
    // Anything else keeps the value stored with it.
    if (tipo == u"s") {
      bool ok = false;
      const int i = valore.toInt(&ok);
      // An index that is unreadable or out of range leaves the cell without text but with its
      // style; the load goes on.
      if (ok && i >= 0 && i < condivise.size()) c.testo = condivise[i];
    } else if (tipo == u"inlineStr") {
      c.testo = in_linea;
    } else if (tipo == u"str" || tipo == u"e" || tipo == u"d") {
      c.testo = valore;
    } else if (tipo == u"b") {
      c.testo = valore == u"1" ? QStringLiteral("VERO") : QStringLiteral("FALSO");
    } else if (!valore.isEmpty()) {
      bool ok = false;
      const double v = valore.toDouble(&ok);
      if (ok && std::isfinite(v)) {
        // Serial days of the years 1900 to 9999 only.
        if (data && v >= 0 && v < 2958466) {
          c.testo = testo_data(v);
          // The date is now ready-made text, so a number format no longer applies to it.
          c.formato.clear();
        } else {
          c.tipo = CellaFoglio::Tipo::Numero;
          c.numero = v;
        }
      } else {
        // Content that is not a finite number is kept as written rather than lost.
        c.testo = valore;
      }
    }
    if (c.tipo != CellaFoglio::Tipo::Numero && !c.testo.isEmpty()) c.tipo = CellaFoglio::Tipo::Testo;
    foglio.metti_cella(pos.first, pos.second, c);
  }

  // Returns false when the XML is broken.
  bool leggi(const QByteArray& xml) {
    QXmlStreamReader x(xml);
    int riga = 0, colonna = 0;
    QString elemento_testata;
    while (!x.atEnd() && !troppe) {
      x.readNext();
      // A worksheet part has no use for a document type declaration, so one is treated as broken
      // XML.
      if (x.tokenType() == QXmlStreamReader::DTD) return false;
      if (!x.isStartElement()) continue;
      const auto n = x.name();
      const auto a = x.attributes();
      if (n == u"row") {
        bool ok = false;
        const int r = a.value(QLatin1String("r")).toInt(&ok);
        // A row without a number follows the previous one. The column count restarts with the row,
        // for cells without a reference.
        riga = ok ? r : riga + 1;
        colonna = 0;
        if (riga < 1 || riga > RIGHE_FOGLIO) {
          // Skips the row with its cells; otherwise cells without a reference would be placed
          // using a row number outside the sheet.
          x.skipCurrentElement();
          continue;
        }
        if (attributo_vero(a, QLatin1String("customHeight"), false))
          foglio.altezza_riga(riga, a.value(QLatin1String("ht")).toDouble());
      } else if (n == u"c") {
        cella(x, std::max(riga, 1), colonna);
      } else if (n == u"col") {
        const int da = std::max(1, a.value(QLatin1String("min")).toInt());
        // A range reaching past the sheet is cut at its last column. If max is missing it reads as
        // 0, the range is empty and nothing is set.
        const int a_col = std::min(COLONNE_FOGLIO, a.value(QLatin1String("max")).toInt());
        bool ok = false;
        // For example, a stored width of 10.7109375 is about 74.98 pixels; less 5 and divided by 7
        // it is 9.997, rounded to 10 characters.
        const double larghezza = a.value(QLatin1String("width")).toDouble(&ok);
        // The stored width carries the cell padding (5 pixels of 7 a character).
        // Every column set counts as a cell against the limit.
        if (ok && a_col >= da && (celle += a_col - da + 1) > limite_celle) troppe = true;
        // An absent customWidth counts as true, unlike customHeight for rows: a width that is
        // given is applied unless the file says it is not custom.
        if (ok && !troppe && attributo_vero(a, QLatin1String("customWidth"), true))
          for (int k = da; k <= a_col; ++k)
            foglio.larghezza_colonna(k, std::max(0.0, std::round((larghezza * 7 - 5) / 7 * 100) / 100));
      } else if (n == u"oddHeader") {
        foglio.stampa.intestazione = testata_letta(x.readElementText());
      } else if (n == u"oddFooter") {
        foglio.stampa.pie_pagina = testata_letta(x.readElementText());
      } else if (n == u"pageSetup") {
        foglio.stampa.verticale = a.value(QLatin1String("orientation")) != u"landscape";
      } else if (n == u"printOptions") {
        foglio.stampa.griglia = attributo_vero(a, QLatin1String("gridLines"), false);
      }
    }
    // When the limit stops the loop the XML was not broken, so this returns true. The caller must
    // therefore check troppe after a true result.
    return troppe || !x.hasError();
  }
};

// The first sheet's name and part, the shared strings' and the styles' parts.
struct PartiCartella {
  // These names hold when the relationships are missing or do not mention a part; leggi_parti
  // overwrites only what it finds.
  QString nome_foglio = QStringLiteral("Foglio1");
  QString foglio = QStringLiteral("xl/worksheets/sheet1.xml");
  QString condivise = QStringLiteral("xl/sharedStrings.xml");
  QString stili = QStringLiteral("xl/styles.xml");
};

bool leggi_parti(const QByteArray& workbook, const QByteArray& relazioni, PartiCartella& p) {
  QString id;
  {
    QXmlStreamReader x(workbook);
    while (!x.atEnd()) {
      x.readNext();
      if (x.tokenType() == QXmlStreamReader::DTD) return false;
      if (x.isStartElement() && x.name() == u"sheet") {
        p.nome_foglio = x.attributes().value(QLatin1String("name")).toString();
        // The relationship id is matched by its local name, because the namespace prefix before it
        // is up to the program that wrote the file. sheetId is a different attribute and does not
        // match.
        for (const auto& att : x.attributes())
          if (att.name() == u"id") id = att.value().toString();
        // Only the first sheet element counts, so the error check below covers the workbook part
        // up to this point.
        break;
      }
    }
    if (x.hasError()) return false;
  }
  QXmlStreamReader x(relazioni);
  while (!x.atEnd()) {
    x.readNext();
    if (x.tokenType() == QXmlStreamReader::DTD) return false;
    if (!x.isStartElement() || x.name() != u"Relationship") continue;
    const auto a = x.attributes();
    // External targets lie outside the zip, so they must not become part names.
    if (a.value(QLatin1String("TargetMode")) == u"External") continue;
    const QString obiettivo = parte_da_obiettivo(a.value(QLatin1String("Target")).toString());
    const auto tipo = a.value(QLatin1String("Type"));
    // The sheet is found by id, because a workbook can have many relationships of the worksheet
    // type. The strings and styles parts are recognised by the end of their type.
    if (!id.isEmpty() && a.value(QLatin1String("Id")) == id) p.foglio = obiettivo;
    else if (tipo.endsWith(u"/sharedStrings")) p.condivise = obiettivo;
    else if (tipo.endsWith(u"/styles")) p.stili = obiettivo;
  }
  // Relationships that are empty or end early are not a failure: parts not named keep their
  // defaults, and a sheet that is really missing is caught when leggi_xlsx asks for it.
  return true;
}

}  // namespace

QString messaggio_file_troppo_grande(const QString& percorso, const LimitiFileFoglio& limiti) {
  return QStringLiteral("Il file \"%1\" è troppo grande per il foglio elettronico e non è stato aperto.\n"
                        "Si possono aprire file fino a %2 MB, con al massimo %3 MB di contenuto e %4 celle.")
      .arg(QDir::toNativeSeparators(percorso))
      .arg(limiti.file / (1024 * 1024))
      .arg(limiti.contenuto / (1024 * 1024))
      .arg(QLocale(QLocale::Italian).toString(limiti.celle));
}

EsitoFileFoglio leggi_xlsx(const QString& percorso, FoglioDati& foglio, QString* errore,
                           const LimitiFileFoglio& limiti) {
  // Sets the message that matches the outcome and returns the outcome, so a failing step can leave
  // in one statement. errore may be null.
  auto esito = [&](EsitoFileFoglio e) {
    if (errore)
      *errore = e == EsitoFileFoglio::TroppoGrande
                    ? messaggio_file_troppo_grande(percorso, limiti)
                    : QStringLiteral("Impossibile aprire il file \"%1\": non è una cartella di lavoro leggibile.")
                          .arg(QDir::toNativeSeparators(percorso));
    return e;
  };
  // Read whole or not at all: a read that fails halfway is no shorter file.
  QByteArray dati;
  int codice = 0;
  switch (leggi_file(percorso, dati, &codice, limiti.file)) {
    case EsitoLetturaFile::Letto: break;
    case EsitoLetturaFile::Assente: return esito(EsitoFileFoglio::Illeggibile);
    case EsitoLetturaFile::Fallito:
      // EFBIG is the code that stands for a file over limiti.file, so it gets the message with the
      // limits instead of the system's text.
      if (codice == EFBIG) return esito(EsitoFileFoglio::TroppoGrande);
      if (errore)
        *errore = QStringLiteral("Impossibile aprire il file \"%1\". %2")
                      .arg(QDir::toNativeSeparators(percorso), testo_errore_sistema(codice));
      return EsitoFileFoglio::Illeggibile;
  }
  // Declared after dati, which it reads in place, so it is destroyed first.
  ZipLetto zip(dati, limiti);
  if (!zip.aperto()) return esito(EsitoFileFoglio::Illeggibile);
  if (zip.voci() > limiti.voci) return esito(EsitoFileFoglio::TroppoGrande);

  // An empty optional means go on, a value is the outcome to return. A missing part that is not
  // required leaves its bytes empty, which the readers below turn into empty lists.
  auto parte = [&](const QString& nome, QByteArray& out, bool necessaria) -> std::optional<EsitoFileFoglio> {
    switch (zip.leggi(nome, out)) {
      case LetturaParte::Letta: return std::nullopt;
      case LetturaParte::Manca: return necessaria ? std::optional(EsitoFileFoglio::Illeggibile) : std::nullopt;
      case LetturaParte::Illeggibile: return EsitoFileFoglio::Illeggibile;
      case LetturaParte::TroppoGrande: return EsitoFileFoglio::TroppoGrande;
    }
    return EsitoFileFoglio::Illeggibile;
  };
  QByteArray workbook, relazioni, xml_condivise, xml_stili, xml_foglio;
  if (auto e = parte(QStringLiteral("xl/workbook.xml"), workbook, true)) return esito(*e);
  if (auto e = parte(QStringLiteral("xl/_rels/workbook.xml.rels"), relazioni, false)) return esito(*e);
  PartiCartella parti;
  if (!leggi_parti(workbook, relazioni, parti)) return esito(EsitoFileFoglio::Illeggibile);
  if (auto e = parte(parti.condivise, xml_condivise, false)) return esito(*e);
  if (auto e = parte(parti.stili, xml_stili, false)) return esito(*e);
  if (auto e = parte(parti.foglio, xml_foglio, true)) return esito(*e);

  const Stili stili = leggi_stili(xml_stili);
  const QStringList condivise = leggi_condivise(xml_condivise);
  FoglioDati letto;
  // The default font belongs to the program's sheet, not to the file, so it is carried over into
  // the new one.
  letto.font_predefinito = foglio.font_predefinito;
  letto.dimensione_predefinita = foglio.dimensione_predefinita;
  letto.stampa = StampaFoglio{};
  // The reader sets griglia only if it meets printOptions; a sheet without that element must end
  // up with no printed grid.
  letto.stampa.griglia = false;
  LetturaFoglioXml lettura{letto, stili, condivise, limiti.celle};
  if (!lettura.leggi(xml_foglio)) return esito(EsitoFileFoglio::Illeggibile);
  if (lettura.troppe) return esito(EsitoFileFoglio::TroppoGrande);
  letto.nome = parti.nome_foglio.isEmpty() ? QStringLiteral("Foglio1") : parti.nome_foglio;
  letto.cella_attiva(1, 1);
  // The only write to the caller's sheet. Every failure above returns earlier and leaves it as it
  // was.
  foglio = std::move(letto);
  return EsitoFileFoglio::Letto;
}

}  // namespace tarvo
