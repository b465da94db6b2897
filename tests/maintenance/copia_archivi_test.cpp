// The copy of the chart and the articles into another company's year: what
// goes over and how it starts there, the refusals, the password given up,
// and a failure that leaves the target as it was.
#include <limits>

#include "ambiente_manutenzione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "maintenance/copia_archivi.h"
#include "platform/recman/indici.h"
#include "support/ordine_precedente.h"
#include "support/righe_sqlite.h"

namespace tarvo::test {
namespace {

// The target company "Bianchi spa" created for 2025, and what a test reads
// and sets there.
class CopiaInAltraAzienda : public Manutenzione {
 protected:
  void SetUp() override {
    Manutenzione::SetUp();
    ASSERT_EQ(crea_azienda({"Bianchi spa", "", "", "", "2025"}, &destinazione), EsitoCreazione::Creata);
  }
  // A record of the target year's archive `suffisso`.
  template <typename Rec>
  vmx::Status leggi_destinazione(const QString& suffisso, const QString& chiave, Rec& r) {
    vmx::Handle h = 0;
    vmx::Status st = vmx::VmxOpen(dir_dati + "2025" + destinazione + suffisso, 0, 3, h, QString());
    if (st == vmx::OK) st = leggi(h, 0, vmx::GET_UGUALE, chiave, r);
    vmx::VmxClose(h);
    return st;
  }
  int conto_destinazione() {
    RecProgressivo p;
    EXPECT_EQ(leggi_destinazione("pr", "conto", p), vmx::OK);
    return p.valore;
  }
  void imposta_conto_destinazione(int v) {
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + destinazione + "pr", 0, 3, h, QString()), vmx::OK);
    RecProgressivo p;
    p.valore = v;
    ASSERT_EQ(scrivi(h, "conto", p, vmx::PUT_SOSTITUISCI), vmx::OK);
    vmx::VmxClose(h);
  }
  // The primary key under which key `chiave` of the target's archive
  // `suffisso` finds `valore`.
  template <typename Rec>
  QString trovato_in_destinazione(const QString& suffisso, int chiave, const QString& valore) {
    vmx::Handle h = 0;
    Rec r;
    QString codice_trovato;
    vmx::Status st = vmx::VmxOpen(dir_dati + "2025" + destinazione + suffisso, 0, 3, h, QString());
    if (st == vmx::OK) st = leggi(h, chiave, vmx::GET_UGUALE, valore, r, &codice_trovato);
    vmx::VmxClose(h);
    return st == vmx::OK ? codice_trovato : QString("(non trovato)");
  }
  QString destinazione;
};

class CopiaArchivi : public CopiaInAltraAzienda {
 protected:
  void SetUp() override {
    CopiaInAltraAzienda::SetUp();
    ASSERT_EQ(crea_azienda({"Verdi snc", "", "", "", "2024"}), EsitoCreazione::Creata);
    struct Conto {
      const char* codice;
      const char* nome;
      const char* tipo;
    } conti[] = {
        {"00100", "Banca", "s"},        {"00101", "Mario Rossi", "c"}, {"00102", "Fornitore Uno", "f"},
        {"00103", "Agente Zeta", "ag"}, {"00001", "Crediti miei", "m"},
    };
    for (const Conto& c : conti) {
      RecPianoConti r;
      if (QString(c.codice) == "00001") leggi(han_pc, 0, vmx::GET_UGUALE, c.codice, r);
      r.ragione_sociale = c.nome;
      r.tipo_conto = c.tipo;
      r.natura = "p";
      r.indirizzo = "Via Dante 3";
      r.saldo_iniziale = 100;
      r.progressivo_dare = 250.5;
      r.progressivo_avere = 20;
      r.saldo_finale = 330.5;
      r.riservato_36 = 3;
      r.riservato_37 = "x";
      r.riservato_44 = 7;
      r.sconto1 = 5;
      ricostruisci_chiavi_nome(r);
      ASSERT_EQ(scrivi(han_pc, c.codice, r, vmx::PUT_SOSTITUISCI), vmx::OK);
    }
    RecProgressivo p;
    ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, "conto", p), vmx::OK);
    p.valore = 103;
    ASSERT_EQ(scrivi(han_pr, "conto", p, vmx::PUT_SOSTITUISCI), vmx::OK);
    apri_magazzino();
    for (int i = 1; i <= 1000; ++i) {
      RecArticolo a;
      a.codice = QString("A%1").arg(i, 4, 10, QChar('0'));
      a.descrizione = "Articolo " + QString::number(i);
      a.esistenza = 12;
      a.carico = 15;
      a.valore_carico = 150.25;
      a.scorta_minima = 3;
      a.ultimo_prezzo_acquisto = 9.5;
      a.valore_iniziale = 40;
      a.data_ultimo_acquisto = "03/02/2025";
      a.campo_libero1 = "rosso";
      a.listino[1] = 19.9;
      a.listino[50] = 7.25;
      ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_AGGIUNGI), vmx::OK);
    }
    chiudi_magazzino();
    msg.mostrati.clear();
    msg.beeps = 0;
  }
  std::function<bool(const QString&)> nessuna_password = [](const QString&) { return true; };
};

TEST_F(CopiaArchivi, ListsTheOtherCompaniesAndTheirYears) {
  EXPECT_EQ(aziende_destinazione(), (QStringList{"Bianchi spa", "Verdi snc"}));
  int scelto = -2;
  EXPECT_EQ(anni_destinazione("Bianchi spa", &scelto), QStringList{"2025"});
  EXPECT_EQ(scelto, 0);
  EXPECT_EQ(anni_destinazione("Verdi snc", &scelto), QStringList{"2024"});
  EXPECT_EQ(scelto, -1);
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
}

