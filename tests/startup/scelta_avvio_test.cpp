#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <QDir>
#include <QFile>

#include "ambiente.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/vfs.h"
#include "startup/creazione_azienda.h"
#include "startup/file_testo.h"
#include "startup/password.h"
#include "startup/scelta.h"
#include "support/giornale_caldo.h"
#include "support/non_archivio.h"
#include "vat/tabella_iva.h"

namespace tarvo::test {
namespace {

using Avvio = AmbienteAvvio;

template <typename R> int conta(const QString& base) {
  vmx::Handle h = 0;
  if (vmx::VmxOpen(base, 0, 3, h, QString()) != vmx::OK) return -1;
  R r;
  int n = 0;
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK) ++n;
  vmx::VmxClose(h);
  return n;
}

TEST(AvvioSenzaArchivi, MissingCompanyListEndsTheStart) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  EXPECT_FALSE(apri_archivi_globali());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.startsWith("Non è possibile proseguire con il programma."));
  EXPECT_EQ(msg.mostrati.back().stile, 16);
  vmx::chiudi_tutto();
}

TEST_F(Avvio, FreshFolderGetsUsableShippedArchives) {
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_TRUE(elenco_aziende().isEmpty());
  EXPECT_EQ(conta<RecAzienda>(cartella.percorso() + "dataz"), 380);
  EXPECT_EQ(conta<RecCodiceIva>(cartella.percorso() + "civa"), 25);
  EXPECT_GT(conta<RecCodicePagamento>(cartella.percorso() + "cpag"), 5);
  RecCodiceIva iva;
  ASSERT_EQ(leggi(han_civa, 1, vmx::GET_UGUALE, "22", iva), vmx::OK);
  EXPECT_EQ(iva.aliquota, 22);
  EXPECT_EQ(param_lettura.righe_pagina, 65);
  EXPECT_EQ(param_lettura.dimensione_carattere, 9);
  EXPECT_EQ(param_lettura.giorni_backup, 1);
  EXPECT_EQ(param_lettura.carattere_stampa, "Courier New");

  // A second start leaves existing archives as they are.
  vmx::chiudi_tutto();
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(cartella.percorso() + "param", 0, 3, h, QString()), vmx::OK);
  param_lettura.righe_pagina = 70;
  ASSERT_EQ(scrivi(h, "1", param_lettura, vmx::PUT_SOSTITUISCI), vmx::OK);
  vmx::VmxClose(h);
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  EXPECT_EQ(param_lettura.righe_pagina, 70);
}

// The entry of a station of another PC whose lock is free, written
// `minuti_fa` minutes ago as the folder's file times tell.
void voce_altro_pc(const QString& file, int minuti_fa) {
  QFile voce(file);
  ASSERT_TRUE(voce.open(QIODevice::WriteOnly));
  const QString adesso = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
  voce.write(QStringLiteral("macchina\tALTRO-PC\nidentita\t\nprocesso\t77\navvio_processo\t\ninizio\t%1\n"
                            "aggiornata\t%1\n")
                 .arg(adesso)
                 .toUtf8());
  ASSERT_TRUE(voce.flush());
  // Half a minute more: the folder's clock, read from a file made afterwards,
  // may lag the process's by a tick of its own.
  ASSERT_TRUE(voce.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60 * minuti_fa - 30),
                               QFileDevice::FileModificationTime));
}

// A station of another PC at work in the folder whose locks do not reach this
// one (its entry fresh, its lock free): the start stops aloud, in one
// message naming the locks, not the path; once that entry is gone the start
// works.
TEST_F(Avvio, AStationOutOfReachOfTheLocksStopsTheStartAloud) {
  vmx::chiudi_tutto();
  const QString voce = cartella.percorso() + ".postazione-altropc";
  voce_altro_pc(voce, 0);
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_SI);  // nothing is asked of a station seen at work lately
  EXPECT_FALSE(apri_archivi_globali());
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_TRUE(msg.mostrati.front().testo.contains("ALTRO-PC")) << msg.mostrati.front().testo.toStdString();
  EXPECT_TRUE(msg.mostrati.front().testo.contains("blocchi dei file"));
  EXPECT_EQ(msg.mostrati.front().stile, 16);
  EXPECT_TRUE(QFile::exists(voce));
  vmx::chiudi_tutto();
  ASSERT_TRUE(QFile::remove(voce));
  msg.risposte.clear();
  ASSERT_TRUE(apri_archivi_globali());
}

