/*
 * Checks the graphic layout designer from the typed fields of its window to its stored records and
 * its drawn page. ProgettoGrafico holds the element and column tables: the tests fill them with
 * inserisci_elemento and inserisci_colonna, read them back, save them with registra and reload
 * them with carica_modulo2, or hand them to disegna_progetto and inspect the print steps.
 * Questions to the user get scripted answers, so rispondi has to queue an answer before the call
 * that asks. The picture tests write real image files and make system calls fail on purpose.
 */
#include "printing/documenti/progetto_grafico.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <cerrno>

#include "platform/base/file_intero.h"
#include "platform/print/superficie.h"
#include "printing/documenti/grafico.h"
#include "printing/documenti/ambiente_stampa.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// A measure keeps one decimal and at least two integer digits, and grows when the number needs
// more: 3.5 gives 03.5cm, 0.05 rounds up to 00.1cm, 120 gives 120.0cm.
TEST(MisureProgetto, MeasureTextsAndTypedNumbers) {
  struct Misura {
    double valore;
    const char* unita;
    const char* testo;
  } misure[] = {{3.5, "cm", "03.5cm"}, {0.5, "mm", "00.5mm"}, {12.34, "cm", "12.3cm"},
                {0.05, "cm", "00.1cm"}, {0, "cm", "00.0cm"},  {120, "cm", "120.0cm"}};
  for (const Misura& m : misure) EXPECT_EQ(testo_misura(m.valore, m.unita), QLatin1String(m.testo)) << m.testo;

  struct Numero {
    const char* testo;
    double valore;
    // A half goes to the even neighbour: 3,5 gives 4 but 2,5 gives 2, so plain rounding up of
    // halves would fail here. Comma and point both separate decimals, and text that is no number
    // reads as 0.
    int intero;
  } numeri[] = {{"3,5", 3.5, 4}, {"2,5", 2.5, 2}, {"3.5", 3.5, 4}, {"", 0, 0}, {"abc", 0, 0}, {" 7 ", 7, 7}};
  for (const Numero& n : numeri) {
    EXPECT_DOUBLE_EQ(numero_campo(QLatin1String(n.testo)), n.valore) << n.testo;
    EXPECT_EQ(intero_campo(QLatin1String(n.testo)), n.intero) << n.testo;
  }
  EXPECT_EQ(testo_campo(3.5), QStringLiteral("3,5"));
  EXPECT_EQ(testo_campo(0), QStringLiteral("0"));
}

TEST(MisureProgetto, RowsAndColumnsOfTheBodyTableStayInTheirBounds) {
  struct Caso {
    const char* testo;
    // Each Correzione pairs the value kept with whether a beep sounds. Typing 45 is fine for rows
    // but becomes 30 with a beep for columns, while 0 and -2 become 1 with a beep for both.
    Correzione righe, colonne;
  } casi[] = {{"0", {1, true}, {1, true}},   {"45", {45, false}, {30, true}}, {"3", {3, false}, {3, false}},
              {"-2", {1, true}, {1, true}},  {"30", {30, false}, {30, false}}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.testo);
    const Correzione r = correggi_righe(QLatin1String(c.testo)), k = correggi_colonne(QLatin1String(c.testo));
    EXPECT_EQ(r.valore, c.righe.valore);
    EXPECT_EQ(r.beep, c.righe.beep);
    EXPECT_EQ(k.valore, c.colonne.valore);
    EXPECT_EQ(k.beep, c.colonne.beep);
  }
}

TEST(ListaCodici, EveryLabelledCodeWithItsGraphicLength) {
  const QStringList voci = voci_codici_grafici();
  ASSERT_EQ(voci.size(), 139);
  EXPECT_TRUE(voci.first().endsWith(QStringLiteral("(40)   [001]"))) << voci.first().toStdString();
  EXPECT_EQ(voci.first().size(), 60);
  EXPECT_EQ(codice_della_voce(voci.first()), QStringLiteral("[001]"));
  EXPECT_EQ(codice_della_voce(voci.last()), QStringLiteral("[221]"));
  // The strict comparison rules out duplicates as well as wrong order. Text order equals numeric
  // order because the codes have three digits.
  for (int i = 1; i < voci.size(); ++i) EXPECT_LT(codice_della_voce(voci[i - 1]), codice_della_voce(voci[i]));

  ProgettoGrafico p;
  // Registering an entry takes the length from its parentheses: the first one ends in (40)
  // [001], so code 1 gets length 40. Codes without a length, 301 and -1 included, answer 0.
  for (const QString& v : voci) p.registra_voce_codice(v);
  EXPECT_EQ(p.lunghezza_codice(1), 40);
  EXPECT_EQ(p.lunghezza_codice(5), 0) << "a code no entry names";
  EXPECT_EQ(p.lunghezza_codice(301), 0);
  EXPECT_EQ(p.lunghezza_codice(-1), 0);
}

