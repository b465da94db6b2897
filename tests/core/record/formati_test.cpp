// Every record type: its field list matches the stored format, it survives a
// round trip through the record manager with every element filled, and each
// indexed field finds the record by its key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/record/ausiliari.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "support/riempimento.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

// Builds a table with one row per record type and runs it through two tests: one compares the
// format each record reports with the row, the other creates an archive from that format, writes
// two records and reads them back by primary key and by each indexed field. The remaining tests
// use single record types to pin down which fields are indexed, how texts are encoded, when two
// records count as equal and what a failed decoding leaves behind. The archive test takes key
// length, size and field list from the record itself, so the table is checked only by the first
// test.
struct Formato {
  const char* tipo;
  // Gives a new record at each call, owned by the caller; the archive test calls it three times
  // per type.
  std::function<std::unique_ptr<Record>()> crea;
  QString elenco;  // the stored format, in the notation given to VmxCreate
  int lunghezza_chiave;
  // Handed to VmxCreate next to the key length; most rows have 0, the document 32768, articles and
  // warehouse movements 5120.
  int dimensione;
};

// The record type is fixed when the template is instantiated, so the lambda captures nothing and
// rows of different types share one function signature.
template <class R> std::function<std::unique_ptr<Record>()> fabbrica() {
  return [] { return std::unique_ptr<Record>(new R()); };
}

// Puts no commas between the copies: ripeti("#", 3) gives "###". That is enough here because the
// lists are compared without commas.
QString ripeti(const char* t, int n) {
  QString s;
  for (int i = 0; i < n; ++i) s += QLatin1String(t);
  return s;
}

