// A station that runs one operation on whole files in a data folder made by
// the test and kills itself at a chosen point of it:
//   interruzioni_operazione <folder> <operation>
//       [taglio <list>] [prima | passo <n> | scrittura <file end> <n>
//        | ferma <n> [passo <m>] | ferma_scrittura <file end> <n>]
//   interruzioni_operazione <folder> avvio <ms>
//   interruzioni_operazione <folder> avvio_ucciso [taglio <list>] <n>
// Operations: creazione (company "Nuova srl" for 2025), apertura (year 2026
// of "Prova srl"), duplicazione ("Prova srl" as "Copia srl"), cancellazione
// (the only year of "Altra srl"), ripristino (a backup of "Prova srl" 2025
// made twice the first time into the folder's "Temp", the second with the
// backup-date file and the log the first wrote, an account changed, then
// the backup restored), ripristino_danneggiato (the same over a year
// whose file's header is then written over: asked, the backup's copy takes
// its place and the damaged file is kept aside), ripristino_tenuto (the
// same from a backup whose files, of the earlier key order, hold the
// accounts "Cassa" and "CASSA" and the VAT codes "q1" and "Q1": restored
// over the live company list that holds the same codes, merged kept in that
// order, and over the year of the current order once "CASSA" was renamed,
// which comes in whole kept in that order), indici (an account with a balance of more than four
// decimals, then the chart, documents and articles written again). "prima"
// stops before the operation, "passo" kills it before its n-th file step,
// and "taglio" first writes to <list> the name changes no folder sync
// made durable yet (the test drops them, as a power cut there would);
// "scrittura" at its n-th write to a file whose name ends so; "ferma"
// (before its n-th file step) and "ferma_scrittura" (at that write) print
// "fermo" and go on when a line comes on the standard input. "avvio" is a start alone: once it holds the lock of a
// pending list it prints "trattengo" and keeps it <ms> milliseconds;
// "avvio_ucciso" is a start alone killed before its n-th file step (cut by
// a power loss there with "taglio"), each message printed on the standard
// error as it is shown. Prints
// "completa <outcome> <writes>" when the operation ended first (outcome 1
// when it was done; writes: those made to the file named, when one was),
// then "messaggio\t<text>" for each message it showed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/globali.h"
#include "core/archivi/procedure.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "maintenance/cancellazione.h"
#include "maintenance/backup.h"
#include "maintenance/duplicazione.h"
#include "maintenance/indici_archivi.h"
#include "maintenance/ripristino.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "platform/recman/vmx.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "support/ordine_precedente.h"
#include "support/scripted.h"
#include "yearend/apertura_anno.h"

