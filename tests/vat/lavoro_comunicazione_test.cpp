#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/base/globali.h"
#include "core/base/testo.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/sheet/foglio_dati.h"
#include "support/disco_pieno.h"
#include "support/scripted.h"
#include "vat/lavoro_comunicazione.h"

namespace tarvo::test {
namespace {

using namespace comunicazione;

QStringList testi_lavoro(std::initializer_list<const char*> c) {
  QStringList out;
  for (const char* s : c) out << QString::fromUtf8(s);
  return out;
}

Righe tre_righe_selezionate() {
  Righe r;
  for (int i = 0; i < 4; ++i)
    r.push_back(RigaElenco{testi_lavoro({"Nome", "01234567890", "10/02/2023", "1", "100", "22",
                                         "1 - Importo non frazionato", " 1"}),
                           QStringLiteral("0030%1").arg(i), i > 0});
  return r;
}

TEST(RigheComunicazione, DeleteTakesTheTopmostSelectedRowAndPaymentModesChangeEverySelectedRow) {
  Righe r = tre_righe_selezionate();
  EXPECT_TRUE(elimina_riga_selezionata(r));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].tag, QStringLiteral("00300"));
  EXPECT_EQ(r[1].tag, QStringLiteral("00302"));
  Righe nessuna(2);
  EXPECT_FALSE(elimina_riga_selezionata(nessuna));
  EXPECT_EQ(nessuna.size(), 2u);

  r = tre_righe_selezionate();
  imposta_pagamento_selezionate(Elenco::Vendite, r, PAGAMENTO_FRAZIONATO);
  EXPECT_EQ(r[0].colonne[6], PAGAMENTO_NON_FRAZIONATO);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(r[size_t(i)].colonne[6], PAGAMENTO_FRAZIONATO);
  EXPECT_EQ(r[1].colonne[5], QStringLiteral("22"));
  EXPECT_EQ(colonna_pagamento(Elenco::Acquisti), 5);
  EXPECT_EQ(colonna_pagamento(Elenco::SenzaPiva), 4);
}

TEST(RigheComunicazione, NumberForms) {
  struct Caso {
    double valore;
    const char* decimale;
    const char* euro;
  } casi[] = {{1250.5, "1250.5", "1250"},   {0.75, ".75", "0"},       {-2, "-2", "-2"},
              {-12.25, "-12.25", "-13"},    {1250.99, "1250.99", "1250"}, {0, "0", "0"},
              {-0.5, "-.5", "-1"},          {1234.50, "1234.5", "1234"},  {123456789.12, "123456789.12", "123456789"}};
  for (const Caso& c : casi) {
    EXPECT_EQ(testo_decimale(c.valore), QLatin1String(c.decimale)) << c.valore;
    EXPECT_EQ(testo_euro_per_difetto(c.valore), QLatin1String(c.euro)) << c.valore;
  }
  EXPECT_EQ(prima_colonna(QString()), QStringLiteral(" "));
  EXPECT_EQ(prima_colonna(QStringLiteral("A & B")), QStringLiteral("A && B"));
}

