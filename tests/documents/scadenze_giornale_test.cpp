// The due-date ledgers against the journal: after every registration,
// revision, cancellation and deletion of invoices, documents, collections
// and part payments, a customer's or supplier's open instalments add up to
// what the journal says it owes. Short sequences, each beside its control,
// and random sequences of fixed seeds checked after every operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>

#include "documenti_fine_anno.h"
#include "collections/acconto_fattura.h"
#include "collections/incasso_fattura.h"
#include "collections/revisione_incasso.h"
#include "collections/scrittura_incasso.h"
#include "core/base/date.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/magazzino.h"
#include "core/servizi/scadenze.h"
#include "documents/annullamento_documento.h"
#include "duedates/scadenzari.h"
#include "documents/modello_documento.h"
#include "documents/registrazione_documento.h"
#include "documents/revisione_documento.h"
#include "invoices/registra_fattura.h"
#include "invoices/revisione_fattura.h"
#include "invoices/tipi_fattura.h"
#include "journal/annullamento.h"
#include "takings/iva_differita.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"

namespace tarvo::test {
namespace {

using namespace documenti;

const QString FATTURA_DEL = QStringLiteral("14/03/2025");
const QString TRENTA_GIORNI = QStringLiteral("Rimessa diretta 30 gg. d.f.");
const QString GIORNO_INCASSO = QStringLiteral("20/04/2025");

QString in_centesimi(Valuta v) { return formatta(v.a_double(), QStringLiteral("0.00")); }

// A customer or supplier of a case, paying in one instalment 30 days after
// the invoice.
struct Parte {
  QString nome, codice;
  TipoIncasso tipo = TipoIncasso::Incasso;
  bool cliente() const { return tipo == TipoIncasso::Incasso; }
};

class ScadenzeGiornale : public DocumentiFineAnno {
 public:
  using FineAnno::msg;
  void SetUp() override {
    DocumentiFineAnno::SetUp();
    conto("00302", "Merci c/acquisti", "s", "e", 0, 0, 0, "00004", "00010");
  }

  Parte parte(bool cliente) {
    ++parti_;
    Parte p;
    p.tipo = cliente ? TipoIncasso::Incasso : TipoIncasso::Pagamento;
    p.codice = QStringLiteral("%1").arg(400 + parti_, 5, 10, QLatin1Char('0'));
    p.nome = (cliente ? QStringLiteral("Cliente %1") : QStringLiteral("Fornitore %1")).arg(parti_);
    conto(p.codice, p.nome, cliente ? "c" : "f", "p", 0, 0, 0, cliente ? "00001" : "00002",
          cliente ? "00005" : "00006");
    RecPianoConti r = leggi_conto(p.codice);
    RecPianoConti nuovo = r;
    nuovo.condizione_pagamento = TRENTA_GIORNI;
    EXPECT_EQ(riscrivi(han_pc, r, nuovo), vmx::OK);
    return p;
  }

