#include <gtest/gtest.h>

#include <QFile>

#include "ambiente_corrispettivi.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/interazione.h"
#include "core/record/apertura.h"
#include "invoices/campi_fattura.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/vfs.h"
#include "support/disco_pieno.h"

namespace tarvo::test {
namespace {

using corrispettivi::CorrispettivoRegistrato;
using corrispettivi::DatiCorrispettivo;
using fatture::Campo;
using fatture::Esito;
using fatture::Modo;

using Corrispettivo = ArchiviCorrispettivi;

TEST_F(Corrispettivo, PostsTheTakingsOnEveryLevelAndWritesRegisterAndKeptRows) {
  imposta_contatore(QStringLiteral("mc"), 56);
  imposta_contatore(QStringLiteral("ic"), 11);
  const Esito e = registra(corrispettivo_semplice());
  ASSERT_TRUE(e.registrata);
  EXPECT_EQ(e.numero_registrazione, QStringLiteral("57"));
  const auto righe = righe_di(QStringLiteral("57"));
  ASSERT_EQ(righe.size(), 4u);
  struct Attesa {
    const char* conto;
    double dare, avere;
  };
  const Attesa attese[] = {{"00020", 172, 0}, {"00060", 0, 100}, {"00061", 0, 50}, {"00013", 0, 22}};
  for (size_t i = 0; i < righe.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(righe[i].codice_conto, QString::fromLatin1(attese[i].conto));
    EXPECT_DOUBLE_EQ(righe[i].dare, attese[i].dare);
    EXPECT_DOUBLE_EQ(righe[i].avere, attese[i].avere);
    EXPECT_EQ(righe[i].tipo_movimento, QStringLiteral("co"));
    EXPECT_EQ(righe[i].numero_documento, QStringLiteral("000005"));
    EXPECT_EQ(righe[i].data_documento, QStringLiteral("20120312"));
    EXPECT_EQ(righe[i].data_registrazione, QStringLiteral("20120314"));
    EXPECT_EQ(righe[i].registro_iva, QStringLiteral("1"));
    EXPECT_EQ(righe[i].iva_sospesa, 0);
  }
  EXPECT_EQ(chiavi(8).front(), QStringLiteral("00000057"));
  // Totals on the account and its two parents.
  EXPECT_EQ(cent(QStringLiteral("00020")), dc(17200, 0));
  EXPECT_EQ(cent(QStringLiteral("00005")), dc(17200, 0));
  EXPECT_EQ(cent(QStringLiteral("00004")), dc(17200, 0));
  EXPECT_EQ(cent(QStringLiteral("00008")), dc(0, 15000));
  EXPECT_EQ(cent(QStringLiteral("00007")), dc(0, 15000));
  EXPECT_EQ(cent(QStringLiteral("00001")), dc(0, 2200));

  const auto registro = tutti<RecIvaCorrispettivi>(7);
  ASSERT_EQ(registro.size(), 2u);
  EXPECT_EQ(chiavi(7), QStringList({QStringLiteral(" 12"), QStringLiteral(" 13")}));
  EXPECT_EQ(registro[0].mese, QStringLiteral("03"));
  EXPECT_EQ(registro[0].numero_documento, QStringLiteral("00005"));
  EXPECT_EQ(registro[0].data_documento, QStringLiteral("20120312"));
  EXPECT_EQ(registro[0].registro_numero, QStringLiteral("100005"));
  EXPECT_EQ(registro[0].codice_iva, QStringLiteral("22"));
  EXPECT_EQ(registro[0].aliquota, QStringLiteral(" 22"));
  EXPECT_DOUBLE_EQ(registro[0].imponibile, 100);
  EXPECT_DOUBLE_EQ(registro[0].imposta, 22);
  EXPECT_EQ(registro[1].codice_iva, QStringLiteral("ES"));

  const auto copie = leggi_copie_righe(QStringLiteral("57"));
  ASSERT_EQ(copie.size(), 2u);
  EXPECT_EQ(copie[0].colonna1, QStringLiteral("VENDITE AL BANCO"));
  EXPECT_EQ(copie[0].colonna2, QStringLiteral("100,00"));
  EXPECT_EQ(copie[0].colonna4, QStringLiteral("22,00"));
  EXPECT_EQ(copie[1].colonna4, QString());

  EXPECT_EQ(contatore(QStringLiteral("co1")), 5);
  const auto ricordo = corrispettivi::ultimo_corrispettivo();
  ASSERT_TRUE(ricordo);
  EXPECT_EQ(ricordo->conto, QStringLiteral("CASSA"));
  EXPECT_EQ(ricordo->contropartita, QStringLiteral("VENDITE AL BANCO"));
  EXPECT_EQ(ricordo->codice_iva, QStringLiteral("22"));
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("co1")));
}

