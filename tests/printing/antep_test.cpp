#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/record/parametri.h"
#include "platform/print/destinazioni.h"
#include "platform/print/stampante/stampante.h"
#include "platform/print/superficie.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "support/disco_pieno.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

using stampa::Destinazione;
using stampa::Documento;
using stampa::Pagina;

struct Inoltro : Destinazione {
  explicit Inoltro(stampa::RegistroPagine& r) : r(r) {}
  bool inizio(const Documento& d) override { return r.inizio(d); }
  bool pagina(const Documento& d, const Pagina& p) override { return r.pagina(d, p); }
  bool fine() override { return r.fine(); }
  stampa::RegistroPagine& r;
};

struct Stampante {
  Stampante() { installa(); }
  ~Stampante() { stampa::imposta_fabbrica_stampante({}); }
  void installa() {
    stampa::imposta_fabbrica_stampante([this](QPrinter* scelta) -> std::unique_ptr<Destinazione> {
      scelte.push_back(scelta);
      return std::make_unique<Inoltro>(registro);
    });
  }
  stampa::RegistroPagine registro;
  std::vector<QPrinter*> scelte;
};

void componi(stampa::Superficie& s, int pagine) {
  s.anteprima(true);
  s.inizio_documento();
  for (int p = 1; p <= pagine; ++p) {
    if (p > 1) s.nuova_pagina();
    for (int r = 1; r <= 60; ++r) s.stampa_riga(QStringLiteral("Pagina %1 riga %2").arg(p).arg(r));
  }
  s.fine_documento();
}

template <class T>
T* figlio(QWidget& w, const char* nome) {
  return w.findChild<T*>(QLatin1String(nome));
}

class AnteprimaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    impostazioni_anteprima() = {};
    param_lettura.zoom_anteprima = QStringLiteral("100");
    param_lettura.stile_sfondo = 0;
  }
  void TearDown() override {
    impostazioni_anteprima() = {};
    param_lettura.zoom_anteprima.clear();
    param_lettura.stile_sfondo = 0;
    ANTEP::dialogo_stampante() = salvato;
  }
  std::function<bool(QPrinter&)> salvato = ANTEP::dialogo_stampante();
  Stampante stampante;
  stampa::Superficie sup;
};

TEST_F(AnteprimaTest, DocumentoDiTrePagineMostra1Su3EVaAllUltima) {
  componi(sup, 3);
  ANTEP w(sup);
  w.show();
  auto* label5 = figlio<QLabel>(w, "Label5");
  auto* label1 = figlio<QLabel>(w, "Label1");
  EXPECT_EQ(label5->text(), QLatin1String("1/3"));
  EXPECT_EQ(label1->text(), QLatin1String("1"));
  EXPECT_EQ(w.VSPrinter->pagina(), 1);

  auto* spin3 = figlio<FrecceSpin>(w, "Spin3");
  spin3->stepBy(1);
  EXPECT_EQ(w.VSPrinter->pagina(), 3);
  EXPECT_EQ(figlio<QSpinBox>(w, "Spin")->value(), 3);
  EXPECT_EQ(label1->text(), QLatin1String("3"));
  EXPECT_EQ(label5->text(), QLatin1String("1/3"));
  spin3->stepBy(-1);
  EXPECT_EQ(w.VSPrinter->pagina(), 1);
  EXPECT_EQ(label1->text(), QLatin1String("1"));

  // The page spin: its upper bound is the page count.
  auto* spin = figlio<QSpinBox>(w, "Spin");
  spin->setValue(2);
  EXPECT_EQ(w.VSPrinter->pagina(), 2);
  EXPECT_EQ(spin->maximum(), 3);
  spin->setValue(7);
  EXPECT_EQ(spin->value(), 3);
  // The page shown is drawn: something dark lies on the white sheet.
  const QImage& img = w.VSPrinter->immagine();
  ASSERT_FALSE(img.isNull());
  bool inchiostro = false;
  for (int y = 0; y < img.height() && !inchiostro; y += 2)
    for (int x = 0; x < img.width() && !inchiostro; ++x) inchiostro = qGray(img.pixel(x, y)) < 128;
  EXPECT_TRUE(inchiostro);
}

TEST_F(AnteprimaTest, UnaPaginaSola) {
  componi(sup, 1);
  ANTEP w(sup);
  EXPECT_EQ(figlio<QLabel>(w, "Label5")->text(), QLatin1String("1/1"));
  figlio<FrecceSpin>(w, "Spin3")->stepBy(1);
  EXPECT_EQ(w.VSPrinter->pagina(), 1);
  EXPECT_EQ(figlio<QSpinBox>(w, "Spin")->value(), 1);
}