// A box with more fields filled than it may keep: free text beside a code, a line point and a
// thickness. The tests can then see these dropped on storing. With contenuto 1 the code counts,
// with 2 the free text; tipo stays at its default, which is stored as SLOT_CAMPO.
CampiElemento riquadro_prova() {
  CampiElemento c;
  c.x = QStringLiteral("1,5");
  c.y = QStringLiteral("2");
  c.larghezza = QStringLiteral("6");
  c.altezza = QStringLiteral("0,8");
  c.carattere = QStringLiteral("Arial");
  c.dimensione = QStringLiteral("12");
  c.grassetto = true;
  c.corsivo = true;
  c.colore = 255;
  c.colore_bordo = 0x00FF00;
  c.colore_sfondo = 0xFFFFFF;
  c.bordi = QStringLiteral("Tutti");
  c.allineamento = QStringLiteral("Centro");
  c.contenuto = 1;
  c.codice = QStringLiteral("[001]");
  c.testo = QStringLiteral("resto di prima");
  c.x1 = QStringLiteral("9");
  c.spessore = QStringLiteral("0,5");
  return c;
}

TEST(ElementiProgetto, AnElementStoredIsShownBackAndANewOneInheritsTheLastLook) {
  ProgettoGrafico p;
  CampiElemento c = riquadro_prova();
  c.con_immagine = false;
  c.file_immagine = QStringLiteral("logo.bmp");
  // The result is the slot to edit next, 4 after 3. The fields are passed by reference and changed
  // by the call, so a test that stores several boxes fills them anew each time.
  EXPECT_EQ(p.inserisci_elemento(3, c), 4);
  const RecModulo2Campo& e = p.elemento(3);
  EXPECT_EQ(e.tipo, SLOT_CAMPO);
  EXPECT_DOUBLE_EQ(e.x, 1.5);
  EXPECT_DOUBLE_EQ(e.altezza, 0.8);
  EXPECT_EQ(e.codice_campo, QStringLiteral("[001]"));
  EXPECT_EQ(e.testo, QString()) << "a code box keeps no free text";
  EXPECT_EQ(e.file_immagine, QString()) << "no picture unless ticked";
  EXPECT_EQ(e.linea_x1, 0) << "a box has no line points";
  EXPECT_EQ(e.spessore, 0);
  EXPECT_EQ(c.x, QStringLiteral("0")) << "the fields are cleared after storing";
  EXPECT_EQ(c.altezza, QStringLiteral("0,8")) << "the height is kept";

  CampiElemento vista;
  p.mostra_elemento(3, vista);
  EXPECT_EQ(vista.x, QStringLiteral("1,5"));
  EXPECT_EQ(vista.y, QStringLiteral("2"));
  EXPECT_EQ(vista.colore, 255u);
  EXPECT_TRUE(vista.grassetto && vista.corsivo && !vista.sottolineato);
  EXPECT_EQ(vista.codice, QStringLiteral("[001]"));

  // A free slot shown after it starts with slot 3's look, without its place.
  p.mostra_elemento(4, vista);
  // The same vista is passed again with slot 3's values in it, so these zeros must be written by
  // mostra_elemento and are not the defaults of a fresh object.
  EXPECT_EQ(vista.x, QStringLiteral("0"));
  EXPECT_EQ(vista.larghezza, QStringLiteral("0"));
  EXPECT_EQ(vista.altezza, QStringLiteral("0,8"));
  EXPECT_EQ(vista.carattere, QStringLiteral("Arial"));
  EXPECT_EQ(vista.bordi, QStringLiteral("Tutti"));
  EXPECT_EQ(vista.codice, QStringLiteral("[001]"));

  // A line keeps its points and thickness; storing slot 999 stays on 999.
  CampiElemento linea = riquadro_prova();
  linea.tipo = SLOT_LINEA;
  linea.sezione = 2;
  linea.x1 = QStringLiteral("1");
  linea.x2 = QStringLiteral("19");
  linea.y1 = linea.y2 = QStringLiteral("25,5");
  linea.colore_linea = 0x0000FF;
  EXPECT_EQ(p.inserisci_elemento(999, linea), 999);
  p.mostra_elemento(999, vista);
  EXPECT_EQ(vista.tipo, SLOT_LINEA);
  EXPECT_EQ(vista.sezione, 2);
  EXPECT_EQ(vista.x2, QStringLiteral("19"));
  EXPECT_EQ(vista.y1, QStringLiteral("25,5"));
  EXPECT_EQ(vista.spessore, QStringLiteral("0,5"));
  EXPECT_EQ(vista.colore_linea, 0x0000FFu);

  // Free text in place of a code.
  CampiElemento libero = riquadro_prova();
  libero.contenuto = 2;
  libero.testo = QStringLiteral("Spett.le");
  p.inserisci_elemento(5, libero);
  EXPECT_EQ(p.elemento(5).codice_campo, QString());
  EXPECT_EQ(p.elemento(5).testo, QStringLiteral("Spett.le"));
}

