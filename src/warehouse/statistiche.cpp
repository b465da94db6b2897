#include "warehouse/statistiche.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <utility>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"
#include "warehouse/accesso.h"
#include "warehouse/ricostruzione.h"
#include "warehouse/stampe_magazzino.h"

namespace tarvo {

namespace {

constexpr int16_t POS_MOVIMENTI_STATISTICA = 2210;
constexpr int16_t POS_ARTICOLI_STATISTICA = 2211;
constexpr int16_t POS_CONTI_STATISTICA = 2212;
const QString STAT_TOTALI = QStringLiteral("##,###,###0.00");

bool statistica_per_articolo(StatisticaMovimenti s) {
  return s == StatisticaMovimenti::VendutoArticolo || s == StatisticaMovimenti::AcquistatoArticolo;
}
bool statistica_per_parte(StatisticaMovimenti s) {
  return s == StatisticaMovimenti::VendutoCliente || s == StatisticaMovimenti::AcquistatoFornitore;
}
bool statistica_totali(StatisticaMovimenti s) {
  return s == StatisticaMovimenti::VendutoArticoliCliente || s == StatisticaMovimenti::VendutoPeriodo;
}

struct ArticoloStatistica {
  QString descrizione, categoria;
};

struct SommeArticolo {
  Valuta quantita, valore;
};

// An article's code with its hash beside it and, when short as codes are,
// its characters in place: the sums are looked up once for every movement,
// and that lookup then reads no character outside the table.
struct CodiceSomme {
  size_t hash;
  qsizetype lunghezza;
  std::array<QChar, 16> corto{};  // the code, when it fits
  QString lungo;                  // otherwise
  explicit CodiceSomme(const QString& c) : hash(qHash(c)), lunghezza(c.size()) {
    if (lunghezza <= qsizetype(corto.size()))
      std::copy_n(c.constData(), lunghezza, corto.begin());
    else
      lungo = c;
  }
  bool operator==(const CodiceSomme& b) const {
    return hash == b.hash && lunghezza == b.lunghezza && corto == b.corto && lungo == b.lungo;
  }
};
size_t qHash(const CodiceSomme& c, size_t seme = 0) noexcept { return c.hash ^ seme; }

QString stat_data(const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); }

// The fields of a movement the statistics use: type, date, article,
// quantity, value and account, decoded alone from the stored record (the
// first seven fields of RecMovMagazzino).
struct MovimentoStatistica {
  QString causale, data, codice_articolo, conto;
  double quantita = 0, valore = 0;
};

// Decodes a stored movement; of another type than `contato` and `negato`
// only the type. False when the record does not decode.
bool decodifica_movimento(const QByteArray& dati, MovimentoStatistica& m, const QString& contato,
                          const QString& negato) {
  vmx::RecordReader r(dati);
  m.causale = r.testo();
  if (m.causale == contato || m.causale == negato) {
    m.data = r.testo();
    r.testo();
    m.codice_articolo = r.testo();
    m.quantita = r.reale();
    m.valore = r.reale();
    m.conto = r.testo();
  }
  return r.valido();
}

// How many movements of one article or account a statistic takes through
// that key, a page for each at worst; past them it reads the archive whole,
// front to back, instead.
constexpr size_t LIMITE_CHIAVE_STATISTICA = 20000;

// Where a movement stands in the date key: its date as that key compares
// it, then its primary key as stored.
struct PostoInData {
  QString data;
  QByteArray primaria;
  bool operator<(const PostoInData& b) const { return data != b.data ? data < b.data : primaria < b.primaria; }
};

}  // namespace

bool statistica_di_vendita(StatisticaMovimenti s) {
  return s != StatisticaMovimenti::AcquistatoArticolo && s != StatisticaMovimenti::AcquistatoFornitore;
}

