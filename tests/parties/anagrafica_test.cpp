#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <functional>

#include "ambiente_parti.h"
#include "core/archivi/segnalazioni.h"
#include "platform/recman/vfs.h"
#include "support/giornale_caldo.h"
#include "support/non_archivio.h"

namespace tarvo {
namespace {

using test::ArchiviParti;

class NuovaParte : public ArchiviParti {};
class VariazioneParte : public ArchiviParti {};

DatiAnagrafica dati(const QString& nome) {
  DatiAnagrafica d;
  d.ragione_sociale = nome;
  d.citta = QStringLiteral("Torino");
  d.provincia = QStringLiteral("TO");
  d.saldo_iniziale = 120.5;
  d.sconto1 = 5;
  d.sconto2 = -10;
  d.proponi_sconti = 1;
  d.listino = 7;
  d.condizione_pagamento = QStringLiteral("Rimessa diretta");
  d.dest_nome[3] = QStringLiteral("Magazzino Nord");
  d.dest_citta[7] = QStringLiteral("Asti");
  return d;
}

TEST_F(NuovaParte, CustomerAndSupplierTakeTheSharedCounterWithTheirKindCodesAndKeys) {
  struct Caso {
    Parte parte;
    const char* tipo;
    const char* mastro;
    const char* conto;
    const char* chiave58;
    int16_t sconto1;  // a supplier has no discounts whatever the form held
    int16_t proponi;
  };
  const Caso casi[] = {{Parte::Cliente, "c", "00001", "00005", "c", 5, 1},
                       {Parte::Fornitore, "f", "00002", "00006", "f", 0, 0}};
  int atteso = 50;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.tipo);
    const QString nome = QStringLiteral(" Rossi ") + QLatin1String(c.tipo) + QStringLiteral(" ");
    ASSERT_EQ(registra_nuova_parte(tipo_parte(c.parte), dati(nome)), EsitoParte::Registrato);
    ++atteso;
    const QString codice = QString::number(atteso).rightJustified(5, u'0');
    EXPECT_EQ(chiave_appoggio, codice);
    EXPECT_EQ(contatore(han_pr), atteso);
    RecPianoConti r;
    ASSERT_TRUE(leggi_conto(han_pc, codice, r));
    EXPECT_EQ(r.ragione_sociale, nome);  // stored as typed
    EXPECT_EQ(r.tipo_conto, QLatin1String(c.tipo));
    EXPECT_EQ(r.codice_mastro, QLatin1String(c.mastro));
    EXPECT_EQ(r.codice_conto, QLatin1String(c.conto));
    EXPECT_EQ(r.codice_gerarchico, QLatin1String(c.mastro) + QLatin1String(c.conto) + codice);
    EXPECT_EQ(r.chiave_tipo_nome, QLatin1String(c.chiave58) + nome);
    EXPECT_EQ(r.chiave_gruppo_nome, QStringLiteral("cf") + nome);
    EXPECT_EQ(r.natura, u"p");
    EXPECT_DOUBLE_EQ(r.saldo_iniziale, 120.5);
    EXPECT_DOUBLE_EQ(r.saldo_finale, 120.5);
    EXPECT_DOUBLE_EQ(r.progressivo_dare, 0);
    EXPECT_EQ(r.sconto1, c.sconto1);
    EXPECT_EQ(r.proponi_sconti, c.proponi);
    EXPECT_EQ(r.listino, 7);
    EXPECT_EQ(r.condizione_pagamento, u"Rimessa diretta");
    EXPECT_EQ(r.destinazione_nome[3], u"Magazzino Nord");
    EXPECT_EQ(r.destinazione_citta[7], u"Asti");
    EXPECT_TRUE(r.destinazione_nome[1].isEmpty());
  }
  EXPECT_TRUE(msg.mostrati.empty());

