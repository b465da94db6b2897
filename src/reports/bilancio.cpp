/*
 * Builds a balance sheet from the chart of accounts and writes it as a printed report or onto a
 * spreadsheet. calcola_bilancio gathers signed balances, debit positive and credit negative, into
 * a patrimonial and an economic half, each sorted and totalled. sezione_bilancio turns one side of
 * a half into typed lines, and both outputs walk those same lines, so a change there reaches the
 * two of them. A failed reading yields a result with intero false, which must not be taken for an
 * empty balance sheet.
 */
#include "reports/bilancio.h"

#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "platform/recman/lettura.h"
#include "core/record/contabilita.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/sheet/foglio_dati.h"
#include "reports/giornale_conto.h"

namespace tarvo {

// Sorts by hierarchical code as text, with entries that have no code after all the others. The
// sort is stable, so entries with equal codes, or with none, keep the order in which they were
// added.
void ordina_voci_bilancio(std::vector<VoceBilancio>& voci) {
  std::stable_sort(voci.begin(), voci.end(), [](const VoceBilancio& a, const VoceBilancio& b) {
    if (a.gerarchico.isEmpty() || b.gerarchico.isEmpty()) return !a.gerarchico.isEmpty() && b.gerarchico.isEmpty();
    return a.gerarchico < b.gerarchico;
  });
}

namespace {

// What is kept of each account while the chart is read: the scan reuses a single record, so the
// values needed later are copied out.
struct BilancioConto {
  QString codice, tipo, natura, gerarchico;
  double saldo_finale = 0;
};

bool bilancio_tipo(const QString& t, const char* a) { return t == QLatin1String(a); }

// Credit balances are negated as they are summed, so both totals are positive. Balances of 100,
// -30 and -50 give 100 in totale_dare, 80 in totale_avere and a differenza of 20.
void bilancio_totali(MetaBilancio& m) {
  for (const VoceBilancio& v : m.voci) {
    if (v.saldo > Valuta())
      m.totale_dare += v.saldo;
    else if (v.saldo < Valuta())
      m.totale_avere -= v.saldo;
  }
  m.differenza = (m.totale_dare - m.totale_avere).a_double();
}

// The balance of each account's lines from `dal` to `al` in the working
// year: one range of key 1 (registration date), whose lines lie close
// together in the archive, summed per account. False when the journal could
// not be read whole (a failed open or read, reported).
bool bilancio_movimenti(const QString& dal, const QString& al, QHash<QString, Valuta>& saldi) {
  GiornaleConto g;
  if (!g.aperto()) return false;
  RecMovContabili m;
  QString primaria;
  const QString anno = anno_lavoro.right(4);
  // Dates compare as text, which is chronological because they begin with the year. The scan
  // starts at dal and ends at the first date past al; a line of another year is passed over
  // without stopping it.
  const vmx::Status st = g.percorri(1, dal, m, primaria, [&] {
    if (m.data_registrazione > al) return false;
    if (m.data_registrazione < dal || m.data_registrazione.left(4) != anno) return true;
    // A first line for an account creates its entry at zero. Accounts without lines in the period
    // stay out of the map, which calcola_bilancio relies on.
    saldi[m.codice_conto] += Valuta::da_double(m.dare) - Valuta::da_double(m.avere);
    return true;
  });
  return esito_archivio(st, OP_LETTURA, 8, 1042);
}

// The balance sheet of a reading that stopped: empty, not whole.
Bilancio non_letto() {
  Bilancio b;
  b.intero = false;
  return b;
}

}  // namespace

Bilancio calcola_bilancio(FonteBilancio fonte, const QString& dal, const QString& al) {
  Bilancio b;
  std::vector<BilancioConto> piano;
  RecPianoConti r;
  QString codice;
  vmx::LetturaALotti lotto;
  const vmx::Status st = percorri(
      han_pc, 0, r,
      [&] {
        lotto.riga();
        // Every account goes into the name map, even one that will not appear as an entry, because
        // sezione_bilancio looks up the group titles here as well.
        b.conti.insert(codice, {r.ragione_sociale, r.codice_conto});
        piano.push_back({codice, r.tipo_conto, r.natura, r.codice_gerarchico, r.saldo_finale});
      },
      &codice);
  // A chart or a journal read in part gives no balance sheet: no figure of
  // it is a total.
  if (!esito_archivio(st, OP_LETTURA, 1, 1043)) return non_letto();

  std::vector<VoceBilancio>& p = b.patrimoniale.voci;
  std::vector<VoceBilancio>& e = b.economico.voci;
  // The collective entries for customers and suppliers must be the first two: the loop below adds
  // to them as p[0] and p[1]. Their hierarchical codes are given here because they do not come
  // from the chart's scan.
  p.push_back({CONTO_CLIENTI, QStringLiteral("000010000500000"), {}});
  p.push_back({CONTO_FORNITORI, QStringLiteral("000020000600000"), {}});
  const bool da_movimenti = fonte == FonteBilancio::Movimenti;
  QHash<QString, Valuta> movimenti;
  if (da_movimenti && !bilancio_movimenti(dal, al, movimenti)) return non_letto();
  for (const BilancioConto& c : piano) {
    const bool sottoconto = bilancio_tipo(c.tipo, "s");
    const bool cliente = bilancio_tipo(c.tipo, "c");
    // Agents are owed their commissions as suppliers are: with them the two
    // halves balance.
    const bool fornitore = bilancio_tipo(c.tipo, "f") || bilancio_tipo(c.tipo, "ag");
    const bool patrimoniale = bilancio_tipo(c.natura, "p");
    // Customers, suppliers and agents count whatever their nature; a subaccount counts only when
    // its nature is p or e. Other accounts serve for names alone.
    if (!cliente && !fornitore && !(sottoconto && (patrimoniale || bilancio_tipo(c.natura, "e")))) continue;
    Valuta saldo;
    if (da_movimenti) {
      const auto it = movimenti.constFind(c.codice);
      // An account that did not move in the period is left out. With the stored balances a zero
      // entry is kept instead, and sezione_bilancio passes over it.
      if (it == movimenti.constEnd()) continue;
      saldo = *it;
    } else {
      saldo = Valuta::da_double(c.saldo_finale);
    }
    if (cliente)
      p[0].saldo += saldo;
    else if (fornitore)
      p[1].saldo += saldo;
    else
      (patrimoniale ? p : e).push_back({c.codice, c.gerarchico, saldo});
  }
  // Sorting has to wait until every balance is in, since it moves the two collective entries away
  // from positions 0 and 1.
  for (MetaBilancio* m : {&b.patrimoniale, &b.economico}) {
    ordina_voci_bilancio(m->voci);
    bilancio_totali(*m);
  }
  return b;
}

// Picks the entries of one sign from one half: debit balances for Attivita and Costi, credit
// balances for Passivita and Ricavi, all shown as positive. The lighter side then receives the
// difference so that both close on the same total. With assets of 1000 and liabilities of 800,
// Passivita gets a Utile of 200 and both sides end at 1000; costs of 800 against revenues of 1000
// put the same 200 on the Costi side.
std::vector<RigaBilancio> sezione_bilancio(const Bilancio& b, SezioneBilancio s) {
  using T = RigaBilancio::Tipo;
  const bool patrimoniale = s == SezioneBilancio::Attivita || s == SezioneBilancio::Passivita;
  const bool positivi = s == SezioneBilancio::Attivita || s == SezioneBilancio::Costi;
  const MetaBilancio& m = patrimoniale ? b.patrimoniale : b.economico;
  // Indexed by the section's enumerator value, so the order here must follow that of
  // SezioneBilancio.
  static const int16_t posizioni[] = {1036, 1038, 1039, 1040};
  std::vector<RigaBilancio> out;
  // Stands for no group yet, and is how the loop recognises the first change of group.
  QString gruppo = QStringLiteral("0");
  for (const VoceBilancio& v : m.voci) {
    // A zero balance fails both tests and appears on neither side.
    if (positivi ? !(v.saldo > Valuta()) : !(v.saldo < Valuta())) continue;
    const auto it = b.conti.constFind(v.codice);
    if (it == b.conti.constEnd())  // told; the entry shows with no name
      (void)esito_archivio(vmx::NON_TROVATO, OP_REGISTRAZIONE, 1, posizioni[static_cast<int>(s)]);
    const ContoBilancio conto = it == b.conti.constEnd() ? ContoBilancio{} : *it;
    // A title is due whenever the conto changes from the entry before, which works because the
    // entries are sorted. An account missing from the map has an empty conto and so opens a group
    // without a name.
    if (conto.conto != gruppo) {
      const bool primo = gruppo == QLatin1String("0");
      gruppo = conto.conto;
      // The customers' and suppliers' totals are their conto's own lines.
      const bool proprio = v.codice == conto.conto;
      // Only when it is the first group of a patrimonial section does 00007 go without its title;
      // later in the section it gets one.
      const bool saltato = primo && patrimoniale && gruppo == QLatin1String("00007");
      if (!proprio && !saltato) out.push_back({T::Gruppo, b.conti.value(gruppo).nome, {}});
    }
    out.push_back({T::Conto, conto.nome, positivi ? v.saldo : -v.saldo});
  }
  out.push_back({T::Regola, {}, {}});
  const Valuta differenza = m.totale_dare - m.totale_avere;
  const Valuta zero;
  // The balancing line brings its own rule, so the total that follows is always set off from what
  // stands above it.
  auto chiusura = [&](T tipo, Valuta importo) {
    out.push_back({tipo, {}, importo});
    out.push_back({T::Regola, {}, {}});
  };
  switch (s) {
    case SezioneBilancio::Attivita:
      if (differenza < zero) chiusura(T::Perdita, -differenza);
      out.push_back({T::Pareggio, {}, differenza < zero ? m.totale_avere : m.totale_dare});
      break;
    case SezioneBilancio::Passivita:
      if (differenza > zero) chiusura(T::Utile, differenza);
      out.push_back({T::Pareggio, {}, differenza > zero ? m.totale_dare : m.totale_avere});
      break;
    case SezioneBilancio::Costi:
      if (differenza < zero) chiusura(T::Utile, -differenza);
      out.push_back({T::Pareggio, {}, differenza < zero ? m.totale_avere : m.totale_dare});
      break;
    case SezioneBilancio::Ricavi:
      if (differenza > zero) chiusura(T::Perdita, differenza);
      out.push_back({T::Pareggio, {}, differenza > zero ? m.totale_dare : m.totale_avere});
      break;
  }
  return out;
}

namespace {

// Printing order. esegui pairs these by index with its titles and takes the last two as the
// economic half, so the three must change together.
constexpr SezioneBilancio BILANCIO_SEZIONI[] = {SezioneBilancio::Attivita, SezioneBilancio::Passivita,
                                                SezioneBilancio::Costi, SezioneBilancio::Ricavi};

// A negative count gives no spaces, so a company name longer than its column simply pushes the
// sheet number to the right.
QString bilancio_spazi(int n) { return QString(std::max(0, n), QLatin1Char(' ')); }

QString bilancio_importo(Valuta v) { return formatta(v.a_double(), QStringLiteral("####,###,##0.00")); }

// The print's pages: headings, sheet numbers and line counting.
class StampaBilancio {
 public:
  // Both arguments are kept by reference and must outlive this object.
  StampaBilancio(const RichiestaBilancio& r, stampa::Report& report) : r_(r), report_(report) {}

