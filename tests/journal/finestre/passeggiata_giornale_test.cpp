// The generic entry and its revision walked: a row's account that is not in
// the chart, or a date that is no date, then "&Registra" reached by a click
// or its mnemonic (a menu opened before it too): nothing in the journal
// (never the row's former account), the refused field with the focus, one
// message.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <QPointer>

#include "accounts/finestre/campo_importo.h"
#include "core/record/ausiliari.h"
#include "journal/ambiente_giornale.h"
#include "journal/finestre/mcmg.h"
#include "journal/movimento_generico.h"
#include "support/passeggiata.h"

namespace tarvo::test {
namespace {

class PasseggiataGiornale : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    RecDescrizioneUsata campione;
    crea(52, campione);
  }
  // A balanced entry, Cassa to Banca, each row left as the user leaves it.
  static QWidget* apri() {
    auto* f = new FinestraMovimento;
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    f->findChild<QLineEdit*>(QStringLiteral("text1"))->setText(QStringLiteral("15/03/2023"));
    f->findChild<QLineEdit*>(QStringLiteral("TEXT4"))->setText(QStringLiteral("Giroconto"));
    auto riga = [f](int i, const char* conto, double dare, double avere) {
      f->findChild<QLineEdit*>(QStringLiteral("conto(%1)").arg(i))->setText(QString::fromUtf8(conto));
      f->conto_uscita(i);
      f->findChild<CampoImporto*>(QStringLiteral("dare(%1)").arg(i))->imposta_valore(dare);
      f->importo_uscita(i, true);
      f->findChild<CampoImporto*>(QStringLiteral("avere(%1)").arg(i))->imposta_valore(avere);
      f->importo_uscita(i, false);
    };
    riga(0, "Cassa", 100, 0);
    riga(1, "Banca", 0, 100);
    return f;
  }
};

TEST_F(PasseggiataGiornale, ARefusedFieldIsNeverStoredAndKeepsTheFocus) {
  QStringList difetti;
  for (const Tappa& t : {Tappa{"conto(1)", "ZZZ", "command1", {8}}, Tappa{"text1", "31042023", "command1", {8}}})
    difetti << cammina_tutto(&apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(PasseggiataGiornale, TheRevisionStoresNoDateThatIsNoDate) {
  MovimentoGenerico m;
  m.data_registrazione = QStringLiteral("15/03/2023");
  m.data_documento = QStringLiteral("15/03/2023");
  m.descrizione = QStringLiteral("Giroconto");
  m.righe[0] = {QStringLiteral("Cassa"), QString(), 100, 0};
  m.righe[1] = {QStringLiteral("Banca"), QString(), 0, 100};
  const EsitoMovimento e = registra_movimento_generico(m);
  ASSERT_TRUE(e.registrato);
  msg.mostrati.clear();
  auto apri = [numero = e.numero]() -> QWidget* {
    auto* f = new FinestraMovimento(numero);
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->show();
    f->activateWindow();
    lascia_correre();
    return f;
  };
  QStringList difetti;
  for (const Tappa& t : {Tappa{"text1", "31042023", "command1", {8}}, Tappa{"text3", "31042023", "command1", {8}}})
    difetti << cammina_tutto(apri, t, msg);
  EXPECT_EQ(difetti.join(QLatin1Char('\n')).toStdString(), "");
}

// A date that warns as it is left (the journal printed past it, a year other
// than the working year), then "&Registra" by a click, by its mnemonic, or
// by its mnemonic with the focus back in the date: each warning once, as the
// date was left, and the entry stored with no further message.
TEST_F(PasseggiataGiornale, ADateThatWarnedIsStoredWithoutWarningAgain) {
  imposta_contatore(QStringLiteral("giornale"), 10, QStringLiteral("20230331"));
  enum class Via { Clic, Mnemonico, DataRiletta };
  for (const Via via : {Via::Clic, Via::Mnemonico, Via::DataRiletta}) {
    SCOPED_TRACE(static_cast<int>(via));
    std::unique_ptr<QWidget> w(apri());
    auto* data = w->findChild<QLineEdit*>(QStringLiteral("text1"));
    auto* registra = w->findChild<QAbstractButton*>(QStringLiteral("command1"));
    const QByteArray prima = istantanea_archivi({8});
    MessaggioModale modale(msg, Chiusura::Invio);
    const size_t mostrati = msg.mostrati.size();
    clic_sullo_schermo(w.get(), data->mapTo(w.get(), data->rect().center()));
    lascia_correre();
    ASSERT_EQ(QApplication::focusWidget(), data);
    data->selectAll();
    digita_nel_fuoco(QStringLiteral("15032022\t"));
    lascia_correre(50);
    ASSERT_EQ(msg.mostrati.size() - mostrati, 2u);
    // The window active again once the messages are gone, as the desktop
    // makes it.
    if (!w->isActiveWindow()) {
      w->activateWindow();
      lascia_correre();
    }
    if (via == Via::DataRiletta) {
      clic_sullo_schermo(w.get(), data->mapTo(w.get(), data->rect().center()));
      lascia_correre();
    }
    if (via == Via::Clic)
      clic_sullo_schermo(w.get(), registra->mapTo(w.get(), registra->rect().center()));
    else
      premi_mnemonico(registra);
    lascia_correre(50);
    QStringList testi;
    for (size_t i = mostrati; i < msg.mostrati.size(); ++i) testi << msg.mostrati[i].testo;
    EXPECT_EQ(testi, QStringList({QStringLiteral("Il giornale di contabilità è stato stampato al 31/03/2023"),
                                  QStringLiteral("L'anno inserito non corrisponde all'anno di lavoro")}));
    EXPECT_NE(istantanea_archivi({8}), prima);
    EXPECT_FALSE(modale.rimasto_aperto);
  }
}

// The revision of an entry it cannot read whole (a read of its kept rows
// failing in the middle) does not open on a part of it: told, the window
// goes as it shows.
TEST_F(PasseggiataGiornale, TheRevisionDoesNotOpenOnAnEntryReadInPart) {
  MovimentoGenerico m;
  m.data_registrazione = QStringLiteral("15/03/2023");
  m.data_documento = QStringLiteral("15/03/2023");
  m.descrizione = QStringLiteral("Giroconto");
  for (int i = 0; i < 30; ++i)
    m.righe[i] = {i % 2 ? QStringLiteral("Banca") : QStringLiteral("Cassa"), QString(), i % 2 ? 0.0 : 1.0,
                  i % 2 ? 1.0 : 0.0};
  const EsitoMovimento e = registra_movimento_generico(m);
  ASSERT_TRUE(e.registrato);
  msg.mostrati.clear();
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("tt"), vmx::DISCO, 12);
  QPointer<FinestraMovimento> f = new FinestraMovimento(e.numero);
  f->show();
  lascia_correre();
  EXPECT_TRUE(f.isNull() || !f->isVisible());
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(QStringLiteral("Operazione: lettura dati")));
  delete f.data();
  // Read whole, it opens with every row.
  f = new FinestraMovimento(e.numero);
  f->setAttribute(Qt::WA_DeleteOnClose, false);
  f->show();
  lascia_correre();
  EXPECT_TRUE(f->isVisible());
  delete f.data();
}

}  // namespace
}  // namespace tarvo::test