  // A 30-character name makes a 31-character key 58 and a 32-character key 59.
  const QString lungo(30, u'A');
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(lungo)), EsitoParte::Registrato);
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(han_pc, chiave_appoggio, r));
  EXPECT_EQ(r.chiave_tipo_nome.size(), 31);
  EXPECT_EQ(r.chiave_gruppo_nome.size(), 32);
}

TEST_F(NuovaParte, ACodeTakenElsewhereIsUsedUpAndTheNextFreeOneGiven) {
  metti_conto(han_pc, QStringLiteral("00051"), conto(QStringLiteral("s"), QStringLiteral("Cassa")));
  metti_conto(han_pc, QStringLiteral("00052"), conto(QStringLiteral("s"), QStringLiteral("Banca")));
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Bianchi"))), EsitoParte::Registrato);
  EXPECT_EQ(chiave_appoggio, u"00053");
  EXPECT_EQ(contatore(han_pr), 53);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(NuovaParte, BlankOrDuplicateNamesAreRefusedInAnyCaseWithoutTouchingTheCounter) {
  metti_conto(han_pc, QStringLiteral("00051"), conto(QStringLiteral("f"), QStringLiteral("Rossi Spa")));
  struct Caso {
    const char* nome;
    EsitoParte esito;
    const char* messaggio;
    const char* titolo;
  };
  const Caso casi[] = {
      {"", EsitoParte::NomeMancante, "Non è stata inserita la ragione sociale", ""},
      {"   ", EsitoParte::NomeMancante, "Non è stata inserita la ragione sociale", ""},
      {"Rossi Spa", EsitoParte::NomeDoppio, "Già registrato", "Errore"},
      {"ROSSI SPA", EsitoParte::NomeDoppio, "Già registrato", "Errore"},
      {"rossi spa  ", EsitoParte::NomeDoppio, "Già registrato", "Errore"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QString::fromUtf8(c.nome))), c.esito);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_EQ(msg.mostrati[0].titolo, QLatin1String(c.titolo));
    EXPECT_EQ(msg.beeps, 1);
  }
  EXPECT_EQ(contatore(han_pr), 50);
  EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00051")});
}

TEST_F(NuovaParte, CopiedIntoNextYearUnderTheSameCodeWithThatYearsCounterRaised) {
  crea_anno_successivo(40);
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Verdi"))), EsitoParte::Registrato);
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(pc_2024, QStringLiteral("00051"), r));
  EXPECT_EQ(r.ragione_sociale, u"Verdi");
  EXPECT_DOUBLE_EQ(r.saldo_iniziale, 120.5);
  EXPECT_EQ(r.chiave_tipo_nome, u"cVerdi");
  EXPECT_EQ(contatore(pr_2024), 51);

  // A name already in next year's chart is not copied again; the code stays
  // reserved there all the same.
  metti_conto(pc_2024, QStringLiteral("00099"), conto(QStringLiteral("f"), QStringLiteral("Neri")));
  imposta_contatore(pr_2024, 99);
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("NERI"))), EsitoParte::Registrato);
  EXPECT_EQ(chiave_appoggio, u"00052");
  EXPECT_FALSE(leggi_conto(pc_2024, QStringLiteral("00052"), r));
  EXPECT_EQ(contatore(pr_2024), 99);
  EXPECT_TRUE(msg.mostrati.empty());
}

TEST_F(NuovaParte, ACodeTakenInNextYearIsPassedOverInBothYears) {
  crea_anno_successivo(52);
  metti_conto(pc_2024, QStringLiteral("00051"), conto(QStringLiteral("s"), QStringLiteral("Cassa 2024")));
  metti_conto(pc_2024, QStringLiteral("00052"), conto(QStringLiteral("s"), QStringLiteral("Banca 2024")));
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Fornitore), dati(QStringLiteral("Gialli"))),
            EsitoParte::Registrato);
  EXPECT_EQ(chiave_appoggio, u"00053");
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(pc_2024, QStringLiteral("00053"), r));
  EXPECT_EQ(r.ragione_sociale, u"Gialli");
  ASSERT_TRUE(leggi_conto(pc_2024, QStringLiteral("00051"), r));
  EXPECT_EQ(r.ragione_sociale, u"Cassa 2024");  // untouched
  EXPECT_EQ(contatore(han_pr), 53);
  EXPECT_EQ(contatore(pr_2024), 53);
  EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00053")});
}