  // The invariant: the party's open instalments and what its journal lines
  // say it owes (a customer's debit less credit, a supplier's credit less
  // debit).
  static QString aperto(const Parte& p) {
    std::vector<VoceScadenza> aperte;
    EXPECT_TRUE(leggi_partite_aperte(p.tipo, p.codice, aperte));
    Valuta somma;
    for (const VoceScadenza& v : aperte) somma += Valuta::da_double(v.importo);
    return in_centesimi(somma);
  }
  static QString dovuto(const Parte& p) { return dovuti({p}).at(0); }
  // The same of several parties in year `anno`, from one reading of its
  // chart and journal: the opening balance the year's opening carried, and
  // the lines registered in the year (not the open items the transfer
  // copied from the year before, which are posted to no account).
  static std::vector<QString> dovuti(const std::vector<Parte>& parti, const QString& anno = QStringLiteral("2025")) {
    std::vector<Valuta> somme(parti.size());
    vmx::Handle h = 0;
    EXPECT_EQ(vmx::VmxOpen(nome_archivio_anno("pc", anno), 0, 3, h, QString()), vmx::OK);
    for (size_t i = 0; i < parti.size(); ++i) {
      RecPianoConti c;
      EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, parti[i].codice, c), vmx::OK);
      somme[i] = Valuta::da_double(parti[i].cliente() ? c.saldo_iniziale : -c.saldo_iniziale);
    }
    vmx::VmxClose(h);
    for (const auto& [k, r] : righe_giornale(anno)) {
      if (!r.data_registrazione.startsWith(anno) && !r.data_registrazione.endsWith(anno)) continue;
      for (size_t i = 0; i < parti.size(); ++i)
        if (r.codice_conto == parti[i].codice)
          somme[i] += parti[i].cliente() ? Valuta::da_double(r.dare) - Valuta::da_double(r.avere)
                                         : Valuta::da_double(r.avere) - Valuta::da_double(r.dare);
    }
    std::vector<QString> out;
    for (const Valuta& v : somme) out.push_back(in_centesimi(v));
    return out;
  }
  // The open instalments of several parties in the ledgers of year `anno`,
  // read from its files whichever year is the working one.
  static std::vector<QString> aperti(const std::vector<Parte>& parti, const QString& anno) {
    std::vector<Valuta> somme(parti.size());
    for (const char* s : {"sd", "sf"}) {
      vmx::Handle h = 0;
      EXPECT_EQ(vmx::VmxOpen(nome_archivio_anno(s, anno), 0, 3, h, QString()), vmx::OK);
      vmx::VmxBOF(h, 0);
      const bool clienti = QLatin1String(s) == QLatin1String("sd");
      QString parte, saldo;
      double importo = 0;
      for (;;) {
        if (clienti) {
          RecScadClientiRd r;
          if (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) != vmx::OK) break;
          parte = r.codice_cliente, saldo = r.data_incasso, importo = r.importo;
        } else {
          RecScadFornitori r;
          if (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r) != vmx::OK) break;
          parte = r.codice_fornitore, saldo = r.data_pagamento, importo = r.importo;
        }
        for (size_t i = 0; i < parti.size(); ++i)
          if (saldo.isEmpty() && parti[i].codice == parte && parti[i].cliente() == clienti)
            somme[i] += Valuta::da_double(importo);
      }
      vmx::VmxClose(h);
    }
    std::vector<QString> out;
    for (const Valuta& v : somme) out.push_back(in_centesimi(v));
    return out;
  }
  // After each operation of the helpers below, unless the caller checks
  // every party itself.
  void regge(const Parte& p, const char* dopo) const {
    if (!controlla_ogni_passo_) return;
    EXPECT_EQ(aperto(p).toStdString(), dovuto(p).toStdString()) << p.nome.toStdString() << " after " << dopo;
  }

  // --- Invoices of the invoice windows: one row at 22 %.
  QString fattura(const Parte& p, int32_t numero, double imponibile = 100, int32_t registro = 1,
                  bool differita = false) {
    fatture::DatiFattura d;
    d.data_registrazione = d.data_documento = QDate(anno_, 3, 14);
    d.registro = registro;
    d.numero_documento = numero;
    d.descrizione = p.cliente() ? QStringLiteral("Fattura vendita") : QStringLiteral("Fattura acquisto");
    d.parte = p.nome;
    d.pagamento = TRENTA_GIORNI;
    if (!p.cliente()) d.protocollo = ++protocolli_;
    const double iva = arrotonda_cent(imponibile * 0.22);
    d.totale = arrotonda_cent(imponibile + iva);
    d.righe[0] = {p.cliente() ? QStringLiteral("Ricavi vendite") : QStringLiteral("Merci c/acquisti"), imponibile,
                  QStringLiteral("22"), iva};
    const fatture::Esito e = fatture::registra_fattura(
        d, differita ? fatture::descrittore(fatture::Specie::FatturaVenditaDifferita) : specie(p), fatture::Modo::Nuovo);
    EXPECT_TRUE(e.registrata) << ultimo_messaggio();
    regge(p, "invoice");
    return e.numero_registrazione;
  }
  static const fatture::Descrittore& specie(const Parte& p) {
    return fatture::descrittore(p.cliente() ? fatture::Specie::FatturaVendita : fatture::Specie::FatturaAcquisto);
  }
  // The invoice registered as `numero` revised with a row of `aggiunta` at
  // 22 % added; the new registration's number, empty when refused.
  QString rivedi_fattura(const Parte& p, const QString& numero, double aggiunta = 10) {
    fatture::FatturaRegistrata f;
    EXPECT_TRUE(fatture::carica_fattura(numero, f));
    fatture::DatiFattura d = f.dati;
    const double iva = arrotonda_cent(aggiunta * 0.22);
    d.righe[1] = {d.righe[0].contropartita, aggiunta, QStringLiteral("22"), iva};
    d.totale = arrotonda_cent(d.totale + aggiunta + iva);
    const fatture::Esito e = fatture::registra_fattura(d, *f.k, fatture::Modo::Revisione, &f);
    regge(p, "invoice revised");
    return e.numero_registrazione;
  }
  bool elimina_fattura(const Parte& p, const QString& numero) {
    fatture::FatturaRegistrata f;
    EXPECT_TRUE(fatture::carica_fattura(numero, f));
    msg.rispondi(RISPOSTA_SI);
    const bool fatto = fatture::elimina_fattura(f);
    msg.risposte.clear();
    regge(p, "invoice deleted");
    return fatto;
  }

  // --- An invoice of the documents: one article row of 100 at 22 %.
  void fattura_documento(const Parte& p, int32_t numero) {
    ModelloDocumento m = modello(numero, p.nome);
    m.testata.data = QStringLiteral("14/03/%1").arg(anno_);
    ASSERT_TRUE(registra_documento(m).registrato) << ultimo_messaggio();
    regge(p, "document");
  }
  static ModelloDocumento modello(int32_t numero, const QString& cliente) {
    ModelloDocumento m;
    m.tipo_documento = TIPO_FATTURA;
    m.iva_codice[1] = QStringLiteral("22");
    m.iva_aliquota[1] = Valuta::da_double(22);
    m.testata.numero = numero;
    m.testata.data = FATTURA_DEL;
    m.testata.parte = cliente;
    m.testata.causale_trasporto = QStringLiteral("Vendita");
    azzera_pc_lettura(m);
    EXPECT_TRUE(imposta_riga(m, 1, riga_articolo(1)));
    return m;
  }
  static RigaDocumento riga_articolo(double quantita) {
    RigaDocumento v;
    v.codice = QStringLiteral("A1");
    v.quantita = quantita;
    v.prezzo = 100;
    v.codiva = QStringLiteral("22");
    return v;
  }
  // The document invoice `numero` opened for revision and registered with a
  // second row; the load's outcome.
  EsitoRevisione rivedi_documento(const Parte& p, int32_t numero) {
    ModelloDocumento m = modello(0, QString());
    DocumentoCaricato c;
    const EsitoRevisione e = carica_revisione(m, TIPO_FATTURA, numero, c);
    if (e == EsitoRevisione::Caricato) {
      EXPECT_TRUE(imposta_riga(m, 2, riga_articolo(0.1)));
      EXPECT_TRUE(registra_revisione(m, c).registrato) << ultimo_messaggio();
    }
    regge(p, "document revised");
    return e;
  }
  EsitoAnnullamento annulla_documento(const Parte& p, int32_t numero) {
    DocumentoDaAnnullare d;
    EXPECT_EQ(cerca_da_annullare(ANN_FATTURA, numero, d), EsitoRicercaAnnullamento::Trovato);
    msg.rispondi(RISPOSTA_SI);
    const EsitoAnnullamento e = documenti::annulla_documento(ANN_FATTURA, numero, d);
    msg.risposte.clear();
    regge(p, "document cancelled");
    return e;
  }

  // --- Collections and part payments, on the date given.
  static Incasso testata(const Parte& p, double importo, const QString& data) {
    Incasso m;
    m.data_registrazione = m.data_documento = data;
    m.numero_documento = QStringLiteral("7");
    m.descrizione = p.cliente() ? QStringLiteral("Incasso fattura") : QStringLiteral("Pagamento fattura");
    m.intestatario = p.nome;
    m.importo = importo;
    m.importo_testo = formatta(importo, QStringLiteral("0.00"));
    m.contropartita = QStringLiteral("Cassa");
    return m;
  }
  // The open instalments of the party, in due-date order.
  static std::vector<VoceScadenza> aperte(const Parte& p) {
    std::vector<VoceScadenza> out;
    EXPECT_TRUE(leggi_partite_aperte(p.tipo, p.codice, out));
    return out;
  }
  // The part payment of `importo` on the open instalment `v`, the residue
  // the window proposes left open; its number, empty when refused.
  QString acconto(const Parte& p, const VoceScadenza& v, double importo, const QString& data = GIORNO_INCASSO,
                  const QString& scadenza = {}) {
    Acconto a;
    a.testata = testata(p, importo, data);
    a.riga_scelta = riga_partita_aperta(p.tipo, v);
    EXPECT_TRUE(proponi_residuo(p.tipo, a.riga_scelta, importo, a.residuo, a.scadenza));
    if (!scadenza.isEmpty()) a.scadenza = scadenza;
    const EsitoIncasso e = registra_acconto(p.tipo, a);
    regge(p, "part payment");
    return e.numero;
  }
  // The collection of the open instalment `v` for `importo` (its amount when
  // not given) in one row; its number, empty when refused.
  // How a row of `riga` is filled: typed with the instalment's due date,
  // typed without a due date, or picked from the open-instalment list.
  enum class Riga { Scadenza, SenzaScadenza, Scelta };
  QString incasso(const Parte& p, const VoceScadenza& v, std::optional<double> importo = {},
                  const QString& data = GIORNO_INCASSO, Riga come = Riga::Scadenza) {
    const double quanto = importo.value_or(v.importo);
    Incasso m = testata(p, quanto, data);
    m.righe[0] = riga_di(p, v, quanto, come);
    const EsitoIncasso e = registra_incasso(p.tipo, m);
    regge(p, "collection");
    return e.numero;
  }
  static RigaIncasso riga_di(const Parte& p, const VoceScadenza& v, double importo, Riga come = Riga::Scadenza) {
    RigaIncasso r;
    r.numero = QString::number(numero_fattura_scadenza(p.tipo, v.numero_fattura));
    r.data_fattura = ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_fattura));
    r.importo = importo;
    r.importo_testo = formatta(importo, QStringLiteral("0.00"));
    if (come != Riga::SenzaScadenza) r.data_scadenza = ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza));
    if (come == Riga::Scelta) r.rate = QStringList{v.chiave};
    return r;
  }
  // The collection of several rows; its number, empty when refused.
  QString incasso_righe(const Parte& p, const std::vector<RigaIncasso>& righe) {
    Valuta somma;
    for (const RigaIncasso& r : righe) somma += Valuta::da_double(r.importo);
    Incasso m = testata(p, somma.a_double(), QStringLiteral("20/04/%1").arg(anno_));
    for (size_t i = 0; i < righe.size(); ++i) m.righe[i] = righe[i];
    const EsitoIncasso e = registra_incasso(p.tipo, m);
    regge(p, "collection");
    return e.numero;
  }
  // The collection `numero` revised with its rows changed by `cambia`; the
  // new number, empty when refused.
  QString rivedi_righe(const Parte& p, const QString& numero, const std::function<void(Incasso&)>& cambia) {
    IncassoRegistrato v;
    EXPECT_TRUE(carica_incasso(p.tipo, numero, v));
    Incasso m = v.campi;
    cambia(m);
    Valuta somma;
    for (const RigaIncasso& r : m.righe) somma += Valuta::da_double(r.importo);
    m.importo = somma.a_double();
    m.importo_testo = formatta(m.importo, QStringLiteral("0.00"));
    const EsitoIncasso e = revisiona_incasso(p.tipo, v, m);
    regge(p, "collection revised");
    return e.numero;
  }
  // Writes `testo` as what the registrations did to instalment `chiave`.
  static void scrivi_traccia(const Parte& p, const QString& chiave, const QString& testo) {
    const Scadenzario s = p.cliente() ? Scadenzario::ClientiRd : Scadenzario::Fornitori;
    registro_scadenze(s).apri();
    VoceScadenza v;
    ASSERT_EQ(leggi_scadenza(s, chiave, v), vmx::OK);
    v.registrazioni = testo;
    ASSERT_EQ(riscrivi_voce_letta(s, v), vmx::OK);
    registro_scadenze(s).chiudi();
  }

  // The collection or part payment `numero` revised, its one row's amount
  // changed when given; the new number, empty when refused.
  QString rivedi_incasso(const Parte& p, const QString& numero, std::optional<double> importo = {}) {
    IncassoRegistrato v;
    EXPECT_TRUE(carica_incasso(p.tipo, numero, v));
    Incasso m = v.campi;
    if (importo) {
      m.righe[0].importo = *importo;
      m.righe[0].importo_testo = formatta(*importo, QStringLiteral("0.00"));
      m.importo = *importo;
      m.importo_testo = m.righe[0].importo_testo;
    }
    const EsitoIncasso e = revisiona_incasso(p.tipo, v, m);
    regge(p, "collection revised");
    return e.numero;
  }
  bool elimina_incasso(const Parte& p, const QString& numero) {
    IncassoRegistrato v;
    EXPECT_TRUE(carica_incasso(p.tipo, numero, v));
    msg.rispondi(RISPOSTA_SI);
    const bool fatto = tarvo::elimina_incasso(p.tipo, v);
    msg.risposte.clear();
    regge(p, "collection deleted");
    return fatto;
  }

  // Every record of archive `archivio` of 2025 rewritten as `cambia` leaves it.
  template <typename R>
  static void riscrivi_tutti(const char* archivio, const std::function<void(R&)>& cambia) {
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio_anno(archivio, QStringLiteral("2025")), 0, 3, h, QString()), vmx::OK);
    std::vector<QString> chiavi;
    vmx::VmxBOF(h, 0);
    QString trovata, primaria;
    QByteArray dati;
    while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK)
      chiavi.push_back(primaria);
    for (const QString& k : chiavi) {
      R r;
      ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, k, r), vmx::OK);
      R n = r;
      cambia(n);
      ASSERT_EQ(riscrivi(h, r, n), vmx::OK);
    }
    vmx::VmxClose(h);
  }
  // The instalments and the registrations as files stored before they kept
  // what each registration did to the ledger.
  static void dimentica_registrazioni() {
    riscrivi_tutti<RecMovContabili>("mc", [](RecMovContabili& r) {
      if (r.condizione_pagamento.startsWith(QLatin1String("rate:"))) r.condizione_pagamento.clear();
    });
    riscrivi_tutti<RecScadClientiRd>("sd", [](RecScadClientiRd& r) { r.registrazioni.clear(); });
    riscrivi_tutti<RecScadFornitori>("sf", [](RecScadFornitori& r) { r.registrazioni.clear(); });
  }

  std::string ultimo_messaggio() const {
    return msg.mostrati.empty() ? std::string() : msg.mostrati.back().testo.toStdString();
  }
  // The refusal of a document that carries the part payment `numero` of
  // GIORNO_INCASSO.
  static QString rifiuto_acconto(const QString& numero) {
    return fatture::testo_rate_saldate(QStringLiteral("acconto n. ") + numero + QStringLiteral(" del ") + GIORNO_INCASSO);
  }

  int parti_ = 0, protocolli_ = 0;
  bool controlla_ogni_passo_ = true;
  int anno_ = 2025;  // the working year, of the dates of the helpers
};

