/*
 * Turns a composed document into a PDF file. The first page decides the writer: pages of flowing
 * lines and rules go to the direct writer here, graphic layouts to Qt's engine. The direct writer
 * takes inizio(), then pagina() for each page, then fine(): a page's steps become drawing
 * operators in memory, go out deflated at once, and leave behind the glyphs they used. The fonts,
 * the shared resources, the page tree and the offset table can be written only at the end, when
 * those glyphs and all object positions are known. Object numbers are therefore handed out before
 * their objects are written, with the offsets gathered in one list.
 */
#include "platform/print/pdf.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/file_intero.h"
#include "platform/print/compressore.h"

namespace tarvo::stampa {
namespace {

// PDF's default unit is 1/72 inch: a sheet 210 mm wide comes to 595.28.
constexpr double PDF_PT_PER_MM = 72.0 / 25.4;

// Numbers of the content streams: at most two decimals, no trailing zeros.
void pdf_numero(std::string& o, double v) {
  // Rounding to whole hundredths first settles the sign as well: -0.004 becomes 0 and prints "0",
  // not "-0". -12.5 becomes -1250 and prints "-12.5"; 3.07 becomes 307 and prints "3.07".
  long long c = std::llround(v * 100);
  if (c < 0) {
    o += '-';
    c = -c;
  }
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, c / 100);
  o.append(buf, r.ptr);
  const int frazione = static_cast<int>(c % 100);
  if (frazione) {
    o += '.';
    o += static_cast<char>('0' + frazione / 10);
    if (frazione % 10) o += static_cast<char>('0' + frazione % 10);
  }
}

void pdf_intero(std::string& o, long long v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  o.append(buf, r.ptr);
}

// A reference to an indirect object, "7 0 R" for object 7. The generation is 0 throughout, since
// each object is written once.
std::string pdf_rif(int oggetto) {
  std::string s;
  pdf_intero(s, oggetto);
  s += " 0 R";
  return s;
}

// Big-endian fields of the font tables.
uint32_t pdf_u16(const QByteArray& t, qsizetype at) {
  // A field beyond the end of the table reads as 0, and the signed and 32-bit readers below
  // inherit this. Callers for which 0 would be a wrong answer check the table's size first.
  if (at < 0 || at + 2 > t.size()) return 0;
  const auto* b = reinterpret_cast<const uchar*>(t.constData()) + at;
  return (uint32_t(b[0]) << 8) | b[1];
}
int pdf_s16(const QByteArray& t, qsizetype at) { return static_cast<int16_t>(pdf_u16(t, at)); }
uint32_t pdf_u32(const QByteArray& t, qsizetype at) { return (pdf_u16(t, at) << 16) | pdf_u16(t, at + 2); }
// Overwrites bytes that must already be there; the pdf_accoda functions are the ones that make the
// table grow.
void pdf_metti16(QByteArray& t, qsizetype at, uint32_t v) {
  t[at] = static_cast<char>((v >> 8) & 0xFF);
  t[at + 1] = static_cast<char>(v & 0xFF);
}
void pdf_metti32(QByteArray& t, qsizetype at, uint32_t v) {
  pdf_metti16(t, at, v >> 16);
  pdf_metti16(t, at + 2, v & 0xFFFF);
}
void pdf_accoda16(QByteArray& t, uint32_t v) {
  t.append(static_cast<char>((v >> 8) & 0xFF));
  t.append(static_cast<char>(v & 0xFF));
}
void pdf_accoda32(QByteArray& t, uint32_t v) {
  pdf_accoda16(t, v >> 16);
  pdf_accoda16(t, v & 0xFFFF);
}

// The TrueType checksum: big-endian 32-bit words added modulo 2^32, with a short last word filled
// up with zeros, as the tables are padded in the file. The bytes 00 00 00 01 02 give 1 +
// 0x02000000 = 0x02000001.
uint32_t pdf_somma_tabella(const QByteArray& t) {
  uint32_t s = 0;
  for (qsizetype i = 0; i < t.size(); i += 4) {
    uint32_t w = 0;
    for (int k = 0; k < 4; ++k)
      w = (w << 8) | (i + k < t.size() ? static_cast<uchar>(t[i + k]) : 0);
    s += w;
  }
  return s;
}

// A TrueType font embedded in the file: its tables as the font engine holds
// them, the glyphs the document used with the text each stands for, and the
// object number it is referred to by from the first page that uses it.
struct PdfFont {
  QRawFont grezzo;
  QByteArray head, hhea, hmtx, maxp, loca, glyf;
  int unita_em = 1000;
  int metriche_h = 0;  // numberOfHMetrics
  // False for a font that cannot be embedded here; font_di() then answers null for it.
  bool valido = false;
  // This and the object number stay 0 until usa_font() first selects the font; a font still at 0
  // at the end is not written.
  int risorsa = 0;   // /F<n>
  int oggetto = 0;   // the Type0 font
  // Glyph number to the text it stands for, empty when unknown. The first text recorded for a
  // glyph stays. scrivi_font() relies on the ascending order to group the widths.
  std::map<uint32_t, QString> usati;

  explicit PdfFont(const QRawFont& r) : grezzo(r) {
    head = r.fontTable("head");
    hhea = r.fontTable("hhea");
    hmtx = r.fontTable("hmtx");
    maxp = r.fontTable("maxp");
    loca = r.fontTable("loca");
    glyf = r.fontTable("glyf");
    // The sizes cover the fields read at fixed offsets later on. A font with PostScript outlines
    // has no "glyf" table and stops here, still invalid.
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty() ||
        hmtx.isEmpty())
      return;
    unita_em = static_cast<int>(pdf_u16(head, 18));
    metriche_h = static_cast<int>(pdf_u16(hhea, 34));
    valido = unita_em > 0 && metriche_h > 0;
  }

  // Advance of a glyph in thousandths of the font size.
  double larghezza(uint32_t g) const {
    // A font may list fewer advances than it has glyphs, the last one then holding for all the
    // rest, as fixed-pitch fonts do. `valido` guarantees at least one entry, so the subtraction
    // does not wrap.
    const uint32_t i = std::min<uint32_t>(g, static_cast<uint32_t>(metriche_h - 1));
    // Each entry is four bytes, of which the first two are the advance: 1229 units in an em of
    // 2048 give 600.1.
    return pdf_u16(hmtx, qsizetype(i) * 4) * 1000.0 / unita_em;
  }
  double scala(int v) const { return v * 1000.0 / unita_em; }