TEST_F(NuovaParte, AFailureWritesNoAccountInEitherYearAndSaysTheDataStay) {
  crea_anno_successivo(50);
  struct Caso {
    const char* nome;
    const char* operazione;
    const char* tabella;
    int dopo;
  };
  const Caso casi[] = {
      {"insert", "VmxPut", "pc", 0},
      {"copy into next year", "VmxPut", "pc", 1},
      {"commit", "commit", "", 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    vmx::guasto_simulato(QLatin1String(c.operazione), QLatin1String(c.tabella), vmx::DISCO, c.dopo);
    EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu"))), EsitoParte::Fallito);
    vmx::nessun_guasto();
    EXPECT_TRUE(codici(han_pc).isEmpty());
    EXPECT_TRUE(codici(pc_2024).isEmpty());
    EXPECT_EQ(contatore(pr_2024), 50);
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo,
              QStringLiteral("Il cliente non è stato registrato: i dati inseriti restano nella finestra."));
  }
  // The code is taken inside the registration: a failed one gives it back.
  EXPECT_EQ(contatore(han_pr), 50);
  // And the next attempt goes through with it.
  msg.mostrati.clear();
  EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu"))), EsitoParte::Registrato);
  EXPECT_EQ(chiave_appoggio, u"00051");
}

// Next year's chart or counters that do not open (a disk error, a busy
// database) are not "next year not opened": the party would be missing from
// it and its code given again there. Refused whole and told; only a chart
// that is not there lets this year alone take the party.
TEST_F(NuovaParte, NextYearThatFailsToOpenRefusesTheParty) {
  crea_anno_successivo(40);
  struct Caso {
    const char* tabella;
    vmx::Status status;
  };
  const Caso casi[] = {{"pc", vmx::DISCO}, {"pc", vmx::OCCUPATO}, {"pr", vmx::DISCO}, {"pr", vmx::OCCUPATO}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.tabella) + " " + std::to_string(c.status));
    for (Parte parte : {Parte::Cliente, Parte::Fornitore}) {
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxOpen"), QLatin1String(c.tabella), c.status);
      EXPECT_EQ(registra_nuova_parte(tipo_parte(parte), dati(QStringLiteral("Blu"))), EsitoParte::Fallito);
      vmx::nessun_guasto();
      EXPECT_EQ(stato_archivio, c.status);
      EXPECT_TRUE(codici(han_pc).isEmpty());
      EXPECT_TRUE(codici(pc_2024).isEmpty());
      EXPECT_EQ(contatore(han_pr), 50);
      EXPECT_EQ(contatore(pr_2024), 40);
      const auto detto = [&](const QString& inizio) {
        for (const auto& m : msg.mostrati)
          if (m.testo.startsWith(inizio)) return m.testo;
        return QString();
      };
      EXPECT_TRUE(detto(QStringLiteral("Errore:")).contains(QString::number(c.status)));
      EXPECT_FALSE(detto(QStringLiteral("Il ") + QLatin1String(tipo_parte(parte).nome_parte) +
                         QStringLiteral(" non è stato registrato"))
                       .isEmpty());
    }
  }
  // Opened again as it should: stored in both years, next year's counter raised.
  msg.mostrati.clear();
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu"))), EsitoParte::Registrato);
  EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00051")});
  EXPECT_EQ(codici(pc_2024), QStringList{QStringLiteral("00051")});
  EXPECT_EQ(contatore(pr_2024), 51);
  EXPECT_TRUE(msg.mostrati.empty());
}

