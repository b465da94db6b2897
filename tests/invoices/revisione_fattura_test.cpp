#include "ambiente.h"
#include "core/record/campi.h"
#include "invoices/registra_fattura.h"
#include "invoices/revisione_fattura.h"

#include <utility>

namespace tarvo::fatture {
namespace {

using test::ArchiviFatture;

class NotaERevisione : public ArchiviFatture {
 protected:
  static const Descrittore& fa() { return descrittore(Specie::FatturaAcquisto); }
  static const Descrittore& ca() { return descrittore(Specie::NotaCreditoFornitore); }
  static DatiFattura nota() {
    DatiFattura d = fattura_semplice();
    d.registro = 1;
    d.numero_documento = 55;
    d.data_documento = QDate(2012, 3, 12);
    d.protocollo = 38;
    d.descrizione = QStringLiteral("Nota credito");
    d.rif_numero = 4711;
    d.rif_data = QDate(2012, 2, 10);
    return d;
  }
  // An invoice of two rows with the supplier's own payment condition.
  static DatiFattura fattura_due_righe() {
    DatiFattura d = fattura_semplice();
    d.pagamento = QStringLiteral("30 gg. rd");
    d.righe[1] = {QStringLiteral("SERVIZI"), 50, QStringLiteral("10"), 5};
    d.totale = 177;
    return d;
  }
  struct Fotografia {
    std::vector<double> conti;
    QStringList registro, scadenze;
    bool operator==(const Fotografia&) const = default;
  };
  // Account totals, register rows and due dates as values, keys left out.
  static Fotografia fotografia() {
    Fotografia f;
    for (const char* c : {"00100", "00006", "00003", "00050", "00051", "00011", "00002", "00001"}) {
      const RecPianoConti p = leggi_conto(QString::fromLatin1(c));
      f.conti.insert(f.conti.end(), {p.progressivo_dare, p.progressivo_avere});
    }
    for (const RecIvaAcquisti& r : tutti<RecIvaAcquisti>(6))
      f.registro << QStringLiteral("%1 %2 %3 %4 %5").arg(r.registro_protocollo, r.codice_iva).arg(r.imponibile).arg(r.imposta).arg(r.data_documento);
    for (const RecScadFornitori& r : tutti<RecScadFornitori>(19))
      f.scadenze << QStringLiteral("%1 %2 %3 %4").arg(r.numero_fattura, r.data_fattura, r.data_scadenza).arg(r.importo);
    return f;
  }
  static void metti_via(const QString& codice) { ASSERT_EQ(vmx::VmxDelete(han_pc, codice), vmx::OK); }
  static QString registra_nuova(DatiFattura d, const Descrittore& k) {
    const Esito e = registra_fattura(d, k, Modo::Nuovo);
    EXPECT_TRUE(e.registrata);
    return e.numero_registrazione;
  }
};

TEST_F(NotaERevisione, ACreditNoteIsTheMirrorOfTheInvoiceItCredits) {
  const QString n = registra_nuova(nota(), ca());
  const auto m = tutti<RecMovContabili>(8);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].codice_conto, QStringLiteral("00100"));
  EXPECT_DOUBLE_EQ(m[0].dare, 122);
  EXPECT_DOUBLE_EQ(m[0].avere, 0);
  EXPECT_EQ(m[0].chiave_partita, QStringLiteral("0010020120210004711"));
  EXPECT_EQ(m[1].codice_conto, QStringLiteral("00050"));
  EXPECT_DOUBLE_EQ(m[1].avere, 100);
  EXPECT_EQ(m[1].chiave_partita, QStringLiteral("0005020120312000055"));
  EXPECT_EQ(m[2].codice_conto, QStringLiteral("00011"));
  EXPECT_DOUBLE_EQ(m[2].avere, 22);
  for (const RecMovContabili& r : m) {
    EXPECT_EQ(r.tipo_movimento, QStringLiteral("ca"));
    EXPECT_EQ(r.numero_registrazione, n);
  }
  const auto r = tutti<RecIvaAcquisti>(6);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_DOUBLE_EQ(r[0].imponibile, -100);
  EXPECT_DOUBLE_EQ(r[0].imposta, -22);
  EXPECT_EQ(r[0].anno_fattura_rif, QStringLiteral("2012"));
  EXPECT_EQ(r[0].registro_protocollo, QStringLiteral("100038"));
  const auto s = tutti<RecScadFornitori>(19);  // the supplier's stored condition
  ASSERT_EQ(s.size(), 1u);
  EXPECT_DOUBLE_EQ(s[0].importo, -122);
  EXPECT_EQ(s[0].data_scadenza, QStringLiteral("20120312"));
  EXPECT_EQ(s[0].numero_fattura, QStringLiteral("000055"));
  EXPECT_EQ(s[0].tipo_pagamento, QStringLiteral("rd"));
  EXPECT_TRUE(tutti<RecUltimaContropartita>(51).empty());
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 38);  // invoices and notes share the sequence
}