// A takings entry on a full disk, the archives and the log alike without
// room: told once, in the generic entry's words, nothing stored, nothing
// remembered, no empty log; stored and remembered once room is freed.
TEST_F(Corrispettivo, OnAFullDiskItIsToldOnceAndLeavesNoEmptyLog) {
  Esito e;
  {
    DiscoPieno pieno;
    vmx::simula_disco_pieno_archivi(true);
    e = registra(corrispettivo_semplice());
    vmx::simula_disco_pieno_archivi(false);
  }
  EXPECT_FALSE(e.registrata);
  QStringList testi;
  for (const auto& m : msg.mostrati) testi << m.testo;
  ASSERT_EQ(testi.size(), 2) << testi.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(testi[0], QStringLiteral("DISCO PIENO"));
  EXPECT_TRUE(testi[1].contains(QStringLiteral("Operazione: registrazione dati\rArchivio: mov. contabili")))
      << testi[1].toStdString();
  EXPECT_TRUE(righe_di(QStringLiteral("1")).empty());
  EXPECT_FALSE(corrispettivi::ultimo_corrispettivo());
  EXPECT_FALSE(QFile::exists(nome_file_log()));
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  EXPECT_TRUE(libero(QStringLiteral("co1")));
  ASSERT_TRUE(registra(corrispettivo_semplice()).registrata);
  EXPECT_TRUE(corrispettivi::ultimo_corrispettivo());
}

// Rows of one counter-account make one credit line; rows of one VAT code one
// register row; every typed row is kept. A code with VAT but no taxable
// amount still has its register row.
TEST_F(Corrispettivo, GroupsByCounterAccountAndByVatCode) {
  DatiCorrispettivo d = corrispettivo_semplice();
  d.righe[2] = {QStringLiteral("VENDITE AL BANCO"), 10, QStringLiteral("22"), 2.2};
  d.righe[3] = {QStringLiteral("VENDITE ESENTI"), 0.01, QStringLiteral("10"), 0};
  d.righe[4] = {QStringLiteral("VENDITE ESENTI"), -0.01, QStringLiteral("10"), 1};
  d.totale = 172 + 12.2 + 1;
  ASSERT_TRUE(registra(d).registrata);
  const auto righe = righe_di(QStringLiteral("1"));
  ASSERT_EQ(righe.size(), 4u);
  EXPECT_DOUBLE_EQ(righe[1].avere, 110);
  EXPECT_DOUBLE_EQ(righe[2].avere, 50);
  EXPECT_DOUBLE_EQ(righe[3].avere, 25.2);
  const auto registro = tutti<RecIvaCorrispettivi>(7);
  ASSERT_EQ(registro.size(), 3u);
  EXPECT_DOUBLE_EQ(registro[0].imponibile, 110);
  EXPECT_DOUBLE_EQ(registro[0].imposta, 24.2);
  EXPECT_EQ(registro[2].codice_iva, QStringLiteral("10"));
  EXPECT_DOUBLE_EQ(registro[2].imponibile, 0);
  EXPECT_DOUBLE_EQ(registro[2].imposta, 1);
  EXPECT_EQ(leggi_copie_righe(QStringLiteral("1")).size(), 5u);
}

// A code typed in other letters is stored as the table holds it: one
// register row a code, the kept rows with the table's code.
TEST_F(Corrispettivo, AVatCodeTypedInOtherLettersIsStoredAsTheTablesCode) {
  DatiCorrispettivo d = corrispettivo_semplice();
  d.righe[2] = {QStringLiteral("VENDITE ESENTI"), 20, QStringLiteral("es"), 0};
  d.totale = 192;
  ASSERT_TRUE(registra(d).registrata);
  const auto registro = tutti<RecIvaCorrispettivi>(7);
  ASSERT_EQ(registro.size(), 2u);
  EXPECT_EQ(registro[1].codice_iva, QStringLiteral("ES"));
  EXPECT_DOUBLE_EQ(registro[1].imponibile, 70);
  const auto copie = leggi_copie_righe(QStringLiteral("1"));
  ASSERT_EQ(copie.size(), 3u);
  EXPECT_EQ(copie[2].colonna3, QStringLiteral("ES"));
}