// Column 2 is filled with both a code and a text, and contenuto 2 keeps the text alone. Column 3
// was not stored, so showing it resets width and text while the font already in vista remains.
TEST(ElementiProgetto, ColumnsShowWhatWasStoredAndUndefinedOnesOnlyClearWidthAndText) {
  ProgettoGrafico p;
  CampiColonna c;
  c.larghezza = QStringLiteral("8,5");
  c.carattere = QStringLiteral("Arial");
  c.dimensione = QStringLiteral("9");
  c.allineamento = QStringLiteral("Destra");
  c.contenuto = 2;
  c.testo = QStringLiteral("pz");
  c.codice = QStringLiteral("[048]");
  p.inserisci_colonna(2, c);
  EXPECT_EQ(p.colonna(2).codice_campo, QString());
  CampiColonna vista;
  p.mostra_colonna(2, vista);
  EXPECT_EQ(vista.larghezza, QStringLiteral("8,5"));
  EXPECT_EQ(vista.contenuto, 2);
  EXPECT_EQ(vista.testo, QStringLiteral("pz"));
  p.mostra_colonna(3, vista);
  EXPECT_EQ(vista.larghezza, QStringLiteral("0"));
  EXPECT_EQ(vista.testo, QString());
  EXPECT_EQ(vista.carattere, QStringLiteral("Arial")) << "the rest stays";
}

class EliminaElementi : public ::testing::Test {
 protected:
  void segna(int n) {
    CampiElemento c = riquadro_prova();
    p.inserisci_elemento(n, c);
  }
  ProgettoGrafico p;
  MessaggiScriptati msg;
};