  void esegui(const Bilancio& b) {
    report_.avvia(r_.anteprima, r_.orientamento);
    // The report calls this for the pages it opens by itself, with economico_ telling which title
    // applies. The first page of each section is opened and headed by the loop below.
    report_.intestazione([this](int pagina) { return testata(pagina); });
    const char* titoli[] = {"A T T I V I T A'", "P A S S I V I T A'", "C O S T I", "R I C A V I"};
    for (int i = 0; i < 4; ++i) {
      const SezioneBilancio s = BILANCIO_SEZIONI[i];
      economico_ = i >= 2;
      if (i > 0) {
        report_.superficie().nuova_pagina();
        report_.imposta_pagina(report_.pagina() + 1);
      }
      // Set only around the first heading of the costs, where intestazione puts 24 spaces instead
      // of 25; later pages of that section use 25.
      prima_costi_ = i == 2;
      for (const QString& t : testata(report_.pagina())) report_.riga_non_contata(t);
      prima_costi_ = false;
      report_.riga_non_contata(QString::fromUtf8(titoli[i]));
      // The heading was printed with uncounted lines, so the count is set by hand: five lines from
      // testata plus the section title make 6, and address, town and VAT number bring it to 9. A
      // line added to testata must be added here too.
      report_.imposta_righe(r_.intestazione_completa ? 9 : 6);
      sezione(sezione_bilancio(b, s));
    }
    report_.fine(QString());
  }