TEST_F(AnteprimaTest, ZoomDalParametroEFrecce) {
  struct Caso {
    const char* parametro;
    const char* mostrato;
  };
  // The zoom comes from the parameters in force, read as the number the text
  // begins with.
  for (const Caso& c : {Caso{"80", "80"}, Caso{" 150", "150"}, Caso{"85%", "85"}, Caso{"", "100"},
                        Caso{"abc", "100"}}) {
    param_lettura.zoom_anteprima = QString::fromLatin1(c.parametro);
    ANTEP w(sup);
    EXPECT_EQ(figlio<QLabel>(w, "Label3")->text(), QLatin1String(c.mostrato)) << c.parametro;
  }
  param_lettura.zoom_anteprima = QStringLiteral("80");
  componi(sup, 1);
  ANTEP w(sup);
  auto* spin2 = figlio<FrecceSpin>(w, "Spin2");
  const int larghezza = (w.VSPrinter->pagina(), w.VSPrinter->immagine().width());
  for (int i = 0; i < 3; ++i) spin2->stepBy(1);
  EXPECT_EQ(figlio<QLabel>(w, "Label3")->text(), QLatin1String("95"));
  EXPECT_GT(w.VSPrinter->immagine().width(), larghezza);
  // The control keeps its own bounds and the label shows what it keeps.
  for (int i = 0; i < 40; ++i) spin2->stepBy(-1);
  EXPECT_EQ(figlio<QLabel>(w, "Label3")->text(), QLatin1String("10"));
}

TEST_F(AnteprimaTest, SiApreAltaQuantoLoSchermoConTuttaLaLarghezzaDellaPagina) {
  const QRect libera = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* zoom : {"80", "100"}) {
    param_lettura.zoom_anteprima = QString::fromLatin1(zoom);
    componi(sup, 1);
    ANTEP w(sup);
    w.show();
    EXPECT_TRUE(libera.contains(w.frameGeometry())) << zoom;
    EXPECT_GE(w.height(), libera.height() - 80) << zoom;
    // The page, at the zoom of the parameter, is wholly in view.
    EXPECT_EQ(w.VSPrinter->zoom(), QString::fromLatin1(zoom).toDouble());
    w.VSPrinter->grab();
    EXPECT_LE(w.VSPrinter->immagine().width() + 20, w.VSPrinter->viewport()->width()) << zoom;
    EXPECT_EQ(w.VSPrinter->horizontalScrollBar()->maximum(), 0) << zoom;
    // The box of the zoom arrows shows the zoom.
    EXPECT_EQ(figlio<FrecceSpin>(w, "Spin2")->text(), QLatin1String(zoom));
    figlio<FrecceSpin>(w, "Spin2")->stepBy(1);
    EXPECT_EQ(figlio<FrecceSpin>(w, "Spin2")->text(), QString::number(QString::fromLatin1(zoom).toInt() + 5));
  }
}

TEST_F(AnteprimaTest, SfondoDalloStileDeiParametri) {
  QPixmap immagine(20, 20);
  immagine.fill(QColor(10, 200, 30));
  impostazioni_anteprima().sfondo = immagine;
  struct Caso {
    double stile;
    bool immagine;
    QColor colore;  // invalid: the default background
  };
  const Caso casi[] = {{0, false, QColor()},
                       {1, true, QColor(0xD7, 0xF0, 0xF7)},
                       {2, true, QColor(0xBD, 0xD3, 0xFF)},
                       {3, true, QColor(0xE0, 0xE0, 0xE0)},
                       {4, true, QColor()}};
  for (const Caso& c : casi) {
    param_lettura.stile_sfondo = c.stile;
    ANTEP w(sup);
    w.resize(800, 500);
    const QImage img = w.grab().toImage();
    // The picture sits at the top-left corner, the colour beyond it.
    EXPECT_EQ(img.pixelColor(5, 5) == QColor(10, 200, 30), c.immagine) << c.stile;
    if (c.colore.isValid()) EXPECT_EQ(img.pixelColor(5, 200), c.colore) << c.stile;
    else EXPECT_NE(img.pixelColor(5, 200), QColor(10, 200, 30)) << c.stile;
  }
}

