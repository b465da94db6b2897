// The final journal book whose reading stops: a read of the journal or of an
// account's name that fails in the middle (a disk error, a busy database, a
// record that does not decode, a page of the journal's table really
// damaged) ends the book, says so, and stores neither the numbering nor the
// last printed date, so the next final run prints the lines again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <sqlite3.h>

#include "core/archivi/esito_archivio.h"
#include "core/record/aziende.h"
#include "journal/ambiente_giornale.h"
#include "journal/finestre/stgc.h"
#include "platform/recman/registrazione.h"
#include "support/stampante.h"

namespace tarvo::test {
namespace {

constexpr int RIGHE_GIORNALE = 600;

class GiornaleInterrotto : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    stampa_righe_pagina = 65;
    // 600 lines of March, Cassa and Banca in turn, a description long enough
    // to spread the table over many pages.
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
    {
      vmx::Registrazione r{h};
      for (int i = 1; i <= RIGHE_GIORNALE; ++i) {
        RecMovContabili m;
        m.data_registrazione = QStringLiteral("202303%1").arg(1 + i / 25, 2, 10, QLatin1Char('0'));
        m.chiave_giornale = m.data_registrazione + QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        m.numero_documento = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        m.codice_conto = i % 2 ? QStringLiteral("00100") : QStringLiteral("00101");
        m.dare = i % 2 ? 10 : 0;
        m.avere = i % 2 ? 0 : 10;
        m.numero_registrazione = QString::number((i + 1) / 2);
        m.descrizione = QStringLiteral("Giroconto numero %1 del mese di marzo").arg(i);
        m.tipo_movimento = QStringLiteral("gi");
        ASSERT_EQ(scrivi(h, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), m, vmx::PUT_AGGIUNGI), vmx::OK);
      }
      ASSERT_EQ(r.commit(), vmx::OK);
    }
    ASSERT_EQ(vmx::VmxClose(h), vmx::OK);
    // The last final run printed up to line 40 on 28/02/2023, sheet 4.
    imposta_contatore(QStringLiteral("giornale"), 40, QStringLiteral("20230228"));
    imposta_contatore(QStringLiteral("paggiorn"), 4);
  }
  void TearDown() override {
    delete finestra;
    dataz_lettura = RecAzienda{};
    ArchiviGiornale::TearDown();
  }

  // The window set for the final run of March with numbered sheets,
  // straight to the printer; answers its print button.
  QPushButton* prepara_definitiva() {
    finestra = new STGC;
    finestra->show();
    finestra->text1->setText(QStringLiteral("01/03/2023"));
    finestra->Text2->setText(QStringLiteral("31/03/2023"));
    finestra->Check4->click();
    finestra->Check1->click();
    msg.mostrati.clear();
    return finestra->findChild<QPushButton*>(QStringLiteral("command1"));
  }
  void stampa_definitiva() { prepara_definitiva()->click(); }
  static std::pair<int32_t, QString> segnalibro(const char* chiave) {
    RecProgressivo p;
    EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, QLatin1String(chiave), p), vmx::OK);
    return {p.valore, p.testo};
  }
  bool detto_interrotta() const {
    for (const MessaggioMostrato& m : msg.mostrati)
      if (m.testo == QString::fromUtf8(TESTO_STAMPA_INTERROTTA)) return true;
    return false;
  }
  // Told, and the numbering and the date of the last run as they were.
  void nulla_memorizzato() {
    EXPECT_TRUE(detto_interrotta());
    EXPECT_EQ(segnalibro("giornale"), std::pair(40, QStringLiteral("20230228")));
    EXPECT_EQ(segnalibro("paggiorn").first, 4);
    EXPECT_EQ(finestra->Label4->text(), QStringLiteral("28/02/2023"));
    EXPECT_EQ(finestra->text3->text(), QStringLiteral("41"));
  }

  STGC* finestra = nullptr;
  StampanteRegistrata stampante;
};

