// Reads and rewrites through the record layer, the archives created when
// missing, the remembered descriptions, the promotion record, the parameter
// store and the company list, on a temporary data folder.
#include <gtest/gtest.h>

#include <QFile>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "platform/recman/registrazione.h"
#include "support/riempimento.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

class ArchiviRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    cod_azienda = QStringLiteral("AB");
    anno_lavoro = QStringLiteral("2013");
  }
  void TearDown() override {
    vmx::nessun_guasto();
    vmx::chiudi_tutto();
  }
  // Creates and opens an archive of the working company for a record type.
  vmx::Handle prepara(const QString& suffisso, Ambito ambito, const Record& tipo) {
    const QString base = nome_archivio(suffisso, ambito);
    const FormatoArchivio& f = tipo.formato();
    EXPECT_EQ(vmx::VmxCreate(base, f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK);
    vmx::Handle h = 0;
    EXPECT_EQ(vmx::VmxOpen(base, 0, 3, h, QString()), vmx::OK);
    return h;
  }
  bool esiste(const QString& suffisso, Ambito ambito) {
    vmx::Handle h = 0;
    const bool c = vmx::VmxOpen(nome_archivio(suffisso, ambito), 0, 3, h, QString()) == vmx::OK;
    if (c) vmx::VmxClose(h);
    return c;
  }
  void apri_pr_pc() {
    han_pr = prepara(QStringLiteral("pr"), Ambito::AziendaAnno, RecProgressivo{});
    han_pc = prepara(QStringLiteral("pc"), Ambito::AziendaAnno, RecPianoConti{});
  }
  void apri_pr_pc_esistenti() {
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("pr"), Ambito::AziendaAnno), 0, 3, han_pr, QString()), vmx::OK);
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("pc"), Ambito::AziendaAnno), 0, 3, han_pc, QString()), vmx::OK);
  }

  test::CartellaDati cartella;
  test::MessaggiScriptati messaggi;
};

TEST_F(ArchiviRecord, UnaLetturaFallitaNonAlimentaRiscrittureNeValoriVecchi) {
  han_pr = prepara(QStringLiteral("pr"), Ambito::AziendaAnno, RecProgressivo{});
  RecProgressivo mc;
  mc.valore = 500;
  ASSERT_EQ(scrivi(han_pr, QStringLiteral("mc"), mc, vmx::PUT_AGGIUNGI), vmx::OK);

  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), pr_lettura), vmx::OK);
  EXPECT_EQ(pr_lettura.valore, 500);
  EXPECT_EQ(pr_lettura.chiave_letta(), QStringLiteral("mc"));

  // A missing counter does not inherit the value of the one read before.
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mm"), pr_lettura), vmx::NON_TROVATO);
  EXPECT_EQ(stato_archivio, vmx::NON_TROVATO);
  EXPECT_EQ(pr_lettura.valore, 0);
  EXPECT_TRUE(pr_lettura.chiave_letta().isEmpty());

  // Nor can the failed buffer be rewritten, under any key.
  pr_scrittura.valore = 999;
  EXPECT_EQ(riscrivi(han_pr, pr_lettura, pr_scrittura), vmx::NON_TROVATO);
  RecProgressivo dopo;
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), dopo), vmx::OK);
  EXPECT_EQ(dopo.valore, 500);

  // A disk error on the read of an existing record: same treatment.
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), pr_lettura), vmx::OK);
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QString(), vmx::DISCO);
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), pr_lettura), vmx::DISCO);
  EXPECT_EQ(riscrivi(han_pr, pr_lettura, pr_scrittura), vmx::NON_TROVATO);

  // A good read rewrites the record it came from.
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), pr_lettura), vmx::OK);
  pr_lettura.valore += 1;
  copia_pr_lettura_scrittura();
  EXPECT_EQ(riscrivi(han_pr, pr_lettura, pr_scrittura), vmx::OK);
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("mc"), dopo), vmx::OK);
  EXPECT_EQ(dopo.valore, 501);
}