// A return (a negative row) whose VAT outweighs the rest: the VAT line is
// written with its sign and the journal balances.
TEST_F(Corrispettivo, ANegativeRowBalancesTheJournal) {
  DatiCorrispettivo d = corrispettivo_semplice();
  d.righe[0] = {QStringLiteral("VENDITE AL BANCO"), -10, QStringLiteral("22"), -2.2};
  d.totale = 50 - 12.2;
  ASSERT_TRUE(registra(d).registrata);
  const auto righe = righe_di(QStringLiteral("1"));
  ASSERT_EQ(righe.size(), 4u);
  EXPECT_EQ(righe[3].codice_conto, QStringLiteral("00013"));
  EXPECT_DOUBLE_EQ(righe[3].avere, -2.2);
  Valuta saldo;
  for (const RecMovContabili& r : righe) saldo += Valuta::da_double(r.dare) - Valuta::da_double(r.avere);
  EXPECT_EQ(saldo, Valuta());
  EXPECT_EQ(cent(QStringLiteral("00013")), dc(0, -220));
}

// The checks in their order, with their messages and the field they send
// the focus to; nothing is written by any of them.
TEST_F(Corrispettivo, RefusalsShowTheirMessageAndWriteNothing) {
  struct Caso {
    const char* nome;
    void (*cambia)(DatiCorrispettivo&);
    const char* messaggio;  // nullptr: none
    Campo campo;
    int riga;
  };
  const Caso casi[] = {
      {"registration before document", [](DatiCorrispettivo& d) { d.data_documento = QDate(2012, 3, 15); },
       "La data di registrazione è precedente alla data del documento", Campo::Nessuno, -1},
      {"registration date missing", [](DatiCorrispettivo& d) { d.data_registrazione = QDate(); },
       "NON E' STATA INSERITA LA DATA DI REGISTRAZIONE", Campo::DataRegistrazione, -1},
      {"registration date of another year", [](DatiCorrispettivo& d) { d.data_registrazione = QDate(2013, 3, 14); },
       "La data inserita non è valida", Campo::DataRegistrazione, -1},
      {"document date of another year", [](DatiCorrispettivo& d) { d.data_documento = QDate(2011, 3, 12); },
       "La data inserita non è valida", Campo::DataDocumento, -1},
      {"register 0", [](DatiCorrispettivo& d) { d.registro = 0; }, nullptr, Campo::Nessuno, -1},
      {"register 10", [](DatiCorrispettivo& d) { d.registro = 10; }, "Il registro iva deve essere un numero da 1 a 9",
       Campo::Registro, -1},
      {"number missing", [](DatiCorrispettivo& d) { d.numero_documento = 0; },
       "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO", Campo::NumeroDocumento, -1},
      {"six digits", [](DatiCorrispettivo& d) { d.numero_documento = 100000; },
       "Il numero del documento può avere al massimo cinque cifre", Campo::NumeroDocumento, -1},
      {"negative number", [](DatiCorrispettivo& d) { d.numero_documento = -5; },
       "Il numero del documento può avere al massimo cinque cifre", Campo::NumeroDocumento, -1},
      {"account missing", [](DatiCorrispettivo& d) { d.conto.clear(); }, "NON E' STATO INSERITO IL CONTO", Campo::Parte,
       -1},
      {"account not a sub-account", [](DatiCorrispettivo& d) { d.conto = QStringLiteral("CLIENTE SRL"); }, nullptr,
       Campo::Parte, -1},
      {"amount missing", [](DatiCorrispettivo& d) { d.totale = 0; }, "NON E' STATO INSERITO L'IMPORTO ", Campo::Totale,
       -1},
      {"one cent more", [](DatiCorrispettivo& d) { d.totale = 172.01; }, "0,01", Campo::Nessuno, -1},
      {"one cent less", [](DatiCorrispettivo& d) { d.totale = 171.99; }, "0,01", Campo::Nessuno, -1},
      {"counter-account without taxable",
       [](DatiCorrispettivo& d) {
         d.righe[2] = {QStringLiteral("VENDITE AL BANCO"), 0, QStringLiteral("22"), 1};
         d.totale += 1;
       },
       "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE", Campo::Imponibile, 2},
      {"VAT without counter-account",
       [](DatiCorrispettivo& d) {
         d.righe[3] = {QString(), 0, QStringLiteral("22"), 1};
         d.totale += 1;
       },
       "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA", Campo::Contropartita, 3},
      {"counter-account not in the chart",
       [](DatiCorrispettivo& d) { d.righe[1].contropartita = QStringLiteral("NESSUNO"); },
       "La contropartita NESSUNO non risulta registrata nel piano dei conti", Campo::Contropartita, 1},
      {"unknown VAT code", [](DatiCorrispettivo& d) { d.righe[1].codice_iva = QStringLiteral("XX"); },
       "Il codice iva XX non risulta registrato", Campo::CodiceIva, 1},
      {"non-deductible VAT code", [](DatiCorrispettivo& d) { d.righe[1].codice_iva = QStringLiteral("IN"); },
       "Il codice iva IN è indetraibile: non è ammesso in questa registrazione", Campo::CodiceIva, 1},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    DatiCorrispettivo d = corrispettivo_semplice();
    c.cambia(d);
    const Esito e = corrispettivi::registra_corrispettivo(d, Modo::Nuovo);
    EXPECT_FALSE(e.registrata);
    EXPECT_EQ(e.campo, c.campo);
    EXPECT_EQ(e.riga, c.riga);
    if (c.messaggio) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(chiavi(7).isEmpty());
  EXPECT_EQ(contatore(QStringLiteral("mc")), 0);
  EXPECT_TRUE(libero(QStringLiteral("co1")));
}

TEST_F(Corrispettivo, TheLeapDayOfTheYearIsAccepted) {
  DatiCorrispettivo d = corrispettivo_semplice();
  d.data_registrazione = QDate(2012, 2, 29);
  d.data_documento = QDate(2012, 2, 29);
  EXPECT_TRUE(registra(d).registrata) << (msg.mostrati.empty() ? "" : msg.mostrati[0].testo.toStdString());
}

// Another station took the number meanwhile: the question is asked while
// this station holds the register's counter, and Yes moves to the next free
// number; any other answer leaves everything and lets the lock go.
class MessaggiConBlocco : public MessaggiScriptati {
 public:
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    bloccato_alla_domanda = !ArchiviFatture_libero(QStringLiteral("co1"));
    return MessaggiScriptati::mostra(testo, stile, titolo);
  }
  bool bloccato_alla_domanda = false;
  static bool ArchiviFatture_libero(const QString& chiave) {
    vmx::Handle h = 0;
    if (vmx::VmxOpen(nome_archivio(4), 0, 3, h, QString()) != vmx::OK) return false;
    const bool ok = vmx::VmxLock(h, chiave) == vmx::OK;
    vmx::VmxClose(h);
    return ok;
  }
};