using namespace tarvo;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) return 2;
  dir_dati = QString::fromLocal8Bit(argv[1]);
  const std::string operazione = argv[2];
  test::MessaggiScriptati msg;
  test::OrologioFisso orologio{QDateTime(QDate(2025, 12, 15), QTime(10, 0))};
  if (operazione == "avvio") {
    const int ms = argc > 3 ? std::atoi(argv[3]) : 0;
    vmx::al_blocco_elenco([ms] {
      std::printf("trattengo\n");
      std::fflush(stdout);
      QThread::msleep(quint64(ms));
    });
    const bool aperti = apri_archivi_globali();
    std::printf("completa %d 0\n", aperti ? 1 : 0);
    std::fflush(stdout);
    vmx::chiudi_tutto();
    return 0;
  }
  if (operazione == "avvio_ucciso") {
    // Each message printed as it is shown, so that a killed run tells what
    // it said before the kill.
    struct Stampati : test::MessaggiScriptati {
      int mostra(const QString& testo, int stile, const QString& titolo) override {
        std::fprintf(stderr, "messaggio\t%s\n", testo.simplified().toUtf8().constData());
        std::fflush(stderr);
        return MessaggiScriptati::mostra(testo, stile, titolo);
      }
    } stampati;
    int i = 3;
    if (argc > 4 && std::string(argv[3]) == "taglio") {
      vmx::simula_taglio(QString::fromLocal8Bit(argv[4]));
      i = 5;
    }
    if (argc > i) vmx::termina_al_passo(std::atoi(argv[i]));
    const bool aperti = apri_archivi_globali();
    vmx::termina_al_passo(0);
    vmx::simula_taglio(QString());
    std::printf("completa %d 0\n", aperti ? 1 : 0);
    std::fflush(stdout);
    vmx::chiudi_tutto();
    return 0;
  }
  if (!apri_archivi_globali()) return 3;
  data_oggi = "15/12/2025";
  // What the operation starts from, the same at every run.
  const QString zip = dir_dati + "Temp/prova.zip";
  const bool ripristino = operazione.rfind("ripristino", 0) == 0;
  // Run again over its year already damaged, the year does not open.
  const bool danneggiato = operazione == "ripristino_danneggiato";
  if (operazione != "creazione" && !conferma_scelta("Prova srl", "2025", {}) &&
      !(danneggiato && QFileInfo::exists(zip)))
    return 4;
  // A year whose accounts "Cassa" and "CASSA", and a company list whose
  // VAT codes "q1" and "Q1", their files of the earlier key order keep
  // apart, kept so at the start, backed up below; then "CASSA" renamed, and
  // the next start converts the year's file.
  const bool tenuto = operazione == "ripristino_tenuto";
  const bool da_fare = ripristino && !QFileInfo::exists(zip);
  auto conto = [](const QString& codice, const QString& nome) {
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = "s";
    r.natura = "e";
    r.codice_mastro = "00001";
    r.codice_conto = "00005";
    ricostruisci_chiavi_nome(r);
    return scrivi(han_pc, codice, r, vmx::PUT_SOSTITUISCI) == vmx::OK;
  };
  auto riavvia = [] {
    vmx::chiudi_tutto();
    return apri_archivi_globali() && conferma_scelta("Prova srl", "2025", {});
  };
  auto codice_iva = [](const QString& slot, const QString& codice) {
    RecCodiceIva r;
    r.codice = codice;
    r.aliquota = 22;
    r.descrizione = "Prova " + codice;
    return scrivi(han_civa, slot, r, vmx::PUT_SOSTITUISCI) == vmx::OK;
  };
  if (tenuto && da_fare) {
    if (!conto("00101", "Cassa") || !conto("00102", "CASSA") || !codice_iva("23", "q1") || !codice_iva("24", "Q1"))
      return 5;
    vmx::chiudi_tutto();
    if (!test::al_ordine_precedente_come_scritti(dir_dati + "2025AB.db") ||
        !test::al_ordine_precedente_come_scritti(dir_dati + "comune.db") || !riavvia())
      return 5;
  }
  if (da_fare) {
    RichiestaBackup b;
    b.azienda = "Prova srl";
    b.anno = "2025";
    b.nome = "prova";
    b.cartella = dir_dati + "Temp";
    // Twice: the second holds the backup-date file and the log the first
    // one wrote, which the restore puts in place with the databases.
    if (esegui_backup(b).esito != EsitoBackup::Fatto) return 5;
    msg.rispondi(RISPOSTA_SI);  // the zip of that name is replaced
    if (esegui_backup(b).esito != EsitoBackup::Fatto) return 5;
  }
  if (tenuto && da_fare && (!conto("00102", "Cassa due") || !riavvia())) return 5;
  if ((ripristino || operazione == "indici") && han_pc != 0) {
    RecPianoConti r;
    r.ragione_sociale = ripristino ? "Cambiato" : "Arrotondato";
    r.tipo_conto = "s";
    r.natura = "e";
    r.codice_mastro = "00001";
    r.codice_conto = "00005";
    r.saldo_iniziale = 12.3456789;
    aggiorna_saldo_finale(r);
    ricostruisci_chiavi_nome(r);
    if (scrivi(han_pc, "00100", r, vmx::PUT_SOSTITUISCI) != vmx::OK) return 5;
  }
  if (operazione == "indici") chiudi_archivio(1, han_pc, 0);
  if (danneggiato) {
    QFile anno(dir_dati + "2025AB.db");
    if (!anno.open(QIODevice::ReadWrite) || anno.write(QByteArray(100, 'x')) != 100) return 5;
    anno.close();
    // The boxes of the year's archives that do not open as the restore
    // closes them, then the question.
    for (int i = 0; i < 4; ++i) msg.rispondi(RISPOSTA_SI);
  }
  // A restore into a folder of the user's beside the data folder, which
  // already holds the company's files (a copy of the data folder's
  // databases, made the first time); on another disk, every rename between
  // it and the rest fails.
  const QString altrove = QDir(dir_dati + "../altrove").absolutePath() + "/";
  if (operazione == "ripristino_altrove" || operazione == "ripristino_altro_disco") {
    if (!QFileInfo::exists(altrove)) {
      if (!QDir().mkpath(altrove)) return 5;
      for (const QString& f : QDir(dir_dati).entryList({"*.db"}, QDir::Files))
        if (!QFile::copy(dir_dati + f, altrove + f)) return 5;
    }
    if (operazione == "ripristino_altro_disco") vmx::altro_disco(altrove);
  }
  // A power cut: the name changes not durable are listed at the kill.
  if (argc > 4 && std::string(argv[3]) == "taglio") {
    vmx::simula_taglio(QString::fromLocal8Bit(argv[4]));
    argv += 2;
    argc -= 2;
  }
  const std::string punto = argc > 3 ? argv[3] : "";
  if (punto == "prima") {
    std::printf("completa 0 0\n");
    vmx::chiudi_tutto();
    return 0;
  }
  constexpr int MAI = 1000000000;
  int scritture = 0;
  if (punto == "passo" && argc > 4) vmx::termina_al_passo(std::atoi(argv[4]));
  const auto fermo = [] {
    std::printf("fermo\n");
    std::fflush(stdout);
    char riga[16];
    if (!std::fgets(riga, sizeof riga, stdin)) return;
  };
  if (punto == "ferma" && argc > 4) vmx::ferma_al_passo(std::atoi(argv[4]), fermo);
  // A stop may come with a kill, counted from the same start.
  if (punto == "ferma" && argc > 6 && std::string(argv[5]) == "passo") vmx::termina_al_passo(std::atoi(argv[6]));
  if (punto == "ferma_scrittura" && argc > 5)
    vmx::ferma_alla_scrittura(QString::fromLocal8Bit(argv[4]), std::atoi(argv[5]), fermo);
  if (punto == "scrittura" && argc > 5) {
    scritture = std::atoi(argv[5]) > 0 ? std::atoi(argv[5]) : MAI;
    vmx::termina_alla_scrittura(QString::fromLocal8Bit(argv[4]), scritture);
  }
  bool fatta = false;
  if (operazione == "creazione") {
    fatta = crea_azienda({"Nuova srl", "Via Po 2", "Torino", "09876543210", "2025"}) == EsitoCreazione::Creata;
  } else if (operazione == "apertura") {
    fatta = apri_anno_nuovo() == EsitoAperturaAnno::Aperta;
  } else if (operazione == "duplicazione") {
    msg.rispondi(RISPOSTA_SI);
    fatta = duplica_azienda("Copia srl", {}) == EsitoDuplicazione::Fatta;
  } else if (operazione == "cancellazione") {
    msg.rispondi(RISPOSTA_SI);
    msg.rispondi(RISPOSTA_SI);
    fatta = cancella_anno_azienda({"Altra srl", "2025", {"Altra srl"}, {"2025"}}, {}) == EsitoCancellazione::Fatta;
  } else if (ripristino) {
    RichiestaRipristino r;
    r.zip = zip;
    r.alternativa = operazione == "ripristino_altrove" || operazione == "ripristino_altro_disco";
    if (r.alternativa) r.cartella = altrove;
    fatta = esegui_ripristino(r).esito == EsitoRipristino::Fatto;
  } else if (operazione == "indici") {
    fatta = ricopia_archivi();
  } else {
    return 2;
  }
  if (scritture > 0) scritture -= vmx::scritture_mancanti();
  vmx::termina_al_passo(0);
  vmx::simula_taglio(QString());
  vmx::termina_alla_scrittura(QString(), 0);
  std::printf("completa %d %d\n", fatta ? 1 : 0, scritture);
  // What the user was told, a message a line.
  for (const test::MessaggioMostrato& m : msg.mostrati)
    std::printf("messaggio\t%s\n", m.testo.simplified().toUtf8().constData());
  std::fflush(stdout);
  vmx::chiudi_tutto();
  return 0;
}
