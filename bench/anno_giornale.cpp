#include "anno_giornale.h"

#include <sys/resource.h>

#include <QDate>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace bench {
namespace {

using namespace tarvo;

void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// The chart: 10 mastri, 100 conti, then sottoconti; among these the first
// fifth are customers, the next fifth suppliers.
struct Piano {
  int conti;
  int primo_sottoconto = 111;
  int clienti() const { return (conti - primo_sottoconto) / 5; }
  int cliente(int i) const { return primo_sottoconto + i % clienti(); }
  int fornitore(int i) const { return primo_sottoconto + clienti() + i % clienti(); }
  int altro(int i) const {
    const int primo = primo_sottoconto + 2 * clienti();
    return primo + i % (conti - primo + 1);
  }
};

bool scrivi_piano(const Piano& p) {
  for (int n = 1; n <= p.conti; ++n) {
    RecPianoConti r;
    if (n <= 10) {
      r.tipo_conto = QStringLiteral("m");
      r.codice_mastro = codice(n);
      r.ragione_sociale = QStringLiteral("MASTRO %1").arg(n);
    } else if (n <= 110) {
      r.tipo_conto = QStringLiteral("cc");
      r.codice_mastro = codice((n - 11) / 10 + 1);
      r.codice_conto = codice(n);
      r.ragione_sociale = QStringLiteral("CONTO %1").arg(n);
    } else {
      const int conto = 11 + (n % 100);
      r.codice_mastro = codice((conto - 11) / 10 + 1);
      r.codice_conto = codice(conto);
      if (n < p.primo_sottoconto + p.clienti()) {
        r.tipo_conto = QStringLiteral("c");
        r.ragione_sociale = QStringLiteral("Cliente %1 S.r.l.").arg(n);
      } else if (n < p.primo_sottoconto + 2 * p.clienti()) {
        r.tipo_conto = QStringLiteral("f");
        r.ragione_sociale = QStringLiteral("Fornitore %1 S.p.A.").arg(n);
      } else {
        r.tipo_conto = QStringLiteral("s");
        r.ragione_sociale = QStringLiteral("Sottoconto %1").arg(n);
      }
    }
    if (scrivi(han_pc, codice(n), r, vmx::PUT_AGGIUNGI) != vmx::OK) return false;
  }
  return true;
}

struct Riga {
  int conto;
  double dare;
  double avere;
};

// One registration of the day: its kind, document number and lines.
struct Registrazione {
  const char* tipo;
  const char* descrizione;
  std::vector<Riga> righe;
};

// A generic entry of `righe` lines: debits of `importo` on all but the last,
// which takes their sum in credit.
Registrazione giroconto(const Piano& p, int n, int righe, double importo = 100) {
  Registrazione r{"mg", "Giroconto", {}};
  for (int i = 0; i < righe - 1; ++i) r.righe.push_back({p.altro(n + i), importo, 0});
  r.righe.push_back({p.altro(n + righe), 0, importo * (righe - 1)});
  return r;
}

Registrazione registrazione_a_caso(std::mt19937& g, const Piano& p) {
  std::uniform_int_distribution<int> scelta(0, 99), cent(100, 500000);
  const double imponibile = cent(g) / 100.0;
  const double iva = std::round(imponibile * 22) / 100.0;
  const int k = scelta(g);
  const int n = static_cast<int>(g());
  if (k < 30) return {"fv", "Fattura vendita", {{p.cliente(n), imponibile + iva, 0}, {p.altro(n), 0, imponibile}, {p.altro(n + 1), 0, iva}}};
  if (k < 55) return {"fa", "Fattura acquisto", {{p.altro(n), imponibile, 0}, {p.altro(n + 1), iva, 0}, {p.fornitore(n), 0, imponibile + iva}}};
  if (k < 70) return {"if", "Incasso fattura", {{p.altro(n), imponibile, 0}, {p.cliente(n), 0, imponibile}}};
  if (k < 82) return {"pf", "Pagamento fattura", {{p.fornitore(n), imponibile, 0}, {p.altro(n), 0, imponibile}}};
  if (k < 88) return {"co", "Corrispettivi del giorno", {{p.altro(n), imponibile + iva, 0}, {p.altro(n + 1), 0, imponibile}, {p.altro(n + 2), 0, iva}}};
  return giroconto(p, n, 2 + scelta(g) % 5, imponibile);
}

}  // namespace