TEST_F(NotaERevisione, ACreditNoteNeedsRegisterNumberProtocolAndReference) {
  struct Caso {
    const char* nome;
    void (*cambia)(DatiFattura&);
    const char* testo;
    Campo campo;
  };
  const Caso casi[] = {
      {"register", [](DatiFattura& d) { d.registro = 0; }, nullptr, Campo::Nessuno},
      {"number", [](DatiFattura& d) { d.numero_documento = 0; }, "NON E' STATO INSERITO IL NUMERO DEL DOCUMENTO",
       Campo::NumeroDocumento},
      {"protocol", [](DatiFattura& d) { d.protocollo = 0; }, "NON E' STATO INSERITO IL NUMERO DI PROTOCOLLO",
       Campo::Protocollo},
      {"both references",
       [](DatiFattura& d) {
         d.rif_numero = 0;
         d.rif_data = QDate();
       },
       "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (NUMERO FATTURA)", Campo::RifNumero},
      {"date", [](DatiFattura& d) { d.rif_data = QDate(); },
       "NON E' STATO INSERITO IL RIFERIMENTO DELLA PARTITA (DATA FATTURA)", Campo::RifData},
      {"date after 2099", [](DatiFattura& d) { d.rif_data = QDate(2100, 1, 1); }, "La data inserita non è valida",
       Campo::RifData},
      {"number of seven digits", [](DatiFattura& d) { d.rif_numero = 1000000; },
       "Il numero della fattura di riferimento può avere al massimo sei cifre", Campo::RifNumero},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    DatiFattura d = nota();
    c.cambia(d);
    const Esito e = registra_fattura(d, ca(), Modo::Nuovo);
    EXPECT_FALSE(e.registrata);
    EXPECT_EQ(e.campo, c.campo);
    if (c.testo) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo));
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
  EXPECT_TRUE(chiavi(8).isEmpty());
}

TEST_F(NotaERevisione, OpeningReadsTheRegistrationAndChangesNothing) {
  DatiFattura d = fattura_due_righe();
  d.numero_documento = 42;
  const QString n = registra_nuova(d, fa());
  const Fotografia prima = fotografia();
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  EXPECT_EQ(f.k, &fa());
  EXPECT_EQ(f.dati.data_registrazione, QDate(2012, 3, 14));
  EXPECT_EQ(f.dati.data_documento, QDate(2012, 3, 10));
  EXPECT_EQ(f.dati.numero_documento, 42);
  EXPECT_EQ(f.dati.protocollo, 37);
  EXPECT_EQ(f.dati.registro, 1);
  EXPECT_EQ(f.dati.parte, QStringLiteral("FORNITORE SPA"));
  EXPECT_DOUBLE_EQ(f.dati.totale, 177);
  EXPECT_EQ(f.dati.righe[1].contropartita, QStringLiteral("SERVIZI"));
  EXPECT_DOUBLE_EQ(f.dati.righe[1].importo_iva, 5);
  EXPECT_TRUE(f.dati.righe[2].contropartita.isEmpty());
  EXPECT_EQ(fotografia(), prima);
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 4u);
  EXPECT_FALSE(carica_fattura(QStringLiteral("999"), f));
}