TEST_F(EliminaElementi, OnlyAnExplicitYesDeletesAndTheSpinSkipsDeletedSlots) {
  for (int n : {1, 2, 3, 4, 5, 6}) segna(n);
  msg.rispondi(RISPOSTA_NO);
  // A result of 0 means nothing was deleted; otherwise the next slot is returned, here 6 after 5.
  // Closing the question counts as a refusal, just as answering no does.
  EXPECT_EQ(p.elimina_elemento(5), 0);
  msg.rispondi(RISPOSTA_CHIUSO);
  EXPECT_EQ(p.elimina_elemento(5), 0);
  EXPECT_EQ(p.elemento(5).tipo, SLOT_CAMPO);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(p.elimina_elemento(5), 6);
  EXPECT_EQ(p.elemento(5).tipo, SLOT_CANCELLATO);
  ASSERT_EQ(msg.mostrati.size(), 3u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Eliminare il campo 5 ?"));
  EXPECT_EQ(msg.mostrati[0].stile, 292);

  // The first argument is the slot the spin has just reached, the second its direction. Slot 5 is
  // deleted, so the step goes on the same way: down to 4, or up to 6.
  EXPECT_EQ(p.passo_elemento(5, -1), 4) << "spinning down from 6";
  EXPECT_EQ(p.passo_elemento(5, 1), 6);
  for (int n : {1, 2}) {
    msg.rispondi(RISPOSTA_SI);
    p.elimina_elemento(n);
  }
  EXPECT_EQ(p.passo_elemento(2, -1), 3) << "slot 1 deleted too: up to the first live slot";
  msg.rispondi(RISPOSTA_SI);
  // At the last slot there is no following one, so deletion returns 999 itself. The upward step
  // from there turns back to 998, which was not stored: free slots are valid stops and deleted
  // ones are skipped.
  EXPECT_EQ(p.elimina_elemento(999), 999);
  EXPECT_EQ(p.passo_elemento(999, 1), 998) << "never past 999";
  CampiElemento c = riquadro_prova();
  p.inserisci_elemento(5, c);
  EXPECT_EQ(p.elemento(5).tipo, SLOT_CAMPO) << "storing brings a deleted slot back";
}

class ProgettoArchiviato : public ArchiviStampa {
 protected:
  static CampiTestata testata(int colonne) {
    CampiTestata t;
    t.righe = QStringLiteral("12");
    t.colonne = QString::number(colonne);
    t.x = QStringLiteral("1");
    t.y = QStringLiteral("8,5");
    t.bordi = QStringLiteral("Righe");
    t.colore_bordi = 0x808080;
    return t;
  }
  static QStringList chiavi_globali(const char* suffisso) {
    vmx::Handle h = 0;
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns a list.
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(QLatin1String(suffisso), vmx::Ambito::Comune), 0, 3, h, QString()),
              vmx::OK);
    const QStringList out = chiavi(h);
    vmx::VmxClose(h);
    return out;
  }
  ProgettoGrafico p;
};

TEST_F(ProgettoArchiviato, SavedLayoutLoadsBackRenumberedWithEveryColumnUpToTheCount) {
  // Slot 4 stays free and slot 3 is deleted below, so 1, 2 and 5 are left to be saved as 1, 2 and
  // 3. Setting x to the slot number shows after loading which element moved where.
  for (int n : {1, 2, 3, 5}) {
    CampiElemento c = riquadro_prova();
    c.x = QString::number(n);
    p.inserisci_elemento(n, c);
  }
  msg.rispondi(RISPOSTA_SI);
  p.elimina_elemento(3);
  CampiColonna k;
  k.larghezza = QStringLiteral("4");
  k.codice = QStringLiteral("[048]");
  // Column 1 alone is defined, yet the header saved below counts three columns, so records for
  // columns 2 and 3 are expected too, with width 0.
  p.inserisci_colonna(1, k);

  bool nuovo = false;
  ASSERT_EQ(p.registra(QStringLiteral("  Fattura  "), testata(3), nuovo), EsitoModulo2::Registrato);
  EXPECT_TRUE(nuovo);
  EXPECT_EQ(p.elemento(1).tipo, SLOT_LIBERO) << "the tables are cleared after a save";
  EXPECT_EQ(elenca_moduli2(), QStringList{QStringLiteral("Fattura")});
  // A key is the number followed by the trimmed layout name, with three digits for elements and
  // two for columns.
  EXPECT_EQ(chiavi_globali("modulo2c"), (QStringList{"001Fattura", "002Fattura", "003Fattura"}));
  EXPECT_EQ(chiavi_globali("modulo2r"), (QStringList{"01Fattura", "02Fattura", "03Fattura"}));

  RecModulo2 t;
  ASSERT_TRUE(p.carica_modulo2(QStringLiteral(" Fattura "), t));
  EXPECT_EQ(t.righe, 12);
  EXPECT_EQ(t.colonne, 3);
  EXPECT_DOUBLE_EQ(t.tabella_y, 8.5);
  EXPECT_EQ(t.bordi_tabella, QStringLiteral("Righe"));
  EXPECT_EQ(t.colore_bordi_tabella, double(0x808080));
  EXPECT_DOUBLE_EQ(p.elemento(3).x, 5) << "slot 5 became element 3";
  EXPECT_EQ(p.elemento(4).tipo, SLOT_LIBERO);
  EXPECT_EQ(p.colonna(1).codice_campo, QStringLiteral("[048]"));
  EXPECT_EQ(p.colonna(2).larghezza, 0);

  // Loading a name that has no header changes nothing.
  EXPECT_FALSE(p.carica_modulo2(QStringLiteral("Nessuno"), t));
  EXPECT_FALSE(p.carica_modulo2(QStringLiteral("   "), t));
  EXPECT_DOUBLE_EQ(p.elemento(3).x, 5);
}