// Past the wait (no sign of life for ten minutes) the start names that
// station and asks whether it is off, once: "Sì" removes its entry and the
// start goes on; "No" ends the start with the one refusal.
TEST_F(Avvio, AStationSilentPastTheWaitIsAskedAbout) {
  for (const int risposta : {RISPOSTA_NO, RISPOSTA_SI}) {
    SCOPED_TRACE(risposta);
    vmx::chiudi_tutto();
    const QString voce = cartella.percorso() + ".postazione-altropc";
    voce_altro_pc(voce, 10);
    msg.mostrati.clear();
    msg.risposte.clear();
    msg.rispondi(risposta);
    EXPECT_EQ(apri_archivi_globali(), risposta == RISPOSTA_SI);
    ASSERT_EQ(msg.mostrati.size(), risposta == RISPOSTA_SI ? 1u : 2u);
    const auto& domanda = msg.mostrati.front();
    EXPECT_EQ(domanda.stile, 308);
    EXPECT_TRUE(domanda.testo.contains("ALTRO-PC, processo 77, al lavoro dal")) << domanda.testo.toStdString();
    EXPECT_TRUE(domanda.testo.contains("ultimo segno di vita 10 minuti fa")) << domanda.testo.toStdString();
    EXPECT_TRUE(domanda.testo.contains("spenta"));
    // A suspended PC looks off: the question says it is not, and what "Sì" is for.
    EXPECT_TRUE(domanda.testo.contains("Un PC sospeso o in ibernazione non è spento")) << domanda.testo.toStdString();
    EXPECT_TRUE(domanda.testo.contains("Rispondere Sì solo per un PC spento o riavviato"));
    EXPECT_EQ(QFile::exists(voce), risposta != RISPOSTA_SI);
    if (risposta != RISPOSTA_SI) {
      EXPECT_TRUE(msg.mostrati.back().testo.contains("blocchi dei file"));
      EXPECT_EQ(msg.mostrati.back().stile, 16);
      // The wait is over: the refusal does not ask to wait and try again.
      EXPECT_TRUE(msg.mostrati.back().testo.contains("rispondere Sì alla domanda")) << msg.mostrati.back().testo.toStdString();
      EXPECT_FALSE(msg.mostrati.back().testo.contains("attendere"));
      // Nothing asks about it once the start is past.
      vmx::Handle h = 0;
      msg.mostrati.clear();
      EXPECT_EQ(vmx::VmxOpen(cartella.percorso() + "dataz", 0, 3, h, QString()), vmx::POSTAZIONE_INCERTA);
      EXPECT_TRUE(msg.mostrati.empty());
      QFile::remove(voce);
    }
  }
}

// The parameters that cannot be read at the start (their archive's open or
// the read of record "1": a disk error, a busy database) are told, and the
// start does not go on over them: "Esci" ends it with the live copy as it
// was and nothing stored from it; "Riprova" reads them again, and a read
// that works lets the start go on with them.
TEST_F(Avvio, ParametersThatCannotBeReadAreNeverWorkedOn) {
  auto detti = [this](const QString& parte) {
    int n = 0;
    for (const auto& m : msg.mostrati) n += m.testo.contains(parte) ? 1 : 0;
    return n;
  };
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    for (const char* chiamata : {"VmxOpen", "VmxGet"}) {
      SCOPED_TRACE(testing::Message() << chiamata << ", stato " << st);
      const QString posizione = QString(chiamata) == "VmxOpen" ? "Posizione:  109" : "Posizione:  110";
      for (const int risposta : {RISPOSTA_NO, RISPOSTA_SI}) {
        vmx::chiudi_tutto();
        param_lettura = RecParametri{};
        param_lettura.righe_pagina = 12;  // what an earlier read left
        parametri_letti = true;
        msg.mostrati.clear();
        // Every box takes an answer: the failure's own ones take theirs first.
        msg.risposte.assign(3, risposta);
        vmx::guasto_simulato(chiamata, "param", st);
        EXPECT_EQ(apri_archivi_globali(), risposta == RISPOSTA_SI);
        vmx::nessun_guasto();
        EXPECT_EQ(detti(posizione), 1);
        EXPECT_EQ(detti("Errore:  " + QString::number(st)), 1);
        EXPECT_EQ(detti("I parametri di gestione non sono stati letti"), 1);
        const auto domanda = std::find_if(msg.mostrati.begin(), msg.mostrati.end(), [](const auto& m) {
          return m.testo.startsWith("I parametri di gestione non sono stati letti");
        });
        ASSERT_NE(domanda, msg.mostrati.end());
        EXPECT_EQ(domanda->stile, STILE_RIPROVA);
        if (risposta == RISPOSTA_NO) {
          EXPECT_EQ(domanda + 1, msg.mostrati.end()) << "nothing after the answer";
          EXPECT_EQ(param_lettura.righe_pagina, 12) << "the live copy stays as it was";
          EXPECT_FALSE(parametri_letti);
          msg.mostrati.clear();
          EXPECT_FALSE(parametri_in_uso());
          ASSERT_EQ(msg.mostrati.size(), 1u);
          EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
        } else {
          EXPECT_EQ(msg.mostrati.end() - domanda, 1) << "the second read told nothing";
          EXPECT_EQ(param_lettura.righe_pagina, 65);
          EXPECT_EQ(param_lettura.carattere_stampa, "Courier New");
          EXPECT_TRUE(parametri_letti);
          msg.mostrati.clear();
          EXPECT_TRUE(parametri_in_uso());
          EXPECT_TRUE(msg.mostrati.empty());
        }
      }
    }
  }

  // A folder with no parameter record at all starts with empty parameters,
  // as before, and asks nothing.
  vmx::chiudi_tutto();
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(cartella.percorso() + "param", 0, 3, h, QString()), vmx::OK);
  ASSERT_EQ(vmx::VmxDelete(h, "1"), vmx::OK);
  vmx::VmxClose(h);
  param_lettura.righe_pagina = 12;
  msg.mostrati.clear();
  EXPECT_TRUE(apri_archivi_globali());
  EXPECT_EQ(detti("I parametri di gestione"), 0);
  EXPECT_EQ(param_lettura.righe_pagina, 0);
  EXPECT_TRUE(parametri_letti);
  EXPECT_TRUE(parametri_in_uso());
}