// Each sequence runs for a new party of its kind on one invoice of 122,00
// (its registration number given), the party's balance checked against its
// open instalments after every step; at its end what stays open.
struct Sequenza {
  const char* nome;
  bool cliente;
  std::function<void(ScadenzeGiornale&, const Parte&, const QString&)> passi;
  const char* aperto;
};

// Runs each sequence for a new party of its kind on a new invoice.
void esegui(ScadenzeGiornale& t, const std::vector<Sequenza>& sequenze) {
  for (const Sequenza& s : sequenze) {
    SCOPED_TRACE(std::string(s.nome) + (s.cliente ? " (customer)" : " (supplier)"));
    const Parte p = t.parte(s.cliente);
    const QString f = t.fattura(p, t.parti_);
    s.passi(t, p, f);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(ScadenzeGiornale::aperto(p).toStdString(), s.aperto);
  }
}

TEST_F(ScadenzeGiornale, EverySequenceKeepsTheOpenInstalmentsEqualToWhatIsOwed) {
  using T = ScadenzeGiornale;
  auto rata = [](const Parte& p) {
    const std::vector<VoceScadenza> a = aperte(p);
    EXPECT_EQ(a.size(), 1u) << p.nome.toStdString();
    return a.empty() ? VoceScadenza{} : a.front();
  };
  std::vector<Sequenza> sequenze;
  for (const bool cliente : {true, false}) {
    const std::vector<Sequenza> del_tipo = {
        // An invoice with a part payment is not revised nor deleted until
        // the part payment is: the refusal names it.
        {"invoice revised after a part payment", cliente,
         [&](T& t, const Parte& p, const QString& f) {
           const QString a = t.acconto(p, rata(p), 33.33);
           t.msg.mostrati.clear();
           EXPECT_TRUE(t.rivedi_fattura(p, f).isEmpty());
           EXPECT_EQ(t.ultimo_messaggio(), rifiuto_acconto(a).toStdString());
         },
         "88,67"},
        {"control: invoice revised", cliente,
         [&](T& t, const Parte& p, const QString& f) { EXPECT_FALSE(t.rivedi_fattura(p, f).isEmpty()); }, "134,20"},
        {"invoice deleted after a part payment", cliente,
         [&](T& t, const Parte& p, const QString& f) {
           const QString a = t.acconto(p, rata(p), 33.33);
           t.msg.mostrati.clear();
           EXPECT_FALSE(t.elimina_fattura(p, f));
           EXPECT_EQ(t.ultimo_messaggio(), rifiuto_acconto(a).toStdString());
         },
         "88,67"},
        {"control: invoice deleted", cliente,
         [&](T& t, const Parte& p, const QString& f) { EXPECT_TRUE(t.elimina_fattura(p, f)); }, "0,00"},
        // Once the part payment is deleted the invoice may be revised.
        {"invoice revised once its part payment is deleted", cliente,
         [&](T& t, const Parte& p, const QString& f) {
           EXPECT_TRUE(t.elimina_incasso(p, t.acconto(p, rata(p), 33.33)));
           EXPECT_FALSE(t.rivedi_fattura(p, f).isEmpty());
         },
         "134,20"},
        // A part payment deleted gives its amount back whatever became of
        // the residue: collected in full (open again as an instalment of its
        // own, and the collection's deletion opens the residue again),
        // reduced by another part payment, or open.
        {"part payment deleted after the residue was collected", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString a = t.acconto(p, rata(p), 33.33);
           const QString s = t.incasso(p, rata(p));
           EXPECT_TRUE(t.elimina_incasso(p, a));
           EXPECT_EQ(aperto(p), QStringLiteral("33,33"));
           EXPECT_TRUE(t.elimina_incasso(p, s));
         },
         "122,00"},
        {"part payment deleted after a second one", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString a = t.acconto(p, rata(p), 33.33);
           t.acconto(p, rata(p), 40);
           EXPECT_TRUE(t.elimina_incasso(p, a));
         },
         "82,00"},
        {"control: part payment deleted with its residue open", cliente,
         [&](T& t, const Parte& p, const QString&) { EXPECT_TRUE(t.elimina_incasso(p, t.acconto(p, rata(p), 33.33))); },
         "122,00"},
        // The part payment and the collection of the residue on one day:
        // each undo gives back its own.
        {"part payment deleted beside the collection of the same day", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString a = t.acconto(p, rata(p), 100);
           t.incasso(p, rata(p));
           EXPECT_TRUE(t.elimina_incasso(p, a));
           ASSERT_EQ(aperte(p).size(), 1u);
           EXPECT_DOUBLE_EQ(aperte(p).front().importo, 100);
         },
         "100,00"},
        {"control: the collection of the same day deleted", cliente,
         [&](T& t, const Parte& p, const QString&) {
           t.acconto(p, rata(p), 100);
           EXPECT_TRUE(t.elimina_incasso(p, t.incasso(p, rata(p))));
         },
         "22,00"},
        // A part payment revised takes its new amount off what it gave back.
        {"part payment revised with its residue open", cliente,
         [&](T& t, const Parte& p, const QString&) {
           EXPECT_FALSE(t.rivedi_incasso(p, t.acconto(p, rata(p), 33.33), 40).isEmpty());
         },
         "82,00"},
        {"part payment revised after the residue was collected", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString a = t.acconto(p, rata(p), 33.33);
           t.incasso(p, rata(p));
           const QString b = t.rivedi_incasso(p, a, 20);
           EXPECT_FALSE(b.isEmpty());
           EXPECT_EQ(aperto(p), QStringLiteral("13,33"));
           EXPECT_FALSE(t.rivedi_incasso(p, b, 33.33).isEmpty());
         },
         "0,00"},
        {"control: part payment revised unchanged", cliente,
         [&](T& t, const Parte& p, const QString&) {
           EXPECT_FALSE(t.rivedi_incasso(p, t.acconto(p, rata(p), 33.33)).isEmpty());
         },
         "88,67"},
    };
    sequenze.insert(sequenze.end(), del_tipo.begin(), del_tipo.end());
  }
  esegui(*this, sequenze);
}

