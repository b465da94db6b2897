/*
 * Drives a Superficie as a report would, with settings, inizio_documento, lines or graphic steps
 * and fine_documento, and checks where the pages end up: held in its document for a preview, or
 * sent to a Destinazione for the printer, a PDF file or a recording. The recording printer works
 * through a global factory, and the print settings, system printer and override cursor are global
 * too, so tests that change them put them back. Closed pages are held packed, so their steps are
 * read through pagina_in_chiaro or righe_pagina. Other tests check the helpers underneath:
 * measures, font choice, text widths, RTF paragraphs and drawing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/print/destinazioni.h"
#include "platform/print/stampante/stampante.h"
#include "platform/print/superficie.h"
#include "support/disco_pieno.h"

namespace tarvo::stampa {
namespace {

// Hands every printer job to one recording that the test reads.
class StampanteRegistrata {
 public:
  // The factory keeps a pointer to this object, so the recording must stay in place while it is
  // installed. guasta is looked at when a job asks for its destination, which lets a test set it
  // after construction.
  StampanteRegistrata() {
    imposta_fabbrica_stampante([this](QPrinter*) -> std::unique_ptr<Destinazione> {
      if (guasta) return std::make_unique<Guasta>();
      return std::make_unique<Inoltro>(registro);
    });
  }
  // Without this the global factory would go on calling into a destroyed object in the next test
  // that prints.
  ~StampanteRegistrata() { imposta_fabbrica_stampante({}); }
  RegistroPagine registro;
  bool guasta = false;

 private:
  struct Inoltro : Destinazione {
    explicit Inoltro(RegistroPagine& r) : r(r) {}
    bool inizio(const Documento& d) override { return r.inizio(d); }
    bool pagina(const Documento& d, const Pagina& p) override { return r.pagina(d, p); }
    bool fine() override { return r.fine(); }
    RegistroPagine& r;
  };
  struct Guasta : Destinazione {
    bool inizio(const Documento&) override { return false; }
    bool pagina(const Documento&, const Pagina&) override { return false; }
    bool fine() override { return false; }
  };
};

// A report as every report prints: heading-free body of numbered lines, a new
// page whenever its own count passes the lines per page.
void stampa_report(Superficie& s, bool anteprima, int righe, int per_pagina,
                   const std::function<void()>& prima_della_fine = {}) {
  s.margine_sinistro(QStringLiteral("15mm"));
  s.margine_alto(QStringLiteral("10mm"));
  s.orientamento(0);
  // Chosen before inizio_documento because the choice counts for the document about to begin and
  // is spent by it.
  s.anteprima(anteprima);
  s.inizio_documento();
  s.carattere(QStringLiteral("Courier New"));
  s.dimensione(10);
  int conto = 0;
  for (int i = 1; i <= righe; ++i) {
    // Breaking before the line that would not fit, rather than after a full page, leaves no empty
    // page at the end: 130 lines at 60 give 60, 60 and 10, and 120 would give exactly two pages.
    if (conto == per_pagina) {
      s.nuova_pagina();
      conto = 0;
    }
    s.stampa_riga(QStringLiteral("Riga %1").arg(i));
    ++conto;
  }
  if (prima_della_fine) prima_della_fine();
  s.fine_documento();
}

TEST(Superficie, ReportDiCentotrentaRigheSenzaAnteprimaVaInStampaInTrePagine) {
  StampanteRegistrata stampante;
  Superficie s;
  QList<int> conteggi;
  QObject::connect(&s, &Superficie::pagine_cambiate, [&](int n) { conteggi << n; });
  stampa_report(s, false, 130, 60);

  const auto& pagine = stampante.registro.pagine;
  ASSERT_EQ(pagine.size(), 3u);
  EXPECT_EQ(stampante.registro.lavori_iniziati, 1);
  EXPECT_EQ(stampante.registro.lavori_finiti, 1);
  EXPECT_EQ(pagine[0].righe.size(), 60);
  EXPECT_EQ(pagine[1].righe.size(), 60);
  EXPECT_EQ(pagine[2].righe.size(), 10);
  EXPECT_EQ(pagine[0].righe.first(), QLatin1String("Riga 1"));
  EXPECT_EQ(pagine[1].righe.first(), QLatin1String("Riga 61"));
  EXPECT_EQ(pagine[2].righe.last(), QLatin1String("Riga 130"));
  // Lines sit under each other from the margins, one line advance apart.
  const auto& passi = pagine[0].passi.passi;
  EXPECT_DOUBLE_EQ(passi[0].area.left(), 15);
  EXPECT_DOUBLE_EQ(passi[0].area.top(), 10);
  EXPECT_NEAR(passi[59].area.top(), 10 + 59 * passi[0].area.height(), 1e-9);
  EXPECT_FALSE(s.in_anteprima());
  EXPECT_EQ(conteggi.last(), 3);
  EXPECT_FALSE(s.errore_stampa());
}

TEST(Superficie, AnteprimaTieneIlDocumentoEValeSoloPerLaStampaCheLaSceglie) {
  StampanteRegistrata stampante;
  Superficie s;
  stampa_report(s, true, 130, 60);
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_EQ(stampante.registro.lavori_iniziati, 0);
  ASSERT_EQ(s.numero_pagine(), 3);
  EXPECT_TRUE(s.in_anteprima());
  EXPECT_EQ(righe_pagina(s.documento().pagine[2]).size(), 10);

  // The next report does not choose the preview: its pages go to the printer.
  s.inizio_documento();
  s.stampa_riga(QStringLiteral("diretta"));
  s.fine_documento();
  ASSERT_EQ(stampante.registro.pagine.size(), 1u);
  EXPECT_EQ(stampante.registro.pagine[0].righe, QStringList{QStringLiteral("diretta")});
  EXPECT_FALSE(s.in_anteprima());

  // A new document discards the held one.
  s.anteprima(true);
  s.inizio_documento();
  EXPECT_EQ(s.numero_pagine(), 1);
  EXPECT_TRUE(s.documento().pagine[0].passi.empty());
}

TEST(Superficie, RigaCheNonStaNellaPaginaPassaAllaSuccessiva) {
  StampanteRegistrata stampante;
  Superficie s;
  s.margine_alto(QStringLiteral("20mm"));
  s.anteprima(true);
  s.inizio_documento();
  s.dimensione(12);
  for (int i = 1; i <= 150; ++i) s.stampa_riga(QString::number(i));
  s.fine_documento();
  ASSERT_GT(s.numero_pagine(), 1);
  int numero = 0;
  for (const auto& p : s.documento().pagine) {
    const QStringList righe = righe_pagina(p);
    // One counter runs across the pages, so a line lost, doubled or out of order at a break shows
    // up as a wrong number.
    for (const auto& r : righe) EXPECT_EQ(r.toInt(), ++numero);
    const Pagina chiara = pagina_in_chiaro(p);
    for (const auto& passo : chiara.passi) EXPECT_LE(passo.area.bottom(), s.fondo_mm() + 1e-6);
    EXPECT_DOUBLE_EQ(chiara.passi.front().area.top(), 20);
  }
  EXPECT_EQ(numero, 150);
  // The first page must be as full as it can be: the height between the 20 mm margin and fondo_mm
  // divided by the line advance, rounded down. The 1e-9 keeps a quotient such as 44.9999999999,
  // meant to be 45, from being cut to 44.
  const double interlinea = pagina_in_chiaro(s.documento().pagine[0]).passi[0].area.height();
  EXPECT_EQ(righe_pagina(s.documento().pagine[0]).size(),
            static_cast<int>((s.fondo_mm() - 20) / interlinea + 1e-9));
}

TEST(Superficie, RigaPiuLargaDellaPaginaContinuaSotto) {
  StampanteRegistrata stampante;
  Superficie s;
  s.margine_sinistro(QStringLiteral("20mm"));
  s.anteprima(true);
  s.inizio_documento();
  QStringList parole;
  for (int i = 0; i < 40; ++i) parole << QStringLiteral("parola%1").arg(i);
  s.stampa_riga(parole.join(QLatin1Char(' ')));
  // No blank to break at, so this one must be cut inside the word. None of the words above starts
  // with x, which is how the loops below tell the two texts apart.
  s.stampa_riga(QString(200, QLatin1Char('x')));
  s.stampa_riga(QStringLiteral("dopo"));
  s.fine_documento();

  const QStringList righe = righe_pagina(s.documento().pagine[0]);
  const Carattere& c = s.documento().caratteri[0];
  ASSERT_GT(righe.size(), 3);
  for (const auto& r : righe) EXPECT_LE(larghezza_testo_mm(c, r), s.larghezza_utile_mm() + 1e-6) << r.toStdString();
  // Broken at blanks, nothing lost: the words come back in order.
  int i = 0;
  QStringList ritrovate;
  for (; i < righe.size() && !righe[i].startsWith(QLatin1Char('x')); ++i) {
    EXPECT_FALSE(righe[i].startsWith(QLatin1Char(' ')));
    // Splitting also catches a blank left at the end of a broken line, since it would add an empty
    // word and the lists would differ.
    ritrovate += righe[i].split(QLatin1Char(' '));
  }
  EXPECT_EQ(ritrovate, parole);
  // A word longer than the line is cut where the line ends.
  QString xs;
  for (; i < righe.size() && righe[i].startsWith(QLatin1Char('x')); ++i) xs += righe[i];
  EXPECT_EQ(xs, QString(200, QLatin1Char('x')));
  ASSERT_LT(i, righe.size());
  EXPECT_EQ(righe[i], QLatin1String("dopo"));
}

TEST(Superficie, ACapoNelTestoERigheVuote) {
  StampanteRegistrata stampante;
  Superficie s;
  s.inizio_documento();
  // CR and LF together count as one break and leave no CR in the text, and an empty text still
  // takes a line: three calls give four lines.
  s.stampa_riga(QStringLiteral("uno\r\ndue"));
  s.stampa_riga(QString());
  s.stampa_riga(QStringLiteral("tre"));
  s.fine_documento();
  EXPECT_EQ(stampante.registro.pagine.at(0).righe,
            (QStringList{QStringLiteral("uno"), QStringLiteral("due"), QString(), QStringLiteral("tre")}));
}

TEST(Superficie, StampanteCheNonPartePortaAdErrore) {
  StampanteRegistrata stampante;
  stampante.guasta = true;
  Superficie s;
  stampa_report(s, false, 5, 60);
  EXPECT_TRUE(s.errore_stampa());
  EXPECT_EQ(s.numero_pagine(), 1);
}

TEST(Superficie, MisureDeiMargini) {
  struct Caso {
    const char* testo;
    bool valida;
    double mm;
  };
  // Dot and comma both work as decimal sign, and case and blanks around the text do not matter. A
  // number without a unit counts 1440 to the inch, so 1440 is 25.4 mm. An unknown unit refuses the
  // whole text rather than falling back to the bare number.
  const Caso casi[] = {{"15mm", true, 15},  {"03.5cm", true, 35}, {"1,5cm", true, 15},
                       {"1440", true, 25.4}, {" 20 MM ", true, 20}, {"1in", true, 25.4},
                       {"abc", false, 0},   {"", false, 0},       {"12km", false, 0}};
  for (const auto& c : casi) {
    // No measure in the table is negative, so -1 still standing after the call proves that a
    // refused text did not touch the output.
    double mm = -1;
    EXPECT_EQ(misura_mm(QString::fromLatin1(c.testo), mm), c.valida) << c.testo;
    if (c.valida) EXPECT_NEAR(mm, c.mm, 1e-9) << c.testo;
    else EXPECT_EQ(mm, -1) << c.testo;
  }
  // A text that is not a measure leaves the margin as it was.
  Superficie s;
  s.margine_sinistro(QStringLiteral("12mm"));
  s.margine_sinistro(QStringLiteral("dodici"));
  s.anteprima(true);
  s.inizio_documento();
  s.stampa_riga(QStringLiteral("x"));
  EXPECT_DOUBLE_EQ(s.documento().pagine[0].passi[0].area.left(), 12);
}

TEST(Superficie, CarattereFissoERigaMacron) {
  // Courier New may be missing on the machine; then the fixed-pitch Liberation Mono takes its
  // place, and whichever is chosen must be installed and have a glyph for CARATTERE_RIGA, or rules
  // could not be drawn in it.
  const QString fisso = carattere_effettivo(QStringLiteral("Courier New"));
  if (!carattere_presente(QStringLiteral("Courier New"))) {
    EXPECT_EQ(fisso, QLatin1String("Liberation Mono"));
  }
  EXPECT_TRUE(carattere_presente(fisso));
  EXPECT_TRUE(QFontMetricsF(QFont(fisso)).inFont(QChar(CARATTERE_RIGA)));

  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.carattere(QStringLiteral("Courier New"));
  s.grassetto(true);
  const QString regola(80, QChar(CARATTERE_RIGA));
  s.stampa_riga(regola);
  s.grassetto(false);
  s.stampa_riga(QStringLiteral("MMMMiiii"));
  s.fine_documento();
  const auto& d = s.documento();
  const Pagina prima = pagina_in_chiaro(d.pagine[0]);
  EXPECT_EQ(righe_pagina(d.pagine[0]).at(0), regola);
  // A step holds an index into the document's font list, not the font itself, so changing bold
  // between two lines leaves the first line bold.
  EXPECT_EQ(d.caratteri[prima.passi[0].carattere].nome, fisso);
  EXPECT_TRUE(d.caratteri[prima.passi[0].carattere].grassetto);
  EXPECT_FALSE(d.caratteri[prima.passi[1].carattere].grassetto);
  // Fixed pitch: an 80-column rule is as wide as 80 other characters.
  const Carattere& c = d.caratteri[prima.passi[1].carattere];
  EXPECT_NEAR(larghezza_testo_mm(c, regola), larghezza_testo_mm(c, QString(80, QLatin1Char('M'))), 1e-6);
  EXPECT_NEAR(larghezza_testo_mm(c, QStringLiteral("MMMM")), larghezza_testo_mm(c, QStringLiteral("iiii")), 1e-6);
}

TEST(Superficie, LaLarghezzaDiUnaRigaSenzaMisurarlaDiceQuantoLaMisura) {
  // Whatever the width asked, the shortcut for short Latin-1 lines answers as
  // the measure does: in a fixed-pitch and in a proportional font, for lines
  // of one kind of letter, of mixed text, and with characters outside
  // Latin-1 (always measured).
  const QStringList testi = {QString(99, QLatin1Char('-')), QString(60, QLatin1Char('W')),
                             QString(60, QLatin1Char('i')), QStringLiteral("0000001 12/03/2023 Fattura n. 12 àèìòù"),
                             QStringLiteral("中文 e € 10")};
  for (const char* nome : {"Courier New", "DejaVu Sans"}) {
    Carattere c;
    c.nome = carattere_effettivo(QString::fromLatin1(nome));
    c.dimensione = 8;
    // Works from the name and size set above, so it has to follow them. The Latin-1 width it fills
    // in is checked next because without it the comparison below might not exercise the shortcut
    // at all.
    misura_carattere(c);
    ASSERT_GT(c.larghezza_latin1_mm, 0) << nome;
    for (const QString& t : testi) {
      const double misura = larghezza_testo_mm(c, t);
      // The widths close in on the limit from both sides by a hundredth of a millimetre and
      // include the exact measure, where the line still counts as fitting.
      for (double mm : {misura * 0.5, misura - 0.01, misura, misura + 0.01, misura * 2, misura * 10})
        EXPECT_EQ(entra_in_larghezza(c, t, mm), misura <= mm) << nome << " " << t.toStdString() << " " << mm;
    }
  }
}

TEST(Superficie, LeRigheSiDisegnanoComeIntereAncheSenzaIBlanchi) {
  // A page of fixed-pitch lines with long runs of blanks (drawn in pieces),
  // a line with a character outside Latin-1 and one in a proportional font
  // (drawn whole) looks, pixel for pixel, as the lines drawn whole do.
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.carattere(QStringLiteral("Courier New"));
  s.dimensione(8);
  s.stampa_riga(QStringLiteral("0000041 12/03/2023    123 05/03/2023    45"));
  s.stampa_riga(QStringLiteral("  Incasso fattura n. 12") + QString(16, QLatin1Char(' ')) + QStringLiteral("Cassa") +
                QString(25, QLatin1Char(' ')) + QStringLiteral("       1.234,50               "));
  s.stampa_riga(QString(99, QLatin1Char('-')));
  s.stampa_riga(QStringLiteral("    Perché     costa   € 10      "));
  s.carattere(QStringLiteral("DejaVu Sans"));
  s.stampa_riga(QStringLiteral("Proporzionale      con    blanchi"));
  s.fine_documento();
  const Documento& d = s.documento();

  auto immagine = [&](bool intere) {
    QImage img(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
    img.setDotsPerMeterX(5906);
    img.setDotsPerMeterY(5906);
    img.fill(Qt::white);
    QPainter p(&img);
    if (!intere) {
      disegna_pagina(p, d, d.pagine[0]);
      return img;
    }
    const double sx = img.logicalDpiX() / 25.4, sy = img.logicalDpiY() / 25.4;
    for (const Passo& t : pagina_in_chiaro(d.pagine[0]).passi) {
      QFont f(d.caratteri[t.carattere].nome);
      f.setPointSizeF(d.caratteri[t.carattere].dimensione);
      // Kerning would pull some letter pairs of the proportional font together and move the rest
      // of the line; the two images are compared pixel by pixel, so both have to place letters the
      // same way.
      f.setKerning(false);
      p.setFont(f);
      // drawText with a point takes the baseline, while area.top is the upper edge of the line,
      // hence the ascent added before scaling to pixels.
      p.drawText(QPointF(t.area.left() * sx, (t.area.top() + d.caratteri[t.carattere].ascesa_mm) * sy), t.testo);
    }
    return img;
  };
  const QImage intere = immagine(true);
  const QImage a_pezzi = immagine(false);
  EXPECT_TRUE(intere == a_pezzi);
  // and something was drawn
  QImage bianca(intere.size(), intere.format());
  bianca.fill(Qt::white);
  EXPECT_FALSE(intere == bianca);
}

TEST(Superficie, TestoRtfStampatoPerParagrafi) {
  const QString rtf = QStringLiteral(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator Prova;}\\pard\\f0\\fs20 Prima {\\b riga}\\par "
      "Perch\\'e8 \\u8364? 10\\par\\tab fine\\{x\\}}");
  EXPECT_EQ(paragrafi_rtf(rtf), (QStringList{QStringLiteral("Prima riga"), QStringLiteral("Perchè € 10"),
                                             QStringLiteral("\tfine{x}")}));
  StampanteRegistrata stampante;
  Superficie s;
  s.inizio_documento();
  s.testo_rtf(rtf);
  s.fine_documento();
  EXPECT_EQ(stampante.registro.pagine.at(0).righe.size(), 3);
}

TEST(Superficie, AperturaDelReportDalleImpostazioniDiStampa) {
  StampanteRegistrata stampante;
  impostazioni_report.margine_sinistro = 12;
  impostazioni_report.margine_alto = 8.5;
  impostazioni_report.carattere = QStringLiteral("Courier New");
  impostazioni_report.dimensione = 9;
  Superficie s;
  ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
  avvia_report(s, false, 1);
  // The hourglass for the whole run, put back by the close.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  s.stampa_riga(QStringLiteral("x"));
  chiudi_report(s);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(s.documento_aperto());
  EXPECT_EQ(stampante.registro.lavori_finiti, 1);
  const auto& p = stampante.registro.pagine.at(0).passi;
  EXPECT_DOUBLE_EQ(p.passi[0].area.left(), 12);
  EXPECT_DOUBLE_EQ(p.passi[0].area.top(), 8.5);
  EXPECT_GT(stampante.registro.larghezza_mm, stampante.registro.altezza_mm);  // landscape
  EXPECT_EQ(s.dimensione(), 9);
  EXPECT_EQ(s.carattere(), carattere_effettivo(QStringLiteral("Courier New")));
  // The pointer is one setting: an hourglass already on, and two openings in
  // a row, still take one close to put it back to normal.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  avvia_report(s, true, 0);
  avvia_report(s, true, 0);
  EXPECT_TRUE(s.in_anteprima());
  chiudi_report(s);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  impostazioni_report = {};
}

TEST(Superficie, PaginaTenutaCompattaERilettaUguale) {
  Superficie s;
  s.anteprima(true);
  s.inizio_documento();
  s.stampa_riga(QStringLiteral("Città € 1.234,50   Ωmega ✓"));
  s.colore_testo(QColor(10, 20, 30));
  s.stampa_riga(QString(95, CARATTERE_RIGA));
  s.stampa_riga(QString());
  s.penna(Qt::red, 0.35, 2);
  s.linea({15.25, 280}, {195, 280.5});
  s.riquadro(QRectF(15, 250, 50, 20), QColor(240, 240, 240, 128));
  s.riquadro(QRectF(15, 200, 50, 20));
  s.testo_in(QRectF(15, 250, 50, 20), QStringLiteral("Totale"), 2);
  s.immagine(QRectF(1, 2, 3, 4), QStringLiteral("/percorso/logo è.png"));
  // A copy, taken while the page is still open: nuova_pagina packs the page and empties passi, so
  // a reference would leave nothing to compare with.
  const Pagina aperta = s.documento().pagine[0];
  s.nuova_pagina();
  const Pagina& chiusa = s.documento().pagine[0];
  // the held page is packed when it closes, and unpacks to what it was
  EXPECT_TRUE(chiusa.passi.empty());
  EXPECT_FALSE(chiusa.compattata.isEmpty());
  const Pagina riletta = pagina_in_chiaro(chiusa);
  ASSERT_EQ(riletta.passi.size(), aperta.passi.size());
  for (size_t i = 0; i < aperta.passi.size(); ++i) {
    const Passo& a = aperta.passi[i];
    const Passo& b = riletta.passi[i];
    EXPECT_EQ(a.tipo, b.tipo) << i;
    EXPECT_EQ(a.area, b.area) << i;
    EXPECT_EQ(a.testo, b.testo) << i;
    EXPECT_EQ(a.carattere, b.carattere) << i;
    EXPECT_EQ(a.riga, b.riga) << i;
    EXPECT_EQ(a.allineamento, b.allineamento) << i;
    EXPECT_EQ(a.colore, b.colore) << i;
    // An unset QColor reads as black, so comparing values alone could take it for a real
    // background; validity comes first. rgba64 then covers the alpha as well, such as the 128 of
    // the first box.
    EXPECT_EQ(a.sfondo.isValid(), b.sfondo.isValid()) << i;
    if (a.sfondo.isValid()) {
      EXPECT_EQ(a.sfondo.rgba64(), b.sfondo.rgba64()) << i;
    }
    // Compared exactly, so packing may not round the pen width: 0.35 has to come back as the same
    // value.
    EXPECT_EQ(a.spessore_mm, b.spessore_mm) << i;
    EXPECT_EQ(a.stile_penna, b.stile_penna) << i;
  }
  EXPECT_EQ(riletta.margine_sinistro_mm, aperta.margine_sinistro_mm);
  EXPECT_EQ(righe_pagina(chiusa), righe_pagina(aperta));
}

int pagine_pdf(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // Finds the page objects in the raw bytes. The lookahead keeps out /Pages, the node that groups
  // them, which would add one or more to the count. It works as long as the page objects are
  // written uncompressed in the file.
  static const QRegularExpression re(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
  return static_cast<int>(QString::fromLatin1(f.readAll()).count(re));
}

TEST(Superficie, PdfDelloStessoReportHaTrePagine) {
  StampanteRegistrata stampante;
  Superficie s;
  // Graphic steps ride along in the same document.
  stampa_report(s, true, 130, 60, [&] {
    s.penna(Qt::red, 0.5, 2);
    s.linea({15, 280}, {195, 280});
    s.riquadro(QRectF(15, 250, 50, 20), QColor(240, 240, 240));
    s.testo_in(QRectF(15, 250, 50, 20), QStringLiteral("Totale"), 1);
  });
  ASSERT_EQ(s.numero_pagine(), 3);
  EXPECT_EQ(pagina_in_chiaro(s.documento().pagine[2]).passi.size(), 13u);  // 10 lines, line, box, text

  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("report.pdf"));
  auto pdf = destinazione_pdf(percorso);
  ASSERT_TRUE(invia_documento(s.documento(), *pdf));
  EXPECT_EQ(pagine_pdf(percorso), 3);

  EXPECT_FALSE(invia_documento(s.documento(), *destinazione_pdf(dir.filePath(QStringLiteral("manca/x.pdf")))));
}

// Where a document goes without preview: the test's factory when one is
// installed, else the system printer the program installed, else nowhere.
TEST(Superficie, SenzaAnteprimaVaAllaStampanteInstallata) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("stampante.pdf"));
  QPrinter su_file(QPrinter::HighResolution);
  su_file.setOutputFormat(QPrinter::PdfFormat);
  su_file.setOutputFileName(percorso);
  // A destructor, so that the system printer comes back even when an ASSERT leaves the test early.
  // Declared after su_file, it runs first, so the hook pointing at su_file is replaced before
  // su_file goes.
  struct Ripristina {
    ~Ripristina() { installa_stampante_di_sistema(); }
  } ripristina;

  // Empty hooks mean no printer at all: apri_stampante gives null and a report without preview
  // ends in errore_stampa.
  imposta_stampante_di_sistema({});
  EXPECT_EQ(apri_stampante(), nullptr);
  EXPECT_FALSE(stampante_disponibile());
  Superficie senza;
  stampa_report(senza, false, 5, 60);
  EXPECT_TRUE(senza.errore_stampa());

  imposta_stampante_di_sistema({[&su_file](QPrinter*) { return destinazione_stampante(&su_file); }, [] { return true; }});
  EXPECT_TRUE(stampante_disponibile());
  {
    StampanteRegistrata registrata;  // a factory comes first
    Superficie s;
    stampa_report(s, false, 130, 60);
    EXPECT_EQ(registrata.registro.pagine.size(), 3u);
    EXPECT_FALSE(QFile::exists(percorso));
  }
  // The factory is cleared when registrata leaves the block, so the same report now reaches
  // su_file.
  Superficie s;
  stampa_report(s, false, 130, 60);
  EXPECT_FALSE(s.errore_stampa());
  EXPECT_EQ(pagine_pdf(percorso), 3);
}

// The printer dialog's "Stampa su file (PDF)": the file is written whole,
// as every PDF of the program. On a full disk, a report of lines (our
// writer) and a graphic page (Qt's engine) alike: the print fails with the
// words of a failed write, the earlier file stays byte for byte and nothing
// is left beside it; with room the same print gives the file.
TEST(Superficie, StampaSuFilePdfSuUnDiscoPienoLoDiceELasciaIlFileDiPrima) {
  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("stampa.pdf"));
  QPrinter su_file(QPrinter::HighResolution);
  su_file.setOutputFormat(QPrinter::PdfFormat);
  su_file.setOutputFileName(percorso);
  Superficie righe, grafico;
  stampa_report(righe, true, 130, 60);
  grafico.anteprima(true);
  grafico.inizio_documento();
  grafico.testo_in(QRectF(15, 20, 50, 20), QStringLiteral("Etichetta"), 0);
  grafico.fine_documento();
  for (const Superficie* s : {&righe, &grafico}) {
    for (const qint64 byte : {qint64(0), qint64(3000)}) {
      SCOPED_TRACE(byte);
      // Starts with text in it so that the check after the print shows a success clearing an
      // earlier message.
      QString errore = QStringLiteral("x");
      // Prints righe whichever surface is being tried, so the failing print finds a file of 3
      // pages to leave untouched. Repeated in each round, it gives both byte values the same
      // start.
      ASSERT_TRUE(righe.stampa_documento(&su_file, &errore));
      EXPECT_TRUE(errore.isEmpty());
      ASSERT_EQ(pagine_pdf(percorso), 3);
      test::verifica_disco_pieno(percorso, [&] { return s->stampa_documento(&su_file, &errore); }, byte);
      EXPECT_EQ(errore, testo_scrittura_fallita(percorso, GuastoScrittura::DiscoPieno));
    }
    QString errore;
    EXPECT_TRUE(s->stampa_documento(&su_file, &errore));
    EXPECT_TRUE(errore.isEmpty());
    // The print after the failures replaces the earlier file: 3 pages for righe, 1 for grafico, so
    // the second surface shows that it is not the old file being counted.
    EXPECT_EQ(pagine_pdf(percorso), s->numero_pagine());
  }
  EXPECT_EQ(test::nomi_nella_cartella(dir.path()), QStringList{QStringLiteral("stampa.pdf")});
  // A folder that is not there: told, nothing made.
  su_file.setOutputFileName(dir.filePath(QStringLiteral("manca/x.pdf")));
  QString errore;
  EXPECT_FALSE(righe.stampa_documento(&su_file, &errore));
  EXPECT_FALSE(errore.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("manca/x.pdf"))));
}

}  // namespace
}  // namespace tarvo::stampa