TEST_F(NotaERevisione, ARevisionRoundTripLeavesTheBooksAsBeforeUnderANewNumber) {
  const QString n = registra_nuova(fattura_due_righe(), fa());
  const Fotografia prima = fotografia();
  ASSERT_EQ(prima.scadenze.size(), 1);
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  DatiFattura d = f.dati;
  const Esito e = registra_fattura(d, fa(), Modo::Revisione, &f);
  ASSERT_TRUE(e.registrata);
  EXPECT_GT(e.numero_registrazione.toInt(), n.toInt());
  EXPECT_TRUE(msg.mostrati.empty());  // its own protocol is not "taken"
  EXPECT_EQ(fotografia(), prima);
  for (const RecMovContabili& r : tutti<RecMovContabili>(8)) EXPECT_EQ(r.numero_registrazione, e.numero_registrazione);
  EXPECT_EQ(tutti<RecRigaRegistrazione>(25).size(), 4u);  // the old kept rows stay
  EXPECT_EQ(contatore(QStringLiteral("prot1")), 37);
  EXPECT_TRUE(libero(QStringLiteral("mc")));

  // A station that opened the same registration before cannot register it again.
  DatiFattura d2 = f.dati;
  EXPECT_FALSE(registra_fattura(d2, fa(), Modo::Revisione, &f).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La registrazione è stata modificata o eliminata da un'altra postazione."));
  EXPECT_EQ(fotografia(), prima);
}

// Dates at the edges of the year and the leap day reach the journal keys,
// the register rows and the due dates as given, and a revision reads them
// back and writes them again unchanged (each supplier's own payment
// condition, which a revision follows).
TEST_F(NotaERevisione, DatesAtTheEdgesOfTheYearAndTheLeapDayReachEveryRecordUnchanged) {
  conto("00104", "FORNITORE BIS", "f", "00003", "00006", "60 gg. 2 rate rd");
  struct Caso {
    QDate registrazione, documento;
    const char* parte;
    const char* pagamento;  // the supplier's own
    const char *chiave_registrazione, *chiave_documento, *mese, *video_registrazione, *video_documento;
    QStringList scadenze;
  };
  const Caso casi[] = {
      {QDate(2012, 1, 1), QDate(2011, 12, 31), "FORNITORE BIS", "60 gg. 2 rate rd", "20120101", "20111231", "01", "01/01/2012",
       "31/12/2011", {"20120229", "20120331"}},
      {QDate(2012, 12, 31), QDate(2012, 2, 29), "FORNITORE SPA", "30 gg. rd", "20121231", "20120229", "12", "31/12/2012",
       "29/02/2012", {"20120329"}},
  };
  int numero = 60;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.video_documento);
    DatiFattura d = fattura_semplice();
    d.data_registrazione = c.registrazione;
    d.data_documento = c.documento;
    d.parte = QString::fromLatin1(c.parte);
    d.pagamento = QString::fromLatin1(c.pagamento);
    d.numero_documento = d.protocollo = ++numero;
    const QString n = registra_nuova(d, fa());
    const QString numero6 = QStringLiteral("0000%1").arg(numero);
    for (const RecMovContabili& m : tutti<RecMovContabili>(8)) {
      if (m.numero_registrazione != n) continue;
      EXPECT_EQ(m.data_registrazione, QLatin1String(c.chiave_registrazione));
      EXPECT_EQ(m.data_documento, QLatin1String(c.chiave_documento));
      EXPECT_EQ(m.chiave_partita, m.codice_conto + QLatin1String(c.chiave_documento) + numero6);
      EXPECT_EQ(m.chiave_giornale, QLatin1String(c.chiave_registrazione) + QStringLiteral("0000%1").arg(numero));
    }
    const RecIvaAcquisti r = tutti<RecIvaAcquisti>(6).back();
    EXPECT_EQ(r.mese, QLatin1String(c.mese));
    EXPECT_EQ(r.data_registrazione, QLatin1String(c.video_registrazione));
    EXPECT_EQ(r.data_documento, QLatin1String(c.video_documento));
    QStringList scadenze;
    for (const RecScadFornitori& s : tutti<RecScadFornitori>(19)) {
      if (s.numero_fattura != numero6) continue;
      EXPECT_EQ(s.data_fattura, QLatin1String(c.chiave_documento));
      scadenze << s.data_scadenza;
    }
    EXPECT_EQ(scadenze, c.scadenze);

    const Fotografia prima = fotografia();
    FatturaRegistrata f;
    ASSERT_TRUE(carica_fattura(n, f));
    EXPECT_EQ(f.dati.data_registrazione, c.registrazione);
    EXPECT_EQ(f.dati.data_documento, c.documento);
    DatiFattura rivista = f.dati;
    ASSERT_TRUE(registra_fattura(rivista, fa(), Modo::Revisione, &f).registrata);
    EXPECT_EQ(fotografia(), prima);
  }
}