std::vector<Formato> formati() {
  return {
      {"RecPianoConti", fabbrica<RecPianoConti>(),
       "x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,%,%,%,%,%,%,%,$,#,$,$,#,%,$,#,#,%,"
       "$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,A31$,A31$,A31$",
       5, 0},
      {"RecStatoEsercizio", fabbrica<RecStatoEsercizio>(), "$,$,$,$,$,$", 1, 0},
      {"RecProgressivo", fabbrica<RecProgressivo>(), "&,$", 10, 0},
      {"RecMovContabili", fabbrica<RecMovContabili>(), "x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$", 8, 0},
      {"RecIvaVendite", fabbrica<RecIvaVendite>(), "$,x5$,$,x5$,#,$,$,#,$,x6$,$", 8, 0},
      {"RecIvaAcquisti", fabbrica<RecIvaAcquisti>(), "$,x5$,$,$,x5$,#,$,$,#,$,x6$,$,$", 8, 0},
      {"RecIvaCorrispettivi", fabbrica<RecIvaCorrispettivi>(), "$,x5$,x8$,#,$,$,#,$,$,x6$,$,#", 8, 0},
      {"RecCodiceIva", fabbrica<RecCodiceIva>(), "x10$,#,%,$", 2, 0},
      {"RecSaldiIva", fabbrica<RecSaldiIva>(), "#############", 1, 0},
      {"RecAutoPrimaNota", fabbrica<RecAutoPrimaNota>(), ripeti("$", 43), 30, 0},
      {"RecRigaRegistrazione", fabbrica<RecRigaRegistrazione>(), "x8$,$,$,$,$", 8, 0},
      {"RecRicercaFacilitata", fabbrica<RecRicercaFacilitata>(), "$,$,#", 5, 0},
      {"RecIvaSospesa", fabbrica<RecIvaSospesa>(), "X20$,$,X8$,$,$,$,#,#,#,$,#,$,$,#,#", 8, 0},
      {"RecUltimaContropartita", fabbrica<RecUltimaContropartita>(), "$,$,$,$,#,#", 10, 0},
      {"RecDescrizioneUsata", fabbrica<RecDescrizioneUsata>(), "X50$,#", 50, 0},
      {"RecBeneAmmortizzabile", fabbrica<RecBeneAmmortizzabile>(),
       "X30$,$,$,#,$,$,#,#,#,%,$,%,%,%,$,$,A61%,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61#,A61$,A61%,$,$,$,#,#,#", 5, 0},
      {"RecScadClientiRd", fabbrica<RecScadClientiRd>(), "$,$,x5$,#,x8$,$,x13$,$,$,$,$,#,#", 8, 0},
      {"RecScadClientiRb", fabbrica<RecScadClientiRb>(), "$,$,x5$,#,x8$,$,$,$", 8, 0},
      {"RecScadFornitori", fabbrica<RecScadFornitori>(), "$,$,x5$,#,x8$,$,x13$,$,$", 8, 0},
      {"RecCodicePagamento", fabbrica<RecCodicePagamento>(), "x50$,$,%,%,%,%,%", 4, 0},
      {"RecDocumento", fabbrica<RecDocumento>(),
       "x6$,x6$,x6$,x6$,x6$,x7$,x6$,x6$,x7$,x6$,x6$,x6$,$,$,$,$,$,$,$,$,$,$,$,$,%,x5$,x5$,x6$,#,#,#,#,%,$,%,%,#,$,$,$,$,$,"
       "$,A401$,A401$,A401#,A401#,A401%,A401%,A401%,A401#,A401$,A401$,#,%,A25$,A25#,A25#,A25#,#,#,$,$,%,%,$,$,$,%,#,#,$,"
       "$,$,$,$,#,#,%,%,$,$,#,#",
       8, 32768},
      {"RecArticolo", fabbrica<RecArticolo>(),
       "x13$,x13$,x13$,x30$,x10$,$,$,#,$,#,#,#,#,#,#,#,#,#,#,#,#,#,#,#,$,$,#,#,#,$,$,#,#,$,$,$,$,A51#,$,$,#,#", 15, 5120},
      {"RecMovMagazzino", fabbrica<RecMovMagazzino>(), "x2$,x8$,$,x13$,#,#,x5$,$,$,$,X10$,$,$,$,$,$", 8, 5120},
      {"RecOffertaVendita", fabbrica<RecOffertaVendita>(), "$,$,%,%,#,#,$,$", 1, 0},
      {"RecParametri", fabbrica<RecParametri>(),
       "A51$,A51$,A51$,&,$,$,$,$,$," + ripeti("#", 13) + ripeti("%", 32) + ripeti("#", 10) + "$,A21$" + ripeti("$", 13),
       1, 0},
      {"RecAzienda", fabbrica<RecAzienda>(), "x40$,$,$,$,%,%,$", 2, 0},
      {"RecBilancioCee", fabbrica<RecBilancioCee>(), "$,$,$", 3, 0},
      {"RecBilancioPersonalizzato", fabbrica<RecBilancioPersonalizzato>(), "$,$,A51$,$,$,#,#", 50, 0},
      {"RecRitenutaAcconto", fabbrica<RecRitenutaAcconto>(), "x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#", 8, 0},
      {"RecBilancioPreventivo", fabbrica<RecBilancioPreventivo>(), "$,A13#", 5, 0},
  };
}

// Each item in these lists ends with its own $, #, % or & sign, so two lists can be compared
// without their commas and still show where a field ends. `s` is taken by value because remove()
// changes it.
QString senza_virgole(QString s) { return s.remove(QLatin1Char(',')); }

TEST(FormatiRecord, ElencoCampiComeIlFormatoArchiviato) {
  for (const Formato& f : formati()) {
    SCOPED_TRACE(f.tipo);
    auto r = f.crea();
    EXPECT_EQ(senza_virgole(r->formato().elenco_campi), senza_virgole(f.elenco));
    EXPECT_EQ(r->formato().lunghezza_chiave, f.lunghezza_chiave);
    EXPECT_EQ(r->formato().dimensione, f.dimensione);
    EXPECT_STREQ(r->formato().tipo, f.tipo);
  }
}

class FormatiArchivio : public ::testing::Test {
 protected:
  // Runs before `cartella` is destroyed, so the archives are closed while their folder object
  // still exists. It also runs when an ASSERT leaves the test early and VmxClose() is skipped.
  void TearDown() override { vmx::chiudi_tutto(); }
  test::CartellaDati cartella;
};