class LavoroSalvato : public ::testing::Test {
 protected:
  void SetUp() override {
    anno_lavoro = QStringLiteral("2011");
    cod_azienda = QStringLiteral("AB");
  }
  static QByteArray contenuto(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(manca)");
  }
  static QStringList spg() {
    QStringList s{QStringLiteral("False"), QStringLiteral("True")};
    for (int i = 0; i < 10; ++i) s << QStringLiteral("campo %1").arg(i);
    s << QStringLiteral("1") << QStringLiteral("CF") << QStringLiteral("123") << QStringLiteral("01/02/2012")
      << QStringLiteral("-1") << QStringLiteral(" 5");
    for (int i = 0; i < 11; ++i) s << QStringLiteral("-1");
    return s;
  }
  static ListeComunicazione liste() {
    ListeComunicazione l;
    righe_di(l, Elenco::Vendite).push_back(RigaElenco{
        testi_lavoro({"Rossi && Figli", "01234567890", "10/02/2011", "12", "3500", "770", "1 - Importo non frazionato",
                      " 1"}),
        QStringLiteral("00300"), true});
    righe_di(l, Elenco::NonResidenti)
        .push_back(RigaElenco{testi_lavoro({"Beta && Co", "Main st 1", "London", "031", "", "", "", "", "", "031",
                                            "2 - Acquisto", "03/03/2011", "44", "1234.5", ".75",
                                            "1 - Importo non frazionato"}),
                              QString(), false});
    return l;
  }
  // Two works each of whose files tells which it is: the earlier (the
  // taxpayer's data of spg(), one row in every list) and the new (29 "x",
  // two rows in every list).
  static ListeComunicazione righe_in_ogni_elenco(int righe) {
    ListeComunicazione l;
    for (Elenco e : TUTTI_GLI_ELENCHI)
      for (int i = 0; i < righe; ++i)
        righe_di(l, e).push_back(RigaElenco{{QStringLiteral("riga %1").arg(i)}, QStringLiteral("0030%1").arg(i)});
    return l;
  }
  static QStringList spg_nuovo() { return QStringList(RIGHE_SPG, QStringLiteral("x")); }
  static QStringList file_del_set() {
    QStringList out{file_lavoro(QStringLiteral("SPG"))};
    for (Elenco e : TUTTI_GLI_ELENCHI) out << file_lavoro(e);
    return out;
  }
  static QString segno() { return file_lavoro(QStringLiteral("SPG")) + QStringLiteral(".salvataggio"); }
  static std::map<QString, QByteArray> cartella_ora() {
    std::map<QString, QByteArray> out;
    for (const QString& f : QDir(dir_dati).entryList(QDir::Files)) out[f] = contenuto(dir_dati + "/" + f);
    return out;
  }
  // The earlier work as a save leaves it, written straight (no sync, so a
  // sweep stays quick) in an emptied folder.
  static void posa_lavoro_precedente() {
    for (const QString& f : QDir(dir_dati).entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(dir_dati + "/" + f));
    const ListeComunicazione l = righe_in_ogni_elenco(1);
    std::vector<QByteArray> dati{in_cp1252(spg().join(QStringLiteral("\r\n")) + "\r\n")};
    for (Elenco e : TUTTI_GLI_ELENCHI) dati.push_back(blocchi_elenco(e, righe_di(l, e)));
    const QStringList files = file_del_set();
    for (qsizetype i = 0; i < files.size(); ++i) {
      QFile f(files[i]);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(dati[size_t(i)]), dati[size_t(i)].size());
    }
  }
  enum class Caricato { Precedente, Nuovo, Rifiutato };
  // What a save of the new work over the earlier one told, held against
  // the disk and the next load: told done, the new set; told to be
  // finished, its mark there (unless the message says the mark could not be
  // checked) and the new set; otherwise no mark, every earlier file left
  // aside named, and the earlier set. Each set whole, never the lists of one
  // with the data of the other; after the load no earlier file and no mark
  // is left to be removed. A load that cannot decide names the files that
  // stand beside their ".vecchio", and a save then refuses too, nothing on
  // the disk changed.
  static Caricato verifica_esito(bool salvato, const QString& errore, bool da_completare) {
    const bool con_segno = QFile::exists(segno());
    const bool completamento_detto = errore.contains(QString::fromUtf8("sarà completato"));
    EXPECT_EQ(da_completare, !salvato && completamento_detto) << errore.toStdString();
    if (completamento_detto && !errore.contains(QStringLiteral("Se il file"))) {
      EXPECT_TRUE(con_segno) << errore.toStdString();
    }
    if (!salvato && !da_completare) {
      EXPECT_FALSE(con_segno) << errore.toStdString();
      for (const QString& f : file_del_set()) {
        if (QFile::exists(f + ".vecchio")) {
          EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(f + ".vecchio"))) << errore.toStdString();
        }
      }
    }
    const auto prima = cartella_ora();
    QStringList letto;
    ListeComunicazione lette;
    QString dopo;
    if (!leggi_lavoro(letto, lette, dopo)) {
      EXPECT_EQ(cartella_ora(), prima) << dopo.toStdString();
      bool nominati = false;
      for (const QString& f : file_del_set())
        if (QFile::exists(f) && QFile::exists(f + ".vecchio")) {
          nominati = true;
          EXPECT_TRUE(dopo.contains(QDir::toNativeSeparators(f + ".vecchio"))) << dopo.toStdString();
        }
      EXPECT_TRUE(nominati) << dopo.toStdString();
      EXPECT_FALSE(salva_lavoro(spg_nuovo(), righe_in_ogni_elenco(2), dopo));
      EXPECT_EQ(cartella_ora(), prima);
      return Caricato::Rifiutato;
    }
    const bool nuovo = letto == spg_nuovo();
    if (!nuovo) {
      EXPECT_EQ(letto, spg());
    }
    for (Elenco e : TUTTI_GLI_ELENCHI)
      EXPECT_EQ(righe_di(lette, e).size(), nuovo ? 2u : 1u) << titolo_pagina(e).toStdString();
    EXPECT_EQ(nuovo, salvato || con_segno) << errore.toStdString();
    EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("*.vecchio"), QStringLiteral("*.salvataggio")}).isEmpty());
    return nuovo ? Caricato::Nuovo : Caricato::Precedente;
  }
  CartellaDati cartella;
  MessaggiScriptati messaggi;
};

TEST_F(LavoroSalvato, TheFilesByteForByteAndTheReloadIsTheIdentity) {
  QString errore;
  ASSERT_TRUE(salva_lavoro(spg(), liste(), errore)) << errore.toStdString();
  EXPECT_EQ(file_lavoro(QStringLiteral("SPG")), QDir::cleanPath(dir_dati + QStringLiteral("/SPG2011AB.dat")));
  EXPECT_EQ(file_lavoro(Elenco::NoteNonResidenti), QDir::cleanPath(dir_dati + QStringLiteral("/SP62011AB.dat")));
  EXPECT_EQ(contenuto(file_lavoro(QStringLiteral("SPG"))), in_cp1252(spg().join(QStringLiteral("\r\n")) + "\r\n"));
  EXPECT_EQ(contenuto(file_lavoro(Elenco::Vendite)),
            QByteArray("00300\r\nRossi && Figli\r\n01234567890\r\n10/02/2011\r\n12\r\n3500\r\n770\r\n"
                       "1 - Importo non frazionato\r\n 1\r\n\r\n\r\n"));
  const QByteArray sp4 = contenuto(file_lavoro(Elenco::NonResidenti));
  EXPECT_EQ(sp4.count("\r\n"), 18);
  EXPECT_TRUE(sp4.startsWith("Beta && Co\r\nMain st 1\r\n"));
  EXPECT_EQ(contenuto(file_lavoro(Elenco::Acquisti)), QByteArray());
  EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("*.nuovo"), QStringLiteral("*.vecchio")}).isEmpty());

  QStringList letto;
  ListeComunicazione lette;
  ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
  EXPECT_EQ(letto, spg());
  const ListeComunicazione attese = liste();
  for (Elenco e : TUTTI_GLI_ELENCHI) {
    const Righe& a = righe_di(attese, e);
    const Righe& b = righe_di(lette, e);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].colonne, b[i].colonne);
      EXPECT_EQ(a[i].tag, b[i].tag);
    }
  }
}