TEST_F(Avvio, ShippedVatCodesFitTheirFieldsAndAreUnique) {
  // Every code and description is stored as the table window shows it: none
  // is cut there, and no two codes are alike once put in upper case.
  QStringList codici;
  for (int slot = 0; slot < 25; ++slot) {
    const QString chiave = slot == 0 ? QStringLiteral("0") : QString::number(slot).rightJustified(2, QLatin1Char('0'));
    RecCodiceIva r;
    ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, chiave, r), vmx::OK) << slot;
    EXPECT_LE(r.codice.size(), iva::LUNGHEZZA_CODICE_IVA) << r.codice.toStdString();
    EXPECT_LE(r.descrizione.size(), iva::LUNGHEZZA_DESCRIZIONE_IVA) << r.descrizione.toStdString();
    EXPECT_EQ(r.codice.trimmed(), r.codice) << slot;
    EXPECT_TRUE(r.indetraibile == 0 || r.indetraibile == 100) << slot;
    if (r.codice.isEmpty()) continue;
    EXPECT_FALSE(r.descrizione.isEmpty()) << r.codice.toStdString();
    EXPECT_FALSE(codici.contains(r.codice.toUpper())) << r.codice.toStdString() << " twice";
    codici << r.codice.toUpper();
  }
  // the rates of the day and a non-deductible code among them
  for (const char* c : {"22", "10", "5", "4"}) EXPECT_TRUE(codici.contains(QLatin1String(c))) << c;
  RecCodiceIva indetraibile;
  ASSERT_EQ(leggi(han_civa, 1, vmx::GET_UGUALE, QStringLiteral("I2"), indetraibile), vmx::OK);
  EXPECT_EQ(indetraibile.aliquota, 22);
  EXPECT_EQ(indetraibile.indetraibile, 100);
}

TEST_F(Avvio, GlobalsOfStartUp) {
  param_lettura.max_descrizioni_ricerca = 0;
  param_lettura.limita_descrizioni_ricerca = 1;
  imposta_globali_avvio();
  EXPECT_EQ(param_lettura.max_descrizioni_ricerca, 30);
  EXPECT_EQ(param_lettura.limita_descrizioni_ricerca, 0);
  EXPECT_EQ(data_oggi, "15/06/2026");
  EXPECT_EQ(nome_utente, "amministratore");
  ASSERT_EQ(nomi_mesi.size(), 13);
  EXPECT_EQ(nomi_mesi[1], "Gennaio");
  EXPECT_EQ(nomi_mesi[12], "Dicembre");
  EXPECT_EQ(stampa_carattere, "Courier New");
  EXPECT_EQ(stampa_righe_pagina, 65);
  EXPECT_TRUE(QDir(cartella.percorso() + "Spesometro").exists());
  param_lettura.max_descrizioni_ricerca = 25;
  imposta_globali_avvio();
  EXPECT_EQ(param_lettura.max_descrizioni_ricerca, 25);
}

TEST(AvvioPiattaforma, WindowsVersionHelpFileAndPrintFont) {
  struct Versione {
    VersioneSistema v;
    const char* nome;
  };
  const Versione versioni[] = {
      {{1, 4, 0}, "Windows 95"}, {{1, 4, 10}, "Windows 98"}, {{1, 4, 90}, ""},
      {{2, 5, 1}, "Windows 2000"}, {{2, 6, 1}, "Vista"}, {{2, 10, 0}, ""}, {{0, 0, 0}, "Failed"},
  };
  for (const Versione& c : versioni) EXPECT_EQ(nome_versione_windows(c.v), c.nome);
  versione_windows = "Vista";
  EXPECT_EQ(file_guida_programma("/p"), "/p/tarvo.chm");
  versione_windows = leggi_versione_windows();
  EXPECT_EQ(file_guida_programma("/p"), "/p/tarvo.hlp");

  struct Carattere {
    const char* configurato;
    std::optional<QStringList> stampante;
    EsitoCarattere esito;
    const char* risultato;
  };
  const Carattere caratteri[] = {
      {"Arial", QStringList{"Arial", "Courier New"}, EsitoCarattere::Presente, "Arial"},
      {"Arial", QStringList{"Courier New"}, EsitoCarattere::Sostituito, "Courier New"},
      {"arial", QStringList{"Arial"}, EsitoCarattere::DaScegliere, "arial"},
      {"", QStringList{"Courier New"}, EsitoCarattere::Sostituito, "Courier New"},
      {"Arial", std::nullopt, EsitoCarattere::NessunaStampante, "Arial"},
  };
  for (const Carattere& c : caratteri) {
    stampa_carattere = c.configurato;
    EXPECT_EQ(controlla_carattere_stampa(c.stampante), c.esito) << c.configurato;
    EXPECT_EQ(stampa_carattere, c.risultato);
  }
  MessaggiScriptati msg;
  EXPECT_TRUE(avvisa_carattere_stampa(EsitoCarattere::DaScegliere));
  EXPECT_EQ(msg.mostrati.back().titolo, "ATTENZIONE");
  EXPECT_FALSE(avvisa_carattere_stampa(EsitoCarattere::NessunaStampante));
  EXPECT_EQ(msg.mostrati.back().stile, 16);
  controlla_aggiornamento("/p");
  EXPECT_EQ(msg.mostrati.size(), 2u) << "no update is ever offered";
  azzera_globali();
}

