// A collection or payment registered in the old year for an instalment the
// transfer of open items has already carried into the new year: the new
// year's copy stays open, and the registration says so, naming it.
#include <cmath>
#include <functional>

#include "ambiente_fine_anno.h"
#include "collections/acconto_fattura.h"
#include "collections/incasso_fattura.h"
#include "collections/revisione_incasso.h"
#include "core/base/interazione.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "journal/annullamento.h"
#include "core/servizi/scadenze.h"
#include "invoices/registra_fattura.h"
#include "takings/iva_differita.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"

namespace tarvo::test {
namespace {

// In 2025: customer Cliente Uno owes invoice 7 of register 1 and
// deferred-VAT invoice 9, supplier Fornitore Tre is owed its invoice 7, all
// of 10/03/2025, each one instalment of 122,00 due 31/01/2026. 2026 is
// opened, its transfer of open items made when the case asks, and 2025
// chosen again.
class AnnoTrasferito : public FineAnno {
 public:
  void prepara(bool trasferite, const std::function<void(AnnoTrasferito&)>& prima_di_aprire = {}) {
    conto("00200", "Cliente Uno", "c", "p", 0, 244, 0);
    conto("00202", "Fornitore Tre", "f", "p", 0, 0, 122, "00002", "00006");
    conto("00210", "Cassa", "s", "p");
    rata(Scadenzario::ClientiRd, "00000001", "100007");
    rata(Scadenzario::ClientiRd, "00000002", "100009");
    rata(Scadenzario::Fornitori, "00000001", "000007");
    imposta_contatore("scaclird", 2);
    imposta_contatore("scafornrd", 1);
    apri_iva_sospesa();
    RecIvaSospesa s;
    s.registro = "1";
    s.numero_fattura = "00009";
    s.data_fattura = "20250310";
    s.chiave_fattura = "10000920250310";
    s.codice_cliente = "00200";
    s.imponibile = 100;
    s.imposta = 22;
    s.totale = 122;
    ASSERT_EQ(scrivi(han_is, "00000001", s, vmx::PUT_AGGIUNGI), vmx::OK);
    chiudi_iva_sospesa();
    if (prima_di_aprire) prima_di_aprire(*this);
    if (HasFatalFailure()) return;
    ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
    if (trasferite) {
      scegli("2026");
      msg.rispondi(RISPOSTA_SI);
      ASSERT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
    }
    scegli("2025");
  }
  static void rata(Scadenzario s, const QString& chiave, const QString& numero) {
    if (s == Scadenzario::ClientiRd) {
      RecScadClientiRd r;
      r.numero_fattura = numero;
      r.data_fattura = "20250310";
      r.codice_cliente = "00200";
      r.importo = 122;
      r.data_scadenza = "20260131";
      aggiorna_chiave_scadenza(r);
      apri_scad_clienti_rd();
      ASSERT_EQ(scrivi(han_sd, chiave, r, vmx::PUT_AGGIUNGI), vmx::OK);
      chiudi_scad_clienti_rd();
    } else {
      RecScadFornitori r;
      r.numero_fattura = numero;
      r.data_fattura = "20250310";
      r.codice_fornitore = "00202";
      r.importo = 122;
      r.data_scadenza = "20260131";
      r.tipo_pagamento = "rd";
      aggiorna_chiave_scadenza(r);
      apri_scad_fornitori();
      ASSERT_EQ(scrivi(han_sf, chiave, r, vmx::PUT_AGGIUNGI), vmx::OK);
      chiudi_scad_fornitori();
    }
  }
  // The collection (payment) of 20/12/2025 of invoice `numero` for `importo`.
  static Incasso incasso(TipoIncasso t, const QString& numero, double importo, const QString& data = "20/12/2025") {
    Incasso m;
    m.data_registrazione = data;
    m.numero_documento = "4";
    m.data_documento = data;
    m.descrizione = "Incasso";
    m.intestatario = t == TipoIncasso::Incasso ? "Cliente Uno" : "Fornitore Tre";
    m.contropartita = "Cassa";
    m.importo = importo;
    m.importo_testo = QString::number(importo);
    m.righe[0] = {numero, "10/03/2025", QString::number(importo), importo, "31/01/2026", {}, 0, {}};
    return m;
  }
  static EsitoIncasso salda(TipoIncasso t, const QString& numero, const QString& data = "20/12/2025") {
    Incasso m = incasso(t, numero, 122, data);
    return registra_incasso(t, m);
  }
  // A part payment of 22,00 of the instalment of invoice 7.
  static EsitoIncasso acconto(TipoIncasso t) {
    Acconto a;
    a.testata = incasso(t, {}, 22);
    a.testata.righe = {};
    const QString parte = t == TipoIncasso::Incasso ? "00200" : "00202";
    for (const VoceScadenza& v : partite_aperte(t, parte))
      if (v.numero_fattura.endsWith("7")) a.riga_scelta = riga_partita_aperta(t, v);
    EXPECT_TRUE(proponi_residuo(t, a.riga_scelta, 22, a.residuo, a.scadenza));
    return registra_acconto(t, a);
  }
  // The deferred-VAT collection of invoice 9 on `data`; its number, empty
  // when refused.
  static QString incasso_differito(const QString& data) {
    const auto sospese = iva_differita::da_incassare();
    if (sospese.size() != 1) return {};
    return iva_differita::registra_incasso({data, "Incasso", "Cassa", sospese[0].chiave}).numero_registrazione;
  }
  // The deferred-VAT collection of invoice 9 in 2025, then 2026 chosen.
  void differita_2025_poi_2026() {
    ASSERT_FALSE(incasso_differito("20/12/2025").isEmpty());
    scegli("2026");
  }
  // The collection in 2026 of the copy of invoice `numero`.
  static bool salda_2026(const QString& numero) {
    return salda(TipoIncasso::Incasso, numero, "15/01/2026").registrato;
  }
  // The customer of deferred-VAT invoice 9: another one hides it from the
  // ordinary collection, as one stored before it was refused.
  static void cliente_differita(const QString& codice) {
    apri_iva_sospesa();
    RecIvaSospesa s;
    ASSERT_EQ(leggi(han_is, 0, vmx::GET_UGUALE, "00000001", s), vmx::OK);
    s.codice_cliente = codice;
    ASSERT_EQ(scrivi(han_is, "00000001", s, vmx::PUT_SOSTITUISCI), vmx::OK);
    chiudi_iva_sospesa();
  }
  MessaggiScriptati& scriptati() { return msg; }
  QString registrazione;  // a number a case keeps for its message
  void scegli_anno(const QString& anno) { scegli(anno); }
  // Another invoice of `importo` on the customer's account.
  static void addebita_cliente(double importo) {
    RecPianoConti p = leggi_conto("00200");
    p.progressivo_dare += importo;
    aggiorna_saldo_finale(p);
    ASSERT_EQ(scrivi(han_pc, "00200", p, vmx::PUT_SOSTITUISCI), vmx::OK);
  }