TEST_F(LavoroSalvato, DamagedOrMissingFilesChangeNothing) {
  QStringList letto{QStringLiteral("prima")};
  ListeComunicazione lette;
  QString errore;
  EXPECT_FALSE(leggi_lavoro(letto, lette, errore));
  EXPECT_EQ(errore, QStringLiteral("Non esistono dati salvati"));
  ASSERT_TRUE(salva_lavoro(spg(), liste(), errore));
  // One line short: refused, nothing handed back.
  QByteArray sp1 = contenuto(file_lavoro(Elenco::Vendite));
  sp1.chop(2);
  {
    QFile f(file_lavoro(Elenco::Vendite));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(sp1);
  }
  EXPECT_FALSE(leggi_lavoro(letto, lette, errore));
  EXPECT_EQ(errore, QString::fromUtf8("Il file SP12011AB.dat è danneggiato: nessun dato è stato caricato."));
  EXPECT_EQ(letto, QStringList{QStringLiteral("prima")});
  // A missing list file is an empty list.
  ASSERT_TRUE(QFile::remove(file_lavoro(Elenco::Vendite)));
  ASSERT_TRUE(leggi_lavoro(letto, lette, errore));
  EXPECT_TRUE(righe_di(lette, Elenco::Vendite).empty());
  EXPECT_EQ(righe_di(lette, Elenco::NonResidenti).size(), 1u);
  // An "SPG" of 28 lines.
  QStringList corto = spg();
  corto.removeLast();
  {
    QFile f(file_lavoro(QStringLiteral("SPG")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(in_cp1252(corto.join(QStringLiteral("\r\n")) + "\r\n"));
  }
  EXPECT_FALSE(leggi_lavoro(letto, lette, errore));
  EXPECT_EQ(errore, QString::fromUtf8("Il file SPG2011AB.dat è danneggiato: nessun dato è stato caricato."));
}

TEST_F(LavoroSalvato, AFailureOnTheFourthFileKeepsTheEarlierSet) {
  QString errore;
  ASSERT_TRUE(salva_lavoro(spg(), liste(), errore));
  std::vector<QByteArray> prima;
  prima.push_back(contenuto(file_lavoro(QStringLiteral("SPG"))));
  for (Elenco e : TUTTI_GLI_ELENCHI) prima.push_back(contenuto(file_lavoro(e)));
  // The fourth file cannot be written: a folder stands at its temporary name.
  ASSERT_TRUE(QDir().mkpath(file_lavoro(Elenco::SenzaPiva) + QStringLiteral(".nuovo")));
  EXPECT_FALSE(salva_lavoro(QStringList(RIGHE_SPG, QStringLiteral("x")), ListeComunicazione{}, errore));
  EXPECT_FALSE(errore.isEmpty());
  std::vector<QByteArray> dopo;
  dopo.push_back(contenuto(file_lavoro(QStringLiteral("SPG"))));
  for (Elenco e : TUTTI_GLI_ELENCHI) dopo.push_back(contenuto(file_lavoro(e)));
  EXPECT_EQ(dopo, prima);
  EXPECT_FALSE(QFile::exists(file_lavoro(QStringLiteral("SPG")) + QStringLiteral(".nuovo")));
}

// A save cut short left the earlier work only under its ".vecchio" names
// (its put-back failed): a load finds it, and a save that fails again puts it
// back rather than remove it as a leftover.
TEST_F(LavoroSalvato, TheEarlierWorkLeftAsVecchioIsPutBackNeverRemoved) {
  QString errore;
  ASSERT_TRUE(salva_lavoro(spg(), liste(), errore));
  const QString spg_file = file_lavoro(QStringLiteral("SPG"));
  const QString sp1 = file_lavoro(Elenco::Vendite);
  const QByteArray prima_spg = contenuto(spg_file), prima_sp1 = contenuto(sp1);
  auto lascia_come_vecchio = [&] {
    for (const QString& f : {spg_file, sp1}) ASSERT_TRUE(QFile::rename(f, f + QStringLiteral(".vecchio")));
  };
  lascia_come_vecchio();
  EXPECT_EQ(esiste_lavoro_salvato(), Risposta::Si);
  QStringList letto;
  ListeComunicazione lette;
  ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
  EXPECT_EQ(letto, spg());
  EXPECT_EQ(righe_di(lette, Elenco::Vendite).size(), 1u);
  EXPECT_EQ(contenuto(spg_file), prima_spg);

  lascia_come_vecchio();
  ASSERT_TRUE(QDir().mkpath(file_lavoro(Elenco::SenzaPiva) + QStringLiteral(".nuovo")));
  EXPECT_FALSE(salva_lavoro(QStringList(RIGHE_SPG, QStringLiteral("x")), ListeComunicazione{}, errore));
  EXPECT_EQ(contenuto(spg_file), prima_spg);
  EXPECT_EQ(contenuto(sp1), prima_sp1);
  EXPECT_FALSE(QFile::exists(spg_file + QStringLiteral(".vecchio")));
}

// A file of the set with the disk full (the first, and those of the two
// lists the new work fills): the earlier set stays, nothing is left beside
// it, and the message names the file.
TEST_F(LavoroSalvato, AFullDiskOnAnyFileKeepsTheEarlierSet) {
  QString errore;
  ASSERT_TRUE(salva_lavoro(QStringList(RIGHE_SPG, QStringLiteral("x")), ListeComunicazione{}, errore));
  QStringList files{file_lavoro(QStringLiteral("SPG"))};
  for (Elenco e : TUTTI_GLI_ELENCHI) files << file_lavoro(e);
  std::vector<QByteArray> prima;
  for (const QString& f : files) prima.push_back(contenuto(f));
  for (const QString& f :
       {file_lavoro(QStringLiteral("SPG")), file_lavoro(Elenco::Vendite), file_lavoro(Elenco::NonResidenti)}) {
    SCOPED_TRACE(f.toStdString());
    // Each file is written under its ".nuovo" name first.
    test::verifica_disco_pieno(
        f, [&] { return salva_lavoro(spg(), liste(), errore); }, 0, QFileInfo(f).fileName() + QStringLiteral(".nuovo"));
    EXPECT_EQ(errore, testo_scrittura_fallita(f, GuastoScrittura::DiscoPieno));
    std::vector<QByteArray> dopo;
    for (const QString& g : files) dopo.push_back(contenuto(g));
    EXPECT_EQ(dopo, prima);
  }
}

TEST_F(LavoroSalvato, WhatCouldNotComeBackAsItWasIsRefusedNamingItsPlaceAndNothingIsWritten) {
  struct Caso {
    void (*cambia)(QStringList& spg, ListeComunicazione& l);
    const char* messaggio;
  } casi[] = {
      {[](QStringList&, ListeComunicazione& l) {
         righe_di(l, Elenco::NonResidenti)[0].colonne[0] = QString::fromUtf8("\xc5\x81ukasz \xc5\xbb" "ak Sp");
       },
       "Elenco \"Non residenti\", riga 1, colonna \"Ragione sociale\": carattere non ammesso"},
      {[](QStringList&, ListeComunicazione& l) {
         righe_di(l, Elenco::Vendite)[0].colonne[3] = QStringLiteral("12\r\nbis");
       },
       "Elenco \"Residenti con P.IVA (vendite)\", riga 1, colonna \"N. fattura\": carattere non ammesso"},
      {[](QStringList&, ListeComunicazione& l) {
         righe_di(l, Elenco::NonResidenti).push_back(righe_di(l, Elenco::NonResidenti)[0]);
         righe_di(l, Elenco::NonResidenti)[1].colonne[2] = QStringLiteral("Lon\ndon");
       },
       "Elenco \"Non residenti\", riga 2, colonna \"Città sede\": carattere non ammesso"},
      {[](QStringList&, ListeComunicazione& l) { righe_di(l, Elenco::Vendite)[0].tag = QStringLiteral("003\r"); },
       "Elenco \"Residenti con P.IVA (vendite)\", riga 1, colonna \"Codice conto\": carattere non ammesso"},
      {[](QStringList& spg, ListeComunicazione&) { spg[4] = QString::fromUtf8("\xc5\x81\xc3\xb3" "d\xc5\xba Sp"); },
       "Dati contribuente, campo \"Denominazione\": carattere non ammesso"},
      {[](QStringList& spg, ListeComunicazione&) { spg[14] = QStringLiteral("12\n3"); },
       "Dati contribuente, campo \"Numero di iscrizione all'albo del C.A.F.\": carattere non ammesso"},
  };
  for (const Caso& c : casi) {
    QStringList s = spg();
    ListeComunicazione l = liste();
    c.cambia(s, l);
    EXPECT_EQ(controlla_lavoro(s, l), QString::fromUtf8(c.messaggio));
    QString errore;
    EXPECT_FALSE(salva_lavoro(s, l, errore));
    EXPECT_EQ(errore, QString::fromUtf8(c.messaggio));
    EXPECT_TRUE(QDir(dir_dati).entryList(QDir::Files).isEmpty()) << c.messaggio;
  }
  // A tab, an accented letter of the code page and the euro sign come back as they were.
  ListeComunicazione l = liste();
  righe_di(l, Elenco::NonResidenti)[0].colonne[0] = QString::fromUtf8("Caf\xc3\xa9\t\xe2\x82\xac");
  QString errore;
  ASSERT_TRUE(salva_lavoro(spg(), l, errore)) << errore.toStdString();
  QStringList letto;
  ListeComunicazione lette;
  ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
  EXPECT_EQ(righe_di(lette, Elenco::NonResidenti)[0].colonne[0], righe_di(l, Elenco::NonResidenti)[0].colonne[0]);
}

// A rename of the save that fails (EIO, ENOSPC), beside a control with
// nothing failed: never a copy in its place. The save is told not done,
// naming the file; the earlier set is loaded whole afterwards, at once or,
// when its put-back failed too (left as ".vecchio", named), at the next load.
TEST_F(LavoroSalvato, ARenameThatFailsIsToldAndTheEarlierSetIsKept) {
  const QString spg_file = file_lavoro(QStringLiteral("SPG"));
  const QString sp1 = file_lavoro(Elenco::Vendite);
  struct Caso {
    const char* nome;
    QString fine;   // the name renamed to
    int codice;     // 0: the control
    int volte;      // 0: every rename to that name
    QString nominato;  // a file the message names
    bool vecchio_rimasto;  // the earlier file left under its ".vecchio" name
  } casi[] = {
      {"NewSpgPutInPlace", "/SPG2011AB.dat", EIO, 1, spg_file + ".nuovo", false},
      {"NewListPutInPlaceNoRoom", "/SP12011AB.dat", ENOSPC, 1, sp1 + ".nuovo", false},
      {"EarlierSpgSetAside", "/SPG2011AB.dat.vecchio", EIO, 1, spg_file, false},
      {"NewListAndItsPutBack", "/SP12011AB.dat", EIO, 0, sp1 + ".vecchio", true},
      {"Control", "/SPG2011AB.dat", 0, 1, QString(), false},
  };
  const QStringList nuovo(RIGHE_SPG, QStringLiteral("x"));
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    for (const QString& f : QDir(dir_dati).entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(dir_dati + "/" + f));
    QString errore;
    ASSERT_TRUE(salva_lavoro(spg(), liste(), errore)) << errore.toStdString();
    const QByteArray prima_spg = contenuto(spg_file), prima_sp1 = contenuto(sp1);
    if (c.codice) simula_guasto_sistema(ChiamataSistema::Rinomina, c.codice, c.fine, 1, c.volte);
    const bool salvato = salva_lavoro(nuovo, ListeComunicazione{}, errore);
    simula_guasto_sistema(ChiamataSistema::Rinomina, 0);
    EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("*.nuovo")}).isEmpty());
    QStringList letto;
    ListeComunicazione lette;
    if (!c.codice) {
      ASSERT_TRUE(salvato) << errore.toStdString();
      ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
      EXPECT_EQ(letto, nuovo);
      EXPECT_TRUE(righe_di(lette, Elenco::Vendite).empty());
      continue;
    }
    EXPECT_FALSE(salvato);
    EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(c.nominato))) << errore.toStdString();
    EXPECT_TRUE(errore.contains(testo_errore_sistema(c.codice))) << errore.toStdString();
    EXPECT_EQ(contenuto(spg_file), prima_spg);
    EXPECT_EQ(contenuto(sp1), c.vecchio_rimasto ? QByteArray("(manca)") : prima_sp1);
    EXPECT_EQ(contenuto(sp1 + ".vecchio"), c.vecchio_rimasto ? prima_sp1 : QByteArray("(manca)"));
    // The earlier work, whole.
    ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
    EXPECT_EQ(letto, spg());
    EXPECT_EQ(righe_di(lette, Elenco::Vendite).size(), 1u);
    EXPECT_EQ(contenuto(sp1), prima_sp1);
  }
}

