#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"
#include "core/archivi/esito_archivio.h"
#include "printing/documenti/ambiente_stampa.h"
#include "printing/documenti/archivio_grafico.h"
#include "printing/documenti/grafico.h"
#include "printing/documenti/moduli_forniti.h"
#include "printing/documenti/progetto_grafico.h"

namespace tarvo::test {
namespace {

using namespace documenti;

const QString CHIAVE_GRAFICA = QStringLiteral("00000002");

class StampaGrafica : public ArchiviStampa {
 protected:
  void SetUp() override {
    ArchiviStampa::SetUp();
    cliente(QStringLiteral("00300"), QStringLiteral("Bianchi spa"));
  }

  static RecModulo2Campo scatola(int sezione, double y, const QString& contenuto) {
    RecModulo2Campo e;
    e.tipo = 1;
    e.sezione = int16_t(sezione);
    e.x = 1;
    e.y = y;
    e.larghezza = 5;
    e.colore_sfondo = 16777215;
    e.bordi = QStringLiteral("Tutti");
    if (contenuto.startsWith(QLatin1Char('['))) {
      e.contenuto = 1;
      e.codice_campo = contenuto;
    } else {
      e.contenuto = 2;
      e.testo = contenuto;
    }
    return e;
  }
  // A layout of `righe` rows and one column of descriptions, a page number
  // in the head band, a line, and the total in the tail band.
  static ModuloGrafico prova(int righe) {
    ModuloGrafico m;
    m.testata.righe = int16_t(righe);
    m.testata.colonne = 1;
    m.testata.tabella_x = 1;
    m.testata.tabella_y = 5;
    m.testata.bordi_tabella = QStringLiteral("Tutti");
    m.elementi = {scatola(1, 1, QStringLiteral("[010]")), scatola(2, 20, QStringLiteral("[100]"))};
    RecModulo2Campo linea;
    linea.tipo = 2;
    linea.sezione = 1;
    linea.linea_x1 = 1;
    linea.linea_x2 = 20;
    linea.linea_y1 = linea.linea_y2 = 4;
    m.elementi.push_back(linea);
    m.colonne[1].larghezza = 8;
    m.colonne[1].contenuto = 1;
    m.colonne[1].codice_campo = QStringLiteral("[048]");
    return m;
  }

  // The texts drawn on each page, in drawing order.
  static std::vector<QStringList> testi(const stampa::Superficie& s) {
    std::vector<QStringList> out;
    for (const stampa::Pagina& p : s.documento().pagine) {
      QStringList t;
      std::vector<stampa::Passo> appoggio;
      for (const auto& passo : stampa::passi_pagina(p, appoggio))
        if (passo.tipo == stampa::TipoPasso::Testo) t << passo.testo;
      out.push_back(t);
    }
    return out;
  }
  static int immagini(const stampa::Superficie& s) {
    int n = 0;
    for (const stampa::Pagina& p : s.documento().pagine) {
      std::vector<stampa::Passo> appoggio;
      for (const auto& passo : stampa::passi_pagina(p, appoggio)) n += passo.tipo == stampa::TipoPasso::Immagine;
    }
    return n;
  }

  // A document of two lines with its VAT and numbers, for the shipped
  // layouts, stored under CHIAVE_GRAFICA.
  static void scrivi_documento_fornito() {
    RecDocumento d = documento(QStringLiteral("00300"), 2);
    d.prezzo_riga[1] = d.importo_riga[1] = 1000;
    d.imponibile_iva[0] = 1000;
    d.imposta_iva[0] = 220;
    d.codiva_iva[0] = QStringLiteral("22");
    d.aliquota_iva[0] = 22;
    for (size_t s = 1; s <= 12; ++s) {
      d.numero[s] = QStringLiteral("00037");
      d.data[s] = QStringLiteral("20230315");
    }
    scrivi_in(12, CHIAVE_GRAFICA, d);
  }
  // The stored document composed through a shipped graphic layout chosen for
  // `codice`.
  std::unique_ptr<stampa::Superficie> stampa_fornito(const ModuloGraficoFornito& f, const QString& codice) {
    auto s = std::make_unique<stampa::Superficie>();
    EXPECT_EQ(registra_modulo2(f.nome, f.modulo), EsitoModulo2::Registrato);
    scegli(codice, QStringLiteral("tipo 2 - ") + f.nome);
    std::optional<DocumentoPronto> p = prepara_documento(richiesta(codice, CHIAVE_GRAFICA));
    EXPECT_TRUE(p.has_value());
    if (!p) return s;
    p->anteprima = true;
    componi_documento(*s, *p);
    return s;
  }

