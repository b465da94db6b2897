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
#include "collections/scrittura_incasso.h"
#include "core/base/interazione.h"
#include "core/record/scadenze.h"
#include "duedates/scadenzari.h"
#include "invoices/registra_fattura.h"
#include "journal/annullamento.h"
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
  // The deferred-VAT collection of the invoice into CASSA; its number, or
  // empty when it was not registered.
  static QString incasso_differito_numero() {
    const auto sospese = iva_differita::da_incassare();
    EXPECT_EQ(sospese.size(), 1u);
    if (sospese.empty()) return {};
    return iva_differita::registra_incasso({QStringLiteral("20/03/2012"), QStringLiteral("Incasso fattura"),
                                            QStringLiteral("CASSA"), sospese.front().chiave})
        .numero_registrazione;
  }
  static bool incasso_differito() { return !incasso_differito_numero().isEmpty(); }
  // The ordinary collection `m` as one stored before the registrations kept
  // what they did: its lines and rows, the ledger untouched, no record on its
  // first line. Its number.
  static QString incasso_senza_record(Incasso m) {
    const PosizioniIncasso p = posizioni_incasso(TipoIncasso::Incasso);
    QString parte, contro;
    EsitoIncasso e;
    EXPECT_TRUE(conti_incasso(TipoIncasso::Incasso, m, p, parte, contro, e));
    const QString numero = registra_con_scadenze(TipoIncasso::Incasso, m, parte, contro, p, {},
                                                 [](const QString&, QString&) { return vmx::OK; });
    EXPECT_FALSE(numero.isEmpty());
    const QStringList k = chiavi(8);
    const auto righe = tutti<RecMovContabili>(8);
    for (int i = 0; i < k.size(); ++i) {
      if (righe[i].numero_registrazione != numero) continue;
      RecMovContabili prima = righe[i];
      EXPECT_TRUE(prima.condizione_pagamento.startsWith(QLatin1String("rate:")));
      prima.condizione_pagamento.clear();
      apri_mov_contabili();
      metti(han_mc, k[i], prima);
      chiudi_mov_contabili();
      break;
    }
    return numero;
  }
  // What the customer owes by the journal and what its open instalments add
  // up to, in cents.
  static std::pair<int64_t, int64_t> dovuto_e_aperto() {
    const auto [dare, avere] = cent(QStringLiteral("00102"));
    int64_t aperto = 0;
    for (const RecScadClientiRd& r : rate())
      if (r.codice_cliente == QLatin1String("00102") && r.data_incasso.isEmpty()) aperto += std::llround(r.importo * 100);
    return {dare - avere, aperto};
  }
  // The cancellation of registration `numero` from the journal review,
  // answered Yes, with the year's state archive open as while a company is
  // in use.
  bool annulla(const QString& numero) {
    const RecStatoEsercizio stato;
    const FormatoArchivio& f = stato.formato();
    EXPECT_EQ(vmx::VmxCreate(nome_archivio(2), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi), vmx::OK);
    apri(2, han_ct);
    msg.rispondi(RISPOSTA_SI);
    return annulla_registrazione(numero);
  }
  // The customers' instalments of direct remittance.
  static std::vector<RecScadClientiRd> rate() { return tutti<RecScadClientiRd>(17); }
  static QStringList chiavi_rate() { return chiavi(17); }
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
// was registered, stored before such a row was refused, collects it: the deferred-VAT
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
                        // Refused now (the invoice is in neither the journal
                        // nor the ledger); stored before, it went through.
                        EXPECT_FALSE(
                            IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 1220, {})).registrato);
                        EXPECT_FALSE(
                            IncassoUnico::incasso_senza_record(IncassoUnico::incasso_ordinario("7", 1220, {}))
                                .isEmpty());
                        IncassoUnico::registra_differita();
                      },
                      false},
        CasoDifferito{"QuellIncassoEliminato",
                      [](IncassoUnico& f) {
                        const QString numero =
                            IncassoUnico::incasso_senza_record(IncassoUnico::incasso_ordinario("7", 1220, {}));
                        ASSERT_FALSE(numero.isEmpty());
                        IncassoUnico::registra_differita();
                        IncassoRegistrato vecchio;
                        ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, numero, vecchio));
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

struct CasoAnnullo {
  const char* nome;
  bool senza_rate;  // the customer has no condition: the invoice has no instalments
  // After the invoice and its deferred-VAT collection `numero` (20/03/2012).
  std::function<void(IncassoUnico&, const QString& numero)> poi;
  int64_t dovuto;          // the customer's balance afterwards, in cents
  const char* messaggio;   // the last message shown; empty: not looked at
  int64_t aperto = -1;     // its open instalments, when told they part from it; -1: as it owes
};

void PrintTo(const CasoAnnullo& c, std::ostream* os) { *os << c.nome; }

class DopoLIncassoDifferito : public IncassoUnico, public ::testing::WithParamInterface<CasoAnnullo> {};