// What each registration did is kept with it, and its undo gives back that
// and nothing else; a row settles only what it pays and keeps to it through
// its revision. Each sequence on one invoice of 122,00 due 13/04/2025, each
// beside its control, checked after every step.
TEST_F(ScadenzeGiornale, EachUndoGivesBackExactlyWhatItsRegistrationDid) {
  using T = ScadenzeGiornale;
  auto rata = [](const Parte& p) {
    const std::vector<VoceScadenza> a = aperte(p);
    EXPECT_EQ(a.size(), 1u) << p.nome.toStdString();
    return a.empty() ? VoceScadenza{} : a.front();
  };
  // Two open instalments of the invoice, 22,00 and 100,00, due the same day:
  // the residue of a part payment of 22,00 collected, then both undone.
  auto due_rate_stesso_giorno = [&](T& t, const Parte& p) {
    const QString a = t.acconto(p, rata(p), 22);
    const QString s = t.incasso(p, rata(p));
    EXPECT_TRUE(t.elimina_incasso(p, a));
    EXPECT_TRUE(t.elimina_incasso(p, s));
    const std::vector<VoceScadenza> due = aperte(p);
    EXPECT_EQ(due.size(), 2u);
    if (due.size() == 2) {
      EXPECT_EQ(due[0].data_scadenza, due[1].data_scadenza);
    }
    return due;
  };
  auto di = [](const std::vector<VoceScadenza>& rate, double importo) {
    for (const VoceScadenza& v : rate)
      if (v.importo == importo) return v;
    return VoceScadenza{};
  };
  auto scadenza = [](const Parte& p) {
    const std::vector<VoceScadenza> a = aperte(p);
    return a.empty() ? QString() : a.front().data_scadenza;
  };
  std::vector<Sequenza> sequenze;
  for (const bool cliente : {true, false}) {
    const std::vector<Sequenza> del_tipo = {
        // A second collection of a settled instalment settles nothing: it is
        // refused, and cannot give back what the first did.
        {"the same instalment collected twice", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const VoceScadenza v = rata(p);
           const QString c1 = t.incasso(p, v);
           ASSERT_FALSE(c1.isEmpty());
           EXPECT_TRUE(t.incasso(p, v).isEmpty());
           EXPECT_NE(t.ultimo_messaggio().find("non ha rate aperte da saldare"), std::string::npos) << t.ultimo_messaggio();
           EXPECT_TRUE(t.elimina_incasso(p, c1));
         },
         "122,00"},
        {"control: collected once and deleted", cliente,
         [&](T& t, const Parte& p, const QString&) { EXPECT_TRUE(t.elimina_incasso(p, t.incasso(p, rata(p)))); },
         "122,00"},
        // A row typed without its due date settles the instalment it pays,
        // and no row settles less than it.
        {"a row without its due date", cliente,
         [&](T& t, const Parte& p, const QString&) {
           EXPECT_TRUE(t.incasso(p, rata(p), 50, GIORNO_INCASSO, Riga::SenzaScadenza).isEmpty());
           EXPECT_EQ(t.ultimo_messaggio(), messaggio_rata_parziale(p.tipo, QStringLiteral("%1").arg(t.parti_)).toStdString());
           const QString c = t.incasso(p, rata(p), {}, GIORNO_INCASSO, Riga::SenzaScadenza);
           ASSERT_FALSE(c.isEmpty());
           EXPECT_EQ(aperto(p), QStringLiteral("0,00"));
           EXPECT_TRUE(t.elimina_incasso(p, c));
         },
         "122,00"},
        // A part payment that moved the due date gives it back when undone,
        // onto its instalment or onto the one made again in its place.
        {"part payment with a moved due date deleted", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString prima = scadenza(p);
           EXPECT_TRUE(t.elimina_incasso(p, t.acconto(p, rata(p), 33.33, GIORNO_INCASSO, QStringLiteral("30/06/2025"))));
           EXPECT_EQ(scadenza(p), prima);
         },
         "122,00"},
        {"part payment with a moved due date deleted after the residue was collected", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString prima = scadenza(p);
           const QString a = t.acconto(p, rata(p), 33.33, GIORNO_INCASSO, QStringLiteral("30/06/2025"));
           const QString s = t.incasso(p, rata(p));
           EXPECT_TRUE(t.elimina_incasso(p, a));
           EXPECT_EQ(scadenza(p), prima);
           EXPECT_TRUE(t.elimina_incasso(p, s));
         },
         "122,00"},
        {"two part payments with moved due dates, deleted in their order", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString prima = scadenza(p);
           const QString a = t.acconto(p, rata(p), 10, GIORNO_INCASSO, QStringLiteral("30/06/2025"));
           const QString b = t.acconto(p, rata(p), 20, GIORNO_INCASSO, QStringLiteral("31/07/2025"));
           EXPECT_TRUE(t.elimina_incasso(p, a));
           EXPECT_EQ(scadenza(p), QStringLiteral("20250731"));
           EXPECT_TRUE(t.elimina_incasso(p, b));
           EXPECT_EQ(scadenza(p), prima);
         },
         "122,00"},
        // Two instalments of one due date are told apart by their amounts.
        {"one row for one of two instalments of one due date", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const std::vector<VoceScadenza> due = due_rate_stesso_giorno(t, p);
           EXPECT_TRUE(t.incasso(p, di(due, 22), 50).isEmpty());
           EXPECT_NE(t.ultimo_messaggio().find("non corrisponde a una rata aperta"), std::string::npos) << t.ultimo_messaggio();
           EXPECT_FALSE(t.incasso(p, di(due, 22)).isEmpty());
           EXPECT_EQ(aperto(p), QStringLiteral("100,00"));
         },
         "100,00"},
        {"control: one row for both instalments of one due date", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const std::vector<VoceScadenza> due = due_rate_stesso_giorno(t, p);
           EXPECT_FALSE(t.incasso(p, di(due, 22), 122).isEmpty());
         },
         "0,00"},
        // A revision keeps to the instalments its rows settled.
        {"a collection of two instalments revised with its second row dropped", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const std::vector<VoceScadenza> due = due_rate_stesso_giorno(t, p);
           const QString c = t.incasso_righe(p, {riga_di(p, di(due, 100), 100), riga_di(p, di(due, 22), 22)});
           ASSERT_FALSE(c.isEmpty()) << t.ultimo_messaggio();
           const QString r = t.rivedi_righe(p, c, [](Incasso& m) { m.righe[1] = RigaIncasso{}; });
           ASSERT_FALSE(r.isEmpty()) << t.ultimo_messaggio();
           ASSERT_EQ(aperte(p).size(), 1u);
           EXPECT_DOUBLE_EQ(aperte(p).front().importo, 22);
         },
         "22,00"},
        {"control: the same collection revised unchanged", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const std::vector<VoceScadenza> due = due_rate_stesso_giorno(t, p);
           const QString c = t.incasso_righe(p, {riga_di(p, di(due, 100), 100), riga_di(p, di(due, 22), 22)});
           EXPECT_FALSE(t.rivedi_righe(p, c, [](Incasso&) {}).isEmpty()) << t.ultimo_messaggio();
         },
         "0,00"},
        // A part payment is never revised to more than its instalment.
        {"a part payment revised above its instalment", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString a = t.acconto(p, rata(p), 33.33);
           EXPECT_TRUE(t.rivedi_incasso(p, a, 130).isEmpty());
           EXPECT_EQ(t.ultimo_messaggio(), "L'IMPORTO SUPERA L'IMPORTO DELLA RATA");
         },
         "88,67"},
        {"control: a part payment revised to its whole instalment", cliente,
         [&](T& t, const Parte& p, const QString&) { EXPECT_FALSE(t.rivedi_incasso(p, t.acconto(p, rata(p), 33.33), 122).isEmpty()); },
         "0,00"},
        // A row picked from the list keeps to its instalment: another
        // station's collection of it refuses this one.
        {"a picked instalment collected meanwhile", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const VoceScadenza v = rata(p);
           ASSERT_FALSE(t.incasso(p, v).isEmpty());  // the other station
           EXPECT_TRUE(t.incasso(p, v, {}, GIORNO_INCASSO, Riga::Scelta).isEmpty());
           EXPECT_NE(t.ultimo_messaggio().find("da un'altra postazione"), std::string::npos) << t.ultimo_messaggio();
         },
         "0,00"},
        {"control: a picked instalment", cliente,
         [&](T& t, const Parte& p, const QString&) {
           EXPECT_FALSE(t.incasso(p, rata(p), {}, GIORNO_INCASSO, Riga::Scelta).isEmpty());
         },
         "0,00"},
        // A text in the trace field that is no entry names no registration:
        // a collection stored before still gives back what it settled.
        {"a collection stored before, its instalment's field holding a note", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const VoceScadenza v = rata(p);
           const QString c = t.incasso(p, v);
           dimentica_registrazioni();
           scrivi_traccia(p, v.chiave, QStringLiteral("nota x12 s 0"));
           EXPECT_TRUE(t.elimina_incasso(p, c));
         },
         "122,00"},
        {"control: a collection stored before", cliente,
         [&](T& t, const Parte& p, const QString&) {
           const QString c = t.incasso(p, rata(p));
           dimentica_registrazioni();
           EXPECT_TRUE(t.elimina_incasso(p, c));
         },
         "122,00"},
        {"a part payment stored before, its instalment's field holding a note, stops the invoice's revision", cliente,
         [&](T& t, const Parte& p, const QString& f) {
           const VoceScadenza v = rata(p);
           const QString a = t.acconto(p, v, 33.33);
           dimentica_registrazioni();
           scrivi_traccia(p, v.chiave, QStringLiteral("nota"));
           t.msg.mostrati.clear();
           EXPECT_TRUE(t.rivedi_fattura(p, f).isEmpty());
           EXPECT_EQ(t.ultimo_messaggio(), rifiuto_acconto(a).toStdString());
         },
         "88,67"},
    };
    sequenze.insert(sequenze.end(), del_tipo.begin(), del_tipo.end());
  }
  esegui(*this, sequenze);
}