  // The open instalments of the party in year `anno` and its balance there,
  // in cents.
  static std::pair<int64_t, int64_t> aperto_e_dovuto(const QString& anno, TipoIncasso t) {
    const bool clienti = t == TipoIncasso::Incasso;
    const QString codice = clienti ? "00200" : "00202";
    int64_t aperto = 0;
    vmx::Handle h = 0;
    EXPECT_EQ(vmx::VmxOpen(nome_archivio_anno(clienti ? "sd" : "sf", anno), 0, 3, h, QString()), vmx::OK);
    vmx::VmxBOF(h, 0);
    if (clienti) {
      RecScadClientiRd r;
      while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK)
        if (r.codice_cliente == codice && r.data_incasso.isEmpty()) aperto += std::llround(r.importo * 100);
    } else {
      RecScadFornitori r;
      while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) == vmx::OK)
        if (r.codice_fornitore == codice && r.data_pagamento.isEmpty()) aperto += std::llround(r.importo * 100);
    }
    vmx::VmxClose(h);
    const RecPianoConti p = leggi_conto(codice);
    const int64_t saldo = std::llround((p.progressivo_dare - p.progressivo_avere) * 100);
    return {aperto, clienti ? saldo : -saldo};
  }
};

struct CasoAnnoTrasferito {
  const char* nome;
  TipoIncasso tipo;
  bool trasferite;                                // the transfer of open items into 2026 made
  std::function<bool(AnnoTrasferito&)> registra;  // answers whether it registered
  const char* riga;                               // the instalment named; empty: nothing said
  int64_t aperto_2026;                            // the party's open instalments in 2026 afterwards, in cents
};

void PrintTo(const CasoAnnoTrasferito& c, std::ostream* os) { *os << c.nome; }

class IncassoAnnoTrasferito : public AnnoTrasferito, public ::testing::WithParamInterface<CasoAnnoTrasferito> {};