TEST_F(Avvio, CompanyListYearsAndPreselection) {
  for (const char* anno : {"2026", "1991"})
    ASSERT_EQ(crea_azienda({"Zeta srl " + QString(anno), "", "", "", anno}), EsitoCreazione::Creata);
  ASSERT_EQ(crea_azienda({"Zeta srl", "", "", "", "2026"}), EsitoCreazione::Creata);
  ASSERT_EQ(crea_azienda({"Zeta srl", "", "", "", "1991"}), EsitoCreazione::NomeEsistente);
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2045"}), EsitoCreazione::Creata);
  msg.mostrati.clear();
  EXPECT_EQ(elenco_aziende(), (QStringList{"Alfa", "Zeta srl", "Zeta srl 1991", "Zeta srl 2026"}));
  // "Zeta srl" holds only 2026: the second creation with that name was refused.
  EXPECT_EQ(anni_azienda("Zeta srl", 1294), QStringList{"2026"});
  EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2045"});
  EXPECT_EQ(anni_azienda("Nessuna", 1294), QStringList{});

  const QStringList anni{"2011", "2012", "2013"};
  EXPECT_EQ(anno_da_selezionare(anni, true, 2014), 2);
  EXPECT_EQ(anno_da_selezionare(anni, false, 2014), -1);
  EXPECT_EQ(anno_da_selezionare(anni, true, 2012), 1);
  EXPECT_EQ(anno_da_selezionare(anni, false, 2012), 1);
  EXPECT_EQ(anno_da_selezionare({}, true, 2012), -1);

  const QStringList elenco = elenco_aziende();
  EXPECT_EQ(azienda_preselezionata(elenco), "");
  ASSERT_TRUE(scrivi_riga(dir_dati + "www", "Alfa"));
  EXPECT_EQ(azienda_preselezionata(elenco), "Alfa");
  ASSERT_TRUE(scrivi_riga(dir_dati + "www", "alfa"));
  EXPECT_EQ(azienda_preselezionata(elenco), "");
}

TEST(AvvioCartellaSenzaSeparatore, YearsAreFoundWhenTheDataFolderLacksItsFinalSeparator) {
  // "rr" written by hand without the final separator: the file names are
  // joined to the folder's name directly.
  CartellaDati cartella;
  MessaggiScriptati msg;
  dir_dati = cartella.percorso() + "dati";
  ASSERT_TRUE(crea_archivi_forniti());
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2026"}), EsitoCreazione::Creata);
  EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2026"});
  EXPECT_TRUE(conferma_scelta("Alfa", "2026", {}));
  EXPECT_EQ(cod_azienda, "AB");
  vmx::chiudi_tutto();
}

// The years of a company are offered only from a data folder read whole: a
// check or a listing of it that fails is told, and no year is offered for
// the list.
TEST_F(Avvio, YearsAreNotOfferedFromAFolderThatCannotBeRead) {
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}), EsitoCreazione::Creata);
  const struct {
    const char* caso;
    tarvo::ChiamataSistema chiamata;
    int errore;
  } casi[] = {{"nothing failed", tarvo::ChiamataSistema::Elenca, 0},
              {"the listing fails", tarvo::ChiamataSistema::Elenca, EIO},
              {"the folder's check fails", tarvo::ChiamataSistema::Controlla, EIO}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caso);
    msg.mostrati.clear();
    if (c.errore) tarvo::simula_guasto_sistema(c.chiamata, c.errore, dir_dati);
    const QStringList anni = anni_azienda("Alfa", 1294);
    tarvo::simula_guasto_sistema(c.chiamata, 0);
    EXPECT_EQ(anni, c.errore ? QStringList{} : QStringList{"2025"});
    ASSERT_EQ(msg.mostrati.size(), c.errore ? 1u : 0u);
    if (c.errore) {
      EXPECT_EQ(msg.mostrati[0].testo, tarvo::testo_elenco_fallito(dir_dati));
    }
  }
}

TEST_F(Avvio, AYearWhoseMakingNeverCommittedIsNotOffered) {
  // The archives of a year opening cut short before its registration: made,
  // empty, until the next start removes them.
  QString codice;
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}, &codice), EsitoCreazione::Creata);
  const ArchivioNuovo& ct = archivi_azienda().front();
  ASSERT_EQ(vmx::VmxCreate(dir_dati + "2026" + codice + "ct", ct.lunghezza_chiave, ct.dimensione, 0, 0, ct.elenco_campi),
            vmx::OK);
  EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2025"});
}