// The invoices of the documents refuse their revision and cancellation once
// a part payment reduced their instalment, as once it is collected.
TEST_F(ScadenzeGiornale, ADocumentWithAPartPaymentIsNeitherRevisedNorCancelled) {
  const Parte p = parte(true);
  fattura_documento(p, 1);
  const QString a = acconto(p, aperte(p).at(0), 50);
  msg.mostrati.clear();
  EXPECT_EQ(rivedi_documento(p, 1), EsitoRevisione::RateSaldate);
  EXPECT_EQ(ultimo_messaggio(), rifiuto_acconto(a).toStdString());
  msg.mostrati.clear();
  EXPECT_EQ(annulla_documento(p, 1), EsitoAnnullamento::Rifiutato);
  EXPECT_EQ(ultimo_messaggio(), rifiuto_acconto(a).toStdString());
  EXPECT_EQ(aperto(p), QStringLiteral("72,00"));

  // The part payment deleted, both go through.
  ASSERT_TRUE(elimina_incasso(p, a));
  EXPECT_EQ(rivedi_documento(p, 1), EsitoRevisione::Caricato);
  EXPECT_EQ(aperto(p), QStringLiteral("134,20"));
  EXPECT_EQ(annulla_documento(p, 1), EsitoAnnullamento::Annullato);
  EXPECT_EQ(aperto(p), QStringLiteral("0,00"));
}

// An invoice or document of 2025 revised, cancelled or deleted once the
// transfer of open items has copied its instalment into 2026: the step
// names the copy there that no longer matches, to delete or to raise. The
// same steps with 2026 opened and its transfer not yet made say nothing.
TEST_F(ScadenzeGiornale, AnInvoiceChangedAfterTheTransferNamesItsCopyInTheNewYear) {
  const Parte c = parte(true);
  const Parte f = parte(false);
  fattura_documento(c, 1);
  fattura_documento(c, 2);
  const QString vendita = fattura(c, 3);
  const QString acquisto = fattura(f, 4);
  const QString rivisto = fattura(f, 5);
  fattura_documento(c, 6);
  const QString controllo = fattura(f, 7);
  if (HasFatalFailure()) return;
  ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
  auto avvisi = [&] {
    QStringList testi;
    for (const auto& m : msg.mostrati)
      if (m.stile == 48) testi << m.testo;
    msg.mostrati.clear();
    return testi.join(" | ").toStdString();
  };
  msg.mostrati.clear();
  EXPECT_EQ(rivedi_documento(c, 6), EsitoRevisione::Caricato);
  EXPECT_TRUE(elimina_fattura(f, controllo));
  EXPECT_EQ(avvisi(), "");

  scegli("2026");
  msg.rispondi(RISPOSTA_SI);
  ASSERT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
  scegli("2025");
  const std::string resta = "nello scadenzario del 2026 restano aperte queste rate";
  const std::string manca = "non sono aperte per intero nello scadenzario del 2026";
  struct Passo {
    const char* nome;
    std::function<void()> fai;
    const std::string& avviso;
    const char* riga;
  };
  const std::vector<Passo> passi{
      {"document cancelled", [&] { EXPECT_EQ(annulla_documento(c, 1), EsitoAnnullamento::Annullato); }, resta,
       "- Cliente 1, fattura n. 1 del 14/03/2025, scadenza 14/04/2025, 122,00: nel 2025 eliminata"},
      {"document revised", [&] { EXPECT_EQ(rivedi_documento(c, 2), EsitoRevisione::Caricato); }, manca,
       "- Cliente 1, fattura n. 2 del 14/03/2025, scadenza 14/04/2025, 134,20: nel 2026 aperta per 122,00 con "
       "scadenza 14/04/2025"},
      {"sales invoice revised", [&] { EXPECT_FALSE(rivedi_fattura(c, vendita).isEmpty()); }, manca,
       "- Cliente 1, fattura n. 3 del 14/03/2025, scadenza 14/04/2025, 134,20: nel 2026 aperta per 122,00 con "
       "scadenza 14/04/2025"},
      {"purchase invoice deleted", [&] { EXPECT_TRUE(elimina_fattura(f, acquisto)); }, resta,
       "- Fornitore 2, fattura n. 4 del 14/03/2025, scadenza 14/04/2025, 122,00: nel 2025 eliminata"},
      {"purchase invoice revised", [&] { EXPECT_FALSE(rivedi_fattura(f, rivisto).isEmpty()); }, manca,
       "- Fornitore 2, fattura n. 5 del 14/03/2025, scadenza 14/04/2025, 134,20: nel 2026 aperta per 122,00 con "
       "scadenza 14/04/2025"},
  };
  for (const Passo& x : passi) {
    SCOPED_TRACE(x.nome);
    msg.mostrati.clear();
    x.fai();
    const std::string testo = avvisi();
    EXPECT_NE(testo.find(x.avviso), std::string::npos) << testo;
    EXPECT_NE(testo.find(std::string("\n") + x.riga + "\n"), std::string::npos) << testo;
    EXPECT_EQ(testo.find(" | "), std::string::npos) << testo;
  }
}

// Instalments stored before they kept what each registration did: a part
// payment is seen in the journal, by the invoice's open item, and still
// refuses the invoice's revision; one whose residue was collected since is
// deleted with the user told that no instalment took its amount back.
TEST_F(ScadenzeGiornale, InstalmentsStoredBeforeKeepTheirMatchingAndSayWhatTheyCannotGiveBack) {
  for (const bool cliente : {true, false}) {
    SCOPED_TRACE(cliente ? "customer" : "supplier");
    const Parte p = parte(cliente);
    const QString f = fattura(p, 1);
    const QString a = acconto(p, aperte(p).at(0), 33.33);
    dimentica_registrazioni();
    msg.mostrati.clear();
    EXPECT_TRUE(rivedi_fattura(p, f).isEmpty());
    EXPECT_EQ(ultimo_messaggio(), rifiuto_acconto(a).toStdString());

    // Deleted with its residue open, it gives its amount back as it always did.
    ASSERT_TRUE(elimina_incasso(p, a));
    EXPECT_EQ(aperto(p), QStringLiteral("122,00"));

    const QString b = acconto(p, aperte(p).at(0), 22);
    incasso(p, aperte(p).at(0));
    dimentica_registrazioni();
    // The books no longer agree, and the user is told.
    IncassoRegistrato v;
    ASSERT_TRUE(carica_incasso(p.tipo, b, v));
    msg.mostrati.clear();
    msg.rispondi(RISPOSTA_SI);
    EXPECT_TRUE(tarvo::elimina_incasso(p.tipo, v));
    EXPECT_EQ(msg.mostrati.back().testo,
              QStringLiteral("Nessuna rata aperta della fattura n. 1 del 14/03/2025 può riprendere l'importo "
                             "dell'acconto (22,00): lo scadenzario non viene aggiornato. Correggere le rate della "
                             "fattura nello scadenzario."));
  }
}

