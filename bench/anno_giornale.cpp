/*
 * Builds a synthetic year of double-entry bookkeeping for benchmarks and offers the tools to time
 * work done on it. The generator draws balanced registrations day by day, writes their lines to
 * the journal archive and sums them by account in cents; only then is the chart written, because
 * its records carry those sums. Chart, journal and counters go in under one commit. The archives
 * are found through global settings, so the context has to be set before an archive is created or
 * opened. The rest reopens a stored year or makes it when it won't open, exports the journal as
 * ledger text, and measures time, memory and child processes.
 */
#include "anno_giornale.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

// Handed to posix_spawnp so that the measured program runs with this process's environment; POSIX
// leaves the declaration to the program.
extern char** environ;

namespace tarvo::bench {
namespace {

constexpr int ANNO = 2024;
constexpr int MASTRI = 10;
constexpr int CONTI = 100;
constexpr int CLIENTI = 1000;
constexpr int FORNITORI = 500;
constexpr int TOTALE_CONTI = 3000;

// Codes: mastri 1..10, conti 11..110 (ten under each mastro), then customers,
// suppliers and the other sottoconti.
constexpr int PRIMO_CLIENTE = MASTRI + CONTI + 1;
// With the sizes above, customers are 111 to 1110, suppliers 1111 to 1610 and the other sottoconti
// 1611 to 3000. The ranges must stay contiguous and in this order, since the code tells an
// account's kind by comparing its number with these bounds.
constexpr int PRIMO_FORNITORE = PRIMO_CLIENTE + CLIENTI;
constexpr int PRIMO_SOTTOCONTO = PRIMO_FORNITORE + FORNITORI;

// The named sottoconti the registrations use, at the start of the others.
enum Speciale { CASSA, BANCA1, BANCA2, IVA_VENDITE, IVA_ACQUISTI, ERARIO, STIPENDI, DEBITI_DIP, SPECIALI };
// Indexed by Speciale, so the names must keep the order of the enum.
const char* const NOMI_SPECIALI[SPECIALI] = {"Cassa contanti",        "Banca Popolare c/c 1234", "Cassa Rurale c/c 98765",
                                             "IVA ns/debito vendite", "IVA ns/credito acquisti", "Erario c/ritenute",
                                             "Salari e stipendi",     "Dipendenti c/retribuzioni"};
constexpr int PRIMO_RICAVO = PRIMO_SOTTOCONTO + SPECIALI;  // 40 revenue accounts
constexpr int RICAVI = 40;
// Costs run from 1659 up to and including TOTALE_CONTI, which is itself the last code.
constexpr int PRIMO_COSTO = PRIMO_RICAVO + RICAVI;  // the rest are costs and others

// Five digits with leading zeros, 111 giving "00111", so that codes sort as text in numeric order
// and joined keys keep fixed positions.
QString codice(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

// nome_conto picks from these tables with the literal moduli 20, 5, 10 and 16; a table that
// changes length needs its modulus changed too.
const char* const COGNOMI[] = {"Rossi",   "Bianchi",  "Ferrari", "Esposito", "Romano", "Colombo", "Ricci",
                               "Marino",  "Greco",    "Bruno",   "Gallo",    "Conti",  "De Luca", "Mancini",
                               "Costa",   "Giordano", "Rizzo",   "Lombardi", "Moretti", "Barbieri"};
const char* const FORME[] = {" S.r.l.", " S.n.c.", " & C. S.a.s.", " S.p.A.", ""};
const char* const RAMI[] = {"Forniture", "Ferramenta", "Trasporti", "Edilizia", "Alimentari", "Tessuti",
                            "Impianti",  "Grafica",    "Ricambi",   "Servizi"};
const char* const VOCI[] = {"Merci c/acquisti",   "Materie prime",     "Energia elettrica", "Telefonia",
                            "Carburanti",         "Manutenzioni",      "Consulenze",        "Affitti passivi",
                            "Assicurazioni",      "Cancelleria",       "Spese bancarie",    "Pubblicita'",
                            "Trasporti su acq.",  "Imballaggi",        "Canoni leasing",    "Spese postali"};

// Derives the name from the number alone, so a code has the same name in every generated year.
QString nome_conto(int n) {
  if (n <= MASTRI) return QStringLiteral("MASTRO %1").arg(n);
  if (n < PRIMO_CLIENTE) return QStringLiteral("Conto di gruppo %1").arg(n);
  if (n < PRIMO_SOTTOCONTO) {
    // customers and suppliers: a surname, a trade and a legal form, at most 30
    const int i = n - PRIMO_CLIENTE;
    // Surname and trade repeat every 200 accounts, and the number added below tells the rounds
    // apart. Customers get 1 to 5; suppliers carry on the same index from 1000 and get 6 to 8.
    QString t = QString::fromLatin1(COGNOMI[i % 20]) + QLatin1Char(' ') + QString::fromLatin1(RAMI[(i / 20) % 10]) +
                QString::fromLatin1(FORME[(i / 7) % 5]);
    return (t + QStringLiteral(" %1").arg(i / 200 + 1)).left(30);
  }
  if (n < PRIMO_RICAVO) return QString::fromLatin1(NOMI_SPECIALI[n - PRIMO_SOTTOCONTO]);
  if (n < PRIMO_COSTO) return QStringLiteral("Ricavi vendite linea %1").arg(n - PRIMO_RICAVO + 1);
  // The sixteen items repeat with a rising number: 1659 is "Merci c/acquisti 1" and 1675 is "Merci
  // c/acquisti 2".
  return QString::fromLatin1(VOCI[(n - PRIMO_COSTO) % 16]) + QStringLiteral(" %1").arg((n - PRIMO_COSTO) / 16 + 1);
}

// The sample record serves only for its format: key length, record size and field list. Its
// contents are not used.
void crea(int archivio, const Record& campione) {
  const FormatoArchivio& f = campione.formato();
  vmx::VmxCreate(nome_archivio(archivio), f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
}

// Totals of one account as the posting of each line adds them.
struct Totali {
  // Whole cents keep the sums exact over any number of lines; they become decimal amounts only
  // when a record is filled.
  int64_t dare = 0;   // cents
  int64_t avere = 0;
};

// Draws everything from one seeded sequence, so with the same options and the same standard
// library a year comes out the same. One more or one fewer draw anywhere shifts all that follow.
// Account totals and document counters live here for the whole run; the archive handle belongs to
// the caller.
class Generatore {
 public:
  Generatore(vmx::Handle mc, const OpzioniAnno& o) : mc_(mc), o_(o), caso_(o.seme) {}

  // Day by day: each day ends on the lines it is due (the measured month
  // holds its share exactly, the other days share the rest evenly), so
  // rounding never accumulates.
  void genera() {
    const QDate inizio(ANNO, 1, 1);
    const int giorni = inizio.daysInYear();
    const bool misurato = o_.mese_misurato >= 1 && o_.mese_misurato <= 12;
    // Stays 0 with no measured month; the division by it below is then never reached, as no day
    // counts as in the month.
    const int giorni_mese = misurato ? QDate(ANNO, o_.mese_misurato, 1).daysInMonth() : 0;
    // A month's share larger than the whole year is cut to the year, which keeps the rest from
    // going negative.
    const int righe_mese = misurato ? std::min(o_.righe_mese, o_.righe) : 0;
    const int resto = o_.righe - righe_mese;
    int fatti_mese = 0, fatti_altri = 0, scritte_mese = 0, scritte_altre = 0;
    for (QDate d = inizio; d.year() == ANNO; d = d.addDays(1)) {
      const bool nel_mese = misurato && d.month() == o_.mese_misurato;
      // A running target, not a daily quota: 500,000 lines over 366 days give 1,366 after the
      // first day and exactly 500,000 after the last. The product is taken in 64 bits because
      // lines times days can pass the range of an int.
      const int obiettivo =
          nel_mese ? static_cast<int>(int64_t(righe_mese) * ++fatti_mese / giorni_mese)
                   : static_cast<int>(int64_t(resto) * ++fatti_altri / (giorni - giorni_mese));
      // The counts run on across days. When a day is due a single line, two are written, the least
      // that can balance, and the extra one is taken off the next day of the same group.
      int& scritte = nel_mese ? scritte_mese : scritte_altre;
      while (scritte < obiettivo) scritte += registrazione(d, obiettivo - scritte);
    }
  }
  int registrazioni() const { return registrazioni_; }
  const std::map<int, Totali>& totali() const { return totali_; }
  int32_t ultima_riga() const { return contatore_; }

 private:
  // Both ends are included, so probabile(8) holds for 8 draws in 100.
  int tra(int a, int b) { return std::uniform_int_distribution<int>(a, b)(caso_); }
  bool probabile(int percento) { return tra(1, 100) <= percento; }
  // An amount in cents, mostly small, now and then large.
  int64_t importo() {
    // In cents: 60% fall between 10 and 500, 30% between 500 and 5,000, and 10% between 5,000 and
    // 50,000.
    const int classe = tra(1, 100);
    if (classe <= 60) return tra(1000, 50000);
    if (classe <= 90) return tra(50000, 500000);
    return tra(500000, 5000000);
  }
  // Adding 50 before the division rounds halves up for amounts that aren't negative: 1,025 cents
  // at 10% give 10,300 / 100 = 103.
  static int64_t iva(int64_t imponibile, int aliquota) { return (imponibile * aliquota + 50) / 100; }

  int cliente() { return PRIMO_CLIENTE + tra(0, CLIENTI - 1); }
  int fornitore() { return PRIMO_FORNITORE + tra(0, FORNITORI - 1); }
  int ricavo() { return PRIMO_RICAVO + tra(0, RICAVI - 1); }
  // No "- 1" here, unlike the pickers above: TOTALE_CONTI is a code in use, not a count past the
  // end.
  int costo() { return PRIMO_COSTO + tra(0, TOTALE_CONTI - PRIMO_COSTO); }
  int banca() { return PRIMO_SOTTOCONTO + (probabile(70) ? BANCA1 : BANCA2); }
  int aliquota() {
    const int a = tra(1, 10);
    return a <= 7 ? 22 : a <= 9 ? 10 : 4;
  }

  // One journal line before it is numbered, in cents. Each line has an amount on one side and zero
  // on the other, and the lines of a registration must total the same on both.
  struct Riga {
    int conto;
    int64_t dare;
    int64_t avere;
    QString descrizione;
  };

  // One registration of day `giorno` of at most `restanti` lines (never
  // leaving one line over); some are dated a few days back, within the month.
  // Returns the lines written.
  int registrazione(const QDate& giorno, int restanti) {
    QDate data = giorno;
    // Held to the first of the month: 3 March less 5 days would be 27 February and becomes 1
    // March. Without this, lines of the measured month could slip into the one before.
    if (probabile(8)) data = std::max(giorno.addDays(-tra(1, 5)), QDate(giorno.year(), giorno.month(), 1));
    QDate data_doc = data;
    QString tipo, numero_doc, protocollo, registro, suffisso;
    std::vector<Riga> righe;
    const int scelta = tra(1, 100);
    // Rate and amount are drawn before the kind is looked at; the generic entry ignores them and
    // draws its own amounts.
    const int a = aliquota();
    const int64_t netto = importo();
    const int64_t imposta = iva(netto, a);
    if (scelta <= 28) {  // sales invoice
      tipo = QStringLiteral("fv");
      numero_doc = QStringLiteral("%1").arg(++fattura_vendita_, 6, 10, QLatin1Char('0'));
      registro = QStringLiteral("1");
      const int c = cliente();
      const QString d = QStringLiteral("Ns. fattura n. %1").arg(fattura_vendita_);
      righe.push_back({c, netto + imposta, 0, d});
      if (probabile(25)) {
        // The second part is a difference, not another division, so no cent is lost: 1,000 splits
        // into 333 and 667.
        const int64_t prima = netto / 3;
        righe.push_back({ricavo(), 0, prima, d});
        righe.push_back({ricavo(), 0, netto - prima, d});
      } else {
        righe.push_back({ricavo(), 0, netto, d});
      }
      righe.push_back({PRIMO_SOTTOCONTO + IVA_VENDITE, 0, imposta, QStringLiteral("IVA %1% su fattura").arg(a)});
    } else if (scelta <= 52) {  // purchase invoice
      tipo = QStringLiteral("fa");
      numero_doc = QStringLiteral("%1").arg(tra(1, 9999), 6, 10, QLatin1Char('0'));
      // Up to 20 days before the registration, so early January can hold documents dated in the
      // previous year.
      data_doc = data.addDays(-tra(0, 20));
      protocollo = QStringLiteral("%1").arg(++protocollo_acquisti_, 5, 10, QLatin1Char('0'));
      // Takes the place of the document number in the journal key, with a zero in front to make
      // the five-digit protocol six digits wide like the document numbers.
      suffisso = QLatin1Char('0') + protocollo;
      registro = QStringLiteral("1");
      const int f = fornitore();
      const QString d = QStringLiteral("Fattura n. %1 del fornitore").arg(numero_doc.toInt());
      righe.push_back({f, 0, netto + imposta, d});
      if (probabile(20)) {
        const int64_t prima = netto / 2;
        righe.push_back({costo(), prima, 0, d});
        righe.push_back({costo(), netto - prima, 0, d});
      } else {
        righe.push_back({costo(), netto, 0, d});
      }
      righe.push_back({PRIMO_SOTTOCONTO + IVA_ACQUISTI, imposta, 0, QStringLiteral("IVA %1% su acquisto").arg(a)});
    } else if (scelta <= 55) {  // credit notes, customer or supplier
      // Either kind reverses the sides of its invoice. Supplier notes draw their protocol from the
      // same counter as purchase invoices, so the two share one series.
      const bool cliente_nota = probabile(50);
      tipo = cliente_nota ? QStringLiteral("cv") : QStringLiteral("ca");
      numero_doc = QStringLiteral("%1").arg(tra(1, 500), 6, 10, QLatin1Char('0'));
      registro = QStringLiteral("1");
      const QString d = QStringLiteral("Nota di credito n. %1").arg(numero_doc.toInt());
      if (cliente_nota) {
        righe.push_back({cliente(), 0, netto + imposta, d});
        righe.push_back({ricavo(), netto, 0, d});
        righe.push_back({PRIMO_SOTTOCONTO + IVA_VENDITE, imposta, 0, d});
      } else {
        protocollo = QStringLiteral("%1").arg(++protocollo_acquisti_, 5, 10, QLatin1Char('0'));
        suffisso = QLatin1Char('0') + protocollo;
        righe.push_back({fornitore(), netto + imposta, 0, d});
        righe.push_back({costo(), 0, netto, d});
        righe.push_back({PRIMO_SOTTOCONTO + IVA_ACQUISTI, 0, imposta, d});
      }
    } else if (scelta <= 71) {  // collection of a sales invoice
      tipo = QStringLiteral("if");
      // Aims at one of the latest 201 invoice numbers, and at 1 while none has been issued. Only
      // the number refers back: customer and amount are drawn afresh and need not match that
      // invoice.
      const int n = std::max(1, fattura_vendita_ - tra(0, 200));
      numero_doc = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
      const QString d = QStringLiteral("Incasso fattura n. %1").arg(n);
      righe.push_back({banca(), netto + imposta, 0, d});
      righe.push_back({cliente(), 0, netto + imposta, d});
    } else if (scelta <= 84) {  // payment of a purchase invoice
      tipo = QStringLiteral("pf");
      numero_doc = QStringLiteral("%1").arg(tra(1, 9999), 6, 10, QLatin1Char('0'));
      // Replaces the document number in the journal key, so that payments of one day share a key
      // whatever document they pay.
      suffisso = QStringLiteral("99999");
      const QString d = QStringLiteral("Pagamento fattura n. %1").arg(numero_doc.toInt());
      righe.push_back({fornitore(), netto + imposta, 0, d});
      righe.push_back({banca(), 0, netto + imposta, d});
    } else if (scelta <= 89) {  // daily takings
      tipo = QStringLiteral("co");
      numero_doc = QStringLiteral("000000");
      registro = QStringLiteral("1");
      const QString d = QStringLiteral("Corrispettivi del %1").arg(data.toString(QStringLiteral("dd/MM")));
      righe.push_back({PRIMO_SOTTOCONTO + CASSA, netto + imposta, 0, d});
      righe.push_back({ricavo(), 0, netto, d});
      righe.push_back({PRIMO_SOTTOCONTO + IVA_VENDITE, 0, imposta, d});
    } else {  // generic entry of 2 to 6 lines
      tipo = QStringLiteral("mg");
      numero_doc = QStringLiteral("%1").arg(tra(0, 999), 6, 10, QLatin1Char('0'));
      generico(righe, tra(2, 6));
    }
    // The day ends on its lines: its last registration is a generic entry
    // of what is left, and none leaves a single line over.
    const int n = static_cast<int>(righe.size());
    // The drawn registration is dropped whole when it doesn't fit. Counters it has already
    // advanced are not turned back, so invoice and protocol numbers can skip.
    if (n > restanti || restanti - n == 1) {
      tipo = QStringLiteral("mg");
      numero_doc = QStringLiteral("000000");
      data_doc = data;
      protocollo.clear();
      registro.clear();
      suffisso.clear();
      righe.clear();
      // Up to 6 lines left are closed in one entry. Otherwise 7 were left and 6 drawn, and an
      // entry of 3 leaves 4, which can still be balanced.
      generico(righe, restanti <= 6 ? std::max(2, restanti) : 3);
    }
    scrivi(data, data_doc, tipo, numero_doc, protocollo, registro, suffisso, righe);
    return static_cast<int>(righe.size());
  }

  // Writes quante - 1 debit lines and one credit line for their sum, so the entry balances by
  // construction; quante must be at least 2. The debits go in turn to a cost, a named sottoconto
  // and a customer.
  void generico(std::vector<Riga>& righe, int quante) {
    static const char* const DESCRIZIONI[] = {"Giroconto",         "Stipendi del mese", "Versamento in banca",
                                              "Prelievo contanti", "Rettifica saldo",   "Spese bancarie trim.",
                                              "Ritenute d'acconto", "Rimborso spese"};
    const QString d = QString::fromLatin1(DESCRIZIONI[tra(0, 7)]);
    int64_t dare = 0;
    for (int i = 0; i < quante - 1; ++i) {
      const int64_t v = importo();
      const int conto = i % 3 == 0 ? costo() : i % 3 == 1 ? PRIMO_SOTTOCONTO + tra(0, SPECIALI - 1) : cliente();
      righe.push_back({conto, v, 0, d});
      dare += v;
    }
    righe.push_back({probabile(50) ? banca() : PRIMO_SOTTOCONTO + CASSA, 0, dare, d});
  }

  // The lines as the journal service writes them: numbered from counter "mc"
  // (the registration's number is its first line's), keys derived the same way.
  void scrivi(const QDate& data, const QDate& data_doc, const QString& tipo, const QString& numero_doc,
              const QString& protocollo, const QString& registro, const QString& suffisso,
              const std::vector<Riga>& righe) {
    const QString reg = data.toString(QStringLiteral("yyyyMMdd"));
    const QString doc = data_doc.toString(QStringLiteral("yyyyMMdd"));
    RecMovContabili& m = mc_scrittura;
    // Taken before the loop moves the counter: with 7 lines already written, the registration is
    // number 8 and its lines get keys 8, 9 and so on.
    const QString numero = QString::number(contatore_ + 1);
    for (const Riga& r : righe) {
      // The record is a shared global, so it is emptied for each line and no field of the line
      // before survives.
      m = RecMovContabili{};
      m.data_registrazione = reg;
      m.numero_documento = numero_doc;
      m.data_documento = doc;
      m.protocollo = protocollo;
      m.codice_conto = codice(r.conto);
      m.dare = r.dare / 100.0;
      m.avere = r.avere / 100.0;
      m.numero_registrazione = numero;
      m.descrizione = r.descrizione;
      m.chiave_partita = m.codice_conto + doc + numero_doc;
      m.chiave_conto_data = m.codice_conto + reg;
      m.chiave_giornale = reg + (suffisso.isEmpty() ? numero_doc : suffisso);
      m.tipo_movimento = tipo;
      m.registro_iva = registro;
      // The namespace is spelled out because this method's own name would otherwise hide the
      // function that writes a record.
      if (tarvo::scrivi(mc_, chiave_otto_cifre(++contatore_), m, vmx::PUT_AGGIUNGI) != vmx::OK)
        qFatal("journal line not written: %d", stato_archivio);
      Totali& t = totali_[r.conto];
      t.dare += r.dare;
      t.avere += r.avere;
    }
    ++registrazioni_;
  }

  vmx::Handle mc_;
  OpzioniAnno o_;
  std::mt19937 caso_;
  int registrazioni_ = 0;
  // Last line number used. It starts at 0, so the first key is 1, and at the end it is both the
  // number of lines and the value stored for counter "mc".
  int32_t contatore_ = 0;
  int fattura_vendita_ = 0;
  int protocollo_acquisti_ = 0;
  std::map<int, Totali> totali_;
};

// The chart with the year's totals on its three levels.
void scrivi_piano(const std::map<int, Totali>& totali) {
  // Indexed by account code, hence one element more than the accounts; element 0 is not used.
  std::vector<Totali> livelli(TOTALE_CONTI + 1);
  // Conti 11 to 20 belong to mastro 1 and 101 to 110 to mastro 10.
  auto mastro_di_conto = [](int conto) { return (conto - MASTRI - 1) / 10 + 1; };
  // The last two digits of the code choose the conto: 111 goes under 22, and so under mastro 2.
  // Customers, suppliers and other sottoconti are therefore mixed under the same conti.
  auto conto_di = [](int n) { return MASTRI + 1 + n % CONTI; };
  for (const auto& [n, t] : totali) {
    // Adds each total to the account, its conto and its mastro. This relies on registrations using
    // only codes above 110; a conto or mastro in the map would be sent up through the wrong
    // parents.
    for (int livello : {n, conto_di(n), mastro_di_conto(conto_di(n))}) {
      livelli[livello].dare += t.dare;
      livelli[livello].avere += t.avere;
    }
  }
  for (int n = 1; n <= TOTALE_CONTI; ++n) {
    RecPianoConti r;
    r.ragione_sociale = nome_conto(n);
    if (n <= MASTRI) {
      r.tipo_conto = QStringLiteral("m");
      r.codice_mastro = codice(n);
      r.natura = n <= 5 ? QStringLiteral("p") : QStringLiteral("e");
      // Fifteen digits, five a level, with zeros for the levels below, so that a parent sorts just
      // before its children: "000020000000000", "000020002200000", then "000020002200111" for
      // account 111.
      r.codice_gerarchico = codice(n) + QStringLiteral("0000000000");
    } else if (n < PRIMO_CLIENTE) {
      r.tipo_conto = QStringLiteral("cc");
      r.codice_mastro = codice(mastro_di_conto(n));
      r.codice_conto = codice(n);
      r.natura = mastro_di_conto(n) <= 5 ? QStringLiteral("p") : QStringLiteral("e");
      r.codice_gerarchico = r.codice_mastro + r.codice_conto + QStringLiteral("00000");
    } else {
      r.tipo_conto = n < PRIMO_FORNITORE ? QStringLiteral("c") : n < PRIMO_SOTTOCONTO ? QStringLiteral("f")
                                                                                      : QStringLiteral("s");
      r.codice_conto = codice(conto_di(n));
      r.codice_mastro = codice(mastro_di_conto(conto_di(n)));
      r.natura = mastro_di_conto(conto_di(n)) <= 5 ? QStringLiteral("p") : QStringLiteral("e");
      r.codice_gerarchico = r.codice_mastro + r.codice_conto + codice(n);
    }
    r.progressivo_dare = livelli[n].dare / 100.0;
    r.progressivo_avere = livelli[n].avere / 100.0;
    // This call and the next work on the filled record, so they come after its name and
    // progressives are set and before it is written.
    aggiorna_saldo_finale(r);
    ricostruisci_chiavi_nome(r);
    if (tarvo::scrivi(han_pc, codice(n), r, vmx::PUT_AGGIUNGI) != vmx::OK) qFatal("account not written");
  }
}

}  // namespace

// Resets the globals first, then sets those for company, year and printing. Both making and
// opening a year come through here, because these values are held in memory and not read back from
// the folder.
void imposta_contesto(const QString& cartella) {
  azzera_globali();
  // File names are appended straight to this path, so it must end with a slash.
  dir_dati = cartella.endsWith(QLatin1Char('/')) ? cartella : cartella + QLatin1Char('/');
  cod_azienda = QStringLiteral("AB");
  anno_lavoro = QString::number(ANNO);
  data_oggi = QStringLiteral("31/12/%1").arg(ANNO);
  maschera_data = QStringLiteral("__/__/%1").arg(ANNO);
  dataz_lettura = RecAzienda{};
  dataz_lettura.ragione_sociale = QStringLiteral("Ferramenta Bianchi & Figli S.r.l.");
  dataz_lettura.indirizzo = QStringLiteral("Via Garibaldi 112");
  dataz_lettura.citta = QStringLiteral("37100 Verona (VR)");
  dataz_lettura.partita_iva = QStringLiteral("01234567890");
  param_lettura.orientamento = 0;
  stampa_carattere = QStringLiteral("Courier New");
  stampa_dimensione = 8;
  stampa_righe_pagina = 66;
  stampa_margine_sinistro = 15;
  stampa_margine_alto = 10;
}

// Leaves the chart and counter archives open in han_pc and han_pr for the caller; only the journal
// handle, which is local, is closed here. The time returned covers creation, writing and commit.
AnnoGiornale genera_anno_giornale(const QString& cartella, const OpzioniAnno& o) {
  QElapsedTimer orologio;
  orologio.start();
  imposta_contesto(cartella);
  crea(1, pc_lettura);
  crea(4, pr_lettura);
  crea(8, mc_lettura);
  crea(25, tt_lettura);
  vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString());
  vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString());
  vmx::Handle mc = 0;
  vmx::VmxOpen(nome_archivio(8), 0, 3, mc, QString());
  AnnoGiornale out;
  {
    // One transaction over the three archives, in a block of its own so that it has ended before
    // the journal is closed.
    vmx::Registrazione t{han_pc, han_pr, mc};
    Generatore g(mc, o);
    g.genera();
    // Must follow genera(), which fills the totals.
    scrivi_piano(g.totali());
    // Stores the last line number, so that numbering can go on from it, and sets the two counters
    // of the printed journal to zero.
    for (const auto& [chiave, valore] : {std::pair{QStringLiteral("mc"), g.ultima_riga()},
                                         std::pair{QStringLiteral("giornale"), 0}, std::pair{QStringLiteral("paggiorn"), 0}}) {
      RecProgressivo p;
      p.valore = valore;
      tarvo::scrivi(han_pr, chiave, p, vmx::PUT_SOSTITUISCI);
    }
    if (t.commit() != vmx::OK) qFatal("year not committed");
    out.registrazioni = g.registrazioni();
    out.righe = g.ultima_riga();
  }
  vmx::VmxClose(mc);
  out.secondi = orologio.elapsed() / 1000.0;
  return out;
}

// True only if both the chart and the counters open. When the second fails the first may stay
// open, which is why anno_da_argomenti closes everything before making the year.
bool apri_anno_giornale(const QString& cartella) {
  imposta_contesto(cartella);
  return vmx::VmxOpen(nome_archivio(1), 0, 3, han_pc, QString()) == vmx::OK &&
         vmx::VmxOpen(nome_archivio(4), 0, 3, han_pr, QString()) == vmx::OK;
}

// Returns the number of lines written, or -1 if a file can't be opened or the final flush fails.
// The chart must already be open in han_pc, since account names are read through it.
int scrivi_giornale_ledger(const QString& percorso) {
  QFile f(percorso);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
  vmx::Handle mc = 0;
  if (vmx::VmxOpen(nome_archivio(8), 0, 3, mc, QString()) != vmx::OK) return -1;
  std::map<QString, QByteArray> conti;
  // Reads each account once and keeps its text. The returned reference stays good because a
  // std::map doesn't move its elements when others are added.
  auto conto = [&](const QString& codice) -> const QByteArray& {
    auto it = conti.find(codice);
    if (it != conti.end()) return it->second;
    RecPianoConti c;
    leggi(han_pc, 0, vmx::GET_UGUALE, codice, c);
    // simplified() leaves single spaces only: in ledger text two spaces end the account name and
    // start the amount.
    return conti.emplace(codice, (codice + QLatin1Char(' ') + c.ragione_sociale.simplified()).toUtf8()).first->second;
  };
  QByteArray out;
  QString registrazione;
  int righe = 0;
  RecMovContabili m;
  // Sets the starting place ahead of the first line, as the generator's keys begin at 1; the
  // outcome isn't looked at, and the loop then steps forward from there.
  leggi(mc, 0, vmx::GET_UGUALE, QStringLiteral("00000000"), m);
  while (leggi_posizione(mc, 0, vmx::GET_SUCCESSIVO, m) == vmx::OK) {
    // Lines of a registration have consecutive keys, so a change of number is enough to start a
    // new heading. The empty initial value makes the first line open one.
    if (m.numero_registrazione != registrazione) {
      registrazione = m.numero_registrazione;
      const QString& d = m.data_registrazione;
      out += '\n';
      out += (d.left(4) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.mid(6, 2) + QStringLiteral(" * ") +
              m.tipo_movimento + QLatin1Char(' ') + m.numero_documento + QStringLiteral(" reg. ") + registrazione)
                 .toUtf8();
      out += '\n';
    }
    out += "    ";
    out += conto(m.codice_conto);
    out += "  ";
    // Debits come out positive and credits negative, so a registration sums to zero, as ledger
    // requires: 122.00, -100.00, -22.00.
    out += QByteArray::number(m.dare - m.avere, 'f', 2);
    out += " EUR\n";
    ++righe;
    // Written out in pieces of about 1 MiB, so memory doesn't grow with the length of the journal.
    if (out.size() > (1 << 20)) {
      f.write(out);
      out.clear();
    }
  }
  f.write(out);
  vmx::VmxClose(mc);
  return f.flush() ? righe : -1;
}

// Seconds of the fastest run, the one least disturbed by the rest of the machine. With volte at
// zero or less f is never called and 1e300 is returned.
double piu_veloce(int volte, const std::function<void()>& f) {
  double migliore = 1e300;
  for (int i = 0; i < volte; ++i) {
    QElapsedTimer t;
    t.start();
    f();
    migliore = std::min(migliore, t.nsecsElapsed() / 1e9);
  }
  return migliore;
}

int anno_da_argomenti(const QStringList& argomenti, const QString& temporanea, QString& cartella) {
  int righe = 500000;
  cartella = temporanea;
  // Stops one short of the end so that an option always has a value after it; an option given last
  // without one is ignored, as are unknown words.
  for (int i = 1; i + 1 < argomenti.size(); ++i) {
    if (argomenti[i] == QLatin1String("--righe")) {
      // A count that is not a positive number is refused, not replaced.
      bool numero = false;
      righe = argomenti[++i].toInt(&numero);
      if (!numero || righe <= 0) {
        std::fprintf(stderr, "--righe vuole un numero di righe maggiore di zero, non \"%s\"\n",
                     qPrintable(argomenti[i]));
        std::exit(2);
      }
    }
    else if (argomenti[i] == QLatin1String("--cartella"))
      cartella = argomenti[++i];
  }
  // Each size has its own subfolder, "10000" for 10,000 lines, so years of different sizes sit
  // side by side and a later run finds its own already made.
  cartella = QDir(cartella).absoluteFilePath(QString::number(righe));
  QDir().mkpath(cartella);
  if (!apri_anno_giornale(cartella)) {
    vmx::chiudi_tutto();
    const AnnoGiornale g = genera_anno_giornale(cartella, {.righe = righe});
    std::printf("year of %d lines written in %.1f s\n", g.righe, g.secondi);
  }
  return righe;
}

// The peak over the whole life of the process: it never goes down, so work measured later also
// carries the peak of what ran before it.
double memoria_massima_mib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// User and system time of all the process's threads since it started; the cost of one piece of
// work is the difference between two calls.
double tempo_cpu() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

// Runs a program to its end and reports wall time, peak memory and whether it exited with 0.
// Memory is known only where /usr/bin/time can be run, which writes the peak in kilobytes to a
// small file; otherwise mib keeps its initial value.
FiguraProcesso esegui_misurato(const QStringList& argomenti, const QString& cartella) {
  const QString memoria = (cartella.isEmpty() ? QDir::currentPath() : cartella) + QStringLiteral("/.memoria-bench");
  QStringList tutti = argomenti;
  const bool con_time = QFileInfo(QStringLiteral("/usr/bin/time")).isExecutable();
  if (con_time)
    tutti = QStringList{QStringLiteral("/usr/bin/time"), QStringLiteral("-f"), QStringLiteral("%M"),
                        QStringLiteral("-o"), memoria} +
            argomenti;
  // Owns the bytes that argv points into, so it has to outlive the spawn; argv itself must end
  // with a null pointer.
  std::vector<QByteArray> a;
  for (const QString& s : tutti) a.push_back(QFile::encodeName(s));
  std::vector<char*> argv;
  for (QByteArray& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  const QString prima = QDir::currentPath();
  // The child inherits the current folder, so this process moves there for the run and goes back
  // afterwards. The change holds for the whole process, other threads included.
  if (!cartella.isEmpty()) QDir::setCurrent(cartella);
  FiguraProcesso f;
  QElapsedTimer t;
  t.start();
  pid_t pid = 0;
  // Sends out what is still buffered, so that it appears before the child's own output.
  std::fflush(stdout);
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
    int stato = 0;
    waitpid(pid, &stato, 0);
    // Taken as soon as the child ends, before the memory file is read, so that reading isn't
    // counted.
    f.secondi = t.elapsed() / 1000.0;
    f.ok = WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
    QFile m(memoria);
    if (con_time && m.open(QIODevice::ReadOnly)) f.mib = m.readAll().trimmed().toDouble() / 1024.0;
  }
  QFile::remove(memoria);
  if (!cartella.isEmpty()) QDir::setCurrent(prima);
  return f;
}

}  // namespace tarvo::bench