// The sync of the folder once the new set is in place fails (the ninth
// sync of the folder: the seven files written whole and the save's mark
// sync it first): the save is told not done and the earlier set is back;
// the control saves.
TEST_F(LavoroSalvato, AFolderThatCannotBeSyncedPutsTheEarlierSetBack) {
  const QString spg_file = file_lavoro(QStringLiteral("SPG"));
  const QString cartella = QFileInfo(spg_file).absolutePath();
  const QStringList nuovo(RIGHE_SPG, QStringLiteral("x"));
  for (const bool guasto : {true, false}) {
    SCOPED_TRACE(guasto ? "sync fails" : "control");
    QString errore;
    ASSERT_TRUE(salva_lavoro(spg(), liste(), errore)) << errore.toStdString();
    const QByteArray prima = contenuto(spg_file);
    if (guasto) simula_guasto_sistema(ChiamataSistema::Sincronizza, EIO, cartella, 9, 1);
    const bool salvato = salva_lavoro(nuovo, ListeComunicazione{}, errore);
    simula_guasto_sistema(ChiamataSistema::Sincronizza, 0);
    EXPECT_EQ(salvato, !guasto);
    EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("*.nuovo"), QStringLiteral("*.vecchio")}).isEmpty());
    if (!guasto) {
      EXPECT_EQ(contenuto(spg_file), in_cp1252(nuovo.join(QStringLiteral("\r\n")) + "\r\n"));
      continue;
    }
    EXPECT_EQ(errore, QString::fromUtf8("Non è stato possibile rendere definitivo il salvataggio nella cartella %1.")
                          .arg(QDir::toNativeSeparators(cartella)));
    EXPECT_EQ(contenuto(spg_file), prima);
    EXPECT_NE(contenuto(file_lavoro(Elenco::Vendite)), QByteArray());
  }
}