// A collection settles only the instalments of the invoice it names: the
// same number and date in two registers are told apart by the amount the
// row settles, or the user chooses; its deletion gives back what it settled.
TEST_F(ScadenzeGiornale, ACollectionSettlesTheInvoiceOfOneRegisterOnly) {
  const Parte p = parte(true);
  fattura(p, 1, 100, 1);  // 122,00
  fattura(p, 1, 50, 2);   // 61,00
  auto rata_di = [&](int registro) {
    for (const VoceScadenza& v : aperte(p))
      if (v.numero_fattura == QString::number(registro) + QStringLiteral("00001")) return v;
    return VoceScadenza{};
  };
  // A part payment revised keeps to the invoice it reduced: nothing asked.
  msg.mostrati.clear();
  const QString a = rivedi_incasso(p, acconto(p, rata_di(1), 50));
  ASSERT_FALSE(a.isEmpty()) << ultimo_messaggio();
  EXPECT_TRUE(msg.mostrati.empty()) << ultimo_messaggio();
  EXPECT_DOUBLE_EQ(rata_di(1).importo, 72);
  ASSERT_TRUE(elimina_incasso(p, a));

  msg.mostrati.clear();
  const QString primo = incasso(p, rata_di(1));
  ASSERT_FALSE(primo.isEmpty()) << ultimo_messaggio();
  EXPECT_TRUE(msg.mostrati.empty()) << ultimo_messaggio();
  EXPECT_EQ(aperto(p), QStringLiteral("61,00"));
  const QString secondo = incasso(p, rata_di(2));
  ASSERT_FALSE(secondo.isEmpty());
  EXPECT_EQ(aperto(p), QStringLiteral("0,00"));
  ASSERT_TRUE(elimina_incasso(p, primo));
  EXPECT_EQ(aperto(p), QStringLiteral("122,00"));
  ASSERT_TRUE(elimina_incasso(p, secondo));
  EXPECT_EQ(aperto(p), QStringLiteral("183,00"));

  // A row that settles neither exactly: the user is asked register by
  // register; none chosen registers nothing, one chosen is checked as ever.
  const QString domanda = QStringLiteral("La fattura n. 1 del 14/03/2025 ha rate aperte in più registri: registro 1 "
                                         "(122,00), registro 2 (61,00). La riga salda la rata del registro ");
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_NO);
  msg.rispondi(RISPOSTA_NO);
  EXPECT_TRUE(incasso(p, rata_di(2), 70).isEmpty());
  ASSERT_EQ(msg.mostrati.size(), 2u);
  EXPECT_EQ(msg.mostrati[0].testo, domanda + QStringLiteral("1 (122,00)?"));
  EXPECT_EQ(msg.mostrati[0].stile, 36);
  EXPECT_EQ(msg.mostrati[1].testo, domanda + QStringLiteral("2 (61,00)?"));
  msg.rispondi(RISPOSTA_SI);
  EXPECT_TRUE(incasso(p, rata_di(2), 70).isEmpty());
  EXPECT_EQ(ultimo_messaggio(), messaggio_rata_parziale(TipoIncasso::Incasso, QStringLiteral("1")).toStdString());
  EXPECT_EQ(aperto(p), QStringLiteral("183,00"));

  // Two instalments it settles exactly: asked too.
  const Parte r = parte(true);
  fattura(r, 2, 100, 1);
  fattura(r, 2, 100, 2);
  msg.mostrati.clear();
  msg.rispondi(RISPOSTA_NO);
  msg.rispondi(RISPOSTA_SI);
  const QString scelto = incasso(r, aperte(r).at(0));
  ASSERT_FALSE(scelto.isEmpty());
  EXPECT_EQ(msg.mostrati.size(), 2u);
  ASSERT_EQ(aperte(r).size(), 1u);
  EXPECT_EQ(aperte(r).front().numero_fattura, QStringLiteral("100002"));
  ASSERT_TRUE(elimina_incasso(r, scelto));
  EXPECT_EQ(aperto(r), QStringLiteral("244,00"));

  // Control: the register-2 invoice of a party that has no other.
  const Parte q = parte(true);
  fattura(q, 3, 50, 2);
  msg.mostrati.clear();
  EXPECT_FALSE(incasso(q, aperte(q).at(0)).isEmpty());
  EXPECT_TRUE(msg.mostrati.empty()) << ultimo_messaggio();
  EXPECT_EQ(aperto(q), QStringLiteral("0,00"));
}

// The messages of a test with something another station does while the
// program waits on its first question.
class MessaggiConAltraPostazione : public MessaggiScriptati {
 public:
  int mostra(const QString& testo, int stile, const QString& titolo) override {
    if (altra_postazione) std::exchange(altra_postazione, nullptr)();
    return MessaggiScriptati::mostra(testo, stile, titolo);
  }
  std::function<void()> altra_postazione;
};

// An instalment another station settles, changes or removes while the
// collection waits on the user's choice: the collection is refused and
// registers nothing, rather than stand in the journal with that
// instalment not settled by it (or settled for another amount).
TEST_F(ScadenzeGiornale, AnInstalmentChangedMeanwhileRefusesTheCollection) {
  struct Caso {
    const char* nome;
    int cambio;  // 0 nothing (control), 1 collected, 2 removed, 3 another amount
  };
  for (const Caso& k : {Caso{"nothing meanwhile", 0}, Caso{"collected", 1}, Caso{"removed", 2},
                        Caso{"another amount", 3}}) {
    SCOPED_TRACE(k.nome);
    const Parte p = parte(true);
    const int32_t n = 2 + k.cambio;  // a number of each register per case
    fattura(p, n, 100, 1);
    fattura(p, n, 100, 2);
    const VoceScadenza registro1 = aperte(p).at(0);
    ASSERT_EQ(registro1.numero_fattura, QStringLiteral("10000%1").arg(n));
    const QString scadenza = ggmmaaaa_a_data(chiave_a_ggmmaaaa(registro1.data_scadenza));
    const QString rifiuto = QStringLiteral("La rata della fattura n. %1 con scadenza %2 è stata saldata, "
                                           "modificata o eliminata da un'altra postazione: l'incasso non è stato "
                                           "registrato.")
                                .arg(n)
                                .arg(scadenza);
    QString altro;  // the other station's collection
    auto chiavi_giornale = [] {
      QStringList chiavi;
      for (const auto& [chiave, r] : righe_giornale(QStringLiteral("2025"))) chiavi << chiave;
      return chiavi;
    };
    QStringList giornale;
    {
      MessaggiConAltraPostazione domande;
      domande.altra_postazione = [&] {
        switch (k.cambio) {
          case 1:
            altro = incasso(p, registro1);
            break;
          case 2:
            EXPECT_TRUE(elimina_scadenza(Scadenzario::ClientiRd, registro1.chiave));
            break;
          case 3:
            EXPECT_EQ(varia_scadenza(Scadenzario::ClientiRd, registro1.chiave, 100, scadenza, 0),
                      EsitoVariazione::Fatta);
            break;
        }
        giornale = chiavi_giornale();
      };
      // The register-1 invoice, by the other station's collection (asked
      // too, its question shown first) and by this one.
      if (k.cambio == 1) domande.rispondi(RISPOSTA_SI);
      domande.rispondi(RISPOSTA_SI);
      controlla_ogni_passo_ = false;
      const QString numero = incasso(p, registro1);
      controlla_ogni_passo_ = true;
      ASSERT_FALSE(domande.mostrati.empty());
      if (k.cambio == 0) {
        EXPECT_FALSE(numero.isEmpty()) << domande.mostrati.back().testo.toStdString();
        EXPECT_EQ(domande.mostrati.size(), 1u);
        EXPECT_EQ(aperte(p).size(), 1u);
      } else {
        EXPECT_TRUE(numero.isEmpty());
        EXPECT_EQ(domande.mostrati.back().testo.toStdString(), rifiuto.toStdString());
        EXPECT_EQ(domande.beeps, 1);
        EXPECT_EQ(chiavi_giornale(), giornale) << "nothing of it stored";
      }
    }
    imposta_messaggi(&msg);
    // Removed or changed by hand in the ledger, the instalment is the
    // user's own correction: the rule is held where registrations alone ran.
    if (k.cambio <= 1) {
      EXPECT_EQ(aperto(p), dovuto(p));
    }
    if (!altro.isEmpty()) {
      ASSERT_TRUE(elimina_incasso(p, altro));
      EXPECT_EQ(aperto(p), QStringLiteral("244,00"));
    }
  }
}

}  // namespace
}  // namespace tarvo::test

namespace tarvo::test {
namespace {

// A random bookkeeper over two customers and two suppliers: invoices of both
// windows in two registers (the same numbers in each), invoices of the
// documents, part payments, collections with and without a discount, their
// revisions and deletions, revisions and deletions of invoices and
// documents, in the order a seed draws them; after every operation every
// party's open instalments are what it owes. Refusals are part of the run:
// what was refused changed nothing.
class SequenzeCasuali : public ScadenzeGiornale, public ::testing::WithParamInterface<uint32_t> {
 public:
  struct Registrata {
    int parte;
    QString numero;  // registration number, or the document's number
    int anno = 2025;  // the year it was registered in
  };
  // An instalment seen open, in the ledger of its year.
  struct Vista {
    VoceScadenza v;
    int anno;
  };
  // Called before a step acts on what was registered in year `anno`.
  virtual void nel_suo_anno(int /*anno*/) {}

  uint32_t tira(uint32_t n) { return n == 0 ? 0 : caso_() % n; }
  // An amount in cents from `da` to `a`.
  double importo(double da, double a) {
    const int64_t c0 = llround(da * 100), c1 = llround(a * 100);
    return double(c0 + int64_t(tira(uint32_t(c1 - c0 + 1)))) / 100;
  }
  const Parte& parte_a_caso(bool solo_clienti = false) { return parti_[solo_clienti ? tira(2) : tira(4)]; }
  std::optional<VoceScadenza> rata_a_caso(const Parte& p) {
    std::vector<VoceScadenza> a = aperte(p);
    std::erase_if(a, [](const VoceScadenza& v) { return v.importo <= 0.02; });
    if (a.empty()) return std::nullopt;
    return a[tira(uint32_t(a.size()))];
  }
  QString giorno() { return QStringLiteral("%1/04/%2").arg(15 + tira(3), 2, 10, QLatin1Char('0')).arg(anno_); }
  // How a row is filled, drawn.
  Riga come() {
    static constexpr Riga modi[] = {Riga::Scadenza, Riga::SenzaScadenza, Riga::Scelta};
    return modi[tira(3)];
  }

