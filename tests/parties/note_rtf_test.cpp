/*
 * Checks that notes keep their text and formatting as RTF source, and that they print from it.
 * Documents are built through a cursor, written by rtf_da_documento and read back by
 * documento_da_rtf, then compared by text, alignment and character format; foreign and damaged
 * source goes through the same reader. The printing tests run stampa_note between inizio_documento
 * and fine_documento, then look at the steps recorded on the pages.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "parties/note_rtf.h"
#include "platform/print/superficie.h"

namespace tarvo {
namespace {

// QTextCursor::charFormat describes the character before the cursor, so the cursor first steps
// over the wanted one; posizione 0 is the first character of the block. QTextCursor takes a
// non-const document, hence the cast, but nothing is changed here.
QTextCharFormat formato(const QTextDocument& d, int blocco, int posizione) {
  QTextCursor c(const_cast<QTextDocument*>(&d));
  c.setPosition(d.findBlockByNumber(blocco).position() + posizione);
  c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  return c.charFormat();
}

TEST(NoteRtf, FormattingAndTextSurviveTheStoredForm) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat normale;
  normale.setFontFamilies({QStringLiteral("Arial")});
  normale.setFontPointSize(10);
  // Braces and backslash are RTF syntax and come back as text only if the writer escapes them.
  // This run is 35 characters long, so the next one starts at offset 35.
  c.insertText(QStringLiteral("Consegna {sempre} al retro \\ porta "), normale);
  QTextCharFormat forte = normale;
  forte.setFontWeight(QFont::Bold);
  forte.setFontItalic(true);
  forte.setForeground(QColor(200, 0, 0));
  forte.setFontPointSize(14);
  // In Windows-1252 à is 0xE0 and € is 0x80, while Ω is U+03A9, decimal 937, and has no place
  // there: one run needs both kinds of escape.
  c.insertText(QStringLiteral("città €5 Ωmega"), forte);
  QTextBlockFormat centro;
  centro.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centro);
  QTextCharFormat altro = normale;
  altro.setFontFamilies({QStringLiteral("Times New Roman")});
  altro.setFontUnderline(true);
  altro.setFontStrikeOut(true);
  c.insertText(QStringLiteral("seconda\triga"), altro);
  QTextBlockFormat destra;
  destra.setAlignment(Qt::AlignRight);
  c.insertBlock(destra);
  c.insertText(QStringLiteral("fine"), normale);

  const QString rtf = rtf_da_documento(doc);
  ASSERT_TRUE(rtf.startsWith(QLatin1String("{\\rtf1\\ansi")));
  // The Western code page for what it has, \u for the rest; nothing raw.
  EXPECT_TRUE(rtf.contains(QLatin1String("citt\\'e0 \\'805 \\u937?mega")));
  for (const QChar ch : rtf) EXPECT_LT(ch.unicode(), 0x80);

  QTextDocument letto;
  documento_da_rtf(rtf, letto);
  ASSERT_EQ(letto.blockCount(), 3);
  EXPECT_EQ(letto.toPlainText(),
            QStringLiteral("Consegna {sempre} al retro \\ porta città €5 Ωmega\nseconda\triga\nfine"));
  // The first block was never given an alignment, which Qt reports as AlignLeft; the mask leaves
  // out the vertical flags.
  EXPECT_EQ(letto.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(letto.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(letto.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

  const QTextCharFormat a = formato(letto, 0, 2);
  EXPECT_EQ(a.fontFamilies().toStringList().value(0), u"Arial");
  EXPECT_EQ(a.fontPointSize(), 10);
  EXPECT_FALSE(a.fontWeight() >= QFont::Bold);
  // Offset 36 is the "i" of "città", the second character of the bold run.
  const QTextCharFormat b = formato(letto, 0, 36);
  EXPECT_TRUE(b.fontWeight() >= QFont::Bold);
  EXPECT_TRUE(b.fontItalic());
  EXPECT_EQ(b.fontPointSize(), 14);
  EXPECT_EQ(b.foreground().color(), QColor(200, 0, 0));
  const QTextCharFormat s = formato(letto, 1, 1);
  EXPECT_EQ(s.fontFamilies().toStringList().value(0), u"Times New Roman");
  EXPECT_TRUE(s.fontUnderline());
  EXPECT_TRUE(s.fontStrikeOut());

  // Written again, the same source: nothing drifts from save to save.
  EXPECT_EQ(rtf_da_documento(letto), rtf);
}

TEST(NoteRtf, EmptyPlainAndForeignContent) {
  QTextDocument vuoto;
  // A new QTextDocument already holds one empty block, so counting blocks would not tell that
  // there is nothing to store.
  EXPECT_TRUE(rtf_da_documento(vuoto).isEmpty());

  QTextDocument d;
  documento_da_rtf(QStringLiteral("solo testo\nsu due righe"), d);
  EXPECT_EQ(d.blockCount(), 2);
  EXPECT_EQ(d.toPlainText(), u"solo testo\nsu due righe");

  // As a word processor writes it: header groups, \* destinations, \'hh.
  const QString esterno = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
      "{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1 \r\n"
      "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 Pagamento \\b anticipato\\b0  entro luned\\'ec\\par\r\n"
      "\\pard\\qc seconda\\par\r\n}\r\n");
  // d still holds the two plain lines, so the exact match below also shows that reading replaces
  // old content. One space after a control word ends it and is not text: of the two after \b0 one
  // stays. The final \par adds no empty block.
  documento_da_rtf(esterno, d);
  EXPECT_EQ(d.toPlainText(), QStringLiteral("Pagamento anticipato entro lunedì\nseconda"));
  // "Pagamento " fills offsets 0 to 9 and "anticipato" 10 to 19, so 11 is inside the bold word and
  // 21 is the "e" of "entro", after \b0.
  EXPECT_TRUE(formato(d, 0, 11).fontWeight() >= QFont::Bold);
  EXPECT_FALSE(formato(d, 0, 21).fontWeight() >= QFont::Bold);
  // \fs counts half points: 22 is 11 points.
  EXPECT_EQ(formato(d, 0, 0).fontPointSize(), 11);
  EXPECT_EQ(d.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

  // Broken source gives what could be read, and no crash.
  documento_da_rtf(QStringLiteral("{\\rtf1 troncato \\'e"), d);
  // The half-given \'e yields no character, while the space before it is kept as text.
  EXPECT_EQ(d.toPlainText(), u"troncato ");
  documento_da_rtf(QStringLiteral("{\\rtf1 {{{ aperto"), d);
  // The space after \rtf1 only ends the control word; the one after the open braces is text.
  EXPECT_EQ(d.toPlainText(), u" aperto");
}

TEST(NoteRtf, TheStoredFormReadsAsParagraphsWhereverNotesArePrinted) {
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("prima riga\nseconda è qui"));
  EXPECT_EQ(stampa::paragrafi_rtf(rtf_da_documento(doc)),
            (QStringList{QStringLiteral("prima riga"), QStringLiteral("seconda è qui")}));
}

}  // namespace
}  // namespace tarvo

namespace tarvo {
namespace {

// Compares the whole text, so "riga 1" does not match "riga 10"; the first match wins and nullptr
// means none. The pointer leads into p.passi, so the caller must keep p alive while using it.
const stampa::Passo* passo(const stampa::Pagina& p, const QString& testo) {
  for (const auto& s : p.passi)
    if (s.testo == testo) return &s;
  return nullptr;
}

TEST(NoteRtf, NotesPrintFormattedOnTheReportSurface) {
  QTextDocument doc;
  QTextCursor c(&doc);
  QTextCharFormat normale;
  normale.setFontFamilies({QStringLiteral("Arial")});
  normale.setFontPointSize(10);
  c.insertText(QStringLiteral("Cliente "), normale);
  QTextCharFormat forte = normale;
  forte.setFontWeight(QFont::Bold);
  forte.setFontItalic(true);
  forte.setForeground(QColor(200, 0, 0));
  c.insertText(QStringLiteral("puntuale"), forte);
  QTextBlockFormat centro;
  centro.setAlignment(Qt::AlignHCenter);
  c.insertBlock(centro);
  c.insertText(QStringLiteral("centrato"), normale);

  stampa::Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.carattere(QStringLiteral("Courier New"));
  s.dimensione(10);
  s.stampa_riga(QStringLiteral("prima"));
  stampa_note(rtf_da_documento(doc), s);
  s.stampa_riga(QStringLiteral("dopo"));
  s.fine_documento();

  ASSERT_EQ(s.numero_pagine(), 1);
  const stampa::Documento& d = s.documento();
  const stampa::Pagina p = stampa::pagina_in_chiaro(d.pagine[0]);
  const stampa::Passo* prima = passo(p, QStringLiteral("prima"));
  const stampa::Passo* cliente = passo(p, QStringLiteral("Cliente "));
  const stampa::Passo* puntuale = passo(p, QStringLiteral("puntuale"));
  const stampa::Passo* centrato = passo(p, QStringLiteral("centrato"));
  const stampa::Passo* dopo = passo(p, QStringLiteral("dopo"));
  // Fatal because the pointers are followed below. The exact texts also show that each run became
  // a step of its own.
  ASSERT_TRUE(prima && cliente && puntuale && centrato && dopo);
  // Below the line before, one run after the other, each in its format.
  EXPECT_GE(cliente->area.top(), prima->area.bottom() - 0.01);
  EXPECT_DOUBLE_EQ(puntuale->area.top(), cliente->area.top());
  EXPECT_GT(puntuale->area.left(), cliente->area.left());
  EXPECT_FALSE(d.caratteri[cliente->carattere].grassetto);
  EXPECT_TRUE(d.caratteri[puntuale->carattere].grassetto);
  EXPECT_TRUE(d.caratteri[puntuale->carattere].corsivo);
  EXPECT_EQ(puntuale->colore, QColor(200, 0, 0));
  EXPECT_EQ(cliente->colore, QColor(Qt::black));
  // The centred paragraph stands in the middle of the printable width.
  EXPECT_GT(centrato->area.top(), cliente->area.top());
  const double meta = p.margine_sinistro_mm + s.larghezza_utile_mm() / 2;
  EXPECT_LT(centrato->area.left(), meta);
  // With the check above, this puts the left edge less than 30 mm left of the middle (left + 10 >
  // meta - 20). The next check rules out a paragraph that stayed aligned with "Cliente ".
  EXPECT_GT(centrato->area.left() + 10, meta - 20);
  EXPECT_GT(centrato->area.left(), cliente->area.left() + 20);
  // The report goes on below the notes, in its own font again.
  EXPECT_GE(dopo->area.top(), centrato->area.bottom() - 0.01);
  EXPECT_FALSE(d.caratteri[dopo->carattere].grassetto);
  EXPECT_EQ(dopo->colore, QColor(Qt::black));
}

TEST(NoteRtf, LongNotesGoOnOnTheNextPage) {
  QStringList righe;
  for (int i = 1; i <= 150; ++i) righe << QStringLiteral("riga %1").arg(i);
  QTextDocument doc;
  doc.setPlainText(righe.join(u'\n'));
  stampa::Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  stampa_note(rtf_da_documento(doc), s);
  s.fine_documento();
  ASSERT_GE(s.numero_pagine(), 2);
  int trovate = 0;
  for (const auto& p : s.documento().pagine) {
    for (const auto& passo : stampa::pagina_in_chiaro(p).passi) {
      EXPECT_LE(passo.area.bottom(), s.fondo_mm() + 0.01) << passo.testo.toStdString();
      ++trovate;
    }
  }
  // Each short line is one step, so a line lost or split in pieces changes the count.
  EXPECT_EQ(trovate, 150);
  const stampa::Pagina ultima = stampa::pagina_in_chiaro(s.documento().pagine.back());
  const stampa::Pagina prima = stampa::pagina_in_chiaro(s.documento().pagine.front());
  EXPECT_NE(passo(ultima, QStringLiteral("riga 150")), nullptr);
  EXPECT_NE(passo(prima, QStringLiteral("riga 1")), nullptr);
}

}  // namespace
}  // namespace tarvo