 private:
  QStringList testata(int pagina) const {
    const QString regola = stampa::regola(95);
    QStringList t{regola, intestazione(pagina), azienda(pagina)};
    if (r_.intestazione_completa)
      t << dataz_lettura.indirizzo << dataz_lettura.citta << QStringLiteral("P.IVA ") + dataz_lettura.partita_iva;
    t << regola << QStringLiteral(" ");
    return t;
  }

  QString intestazione(int pagina) const {
    const QString data = QStringLiteral("Data: ") + r_.data_stampa;
    const QString titolo = economico_ ? QStringLiteral("PROFITTI E PERDITE") : QStringLiteral("SITUAZIONE PATRIMONIALE");
    // With numbered sheets the number goes on the company line, so this line carries no page
    // number and no period.
    if (r_.numera_fogli) return data + bilancio_spazi(20) + titolo;
    const QString pag = QStringLiteral("Pag. ") + QString::number(pagina);
    if (r_.fonte == FonteBilancio::Movimenti)
      return data + bilancio_spazi(economico_ ? 14 : 10) + titolo + QStringLiteral(" (") + r_.dalla_data +
             QLatin1Char('-') + r_.alla_data + QLatin1Char(')') + bilancio_spazi(economico_ ? 16 : 15) + pag;
    return data + bilancio_spazi(economico_ ? (prima_costi_ ? 24 : 25) : 20) + titolo + bilancio_spazi(29) + pag;
  }

