#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "archivi_parametri.h"
#include "core/servizi/contatori.h"
#include "params/finestre/progres.h"

namespace tarvo {
namespace {

class ProgressiviFinestra : public test::ArchiviParametri {
 protected:
  void SetUp() override {
    ArchiviParametri::SetUp();
    imposta_contatore("prot1", 11);
    imposta_contatore("fv1", 21, "20230301");
    imposta_contatore("bv", 31);
    imposta_contatore("co", 41);
    imposta_contatore("co1", 51);
    imposta_contatore("or", 61);
    imposta_contatore("bc", 71);
    imposta_contatore("regia1", 0, "03");
    imposta_contatore("regiv1", 0, "");
    // "of" is missing: its field shows 0
  }
  void TearDown() override {
    delete finestra;
    ArchiviParametri::TearDown();
  }
  void apri() {
    finestra = new PROGRES;
    finestra->show();
  }
  template <class T> T* c(const char* nome) {
    T* w = finestra->findChild<T*>(QString::fromLatin1(nome));
    EXPECT_NE(w, nullptr) << nome;
    return w;
  }
  QSpinBox* campo(const char* nome) { return c<QSpinBox>(nome); }

  QPointer<PROGRES> finestra;
};

TEST_F(ProgressiviFinestra, ShowsCountersAndTheMonthsOfTheRegisterMarkers) {
  apri();
  const std::pair<const char*, int> attesi[] = {{"prot", 11}, {"fv", 21}, {"bv", 31}, {"co", 41},
                                                {"rr", 51},   {"ord", 61}, {"bc", 71}, {"of", 0}};
  for (const auto& [nome, valore] : attesi) {
    EXPECT_EQ(campo(nome)->value(), valore) << nome;
    EXPECT_TRUE(campo(nome)->isReadOnly()) << nome;
  }
  EXPECT_EQ(c<QLabel>("ria(1)")->text(), "Marzo");
  EXPECT_TRUE(c<QLabel>("riv(1)")->text().isEmpty());
  // The missing counter was reported as a read of archive 4, without a box.
  EXPECT_TRUE(messaggi.mostrati.empty());
}

TEST_F(ProgressiviFinestra, OkWithoutVariazioneWritesNothing) {
  apri();
  c<QPushButton>("command2")->click();
  EXPECT_FALSE(finestra->isVisible());
  contatore("of");
  EXPECT_EQ(stato, vmx::NON_TROVATO);
}

TEST_F(ProgressiviFinestra, VariazioneRewritesTheEightCountersKeepingTheirText) {
  apri();
  c<QPushButton>("Command1")->click();
  EXPECT_FALSE(c<QPushButton>("Command1")->isEnabled());
  EXPECT_FALSE(campo("rr")->isReadOnly());
  campo("rr")->setValue(500);  // "Corrisp." is the counter "co1"
  campo("co")->setValue(7);    // "Conf.ord." is "co": lower numbers are allowed
  c<QPushButton>("command2")->click();
  EXPECT_EQ(contatore("co1").valore, 500);
  EXPECT_EQ(contatore("co").valore, 7);
  EXPECT_EQ(contatore("fv1").valore, 21);
  EXPECT_EQ(contatore("fv1").testo, "20230301");
  EXPECT_EQ(contatore("of").valore, 0);
  EXPECT_EQ(stato, vmx::OK);
  EXPECT_EQ(contatore("regia1").testo, "03");
  EXPECT_FALSE(finestra->isVisible());
}

TEST_F(ProgressiviFinestra, AnnullaWritesNothing) {
  apri();
  c<QPushButton>("Command1")->click();
  campo("bv")->setValue(99);
  c<QPushButton>("Command3")->click();
  EXPECT_EQ(contatore("bv").valore, 31);
}

// A number taken on another workstation while the window was open is not
// overwritten with the stale value of an untouched field; a field the user
// changed is written as typed.
TEST_F(ProgressiviFinestra, NumberTakenMeanwhileIsNotLost) {
  apri();
  c<QPushButton>("Command1")->click();
  imposta_contatore("fv1", 22, "20230302");
  imposta_contatore("bv", 32);
  campo("bv")->setValue(40);
  c<QPushButton>("command2")->click();
  EXPECT_EQ(contatore("fv1").valore, 22);
  EXPECT_EQ(contatore("fv1").testo, "20230302");
  EXPECT_EQ(contatore("bv").valore, 40);
}

// A counter held locked by a registration elsewhere is not written: the user
// is told the archive is in use, and the other counters are saved.
TEST_F(ProgressiviFinestra, LockedCounterIsLeftAndTheOthersAreSaved) {
  attesa_blocco_ms = 50;
  int16_t altra = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(4), 0, 3, altra, QString()), vmx::OK);
  ASSERT_EQ(vmx::VmxLock(altra, "co"), vmx::OK);
  apri();
  c<QPushButton>("Command1")->click();
  campo("co")->setValue(90);
  campo("bc")->setValue(91);
  c<QPushButton>("command2")->click();
  attesa_blocco_ms = 10000;
  ASSERT_EQ(messaggi.mostrati.size(), 1u);
  EXPECT_TRUE(messaggi.mostrati[0].testo.contains("in uso")) << messaggi.mostrati[0].testo.toStdString();
  EXPECT_EQ(contatore("co").valore, 41);
  EXPECT_EQ(contatore("bc").valore, 91);
  // The locks taken by the window were all released.
  EXPECT_EQ(vmx::VmxLock(altra, "bc"), vmx::OK);
}

// The markers are read between the seventh counter and "of": the eighth read
// is the purchases marker's. A failed read is reported and leaves its label
// empty; the window still opens.
TEST_F(ProgressiviFinestra, ReadsFollowTheirOrderAndAFailedOneIsReported) {
  imposta_contatore("of", 81);
  vmx::guasto_simulato("VmxGet", QString(), vmx::DISCO, 7);
  apri();
  ASSERT_FALSE(messaggi.mostrati.empty());
  EXPECT_TRUE(messaggi.mostrati.back().testo.contains("progressivi")) << messaggi.mostrati.back().testo.toStdString();
  EXPECT_TRUE(c<QLabel>("ria(1)")->text().isEmpty());
  EXPECT_EQ(campo("of")->value(), 81);
  EXPECT_EQ(campo("bc")->value(), 71);
  EXPECT_TRUE(finestra->isVisible());
}

}  // namespace
}  // namespace tarvo