// Next year's file this station may only read (its read-write open
// refused, as a file's rights on a shared folder refuse it), beside a
// station killed in its commit there that left a hot journal, or not; and
// the control rows where the station may write. Next year is there: the
// party goes into both years with both counters raised, or into neither,
// told why, and its code is given again in neither.
TEST_F(NuovaParte, NextYearThisStationMayOnlyReadTakesThePartyInNeitherYearAndSaysWhy) {
  crea_anno_successivo(40);
  struct Caso {
    const char* nome;
    bool sola_lettura;
    bool giornale_caldo;
    vmx::Status atteso;
  };
  const Caso casi[] = {{"writable", false, false, vmx::OK},
                       {"writable, hot journal", false, true, vmx::OK},
                       {"read only", true, false, vmx::SOLA_LETTURA},
                       {"read only, hot journal", true, true, vmx::GIORNALE_SOSPESO}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    vmx::chiudi_tutto();
    if (c.giornale_caldo) {
      ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {dir_dati, "1", "archivio", "2024ABpr"}));
    }
    if (c.sola_lettura) vmx::simula_sola_lettura(QStringLiteral("/2024AB.db"));
    apri(nome_archivio(1), han_pc);
    apri(nome_archivio(4), han_pr);
    msg.mostrati.clear();
    const EsitoParte esito = registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu")));
    vmx::simula_sola_lettura(QString());
    apri(dir_dati + QStringLiteral("2024ABpc"), pc_2024);
    apri(dir_dati + QStringLiteral("2024ABpr"), pr_2024);
    if (c.atteso == vmx::OK) {
      EXPECT_EQ(esito, EsitoParte::Registrato);
      EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00051")});
      EXPECT_EQ(codici(pc_2024), QStringList{QStringLiteral("00051")});
      EXPECT_EQ(contatore(han_pr), 51);
      EXPECT_EQ(contatore(pr_2024), 51);
      EXPECT_TRUE(msg.mostrati.empty());
    } else {
      EXPECT_EQ(esito, EsitoParte::Fallito);
      EXPECT_EQ(stato_archivio, c.atteso);
      EXPECT_TRUE(codici(han_pc).isEmpty());
      EXPECT_TRUE(codici(pc_2024).isEmpty());
      EXPECT_EQ(contatore(han_pr), 50);
      EXPECT_EQ(contatore(pr_2024), 40);
      QStringList testi;
      for (const auto& m : msg.mostrati) testi << m.testo;
      // Told naming next year's file, not only the archive ("piano conti"),
      // which lives in every year's file.
      const QString file = QDir::toNativeSeparators(dir_dati + QStringLiteral("2024AB.db"));
      const QString perche = c.atteso == vmx::SOLA_LETTURA ? QStringLiteral("si può solo leggere")
                                                           : QStringLiteral("rimasta a metà una registrazione");
      EXPECT_EQ(testi.filter(file).filter(perche).size(), 1) << testi.join('\n').toStdString();
      EXPECT_EQ(testi.filter(QStringLiteral("File: ") + file).size(), 1) << testi.join('\n').toStdString();
      EXPECT_TRUE(testi.contains(QStringLiteral("Il cliente non è stato registrato: i dati inseriti restano nella "
                                                "finestra.")));
    }
    // The next case starts from the same two years.
    for (vmx::Handle h : {han_pc, pc_2024}) (void)vmx::VmxDelete(h, QStringLiteral("00051"));
    imposta_contatore(han_pr, 50);
    imposta_contatore(pr_2024, 40);
  }
}

