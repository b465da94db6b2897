#include "parties/note_rtf.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "platform/base/testo.h"
#include "platform/print/superficie.h"

namespace tarvo {

namespace {

constexpr double DIMENSIONE_PREDEFINITA = 10;

// --- writing -----------------------------------------------------------------

void scrivi_testo(QString& out, const QString& testo) {
  for (const QChar c : testo) {
    const char16_t u = c.unicode();
    // These three characters have a meaning in RTF and need a backslash to stand for themselves.
    if (u == u'\\' || u == u'{' || u == u'}') {
      out += QLatin1Char('\\');
      out += c;
    } else if (u == u'\t') {
      out += QStringLiteral("\\tab ");
    } else if (u == 0x2028 || u == u'\n') {
      out += QStringLiteral("\\line ");
    } else if (u < 0x80) {
      out += c;
    } else {
      // A lone ? coming back is taken as no equivalent in the code page; a real ? is ASCII and was
      // written above. So à (0xE0) becomes \'e0.
      const QByteArray b = in_cp1252(QString(c));
      if (b.size() == 1 && b.at(0) != '?') {
        out += QStringLiteral("\\'") + QString::number(static_cast<unsigned char>(b.at(0)), 16).rightJustified(2, u'0');
      } else {
        out += QStringLiteral("\\u") + QString::number(static_cast<int16_t>(u)) + QLatin1Char('?');
      }
    }
  }
}

// Gives the position of v, adding it at the end if new. Positions never shift, so an index already
// written in the body stays valid when the table is written out.
int indice_di(QStringList& elenco, const QString& v) {
  int i = elenco.indexOf(v);
  if (i < 0) {
    elenco << v;
    i = static_cast<int>(elenco.size()) - 1;
  }
  return i;
}

// The flags are tested in turn; an alignment with none of the three falls to left.
QString allineamento_rtf(Qt::Alignment a) {
  if (a & Qt::AlignHCenter) return QStringLiteral("\\qc");
  if (a & Qt::AlignRight) return QStringLiteral("\\qr");
  if (a & Qt::AlignJustify) return QStringLiteral("\\qj");
  return QStringLiteral("\\ql");
}

// --- reading -----------------------------------------------------------------

struct StatoGruppo {
  // The character state of one RTF group, copied when a brace opens and restored when it closes.
  // font and colore are indexes into the reader's tables; dest says where text goes: into the
  // document, nowhere, into a font name, or into the colour table.
  int font = 0;
  double dimensione = DIMENSIONE_PREDEFINITA;
  bool grassetto = false, corsivo = false, sottolineato = false, barrato = false;
  int colore = 0;
  int salta_unicode = 1;   // \ucN: characters after \u that stand for it
  enum Dest { Testo, Salta, Font, Colori } dest = Testo;
};

// Reads RTF source once into a document. It keeps only a reference to the source, which must
// outlive the reader.
class LettoreRtf {
 public:
  LettoreRtf(const QString& s, QTextDocument& doc) : s_(s), cursore_(&doc) {}