TEST_F(ProgettoArchiviato, OverwriteAndDeleteNeedAnExplicitYes) {
  CampiElemento c = riquadro_prova();
  p.inserisci_elemento(1, c);
  bool nuovo = false;
  ASSERT_EQ(p.registra(QStringLiteral("Bolla"), testata(1), nuovo), EsitoModulo2::Registrato);
  // The first save cleared the tables, so the drawing is made again, now with four elements
  // against the one stored. The number of keys then tells whether the overwrite took place.
  for (int n = 1; n <= 4; ++n) {
    c = riquadro_prova();
    p.inserisci_elemento(n, c);
  }
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(p.registra(QStringLiteral("Bolla"), testata(1), nuovo), EsitoModulo2::Rinunciato);
  EXPECT_EQ(p.elemento(4).tipo, SLOT_CAMPO) << "the drawing is kept";
  EXPECT_EQ(chiavi_globali("modulo2c"), QStringList{QStringLiteral("001Bolla")});
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(p.registra(QStringLiteral("Bolla"), testata(1), nuovo), EsitoModulo2::Registrato);
  EXPECT_FALSE(nuovo);
  EXPECT_EQ(chiavi_globali("modulo2c").size(), 4);

  RecModulo2 t;
  ASSERT_TRUE(p.carica_modulo2(QStringLiteral("Bolla"), t));
  // Deletion asks twice, and a no to the second question is enough to keep both the stored layout
  // and the drawing.
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_NO);
  EXPECT_EQ(p.cancella(QStringLiteral("Bolla")), EsitoModulo2::Rinunciato);
  EXPECT_EQ(p.elemento(1).tipo, SLOT_CAMPO) << "a refused deletion keeps the drawing";
  EXPECT_EQ(elenca_moduli2(), QStringList{QStringLiteral("Bolla")});
  msg.rispondi(RISPOSTA_SI);
  msg.rispondi(RISPOSTA_SI);
  EXPECT_EQ(p.cancella(QStringLiteral(" Bolla")), EsitoModulo2::Registrato);
  EXPECT_EQ(p.elemento(1).tipo, SLOT_LIBERO);
  EXPECT_EQ(elenca_moduli2(), QStringList{});
  EXPECT_TRUE(chiavi_globali("modulo2c").isEmpty());
}

TEST_F(ProgettoArchiviato, ElementsAfterAGapInTheFileAreNotLost) {
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("modulo2"), vmx::Ambito::Comune), 0, 3, h, QString()),
            vmx::OK);
  RecModulo2 t;
  // The header is needed because carica_modulo2 loads nothing for a name without one.
  t.righe = t.colonne = 1;
  metti(h, QStringLiteral("Vecchio"), t);
  vmx::VmxClose(h);
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("modulo2c"), vmx::Ambito::Comune), 0, 3, h, QString()),
            vmx::OK);
  // These records are written straight to the archive because registra renumbers the elements and
  // could not leave number 2 missing. Loading puts each record in the slot of its own number, so
  // element 3 stays in slot 3 and slot 2 stays free.
  for (int n : {1, 3}) {
    RecModulo2Campo e;
    e.numero = int16_t(n);
    e.tipo = 1;
    e.x = n;
    metti(h, QStringLiteral("00%1Vecchio").arg(n), e);
  }
  vmx::VmxClose(h);
  ASSERT_TRUE(p.carica_modulo2(QStringLiteral("Vecchio"), t));
  EXPECT_EQ(p.elemento(1).tipo, SLOT_CAMPO);
  EXPECT_EQ(p.elemento(2).tipo, SLOT_LIBERO);
  EXPECT_DOUBLE_EQ(p.elemento(3).x, 3);
}