// Another program puts a copy of one year's file at its name while a new
// customer is being stored in both years: at the commit's first write of
// this year's file, or of next year's, beside the control row where nothing
// is replaced. The customer goes into neither year and neither counter
// moves, in the files now at the names; the refusal says why and names the
// file. Once the archives are opened again, the customer is registered in
// both.
TEST_F(NuovaParte, AYearFileReplacedWhileStoringTakesThePartyInNeitherYearAndSaysWhy) {
  crea_anno_successivo(40);
  for (const char* file : {"", "2023AB.db", "2024AB.db"}) {
    SCOPED_TRACE(file);
    const QString percorso = dir_dati + QLatin1String(file);
    bool sostituito = false;
    if (*file) {
      vmx::ferma_alla_scrittura(QStringLiteral("/") + QLatin1String(file), 1, [&] {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray copia = f.readAll();
        f.close();
        QFile c(percorso + QStringLiteral(".copia"));
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        ASSERT_EQ(c.write(copia), copia.size());
        c.close();
        ASSERT_EQ(std::rename(QFile::encodeName(c.fileName()).constData(), QFile::encodeName(percorso).constData()),
                  0);
        sostituito = true;
      });
    }
    msg.mostrati.clear();
    const EsitoParte esito = registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu")));
    vmx::ferma_alla_scrittura(QString(), 0, {});
    EXPECT_EQ(sostituito, *file != 0);
    vmx::chiudi_tutto();
    apri(nome_archivio(1), han_pc);
    apri(nome_archivio(4), han_pr);
    apri(dir_dati + QStringLiteral("2024ABpc"), pc_2024);
    apri(dir_dati + QStringLiteral("2024ABpr"), pr_2024);
    if (!*file) {
      EXPECT_EQ(esito, EsitoParte::Registrato);
      EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00051")});
      EXPECT_EQ(codici(pc_2024), QStringList{QStringLiteral("00051")});
      EXPECT_EQ(contatore(han_pr), 51);
      EXPECT_EQ(contatore(pr_2024), 51);
      EXPECT_TRUE(msg.mostrati.empty());
    } else {
      EXPECT_EQ(esito, EsitoParte::Fallito);
      EXPECT_EQ(stato_archivio, vmx::FILE_SOSTITUITO);
      EXPECT_TRUE(codici(han_pc).isEmpty());
      EXPECT_TRUE(codici(pc_2024).isEmpty());
      EXPECT_EQ(contatore(han_pr), 50);
      EXPECT_EQ(contatore(pr_2024), 40);
      QStringList testi;
      for (const auto& m : msg.mostrati) testi << m.testo;
      const QString tutti = testi.join('\n');
      EXPECT_TRUE(testi.contains(testo_file_sostituito(vmx::FILE_SOSTITUITO))) << tutti.toStdString();
      EXPECT_TRUE(tutti.contains(QStringLiteral("Il file ") + percorso + QStringLiteral(" è stato sostituito")))
          << tutti.toStdString();
      EXPECT_TRUE(testi.contains(QStringLiteral("Il cliente non è stato registrato: i dati inseriti restano nella "
                                                "finestra.")));
      // Opened again, the customer goes into both years.
      msg.mostrati.clear();
      EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu"))), EsitoParte::Registrato);
      EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00051")});
      EXPECT_EQ(codici(pc_2024), QStringList{QStringLiteral("00051")});
      EXPECT_TRUE(msg.mostrati.empty());
    }
    for (vmx::Handle h : {han_pc, pc_2024}) (void)vmx::VmxDelete(h, QStringLiteral("00051"));
    imposta_contatore(han_pr, 50);
    imposta_contatore(pr_2024, 40);
  }
}

// Next year's file of 0 bytes, or a folder in its place: it is there and is
// no database. The party goes into neither year, told with the file and the
// reason, its code given again in neither; never into this year alone as if
// next year were not opened.
TEST_F(NuovaParte, AnEmptyFileOrAFolderAsNextYearTakesThePartyInNeitherYear) {
  const QString file = dir_dati + QStringLiteral("2024AB.db");
  for (const test::CasoNonArchivio& c : test::CASI_NON_ARCHIVIO) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(test::metti_non_archivio(c, file));
    msg.mostrati.clear();
    EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu"))), EsitoParte::Fallito);
    EXPECT_EQ(stato_archivio, vmx::DISCO);
    EXPECT_TRUE(codici(han_pc).isEmpty());
    EXPECT_EQ(contatore(han_pr), 50);
    QStringList testi;
    for (const auto& m : msg.mostrati) testi << m.testo;
    const QString tutto = testi.join('\n');
    EXPECT_TRUE(tutto.contains(QDir::toNativeSeparators(file)) && tutto.contains(QString::fromUtf8(c.motivo)))
        << tutto.toStdString();
    EXPECT_TRUE(testi.contains(QStringLiteral("Il cliente non è stato registrato: i dati inseriti restano nella "
                                              "finestra.")));
    EXPECT_TRUE(test::non_archivio_intatto(c, file)) << "left as it was";
    ASSERT_TRUE(test::togli_non_archivio(c, file));
  }
  // Next year gone: the party goes into this year, as for a year not opened.
  EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Cliente), dati(QStringLiteral("Blu"))), EsitoParte::Registrato);
  EXPECT_EQ(codici(han_pc), QStringList{QStringLiteral("00051")});
}