// A save killed before any one of its steps (every file written, set aside,
// put in place, the folder synced, what is left removed): the next load
// finds the earlier work whole or the new one whole, never the lists of one
// with the data of the other, and a save run again saves.
TEST_F(LavoroSalvato, ASaveKilledAtAnyStepLeavesTheEarlierWorkOrTheNew) {
  // Every file of the two sets tells which it is: the taxpayer's data, and
  // the rows of each list (one before, two after).
  const auto lavoro = [](int righe) {
    ListeComunicazione l;
    for (Elenco e : TUTTI_GLI_ELENCHI)
      for (int i = 0; i < righe; ++i)
        righe_di(l, e).push_back(RigaElenco{{QStringLiteral("riga %1").arg(i)}, QStringLiteral("0030%1").arg(i)});
    return l;
  };
  const QStringList nuovo(RIGHE_SPG, QStringLiteral("x"));
  bool arrivato_in_fondo = false;
  for (int n = 1; !arrivato_in_fondo; ++n) {
    SCOPED_TRACE(n);
    ASSERT_LT(n, 200);
    for (const QString& f : QDir(dir_dati).entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(dir_dati + "/" + f));
    QString errore;
    ASSERT_TRUE(salva_lavoro(spg(), lavoro(1), errore)) << errore.toStdString();
    simula_arresto_sistema(n);
    arrivato_in_fondo = salva_lavoro(nuovo, lavoro(2), errore);
    simula_arresto_sistema(0);
    QStringList letto;
    ListeComunicazione lette;
    ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
    const size_t righe = letto == nuovo ? 2 : 1;
    if (righe == 1) {
      EXPECT_EQ(letto, spg());
    }
    if (arrivato_in_fondo) {
      EXPECT_EQ(righe, 2u);
    }
    for (Elenco e : TUTTI_GLI_ELENCHI) EXPECT_EQ(righe_di(lette, e).size(), righe) << titolo_pagina(e).toStdString();
    ASSERT_TRUE(salva_lavoro(nuovo, lavoro(2), errore)) << errore.toStdString();
    ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
    EXPECT_EQ(letto, nuovo);
    for (Elenco e : TUTTI_GLI_ELENCHI) EXPECT_EQ(righe_di(lette, e).size(), 2u);
    EXPECT_TRUE(QDir(dir_dati)
                    .entryList({QStringLiteral("*.nuovo"), QStringLiteral("*.vecchio"), QStringLiteral("*.salvataggio")})
                    .isEmpty());
  }
}