TEST(ProgettoSenzaArchivi, MissingLayoutFilesAreCreatedWhenFirstNeeded) {
  CartellaDati dir;
  MessaggiScriptati msg;
  // A plain TEST without the archive fixture: listing and saving have to cope with layout files
  // that do not exist yet, and the save has to work without a beep.
  EXPECT_EQ(elenca_moduli2(), QStringList{});
  EXPECT_TRUE(msg.mostrati.empty()) << "no error for files that were simply not there yet";
  ProgettoGrafico p;
  CampiElemento c = riquadro_prova();
  p.inserisci_elemento(1, c);
  bool nuovo = false;
  EXPECT_EQ(p.registra(QStringLiteral("Primo"), CampiTestata{}, nuovo), EsitoModulo2::Registrato);
  EXPECT_EQ(elenca_moduli2(), QStringList{QStringLiteral("Primo")});
  EXPECT_EQ(msg.beeps, 0);
  vmx::chiudi_tutto();
}

// The drawing of the designer's preview: the steps of its one page.
class DisegnoProgettoTest : public ::testing::Test {
 protected:
  // Without the registered lengths every code would have length 0, and the Riempi variant would
  // draw no asterisks for it.
  void SetUp() override {
    for (const QString& v : voci_codici_grafici()) p.registra_voce_codice(v);
  }
  std::vector<stampa::Passo> passi(VarianteDisegno v, const CampiTestata& t = CampiTestata{}) {
    // A test may call this twice on the same vs. Finding one page each time shows that drawing
    // starts a new document instead of adding to the previous one.
    disegna_progetto(vs, p, t, v);
    EXPECT_EQ(vs.numero_pagine(), 1);
    EXPECT_FALSE(vs.documento_aperto());
    std::vector<stampa::Passo> appoggio;
    return stampa::passi_pagina(vs.documento().pagine.front(), appoggio);
  }
  static QStringList testi(const std::vector<stampa::Passo>& passi) {
    QStringList t;
    for (const stampa::Passo& s : passi)
      if (s.tipo == stampa::TipoPasso::Testo) t << s.testo;
    return t;
  }
  static std::vector<QRectF> sfondi(const std::vector<stampa::Passo>& passi) {
    std::vector<QRectF> r;
    for (const stampa::Passo& s : passi)
      if (s.tipo == stampa::TipoPasso::Riquadro) r.push_back(s.area);
    return r;
  }
  // Content that begins with a bracket is stored as a code, the rest as free text. The slot number
  // is also the y position in centimetres, so slot 7 lies at 70 mm.
  void riquadro(int n, const QString& contenuto, double altezza = 1) {
    CampiElemento c = riquadro_prova();
    c.x = QStringLiteral("3,46");
    c.y = QString::number(n);
    c.altezza = testo_campo(altezza);
    c.contenuto = contenuto.startsWith(QLatin1Char('[')) ? 1 : 2;
    (c.contenuto == 1 ? c.codice : c.testo) = contenuto;
    p.inserisci_elemento(n, c);
  }
  CartellaDati dir;
  MessaggiScriptati msg;
  ProgettoGrafico p;
  stampa::Superficie vs;
};

TEST_F(DisegnoProgettoTest, AnEmptyLayoutStillShowsTheBodyTable) {
  CampiTestata t;
  t.righe = QStringLiteral("3");
  t.colonne = QStringLiteral("2");
  t.x = QStringLiteral("1");
  t.y = QStringLiteral("5");
  t.bordi = QStringLiteral("Tutti");
  const auto s = passi(VarianteDisegno::Riempi, t);
  const auto celle = sfondi(s);
  // Three rows by two columns give six cells. No column was stored, so both have width 0 and the
  // second starts where the first does, at 10 mm; 1 cm and 5 cm in the header become 10 and 50 mm.
  ASSERT_EQ(celle.size(), 6u);
  for (const QRectF& r : celle) {
    EXPECT_DOUBLE_EQ(r.left(), 10);
    EXPECT_EQ(r.width(), 0) << "columns of width 00.0cm";
  }
  EXPECT_DOUBLE_EQ(celle.front().top(), 50);
  EXPECT_TRUE(testi(s).isEmpty());
}

