#include "accounts/completa_descrizione.h"

#include "collections/ambiente_incassi.h"
#include "core/record/apertura.h"
#include "core/record/parametri.h"

namespace tarvo {
namespace {

class Descrizioni : public test::ArchiviIncassi {
 protected:
  void SetUp() override {
    ArchiviIncassi::SetUp();
    for (const char* d : {"Incasso Rossi SpA", "incasso bianchi", "Pagamento"}) {
      QString t = QString::fromLatin1(d);
      memorizza_descrizione(t);
    }
    param_lettura.completamento_descrizioni = 1;
  }
  void TearDown() override {
    param_lettura.completamento_descrizioni = 0;
    ArchiviIncassi::TearDown();
  }
  // Types `testo` key by key into an empty field of 25, as the field would.
  static StatoTesto digita(const QString& testo) {
    StatoTesto s;
    for (QChar c : testo) {
      if (!completa_descrizione(0, QString(c), 25, s)) {
        s.testo = s.testo.left(s.cursore) + c;
        s.cursore = static_cast<int>(s.testo.size());
        s.lunghezza_selezione = 0;
      }
    }
    return s;
  }
};

TEST_F(Descrizioni, ProposesTheNextRememberedDescriptionFromTheThirdCharacter) {
  struct Caso {
    const char* digitato;
    const char* mostrato;
    int selezione;
  } casi[] = {
      {"in", "in", 0},
      {"inc", "incasso bianchi", 12},
      {"Incasso R", "Incasso Rossi SpA", 8},
      {"Pagamento", "Pagamento", 0},  // equal to one remembered: as typed
      {"Zeta", "Zeta", 0},
  };
  for (const Caso& c : casi) {
    const StatoTesto s = digita(QString::fromLatin1(c.digitato));
    EXPECT_EQ(s.testo, QString::fromLatin1(c.mostrato)) << c.digitato;
    EXPECT_EQ(s.lunghezza_selezione, c.selezione) << c.digitato;
  }
  // Backspace at the end drops a character and searches nothing.
  StatoTesto s = digita(QStringLiteral("Pagam"));
  s.lunghezza_selezione = 0;
  s.testo = QStringLiteral("Pagam");
  s.cursore = 5;
  EXPECT_TRUE(completa_descrizione(Qt::Key_Backspace, QString(), 25, s));
  EXPECT_EQ(s.testo, QStringLiteral("Paga"));
  // Switched off: every key is the field's.
  param_lettura.completamento_descrizioni = 0;
  StatoTesto vuoto;
  EXPECT_FALSE(completa_descrizione(0, QStringLiteral("I"), 25, vuoto));
}

}  // namespace
}  // namespace tarvo