  // Where glyph g lies in `glyf` (empty for a glyph without outline).
  std::pair<qsizetype, qsizetype> posto(uint32_t g) const {
    // The font says whether its offsets are 32-bit, or 16-bit counts of two-byte units, hence the
    // doubling. A glyph ends where the next one starts.
    const bool lunga = pdf_s16(head, 50) == 1;
    const qsizetype a = lunga ? pdf_u32(loca, qsizetype(g) * 4) : qsizetype(pdf_u16(loca, qsizetype(g) * 2)) * 2;
    const qsizetype b =
        lunga ? pdf_u32(loca, qsizetype(g + 1) * 4) : qsizetype(pdf_u16(loca, qsizetype(g + 1) * 2)) * 2;
    // Equal offsets mean a glyph without outline, such as the blank. Offsets that run backwards or
    // past the table are answered the same way.
    if (b <= a || b > glyf.size()) return {0, 0};
    return {a, b - a};
  }

  // The font program with the used glyphs only (glyph numbers unchanged):
  // the glyphs of composites come along, every other outline is emptied.
  QByteArray sottoinsieme() const {
    const uint32_t glifi = pdf_u16(maxp, 4);
    // Glyph 0, the missing-glyph box, is kept whether the document used it or not.
    std::set<uint32_t> tenuti{0};
    std::vector<uint32_t> da_vedere;
    for (const auto& [g, t] : usati)
      if (g < glifi) da_vedere.push_back(g);
    while (!da_vedere.empty()) {
      const uint32_t g = da_vedere.back();
      da_vedere.pop_back();
      // Glyph 0 sits in the set from the start, so its failed insertion does not mean it was
      // looked at: when the document used it, its components are still followed. This cannot loop,
      // because a component already in the set is not queued again.
      if (!tenuti.insert(g).second && g != 0) continue;
      const auto [a, n] = posto(g);
      // An outline starts with a ten-byte header whose first field, the number of contours, is
      // negative for a composite glyph.
      if (n < 10 || pdf_s16(glyf, a) >= 0) continue;
      // a composite: flags, component glyph, arguments, transformation
      qsizetype p = a + 10;
      for (;;) {
        const uint32_t flag = pdf_u16(glyf, p);
        const uint32_t comp = pdf_u16(glyf, p + 2);
        if (comp < glifi && !tenuti.count(comp)) da_vedere.push_back(comp);
        // Steps over a component of variable length: bit 1 makes the two arguments words instead
        // of bytes, and the next bits tell whether one scale, two scales or a 2x2 matrix follows.
        // Flags 0x21 mean word arguments and another component, eight bytes further on.
        p += 4 + ((flag & 1) ? 4 : 2);
        if (flag & 8) p += 2;
        else if (flag & 0x40) p += 4;
        else if (flag & 0x80) p += 8;
        // Bit 0x20 announces a further component; the end of the glyph stops the walk even if the
        // bit is still set.
        if (!(flag & 0x20) || p >= a + n) break;
      }
    }
    QByteArray nuova_glyf, nuova_loca;
    for (uint32_t g = 0; g < glifi; ++g) {
      // The offset is written before the glyph is tested, so a dropped glyph starts where the next
      // one does and reads as empty. That keeps the glyph numbers, which the page strings and the
      // width table use as they are.
      pdf_accoda32(nuova_loca, static_cast<uint32_t>(nuova_glyf.size()));
      if (!tenuti.count(g)) continue;
      const auto [a, n] = posto(g);
      nuova_glyf.append(glyf.constData() + a, n);
      while (nuova_glyf.size() % 4) nuova_glyf.append('\0');
    }
    // One offset more than there are glyphs, so that the last glyph has an end too.
    pdf_accoda32(nuova_loca, static_cast<uint32_t>(nuova_glyf.size()));
    QByteArray nuova_head = head;
    pdf_metti32(nuova_head, 8, 0);  // checkSumAdjustment, set below
    // The rebuilt offsets are 32-bit whatever the source font used, so the flag has to be changed
    // with them.
    pdf_metti16(nuova_head, 50, 1);  // long offsets
    // The table directory must be in ascending order of tags, so a new table goes in its sorted
    // place. No "cmap" is needed, as the PDF addresses the glyphs by number.
    std::vector<std::pair<QByteArray, QByteArray>> tabelle{
        {"cvt ", grezzo.fontTable("cvt ")}, {"fpgm", grezzo.fontTable("fpgm")}, {"glyf", nuova_glyf},
        {"head", nuova_head},               {"hhea", hhea},                     {"hmtx", hmtx},
        {"loca", nuova_loca},               {"maxp", maxp},                     {"prep", grezzo.fontTable("prep")}};
    std::erase_if(tabelle, [](const auto& t) { return t.second.isEmpty(); });
    const uint32_t n = static_cast<uint32_t>(tabelle.size());
    uint32_t potenza = 1, esponente = 0;
    // The largest power of two not above the number of tables, for the directory's search fields.
    // Nine tables give 8 and exponent 3, so the fields are 128, 3 and 16.
    while (potenza * 2 <= n) {
      potenza *= 2;
      ++esponente;
    }
    QByteArray f;
    pdf_accoda32(f, 0x00010000);
    pdf_accoda16(f, n);
    pdf_accoda16(f, potenza * 16);
    pdf_accoda16(f, esponente);
    pdf_accoda16(f, n * 16 - potenza * 16);
    // Data start after the 12-byte header and 16 bytes of directory for each table: at 156 with
    // nine tables.
    qsizetype inizio = 12 + 16 * qsizetype(n);
    qsizetype posto_head = 0;
    for (const auto& [tag, dati] : tabelle) {
      f.append(tag);
      pdf_accoda32(f, pdf_somma_tabella(dati));
      pdf_accoda32(f, static_cast<uint32_t>(inizio));
      pdf_accoda32(f, static_cast<uint32_t>(dati.size()));
      if (tag == "head") posto_head = inizio;
      // Must round exactly as the padding loop below does, or the offsets just written would miss
      // their tables: five bytes take up eight.
      inizio += (dati.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, dati] : tabelle) {
      f.append(dati);
      while (f.size() % 4) f.append('\0');
    }
    // The field was 0 while the sum was taken, so storing the difference brings the sum of the
    // whole font to the constant the format prescribes. It has to be the last change made to the
    // bytes.
    if (posto_head) pdf_metti32(f, posto_head + 8, 0xB1B0AFBAu - pdf_somma_tabella(f));
    return f;
  }