TEST_F(Corrispettivo, ANumberTakenMeanwhileIsAskedAboutUnderTheLock) {
  for (const char* n : {"100005", "100006"}) {
    RecIvaCorrispettivi r;
    r.registro_numero = QString::fromLatin1(n);
    apri_iva_corrisp();
    metti(han_ic, QStringLiteral(" 9") + QString::fromLatin1(n).right(1), r);
    chiudi_iva_corrisp();
  }
  MessaggiConBlocco domande;
  domande.rispondi(RISPOSTA_NO);
  DatiCorrispettivo d = corrispettivo_semplice();
  Esito e = corrispettivi::registra_corrispettivo(d, Modo::Nuovo);
  EXPECT_FALSE(e.registrata);
  EXPECT_EQ(e.campo, Campo::NumeroDocumento);
  EXPECT_TRUE(domande.bloccato_alla_domanda);
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(libero(QStringLiteral("co1")));

  domande.rispondi(RISPOSTA_SI);
  e = corrispettivi::registra_corrispettivo(d, Modo::Nuovo);
  ASSERT_TRUE(e.registrata);
  EXPECT_EQ(d.numero_documento, 7);
  EXPECT_EQ(righe_di(e.numero_registrazione).front().numero_documento, QStringLiteral("000007"));
  EXPECT_EQ(contatore(QStringLiteral("co1")), 7);
}