TEST_F(ArchiviRecord, DescrizioniRicordate) {
  QString blank = QStringLiteral("   ");
  memorizza_descrizione(blank);
  EXPECT_FALSE(esiste(QStringLiteral("dx"), Ambito::Comune));

  QString d1 = QStringLiteral("Affitto locali");
  QString d2 = QStringLiteral(" Affitto locali");
  memorizza_descrizione(d1);
  memorizza_descrizione(d1);  // replaced, not doubled
  memorizza_descrizione(d2);
  EXPECT_TRUE(messaggi.mostrati.empty());

  apri_dx();
  EXPECT_EQ(stato_archivio, vmx::OK);
  RecDescrizioneUsata r;
  EXPECT_EQ(leggi(han_dx, 1, vmx::GET_UGUALE, d1, r), vmx::OK);
  EXPECT_EQ(r.descrizione, d1);
  EXPECT_EQ(leggi(han_dx, 0, vmx::GET_UGUALE, d2, r), vmx::OK);
  int n = 0;
  vmx::VmxBOF(han_dx, 0);
  while (leggi_posizione(han_dx, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK) ++n;
  EXPECT_EQ(n, 2);
  chiudi_dx();
}

TEST_F(ArchiviRecord, ApriNxCreaEPoiApreSoltanto) {
  apri_nx();
  EXPECT_EQ(stato_archivio, vmx::OK);
  RecUltimaContropartita r;
  r.contropartita = QStringLiteral("00040");
  EXPECT_EQ(scrivi(han_nx, QStringLiteral("FA00051"), r, vmx::PUT_SOSTITUISCI), vmx::OK);
  chiudi_nx();
  apri_nx();
  EXPECT_EQ(leggi(han_nx, 0, vmx::GET_UGUALE, QStringLiteral("FA00051"), r), vmx::OK);
  EXPECT_EQ(r.contropartita, QStringLiteral("00040"));
  chiudi_nx();
  EXPECT_TRUE(messaggi.mostrati.empty());
}

// Another station made the archive between this one's open and its
// creation: it is opened as that station made it, with no error and no
// second preparation.
TEST_F(ArchiviRecord, ArchivioCreatoNelFrattempoAltroveVieneAperto) {
  apri_pr_pc();
  apri_beni_amm();
  chiudi_beni_amm();
  RecProgressivo ba;
  ba.valore = 4;
  ASSERT_EQ(scrivi(han_pr, QStringLiteral("ba"), ba, vmx::PUT_SOSTITUISCI), vmx::OK);
  struct Caso {
    void (*apri)();
    void (*chiudi)();
    const char* suffisso;
  } const casi[] = {{apri_nx, chiudi_nx, "nx"}, {apri_beni_amm, chiudi_beni_amm, "ba"}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.suffisso);
    c.apri();
    c.chiudi();
    vmx::guasto_simulato(QStringLiteral("VmxOpen"), QString::fromLatin1(c.suffisso), vmx::SISTEMA);
    c.apri();
    EXPECT_EQ(stato_archivio, vmx::OK);
    EXPECT_TRUE(messaggi.mostrati.empty());
    c.chiudi();
    EXPECT_EQ(stato_archivio, vmx::OK);
  }
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("ba"), ba), vmx::OK);
  EXPECT_EQ(ba.valore, 4);
}

TEST_F(ArchiviRecord, AperturaFallitaSegnalataSenzaCreare) {
  vmx::guasto_simulato(QStringLiteral("VmxOpen"), QStringLiteral("nx"), vmx::DISCO);
  apri_nx();
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  ASSERT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_EQ(messaggi.mostrati[0].testo, QStringLiteral("ERRORE DISCO"));
  EXPECT_TRUE(messaggi.mostrati[1].testo.contains(QStringLiteral("Posizione:  9721")));
  EXPECT_FALSE(esiste(QStringLiteral("nx"), Ambito::Azienda));
}