// A new file that does not go in place once the save's mark is written,
// when the mark cannot be removed either: the save is told not done and to
// be finished, and the next load that can remove the mark finishes it (the
// new set whole).
TEST_F(LavoroSalvato, ASaveWhoseMarkStaysIsFinishedAtTheNextLoad) {
  QString errore;
  ASSERT_TRUE(salva_lavoro(spg(), liste(), errore)) << errore.toStdString();
  const QStringList nuovo(RIGHE_SPG, QStringLiteral("x"));
  simula_guasto_sistema(ChiamataSistema::Rinomina, EIO, QStringLiteral("/SP12011AB.dat"));
  simula_altro_guasto_sistema(ChiamataSistema::Rimuovi, EIO, QStringLiteral(".salvataggio"));
  bool da_completare = false;
  EXPECT_FALSE(salva_lavoro(nuovo, ListeComunicazione{}, errore, &da_completare));
  simula_guasto_sistema(ChiamataSistema::Rinomina, 0);
  simula_altro_guasto_sistema(ChiamataSistema::Rimuovi, 0);
  EXPECT_TRUE(da_completare);
  EXPECT_EQ(esiste_lavoro_salvato(), Risposta::Si);
  EXPECT_TRUE(errore.endsWith(QString::fromUtf8("Il salvataggio sarà completato alla prossima apertura del lavoro salvato.")))
      << errore.toStdString();
  QStringList letto;
  ListeComunicazione lette;
  // A mark that still does not go: the load finishes the rest, names the
  // mark and loads nothing; the next load loads the new set.
  simula_guasto_sistema(ChiamataSistema::Rimuovi, EIO, QStringLiteral(".salvataggio"));
  EXPECT_FALSE(leggi_lavoro(letto, lette, errore));
  simula_guasto_sistema(ChiamataSistema::Rimuovi, 0);
  EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(file_lavoro(QStringLiteral("SPG")) + ".salvataggio")))
      << errore.toStdString();
  EXPECT_TRUE(letto.isEmpty());
  ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
  EXPECT_EQ(letto, nuovo);
  EXPECT_TRUE(righe_di(lette, Elenco::Vendite).empty());
  EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("*.nuovo"), QStringLiteral("*.salvataggio")}).isEmpty());
}

// Two failures in one save, each beside its row with the first alone: a
// new file that does not go in place, or the save's mark that is not
// written, and then a step of the undoing. The earlier set comes back whole
// (a file of it left aside is named and put back by the next load), or,
// when a new file already in place cannot be taken back, the mark stays and
// the save is told to be finished, and the next load gives the new set
// whole: never the new taxpayer data with the earlier lists, never the
// earlier work removed without the mark deciding against it; the set
// loaded then, saved again, comes back as it was.
TEST_F(LavoroSalvato, TwoFailuresInOneSaveLeaveTheEarlierWorkOrTheNewAsTold) {
  using C = ChiamataSistema;
  const QString spg_file = file_lavoro(QStringLiteral("SPG"));
  const QString sp1 = file_lavoro(Elenco::Vendite);
  struct Guasto {
    C chiamata;
    const char* fine;  // nullptr: none
    int n;
  };
  struct Caso {
    const char* nome;
    Guasto primo, secondo;
    Caricato atteso;
    QString nominato;  // a file the message names
  } casi[] = {
      {"NewListNotInPlace", {C::Rinomina, "/SP12011AB.dat", 1}, {C::Rinomina, nullptr, 0}, Caricato::Precedente,
       sp1 + ".nuovo"},
      // The new SPG, already in place, does not go back under its
      // temporary name (its first rename to it made it).
      {"NewListNotInPlaceAndTheNewSpgNotTakenBack", {C::Rinomina, "/SP12011AB.dat", 1},
       {C::Rinomina, "/SPG2011AB.dat.nuovo", 2}, Caricato::Nuovo, sp1 + ".nuovo"},
      {"NewListNotInPlaceAndTheNewSpgNotRemoved", {C::Rinomina, "/SP12011AB.dat", 1},
       {C::Rimuovi, "/SPG2011AB.dat", 1}, Caricato::Precedente, sp1 + ".nuovo"},
      {"NewListNotInPlaceAndTheEarlierSpgNotPutBack", {C::Rinomina, "/SP12011AB.dat", 1},
       {C::Rinomina, "/SPG2011AB.dat", 2}, Caricato::Precedente, spg_file + ".vecchio"},
      {"MarkNotWritten", {C::Rinomina, "/SPG2011AB.dat.salvataggio", 1}, {C::Rinomina, nullptr, 0},
       Caricato::Precedente, spg_file + ".salvataggio"},
      {"MarkNotWrittenAndItsRemovalFails", {C::Rinomina, "/SPG2011AB.dat.salvataggio", 1},
       {C::Rimuovi, ".salvataggio", 1}, Caricato::Precedente, spg_file + ".salvataggio"},
      {"MarkNotWrittenAndAnEarlierListNotPutBack", {C::Rinomina, "/SPG2011AB.dat.salvataggio", 1},
       {C::Rinomina, "/SP12011AB.dat", 1}, Caricato::Precedente, sp1 + ".vecchio"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    posa_lavoro_precedente();
    simula_guasto_sistema(c.primo.chiamata, EIO, QString::fromUtf8(c.primo.fine), c.primo.n, 1);
    if (c.secondo.fine)
      simula_altro_guasto_sistema(c.secondo.chiamata, EIO, QString::fromUtf8(c.secondo.fine), c.secondo.n, 1);
    QString errore;
    bool da_completare = false;
    const bool salvato = salva_lavoro(spg_nuovo(), righe_in_ogni_elenco(2), errore, &da_completare);
    simula_guasto_sistema(c.primo.chiamata, 0);
    simula_altro_guasto_sistema(c.secondo.chiamata, 0);
    EXPECT_FALSE(salvato);
    EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(c.nominato))) << errore.toStdString();
    EXPECT_EQ(da_completare, c.atteso == Caricato::Nuovo) << errore.toStdString();
    EXPECT_EQ(verifica_esito(salvato, errore, da_completare), c.atteso);
    // What the window then shows, saved again, comes back as it was.
    QStringList letto, riletto;
    ListeComunicazione lette, rilette;
    ASSERT_TRUE(leggi_lavoro(letto, lette, errore)) << errore.toStdString();
    ASSERT_TRUE(salva_lavoro(letto, lette, errore)) << errore.toStdString();
    ASSERT_TRUE(leggi_lavoro(riletto, rilette, errore)) << errore.toStdString();
    EXPECT_EQ(riletto, letto);
    for (Elenco e : TUTTI_GLI_ELENCHI) EXPECT_EQ(righe_di(rilette, e).size(), righe_di(lette, e).size());
  }
}