std::optional<RisultatoStatistica> leggi_statistica(const RichiestaStatistica& q) {
  const bool vendite = statistica_di_vendita(q.tipo);
  const QString contato = vendite ? QStringLiteral("sc") : QStringLiteral("ca");
  const QString negato = vendite ? QStringLiteral("rc") : QStringLiteral("rf");
  ArchivioAperto mm{han_mm, apri_movim_magazzino, chiudi_movim_magazzino};
  if (!mm.aperto()) return std::nullopt;
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  if (!ma.aperto()) return std::nullopt;

  // The articles, by exact code, in code order.
  QHash<QString, ArticoloStatistica> articoli;
  std::vector<QString> codici;
  if (!statistica_per_articolo(q.tipo)) {
    vmx::LetturaALotti lotto;
    RecArticolo a;
    QString codice;
    const vmx::Status st = percorri(han_ma, 0, a, [&] {
      lotto.riga();
      articoli.insert(codice, {a.descrizione, a.categoria});
      codici.push_back(codice);
    }, &codice);
    if (!esito_archivio(st, OP_LETTURA, 14, POS_ARTICOLI_STATISTICA)) return std::nullopt;
  }

  QHash<QString, std::pair<QString, QString>> parti;  // code -> name, city
  auto parte = [&](const QString& conto, RigaStatistica& r) {
    if (conto.isEmpty()) return true;
    if (auto i = parti.constFind(conto); i != parti.cend()) {
      r.nome = i->first;
      r.citta = i->second;
      return true;
    }
    RecPianoConti p;
    const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, conto, p);
    if (st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 1, POS_CONTI_STATISTICA)) return false;
    parti.insert(conto, {p.ragione_sociale, p.citta});
    r.nome = p.ragione_sociale;
    r.citta = p.citta;
    return true;
  };

  RisultatoStatistica out;
  QHash<CodiceSomme, SommeArticolo> somme;
  somme.reserve(articoli.size());
  QHash<QString, PostoInData> mancanti;  // code -> its first movement in date order
  std::vector<std::pair<PostoInData, RigaStatistica>> righe;
  // A movement met: summed, or made a line; false when the party's read failed.
  auto conta = [&](const MovimentoStatistica& m, const QString& primaria) {
    const int segno = m.causale == contato ? 1 : m.causale == negato ? -1 : 0;
    if (segno == 0) return true;
    if (m.data > q.al || m.data < q.dal) return true;
    if (statistica_per_articolo(q.tipo) && m.codice_articolo != q.articolo) return true;
    if (!statistica_per_articolo(q.tipo) && q.tipo != StatisticaMovimenti::VendutoPeriodo && m.conto != q.conto)
      return true;
    // A movement without a date is not in the date key.
    if (std::all_of(m.data.cbegin(), m.data.cend(), [](QChar c) { return c == QLatin1Char(' '); })) return true;
    if (statistica_totali(q.tipo)) {
      const CodiceSomme chiave_somme{m.codice_articolo};
      auto somma = somme.find(chiave_somme);
      if (somma == somme.end() && articoli.contains(m.codice_articolo)) somma = somme.insert(chiave_somme, {});
      if (somma == somme.end()) {
        PostoInData posto{vmx::forma_chiave(m.data), primaria.toUtf8()};
        const auto i = mancanti.find(m.codice_articolo);
        if (i == mancanti.end())
          mancanti.insert(m.codice_articolo, std::move(posto));
        else if (posto < *i)
          *i = std::move(posto);
        return true;
      }
      somma->quantita += Valuta::da_double(segno * m.quantita);
      somma->valore += Valuta::da_double(segno * m.valore);
      return true;
    }
    RigaStatistica r;
    r.data = m.data;
    r.quantita = segno * m.quantita;
    r.valore = segno * m.valore;
    if (statistica_per_articolo(q.tipo)) {
      if (!parte(m.conto, r)) return false;
    } else {
      r.codice = m.codice_articolo;
      r.descrizione = articoli.value(m.codice_articolo).descrizione;
    }
    righe.emplace_back(PostoInData{vmx::forma_chiave(m.data), primaria.toUtf8()}, std::move(r));
    return true;
  };
  auto fallita = [](vmx::Status st) {
    (void)esito_archivio(st, OP_LETTURA, 15, POS_MOVIMENTI_STATISTICA);  // told: no statistic
    return std::nullopt;
  };

  // The movements of one article or account are found in its key when they
  // are few; otherwise, and for the period, the archive is read once in the
  // order it is stored, front to back (a walk of the date key, or of another
  // key over many movements, reads a page for nearly every movement once
  // the archive outgrows the cache). Either way the lines are then put in
  // the date key's order (date, then primary key) and the missing articles
  // named in the order that walk meets them.
  vmx::LetturaALotti lotto;
  MovimentoStatistica m;
  QString chiave, primaria;
  QByteArray dati;
  vmx::Status st = vmx::OK;
  bool letti = false, illeggibile = false, parte_illeggibile = false;
  const int per_chiave = statistica_per_articolo(q.tipo)                 ? 4
                         : q.tipo != StatisticaMovimenti::VendutoPeriodo ? 7
                                                                         : 0;
  const QString cercato = per_chiave == 4 ? q.articolo : q.conto;
  const QString forma = vmx::forma_chiave(cercato);
  if (per_chiave != 0 && !forma.isEmpty()) {
    std::vector<std::pair<QString, QByteArray>> trovati;  // primary key, record
    bool primo = true;
    st = percorri_passi(
        [&] {
          // No movement with that code: the walk is over before it starts.
          const vmx::Status letto = vmx::VmxGet(han_mm, per_chiave, primo ? vmx::GET_UGUALE : vmx::GET_SUCCESSIVO,
                                                primo ? cercato : QString(), chiave, primaria, dati);
          primo = false;
          return letto == vmx::NON_TROVATO ? vmx::FINE : letto;
        },
        [&] {
          if (trovati.size() > LIMITE_CHIAVE_STATISTICA || vmx::forma_chiave(chiave) != forma) return false;
          lotto.riga();
          trovati.emplace_back(primaria, dati);
          return true;
        });
    if (st != vmx::OK) return fallita(st);
    if (trovati.size() <= LIMITE_CHIAVE_STATISTICA) {
      letti = true;
      for (const auto& t : trovati) {
        if (!decodifica_movimento(t.second, m, contato, negato)) return fallita(vmx::RECORD_ERRATO);
        if (!conta(m, t.first)) return std::nullopt;
      }
    }
  }
  if (!letti) {
    st = vmx::VmxBOF(han_mm, 0);
    if (st == vmx::OK)
      st = percorri_passi([&] { return vmx::VmxGet(han_mm, 0, vmx::GET_SUCCESSIVO, {}, chiave, primaria, dati); },
                          [&] {
                            lotto.riga();
                            if (!decodifica_movimento(dati, m, contato, negato)) return !(illeggibile = true);
                            if (!conta(m, primaria)) return !(parte_illeggibile = true);
                            return true;
                          });
    if (parte_illeggibile) return std::nullopt;  // told where it was read
    if (illeggibile) return fallita(vmx::RECORD_ERRATO);
    if (st != vmx::OK) return fallita(st);
  }
  std::sort(righe.begin(), righe.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  out.righe.reserve(righe.size());
  for (auto& r : righe) out.righe.push_back(std::move(r.second));
  if (!mancanti.isEmpty()) {
    std::vector<std::pair<PostoInData, QString>> ordinati;
    for (auto i = mancanti.cbegin(); i != mancanti.cend(); ++i) ordinati.emplace_back(i.value(), i.key());
    std::sort(ordinati.begin(), ordinati.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& c : ordinati) out.mancanti << c.second;
  }
  if (statistica_totali(q.tipo)) {
    for (const QString& codice : codici) {
      const auto s = somme.constFind(CodiceSomme{codice});
      if (s == somme.cend() || (s->quantita.unita() == 0 && s->valore.unita() == 0)) continue;
      const ArticoloStatistica& a = articoli[codice];
      if (a.categoria == CATEGORIA_ESCLUSA) continue;
      RigaStatistica r;
      r.codice = codice;
      r.descrizione = a.descrizione;
      r.quantita = s->quantita.a_double();
      r.valore = s->valore.a_double();
      out.righe.push_back(std::move(r));
    }
  }
  return out;
}