  // The name goes unescaped into a PDF name, where blanks and delimiters would end it. "Courier
  // New" in "Bold Italic" gives "CourierNew-BoldItalic".
  QByteArray nome_base() const {
    QByteArray n;
    for (const QChar ch : grezzo.familyName() + QLatin1Char('-') + grezzo.styleName())
      if ((ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9') || ch == u'-')
        n.append(static_cast<char>(ch.unicode()));
    return n.isEmpty() ? QByteArray("Font") : n;
  }
};

// The glyphs of one font of the document: the font that draws it and the
// fonts the text engine falls back to for characters it lacks.
struct PdfCarattere {
  // Owned by the writer's font list. Null when neither the font nor its fixed-pitch substitute can
  // be embedded; flowing lines in it are then not drawn.
  PdfFont* primario = nullptr;
  QFont qfont;
  double dimensione = 10;
  // In points. 0 when the widths differ or one of these glyphs is missing; positions then come
  // from adding up advances.
  double passo_pt = 0;  // column advance when every printable Latin-1 glyph has one width
  std::array<uint32_t, 256> latin1{};
  // `latin1_noto` marks a character found in the primary font, `latin1_usato` one already entered
  // among that font's used glyphs, which spares a map lookup for each character printed.
  std::array<bool, 256> latin1_noto{};
  std::array<bool, 256> latin1_usato{};
  // Answers for the remaining characters, including those that ended at the missing-glyph box, so
  // the costly search runs once for each.
  std::unordered_map<char32_t, std::pair<PdfFont*, uint32_t>> altri;
  bool sottolineato = false;
};

bool pdf_latin1_stampabile(char32_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u > 0x9F); }

// A buffered file that knows how far it has written, written whole
// (FileIntero): the earlier file stays until the document is complete.
class PdfUscita {
 public:
  bool apri(const QString& percorso) {
    f_ = std::make_unique<FileIntero>(percorso);
    buf_.reserve(1 << 18);
    if (f_->apri()) return true;
    guasto_ = f_->guasto();
    errore_ = true;
    return false;
  }
  void scrivi(const char* p, size_t n) {
    buf_.append(p, n);
    // Counts bytes still in the buffer too, so an offset asked for at any moment is the one the
    // bytes will have in the file.
    pos_ += static_cast<qint64>(n);
    if (buf_.size() >= (1u << 18)) svuota();
  }
  void scrivi(const std::string& s) { scrivi(s.data(), s.size()); }
  void scrivi(const char* s) { scrivi(s, std::strlen(s)); }
  qint64 posizione() const { return pos_; }
  void svuota() {
    // The byte array only wraps the buffer, without a copy, so the buffer is cleared after the
    // write and not before.
    if (!buf_.empty() && !f_->scrivi(QByteArray::fromRawData(buf_.data(), static_cast<qsizetype>(buf_.size())))) {
      // The first failure is the one worth reporting; later ones leave the recorded reason alone.
      if (!errore_) guasto_ = f_->guasto();
      errore_ = true;
    }
    buf_.clear();
  }
  // Puts the file in place when `completo` and every write went; otherwise
  // the temporary file goes and the earlier file stays.
  bool chiudi(bool completo) {
    // The last flush may itself fail, so it comes before the decision to keep the file.
    svuota();
    if (completo && !errore_ && f_->concludi()) return true;
    if (!errore_) guasto_ = f_->guasto();
    errore_ = true;
    // Drops the unfinished file once its reason has been copied. `f_` is null from here on, so
    // nothing may be written after a failed close.
    f_.reset();
    return false;
  }
  bool errore() const { return errore_; }
  // Why the file failed (Altro when nothing of the system failed: the
  // document was not complete).
  GuastoScrittura guasto() const { return guasto_ == GuastoScrittura::Nessuno ? GuastoScrittura::Altro : guasto_; }

 private:
  std::unique_ptr<FileIntero> f_;
  std::string buf_;
  qint64 pos_ = 0;
  bool errore_ = false;
  GuastoScrittura guasto_ = GuastoScrittura::Nessuno;
};

// Writes the file front to back without going back to change anything. A destination serves one
// document, because fonts are cached by their index in it.
class DestinazionePdfDiretta : public Destinazione {
 public:
  explicit DestinazionePdfDiretta(QString percorso) : percorso_(std::move(percorso)) {}