TEST_F(AnteprimaTest, RidimensionamentoNonApplicaMisureNulle) {
  ANTEP w(sup);
  w.show();
  w.resize(900, 600);
  const QRect g = w.VSPrinter->geometry();
  EXPECT_EQ(g.height(), 600 - 2 * g.top());
  EXPECT_EQ(g.width(), 900 - g.left() - g.top());
  w.VSPrinter->setGeometry(g);
  w.setMinimumSize(1, 1);
  w.resize(g.left() / 2, 10);
  EXPECT_EQ(w.VSPrinter->size(), g.size());
}

TEST_F(AnteprimaTest, BottoniDiStampa) {
  componi(sup, 3);
  {
    ANTEP w(sup);
    w.show();
    w.command1->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stampante.registro.pagine.size(), 3u);
    EXPECT_EQ(stampante.scelte.back(), nullptr);  // the default printer
  }
  {
    // Printer dialog cancelled: nothing printed, the preview stays.
    ANTEP::dialogo_stampante() = [](QPrinter&) { return false; };
    ANTEP w(sup);
    w.show();
    figlio<QSpinBox>(w, "Spin")->setValue(2);
    w.Command2->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.VSPrinter->pagina(), 2);
    EXPECT_EQ(stampante.registro.pagine.size(), 3u);
    // Confirmed: printed on the printer chosen.
    ANTEP::dialogo_stampante() = [](QPrinter&) { return true; };
    w.Command2->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stampante.registro.pagine.size(), 6u);
    EXPECT_NE(stampante.scelte.back(), nullptr);
  }
  {
    ANTEP w(sup);
    w.show();
    w.command3->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(stampante.registro.pagine.size(), 6u);
  }
  {
    // No printer set up: each print button says so, prints nothing and the
    // preview stays.
    test::MessaggiScriptati msg;
    stampa::imposta_fabbrica_stampante([](QPrinter*) { return std::unique_ptr<Destinazione>(); });
    bool dialogo = false;
    ANTEP::dialogo_stampante() = [&dialogo](QPrinter&) { return dialogo = true; };
    ANTEP w(sup);
    w.show();
    for (QPushButton* b : {w.command1, w.Command2}) {
      msg.mostrati.clear();
      b->click();
      EXPECT_TRUE(w.isVisible());
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, MESSAGGIO_NESSUNA_STAMPANTE);
    }
    EXPECT_FALSE(dialogo);
    EXPECT_FALSE(w.stampato());
    EXPECT_EQ(stampante.registro.pagine.size(), 6u);
    stampante.installa();
  }
}

// "S&tampante" with the dialog's "Stampa su file (PDF)" over an earlier
// file, on a full disk: the failure is told once, in the words of a failed
// write; the earlier file stays byte for byte with nothing beside it; the
// preview stays open and has printed nothing. Room freed, the same button
// writes the file and closes the preview as printed.
TEST_F(AnteprimaTest, StampaSuFilePdfSuUnDiscoPienoLoDiceELAnteprimaResta) {
  componi(sup, 3);
  QTemporaryDir dir;
  const QString percorso = dir.filePath(QStringLiteral("stampa.pdf"));
  {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("prima");
  }
  stampa::imposta_fabbrica_stampante({});
  stampa::imposta_stampante_di_sistema(
      {[](QPrinter* scelta) { return stampa::destinazione_stampante(scelta); }, [] { return true; }});
  struct Ripristina {
    ~Ripristina() { stampa::installa_stampante_di_sistema(); }
  } ripristina;
  ANTEP::dialogo_stampante() = [&percorso](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(percorso);
    return true;
  };
  test::MessaggiScriptati msg;
  ANTEP w(sup);
  w.show();
  for (const qint64 byte : {qint64(0), qint64(2000)}) {
    SCOPED_TRACE(byte);
    msg.mostrati.clear();
    {
      test::DiscoPieno pieno(byte, QStringLiteral("stampa.pdf"));
      w.Command2->click();
    }
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, testo_scrittura_fallita(percorso, GuastoScrittura::DiscoPieno));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.stampato());
    EXPECT_EQ(test::byte_del_file(percorso), QByteArray("prima"));
    EXPECT_EQ(test::nomi_nella_cartella(dir.path()), QStringList{QStringLiteral("stampa.pdf")});
  }
  msg.mostrati.clear();
  w.Command2->click();
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.stampato());
  EXPECT_TRUE(test::byte_del_file(percorso).startsWith("%PDF"));
  EXPECT_EQ(stampante.registro.pagine.size(), 0u);
}