  // One operation drawn; a short name of what it was.
  std::string passo() {
    switch (tira(16)) {
      case 0:
      case 1: {
        const int i = int(tira(4));
        const Parte& p = parti_[i];
        const int32_t registro = p.cliente() ? int32_t(1 + tira(2)) : 0;
        const QString n = fattura(p, ++numeri_[registro], importo(10, 300), std::max(registro, 1));
        if (!n.isEmpty()) fatture_.push_back({i, n, anno_});
        return "invoice";
      }
      case 2: {
        const int i = int(tira(2));
        const int32_t numero = 500 + ++numeri_[3];
        fattura_documento(parti_[i], numero);
        documenti_.push_back({i, QString::number(numero), anno_});
        return "document";
      }
      case 3:
      case 4: {
        const Parte& p = parte_a_caso();
        const std::optional<VoceScadenza> v = rata_a_caso(p);
        if (!v) return "-";
        // The residue keeps its due date, or is moved to one of two others.
        const uint32_t sposta = tira(3);
        const QString scadenza = sposta == 0 ? QString() : QStringLiteral("%1/06/%2").arg(10 * sposta).arg(anno_);
        const QString n = acconto(p, *v, importo(0.01, v->importo - 0.01), giorno(), scadenza);
        if (!n.isEmpty()) incassi_.push_back({int(&p - parti_.data()), n, anno_});
        viste_.push_back({*v, anno_});
        return "part payment";
      }
      case 5:
      case 6: {
        const Parte& p = parte_a_caso();
        const std::optional<VoceScadenza> v = rata_a_caso(p);
        if (!v) return "-";
        QString n;
        if (tira(3) == 0) {
          // Settled with a discount.
          const double abbuono = importo(0.01, std::min(5.0, v->importo / 2));
          Incasso m = testata(p, v->importo - abbuono, giorno());
          RigaIncasso& r = m.righe[0];
          r.numero = QString::number(numero_fattura_scadenza(p.tipo, v->numero_fattura));
          r.data_fattura = ggmmaaaa_a_data(chiave_a_ggmmaaaa(v->data_fattura));
          r.importo = m.importo;
          r.importo_testo = m.importo_testo;
          r.data_scadenza = ggmmaaaa_a_data(chiave_a_ggmmaaaa(v->data_scadenza));
          r.abbuono = abbuono;
          r.abbuono_testo = formatta(abbuono, QStringLiteral("0.00"));
          n = registra_incasso(p.tipo, m).numero;
        } else {
          n = incasso(p, *v, {}, giorno(), come());
        }
        if (!n.isEmpty()) incassi_.push_back({int(&p - parti_.data()), n, anno_});
        viste_.push_back({*v, anno_});
        return "collection";
      }
      case 12: {
        // Two or three of the party's open instalments in one collection,
        // each row filled its own way.
        const Parte& p = parte_a_caso();
        std::vector<VoceScadenza> a = aperte(p);
        std::erase_if(a, [](const VoceScadenza& v) { return v.importo <= 0.02; });
        if (a.size() < 2) return "-";
        std::shuffle(a.begin(), a.end(), caso_);
        a.resize(std::min<size_t>(a.size(), 2 + tira(2)));
        std::vector<RigaIncasso> righe;
        for (const VoceScadenza& v : a) righe.push_back(riga_di(p, v, v.importo, come()));
        const QString n = incasso_righe(p, righe);
        if (!n.isEmpty()) incassi_.push_back({int(&p - parti_.data()), n, anno_});
        return "collection of several rows";
      }
      case 13: {
        // An instalment seen open before, collected again: settled since, the
        // row settles nothing and is refused.
        if (viste_.empty()) return "-";
        const Vista vista = viste_[tira(uint32_t(viste_.size()))];
        nel_suo_anno(vista.anno);
        const VoceScadenza& v = vista.v;
        const auto i = std::find_if(parti_.begin(), parti_.end(), [&](const Parte& x) { return x.codice == v.codice_parte; });
        if (i == parti_.end()) return "-";
        const QString n = incasso(*i, v, {}, giorno(), come());
        if (!n.isEmpty()) incassi_.push_back({int(i - parti_.begin()), n, anno_});
        return "an instalment seen before collected";
      }
      case 14: {
        // Another station collects the instalment picked from the list before
        // this one registers it: this one is refused.
        const Parte& p = parte_a_caso();
        const std::optional<VoceScadenza> v = rata_a_caso(p);
        if (!v) return "-";
        const QString altra = incasso(p, *v, {}, giorno());
        if (!altra.isEmpty()) incassi_.push_back({int(&p - parti_.data()), altra, anno_});
        const QString n = incasso(p, *v, {}, giorno(), Riga::Scelta);
        EXPECT_TRUE(altra.isEmpty() || n.isEmpty()) << "collected twice";
        if (!n.isEmpty()) incassi_.push_back({int(&p - parti_.data()), n, anno_});
        return "another station between the pick and Registra";
      }
      case 15: {
        // A collection of several rows revised with one row dropped.
        if (incassi_.empty()) return "-";
        const size_t k = tira(uint32_t(incassi_.size()));
        nel_suo_anno(incassi_[k].anno);
        const Parte& p = parti_[incassi_[k].parte];
        IncassoRegistrato v;
        EXPECT_TRUE(carica_incasso(p.tipo, incassi_[k].numero, v));
        int righe = 0;
        for (const RigaIncasso& r : v.campi.righe) righe += r.importo_testo.isEmpty() ? 0 : 1;
        if (righe < 2) return "-";
        const int togli = int(tira(uint32_t(righe)));
        const QString n = rivedi_righe(p, incassi_[k].numero, [&](Incasso& m) {
          for (int i = togli; i + 1 < RIGHE_INCASSO; ++i) m.righe[i] = m.righe[i + 1];
          m.righe[RIGHE_INCASSO - 1] = RigaIncasso{};
        });
        if (!n.isEmpty()) incassi_[k].numero = n;
        return "collection revised with a row dropped";
      }
      case 7:
      case 8: {
        if (incassi_.empty()) return "-";
        const size_t k = tira(uint32_t(incassi_.size()));
        nel_suo_anno(incassi_[k].anno);
        const Parte& p = parti_[incassi_[k].parte];
        if (tira(2) == 0) {
          if (elimina_incasso(p, incassi_[k].numero)) incassi_.erase(incassi_.begin() + long(k));
          return "collection deleted";
        }
        // Revised as it is, or a part payment for less than it was.
        IncassoRegistrato v;
        EXPECT_TRUE(carica_incasso(p.tipo, incassi_[k].numero, v));
        int righe = 0;
        for (const RigaIncasso& r : v.campi.righe) righe += r.importo_testo.isEmpty() ? 0 : 1;
        std::optional<double> meno;
        if (righe == 1 && v.campi.righe[0].abbuono == 0 && v.campi.righe[0].importo > 0.01 && tira(2) == 0)
          meno = importo(0.01, v.campi.righe[0].importo - 0.01);
        const QString n = rivedi_incasso(p, incassi_[k].numero, meno);
        if (!n.isEmpty()) incassi_[k].numero = n;
        return "collection revised";
      }
      case 9:
      case 10: {
        if (fatture_.empty()) return "-";
        const size_t k = tira(uint32_t(fatture_.size()));
        nel_suo_anno(fatture_[k].anno);
        const Parte& p = parti_[fatture_[k].parte];
        if (tira(2) == 0) {
          if (elimina_fattura(p, fatture_[k].numero)) fatture_.erase(fatture_.begin() + long(k));
          return "invoice deleted";
        }
        const QString n = rivedi_fattura(p, fatture_[k].numero, importo(1, 50));
        if (!n.isEmpty()) fatture_[k].numero = n;
        return "invoice revised";
      }
      default: {
        if (documenti_.empty()) return "-";
        const size_t k = tira(uint32_t(documenti_.size()));
        nel_suo_anno(documenti_[k].anno);
        const Parte& p = parti_[documenti_[k].parte];
        const int32_t numero = documenti_[k].numero.toInt();
        if (tira(2) == 0) {
          if (annulla_documento(p, numero) == EsitoAnnullamento::Annullato)
            documenti_.erase(documenti_.begin() + long(k));
          return "document cancelled";
        }
        (void)rivedi_documento(p, numero);
        return "document revised";
      }
    }
  }