  bool inizio(const Documento& d) override {
    if (!out_.apri(percorso_)) return false;
    larghezza_pt_ = d.larghezza_mm * PDF_PT_PER_MM;
    altezza_pt_ = d.altezza_mm * PDF_PT_PER_MM;
    // The comment line with four bytes above 127 is the customary sign to other programs that the
    // file is binary.
    out_.scrivi("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // The index is the object number and the value its offset; entry 0 heads the free list.
    // Reserving 1 to 3 lets the pages name their parent and resources long before those are
    // written.
    posti_.assign(4, 0);  // 1 catalogue, 2 page tree, 3 resources
    aperto_ = true;
    return true;
  }

  bool pagina(const Documento& d, const Pagina& p) override {
    if (!aperto_) return false;
    contenuto_.clear();
    inizia_pagina();
    for (const Passo& s : passi_pagina(p, appoggio_)) {
      switch (s.tipo) {
        case TipoPasso::Testo:
          // A line slot marks flowing text, which is placed column by column; without one the text
          // belongs to a box and needs a layout.
          if (s.riga >= 0) riga(d, s);
          else testo_posizionato(d, s);
          break;
        case TipoPasso::Linea:
        case TipoPasso::Riquadro:
          tratto(s);
          break;
        case TipoPasso::Immagine:
          immagine(s);
          break;
      }
    }
    // The last step may have left a text object open, and a content stream must not end inside
    // one.
    chiudi_testo();
    return scrivi_pagina();
  }

  QString errore() const override {
    // Speaks for the file alone: a failed deflation shows here only after fine() has closed the
    // file as incomplete.
    return out_.errore() ? testo_scrittura_fallita(percorso_, out_.guasto()) : QString();
  }

  bool fine() override {
    if (!aperto_) return false;
    // Cleared first, so a second call, or a page after the end, is refused.
    aperto_ = false;
    if (pagine_.empty()) {
      // A document without pages still gives a valid (blank) file.
      contenuto_.clear();
      if (!scrivi_pagina()) return false;
    }
    bool ok = true;
    // The call stands before `ok`, so each font is still written after an earlier one has failed;
    // the result decides at the close.
    for (auto& f : font_) ok = scrivi_font(*f) && ok;
    std::string r = "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
    // A font can be loaded without being shown, for instance when all the text fell back to
    // another. It has no object then and is left out.
    for (const auto& f : font_)
      if (f->oggetto) {
        r += " /F";
        pdf_intero(r, f->risorsa);
        r += ' ' + pdf_rif(f->oggetto);
      }
    r += " >> /XObject <<";
    for (const auto& [percorso, img] : immagini_)
      if (img.oggetto) {
        r += " /Im";
        pdf_intero(r, img.risorsa);
        r += ' ' + pdf_rif(img.oggetto);
      }
    r += " >> >>";
    // All pages share this one dictionary, so it must list the fonts and pictures of the whole
    // document.
    oggetto_diretto(3, r);
    std::string kids = "<< /Type /Pages /Count ";
    pdf_intero(kids, static_cast<long long>(pagine_.size()));
    kids += " /Kids [";
    for (int k : pagine_) kids += pdf_rif(k) + ' ';
    kids += "] >>";
    oggetto_diretto(2, kids);
    // The last number handed out: the table below lists each number, so none may be added after
    // it.
    const int info = nuovo_oggetto();
    oggetto_diretto(info, "<< /Creator (Tarvo) /Producer (Tarvo) >>");
    oggetto_diretto(1, "<< /Type /Catalog /Pages 2 0 R >>");
    const qint64 xref = out_.posizione();
    std::string x = "xref\n0 ";
    pdf_intero(x, static_cast<long long>(posti_.size()));
    x += "\n0000000000 65535 f \n";
    char riga[24];
    for (size_t i = 1; i < posti_.size(); ++i) {
      // Each entry must be exactly 20 bytes, as readers jump to it by multiplication. The header
      // is 15 bytes long, so the first object written reads "0000000015 00000 n ".
      std::snprintf(riga, sizeof riga, "%010lld 00000 n \n", static_cast<long long>(posti_[i]));
      x += riga;
    }
    x += "trailer\n<< /Size ";
    pdf_intero(x, static_cast<long long>(posti_.size()));
    x += " /Root 1 0 R /Info " + pdf_rif(info) + " >>\nstartxref\n";
    pdf_intero(x, xref);
    x += "\n%%EOF\n";
    out_.scrivi(x);
    return out_.chiudi(ok && !errore_);
  }

 private:
  struct Immagine {
    // 0 marks a picture that could not be loaded or written.
    int oggetto = 0;
    int risorsa = 0;
  };

  // Reserves a number without writing anything, so objects can refer to each other in any order.
  // Each number taken must be written before the table goes out.
  int nuovo_oggetto() {
    posti_.push_back(0);
    return static_cast<int>(posti_.size() - 1);
  }
  void inizia_oggetto(int n) {
    // The offset is that of the object's own heading, so it is noted before the heading is
    // written.
    posti_[n] = out_.posizione();
    std::string s;
    pdf_intero(s, n);
    s += " 0 obj\n";
    out_.scrivi(s);
  }
  void oggetto_diretto(int n, const std::string& corpo) {
    inizia_oggetto(n);
    out_.scrivi(corpo);
    out_.scrivi("\nendobj\n");
  }
  // A stream object: `diz` are the dictionary's entries besides its length
  // and filter; the data go deflated.
  bool oggetto_flusso(int n, const std::string& diz, const char* dati, size_t lunghezza) {
    // Deflated before the heading goes out, because the dictionary states the packed length; a
    // failure thus leaves no half-written object behind.
    if (!zip_.comprimi(dati, lunghezza, compresso_)) {
      errore_ = true;
      return false;
    }
    inizia_oggetto(n);
    std::string h = "<< ";
    h += diz;
    h += " /Filter /FlateDecode /Length ";
    pdf_intero(h, static_cast<long long>(compresso_.size()));
    h += " >>\nstream\n";
    out_.scrivi(h);
    out_.scrivi(compresso_);
    out_.scrivi("\nendstream\nendobj\n");
    return true;
  }

  bool scrivi_pagina() {
    const int contenuto = nuovo_oggetto();
    const int pagina = nuovo_oggetto();
    if (!oggetto_flusso(contenuto, "", contenuto_.data(), contenuto_.size())) return false;
    std::string p = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    pdf_numero(p, larghezza_pt_);
    p += ' ';
    pdf_numero(p, altezza_pt_);
    p += "] /Resources 3 0 R /Contents " + pdf_rif(contenuto) + " >>";
    oggetto_diretto(pagina, p);
    pagine_.push_back(pagina);
    // True may still mean that the page sits in the buffer: a full disk can show up some pages
    // later or at the close.
    return !out_.errore();
  }

  // ---- fonts

  PdfFont* font_di(const QRawFont& r) {
    if (!r.isValid()) return nullptr;
    // The size is not part of the key: glyph advances are kept relative to the em, so all sizes of
    // a face share one embedded font.
    const QString chiave = r.familyName() + QLatin1Char('|') + r.styleName() + QLatin1Char('|') +
                           QString::number(r.weight()) + QLatin1Char('|') + QString::number(int(r.style()));
    const auto it = indice_font_.find(chiave);
    if (it != indice_font_.end()) return it->second;
    auto f = std::make_unique<PdfFont>(r);
    PdfFont* out = f->valido ? f.get() : nullptr;
    if (out) font_.push_back(std::move(f));
    // A font that cannot be embedded is remembered as null, which spares examining its tables
    // again.
    indice_font_.emplace(chiave, out);
    return out;
  }

  PdfCarattere& carattere(const Documento& d, int indice) {
    // A font index outside the document falls back to the first font.
    if (indice < 0 || static_cast<size_t>(indice) >= d.caratteri.size()) indice = 0;
    // Growing the list moves the pointers but not what they point to, so references returned
    // earlier stay good.
    if (static_cast<size_t>(indice) >= caratteri_.size()) caratteri_.resize(indice + 1);
    auto& pc = caratteri_[indice];
    if (pc) return *pc;
    pc = std::make_unique<PdfCarattere>();
    Carattere c = d.caratteri.empty() ? Carattere{} : d.caratteri[indice];
    if (c.nome.isEmpty()) c.nome = carattere_effettivo(QStringLiteral("Courier New"));
    QFont f(c.nome);
    // One pixel a twip: 10 points become 200 pixels. Layout positions are then twips, and dividing
    // them by 20 gives points.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(c.dimensione * 20))));  // twips
    f.setBold(c.grassetto);
    f.setItalic(c.corsivo);
    f.setKerning(false);
    // Hinting would round the advances to whole pixels, away from the widths the PDF states for
    // the same glyphs.
    f.setHintingPreference(QFont::PreferNoHinting);
    pc->qfont = f;
    pc->dimensione = c.dimensione;
    pc->sottolineato = c.sottolineato;
    pc->primario = font_di(QRawFont::fromFont(f));
    if (!pc->primario) {
      // a font whose outlines cannot be embedded: the fixed-pitch font prints it
      QFont sostituto(carattere_effettivo(QStringLiteral("Courier New")));
      sostituto.setPixelSize(f.pixelSize());
      pc->primario = font_di(QRawFont::fromFont(sostituto));
    }
    if (pc->primario) {
      QString tutti;
      for (char16_t u = 0x20; u <= 0xFF; ++u)
        if (pdf_latin1_stampabile(u)) tutti.append(QChar(u));
      // These characters take one code unit each, so glyphs and characters pair up by index.
      const QList<quint32> g = pc->primario->grezzo.glyphIndexesForString(tutti);
      double passo = -1;
      for (qsizetype i = 0; i < tutti.size() && i < g.size(); ++i) {
        const uchar u = static_cast<uchar>(tutti[i].unicode());
        if (g[i] == 0) continue;  // looked up like any other character
        pc->latin1[u] = g[i];
        pc->latin1_noto[u] = true;
        const double w = pc->primario->larghezza(g[i]);
        // -1 until a width is seen, then the common width, and 0 for good once two differ: 600,
        // 600, 300 ends at 0. Exact comparison works, as equal advances go through the same
        // division.
        if (passo < 0) passo = w;
        else if (passo != w) passo = 0;
      }
      bool tutti_noti = true;
      for (const QChar ch : tutti) tutti_noti = tutti_noti && pc->latin1_noto[ch.unicode()];
      // A width of 600 at 10 points makes columns of 6 points.
      if (passo > 0 && tutti_noti) pc->passo_pt = passo * c.dimensione / 1000.0;
    }
    return *pc;
  }

  // The font and glyph that draw a character: the document's font, else the
  // font the text engine falls back to, else the font's missing-glyph box.
  std::pair<PdfFont*, uint32_t> glifo(PdfCarattere& pc, char32_t u) {
    if (u < 256 && pc.latin1_noto[u]) {
      if (!pc.latin1_usato[u]) {
        pc.latin1_usato[u] = true;
        // Characters may share a glyph, as the blank and the no-break blank often do; the first
        // one used gives the text that is extracted.
        pc.primario->usati.emplace(pc.latin1[u], QString(QChar(char16_t(u))));
      }
      return {pc.primario, pc.latin1[u]};
    }
    const auto it = pc.altri.find(u);
    if (it != pc.altri.end()) return it->second;
    const QString t = QString::fromUcs4(&u, 1);
    std::pair<PdfFont*, uint32_t> out{pc.primario, 0};
    if (pc.primario) {
      const QList<quint32> g = pc.primario->grezzo.glyphIndexesForString(t);
      if (!g.isEmpty() && g[0] != 0) out = {pc.primario, g[0]};
    }
    if (out.second == 0) {
      // Lays out the single character so that the text engine picks its substitute font, then
      // takes the first run with a real glyph in a font that can be embedded.
      QTextLayout l(t, pc.qfont);
      l.beginLayout();
      l.createLine();
      l.endLayout();
      for (const QGlyphRun& run : l.glyphRuns()) {
        const QList<quint32> g = run.glyphIndexes();
        PdfFont* f = g.isEmpty() || g[0] == 0 ? nullptr : font_di(run.rawFont());
        if (f) {
          out = {f, g[0]};
          break;
        }
      }
    }
    if (out.first) out.first->usati.emplace(out.second, t);
    // The missing-glyph box is remembered as well, so a character without any font is not laid out
    // again.
    pc.altri.emplace(u, out);
    return out;
  }

  void usa_font(PdfFont* f, double dimensione) {
    // The first use reserves the numbers; the font object follows in fine(), when its set of
    // glyphs is complete.
    if (!f->risorsa) {
      f->risorsa = ++risorse_font_;
      f->oggetto = nuovo_oggetto();
    }
    if (f == font_attivo_ && dimensione == dimensione_attiva_) return;
    font_attivo_ = f;
    dimensione_attiva_ = dimensione;
    contenuto_ += "/F";
    pdf_intero(contenuto_, f->risorsa);
    contenuto_ += ' ';
    pdf_numero(contenuto_, dimensione);
    contenuto_ += " Tf\n";
  }

  // ---- page content

  void inizia_pagina() {
    // Each page's content starts from PDF's default graphics state, so what the previous page had
    // set must be forgotten. An empty colour matches no operator, which makes the first colour
    // come out.
    in_testo_ = false;
    riempimento_.clear();
    tratto_colore_.clear();
    font_attivo_ = nullptr;
    dimensione_attiva_ = 0;
  }
  void apri_testo() {
    if (in_testo_) return;
    contenuto_ += "BT\n";
    in_testo_ = true;
    // A new text object puts the position back at the origin, and sposta() counts from there.
    tx_ = ty_ = 0;
    font_attivo_ = nullptr;
  }
  // Paths, pictures and saved states are not allowed inside a text object, so the methods that
  // write them call this first.
  void chiudi_testo() {
    if (!in_testo_) return;
    contenuto_ += "ET\n";
    in_testo_ = false;
  }
  static std::string colore(const QColor& c, const char* op) {
    std::string s;
    const QColor r = c.toRgb();
    pdf_numero(s, r.redF());
    s += ' ';
    pdf_numero(s, r.greenF());
    s += ' ';
    pdf_numero(s, r.blueF());
    s += ' ';
    s += op;
    s += '\n';
    return s;
  }
  void colore_riempimento(const QColor& c) {
    // Compares the operators as written, so two colours that round to the same two decimals count
    // as one.
    std::string s = colore(c, "rg");
    if (s == riempimento_) return;
    contenuto_ += s;
    riempimento_ = std::move(s);
  }
  void colore_tratto(const QColor& c) {
    std::string s = colore(c, "RG");
    if (s == tratto_colore_) return;
    contenuto_ += s;
    tratto_colore_ = std::move(s);
  }
  double x_pt(double mm) const { return mm * PDF_PT_PER_MM; }
  // PDF measures upwards from the bottom edge, the document downwards from the top: 20 mm down an
  // A4 sheet is 841.89 - 56.69 = 785.2.
  double y_pt(double mm) const { return altezza_pt_ - mm * PDF_PT_PER_MM; }

  void sposta(double x, double y) {
    // The operator moves relative to the start of the previous piece: from (100, 700) to (100,
    // 688) it is "0 -12 Td".
    pdf_numero(contenuto_, x - tx_);
    contenuto_ += ' ';
    pdf_numero(contenuto_, y - ty_);
    contenuto_ += " Td\n";
    tx_ = x;
    ty_ = y;
  }
  void glifo_in_stringa(uint32_t g) {
    // A glyph is two bytes, high one first. Bytes that mean something in a PDF string are escaped:
    // glyph 40 is a zero byte and then "\(". A bare carriage return would be read back as a line
    // feed.
    for (const char b : {static_cast<char>((g >> 8) & 0xFF), static_cast<char>(g & 0xFF)}) {
      switch (b) {
        case '(': case ')': case '\\': contenuto_ += '\\'; contenuto_ += b; break;
        case '\r': contenuto_ += "\\r"; break;
        case '\n': contenuto_ += "\\n"; break;
        default: contenuto_ += b;
      }
    }
  }

  // A line of flowing text: each piece of one font is one show-text
  // operator at the column of its first character; blanks at either end are
  // not drawn.
  void riga(const Documento& d, const Passo& s) {
    PdfCarattere& pc = carattere(d, s.carattere);
    if (!pc.primario) return;
    // As whole code points, so a character outside the basic plane takes one column and not two.
    const std::u32string testo = s.testo.toStdU32String();
    size_t inizio = 0, fine = testo.size();
    while (inizio < fine && testo[inizio] == U' ') ++inizio;
    while (fine > inizio && testo[fine - 1] == U' ') --fine;
    if (inizio == fine) return;
    const Carattere* c = static_cast<size_t>(s.carattere) < d.caratteri.size() ? &d.caratteri[s.carattere] : nullptr;
    // The step gives the top of the line and PDF wants the baseline, lower by the ascent. A font
    // index outside the document leaves the ascent at 0.
    const double base = y_pt(s.area.top() + (c ? c->ascesa_mm : 0));
    const double x0 = x_pt(s.area.left());
    apri_testo();
    colore_riempimento(s.colore);
    double x = x0;  // for fonts without one pitch, the advances so far
    PdfFont* in_corso = nullptr;
    // Starts at 0 and not at the first drawn character, so that leading blanks still add their
    // advances to `x`.
    for (size_t i = 0; i < fine; ++i) {
      const auto [f, g] = glifo(pc, testo[i]);
      if (i >= inizio && f) {
        if (f != in_corso) {
          if (in_corso) contenuto_ += ") Tj\n";
          // The font and the move are operators of their own, so they stand between the closing of
          // one string and the opening of the next.
          usa_font(f, pc.dimensione);
          // With one pitch a piece starts at its column whatever came before: column 5 at 6 points
          // is x0 + 30. A substitute glyph of another width thus does not push the rest of the
          // line out of its columns.
          sposta(pc.passo_pt > 0 ? x0 + i * pc.passo_pt : x, base);
          contenuto_ += '(';
          in_corso = f;
        }
        glifo_in_stringa(g);
      }
      if (f) x += f->larghezza(g) * pc.dimensione / 1000.0;
    }
    if (in_corso) contenuto_ += ") Tj\n";
    if (pc.sottolineato) sottolinea(pc, x0 + (pc.passo_pt > 0 ? inizio * pc.passo_pt : 0),
                                    pc.passo_pt > 0 ? x0 + fine * pc.passo_pt : x, base, s.colore);
  }

  void sottolinea(const PdfCarattere& pc, double da, double a, double base, const QColor& colore) {
    const QByteArray post = pc.primario->grezzo.fontTable("post");
    // Used when the font has no "post" table, in thousandths of the size. At 10 points they put
    // the rectangle's bottom 1.25 below the baseline and make it 0.5 high.
    double posizione = -100, spessore = 50;
    if (post.size() >= 12) {
      posizione = pc.primario->scala(pdf_s16(post, 8));
      spessore = pc.primario->scala(pdf_s16(post, 10));
    }
    chiudi_testo();
    colore_riempimento(colore);
    pdf_numero(contenuto_, da);
    contenuto_ += ' ';
    pdf_numero(contenuto_, base + (posizione - spessore / 2) * pc.dimensione / 1000.0);
    contenuto_ += ' ';
    pdf_numero(contenuto_, a - da);
    contenuto_ += ' ';
    // A minimum height keeps the line visible at small sizes.
    pdf_numero(contenuto_, std::max(0.1, spessore * pc.dimensione / 1000.0));
    contenuto_ += " re f\n";
  }

  // A text in a box, laid out as the text engine lays it out (word wrap,
  // alignment, the fonts it falls back to), clipped to the box.
  void testo_posizionato(const Documento& d, const Passo& s) {
    PdfCarattere& pc = carattere(d, s.carattere);
    QString t = s.testo;
    // The text layout does not break at a newline, but it does at this separator.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout l(t, pc.qfont);
    QTextOption o(s.allineamento == 1 ? Qt::AlignHCenter : s.allineamento == 2 ? Qt::AlignRight : Qt::AlignLeft);
    o.setWrapMode(QTextOption::WordWrap);
    l.setTextOption(o);
    const double twip_per_mm = PDF_PT_PER_MM * 20;
    l.beginLayout();
    double y = 0;
    // Runs until the text is used up, without regard to the height of the box: lines beyond it are
    // cut by the clip.
    for (;;) {
      QTextLine riga = l.createLine();
      if (!riga.isValid()) break;
      riga.setLineWidth(s.area.width() * twip_per_mm);
      riga.setPosition(QPointF(0, y));
      y += riga.height();
    }
    l.endLayout();
    chiudi_testo();
    // Saves the graphics state, because the clip set next can be lifted only by restoring it.
    contenuto_ += "q\n";
    pdf_numero(contenuto_, x_pt(s.area.left()));
    contenuto_ += ' ';
    pdf_numero(contenuto_, y_pt(s.area.bottom()));
    contenuto_ += ' ';
    pdf_numero(contenuto_, s.area.width() * PDF_PT_PER_MM);
    contenuto_ += ' ';
    pdf_numero(contenuto_, s.area.height() * PDF_PT_PER_MM);
    contenuto_ += " re W n\n";
    // The restore also brings back the earlier fill colour, so the remembered one must go back
    // with it. The pen colour is not touched in between.
    const std::string riempimento_prima = riempimento_;
    apri_testo();
    colore_riempimento(s.colore);
    const std::u32string caratteri = t.toStdU32String();
    for (int i = 0; i < l.lineCount(); ++i) {
      for (const QGlyphRun& run : l.lineAt(i).glyphRuns()) {
        PdfFont* f = font_di(run.rawFont());
        const QList<quint32> g = run.glyphIndexes();
        const QList<QPointF> pos = run.positions();
        if (!f || g.isEmpty()) continue;
        // the characters each glyph stands for, to extract the text again
        for (const char32_t u : caratteri) {
          const QList<quint32> gu = run.rawFont().glyphIndexesForString(QString::fromUcs4(&u, 1));
          // Comes before the loop that adds the glyphs with an empty text, since the first entry
          // stays. A glyph that answers to no single character, such as a ligature, keeps the
          // empty text.
          if (!gu.isEmpty() && gu[0] != 0 && g.contains(gu[0])) f->usati.try_emplace(gu[0], QString::fromUcs4(&u, 1));
        }
        usa_font(f, pc.dimensione);
        // Only the first glyph of a run is placed; the others follow by the widths stated for the
        // font. A position of (400, 200) is 20 points right and 10 down.
        sposta(x_pt(s.area.left()) + pos[0].x() / 20.0, y_pt(s.area.top()) - pos[0].y() / 20.0);
        contenuto_ += '(';
        for (const quint32 gl : g) {
          f->usati.try_emplace(gl, QString());
          glifo_in_stringa(gl);
        }
        contenuto_ += ") Tj\n";
      }
    }
    chiudi_testo();
    contenuto_ += "Q\n";
    // the graphics state is back as it was before the box
    riempimento_ = riempimento_prima;
    // The restore took back the font as well, so the next text has to name its own.
    font_attivo_ = nullptr;
  }

  void tratto(const Passo& s) {
    chiudi_testo();
    // Width 0 is legal in PDF and means the thinnest line the device can draw.
    const double w = std::max(0.0, s.spessore_mm) * PDF_PT_PER_MM;
    colore_tratto(s.colore);
    pdf_numero(contenuto_, w);
    contenuto_ += " w 2 J 2 j ";
    if (s.stile_penna == 2) {
      contenuto_ += '[';
      // Square caps lengthen each dash by half a width at both ends, so a dash of w and a gap of
      // 2w show as 2w and w. The minimums are there because a pattern of zeros alone is not
      // allowed. A 0.2 mm pen gives [0.57 1.13].
      pdf_numero(contenuto_, std::max(w, 0.1));
      contenuto_ += ' ';
      pdf_numero(contenuto_, std::max(2 * w, 0.2));
      contenuto_ += "] 0 d\n";
    } else {
      // A dotted line before this one would otherwise leave its pattern in force.
      contenuto_ += "[] 0 d\n";
    }
    if (s.tipo == TipoPasso::Linea) {
      // The corners are taken as they stand: a negative width or height is a line running left or
      // up, which normalizing would mirror.
      pdf_numero(contenuto_, x_pt(s.area.left()));
      contenuto_ += ' ';
      pdf_numero(contenuto_, y_pt(s.area.top()));
      contenuto_ += " m ";
      pdf_numero(contenuto_, x_pt(s.area.right()));
      contenuto_ += ' ';
      pdf_numero(contenuto_, y_pt(s.area.bottom()));
      contenuto_ += " l S\n";
      return;
    }
    const QRectF r = s.area.normalized();
    // Has to come before the rectangle, as no colour may be set between building a path and
    // painting it.
    if (s.sfondo.isValid()) colore_riempimento(s.sfondo);
    pdf_numero(contenuto_, x_pt(r.left()));
    contenuto_ += ' ';
    pdf_numero(contenuto_, y_pt(r.bottom()));
    contenuto_ += ' ';
    pdf_numero(contenuto_, r.width() * PDF_PT_PER_MM);
    contenuto_ += ' ';
    pdf_numero(contenuto_, r.height() * PDF_PT_PER_MM);
    contenuto_ += s.sfondo.isValid() ? " re B\n" : " re S\n";
  }

  void immagine(const Passo& s) {
    auto it = immagini_.find(s.testo);
    // Writes the picture to the file in the middle of a page, which works because the page's own
    // content is still in memory. A picture repeated on many pages is stored once, and a failed
    // one is not tried again.
    if (it == immagini_.end()) it = immagini_.emplace(s.testo, scrivi_immagine(s.testo)).first;
    if (!it->second.oggetto) return;  // a picture that does not load draws nothing
    chiudi_testo();
    const QRectF r = s.area.normalized();
    // PDF draws a picture in a unit square, so the matrix carries the wanted size and the bottom
    // left corner.
    contenuto_ += "q ";
    pdf_numero(contenuto_, r.width() * PDF_PT_PER_MM);
    contenuto_ += " 0 0 ";
    pdf_numero(contenuto_, r.height() * PDF_PT_PER_MM);
    contenuto_ += ' ';
    pdf_numero(contenuto_, x_pt(r.left()));
    contenuto_ += ' ';
    pdf_numero(contenuto_, y_pt(r.bottom()));
    contenuto_ += " cm /Im";
    pdf_intero(contenuto_, it->second.risorsa);
    contenuto_ += " Do Q\n";
  }

  Immagine scrivi_immagine(const QString& percorso) {
    Immagine out;
    const QImage img(percorso);
    if (img.isNull()) return out;
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);
    std::string pixel;
    pixel.reserve(size_t(rgb.width()) * rgb.height() * 3);
    // Copied row by row because QImage pads its rows to four bytes: five pixels fill 15 bytes of
    // 16.
    for (int y = 0; y < rgb.height(); ++y)
      pixel.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
    std::string diz = "/Type /XObject /Subtype /Image /Width ";
    pdf_intero(diz, rgb.width());
    diz += " /Height ";
    pdf_intero(diz, rgb.height());
    diz += " /BitsPerComponent 8";
    // Taken before the mask is added, so the mask does not refer to itself.
    std::string dim = diz;
    // Transparency goes into a grey picture of its own with the same size, which the colour
    // picture names as its mask.
    if (img.hasAlphaChannel()) {
      const QImage a = img.convertToFormat(QImage::Format_Alpha8);
      std::string alfa;
      for (int y = 0; y < a.height(); ++y) alfa.append(reinterpret_cast<const char*>(a.constScanLine(y)), size_t(a.width()));
      const int maschera = nuovo_oggetto();
      if (!oggetto_flusso(maschera, dim + " /ColorSpace /DeviceGray", alfa.data(), alfa.size())) return out;
      diz += " /SMask " + pdf_rif(maschera);
    }
    const int n = nuovo_oggetto();
    if (!oggetto_flusso(n, diz + " /ColorSpace /DeviceRGB", pixel.data(), pixel.size())) return out;
    // Set only now: after a failure above, the 0 keeps the pages from naming an object that was
    // not written.
    out.oggetto = n;
    out.risorsa = ++risorse_immagini_;
    return out;
  }