// After each registration in 2025 the party's open instalments there are
// what it owes; the copy in 2026 is left as it was and named, and a
// registration with nothing carried, or made in 2026 itself, says nothing.
TEST_P(IncassoAnnoTrasferito, TheCollectionTellsWhatStaysOpenInTheNewYear) {
  const CasoAnnoTrasferito& c = GetParam();
  prepara(c.trasferite);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(c.registra(*this));
  QStringList testi;
  for (const auto& m : msg.mostrati) testi << m.testo;
  const QString avviso =
      QString::fromUtf8("Il trasferimento delle partite aperte all'anno 2026 è già stato effettuato: nello "
                        "scadenzario del 2026 restano aperte queste rate, che la registrazione ha saldato o ridotto "
                        "nel 2025:\n%1\nNell'anno 2026 eliminare con \"Variazione scadenzario\" le rate saldate e "
                        "portare al residuo quelle ridotte, perché non siano %2 due volte.")
          .arg(QString::fromUtf8(c.riga), c.tipo == TipoIncasso::Incasso ? "incassate" : "pagate");
  if (*c.riga) {
    ASSERT_EQ(testi.size(), 1) << testi.join(" | ").toStdString();
    EXPECT_EQ(testi[0], avviso);
    EXPECT_EQ(msg.mostrati[0].stile, 48);
  } else {
    EXPECT_TRUE(testi.isEmpty()) << testi.join(" | ").toStdString();
  }
  if (anno_lavoro == "2025") {
    const auto [aperto, dovuto] = aperto_e_dovuto("2025", c.tipo);
    EXPECT_EQ(aperto, dovuto);
  }
  EXPECT_EQ(aperto_e_dovuto("2026", c.tipo).first, c.aperto_2026);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, IncassoAnnoTrasferito,
    ::testing::Values(
        CasoAnnoTrasferito{"Incasso", TipoIncasso::Incasso, true,
                           [](AnnoTrasferito&) { return AnnoTrasferito::salda(TipoIncasso::Incasso, "7").registrato; },
                           "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 saldata "
                           "il 20/12/2025",
                           24400},
        CasoAnnoTrasferito{"Pagamento", TipoIncasso::Pagamento, true,
                           [](AnnoTrasferito&) {
                             return AnnoTrasferito::salda(TipoIncasso::Pagamento, "7").registrato;
                           },
                           "- Fornitore Tre, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 "
                           "saldata il 20/12/2025",
                           12200},
        CasoAnnoTrasferito{"AccontoCliente", TipoIncasso::Incasso, true,
                           [](AnnoTrasferito&) { return AnnoTrasferito::acconto(TipoIncasso::Incasso).registrato; },
                           "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 ridotta "
                           "a 100,00 con scadenza 31/01/2026",
                           24400},
        CasoAnnoTrasferito{"AccontoFornitore", TipoIncasso::Pagamento, true,
                           [](AnnoTrasferito&) { return AnnoTrasferito::acconto(TipoIncasso::Pagamento).registrato; },
                           "- Fornitore Tre, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 "
                           "ridotta a 100,00 con scadenza 31/01/2026",
                           12200},
        CasoAnnoTrasferito{"IncassoIvaDifferita", TipoIncasso::Incasso, true,
                           [](AnnoTrasferito&) {
                             const auto sospese = iva_differita::da_incassare();
                             return sospese.size() == 1 &&
                                    iva_differita::registra_incasso({"20/12/2025", "Incasso", "Cassa", sospese[0].chiave})
                                        .registrata;
                           },
                           "- Cliente Uno, fattura n. 9 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 saldata "
                           "il 20/12/2025",
                           24400},
        // A collection of an instalment made after the transfer (nothing
        // carried, nothing said), revised to settle invoice 7 as well.
        CasoAnnoTrasferito{"Revisione", TipoIncasso::Incasso, true,
                           [](AnnoTrasferito& f) {
                             AnnoTrasferito::rata(Scadenzario::ClientiRd, "00000003", "100008");
                             AnnoTrasferito::addebita_cliente(122);
                             const EsitoIncasso e = AnnoTrasferito::salda(TipoIncasso::Incasso, "8");
                             if (!e.registrato || !f.scriptati().mostrati.empty()) return false;
                             IncassoRegistrato vecchio;
                             if (!carica_incasso(TipoIncasso::Incasso, e.numero, vecchio)) return false;
                             Incasso m = vecchio.campi;
                             m.righe[1] = {"7", "10/03/2025", "122", 122, "31/01/2026", {}, 0, {}};
                             m.importo = 244;
                             m.importo_testo = "244";
                             return revisiona_incasso(TipoIncasso::Incasso, vecchio, m).registrato;
                           },
                           "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 saldata "
                           "il 20/12/2025",
                           24400},
        // Controls: 2026 opened but its transfer not made; the same
        // collection registered in 2026, which settles the copy there.
        CasoAnnoTrasferito{"PrimaDelTrasferimento", TipoIncasso::Incasso, false,
                           [](AnnoTrasferito&) { return AnnoTrasferito::salda(TipoIncasso::Incasso, "7").registrato; },
                           "", 0},
        CasoAnnoTrasferito{"NelNuovoAnno", TipoIncasso::Incasso, true,
                           [](AnnoTrasferito& f) {
                             f.scegli_anno("2026");
                             return AnnoTrasferito::salda(TipoIncasso::Incasso, "7", "15/01/2026").registrato;
                           },
                           "", 12200},
        CasoAnnoTrasferito{"PagamentoNelNuovoAnno", TipoIncasso::Pagamento, true,
                           [](AnnoTrasferito& f) {
                             f.scegli_anno("2026");
                             return AnnoTrasferito::salda(TipoIncasso::Pagamento, "7", "15/01/2026").registrato;
                           },
                           "", 0}),
    [](const ::testing::TestParamInfo<CasoAnnoTrasferito>& i) { return std::string(i.param.nome); });