// Without a company, or with a damaged shared database, the open-or-create
// path reports and creates nothing: before, the first name fell into the
// shared database and the second was taken for a missing archive.
TEST_F(ArchiviRecord, NessunaCreazioneSenzaAziendaOSuUnFileDanneggiato) {
  cod_azienda.clear();
  apri_nx();
  EXPECT_EQ(stato_archivio, vmx::NOME_ERRATO);
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_EQ(messaggi.mostrati[0].testo, QStringLiteral("NOME ARCHIVIO ERRATO"));
  EXPECT_FALSE(QFile::exists(cartella.percorso() + QStringLiteral("comune.db")));

  QFile comune(cartella.percorso() + QStringLiteral("comune.db"));
  ASSERT_TRUE(comune.open(QIODevice::WriteOnly));
  const QByteArray danno = QByteArray("SQLite format 3").append(4081, char(0x5A));
  comune.write(danno);
  comune.close();
  messaggi.mostrati.clear();
  apri_dx();
  EXPECT_EQ(stato_archivio, vmx::DISCO);
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_EQ(messaggi.mostrati[0].testo, QStringLiteral("ERRORE DISCO"));
  ASSERT_TRUE(comune.open(QIODevice::ReadOnly));
  EXPECT_EQ(comune.readAll(), danno);
}

TEST_F(ArchiviRecord, BeniAmmortizzabiliCreatiConIlContatore) {
  apri_pr_pc();
  apri_beni_amm();
  EXPECT_EQ(stato_archivio, vmx::OK);
  RecProgressivo ba;
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("ba"), ba), vmx::OK);
  EXPECT_EQ(ba.valore, 0);
  chiudi_beni_amm();
  EXPECT_TRUE(esiste(QStringLiteral("ba"), Ambito::Azienda));
  // The second open finds the archive and adds nothing.
  ba.valore = 4;
  ASSERT_EQ(scrivi(han_pr, QStringLiteral("ba"), ba, vmx::PUT_SOSTITUISCI), vmx::OK);
  apri_beni_amm();
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("ba"), ba), vmx::OK);
  EXPECT_EQ(ba.valore, 4);
  chiudi_beni_amm();
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ArchiviRecord, IvaSospesaPreparaContatoreEConto) {
  apri_pr_pc();
  apri_iva_sospesa();
  EXPECT_EQ(stato_archivio, vmx::OK);
  RecProgressivo is;
  ASSERT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("is"), is), vmx::OK);
  EXPECT_EQ(is.valore, 0);
  RecPianoConti c;
  ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), c), vmx::OK);
  EXPECT_EQ(c.ragione_sociale, QStringLiteral("Iva ad esigibilità differita"));
  EXPECT_EQ(c.tipo_conto, QStringLiteral("s"));
  EXPECT_EQ(c.natura, QStringLiteral("p"));
  EXPECT_EQ(c.codice_mastro, QStringLiteral("00002"));
  EXPECT_EQ(c.codice_conto, QStringLiteral("00008"));
  EXPECT_EQ(c.codice_gerarchico, QStringLiteral("000020000800025"));
  EXPECT_EQ(c.chiave_tipo_nome, QStringLiteral("sIva ad esigibilità differita"));
  EXPECT_EQ(c.chiave_gruppo_nome, QStringLiteral("ssIva ad esigibilità differita"));
  chiudi_iva_sospesa();
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ArchiviRecord, IvaSospesaEsistenteSenzaContatoreNonToccaIlPianoConti) {
  apri_pr_pc();
  RecPianoConti esistente;
  esistente.ragione_sociale = QStringLiteral("Iva differita");
  esistente.saldo_finale = 321.5;
  ASSERT_EQ(scrivi(han_pc, QStringLiteral("00025"), esistente, vmx::PUT_AGGIUNGI), vmx::OK);
  // The archive exists (as company creation makes it) but the counter does not.
  vmx::VmxClose(prepara(QStringLiteral("is"), Ambito::Azienda, RecIvaSospesa{}));

  apri_iva_sospesa();
  EXPECT_EQ(stato_archivio, vmx::OK);
  RecProgressivo is;
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("is"), is), vmx::OK);
  RecPianoConti c;
  ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), c), vmx::OK);
  EXPECT_EQ(c.ragione_sociale, QStringLiteral("Iva differita"));
  EXPECT_EQ(c.saldo_finale, 321.5);
  chiudi_iva_sospesa();
}

