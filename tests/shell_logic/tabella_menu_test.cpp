/*
 * Checks the static menu tables: the order of the bands, the number and kind of their entries, and
 * the links from entries to submenu bands and to dispatcher rows. The tables are only read, so the
 * tests share no state and can run in any order. Sizes are asserted before entries are indexed,
 * which makes a shortened table stop the test instead of reading past its end.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>

#include "shell_logic/comandi_shell.h"
#include "shell_logic/tabella_menu.h"

namespace tarvo {
namespace {

// Keeps table order, band by band, because the dispatcher comparison relies on it. Separators and
// submenu openers are left out, as they have no action of their own.
QStringList chiavi_comandi() {
  QStringList chiavi;
  for (const BandaMenu& b : bande_menu())
    for (const VoceMenu& v : b.voci)
      if (v.tipo == TipoVoce::Comando) chiavi << QString::fromUtf8(v.chiave);
  return chiavi;
}

TEST(TabellaMenu, BandsStandInBuildOrderWithTwelveMenusOnTheBar) {
  QStringList bande, barra;
  for (const BandaMenu& b : bande_menu()) {
    bande << QString::fromUtf8(b.chiave);
    // A band without a caption is a submenu and stays off the bar: 17 bands less mbs1, mls2, mls3,
    // mvs1 and mvs2 leave the 12 titles.
    if (b.didascalia) barra << QString::fromUtf8(b.didascalia);
  }
  EXPECT_EQ(bande.join(' '), "ma mb mbs1 mc md me mf mg mh ml mls2 mls3 mp mv mvs1 mvs2 mz");
  EXPECT_EQ(barra, QStringList({"Azienda", "Prima nota", "Contabilità", "Piano conti", "Iva", "Scadenzari",
                                "Clienti", "Fornitori", "Magazzino", "Documenti", "Varie", "?"}));
}

TEST(TabellaMenu, CountsOfEntriesByKind) {
  int comandi = 0, separatori = 0, sottomenu = 0;
  for (const BandaMenu& b : bande_menu())
    for (const VoceMenu& v : b.voci) {
      switch (v.tipo) {
        case TipoVoce::Comando: ++comandi; break;
        case TipoVoce::Separatore: ++separatori; break;
        case TipoVoce::Sottomenu: ++sottomenu; break;
      }
    }
  // 139 commands, 9 separators and 5 submenu openers make 153, so a new entry changes the total
  // and the count of its own kind.
  EXPECT_EQ(comandi + separatori + sottomenu, 153);
  EXPECT_EQ(comandi, 139);
  EXPECT_EQ(separatori, 9);
  EXPECT_EQ(sottomenu, 5);
}

TEST(TabellaMenu, KeysAreUniqueAndEveryOneHasADispatcherAction) {
  const QStringList chiavi = chiavi_comandi();
  // A set drops duplicates, so equal sizes mean no key appears twice.
  EXPECT_EQ(QSet<QString>(chiavi.begin(), chiavi.end()).size(), chiavi.size());
  QStringList azioni;
  for (const AzioneMenu& a : azioni_menu()) azioni << QString::fromUtf8(a.chiave);
  // The dispatcher knows "d7" (REGFACIL), which no menu entry carries.
  EXPECT_TRUE(azioni.removeOne(QStringLiteral("d7")));
  EXPECT_EQ(azioni, chiavi) << "dispatcher rows must follow the menu order one to one";
  for (const char* mai : {"d7", "e8", "v4", "v10"})
    EXPECT_FALSE(chiavi.contains(mai)) << mai;
}

TEST(TabellaMenu, SubmenuOpenersNameSubmenuBandsBuiltAfterTheirMenu) {
  QStringList vista;
  for (const BandaMenu& b : bande_menu()) {
    for (const VoceMenu& v : b.voci) {
      if (v.tipo != TipoVoce::Sottomenu) continue;
      const BandaMenu* aperta = trova_banda(v.chiave);
      ASSERT_NE(aperta, nullptr) << v.chiave;
      EXPECT_EQ(aperta->didascalia, nullptr) << v.chiave;
      EXPECT_FALSE(vista.contains(v.chiave)) << v.chiave << " built before its opener";
    }
    // Added only after the band's own entries are checked, so an opener that names an earlier band
    // fails. For example mb must come before mbs1 if it opens it.
    vista << QString::fromUtf8(b.chiave);
  }
}

TEST(TabellaMenu, SampleBandsHoldTheirEntriesInOrder) {
  const BandaMenu* reg = trova_banda("mbs1");
  ASSERT_NE(reg, nullptr);
  ASSERT_EQ(reg->voci.size(), 13u);
  EXPECT_STREQ(reg->voci.front().didascalia, "Movimento &generico");
  EXPECT_STREQ(reg->voci.back().didascalia, "Pagame&nto acconto");

  const BandaMenu* aiuto = trova_banda("mz");
  ASSERT_NE(aiuto, nullptr);
  ASSERT_EQ(aiuto->voci.size(), 4u);
  EXPECT_STREQ(aiuto->voci[0].didascalia, "Guida - Informazioni su ...");
  EXPECT_EQ(aiuto->voci[1].tipo, TipoVoce::Separatore);
  EXPECT_STREQ(aiuto->voci[2].chiave, "z1c");
  EXPECT_STREQ(aiuto->voci[3].chiave, "z1a");

  const BandaMenu* varie = trova_banda("mv");
  ASSERT_NE(varie, nullptr);
  ASSERT_EQ(varie->voci.size(), 22u);
  EXPECT_STREQ(varie->voci[18].chiave, "v18");
  EXPECT_STREQ(varie->voci[18].didascalia, "Ricos&truzione indici");
}

TEST(TabellaMenu, PopupMenusHoldTheirEntriesAndSeparators) {
  struct Atteso {
    const char* nome;
    const char* forma;  // one letter per entry: c command, s separator
  };
  // The strings fix both the number and the place of the entries: "cccsc" is three commands, a
  // separator and a last command. Together the four menus hold 4 + 4 + 15 + 7 = 30 commands.
  const Atteso attesi[] = {
      {"PopMenu1", "cccsc"},
      {"PopMenu2", "cccc"},
      {"PopMenu3", "ccccsccccscccscccsc"},
      {"PopMenu7", "ccccsccc"},
  };
  const auto menu = menu_popup();
  ASSERT_EQ(menu.size(), std::size(attesi));
  // Collected over all four menus, not per menu, so a key reused in another popup makes the set
  // smaller than comandi.
  QSet<QString> chiavi;
  int comandi = 0;
  for (size_t i = 0; i < menu.size(); ++i) {
    EXPECT_STREQ(menu[i].nome, attesi[i].nome);
    QString forma;
    for (const VoceMenu& v : menu[i].voci) {
      forma += v.tipo == TipoVoce::Separatore ? u's' : u'c';
      if (v.tipo == TipoVoce::Comando) {
        chiavi.insert(QString::fromUtf8(v.chiave));
        ++comandi;
      }
    }
    EXPECT_EQ(forma, QString::fromUtf8(attesi[i].forma)) << attesi[i].nome;
  }
  EXPECT_EQ(chiavi.size(), comandi) << "popup keys must be unique across menus";
  EXPECT_STREQ(menu[0].voci[1].chiave, "popb");
  EXPECT_STREQ(menu[1].voci[2].chiave, "pop2c");
  EXPECT_STREQ(menu[3].voci[1].chiave, "pop7b");
}

}  // namespace
}  // namespace tarvo
