/*
 * Exercises the services that register, change and delete warehouse articles, and those that find
 * their pictures. The tests fill a DatiArticolo, call the service and compare its result, the
 * messages and beeps in msg, and the record read back from the archive. A refusal must leave the
 * archive as it was, so many checks look at the stored articles after a failure. The picture tests
 * stand apart from the archive fixture and work on a data folder of their own.
 */
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>

#include "core/archivi/segnalazioni.h"
#include "magazzino_prova.h"
#include "platform/base/file_intero.h"
#include "warehouse/articoli.h"
#include "warehouse/valori_articolo.h"

#include <functional>
#include <limits>

namespace tarvo::test {
namespace {

using Articoli = MagazzinoProva;

// The base the tests start from: a code, a VAT code and a description are enough for
// registra_articolo to accept the article, so a refusal comes from what the test changed.
DatiArticolo dati(const QString& codice) {
  DatiArticolo d;
  d.codice = codice;
  d.codice_iva = "20";
  d.descrizione = "Vite";
  return d;
}

// A log that does not exist or cannot be opened reads as empty, so a check that a line is absent
// also passes before anything was logged.
QString testo_log() {
  QFile f(nome_file_log());
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

TEST_F(Articoli, RegistrationStoresTheFieldsAndTheInitialStock) {
  // The blanks around the code, the category and the free fields are there to be trimmed: the
  // article is looked up below as VT01.
  DatiArticolo d = dati("  VT01 ");
  d.codice_barre = "8001234";
  d.codice_fornitore = "F-9";
  d.descrizione_aggiuntiva = "inox";
  d.descrizione_in_documenti = true;
  d.unita_misura = "PZ";
  d.categoria = " VITI ";
  d.campo_libero1 = " a ";
  d.campo_libero2 = "b ";
  d.immagine = "vite.jpg";
  d.listino[1] = 1.2345;
  d.listino[50] = 999999999;
  // The initial stock fills three fields of the new record: the initial quantity, the current
  // stock and the availability, all 12.
  d.esistenza_iniziale = 12;
  d.valore_iniziale = 30;
  d.scorta_minima = 2;
  ASSERT_EQ(registra_articolo(d), EsitoArticolo::Registrato);
  const RecArticolo a = leggi_articolo("VT01");
  EXPECT_EQ(a.codice, "VT01");
  EXPECT_EQ(a.codice_barre, "8001234");
  EXPECT_EQ(a.codice_fornitore, "F-9");
  EXPECT_EQ(a.categoria, "VITI");
  EXPECT_EQ(a.campo_libero1, "a");
  EXPECT_EQ(a.campo_libero2, "b");
  EXPECT_EQ(a.flag_descr_aggiuntiva, 1);
  EXPECT_EQ(a.immagine, "vite.jpg");
  EXPECT_EQ(a.listino[1], 1.2345);
  EXPECT_EQ(a.listino[50], 999999999);
  EXPECT_EQ(a.esistenza_iniziale, 12);
  EXPECT_EQ(a.esistenza, 12);
  EXPECT_EQ(a.disponibilita, 12);
  EXPECT_EQ(a.valore_iniziale, 30);
  EXPECT_EQ(a.scorta_minima, 2);
  // The initial value of 30 for 12 pieces does not count as a purchase: the last purchase price
  // stays 0 and its date empty.
  EXPECT_EQ(a.ultimo_prezzo_acquisto, 0);
  EXPECT_TRUE(a.data_ultimo_acquisto.isEmpty());
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(Articoli, RegistrationRefusals) {
  articolo("ESISTE");
  DatiArticolo con_barre = dati("B1");
  con_barre.codice_barre = "123";
  // Stored in capitals and offered below as xf too: supplier codes are compared without regard to
  // case.
  con_barre.codice_fornitore = "XF";
  ASSERT_EQ(registra_articolo(con_barre), EsitoArticolo::Registrato);
  msg.mostrati.clear();
  struct Caso {
    const char* nome;
    DatiArticolo d;
    EsitoArticolo atteso;
    const char* messaggio;
  };
  // Takes the article by value, changes the copy and returns it, so that each row of the table
  // reads as a valid article with its one or two differences.
  auto con = [](DatiArticolo d, auto f) {
    f(d);
    return d;
  };
  const Caso casi[] = {
      {"blank code", dati("   "), EsitoArticolo::CodiceVuoto, ""},
      {"star", dati("*"), EsitoArticolo::CodiceRiservato, "Il codice * o ** non può essere registrato"},
      {"blank star", dati(" * "), EsitoArticolo::CodiceRiservato, "Il codice * o ** non può essere registrato"},
      {"two stars", dati("**"), EsitoArticolo::CodiceRiservato, "Il codice * o ** non può essere registrato"},
      {"exists trimmed", dati(" ESISTE"), EsitoArticolo::Esistente, "Articolo già registrato"},
      {"bar code", con(dati("N1"), [](DatiArticolo& d) { d.codice_barre = "123"; }), EsitoArticolo::BarreEsistente,
       "Codice a barre già registrato"},
      {"supplier code", con(dati("N1"), [](DatiArticolo& d) { d.codice_fornitore = "xf"; }),
       EsitoArticolo::FornitoreEsistente, "Codice fornitore già registrato"},
      {"no VAT", con(dati("N1"), [](DatiArticolo& d) { d.codice_iva.clear(); }), EsitoArticolo::IvaMancante,
       "Non è stato inserito il codice iva"},
      // The codes are checked before the VAT code.
      {"bar code, no VAT", con(dati("N1"), [](DatiArticolo& d) {
         d.codice_barre = "123";
         d.codice_iva.clear();
       }),
       EsitoArticolo::BarreEsistente, "Codice a barre già registrato"},
      {"supplier code, no VAT", con(dati("N1"), [](DatiArticolo& d) {
         d.codice_fornitore = "XF";
         d.codice_iva.clear();
       }),
       EsitoArticolo::FornitoreEsistente, "Codice fornitore già registrato"},
      {"picture path", con(dati("N1"), [](DatiArticolo& d) { d.immagine = "../segreto.jpg"; }),
       EsitoArticolo::ImmagineNonValida, "L'immagine deve essere un file della cartella ImmaginiArticoli"},
      {"picture folder", con(dati("N1"), [](DatiArticolo& d) { d.immagine = "C:\\x.jpg"; }),
       EsitoArticolo::ImmagineNonValida, "L'immagine deve essere un file della cartella ImmaginiArticoli"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    EXPECT_EQ(registra_articolo(c.d), c.atteso);
    EXPECT_EQ(msg.beeps, 1);
    // An empty expected text means a refusal by beep alone, as for a blank code; the other
    // refusals beep and show one message.
    if (*c.messaggio == 0) {
      EXPECT_TRUE(msg.mostrati.empty());
    } else {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
      EXPECT_EQ(msg.mostrati[0].stile, 48);
    }
    // Checked after each case, so that a refused article that was written anyway is found at the
    // case that wrote it.
    EXPECT_EQ(articoli(), (QStringList{"B1", "ESISTE"}));
  }
  // The code check of the field: as typed, trimmed; longer asterisk codes pass.
  EXPECT_EQ(controlla_codice_nuovo(" ESISTE "), EsitoArticolo::Esistente);
  // Registrato here means that the check has no objection; nothing is stored, as the list of
  // articles below shows. A blank code passes this check too, while registra_articolo refuses it.
  EXPECT_EQ(controlla_codice_nuovo("***"), EsitoArticolo::Registrato);
  EXPECT_EQ(controlla_codice_nuovo("   "), EsitoArticolo::Registrato);
  // A failed insert is reported and writes nothing.
  vmx::guasto_simulato("VmxPut", "ma", vmx::DISCO);
  EXPECT_EQ(registra_articolo(dati("N2")), EsitoArticolo::Fallito);
  EXPECT_EQ(articoli(), (QStringList{"B1", "ESISTE"}));
}

// The article services refuse a figure that is not a number or lies outside
// the archive's range, whoever calls them: reported, nothing written.
TEST_F(Articoli, FiguresOutsideTheArchiveRangeAreRefused) {
  articolo("VT");
  const RecArticolo prima = leggi_articolo("VT");
  // NaN makes every ordered comparison false, so a check that only asks whether a figure is too
  // low or too high would let it through. It therefore has its own cases beside infinity.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // These three lambdas lead the same kind of figure through the three entry points: a new
  // article, a change to VT, and a single value of VT. Each gives true when the service accepted
  // it.
  auto nuovo = [](auto f) {
    DatiArticolo d = dati("NUOVO");
    f(d);
    return registra_articolo(d) == EsitoArticolo::Registrato;
  };
  auto variato = [](auto f) {
    DatiArticolo d = dati("VT");
    f(d);
    return salva_articolo(d) == EsitoArticolo::Registrato;
  };
  auto valore = [](ValoreArticolo t, double v, double iniziale = 0) {
    return registra_valore_articolo(t, "VT", v, iniziale) == EsitoValore::Registrato;
  };
  struct Caso {
    const char* nome;
    // Holds the call without making it, so that it runs in the loop after the messages are cleared
    // and not while the table is built.
    std::function<bool()> chiamata;
    bool accettata;
  };
  // The cases fix the limits: list prices go from 0 to 999999999, and a purchase price of
  // 9999999.99999 passes where 10000000 does not. The two accepted cases must stay last, because
  // they change VT and create NUOVO, and the checks after a refusal expect neither.
  const Caso casi[] = {
      {"listino NaN", [&] { return nuovo([&](DatiArticolo& d) { d.listino[7] = nan; }); }, false},
      {"listino negativo", [&] { return nuovo([](DatiArticolo& d) { d.listino[1] = -0.01; }); }, false},
      {"listino oltre", [&] { return nuovo([](DatiArticolo& d) { d.listino[50] = 1000000000; }); }, false},
      {"esistenza infinita", [&] { return nuovo([&](DatiArticolo& d) { d.esistenza_iniziale = inf; }); }, false},
      {"valore iniziale oltre", [&] { return nuovo([](DatiArticolo& d) { d.valore_iniziale = -1e9 - 1; }); }, false},
      {"scorta NaN", [&] { return nuovo([&](DatiArticolo& d) { d.scorta_minima = nan; }); }, false},
      {"variazione listino infinito", [&] { return variato([&](DatiArticolo& d) { d.listino[2] = inf; }); }, false},
      {"variazione listino oltre", [&] { return variato([](DatiArticolo& d) { d.listino[2] = 1e12; }); }, false},
      {"esistenza NaN", [&] { return valore(ValoreArticolo::EsistenzaIniziale, nan); }, false},
      {"valore dell'esistenza oltre", [&] { return valore(ValoreArticolo::EsistenzaIniziale, 1, 1e10); }, false},
      {"scorta oltre", [&] { return valore(ValoreArticolo::ScortaMinima, 1e10); }, false},
      {"prezzo negativo", [&] { return valore(ValoreArticolo::PrezzoAcquisto, -1); }, false},
      {"prezzo oltre", [&] { return valore(ValoreArticolo::PrezzoAcquisto, 10000000); }, false},
      {"prezzo al limite", [&] { return valore(ValoreArticolo::PrezzoAcquisto, 9999999.99999); }, true},
      {"listino al limite", [&] { return nuovo([](DatiArticolo& d) { d.listino[50] = 999999999; }); }, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    EXPECT_EQ(c.chiamata(), c.accettata);
    if (c.accettata) continue;
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.front().testo, "IMPORTO NON VALIDO O FUORI DAI LIMITI");
    EXPECT_TRUE(leggi_articolo("NUOVO").codice.isEmpty());
    // Compares the encoded records, so a change to a field that no check names is found as well.
    EXPECT_EQ(codifica(leggi_articolo("VT")), codifica(prima));
  }
}

TEST_F(Articoli, ChangeKeepsTheTotalsAndOwnCodes) {
  DatiArticolo d = dati("C1");
  d.codice_barre = "111";
  d.codice_fornitore = "F1";
  ASSERT_EQ(registra_articolo(d), EsitoArticolo::Registrato);
  DatiArticolo altro = dati("C2");
  altro.codice_barre = "222";
  ASSERT_EQ(registra_articolo(altro), EsitoArticolo::Registrato);
  // A posting made after the load stays.
  RecArticolo a = leggi_articolo("C1");
  a.carico = 5;
  a.esistenza = 5;
  a.ultimo_prezzo_acquisto = 2;
  metti_articolo(a);

  d.descrizione = "Vite nuova";
  d.categoria = " X ";
  d.listino[7] = 3.5;
  // The search for the bar code 111 and the supplier code F1 finds C1 itself, which must not count
  // as a duplicate.
  EXPECT_EQ(salva_articolo(d), EsitoArticolo::Registrato);  // own codes accepted
  a = leggi_articolo("C1");
  EXPECT_EQ(a.descrizione, "Vite nuova");
  EXPECT_EQ(a.categoria, "X");
  EXPECT_EQ(a.listino[7], 3.5);
  // The quantity and the price written behind the back of d are still there: saving replaces the
  // descriptive fields and list prices and leaves the totals of the stored record alone.
  EXPECT_EQ(a.carico, 5);
  EXPECT_EQ(a.esistenza, 5);
  EXPECT_EQ(a.ultimo_prezzo_acquisto, 2);

  // Codes of the other article are refused, whichever comes first.
  d.codice_barre = "222";
  EXPECT_EQ(salva_articolo(d), EsitoArticolo::BarreEsistente);
  altro.codice_barre = "111";
  // C1 still owns 111, because the refused change to 222 just above wrote nothing.
  EXPECT_EQ(salva_articolo(altro), EsitoArticolo::BarreEsistente);
  d.codice_barre = "111";
  d.codice_iva.clear();
  msg.mostrati.clear();
  EXPECT_EQ(salva_articolo(d), EsitoArticolo::IvaMancante);
  // The text differs by one letter from the one shown at registration, so the two services cannot
  // share a single constant here.
  EXPECT_EQ(msg.mostrati.back().testo, "Non è stato inserita il codice iva");

  // An article deleted meanwhile is not written again.
  d.codice_iva = "20";
  // Deletes the record directly, past elimina_articolo, with the archives open just for this call.
  // It stands for a deletion made elsewhere while d was being edited.
  apri_magazzino();
  vmx::VmxDelete(han_ma, "C1");
  chiudi_magazzino();
  msg.mostrati.clear();
  EXPECT_EQ(salva_articolo(d), EsitoArticolo::NonTrovato);
  // Saving must not bring C1 back as a new article: C2 remains alone.
  EXPECT_EQ(articoli(), QStringList{"C2"});
  EXPECT_EQ(msg.mostrati.size(), 1u);
  DatiArticolo vuoto;
  EXPECT_EQ(salva_articolo(vuoto), EsitoArticolo::CodiceVuoto);
}

// An article whose eight quantities are all 0 is deleted at once, without a
// question; any quantity not 0 refuses it with its message.
TEST_F(Articoli, DeletionNeedsZeroQuantitiesAndAsksNothing) {
  struct Caso {
    const char* nome;
    // A pointer to a member lets each row name the one field to fill; with nullptr the record
    // keeps its zeros.
    double RecArticolo::*campo;
    double valore;
    bool eliminabile;
  } casi[] = {
      {"nothing", nullptr, 0, true},
      {"loaded", &RecArticolo::carico, 5, false},
      {"committed", &RecArticolo::impegnato, 1, false},
      {"ordered", &RecArticolo::ordinato, 1, false},
      {"initial", &RecArticolo::esistenza_iniziale, -1, false},
      {"value only", &RecArticolo::valore_carico, 40, true},
      {"minimum only", &RecArticolo::scorta_minima, 3, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    RecArticolo a;
    a.codice = "D1";
    if (c.campo) a.*c.campo = c.valore;
    metti_articolo(a);
    msg.mostrati.clear();
    if (c.eliminabile) {
      // Registrato is the success result for deletions as well.
      EXPECT_EQ(elimina_articolo("D1"), EsitoArticolo::Registrato);
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_TRUE(articoli().isEmpty());
      EXPECT_TRUE(testo_log().contains("Cancellato articolo magazzino D1"));
      // Removes the log, so that the line of this deletion cannot satisfy the check of a later
      // case or upset the final check that nothing was logged.
      QFile::remove(nome_file_log());
    } else {
      EXPECT_EQ(elimina_articolo("D1"), EsitoArticolo::ConQuantita);
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, "L'articolo non può essere annullato");
      EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
      EXPECT_EQ(articoli(), QStringList{"D1"});
      // The refused article is still stored; it is taken out directly so that the next case starts
      // without D1.
      apri_magazzino();
      vmx::VmxDelete(han_ma, "D1");
      chiudi_magazzino();
    }
  }
  // Not found, empty, a failed delete: nothing logged.
  EXPECT_EQ(elimina_articolo("NONE"), EsitoArticolo::NonTrovato);
  EXPECT_EQ(elimina_articolo(""), EsitoArticolo::CodiceVuoto);
  articolo("D2");
  vmx::guasto_simulato("VmxDelete", "ma", vmx::DISCO);
  EXPECT_EQ(elimina_articolo("D2"), EsitoArticolo::Fallito);
  EXPECT_EQ(articoli(), QStringList{"D2"});
  // The last case of the table was a deletion and removed the log, so a line found here could only
  // come from the three failed calls above.
  EXPECT_FALSE(testo_log().contains("Cancellato articolo"));
}

TEST(ImmaginiArticoli, OnlyBareFileNamesNameAPicture) {
  // An empty name, the two dot names and names holding a slash, a backslash or a drive colon give
  // an empty path, so a stored name cannot lead out of the picture folder. A blank inside the name
  // is allowed, as the next check shows.
  for (const char* n : {"", ".", "..", "a/b.jpg", "..\\x.jpg", "C:x.jpg", "/etc/passwd"})
    EXPECT_TRUE(percorso_immagine(QString::fromUtf8(n)).isEmpty()) << n;
  EXPECT_TRUE(percorso_immagine("vite 2.jpg").endsWith("ImmaginiArticoli/vite 2.jpg"));
}

// The pictures offered: none when the folder is missing; a folder that
// could not be checked or listed is told and offers none, never a part.
TEST(ImmaginiArticoli, AFolderNotReadIsToldNeverOfferedAsEmptyOrInPart) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  // Lifts both simulated faults on the way out, also when an ASSERT ends the test early, since
  // they would otherwise stay set for the tests that follow.
  const auto pulizia = qScopeGuard([] {
    simula_guasto_sistema(ChiamataSistema::Controlla, 0);
    simula_guasto_sistema(ChiamataSistema::Elenca, 0);
  });
  const QString dir = cartella_immagini_articoli();
  // At this point the folder has not been created: that gives an empty list without a message,
  // which sets it apart from the failures below.
  EXPECT_TRUE(immagini_articoli().isEmpty());
  EXPECT_TRUE(msg.mostrati.empty());
  ASSERT_TRUE(QDir().mkpath(dir));
  // Two pictures and a text file: the extension counts in either case, so a.BMP is offered, and
  // note.txt is left out.
  for (const char* n : {"b.jpg", "a.BMP", "note.txt"}) {
    QFile f(dir + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(QDir().mkpath(dir + "/c.gif"));  // a folder is no picture
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    const char* fine;
    QStringList attese;
    QString messaggio;
  } casi[] = {
      {"folder check failing", ChiamataSistema::Controlla, "ImmaginiArticoli", {}, testo_controllo_fallito(dir)},
      {"listing failing", ChiamataSistema::Elenca, "ImmaginiArticoli", {}, testo_elenco_fallito(dir)},
      {"a picture's check failing", ChiamataSistema::Controlla, "b.jpg", {}, testo_elenco_fallito(dir)},
      {"control", ChiamataSistema::Controlla, "", {"a.BMP", "b.jpg"}, {}},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    // fine selects the path whose check or listing fails; the control case has none and runs
    // without a fault. For b.jpg the folder itself reads well, yet a.BMP is not offered alone.
    if (*c.fine) simula_guasto_sistema(c.chiamata, EIO, QString::fromLatin1(c.fine), 1, 0);
    EXPECT_EQ(immagini_articoli(), c.attese);
    // An error code of 0 takes the fault away again, so that each case runs with its own fault and
    // no other.
    simula_guasto_sistema(c.chiamata, 0);
    if (c.messaggio.isEmpty()) {
      EXPECT_TRUE(msg.mostrati.empty());
    } else {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, c.messaggio);
    }
  }
}

}  // namespace
}  // namespace tarvo::test