// Two-year sequences: a step of 2025 after the transfer into 2026 that
// opens again, raises or moves instalments, and one of 2026 on a copy 2025
// settled since. Each names what to do in the other year, beside its
// control that says nothing.
class DueAnni : public AnnoTrasferito {
 public:
  static QString parte(TipoIncasso t) { return t == TipoIncasso::Incasso ? "00200" : "00202"; }
  // The last registration of a collection, payment or invoice.
  QString numero;
  void registra(const EsitoIncasso& e) {
    EXPECT_TRUE(e.registrato);
    numero = e.numero;
  }
  bool elimina(TipoIncasso t) {
    IncassoRegistrato vecchio;
    if (!carica_incasso(t, numero, vecchio)) return false;
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    return elimina_incasso(t, vecchio);
  }
  // In 2026: the copy of invoice 7 deleted, as the notice told.
  void elimina_copia(TipoIncasso t) {
    scegli("2026");
    const Scadenzario s = t == TipoIncasso::Incasso ? Scadenzario::ClientiRd : Scadenzario::Fornitori;
    const std::vector<VoceScadenza> aperte = partite_aperte(t, parte(t));
    registro_scadenze(s).apri();
    for (const VoceScadenza& v : aperte) {
      if (!v.numero_fattura.endsWith("7")) continue;
      EXPECT_EQ(vmx::VmxDelete(*registro_scadenze(s).handle, v.chiave), vmx::OK);
    }
    registro_scadenze(s).chiudi();
    scegli("2025");
  }
  // Purchase invoice 8 of Fornitore Tre of 14/03/2025: 100,00 at 22 %,
  // due 30 days after.
  void fattura_acquisto() {
    conto("00203", "Fornitore Quattro", "f", "p", 0, 0, 0, "00002", "00006");
    RecPianoConti quattro = leggi_conto("00203");
    quattro.condizione_pagamento = "Rimessa diretta 30 gg. d.f.";
    ASSERT_EQ(scrivi(han_pc, "00203", quattro, vmx::PUT_SOSTITUISCI), vmx::OK);
    conto("00302", "Merci c/acquisti", "s", "e", 0, 0, 0, "00004", "00010");
    fatture::DatiFattura d;
    d.data_registrazione = d.data_documento = QDate(2025, 3, 14);
    d.registro = 1;
    d.numero_documento = 8;
    d.protocollo = 1;
    d.descrizione = "Fattura acquisto";
    d.parte = "Fornitore Tre";
    d.pagamento = "Rimessa diretta 30 gg. d.f.";
    d.totale = 122;
    d.righe[0] = {"Merci c/acquisti", 100, "22", 22};
    const fatture::Esito e =
        fatture::registra_fattura(d, fatture::descrittore(fatture::Specie::FatturaAcquisto), fatture::Modo::Nuovo);
    ASSERT_TRUE(e.registrata);
    numero = e.numero_registrazione;
  }
  // The invoice written again for `fornitore`, its due dates with it.
  bool rivedi_fattura(const QString& fornitore) {
    fatture::FatturaRegistrata f;
    if (!fatture::carica_fattura(numero, f)) return false;
    fatture::DatiFattura d = f.dati;
    d.parte = fornitore;
    d.scadenzario = true;
    msg.mostrati.clear();
    return fatture::registra_fattura(d, *f.k, fatture::Modo::Revisione, &f).registrata;
  }
  // The collection revised to settle invoice 8 in place of invoice 7.
  bool rivedi_su_8() {
    IncassoRegistrato vecchio;
    if (!carica_incasso(TipoIncasso::Incasso, numero, vecchio)) return false;
    Incasso m = vecchio.campi;
    m.righe[0].numero = "8";
    msg.mostrati.clear();
    return revisiona_incasso(TipoIncasso::Incasso, vecchio, m).registrato;
  }
  bool elimina_fattura() {
    fatture::FatturaRegistrata f;
    if (!fatture::carica_fattura(numero, f)) return false;
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    return fatture::elimina_fattura(f);
  }
};