  // Prints the stored document through the graphic layout "Prova".
  std::unique_ptr<stampa::Superficie> stampa_prova(const QString& codice = QStringLiteral("of")) {
    scegli(codice, QStringLiteral("tipo 2 - Prova"));
    std::optional<DocumentoPronto> p = prepara_documento(richiesta(codice, CHIAVE_GRAFICA));
    EXPECT_TRUE(p.has_value());
    auto s = std::make_unique<stampa::Superficie>();
    if (!p) return s;
    EXPECT_EQ(p->tipo_modulo, 2);
    p->anteprima = true;
    componi_documento(*s, *p);
    EXPECT_FALSE(s->documento_aperto());
    return s;
  }
};

// A page drawn as the preview draws it, on a white A4 sheet at 100 dpi, in
// grey.
QImage immagine_pagina(const stampa::Documento& d, size_t pagina) {
  QImage img(827, 1169, QImage::Format_RGB32);
  img.setDotsPerMeterX(3937);
  img.setDotsPerMeterY(3937);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    stampa::disegna_pagina(p, d, d.pagine.at(pagina));
  }
  return img.convertToFormat(QImage::Format_Grayscale8);
}

// The pixels whose grey differs by more than a quarter of the scale between
// the two images; every pixel when their sizes differ.
int pixel_diversi_pagina(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int diversi = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* ra = a.constScanLine(y);
    const uchar* rb = b.constScanLine(y);
    for (int x = 0; x < a.width(); ++x) diversi += std::abs(int(ra[x]) - int(rb[x])) > 64;
  }
  return diversi;
}

// Pixels a page may differ by from its stored image (a glyph edge shaded
// otherwise): fewer than one letter changed in the smallest text gives.
constexpr int PIXEL_DIVERSI_AMMESSI = 12;

TEST(PagineGrafiche, AtLeastOneAndAsManyAsTheRowsNeed) {
  struct Caso {
    int righe_documento, righe, pagine;
  } casi[] = {{0, 20, 1}, {1, 20, 1}, {20, 20, 1}, {21, 20, 2}, {45, 20, 3}, {400, 30, 14}, {5, 0, 5}};
  for (const Caso& c : casi) EXPECT_EQ(pagine_grafiche(c.righe_documento, c.righe), c.pagine) << c.righe_documento;
}

TEST_F(StampaGrafica, HeadOnEveryPageTailOnTheLastOnly) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  RecDocumento d = documento(QStringLiteral("00300"), 4);
  d.imponibile_iva[0] = 100;
  d.imposta_iva[0] = 22;
  scrivi_in(12, CHIAVE_GRAFICA, d);
  for (int i = 1; i <= 4; ++i) articolo(QStringLiteral("A%1").arg(i), QString());
  const auto s = stampa_prova();
  const auto t = testi(*s);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], (QStringList{"1", "Riga 1", "Riga 2", "Riga 3"}));
  EXPECT_EQ(t[1], (QStringList{"2", "Riga 4", "122,00"}));
}

TEST_F(StampaGrafica, ExactlyOnePageOfLinesStartsNoOther) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  scrivi_in(12, CHIAVE_GRAFICA, documento(QStringLiteral("00300"), 3));
  EXPECT_EQ(testi(*stampa_prova()).size(), 1u);
  scrivi_in(12, CHIAVE_GRAFICA, documento(QStringLiteral("00300"), 0));
  EXPECT_EQ(testi(*stampa_prova()), (std::vector<QStringList>{{"1"}})) << "a body of blank rows";
}

TEST_F(StampaGrafica, HiddenLinesOfInvoicesLeaveABlankRow) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  RecDocumento d = documento(QStringLiteral("00300"), 3);
  d.codice_riga[2] = QStringLiteral("*");
  scrivi_in(12, CHIAVE_GRAFICA, d);
  EXPECT_EQ(testi(*stampa_prova(QStringLiteral("fa")))[0], (QStringList{"1", "Riga 1", "Riga 3"}));
  EXPECT_EQ(testi(*stampa_prova(QStringLiteral("of")))[0], (QStringList{"1", "Riga 1", "Riga 2", "Riga 3"}));
}

