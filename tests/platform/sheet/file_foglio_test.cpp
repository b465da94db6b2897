/*
 * Writes sheets to xlsx and csv files and reads them back, checking both what survives and what is
 * refused. Hand-made zips and csv texts stand for files of other programs, with links, foreign
 * formulas, oversized content or broken XML. The rule running through the failing reads is that
 * the caller's sheet stays untouched and the reason is given as text. The last two tests provoke a
 * full disk and failing system calls, so there the simulated failures must be cleared before
 * ordinary reads and writes can work again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <map>
#include <zip.h>

#include "platform/sheet/file_foglio.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/sheet/foglio_dati.h"
#include "support/disco_pieno.h"

namespace tarvo {
namespace {

// Writes a zip of the given parts: the hand-made workbooks below.
bool scrivi_zip(const QString& percorso, const std::map<QString, QByteArray>& parti) {
  // Returns false if the archive cannot be opened, a part cannot be added or the final close
  // fails.
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const auto& [nome, dati] : parti) {
    // The last argument 0 leaves the bytes owned by the caller: libzip reads them only at
    // zip_close, so the map has to stay alive and unchanged until then. The loop binds references
    // to its elements, not copies.
    zip_source_t* s = zip_source_buffer(z, dati.constData(), static_cast<zip_uint64_t>(dati.size()), 0);
    if (!s || zip_file_add(z, nome.toUtf8().constData(), s, ZIP_FL_OVERWRITE) < 0) {
      zip_discard(z);
      return false;
    }
  }
  // The archive is really written here, so a disk error shows up in this result and not in the
  // calls above.
  return zip_close(z) == 0;
}

// One sheet, bound to rId1, plus a reference to an external workbook through rId9.
const char* const WORKBOOK =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Dati esterni" sheetId="1" r:id="rId1"/></sheets><externalReferences><externalReference r:id="rId9"/></externalReferences></workbook>)";
// rId1 leads to the sheet's part and rId9 to the external link. rId8 is a worksheet relation aimed
// at a file outside the package, which no sheet of the workbook refers to.
const char* const RELAZIONI =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLink" Target="externalLinks/externalLink1.xml"/><Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="file:///C:/segreti/altro.xlsx" TargetMode="External"/></Relationships>)";

// Wraps ready-made row elements in a minimal worksheet; the rows are inserted as they are, so they
// must already be valid, escaped XML. An empty string gives a sheet without cells.
QByteArray foglio_xml(const QString& righe) {
  return QStringLiteral(
             R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>%1</sheetData></worksheet>)")
      .arg(righe)
      .toUtf8();
}

class FileFoglio : public ::testing::Test {
 protected:
  QString percorso(const char* nome) const { return dir.filePath(QString::fromLatin1(nome)); }
  // Each test gets its own folder, removed with its files when the fixture is destroyed.
  QTemporaryDir dir;
};

TEST_F(FileFoglio, CartellaRilettaConFontBordiSommaEStampa) {
  FoglioDati f;
  f.nome = QStringLiteral("Saldi 2026");
  f.testo(1, 1, QStringLiteral("Conto"));
  f.testo(1, 2, QStringLiteral("Saldo"));
  f.testo(2, 1, QStringLiteral("Cassa & banca"));
  f.numero(2, 2, 1234.5);
  f.numero(3, 2, -0.25);
  f.formula(4, 2, QStringLiteral("SUM(B2:B3)"));
  // The formatting calls act on the current selection, so every seleziona decides which cells the
  // lines after it change: first the two titles, then B2:B4, then B4 alone.
  f.seleziona(1, 1, 1, 2);
  f.font(QStringLiteral("Times New Roman"), 14, true, true, true, 0x0000FF, true);
  f.allineamento(3);
  f.riempimento(0x00FFFF);
  f.seleziona(2, 2, 4, 2);
  f.formato_numero(QStringLiteral("#.##0,00"));
  f.bordi(2, -1, -1, -1, -1, 4, -1, -1, -1, -1);  // a medium frame
  f.seleziona(4, 2, 4, 2);
  f.bordi(-1, -1, -1, -1, 6, -1, -1, -1, -1, 0xFF0000);  // a red double bottom
  f.larghezza_colonna(1, 20);
  f.altezza_riga(1, 24);
  // In an xlsx header the ampersand introduces a code, and "&C" opens the centre section. The text
  // therefore has to be escaped when written and restored when read, or "&Co" would lose its first
  // letters.
  f.stampa = {QStringLiteral("Bilancio & saldi &Co"), QStringLiteral("pagina"), false, false};
  // The capital extension must choose the workbook format too: written as csv, the fonts and
  // borders checked below would be lost.
  for (const char* nome : {"saldi.xlsx", "saldi.XLSX"}) {
    ASSERT_TRUE(scrivi_file_foglio(f, percorso(nome)));
    FoglioDati l;
    // A cell the file does not have: it must be gone after the read, which shows that reading
    // replaces the sheet and does not merge into it.
    l.testo(9, 9, QStringLiteral("da sostituire"));
    QString errore;
    ASSERT_EQ(leggi_file_foglio(percorso(nome), l, &errore), EsitoFileFoglio::Letto) << errore.toStdString();
    EXPECT_EQ(l.nome, QLatin1String("Saldi 2026"));
    EXPECT_TRUE(l.testo(9, 9).isEmpty());
    for (int r = 1; r <= 4; ++r)
      for (int k = 1; k <= 2; ++k) EXPECT_EQ(l.testo(r, k), f.testo(r, k)) << r << "," << k;
    EXPECT_EQ(l.testo_formula(4, 2), QLatin1String("SUM(B2:B3)"));
    // 1234.5 - 0.25 = 1234.25, shown through the number format set on B2:B4.
    EXPECT_EQ(l.testo(4, 2), QLatin1String("1.234,25"));
    // B1 is the far end of the title selection, so its format also shows that the whole selection
    // was covered.
    const CellaFoglio* titolo = l.cella(1, 2);
    ASSERT_NE(titolo, nullptr);
    EXPECT_EQ(titolo->font, QLatin1String("Times New Roman"));
    EXPECT_DOUBLE_EQ(titolo->dimensione, 14);
    EXPECT_TRUE(titolo->grassetto && titolo->corsivo && titolo->sottolineato && titolo->barrato);
    EXPECT_EQ(titolo->colore_testo, 0x0000FF);
    EXPECT_EQ(titolo->allineamento, 3);
    EXPECT_EQ(titolo->riempimento, 0x00FFFF);
    const CellaFoglio* saldo = l.cella(2, 2);
    EXPECT_TRUE(saldo->font.isEmpty());  // the default font stays the default
    EXPECT_FALSE(saldo->grassetto);
    EXPECT_EQ(saldo->sinistro.stile, 2);
    EXPECT_EQ(saldo->sinistro.colore, 4);
    EXPECT_EQ(saldo->alto.stile, 2);
    EXPECT_EQ(saldo->destro.stile, 2);
    EXPECT_EQ(l.cella(4, 2)->basso.stile, 6);
    EXPECT_EQ(l.cella(4, 2)->basso.colore, 0xFF0000);
    // The frame runs only round the outside of B2:B4: B3, in the middle, gets no top edge.
    EXPECT_EQ(l.cella(3, 2)->alto.stile, 0);
    // The width may drift by a hundredth on its way through the file; the row height must come
    // back exact.
    EXPECT_NEAR(l.larghezza_colonna(1), 20, 0.01);
    EXPECT_DOUBLE_EQ(l.larghezza_colonna(3), 8.43);
    EXPECT_DOUBLE_EQ(l.altezza_riga(1), 24);
    EXPECT_EQ(l.stampa.intestazione, QLatin1String("Bilancio & saldi &Co"));
    EXPECT_EQ(l.stampa.pie_pagina, QLatin1String("pagina"));
    EXPECT_FALSE(l.stampa.verticale);
    EXPECT_FALSE(l.stampa.griglia);
  }
}

TEST_F(FileFoglio, LegamiEFormuleDiverseDallaSommaApronoSoloIlValore) {
  // Written by hand as other programs write them: an external link, other
  // formulas, a shared formula, a sum over another sheet, and one plain sum.
  const QString righe = QStringLiteral(
      R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>[1]Conti!A1</f><v>42</v></c><c r="C1" t="str"><f>HYPERLINK("http://x/","vai")</f><v>vai</v></c></row>)"
      R"(<row r="2"><c r="A2"><v>7</v></c><c r="B2"><f>A1*100</f><v>500</v></c><c r="C2"><f t="shared" ref="C2:C3" si="0">SUM(A1:A2)</f><v>12</v></c></row>)"
      R"(<row r="3"><c r="A3"><f>SUM(A1:A2)</f><v>999</v></c><c r="B3"><f>SUM('C:\segreti\[x.xlsx]Foglio'!A1:A3)</f><v>3</v></c><c r="C3"><f t="shared" si="0"/><v>8</v></c><c r="D3" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>)");
  const QString file = percorso("legami.xlsx");
  ASSERT_TRUE(scrivi_zip(file, {{QStringLiteral("xl/workbook.xml"), WORKBOOK},
                                {QStringLiteral("xl/_rels/workbook.xml.rels"), RELAZIONI},
                                {QStringLiteral("xl/worksheets/sheet1.xml"), foglio_xml(righe)},
                                {QStringLiteral("xl/externalLinks/externalLink1.xml"), "<externalLink/>"}}));
  FoglioDati l;
  ASSERT_EQ(leggi_xlsx(file, l), EsitoFileFoglio::Letto);
  EXPECT_EQ(l.nome, QLatin1String("Dati esterni"));
  // Only A3 keeps its formula, and its stored 999 gives way to the computed 5 + 7 = 12. C2 has the
  // same SUM text but is a shared formula, so its stored value is kept; C3 has no formula text at
  // all and shows its stored 8. B3 sums a range of another workbook and stays at 3.
  const struct {
    int riga, colonna;
    const char* testo;
    bool formula;
  } attese[] = {
      {1, 2, "42", false}, {1, 3, "vai", false},     {2, 2, "500", false}, {2, 3, "12", false},
      {3, 1, "12", true},  {3, 2, "3", false},       {3, 3, "8", false},   {3, 4, "#DIV/0!", false},
  };
  for (const auto& a : attese) {
    EXPECT_EQ(l.testo(a.riga, a.colonna), QLatin1String(a.testo)) << a.riga << "," << a.colonna;
    EXPECT_EQ(!l.testo_formula(a.riga, a.colonna).isEmpty(), a.formula) << a.riga << "," << a.colonna;
  }
  // The kept values are plain values: changing A1 moves only the real sum.
  l.numero(1, 1, 1);
  // 1 + 7 = 8, while B2 stays at 500 although its formula in the file was A1*100.
  EXPECT_EQ(l.testo(3, 1), QLatin1String("8"));
  EXPECT_EQ(l.testo(2, 2), QLatin1String("500"));
}

TEST_F(FileFoglio, FileTroppoGrandiRifiutatiColMessaggio) {
  FoglioDati mio;
  mio.testo(1, 1, QStringLiteral("mio lavoro"));
  // Reads into the same sheet `mio` at every call and returns the outcome. A refused or unreadable
  // file must leave its text in place, so the text has to be there before each call expected to
  // fail.
  auto prova = [&](const QString& file, const LimitiFileFoglio& limiti) {
    QString errore;
    const EsitoFileFoglio e = leggi_file_foglio(file, mio, &errore, limiti);
    if (e != EsitoFileFoglio::Letto) {
      EXPECT_EQ(mio.testo(1, 1), QLatin1String("mio lavoro"));  // untouched
      EXPECT_FALSE(errore.isEmpty());
    }
    if (e == EsitoFileFoglio::TroppoGrande) {
      EXPECT_EQ(errore, messaggio_file_troppo_grande(file, limiti));
    }
    return e;
  };
  // A zip bomb in small: 8 MB of blanks pack into a few kilobytes.
  const QString bomba = percorso("bomba.xlsx");
  ASSERT_TRUE(scrivi_zip(bomba, {{QStringLiteral("xl/workbook.xml"), WORKBOOK},
                                 {QStringLiteral("xl/worksheets/sheet1.xml"),
                                  foglio_xml(QString()) + QByteArray(8 * 1024 * 1024, ' ')}}));
  // The packed file is small, so the refusal below comes from the size of the unpacked content, 8
  // MB against a limit of 1 MB, and not from the size of the file.
  ASSERT_LT(QFile(bomba).size(), 100 * 1024);
  LimitiFileFoglio piccoli;
  piccoli.contenuto = 1024 * 1024;
  EXPECT_EQ(prova(bomba, piccoli), EsitoFileFoglio::TroppoGrande);
  EXPECT_EQ(prova(bomba, LimitiFileFoglio{}), EsitoFileFoglio::Letto);
  // The successful read just above replaced the sheet, so the text that the later refusals look
  // for is put back.
  mio.testo(1, 1, QStringLiteral("mio lavoro"));

  FoglioDati grande;
  for (int r = 1; r <= 50; ++r) grande.numero(r, 1, r);
  const QString celle = percorso("celle.xlsx");
  ASSERT_TRUE(scrivi_xlsx(grande, celle));
  ASSERT_TRUE(scrivi_csv(grande, percorso("celle.csv")));
  LimitiFileFoglio poche;
  // One less than the 50 cells written, so the limit is tried right at its edge, for both formats.
  poche.celle = 49;
  EXPECT_EQ(prova(celle, poche), EsitoFileFoglio::TroppoGrande);
  EXPECT_EQ(prova(percorso("celle.csv"), poche), EsitoFileFoglio::TroppoGrande);
  LimitiFileFoglio file_piccolo;
  // Both files are larger than 100 bytes: in the csv the numbers 1 to 50 alone take 9 + 82 = 91
  // digits, and the 49 line breaks between them bring it to at least 140.
  file_piccolo.file = 100;
  EXPECT_EQ(prova(celle, file_piccolo), EsitoFileFoglio::TroppoGrande);
  EXPECT_EQ(prova(percorso("celle.csv"), file_piccolo), EsitoFileFoglio::TroppoGrande);

  // Without explicit limits the message quotes the default ones.
  const QString messaggio = messaggio_file_troppo_grande(QStringLiteral("/tmp/x.xlsx"));
  EXPECT_EQ(messaggio, QStringLiteral("Il file \"/tmp/x.xlsx\" è troppo grande per il foglio elettronico e non è "
                                      "stato aperto.\nSi possono aprire file fino a 20 MB, con al massimo 100 MB di "
                                      "contenuto e 300.000 celle."));

  // Not a workbook, a missing file, broken XML: unreadable, sheet untouched.
  QFile testo(percorso("finto.xlsx"));
  ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
  testo.write("non sono una cartella");
  testo.close();
  const QString rotto = percorso("rotto.xlsx");
  // The XML stops inside an open row, so the error comes once parsing is under way: rows already
  // met must not reach the caller's sheet.
  ASSERT_TRUE(scrivi_zip(rotto, {{QStringLiteral("xl/workbook.xml"), WORKBOOK},
                                 {QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData><row>"}}));
  for (const QString& file : {testo.fileName(), percorso("manca.xlsx"), rotto})
    EXPECT_EQ(prova(file, LimitiFileFoglio{}), EsitoFileFoglio::Illeggibile) << file.toStdString();
}

TEST_F(FileFoglio, CsvConVirgoletteEPuntiEVirgolaRitorna) {
  FoglioDati f;
  // Each text would be altered by a careless csv: separators, quotes and a line break inside a
  // field, blanks at the ends, and texts that look like a number or a formula. All of them must
  // come back as text, "00123" with its zeros and "-3" not as a number.
  const char* testi[] = {"Rossi; Bianchi", "dice \"ciao\"", "1,5", "a,b", "due\nrighe", " spazi ", "00123",
                         "=SUM(A1:A2)", "Caffè", "-3"};
  for (int i = 0; i < 10; ++i) f.testo(i + 1, 1, QString::fromUtf8(testi[i]));
  // 0.1 + 0.2 is not the double nearest to 0.3, so it needs 17 significant digits to come back
  // equal; fewer digits would fail the exact comparison below.
  const double numeri[] = {1234.56, -0.1, 1e20, 0.1 + 0.2, 7};
  for (int i = 0; i < 5; ++i) f.numero(i + 1, 3, numeri[i]);
  f.formula(6, 3, QStringLiteral("SUM(C1:C2)"));
  const QString file = percorso("dati.csv");
  ASSERT_TRUE(scrivi_file_foglio(f, file));
  FoglioDati l;
  ASSERT_EQ(leggi_file_foglio(file, l), EsitoFileFoglio::Letto);
  // A csv has no place for a sheet name, so the sheet takes the file's name without its extension.
  EXPECT_EQ(l.nome, QLatin1String("dati"));
  for (int i = 0; i < 10; ++i) {
    ASSERT_NE(l.cella(i + 1, 1), nullptr) << i;
    EXPECT_EQ(l.cella(i + 1, 1)->tipo, CellaFoglio::Tipo::Testo) << testi[i];
    EXPECT_EQ(l.testo(i + 1, 1), QString::fromUtf8(testi[i]));
  }
  for (int i = 0; i < 5; ++i) EXPECT_EQ(l.valore(i + 1, 3), numeri[i]) << i;  // exact
  // 1234.56 - 0.1 = 1234.46.
  EXPECT_DOUBLE_EQ(l.valore(6, 3), 1234.46);  // the sum comes back as its value
  // The empty field between columns A and C must not create a cell.
  EXPECT_EQ(l.cella(1, 2), nullptr);
  // Still ten rows: the line break inside "due\nrighe" did not start a new one.
  EXPECT_EQ(l.ultima_riga(), 10);
  EXPECT_EQ(l.ultima_colonna(), 3);

  // One column of decimal commas stays one column.
  FoglioDati una;
  // If the comma were taken for a separator, 2,25 would come back as two cells, 2 and 25.
  una.numero(1, 1, 1.5);
  una.numero(2, 1, 2.25);
  ASSERT_TRUE(scrivi_csv(una, percorso("una.csv")));
  FoglioDati letta;
  ASSERT_EQ(leggi_csv(percorso("una.csv"), letta), EsitoFileFoglio::Letto);
  EXPECT_DOUBLE_EQ(letta.valore(2, 1), 2.25);
  EXPECT_EQ(letta.ultima_colonna(), 1);

  // Files of other programs: commas with decimal points, tabs, thousands.
  const struct {
    const char* testo;
    double b1;
    const char* c1;
  } altri[] = {
      {"x,1.5,\"a;b\"\r\n", 1.5, "a;b"},
      {"x\t2,5\tc\n", 2.5, "c"},
      {"x;1.234,5;\"d\"\"e\"", 1234.5, "d\"e"},
  };
  // The separator has to be found from the text itself. In the first case the semicolon inside
  // quotes must not win over the commas; in the last the dot groups thousands, so 1.234,5 is
  // 1234.5, and the doubled quote stands for one. That last text also ends without a line break.
  for (const auto& a : altri) {
    QFile altro(percorso("altro.csv"));
    ASSERT_TRUE(altro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    altro.write(a.testo);
    altro.close();
    FoglioDati x;
    ASSERT_EQ(leggi_csv(altro.fileName(), x), EsitoFileFoglio::Letto);
    EXPECT_DOUBLE_EQ(x.valore(1, 2), a.b1) << a.testo;
    EXPECT_EQ(x.testo(1, 3), QLatin1String(a.c1)) << a.testo;
  }
}

// A sheet's file the disk cannot hold, text or workbook: the earlier file
// stays, nothing is left beside it, and the reason says so.
TEST_F(FileFoglio, UnFileCheIlDiscoNonContieneLasciaQuelloDiPrima) {
  FoglioDati f;
  f.testo(1, 1, QStringLiteral("prima"));
  for (const char* nome : {"dati.csv", "dati.xlsx"}) {
    SCOPED_TRACE(nome);
    const QString file = percorso(nome);
    ASSERT_TRUE(scrivi_file_foglio(f, file));
    FoglioDati dopo;
    // Much longer than the sheet already saved, and without its word "prima", so finding that word
    // again at the end proves that the earlier file was kept.
    for (int r = 1; r <= 200; ++r) dopo.numero(r, 1, r * 1.5);
    QString errore;
    // The reason is filled in by the write the helper runs, so it is checked only after the helper
    // returns.
    test::verifica_disco_pieno(file, [&] { return scrivi_file_foglio(dopo, file, &errore); }, 10);
    EXPECT_EQ(errore, testo_scrittura_fallita(file, GuastoScrittura::DiscoPieno));
    FoglioDati letto;
    ASSERT_EQ(leggi_file_foglio(file, letto), EsitoFileFoglio::Letto);
    EXPECT_EQ(letto.testo(1, 1), QStringLiteral("prima"));
  }
}

// A sheet's file whose open or read fails is not read, never in part: the
// sheet stays as it was and the reason names the file; a folder whose check
// fails takes no workbook.
TEST_F(FileFoglio, UnFileCheIlDiscoNonLeggeNonApreNienteNeInParte) {
  // Clears the simulated failures however the test ends: a failed ASSERT returns at once, and a
  // failure still armed would then hit later tests.
  const auto pulizia = qScopeGuard([] {
    simula_guasto_sistema(ChiamataSistema::Apri, 0);
    simula_guasto_sistema(ChiamataSistema::Leggi, 0);
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  });
  FoglioDati scritto;
  for (int r = 1; r <= 20; ++r) scritto.numero(r, 1, r);
  for (const char* nome : {"dati.csv", "dati.xlsx"}) {
    const QString file = percorso(nome);
    ASSERT_TRUE(scrivi_file_foglio(scritto, file));
    struct Caso {
      const char* nome;
      ChiamataSistema chiamata;
      bool guasto;
    } casi[] = {
        {"open failing", ChiamataSistema::Apri, true},
        {"read failing", ChiamataSistema::Leggi, true},
        {"control", ChiamataSistema::Leggi, false},
    };
    for (const Caso& c : casi) {
      SCOPED_TRACE(std::string(nome) + " " + c.nome);
      FoglioDati mio;
      mio.testo(1, 1, QStringLiteral("mio lavoro"));
      // Armed only after the file has been written, so that it is the read that meets it.
      if (c.guasto) simula_guasto_sistema(c.chiamata, EIO, QString::fromLatin1(nome), 1, 0);
      QString errore;
      const EsitoFileFoglio esito = leggi_file_foglio(file, mio, &errore);
      // Cleared before the next case; the control then reads the same file normally, which shows
      // that the failures came from the simulation and not from the file.
      simula_guasto_sistema(c.chiamata, 0);
      if (c.guasto) {
        EXPECT_EQ(esito, EsitoFileFoglio::Illeggibile);
        EXPECT_EQ(mio.testo(1, 1), QStringLiteral("mio lavoro"));
        EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(file))) << errore.toStdString();
        EXPECT_TRUE(errore.contains(testo_errore_sistema(EIO))) << errore.toStdString();
      } else {
        EXPECT_EQ(esito, EsitoFileFoglio::Letto);
        // The last row is there, so the control read the file to its end.
        EXPECT_EQ(mio.valore(20, 1), 20);
      }
    }
  }
  // The folder exists but cannot be checked, and the reason must say that instead of calling it
  // missing; the last write below covers a folder that really is missing.
  simula_guasto_sistema(ChiamataSistema::Controlla, EIO, dir.path(), 1, 0);
  QString errore;
  EXPECT_FALSE(scrivi_xlsx(scritto, percorso("nuovo.xlsx"), &errore));
  simula_guasto_sistema(ChiamataSistema::Controlla, 0);
  EXPECT_EQ(errore, testo_controllo_fallito(dir.path()));
  // The same write succeeds once the failure is cleared, so the refusal was not a lasting one.
  EXPECT_TRUE(scrivi_xlsx(scritto, percorso("nuovo.xlsx"), &errore));
  EXPECT_FALSE(scrivi_xlsx(scritto, percorso("manca/nuovo.xlsx"), &errore));
  EXPECT_EQ(errore, "La cartella " + QDir::toNativeSeparators(percorso("manca")) + " non esiste.");
}

}  // namespace
}  // namespace tarvo