// Past 99999 there is no number of five digits: the Yes is refused with a
// message, nothing written and the counter let go.
TEST_F(Corrispettivo, NoNumberPast99999) {
  RecIvaCorrispettivi r;
  r.registro_numero = QStringLiteral("199999");
  apri_iva_corrisp();
  metti(han_ic, QStringLiteral(" 99"), r);
  chiudi_iva_corrisp();
  MessaggiConBlocco domande;
  domande.rispondi(RISPOSTA_SI);
  DatiCorrispettivo d = corrispettivo_semplice();
  d.numero_documento = 99999;
  const Esito e = corrispettivi::registra_corrispettivo(d, Modo::Nuovo);
  EXPECT_FALSE(e.registrata);
  EXPECT_EQ(e.campo, Campo::NumeroDocumento);
  EXPECT_EQ(d.numero_documento, 99999);
  ASSERT_FALSE(domande.mostrati.empty());
  EXPECT_EQ(domande.mostrati.back().testo,
            QStringLiteral("Non c'è un numero di documento libero dopo 99999: la registrazione non è stata effettuata"));
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_TRUE(libero(QStringLiteral("co1")));
}

// The register's counter is raised to the number used only when that is
// above the counter as it stands under the lock, which another station may
// have raised since the number was proposed.
TEST_F(Corrispettivo, TheRegisterCounterIsNeverLowered) {
  int32_t letto = -1;
  EXPECT_EQ(corrispettivi::proponi_numero(1, letto), 1);
  imposta_contatore(QStringLiteral("co1"), 20);  // another station since
  DatiCorrispettivo d = corrispettivo_semplice();
  d.numero_documento = 15;
  ASSERT_TRUE(registra(d).registrata);
  EXPECT_EQ(contatore(QStringLiteral("co1")), 20);
  d.numero_documento = 42;
  ASSERT_TRUE(registra(d).registrata);
  EXPECT_EQ(contatore(QStringLiteral("co1")), 42);
  EXPECT_EQ(corrispettivi::proponi_numero(1, letto), 43);
  EXPECT_FALSE(corrispettivi::proponi_numero(0, letto));
  EXPECT_FALSE(corrispettivi::proponi_numero(10, letto));
}

// The number proposed is the first one from the counter on that the
// takings register does not hold, whichever window stored the others.
TEST_F(Corrispettivo, TheNumberProposedIsTheFirstTheRegisterDoesNotHold) {
  DatiCorrispettivo d = corrispettivo_semplice();
  for (const int32_t n : {3, 4}) {
    d.numero_documento = n;
    ASSERT_TRUE(registra(d).registrata);
  }
  imposta_contatore(QStringLiteral("co1"), 2);  // as a manual entry leaves it
  int32_t letto = -1;
  EXPECT_EQ(corrispettivi::proponi_numero(1, letto), 5);
  EXPECT_EQ(letto, 2);
  EXPECT_EQ(contatore(QStringLiteral("co1")), 2);
}

// A counter that cannot be read, a register that does not open or a look-up
// of it that fails proposes no number (0, the field left empty): the
// purchase invoice's protocol and the takings' number alike. The failure is
// told once; read whole, the proposal is a number again.
TEST_F(Corrispettivo, ACounterOrARegisterNotReadProposesNoNumber) {
  imposta_contatore(QStringLiteral("prot1"), 7);
  imposta_contatore(QStringLiteral("co1"), 20);
  struct Luogo {
    const char* nome;
    std::optional<int32_t> (*proponi)(int32_t, int32_t&);
    const char* registro;  // the register it walks
    int32_t letto;
  } luoghi[] = {
      {"protocollo", fatture::proponi_protocollo, "ia", 8},
      {"corrispettivo", corrispettivi::proponi_numero, "ic", 21},
  };
  for (const Luogo& l : luoghi) {
    int32_t letto = 0;
    EXPECT_EQ(l.proponi(1, letto), l.letto) << l.nome;
    const std::pair<const char*, const char*> guasti[] = {{"VmxGet", "pr"}, {"VmxOpen", l.registro},
                                                          {"VmxGet", l.registro}};
    for (const auto& [operazione, tabella] : guasti) {
      for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
        SCOPED_TRACE(std::string(l.nome) + ", " + operazione + " " + tabella + ", " + std::to_string(stato));
        msg.mostrati.clear();
        vmx::guasto_simulato(QLatin1String(operazione), QLatin1String(tabella), stato);
        EXPECT_EQ(l.proponi(1, letto), 0);
        vmx::nessun_guasto();
        int detti = 0;
        for (const auto& m : msg.mostrati)
          detti += m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
        EXPECT_EQ(detti, 1);
        EXPECT_EQ(l.proponi(1, letto), l.letto);
      }
    }
  }
  EXPECT_EQ(han_ia, 0);
  EXPECT_EQ(han_ic, 0);
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 7);  // a proposal raises nothing
  EXPECT_EQ(contatore(QStringLiteral("co1")), 20);
}