TEST_F(ArchiviRecord, ContoIllegibileNonVieneSostituito) {
  apri_pr_pc();
  RecPianoConti esistente;
  esistente.ragione_sociale = QStringLiteral("Iva differita");
  esistente.progressivo_dare = 10;
  ASSERT_EQ(scrivi(han_pc, QStringLiteral("00025"), esistente, vmx::PUT_AGGIUNGI), vmx::OK);
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), vmx::DISCO);
  prepara_iva_sospesa();
  RecPianoConti c;
  ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), c), vmx::OK);
  EXPECT_EQ(c.ragione_sociale, QStringLiteral("Iva differita"));
  EXPECT_EQ(c.progressivo_dare, 10);
}

// A failed write of the account "00025" must not leave the counter "is"
// behind: the set-up only runs while that counter is missing, so the next
// open of "is" has to find it missing and make the account after all.
TEST_F(ArchiviRecord, IvaSospesaContoNonScrittoRiprovaAllaProssimaApertura) {
  apri_pr_pc();
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("pc"), vmx::DISCO);
  apri_iva_sospesa();
  ASSERT_EQ(messaggi.mostrati.size(), 2u);
  EXPECT_TRUE(messaggi.mostrati[1].testo.contains(QStringLiteral("Archivio: piano conti")));
  EXPECT_TRUE(messaggi.mostrati[1].testo.contains(QStringLiteral("Posizione:  22694")));
  RecProgressivo is;
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("is"), is), vmx::NON_TROVATO);
  chiudi_iva_sospesa();

  apri_iva_sospesa();
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("is"), is), vmx::OK);
  RecPianoConti c;
  ASSERT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), c), vmx::OK);
  EXPECT_EQ(c.codice_gerarchico, QStringLiteral("000020000800025"));
  chiudi_iva_sospesa();
  EXPECT_EQ(messaggi.mostrati.size(), 2u);
}

// Each creating routine names its own archive, operation and position when
// a step fails.
TEST_F(ArchiviRecord, FallimentiDelleCreazioniSegnalatiConArchivioEPosizione) {
  struct Caso {
    const char* routine;
    void (*esegui)();
    const char* operazione;  // the failing call
    const char* tabella;
    const char* testo;       // what the general box must hold
  };
  const Caso casi[] = {
      {"apri_dx", apri_dx, "VmxCreate", "dx", "Operazione: creazione archivi\rArchivio: DX\rPosizione:  4339"},
      {"apri_nx", apri_nx, "VmxCreate", "nx", "Operazione: creazione archivi\rArchivio: NX\rPosizione:  4338"},
      {"apri_iva_sospesa", apri_iva_sospesa, "VmxCreate", "is",
       "Operazione: creazione archivi\rArchivio: iva sospesa\rPosizione:  4339"},
      {"apri_beni_amm", apri_beni_amm, "VmxCreate", "ba",
       "Operazione: creazione archivi\rArchivio: beni amm.\rPosizione:  2339"},
      {"apri_beni_amm (contatore)", apri_beni_amm, "VmxPut", "pr",
       "Operazione: registrazione dati\rArchivio: progressivi\rPosizione:  7689"},
      {"crea_offerta_vendita", crea_offerta_vendita, "VmxCreate", "fx",
       "Operazione: creazione archivi\rArchivio: offerta vendita\rPosizione:  678"},
      {"leggi_offerta_vendita", leggi_offerta_vendita, "VmxGet", "fx",
       "Operazione: lettura dati\rArchivio: offerta vendita\rPosizione:  1398"},
  };
  apri_pr_pc();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.routine);
    for (const char* suffisso : {"dx", "nx", "is", "ba"}) {
      const VoceArchivio* v = voce_archivio(QString::fromLatin1(suffisso));
      vmx::VmxKill(nome_archivio(QString::fromLatin1(suffisso), v->ambito));
    }
    vmx::VmxKill(nome_archivio(QStringLiteral("fx"), Ambito::Azienda));
    messaggi.mostrati.clear();
    vmx::guasto_simulato(QString::fromLatin1(c.operazione), QString::fromLatin1(c.tabella), vmx::DISCO);
    c.esegui();
    vmx::nessun_guasto();
    bool trovato = false;
    for (const auto& m : messaggi.mostrati)
      trovato = trovato || m.testo.contains(QString::fromLatin1(c.testo));
    EXPECT_TRUE(trovato);
    vmx::chiudi_tutto();
    apri_pr_pc_esistenti();
  }
}