// Every step of a save (every call it makes to the file layer) failing
// alone, and every step from the first that moves a file of the earlier
// work failing with any one step after it (before, a failure only takes
// away the new files not yet in place, and the earlier set is untouched):
// each ends as verifica_esito holds, one whole set as told. The folder is
// the test's own, written straight, so each case costs one save and one
// load.
TEST_F(LavoroSalvato, EveryStepOfASaveFailingAloneOrWithALaterOneLeavesOneWholeSetAsTold) {
  const auto salva = [](std::vector<ChiamataRegistrata>* registro, QString& errore, bool& da_completare) {
    registra_chiamate_sistema(registro);
    const bool salvato = salva_lavoro(spg_nuovo(), righe_in_ogni_elenco(2), errore, &da_completare);
    registra_chiamate_sistema(nullptr);
    return salvato;
  };
  const auto passo = [](const std::vector<ChiamataRegistrata>& registro, size_t i) {
    static const char* const nomi[] = {"Crea",   "Scrivi", "Sincronizza", "Chiudi",     "Rinomina",    "Controlla",
                                       "Elenca", "Apri",   "Leggi",       "Rimuovi", "Dimensione", "Ridimensiona"};
    return QStringLiteral("step %1 (%2 %3)")
        .arg(i + 1)
        .arg(QLatin1String(size_t(registro[i].chiamata) < std::size(nomi) ? nomi[int(registro[i].chiamata)] : "?"),
             QFileInfo(registro[i].percorso).fileName());
  };
  // The ordinal of the call `i` among those of its kind up to it.
  const auto ordinale = [](const std::vector<ChiamataRegistrata>& registro, size_t i) {
    return int(std::count_if(registro.begin(), registro.begin() + qsizetype(i) + 1,
                             [&](const ChiamataRegistrata& r) { return r.chiamata == registro[i].chiamata; }));
  };
  std::vector<ChiamataRegistrata> passi;
  posa_lavoro_precedente();
  {
    QString errore;
    bool da_completare = false;
    ASSERT_TRUE(salva(&passi, errore, da_completare)) << errore.toStdString();
    ASSERT_EQ(verifica_esito(true, errore, da_completare), Caricato::Nuovo);
  }
  const auto prima_mossa = std::find_if(passi.begin(), passi.end(), [](const ChiamataRegistrata& r) {
    return r.chiamata == ChiamataSistema::Rinomina && r.percorso.endsWith(QStringLiteral(".vecchio"));
  });
  ASSERT_NE(prima_mossa, passi.end());
  for (size_t i = 0; i < passi.size(); ++i) {
    const ChiamataSistema primo = passi[i].chiamata;
    const int n = ordinale(passi, i);
    std::vector<ChiamataRegistrata> dopo_il_primo;
    {
      SCOPED_TRACE((passo(passi, i) + QStringLiteral(" fails alone")).toStdString());
      posa_lavoro_precedente();
      simula_guasto_sistema(primo, EIO, QString(), n, 1);
      QString errore;
      bool da_completare = false;
      const bool salvato = salva(&dopo_il_primo, errore, da_completare);
      simula_guasto_sistema(primo, 0);
      (void)verifica_esito(salvato, errore, da_completare);
    }
    if (passi.begin() + qsizetype(i) < prima_mossa) continue;
    bool tolto_un_nuovo = false;
    for (size_t j = i + 1; j < dopo_il_primo.size(); ++j) {
      const ChiamataSistema secondo = dopo_il_primo[j].chiamata;
      // The removals of the new files left under their temporary names are
      // alike (each leaves a file that is never loaded): the first stands
      // for the others.
      if (secondo == ChiamataSistema::Rimuovi && dopo_il_primo[j].percorso.endsWith(QStringLiteral(".nuovo"))) {
        if (tolto_un_nuovo) continue;
        tolto_un_nuovo = true;
      }
      // The call the first failure took is not counted by the second's.
      const int m = ordinale(dopo_il_primo, j) - (secondo == primo ? 1 : 0);
      SCOPED_TRACE((passo(passi, i) + QStringLiteral(" fails, then ") + passo(dopo_il_primo, j)).toStdString());
      posa_lavoro_precedente();
      simula_guasto_sistema(primo, EIO, QString(), n, 1);
      simula_altro_guasto_sistema(secondo, EIO, QString(), m, 1);
      QString errore;
      bool da_completare = false;
      const bool salvato = salva(nullptr, errore, da_completare);
      simula_guasto_sistema(primo, 0);
      simula_altro_guasto_sistema(secondo, 0);
      (void)verifica_esito(salvato, errore, da_completare);
    }
  }
}

