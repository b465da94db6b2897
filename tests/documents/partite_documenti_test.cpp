// One open item per sales invoice, whichever window made it: the invoice of
// "Fattura vendita", of the documents issue, of a follow-up document and the
// summary invoice are settled by a collection, a part payment and the rest,
// a credit note of either window; the statement's open items and the items
// carried to the next year are what is really unpaid. Journal lines stored
// with the document number in five digits are brought to six once, at the
// company's opening.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "documenti_fine_anno.h"
#include "collections/acconto_fattura.h"
#include "collections/incasso_fattura.h"
#include "core/archivi/procedure.h"
#include "core/base/date.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/magazzino.h"
#include "documents/blocco_trasporto.h"
#include "documents/documento_successivo.h"
#include "documents/fattura_riepilogativa.h"
#include "documents/modello_documento.h"
#include "documents/registrazione_documento.h"
#include "invoices/registra_fattura.h"
#include "invoices/tipi_fattura.h"
#include "journal/allineamento_partite.h"
#include "reports/estratto_conto.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// The same day is written as 20250314 in chiave_fattura and as QDate(2025, 3, 14) in the invoice
// builders. Changing one without the others breaks the match between an invoice and its
// settlements.
const QString DATA_FATTURA = QStringLiteral("14/03/2025");
// Put both on the customer's account and on the invoice of the invoices window. The helpers count
// on it giving a single instalment, as rata_aperta expects exactly one.
const QString CONDIZIONE = QStringLiteral("Rimessa diretta 30 gg. d.f.");

// An invoice as its settlements need it.
struct FatturaFatta {
  // codice is the account code that keys the journal and the statement, while cliente is the name
  // the documents and collections are entered with.
  QString cliente, codice;
  int32_t numero = 0;
  double totale = 0;
};

