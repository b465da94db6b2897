// A deferred-VAT invoice is collected once, by its own collection, which
// moves its VAT: the ordinary collection, its revision and the part payment
// refuse it while it is not collected, and its own collection refuses an
// invoice that an ordinary collection has collected.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ambiente_corrispettivi.h"
#include "collections/acconto_fattura.h"
#include "collections/incasso_fattura.h"
#include "collections/revisione_incasso.h"
#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "invoices/registra_fattura.h"
#include "takings/iva_differita.h"

namespace tarvo::test {
namespace {

const char* const TESTO_DIFFERITA =
    "La fattura n. 7 del 10/03/2012 ha l'Iva ad esigibilità differita e non è ancora incassata: il suo incasso si "
    "registra per intero con \"Registraz. incasso fattura con Iva ad esigibilità differita\", che rende esigibile "
    "la sua Iva.";

// Deferred-VAT invoice 7 of register 1 of 10/03/2012 to CLIENTE SRL,
// 1.000,00 + VAT 220,00, in two instalments of 610,00 due 10/05 and
// 10/06/2012 (its condition "60 gg. 2 rate rd").
class IncassoUnico : public ArchiviCorrispettivi {
 public:
  void SetUp() override {
    ArchiviCorrispettivi::SetUp();
    condizione_cliente("60 gg. 2 rate rd");
  }
  static void condizione_cliente(const char* condizione) {
    RecPianoConti c = leggi_conto(QStringLiteral("00102"));
    c.condizione_pagamento = QString::fromUtf8(condizione);
    metti(han_pc, QStringLiteral("00102"), c);
  }
  static void registra_differita() {
    fatture::DatiFattura d = fattura_differita();
    ASSERT_TRUE(
        fatture::registra_fattura(d, fatture::descrittore(fatture::Specie::FatturaVenditaDifferita), fatture::Modo::Nuovo)
            .registrata);
  }
  // An ordinary sales invoice to the same customer, 100,00 + VAT 22,00.
  static void registra_ordinaria(int registro, int numero) {
    fatture::DatiFattura d = fattura_differita();
    d.registro = registro;
    d.numero_documento = numero;
    d.totale = 122;
    d.righe[0] = {QStringLiteral("VENDITE AL BANCO"), 100, QStringLiteral("22"), 22};
    ASSERT_TRUE(
        fatture::registra_fattura(d, fatture::descrittore(fatture::Specie::FatturaVendita), fatture::Modo::Nuovo)
            .registrata);
  }
  // A collection through "Incasso fattura" of one row.
  static Incasso incasso_ordinario(const QString& numero, double importo, const QString& scadenza) {
    Incasso m;
    m.data_registrazione = QStringLiteral("20/03/2012");
    m.numero_documento = QStringLiteral("3");
    m.data_documento = QStringLiteral("20/03/2012");
    m.descrizione = QStringLiteral("Incasso fattura");
    m.intestatario = QStringLiteral("CLIENTE SRL");
    m.contropartita = QStringLiteral("CASSA");
    m.importo = importo;
    m.importo_testo = QString::number(importo);
    m.righe[0] = {numero, QStringLiteral("10/03/2012"), QString::number(importo), importo, scadenza, {}, 0, {}};
    return m;
  }
  static EsitoIncasso incassa(Incasso m) { return registra_incasso(TipoIncasso::Incasso, m); }
  // The deferred-VAT collection of the invoice into CASSA.
  static bool incasso_differito() {
    const auto sospese = iva_differita::da_incassare();
    EXPECT_EQ(sospese.size(), 1u);
    if (sospese.empty()) return false;
    return iva_differita::registra_incasso({QStringLiteral("20/03/2012"), QStringLiteral("Incasso fattura"),
                                            QStringLiteral("CASSA"), sospese.front().chiave})
        .registrata;
  }
  // What the customer owes by the journal and what its open instalments add
  // up to, in cents.
  static std::pair<int64_t, int64_t> dovuto_e_aperto() {
    const auto [dare, avere] = cent(QStringLiteral("00102"));
    int64_t aperto = 0;
    for (const RecScadClientiRd& r : tutti<RecScadClientiRd>(17))
      if (r.codice_cliente == QLatin1String("00102") && r.data_incasso.isEmpty()) aperto += std::llround(r.importo * 100);
    return {dare - avere, aperto};
  }
  MessaggiScriptati& scriptati() { return msg; }
  static QStringList testi(const MessaggiScriptati& m) {
    QStringList out;
    for (const auto& x : m.mostrati) out << x.testo;
    return out;
  }
};

struct CasoOrdinario {
  const char* nome;
  bool senza_rate;  // the customer has no condition: the invoice has no instalments
  // After the deferred-VAT invoice is registered: what comes before (it
  // answers a registration number for the step), then the step.
  std::function<QString()> prima;
  std::function<EsitoIncasso(const QString&)> prova;
  bool registrata;       // false: refused with TESTO_DIFFERITA
  int64_t dovuto;        // the customer's balance afterwards, in cents
  int64_t iva_vendite;   // the credit of "00012", in cents
};

void PrintTo(const CasoOrdinario& c, std::ostream* os) { *os << c.nome; }

class OrdinarioSullaDifferita : public IncassoUnico, public ::testing::WithParamInterface<CasoOrdinario> {};

// Each refusal writes nothing and names the deferred-VAT collection; the
// controls go through; after each the customer's open instalments are what
// it owes.
TEST_P(OrdinarioSullaDifferita, TheInvoiceIsCollectedOnlyInItsOwnWindow) {
  const CasoOrdinario& c = GetParam();
  if (c.senza_rate) condizione_cliente("");
  registra_differita();
  const QString numero = c.prima ? c.prima() : QString();
  if (HasFatalFailure()) return;
  const QStringList giornale = chiavi(8);
  msg.mostrati.clear();
  const EsitoIncasso e = c.prova(numero);
  if (HasFatalFailure()) return;
  EXPECT_EQ(e.registrato, c.registrata) << testi(msg).join(QStringLiteral(" | ")).toStdString();
  if (!c.registrata) {
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(TESTO_DIFFERITA));
    EXPECT_EQ(msg.mostrati.back().stile, 48);
    EXPECT_EQ(chiavi(8), giornale);
  }
  const auto [dovuto, aperto] = dovuto_e_aperto();
  EXPECT_EQ(dovuto, c.dovuto);
  if (!c.senza_rate) {
    EXPECT_EQ(aperto, dovuto);
  }
  EXPECT_EQ(cent(QStringLiteral("00012")).second, c.iva_vendite);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, OrdinarioSullaDifferita,
    ::testing::Values(
        CasoOrdinario{"IncassoDiUnaRata", false, nullptr,
                      [](const QString&) {
                        return IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 610, "10/05/2012"));
                      },
                      false, 122000, 0},
        CasoOrdinario{"AccontoSuUnaRata", false, nullptr,
                      [](const QString&) {
                        Acconto a;
                        a.testata = IncassoUnico::incasso_ordinario({}, 100, {});
                        a.testata.righe = {};
                        const auto aperte = partite_aperte(TipoIncasso::Incasso, QStringLiteral("00102"));
                        EXPECT_EQ(aperte.size(), 2u);
                        a.riga_scelta = riga_partita_aperta(TipoIncasso::Incasso, aperte.at(0));
                        EXPECT_TRUE(proponi_residuo(TipoIncasso::Incasso, a.riga_scelta, 100, a.residuo, a.scadenza));
                        return registra_acconto(TipoIncasso::Incasso, a);
                      },
                      false, 122000, 0},
        CasoOrdinario{"IncassoSenzaRate", true, nullptr,
                      [](const QString&) {
                        return IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 1220, {}));
                      },
                      false, 122000, 0},
        // Invoice 8 and the collection of its first instalment, revised
        // with a row of invoice 7 added.
        CasoOrdinario{"RevisioneConUnaRigaAggiunta", false,
                      [] {
                        IncassoUnico::registra_ordinaria(1, 8);
                        const EsitoIncasso e =
                            IncassoUnico::incassa(IncassoUnico::incasso_ordinario("8", 61, "10/05/2012"));
                        EXPECT_TRUE(e.registrato);
                        return e.numero;
                      },
                      [](const QString& numero) {
                        IncassoRegistrato vecchio;
                        EXPECT_TRUE(carica_incasso(TipoIncasso::Incasso, numero, vecchio));
                        Incasso m = vecchio.campi;
                        m.righe[1] = {QStringLiteral("7"), QStringLiteral("10/03/2012"), QStringLiteral("610"), 610,
                                      QStringLiteral("10/05/2012"), {}, 0, {}};
                        m.importo = 671;
                        m.importo_testo = QStringLiteral("671");
                        return revisiona_incasso(TipoIncasso::Incasso, vecchio, m);
                      },
                      false, 128100, 2200},
        // Controls: invoice 7 of register 2, of the same date and ordinary,
        // is collected as any; the deferred-VAT collection moves the VAT and
        // settles the instalments.
        CasoOrdinario{"AltroRegistroStessoNumero", false,
                      [] {
                        IncassoUnico::condizione_cliente("30 gg. rd");
                        IncassoUnico::registra_ordinaria(2, 7);
                        return QString();
                      },
                      [](const QString&) {
                        return IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 122, "10/04/2012"));
                      },
                      true, 122000, 2200},
        CasoOrdinario{"IncassoConIvaDifferita", false, nullptr,
                      [](const QString&) {
                        EsitoIncasso e;
                        e.registrato = IncassoUnico::incasso_differito();
                        return e;
                      },
                      true, 0, 22000}),
    [](const ::testing::TestParamInfo<CasoOrdinario>& i) { return std::string(i.param.nome); });