// What the fields hold at most: a name longer than its key is refused before
// a code is taken, other texts are cut to their fields, an opening balance
// beyond eight integer digits is refused; the counter never moves for a
// refusal.
TEST_F(NuovaParte, TextsAndAmountsBeyondTheirFieldsAreCutOrRefused) {
  struct Caso {
    const char* nome;
    std::function<void(DatiAnagrafica&)> cambia;
    const char* testo;
  } casi[] = {
      {"name of 10,000 characters", [](DatiAnagrafica& d) { d.ragione_sociale = QString(10000, u'A'); },
       "La ragione sociale può avere al massimo 30 caratteri"},
      {"name of 31 characters", [](DatiAnagrafica& d) { d.ragione_sociale = QString(31, u'B'); },
       "La ragione sociale può avere al massimo 30 caratteri"},
      {"opening balance of nine integer digits", [](DatiAnagrafica& d) { d.saldo_iniziale = 100000000; },
       "Il saldo iniziale deve essere compreso tra -99.999.999,99 e 99.999.999,99"},
      {"opening balance not a number", [](DatiAnagrafica& d) { d.saldo_iniziale = NAN; },
       "Il saldo iniziale deve essere compreso tra -99.999.999,99 e 99.999.999,99"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    DatiAnagrafica d = dati(QStringLiteral("Giallo"));
    c.cambia(d);
    EXPECT_EQ(registra_nuova_parte(tipo_parte(Parte::Fornitore), d), EsitoParte::DatiErrati);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo));
    EXPECT_TRUE(codici(han_pc).isEmpty());
    EXPECT_EQ(contatore(han_pr), 50);
  }
  DatiAnagrafica d = dati(QString(30, u'C'));
  d.indirizzo = QString(10000, u'v');
  d.citta = QString(40, u'c');
  d.dest_nome[3] = QString(100, u'n');
  d.saldo_iniziale = 99999999.994;
  ASSERT_EQ(registra_nuova_parte(tipo_parte(Parte::Fornitore), d), EsitoParte::Registrato);
  RecPianoConti r;
  ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, chiave_appoggio, r), vmx::OK);
  EXPECT_EQ(r.ragione_sociale, QString(30, u'C'));
  EXPECT_EQ(r.indirizzo, QString(30, u'v'));
  EXPECT_EQ(r.citta, QString(25, u'c'));
  EXPECT_EQ(r.destinazione_nome[3], QString(30, u'n'));
  EXPECT_EQ(r.saldo_iniziale, 99999999.99);
}

TEST(Sconti, FormShowsSignedPercentsAndReadsThemBack) {
  const std::pair<int16_t, const char*> casi[] = {{0, ""}, {5, "+5"}, {-10, "-10"}, {99, "+99"}};
  for (const auto& [valore, testo] : casi) {
    EXPECT_EQ(testo_sconto(valore), QLatin1String(testo));
    EXPECT_EQ(valore_sconto(QLatin1String(testo)), valore);
  }
  EXPECT_EQ(valore_sconto(QStringLiteral("+")), 0);
  EXPECT_EQ(valore_sconto(QStringLiteral(" -5")), -5);
}