TEST_F(CopiaArchivi, AccountsAndArticlesStartAsNewOnesInTheTarget) {
  struct Caso {
    const char* nome;
    bool piano, clienti, fornitori, magazzino;
    std::vector<const char*> copiati, non_copiati;
    int conto;
  } casi[] = {
      {"tutto", true, true, true, true, {"00100", "00101", "00102"}, {"00103"}, 103},
      {"senza clienti e fornitori", true, false, false, true, {"00100"}, {"00101", "00102", "00103"}, 103},
      {"senza piano", false, true, true, true, {}, {"00100", "00101", "00102", "00103"}, 50},
      {"senza magazzino", true, true, true, false, {"00100", "00101", "00102"}, {"00103"}, 103},
  };
  const QString azienda = "Bianchi spa";
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    // A fresh target each time.
    ASSERT_EQ(vmx::VmxKill(dir_dati + "2025" + destinazione + "ma"), vmx::OK);
    ASSERT_EQ(vmx::VmxCreate(dir_dati + "2025" + destinazione + "ma", 15, 5120, 0, 0, elenco_campi(RecArticolo{})),
              vmx::OK);
    for (const char* k : {"00100", "00101", "00102"}) {
      vmx::Handle h = 0;
      ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + destinazione + "pc", 0, 3, h, QString()), vmx::OK);
      vmx::VmxDelete(h, k);
      vmx::VmxClose(h);
    }
    imposta_conto_destinazione(50);
    msg.mostrati.clear();
    EXPECT_EQ(copia_archivi({azienda, "2025", c.piano, c.clienti, c.fornitori, c.magazzino}, nessuna_password),
              EsitoCopia::Fatta);
    EXPECT_TRUE(msg.mostrati.empty());
    for (const char* k : c.copiati) {
      RecPianoConti r;
      ASSERT_EQ(leggi_destinazione("pc", k, r), vmx::OK) << k;
      EXPECT_EQ(r.saldo_iniziale, 0);
      EXPECT_EQ(r.progressivo_dare, 0);
      EXPECT_EQ(r.progressivo_avere, 0);
      EXPECT_EQ(r.saldo_finale, 0);
      EXPECT_EQ(r.riservato_36, 0);
      EXPECT_EQ(r.riservato_37, "");
      EXPECT_EQ(r.riservato_44, 0);
      EXPECT_EQ(r.indirizzo, "Via Dante 3");
      EXPECT_EQ(r.sconto1, 5);
      EXPECT_FALSE(r.chiave_gruppo_nome.isEmpty());
    }
    for (const char* k : c.non_copiati) {
      RecPianoConti r;
      EXPECT_EQ(leggi_destinazione("pc", k, r), vmx::NON_TROVATO) << k;
    }
    // The target's own initial account stays as it is.
    RecPianoConti radice;
    ASSERT_EQ(leggi_destinazione("pc", "00001", radice), vmx::OK);
    EXPECT_EQ(radice.ragione_sociale, "Crediti");
    EXPECT_EQ(conto_destinazione(), c.conto);
    RecArticolo a;
    if (c.magazzino) {
      ASSERT_EQ(leggi_destinazione("ma", "A1000", a), vmx::OK);
      EXPECT_EQ(a.descrizione, "Articolo 1000");
      EXPECT_EQ(a.campo_libero1, "rosso");
      EXPECT_EQ(a.listino[1], 19.9);
      EXPECT_EQ(a.listino[50], 7.25);
      for (double v : {a.esistenza, a.carico, a.valore_carico, a.scorta_minima, a.ultimo_prezzo_acquisto,
                       a.valore_iniziale})
        EXPECT_EQ(v, 0);
      EXPECT_EQ(a.data_ultimo_acquisto, "0");
      EXPECT_EQ(a.data_ultima_vendita, "0");
      // Every article arrives, in code order, however the source is read.
      vmx::Handle h = 0;
      ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + destinazione + "ma", 0, 3, h, QString()), vmx::OK);
      vmx::VmxBOF(h, 0);
      QString codice;
      int arrivati = 0;
      while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, a, &codice) == vmx::OK)
        EXPECT_EQ(codice, QString("A%1").arg(++arrivati, 4, 10, QChar('0')));
      vmx::VmxClose(h);
      EXPECT_EQ(arrivati, 1000);
    } else {
      EXPECT_EQ(leggi_destinazione("ma", "A1000", a), vmx::NON_TROVATO);
    }
    EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
  }
}