struct CasoDifferito {
  const char* nome;
  std::function<void(IncassoUnico&)> prima;  // the sequence before the deferred-VAT collection
  bool registrata;
};

void PrintTo(const CasoDifferito& c, std::ostream* os) { *os << c.nome; }

class DifferitaGiaIncassata : public IncassoUnico, public ::testing::WithParamInterface<CasoDifferito> {};

// An ordinary collection typed with the invoice's number before the invoice
// was registered (nothing to refuse it then) collects it: the deferred-VAT
// collection refuses it, naming that registration, until it is deleted. An
// ordinary invoice of another register with the same number and date,
// collected, does not stop it.
TEST_P(DifferitaGiaIncassata, TheDeferredCollectionRefusesAnInvoiceCollectedOtherwise) {
  const CasoDifferito& c = GetParam();
  c.prima(*this);
  if (HasFatalFailure()) return;
  const QStringList giornale = chiavi(8);
  msg.mostrati.clear();
  EXPECT_EQ(incasso_differito(), c.registrata) << testi(msg).join(QStringLiteral(" | ")).toStdString();
  if (!c.registrata) {
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo,
              QString::fromUtf8("La fattura n. 7 del 10/03/2012 risulta già incassata, in tutto o in parte, con la "
                                "registrazione n. 1, che non ne ha reso esigibile l'Iva: per registrarne qui "
                                "l'incasso eliminare prima quella registrazione."));
    EXPECT_EQ(chiavi(8), giornale);
    EXPECT_EQ(iva_differita::da_incassare().size(), 1u);
    EXPECT_EQ(cent(QStringLiteral("00012")).second, 0);
    return;
  }
  EXPECT_EQ(cent(QStringLiteral("00025")), dc(22000, 22000));
  const auto [dovuto, aperto] = dovuto_e_aperto();
  EXPECT_EQ(dovuto, aperto);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DifferitaGiaIncassata,
    ::testing::Values(
        CasoDifferito{"IncassoOrdinarioPrimaDellaFattura",
                      [](IncassoUnico&) {
                        EXPECT_TRUE(
                            IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 1220, {})).registrato);
                        IncassoUnico::registra_differita();
                      },
                      false},
        CasoDifferito{"QuellIncassoEliminato",
                      [](IncassoUnico& f) {
                        const EsitoIncasso e = IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 1220, {}));
                        ASSERT_TRUE(e.registrato);
                        IncassoUnico::registra_differita();
                        IncassoRegistrato vecchio;
                        ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, e.numero, vecchio));
                        f.scriptati().rispondi(RISPOSTA_SI);
                        ASSERT_TRUE(elimina_incasso(TipoIncasso::Incasso, vecchio));
                      },
                      true},
        CasoDifferito{"OrdinariaDiAltroRegistroIncassata",
                      [](IncassoUnico&) {
                        IncassoUnico::condizione_cliente("30 gg. rd");
                        IncassoUnico::registra_ordinaria(2, 7);
                        IncassoUnico::condizione_cliente("60 gg. 2 rate rd");
                        IncassoUnico::registra_differita();
                        EXPECT_TRUE(
                            IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 122, "10/04/2012")).registrato);
                      },
                      true}),
    [](const ::testing::TestParamInfo<CasoDifferito>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