// A year whose file this station may only read (its read-write open
// refused, as a file's rights refuse it), beside a station killed in its
// commit there that left a hot journal, or not; and the control rows where
// the station may write. The year is listed wherever it can be read; where
// it cannot, it is left off and the reason told, never passed over as a
// year that is not there.
TEST_F(Avvio, AYearThisStationMayOnlyReadIsListedOrToldWhy) {
  QString codice;
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}, &codice), EsitoCreazione::Creata);
  for (const tarvo::test::CasoSolaLettura& c : tarvo::test::CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    if (c.giornale_caldo) {
      ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {dir_dati, "1", "archivio", "2025" + codice + "pr"}));
    }
    msg.mostrati.clear();
    if (c.sola_lettura) vmx::simula_sola_lettura("/2025" + codice + ".db");
    const QStringList anni = anni_azienda("Alfa", 1294);
    QStringList testi;
    for (const auto& m : msg.mostrati) testi << m.testo;
    if (c.sola_lettura && c.giornale_caldo) {
      EXPECT_EQ(anni, QStringList{});
      // Told naming the year's file.
      const vmx::Dettaglio sospeso{vmx::GIORNALE_SOSPESO, dir_dati + "2025" + codice + ".db", vmx::Causa::Ignota};
      EXPECT_TRUE(testi.contains(testo_sola_lettura(vmx::GIORNALE_SOSPESO, sospeso))) << testi.join('\n').toStdString();
      EXPECT_FALSE(testi.contains("ERRORE DOS"));
      // Chosen all the same (a year typed in): told why, not as archives
      // not there, and nothing opened.
      msg.mostrati.clear();
      EXPECT_FALSE(conferma_scelta("Alfa", "2025", {}));
      testi.clear();
      for (const auto& m : msg.mostrati) testi << m.testo;
      EXPECT_TRUE(testi.contains(testo_sola_lettura(vmx::GIORNALE_SOSPESO, sospeso))) << testi.join('\n').toStdString();
      EXPECT_FALSE(testi.contains("Archivi azienda non aperti"));
      vmx::simula_sola_lettura(QString());
    } else {
      vmx::simula_sola_lettura(QString());
      EXPECT_EQ(anni, QStringList{"2025"});
      EXPECT_TRUE(testi.isEmpty()) << testi.join('\n').toStdString();
    }
  }
  // Its rights given back, the year is listed again.
  EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2025"});
}

// A year file of 0 bytes, or a folder in its place, is there and does not
// open: left off the list and told with the file and the reason, never
// passed over in silence; chosen all the same it opens nothing and is told
// so, never as archives not there. Gone, the company's other year is listed
// alone without a word (the control row).
TEST_F(Avvio, AnEmptyYearFileOrAFolderInItsPlaceIsToldNotPassedOver) {
  QString codice;
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}, &codice), EsitoCreazione::Creata);
  const QString file = dir_dati + "2026" + codice + ".db";
  auto detti = [this] {
    QStringList testi;
    for (const auto& m : msg.mostrati) testi << m.testo;
    return testi.join('\n');
  };
  for (const test::CasoNonArchivio& c : test::CASI_NON_ARCHIVIO) {
    SCOPED_TRACE(c.nome);
    ASSERT_TRUE(test::metti_non_archivio(c, file));
    msg.mostrati.clear();
    EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2025"});
    EXPECT_TRUE(detti().contains(QDir::toNativeSeparators(file)) && detti().contains(QString::fromUtf8(c.motivo)))
        << detti().toStdString();
    msg.mostrati.clear();
    EXPECT_FALSE(conferma_scelta("Alfa", "2026", {}));
    EXPECT_TRUE(detti().contains(QString::fromUtf8(c.motivo))) << detti().toStdString();
    EXPECT_FALSE(detti().contains("Archivi azienda non aperti"));
    EXPECT_TRUE(test::non_archivio_intatto(c, file)) << "left as it was";
    ASSERT_TRUE(test::togli_non_archivio(c, file));
  }
  msg.mostrati.clear();
  EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2025"});
  EXPECT_TRUE(msg.mostrati.empty()) << detti().toStdString();
}

// A year this station may only read opens for reading: the choice tells it
// once (the year, its file, why, the remedy) and attempts none of its own
// writes (the version stamp, the numbers' alignment), which would only be
// refused and told as data not recorded; the control row, where the station
// may write, stamps the version and tells nothing of the kind.
TEST_F(Avvio, AYearThisStationMayOnlyReadOpensForReadingAndSaysSoOnce) {
  QString codice;
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}, &codice), EsitoCreazione::Creata);
  const QString file = dir_dati + "2025" + codice + ".db";
  const struct {
    const char* nome;
    bool sola_lettura;
  } casi[] = {{"writable", false}, {"read only", true}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    // An older version stamped: a year that may be written gets it put right.
    ASSERT_TRUE(conferma_scelta("Alfa", "2025", {}));
    RecProgressivo vecchia;
    vecchia.testo = "7.0.5";
    ASSERT_EQ(scrivi(han_pr, "versione", vecchia, vmx::PUT_SOSTITUISCI), vmx::OK);
    vmx::chiudi_tutto();
    if (c.sola_lettura) vmx::simula_sola_lettura("/2025" + codice + ".db");
    ASSERT_TRUE(apri_archivi_globali());
    msg.mostrati.clear();
    EXPECT_TRUE(conferma_scelta("Alfa", "2025", {}));
    QStringList testi;
    for (const auto& m : msg.mostrati) testi << m.testo;
    const QString detto = testo_anno_sola_lettura("2025", file, vmx::Causa::DirittiFile);
    EXPECT_EQ(testi.count(detto), c.sola_lettura ? 1 : 0) << testi.join('\n').toStdString();
    EXPECT_TRUE(testi.filter("Errore:").isEmpty()) << testi.join('\n').toStdString();
    EXPECT_TRUE(testi.filter("non sono stati registrati").isEmpty()) << testi.join('\n').toStdString();
    RecProgressivo versione;
    ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, "versione", versione), vmx::OK);
    EXPECT_EQ(versione.testo, c.sola_lettura ? "7.0.5" : "7.0.6");
    vmx::chiudi_tutto();
    vmx::simula_sola_lettura(QString());
    ASSERT_TRUE(apri_archivi_globali());
  }
  EXPECT_TRUE(testo_anno_sola_lettura("2025", file, vmx::Causa::DirittiFile).contains(QDir::toNativeSeparators(file)));
}