TEST_F(CopiaArchivi, RefusalsCopyNothing) {
  struct Caso {
    const char* nome;
    RichiestaCopia r;
    int conto;
    EsitoCopia esito;
    const char* messaggio;
  } casi[] = {
      {"azienda sconosciuta", {"Nessuna srl", "2025"}, 50, EsitoCopia::NonPresenti, "Archivi non presenti"},
      {"azienda corrente", {"Prova srl", "2025"}, 50, EsitoCopia::NonPresenti, "Archivi non presenti"},
      {"anno mancante", {"Bianchi spa", "2024"}, 50, EsitoCopia::NonPresenti, "Archivi non presenti"},
      {"anno vuoto", {"Verdi snc", ""}, 50, EsitoCopia::NonPresenti, "Archivi non presenti"},
      {"conto 51", {"Bianchi spa", "2025"}, 51, EsitoCopia::NonEffettuabile, "Operazione non effettuabile"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    imposta_conto_destinazione(c.conto);
    msg.mostrati.clear();
    msg.beeps = 0;
    EXPECT_EQ(copia_archivi(c.r, nessuna_password), c.esito);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo, c.messaggio);
    EXPECT_EQ(msg.mostrati[0].stile, 48);
    EXPECT_EQ(msg.beeps, 1);
    RecArticolo a;
    EXPECT_EQ(leggi_destinazione("ma", "A0001", a), vmx::NON_TROVATO);
    EXPECT_EQ(conto_destinazione(), c.conto);
  }
  // A target company that cannot be read is told as such, not as archives
  // not there; nothing copied.
  imposta_conto_destinazione(50);
  for (const vmx::Status st : {vmx::DISCO, vmx::OCCUPATO}) {
    SCOPED_TRACE(st);
    msg.mostrati.clear();
    vmx::guasto_simulato("VmxGet", "dataz", st);
    EXPECT_EQ(copia_archivi({"Bianchi spa", "2025"}, nessuna_password), EsitoCopia::NonEffettuata);
    vmx::nessun_guasto();
    int detti = 0;
    for (const auto& m : msg.mostrati) {
      detti += m.testo.contains("Posizione:  958") ? 1 : 0;
      EXPECT_NE(m.testo, "Archivi non presenti");
    }
    EXPECT_EQ(detti, 1);
    RecArticolo a;
    EXPECT_EQ(leggi_destinazione("ma", "A0001", a), vmx::NON_TROVATO);
  }
  // A target year whose file is there and does not open (0 bytes) is told
  // with its file and reason, never as archives not there; nothing copied.
  {
    const QString vuoto = dir_dati + "2024" + destinazione + ".db";
    {
      QFile f(vuoto);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    msg.mostrati.clear();
    EXPECT_EQ(copia_archivi({"Bianchi spa", "2024"}, nessuna_password), EsitoCopia::NonEffettuata);
    QStringList detti;
    for (const auto& m : msg.mostrati) detti << m.testo;
    EXPECT_TRUE(detti.join('\n').contains(QDir::toNativeSeparators(vuoto) + " non è un archivio leggibile: è vuoto"))
        << detti.join('|').toStdString();
    EXPECT_FALSE(detti.contains("Archivi non presenti"));
    EXPECT_EQ(QFileInfo(vuoto).size(), 0);
    ASSERT_TRUE(QFile::remove(vuoto));
  }
  imposta_conto_destinazione(51);
  // With the chart left out the counter is not looked at.
  EXPECT_EQ(copia_archivi({"Bianchi spa", "2025", false, true, true, true}, nessuna_password), EsitoCopia::Fatta);
  RecArticolo a;
  EXPECT_EQ(leggi_destinazione("ma", "A0001", a), vmx::OK);
  EXPECT_EQ(conto_destinazione(), 51);
}

TEST_F(CopiaArchivi, ThePasswordOfTheTargetIsAskedBeforeAnyWrite) {
  RecAzienda r;
  ASSERT_EQ(leggi(han_dataz, 0, vmx::GET_UGUALE, destinazione, r), vmx::OK);
  r.password = "cifrata";
  ASSERT_EQ(scrivi(han_dataz, destinazione, r, vmx::PUT_SOSTITUISCI), vmx::OK);
  QString chiesta;
  EXPECT_EQ(copia_archivi({"Bianchi spa", "2025"}, [&](const QString& m) { chiesta = m; return false; }),
            EsitoCopia::Rinunciata);
  EXPECT_EQ(chiesta, "cifrata");
  RecPianoConti c;
  EXPECT_EQ(leggi_destinazione("pc", "00100", c), vmx::NON_TROVATO);
  EXPECT_EQ(conto_destinazione(), 50);
  EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
}

// At the thousandth article, or while the key indexes of the articles or of
// the chart are built again at the end, or where the working year is looked
// at for records the target would hold as one, before any write.
TEST_F(CopiaArchivi, AFailureAtTheThousandthArticleLeavesTheTargetAsItWas) {
  struct Caso {
    const char* operazione;
    const char* tabella;
    int dopo;
    bool propri;  // the target holds an article of its own: the articles are added one by one
  } casi[] = {{"VmxPut", "ma", 999, true},          {"ricrea_indici", "ma", 1, true},
              {"ricrea_indici", "pc", 0, false},    {"trasferisci_record", "ma", 0, false},
              {"riscrivi_tutti", "ma", 0, false},   {"aggiungi_nuovi", "pc", 0, false},
              {"chiavi_uguali_archivio", "pc", 0, false}, {"chiavi_uguali_archivio", "ma", 0, false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.operazione + std::string(" ") + c.tabella);
    msg.mostrati.clear();
    const QString base = dir_dati + "2025" + destinazione + "ma";
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
    RecArticolo proprio;
    proprio.codice = "Z0001";
    if (c.propri) ASSERT_EQ(scrivi(h, proprio.codice, proprio, vmx::PUT_SOSTITUISCI), vmx::OK);
    else vmx::VmxDelete(h, proprio.codice);
    vmx::VmxClose(h);
    vmx::guasto_simulato(c.operazione, c.tabella, vmx::DISCO, c.dopo);
    EXPECT_EQ(copia_archivi({"Bianchi spa", "2025"}, nessuna_password), EsitoCopia::NonEffettuata);
    vmx::nessun_guasto();
    EXPECT_TRUE(mostrato("Operazione non effettuata"));
    RecArticolo a;
    EXPECT_EQ(leggi_destinazione("ma", "A0001", a), vmx::NON_TROVATO);
    RecPianoConti conto;
    EXPECT_EQ(leggi_destinazione("pc", "00100", conto), vmx::NON_TROVATO);
    EXPECT_EQ(conto_destinazione(), 50);
    EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
    EXPECT_EQ(han_ma, 0);
    for (const char* s : {"pc", "ma"}) {
      QString problema;
      EXPECT_EQ(vmx::verifica_archivio(dir_dati + "2025" + destinazione + s, &problema), vmx::OK) << problema.toStdString();
    }
  }
  // Nothing stays locked: the copy runs again.
  EXPECT_EQ(copia_archivi({"Bianchi spa", "2025"}, nessuna_password), EsitoCopia::Fatta);
  RecArticolo a;
  EXPECT_EQ(leggi_destinazione("ma", "A1000", a), vmx::OK);
}

// The articles copied raw into an empty target and rewritten there leave
// the rows, key columns and key orders that adding them one by one (into a
// target that held one article, removed afterwards) leaves: accents, letter
// case and empty fields included.
TEST_F(CopiaArchivi, IntoAnEmptyTargetTheArticlesEndAsAddedOneByOne) {
  apri_magazzino();
  const char* nomi[] = {"Èrba", "erba", "ERBA", "", "àncora", "Zeta ", "zeta"};
  for (int i = 0; i < 7; ++i) {
    RecArticolo a;
    a.codice = QString("C%1").arg(i);
    a.descrizione = nomi[i];
    a.codice_fornitore = nomi[(i + 3) % 7];
    a.codice_barre = i % 2 ? QString() : QString("80%1").arg(i);
    a.esistenza = i;
    a.data_ultima_vendita = "01/03/2025";
    ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_AGGIUNGI), vmx::OK);
  }
  chiudi_magazzino();
  QString altra;
  ASSERT_EQ(crea_azienda({"Neri sas", "", "", "", "2025"}, &altra), EsitoCreazione::Creata);
  const QString base_altra = dir_dati + "2025" + altra + "ma";
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(base_altra, 0, 3, h, QString()), vmx::OK);
  RecArticolo proprio;
  ASSERT_EQ(scrivi(h, "Z0001", proprio, vmx::PUT_AGGIUNGI), vmx::OK);
  vmx::VmxClose(h);
  ASSERT_EQ(copia_archivi({"Neri sas", "2025"}, nessuna_password), EsitoCopia::Fatta);
  ASSERT_EQ(copia_archivi({"Bianchi spa", "2025"}, nessuna_password), EsitoCopia::Fatta);
  ASSERT_EQ(vmx::VmxOpen(base_altra, 0, 3, h, QString()), vmx::OK);
  ASSERT_EQ(vmx::VmxDelete(h, "Z0001"), vmx::OK);
  vmx::VmxClose(h);
  // Every key walked whole: key found, code and record as stored.
  auto camminate = [](const QString& base) {
    QStringList out;
    vmx::Handle a = 0;
    EXPECT_EQ(vmx::VmxOpen(base, 0, 3, a, QString()), vmx::OK);
    for (int chiave = 0; chiave <= 40; ++chiave) {
      if (vmx::VmxBOF(a, chiave) != vmx::OK) continue;
      QString t, p;
      QByteArray r;
      out << QString("chiave %1").arg(chiave);
      while (vmx::VmxGet(a, chiave, vmx::GET_SUCCESSIVO, QString(), t, p, r) == vmx::OK) out << t + "|" + p + "|" + r.toHex();
    }
    vmx::VmxClose(a);
    return out;
  };
  const QString base = dir_dati + "2025" + destinazione + "ma";
  const QStringList attese = camminate(base_altra);
  EXPECT_GT(attese.size(), 3 * 1007);
  EXPECT_EQ(camminate(base), attese);
  RecArticolo a;
  ASSERT_EQ(leggi_destinazione("ma", "C0", a), vmx::OK);
  EXPECT_EQ(a.descrizione, "Èrba");
  EXPECT_EQ(a.esistenza, 0);
  EXPECT_EQ(a.data_ultima_vendita, "0");
  // The rows as SQLite stores them, key columns included.
  auto righe = [](const QString& file) { return righe_sqlite(file, "SELECT * FROM ma ORDER BY k"); };
  vmx::chiudi_tutto();
  const QStringList righe_attese = righe(dir_dati + "2025" + altra + ".db");
  EXPECT_EQ(righe_attese.size(), 1007);
  EXPECT_EQ(righe(dir_dati + "2025" + destinazione + ".db"), righe_attese);
  for (const QString& b : {base, base_altra}) {
    QString problema;
    EXPECT_EQ(vmx::verifica_archivio(b, &problema), vmx::OK) << problema.toStdString();
  }
}