// --- change -------------------------------------------------------------------

class VariazioneCaricata : public VariazioneParte {
 protected:
  void SetUp() override {
    VariazioneParte::SetUp();
    RecPianoConti c = conto(QStringLiteral("c"), QStringLiteral("rossi spa"));
    c.saldo_iniziale = 100;
    c.progressivo_dare = 400;
    c.progressivo_avere = 300;
    c.saldo_finale = 200;
    c.email = QStringLiteral("info@rossi.it");
    c.sconto1 = 3;
    metti_conto(han_pc, QStringLiteral("00060"), c);
    RecPianoConti f = conto(QStringLiteral("f"), QStringLiteral("Verdi Srl"));
    f.sconto1 = 4;  // kept by the supplier change, which has no discount fields
    metti_conto(han_pc, QStringLiteral("00061"), f);
    metti_conto(han_pc, QStringLiteral("00003"), conto(QStringLiteral("s"), QStringLiteral("Cassa")));
  }
  DatiAnagrafica caricati(const QString& codice) {
    RecPianoConti r;
    EXPECT_TRUE(leggi_conto(han_pc, codice, r));
    return dati_da_record(r);
  }
};

TEST_F(VariazioneCaricata, OpeningBalanceChangeKeepsTheBalanceIdentityAndFieldsOffTheForm) {
  DatiAnagrafica d = caricati(QStringLiteral("00060"));
  d.saldo_iniziale = 150;
  d.indirizzo = QStringLiteral("Via Roma 1");
  for (int volta = 0; volta < 2; ++volta) {
    ASSERT_EQ(varia_parte(tipo_parte(Parte::Cliente), QStringLiteral("00060"), QStringLiteral("rossi spa"), d),
              EsitoParte::Registrato);
  }
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00060"), r));
  EXPECT_DOUBLE_EQ(r.saldo_iniziale, 150);
  EXPECT_DOUBLE_EQ(r.saldo_finale, 250);
  EXPECT_DOUBLE_EQ(r.progressivo_dare, 400);
  EXPECT_DOUBLE_EQ(r.progressivo_avere, 300);
  EXPECT_EQ(r.indirizzo, u"Via Roma 1");
  EXPECT_EQ(r.email, u"info@rossi.it");
  EXPECT_EQ(r.codice_gerarchico, u"000010000500060");
  EXPECT_TRUE(msg.mostrati.empty());

  // The supplier change has no discount fields: the stored ones stay.
  DatiAnagrafica f = caricati(QStringLiteral("00061"));
  f.sconto1 = 0;
  ASSERT_EQ(varia_parte(tipo_parte(Parte::Fornitore), QStringLiteral("00061"), QStringLiteral("Verdi Srl"), f),
            EsitoParte::Registrato);
  ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00061"), r));
  EXPECT_EQ(r.sconto1, 4);
}