// A creation that failed makes nothing to prepare: no counter "ba" or "is"
// nor account "00025" is written for an archive not made, and the status
// left is the creation's own (not an open of an archive that is not
// there). The next open makes the archive and sets it up, with no error
// for a counter already there.
TEST_F(ArchiviRecord, UnaCreazioneFallitaNonPreparaNulla) {
  struct Caso {
    void (*apri)();
    void (*chiudi)();
    const char* suffisso;
    const char* contatore;  // the counter its creation adds, or null
  } const casi[] = {{apri_dx, chiudi_dx, "dx", nullptr},
                    {apri_nx, chiudi_nx, "nx", nullptr},
                    {apri_iva_sospesa, chiudi_iva_sospesa, "is", "is"},
                    {apri_beni_amm, chiudi_beni_amm, "ba", "ba"}};
  apri_pr_pc();
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.suffisso);
    const QString suffisso = QString::fromLatin1(c.suffisso);
    const Ambito ambito = voce_archivio(suffisso)->ambito;
    messaggi.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxCreate"), suffisso, vmx::DISCO_PIENO);
    c.apri();
    vmx::nessun_guasto();
    EXPECT_EQ(stato_archivio, vmx::DISCO_PIENO);
    ASSERT_FALSE(messaggi.mostrati.empty());
    EXPECT_EQ(messaggi.mostrati[0].testo, QStringLiteral("DISCO PIENO"));
    EXPECT_FALSE(esiste(suffisso, ambito));
    RecProgressivo p;
    if (c.contatore) {
      EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QString::fromLatin1(c.contatore), p), vmx::NON_TROVATO);
    }
    RecPianoConti conto;
    EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), conto), vmx::NON_TROVATO);
    c.chiudi();

    messaggi.mostrati.clear();
    c.apri();
    EXPECT_EQ(stato_archivio, vmx::OK);
    EXPECT_TRUE(messaggi.mostrati.empty());
    if (c.contatore) {
      EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QString::fromLatin1(c.contatore), p), vmx::OK);
    }
    c.chiudi();
    EXPECT_TRUE(esiste(suffisso, ambito));
    // The account the set-up of "is" made, out of the way of the next case.
    if (c.contatore == QStringLiteral("is")) {
      ASSERT_EQ(vmx::VmxDelete(han_pc, QStringLiteral("00025")), vmx::OK);
    }
  }
}

// The set-up of "is" writes its counter and account in one registration:
// one that does not begin (a database busy past the wait, a disk error) is
// told and writes neither, never the two one by one outside it; the next
// set-up writes both.
TEST_F(ArchiviRecord, IvaSospesaSenzaRegistrazioneNonScriveNulla) {
  apri_pr_pc();
  for (const vmx::Status st : {vmx::OCCUPATO, vmx::DISCO}) {
    SCOPED_TRACE(st);
    messaggi.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("Transazione"), QString(), st);
    prepara_iva_sospesa();
    vmx::nessun_guasto();
    EXPECT_EQ(stato_archivio, st);
    bool detto = false;
    for (const auto& m : messaggi.mostrati) detto = detto || m.testo.contains(QStringLiteral("Posizione:  22693"));
    EXPECT_TRUE(detto);
    RecProgressivo is;
    EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("is"), is), vmx::NON_TROVATO);
    RecPianoConti c;
    EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), c), vmx::NON_TROVATO);
  }
  messaggi.mostrati.clear();
  prepara_iva_sospesa();
  EXPECT_EQ(stato_archivio, vmx::OK);
  EXPECT_TRUE(messaggi.mostrati.empty());
  RecProgressivo is;
  EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QStringLiteral("is"), is), vmx::OK);
  RecPianoConti c;
  EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, QStringLiteral("00025"), c), vmx::OK);
}