// The target's keys hold every record after the copy, whether it added more
// articles than the target held (their indexes built again at the end) or
// fewer (written through them).
TEST_F(CopiaArchivi, TheTargetKeysHoldEveryRecordAfterTheCopy) {
  for (int propri : {0, 1500}) {
    SCOPED_TRACE(propri);
    const QString base = dir_dati + "2025" + destinazione + "ma";
    ASSERT_EQ(vmx::VmxKill(base), vmx::OK);
    ASSERT_EQ(vmx::VmxCreate(base, 15, 5120, 0, 0, elenco_campi(RecArticolo{})), vmx::OK);
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
    for (int i = 1; i <= propri; ++i) {
      RecArticolo a;
      a.codice = QString("B%1").arg(i, 4, 10, QChar('0'));
      a.descrizione = "Proprio " + QString::number(i);
      ASSERT_EQ(scrivi(h, a.codice, a, vmx::PUT_AGGIUNGI), vmx::OK);
    }
    vmx::VmxClose(h);
    vmx::Handle pc = 0;
    ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + destinazione + "pc", 0, 3, pc, QString()), vmx::OK);
    for (const char* k : {"00100", "00101", "00102"}) vmx::VmxDelete(pc, k);
    vmx::VmxClose(pc);
    imposta_conto_destinazione(50);
    ASSERT_EQ(copia_archivi({"Bianchi spa", "2025"}, nessuna_password), EsitoCopia::Fatta);
    ASSERT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
    // Each key walked whole holds every record once.
    for (int chiave = 0; chiave <= 40; ++chiave) {
      if (vmx::VmxBOF(h, chiave) != vmx::OK) continue;
      RecArticolo a;
      QString codice;
      QStringList visti;
      while (leggi_posizione(h, chiave, vmx::GET_SUCCESSIVO, a, &codice) == vmx::OK) visti << codice;
      visti.removeDuplicates();
      if (chiave == 0) EXPECT_EQ(visti.size(), 1000 + propri);
      else EXPECT_LE(visti.size(), 1000 + propri);
    }
    RecArticolo a;
    EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, "A0500", a), vmx::OK);
    vmx::VmxClose(h);
    for (const char* s : {"pc", "ma"}) {
      QString problema;
      EXPECT_EQ(vmx::verifica_archivio(dir_dati + "2025" + destinazione + s, &problema), vmx::OK) << problema.toStdString();
    }
  }
}

// Every value of `r` set and different from the others, the keys at their
// full width.
void riempi(Record& r) {
  int n = 1;
  for (const RifCampo& f : campi_di(r))
    for (int e = 0; e < std::max(f.elementi, 1); ++e, ++n) {
      switch (f.tipo) {
        case TipoCampo::Testo:
          static_cast<QString*>(f.dati)[e] =
              f.larghezza > 0 ? QString("K%1").arg(n).leftJustified(f.larghezza, 'k') : QString("t%1").arg(n);
          break;
        case TipoCampo::Reale: static_cast<double*>(f.dati)[e] = n * 1.25; break;
        case TipoCampo::Intero16: static_cast<int16_t*>(f.dati)[e] = int16_t(n); break;
        case TipoCampo::Intero32: static_cast<int32_t*>(f.dati)[e] = n * 70000; break;
      }
    }
}

// `cambia` made on the stored bytes of each record of `interi`, and of each
// cut at every byte (an older, shorter record): taken and alike where the
// bytes end between two values, refused where they end inside one.
template <typename Rec, typename F>
void come_decodificato_a_ogni_lunghezza(const std::vector<Rec>& interi, F cambia) {
  const CambioFisso sui_byte = CambioFisso::di<Rec>(cambia);
  int presi = 0, valori = 0;
  for (const Rec& r : interi) {
    const QByteArray intero = codifica(r);
    for (qsizetype fine = 2; fine <= intero.size(); ++fine) {
      const QByteArray letto = intero.left(fine);
      QByteArray nuovo, previsto;
      Rec d;
      const bool decodificato = decodifica(letto, d);
      if (decodificato) {
        cambia(d);
        previsto = codifica(d);
      }
      ASSERT_EQ(sui_byte.applica(letto, nuovo), decodificato) << fine;
      if (decodificato) {
        ++presi;
        ASSERT_EQ(nuovo.toHex(), previsto.toHex()) << fine;
      }
    }
    valori += int(campi_di(r).size());
  }
  EXPECT_GT(presi, valori);
}