TEST_F(FormatiArchivio, OgniTipoTornaUgualeDalGestoreEOgniChiaveLoTrova) {
  int i = 0;
  for (const Formato& f : formati()) {
    SCOPED_TRACE(f.tipo);
    // The counter gives each type its own archive: t1, t2 and so on.
    const QString base = cartella.percorso() + QStringLiteral("t%1").arg(++i);
    auto a = f.crea(), b = f.crea(), letto = f.crea();
    ASSERT_EQ(vmx::VmxCreate(base, a->formato().lunghezza_chiave, a->formato().dimensione, 0, 0,
                             a->formato().elenco_campi),
              vmx::OK);
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
    // Different seeds make the two records differ in their indexed fields too, which the lookups
    // below depend on.
    test::riempi(*a, 1);
    test::riempi(*b, 2);
    ASSERT_EQ(scrivi(h, QStringLiteral("1"), *a, vmx::PUT_AGGIUNGI), vmx::OK);
    ASSERT_EQ(scrivi(h, QStringLiteral("2"), *b, vmx::PUT_AGGIUNGI), vmx::OK);

    QString primaria;
    ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), *letto, &primaria), vmx::OK);
    // Comparing the encoded bytes covers all stored fields and elements at once, whatever the
    // record type.
    EXPECT_EQ(codifica(*letto), codifica(*a));
    EXPECT_EQ(letto->chiave_letta(), QStringLiteral("1"));

    for (int n : chiavi_indicizzate(*b)) {
      SCOPED_TRACE(n);
      // Without this, the "2" left by the previous field could hide a lookup that set nothing.
      primaria.clear();
      // If both records had the same value in field n, an equal-key read could rightly return
      // either one, and the check on the primary key would prove nothing.
      ASSERT_NE(valore_chiave(*b, n), valore_chiave(*a, n));
      EXPECT_EQ(leggi(h, n, vmx::GET_UGUALE, valore_chiave(*b, n), *letto, &primaria), vmx::OK);
      EXPECT_EQ(primaria, QStringLiteral("2"));
    }
    vmx::VmxClose(h);
  }
}

TEST(FormatiRecord, ChiaviIndicizzateEValoreSenzaBlankFinali) {
  RecDocumento d;
  // These are the positions marked with x in the document's field list: 1 to 12, then 26, 27 and
  // 28. A capital X counts as well, as fields 4, 15, 16 and 18 of RecPianoConti show below.
  std::vector<int> attese{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 26, 27, 28};
  EXPECT_EQ(chiavi_indicizzate(d), attese);
  d.numero[6] = QStringLiteral("riep.");
  // A text made only of blanks gives an empty key value, while "riep." comes back without being
  // padded to the 6 of its field.
  d.riservato_28 = QStringLiteral("      ");
  EXPECT_EQ(valore_chiave(d, 6), QStringLiteral("riep."));
  EXPECT_EQ(valore_chiave(d, 28), QString());
  EXPECT_EQ(valore_chiave(d, 13), QString());  // a date, not indexed
  RecPianoConti c;
  EXPECT_EQ(chiavi_indicizzate(c), (std::vector<int>{1, 4, 7, 15, 16, 18, 20, 58, 59}));
}