// The notices, by the letter of a case's expectations: 'd' copies still
// open there of what 2025 settled, reduced or deleted; 'r' what 2025
// opened again or made and 2026 lacks; 'p' copies 2026 collects or pays
// that 2025 settled; '2' copies 2026 settled of what 2025 settles or reduces.
QString avviso(char tipo, const char* righe, TipoIncasso t) {
  const bool clienti = t == TipoIncasso::Incasso;
  if (tipo == '2')
    return QString::fromUtf8("Il trasferimento delle partite aperte all'anno 2026 è già stato effettuato: queste "
                             "rate, che la registrazione ha saldato o ridotto nel 2025, sono già state saldate nello "
                             "scadenzario del 2026:\n%1\nLe fatture risultano %2 in entrambi gli anni: eliminare la "
                             "registrazione di uno dei due anni.")
        .arg(QString::fromUtf8(righe), clienti ? "incassate" : "pagate");
  if (tipo == 'd')
    return QString::fromUtf8("Il trasferimento delle partite aperte all'anno 2026 è già stato effettuato: nello "
                             "scadenzario del 2026 restano aperte queste rate, che la registrazione ha saldato o "
                             "ridotto nel 2025:\n%1\nNell'anno 2026 eliminare con \"Variazione scadenzario\" le rate "
                             "saldate e portare al residuo quelle ridotte, perché non siano %2 due volte.")
        .arg(QString::fromUtf8(righe), clienti ? "incassate" : "pagate");
  if (tipo == 'r')
    return QString::fromUtf8("Il trasferimento delle partite aperte all'anno 2026 è già stato effettuato: queste "
                             "rate, che la registrazione ha riaperto, aumentato o aggiunto nel 2025, non sono aperte "
                             "per intero nello scadenzario del 2026:\n%1\nNell'anno 2026 aggiungere con \"Variazione "
                             "scadenzario\" le rate che mancano e portare le altre all'importo indicato, perché "
                             "restino da %2.")
        .arg(QString::fromUtf8(righe), clienti ? "incassare" : "pagare");
  return QString::fromUtf8("La registrazione ha saldato o ridotto nel 2026 queste rate riportate dal 2025, che nello "
                           "scadenzario del 2025 sono già state saldate o ridotte:\n%1\nControllare che non siano "
                           "state %2 due volte e correggere lo scadenzario del 2026 con \"Variazione scadenzario\".")
      .arg(QString::fromUtf8(righe), clienti ? "incassate" : "pagate");
}

struct CasoDueAnni {
  const char* nome;
  TipoIncasso tipo;
  std::function<void(AnnoTrasferito&)> prima;  // in 2025 before 2026 is opened and its items transferred
  bool trasferite;
  std::function<bool(DueAnni&)> passo;  // the steps after; the last one's messages are checked
  std::vector<std::pair<char, const char*>> avvisi;
  int64_t aperto_2026;
};

void PrintTo(const CasoDueAnni& c, std::ostream* os) { *os << c.nome; }

class SequenzaDueAnni : public DueAnni, public ::testing::WithParamInterface<CasoDueAnni> {};

TEST_P(SequenzaDueAnni, EachYearHearsOfWhatTheOtherChanged) {
  const CasoDueAnni& c = GetParam();
  prepara(c.trasferite, [&](AnnoTrasferito& f) {
    if (c.prima) c.prima(f);
  });
  if (HasFatalFailure()) return;
  ASSERT_TRUE(c.passo(*this));
  QStringList testi;  // the notices, not the question of a deletion
  for (const auto& m : msg.mostrati)
    if (m.stile != 292) testi << m.testo;
  QStringList attesi;
  for (const auto& [tipo, righe] : c.avvisi) attesi << avviso(tipo, righe, c.tipo);
  EXPECT_EQ(testi.join("\n|\n").toStdString(), attesi.join("\n|\n").toStdString());
  if (anno_lavoro == "2025") {
    const auto [aperto, dovuto] = aperto_e_dovuto("2025", c.tipo);
    EXPECT_EQ(aperto, dovuto);
  }
  EXPECT_EQ(aperto_e_dovuto("2026", c.tipo).first, c.aperto_2026);
}

// The steps of the cases.
auto salda_prima(TipoIncasso t) {
  return [t](AnnoTrasferito& f) { static_cast<DueAnni&>(f).registra(AnnoTrasferito::salda(t, "7")); };
}
auto acconto_prima(TipoIncasso t) {
  return [t](AnnoTrasferito& f) { static_cast<DueAnni&>(f).registra(AnnoTrasferito::acconto(t)); };
}
auto elimina(TipoIncasso t) {
  return [t](DueAnni& f) { return f.elimina(t); };
}
// Settled in 2025 after the transfer; then `dopo`.
auto salda_dopo(TipoIncasso t, std::function<bool(DueAnni&)> dopo) {
  return [t, dopo](DueAnni& f) {
    f.registra(AnnoTrasferito::salda(t, "7"));
    return dopo(f);
  };
}
auto fattura_prima() {
  return [](AnnoTrasferito& f) { static_cast<DueAnni&>(f).fattura_acquisto(); };
}

constexpr TipoIncasso INC = TipoIncasso::Incasso;
constexpr TipoIncasso PAG = TipoIncasso::Pagamento;
const char* const RIAPERTA_C =
    "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2026 non aperta";
const char* const RIAPERTA_F =
    "- Fornitore Tre, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2026 non aperta";