// A check or an open of one file of the saved work that fails (EIO), beside
// a control with nothing failed: a load says so, naming the file, and hands
// back nothing (never a list empty in place of its file); a save refuses,
// naming the file, with every file as it was; a ".vecchio" beside a file
// that cannot be checked is never put over it. With nothing failed, a
// ".vecchio" beside its file and no save's mark cannot be decided (the file
// may be the new work of a save undone in part): a load and a save refuse
// naming both, and nothing is loaded, moved or removed.
TEST_F(LavoroSalvato, AFileThatCannotBeCheckedOrOpenedIsToldAndNothingIsLoadedOrReplaced) {
  using C = ChiamataSistema;
  const QString spg_file = file_lavoro(QStringLiteral("SPG"));
  const QString sp1 = file_lavoro(Elenco::Vendite);
  struct Caso {
    const char* nome;
    C chiamata;
    bool sp1_fallisce;  // else the "SPG" file
    bool salva;         // else a load
    bool vecchio_accanto;  // an older SP1 left as ".vecchio" beside the newer one
  } casi[] = {
      {"LoadListOpenFails", C::Apri, true, false, false},
      {"LoadSpgCheckFails", C::Controlla, false, false, false},
      {"SaveListCheckFails", C::Controlla, true, true, false},
      {"SaveSpgCheckFails", C::Controlla, false, true, false},
      {"LoadVecchioBesideCheckFails", C::Controlla, true, false, true},
      {"SaveVecchioBesideCheckFails", C::Controlla, true, true, true},
  };
  auto cartella = [] {
    std::map<QString, QByteArray> out;
    for (const QString& f : QDir(dir_dati).entryList(QDir::Files)) out[f] = contenuto(dir_dati + "/" + f);
    return out;
  };
  ListeComunicazione vecchie = liste();
  righe_di(vecchie, Elenco::Vendite).push_back(righe_di(vecchie, Elenco::Vendite)[0]);
  for (const Caso& c : casi) {
    for (const bool guasto : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (guasto ? "" : " control"));
      for (const QString& f : QDir(dir_dati).entryList(QDir::Files)) ASSERT_TRUE(QFile::remove(dir_dati + "/" + f));
      QString errore;
      ASSERT_TRUE(salva_lavoro(spg(), liste(), errore)) << errore.toStdString();
      if (c.vecchio_accanto) {
        QFile v(sp1 + QStringLiteral(".vecchio"));
        ASSERT_TRUE(v.open(QIODevice::WriteOnly));
        ASSERT_TRUE(v.write(blocchi_elenco(Elenco::Vendite, righe_di(vecchie, Elenco::Vendite))) > 0);
      }
      const auto prima = cartella();
      const QString file = c.sp1_fallisce ? sp1 : spg_file;
      if (guasto) simula_guasto_sistema(c.chiamata, EIO, "/" + QFileInfo(file).fileName(), 1, 0);
      QStringList letto{QStringLiteral("prima")};
      ListeComunicazione lette;
      righe_di(lette, Elenco::Acquisti).resize(3);
      const QStringList nuovo(RIGHE_SPG, QStringLiteral("x"));
      const bool riuscito = c.salva ? salva_lavoro(nuovo, ListeComunicazione{}, errore) : leggi_lavoro(letto, lette, errore);
      simula_guasto_sistema(c.chiamata, 0);
      if (guasto || c.vecchio_accanto) {
        EXPECT_FALSE(riuscito);
        if (!guasto)
          EXPECT_EQ(errore, QString::fromUtf8("Non è possibile stabilire quale sia il lavoro salvato: sono presenti "
                                              "insieme i file %1 e %1.vecchio.")
                                .arg(QDir::toNativeSeparators(sp1)));
        else if (c.chiamata == C::Controlla) EXPECT_EQ(errore, testo_controllo_fallito(file));
        else EXPECT_TRUE(errore.contains(QDir::toNativeSeparators(file))) << errore.toStdString();
        EXPECT_EQ(cartella(), prima);
        EXPECT_EQ(letto, QStringList{QStringLiteral("prima")});
        EXPECT_EQ(righe_di(lette, Elenco::Acquisti).size(), 3u);
        EXPECT_TRUE(righe_di(lette, Elenco::Vendite).empty());
        continue;
      }
      ASSERT_TRUE(riuscito) << errore.toStdString();
      if (c.salva) {
        EXPECT_EQ(contenuto(spg_file), in_cp1252(nuovo.join(QStringLiteral("\r\n")) + "\r\n"));
        EXPECT_EQ(contenuto(sp1), QByteArray());
        EXPECT_TRUE(QDir(dir_dati).entryList({QStringLiteral("*.nuovo"), QStringLiteral("*.vecchio")}).isEmpty());
      } else {
        EXPECT_EQ(letto, spg());
        EXPECT_EQ(righe_di(lette, Elenco::Vendite).size(), 1u);
        EXPECT_EQ(righe_di(lette, Elenco::NonResidenti).size(), 1u);
        EXPECT_EQ(cartella(), prima);
      }
    }
  }
}

TEST(FoglioComunicazione, CopiesCaptionsAndRowsCellByCell) {
  FoglioDati f;
  Righe r{RigaElenco{testi_lavoro({"Rossi && Figli", "A&&B", "10/02/2011", "12", "3500", "770",
                                   "1 - Importo non frazionato", " 1"}),
                     QStringLiteral("00300"), false}};
  copia_elenco_nel_foglio(Elenco::Vendite, r, f);
  EXPECT_EQ(f.testo(1, 1), QStringLiteral("Nominativo"));
  EXPECT_EQ(f.testo(1, 7), QString::fromUtf8("Modalità di pagamento"));
  EXPECT_TRUE(f.testo(1, 8).isEmpty());  // no register
  EXPECT_EQ(f.testo(2, 1), QStringLiteral("Rossi & Figli"));
  EXPECT_EQ(f.testo(2, 2), QStringLiteral("A&&B"));
  EXPECT_EQ(f.testo(2, 5), QStringLiteral("3500"));
  EXPECT_TRUE(f.testo(2, 8).isEmpty());
  EXPECT_EQ(f.cella_attiva(), std::make_pair(1, 1));

  FoglioDati g;
  copia_elenco_nel_foglio(Elenco::NoteNonResidenti, {}, g);
  EXPECT_EQ(g.testo(1, 17), QStringLiteral("Variazione"));
  EXPECT_TRUE(g.testo(1, 18).isEmpty());
  EXPECT_TRUE(g.testo(2, 1).isEmpty());
}

}  // namespace
}  // namespace tarvo::test