// The pages are counted up to the first line with an empty code; on them,
// that line is a blank row and the lines after it print on their rows.
TEST_F(StampaGrafica, LinesAfterAnEmptyCodePrintOnTheirRows) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  RecDocumento d = documento(QStringLiteral("00300"), 4);
  d.codice_riga[2].clear();
  scrivi_in(12, CHIAVE_GRAFICA, d);
  for (int i = 1; i <= 4; ++i) articolo(QStringLiteral("A%1").arg(i), QString());
  const auto t = testi(*stampa_prova());
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].mid(0, 3), (QStringList{"1", "Riga 1", "Riga 3"}));
}

// Every measure is taken to the tenth of a centimetre, as the designer's
// preview takes it, and a text stays inside its box: a box at 1,04 cm of
// 5,06 cm is drawn from 10 mm to 61 mm, its text from 10,7 mm to 60,3 mm.
TEST_F(StampaGrafica, PositionsAreRoundedAsThePreviewRoundsThem) {
  ModuloGrafico m = prova(3);
  m.elementi[0].x = 1.04;
  m.elementi[0].y = 1.06;
  m.elementi[0].larghezza = 5.06;
  m.testata.tabella_x = 0.96;
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), m), EsitoModulo2::Registrato);
  scrivi_in(12, CHIAVE_GRAFICA, documento(QStringLiteral("00300"), 1));
  articolo(QStringLiteral("A1"), QString());
  const auto s = stampa_prova();
  std::vector<stampa::Passo> appoggio;
  QRectF pagina, riga;
  for (const auto& passo : stampa::passi_pagina(s->documento().pagine.at(0), appoggio)) {
    if (passo.tipo != stampa::TipoPasso::Testo) continue;
    if (passo.testo == QLatin1String("1")) pagina = passo.area;
    if (passo.testo == QLatin1String("Riga 1")) riga = passo.area;
  }
  EXPECT_NEAR(pagina.left(), 10.7, 1e-9);
  EXPECT_NEAR(pagina.top(), 11, 1e-9);
  EXPECT_NEAR(pagina.right(), 60.3, 1e-9);
  EXPECT_NEAR(riga.left(), 10.7, 1e-9);
  EXPECT_NEAR(misura_grafica_mm(1.04), 10, 1e-9);
  EXPECT_NEAR(spessore_grafico_mm(0.34), 0.3, 1e-9);
}

TEST_F(StampaGrafica, PicturesComeOnlyFromTheLayoutsFolder) {
  const QString cartella = dir_dati + QStringLiteral("ImmaginiModuli");
  ASSERT_TRUE(QDir().mkpath(cartella));
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(cartella + QStringLiteral("/logo.png")));
  struct Caso {
    const char* file;
    int immagini;
    int messaggi;
  } casi[] = {{"logo.png", 3, 0}, {"../logo.png", 0, 1}, {"/etc/logo.png", 0, 1}, {"manca.png", 0, 1}};
  // Three pages, the picture in the head of each: a missing one is said once.
  scrivi_in(12, CHIAVE_GRAFICA, documento(QStringLiteral("00300"), 7));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.file);
    ModuloGrafico m = prova(3);
    m.elementi[0].con_immagine = 1;
    m.elementi[0].altezza = 2;
    m.elementi[0].file_immagine = QLatin1String(c.file);
    msg.rispondi(6);
    ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), m), EsitoModulo2::Registrato);
    msg.mostrati.clear();
    const auto s = stampa_prova();
    EXPECT_EQ(immagini(*s), c.immagini);
    EXPECT_EQ(int(msg.mostrati.size()), c.messaggi);
    EXPECT_EQ(testi(*s)[0].value(1), QStringLiteral("Riga 1")) << "the print goes on";
  }
}

TEST_F(StampaGrafica, GraphicCodesPrintTheWholeText) {
  DatiStampa d;
  d.pagina_documento = 3;
  d.riga = 1;
  d.documento.codice_riga[1] = QStringLiteral("**");
  d.documento.descrizione_riga[1] = QStringLiteral("Una descrizione di una riga di testo lunga");
  d.totale_documento = Valuta::da_double(1234567890);
  struct Caso {
    const char* codice;
    QString atteso;
  } casi[] = {
      {"[010]", QStringLiteral("3")},
      {"[045]", QString()},
      {"[048]", QStringLiteral("Una descrizione di una riga di")},
      {"[049]", QStringLiteral("Una descrizione di una riga di testo lunga")},
      {"[100]", QStringLiteral("1.234.567.890,00")},
      {"[162]", QString()},
      {"[193]", QStringLiteral("0,00")},
      {"[172]", QString()},
      {"[068]", QStringLiteral("      ")},
      {"[999]", QString()},
      {"010", QString()},
      {"x010", QStringLiteral("3")},
  };
  for (const Caso& c : casi) EXPECT_EQ(risolvi_campo_modulo2(QLatin1String(c.codice), d), c.atteso) << c.codice;
  d.riga = 401;
  EXPECT_EQ(risolvi_campo_modulo2(QStringLiteral("[048]"), d), QString());
  EXPECT_EQ(risolvi_campo_modulo2(QStringLiteral("[069]"), d), QStringLiteral("         "));
  d.documento.numero[4] = QStringLiteral("00031");
  EXPECT_EQ(risolvi_campo_modulo2(QStringLiteral("[162]"), d), QStringLiteral("31"));
}