// The lines of an open item as the statement lists them: key and amount.
struct RigaPartita {
  QString chiave;
  double dare = 0, avere = 0;
  // Lets whole vectors be compared with EXPECT_EQ, order included. The amounts are compared
  // exactly, which works because the figures used here are whole numbers.
  bool operator==(const RigaPartita&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RigaPartita. Without it a failed comparison would print raw bytes.
void PrintTo(const RigaPartita& r, std::ostream* os) {
  *os << r.chiave.toStdString() << " dare " << r.dare << " avere " << r.avere;
}

// Builds invoices in five ways and settles them in four, each time for a new customer, so that the
// statement of one account shows one case and nothing else. Helpers that draw a number from the
// counters are instance methods, and the others are static.
class PartiteDocumenti : public DocumentiFineAnno {
 public:
  void SetUp() override {
    DocumentiFineAnno::SetUp();
    // Set after the base SetUp, so that nothing done there can overwrite it.
    param_lettura.scadenze_nota_credito = 0;
  }

  // A customer of its own for each case, paying with instalments.
  FatturaFatta cliente() {
    // Codes start at 00401 and are padded to five digits, the width that the open-item key needs
    // for its first part.
    ++clienti_;
    FatturaFatta f;
    f.codice = QStringLiteral("%1").arg(400 + clienti_, 5, 10, QLatin1Char('0'));
    f.cliente = QStringLiteral("Cliente %1").arg(clienti_);
    conto(f.codice, f.cliente, "c", "p");
    // The account is read back because riscrivi takes both the stored record and the changed one.
    // Only the payment condition differs between the two.
    RecPianoConti r = leggi_conto(f.codice);
    RecPianoConti nuovo = r;
    nuovo.condizione_pagamento = CONDIZIONE;
    EXPECT_EQ(riscrivi(han_pc, r, nuovo), vmx::OK);
    return f;
  }

  // A document of `tipo` for the customer: one row of 100.00 at 22 %.
  static ModelloDocumento modello(int tipo, int32_t numero, const QString& cliente) {
    ModelloDocumento m;
    m.tipo_documento = tipo;
    m.iva_codice[1] = QStringLiteral("22");
    m.iva_aliquota[1] = Valuta::da_double(22);
    m.testata.numero = numero;
    m.testata.data = DATA_FATTURA;
    m.testata.parte = cliente;
    m.testata.causale_trasporto = QStringLiteral("Vendita");
    // Brings the party data to the neutral customer before the row is set, so no discount or price
    // list of a customer enters the 100.00.
    azzera_pc_lettura(m);
    RigaDocumento v;
    v.codice = QStringLiteral("A1");
    v.quantita = 1;
    v.prezzo = 100;
    v.codiva = QStringLiteral("22");
    // EXPECT and not ASSERT, since the fatal form can be used only in functions that return void.
    EXPECT_TRUE(imposta_riga(m, 1, v));
    return m;
  }
  // The model is taken by value, so registration works on a copy. A failed ASSERT leaves only this
  // helper, which is why the callers' loop checks HasFatalFailure.
  static void emetti(ModelloDocumento m) {
    const EsitoRegistrazione e = registra_documento(m);
    ASSERT_TRUE(e.registrato) << m.tipo_documento;
  }
  // The order matters: carica_origine fills r.origine, the transport data are then taken from that
  // record, and only a request with both is registered.
  void successivo(int origine, int32_t numero_origine, int destinazione, int32_t numero) {
    RichiestaSuccessivo r;
    r.opzione_origine = origine;
    r.numero_origine = numero_origine;
    r.opzione_destinazione = destinazione;
    r.numero = numero;
    r.data = DATA_FATTURA;
    ASSERT_EQ(carica_origine(origine, numero_origine, r.origine), EsitoCaricamento::Caricato);
    carica_trasporto(r.origine.record, r.trasporto);
    ASSERT_TRUE(registra_successivo(r).registrato);
  }

  // The ways an invoice of 122.00 is made.
  FatturaFatta fattura_vendita() {
    FatturaFatta f = cliente();
    // One counter numbers the invoices and credit notes of both windows, so no two of them share a
    // number within a test.
    f.numero = ++fatture_;
    f.totale = 122;
    fatture::DatiFattura d;
    d.data_registrazione = d.data_documento = QDate(2025, 3, 14);
    d.registro = 1;
    d.numero_documento = f.numero;
    d.descrizione = QStringLiteral("Fattura vendita");
    d.parte = f.cliente;
    // The total is typed by hand here and has to agree with the row: 100 plus 22 % is 122.
    d.totale = 122;
    d.pagamento = CONDIZIONE;
    d.righe[0] = {QStringLiteral("Ricavi vendite"), 100, QStringLiteral("22"), 22};
    EXPECT_TRUE(
        fatture::registra_fattura(d, fatture::descrittore(fatture::Specie::FatturaVendita), fatture::Modo::Nuovo)
            .registrata);
    return f;
  }
  FatturaFatta fattura_emessa() {
    FatturaFatta f = cliente();
    f.numero = ++fatture_;
    f.totale = 122;
    emetti(modello(TIPO_FATTURA, f.numero, f.cliente));
    return f;
  }
  FatturaFatta differita_da_ddt() {
    FatturaFatta f = cliente();
    // The delivery note comes first, under its own counter, and carries the same date as the
    // invoice made from it. The open item must be keyed by the invoice's number, not by ddt_.
    emetti(modello(TIPO_DDT, ++ddt_, f.cliente));
    f.numero = ++fatture_;
    f.totale = 122;
    successivo(ORIGINE_DDT, ddt_, DEST_FATTURA_DIFFERITA, f.numero);
    return f;
  }
  FatturaFatta accompagnatoria_da_conferma() {
    FatturaFatta f = cliente();
    // Same path as the deferred invoice, but from an order confirmation, which has a counter of
    // its own.
    emetti(modello(TIPO_CONFERMA_ORDINE, ++conferme_, f.cliente));
    f.numero = ++fatture_;
    f.totale = 122;
    successivo(ORIGINE_CONFERMA, conferme_, DEST_FATTURA_ACCOMPAGNATORIA, f.numero);
    return f;
  }
  FatturaFatta riepilogativa() {
    FatturaFatta f = cliente();
    emetti(modello(TIPO_DDT, ++ddt_, f.cliente));
    f.numero = ++fatture_;
    f.totale = 122;
    // The request names only the customer and no delivery note; registration finds them itself.
    // The count is 1 because the customer is new and has just this one.
    RichiestaRiepilogativa r;
    r.cliente = f.cliente;
    r.numero = f.numero;
    r.data = DATA_FATTURA;
    r.slot = slot_iva_riepilogativa();
    const EsitoRiepilogativa e = registra_riepilogativa(r);
    EXPECT_TRUE(e.registrato);
    EXPECT_EQ(e.ddt, 1);
    return f;
  }

  // The ways it is settled.
  static Incasso testata_incasso(const FatturaFatta& f, double importo) {
    // The amount is given both as a number and as text, and the two must agree. The date falls
    // after the invoice but in the same year, so a settlement in another year has to replace it.
    Incasso m;
    m.data_registrazione = QStringLiteral("20/04/2025");
    m.numero_documento = QStringLiteral("7");
    m.data_documento = QStringLiteral("20/04/2025");
    m.descrizione = QStringLiteral("Incasso fattura");
    m.intestatario = f.cliente;
    m.importo = importo;
    m.importo_testo = formatta(importo, QStringLiteral("0.00"));
    m.contropartita = QStringLiteral("Cassa");
    return m;
  }
  static VoceScadenza rata_aperta(const FatturaFatta& f) {
    const std::vector<VoceScadenza> aperte = partite_aperte(TipoIncasso::Incasso, f.codice);
    EXPECT_EQ(aperte.size(), 1u) << f.cliente.toStdString();
    // An empty entry is returned when nothing is open, as front() on an empty vector is undefined.
    // The EXPECT above has already failed the test by then.
    return aperte.empty() ? VoceScadenza{} : aperte.front();
  }
  // Only for a payment that closes the invoice, because it ends by checking that no instalment is
  // left. Part payments go through acconto.
  static void incasso(const FatturaFatta& f, double importo) {
    // Read before registering, since the row needs the instalment's due date and the collection
    // removes the instalment from the open ones.
    const VoceScadenza v = rata_aperta(f);
    Incasso m = testata_incasso(f, importo);
    RigaIncasso& r = m.righe[0];
    r.numero = QString::number(f.numero);
    r.data_fattura = DATA_FATTURA;
    r.importo = importo;
    r.importo_testo = m.importo_testo;
    r.data_scadenza = data_video(data_da_chiave(v.data_scadenza));
    ASSERT_TRUE(registra_incasso(TipoIncasso::Incasso, m).registrato) << f.cliente.toStdString();
    EXPECT_FALSE(rata_aperta_rimasta(f));
  }
  static bool rata_aperta_rimasta(const FatturaFatta& f) {
    return !partite_aperte(TipoIncasso::Incasso, f.codice).empty();
  }
  static void acconto(const FatturaFatta& f, double importo) {
    Acconto a;
    a.testata = testata_incasso(f, importo);
    a.riga_scelta = riga_partita_aperta(TipoIncasso::Incasso, rata_aperta(f));
    // Fills in the residue and its due date, which the registration then reads from the same
    // Acconto. It must therefore come before it.
    ASSERT_TRUE(proponi_residuo(TipoIncasso::Incasso, a.riga_scelta, importo, a.residuo, a.scadenza));
    ASSERT_TRUE(registra_acconto(TipoIncasso::Incasso, a).registrato) << f.cliente.toStdString();
  }
  // With a total of 122 this pays 50 and then 72. The second step finds the single instalment that
  // the part payment left open.
  static void acconto_e_saldo(const FatturaFatta& f) {
    acconto(f, 50);
    incasso(f, f.totale - 50);
  }
  void nota_documenti(const FatturaFatta& f) {
    ModelloDocumento m = modello(TIPO_NOTA_CREDITO, ++fatture_, f.cliente);
    // The reference number and date tie the note to the invoice. Without a match the note would
    // stand as an item of its own and the invoice would stay open.
    m.testata.numero_riferimento = f.numero;
    m.testata.data_riferimento = DATA_FATTURA;
    emetti(m);
  }
  void nota_credito_cliente(const FatturaFatta& f) {
    fatture::DatiFattura d;
    d.data_registrazione = d.data_documento = QDate(2025, 4, 20);
    // The note is dated in April, but its reference carries the invoice's own date, because that
    // date is part of the open-item key.
    d.registro = 1;
    d.numero_documento = ++fatture_;
    d.descrizione = QStringLiteral("Nota credito");
    d.parte = f.cliente;
    d.totale = 122;
    d.rif_numero = f.numero;
    d.rif_data = QDate(2025, 3, 14);
    d.righe[0] = {QStringLiteral("Ricavi vendite"), 100, QStringLiteral("22"), 22};
    EXPECT_TRUE(fatture::registra_fattura(d, fatture::descrittore(fatture::Specie::NotaCreditoCliente),
                                          fatture::Modo::Nuovo)
                    .registrata);
  }

  // The open items of the statement of `codice`, line by line.
  static std::vector<RigaPartita> aperte(const QString& codice) {
    // Separator rows are skipped, leaving only journal lines in statement order. A missing
    // statement also gives an empty list, but it fails the test first, so it cannot pass for a
    // settled account.
    std::vector<RigaPartita> out;
    const std::optional<std::vector<RigaEstratto>> righe = estratto_conto(codice, ModoEstratto::PartiteAperte);
    EXPECT_TRUE(righe.has_value());
    if (!righe) return out;
    for (const RigaEstratto& r : *righe)
      if (!r.separatore) out.push_back({r.riga.chiave_partita, r.riga.dare, r.riga.avere});
    return out;
  }
  // The customer's lines of the statement "Storico": every line of the
  // customer falls in the item of the invoice.
  static std::string chiavi_storico(const QString& codice) {
    // Each key is kept once, in order of appearance. When all the lines fall in one item the
    // result is a single key, and a stray item shows up as a second one.
    QStringList out;
    const std::optional<std::vector<RigaEstratto>> righe = estratto_conto(codice, ModoEstratto::Storico);
    EXPECT_TRUE(righe.has_value());
    if (!righe) return {};
    for (const RigaEstratto& r : *righe)
      if (!r.separatore && !out.contains(r.riga.chiave_partita)) out << r.riga.chiave_partita;
    return out.join(QLatin1Char(' ')).toStdString();
  }
  static QString chiave_fattura(const FatturaFatta& f) {
    // Account in five characters, date in eight and number in six make 19 characters: invoice 1 of
    // account 00401 gives 0040120250314000001.
    return f.codice + QStringLiteral("20250314") + QStringLiteral("%1").arg(f.numero, 6, 10, QLatin1Char('0'));
  }

  // GoogleTest builds a new fixture object for each test, so the counters restart from zero every
  // time.
  int clienti_ = 0, fatture_ = 0, ddt_ = 0, conferme_ = 0;
};

TEST_F(PartiteDocumenti, EveryInvoiceKeepsOneOpenItemThatItsSettlementCloses) {
  using Fa = FatturaFatta (PartiteDocumenti::*)();
  using Salda = std::function<void(PartiteDocumenti&, const FatturaFatta&)>;
  const struct {
    const char* nome;
    Fa fa;
  } modi[] = {
      {"Fattura vendita", &PartiteDocumenti::fattura_vendita},
      {"fattura accompagnatoria emessa", &PartiteDocumenti::fattura_emessa},
      {"fattura differita da DDT", &PartiteDocumenti::differita_da_ddt},
      {"fattura accompagnatoria da conferma", &PartiteDocumenti::accompagnatoria_da_conferma},
      {"fattura riepilogativa", &PartiteDocumenti::riepilogativa},
  };
  // The first two settlements call static helpers and ignore the fixture. The credit notes need
  // it, because they take their number from its counter.
  const struct {
    const char* nome;
    Salda salda;
  } saldi[] = {
      {"incasso", [](PartiteDocumenti&, const FatturaFatta& f) { incasso(f, f.totale); }},
      {"acconto e saldo", [](PartiteDocumenti&, const FatturaFatta& f) { acconto_e_saldo(f); }},
      {"nota di credito emessa", [](PartiteDocumenti& t, const FatturaFatta& f) { t.nota_documenti(f); }},
      {"nota credito cliente", [](PartiteDocumenti& t, const FatturaFatta& f) { t.nota_credito_cliente(f); }},
  };
  // Keeps the 20 settled invoices, five ways by four, to check after the change of year that none
  // of them has come back.
  std::vector<FatturaFatta> saldate;
  for (const auto& modo : modi) {
    for (const auto& saldo : saldi) {
      SCOPED_TRACE(std::string(modo.nome) + " / " + saldo.nome);
      const FatturaFatta f = (this->*modo.fa)();
      // A failed ASSERT in a helper returns from the helper alone. Without this check the case
      // would go on with an invoice that was never made.
      if (HasFatalFailure()) return;
      // Open for its total under the six-digit key of the invoice.
      EXPECT_EQ(aperte(f.codice), (std::vector<RigaPartita>{{chiave_fattura(f), f.totale, 0}}));
      saldo.salda(*this, f);
      if (HasFatalFailure()) return;
      EXPECT_TRUE(aperte(f.codice).empty());
      // The history keeps the lines of a closed item, so this proves that the settlement fell
      // under the invoice's key. An empty list of open items alone would not show it.
      EXPECT_EQ(chiavi_storico(f.codice), chiave_fattura(f).toStdString());
      saldate.push_back(f);
    }
  }
  // The text after the macro is evaluated only on failure, so front() is not reached when the list
  // is empty.
  EXPECT_TRUE(msg.mostrati.empty()) << msg.mostrati.front().testo.toStdString();

  // An invoice of the documents paid in part: the statement shows one item,
  // the invoice and the part payment, for the 72.00 still due.
  const FatturaFatta parziale = fattura_emessa();
  acconto(parziale, 50);
  const std::vector<RigaPartita> aperta = aperte(parziale.codice);
  const std::vector<RigaPartita> attesa{{chiave_fattura(parziale), 122, 0}, {chiave_fattura(parziale), 0, 50}};
  EXPECT_EQ(aperta, attesa);

  // The next year carries what the statement shows open, and nothing of the
  // settled invoices.
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  scegli("2026");
  // The answer is queued before the call that asks, since the carrying requests a confirmation.
  msg.rispondi(RISPOSTA_SI);
  ASSERT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
  std::vector<RigaPartita> portate;
  for (const auto& [k, r] : righe_giornale("2026")) {
    // The settled invoices belong to other accounts, so a single line of theirs in the new journal
    // would fail here.
    EXPECT_EQ(r.codice_conto, parziale.codice);
    portate.push_back({r.chiave_partita, r.dare, r.avere});
  }
  EXPECT_EQ(portate, attesa);
  // Read again with 2026 chosen: the two lines must appear once, not once for each year.
  EXPECT_EQ(aperte(parziale.codice), attesa);
  for (const FatturaFatta& f : saldate) EXPECT_TRUE(aperte(f.codice).empty()) << f.cliente.toStdString();

  // The rest collected in the new year closes the carried item.
  Incasso m = testata_incasso(parziale, 72);
  // Replaces the April 2025 dates of testata_incasso. The incasso helper cannot be used for this
  // collection because it keeps them.
  m.data_registrazione = m.data_documento = QStringLiteral("10/01/2026");
  RigaIncasso& r = m.righe[0];
  r.numero = QString::number(parziale.numero);
  r.data_fattura = DATA_FATTURA;
  r.importo = 72;
  r.importo_testo = m.importo_testo;
  r.data_scadenza = data_video(data_da_chiave(rata_aperta(parziale).data_scadenza));
  ASSERT_TRUE(registra_incasso(TipoIncasso::Incasso, m).registrato);
  EXPECT_TRUE(aperte(parziale.codice).empty());
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// Adds the means to bring stored lines back to the five-digit form and to make the opening align
// them again. The tests compare the journal before and after.
class PartiteCinqueCifre : public PartiteDocumenti {
 public:
  // The journal lines of the invoices and credit notes of the documents as
  // they were once stored: the number in five digits in the number field,
  // the open-item key and the journal key.
  static void alla_vecchia_maniera() {
    apri_mov_contabili();
    RecMovContabili r;
    std::vector<RecMovContabili> righe;
    ASSERT_EQ(vmx::VmxBOF(han_mc, 0), vmx::OK);
    // The lines are gathered first and rewritten after the scan, since rewriting changes keys and
    // could disturb a reading in progress. The filter takes the invoices and credit notes of the
    // documents and leaves out those of the invoices window.
    while (leggi_posizione(han_mc, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK)
      if (r.iva_sospesa == 1) righe.push_back(r);
    for (const RecMovContabili& v : righe) {
      RecMovContabili n = v;
      // Drops the leading digit, so 000001 becomes 00001. There is no check on the length: the
      // lines must be in six digits when this runs, or a second call would shorten them again.
      n.numero_documento = v.numero_documento.mid(1);
      // Position 13 is the first digit of the number, after five characters of account and eight
      // of date: 0040120250314000001 becomes 004012025031400001. Keys of another length are left
      // alone.
      if (n.chiave_partita.size() == 19) n.chiave_partita.remove(13, 1);
      // Rebuilt from the shortened number, so it has 8 + 5 = 13 characters instead of 14.
      n.chiave_giornale = v.data_registrazione + n.numero_documento;
      ASSERT_EQ(riscrivi(han_mc, v, n), vmx::OK);
    }
    chiudi_mov_contabili();
  }
  static void togli_segno() {
    // The opening skips the alignment when this record exists. The ASSERT also requires it to be
    // there, so the method fails if called twice without an alignment in between.
    ASSERT_EQ(vmx::VmxDelete(han_pr, CONTATORE_ALLINEAMENTO_PARTITE), vmx::OK);
  }
  // Indexed by record key, so that the same line can be looked up in two snapshots whatever has
  // changed inside it.
  static std::map<QString, RecMovContabili> giornale() {
    std::map<QString, RecMovContabili> out;
    for (const auto& [k, r] : righe_giornale("2025")) out[k] = r;
    return out;
  }
};

TEST_F(PartiteCinqueCifre, StoredFiveDigitLinesAreBroughtToSixOnceAtTheOpeningAndTold) {
  const FatturaFatta saldata = fattura_emessa();
  const FatturaFatta acconto_solo = fattura_emessa();
  const FatturaFatta aperta = fattura_emessa();
  const FatturaFatta nota_emessa = fattura_emessa();
  nota_documenti(nota_emessa);
  const FatturaFatta nota_cliente = fattura_emessa();
  const FatturaFatta di_vendita = fattura_vendita();
  // Run after the invoices and before the settlements: what is already stored goes to five digits,
  // and what follows is written in six.
  alla_vecchia_maniera();
  // A takings line keeps its own number form.
  riga("00000900", "20250314", "00301", 10, 0, "003012025031400001", "co");
  // Settled on those forms: the collections take six digits, so before the
  // opening the statement shows the invoice and its collection apart.
  incasso(saldata, 122);
  acconto(acconto_solo, 50);
  nota_credito_cliente(nota_cliente);
  // The invoice sits under an 18-character key and its collection under one of 19, so the
  // statement cannot pair them and lists both as open.
  EXPECT_EQ(aperte(saldata.codice).size(), 2u);
  EXPECT_EQ(aperte(nota_cliente.codice).size(), 2u);
  EXPECT_TRUE(aperte(nota_emessa.codice).empty()) << "both written in five digits";

  togli_segno();
  // Taken after the mark is removed and right before the opening, so that any difference comes
  // from the alignment.
  const auto prima = giornale();
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati[0].stile, 64);
  EsitoAllineamento atteso;
  // The invoice of the invoices window is not counted: its lines do not have iva_sospesa at 1 and
  // were not shortened.
  atteso.righe = 18;  // five invoices and a credit note, three lines each
  atteso.registrazioni = 6;
  EXPECT_EQ(msg.mostrati[0].testo, testo_allineamento(atteso));
  EXPECT_EQ(contatore(CONTATORE_ALLINEAMENTO_PARTITE).valore, 1);

  const auto dopo = giornale();
  // Lines are rewritten in place, none added or removed, which is what allows the lookup by key
  // below.
  ASSERT_EQ(dopo.size(), prima.size());
  int riscritte = 0;
  for (const auto& [k, r] : dopo) {
    SCOPED_TRACE(k.toStdString());
    const RecMovContabili& v = prima.at(k);
    // The three kinds of line that must stay as they are: those of other origin, takings lines,
    // and those already in six digits. Comparing the encoded records covers every stored field.
    if (v.iva_sospesa != 1 || v.tipo_movimento == "co" || v.numero_documento.size() == 6) {
      EXPECT_EQ(codifica(r), codifica(v));
      continue;
    }
    ++riscritte;
    EXPECT_EQ(r.numero_documento, "0" + v.numero_documento);
    EXPECT_EQ(r.chiave_partita.size(), 19);
    EXPECT_EQ(r.chiave_partita, chiave_partita_sei_cifre(v.chiave_partita));
    EXPECT_EQ(r.chiave_giornale, r.data_registrazione + r.numero_documento);
    EXPECT_EQ(r.dare, v.dare);
    EXPECT_EQ(r.avere, v.avere);
    EXPECT_EQ(r.numero_registrazione, v.numero_registrazione);
  }
  // Guards the loop itself: if no line met the conditions above, its checks would pass without
  // having tested anything.
  EXPECT_EQ(riscritte, 18);
  // Once the keys agree, the settlements made before the opening close their invoices without
  // being entered again.
  for (const FatturaFatta& f : {saldata, nota_emessa, nota_cliente})
    EXPECT_TRUE(aperte(f.codice).empty()) << f.cliente.toStdString();
  EXPECT_EQ(aperte(di_vendita.codice), (std::vector<RigaPartita>{{chiave_fattura(di_vendita), 122, 0}}));
  EXPECT_EQ(aperte(acconto_solo.codice), (std::vector<RigaPartita>{{chiave_fattura(acconto_solo), 122, 0},
                                                                    {chiave_fattura(acconto_solo), 0, 50}}));
  EXPECT_EQ(aperte(aperta.codice), (std::vector<RigaPartita>{{chiave_fattura(aperta), 122, 0}}));

  // Once: the next opening reads the mark and writes nothing.
  msg.mostrati.clear();
  ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(giornale().size(), dopo.size());
  for (const auto& [k, r] : giornale()) EXPECT_EQ(codifica(r), codifica(dopo.at(k))) << k.toStdString();

  // What stays open is settled as any other invoice.
  incasso(acconto_solo, 72);
  incasso(aperta, 122);
  EXPECT_TRUE(aperte(acconto_solo.codice).empty());
  EXPECT_TRUE(aperte(aperta.codice).empty());
}

TEST_F(PartiteCinqueCifre, TheCarryingOfAYearNotOpenedSinceReadsBothFormsAndCarriesSixDigits) {
  // The year's lines turned back after its opening: the carrying meets them
  // as they were stored.
  const FatturaFatta saldata = fattura_emessa();
  const FatturaFatta acconto_solo = fattura_emessa();
  const FatturaFatta aperta = fattura_emessa();
  alla_vecchia_maniera();
  // Both settlements are written in six digits against invoices in five, and no alignment follows,
  // so the carrying has to pair the two forms on its own.
  incasso(saldata, 122);
  acconto(acconto_solo, 50);
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  scegli("2026");
  msg.rispondi(RISPOSTA_SI);
  ASSERT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
  // Grouped by account because two customers are carried here, and the order between accounts in
  // the journal does not matter.
  std::map<QString, std::vector<RigaPartita>> portate;
  for (const auto& [k, r] : righe_giornale("2026")) {
    portate[r.codice_conto].push_back({r.chiave_partita, r.dare, r.avere});
    EXPECT_EQ(r.numero_documento.size(), 6) << k.toStdString();
    // Eight characters of date and six of number; a key built on the old form would have 13.
    EXPECT_EQ(r.chiave_giornale.size(), 14) << k.toStdString();
  }
  // The collected invoice must be absent: a comparison of the raw keys would have carried both its
  // lines as open.
  EXPECT_EQ(portate.size(), 2u);
  EXPECT_EQ(portate[acconto_solo.codice], (std::vector<RigaPartita>{{chiave_fattura(acconto_solo), 122, 0},
                                                                    {chiave_fattura(acconto_solo), 0, 50}}));
  EXPECT_EQ(portate[aperta.codice], (std::vector<RigaPartita>{{chiave_fattura(aperta), 122, 0}}));
  EXPECT_EQ(aperte(acconto_solo.codice), portate[acconto_solo.codice]);
  EXPECT_TRUE(aperte(saldata.codice).empty());
}

TEST_F(PartiteCinqueCifre, AFailedReadOrWriteLeavesTheJournalAndTheMarkForTheNextOpening) {
  fattura_emessa();
  fattura_emessa();
  alla_vecchia_maniera();
  // One pass fails the reading of the journal and the other the writing, so the alignment is
  // stopped at each of its two stages.
  for (const char* operazione : {"VmxGet", "VmxPut"}) {
    SCOPED_TRACE(operazione);
    togli_segno();
    // Both invoices are in five digits at this point, and the whole journal must come back
    // identical: a partly converted one would fail the comparison.
    const auto prima = giornale();
    msg.mostrati.clear();
    vmx::guasto_simulato(QString::fromLatin1(operazione), QStringLiteral("mc"), vmx::SISTEMA, 1);
    // The company opens all the same; the failure is reported.
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    // Lifted before the checks, because giornale and the search for the mark read the archives
    // too.
    vmx::nessun_guasto();
    EXPECT_FALSE(msg.mostrati.empty());
    // Style 64 is the one used to announce a completed alignment, so it must not appear after a
    // failure.
    for (const auto& m : msg.mostrati) EXPECT_NE(m.stile, 64) << m.testo.toStdString();
    const auto dopo = giornale();
    ASSERT_EQ(dopo.size(), prima.size());
    for (const auto& [k, r] : dopo) EXPECT_EQ(codifica(r), codifica(prima.at(k))) << k.toStdString();
    RecProgressivo p;
    // The missing mark is what makes the next opening try again. Had it been written, the lines
    // would stay in five digits for good.
    EXPECT_EQ(leggi(han_pr, 0, vmx::GET_UGUALE, CONTATORE_ALLINEAMENTO_PARTITE, p), vmx::NON_TROVATO);
    // The next opening makes it.
    msg.mostrati.clear();
    ASSERT_TRUE(conferma_scelta("Prova srl", "2025", {}));
    ASSERT_EQ(msg.mostrati.size(), 1u);
    EXPECT_EQ(msg.mostrati[0].stile, 64);
    // The alignment has just succeeded, so the lines are turned back to give the next pass
    // something to convert.
    alla_vecchia_maniera();
  }
}

}  // namespace
}  // namespace tarvo::test