// A year whose archive cannot be opened or whose state cannot be read (a
// damaged page, a database held by another station) is left off the choice
// and told, never passed over as a year that is not there; a company that
// cannot be read opens no year and is told as such, not as archives missing.
TEST_F(Avvio, WhatCannotBeReadIsToldNotPassedOver) {
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}), EsitoCreazione::Creata);
  auto detti = [this](const char* posizione) {
    int n = 0;
    for (const auto& m : msg.mostrati) n += m.testo.contains(posizione) ? 1 : 0;
    return n;
  };
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    for (const char* chiamata : {"VmxOpen", "VmxGet"}) {
      SCOPED_TRACE(testing::Message() << chiamata << ", stato " << st);
      msg.mostrati.clear();
      // The candidate years are opened in order, 2025 the one that is there
      // and the only one read.
      const bool apertura = QString(chiamata) == "VmxOpen";
      vmx::guasto_simulato(chiamata, "ct", st, apertura ? 2025 - ANNO_MINIMO : 0);
      EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{});
      vmx::nessun_guasto();
      EXPECT_EQ(detti("Posizione:  1314"), 1);
      EXPECT_EQ(anni_azienda("Alfa", 1294), QStringList{"2025"});
    }
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "dataz", st);
    EXPECT_FALSE(conferma_scelta("Alfa", "2025", {}));
    vmx::nessun_guasto();
    EXPECT_EQ(detti("Posizione:  1310"), 1);
    EXPECT_EQ(detti("Archivi azienda non aperti"), 0);
  }
}