  QString azienda(int pagina) const {
    const QString& nome = dataz_lettura.ragione_sociale;
    if (!r_.numera_fogli) return nome;
    // The first page takes the first sheet number itself: starting from 15, page 3 is sheet 17.
    const double foglio = r_.primo_foglio + pagina - 1;
    // The padding makes the number begin after 91 characters: a name of 20 gets 71 spaces. The
    // form with the year starts after 87, leaving room for the year and the slash.
    if (!r_.foglio_con_anno) return nome + bilancio_spazi(91 - static_cast<int>(nome.size())) + numero_a_testo(foglio);
    return nome + bilancio_spazi(87 - static_cast<int>(nome.size())) + anno_lavoro + QLatin1Char('/') +
           formatta(foglio, QStringLiteral("###"));
  }

  void sezione(const std::vector<RigaBilancio>& righe) {
    using T = RigaBilancio::Tipo;
    const QString regola = stampa::regola(45);
    for (const RigaBilancio& r : righe) {
      switch (r.tipo) {
        case T::Gruppo:
          report_.riga(r.nome);
          break;
        case T::Conto:
          // 30 characters of name and 15 of amount fill the 45 of the section's rule.
          report_.riga(r.nome.leftJustified(30, QLatin1Char(' ')) + stampa::a_destra(bilancio_importo(r.importo), 15));
          // Checked after account lines only, so this check never falls between a group title and
          // its first account.
          report_.controlla_pagina();
          break;
        case T::Regola:
          report_.riga_non_contata(regola);
          break;
        case T::Utile:
        case T::Perdita:
        case T::Pareggio: {
          // The labels are padded to 30 characters so that their amounts line up with those of the
          // accounts.
          const char* testo = r.tipo == T::Utile     ? "Utile d'esercizio             "
                              : r.tipo == T::Perdita ? "Perdita d'esercizio           "
                                                     : "Totale a pareggio             ";
          // A total of zero is printed as a blank, while the spreadsheet writes the number.
          const QString importo = r.importo == Valuta() ? QString() : bilancio_importo(r.importo);
          report_.riga_non_contata(QString::fromLatin1(testo) + stampa::a_destra(importo, 15));
          break;
        }
      }
    }
  }