int genera_anno_giornale(const QString& cartella, const AnnoGiornale& a) {
  azzera_globali();
  dir_dati = cartella;
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QStringLiteral("2024");
  maschera_data = QStringLiteral("__/__/2024");
  crea(1, pc_lettura);
  crea(4, pr_lettura);
  crea(8, mc_lettura);
  if (vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()) != vmx::OK) return -1;
  if (vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString()) != vmx::OK) return -1;
  vmx::Handle mc = 0;
  if (vmx::VmxOpen(nome_archivio(8), 0, 3, mc, QString()) != vmx::OK) return -1;

  const Piano piano{a.conti};
  vmx::Registrazione t{han_pc, han_pr, mc};
  if (t.stato() != vmx::OK || !scrivi_piano(piano)) return -1;

  // Lines per day: the measured month holds its share exactly, the other
  // days share the rest evenly.
  const QDate inizio(2024, 1, 1), fine(2024, 12, 31);
  const int giorni = static_cast<int>(inizio.daysTo(fine)) + 1;
  auto nel_mese = [&](const QDate& d) { return d.month() == a.mese_misurato; };
  const int giorni_mese = a.mese_misurato ? QDate(2024, a.mese_misurato, 1).daysInMonth() : 0;
  const int resto = a.mese_misurato ? a.righe - a.righe_mese : a.righe;
  const int altri = giorni - giorni_mese;

  std::mt19937 g(20241);
  int riga = 0, numero = 0, documento = 0, altri_fatti = 0, mese_fatti = 0, righe_mese = 0, righe_altre = 0;
  for (QDate d = inizio; d <= fine; d = d.addDays(1)) {
    // the lines this day ends at, so rounding never accumulates
    int obiettivo;
    if (nel_mese(d)) {
      ++mese_fatti;
      obiettivo = static_cast<int>(static_cast<long long>(a.righe_mese) * mese_fatti / giorni_mese);
    } else {
      ++altri_fatti;
      obiettivo = static_cast<int>(static_cast<long long>(resto) * altri_fatti / altri);
    }
    int& fatte = nel_mese(d) ? righe_mese : righe_altre;
    const QString data = d.toString(QStringLiteral("yyyyMMdd"));
    while (fatte < obiettivo) {
      Registrazione r = registrazione_a_caso(g, piano);
      // the day ends exactly on its lines: no registration crosses the end,
      // none leaves a single line over
      const int mancano = obiettivo - fatte;
      const int n = static_cast<int>(r.righe.size());
      if (n > mancano || mancano - n == 1) r = giroconto(piano, riga, std::max(2, n > mancano ? mancano : n + 1));
      ++numero;
      ++documento;
      const QString num_doc = QStringLiteral("%1").arg(documento % 1000000, 6, 10, QLatin1Char('0'));
      const bool iva = r.tipo[0] == 'f';
      for (const Riga& l : r.righe) {
        RecMovContabili m;
        m.data_registrazione = data;
        m.numero_documento = num_doc;
        m.data_documento = data;
        m.protocollo = iva ? QStringLiteral("%1").arg(numero % 100000, 5, 10, QLatin1Char('0')) : QString();
        m.codice_conto = codice(l.conto);
        m.dare = l.dare;
        m.avere = l.avere;
        m.numero_registrazione = QString::number(numero);
        m.descrizione = QStringLiteral("%1 n. %2").arg(QLatin1String(r.descrizione)).arg(documento);
        m.chiave_partita = m.codice_conto + data + num_doc;
        m.chiave_conto_data = m.codice_conto + data;
        m.chiave_giornale = data + num_doc;
        m.tipo_movimento = QLatin1String(r.tipo);
        ++riga;
        if (scrivi(mc, chiave_otto_cifre(riga), m, vmx::PUT_AGGIUNGI) != vmx::OK) return -1;
      }
      fatte += static_cast<int>(r.righe.size());
    }
  }
  RecProgressivo c;
  c.valore = riga;
  if (scrivi(han_pr, QStringLiteral("mc"), c, vmx::PUT_SOSTITUISCI) != vmx::OK) return -1;
  c.valore = 0;
  scrivi(han_pr, QStringLiteral("giornale"), c, vmx::PUT_SOSTITUISCI);
  scrivi(han_pr, QStringLiteral("paggiorn"), c, vmx::PUT_SOSTITUISCI);
  if (t.commit() != vmx::OK) return -1;
  vmx::VmxClose(mc);
  return riga;
}

double memoria_di_picco_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

}  // namespace bench