TEST_F(StampaGrafica, SavingRenumbersTheElementsAndReplacesTheOldOnes) {
  ModuloGrafico m = prova(3);
  m.elementi.clear();
  for (int i = 0; i < 10; ++i) m.elementi.push_back(scatola(1, i, QStringLiteral("v%1").arg(i)));
  m.testata.colonne = 3;
  ASSERT_EQ(registra_modulo2(QStringLiteral("  Prova  "), m), EsitoModulo2::Registrato);
  ModuloGrafico letto;
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.elementi.size(), 10u);
  EXPECT_EQ(letto.colonne[2].larghezza, 0) << "columns 1..3 written, defined or not";

  // Slots 1, 2 and 5 in use, 3 deleted, 4 free: stored as 1, 2 and 3.
  m.elementi = {scatola(1, 1, "a"), scatola(1, 2, "b"), scatola(1, 3, "c"), RecModulo2Campo{}, scatola(1, 5, "e")};
  m.elementi[2].tipo = 3;
  m.testata.colonne = 1;
  msg.rispondi(7);  // "NO": nothing changes
  EXPECT_EQ(registra_modulo2(QStringLiteral("Prova"), m), EsitoModulo2::Rinunciato);
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.elementi.size(), 10u);
  msg.rispondi(0);  // the question closed without an answer: nothing changes
  EXPECT_EQ(registra_modulo2(QStringLiteral("Prova"), m), EsitoModulo2::Rinunciato);
  msg.rispondi(6);
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), m), EsitoModulo2::Registrato);
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Letto);
  ASSERT_EQ(letto.elementi.size(), 3u);
  EXPECT_EQ(letto.elementi[2].testo, QStringLiteral("e"));
  EXPECT_EQ(letto.elementi[2].numero, 3);
  EXPECT_EQ(letto.colonne[2].larghezza, 0) << "the old column 2 is gone";
  EXPECT_EQ(letto.colonne[3].larghezza, 0);

  EXPECT_EQ(registra_modulo2(QStringLiteral("   "), m), EsitoModulo2::NomeMancante);
  EXPECT_EQ(msg.mostrati.back().testo, QStringLiteral("Non è stato inserito il nome del modulo"));
}

TEST_F(StampaGrafica, AFailedSaveLeavesTheOldLayout) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  ModuloGrafico nuovo = prova(5);
  nuovo.elementi.push_back(scatola(2, 22, QStringLiteral("nuovo")));
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("modulo2c"), vmx::DISCO, 2);
  msg.rispondi(6);
  EXPECT_EQ(registra_modulo2(QStringLiteral("Prova"), nuovo), EsitoModulo2::Fallito);
  vmx::nessun_guasto();
  ModuloGrafico letto;
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.testata.righe, 3);
  EXPECT_EQ(letto.elementi.size(), 3u) << "no gap ends the layout early";
}

// A header that cannot be read is not taken for a new name: the failure is
// said, no question asked, and the layout stays as it was.
TEST_F(StampaGrafica, AFailedReadOfTheHeaderWritesNothing) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  for (vmx::Status stato : {vmx::DISCO, vmx::SISTEMA}) {
    SCOPED_TRACE(stato);
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("modulo2"), stato);
    EXPECT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(5)), EsitoModulo2::Fallito);
    vmx::nessun_guasto();
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    for (const auto& m : msg.mostrati) EXPECT_NE(m.stile, 292) << "no overwrite question";
    ModuloGrafico letto;
    ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Letto);
    EXPECT_EQ(letto.testata.righe, 3);
  }
}