TEST_F(AnteprimaTest, AnteprimaModaleDiUnDocumentoNonRegistrato) {
  componi(stampa::superficie_stampa(), 2);
  bool disabilitati = false;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    disabilitati = !w->command1->isEnabled() && !w->Command2->isEnabled();
    w->command3->click();
  });
  mostra_anteprima(false);
  EXPECT_TRUE(disabilitati);
  EXPECT_TRUE(stampante.registro.pagine.empty());
  // The next preview is a fresh window with both buttons on.
  bool abilitati = false;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    abilitati = w->command1->isEnabled() && w->Command2->isEnabled();
    w->reject();
  });
  mostra_anteprima();
  EXPECT_TRUE(abilitati);
}

// A report run through the shared surface from its opening to its close;
// what the close says of the printer.
bool report_completo(bool anteprima) {
  stampa::Superficie& s = stampa::superficie_stampa();
  stampa::avvia_report(s, anteprima, 0);
  for (int r = 1; r <= 130; ++r) {
    if (r == 61 || r == 121) s.nuova_pagina();
    s.stampa_riga(QStringLiteral("riga %1").arg(r));
  }
  return concludi_report();
}

// A printer that takes the job and fails at its `guasto`-th page.
struct StampanteGuasta : Destinazione {
  explicit StampanteGuasta(int guasto) : guasto(guasto) {}
  bool inizio(const Documento&) override { return true; }
  bool pagina(const Documento&, const Pagina&) override { return ++pagine < guasto; }
  bool fine() override { return true; }
  int guasto;
  int pagine = 0;
};

TEST_F(AnteprimaTest, ChiusuraDelReportDiceSeIlDocumentoEAndatoAllaStampante) {
  struct Caso {
    const char* nome;
    bool anteprima;
    const char* bottone;  // pressed in the preview
    bool stampante_guasta;
    bool stampato;
  } casi[] = {
      {"anteprima chiusa senza stampare", true, "command3", false, false},
      {"anteprima stampata", true, "command1", false, true},
      {"anteprima stampata sulla stampante scelta", true, "Command2", false, true},
      {"anteprima stampata con la stampante guasta", true, "command1", true, false},
      {"stampa diretta", false, nullptr, false, true},
      {"stampa diretta con la stampante guasta", false, nullptr, true, false},
  };
  ANTEP::dialogo_stampante() = [](QPrinter&) { return true; };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    if (c.stampante_guasta)
      stampa::imposta_fabbrica_stampante(
          [](QPrinter*) -> std::unique_ptr<Destinazione> { return std::make_unique<StampanteGuasta>(2); });
    else
      stampante.installa();
    int mostrate = 0;
    if (c.bottone)
      QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
        if (!w) return;
        ++mostrate;
        w->findChild<QPushButton*>(QLatin1String(c.bottone))->click();
        if (w->isVisible()) w->reject();
      });
    EXPECT_EQ(report_completo(c.anteprima), c.stampato);
    EXPECT_EQ(mostrate, c.bottone ? 1 : 0);
  }
}

// A job on a printer that is there and fails at its start, at a page or at
// its end: the close of the report answers false and says so once; with no
// printer at all, only that there is none.
struct StampanteCheFallisce : Destinazione {
  explicit StampanteCheFallisce(int dove) : dove(dove) {}
  bool inizio(const Documento&) override { return dove != 0; }
  bool pagina(const Documento&, const Pagina&) override { return dove != 1; }
  bool fine() override { return dove != 2; }
  int dove;  // 0 at the start, 1 at a page, 2 at the end, else never
};

TEST_F(AnteprimaTest, UnaStampaCheFallisceSuUnaStampantePresenteEDettaEDaFalso) {
  struct Caso {
    const char* nome;
    int dove;          // where the job fails; -1 no printer at all
    bool stampato;
    const QString* detto;  // the one message, or none
  } casi[] = {
      {"fallisce all'inizio", 0, false, &MESSAGGIO_STAMPA_NON_RIUSCITA},
      {"fallisce a una pagina", 1, false, &MESSAGGIO_STAMPA_NON_RIUSCITA},
      {"fallisce alla fine", 2, false, &MESSAGGIO_STAMPA_NON_RIUSCITA},
      {"nessuna stampante", -1, false, &MESSAGGIO_NESSUNA_STAMPANTE},
      {"va a buon fine", 3, true, nullptr},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    test::MessaggiScriptati msg;
    const int dove = c.dove;
    stampa::imposta_fabbrica_stampante([dove](QPrinter*) -> std::unique_ptr<Destinazione> {
      if (dove < 0) return nullptr;
      return std::make_unique<StampanteCheFallisce>(dove);
    });
    EXPECT_EQ(report_completo(false), c.stampato);
    ASSERT_EQ(msg.mostrati.size(), c.detto ? 1u : 0u);
    if (c.detto) {
      EXPECT_EQ(msg.mostrati[0].testo, *c.detto);
    }
  }
  stampante.installa();
}