// A purchase invoice keeps the payment condition chosen in "Pagamento:" on
// its party line, and each of its revisions makes the due dates from it, one
// revision after another: registered with nothing changed they stay as they
// were, with the total or the document date changed they follow them. A
// condition other than the card's, a supplier whose card holds none, and
// "Pagamento:" emptied (no due date, then or later), beside the card's own.
// An invoice stored before the condition was kept (its party line holds
// none) follows the card, as its revisions always did.
TEST_F(NotaERevisione, APurchaseInvoicesRevisionsMakeTheDueDatesFromTheConditionItWasRegisteredWith) {
  conto("00105", "FORNITORE SENZA", "f", "00003", "00006");  // no condition on the card
  struct Caso {
    const char* nome;
    const char* parte;
    const char* pagamento;  // "Pagamento:" at the registration
    bool prima;             // the party line as stored before the condition was kept
    // Due dates "yyyymmdd amount": registered, revised unchanged, revised
    // with the total 244, then with the document date 01/03/2012.
    QStringList registrata, invariata, totale, data;
  };
  const Caso casi[] = {
      {"another than the card's", "FORNITORE SPA", "60 gg. 2 rate rd", false, {"20120510 61", "20120610 61"},
       {"20120510 61", "20120610 61"}, {"20120510 122", "20120610 122"}, {"20120501 122", "20120601 122"}},
      {"the card empty", "FORNITORE SENZA", "30 gg. rd", false, {"20120410 122"}, {"20120410 122"},
       {"20120410 244"}, {"20120401 244"}},
      {"none chosen", "FORNITORE SPA", "", false, {}, {}, {}, {}},
      {"the card's own", "FORNITORE SPA", "30 gg. rd", false, {"20120410 122"}, {"20120410 122"}, {"20120410 244"},
       {"20120401 244"}},
      {"stored before, the card's", "FORNITORE SPA", "60 gg. 2 rate rd", true, {"20120510 61", "20120610 61"},
       {"20120410 122"}, {"20120410 244"}, {"20120401 244"}},
      {"stored before, the card empty", "FORNITORE SENZA", "30 gg. rd", true, {"20120410 122"}, {}, {}, {}},
  };
  int numero = 80;
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    DatiFattura d = fattura_semplice();
    d.parte = QString::fromLatin1(c.parte);
    d.pagamento = QString::fromLatin1(c.pagamento);
    d.numero_documento = d.protocollo = ++numero;
    QString n = registra_nuova(d, fa());
    const QString numero6 = QStringLiteral("0000%1").arg(numero);
    auto scadenze = [&] {
      std::vector<RecScadFornitori> out;
      for (const RecScadFornitori& s : tutti<RecScadFornitori>(19))
        if (s.numero_fattura == numero6) out.push_back(s);
      return out;
    };
    auto date = [&] {
      QStringList out;
      for (const RecScadFornitori& s : scadenze()) out << QStringLiteral("%1 %2").arg(s.data_scadenza).arg(s.importo);
      return out.join(QStringLiteral(", ")).toStdString();
    };
    // The condition on the party line, the first, only; then that line
    // rewritten as it was stored before.
    bool parte = true;
    for (const RecMovContabili& m : tutti<RecMovContabili>(8)) {
      if (m.numero_registrazione != n) continue;
      EXPECT_EQ(m.condizione_pagamento, parte ? QStringLiteral("pagamento:") + d.pagamento : QString());
      if (!std::exchange(parte, false) || !c.prima) continue;
      RecMovContabili vecchia = m;
      vecchia.condizione_pagamento.clear();
      vmx::Handle h = 0;
      ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
      metti(h, m.chiave_letta(), vecchia);
      vmx::VmxClose(h);
    }
    EXPECT_EQ(date(), c.registrata.join(QStringLiteral(", ")).toStdString());
    const std::vector<RecScadFornitori> registrate = scadenze();

    const struct {
      const char* nome;
      void (*cambia)(DatiFattura&);
      const QStringList& attese;
    } revisioni[] = {
        {"unchanged", [](DatiFattura&) {}, c.invariata},
        {"total", [](DatiFattura& r) {
           r.righe[0].imponibile = 200;
           r.righe[0].importo_iva = 44;
           r.totale = 244;
         }, c.totale},
        {"document date", [](DatiFattura& r) { r.data_documento = QDate(2012, 3, 1); }, c.data},
    };
    for (const auto& r : revisioni) {
      SCOPED_TRACE(r.nome);
      FatturaRegistrata f;
      ASSERT_TRUE(carica_fattura(n, f));
      EXPECT_TRUE(f.condizione == (c.prima ? std::nullopt : std::optional<QString>(d.pagamento)));
      DatiFattura rivista = f.dati;
      EXPECT_TRUE(rivista.scadenzario);  // "Registra anche nello scadenzario" as it opens
      r.cambia(rivista);
      const Esito e = registra_fattura(rivista, fa(), Modo::Revisione, &f);
      ASSERT_TRUE(e.registrata);
      n = e.numero_registrazione;
      EXPECT_EQ(date(), r.attese.join(QStringLiteral(", ")).toStdString());
      const std::vector<RecScadFornitori> rivedute = scadenze();
      if (&r == &revisioni[0] && !c.prima && rivedute.size() == registrate.size()) {
        // Every field of every instalment as it was.
        for (size_t i = 0; i < rivedute.size(); ++i) EXPECT_TRUE(stessi_valori(rivedute[i], registrate[i])) << i;
      }
    }
  }
  EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
}