const char* const TESTO_INCASSATA_2012 =
    "La fattura n. 7 del 10/03/2012 ha l'Iva ad esigibilità differita ed è già stata incassata nell'anno 2012 con "
    "\"Registraz. incasso fattura con Iva ad esigibilità differita\": non si può incassare di nuovo.";

// What the deferred-VAT collection settled is given back by its
// cancellation and by nothing else: after each sequence the customer's open
// instalments are what it owes.
TEST_P(DopoLIncassoDifferito, OnlyItsCancellationGivesBackWhatItSettled) {
  const CasoAnnullo& c = GetParam();
  if (c.senza_rate) condizione_cliente("");
  registra_differita();
  const QString numero = incasso_differito_numero();
  ASSERT_FALSE(numero.isEmpty());
  msg.mostrati.clear();
  c.poi(*this, numero);
  if (HasFatalFailure()) return;
  const auto [dovuto, aperto] = dovuto_e_aperto();
  EXPECT_EQ(dovuto, c.dovuto);
  if (!c.senza_rate) {
    EXPECT_EQ(aperto, c.aperto < 0 ? dovuto : c.aperto);
  }
  if (*c.messaggio) {
    ASSERT_FALSE(msg.mostrati.empty());
    EXPECT_EQ(msg.mostrati.back().testo, QString::fromUtf8(c.messaggio));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DopoLIncassoDifferito,
    ::testing::Values(
        // Cancelled from the journal review: both instalments open again.
        CasoAnnullo{"AnnullatoDallaRevisione", false,
                    [](IncassoUnico& f, const QString& numero) {
                      ASSERT_TRUE(f.annulla(numero));
                      EXPECT_EQ(f.scriptati().mostrati.front().testo,
                                QString::fromUtf8("Si vuole annullare la registrazione dell'incasso fattura con Iva "
                                                  "ad esigibilità differita?"));
                      for (const RecScadClientiRd& r : IncassoUnico::rate())
                        EXPECT_EQ(r.registrazioni, QString());
                      EXPECT_EQ(iva_differita::da_incassare().size(), 1u);
                    },
                    122000, ""},
        // One of its instalments deleted by hand since: the other opens
        // again, and the user is told (the ledger then owes 610,00 less).
        CasoAnnullo{"RataEliminataPoiAnnullato", false,
                    [](IncassoUnico& f, const QString& numero) {
                      const QStringList k = IncassoUnico::chiavi_rate();
                      ASSERT_EQ(k.size(), 2);
                      ASSERT_TRUE(elimina_scadenza(Scadenzario::ClientiRd, k[1]));
                      ASSERT_TRUE(f.annulla(numero));
                      ASSERT_FALSE(f.scriptati().mostrati.empty());
                      EXPECT_EQ(f.scriptati().mostrati.back().testo,
                                QString::fromUtf8("Le rate della fattura n. 7 del 10/03/2012 saldate dalla "
                                                  "registrazione n. %1 sono state modificate o eliminate nello "
                                                  "scadenzario: lo scadenzario non viene aggiornato per esse. "
                                                  "Correggere le rate della fattura nello scadenzario.")
                                    .arg(numero));
                      const auto dopo = IncassoUnico::rate();
                      ASSERT_EQ(dopo.size(), 1u);
                      EXPECT_EQ(dopo[0].data_incasso, QString());
                    },
                    122000, "", 61000},
        // An ordinary collection of the invoice on the same day, stored
        // before the registrations kept what they did (it settled nothing),
        // deleted: it gives back nothing.
        CasoAnnullo{"IncassoDiPrimaEliminato", false,
                    [](IncassoUnico& f, const QString&) {
                      const QString numero =
                          IncassoUnico::incasso_senza_record(IncassoUnico::incasso_ordinario("7", 610, "10/05/2012"));
                      IncassoRegistrato vecchio;
                      ASSERT_TRUE(carica_incasso(TipoIncasso::Incasso, numero, vecchio));
                      ASSERT_FALSE(vecchio.rate.has_value());
                      f.scriptati().rispondi(RISPOSTA_SI);
                      ASSERT_TRUE(elimina_incasso(TipoIncasso::Incasso, vecchio));
                    },
                    0, ""},
        // An ordinary collection of it afterwards is refused: of an
        // instalment, settled; of an invoice without instalments, collected.
        CasoAnnullo{"IncassoOrdinarioDiUnaRata", false,
                    [](IncassoUnico&, const QString&) {
                      EXPECT_FALSE(
                          IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 610, "10/05/2012")).registrato);
                    },
                    0, ""},
        CasoAnnullo{"IncassoOrdinarioSenzaRate", true,
                    [](IncassoUnico&, const QString&) {
                      EXPECT_FALSE(IncassoUnico::incassa(IncassoUnico::incasso_ordinario("7", 1220, {})).registrato);
                    },
                    0, TESTO_INCASSATA_2012},
        // Control: the deferred-VAT collection alone.
        CasoAnnullo{"SoloLIncasso", false, [](IncassoUnico&, const QString&) {}, 0, ""}),
    [](const ::testing::TestParamInfo<CasoAnnullo>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