TEST_F(AnteprimaTest, ChiusuraDelReportMostraLAnteprimaSoloSeScelta) {
  int mostrate = 0;
  QString pagine;
  bool clessidra = true;
  auto chiudi_alla_comparsa = [&] {
    QTimer::singleShot(0, [&] {
      auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
      if (!w) return;
      ++mostrate;
      pagine = w->findChild<QLabel*>(QStringLiteral("Label5"))->text();
      clessidra = QGuiApplication::overrideCursor() != nullptr;
      w->command3->click();
    });
  };
  chiudi_alla_comparsa();
  EXPECT_FALSE(report_completo(true));
  EXPECT_EQ(mostrate, 1);
  EXPECT_EQ(pagine, QLatin1String("1/3"));
  EXPECT_FALSE(clessidra);  // the pointer is back before the preview shows
  EXPECT_TRUE(stampante.registro.pagine.empty());

  // The next run does not choose the preview: no window, pages printed.
  chiudi_alla_comparsa();
  EXPECT_TRUE(report_completo(false));
  QApplication::processEvents();
  EXPECT_EQ(mostrate, 1);
  EXPECT_EQ(stampante.registro.pagine.size(), 3u);
  EXPECT_FALSE(stampa::superficie_stampa().in_anteprima());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AnteprimaTest, MillePagineSiVedonoSubito) {
  componi(sup, 1000);
  QElapsedTimer t;
  t.start();
  ANTEP w(sup);
  w.show();
  figlio<FrecceSpin>(w, "Spin3")->stepBy(1);
  EXPECT_EQ(w.VSPrinter->pagina(), 1000);
  EXPECT_EQ(figlio<QLabel>(w, "Label5")->text(), QLatin1String("1/1000"));
  EXPECT_LT(t.elapsed(), 2000);
}


// The preview that opens at the first page of a report and composes the rest
// behind it, as the program runs it.
class AnteprimaProgressivaTest : public AnteprimaTest {
 protected:
  void SetUp() override {
    AnteprimaTest::SetUp();
    anteprima_progressiva(true);
  }
  void TearDown() override {
    anteprima_progressiva(false);
    AnteprimaTest::TearDown();
  }
  // A report of `pagine` pages of 60 lines on the shared surface, held for
  // the preview; `dopo(p)` runs once page p is complete and the next one has
  // begun. Closed as the windows close their reports.
  static bool report(int pagine, const std::function<void(int)>& dopo) {
    stampa::Superficie& s = stampa::superficie_stampa();
    stampa::avvia_report(s, true, 0);
    for (int p = 1; p <= pagine; ++p) {
      if (p > 1) {
        s.nuova_pagina();
        dopo(p - 1);
      }
      for (int r = 1; r <= 60; ++r) s.stampa_riga(QStringLiteral("Pagina %1 riga %2").arg(p).arg(r));
    }
    return concludi_report();
  }
  // The preview windows on screen.
  static std::vector<ANTEP*> aperte() {
    std::vector<ANTEP*> v;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* a = qobject_cast<ANTEP*>(w); a && a->isVisible()) v.push_back(a);
    return v;
  }
  // Runs `f` on the modal preview once its document is complete (in the
  // preview's own loop; a turn of the events while the report is still
  // composed only tries again later).
  static void alla_fine(std::function<void(ANTEP&)> f, int ms = 0) {
    QTimer::singleShot(ms, [f] {
      auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
      if (w && !w->in_composizione())
        f(*w);
      else
        alla_fine(f, 5);
    });
  }
};

