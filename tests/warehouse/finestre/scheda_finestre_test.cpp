/*
 * Exercises the article list (ELMAG) and the article card (VISMAG) over two articles and four
 * movements written straight to the files. For the list the tests follow the chosen order and
 * price list from the window to dati2.dat and back at the next opening. For the card they follow a
 * code from its entry field to the labels, then the monthly statistics to the table, the chart and
 * the sheet. The table is filled only by command2_click, so a test that reads monthly figures must
 * call it after loading the article or changing the type.
 */
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>
#include <QValueAxis>
#include <cerrno>
#include <cmath>

#include "magazzino_prova.h"
#include "platform/base/file_intero.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "support/dal_desktop.h"
#include "platform/sheet/foglio_dati.h"
#include "printing/foglio.h"
#include "shell/registro_finestre.h"
#include "warehouse/articoli.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/finestre/elmag.h"
#include "warehouse/finestre/registra.h"
#include "warehouse/finestre/vismag.h"

namespace tarvo::test {
namespace {

// Twelve months with nothing in them, the series expected when no figures are to be drawn.
constexpr std::array<double, 12> ZERI{};

// The two articles sort in opposite ways: by code BULLONE comes first, by description "Vite" comes
// before "Zeta bullone". The order of the rows therefore tells which key is in use.
class FinestreScheda : public MagazzinoProva {
 protected:
  void SetUp() override {
    MagazzinoProva::SetUp();
    RecArticolo a;
    a.codice = "VITE";
    a.descrizione = "Vite";
    a.esistenza = 100;
    a.carico = 4;
    // 10 of value over 4 pieces loaded gives the average of 2,50 that the card shows.
    a.valore_carico = 10;
    a.listino[1] = 2;
    // Differs from list 1, so a price column of 7,50 proves that list 7 was read.
    a.listino[7] = 7.5;
    metti_articolo(a);
    // Starts from an empty record, so that no price or total of VITE passes to the second article.
    a = RecArticolo{};
    a.codice = "BULLONE";
    a.descrizione = "Zeta bullone";
    a.esistenza = 12;
    metti_articolo(a);
    // The movement file must be open while the records are written. They go in without posting, so
    // the article keeps the totals set above, such as a stock of 100.
    apri_movim_magazzino();
    movimento(1, "sc", "20260115", "VITE", 10, 100);
    // The code in lower case must not be counted for VITE: January has to read 10, not 510.
    movimento(2, "sc", "20260120", "vite", 500, 5000);
    movimento(3, "sc", "20260310", "VITE", 3, 1500);
    movimento(4, "ca", "20260210", "VITE", 8, 80);
    chiudi_movim_magazzino();
  }
  // The copy to the sheet opens a window that outlives the test's own. It is deleted here, before
  // the base fixture takes down what it set up.
  void TearDown() override {
    if (Foglio* f = finestra_foglio()) {
      f->setAttribute(Qt::WA_DeleteOnClose, false);
      delete f;
    }
    MagazzinoProva::TearDown();
  }
  static void movimento(int chiave, const QString& causale, const QString& data, const QString& codice, double q,
                        double v) {
    RecMovMagazzino m;
    m.causale = causale;
    m.data = data;
    m.codice_articolo = codice;
    m.quantita = q;
    m.valore = v;
    // Keys are padded with zeros to eight digits, so 1 becomes "00000001" and text order agrees
    // with number order.
    ASSERT_EQ(scrivi(han_mm, QString::number(chiave).rightJustified(8, '0'), m, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  static QStringList codici(QTreeWidget* l) {
    QStringList out;
    for (int i = 0; i < l->topLevelItemCount(); ++i) out << l->topLevelItem(i)->text(0);
    return out;
  }
  // Setting the text does not load the card by itself, so the load is called explicitly.
  static void carica(VISMAG& w, const QString& codice) {
    w.findChild<CampoArticolo*>("text1")->setText(codice);
    w.carica_articolo();
  }
  // The label must exist, since the result of findChild is used without a check.
  static QString testo(QWidget& w, const QString& nome) { return w.findChild<QLabel*>(nome)->text(); }
};

TEST_F(FinestreScheda, WindowsOpenWithTheirNamedControls) {
  registra_finestre_warehouse();
  EXPECT_TRUE(finestra_registrata("ELMAG"));
  EXPECT_TRUE(finestra_registrata("VISMAG"));
  ELMAG e;
  e.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(e.windowTitle(), "Articoli magazzino");
  for (const char* k : {"Option1", "Option2", "Label1", "Combo1", "command1", "ListView1"})
    EXPECT_TRUE(e.findChild<QWidget*>(k)) << k;
  VISMAG v;
  v.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_EQ(v.windowTitle(), "Scheda articolo del magazzino");
  for (const char* k : {"text1", "Label29", "TabPro1", "Label2", "Label26", "Label32", "Label53", "Label54", "Label56",
                        "Label64", "listino(1)", "listino(50)", "Picture1", "A1(1)", "B1(13)", "A2(7)", "B2(13)",
                        "Label66", "Label71", "Option1", "Option2", "command2", "Command5", "VtChart1", "Option3",
                        "option4"})
    EXPECT_TRUE(v.findChild<QWidget*>(k)) << k;
  auto* tab = v.findChild<QTabWidget*>("TabPro1");
  QStringList schede;
  for (int i = 0; i < tab->count(); ++i) schede << tab->tabText(i);
  EXPECT_EQ(schede, (QStringList{"Parametri", "Contabile", "Listini", "Statistiche", "Grafici", "Immagine"}));
  EXPECT_EQ(testo(v, "Label66"), "2026");
  EXPECT_EQ(testo(v, "Label71"), "2025");
}

// The list opened from the menu over a settings file it cannot read (its
// open failing with a disk error) tells it once, shows the starting values,
// and leaves the file as it was at the close, even when the disk reads again
// by then; beside it, a file read whole takes the new choice at the close.
TEST_F(FinestreScheda, ArticleListNeverSavesOverSettingsItCouldNotRead) {
  // Lifts the simulated fault however the test ends, including an ASSERT that returns early, so
  // that it cannot reach the next test.
  const auto pulizia = qScopeGuard([] { simula_guasto_sistema(ChiamataSistema::Apri, 0); });
  registra_finestre_warehouse();
  MDIForm1 principale;
  principale.show();
  const QString file = dir_dati + "dati2.dat";
  struct Caso {
    const char* nome;
    bool guasto;
    // What the file must hold after the close. The first line is the order and the second the
    // price list: "1" and "7" stand for Option1 and list 7.
    QByteArray dopo;
  } casi[] = {
      {"open failing", true, "1\r\n7\r\n"},
      {"control", false, "2\r\n3\r\n"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    {
      // The inner block closes the file, and so flushes it, before the window reads it.
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write("1\r\n7\r\n"), 6);
    }
    msg.mostrati.clear();
    if (c.guasto) simula_guasto_sistema(ChiamataSistema::Apri, EIO, "dati2.dat", 1, 0);
    QString errore;
    ASSERT_EQ(principale.finestre().mostra("ELMAG", false, errore), EsitoApertura::Mostrata) << errore.toStdString();
    // The disk works again from here on, so the close could write. The window has to remember that
    // its own reading failed.
    simula_guasto_sistema(ChiamataSistema::Apri, 0);
    // A QPointer turns null when its object is destroyed, which is how the check after the close
    // knows that the window deleted itself.
    QPointer<QWidget> w = principale.finestre().caricata("ELMAG");
    ASSERT_TRUE(w);
    lascia_correre();
    ASSERT_EQ(msg.mostrati.size(), c.guasto ? 1u : 0u);
    if (c.guasto) {
      EXPECT_TRUE(msg.mostrati[0].testo.contains(QDir::toNativeSeparators(file))) << msg.mostrati[0].testo.toStdString();
      EXPECT_TRUE(w->findChild<QRadioButton*>("Option2")->isChecked());
      EXPECT_EQ(w->findChild<QComboBox*>("Combo1")->currentText(), "1");
    } else {
      EXPECT_TRUE(w->findChild<QRadioButton*>("Option1")->isChecked());
      EXPECT_EQ(w->findChild<QComboBox*>("Combo1")->currentText(), "7");
    }
    clic_dal_desktop(w->findChild<QRadioButton*>("Option2"));
    EXPECT_TRUE(w->findChild<QRadioButton*>("Option2")->isChecked());
    // Index 2 is the third price list, hence the "3" expected in the second line of the control
    // case. In the failing case the same choice must be lost and the file left alone.
    w->findChild<QComboBox*>("Combo1")->setCurrentIndex(2);
    w->close();
    lascia_correre();
    EXPECT_FALSE(w);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), c.dopo);
    EXPECT_EQ(msg.mostrati.size(), c.guasto ? 1u : 0u);
  }
}

TEST_F(FinestreScheda, ArticleListRemembersOrderAndListAndSortsNumbers) {
  {
    ELMAG e;
    e.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(e.findChild<QRadioButton*>("Option2")->isChecked());
    EXPECT_EQ(e.findChild<QComboBox*>("Combo1")->currentText(), "1");
    // The starting order is by description, so VITE comes first.
    EXPECT_EQ(codici(e.lista()), (QStringList{"VITE", "BULLONE"}));
    EXPECT_EQ(e.lista()->topLevelItem(0)->text(4), "2,00");
    e.findChild<QRadioButton*>("Option1")->setChecked(true);
    e.findChild<QComboBox*>("Combo1")->setCurrentIndex(6);
    EXPECT_EQ(e.lista()->topLevelItem(0)->text(4), "2,00");  // only "&Aggiorna" refills
    // The close saves the choices. The second window, built after this one is gone, can only have
    // them from the settings.
    e.close();
  }
  ELMAG e;
  e.setAttribute(Qt::WA_DeleteOnClose, false);
  EXPECT_TRUE(e.findChild<QRadioButton*>("Option1")->isChecked());
  EXPECT_EQ(e.findChild<QComboBox*>("Combo1")->currentText(), "7");
  EXPECT_EQ(codici(e.lista()), (QStringList{"BULLONE", "VITE"}));
  EXPECT_EQ(e.lista()->topLevelItem(1)->text(4), "7,50");
  // "Esistenza": 12 before 100 by value.
  e.lista()->header()->sectionClicked(2);
  EXPECT_EQ(codici(e.lista()), (QStringList{"BULLONE", "VITE"}));
  // The rows were already in this order by code, so the first click on the stock column proves
  // little. Sorting by description reverses them, and the next click on the stock column must turn
  // them back.
  e.lista()->header()->sectionClicked(1);
  EXPECT_EQ(codici(e.lista()), (QStringList{"VITE", "BULLONE"}));
  e.lista()->header()->sectionClicked(2);
  EXPECT_EQ(codici(e.lista()), (QStringList{"BULLONE", "VITE"}));
  // The signal is sent for column 1, yet the clipboard must receive the article's code, which sits
  // in column 0.
  Q_EMIT e.lista()->itemClicked(e.lista()->topLevelItem(1), 1);
  EXPECT_EQ(QApplication::clipboard()->text(), "VITE");
}

TEST_F(FinestreScheda, CardLoadsSkipsAndRefusesUnknownCodes) {
  VISMAG w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* text1 = w.findChild<CampoArticolo*>("text1");
  w.carica_articolo();  // empty: nothing
  EXPECT_EQ(msg.beeps, 0);
  carica(w, "VITE");
  EXPECT_EQ(testo(w, "Label2"), "VITE");
  EXPECT_EQ(testo(w, "Label8"), "Vite");
  EXPECT_EQ(testo(w, "Label37"), "100,00");
  EXPECT_EQ(testo(w, "Label58"), "2,50");
  EXPECT_EQ(testo(w, "listino(7)"), "7,50");
  // A successful load empties the entry field. An unknown code does the opposite: it stays to be
  // corrected, with one beep, and the card keeps the previous article.
  EXPECT_TRUE(text1->text().isEmpty());
  carica(w, "NESSUNO");
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(text1->text(), "NESSUNO");
  EXPECT_EQ(testo(w, "Label2"), "VITE");
  text1->clear();
  // false steps back in code order and true steps forward. At the first article a step back stays
  // where it is.
  w.scorri(false);
  EXPECT_EQ(testo(w, "Label2"), "BULLONE");
  w.scorri(false);
  EXPECT_EQ(testo(w, "Label2"), "BULLONE");
  w.scorri(true);
  EXPECT_EQ(testo(w, "Label2"), "VITE");
}

TEST_F(FinestreScheda, StatisticsTableChartAndCopy) {
  VISMAG w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  // The chart is grabbed as an image later, so the window needs a real size although it is never
  // shown.
  w.resize(800, 600);
  carica(w, "VITE");
  w.command2_click();
  EXPECT_EQ(testo(w, "A1(1)"), "10");
  EXPECT_EQ(testo(w, "B1(1)"), "100,00");
  EXPECT_EQ(testo(w, "A1(3)"), "3");
  EXPECT_EQ(testo(w, "B1(3)"), "1.500,00");
  // Row 13 is the total: 10 + 3 pieces, and 100 + 1.500 of value. The load of February is left out
  // because sales are selected.
  EXPECT_EQ(testo(w, "A1(13)"), "13");
  EXPECT_EQ(testo(w, "B1(13)"), "1.600,00");
  EXPECT_EQ(testo(w, "A2(13)"), "");
  EXPECT_TRUE(w.findChild<QRadioButton*>("Option3")->isChecked());
  std::array<double, 12> attesi{};
  // The series count months from 0 and the controls from 1, so index 0 matches A1(1) and index 2
  // matches A1(3).
  attesi[0] = 10;
  attesi[2] = 3;
  EXPECT_EQ(w.punti(0), attesi);
  EXPECT_EQ(w.punti(1), ZERI);

  // The chart drawn offscreen is not blank, and not the empty chart.
  auto colori = [&] {
    const QImage img = w.grafico()->grab().toImage();
    QSet<QRgb> c;
    // Every second pixel each way is enough to count the distinct colours.
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2) c.insert(img.pixel(x, y));
    return std::make_pair(img, c.size());
  };
  const auto [pieno, n_pieno] = colori();
  EXPECT_GT(n_pieno, 3);
  // The axis writes Italian numbers: quantities in whole steps, values with
  // two decimals.
  QChart* grafico = w.grafico()->chart();
  EXPECT_TRUE(grafico->localizeNumbers());
  EXPECT_EQ(grafico->locale().decimalPoint(), QStringLiteral(","));
  auto* asse = qobject_cast<QValueAxis*>(grafico->axes(Qt::Vertical).value(0));
  ASSERT_NE(asse, nullptr);
  EXPECT_EQ(asse->labelFormat(), QStringLiteral("%.0f"));
  EXPECT_EQ(asse->tickType(), QValueAxis::TicksDynamic);
  EXPECT_GE(asse->tickInterval(), 1);
  EXPECT_EQ(asse->tickInterval(), std::floor(asse->tickInterval()));
  EXPECT_EQ(asse->min(), 0);
  // The axis ends at the highest month, the 10 pieces of January.
  EXPECT_EQ(asse->max(), 10);