// Each read of the checks fails in turn (the takings account, each
// counter-account, each VAT code), as a disk error and as a database held
// elsewhere: the failure is told as such, never as an account or a code not
// registered, and nothing is registered.
TEST_F(Corrispettivo, AFailedReadOfTheChecksIsToldAndRegistersNothing) {
  struct Guasto {
    const char* tabella;
    int dopo;
  } guasti[] = {{"pc", 0}, {"pc", 1}, {"civa", 0}, {"pc", 2}, {"civa", 1}};
  for (const Guasto& g : guasti) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(QStringLiteral("%1 dopo %2, stato %3").arg(QLatin1String(g.tabella)).arg(g.dopo).arg(stato).toStdString());
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(g.tabella), stato, g.dopo);
      const Esito e = registra(corrispettivo_semplice());
      vmx::nessun_guasto();
      EXPECT_FALSE(e.registrata);
      bool detto = false;
      for (const auto& m : msg.mostrati) {
        detto = detto || m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
        EXPECT_FALSE(m.testo.contains(QStringLiteral("non risulta")) || m.testo.contains(QStringLiteral("non è un")))
            << m.testo.toStdString();
      }
      EXPECT_TRUE(detto) << "the failure is told";
      for (int a : {7, 8}) EXPECT_TRUE(chiavi(a).isEmpty()) << a;
      EXPECT_EQ(cent(QStringLiteral("00020")), dc(0, 0));
    }
  }
  EXPECT_TRUE(registra(corrispettivo_semplice()).registrata) << "read whole, it registers";
}

class GuastoCorrispettivo : public Corrispettivo, public ::testing::WithParamInterface<const char*> {};

// Each write of the registration in turn fails: nothing of it stays,
// counters, totals and remembered accounts included, and the locks are free.
TEST_P(GuastoCorrispettivo, AFailureAtAnyWriteLeavesNothing) {
  int guasti = 0;
  for (int dopo = 0;; ++dopo) {
    SCOPED_TRACE(dopo);
    vmx::guasto_simulato(QString::fromLatin1(GetParam()), QString(), vmx::DISCO, dopo);
    const Esito e = registra(corrispettivo_semplice());
    vmx::nessun_guasto();
    if (e.registrata) break;
    ++guasti;
    for (int a : {7, 8, 25, 51}) EXPECT_TRUE(chiavi(a).isEmpty()) << a;
    for (const char* c : {"mc", "ic", "dati", "co1"}) EXPECT_EQ(contatore(QString::fromLatin1(c)), 0) << c;
    for (const char* c : {"00020", "00005", "00004", "00060", "00061", "00008", "00007", "00013", "00001"})
      EXPECT_EQ(cent(QString::fromLatin1(c)), dc(0, 0)) << c;
    EXPECT_TRUE(libero(QStringLiteral("mc")));
    EXPECT_TRUE(libero(QStringLiteral("co1")));
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(chiavi(8).size(), 4);
  // At least the registration's own transaction and the journal's savepoint
  // within it, each failing in turn.
  EXPECT_GE(guasti, 2);
}

INSTANTIATE_TEST_SUITE_P(Scritture, GuastoCorrispettivo, ::testing::Values("VmxPut", "Transazione", "commit"));

}  // namespace
}  // namespace tarvo::test
