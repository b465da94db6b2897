/*
 * Selects the warehouse movements of a period and delivers them as a printed report or as a data
 * sheet. leggi_movimenti_periodo walks the movements by date, joins each with its article and its
 * party's name, and returns self-contained rows that both outputs use without reading the archives
 * again. The three functions on the movement's party give the label, the lookup and the accepted
 * account types for a movement type, and share the same two tests. Articles and names are
 * remembered during one reading, so repeated codes cost one read each.
 */
#include "warehouse/stampa_movimenti.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {

namespace {

// Three positions so that a report tells which read failed: the movements (archive 15), the
// article (14) or the party (1).
constexpr int16_t POS_MOVIMENTI_PERIODO = 2201;
constexpr int16_t POS_ARTICOLO_MOVIMENTO = 2202;
constexpr int16_t POS_PARTE_MOVIMENTO = 2203;
const QString FORMATO_MOVIMENTI = QStringLiteral("###,###,##0.00");

// The part of an article that the rows and the filter need, kept per code during one reading.
struct ArticoloMovimento {
  QString descrizione, categoria, libero1, libero2;
};

// Archives 15 and 14 open for one reading, closed at its end.
class MovimentiAperti {
 public:
  MovimentiAperti() {
    apri_movim_magazzino();
    // Archive 14 is tried only once archive 15 is open, so a first failure is not followed by a
    // second report.
    if (han_mm != 0) apri_magazzino();
  }
  // Closes only what has a handle, so it also suits a half-failed opening and each early return of
  // the reader.
  ~MovimentiAperti() {
    if (han_mm != 0) chiudi_movim_magazzino();
    if (han_ma != 0) chiudi_magazzino();
  }
  // A copy would close the same global handles twice.
  MovimentiAperti(const MovimentiAperti&) = delete;
  MovimentiAperti& operator=(const MovimentiAperti&) = delete;
  bool aperti() const { return han_mm != 0 && han_ma != 0; }
};

// The document number as the print shows it: a number without its leading
// zeros ("######": 0 shows nothing), a text as it is.
QString movimenti_numero_documento(const QString& n) {
  // "000123" shows as "   123". Any other character makes it text, and an empty number gives six
  // blanks.
  const QString t = n.trimmed();
  bool cifre = !t.isEmpty();
  for (QChar c : t) cifre = cifre && c.isDigit();
  if (cifre) return stampa::a_destra(formatta(t.toDouble(), QStringLiteral("######")), 6);
  // Works on the untrimmed text and cuts it at six: "FATT-2024" shows as "FATT-2", and trailing
  // blanks take up room.
  return n.rightJustified(6, QLatin1Char(' '), true);
}

bool movimenti_verso_clienti(const QString& causale) { return causale == "sc" || causale == "rc"; }
bool movimenti_verso_fornitori(const QString& causale) { return causale == "ca" || causale == "rf"; }

}  // namespace

// The label, variante_parte_movimenti and parte_movimenti_accettata must split the types alike, or
// the field would search one kind of account and accept another. They do so through the two tests
// above, so a new type belongs there.
QString etichetta_parte_movimenti(const QString& causale) {
  if (movimenti_verso_clienti(causale)) return QStringLiteral("Cliente:");
  if (movimenti_verso_fornitori(causale)) return QStringLiteral("Fornitore:");
  return causale == "sg" ? QStringLiteral("Cliente/Forn..") : QStringLiteral("Cliente/Forn.:");
}

VarianteCampo variante_parte_movimenti(const QString& causale) {
  VarianteCampo v = movimenti_verso_clienti(causale)     ? varianti::clienti_per_nome()
                    : movimenti_verso_fornitori(causale) ? varianti::fornitori_per_nome()
                                                         : varianti::clienti_fornitori_per_nome();
  v.sostituisce_coda = true;
  v.legge_avanti = true;
  return v;
}

// "ag" goes with the suppliers: it is accepted for "ca" but not for "sc". A type of neither group,
// or an empty one, accepts all three kinds.
bool parte_movimenti_accettata(const QString& causale, const QString& tipo_conto) {
  if (movimenti_verso_clienti(causale)) return tipo_conto == "c";
  if (movimenti_verso_fornitori(causale)) return tipo_conto == "f" || tipo_conto == "ag";
  return tipo_conto == "c" || tipo_conto == "f" || tipo_conto == "ag";
}

