// What an undo and the next-year notice of a collection cost on a customer
// with many instalments: one customer holding 50,000 of the 200,000
// instalments of the year's cash-remittance ledger (half of each party's
// invoices settled, every settled instalment naming a registration), the
// next year opened and its transfer of open items made.
//  - Deletion: the same collection of one open instalment of that customer,
//    registered and then deleted ("Elimina"), once as stored now (its first
//    line keeps what it did: the undo reads the one instalment it names) and
//    once with that record taken off its first line, as a registration stored
//    before it was kept (the undo walks every instalment of the party, settled
//    ones included). Only the deletion is timed.
//  - Notice: right after such a collection in the old year, the notice of the
//    instalments the next year still holds open, handed the one instalment
//    the collection changed (as the registration hands it now) and handed
//    every open instalment of the party as read before the collection (as it
//    was handed before); the message is shown by both. Beside them, the whole
//    collection as registered now, and the same with the notice of every open
//    instalment in place of the notice of the one.
// The two sides alternate, the order swapped every round; medians of wall
// milliseconds over every operation of every round. Run in a release build:
//   bench_annullo_incasso [--giri R] [--volte N] [--rate T] [--della-parte P]
// (R rounds, N operations a side in each; T instalments in the ledger, P of
// them the customer's.)
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "collections/incasso_fattura.h"
#include "collections/revisione_incasso.h"
#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "duedates/rate_riportate.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/scelta.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"

using namespace tarvo;

