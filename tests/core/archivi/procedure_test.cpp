#include <QDir>
#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <cerrno>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/vmx.h"
#include "support/scripted.h"

namespace tarvo {
namespace {

using test::CartellaDati;
using test::MessaggiScriptati;

class Procedure : public ::testing::Test {
 protected:
  void SetUp() override {
    anno_lavoro = QStringLiteral("2013");
    cod_azienda = QStringLiteral("AB");
    data_oggi = QStringLiteral("05/03/2013");
  }
  void TearDown() override { vmx::chiudi_tutto(); }

  // A small archive under an exact base name, as the company creation makes.
  void crea(const QString& resto) {
    ASSERT_EQ(vmx::VmxCreate(dir.percorso() + resto, 8, 0, 0, 0, QStringLiteral("x8$,$")), vmx::OK)
        << resto.toStdString();
  }
  // The third and fourth lines of the last general box.
  QString archivio_e_posizione() const {
    if (msg.mostrati.empty()) return QString();
    const QStringList r = msg.mostrati.back().testo.split(QChar(13));
    return r.size() == 4 ? r[2] + QLatin1Char('|') + r[3] : QString();
  }

  CartellaDati dir;
  MessaggiScriptati msg;
};

TEST_F(Procedure, AprireNeiTreAmbitiSenzaMessaggi) {
  crea(QStringLiteral("2013ABmc"));
  crea(QStringLiteral("ABax"));
  crea(QStringLiteral("cpag"));

  apri_mov_contabili();
  EXPECT_EQ(stato_archivio, 0);
  apri_auto_prima_nota();
  EXPECT_EQ(stato_archivio, 0);
  apri_codici_pag();
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(msg.beeps, 0);

  // The handles are live: a record goes in through one and the close is clean.
  vmx::RecordWriter w;
  w.testo(QStringLiteral("00000001"));
  w.testo(QStringLiteral("Vendita"));
  EXPECT_EQ(vmx::VmxPut(han_mc, QStringLiteral("00000001"), w.dati(), vmx::PUT_AGGIUNGI), vmx::OK);
  chiudi_mov_contabili();
  EXPECT_EQ(stato_archivio, 0);
  chiudi_auto_prima_nota();
  chiudi_codici_pag();
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_FALSE(QFile::exists(dir.percorso() + QStringLiteral("2013AB--.isx")));

  // Another company finds no journal of its own.
  cod_azienda = QStringLiteral("CD");
  apri_mov_contabili();
  EXPECT_EQ(stato_archivio, vmx::SISTEMA);
}

// A closed handle's variable is 0: a stale copy of it reaches no archive,
// also after another archive was opened.
TEST_F(Procedure, LaChiusuraAzzeraLHandle) {
  crea(QStringLiteral("2013ABmc"));
  crea(QStringLiteral("ABax"));
  apri_mov_contabili();
  const int16_t vecchio = han_mc;
  ASSERT_NE(vecchio, 0);
  chiudi_mov_contabili();
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_EQ(han_mc, 0);
  apri_auto_prima_nota();
  EXPECT_NE(han_ax, vecchio);
  vmx::RecordWriter w;
  w.testo(QStringLiteral("x"));
  EXPECT_EQ(vmx::VmxPut(vecchio, QStringLiteral("1"), w.dati(), vmx::PUT_AGGIUNGI), vmx::HANDLE_ERRATO);
  chiudi_auto_prima_nota();
}

TEST_F(Procedure, ArchivioMancanteErroreDosPoiBoxGenerale) {
  apri_iva_vendite();
  EXPECT_EQ(stato_archivio, 13);
  EXPECT_EQ(msg.beeps, 1);
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("ERRORE DOS"));
  EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
  EXPECT_EQ(msg.mostrati[1].testo,
            QStringLiteral("Errore:  13\rOperazione: apertura file\rArchivio: iva vendite\r"
                           "Posizione:  25"));
  EXPECT_EQ(msg.mostrati[1].titolo, QStringLiteral("Errore durante operazione sugli archivi"));
  QFile log(dir.percorso() + QStringLiteral("2013AB--.isx"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains("Errore:  13 Operazione: apertura file Archivio: iva vendite"));
  // Nothing is created for a plain open.
  EXPECT_FALSE(QFile::exists(dir.percorso() + QStringLiteral("2013ABiv")));
}

// Every member of the family reports its own archive and open position when
// the archive is missing, and its close position when the handle is not open.
TEST_F(Procedure, PosizioniDellaFamiglia) {
  struct Caso {
    void (*apri)();
    void (*chiudi)();
    const char* archivio;
    int apertura, chiusura;
  };
  const Caso casi[] = {
      {apri_iva_vendite, chiudi_iva_vendite, "iva vendite", 25, 44},
      {apri_iva_acquisti, chiudi_iva_acquisti, "iva acquisti", 23, 42},
      {apri_iva_corrisp, chiudi_iva_corrisp, "iva corrisp.", 24, 43},
      {apri_mov_contabili, chiudi_mov_contabili, "mov. contabili", 27, 46},
      {apri_auto_prima_nota, chiudi_auto_prima_nota, "auto prima nota", 20, 39},
      {apri_saldi_iva, chiudi_saldi_iva, "saldi iva", 34, 52},
      {apri_documenti, chiudi_documenti, "documenti", 37, 55},
      {apri_magazzino, chiudi_magazzino, "magazzino", 26, 45},
      {apri_movim_magazzino, chiudi_movim_magazzino, "movim. magazzino", 28, 47},
      {apri_scad_clienti_rd, chiudi_scad_clienti_rd, "scad. clienti rd", 32, 50},
      {apri_scad_clienti_rb, chiudi_scad_clienti_rb, "scad. clienti rb", 35, 53},
      {apri_scad_fornitori, chiudi_scad_fornitori, "scad. fornitori", 33, 51},
      {apri_codici_pag, chiudi_codici_pag, "codici pag.", 21, 40},
      {apri_parametri, chiudi_parametri, "parametri", 1310, 1313},
      {apri_modulo, chiudi_modulo, "modulo", 29, 48},
      {apri_scelta_modulo, chiudi_scelta_modulo, "scelta modulo", 30, 49},
      {apri_tt, chiudi_tt, "tt", 36, 54},
      {apri_facil, chiudi_facil, "facil.", 19, 42},
      {apri_param_notes, chiudi_param_notes, "param. notes", 1310, 1313},
      {nullptr, chiudi_beni_amm, "beni amm.", 0, 3008},
      {nullptr, chiudi_offerta_vendita, "offerta vendita", 0, 1318},
      {nullptr, chiudi_iva_sospesa, "iva sospesa", 0, 3008},
      {nullptr, chiudi_nx, "NX", 0, 3008},
      {nullptr, chiudi_dx, "DX", 0, 3008},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.archivio);
    if (c.apri) {
      c.apri();
      EXPECT_EQ(stato_archivio, vmx::SISTEMA);
      EXPECT_EQ(archivio_e_posizione(), QStringLiteral("Archivio: %1|Posizione:  %2")
                                            .arg(QLatin1String(c.archivio))
                                            .arg(c.apertura));
    }
    // A handle that is not open (the failed open left none).
    for (int n = 1; n <= 52; ++n)
      if (voce_archivio(n)->handle) *voce_archivio(n)->handle = -7;
    msg.mostrati.clear();
    c.chiudi();
    EXPECT_NE(stato_archivio, 0);
    EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: chiusura file")));
    EXPECT_EQ(archivio_e_posizione(), QStringLiteral("Archivio: %1|Posizione:  %2")
                                          .arg(QLatin1String(c.archivio))
                                          .arg(c.chiusura));
  }
}

TEST_F(Procedure, Modulo2ApreTreFileRiportatiCome37_38_39) {
  crea(QStringLiteral("modulo2"));
  crea(QStringLiteral("modulo2r"));
  apri_modulo2();
  // Only "modulo2c" is missing: one ERRORE DOS and one general box naming
  // archive 38, which has no name.
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(archivio_e_posizione(), QStringLiteral("Archivio: |Posizione:  29"));
  EXPECT_EQ(stato_archivio, 0);  // the last of the three opened
  const int16_t m2 = han_modulo2, m2r = han_modulo2r;
  EXPECT_NE(m2, m2r);

  msg.mostrati.clear();
  han_modulo2c = -7;
  chiudi_modulo2();
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(archivio_e_posizione(), QStringLiteral("Archivio: |Posizione:  48"));
  // Both good handles were closed.
  EXPECT_NE(vmx::VmxClose(m2), vmx::OK);
  EXPECT_NE(vmx::VmxClose(m2r), vmx::OK);
}

TEST_F(Procedure, GenericaPerLeProcedureApriOCrea) {
  // The open-or-create procedures create their archive, then open it as a
  // plain open under their own handle and position.
  ASSERT_EQ(vmx::VmxCreate(nome_archivio(QStringLiteral("dx"), Ambito::Comune), 50, 0, 0, 0,
                           QStringLiteral("x50$")),
            vmx::OK);
  apri_archivio(52, nome_archivio(52), han_dx, POS_APRI_DX);
  EXPECT_EQ(stato_archivio, 0);
  EXPECT_TRUE(msg.mostrati.empty());
  chiudi_dx();
  EXPECT_EQ(stato_archivio, 0);

  apri_archivio(51, nome_archivio(51), han_nx, POS_APRI_NX);
  EXPECT_EQ(archivio_e_posizione(), QStringLiteral("Archivio: NX|Posizione:  9721"));
}

TEST(ChiaveArchivi, DaImpostazioneOPredefinita) {
  CartellaDati dir;
  const QString ini = dir.percorso() + QStringLiteral("tarvo.ini");
  EXPECT_EQ(chiave_archivi_da(ini), QStringLiteral("KR57WAPELUD2240977Z"));
  // That value is a setting of the installation, not a constant of the code.
  EXPECT_EQ(QSettings(QStringLiteral(":/installazione/tarvo.ini"), QSettings::IniFormat)
                .value(QStringLiteral("archivi/chiave"))
                .toString(),
            QStringLiteral("KR57WAPELUD2240977Z"));
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[altro]\nvoce=1\n");
  }
  EXPECT_EQ(chiave_archivi_da(ini), QStringLiteral("KR57WAPELUD2240977Z"));
  {
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[archivi]\nchiave=ALTRA123\n");
  }
  EXPECT_EQ(chiave_archivi_da(ini), QStringLiteral("ALTRA123"));