// No value means a failure that has been reported; an empty list means that nothing matched. The
// chart of accounts is read through han_pc, which is not opened here and must already be open.
std::optional<std::vector<MovimentoElencato>> leggi_movimenti_periodo(const FiltroMovimenti& f) {
  MovimentiAperti archivi;
  if (!archivi.aperti()) return std::nullopt;
  std::vector<MovimentoElencato> out;
  QHash<QString, QString> nomi;
  QHash<QString, ArticoloMovimento> articoli;
  // The party's name, "" when the chart lacks it; false after a failed read.
  auto nome_parte = [&](const QString& conto, QString& nome) {
    nome.clear();
    if (conto.isEmpty()) return true;
    if (auto i = nomi.constFind(conto); i != nomi.cend()) {
      nome = *i;
      return true;
    }
    RecPianoConti p;
    const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, conto, p);
    // A missing account is no failure: its empty name is remembered like any other, so it is not
    // searched again.
    if (st != vmx::OK && st != vmx::NON_TROVATO) {
      segnala_errore_archivio(OP_LETTURA, 1, POS_PARTE_MOVIMENTO);
      return false;
    }
    nome = p.ragione_sociale;
    nomi.insert(conto, nome);
    return true;
  };
  auto articolo = [&](const QString& codice, ArticoloMovimento& a) {
    a = {};
    // A movement without an article code goes on with empty fields and still has to pass the
    // filter.
    if (codice.isEmpty()) return true;
    if (auto i = articoli.constFind(codice); i != articoli.cend()) {
      a = *i;
      return true;
    }
    RecArticolo r;
    const vmx::Status st = leggi(han_ma, 0, vmx::GET_UGUALE, codice, r);
    if (st != vmx::OK && st != vmx::NON_TROVATO) {
      segnala_errore_archivio(OP_LETTURA, 14, POS_ARTICOLO_MOVIMENTO);
      return false;
    }
    a = {r.descrizione, r.categoria, r.campo_libero1, r.campo_libero2};
    // The key is the exact code, so "a1" and "A1" are looked up separately.
    articoli.insert(codice, a);
    return true;
  };

  vmx::LetturaALotti lotto;
  RecMovMagazzino m;
  bool trovato = false, riferimento_illeggibile = false;
  // Answers true to go on to the next movement, listed or not, and false to end the walk.
  auto elenca = [&] {
    lotto.riga();
    // The walk is in date order, so the first movement after the period ends it. With `al`
    // "20240331", one dated "20240401" stops the reading.
    if (m.data > f.al) return false;
    if (m.data < f.dal) return true;
    if (!f.causale.isEmpty() && m.causale != f.causale) return true;
    // The article matches without regard to letter case, so a filter "a1" lists the movements of
    // "A1" too.
    if (!f.articolo.isEmpty() && m.codice_articolo.toUpper() != f.articolo.toUpper()) return true;
    // An unset account lets every movement through, while one set to an empty text keeps only the
    // movements without an account.
    if (f.conto && m.conto != *f.conto) return true;
    ArticoloMovimento a;
    // The assignment yields true and its negation false, so one expression records the failure and
    // stops the walk.
    if (!articolo(m.codice_articolo, a)) return !(riferimento_illeggibile = true);
    if (a.categoria == CATEGORIA_ESCLUSA) return true;
    // Only these three fields are filled; a filter on any other field would test the defaults of
    // an empty record.
    RecArticolo filtrato;
    filtrato.categoria = a.categoria;
    filtrato.campo_libero1 = a.libero1;
    filtrato.campo_libero2 = a.libero2;
    if (!f.articoli.passa(filtrato)) return true;
    MovimentoElencato e;
    // The name is read last, so a movement that is filtered out costs no read of the chart.
    if (!nome_parte(m.conto, e.nome_parte)) return !(riferimento_illeggibile = true);
    e.causale = m.causale;
    e.data = m.data;
    e.numero_documento = m.numero_documento;
    e.codice_articolo = m.codice_articolo;
    e.quantita = m.quantita;
    e.valore = m.valore;
    e.descrizione = a.descrizione;
    e.categoria = a.categoria;
    e.libero1 = a.libero1;
    e.libero2 = a.libero2;
    out.push_back(std::move(e));
    return true;
  };
  vmx::Status st = posiziona(han_mm, 2, f.dal, m, trovato);
  // When posiziona finds a record it is already in `m` and must be listed before the walk steps
  // past it; when it finds none, `m` is not listed and the walk starts at once.
  if (st == vmx::OK && (!trovato || elenca())) st = percorri_da(han_mm, 2, vmx::GET_SUCCESSIVO, m, elenca);
  // Tested before the status, because a walk stopped by elenca can end without an error and would
  // pass a cut list as complete.
  if (riferimento_illeggibile) return std::nullopt;  // told where it was read
  if (!esito_archivio(st, OP_LETTURA, 15, POS_MOVIMENTI_PERIODO)) return std::nullopt;
  return out;
}