// A layout read in part is no layout. Each read of a stored layout of four
// elements fails in turn (the header, each element, a column), as a disk
// error and as a database held elsewhere: the print is refused with "Stampa
// interrotta" and composes nothing; the designer loads nothing and refuses
// to save over that name, and the stored layout keeps its four elements.
TEST_F(StampaGrafica, ALayoutNotReadWholeIsNeitherPrintedNorSavedOver) {
  ModuloGrafico m = prova(3);
  m.elementi.push_back(scatola(2, 22, QStringLiteral("quarto")));
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), m), EsitoModulo2::Registrato);
  scrivi_in(12, CHIAVE_GRAFICA, documento(QStringLiteral("00300"), 1));
  scegli(QStringLiteral("of"), QStringLiteral("tipo 2 - Prova"));
  const auto elementi_registrati = [] {
    ModuloGrafico letto;
    EXPECT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Letto);
    return letto.elementi.size();
  };
  struct Guasto {
    const char* tabella;
    int dopo;  // reads of that table that succeed first
  } guasti[] = {{"modulo2", 0}, {"modulo2c", 0}, {"modulo2c", 1}, {"modulo2c", 2}, {"modulo2c", 3}, {"modulo2r", 0}};
  for (const Guasto& g : guasti) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(QStringLiteral("%1 dopo %2, stato %3").arg(QLatin1String(g.tabella)).arg(g.dopo).arg(stato).toStdString());
      // The print.
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(g.tabella), stato, g.dopo);
      EXPECT_FALSE(prepara_documento(richiesta(QStringLiteral("of"), CHIAVE_GRAFICA)).has_value());
      vmx::nessun_guasto();
      ASSERT_GE(msg.mostrati.size(), 2u) << "the failure told, then the print refused";
      EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_STAMPA_INTERROTTA));

      // The designer, drawing another layout when it tries to load this one.
      ProgettoGrafico p;
      CampiElemento altro;
      altro.tipo = SLOT_CAMPO;
      (void)p.inserisci_elemento(1, altro);  // the slot the spin box moves to
      RecModulo2 t;
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(g.tabella), stato, g.dopo);
      EXPECT_FALSE(p.carica_modulo2(QStringLiteral("Prova"), t));
      vmx::nessun_guasto();
      EXPECT_FALSE(msg.mostrati.empty()) << "the failure is told";
      EXPECT_EQ(p.elemento(1).tipo, SLOT_CAMPO) << "nothing loaded over the drawing";
      msg.rispondi(6);  // Yes, were the overwrite asked
      bool nuovo = false;
      EXPECT_EQ(p.registra(QStringLiteral(" Prova "), CampiTestata{}, nuovo), EsitoModulo2::Fallito);
      msg.risposte.clear();
      EXPECT_EQ(msg.mostrati.back().testo.left(30), QStringLiteral("Il modulo Prova non è stato le"));
      EXPECT_EQ(elementi_registrati(), 4u);

      // Read whole, the layout is the designer's again.
      ASSERT_TRUE(p.carica_modulo2(QStringLiteral("Prova"), t));
      EXPECT_EQ(p.elemento(4).testo, QStringLiteral("quarto"));
    }
  }
  const auto s = stampa_prova();
  EXPECT_EQ(testi(*s).size(), 1u) << "read whole, it prints";
}

TEST_F(StampaGrafica, DeletionOnlyAfterTwoExplicitYes) {
  ASSERT_EQ(registra_modulo2(QStringLiteral("Prova"), prova(3)), EsitoModulo2::Registrato);
  ASSERT_EQ(registra_modulo2(QStringLiteral("Altro"), prova(3)), EsitoModulo2::Registrato);
  for (std::pair<int, int> risposte : {std::pair{7, 6}, std::pair{6, 7}, std::pair{0, 6}, std::pair{6, 0}}) {
    msg.rispondi(risposte.first);
    msg.rispondi(risposte.second);
    EXPECT_EQ(cancella_modulo2(QStringLiteral("Prova")), EsitoModulo2::Rinunciato);
    msg.risposte.clear();
  }
  EXPECT_EQ(elenca_moduli2(), (QStringList{"Altro", "Prova"}));
  msg.rispondi(6);
  msg.rispondi(6);
  EXPECT_EQ(cancella_modulo2(QStringLiteral(" Prova ")), EsitoModulo2::Registrato);
  EXPECT_EQ(elenca_moduli2(), QStringList{"Altro"});
  ModuloGrafico letto;
  EXPECT_EQ(leggi_modulo_grafico(QStringLiteral("Prova"), letto), LetturaModulo2::Assente);
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Altro"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.elementi.size(), 3u);
}