  void leggi() {
    cursore_.movePosition(QTextCursor::Start);
    std::vector<StatoGruppo> pila;
    StatoGruppo st;
    Qt::Alignment allineamento = Qt::AlignLeft;
    int da_saltare = 0;
    QString nome_font;
    int font_corrente = 0;
    int r = 0, g = 0, b = 0;
    bool colore_iniziato = false;
    // All text passes through here, escaped or not. The fallback count is checked first, so a
    // skipped character reaches neither the document nor a font name.
    auto aggiungi = [&](const QString& t) {
      if (da_saltare > 0) {
        --da_saltare;
        return;
      }
      if (st.dest == StatoGruppo::Font) {
        nome_font += t;
        return;
      }
      if (st.dest != StatoGruppo::Testo) return;
      cursore_.insertText(t, formato(st));
    };
    auto applica_blocco = [&] {
      QTextBlockFormat f = cursore_.blockFormat();
      f.setAlignment(allineamento);
      cursore_.setBlockFormat(f);
    };
    applica_blocco();
    const int n = static_cast<int>(s_.size());
    int i = 0;
    while (i < n) {
      const QChar c = s_.at(i);
      if (c == u'{') {
        // The group inherits the current state; whatever it changes is undone at its closing
        // brace.
        pila.push_back(st);
        ++i;
        continue;
      }
      if (c == u'}') {
        // Covers a font entry that ends without a semicolon; after a semicolon the name is already
        // empty and nothing is stored twice.
        if (st.dest == StatoGruppo::Font && !nome_font.isEmpty()) chiudi_font(font_corrente, nome_font);
        // A closing brace too many ends the reading, and the text inserted so far stays.
        if (pila.empty()) break;
        st = pila.back();
        pila.pop_back();
        ++i;
        continue;
      }
      // Line ends in the source are only layout; paragraphs come from \par.
      if (c == u'\r' || c == u'\n') {
        ++i;
        continue;
      }
      if (c != u'\\') {
        if (st.dest == StatoGruppo::Colori && c == u';') {
          // An entry without components becomes an invalid colour, meaning automatic.
          // colore_iniziato tells it from black: in ";\red0\green0\blue0;" entry 0 is automatic
          // and entry 1 is black.
          colori_.push_back(colore_iniziato ? QColor(r, g, b) : QColor());
          r = g = b = 0;
          colore_iniziato = false;
        } else if (st.dest == StatoGruppo::Font && c == u';') {
          chiudi_font(font_corrente, nome_font);
        } else {
          aggiungi(QString(c));
        }
        ++i;
        continue;
      }
      // A control symbol or word.
      ++i;
      if (i >= n) break;
      const QChar d = s_.at(i);
      if (d == u'\\' || d == u'{' || d == u'}') {
        aggiungi(QString(d));
        ++i;
        continue;
      }
      if (d == u'\'') {
        // Two hex digits must follow the quote; a source cut short here ends the reading.
        if (i + 2 >= n) break;
        bool ok = false;
        const int v = s_.mid(i + 1, 2).toInt(&ok, 16);
        i += 3;
        if (!ok) continue;
        aggiungi(da_cp1252(QByteArray(1, static_cast<char>(v))));
        continue;
      }
      if (d == u'*') {
        // \* marks a destination that a reader may ignore; its text is dropped until the group
        // closes.
        st.dest = StatoGruppo::Salta;
        ++i;
        continue;
      }
      if (d == u'~') {
        aggiungi(QString(QChar(0x00A0)));
        ++i;
        continue;
      }
      if (!d.isLetter()) {  // other control symbols: nothing to show
        ++i;
        continue;
      }
      const int inizio = i;
      while (i < n && s_.at(i).isLetter()) ++i;
      const QString parola = s_.mid(inizio, i - inizio);
      bool ha_valore = false;
      int valore = 0;
      const int inizio_num = i;
      // The number may be negative. A minus sign without digits fails to convert, and the word
      // then counts as having no value.
      if (i < n && (s_.at(i) == u'-' || s_.at(i).isDigit())) {
        ++i;
        while (i < n && s_.at(i).isDigit()) ++i;
        valore = s_.mid(inizio_num, i - inizio_num).toInt(&ha_valore);
      }
      // One space at most is swallowed, so in "\b  x" the second space is text.
      if (i < n && s_.at(i) == u' ') ++i;  // the delimiter belongs to the word
      // For switches such as bold: \b and \b1 turn it on, \b0 turns it off.
      const bool acceso = !ha_valore || valore != 0;

      if (parola == u"fonttbl") st.dest = StatoGruppo::Font;
      else if (parola == u"colortbl") st.dest = StatoGruppo::Colori;
      else if (parola == u"stylesheet" || parola == u"info" || parola == u"pict" || parola == u"header" ||
               parola == u"footer" || parola == u"listtable" || parola == u"listoverridetable" ||
               parola == u"generator" || parola == u"object")
        st.dest = StatoGruppo::Salta;
      else if (parola == u"red") { r = valore; colore_iniziato = true; }
      else if (parola == u"green") { g = valore; colore_iniziato = true; }
      else if (parola == u"blue") { b = valore; colore_iniziato = true; }
      else if (parola == u"f") {
        // The same word defines an entry inside the font table and selects one in the text.
        if (st.dest == StatoGruppo::Font) {
          font_corrente = valore;
          nome_font.clear();
        } else {
          st.font = valore;
        }
      } else if (parola == u"fs") st.dimensione = ha_valore ? valore / 2.0 : DIMENSIONE_PREDEFINITA;
      else if (parola == u"b") st.grassetto = acceso;
      else if (parola == u"i") st.corsivo = acceso;
      else if (parola == u"ul") st.sottolineato = acceso;
      else if (parola == u"ulnone") st.sottolineato = false;
      else if (parola == u"strike") st.barrato = acceso;
      else if (parola == u"cf") st.colore = valore;
      else if (parola == u"uc") st.salta_unicode = valore;
      else if (parola == u"plain") {
        // \plain resets the character format only. Were dest lost as well, \plain inside a skipped
        // group would let its text into the notes.
        const StatoGruppo::Dest dest = st.dest;
        const int uc = st.salta_unicode;
        st = StatoGruppo{};
        st.dest = dest;
        st.salta_unicode = uc;
      } else if (parola == u"pard") {
        allineamento = Qt::AlignLeft;
        if (st.dest == StatoGruppo::Testo) applica_blocco();
      } else if (parola == u"ql" || parola == u"qc" || parola == u"qr" || parola == u"qj") {
        allineamento = parola == u"qc"   ? Qt::AlignHCenter
                       : parola == u"qr" ? Qt::AlignRight
                       : parola == u"qj" ? Qt::AlignJustify
                                          : Qt::AlignLeft;
        if (st.dest == StatoGruppo::Testo) applica_blocco();
      } else if (parola == u"par") {
        if (st.dest == StatoGruppo::Testo) {
          paragrafi_.push_back(cursore_.block().blockNumber());
          cursore_.insertBlock();
          // The new paragraph keeps the alignment in force until \pard or another alignment word
          // changes it.
          applica_blocco();
        }
      } else if (parola == u"line") aggiungi(QString(QChar(0x2028)));
      else if (parola == u"tab") aggiungi(QStringLiteral("\t"));
      else if (parola == u"u" && ha_valore) {
        // The cast undoes the signed form: -3 becomes 0xFFFD again.
        aggiungi(QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(valore)))));
        da_saltare = st.salta_unicode;
        // Jumps over the reset below, which would forget the fallback just announced.
        continue;
      }
      // Another control word ends the fallback, so text after it is not lost.
      da_saltare = 0;
    }
    // A final \par closes the last paragraph: it leaves no empty one behind.
    if (!paragrafi_.empty() && cursore_.block().text().isEmpty() && cursore_.block().previous().isValid()) {
      // The writer closes the last paragraph with \par too, so "A\par B\par " gives three blocks
      // here and this brings them back to two.
      cursore_.deletePreviousChar();
    }
  }

 private:
  // Stores a finished font name and empties the buffer. Entries may come with gaps: if \f2 is
  // first, the table grows to three and 0 and 1 stay empty.
  void chiudi_font(int indice, QString& nome) {
    nome = nome.trimmed();
    if (!nome.isEmpty()) {
      if (static_cast<int>(font_.size()) <= indice) font_.resize(indice + 1);
      font_[indice] = nome;
    }
    nome.clear();
  }

  // A font index outside the table or on an empty entry leaves the family unset, and colour 0 or
  // an invalid one leaves the text colour unset, so the document's defaults apply.
  QTextCharFormat formato(const StatoGruppo& st) const {
    QTextCharFormat f;
    if (st.font >= 0 && st.font < static_cast<int>(font_.size()) && !font_[st.font].isEmpty())
      f.setFontFamilies({font_[st.font]});
    f.setFontPointSize(st.dimensione);
    f.setFontWeight(st.grassetto ? QFont::Bold : QFont::Normal);
    f.setFontItalic(st.corsivo);
    f.setFontUnderline(st.sottolineato);
    f.setFontStrikeOut(st.barrato);
    if (st.colore > 0 && st.colore < static_cast<int>(colori_.size()) && colori_[st.colore].isValid())
      f.setForeground(colori_[st.colore]);
    return f;
  }

  const QString& s_;
  QTextCursor cursore_;
  std::vector<QString> font_;
  std::vector<QColor> colori_;
  std::vector<int> paragrafi_;
};

}  // namespace