// An article started anew on its stored bytes comes out byte for byte as
// the one decoded, started anew and encoded, whatever form its record has;
// bytes that do not decode are left to that path, which refuses them too.
TEST(ArticoloDaNuovo, OnTheStoredBytesAsDecodedStartedAnewAndEncoded) {
  const CambioFisso da_nuovo = CambioFisso::di<RecArticolo>(articolo_da_nuovo);
  auto atteso = [](const QByteArray& letto, QByteArray& out) {
    RecArticolo a;
    if (!decodifica(letto, a)) return false;
    articolo_da_nuovo(a);
    out = codifica(a);
    return true;
  };
  RecArticolo pieno;
  riempi(pieno);
  pieno.codice_iva = "IVA";
  pieno.immagine = "IMG";
  pieno.riservato_31.clear();
  pieno.data_ultimo_acquisto = "DATAX";
  RecArticolo accenti = pieno;
  accenti.codice = "Çodice";
  accenti.descrizione = "Èrba àncora ß 東京";
  accenti.campo_libero1 = "perché € ";
  accenti.data_ultima_vendita = "città";
  RecArticolo numeri = pieno;
  numeri.listino[3] = -0.0;
  numeri.listino[4] = std::numeric_limits<double>::quiet_NaN();
  numeri.listino[5] = -std::numeric_limits<double>::infinity();
  numeri.esistenza = std::numeric_limits<double>::quiet_NaN();
  numeri.valore_iniziale = -0.0;
  RecArticolo lunghi = pieno;
  lunghi.descrizione_aggiuntiva = QString(300, 'd');
  lunghi.campo_libero2 = QString(20000, 'e');
  lunghi.riservato_39 = QString(200, 'r');
  const QByteArray base = codifica(pieno);
  const QByteArray iva("T\x03IVA", 5);
  auto con = [&](const QByteArray& da, const QByteArray& a) {
    QByteArray b = base;
    EXPECT_GT(b.indexOf(da), 0);
    return b.replace(b.indexOf(da), da.size(), a);
  };
  struct Caso {
    const char* nome;
    QByteArray letto;
    bool preso;  // the byte walk takes it
  };
  const Caso casi[] = {
      {"empty values", codifica(RecArticolo{}), true},
      {"every field set", base, true},
      {"accented texts", codifica(accenti), true},
      {"negative zero, NaN, infinity", codifica(numeri), true},
      {"long texts", codifica(lunghi), true},
      {"bytes after the last value", base + QByteArray("T\x02zz", 4), true},
      {"a length in more bytes than it needs", con(iva, QByteArray("T\x83\x00IVA", 6)), true},
      {"an empty text's length in more bytes", con(QByteArray("T\x03IMGT\x00", 7), QByteArray("T\x03IMGT\x80\x00", 8)), true},
      {"bytes that are not UTF-8 in a kept text", con(iva, QByteArray("T\x03\xC3(\xFF", 5)), true},
      {"bytes that are not UTF-8 in a date set anew", con(QByteArray("T\x05" "DATAX", 7), QByteArray("T\x02\xE2\x82", 4)), true},
      {"a number where a text is", con(iva, QByteArray("R\0\0\0\0\0\0\0\0", 9)), false},
      {"a length past the end", con(iva, QByteArray("T\x7f", 2)), false},
      {"another header", QByteArray("W") + base.mid(1), false},
      {"another version", QByteArray("V\x02") + base.mid(2), false},
      {"no record at all", QByteArray(), false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    QByteArray nuovo, previsto;
    const bool decodificato = atteso(c.letto, previsto);
    EXPECT_EQ(da_nuovo.applica(c.letto, nuovo), c.preso);
    if (c.preso) {
      ASSERT_TRUE(decodificato);
      EXPECT_EQ(nuovo.toHex(), previsto.toHex());
    }
    if (!decodificato) {
      EXPECT_FALSE(c.preso);
    }
  }
  come_decodificato_a_ogni_lunghezza<RecArticolo>({pieno, accenti}, articolo_da_nuovo);
  // A change that depends on other fields is not made on the bytes.
  const CambioFisso dipende = CambioFisso::di<RecArticolo>([](RecArticolo& a) { a.esistenza = a.carico; });
  QByteArray nuovo;
  EXPECT_FALSE(dipende.applica(base, nuovo));
}

// An account started anew on its stored bytes, and its kind read from them,
// as decoded: every field set, accented texts, no field set.
TEST(ContoDaNuovo, OnTheStoredBytesAsDecodedStartedAnewAndEncoded) {
  RecPianoConti pieno;
  riempi(pieno);
  pieno.tipo_conto = "cc";
  RecPianoConti accenti = pieno;
  accenti.ragione_sociale = "Società Èrba àncora";
  accenti.riservato_37 = "perché";
  accenti.tipo_conto = "è";
  come_decodificato_a_ogni_lunghezza<RecPianoConti>({pieno, accenti, RecPianoConti{}}, conto_da_nuovo);
  for (const RecPianoConti& c : {pieno, accenti, RecPianoConti{}}) {
    QString tipo = "x";
    EXPECT_TRUE(testo_codificato(codifica(c), c, c.tipo_conto, tipo));
    EXPECT_EQ(tipo, c.tipo_conto);
  }
  QString tipo;
  EXPECT_FALSE(testo_codificato(codifica(pieno).left(6), pieno, pieno.tipo_conto, tipo));
  const QString altro;
  EXPECT_FALSE(testo_codificato(codifica(pieno), pieno, altro, tipo));
}

// The working year kept in its earlier key order, as the start keeps one
// whose records the current order would make one (two accounts' names, two
// articles' supplier codes that differ only in letter case or accents),
// copied into another company's year: a target of the current order never
// gets such records as one. The copy is refused before anything is written,
// naming each group among the records it would copy and the remedy, the
// target as it was; once one of them is renamed in the working year, the
// copy goes through and each record is found in the target by its own name
// or code. Controls: the pair among the kinds or the articles not copied, a
// target kept in the earlier order too (where they stay apart), and two
// plainly different names (the working year converted at the start).
struct CasoCopiaNomiUguali {
  const char* nome;
  const char* conti[2];      // the names of the accounts 00150 and 00151
  const char* tipi[2];       // their kinds
  const char* fornitori[2];  // the supplier codes of the articles A0001 and A0002
  bool clienti, magazzino;
  bool destinazione_precedente;  // the target year kept in the earlier order too
  const char* nominati;          // the groups the refusal names; empty: copied at once
};

void PrintTo(const CasoCopiaNomiUguali& c, std::ostream* os) { *os << c.nome; }

class CopiaOrdinePrecedente : public CopiaArchivi, public ::testing::WithParamInterface<CasoCopiaNomiUguali> {
 protected:
  static void conto_di(const QString& codice_conto, const QString& nome, const QString& tipo) {
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = tipo;
    r.natura = "p";
    r.codice_mastro = "00001";
    r.codice_conto = "00005";
    ricostruisci_chiavi_nome(r);
    ASSERT_EQ(scrivi(han_pc, codice_conto, r, vmx::PUT_SOSTITUISCI), vmx::OK);
  }
  static void fornitore_articolo(const QString& codice_articolo, const QString& fornitore) {
    apri_magazzino();
    RecArticolo a;
    ASSERT_EQ(leggi(han_ma, 0, vmx::GET_UGUALE, codice_articolo, a), vmx::OK);
    a.codice_fornitore = fornitore;
    ASSERT_EQ(scrivi(han_ma, codice_articolo, a, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_magazzino();
  }
};

TEST_P(CopiaOrdinePrecedente, TheTargetNeverHoldsTwoRecordsOfTheWorkingYearAsOne) {
  const CasoCopiaNomiUguali& c = GetParam();
  const QString nominati = QString::fromUtf8(c.nominati);
  const bool rifiutata = !nominati.isEmpty();
  conto_di("00150", QString::fromUtf8(c.conti[0]), c.tipi[0]);
  conto_di("00151", QString::fromUtf8(c.conti[1]), c.tipi[1]);
  fornitore_articolo("A0001", QString::fromUtf8(c.fornitori[0]));
  fornitore_articolo("A0002", QString::fromUtf8(c.fornitori[1]));
  const QString target = dir_dati + "2025" + destinazione + ".db";
  if (c.destinazione_precedente) {
    // The target holds a pair of its own, so the program keeps it too.
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(dir_dati + "2025" + destinazione + "pc", 0, 3, h, QString()), vmx::OK);
    RecPianoConti r;
    for (const char* n : {"Xyz", "XYZ"}) {
      r.ragione_sociale = n;
      ASSERT_EQ(scrivi(h, QString(n) == "Xyz" ? "00160" : "00161", r, vmx::PUT_AGGIUNGI), vmx::OK);
    }
    vmx::VmxClose(h);
  }
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(dir_dati + "2025" + codice + ".db"));
  if (c.destinazione_precedente) {
    ASSERT_TRUE(al_ordine_precedente_come_scritti(target));
  }
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  const bool tenuto = QString(c.nome) != "NomiDiversi";
  ASSERT_EQ(vmx::in_ordine_precedente(han_pc), tenuto) << "kept by the start only with records it would make one";
  imposta_conto_destinazione(50);
  const RichiestaCopia richiesta{"Bianchi spa", "2025", true, c.clienti, true, c.magazzino};

  // The names and codes each record ends with.
  QString conto2 = QString::fromUtf8(c.conti[1]), fornitore2 = QString::fromUtf8(c.fornitori[1]);
  if (rifiutata) {
    const QByteArray prima = cartella_dati()[QFileInfo(target).fileName()];
    msg.mostrati.clear();
    msg.beeps = 0;
    EXPECT_EQ(copia_archivi(richiesta, nessuna_password), EsitoCopia::NomiUguali);
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].testo,
              "La copia non è stata effettuata: con il nuovo ordine dei nomi, che non distingue le lettere maiuscole "
              "dalle minuscole (neppure quelle accentate), nell'azienda Bianchi spa diventerebbero uno solo\n" +
                  nominati +
                  ".\nNell'anno 2025 dell'azienda in uso, che funziona con l'ordine precedente, restano distinti: "
                  "cambiare il nome (o il codice) di uno dei due, o di tutti tranne uno dove sono più di due, in "
                  "modo che non differiscano solo per maiuscole e minuscole, e ripetere la copia.");
    EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
    EXPECT_EQ(msg.beeps, 1);
    EXPECT_EQ(cartella_dati()[QFileInfo(target).fileName()], prima) << "the target as it was";
    EXPECT_EQ(conto_destinazione(), 50);
    EXPECT_EQ(han_ma, 0);
    EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
    // The remedy: one record of each group renamed in the working year.
    conto2 += " due";
    fornitore2 += "X";
    conto_di("00151", conto2, c.tipi[1]);
    fornitore_articolo("A0002", fornitore2);
  }
  msg.mostrati.clear();
  EXPECT_EQ(copia_archivi(richiesta, nessuna_password), EsitoCopia::Fatta);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(conto_destinazione(), 103);
  // Each record copied found by its own name or code; the others not there.
  const QString nomi[2] = {QString::fromUtf8(c.conti[0]), conto2};
  for (int i = 0; i < 2; ++i) {
    const QString codice_conto = i == 0 ? "00150" : "00151";
    SCOPED_TRACE(codice_conto.toStdString());
    const bool copiato = QString(c.tipi[i]) != "c" || c.clienti;
    RecPianoConti r;
    if (copiato)
      EXPECT_EQ(trovato_in_destinazione<RecPianoConti>("pc", 1, nomi[i]), codice_conto);
    else
      EXPECT_EQ(leggi_destinazione("pc", codice_conto, r), vmx::NON_TROVATO);
  }
  const QString fornitori[2] = {QString::fromUtf8(c.fornitori[0]), fornitore2};
  for (int i = 0; i < 2; ++i) {
    const QString codice_articolo = i == 0 ? "A0001" : "A0002";
    SCOPED_TRACE(codice_articolo.toStdString());
    RecArticolo a;
    if (c.magazzino)
      EXPECT_EQ(trovato_in_destinazione<RecArticolo>("ma", 2, fornitori[i]), codice_articolo);
    else
      EXPECT_EQ(leggi_destinazione("ma", codice_articolo, a), vmx::NON_TROVATO);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CopiaOrdinePrecedente,
    ::testing::Values(
        CasoCopiaNomiUguali{"ContiInAltreLettere", {"Cassa", "CASSA"}, {"s", "s"}, {"F1", "F2"}, true, true, false,
                            "i conti \"CASSA\" (codice 00151) e \"Cassa\" (codice 00150)"},
        CasoCopiaNomiUguali{"ContiAccentati", {"Città", "CITTÀ"}, {"s", "s"}, {"F1", "F2"}, true, true, false,
                            "i conti \"CITTÀ\" (codice 00151) e \"Città\" (codice 00150)"},
        CasoCopiaNomiUguali{"ClientiCopiati", {"Rossi srl", "ROSSI SRL"}, {"c", "c"}, {"F1", "F2"}, true, true, false,
                            "i conti \"ROSSI SRL\" (codice 00151) e \"Rossi srl\" (codice 00150)"},
        CasoCopiaNomiUguali{"ClientiNonCopiati", {"Rossi srl", "ROSSI SRL"}, {"c", "c"}, {"F1", "F2"}, false, true,
                            false, ""},
        CasoCopiaNomiUguali{"UnoSoloCopiato", {"Rossi", "ROSSI"}, {"c", "f"}, {"F1", "F2"}, false, true, false, ""},
        CasoCopiaNomiUguali{"CodiciFornitoreCopiati", {"Cassa", "Posta"}, {"s", "s"}, {"ab1", "AB1"}, true, true,
                            false, "gli articoli A0002 (codice fornitore \"AB1\") e A0001 (codice fornitore \"ab1\")"},
        CasoCopiaNomiUguali{"CodiciFornitoreNonCopiati", {"Cassa", "Posta"}, {"s", "s"}, {"ab1", "AB1"}, true, false,
                            false, ""},
        CasoCopiaNomiUguali{"DestinazioneNellOrdinePrecedente", {"Cassa", "CASSA"}, {"s", "s"}, {"F1", "F2"}, true,
                            true, true, ""},
        CasoCopiaNomiUguali{"NomiDiversi", {"Cassa", "Posta"}, {"s", "s"}, {"F1", "F2"}, true, true, false, ""}),
    [](const ::testing::TestParamInfo<CasoCopiaNomiUguali>& i) { return std::string(i.param.nome); });