int regola_statistica(StatisticaMovimenti s) {
  if (statistica_per_articolo(s)) return 95;
  if (statistica_per_parte(s)) return 83;
  return 90;
}

QStringList testata_statistica(StatisticaMovimenti s, const TestataStatistica& t) {
  const QString data = QStringLiteral("Data: ") + t.data_stampa;
  const QString ditta = dataz_lettura.ragione_sociale;
  auto blanks = [](int n) { return QString(n, QLatin1Char(' ')); };
  switch (s) {
    case StatisticaMovimenti::VendutoArticolo:
    case StatisticaMovimenti::AcquistatoArticolo: {
      const bool v = s == StatisticaMovimenti::VendutoArticolo;
      return {data + blanks(v ? 18 : 20) + (v ? QStringLiteral("VENDUTO: ") : QStringLiteral("ACQUISTATO: ")) +
                  t.codice + QLatin1Char(' ') + t.descrizione,
              ditta,
              v ? QStringLiteral("Data       Cliente                         Città                         Quantità       Valore")
                : QStringLiteral("Data       Fornitore                       Città                         Quantità       Valore")};
    }
    case StatisticaMovimenti::VendutoCliente:
    case StatisticaMovimenti::AcquistatoFornitore: {
      const bool v = s == StatisticaMovimenti::VendutoCliente;
      return {data + blanks(v ? 13 : 10) +
                  (v ? QStringLiteral("VENDUTO CLIENTE: ") : QStringLiteral("ACQUISTATO FORNITORE: ")) + t.nome,
              ditta,
              QStringLiteral("Data       Codice        Descrizione                         Quantità        Valore")};
    }
    case StatisticaMovimenti::VendutoArticoliCliente:
    case StatisticaMovimenti::VendutoPeriodo: {
      const QString mezzo = s == StatisticaMovimenti::VendutoArticoliCliente
                                ? QStringLiteral("VENDUTO CLIENTE: ") + testo_in_colonna(t.nome, 30)
                                : QStringLiteral("VENDUTO ARTICOLI MAGAZZINO ") + blanks(20);
      return {data + blanks(3) + mezzo + QStringLiteral("  Dalla data: ") + t.dal,
              testo_in_colonna(ditta, 40) + blanks(28) + QStringLiteral(" Alla data: ") + t.al,
              QStringLiteral("Codice        Descrizione                         Quantità        Valore")};
    }
  }
  return {};
}