QString rtf_da_documento(const QTextDocument& documento) {
  if (documento.isEmpty()) return {};
  QStringList font;
  QStringList colori;  // "r,g,b"; index 0 is the automatic colour
  // The empty entry holds position 0, so the first colour found gets index 1.
  colori << QString();
  QString corpo;
  // The body is built first because the tables, which must come before it, are complete only when
  // all runs have been seen.
  for (QTextBlock blocco = documento.begin(); blocco.isValid(); blocco = blocco.next()) {
    corpo += QStringLiteral("\\pard") + allineamento_rtf(blocco.blockFormat().alignment());
    for (auto it = blocco.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      if (!fr.isValid()) continue;
      const QTextCharFormat f = fr.charFormat();
      QString famiglia = f.fontFamilies().toStringList().value(0);
      if (famiglia.isEmpty()) famiglia = documento.defaultFont().family();
      const int fi = indice_di(font, famiglia);
      double punti = f.fontPointSize();
      if (punti <= 0) punti = documento.defaultFont().pointSizeF() > 0 ? documento.defaultFont().pointSizeF()
                                                                        : DIMENSIONE_PREDEFINITA;
      // \plain clears the previous run, so only attributes that are on need writing. Sizes are in
      // half points: 10.5 becomes \fs21.
      corpo += QStringLiteral("\\plain\\f") + QString::number(fi) + QStringLiteral("\\fs") +
               QString::number(qRound(punti * 2));
      if (f.fontWeight() >= QFont::Bold) corpo += QStringLiteral("\\b");
      if (f.fontItalic()) corpo += QStringLiteral("\\i");
      if (f.fontUnderline()) corpo += QStringLiteral("\\ul");
      if (f.fontStrikeOut()) corpo += QStringLiteral("\\strike");
      // Only a colour set on the run is written; without one the text stays automatic.
      if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = f.foreground().color();
        const int ci = indice_di(colori, QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()));
        corpo += QStringLiteral("\\cf") + QString::number(ci);
      }
      // The space ends the last control word; without it, \fs20 followed by the text 5 would read
      // as \fs205.
      corpo += QLatin1Char(' ');
      scrivi_testo(corpo, fr.text());
    }
    corpo += QStringLiteral("\\par\r\n");
  }
  QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
  for (int i = 0; i < font.size(); ++i) {
    out += QStringLiteral("{\\f") + QString::number(i) + QStringLiteral("\\fnil ");
    scrivi_testo(out, font[i]);
    out += QStringLiteral(";}");
  }
  out += QStringLiteral("}\r\n{\\colortbl ;");
  for (int i = 1; i < colori.size(); ++i) {
    const QStringList p = colori[i].split(QLatin1Char(','));
    out += QStringLiteral("\\red") + p[0] + QStringLiteral("\\green") + p[1] + QStringLiteral("\\blue") + p[2] +
           QLatin1Char(';');
  }
  out += QStringLiteral("}\r\n\\uc1") + corpo + QLatin1Char('}');
  return out;
}