// The spacing follows the column widths of riga_stampa_movimento, so the two change together.
QString intestazione_stampa_movimenti() {
  return QStringLiteral("   Data       N.doc. Cliente/Fornitore              Articolo            Quantità        Valore");
}

// The name is cut at 31 characters and the code at 14, so a long text does not push the figures
// out of line.
QString riga_stampa_movimento(const MovimentoElencato& m) {
  return testo_in_colonna(m.causale, 2) + QLatin1Char(' ') + ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data)) +
         QLatin1Char(' ') + movimenti_numero_documento(m.numero_documento) + QLatin1Char(' ') +
         testo_in_colonna(m.nome_parte, 31) + testo_in_colonna(m.codice_articolo, 14) +
         numero_in_colonna(m.quantita, FORMATO_MOVIMENTI, 14) + numero_in_colonna(m.valore, FORMATO_MOVIMENTI, 14);
}

void stampa_movimenti(const std::vector<MovimentoElencato>& movimenti, const QString& data_stampa, bool anteprima,
                      int orientamento, stampa::Report& r) {
  const QString regola = stampa::regola(95);
  const QString ditta = dataz_lettura.ragione_sociale;
  r.intestazione([&](int pagina) {
    return QStringList{regola,
                       QStringLiteral("Data: ") + data_stampa + QString(18, QLatin1Char(' ')) +
                           QStringLiteral("MOVIMENTI DI MAGAZZINO") + QString(31, QLatin1Char(' ')) +
                           QStringLiteral("Pag.  ") + QString::number(pagina),
                       ditta, regola, intestazione_stampa_movimenti()};
  });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  Valuta quantita, valore;
  for (const MovimentoElencato& m : movimenti) {
    r.riga(riga_stampa_movimento(m));
    // Sums the printed cents, so the totals agree with the lines above them. The type gives no
    // sign: a load of 10 and an unload of 4 total 14.
    quantita += cent_stampati(m.quantita);
    valore += cent_stampati(m.valore);
    r.controlla_pagina();
  }
  r.riga_non_contata(regola);
  r.riga_non_contata(QStringLiteral("Totale quantità:") + numero_in_colonna(quantita.a_double(), FORMATO_MOVIMENTI, 15));
  r.riga_non_contata(QStringLiteral("Totale valore:  ") + numero_in_colonna(valore.a_double(), FORMATO_MOVIMENTI, 15));
  r.fine(regola);
}

// Takes the leading digits only: "12/A" gives 12, while "A12" and an empty number give 0. The
// sheet thus gets a number in that column, unlike the print, which keeps the text.
double numero_documento_foglio(const QString& numero) {
  QString cifre;
  for (QChar c : numero.trimmed()) {
    if (!c.isDigit()) break;
    cifre += c;
  }
  return cifre.isEmpty() ? 0 : cifre.toDouble();
}

void foglio_movimenti(const std::vector<MovimentoElencato>& movimenti, FoglioDati& foglio) {
  const char* const intestazioni[] = {"Tipo mov.", "Data",     "N. doc.", "Cliente/Fornitore", "Codice",  "Descrizione",
                                      "Quantità",  "Valore",   "Categoria", "Campo 1",         "Campo 2"};
  // The heads go in row 2 and the movements start at row 3; row 1 stays empty.
  for (int c = 0; c < 11; ++c) foglio.testo(2, c + 1, QString::fromUtf8(intestazioni[c]));
  // Ends as the last row written, which is still 2 for an empty list, so the ranges below hold
  // without movements.
  int riga = 2;
  for (const MovimentoElencato& m : movimenti) {
    ++riga;
    foglio.testo(riga, 1, m.causale);
    foglio.testo(riga, 2, ggmmaaaa_a_data(chiave_a_ggmmaaaa(m.data)));
    foglio.numero(riga, 3, numero_documento_foglio(m.numero_documento));
    foglio.testo(riga, 4, m.nome_parte);
    foglio.testo(riga, 5, m.codice_articolo);
    foglio.testo(riga, 6, m.descrizione);
    foglio.numero(riga, 7, m.quantita);
    foglio.numero(riga, 8, m.valore);
    foglio.testo(riga, 9, m.categoria);
    foglio.testo(riga, 10, m.libero1);
    foglio.testo(riga, 11, m.libero2);
  }
  foglio.seleziona(2, 1, 2, 12);
  foglio.font(QStringLiteral("ARIAL"), 10, true, false, false, 0);
  // Starts at column 4, which keeps the decimal pattern off the date and the document number.
  foglio.seleziona(1, 4, riga + 1, 12);
  foglio.formato_numero(QStringLiteral("#.##0,00"));
  foglio.adatta_colonne(1, 1, riga, 12, true);
  foglio.cella_attiva(1, 1);
}

}  // namespace tarvo