TEST_F(AnteprimaProgressivaTest, PrimaPaginaMostrataMentreIlRestoSiCompone) {
  QPointer<ANTEP> vista;
  bool risposto_durante = false;  // the events were answered while composing
  QTimer::singleShot(0, [&] { risposto_durante = stampa::superficie_stampa().documento_aperto(); });
  alla_fine([](ANTEP& w) { w.command3->click(); });
  std::vector<QString> conteggi;
  const bool stampato = report(5, [&](int chiuse) {
    const auto v = aperte();
    ASSERT_EQ(v.size(), 1u);
    if (chiuse == 1) vista = v[0];
    EXPECT_EQ(v[0], vista.data());  // one window for the whole document
    EXPECT_EQ(vista->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(vista->command1->isEnabled());
    EXPECT_FALSE(vista->Command2->isEnabled());
    conteggi.push_back(figlio<QLabel>(*vista, "Label5")->text());
    // A page not complete yet cannot be chosen.
    figlio<QSpinBox>(*vista, "Spin")->setValue(chiuse + 1);
    EXPECT_EQ(vista->VSPrinter->pagina(), chiuse);
    // "Last page" while composing: the last one complete now, the real last
    // one at the end.
    if (chiuse == 2) figlio<FrecceSpin>(*vista, "Spin3")->stepBy(1);
  });
  EXPECT_TRUE(risposto_durante);
  EXPECT_EQ(conteggi, (std::vector<QString>{"1/1", "1/2", "1/3", "1/4"}));
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_FALSE(stampato);
  EXPECT_TRUE(vista.isNull());  // the same window was shown to the end, then went
}

TEST_F(AnteprimaProgressivaTest, AllaFineLaStessaFinestraStampaTutto) {
  ANTEP* vista = nullptr;
  int pagina_vista = 0;
  QString conteggio;
  bool accesi = false;
  alla_fine([&](ANTEP& w) {
    pagina_vista = w.VSPrinter->pagina();
    conteggio = figlio<QLabel>(w, "Label5")->text();
    accesi = w.command1->isEnabled() && w.Command2->isEnabled();
    w.command1->click();
  });
  const bool stampato = report(5, [&](int chiuse) {
    if (chiuse == 1) vista = aperte().at(0);
    if (chiuse == 3) figlio<FrecceSpin>(*vista, "Spin3")->stepBy(1);
  });
  EXPECT_TRUE(stampato);
  EXPECT_TRUE(accesi);
  EXPECT_EQ(conteggio, QLatin1String("1/5"));
  EXPECT_EQ(pagina_vista, 5);  // the "last page" asked while composing
  EXPECT_EQ(stampante.registro.pagine.size(), 5u);
  EXPECT_TRUE(aperte().empty());
}

TEST_F(AnteprimaProgressivaTest, ChiusaPrimaDellaFineNonSiRiapreENonStampa) {
  int modali = 0;
  const bool stampato = report(4, [&](int chiuse) {
    if (chiuse == 1) aperte().at(0)->command3->click();
    EXPECT_TRUE(aperte().empty());
  });
  QTimer::singleShot(0, [&] { modali += QApplication::activeModalWidget() != nullptr; });
  QApplication::processEvents();
  EXPECT_FALSE(stampato);
  EXPECT_EQ(modali, 0);
  EXPECT_TRUE(stampante.registro.pagine.empty());
  EXPECT_EQ(stampa::superficie_stampa().numero_pagine(), 4);  // still held, whole
}

TEST_F(AnteprimaProgressivaTest, UnaFinestraLasciataNonServeIlDocumentoDopo) {
  // A document held for the preview and never shown (a report that gave up)
  // leaves its window; the next report's preview is its own.
  stampa::Superficie& s = stampa::superficie_stampa();
  s.anteprima(true);
  s.inizio_documento();
  s.stampa_riga(QStringLiteral("abbandonato"));
  s.nuova_pagina();
  s.stampa_riga(QStringLiteral("abbandonato"));
  s.fine_documento();
  QPointer<ANTEP> lasciata = aperte().at(0);
  QString conteggio;
  int mostrate = 0;
  QTimer::singleShot(0, [&] {
    auto* w = qobject_cast<ANTEP*>(QApplication::activeModalWidget());
    if (!w) return;
    ++mostrate;
    conteggio = figlio<QLabel>(*w, "Label5")->text();
    w->command3->click();
  });
  EXPECT_FALSE(report(1, [](int) {}));
  EXPECT_EQ(mostrate, 1);
  EXPECT_EQ(conteggio, QLatin1String("1/1"));
  EXPECT_TRUE(lasciata.isNull());
  EXPECT_TRUE(aperte().empty());
}

}  // namespace
}  // namespace tarvo