// The condition kept with an invoice, deleted from the payment conditions
// since: its revision is refused with the generation's message, the invoice
// left in the books as it was, never registered without the due dates it
// was registered with; with "Registra anche nello scadenzario" unticked it
// is registered, with none.
TEST_F(NotaERevisione, ARevisionWhoseKeptConditionIsNoLongerStoredIsRefusedUnlessNoDueDateIsAsked) {
  DatiFattura d = fattura_semplice();
  d.pagamento = QStringLiteral("60 gg. 2 rate rd");
  const QString n = registra_nuova(d, fa());
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(20), 0, 3, h, QString()), vmx::OK);
  ASSERT_EQ(vmx::VmxDelete(h, QStringLiteral("0002")), vmx::OK);
  vmx::VmxClose(h);
  const Fotografia prima = fotografia();
  ASSERT_EQ(prima.scadenze.size(), 2);
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  DatiFattura rivista = f.dati;
  EXPECT_FALSE(registra_fattura(rivista, fa(), Modo::Revisione, &f).registrata);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].testo, QStringLiteral("La condizione di pagamento 60 gg. 2 rate rd non risulta più registrata"));
  EXPECT_EQ(fotografia(), prima);
  EXPECT_EQ(tutti<RecMovContabili>(8).front().numero_registrazione, n);
  EXPECT_TRUE(libero(QStringLiteral("mc")));
  rivista.scadenzario = false;
  ASSERT_TRUE(registra_fattura(rivista, fa(), Modo::Revisione, &f).registrata);
  EXPECT_TRUE(tutti<RecScadFornitori>(19).empty());
}

// The other kinds keep no condition: their due dates follow the party's
// card, new and revised, and a revision registered with nothing changed
// stores every field of their journal lines and instalments as before.
TEST_F(NotaERevisione, TheOtherKindsRevisedStoreEveryFieldAsBeforeAndFollowTheCard) {
  auto giornale = [] {
    std::vector<QByteArray> out;
    for (RecMovContabili m : tutti<RecMovContabili>(8)) {
      EXPECT_TRUE(m.condizione_pagamento.isEmpty());
      m.numero_registrazione.clear();
      out.push_back(codifica(m));
    }
    return out;
  };
  auto scadenze = [] {
    QStringList out;
    for (const RecScadFornitori& s : tutti<RecScadFornitori>(19)) out << QString::fromLatin1(codifica(s).toHex());
    for (const RecScadClientiRd& s : tutti<RecScadClientiRd>(17)) out << QString::fromLatin1(codifica(s).toHex());
    for (const RecScadClientiRb& s : tutti<RecScadClientiRb>(18)) out << QString::fromLatin1(codifica(s).toHex());
    return out;
  };
  const struct {
    Specie specie;
    const char* parte;
    const char* scadenza;  // the one instalment of the total 244 from the card: due date and amount
    double importo;
  } casi[] = {
      {Specie::NotaCreditoFornitore, "FORNITORE SPA", "20120312", -244},
      {Specie::FatturaVendita, "CLIENTE SRL", "20120410", 244},
      {Specie::NotaCreditoCliente, "CLIENTE SRL", "20120312", -244},
  };
  int numero = 90;
  for (const auto& c : casi) {
    const Descrittore& k = descrittore(c.specie);
    SCOPED_TRACE(k.finestra);
    DatiFattura d = k.nota_credito ? nota() : fattura_semplice();
    d.parte = QString::fromLatin1(c.parte);
    d.numero_documento = d.protocollo = ++numero;
    QString n = registra_nuova(d, k);
    const std::vector<QByteArray> righe = giornale();
    const QStringList rate = scadenze();
    FatturaRegistrata f;
    ASSERT_TRUE(carica_fattura(n, f));
    EXPECT_FALSE(f.condizione);
    DatiFattura rivista = f.dati;
    Esito e = registra_fattura(rivista, k, Modo::Revisione, &f);
    ASSERT_TRUE(e.registrata);
    EXPECT_EQ(giornale(), righe);
    EXPECT_EQ(scadenze(), rate);

    ASSERT_TRUE(carica_fattura(e.numero_registrazione, f));
    rivista = f.dati;
    rivista.righe[0].imponibile = 200;
    rivista.righe[0].importo_iva = 44;
    rivista.totale = 244;
    ASSERT_TRUE(registra_fattura(rivista, k, Modo::Revisione, &f).registrata);
    int trovate = 0;
    auto conta = [&](const auto& s, const QString& codice) {
      if (s.numero_fattura.right(2) != QString::number(numero) || s.data_fattura != f.data_documento) return;
      ++trovate;
      EXPECT_EQ(s.data_scadenza, QLatin1String(c.scadenza));
      EXPECT_DOUBLE_EQ(s.importo, c.importo);
      EXPECT_EQ(codice, f.codice_parte);
    };
    for (const RecScadFornitori& s : tutti<RecScadFornitori>(19)) conta(s, s.codice_fornitore);
    for (const RecScadClientiRd& s : tutti<RecScadClientiRd>(17)) conta(s, s.codice_cliente);
    EXPECT_EQ(trovate, 1);
  }
  EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati[0].testo.toStdString();
}