  std::mt19937 caso_;
  std::vector<Parte> parti_;
  std::vector<Registrata> fatture_, documenti_, incassi_;
  std::vector<Vista> viste_;  // instalments collected or reduced, as they were open
  std::array<int32_t, 4> numeri_{};  // the last number of the suppliers, of each sales register, of the documents
};

constexpr int PASSI = 250;

TEST_P(SequenzeCasuali, TheOpenInstalmentsStayWhatEachPartyOwes) {
  caso_.seed(GetParam());
  for (const bool cliente : {true, true, false, false}) parti_.push_back(parte(cliente));
  controlla_ogni_passo_ = false;
  for (int i = 0; i < PASSI; ++i) {
    const std::string fatto = passo();
    SCOPED_TRACE("operation " + std::to_string(i) + ": " + fatto);
    const std::vector<QString> dovuto = dovuti(parti_);
    for (size_t k = 0; k < parti_.size(); ++k)
      EXPECT_EQ(aperto(parti_[k]).toStdString(), dovuto[k].toStdString()) << parti_[k].nome.toStdString();
    if (HasFailure()) return;
    // Questions left unanswered close, as the window's close box does.
    msg.risposte.clear();
  }
}

// The plain pass runs every seed; the sanitizer pass, whose instrumented
// program is several times slower, a few of them.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEQUENZE_RIDOTTE 1
#endif
#endif
#ifdef SEQUENZE_RIDOTTE
INSTANTIATE_TEST_SUITE_P(Semi, SequenzeCasuali, ::testing::Values(3u, 42u, 1009u));
#else
INSTANTIATE_TEST_SUITE_P(Semi, SequenzeCasuali, ::testing::Range(1u, 41u));
INSTANTIATE_TEST_SUITE_P(AltriSemi, SequenzeCasuali, ::testing::Values(42u, 1009u, 65537u, 271828u));
#endif


// The same bookkeeper over two years: 2025 worked alone, then 2026 opened
// and its open items transferred, then each operation in either year (what
// it acts on in the year it was registered in); besides, sales invoices
// with deferred VAT, their own collection and its cancellation from the
// journal review, and the ordinary collection of them, always refused.
// After every operation, in each year, every party's open instalments are
// what that year says it owes (the opening balance and the lines
// registered in the year); a step that tells of the other year's copies
// (the notices of the instalments carried) is counted.
// The deferred-VAT collection is drawn of any invoice not collected yet,
// also one whose instalment the working year's ledger does not hold (one of
// 2026 collected in 2025; one of 2025 registered after the transfer,
// collected in 2026): it is refused there, rather than credit the customer
// in a year that does not owe it and settle nothing.

class SequenzeDueAnni : public SequenzeCasuali {
 public:
  void nel_suo_anno(int anno) override {
    if (anno != anno_) scegli_anno(anno);
  }
  void scegli_anno(int anno) {
    scegli(QString::number(anno));
    anno_ = anno;
  }
  // The open instalment of the party's invoice `numero` of register 1 dated
  // `data` ("yyyymmdd") in the working year's ledger.
  std::optional<VoceScadenza> rata_di(const Parte& p, int32_t numero, const QString& data) {
    for (const VoceScadenza& a : aperte(p))
      if (a.data_fattura == data && a.numero_fattura.startsWith(QLatin1Char('1')) &&
          numero_fattura_scadenza(p.tipo, a.numero_fattura) == numero)
        return a;
    return std::nullopt;
  }
  struct Differita {
    int parte;
    int32_t numero;  // the invoice's number, register 1
    int anno;
  };

  // One operation in a year drawn once 2026 is there; a short name of
  // what it was.
  std::string passo_due_anni() {
    if (aperto_2026_) {
      const int anno = tira(2) == 0 ? 2025 : 2026;
      if (anno != anno_) scegli_anno(anno);
    }
    switch (tira(20)) {
      case 16: {
        // A deferred-VAT invoice, numbered apart from the other sales.
        const int i = int(tira(2));
        const int32_t numero = 700 + int32_t(differite_.size());
        if (!fattura(parti_[i], numero, importo(10, 300), 1, true).isEmpty()) differite_.push_back({i, numero, anno_});
        return "deferred-VAT invoice";
      }
      case 17: {
        // Its own collection, of one not collected yet.
        const std::vector<iva_differita::FatturaSospesa> sospese = iva_differita::da_incassare();
        if (sospese.empty()) return "-";
        const iva_differita::FatturaSospesa& f = sospese[tira(uint32_t(sospese.size()))];
        const QString n =
            iva_differita::registra_incasso({giorno(), QStringLiteral("Incasso"), QStringLiteral("Cassa"), f.chiave})
                .numero_registrazione;
        if (!n.isEmpty()) incassi_differiti_.push_back({0, n, anno_});
        return "deferred-VAT collection of invoice " + f.r.numero_fattura.toStdString() + " of " +
               f.r.data_fattura.toStdString() + (n.isEmpty() ? " refused" : " registered");
      }
      case 18: {
        // That collection cancelled from the journal review.
        if (incassi_differiti_.empty()) return "-";
        const size_t k = tira(uint32_t(incassi_differiti_.size()));
        nel_suo_anno(incassi_differiti_[k].anno);
        msg.rispondi(RISPOSTA_SI);
        if (annulla_registrazione(incassi_differiti_[k].numero))
          incassi_differiti_.erase(incassi_differiti_.begin() + long(k));
        return "deferred-VAT collection cancelled";
      }
      case 19: {
        // A deferred-VAT invoice collected as an ordinary one, in full or in
        // part, its instalment open here or not: refused, collected or not.
        if (differite_.empty()) return "-";
        const Differita& d = differite_[tira(uint32_t(differite_.size()))];
        const Parte& p = parti_[d.parte];
        const std::optional<VoceScadenza> v = rata_di(p, d.numero, QStringLiteral("%10314").arg(d.anno));
        QString n;
        if (v && tira(2) == 0) {
          n = acconto(p, *v, importo(0.01, v->importo - 0.01), giorno());
        } else if (v) {
          n = incasso(p, *v, {}, giorno(), come());
        } else {
          RigaIncasso r;
          r.numero = QString::number(d.numero);
          r.data_fattura = QStringLiteral("14/03/%1").arg(d.anno);
          r.importo = 10;
          r.importo_testo = QStringLiteral("10.00");
          n = incasso_righe(p, {r});
        }
        EXPECT_TRUE(n.isEmpty()) << "deferred-VAT invoice " << d.numero << " of " << d.anno
                                 << " collected as an ordinary one";
        if (!n.isEmpty()) incassi_.push_back({d.parte, n, anno_});
        return "deferred-VAT invoice collected as an ordinary one";
      }
      default:
        return passo();
    }
  }

  // 2026 opened, chosen, and the open items of 2025 transferred into it.
  void apri_2026() {
    ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
    scegli_anno(2026);
    msg.rispondi(RISPOSTA_SI);
    ASSERT_EQ(trasferisci_partite_aperte().esito, EsitoTrasferimento::Trasferite);
    msg.risposte.clear();
    aperto_2026_ = true;
  }

  // The notices of a step about the copies of the other year.
  int avvisi() const {
    int n = 0;
    for (const auto& m : msg.mostrati)
      if (m.testo.contains(QLatin1String("scadenzario del 202"))) ++n;
    return n;
  }

  bool aperto_2026_ = false;
  std::vector<Differita> differite_;
  std::vector<Registrata> incassi_differiti_;
};

constexpr int PASSI_PRIMA = 80, PASSI_DOPO = 220;

TEST_P(SequenzeDueAnni, EachYearsOpenInstalmentsStayWhatEachPartyOwesThere) {
  caso_.seed(GetParam());
  for (const bool cliente : {true, true, false, false}) parti_.push_back(parte(cliente));
  controlla_ogni_passo_ = false;
  int avvisati = 0;
  for (int i = 0; i < PASSI_PRIMA + PASSI_DOPO; ++i) {
    if (i == PASSI_PRIMA) {
      apri_2026();
      if (HasFatalFailure()) return;
    }
    msg.mostrati.clear();
    const std::string fatto = passo_due_anni();
    const int avvisi_passo = avvisi();
    avvisati += avvisi_passo;
    SCOPED_TRACE("operation " + std::to_string(i) + " in " + std::to_string(anno_) + ": " + fatto);
    for (const QString& anno : {QStringLiteral("2025"), QStringLiteral("2026")}) {
      if (anno == QLatin1String("2026") && !aperto_2026_) break;
      const std::vector<QString> dovuto = dovuti(parti_, anno), aperto = aperti(parti_, anno);
      for (size_t k = 0; k < parti_.size(); ++k)
        EXPECT_EQ(aperto[k].toStdString(), dovuto[k].toStdString())
            << parti_[k].nome.toStdString() << " in " << anno.toStdString() << ", notices " << avvisi_passo << ": "
            << ultimo_messaggio();
    }
    if (HasFailure()) return;
    msg.risposte.clear();
  }
  // The other year's copies were told of along the way.
  EXPECT_GT(avvisati, 0);
}

#ifdef SEQUENZE_RIDOTTE
INSTANTIATE_TEST_SUITE_P(Semi, SequenzeDueAnni, ::testing::Values(7u));
#else
INSTANTIATE_TEST_SUITE_P(Semi, SequenzeDueAnni, ::testing::Range(1u, 21u));
#endif

}  // namespace
}  // namespace tarvo::test