TEST_F(GiornaleInterrotto, AFailedReadStopsTheBookAndStoresNothing) {
  struct Caso {
    const char* tabella;
    int dopo;
    vmx::Status stato;
  };
  for (const Caso& c : {Caso{"mc", 0, vmx::DISCO}, Caso{"mc", 300, vmx::DISCO}, Caso{"mc", 450, vmx::OCCUPATO},
                        Caso{"mc", 599, vmx::RECORD_ERRATO}, Caso{"pc", 1, vmx::DISCO}}) {
    SCOPED_TRACE(std::string(c.tabella) + " " + std::to_string(c.dopo) + " " + std::to_string(c.stato));
    vmx::guasto_simulato("VmxGet", QString::fromLatin1(c.tabella), c.stato, c.dopo);
    stampa_definitiva();
    nulla_memorizzato();
    // The totals of a part are not printed as the year's.
    for (const auto& p : stampante.registro.pagine)
      for (const QString& riga : p.righe) EXPECT_FALSE(riga.startsWith(QStringLiteral("Totali progressivi")));
    vmx::nessun_guasto();
    delete finestra;
    finestra = nullptr;
    stampante.registro.pagine.clear();
  }
  // Read whole, the same run is stored.
  stampa_definitiva();
  EXPECT_FALSE(detto_interrotta());
  EXPECT_EQ(segnalibro("giornale"), std::pair(40 + RIGHE_GIORNALE, QStringLiteral("20230331")));
  EXPECT_EQ(finestra->text3->text(), QString::number(41 + RIGHE_GIORNALE));
}

TEST_F(GiornaleInterrotto, ADamagedPageOfTheJournalStopsTheBookAndStoresNothing) {
  // Sixteen bytes inverted in a leaf page of the journal's table, in the
  // file on disk while no station holds it.
  vmx::chiudi_tutto();
  const QString base = nome_archivio(8);
  const QString file = base.left(base.size() - 2) + QStringLiteral(".db");
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT pageno, pgsize FROM dbstat WHERE name = 'mc' AND pagetype = 'leaf' "
                               "ORDER BY pageno LIMIT 1 OFFSET 5",
                               -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const qint64 pagina = sqlite3_column_int64(st, 0), dimensione = sqlite3_column_int64(st, 1);
  sqlite3_finalize(st);
  sqlite3_close(db);
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 dove = (pagina - 1) * dimensione + dimensione / 2;
    ASSERT_TRUE(f.seek(dove));
    QByteArray b = f.read(16);
    for (char& c : b) c = char(~c);
    ASSERT_TRUE(f.seek(dove));
    ASSERT_EQ(f.write(b), 16);
  }
  apri(1, han_pc);
  apri(4, han_pr);

  stampa_definitiva();
  nulla_memorizzato();
  // The damage told at its place, as a disk error of the journal.
  QStringList detti;
  for (const MessaggioMostrato& m : msg.mostrati) detti << m.testo;
  const QString tutti = detti.join(QLatin1Char('\n'));
  EXPECT_TRUE(tutti.contains(QStringLiteral("ERRORE DISCO"))) << tutti.toStdString();
  EXPECT_TRUE(tutti.contains(QStringLiteral("Operazione: lettura dati\rArchivio: mov. contabili"))) << tutti.toStdString();
}

// The stored numbering that cannot be read as the window opens (the line
// marker or the sheet marker, a disk error or a busy database) is told, and
// a final run then reads it again first: while it still cannot, nothing is
// printed and the markers stay as they were; once it can, the run numbers
// on from them and stores the new numbering.
TEST_F(GiornaleInterrotto, AFinalRunNeverNumbersOverMarkersItCouldNotRead) {
  for (int dopo : {0, 1}) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE("marker " + std::to_string(dopo) + ", status " + std::to_string(stato));
      imposta_contatore(QStringLiteral("giornale"), 40, QStringLiteral("20230228"));
      imposta_contatore(QStringLiteral("paggiorn"), 4);
      vmx::guasto_simulato("VmxGet", QStringLiteral("pr"), stato, dopo);
      QPushButton* stampa = prepara_definitiva();
      vmx::guasto_simulato("VmxGet", QStringLiteral("pr"), stato, dopo);
      stampa->click();
      vmx::nessun_guasto();
      int riportati = 0;
      for (const MessaggioMostrato& m : msg.mostrati)
        riportati += m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
      EXPECT_EQ(riportati, 1) << "the failure told once";
      EXPECT_TRUE(stampante.registro.pagine.empty());
      EXPECT_EQ(segnalibro("giornale"), std::pair(40, QStringLiteral("20230228")));
      EXPECT_EQ(segnalibro("paggiorn").first, 4);

      msg.mostrati.clear();
      stampa->click();
      EXPECT_FALSE(detto_interrotta());
      EXPECT_FALSE(stampante.registro.pagine.empty());
      EXPECT_EQ(segnalibro("giornale"), std::pair(40 + RIGHE_GIORNALE, QStringLiteral("20230331")));
      EXPECT_EQ(finestra->text3->text(), QString::number(41 + RIGHE_GIORNALE));
      delete finestra;
      finestra = nullptr;
      stampante.registro.pagine.clear();
    }
  }
}

}  // namespace
}  // namespace tarvo::test