TEST_F(NotaERevisione, ACreditNoteRevisedKeepsItsMirrorAndItsDueDate) {
  const QString n = registra_nuova(nota(), ca());
  const Fotografia prima = fotografia();
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  EXPECT_EQ(f.dati.rif_numero, 4711);
  EXPECT_EQ(f.dati.rif_data, QDate(2012, 2, 10));
  DatiFattura d = f.dati;
  ASSERT_TRUE(registra_fattura(d, ca(), Modo::Revisione, &f).registrata);
  EXPECT_EQ(fotografia(), prima);
  d.scadenzario = false;
  FatturaRegistrata g;
  ASSERT_TRUE(carica_fattura(QString::number(n.toInt() + 3), g));
  ASSERT_TRUE(registra_fattura(d, ca(), Modo::Revisione, &g).registrata);
  EXPECT_TRUE(tutti<RecScadFornitori>(19).empty());
}

TEST_F(NotaERevisione, AnotherDocumentWithTheSameNumberKeepsItsRecords) {
  const QString n = registra_nuova(fattura_due_righe(), fa());
  DatiFattura altra = fattura_due_righe();
  altra.data_documento = QDate(2012, 3, 11);
  altra.protocollo = 40;
  registra_nuova(altra, fa());
  ASSERT_EQ(tutti<RecScadFornitori>(19).size(), 2u);
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(elimina_fattura(f));
  const auto s = tutti<RecScadFornitori>(19);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].data_fattura, QStringLiteral("20120311"));
  const auto r = tutti<RecIvaAcquisti>(6);
  ASSERT_EQ(r.size(), 2u);
  for (const RecIvaAcquisti& x : r) EXPECT_EQ(x.registro_protocollo, QStringLiteral("100040"));
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 4u);
}

TEST_F(NotaERevisione, DeletingAsksAndRestoresEveryLevelToTheCent) {
  const Fotografia vuota = fotografia();
  const QString n = registra_nuova(fattura_due_righe(), fa());
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  msg.rispondi(RISPOSTA_NO);
  EXPECT_FALSE(elimina_fattura(f));
  EXPECT_EQ(msg.mostrati.back().stile, 292);
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 4u);
  msg.rispondi(RISPOSTA_SI);
  ASSERT_TRUE(elimina_fattura(f));
  EXPECT_EQ(fotografia(), vuota);
  EXPECT_TRUE(chiavi(8).isEmpty());
  EXPECT_EQ(tutti<RecRigaRegistrazione>(25).size(), 2u);
}

// A read that fails while the registration is opened, or while what its
// deletion removes is walked: told, nothing opened on a part, nothing
// deleted.
TEST_F(NotaERevisione, AReadThatFailsOpensNothingAndDeletesNothing) {
  const QString n = registra_nuova(fattura_due_righe(), fa());
  const Fotografia prima = fotografia();
  const std::pair<const char*, int> aperture[] = {{"mc", 1}, {"mc", 4}, {"tt", 0}, {"pc", 0}};
  for (const auto& [tabella, dopo] : aperture) {
    SCOPED_TRACE(tabella);
    FatturaRegistrata f;
    bool letta = true;
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), vmx::DISCO, dopo);
    EXPECT_FALSE(carica_fattura(n, f, &letta));
    vmx::nessun_guasto();
    EXPECT_FALSE(letta);
    EXPECT_TRUE(f.numero.isEmpty());
    EXPECT_FALSE(msg.mostrati.empty());
  }
  for (const auto& [tabella, dopo] : {std::pair{"sf", 0}, {"sf", 1}, {"ia", 0}}) {
    SCOPED_TRACE(tabella);
    FatturaRegistrata f;
    ASSERT_TRUE(carica_fattura(n, f));
    msg.rispondi(RISPOSTA_SI);
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), vmx::OCCUPATO, dopo);
    EXPECT_FALSE(elimina_fattura(f));
    vmx::nessun_guasto();
    EXPECT_EQ(fotografia(), prima);
    EXPECT_EQ(tutti<RecMovContabili>(8).size(), 4u);
  }
}

