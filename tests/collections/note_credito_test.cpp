/*
 * Checks how open credit notes, the instalments with a negative amount, are listed, shown as text
 * and deleted. Instalments stored with rata are listed by elenco_note_credito and formatted by
 * riga_nota_credito, whose line ends in the key that chiave_partita_da_riga reads back.
 * elimina_note_credito takes such keys and deletes their credit notes together, or none of them if
 * the archive fails.
 */
#include "collections/note_credito.h"

#include "collections/ambiente_incassi.h"
#include "core/base/globali.h"

namespace tarvo {
namespace {

class NoteCredito : public test::ArchiviIncassi {};

// One cent below zero is enough to be listed, while zero, a positive amount, a settled instalment
// and another customer's are left out. The three found are stored as 5, 1, 7 and come back as 1,
// 5, 7.
TEST_F(NoteCredito, OnlyTheOpenNegativeInstalmentsOfTheParty) {
  const QString c = QStringLiteral("00300");
  rata(17, QStringLiteral("00000005"), QStringLiteral("2023/00007"), QStringLiteral("20230301"), c, -120.5,
       QStringLiteral("20230301"));
  rata(17, QStringLiteral("00000001"), QStringLiteral("12/A"), QStringLiteral("20230110"), c, -0.01,
       QStringLiteral("20230110"));
  rata(17, QStringLiteral("00000002"), QStringLiteral("00013"), QStringLiteral("20230112"), c, 0,
       QStringLiteral("20230112"));  // amount 0: no credit note
  rata(17, QStringLiteral("00000003"), QStringLiteral("00014"), QStringLiteral("20230113"), c, -40,
       QStringLiteral("20230113"), QStringLiteral("20230201"));  // collected
  rata(17, QStringLiteral("00000004"), QStringLiteral("00015"), QStringLiteral("20230114"), c, 100,
       QStringLiteral("20230114"));  // an invoice
  rata(17, QStringLiteral("00000006"), QStringLiteral("00016"), QStringLiteral("20230115"),
       QStringLiteral("00301"), -10, QStringLiteral("20230115"));  // another customer
  rata(17, QStringLiteral("00000007"), QStringLiteral("ABCDE"), QString(), c, -1234567.89,
       QStringLiteral("20230401"));  // no number, no invoice date

  const std::vector<VoceScadenza> note = elenco_note_credito(TipoIncasso::Incasso, c);
  ASSERT_EQ(note.size(), 3u);
  // 12/A shows as 12, 2023/00007 as 7 and ABCDE as 0. The amount is right-aligned on 15
  // characters: 8 + 10 + 15 + 10 + 8 gives the 51 checked next.
  EXPECT_EQ(riga_nota_credito(TipoIncasso::Incasso, note[0]),
            QStringLiteral("12      10/01/2023          -0,01          00000001"));
  EXPECT_EQ(riga_nota_credito(TipoIncasso::Incasso, note[0]).size(), 51);
  EXPECT_EQ(riga_nota_credito(TipoIncasso::Incasso, note[1]),
            QStringLiteral("7       01/03/2023        -120,50          00000005"));
  // An empty invoice date shows as two slashes; the key stays at the end.
  EXPECT_EQ(riga_nota_credito(TipoIncasso::Incasso, note[2]),
            QStringLiteral("0       //  -1.234.567,89          00000007"));
  EXPECT_EQ(chiave_partita_da_riga(riga_nota_credito(TipoIncasso::Incasso, note[2])), QStringLiteral("00000007"));

  // Suppliers: their own ledger, the number from the last six characters.
  rata(19, QStringLiteral("00000001"), QStringLiteral("2023123456"), QStringLiteral("20230105"),
       QStringLiteral("00200"), -50, QStringLiteral("20230105"));
  rata(19, QStringLiteral("00000002"), QStringLiteral("2023000099"), QStringLiteral("20230106"),
       QStringLiteral("00200"), 80, QStringLiteral("20230206"));
  const std::vector<VoceScadenza> fornitore = elenco_note_credito(TipoIncasso::Pagamento, QStringLiteral("00200"));
  ASSERT_EQ(fornitore.size(), 1u);
  EXPECT_EQ(riga_nota_credito(TipoIncasso::Pagamento, fornitore[0]),
            QStringLiteral("123456  05/01/2023         -50,00          00000001"));
  // 00300 has three credit notes among the customers and none here: the kind of collection chooses
  // the ledger.
  EXPECT_TRUE(elenco_note_credito(TipoIncasso::Pagamento, c).empty());
}

TEST_F(NoteCredito, TheChosenOnesGoTogetherAndAKeyGoneMeanwhileIsPassedOver) {
  const QString c = QStringLiteral("00300");
  // Alike but for the key, so the one that remains shows that the deletion goes by key.
  for (const char* k : {"00000001", "00000002", "00000003"})
    rata(17, QString::fromLatin1(k), QStringLiteral("00012"), QStringLiteral("20230110"), c, -10,
         QStringLiteral("20230110"));
  // 00000099 does not exist: the call still returns true, shows no message and deletes the other
  // two.
  EXPECT_TRUE(elimina_note_credito(TipoIncasso::Incasso,
                                   {QStringLiteral("00000001"), QStringLiteral("00000099"), QStringLiteral("00000003")}));
  EXPECT_TRUE(msg.mostrati.empty());
  const std::vector<VoceScadenza> restano = elenco_note_credito(TipoIncasso::Incasso, c);
  ASSERT_EQ(restano.size(), 1u);
  EXPECT_EQ(restano[0].chiave, QStringLiteral("00000002"));
}

TEST_F(NoteCredito, AFailedDeletionLeavesEveryCreditNoteAndSaysSo) {
  const QString c = QStringLiteral("00200");
  rata(19, QStringLiteral("00000001"), QStringLiteral("000012"), QStringLiteral("20230110"), c, -10,
       QStringLiteral("20230110"));
  rata(19, QStringLiteral("00000002"), QStringLiteral("000013"), QStringLiteral("20230110"), c, -20,
       QStringLiteral("20230111"));
  const auto prima = istantanea({17, 19});
  for (const char* guasto : {"VmxDelete", "commit"}) {
    // The 1 lets the first deletion succeed and breaks the second, so there is something to undo.
    // For the commit, 0 breaks the first one.
    vmx::guasto_simulato(QString::fromLatin1(guasto), QString(), vmx::DISCO,
                         QLatin1String(guasto) == QLatin1String("VmxDelete") ? 1 : 0);
    EXPECT_FALSE(elimina_note_credito(TipoIncasso::Pagamento, {QStringLiteral("00000001"), QStringLiteral("00000002")}))
        << guasto;
    vmx::nessun_guasto();
    ASSERT_EQ(msg.mostrati.size(), 1u) << guasto;
    EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("L'operazione non è stata effettuata"));
    EXPECT_EQ(msg.mostrati[0].titolo, QStringLiteral("Errore"));
    // The failure's status is still in the global after the fault is disarmed.
    EXPECT_EQ(stato_archivio, vmx::DISCO);
    EXPECT_EQ(differenze(istantanea({17, 19}), prima), QStringList()) << guasto;
    msg.mostrati.clear();
  }
}

}  // namespace
}  // namespace tarvo