  // ---- fonts at the end

  bool scrivi_font(PdfFont& f) {
    if (!f.oggetto) return true;
    const QByteArray programma = f.sottoinsieme();
    const int file = nuovo_oggetto(), descrittore = nuovo_oggetto(), cid = nuovo_oggetto(),
              unicode = nuovo_oggetto();
    std::string diz = "/Length1 ";
    pdf_intero(diz, programma.size());
    if (!oggetto_flusso(file, diz, programma.constData(), size_t(programma.size()))) return false;
    // subset tag: six capital letters of our own
    std::string nome(6, 'A');
    // The font's number in base 26, so that each subset has a tag of its own: 1 gives AAAAAB, 27
    // gives AAAABB.
    for (int i = 5, n = f.risorsa; i >= 0; --i, n /= 26) nome[i] = static_cast<char>('A' + n % 26);
    nome += '+';
    nome += f.nome_base().toStdString();
    const QByteArray post = f.grezzo.fontTable("post");
    const QByteArray os2 = f.grezzo.fontTable("OS/2");
    const bool fisso = post.size() >= 16 && pdf_u32(post, 12) != 0;
    // A 16.16 fixed-point number: 0xFFF40000 is -12 degrees.
    const double angolo = post.size() >= 8 ? static_cast<int32_t>(pdf_u32(post, 4)) / 65536.0 : 0;
    const int ascesa = pdf_s16(f.hhea, 4), discesa = pdf_s16(f.hhea, 6);
    // The capital height exists from version 2 of this table on; the ascent stands in for it
    // otherwise.
    const int maiuscole = os2.size() >= 90 && pdf_u16(os2, 0) >= 2 ? pdf_s16(os2, 88) : ascesa;
    std::string d = "<< /Type /FontDescriptor /FontName /" + nome + " /Flags ";
    // 4 is symbolic, 1 fixed pitch and 64 italic: a slanted fixed-pitch font gets 69.
    pdf_intero(d, 4 + (fisso ? 1 : 0) + (angolo != 0 ? 64 : 0));
    d += " /FontBBox [";
    for (const int at : {36, 38, 40, 42}) {
      pdf_numero(d, f.scala(pdf_s16(f.head, at)));
      d += ' ';
    }
    d += "] /ItalicAngle ";
    pdf_numero(d, angolo);
    d += " /Ascent ";
    pdf_numero(d, f.scala(ascesa));
    d += " /Descent ";
    pdf_numero(d, f.scala(discesa));
    d += " /CapHeight ";
    pdf_numero(d, f.scala(maiuscole));
    d += " /StemV 80 /FontFile2 " + pdf_rif(file) + " >>";
    oggetto_diretto(descrittore, d);
    // Both identity mappings make the codes in the strings the glyph numbers themselves, which
    // holds because the subset does not renumber them.
    std::string w = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nome +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                    pdf_rif(descrittore) + " /CIDToGIDMap /Identity /W [";
    // Glyphs with consecutive numbers share one list headed by the first: 36, 37 and 40 give "36
    // [w w ] 40 [w ]".
    for (auto it = f.usati.begin(); it != f.usati.end();) {
      pdf_intero(w, it->first);
      w += " [";
      uint32_t atteso = it->first;
      while (it != f.usati.end() && it->first == atteso) {
        pdf_numero(w, f.larghezza(it->first));
        w += ' ';
        ++it;
        ++atteso;
      }
      w += "] ";
    }
    w += "] >>";
    oggetto_diretto(cid, w);
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<uint32_t, QString>> voci;
    for (const auto& [g, t] : f.usati)
      if (!t.isEmpty()) voci.emplace_back(g, t);
    char hex[16];
    // A block may hold at most 100 entries: 250 glyphs go out as 100, 100 and 50.
    for (size_t i = 0; i < voci.size(); i += 100) {
      const size_t n = std::min<size_t>(100, voci.size() - i);
      pdf_intero(cmap, static_cast<long long>(n));
      cmap += " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k) {
        std::snprintf(hex, sizeof hex, "<%04X> <", voci[k].first & 0xFFFF);
        cmap += hex;
        // Written as UTF-16 units: glyph 36 for "A" is "<0024> <0041>", and a surrogate pair makes
        // eight digits.
        for (const QChar ch : voci[k].second) {
          std::snprintf(hex, sizeof hex, "%04X", ch.unicode());
          cmap += hex;
        }
        cmap += ">\n";
      }
      cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    if (!oggetto_flusso(unicode, "", cmap.data(), cmap.size())) return false;
    // Written under the number the pages have been using since the font's first use.
    oggetto_diretto(f.oggetto, "<< /Type /Font /Subtype /Type0 /BaseFont /" + nome +
                                   " /Encoding /Identity-H /DescendantFonts [" + pdf_rif(cid) +
                                   "] /ToUnicode " + pdf_rif(unicode) + " >>");
    return true;
  }