INSTANTIATE_TEST_SUITE_P(
    Casi, SequenzaDueAnni,
    ::testing::Values(
        // A collection (payment) of 2025 deleted after the transfer, which
        // carried nothing of it: 2026 lacks the instalment.
        CasoDueAnni{"IncassoEliminato", INC, salda_prima(INC), true, elimina(INC), {{'r', RIAPERTA_C}}, 12200},
        CasoDueAnni{"PagamentoEliminato", PAG, salda_prima(PAG), true, elimina(PAG), {{'r', RIAPERTA_F}}, 0},
        // Control: no transfer made, nothing to tell.
        CasoDueAnni{"IncassoEliminatoSenzaTrasferimento", INC, salda_prima(INC), false, elimina(INC), {}, 0},
        // A part payment of 2025 deleted after the transfer carried its residue.
        CasoDueAnni{"AccontoClienteEliminato", INC, acconto_prima(INC), true, elimina(INC),
                    {{'r', "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2026 "
                           "aperta per 100,00 con scadenza 31/01/2026"}},
                    22200},
        CasoDueAnni{"AccontoFornitoreEliminato", PAG, acconto_prima(PAG), true, elimina(PAG),
                    {{'r', "- Fornitore Tre, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2026 "
                           "aperta per 100,00 con scadenza 31/01/2026"}},
                    10000},
        // Revised after the transfer to settle another invoice: the one it
        // settled before is open again and missing in 2026, the other one's
        // copy stays open there.
        CasoDueAnni{"IncassoRivistoSuAltraFattura", INC,
                    [](AnnoTrasferito& f) {
                      AnnoTrasferito::rata(Scadenzario::ClientiRd, "00000003", "100008");
                      AnnoTrasferito::addebita_cliente(122);
                      salda_prima(INC)(f);
                    },
                    true, [](DueAnni& f) { return f.rivedi_su_8(); },
                    {{'d', "- Cliente Uno, fattura n. 8 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 saldata "
                           "il 20/12/2025"},
                     {'r', RIAPERTA_C}},
                    24400},
        // Settled in 2025 after the transfer, the copy deleted in 2026 as
        // told, then the collection deleted; control: the copy left open.
        CasoDueAnni{"IncassoEliminatoDopoLaCopia", INC, {}, true, salda_dopo(INC, [](DueAnni& f) {
                      f.elimina_copia(INC);
                      return f.elimina(INC);
                    }),
                    {{'r', RIAPERTA_C}}, 12200},
        CasoDueAnni{"PagamentoEliminatoDopoLaCopia", PAG, {}, true, salda_dopo(PAG, [](DueAnni& f) {
                      f.elimina_copia(PAG);
                      return f.elimina(PAG);
                    }),
                    {{'r', RIAPERTA_F}}, 0},
        CasoDueAnni{"IncassoEliminatoCopiaAperta", INC, {}, true, salda_dopo(INC, elimina(INC)), {}, 24400},
        // A purchase invoice of 2025 written again for another supplier
        // after the transfer; controls: written again for the same one,
        // and before the transfer.
        CasoDueAnni{"FatturaAdAltroFornitore", PAG, fattura_prima(), true,
                    [](DueAnni& f) { return f.rivedi_fattura("Fornitore Quattro"); },
                    {{'d', "- Fornitore Tre, fattura n. 8 del 14/03/2025, scadenza 14/04/2025, 122,00: nel 2025 "
                           "eliminata"},
                     {'r', "- Fornitore Quattro, fattura n. 8 del 14/03/2025, scadenza 14/04/2025, 122,00: nel 2026 "
                           "non aperta"}},
                    24400},
        CasoDueAnni{"FatturaAlloStessoFornitore", PAG, fattura_prima(), true,
                    [](DueAnni& f) { return f.rivedi_fattura("Fornitore Tre"); }, {}, 24400},
        CasoDueAnni{"FatturaAdAltroFornitoreSenzaTrasferimento", PAG, fattura_prima(), false,
                    [](DueAnni& f) { return f.rivedi_fattura("Fornitore Quattro"); }, {}, 0},
        CasoDueAnni{"FatturaEliminata", PAG, fattura_prima(), true, [](DueAnni& f) { return f.elimina_fattura(); },
                    {{'d', "- Fornitore Tre, fattura n. 8 del 14/03/2025, scadenza 14/04/2025, 122,00: nel 2025 "
                           "eliminata"}},
                    24400},
        // Settled in 2025 after the transfer, and its copy collected (paid)
        // in 2026 as well.
        CasoDueAnni{"IncassataNeiDueAnni", INC, {}, true, salda_dopo(INC, [](DueAnni& f) {
                      f.scegli_anno("2026");
                      return AnnoTrasferito::salda(INC, "7", "15/01/2026").registrato;
                    }),
                    {{'p', "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 "
                           "saldata"}},
                    12200},
        CasoDueAnni{"PagataNeiDueAnni", PAG, {}, true, salda_dopo(PAG, [](DueAnni& f) {
                      f.scegli_anno("2026");
                      return AnnoTrasferito::salda(PAG, "7", "15/01/2026").registrato;
                    }),
                    {{'p', "- Fornitore Tre, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2025 "
                           "saldata"}},
                    0},
        // The other way round: the copy collected (paid) in 2026 first, then
        // the instalment in 2025.
        CasoDueAnni{"IncassataPrimaNel2026", INC, {}, true,
                    [](DueAnni& f) {
                      f.scegli_anno("2026");
                      if (!AnnoTrasferito::salda(INC, "7", "15/01/2026").registrato) return false;
                      f.scegli_anno("2025");
                      return AnnoTrasferito::salda(INC, "7").registrato;
                    },
                    {{'2', "- Cliente Uno, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2026 "
                           "saldata il 15/01/2026, nel 2025 saldata il 20/12/2025"}},
                    12200},
        CasoDueAnni{"PagataPrimaNel2026", PAG, {}, true,
                    [](DueAnni& f) {
                      f.scegli_anno("2026");
                      if (!AnnoTrasferito::salda(PAG, "7", "15/01/2026").registrato) return false;
                      f.scegli_anno("2025");
                      return AnnoTrasferito::salda(PAG, "7").registrato;
                    },
                    {{'2', "- Fornitore Tre, fattura n. 7 del 10/03/2025, scadenza 31/01/2026, 122,00: nel 2026 "
                           "saldata il 15/01/2026, nel 2025 saldata il 20/12/2025"}},
                    0}),
    [](const ::testing::TestParamInfo<CasoDueAnni>& i) { return std::string(i.param.nome); });