  w.findChild<QRadioButton*>("option4")->click();
  // Values are drawn in thousands: 1.500 becomes 1.5 and 100 becomes 0.1.
  EXPECT_DOUBLE_EQ(w.punti(0)[2], 1.5);
  EXPECT_DOUBLE_EQ(w.punti(0)[0], 0.1);
  EXPECT_EQ(asse->labelFormat(), QStringLiteral("%.2f"));

  w.findChild<QRadioButton*>("Option2")->click();
  // Changing the type empties the table until command2_click runs again.
  EXPECT_EQ(testo(w, "A1(1)"), "");
  EXPECT_DOUBLE_EQ(w.punti(0)[2], 1.5);  // the chart keeps the sold figures
  w.command2_click();
  EXPECT_EQ(testo(w, "A1(2)"), "8");

  w.Command5_click();
  ASSERT_NE(finestra_foglio(), nullptr);
  const FoglioDati& f = finestra_foglio()->F1Book1();
  EXPECT_EQ(f.testo(1, 1), "Acquistato: VITE Vite");
  // Row 5 of the sheet is January, so February falls on row 6 and the total on row 17.
  EXPECT_EQ(f.testo(6, 2), "8");
  EXPECT_EQ(f.testo(17, 3), "80,00");

  carica(w, "BULLONE");
  EXPECT_EQ(testo(w, "A1(2)"), "");
  EXPECT_EQ(w.punti(0), ZERI);
  const auto [vuoto, n_vuoto] = colori();
  // Loading another article must also redraw the chart, not only reset its figures, so the two
  // images are compared.
  EXPECT_NE(vuoto, pieno);
}

TEST_F(FinestreScheda, PictureOnlyFromThePicturesFolder) {
  // QImage does not create folders when saving, so the pictures folder has to exist first.
  QDir().mkpath(cartella_immagini_articoli());
  QImage img(8, 8, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(cartella_immagini_articoli() + "/vite.png"));
  ASSERT_TRUE(img.save(dir_dati + "fuori.png"));
  RecArticolo a = leggi_articolo("VITE");
  VISMAG w;
  w.setAttribute(Qt::WA_DeleteOnClose, false);
  auto* pic = w.findChild<QLabel*>("Picture1");
  const struct {
    const char* nome;
    bool mostrata;
  } casi[] = {{"vite.png", true}, {"../fuori.png", false}, {"", false}, {"manca.png", false}};
  // One window serves all the cases, and the valid picture comes first: the later ones must also
  // clear what it left on the label.
  for (const auto& c : casi) {
    a.immagine = c.nome;
    metti_articolo(a);
    carica(w, "VITE");
    EXPECT_EQ(!pic->pixmap().isNull(), c.mostrata) << c.nome;
  }
  EXPECT_TRUE(msg.mostrati.empty());
}

}  // namespace
}  // namespace tarvo::test