TEST_F(ArchiviRecord, OffertaVenditaCreataUnaVoltaEConRecord) {
  fx_lettura.modo = 9;
  leggi_offerta_vendita();
  EXPECT_TRUE(esiste(QStringLiteral("fx"), Ambito::Azienda));
  EXPECT_EQ(fx_lettura.chiave_letta(), QStringLiteral("1"));
  EXPECT_EQ(fx_lettura.modo, 0);
  EXPECT_TRUE(fx_lettura.data_inizio.isEmpty());

  // A stored promotion is read back and not replaced by a later load.
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("fx"), Ambito::Azienda), 0, 3, h, QString()), vmx::OK);
  RecOffertaVendita p;
  p.modo = 1;
  p.data_inizio = QStringLiteral("20240101");
  ASSERT_EQ(scrivi(h, QStringLiteral("1"), p, vmx::PUT_RISCRIVI), vmx::OK);
  vmx::VmxClose(h);
  leggi_offerta_vendita();
  EXPECT_EQ(fx_lettura.modo, 1);
  EXPECT_EQ(fx_lettura.data_inizio, QStringLiteral("20240101"));
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ArchiviRecord, OffertaVenditaEsistenteSenzaRecordLoRiceve) {
  vmx::VmxClose(prepara(QStringLiteral("fx"), Ambito::Azienda, RecOffertaVendita{}));
  leggi_offerta_vendita();
  EXPECT_EQ(fx_lettura.chiave_letta(), QStringLiteral("1"));
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ArchiviRecord, ParametriSalvatiERiletti) {
  han_param = prepara(QStringLiteral("param"), Ambito::Comune, RecParametri{});
  test::riempi(param_scrittura, 8);
  ASSERT_EQ(salva_param_scrittura(han_param), vmx::OK);
  EXPECT_EQ(codifica(param_lettura), codifica(param_scrittura));

  // A store that fails leaves the live copy as it was.
  const QByteArray prima = codifica(param_lettura);
  param_scrittura.carattere_stampa = QStringLiteral("Altro");
  vmx::guasto_simulato(QStringLiteral("VmxPut"), QStringLiteral("param"), vmx::DISCO_PIENO);
  EXPECT_EQ(salva_param_scrittura(han_param), vmx::DISCO_PIENO);
  EXPECT_EQ(codifica(param_lettura), prima);

  // A good store whose read back fails: the live copy holds what was stored,
  // not a blank record.
  param_scrittura.dimensione_carattere = 11;
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("param"), vmx::DISCO);
  EXPECT_EQ(salva_param_scrittura(han_param), vmx::DISCO);
  EXPECT_EQ(param_lettura.dimensione_carattere, 11);
  EXPECT_EQ(codifica(param_lettura), codifica(param_scrittura));
}

TEST_F(ArchiviRecord, SottocontiDeiParametriCercatiPerNome) {
  han_pc = prepara(QStringLiteral("pc"), Ambito::AziendaAnno, RecPianoConti{});
  RecPianoConti r;
  r.ragione_sociale = QStringLiteral("Ricavi vendite");
  ASSERT_EQ(scrivi(han_pc, QStringLiteral("00030"), r, vmx::PUT_AGGIUNGI), vmx::OK);
  r.ragione_sociale = QStringLiteral("Ritenute");
  ASSERT_EQ(scrivi(han_pc, QStringLiteral("00031"), r, vmx::PUT_AGGIUNGI), vmx::OK);

  RecParametri p;
  p.sottoconto_ricavi = QStringLiteral("Ricavi vendite");
  QString ricavi, ritenuta;
  EXPECT_TRUE(cerca_sottoconti_parametri(p, ricavi, ritenuta).trovato());
  EXPECT_EQ(ricavi, QStringLiteral("00030"));
  EXPECT_TRUE(ritenuta.isEmpty());
  p.sottoconto_ritenuta = QStringLiteral("Ritenute");
  EXPECT_TRUE(cerca_sottoconti_parametri(p, ricavi, ritenuta).trovato());
  EXPECT_EQ(ritenuta, QStringLiteral("00031"));
  p.sottoconto_ritenuta = QStringLiteral("Nessuno");
  EXPECT_TRUE(cerca_sottoconti_parametri(p, ricavi, ritenuta).assente());
  p.sottoconto_ritenuta.clear();
  p.sottoconto_ricavi = QStringLiteral("Nessuno");
  EXPECT_TRUE(cerca_sottoconti_parametri(p, ricavi, ritenuta).assente());
  EXPECT_TRUE(messaggi.mostrati.empty());

  // A read that fails is told and is not "not registered".
  p.sottoconto_ricavi = QStringLiteral("Ricavi vendite");
  p.sottoconto_ritenuta = QStringLiteral("Ritenute");
  for (int dopo : {0, 1}) {
    messaggi.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), vmx::DISCO, dopo);
    EXPECT_TRUE(cerca_sottoconti_parametri(p, ricavi, ritenuta).fallita()) << dopo;
    ASSERT_FALSE(messaggi.mostrati.empty()) << dopo;
    EXPECT_TRUE(messaggi.mostrati.back().testo.contains(u"Operazione: lettura dati")) << dopo;
  }
  vmx::nessun_guasto();
}