namespace {

const QString AZIENDA = QStringLiteral("Prova srl");
const QString CLIENTE = QStringLiteral("00200");  // the customer measured
constexpr int ALTRI_CLIENTI = 150;                // 00201.. share the other instalments
const QString CASSA = QStringLiteral("00190");

// Answers Yes to every question (the deletion's, the transfer's) and counts
// the notices; any other message is kept to be told.
class Risposte : public Messaggi {
 public:
  Risposte() { imposta_messaggi(this); }
  ~Risposte() override { imposta_messaggi(nullptr); }
  int mostra(const QString& testo, int stile, const QString&) override {
    if (stile == 292 || stile == 36 || stile == 4 || stile == 308) return RISPOSTA_SI;
    if (testo.startsWith(QStringLiteral("Il trasferimento delle partite aperte"))) ++avvisi;
    else altri << testo;
    return RISPOSTA_OK;
  }
  void beep() override {}
  int avvisi = 0;
  QStringList altri;
};

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double ms(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

[[noreturn]] void fallito(const char* cosa) {
  std::fprintf(stderr, "%s failed (status %d)\n", cosa, int(stato_archivio));
  std::exit(1);
}

QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

void conto(const QString& codice, const QString& nome, const QString& tipo) {
  RecPianoConti r;
  r.ragione_sociale = nome;
  r.tipo_conto = tipo;
  r.natura = QStringLiteral("p");
  r.codice_mastro = QStringLiteral("00001");
  r.codice_conto = QStringLiteral("00005");
  aggiorna_saldo_finale(r);
  ricostruisci_chiavi_nome(r);
  if (scrivi(han_pc, codice, r, vmx::PUT_SOSTITUISCI) != vmx::OK) fallito("account");
}

// An open instalment of the customer measured, as a collection names it.
struct Rata {
  QString chiave;
  int numero = 0;
  QDate fattura, scadenza;
  double importo = 0;
};

// The ledger of `totale` instalments, `della_parte` of them the measured
// customer's, spread evenly over the keys; each party's invoices dated over
// the year in order, two instalments each due 30 and 60 days on, the first
// half of its invoices settled by a registration each. Written in one
// transaction straight into the ledger; returns the measured customer's
// open instalments.
std::vector<Rata> scrivi_scadenzario(int totale, int della_parte) {
  vmx::Handle sd = 0;
  if (vmx::VmxOpen(nome_archivio(17), 0, 3, sd, QString()) != vmx::OK) fallito("ledger open");
  std::vector<Rata> aperte;
  std::vector<int> indice(ALTRI_CLIENTI + 1, 0);  // instalments written per party (0: the measured one)
  const int altre_per_cliente = (totale - della_parte + ALTRI_CLIENTI - 1) / ALTRI_CLIENTI;
  {
    vmx::Registrazione t{sd, han_pr};
    int altri = 0;
    for (int i = 0; i < totale; ++i) {
      const bool misurato = int64_t(i + 1) * della_parte / totale != int64_t(i) * della_parte / totale;
      const int parte = misurato ? 0 : 1 + altri++ % ALTRI_CLIENTI;
      const int j = indice[parte]++;
      const int fatture = (misurato ? della_parte : altre_per_cliente) / 2;
      const int k = j / 2;  // the party's invoice
      RecScadClientiRd r;
      r.numero_fattura = QStringLiteral("1%1").arg(k % 99999 + 1, 5, 10, QLatin1Char('0'));
      const QDate fattura = QDate(2024, 1, 1).addDays(int(int64_t(k) * 360 / std::max(1, fatture)));
      const QDate scadenza = fattura.addDays(30 * (j % 2 + 1));
      r.data_fattura = fattura.toString(QStringLiteral("yyyyMMdd"));
      r.codice_cliente = parte == 0 ? CLIENTE : codice(200 + parte);
      r.importo = (10000 + i % 99991) / 100.0;
      r.data_scadenza = scadenza.toString(QStringLiteral("yyyyMMdd"));
      if (k < fatture / 2) {
        r.data_incasso = r.data_scadenza;
        r.registrazioni = QStringLiteral("s%1").arg(900000 + i / 2);
      } else if (parte == 0) {
        aperte.push_back({chiave_otto_cifre(i + 1), k % 99999 + 1, fattura, scadenza, r.importo});
      }
      aggiorna_chiave_scadenza(r);
      if (scrivi(sd, chiave_otto_cifre(i + 1), r, vmx::PUT_AGGIUNGI) != vmx::OK) fallito("instalment");
    }
    RecProgressivo p;
    p.valore = totale;
    if (scrivi(han_pr, QStringLiteral("scaclird"), p, vmx::PUT_SOSTITUISCI) != vmx::OK || t.commit() != vmx::OK)
      fallito("ledger commit");
  }
  vmx::VmxClose(sd);
  return aperte;
}

// The collection in the old year of the one instalment `r`.
Incasso incasso_di(const Rata& r) {
  Incasso m;
  m.data_registrazione = QStringLiteral("20/12/2024");
  m.numero_documento = QStringLiteral("1");
  m.data_documento = m.data_registrazione;
  m.descrizione = QStringLiteral("Incasso fattura");
  m.intestatario = QStringLiteral("Cliente Grande");
  m.contropartita = QStringLiteral("Cassa");
  m.importo = r.importo;
  m.importo_testo = formatta(r.importo, QStringLiteral("0.00"));
  RigaIncasso& riga = m.righe[0];
  riga.numero = QString::number(r.numero);
  riga.data_fattura = r.fattura.toString(QStringLiteral("dd/MM/yyyy"));
  riga.importo = r.importo;
  riga.importo_testo = m.importo_testo;
  riga.data_scadenza = r.scadenza.toString(QStringLiteral("dd/MM/yyyy"));
  return m;
}

QString registra(const Rata& r) {
  Incasso m = incasso_di(r);
  const EsitoIncasso e = registra_incasso(TipoIncasso::Incasso, m);
  if (!e.registrato) fallito("collection");
  return e.numero;
}

// Registration `numero` as stored before registrations kept on their first
// line what they did to the ledger.
void togli_record(const QString& numero) {
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, 0);
  vmx::Handle mc = 0;
  if (righe.empty() || vmx::VmxOpen(nome_archivio(8), 0, 3, mc, QString()) != vmx::OK) fallito("journal read");
  RecMovContabili letta;
  if (leggi(mc, 0, vmx::GET_UGUALE, righe.front().chiave_letta(), letta) != vmx::OK) fallito("first line read");
  RecMovContabili senza = letta;
  senza.condizione_pagamento.clear();
  if (riscrivi(mc, letta, senza) != vmx::OK) fallito("first line rewrite");
  vmx::VmxClose(mc);
}

// Deletes registration `numero`, timed into `tempo`; its undo reads its
// record when it keeps one (`con_record`), else the party's ledger.
void elimina(const QString& numero, const Rata& r, bool con_record, double& tempo) {
  IncassoRegistrato vecchio;
  if (!carica_incasso(TipoIncasso::Incasso, numero, vecchio) || vecchio.rate.has_value() != con_record)
    fallito("load");
  bool eliminata = false;
  tempo = ms([&] { eliminata = elimina_incasso(TipoIncasso::Incasso, vecchio); });
  VoceScadenza v;
  if (!eliminata || !leggi_partita(TipoIncasso::Incasso, r.chiave, v) || !v.aperta()) fallito("deletion");
}

void stampa_coppia(const char* cosa, const char* lato_a, const std::vector<double>& a, const char* lato_b,
            const std::vector<double>& b) {
  const double ma = mediana(a), mb = mediana(b);
  std::printf("%-46s %s %9.1f ms   %s %9.1f ms   ratio %5.1f  (%zu each)\n", cosa, lato_a, ma, lato_b, mb,
              ma > 0 ? mb / ma : 0, a.size());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int giri = 5, volte = 3, totale = 200000, della_parte = 50000;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); i += 2) {
    if (a[i] == "--giri") giri = std::max(1, a[i + 1].toInt());
    else if (a[i] == "--volte") volte = std::max(1, a[i + 1].toInt());
    else if (a[i] == "--rate") totale = std::max(1000, a[i + 1].toInt());
    else if (a[i] == "--della-parte") della_parte = std::max(100, a[i + 1].toInt());
  }
  della_parte = std::min(della_parte, totale / 2);
  QTemporaryDir temporanea(QDir::tempPath() + "/bench_annullo_incasso-XXXXXX");
  if (!temporanea.isValid()) return 1;
  Risposte risposte;
  QElapsedTimer preparazione;
  preparazione.start();
  azzera_globali();
  dir_dati = temporanea.path() + QLatin1Char('/');
  data_oggi = QStringLiteral("15/12/2024");
  if (!crea_archivi_forniti() || !apri_archivi_globali()) fallito("supplied archives");
  if (crea_azienda({AZIENDA, "Via Roma 1", "Bologna", "01234567890", "2024"}) != EsitoCreazione::Creata)
    fallito("company");
  if (!conferma_scelta(AZIENDA, "2024", {})) fallito("choice of 2024");
  conto(CASSA, QStringLiteral("Cassa"), QStringLiteral("s"));
  conto(CLIENTE, QStringLiteral("Cliente Grande"), QStringLiteral("c"));
  for (int n = 1; n <= ALTRI_CLIENTI; ++n) conto(codice(200 + n), QStringLiteral("Cliente %1").arg(n), "c");
  const std::vector<Rata> aperte = scrivi_scadenzario(totale, della_parte);
  if (aperte.empty()) fallito("open instalments");
  if (apri_anno_nuovo() != EsitoAperturaAnno::Aperta) fallito("opening of 2025");
  if (!conferma_scelta(AZIENDA, "2025", {})) fallito("choice of 2025");
  const RisultatoTrasferimento trasferite = trasferisci_partite_aperte();
  if (trasferite.esito != EsitoTrasferimento::Trasferite) fallito("transfer of open items");
  if (!conferma_scelta(AZIENDA, "2024", {})) fallito("choice of 2024");
  std::printf("ledger of %d instalments, %d of customer %s (%zu open); %lld carried into 2025; set up in %.1f s\n",
              totale, della_parte, qUtf8Printable(CLIENTE), aperte.size(), static_cast<long long>(trasferite.clienti),
              preparazione.elapsed() / 1000.0);
  risposte.altri.clear();

  // A different open instalment of the customer each time.
  size_t prossima = 0;
  auto rata = [&]() -> const Rata& { return aperte[(prossima++ * 7919) % aperte.size()]; };

  std::vector<double> elimina_ora, elimina_prima, avviso_una, avviso_tutte, incasso_ora, incasso_prima;
  for (int g = 0; g < giri; ++g) {
    for (int lato : {g % 2, 1 - g % 2}) {  // 1: the undo as stored before the record was kept
      for (int i = 0; i < volte; ++i) {
        const Rata& r = rata();
        const QString numero = registra(r);
        if (lato == 1) togli_record(numero);
        double t = 0;
        elimina(numero, r, lato == 0, t);
        (lato == 1 ? elimina_prima : elimina_ora).push_back(t);
      }
    }
    for (int i = 0; i < volte; ++i) {
      const Rata& r = rata();
      std::vector<VoceScadenza> della_parte_aperte;
      if (!leggi_partite_aperte(TipoIncasso::Incasso, CLIENTE, della_parte_aperte)) fallito("open instalments read");
      VoceScadenza prima;
      if (!leggi_partita(TipoIncasso::Incasso, r.chiave, prima)) fallito("instalment read");
      const int avvisi = risposte.avvisi;
      QString numero;
      const double incasso = ms([&] { numero = registra(r); });
      double una = 0, tutte = 0;
      for (int lato : {(g + i) % 2, 1 - (g + i) % 2}) {
        if (lato == 0) una = ms([&] { avvisa_rate_riportate(Scadenzario::ClientiRd, {prima}); });
        else tutte = ms([&] { avvisa_rate_riportate(Scadenzario::ClientiRd, della_parte_aperte); });
      }
      if (risposte.avvisi != avvisi + 3) fallito("notice of the instalment still open in 2025");
      avviso_una.push_back(una);
      avviso_tutte.push_back(tutte);
      incasso_ora.push_back(incasso);
      incasso_prima.push_back(incasso - una + tutte);
      double t = 0;
      elimina(numero, r, true, t);
    }
    std::printf("round %d of %d done\n", g + 1, giri);
    std::fflush(stdout);
  }
  if (!risposte.altri.isEmpty()) {
    std::fprintf(stderr, "unexpected message: %s\n", qUtf8Printable(risposte.altri.front()));
    return 1;
  }
  std::printf("\nmedians of wall time over %d rounds\n", giri);
  stampa_coppia("deletion of a collection, undo:", "its record", elimina_ora, "ledger walk", elimina_prima);
  stampa_coppia("notice after an old-year collection, handed:", "the one   ", avviso_una, "every open ", avviso_tutte);
  stampa_coppia("old-year collection with the notice of:", "the one   ", incasso_ora, "every open ", incasso_prima);
  vmx::chiudi_tutto();
  return 0;
}
