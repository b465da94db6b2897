// One station of a company's network. "stazione <folder> prepara" makes
// company AB, year 2023, with the archives, accounts and payment condition
// the registrations need (archives already there are kept). "stazione
// <folder> <n> <mode>" makes `n` registrations as the journal
// windows make them (a journal line under counter "mc", postings to a
// customer and to a sub-account with their parents, the customer's due
// dates), all in one registration each, back to back, and prints
//   esito <done> <failed> <longest wait for the turn, ms> <messages shown>
// The mode "conto_prima" posts to the customer before taking the counter, as
// a revision that first undoes the old posting does.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/servizi/contatori.h"
#include "core/servizi/saldi.h"
#include "core/servizi/scadenze.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/registrazione.h"
#include "support/messaggi_contati.h"

namespace {

using namespace tarvo;

bool posta(const char* conto, double dare, double avere) {
  conto_movimento = QString::fromLatin1(conto);
  importo_dare = dare;
  importo_avere = avere;
  aggiorna_saldi_conto();
  return stato_archivio == vmx::OK;
}

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

void conto(const char* codice, const char* tipo, const char* mastro, const char* padre, const char* nome,
           const char* condizione) {
  RecPianoConti r;
  r.ragione_sociale = QString::fromLatin1(nome);
  r.tipo_conto = QString::fromLatin1(tipo);
  r.codice_mastro = QString::fromLatin1(mastro);
  r.codice_conto = QString::fromLatin1(padre);
  r.condizione_pagamento = QString::fromLatin1(condizione);
  scrivi(han_pc, QString::fromLatin1(codice), r, vmx::PUT_SOSTITUISCI);
}

int prepara() {
  crea(1, pc_lettura);
  crea(4, pr_lettura);
  crea(8, mc_lettura);
  crea(17, sd_lettura);
  crea(20, cpag_lettura);
  vmx::Handle cpag = 0;
  if (vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()) != vmx::OK ||
      vmx::VmxOpen(nome_archivio(20), 0, 3, cpag, QString()) != vmx::OK)
    return 3;
  conto("00001", "m", "00001", "", "Crediti", "");
  conto("00005", "cc", "00001", "00005", "Clienti", "");
  conto("00100", "c", "00001", "00005", "CLIENTE UNO", "30 gg. 3 rate rd");
  conto("00002", "m", "00002", "", "Ricavi", "");
  conto("00006", "cc", "00002", "00006", "Vendite", "");
  conto("00200", "s", "00002", "00006", "Merci", "");
  RecCodicePagamento c;
  c.descrizione = QStringLiteral("30 gg. 3 rate rd");
  c.tipo = QStringLiteral("rd");
  c.numero_rate = 3;
  c.mesi_prima_rata = 1;
  scrivi(cpag, QStringLiteral("0001"), c, vmx::PUT_SOSTITUISCI);
  const int esito = stato_archivio == vmx::OK ? 0 : 4;
  vmx::chiudi_tutto();
  return esito;
}

bool registra(bool conto_prima) {
  bool ok = !conto_prima || posta("00100", 1.00, 0);
  const int32_t n = ok ? prendi_numero_bloccato(QStringLiteral("mc"), 224, 225) : -1;
  ok = n > 0;
  if (ok) {
    mc_scrittura = RecMovContabili{};
    mc_scrittura.codice_conto = QStringLiteral("00100");
    mc_scrittura.dare = 1.00;
    mc_scrittura.numero_registrazione = chiave_otto_cifre(n);
    ok = scrivi(han_mc, chiave_otto_cifre(n), mc_scrittura, vmx::PUT_AGGIUNGI) == vmx::OK;
  }
  ok = ok && (conto_prima || posta("00100", 1.00, 0)) && posta("00200", 0, 1.00);
  if (ok) {
    QString nome = QStringLiteral("CLIENTE UNO"), numero = QString::number(n), data = QStringLiteral("20230315");
    double totale = 3.00;
    ok = scadenze_generate(nome, totale, numero, data);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3 && argc != 4) return 2;
  test::MessaggiContati messaggi;
  imposta_messaggi(&messaggi);
  dir_dati = QString::fromLocal8Bit(argv[1]);
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2023");
  if (argc == 3) return QByteArray(argv[2]) == "prepara" ? prepara() : 2;
  const int quante = std::atoi(argv[2]);
  const bool conto_prima = QByteArray(argv[3]) == "conto_prima";
  vmx::Handle cpag = 0;  // keeps the shared database attached, as the program keeps "civa"
  // An open that fails says which, with its status and the station in the
  // way, for the test's message.
  const std::pair<int, vmx::Handle*> aperture[] = {{1, &han_pc}, {4, &han_pr}, {8, &han_mc}, {20, &cpag}};
  for (const auto& [archivio, handle] : aperture)
    if (const vmx::Status st = vmx::VmxOpen(nome_archivio(archivio), 0, 3, *handle, QString()); st != vmx::OK) {
      std::fprintf(stderr, "archivio %d: stato %d %s\n", archivio, int(st),
                   qUtf8Printable(vmx::postazione_in_conflitto()));
      return 3;
    }
  int fatte = 0, fallite = 0;
  qint64 attesa_massima = 0;
  for (int i = 0; i < quante; ++i) {
    QElapsedTimer attesa;
    attesa.start();
    vmx::Registrazione r{han_mc, han_pr, han_pc};
    attesa_massima = std::max(attesa_massima, attesa.elapsed());
    if (r.stato() == vmx::OK && registra(conto_prima) && r.commit() == vmx::OK)
      ++fatte;
    else
      ++fallite;
  }
  vmx::chiudi_tutto();
  std::printf("esito %d %d %lld %d\n", fatte, fallite, static_cast<long long>(attesa_massima), messaggi.mostrati);
  return 0;
}