TEST_F(DisegnoProgettoTest, CodesOrPlaceholdersInBoxesAndColumns) {
  riquadro(1, QStringLiteral("[001]"));
  riquadro(2, QStringLiteral("Spett.le"));
  riquadro(4, QStringLiteral("[005]"));  // no list entry: length 0
  msg.rispondi(RISPOSTA_SI);
  p.elimina_elemento(2);
  CampiColonna k;
  k.larghezza = QStringLiteral("3");
  k.codice = QStringLiteral("[010]");
  p.inserisci_colonna(1, k);
  k.contenuto = 2;
  k.testo = QStringLiteral("pz");
  p.inserisci_colonna(2, k);
  CampiTestata t;
  t.righe = QStringLiteral("2");
  t.colonne = QStringLiteral("2");

  // The Codici variant shows a code as it is written, even [005], which has no length. Riempi
  // replaces it with as many asterisks as its length, so [005] yields no text step there.
  EXPECT_EQ(testi(passi(VarianteDisegno::Codici, t)),
            (QStringList{"[001]", "[005]", "[010]", "pz"}))
      << "deleted slot 2 left out; column texts in row 1 only";
  const QString stelle(p.lunghezza_codice(1), QLatin1Char('*'));
  const QString pagina(p.lunghezza_codice(10), QLatin1Char('*'));
  EXPECT_EQ(stelle.size(), 40);
  // The expected order runs down all rows of one column before the next column starts.
  EXPECT_EQ(testi(passi(VarianteDisegno::Riempi, t)), (QStringList{stelle, pagina, pagina, "pz", "pz"}))
      << "every row of a column; an unknown code gives nothing";
}

TEST_F(DisegnoProgettoTest, BoxesFallOnTenthsAndLinesComeLast) {
  riquadro(1, QStringLiteral("A"), 0);
  riquadro(2, QStringLiteral("B"), 1.24);
  CampiElemento linea = riquadro_prova();
  linea.tipo = SLOT_LINEA;
  linea.x1 = QStringLiteral("1");
  linea.x2 = QStringLiteral("2");
  linea.y1 = linea.y2 = QStringLiteral("3,04");
  linea.spessore = QStringLiteral("0,25");
  p.inserisci_elemento(3, linea);
  // Slots 4 to 6 stay free, so drawing has to look past the first free slot to find this box.
  riquadro(7, QStringLiteral("C"));
  CampiTestata t;
  t.righe = QStringLiteral("0");
  const auto s = passi(VarianteDisegno::Codici, t);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s.back().tipo, stampa::TipoPasso::Linea);
  EXPECT_DOUBLE_EQ(s.back().area.top(), 30) << "3.04 cm passes as 03.0cm";
  EXPECT_DOUBLE_EQ(s.back().spessore_mm, 0.3) << "0.25 mm passes as 00.3mm";
  std::vector<QRectF> testo;
  for (const stampa::Passo& x : s)
    if (x.tipo == stampa::TipoPasso::Testo) testo.push_back(x.area);
  ASSERT_EQ(testo.size(), 3u);
  // The position is rounded in centimetres before it becomes millimetres: 3.46 cm gives 3.5 cm,
  // that is 35 mm, and the inset is added after that. In the same way a height of 1.24 cm gives 12
  // mm.
  EXPECT_DOUBLE_EQ(testo[0].left(), 35 + 0.7) << "3.46 cm passes as 03.5cm; the text stands 0,7 mm inside";
  EXPECT_NEAR(testo[0].height(), altezza_riga_grafica_mm(12), 1e-9) << "no height: the font's line";
  EXPECT_DOUBLE_EQ(testo[1].height(), 12);
  EXPECT_DOUBLE_EQ(testo[2].top(), 70) << "slots after a free one are drawn";
}