// A revision's check reads that fail in turn (each counter-account of its
// fields, each again as still in the chart, each VAT code): told as a
// failure, never as a sub-account no longer registered, and the books stay
// as they were.
TEST_F(NotaERevisione, ARevisionsCheckReadThatFailsChangesNothing) {
  const QString n = registra_nuova(fattura_due_righe(), fa());
  const Fotografia prima = fotografia();
  const std::pair<const char*, int> letture[] = {{"pc", 0}, {"pc", 1}, {"pc", 3}, {"pc", 4}, {"civa", 0}, {"civa", 1}};
  for (const auto& [tabella, dopo] : letture) {
    for (vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
      SCOPED_TRACE(std::string(tabella) + " " + std::to_string(dopo) + ", stato " + std::to_string(stato));
      FatturaRegistrata f;
      ASSERT_TRUE(carica_fattura(n, f));
      DatiFattura d = f.dati;
      msg.mostrati.clear();
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), stato, dopo);
      EXPECT_FALSE(registra_fattura(d, fa(), Modo::Revisione, &f).registrata);
      vmx::nessun_guasto();
      bool detto = false;
      for (const auto& m : msg.mostrati) {
        detto = detto || m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
        EXPECT_FALSE(m.testo.contains(QStringLiteral("non risulta"))) << m.testo.toStdString();
      }
      EXPECT_TRUE(detto) << "the failure is told";
      EXPECT_EQ(fotografia(), prima);
      EXPECT_EQ(tutti<RecMovContabili>(8).size(), 4u);
      EXPECT_TRUE(libero(QStringLiteral("mc")));
    }
  }
}

TEST_F(NotaERevisione, PaidInstalmentsStopTheRevisionAndTheDeletion) {
  const QString n = registra_nuova(fattura_due_righe(), fa());
  vmx::Handle h = 0;
  ASSERT_EQ(vmx::VmxOpen(nome_archivio(19), 0, 3, h, QString()), vmx::OK);
  RecScadFornitori rata;
  QString chiave;
  vmx::VmxBOF(h, 0);
  ASSERT_EQ(leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, rata, &chiave), vmx::OK);
  rata.data_pagamento = QStringLiteral("20120401");
  metti(h, chiave, rata);
  vmx::VmxClose(h);
  const Fotografia prima = fotografia();
  FatturaRegistrata f;
  ASSERT_TRUE(carica_fattura(n, f));
  DatiFattura d = f.dati;
  EXPECT_FALSE(registra_fattura(d, fa(), Modo::Revisione, &f).registrata);
  EXPECT_FALSE(elimina_fattura(f));
  ASSERT_EQ(msg.mostrati.size(), 2u);
  for (const auto& m : msg.mostrati) EXPECT_TRUE(m.testo.startsWith(QStringLiteral("Il documento ha rate già saldate")));
  EXPECT_EQ(fotografia(), prima);
  EXPECT_EQ(tutti<RecMovContabili>(8).size(), 4u);
}