TEST_F(ArchiviRecord, ElencoAziendeEScelteDelloSlot) {
  crea_elenco_aziende();
  EXPECT_TRUE(messaggi.mostrati.empty());
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("dataz"), Ambito::Comune), 0, 3, h, QString()), vmx::OK);

  RecAzienda r;
  QString chiave;
  QStringList chiavi;
  vmx::VmxBOF(h, 0);
  while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r, &chiave) == vmx::OK) {
    chiavi << chiave;
    if (chiave == QLatin1String("AB")) {
      EXPECT_EQ(r.ragione_sociale, QStringLiteral("Azienda di prova"));
      EXPECT_EQ(r.slot_usato + r.attiva, 2);
    } else if (chiave == QLatin1String("AC")) {
      EXPECT_EQ(r.ragione_sociale, QStringLiteral("Azienda AAAAAAAAA"));
      EXPECT_EQ(r.slot_usato + r.attiva, 2);
    } else {
      EXPECT_TRUE(r.ragione_sociale.isEmpty());
      EXPECT_EQ(r.slot_usato + r.attiva, 0);
    }
    EXPECT_TRUE(r.password.isEmpty());
  }
  EXPECT_EQ(chiavi, chiavi_aziende());
  EXPECT_EQ(conta_aziende_con_nome(h), 2);

  // "AD" once used and freed, "AE" never used: the never-used slot wins.
  dataz_lettura.ragione_sociale = QStringLiteral("Corrente");
  ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("AD"), r), vmx::OK);
  libera_slot_azienda(r);
  ASSERT_EQ(riscrivi(h, r, r), vmx::OK);
  EXPECT_EQ(scegli_slot_libero(h), QStringLiteral("AE"));

  // With every never-used slot taken, the lowest freed one is reused.
  vmx::Registrazione t{h};
  for (const QString& k : chiavi_aziende()) {
    if (k == QLatin1String("AD")) continue;
    ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, k, r), vmx::OK);
    if (!r.ragione_sociale.isEmpty()) continue;
    imposta_nuova_azienda(r, QStringLiteral("Ditta %1").arg(k), QString(), QString(), QString());
    ASSERT_EQ(riscrivi(h, r, r), vmx::OK);
  }
  ASSERT_EQ(t.commit(), vmx::OK);
  EXPECT_EQ(scegli_slot_libero(h), QStringLiteral("AD"));
  EXPECT_EQ(conta_aziende_con_nome(h), 379);
  EXPECT_EQ(dataz_lettura.ragione_sociale, QStringLiteral("Corrente"));  // the walks leave the buffer alone

  // Running it again resets every slot.
  vmx::VmxClose(h);
  crea_elenco_aziende();
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(QStringLiteral("dataz"), Ambito::Comune), 0, 3, h, QString()), vmx::OK);
  EXPECT_EQ(conta_aziende_con_nome(h), 2);
  EXPECT_EQ(scegli_slot_libero(h), QStringLiteral("AD"));
}

}  // namespace
}  // namespace tarvo