struct CasoAnnoChiuso {
  const char* nome;
  const char* tabella;  // the archive of 2026 whose open fails
  int dopo;             // the opens of that archive that succeed first
  std::function<bool()> registra;
  bool registrata;
  const char* conseguenza;  // what the message says follows
};

void PrintTo(const CasoAnnoChiuso& c, std::ostream* os) { *os << c.nome; }

class AnnoChiuso : public AnnoTrasferito, public ::testing::WithParamInterface<CasoAnnoChiuso> {};

// A new year whose file is there and does not open is told, naming it, not
// passed over as if nothing were there: the collection is registered and
// the user told it could not be checked; the deferred-VAT collection, which
// reads the journal of 2026 for an ordinary collection of the invoice there
// (after the working year's and the year before's, not there), is not
// registered.
TEST_P(AnnoChiuso, ANewYearThatDoesNotOpenIsTold) {
  const CasoAnnoChiuso& c = GetParam();
  prepara(true);
  if (HasFatalFailure()) return;
  vmx::guasto_simulato("VmxOpen", c.tabella, vmx::DISCO, c.dopo);
  const bool registrata = c.registra();
  vmx::nessun_guasto();
  EXPECT_EQ(registrata, c.registrata);
  ASSERT_FALSE(msg.mostrati.empty());
  EXPECT_TRUE(msg.mostrati.back().testo.contains(
      QString::fromUtf8("che contiene gli archivi dell'anno 2026, è presente ma non si può aprire: ") +
      QString::fromUtf8(c.conseguenza)))
      << msg.mostrati.back().testo.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AnnoChiuso,
    ::testing::Values(
        CasoAnnoChiuso{"Incasso", "ct", 0,
                       [] { return AnnoTrasferito::salda(TipoIncasso::Incasso, "7").registrato; }, true,
                       "non è stato possibile controllare se le rate saldate o ridotte dalla registrazione restano "
                       "aperte nello scadenzario dell'anno 2026."},
        CasoAnnoChiuso{"IncassoIvaDifferita", "mc", 2,
                       [] { return !AnnoTrasferito::incasso_differito("20/12/2025").isEmpty(); }, false,
                       "non è stato possibile controllare se la fattura è stata incassata in quell'anno: l'incasso "
                       "non è stato registrato."}),
    [](const ::testing::TestParamInfo<CasoAnnoChiuso>& i) { return std::string(i.param.nome); });

const char* const TESTO_INCASSATA =
    "La fattura n. 9 del 10/03/2025 ha l'Iva ad esigibilità differita ed è già stata incassata nell'anno %1 con "
    "\"Registraz. incasso fattura con Iva ad esigibilità differita\": non si può incassare di nuovo.";

struct CasoDifferitaDueAnni {
  const char* nome;
  // The steps before the last, in the years they name; the working year is
  // then the one of the last step.
  std::function<void(AnnoTrasferito&)> prima;
  std::function<bool(AnnoTrasferito&)> ultimo;  // answers whether it registered
  bool registrata;
  QString messaggio;    // the last message shown, when refused ("%1": the number the case kept)
  int64_t aperto_2026;  // the customer's open instalments in 2026 afterwards, in cents
};

void PrintTo(const CasoDifferitaDueAnni& c, std::ostream* os) { *os << c.nome; }

class DifferitaInDueAnni : public AnnoTrasferito, public ::testing::WithParamInterface<CasoDifferitaDueAnni> {};