TEST_F(Avvio, ConfirmationOpensTheCompanyYear) {
  ASSERT_EQ(crea_azienda({"Alfa", "", "", "", "2025"}), EsitoCreazione::Creata);
  msg.mostrati.clear();
  int password_chieste = 0, suggerimenti = 0, etichette = 0;
  AzioniScelta azioni;
  azioni.password = [&](const QString&) { ++password_chieste; };
  azioni.suggerimenti = [&] { ++suggerimenti; };
  azioni.mostra_azienda = [&] { ++etichette; };

  han_pr = 0;
  for (const auto& [nome, anno] : {std::pair{"Beta", "2025"}, std::pair{"Alfa", "2099"}, std::pair{"Alfa", "../x"}}) {
    EXPECT_FALSE(conferma_scelta(nome, anno, azioni));
    EXPECT_EQ(msg.mostrati.back().testo, "Archivi azienda non aperti");
    EXPECT_EQ(msg.mostrati.back().stile, 48);
    EXPECT_EQ(msg.mostrati.back().titolo, "Errore");
    EXPECT_EQ(cod_azienda, "");
    EXPECT_EQ(han_pr, 0) << "the handles are unchanged";
  }
  EXPECT_FALSE(conferma_scelta("", "2025", azioni));
  msg.mostrati.clear();

  param_lettura.sottoconto_ricavi = "Abbuoni su acquisti";
  param_lettura.sottoconto_ritenuta = "Ritenute subite";
  ASSERT_TRUE(conferma_scelta("Alfa", "2025", azioni));
  EXPECT_EQ(cod_azienda, "AB");
  EXPECT_EQ(anno_lavoro, "2025");
  EXPECT_EQ(maschera_data, "__/__/2025");
  EXPECT_EQ(primo_giorno_anno, "01/01/2025");
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Alfa");
  EXPECT_EQ(conto_ricavi, "00015");
  EXPECT_EQ(conto_ritenuta, "");
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8("Non risulta registrato il sottoconto al quale imputare la "
                                                     "ritenuta d'acconto dall'emissione fatture. Vedi Parametri "
                                                     "di gestione. "));
  EXPECT_EQ(msg.mostrati[0].stile, 48);
  EXPECT_EQ(msg.mostrati[0].titolo, "Attenzione");
  EXPECT_EQ(password_chieste, 0);
  EXPECT_EQ(suggerimenti, 1);
  EXPECT_EQ(etichette, 1);
  RecProgressivo versione;
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, "versione", versione), vmx::OK);
  EXPECT_EQ(versione.testo, "7.0.6");
  RecPianoConti conto;
  EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, "00001", conto), vmx::OK);

  // The version's counter is put right when it holds anything else; when it
  // already holds the record, the year's file is not written at all (its
  // change counter, bytes 24-27 of the header, stays).
  auto cambi_del_file = [] {
    QFile f(dir_dati + "2025AB.db");
    return f.open(QIODevice::ReadOnly) ? f.read(28).mid(24) : QByteArray();
  };
  for (const auto& [testo, valore] : {std::pair{"7.0.5", 0}, std::pair{"7.0.6", 4}}) {
    RecProgressivo vecchia;
    vecchia.testo = testo;
    vecchia.valore = valore;
    ASSERT_EQ(scrivi(han_pr, "versione", vecchia, vmx::PUT_SOSTITUISCI), vmx::OK);
    ASSERT_TRUE(conferma_scelta("Alfa", "2025", azioni));
    ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, "versione", versione), vmx::OK);
    EXPECT_EQ(versione.testo, "7.0.6");
    EXPECT_EQ(versione.valore, 0);
  }
  ASSERT_EQ(vmx::VmxDelete(han_pr, "versione"), vmx::OK);
  ASSERT_TRUE(conferma_scelta("Alfa", "2025", azioni));
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, "versione", versione), vmx::OK);
  const QByteArray prima = cambi_del_file();
  ASSERT_EQ(prima.size(), 4);
  ASSERT_TRUE(conferma_scelta("Alfa", "2025", azioni));
  EXPECT_EQ(cambi_del_file(), prima);

  // A company with a password has it asked.
  ASSERT_TRUE(salva_password_azienda(cifra_password("Abc")));
  ASSERT_TRUE(conferma_scelta("Alfa", "2025", azioni));
  EXPECT_EQ(password_chieste, 1);
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST(ArchiviForniti, RegisteredArchivesAreMadeWithTheOthersAndRemovedWhenTheirWritesFail) {
  CartellaDati cartella;
  MessaggiScriptati msg;
  registra_archivio_fornito("nn", 48, 10, "$", [](int16_t h) {
    RecAzienda qualsiasi;  // any record whose first field is a text
    qualsiasi.ragione_sociale = "pagina";
    return scrivi(h, "1", qualsiasi, vmx::PUT_AGGIUNGI) == vmx::OK;
  });
  registra_archivio_fornito("parnot", 47, 1, "$", [](int16_t) { return false; });
  EXPECT_FALSE(crea_archivi_forniti());
  vmx::Handle h = 0;
  EXPECT_EQ(vmx::VmxOpen(cartella.percorso() + "nn", 0, 3, h, QString()), vmx::OK);
  vmx::VmxClose(h);
  EXPECT_NE(vmx::VmxOpen(cartella.percorso() + "parnot", 0, 3, h, QString()), vmx::OK)
      << "an archive whose records could not be written is not left half made";
  registra_archivio_fornito("parnot", 47, 1, "$", nullptr);
  EXPECT_TRUE(crea_archivi_forniti());
  EXPECT_EQ(vmx::VmxOpen(cartella.percorso() + "parnot", 0, 3, h, QString()), vmx::OK);
  vmx::chiudi_tutto();
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// A shipped archive that is there and does not open (the check of its
// database fails, or the listing of the folder that the look at the other
// stations needs, through the file layer's hook) is never taken for a
// missing one: its open is told once, nothing is made, and the start stops
// with the message of the company list. Beside it the controls: a folder
// with them all, and an empty folder where they are made.
TEST(ArchiviForniti, OneThatIsThereAndDoesNotOpenIsToldOnceAndTheStartStops) {
  struct Caso {
    const char* nome;
    bool presenti;  // the archives made before
    int codice;     // 0: nothing failed
    ChiamataSistema chiamata = ChiamataSistema::Controlla;
    const char* fine = "/comune.db";
  } casi[] = {
      {"CheckFails", true, EIO},
      {"CheckRefused", true, EACCES},
      {"ListingFails", true, EIO, ChiamataSistema::Elenca, ""},
      {"ControlThere", true, 0},
      {"ControlMade", false, 0},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    CartellaDati cartella;
    MessaggiScriptati msg;
    if (c.presenti) {
      ASSERT_TRUE(crea_archivi_forniti());
    }
    vmx::chiudi_tutto();
    QStringList prima;
    ASSERT_TRUE(elenca_cartella(cartella.percorso(), prima, {"*.db*"}, VociCartella::Tutte));
    if (c.codice) simula_guasto_sistema(c.chiamata, c.codice, c.fine, 1, 0);
    const bool pronti = archivi_forniti_pronti();
    simula_guasto_sistema(c.chiamata, 0);
    if (!c.codice) {
      EXPECT_TRUE(pronti);
      EXPECT_TRUE(msg.mostrati.empty());
      EXPECT_TRUE(apri_archivi_globali());
      vmx::chiudi_tutto();
      continue;
    }
    EXPECT_FALSE(pronti);
    // One report of the open (the disk error's own box, then the general
    // one), then the stop: no creation tried.
    ASSERT_FALSE(msg.mostrati.empty());
    int rapporti = 0;
    for (const auto& m : msg.mostrati) {
      if (m.titolo == "Errore durante operazione sugli archivi") {
        ++rapporti;
        EXPECT_TRUE(m.testo.contains("apertura")) << m.testo.toStdString();
      }
    }
    EXPECT_EQ(rapporti, 1);
    EXPECT_TRUE(msg.mostrati.back().testo.startsWith("Non è possibile proseguire con il programma."));
    EXPECT_EQ(msg.mostrati.back().stile, 16);
    QStringList dopo;
    ASSERT_TRUE(elenca_cartella(cartella.percorso(), dopo, {"*.db*"}, VociCartella::Tutte));
    EXPECT_EQ(dopo, prima);
    vmx::chiudi_tutto();
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// The data folder's own folders: one that cannot be made (through the file
// layer's hook) is told where it is made, with the system's words, and the
// others are made; the control makes them all and says nothing.
TEST(CartelleDati, AFolderThatCannotBeMadeIsToldByName) {
  for (const int codice : {EIO, ENOSPC, 0}) {
    SCOPED_TRACE(codice);
    CartellaDati cartella;
    MessaggiScriptati msg;
    if (codice) simula_guasto_sistema(ChiamataSistema::Crea, codice, QStringLiteral("/ImmaginiModuli"), 1, 0);
    crea_cartelle_dati();
    simula_guasto_sistema(ChiamataSistema::Crea, 0);
    for (const char* nome : {"Temp", "Immagini", "ImmaginiArticoli", "Spesometro"})
      EXPECT_EQ(e_cartella(dir_dati + nome), Risposta::Si) << nome;
    EXPECT_EQ(e_cartella(dir_dati + "ImmaginiModuli"), codice ? Risposta::No : Risposta::Si);
    if (!codice) {
      EXPECT_TRUE(msg.mostrati.empty());
      continue;
    }
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("Non è stato possibile creare la cartella %1 (%2).")
                                         .arg(QDir::toNativeSeparators(dir_dati + "ImmaginiModuli"),
                                              testo_errore_sistema(codice)));
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_EQ(msg.beeps, 1);
  }
}

// The company list's database as a station may meet it at the start: one
// it may only read holding a registration that a station killed in its
// commit left half done, and its open answering that the station may only
// read it or cannot undo such a registration. The report of the failed open
// comes first (its own box, then the general box), the stop last, as after
// any failed open of the company list; the start ends. One it may only
// read, with nothing left half done, opens: the start goes on, silent.
TEST(AvvioSolaLettura, ACompanyListThisStationMayOnlyReadEndsTheStartWithTheStop) {
  struct Caso {
    const char* nome;
    bool giornale_caldo;         // a real file read only, a hot journal in it
    vmx::Status apertura;        // else the company list's open answers this
    vmx::Status detto;           // the status told; OK: the start goes on
    int posizione;               // where: 0 the shipped archives' look, 113 the company list's open
  } casi[] = {
      {"read only", false, vmx::OK, vmx::OK, 0},
      {"read only, hot journal", true, vmx::OK, vmx::GIORNALE_SOSPESO, 0},
      {"open answers read only", false, vmx::SOLA_LETTURA, vmx::SOLA_LETTURA, 113},
      {"open answers half done", false, vmx::GIORNALE_SOSPESO, vmx::GIORNALE_SOSPESO, 113},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    CartellaDati cartella;
    MessaggiScriptati msg;
    ASSERT_TRUE(crea_archivi_forniti());
    vmx::chiudi_tutto();
    // A station killed while it registered in another archive of the file.
    if (c.giornale_caldo) {
      ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {cartella.percorso(), "1", "archivio", "modulo"}));
    }
    vmx::simula_sola_lettura("/comune.db");
    // The shipped archives' look opens it first: the start's own open fails.
    if (c.apertura != vmx::OK) vmx::guasto_simulato("VmxOpen", "dataz", c.apertura, 1);
    msg.mostrati.clear();
    // As the start goes: the shipped archives, then the company list.
    const bool avviato = archivi_forniti_pronti() && apri_archivi_globali();
    vmx::simula_sola_lettura(QString());
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
    QStringList testi;
    for (const auto& m : msg.mostrati) testi << m.testo;
    if (c.detto == vmx::OK) {
      EXPECT_TRUE(avviato);
      EXPECT_TRUE(testi.isEmpty()) << testi.join('\n').toStdString();
      continue;
    }
    EXPECT_FALSE(avviato);
    ASSERT_EQ(msg.mostrati.size(), 3u) << testi.join('\n').toStdString();
    // The file is named where the record manager met it; a failure the
    // test hook makes has no file.
    const QString comune = c.apertura == vmx::OK ? cartella.percorso() + QStringLiteral("comune.db") : QString();
    EXPECT_EQ(msg.mostrati[0].testo, testo_sola_lettura(c.detto, {c.detto, comune, vmx::Causa::Ignota}))
        << msg.mostrati[0].testo.toStdString();
    EXPECT_TRUE(msg.mostrati[1].testo.startsWith(QStringLiteral("Errore:  %1").arg(c.detto)))
        << msg.mostrati[1].testo.toStdString();
    EXPECT_TRUE(msg.mostrati[1].testo.contains(QStringLiteral("Posizione:  %1").arg(c.posizione)))
        << msg.mostrati[1].testo.toStdString();
    EXPECT_EQ(msg.mostrati[1].titolo, QStringLiteral("Errore durante operazione sugli archivi"));
    EXPECT_TRUE(msg.mostrati[2].testo.startsWith(QStringLiteral("Non è possibile proseguire con il programma. Nel caso di "
                                                                "utilizzo del programma in rete verificare il percorso")));
    EXPECT_EQ(msg.mostrati[2].stile, 16);
    EXPECT_TRUE(msg.mostrati[2].titolo.isEmpty());
  }
}

}  // namespace
}  // namespace tarvo::test