void documento_da_rtf(const QString& rtf, QTextDocument& documento) {
  // The reader needs to start from a single empty block.
  documento.clear();
  if (!rtf.startsWith(QLatin1String("{\\rtf"))) {
    documento.setPlainText(rtf);
    return;
  }
  LettoreRtf(rtf, documento).leggi();
}

void stampa_note(const QString& rtf, stampa::Superficie& s) {
  QTextDocument doc;
  documento_da_rtf(rtf, doc);
  // With nothing to print, or no page started, the surface is left untouched.
  if (doc.isEmpty() || s.documento().pagine.empty()) return;
  // Laid out at a resolution of our own, so millimetres do not depend on the
  // screen.
  constexpr double DPI = 600;
  constexpr double MM_PER_PX = 25.4 / DPI;
  QImage dispositivo(1, 1, QImage::Format_RGB32);
  // Qt wants dots per metre: 600 / 0.0254 rounds to 23622. The image is never drawn on; it only
  // gives the layout its resolution and must stay alive while the layout is read.
  dispositivo.setDotsPerMeterX(qRound(DPI / 0.0254));
  dispositivo.setDotsPerMeterY(qRound(DPI / 0.0254));
  doc.documentLayout()->setPaintDevice(&dispositivo);
  doc.setDocumentMargin(0);
  // Millimetres become layout pixels: a width of 190 mm is about 4488.
  doc.setTextWidth(s.larghezza_utile_mm() / MM_PER_PX);
  const QSizeF dimensioni = doc.documentLayout()->documentSize();

  // Saved because each run below changes the surface's font; they serve both as defaults for runs
  // without their own and for the restoring at the end.
  const QString carattere = s.carattere();
  const double dimensione = s.dimensione();
  const bool grassetto = s.grassetto(), corsivo = s.corsivo(), sottolineato = s.sottolineato();
  double inizio_mm = s.posizione_y();   // where the layout's `scarto` stands on this page
  double scarto = 0;                    // layout pixels already printed on earlier pages
  bool riga_sulla_pagina = false;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    QTextLayout* l = b.layout();
    const QPointF origine = doc.documentLayout()->blockBoundingRect(b).topLeft();
    const QString testo = b.text();
    for (int i = 0; i < l->lineCount(); ++i) {
      const QTextLine riga = l->lineAt(i);
      const double alto_px = origine.y() + riga.y();
      // With a page top of 15 mm and scarto at 3000, a line at pixel 3100 goes to 15 + 100 *
      // 0.0423 = 19.23 mm.
      double y = inizio_mm + (alto_px - scarto) * MM_PER_PX;
      const double h = riga.height() * MM_PER_PX;
      // The tiny tolerance keeps rounding from moving a line that ends exactly on the bottom.
      if (y + h > s.fondo_mm() + 1e-6 && riga_sulla_pagina) {
        s.nuova_pagina();
        inizio_mm = s.posizione_y();
        // From here on, positions are measured from this line, which becomes the first of the new
        // page.
        scarto = alto_px;
        y = inizio_mm;
      }
      riga_sulla_pagina = true;
      // Read for each line, as the page may just have changed.
      const double sinistra = s.documento().pagine.back().margine_sinistro_mm;
      const int da = riga.textStart(), a = da + riga.textLength();
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment fr = it.fragment();
        // Fragment positions count from the start of the document and line positions from the
        // block, hence the subtraction. A run over 5 to 12 in a line over 10 to 20 gives the piece
        // 10 to 12.
        const int f_da = std::max(fr.position() - b.position(), da);
        const int f_a = std::min(fr.position() - b.position() + fr.length(), a);
        if (f_da >= f_a) continue;
        QString pezzo = testo.mid(f_da, f_a - f_da);
        pezzo.replace(QChar(0x2028), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
        // Each piece takes its place from the layout, so leaving out a blank one shifts nothing.
        if (pezzo.trimmed().isEmpty()) continue;
        const QTextCharFormat f = fr.charFormat();
        const QString famiglia = f.fontFamilies().toStringList().value(0);
        s.carattere(famiglia.isEmpty() ? carattere : famiglia);
        s.dimensione(f.fontPointSize() > 0 ? f.fontPointSize() : dimensione);
        s.grassetto(f.fontWeight() >= QFont::Bold);
        s.corsivo(f.fontItalic());
        s.sottolineato(f.fontUnderline());
        s.colore_testo(f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black));
        // cursorToX already includes the shift for centred, right-aligned or justified lines.
        const double x0 = origine.x() + riga.cursorToX(f_da);
        const double x1 = origine.x() + riga.cursorToX(f_a);
        // A little wider than measured: the printer's font may run longer.
        s.testo_in(QRectF(sinistra + x0 * MM_PER_PX, y, (x1 - x0) * MM_PER_PX * 1.05 + 1, h), pezzo, 0);
      }
    }
  }
  // Adds what is left of the layout after the last page break: height 3500 with scarto 3000 and a
  // top of 15 mm gives about 36.17 mm.
  s.posizione_y(inizio_mm + (dimensioni.height() - scarto) * MM_PER_PX);
  s.carattere(carattere);
  s.dimensione(dimensione);
  s.grassetto(grassetto);
  s.corsivo(corsivo);
  s.sottolineato(sottolineato);
  s.colore_testo(Qt::black);
}

}  // namespace tarvo