  // A file that is there and could not be read (through the file layer's
  // hook) is told, naming it; the control reads its setting.
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "read fails" : "control");
    MessaggiScriptati msg;
    if (guasto) simula_guasto_sistema(ChiamataSistema::Leggi, EIO, QStringLiteral("/tarvo.ini"), 1, 0);
    const QString chiave = chiave_archivi_da(ini);
    simula_guasto_sistema(ChiamataSistema::Leggi, 0);
    if (!guasto) {
      EXPECT_EQ(chiave, QStringLiteral("ALTRA123"));
      EXPECT_TRUE(msg.mostrati.empty());
      continue;
    }
    EXPECT_EQ(chiave, QStringLiteral("KR57WAPELUD2240977Z"));
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_TRUE(msg.mostrati[0].testo.startsWith(testo_lettura_fallita(ini, EIO))) << msg.mostrati[0].testo.toStdString();
  }
}

TEST(ChiaveArchivi, ValoreIni) {
  struct Caso {
    const char* testo;
    const char* valore;
  } casi[] = {
      {"[archivi]\nchiave=ABC\n", "ABC"},
      {"[archivi]\r\n  chiave = ABC  \r\n", "ABC"},
      {"[archivi]\nchiave=\"A B;C\"\n", "A B;C"},
      {"[archivi]\nchiave=ABC ; nota\n", "ABC"},
      {"; chiave=NO\n[archivi]\n#chiave=NO\nchiave=SI\n", "SI"},
      {"[altro]\nchiave=NO\n[archivi]\naltra=NO\n", ""},
      {"chiave=NO\n", ""},
      {"", ""},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(valore_ini(c.testo, QStringLiteral("archivi"), QStringLiteral("chiave")), QString::fromUtf8(c.valore))
        << c.testo;
}

}  // namespace
}  // namespace tarvo
