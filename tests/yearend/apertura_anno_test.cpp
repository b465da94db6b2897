#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "ambiente_fine_anno.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/magazzino.h"
#include "platform/base/file_intero.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vfs.h"
#include "support/giornale_caldo.h"
#include "support/ordine_precedente.h"
#include "yearend/apertura_anno.h"

namespace tarvo::test {
namespace {

class AperturaAnno : public FineAnno {
 protected:
  static void articolo(const QString& codice, double iniziale, double valore_iniziale, double carico,
                       double valore_carico, double esistenza) {
    apri_magazzino();
    RecArticolo a;
    a.codice = codice;
    a.descrizione = "Articolo " + codice;
    a.esistenza_iniziale = iniziale;
    a.valore_iniziale = valore_iniziale;
    a.carico = carico;
    a.valore_carico = valore_carico;
    a.scarico = iniziale + carico - esistenza;
    a.esistenza = esistenza;
    a.listino[1] = 3.5;
    a.listino[50] = 9;
    a.riservato_39 = "x";
    ASSERT_EQ(scrivi(han_ma, codice, a, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_magazzino();
  }
  static void frequente(const QString& codice, double usi) {
    apri_facil();
    RecRicercaFacilitata f;
    f.riservato_1 = "testo";
    f.utilizzi = usi;
    ASSERT_EQ(scrivi(han_ff, codice, f, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_facil();
  }
  // True when no archive of year 2026 exists.
  static bool nessun_archivio_2026() {
    for (const ArchivioNuovo& a : archivi_azienda()) {
      if (!a.con_anno) continue;
      vmx::Handle h = 0;
      if (vmx::VmxOpen(nome_archivio_anno(a.suffisso, "2026"), 0, 3, h, QString()) == vmx::OK) {
        vmx::VmxClose(h);
        return false;
      }
    }
    return true;
  }
  void prepara() {
    conto("00100", "Ricavi vendite", "s", "e", 0, 0, 1500, "00003", "00009");
    conto("00101", "Banca", "s", "p", 100, 900, 250);
    conto("00102", "Cassa maiuscola", "s", "E", 10, 5, 0);
    RecPianoConti cliente;
    conto("00103", "Cliente Trenta", "c", "p", 0, 40, 0);
    cliente = leggi_conto("00103");
    for (int i = 1; i <= 30; ++i) cliente.destinazione_nome[size_t(i)] = "Sede " + QString::number(i);
    cliente.riservato_44 = 12;
    ASSERT_EQ(riscrivi(han_pc, cliente, cliente), vmx::OK);
    articolo("A25", 10, 100, 30, 500, 25);
    articolo("NEG", 0, 0, 0, 0, -3);
    frequente("00101", 7);
    imposta_contatore("conto", 250);
    imposta_contatore("ba", 12);
    imposta_contatore("fv1", 87);
    imposta_contatore("giornale", 1200, "20251130");
    imposta_contatore("destinaz", 33);
    ASSERT_EQ(vmx::VmxDelete(han_pr, "is"), vmx::OK);
  }
};

TEST_F(AperturaAnno, CarriesChartArticlesListAndCounters) {
  prepara();
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  EXPECT_TRUE(msg.mostrati.empty());
  scegli("2026");
  EXPECT_EQ(anno_lavoro, "2026");

  struct CasoConto {
    const char* codice;
    double iniziale;
  };
  for (const CasoConto& c : {CasoConto{"00100", 0}, CasoConto{"00101", 750}, CasoConto{"00102", 15},
                             CasoConto{"00103", 40}}) {
    SCOPED_TRACE(c.codice);
    const RecPianoConti r = leggi_conto(c.codice);
    EXPECT_EQ(r.saldo_iniziale, c.iniziale);
    EXPECT_EQ(r.progressivo_dare, 0);
    EXPECT_EQ(r.progressivo_avere, 0);
    EXPECT_EQ(r.saldo_finale, c.iniziale);
  }
  const RecPianoConti cliente = leggi_conto("00103");
  EXPECT_EQ(cliente.destinazione_nome[30], "Sede 30");
  EXPECT_EQ(cliente.riservato_45, 12);
  EXPECT_EQ(cliente.riservato_44, 0);
  EXPECT_EQ(cliente.ragione_sociale, "Cliente Trenta");
  // The initial chart of the company came along too.
  EXPECT_EQ(leggi_conto("00005").ragione_sociale, "Crediti clienti");
  // The secondary keys, built at the commit, find what they list.
  RecPianoConti per_nome;
  QString codice_trovato;
  ASSERT_EQ(leggi(han_pc, 1, vmx::GET_UGUALE, "cliente trenta", per_nome, &codice_trovato), vmx::OK);
  EXPECT_EQ(codice_trovato, "00103");

  apri_magazzino();
  RecArticolo a;
  ASSERT_EQ(leggi(han_ma, 0, vmx::GET_UGUALE, "A25", a), vmx::OK);
  EXPECT_EQ(a.esistenza_iniziale, 25);
  EXPECT_EQ(a.esistenza, 25);
  EXPECT_EQ(a.carico, 0);
  EXPECT_EQ(a.scarico, 0);
  EXPECT_EQ(a.valore_iniziale, 375);
  EXPECT_EQ(a.listino[50], 9);
  EXPECT_TRUE(a.riservato_39.isEmpty());
  ASSERT_EQ(leggi(han_ma, 0, vmx::GET_UGUALE, "NEG", a), vmx::OK);
  EXPECT_EQ(a.esistenza_iniziale, -3);
  EXPECT_EQ(a.valore_iniziale, 0);
  QStringList per_codice;
  vmx::VmxBOF(han_ma, 1);
  while (leggi_posizione(han_ma, 1, vmx::GET_SUCCESSIVO, a, &codice_trovato) == vmx::OK) per_codice << codice_trovato;
  EXPECT_EQ(per_codice, (QStringList{"A25", "NEG"}));
  chiudi_magazzino();

  apri_facil();
  RecRicercaFacilitata f;
  ASSERT_EQ(leggi(han_ff, 0, vmx::GET_UGUALE, "00101", f), vmx::OK);
  EXPECT_EQ(f.utilizzi, 7);
  EXPECT_TRUE(f.riservato_1.isEmpty());
  chiudi_facil();

  struct CasoContatore {
    const char* chiave;
    int32_t valore;
  };
  for (const CasoContatore& c : {CasoContatore{"conto", 450}, CasoContatore{"ba", 1012}, CasoContatore{"is", 1000},
                                 CasoContatore{"magaz", 1}, CasoContatore{"destinaz", 33}, CasoContatore{"fv1", 0},
                                 CasoContatore{"giornale", 0}, CasoContatore{"mc", 0}, CasoContatore{"paggiorn", 0}}) {
    SCOPED_TRACE(c.chiave);
    const RecProgressivo p = contatore(c.chiave);
    EXPECT_EQ(p.valore, c.valore);
    EXPECT_TRUE(p.testo.isEmpty());
  }
  // 74 counters, and "versione" and the journal's mark that the choice of
  // the year stamps.
  vmx::VmxBOF(han_pr, 0);
  RecProgressivo p;
  QString k;
  int n = 0;
  while (leggi_posizione(han_pr, 0, vmx::GET_SUCCESSIVO, p, &k) == vmx::OK)
    if (k != "versione" && k != CONTATORE_ALLINEAMENTO_PARTITE) ++n;
  EXPECT_EQ(n, 74);
  EXPECT_EQ(stato_esercizio().chiusura_economici, "");
  EXPECT_TRUE(righe_giornale("2026").empty());
}

TEST_F(AperturaAnno, AnOpenYearIsNeverTouched) {
  prepara();
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  const Istantanea prima = istantanea("2026");
  conto("00101", "Banca", "s", "p", 100, 9000, 250);
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::GiaAperta);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, "Archivi già aperti");
  EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
  EXPECT_EQ(msg.beeps, 1);
  EXPECT_EQ(istantanea("2026"), prima);
}

// Next year opened already, its database's check (or the listing of the
// folder, where it folds letter case) failing: the year's files are never
// taken for ones an opening left alone, nothing is moved aside nor made in
// their place; the opening stops naming what it could not check.
TEST_F(AperturaAnno, AnOpenYearThatCannotBeCheckedIsNeverMovedAside) {
  prepara();
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  const Istantanea prima = istantanea("2026");
  const QString database = file_database(nome_archivio_anno("ct", "2026"));
  const QString cartella = QDir::cleanPath(cartella_database());
  struct Caso {
    const char* nome;
    ChiamataSistema chiamata;
    QString fine;
    int n, volte;
    bool piega;
    QString detto;  // what it could not check, told; empty: nothing failed
  };
  const QString suffisso = "/" + QFileInfo(database).fileName();
  const Caso casi[] = {
      {"nothing fails", ChiamataSistema::Controlla, {}, 0, 0, false, {}},
      {"its first check", ChiamataSistema::Controlla, suffisso, 1, 1, false, testo_controllo_fallito(database)},
      {"its second check", ChiamataSistema::Controlla, suffisso, 2, 1, false, testo_controllo_fallito(database)},
      {"two checks", ChiamataSistema::Controlla, suffisso, 1, 2, false, testo_controllo_fallito(database)},
      {"every check", ChiamataSistema::Controlla, suffisso, 1, 0, false, testo_controllo_fallito(database)},
      {"the folder's listing", ChiamataSistema::Elenca, cartella, 1, 0, true, testo_elenco_fallito(cartella)},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    vmx::simula_piega_maiuscole(c.piega);
    if (c.n > 0) simula_guasto_sistema(c.chiamata, EIO, c.fine, c.n, c.volte);
    const EsitoAperturaAnno esito = apri_anno_nuovo();
    simula_guasto_sistema(c.chiamata, 0);
    vmx::simula_piega_maiuscole(false);
    if (c.detto.isEmpty()) {
      EXPECT_EQ(esito, EsitoAperturaAnno::GiaAperta);
      EXPECT_TRUE(mostrato("Archivi già aperti"));
    } else {
      EXPECT_EQ(esito, EsitoAperturaAnno::Fallita);
      EXPECT_TRUE(mostrato(c.detto)) << c.detto.toStdString();
      EXPECT_TRUE(mostrato("Operazione non effettuata"));
      EXPECT_FALSE(mostrato("Archivi già aperti"));
    }
    EXPECT_TRUE(QDir(cartella).entryList({"File conservati*"}, QDir::Dirs).isEmpty());
    EXPECT_EQ(istantanea("2026"), prima);
    EXPECT_FALSE(vmx::elenco_pendente(cartella));
  }
}

// Next year opened already, its file one this station may only read (its
// read-write open refused, as a file's rights refuse it), beside a station
// killed in its commit there that left a hot journal, or not; and the
// control rows where the station may write. The year is there: it is never
// made again nor moved aside; where it cannot even be read, the opening
// stops saying why, the file and its journal as they were, and nothing is
// left pending.
TEST_F(AperturaAnno, AYearThisStationMayOnlyReadIsNeverMadeAgain) {
  prepara();
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  const QString database = file_database(nome_archivio_anno("ct", "2026"));
  const QString cartella = QDir::cleanPath(cartella_database());
  const QFileInfo contatori(nome_archivio_anno("pr", "2026"));
  auto contenuto = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  for (const tarvo::test::CasoSolaLettura& c : tarvo::test::CASI_SOLA_LETTURA) {
    SCOPED_TRACE(c.nome);
    if (c.giornale_caldo) {
      ASSERT_TRUE(tarvo::test::stazione_uccisa(CRASH_HELPER, {contatori.absolutePath() + "/", "1", "archivio", contatori.fileName()}));
    }
    const QByteArray file = contenuto(database), giornale = contenuto(database + "-journal");
    msg.mostrati.clear();
    if (c.sola_lettura) vmx::simula_sola_lettura("/" + QFileInfo(database).fileName());
    const EsitoAperturaAnno esito = apri_anno_nuovo();
    vmx::simula_sola_lettura(QString());
    if (c.sola_lettura && c.giornale_caldo) {
      EXPECT_EQ(esito, EsitoAperturaAnno::Fallita);
      // Told naming the year's file.
      EXPECT_TRUE(mostrato(testo_sola_lettura(vmx::GIORNALE_SOSPESO,
                                              {vmx::GIORNALE_SOSPESO, database, vmx::Causa::Ignota})));
      EXPECT_TRUE(mostrato("Operazione non effettuata"));
      EXPECT_FALSE(mostrato("ERRORE DOS"));
      EXPECT_EQ(contenuto(database), file);
      EXPECT_EQ(contenuto(database + "-journal"), giornale);
    } else {
      EXPECT_EQ(esito, EsitoAperturaAnno::GiaAperta);
      EXPECT_TRUE(mostrato("Archivi già aperti"));
    }
    EXPECT_TRUE(QDir(cartella).entryList({"File conservati*"}, QDir::Dirs).isEmpty());
    EXPECT_FALSE(vmx::elenco_pendente(cartella));
  }
  // Its rights given back, the year reads as it was made.
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::GiaAperta);
  vmx::Handle ct = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio_anno("ct", "2026"), 0, 3, ct, QString()), vmx::OK);
  RecStatoEsercizio stato;
  EXPECT_EQ(leggi(ct, 0, vmx::GET_UGUALE, "1", stato), vmx::OK);
  (void)vmx::VmxClose(ct);
}

// Next year's file of 0 bytes, or a folder in its place: it is there and
// is no database. The year is never made over it: a folder stops the
// opening, named with the reason, and stays; a file of 0 bytes holds no
// year (an opening cut short leaves one) and is kept aside under a folder
// that is named, then the year is made. Once the folder is gone, the year
// is made (the control row).
TEST_F(AperturaAnno, AnEmptyFileOrAFolderInTheNextYearsPlaceIsNeverMadeOver) {
  prepara();
  const QString database = file_database(nome_archivio_anno("ct", "2026"));
  const QString cartella = QDir::cleanPath(cartella_database());
  const QString nome = QFileInfo(database).fileName();
  // A folder in its place.
  ASSERT_TRUE(QDir().mkdir(database));
  msg.mostrati.clear();
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Fallita);
  QStringList detti;
  for (const auto& m : msg.mostrati) detti << m.testo;
  EXPECT_TRUE(detti.join('\n').contains(QDir::toNativeSeparators(database) +
                                         " non è un archivio leggibile: al suo posto c'è una cartella"))
      << detti.join('|').toStdString();
  EXPECT_TRUE(mostrato("Operazione non effettuata"));
  EXPECT_FALSE(mostrato("ERRORE DOS"));
  EXPECT_TRUE(QFileInfo(database).isDir()) << "left as it was";
  EXPECT_TRUE(QDir(cartella).entryList({"File conservati*"}, QDir::Dirs).isEmpty());
  EXPECT_FALSE(vmx::elenco_pendente(cartella));
  ASSERT_TRUE(QDir().rmdir(database));
  // A file of 0 bytes.
  {
    QFile f(database);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  msg.mostrati.clear();
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  const QStringList conservati = QDir(cartella).entryList({"File conservati*"}, QDir::Dirs);
  ASSERT_EQ(conservati.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(cartella + "/" + conservati[0] + "/" + nome));
  EXPECT_EQ(QFileInfo(cartella + "/" + conservati[0] + "/" + nome).size(), 0);
  detti.clear();
  for (const auto& m : msg.mostrati) detti << m.testo;
  EXPECT_TRUE(detti.join('\n').contains(conservati[0])) << "the kept file named: " << detti.join('|').toStdString();
  vmx::Handle ct = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio_anno("ct", "2026"), 0, 3, ct, QString()), vmx::OK);
  RecStatoEsercizio stato;
  EXPECT_EQ(leggi(ct, 0, vmx::GET_UGUALE, "1", stato), vmx::OK);
  (void)vmx::VmxClose(ct);
}