// A record of the working year that the copy would add to the target
// beside one of the target's own that the target finds by the same account
// name, supplier code or bar code (the same, in other letters, with other
// accents): the program refuses such a second record everywhere else, and
// the copy left the target's own no longer found by its name. The copy is
// refused before anything is written, naming both records; once the working
// year's is renamed it goes through, each found in the target by its own
// name or code. Controls: another name, the customers not copied, the same
// record (code and name) in both, the code already in the target.
struct CasoAffiancato {
  const char* nome;
  int chiave;               // 1: the account 00150's name; 2, 3: the article S001's supplier code, bar code
  const char* tipo;         // the accounts' kind
  const char* copiato;      // the working year's value
  const char* proprio;      // the target's value
  const char* codice_proprio;  // the target's record
  bool codice_occupato;     // the target holds 00150 (S001) too, under another name
  bool clienti;
  const char* trova_copiato;  // what the working year's value finds in the target once copied
  const char* nominati;       // the pair the refusal names; empty: copied at once
};

class CopiaAffiancati : public CopiaInAltraAzienda {
 protected:
  QString base(const char* suffisso) const { return dir_dati + "2025" + destinazione + suffisso; }
  // Writes (or with `valore` null removes) the record `codice` of the chart
  // or the articles, in the target or the working year.
  void scrivi_record(bool in_destinazione, int chiave, const QString& codice, const char* valore, const char* tipo) {
    vmx::Handle h = 0;
    if (in_destinazione) {
      ASSERT_EQ(vmx::VmxOpen(base(chiave == 1 ? "pc" : "ma"), 0, 3, h, QString()), vmx::OK);
    } else if (chiave == 1) {
      h = han_pc;
    } else {
      apri_magazzino();
      h = han_ma;
    }
    if (!valore) {
      (void)vmx::VmxDelete(h, codice);
    } else if (chiave == 1) {
      RecPianoConti r;
      r.ragione_sociale = QString::fromUtf8(valore);
      r.tipo_conto = tipo;
      r.natura = "p";
      ricostruisci_chiavi_nome(r);
      ASSERT_EQ(scrivi(h, codice, r, vmx::PUT_SOSTITUISCI), vmx::OK);
    } else {
      RecArticolo a;
      a.codice = codice;
      a.descrizione = in_destinazione ? "Dado" : "Vite";
      (chiave == 3 ? a.codice_barre : a.codice_fornitore) = QString::fromUtf8(valore);
      ASSERT_EQ(scrivi(h, codice, a, vmx::PUT_SOSTITUISCI), vmx::OK);
    }
    if (in_destinazione) vmx::VmxClose(h);
    else if (chiave != 1) chiudi_magazzino();
  }
  // The code under which the target's key `chiave` finds `valore`.
  QString trovato(int chiave, const QString& valore) {
    return chiave == 1 ? trovato_in_destinazione<RecPianoConti>("pc", 1, valore)
                       : trovato_in_destinazione<RecArticolo>("ma", chiave, valore);
  }
};
TEST_F(CopiaAffiancati, TheTargetsOwnRecordStaysFoundByItsNameOrCode) {
  const CasoAffiancato casi[] = {
      {"conto, lo stesso nome", 1, "s", "Banca Intesa", "Banca Intesa", "00300", false, true, "00150",
       "il conto 00150 \"Banca Intesa\" dell'azienda in uso e il conto 00300 \"Banca Intesa\" dell'azienda Bianchi spa"},
      {"conto, altre lettere", 1, "s", "BANCA INTESA", "Banca Intesa", "00300", false, true, "00150",
       "il conto 00150 \"BANCA INTESA\" dell'azienda in uso e il conto 00300 \"Banca Intesa\" dell'azienda Bianchi spa"},
      {"conto, accenti", 1, "s", "CITTÀ", "Città", "00300", false, true, "00150",
       "il conto 00150 \"CITTÀ\" dell'azienda in uso e il conto 00300 \"Città\" dell'azienda Bianchi spa"},
      {"cliente, altre lettere", 1, "c", "ROSSI MARIO", "Rossi Mario", "00300", false, true, "00150",
       "il cliente 00150 \"ROSSI MARIO\" dell'azienda in uso e il cliente 00300 \"Rossi Mario\" dell'azienda Bianchi "
       "spa"},
      {"fornitore, lo stesso nome", 1, "f", "Verdi spa", "Verdi spa", "00300", false, true, "00150",
       "il fornitore 00150 \"Verdi spa\" dell'azienda in uso e il fornitore 00300 \"Verdi spa\" dell'azienda Bianchi "
       "spa"},
      {"codice a barre, lo stesso", 3, "", "8001234567890", "8001234567890", "T001", false, true, "S001",
       "l'articolo S001 \"Vite\" (codice a barre \"8001234567890\") dell'azienda in uso e l'articolo T001 \"Dado\" "
       "(codice a barre \"8001234567890\") dell'azienda Bianchi spa"},
      {"codice a barre, altre lettere", 3, "", "ab12", "AB12", "T001", false, true, "S001",
       "l'articolo S001 \"Vite\" (codice a barre \"ab12\") dell'azienda in uso e l'articolo T001 \"Dado\" (codice a "
       "barre \"AB12\") dell'azienda Bianchi spa"},
      {"codice fornitore, accenti", 2, "", "CÀ-1", "cà-1", "T001", false, true, "S001",
       "l'articolo S001 \"Vite\" (codice fornitore \"CÀ-1\") dell'azienda in uso e l'articolo T001 \"Dado\" (codice "
       "fornitore \"cà-1\") dell'azienda Bianchi spa"},
      // Controls.
      {"conto, un altro nome", 1, "s", "Banca Intesa", "Banca Intesa due", "00300", false, true, "00150", ""},
      {"clienti non copiati", 1, "c", "ROSSI MARIO", "Rossi Mario", "00300", false, false, "00300", ""},
      {"lo stesso conto", 1, "s", "Banca Intesa", "Banca Intesa", "00150", false, true, "00150", ""},
      {"il codice già nel destinatario", 1, "s", "Banca Intesa", "Banca Intesa", "00300", true, true, "00300", ""},
      {"codice a barre, un altro", 3, "", "8001234567890", "8001234567891", "T001", false, true, "S001", ""},
      {"lo stesso articolo", 3, "", "8001234567890", "8001234567890", "S001", false, true, "S001", ""},
  };
  const QString target = QFileInfo(base("")).fileName() + ".db";
  for (const CasoAffiancato& c : casi) {
    SCOPED_TRACE(c.nome);
    const QString codice = c.chiave == 1 ? "00150" : "S001";
    const QString altro = c.chiave == 1 ? "00300" : "T001";
    scrivi_record(false, c.chiave, codice, c.copiato, c.tipo);
    if (c.codice_occupato) scrivi_record(true, c.chiave, codice, "Altro nome", c.tipo);
    scrivi_record(true, c.chiave, c.codice_proprio, c.proprio, c.tipo);
    imposta_conto_destinazione(50);
    const RichiestaCopia richiesta{"Bianchi spa", "2025", true, c.clienti, true, true};
    QString copiato = QString::fromUtf8(c.copiato);
    const QString nominati = QString::fromUtf8(c.nominati);
    if (!nominati.isEmpty()) {
      const QByteArray prima = cartella_dati()[target];
      msg.mostrati.clear();
      msg.beeps = 0;
      EXPECT_EQ(copia_archivi(richiesta, {}), EsitoCopia::NomiUguali);
      EXPECT_EQ(msg.mostrati.size(), 1u);
      for (const auto& m : msg.mostrati) {
        EXPECT_EQ(m.testo,
                  "La copia non è stata effettuata: l'anno 2025 dell'azienda Bianchi spa ha già, con un altro codice, "
                  "record con lo stesso nome o lo stesso codice di quelli da copiare:\n" +
                      nominati + ".\nCambiare il nome (o il codice) di uno dei due e ripetere la copia.");
        EXPECT_EQ(m.stile, 48);
        EXPECT_EQ(m.titolo, "Errore");
      }
      EXPECT_EQ(msg.beeps, 1);
      EXPECT_EQ(cartella_dati()[target], prima) << "the target as it was";
      EXPECT_EQ(han_ma, 0);
      EXPECT_EQ(dataz_lettura.ragione_sociale, "Prova srl");
      // The remedy: the working year's record renamed (an article's code
      // within its key's 13 characters).
      copiato = c.chiave == 1 ? copiato + " due" : "X" + copiato.left(12);
      scrivi_record(false, c.chiave, codice, copiato.toUtf8().constData(), c.tipo);
    }
    msg.mostrati.clear();
    EXPECT_EQ(copia_archivi(richiesta, {}), EsitoCopia::Fatta);
    EXPECT_TRUE(msg.mostrati.empty());
    EXPECT_EQ(trovato(c.chiave, QString::fromUtf8(c.proprio)), c.codice_proprio);
    EXPECT_EQ(trovato(c.chiave, copiato), nominati.isEmpty() ? QString(c.trova_copiato) : codice);
    for (bool in_destinazione : {false, true})
      for (const QString& k : {codice, altro}) scrivi_record(in_destinazione, c.chiave, k, nullptr, c.tipo);
  }
}

// Control: a target kept in the earlier key order finds "BANCA INTESA" and
// "Banca Intesa" apart, as written: the copy adds the one beside the other,
// each found by its own name.
TEST_F(CopiaAffiancati, ATargetOfTheEarlierKeyOrderKeepsNamesInOtherLettersApart) {
  scrivi_record(false, 1, "00150", "Banca Intesa", "s");
  scrivi_record(true, 1, "00300", "BANCA INTESA", "s");
  // A pair of the target's own, so the program keeps it in that order.
  scrivi_record(true, 1, "00160", "Xyz", "s");
  scrivi_record(true, 1, "00161", "XYZ", "s");
  vmx::chiudi_tutto();
  ASSERT_TRUE(al_ordine_precedente_come_scritti(base("") + ".db"));
  ASSERT_TRUE(apri_archivi_globali());
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  imposta_conto_destinazione(50);
  EXPECT_EQ(copia_archivi({"Bianchi spa", "2025"}, {}), EsitoCopia::Fatta);
  EXPECT_EQ(trovato(1, "BANCA INTESA"), "00300");
  EXPECT_EQ(trovato(1, "Banca Intesa"), "00150");
}

}  // namespace
}  // namespace tarvo::test