TEST_F(DisegnoProgettoTest, AMissingPictureIsLeftOutSilently) {
  const QString cartella = dir_dati + QStringLiteral("ImmaginiModuli");
  ASSERT_TRUE(QDir().mkpath(cartella));
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(cartella + QStringLiteral("/logo.bmp")));
  // The content is a valid bitmap and only the name ends differently, so the list below has to
  // choose by file name.
  ASSERT_TRUE(logo.save(cartella + QStringLiteral("/altro.txt"), "BMP"));
  EXPECT_EQ(elenco_immagini_moduli(), QStringList{QStringLiteral("logo.bmp")});
  int n = 1;
  // Of the three names one has a file in the pictures folder. The last one points outside that
  // folder, where this test writes no picture.
  for (const char* file : {"logo.bmp", "manca.bmp", "../logo.bmp"}) {
    CampiElemento c = riquadro_prova();
    c.con_immagine = true;
    c.file_immagine = QLatin1String(file);
    p.inserisci_elemento(n++, c);
  }
  int immagini = 0;
  for (const stampa::Passo& s : passi(VarianteDisegno::Codici))
    immagini += s.tipo == stampa::TipoPasso::Immagine;
  EXPECT_EQ(immagini, 1);
  EXPECT_TRUE(msg.mostrati.empty());
}

// The layouts' pictures: a folder that could not be checked or listed is
// told and offers none; a picture that could not be checked is printed
// without, and told as not checked, never as missing.
TEST_F(DisegnoProgettoTest, PicturesNotCheckedAreToldNeverTakenForMissing) {
  // A failing ASSERT leaves the test at once, and the simulated faults would then stay on for
  // later tests. The guard switches both off on every way out.
  const auto pulizia = qScopeGuard([] {
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    simula_guasto_sistema(ChiamataSistema::Elenca, 0);
  });
  const QString cartella = dir_dati + QStringLiteral("ImmaginiModuli");
  // The folder does not exist yet. This ordinary absence gives an empty list without a message,
  // unlike the failed checks below.
  EXPECT_TRUE(elenco_immagini_moduli().isEmpty());
  EXPECT_TRUE(msg.mostrati.empty());
  ASSERT_TRUE(QDir().mkpath(cartella));
  QImage logo(20, 10, QImage::Format_RGB32);
  logo.fill(Qt::red);
  ASSERT_TRUE(logo.save(cartella + QStringLiteral("/logo.bmp")));
  ASSERT_TRUE(logo.save(cartella + QStringLiteral("/Alfa.jpg")));
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    QStringList attese;
    QString messaggio;
  } casi[] = {
      {"folder check failing", ChiamataSistema::Controlla, {}, testo_controllo_fallito(cartella)},
      {"listing failing", ChiamataSistema::Elenca, {}, testo_elenco_fallito(cartella)},
      {"control", ChiamataSistema::Elenca, {QStringLiteral("Alfa.jpg"), QStringLiteral("logo.bmp")}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    // The control case has no message and sets no fault. It shows that the same folder does list
    // both pictures, so the empty lists come from the fault alone.
    if (!c.messaggio.isEmpty()) simula_guasto_sistema(c.chiamata, EIO, QStringLiteral("ImmaginiModuli"), 1, 0);
    EXPECT_EQ(elenco_immagini_moduli(), c.attese);
    simula_guasto_sistema(c.chiamata, 0);
    ASSERT_EQ(msg.mostrati.size(), c.messaggio.isEmpty() ? 0u : 1u);
    if (!c.messaggio.isEmpty()) {
      EXPECT_EQ(msg.mostrati[0].testo, c.messaggio);
    }
  }

  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "picture check failing" : "control");
    msg.mostrati.clear();
    if (guasto) simula_guasto_sistema(ChiamataSistema::Controlla, EIO, QStringLiteral("logo.bmp"), 1, 0);
    stampa::Superficie s;
    s.inizio_documento();
    // The result tells whether the picture was drawn. The control round proves that the file can
    // be printed, so a false result in the other round comes from the failed check.
    const bool stampata = immagine_riquadro(s, QRectF(0, 0, 40, 20), QStringLiteral("logo.bmp"), 0, true);
    s.fine_documento();
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    EXPECT_EQ(stampata, !guasto);
    ASSERT_EQ(msg.mostrati.size(), guasto ? 1u : 0u);
    if (guasto) {
      EXPECT_TRUE(msg.mostrati[0].testo.startsWith(QStringLiteral("Non è stato possibile controllare l'immagine")))
          << msg.mostrati[0].testo.toStdString();
    }
  }
}

}  // namespace
}  // namespace tarvo::test