TEST_F(AperturaAnno, AnArchiveOfTheNextYearThatExistsStopsTheOpeningAndStays) {
  prepara();
  // Only the chart of 2026 is there (its "ct" is not): it is left as it is.
  ASSERT_EQ(vmx::VmxCreate(nome_archivio_anno("pc", "2026"), 5, 0, 0, 0, elenco_campi(RecPianoConti{})), vmx::OK);
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio_anno("pc", "2026"), 0, 3, h, QString()), vmx::OK);
  RecPianoConti r;
  r.ragione_sociale = "Già qui";
  ASSERT_EQ(scrivi(h, "09999", r, vmx::PUT_AGGIUNGI), vmx::OK);
  vmx::VmxClose(h);
  const Istantanea prima = istantanea("2026");
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Fallita);
  EXPECT_TRUE(mostrato("Operazione non effettuata"));
  EXPECT_EQ(istantanea("2026"), prima);
  vmx::Handle ct = 0;
  EXPECT_NE(vmx::VmxOpen(nome_archivio_anno("ct", "2026"), 0, 3, ct, QString()), vmx::OK);
}

TEST_F(AperturaAnno, AFailureAtAnyStepLeavesNoArchiveOfTheNextYear) {
  prepara();
  struct Guasto {
    const char* operazione;
    const char* tabella;
    int dopo;
  };
  const Guasto guasti[] = {
      {"VmxCreate", "", 0},   {"VmxCreate", "", 9},   {"VmxCreate", "pr", 0}, {"VmxOpen", "si", 0},
      {"VmxPut", "ct", 0},    {"VmxPut", "si", 0},    {"VmxPut", "pr", 0},    {"VmxPut", "pr", 73},
      {"VmxPut", "pc", 0},    {"VmxPut", "pc", 5},    {"VmxPut", "ff", 0},    {"VmxPut", "ma", 1},
      {"VmxGet", "pc", 3},    {"VmxGet", "ma", 0},    {"VmxGet", "ff", 0},    {"VmxGet", "pr", 0},
      {"Transazione", "", 0}, {"commit", "", 0},    {"rinvia_indici", "pc", 0}, {"rinvia_indici", "ma", 0},
      {"ricrea_indici", "pc", 3}, {"ricrea_indici", "ma", 0}, {"chiavi_uguali_archivio", "pc", 0},
      {"chiavi_uguali_archivio", "ma", 0},
  };
  for (const Guasto& g : guasti) {
    SCOPED_TRACE(std::string(g.operazione) + " " + g.tabella + " " + std::to_string(g.dopo));
    msg.mostrati.clear();
    vmx::guasto_simulato(g.operazione, g.tabella, vmx::DISCO, g.dopo);
    EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Fallita);
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    EXPECT_TRUE(nessun_archivio_2026());
    EXPECT_EQ(han_ff, 0);
    EXPECT_EQ(han_ma, 0);
  }
  // And then it goes through.
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
}