// Deferred-VAT invoice 9, carried into 2026, is collected once: the
// deferred-VAT collection in one year refuses a second collection in the
// other, naming the invoice and the year, and the other way round.
TEST_P(DifferitaInDueAnni, ADeferredVatInvoiceIsCollectedInOneYearOnly) {
  const CasoDifferitaDueAnni& c = GetParam();
  prepara(true);
  if (HasFatalFailure()) return;
  c.prima(*this);
  if (HasFatalFailure()) return;
  msg.mostrati.clear();
  QStringList testi;
  const bool registrata = c.ultimo(*this);
  for (const auto& m : msg.mostrati) testi << m.testo;
  EXPECT_EQ(registrata, c.registrata) << testi.join(" | ").toStdString();
  if (!c.registrata) {
    ASSERT_FALSE(testi.isEmpty());
    EXPECT_EQ(testi.back(), c.messaggio.contains("%1") ? c.messaggio.arg(registrazione) : c.messaggio);
  }
  EXPECT_EQ(aperto_e_dovuto("2026", TipoIncasso::Incasso).first, c.aperto_2026);
  scegli("2025");
  const auto [aperto, dovuto] = aperto_e_dovuto("2025", TipoIncasso::Incasso);
  EXPECT_EQ(aperto, dovuto);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, DifferitaInDueAnni,
    ::testing::Values(
        CasoDifferitaDueAnni{"Differita2026PoiIncasso2025",
                    [](AnnoTrasferito& f) {
                      f.scegli_anno("2026");
                      ASSERT_FALSE(AnnoTrasferito::incasso_differito("15/01/2026").isEmpty());
                      f.scegli_anno("2025");
                    },
                    [](AnnoTrasferito&) { return AnnoTrasferito::salda(TipoIncasso::Incasso, "9").registrato; },
                    false, QString::fromUtf8(TESTO_INCASSATA).arg("2026"), 12200},
        CasoDifferitaDueAnni{"Differita2025PoiIncasso2026", &AnnoTrasferito::differita_2025_poi_2026,
                    [](AnnoTrasferito&) { return AnnoTrasferito::salda_2026("9"); }, false, QString::fromUtf8(TESTO_INCASSATA).arg("2025"), 24400},
        // An ordinary collection of the copy in 2026 stored before it was
        // refused: the deferred-VAT collection in 2025 names it.
        CasoDifferitaDueAnni{"Incasso2026PoiDifferita2025",
                    [](AnnoTrasferito& f) {
                      f.scegli_anno("2026");
                      AnnoTrasferito::cliente_differita("00202");
                      const EsitoIncasso e = AnnoTrasferito::salda(TipoIncasso::Incasso, "9", "15/01/2026");
                      ASSERT_TRUE(e.registrato);
                      f.registrazione = e.numero;
                      AnnoTrasferito::cliente_differita("00200");
                      f.scegli_anno("2025");
                    },
                    [](AnnoTrasferito&) { return !AnnoTrasferito::incasso_differito("20/12/2025").isEmpty(); },
                    false,
                    QString::fromUtf8("La fattura n. 9 del 10/03/2025 risulta già incassata, in tutto o in parte, "
                                      "con la registrazione n. %1 dell'anno 2026, che non ne ha reso esigibile "
                                      "l'Iva: per registrarne qui l'incasso eliminare prima quella registrazione."),
                    12200},
        // The archive of deferred-VAT invoices is the company's: a
        // collection dated before the invoice, or in a year whose books hold
        // it nowhere (its copy in 2026 gone, as for an invoice registered
        // after the transfer), is refused rather than credit the customer
        // for nothing settled.
        CasoDifferitaDueAnni{"DifferitaPrimaDellaFattura", [](AnnoTrasferito&) {},
                    [](AnnoTrasferito&) { return !AnnoTrasferito::incasso_differito("01/03/2025").isEmpty(); },
                    false, QString::fromUtf8("La data dell'incasso è precedente alla data della fattura."), 24400},
        CasoDifferitaDueAnni{"Differita2026SenzaLaCopia",
                    [](AnnoTrasferito& f) {
                      f.scegli_anno("2026");
                      for (const VoceScadenza& v : partite_aperte(TipoIncasso::Incasso, "00200"))
                        if (v.numero_fattura.endsWith("9")) {
                          ASSERT_TRUE(elimina_scadenza(Scadenzario::ClientiRd, v.chiave));
                        }
                    },
                    [](AnnoTrasferito&) { return !AnnoTrasferito::incasso_differito("15/01/2026").isEmpty(); },
                    false,
                    QString::fromUtf8("La fattura n. 9 del 10/03/2025 non è nel giornale né nello scadenzario "
                                      "dell'anno 2026: l'incasso non è stato registrato."),
                    12200},
        // Controls: invoice 7 collected in 2026 after invoice 9 in 2025;
        // the deferred-VAT collection in 2026 of invoice 9, nothing collected
        // in 2025.
        CasoDifferitaDueAnni{"Differita2025PoiAltraFattura2026", &AnnoTrasferito::differita_2025_poi_2026,
                    [](AnnoTrasferito&) { return AnnoTrasferito::salda_2026("7"); }, true, {}, 12200},
        CasoDifferitaDueAnni{"Differita2026", [](AnnoTrasferito& f) { f.scegli_anno("2026"); },
                    [](AnnoTrasferito&) { return !AnnoTrasferito::incasso_differito("15/01/2026").isEmpty(); },
                    true, {}, 12200}),
    [](const ::testing::TestParamInfo<CasoDifferitaDueAnni>& i) { return std::string(i.param.nome); });

}  // namespace
}  // namespace tarvo::test