  const RichiestaBilancio& r_;
  stampa::Report& report_;
  bool economico_ = false;
  bool prima_costi_ = false;
};

}  // namespace

void stampa_bilancio(const RichiestaBilancio& r, const Bilancio& b) {
  stampa::Report report;
  report.chiusura_pagina(stampa::regola(95));
  // The temporary lasts until esegui returns, which covers the whole composition.
  StampaBilancio(r, report).esegui(b);
}

void bilancio_su_foglio(const RichiestaBilancio& r, const Bilancio& b, FoglioDati& foglio) {
  using T = RigaBilancio::Tipo;
  // The last row written. testo moves it on before writing, so adding to it by hand leaves blank
  // rows.
  int riga = 0;
  auto testo = [&](const QString& t) { foglio.testo(++riga, 1, t); };
  testo(QStringLiteral("Data: ") + r.data_stampa);
  testo(dataz_lettura.ragione_sociale);
  if (r.intestazione_completa) {
    testo(dataz_lettura.indirizzo);
    testo(dataz_lettura.citta);
    testo(QStringLiteral("P.IVA ") + dataz_lettura.partita_iva);
  }
  const bool movimenti = r.fonte == FonteBilancio::Movimenti;
  if (movimenti) {
    ++riga;
    testo(QStringLiteral("Periodo: dal ") + r.dalla_data + QStringLiteral(" al ") + r.alla_data);
  }
  ++riga;
  testo(QStringLiteral("SITUAZIONE PATRIMONIALE"));
  testo(QStringLiteral("ATTIVITA'"));
  auto sezione = [&](SezioneBilancio s) {
    for (const RigaBilancio& l : sezione_bilancio(b, s)) {
      switch (l.tipo) {
        case T::Gruppo:
          testo(l.nome);
          break;
        case T::Regola:
          // The rule is a border on the next row, and riga does not move: the line written next
          // lands on the ruled row instead of leaving a gap.
          foglio.seleziona(riga + 1, 1, riga + 1, 2);
          foglio.bordi(-1, -1, -1, 2, -1, -1, 4, 4, 4, 4);
          break;
        case T::Conto:
        case T::Utile:
        case T::Perdita:
        case T::Pareggio:
          testo(l.tipo == T::Conto      ? l.nome
                : l.tipo == T::Utile   ? QStringLiteral("Utile d'esercizio ")
                : l.tipo == T::Perdita ? QStringLiteral("Perdita d'esercizio ")
                                       : QStringLiteral("Totale a pareggio   "));
          // riga is the row testo has just filled, so the amount sits beside its label; it must
          // come after that call.
          foglio.numero(riga, 2, l.importo.a_double());
          break;
      }
    }
  };
  sezione(SezioneBilancio::Attivita);
  riga += 1;
  testo(movimenti ? QStringLiteral("PASSIVITA'") : QStringLiteral("PASSIVITA' "));
  sezione(SezioneBilancio::Passivita);
  riga += 2;
  testo(QStringLiteral("PROFITTI E PERDITE"));
  testo(QStringLiteral("COSTI"));
  sezione(SezioneBilancio::Costi);
  riga += 1;
  testo(QStringLiteral("RICAVI"));
  sezione(SezioneBilancio::Ricavi);
  // Without a period the formatted area extends three rows further down.
  if (!movimenti) riga += 3;
  // The number format applies to the current selection, so the whole area is selected first; this
  // also replaces the selection left by the last rule.
  foglio.seleziona(1, 1, riga + 1, 2);
  foglio.formato_numero(QStringLiteral("#.##0,00"));
  foglio.adatta_colonne(1, 1, riga, 2, false);
  foglio.cella_attiva(1, 1);
}

}  // namespace tarvo