// A working year kept in its earlier key order, as the start keeps one
// whose records the current order would make one (two sub-accounts' names,
// two articles' supplier codes that differ only in letter case or accents),
// and the control of plainly different names, which the start converts.
// The opening never makes a new year of the current order hold such records
// as one: it refuses before anything of the year is made, naming each group
// and the remedy, the working year as it was; once one of them is renamed
// there, the year opens and each account and article is found in it by its
// own name or code.
struct CasoNomiUguali {
  const char* nome;
  const char* conti[2];      // the names of the sub-accounts 00150 and 00151
  const char* fornitori[2];  // the supplier codes of the articles B1 and B2
  const char* nominati;      // the groups the refusal names; empty: opened at once
};

void PrintTo(const CasoNomiUguali& c, std::ostream* os) { *os << c.nome; }

class AperturaAnnoOrdinePrecedente : public AperturaAnno, public ::testing::WithParamInterface<CasoNomiUguali> {
 protected:
  static void articolo_fornitore(const QString& codice, const QString& fornitore) {
    apri_magazzino();
    RecArticolo a;
    a.codice = codice;
    a.codice_fornitore = fornitore;
    a.descrizione = "Articolo " + codice;
    ASSERT_EQ(scrivi(han_ma, codice, a, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_magazzino();
  }
  // The code under which key `chiave` of the year's archive `h` finds `valore`.
  template <typename Rec>
  static QString trovato(vmx::Handle h, int chiave, const QString& valore) {
    Rec r;
    QString codice;
    return leggi(h, chiave, vmx::GET_UGUALE, valore, r, &codice) == vmx::OK ? codice : QString("(non trovato)");
  }
};

TEST_P(AperturaAnnoOrdinePrecedente, TheNewYearNeverHoldsTwoRecordsOfTheWorkingYearAsOne) {
  const CasoNomiUguali& c = GetParam();
  const QString nominati = QString::fromUtf8(c.nominati);
  const bool rifiutata = !nominati.isEmpty();
  conto("00150", QString::fromUtf8(c.conti[0]), "s", "p", 10);
  conto("00151", QString::fromUtf8(c.conti[1]), "s", "p", 20);
  articolo_fornitore("B1", QString::fromUtf8(c.fornitori[0]));
  articolo_fornitore("B2", QString::fromUtf8(c.fornitori[1]));
  const QString anno = file_database(nome_archivio_anno("ct", "2025"));
  const QString nuovo = file_database(nome_archivio_anno("ct", "2026"));
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(anno));
  ASSERT_TRUE(apri_archivi_globali());
  scegli("2025");
  ASSERT_EQ(vmx::in_ordine_precedente(han_pc), rifiutata) << "kept by the start only with records it would make one";

  // The names and codes each record ends with.
  QString conto2 = QString::fromUtf8(c.conti[1]), fornitore2 = QString::fromUtf8(c.fornitori[1]);
  if (rifiutata) {
    const Istantanea prima = istantanea("2025");
    EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::NomiUguali);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo,
              "Il nuovo anno non è stato aperto: con il nuovo ordine dei nomi, che non distingue le lettere maiuscole "
              "dalle minuscole (neppure quelle accentate), nel nuovo anno diventerebbero uno solo\n" +
                  nominati +
                  ".\nNell'anno 2025, che funziona con l'ordine precedente, restano distinti: cambiare il nome (o "
                  "il codice) di uno dei due, o di tutti tranne uno dove sono più di due, in modo che non "
                  "differiscano solo per maiuscole e minuscole, e ripetere l'apertura del nuovo anno.");
    EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_FALSE(QFileInfo::exists(nuovo));
    EXPECT_TRUE(nessun_archivio_2026());
    EXPECT_EQ(istantanea("2025"), prima);
    EXPECT_EQ(han_ff, 0);
    EXPECT_EQ(han_ma, 0);
    // The remedy: one record of each group renamed in the working year.
    conto2 += " due";
    fornitore2 += "X";
    conto("00151", conto2, "s", "p", 20);
    articolo_fornitore("B2", fornitore2);
    msg.mostrati.clear();
  }
  EXPECT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  EXPECT_TRUE(msg.mostrati.empty());
  scegli("2026");
  EXPECT_FALSE(vmx::in_ordine_precedente(han_pc));
  EXPECT_EQ(trovato<RecPianoConti>(han_pc, 1, QString::fromUtf8(c.conti[0])), "00150");
  EXPECT_EQ(trovato<RecPianoConti>(han_pc, 1, conto2), "00151");
  EXPECT_EQ(leggi_conto("00150").saldo_iniziale, 10);
  EXPECT_EQ(leggi_conto("00151").saldo_iniziale, 20);
  apri_magazzino();
  EXPECT_EQ(trovato<RecArticolo>(han_ma, 2, QString::fromUtf8(c.fornitori[0])), "B1");
  EXPECT_EQ(trovato<RecArticolo>(han_ma, 2, fornitore2), "B2");
  chiudi_magazzino();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AperturaAnnoOrdinePrecedente,
    ::testing::Values(
        CasoNomiUguali{"ContiInAltreLettere", {"Cassa", "CASSA"}, {"F1", "F2"},
                       "i conti \"CASSA\" (codice 00151) e \"Cassa\" (codice 00150)"},
        CasoNomiUguali{"ContiAccentati", {"Città", "CITTÀ"}, {"F1", "F2"},
                       "i conti \"CITTÀ\" (codice 00151) e \"Città\" (codice 00150)"},
        CasoNomiUguali{"CodiciFornitoreInAltreLettere", {"Cassa", "Banca"}, {"ab1", "AB1"},
                       "gli articoli B2 (codice fornitore \"AB1\") e B1 (codice fornitore \"ab1\")"},
        CasoNomiUguali{"NomiDiversi", {"Cassa", "Banca"}, {"F1", "F2"}, ""}),
    [](const ::testing::TestParamInfo<CasoNomiUguali>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