// Texts are stored as UTF-8 with their byte length in front, whatever their
// characters: plain ASCII, accented letters, characters outside the basic
// plane, and lengths that need more than one length byte.
TEST(FormatiRecord, TestiInUtf8ConLaLoroLunghezza) {
  // The last two need two length bytes: 200 letters A take 200 bytes, and 150 accented letters
  // take 300, since the length counts bytes and not characters.
  const QString testi[] = {QString(), QStringLiteral("00051"), QString::fromUtf8("Città di Forlì €"),
                           QString::fromUtf8("nota \xF0\x9D\x84\x9E fine"), QString(200, QLatin1Char('A')),
                           QString(150, QChar(0x00E8))};
  for (const QString& t : testi) {
    SCOPED_TRACE(t.left(20).toStdString());
    RecProgressivo p;
    p.valore = 7;
    p.testo = t;
    const QByteArray b = codifica(p);
    const QByteArray u = t.toUtf8();
    // right() returns the whole array when asked for more bytes than there are, so the size is
    // checked first.
    ASSERT_GE(b.size(), u.size());
    // The text is the last field of RecProgressivo, so its bytes close the encoding.
    EXPECT_EQ(b.right(u.size()), u);
    // header (2), tag and value of the number (5), text tag (1), length (1 or 2 bytes)
    EXPECT_EQ(b.size(), 2 + 5 + 1 + (u.size() < 128 ? 1 : 2) + u.size());
    RecProgressivo letto;
    ASSERT_TRUE(decodifica(b, letto));
    EXPECT_EQ(letto.testo, t);
    EXPECT_EQ(letto.valore, 7);
  }
}

// Two records hold the same values exactly when they encode to the same
// bytes: an empty text equals a null one, a number differs bit for bit (0 and
// -0 differ), and any element of an array counts.
TEST(FormatiRecord, StessiValoriQuandoLaCodificaEUguale) {
  struct Caso {
    const char* nome;
    std::function<void(RecArticolo&)> cambia;
  };
  const Caso casi[] = {
      {"nessun cambio", [](RecArticolo&) {}},
      {"testo vuoto invece di nullo", [](RecArticolo& a) { a.descrizione = QStringLiteral(""); }},
      {"testo", [](RecArticolo& a) { a.descrizione = QStringLiteral("Vite M4"); }},
      {"testo accentato", [](RecArticolo& a) { a.descrizione = QString::fromUtf8("Vite M3 più"); }},
      {"numero", [](RecArticolo& a) { a.scarico = 4.0000001; }},
      {"zero negativo", [](RecArticolo& a) { a.esistenza = -0.0; }},
      {"elemento di un elenco", [](RecArticolo& a) { a.listino[50] = 1.5; }},
      {"ultimo campo", [](RecArticolo& a) { a.riservato_42 = 2; }},
  };
  RecArticolo base;
  base.codice = QStringLiteral("ART1");
  base.descrizione = QString::fromUtf8("Vite M3 più");
  base.scarico = 4;
  base.listino[1] = 2.25;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // Each case starts from a new copy of `base`, so changes do not add up.
    RecArticolo altro = base;
    c.cambia(altro);
    // The expected answer comes from codifica() and not from the table, so stessi_valori() has to
    // agree with the encoding whether a case changes the bytes or not.
    EXPECT_EQ(stessi_valori(base, altro), codifica(base) == codifica(altro));
    EXPECT_EQ(stessi_valori(altro, base), stessi_valori(base, altro));
  }
  RecArticolo vuoto;
  vuoto.descrizione = QStringLiteral("");
  EXPECT_TRUE(stessi_valori(RecArticolo{}, vuoto));
  // Records of different types are never equal here, even when both are newly built.
  EXPECT_FALSE(stessi_valori(RecProgressivo{}, RecArticolo{}));
  RecDocumento d1, d2;
  // One element at index 400 is enough to tell the two documents apart, in either order of the
  // arguments.
  d2.codiva_riga[400] = QStringLiteral("V01");
  EXPECT_FALSE(stessi_valori(d1, d2));
  EXPECT_FALSE(stessi_valori(d2, d1));
}

TEST(FormatiRecord, UnRecordIllegibileLasciaIlBufferVuoto) {
  RecProgressivo p;
  // The buffer is filled first so that the checks below can tell a cleared record from one that
  // decodifica() left untouched when it returned false.
  p.valore = 77;
  p.testo = QStringLiteral("x");
  EXPECT_FALSE(decodifica(QByteArray("\xff\xff\xff\xff\xff", 5), p));
  EXPECT_EQ(p.valore, 0);
  EXPECT_TRUE(p.testo.isEmpty());
}

}  // namespace
}  // namespace tarvo