  QString percorso_;
  PdfUscita out_;
  Compressore zip_;
  std::string contenuto_, compresso_;
  std::vector<Passo> appoggio_;
  std::vector<qint64> posti_;
  std::vector<int> pagine_;
  std::vector<std::unique_ptr<PdfFont>> font_;
  // Does not own the fonts; null stands for one that cannot be embedded.
  std::map<QString, PdfFont*> indice_font_;
  std::vector<std::unique_ptr<PdfCarattere>> caratteri_;
  std::map<QString, Immagine> immagini_;
  int risorse_font_ = 0, risorse_immagini_ = 0;
  double larghezza_pt_ = 0, altezza_pt_ = 0;
  bool aperto_ = false, errore_ = false;
  bool in_testo_ = false;
  double tx_ = 0, ty_ = 0;
  PdfFont* font_attivo_ = nullptr;
  double dimensione_attiva_ = 0;
  std::string riempimento_, tratto_colore_;
};

// Chooses the writer when the first page comes: a page with pictures or with
// texts placed in boxes (a graphic layout) sends the document to Qt's
// engine; a page of flowing lines and rules to our writer, which streams it.
class DestinazionePdfScelta : public Destinazione {
 public:
  explicit DestinazionePdfScelta(QString percorso) : percorso_(std::move(percorso)) {}
  // The file is not opened yet, as the writer is still unknown; its failure to open is reported by
  // the first page instead.
  bool inizio(const Documento&) override { return true; }
  bool pagina(const Documento& d, const Pagina& p) override {
    if (!scelta_) {
      std::vector<Passo> appoggio;
      const auto& passi = passi_pagina(p, appoggio);
      const bool grafica = std::any_of(passi.begin(), passi.end(), [](const Passo& s) {
        return s.tipo == TipoPasso::Immagine || (s.tipo == TipoPasso::Testo && s.riga < 0);
      });
      // Settled once for the document: a later page with pictures stays with the direct writer,
      // which is why that one can draw them too.
      scelta_ = grafica ? destinazione_pdf_qt(percorso_) : destinazione_pdf_diretta(percorso_);
      if (!scelta_->inizio(d)) {
        // The writer is kept even so, because errore() asks it for the reason.
        fallita_ = true;
        return false;
      }
    }
    return !fallita_ && scelta_->pagina(d, p);
  }
  QString errore() const override { return scelta_ ? scelta_->errore() : QString(); }
  bool fine() override {
    if (fallita_) return false;
    if (!scelta_) {
      // No page came, so nothing was chosen: the result is one blank page of the default sheet
      // size, 210 by 297 mm.
      scelta_ = destinazione_pdf_diretta(percorso_);
      if (!scelta_->inizio(Documento{})) return false;
    }
    return scelta_->fine();
  }

 private:
  QString percorso_;
  std::unique_ptr<Destinazione> scelta_;
  bool fallita_ = false;
};

}  // namespace

std::unique_ptr<Destinazione> destinazione_pdf(const QString& percorso) {
  return std::make_unique<DestinazionePdfScelta>(percorso);
}

// Goes to the direct writer whatever the pages hold, bypassing the choice.
std::unique_ptr<Destinazione> destinazione_pdf_diretta(const QString& percorso) {
  return std::make_unique<DestinazionePdfDiretta>(percorso);
}

}  // namespace tarvo::stampa