TEST_F(StampaGrafica, ALayoutReadAfterAnotherKeepsNoneOfItsColumns) {
  ModuloGrafico largo = prova(3);
  largo.testata.colonne = 3;
  for (int c = 1; c <= 3; ++c) largo.colonne[size_t(c)].larghezza = c;
  ASSERT_EQ(registra_modulo2(QStringLiteral("Largo"), largo), EsitoModulo2::Registrato);
  ASSERT_EQ(registra_modulo2(QStringLiteral("Stretto"), prova(3)), EsitoModulo2::Registrato);
  ModuloGrafico letto;
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Largo"), letto), LetturaModulo2::Letto);
  ASSERT_EQ(leggi_modulo_grafico(QStringLiteral("Stretto"), letto), LetturaModulo2::Letto);
  EXPECT_EQ(letto.colonne[2].larghezza, 0);
  EXPECT_EQ(letto.colonne[3].larghezza, 0);
}

TEST_F(StampaGrafica, ShippedGraphicLayoutsPrintToPdf) {
  scrivi_documento_fornito();
  QTemporaryDir cartella;
  ASSERT_TRUE(cartella.isValid());
  for (const ModuloGraficoFornito& f : moduli_grafici_forniti()) {
    SCOPED_TRACE(f.nome.toStdString());
    const QString codice = f.nome.startsWith(QLatin1String("Fattura")) ? QStringLiteral("fv") : QStringLiteral("bv");
    const auto s = stampa_fornito(f, codice);
    EXPECT_EQ(s->numero_pagine(), 1);
    const QString pdf = cartella.filePath(codice + QStringLiteral(".pdf"));
    ASSERT_TRUE(stampa::invia_documento(s->documento(), *stampa::destinazione_pdf(pdf)));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString testo = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(testo.contains(QStringLiteral("Bianchi spa"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(codice == QLatin1String("fv") ? QStringLiteral("1.220,00") : QStringLiteral("2,00")))
        << testo.toStdString();
  }
}

// The first page of the shipped invoice, drawn as the preview draws it, looks
// as the image kept with the tests: a box, line or text that moves by a
// quarter of a millimetre, changes its size, a letter or goes missing shows;
// a few glyph edges shaded a little otherwise do not.
TEST_F(StampaGrafica, ShippedInvoiceLooksAsItsStoredImage) {
  const QFontInfo font(QFont(QStringLiteral("Liberation Sans")));
  ASSERT_EQ(font.family(), QStringLiteral("Liberation Sans"))
      << "the shipped layouts print in Liberation Sans: install the fonts with scripts/install-deps";
  scrivi_documento_fornito();
  const ModuloGraficoFornito& fattura = moduli_grafici_forniti().at(0);
  ASSERT_TRUE(fattura.nome.startsWith(QLatin1String("Fattura")));
  const auto s = stampa_fornito(fattura, QStringLiteral("fv"));
  ASSERT_GE(s->numero_pagine(), 1);
  const QImage ottenuta = immagine_pagina(s->documento(), 0);

  const QString attesa_file = QStringLiteral(DATI_PROVA "/fattura_grafica.png");
  if (qEnvironmentVariableIsSet("TARVO_RISCRIVI_IMMAGINI")) {
    ASSERT_TRUE(ottenuta.save(attesa_file)) << attesa_file.toStdString();
    GTEST_SKIP() << "stored image rewritten: " << attesa_file.toStdString();
  }
  const QImage attesa = QImage(attesa_file).convertToFormat(QImage::Format_Grayscale8);
  const int diversi = attesa.isNull() ? -1 : pixel_diversi_pagina(ottenuta, attesa);
  if (diversi < 0 || diversi > PIXEL_DIVERSI_AMMESSI) {
    const QString copia = QDir::temp().filePath(QStringLiteral("fattura_grafica-ottenuta.png"));
    ottenuta.save(copia);
    FAIL() << "the page differs from " << attesa_file.toStdString() << " in " << diversi
           << " pixels (at most " << PIXEL_DIVERSI_AMMESSI << "); the page drawn now is in " << copia.toStdString()
           << ". When the change is meant, rewrite the stored image with TARVO_RISCRIVI_IMMAGINI=1 "
              "test_printing_documenti --gtest_filter='*StoredImage*' and commit it.";
  }
}

}  // namespace
}  // namespace tarvo::test