// Each kind reports the undoing of its registration under its own
// positions: the account of the first journal line, the first and a further
// line deleted, the first and a further register row deleted, an instalment
// deleted (for sales, in the ledger of direct remittances and in that of
// bank receipts) and the account of a further line no longer in the chart.
TEST_F(NotaERevisione, TheUndoingReportsThePositionsOfItsKind) {
  apri(20, han_cpag);
  condizione("0003", "30 gg. rb", "rb", 1, 1);
  vmx::VmxClose(han_cpag);
  conto("00103", "CLIENTE RB", "c", "00003", "00006", "30 gg. rb");
  struct Caso {
    Specie specie;
    const char* parte;
    const char* registro;  // table of the VAT register
    const char* rate;      // table of the party's instalments
    int conto_prima, riga_prima, riga, registro_primo, registro_altro, rata, conto;
  } casi[] = {
      {Specie::FatturaAcquisto, "FORNITORE SPA", "ia", "sf", 568, 569, 571, 572, 573, 574, 570},
      {Specie::NotaCreditoFornitore, "FORNITORE SPA", "ia", "sf", 486, 487, 489, 490, 491, 574, 488},
      {Specie::FatturaVendita, "CLIENTE SRL", "iv", "sd", 595, 596, 598, 599, 600, 601, 597},
      {Specie::FatturaVendita, "CLIENTE RB", "iv", "st", 595, 596, 598, 599, 600, 602, 597},
      {Specie::NotaCreditoCliente, "CLIENTE SRL", "iv", "sd", 539, 540, 542, 543, 544, 601, 541},
  };
  int n = 0;
  for (const Caso& c : casi) {
    SCOPED_TRACE(++n);
    conto("00051", "SERVIZI", "s", "00001", "00002");
    const Descrittore& k = descrittore(c.specie);
    DatiFattura d = fattura_due_righe();
    d.parte = QString::fromLatin1(c.parte);
    d.numero_documento = 100 + n;
    d.protocollo = 50 + n;
    if (k.nota_credito) {
      d.rif_numero = 4711;
      d.rif_data = QDate(2012, 2, 10);
    }
    FatturaRegistrata f;
    ASSERT_TRUE(carica_fattura(registra_nuova(d, k), f));
    struct Guasto {
      const char* operazione;
      const char* tabella;
      int dopo, posizione;
    } guasti[] = {
        {"VmxGet", "pc", 0, c.conto_prima},       {"VmxDelete", "mc", 0, c.riga_prima},
        {"VmxDelete", "mc", 1, c.riga},           {"VmxDelete", c.registro, 0, c.registro_primo},
        {"VmxDelete", c.registro, 1, c.registro_altro}, {"VmxDelete", c.rate, 0, c.rata},
    };
    for (const Guasto& g : guasti) {
      SCOPED_TRACE(g.posizione);
      riga_log.clear();
      msg.rispondi(RISPOSTA_SI);
      vmx::guasto_simulato(QString::fromLatin1(g.operazione), QString::fromLatin1(g.tabella), vmx::DISCO, g.dopo);
      EXPECT_FALSE(elimina_fattura(f));
      vmx::nessun_guasto();
      EXPECT_TRUE(riga_log.endsWith(QStringLiteral("Posizione:  %1").arg(g.posizione))) << riga_log.toStdString();
    }
    // A counter-account gone from the chart: its line goes unposted, named
    // in the report.
    riga_log.clear();
    metti_via(QStringLiteral("00051"));
    msg.rispondi(RISPOSTA_SI);
    EXPECT_TRUE(elimina_fattura(f));
    EXPECT_TRUE(riga_log.endsWith(QStringLiteral("Posizione:  %1").arg(c.conto))) << riga_log.toStdString();
  }
}

class GuastoRevisione : public NotaERevisione, public ::testing::WithParamInterface<const char*> {};

// Each write of a revision, then of a deletion, fails in turn (the n-th
// put, delete, transaction begin or commit): the registration stays as it
// was, lines, account totals, register rows and due dates, and the journal
// lock is free again; the first run that goes through revises, the next
// deletes.
TEST_P(GuastoRevisione, AFailureAtAnyWriteKeepsTheOldRegistration) {
  const Fotografia vuota = fotografia();
  QString n = registra_nuova(fattura_due_righe(), fa());
  const Fotografia prima = fotografia();
  for (const bool elimina : {false, true}) {
    FatturaRegistrata f;
    ASSERT_TRUE(carica_fattura(n, f));
    const QStringList righe = chiavi(8);
    int guasti = 0;
    for (int dopo = 0;; ++dopo) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(elimina ? "elimina" : "revisione").arg(dopo).toStdString());
      if (elimina) msg.rispondi(RISPOSTA_SI);
      DatiFattura d = f.dati;
      vmx::guasto_simulato(QString::fromLatin1(GetParam()), QString(), vmx::DISCO, dopo);
      Esito e;
      if (elimina) e.registrata = elimina_fattura(f);
      else e = registra_fattura(d, fa(), Modo::Revisione, &f);
      vmx::nessun_guasto();
      if (e.registrata) {
        n = e.numero_registrazione;
        break;
      }
      ++guasti;
      EXPECT_EQ(chiavi(8), righe);
      EXPECT_EQ(fotografia(), prima);
      EXPECT_TRUE(libero(QStringLiteral("mc")));
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(guasti, 0);
  }
  EXPECT_EQ(fotografia(), vuota);
  EXPECT_TRUE(chiavi(8).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scritture, GuastoRevisione, ::testing::Values("VmxPut", "VmxDelete", "Transazione", "commit"));

}  // namespace
}  // namespace tarvo::fatture