QString riga_statistica(StatisticaMovimenti s, const RigaStatistica& r) {
  const QString q13 = QStringLiteral("##,###,##0.00");
  const QString q14 = QStringLiteral("###,###,##0.00");
  if (statistica_per_articolo(s))
    return stat_data(r.data) + QLatin1Char(' ') + testo_in_colonna(r.nome, 31) + QLatin1Char(' ') +
           testo_in_colonna(r.citta, 25) + numero_in_colonna(r.quantita, q13, 13) +
           numero_in_colonna(r.valore, q13, 13);
  if (statistica_per_parte(s))
    return stat_data(r.data) + QLatin1Char(' ') + testo_in_colonna(r.codice, 14) +
           testo_in_colonna(r.descrizione, 30) + numero_in_colonna(r.quantita, q14, 14) +
           numero_in_colonna(r.valore, q13, 14);
  return testo_in_colonna(r.codice, 14) + testo_in_colonna(r.descrizione, 30) + numero_in_colonna(r.quantita, q14, 14) +
         numero_in_colonna(r.valore, q14, 14);
}

void stampa_statistica(StatisticaMovimenti s, const TestataStatistica& t, const std::vector<RigaStatistica>& righe,
                       bool anteprima, int orientamento, stampa::Report& r) {
  const QString regola = stampa::regola(regola_statistica(s));
  const QStringList testata = testata_statistica(s, t);
  r.intestazione([&](int) { return QStringList{regola, testata[0], testata[1], regola, testata[2]}; });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  Valuta quantita, valore;
  for (const RigaStatistica& riga : righe) {
    r.riga(riga_statistica(s, riga));
    quantita += cent_stampati(riga.quantita);
    valore += cent_stampati(riga.valore);
    r.controlla_pagina();
  }
  r.riga_non_contata(regola);
  r.riga_non_contata(QStringLiteral("Totale quantità:") + numero_in_colonna(quantita.a_double(), STAT_TOTALI, 15));
  r.riga_non_contata(QStringLiteral("Totale valore:  ") + numero_in_colonna(valore.a_double(), STAT_TOTALI, 15));
  r.fine(regola);
}

void avvisa_articoli_mancanti(const QStringList& codici) {
  if (codici.isEmpty()) return;
  messaggi().beep();
  mostra_messaggio(testo_articoli_mancanti(codici), 48, QStringLiteral("Errore"));
}

}  // namespace tarvo