TEST_F(VariazioneCaricata, RenameRules) {
  struct Caso {
    const char* nuovo;
    int risposta;          // to the rename question, when asked
    EsitoParte esito;
    const char* messaggio; // first message shown, "" for none
    const char* memorizzato;
  };
  const Caso casi[] = {
      // Letter case only: no check, no question, keys rebuilt.
      {"Rossi SpA", 0, EsitoParte::Registrato, "", "Rossi SpA"},
      // Another account's name, any kind, any case.
      {"VERDI SRL", 0, EsitoParte::NomeDoppio, "Descrizione già registrata", "Rossi SpA"},
      {"cassa", 0, EsitoParte::NomeDoppio, "Descrizione già registrata", "Rossi SpA"},
      // A real rename asks; No leaves everything as it was.
      {"Rossi e Figli", RISPOSTA_NO, EsitoParte::Rinuncia,
       "La ragione sociale è stata cambiata. Se sono state già effettuate delle registrazioni contabili la nuova "
       "descrizione avrà effetto retroattivo anche su queste. Confermare l'operazione ?",
       "Rossi SpA"},
      {"Rossi e Figli", RISPOSTA_SI, EsitoParte::Registrato,
       "La ragione sociale è stata cambiata. Se sono state già effettuate delle registrazioni contabili la nuova "
       "descrizione avrà effetto retroattivo anche su queste. Confermare l'operazione ?",
       "Rossi e Figli"},
      {"  ", 0, EsitoParte::NomeMancante, "Non è stata inserita la ragione sociale", "Rossi e Figli"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nuovo);
    msg.mostrati.clear();
    if (c.risposta) msg.rispondi(c.risposta);
    RecPianoConti prima;
    ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00060"), prima));
    DatiAnagrafica d = dati_da_record(prima);
    d.ragione_sociale = QString::fromUtf8(c.nuovo);
    EXPECT_EQ(varia_parte(tipo_parte(Parte::Cliente), QStringLiteral("00060"), prima.ragione_sociale, d), c.esito);
    if (*c.messaggio) {
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
    RecPianoConti r;
    ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00060"), r));
    EXPECT_EQ(r.ragione_sociale, QString::fromUtf8(c.memorizzato));
    EXPECT_EQ(r.chiave_tipo_nome, QStringLiteral("c") + QString::fromUtf8(c.memorizzato));
    EXPECT_EQ(r.chiave_gruppo_nome, QStringLiteral("cf") + QString::fromUtf8(c.memorizzato));
  }
  // The titles of the refusals and the question's style.
  msg.mostrati.clear();
  DatiAnagrafica d = caricati(QStringLiteral("00060"));
  d.ragione_sociale = QStringLiteral("Cassa");
  varia_parte(tipo_parte(Parte::Cliente), QStringLiteral("00060"), QStringLiteral("Rossi e Figli"), d);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, u"Errore");
}

TEST_F(VariazioneCaricata, AFailedRewriteChangesNothingAndSaysTheDataStay) {
  DatiAnagrafica d = caricati(QStringLiteral("00060"));
  d.citta = QStringLiteral("Milano");
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("pc"), vmx::DISCO);
  EXPECT_EQ(varia_parte(tipo_parte(Parte::Cliente), QStringLiteral("00060"), QStringLiteral("rossi spa"), d),
            EsitoParte::Fallito);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_EQ(msg.mostrati.back().testo,
            QStringLiteral("Le modifiche non sono state registrate: i dati inseriti restano nella finestra."));
  RecPianoConti r;
  ASSERT_TRUE(leggi_conto(han_pc, QStringLiteral("00060"), r));
  EXPECT_TRUE(r.citta.isEmpty());

  // A party removed meanwhile is not written back as a new record.
  msg.mostrati.clear();
  ASSERT_EQ(vmx::VmxDelete(han_pc, QStringLiteral("00060")), vmx::OK);
  EXPECT_EQ(varia_parte(tipo_parte(Parte::Cliente), QStringLiteral("00060"), QStringLiteral("rossi spa"), d),
            EsitoParte::Fallito);
  EXPECT_FALSE(leggi_conto(han_pc, QStringLiteral("00060"), r));
}

TEST_F(VariazioneCaricata, LookUpByExactNameOfTheRightKind) {
  RecPianoConti r;
  EXPECT_TRUE(trova_parte(tipo_parte(Parte::Cliente), QStringLiteral("rossi spa"), r));
  EXPECT_EQ(r.chiave_letta(), u"00060");
  EXPECT_FALSE(trova_parte(tipo_parte(Parte::Cliente), QStringLiteral("rossi"), r));
  EXPECT_FALSE(trova_parte(tipo_parte(Parte::Cliente), QStringLiteral("Verdi Srl"), r));
  EXPECT_TRUE(trova_parte(tipo_parte(Parte::Fornitore), QStringLiteral("Verdi Srl"), r));
  EXPECT_FALSE(trova_parte(tipo_parte(Parte::Fornitore), QStringLiteral("Cassa"), r));
}

}  // namespace
}  // namespace tarvo
