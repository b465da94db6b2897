/*
 * Keeps the price lists held inside the article records: it rounds and recomputes prices, writes
 * them back and prints a list. The rounding works on decimal digits held in integers, and
 * ricalcola_prezzo applies it both to the prices that aggiorna_listino stores and to those
 * leggi_listino only shows. Changes to a whole list go through riscrivi_listini, while
 * varia_prezzo follows the same steps for one article: open, start a registration, lock, read
 * again, rewrite, commit. These writers share the global records ma_lettura and ma_scrittura, so
 * one must finish before another starts.
 */
#include "warehouse/listini.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/aziende.h"
#include "core/record/campi.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "warehouse/accesso.h"
#include "warehouse/ricerca_articoli.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_LISTINI = 14;
constexpr int16_t POS_VARIAZIONE_PREZZO = 1822;
constexpr int16_t POS_AGGIORNA_LISTINO = 1823;
constexpr int16_t POS_COPIA_LISTINO = 1824;
constexpr int16_t POS_STAMPA_LISTINO = 2209;
constexpr int CHIAVE_DESCRIZIONE = 4;

// A non-negative number as the decimal of its 15 significant digits:
// valore = n / 10^scala, scala >= 0 (the number is below 10^15).
struct DecimaleListino {
  int64_t n = 0;
  int scala = 0;
};

// The result fits an int64_t only up to an exponent of 18, so callers must test larger ones first.
// A negative exponent gives 1.
int64_t potenza_dieci(int e) {
  int64_t p = 1;
  while (e-- > 0) p *= 10;
  return p;
}

// Going through 15 printed digits removes the binary error of a double: 1.005 is stored slightly
// below its value, yet prints as 1.00500000000000 and so rounds up to 1.01 as a user expects. The
// argument must be finite, not negative and below 10^15, which arrotonda_prezzo ensures.
DecimaleListino decimale_listino(double a) {
  char testo[40];
  std::snprintf(testo, sizeof testo, "%.14e", a);  // d.dddddddddddddde±x
  DecimaleListino d;
  const char* c = testo;
  // Takes only the digits, so the decimal separator is skipped whatever character the locale
  // prints.
  for (; *c && *c != 'e'; ++c)
    if (*c >= '0' && *c <= '9') d.n = d.n * 10 + (*c - '0');
  const int esponente = *c == 'e' ? std::atoi(c + 1) : 0;
  // The text has 14 digits after its separator, and the exponent takes back some of them. For
  // 12.38 the digits 123800000000000 with exponent 1 give a scale of 13, which the loop below
  // brings down to 1238 with scale 2.
  d.scala = 14 - esponente;
  // Trailing zeros say nothing: fewer digits keep the powers small.
  while (d.scala > 0 && d.n % 10 == 0) {
    d.n /= 10;
    --d.scala;
  }
  return d;
}

// Int(valore * 10^k) of the decimal and whether the rest is half a unit or
// more (k from -1 to 2).
struct Parte {
  int64_t intera = 0;
  bool mezzo = false;
};

// For 12.38, held as 1238 with scale 2, k = 1 divides by 10: the whole part is 123 and the rest 8
// is over half, so arrotondata gives 124, that is 12.40.
Parte parte_intera(const DecimaleListino& d, int k) {
  const int e = d.scala - k;
  // The decimal has no digits beyond the wanted place, so the result is exact and there is no
  // rest.
  if (e <= 0) return {d.n * potenza_dieci(-e), false};
  if (e > 18) return {0, false};  // far below half a unit: n < 10^15
  const int64_t divisore = potenza_dieci(e);
  return {d.n / divisore, 2 * (d.n % divisore) >= divisore};
}

// An exact half goes up. As the sign is put back later, a negative price rounds away from zero:
// -1.005 becomes -1.01.
int64_t arrotondata(const DecimaleListino& d, int k) {
  const Parte p = parte_intera(d, k);
  return p.intera + (p.mezzo ? 1 : 0);
}

// The rule on a non-negative price.
double arrotonda_assoluto(double a, Arrotondamento regola) {
  const DecimaleListino d = decimale_listino(a);
  switch (regola) {
    case Arrotondamento::Nessuno:
      return a;
    case Arrotondamento::Centesimi:
      return double(arrotondata(d, 2)) / 100;
    // The last digit of the cents decides: 0 to 2 goes down to 0, 3 to 7 becomes 5, 8 and 9 go up
    // to the next ten. So 12.32 gives 12.30 and 12.38 gives 12.40, while 12.379 is first cut to
    // 12.37 and gives 12.35.
    case Arrotondamento::CinqueCent: {
      const int64_t c = parte_intera(d, 2).intera;  // cents cut, not rounded
      const int64_t t = c / 10, cifra = c % 10;
      if (cifra <= 2) return double(t * 10) / 100;
      if (cifra <= 7) return double(t * 10 + 5) / 100;
      return double(t + 1) / 10;
    }
    case Arrotondamento::DieciCent:
      return double(arrotondata(d, 1)) / 10;
    case Arrotondamento::CinquantaCent: {
      const int64_t i = parte_intera(d, 0).intera;
      // Beyond this scale the power of ten times 4 could leave the int64_t range in the tests
      // below.
      if (d.scala > 17) return double(i);  // the decimals are far below 0.25
      const int64_t uno = potenza_dieci(d.scala);
      const int64_t frazione = d.n % uno;
      // Compares the fraction with one quarter and three quarters in integers, both limits
      // belonging to the lower result: 7.25 gives 7, 7.26 and 7.75 give 7.50, 7.76 gives 8.
      if (frazione * 4 <= uno) return double(i);
      if (frazione * 4 <= 3 * uno) return double(i) + 0.5;
      return double(i + 1);
    }
    case Arrotondamento::Unita:
      return double(arrotondata(d, 0));
    // Works on the last digit of the whole euros as the five-cent rule does on the cents: 12.99 is
    // cut to 12 and gives 10, 13 gives 15, 17.99 gives 15 and 18 gives 20.
    case Arrotondamento::CinqueEuro: {
      const int64_t i = parte_intera(d, 0).intera;  // decimals dropped first
      const int64_t base = i / 10 * 10, cifra = i % 10;
      if (cifra <= 2) return double(base);
      if (cifra <= 7) return double(base + 5);
      return double(base + 10);
    }
    // Unlike the five-euro rule, this one lets the decimals count in the rest: 14.99 leaves 499 of
    // 1000 and gives 10, 15 leaves exactly half and gives 20.
    case Arrotondamento::DieciEuro:
      return double(arrotondata(d, -1) * 10);
  }
  return a;
}

void avvisa_listini(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

// A price these windows store: finite and no larger than the article's own
// list prices may be; a negative one, which the price change accepts and the
// recompute keeps, down to the same size.
constexpr LimitiImporto LIMITI_PREZZO_VARIATO{-LIMITI_PREZZO_LISTINO.massimo, LIMITI_PREZZO_LISTINO.massimo};

bool prezzo_memorizzabile(double prezzo) { return importo_nei_limiti(prezzo, LIMITI_PREZZO_VARIATO); }

void avvisa_prezzo_fuori_limiti(const QString& codice, int n) {
  avvisa_listini(QStringLiteral("Il prezzo del listino %1 dell'articolo %2 è fuori dai limiti "
                                "(da -999.999.999 a 999.999.999): nessun prezzo è stato variato")
                     .arg(n)
                     .arg(codice));
}

// Rewrites, in one registration, every article of archive 14 that `scelto`
// takes, applying `cambia` to the record read again under its lock. A price
// of the lists `toccati` that comes out of its range refuses the run naming
// the article. Reports a failure at `posizione` and tells `fallito`; false
// then, nothing written.
template <class Scelta, class Cambio>
bool riscrivi_listini(int16_t posizione, const QString& fallito, const std::vector<int>& toccati, Scelta&& scelto,
                      Cambio&& cambia) {
  // The order of these locals matters: they are destroyed in reverse, so the registration ends
  // before the archive is closed.
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  if (!ma.aperto()) return false;  // the open was reported
  // Ends a failed run. A status of vmx::OK means that the cause has already been shown, so only
  // the closing message follows.
  auto fallisce = [&](vmx::Status st, int16_t operazione) {
    if (st != vmx::OK) (void)esito_archivio(st, operazione, ARCHIVIO_LISTINI, posizione);  // told, then refused
    avvisa_listini(fallito);
    return false;
  };
  vmx::Registrazione reg{han_ma};
  if (reg.stato() != vmx::OK) return fallisce(reg.stato(), OP_REGISTRAZIONE);
  // The walk only collects codes and the rewriting starts after it, so no record changes while the
  // archive is being walked.
  std::vector<QString> codici;
  {
    RecArticolo a;
    QString codice;
    const vmx::Status st = percorri(han_ma, 0, a, [&] {
      if (scelto(a)) codici.push_back(codice);
    }, &codice);
    if (st != vmx::OK) return fallisce(st, OP_LETTURA);
  }
  for (const QString& codice : codici) {
    BloccoArticolo blocco(codice);
    if (!blocco.preso()) return fallisce(vmx::OK, OP_REGISTRAZIONE);  // blocca_record told the user
    // An article deleted since the walk fails here too, and with it the whole run.
    const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
    if (letto != vmx::OK) return fallisce(letto, OP_LETTURA);
    // Starts from a full copy, so the fields that `cambia` leaves alone are written back as just
    // read.
    copia_ma_lettura_scrittura();
    cambia(ma_scrittura);
    // Only the lists being changed are tested, so a price out of range in another list does not
    // stop the run. The return leaves the registration without a commit, which also undoes the
    // articles rewritten in earlier turns; the message shown already says that nothing changed, so
    // fallisce is not needed.
    for (const int n : toccati)
      if (!prezzo_memorizzabile(ma_scrittura.listino[size_t(n)])) {
        avvisa_prezzo_fuori_limiti(codice, n);
        return false;
      }
    const vmx::Status scritto = riscrivi(han_ma, ma_lettura, ma_scrittura);
    if (scritto != vmx::OK) return fallisce(scritto, OP_REGISTRAZIONE);
  }
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallisce(st, OP_REGISTRAZIONE);
  stato_archivio = vmx::OK;
  return true;
}

}  // namespace

// Copies the readable start of the text and converts that. "10.5%" gives 10.5, but "12,5" gives 12
// because the comma ends the reading, and a leading blank or a lone sign gives 0.
double percentuale_listino(const QString& testo) {
  QString letto;
  int i = 0;
  if (i < testo.size() && (testo[i] == QLatin1Char('+') || testo[i] == QLatin1Char('-'))) letto += testo[i++];
  bool punto = false;
  for (; i < testo.size(); ++i) {
    const QChar c = testo[i];
    // isDigit also accepts the digits of other scripts; the second test leaves only 0 to 9.
    if (c.isDigit() && c.unicode() < 128) {
      letto += c;
    } else if (c == QLatin1Char('.') && !punto) {
      punto = true;
      letto += c;
    } else {
      break;
    }
  }
  bool ok = false;
  const double v = letto.toDouble(&ok);
  return ok && std::isfinite(v) ? v : 0;
}

double arrotonda_prezzo(double prezzo, Arrotondamento regola) {
  // "Nessuno" returns the very same double, without passing it through the 15 digits. From 10^15
  // on, those digits no longer reach the units.
  if (regola == Arrotondamento::Nessuno || !std::isfinite(prezzo) || std::fabs(prezzo) >= 1e15) return prezzo;
  const double r = arrotonda_assoluto(std::fabs(prezzo), regola);
  if (r == 0) return 0;  // never "-0"
  return prezzo < 0 ? -r : r;
}

// Each percentage works on the result of the one before, and rounding comes once at the end: "10",
// "10" and an empty text turn 100 into 110 and then 121, not 120. A positive number raises the
// price, so a discount has to be typed with a minus.
double ricalcola_prezzo(double prezzo, const Ricalcolo& r) {
  double p = prezzo;
  for (const QString& s : r.sconti) p = p + (percentuale_listino(s) * p) / 100;
  return arrotonda_prezzo(p, r.regola);
}

bool aggiorna_listino(int n, const FiltroArticoli& filtro, const Ricalcolo& r) {
  // Must come before the run, because `n` is used as an index into the price array without any
  // further test.
  if (!listino_valido(n)) return false;
  return riscrivi_listini(
      POS_AGGIORNA_LISTINO, QStringLiteral("Il listino non è stato aggiornato: nessun prezzo è stato variato"), {n},
      [&](const RecArticolo& a) { return filtro.passa(a); },
      [&](RecArticolo& a) { a.listino[size_t(n)] = ricalcola_prezzo(a.listino[size_t(n)], r); });
}

bool copia_listino(int s, int t, bool scambia) {
  if (!listino_valido(s) || !listino_valido(t)) return false;
  return riscrivi_listini(
      POS_COPIA_LISTINO, QStringLiteral("Il listino non è stato copiato: nessun prezzo è stato variato"),
      scambia ? std::vector<int>{s, t} : std::vector<int>{t}, [](const RecArticolo&) { return true; },
      [&](RecArticolo& a) {
        // Saved before it is overwritten, for the swap. With 10 in list `s` and 12 in list `t`, a
        // copy leaves 10 in both and a swap leaves 12 and 10.
        const double vecchio = a.listino[size_t(t)];
        a.listino[size_t(t)] = a.listino[size_t(s)];
        if (scambia) a.listino[size_t(s)] = vecchio;
      });
}

EsitoVariazione varia_prezzo(const QString& codice, int n, double prezzo) {
  if (!listino_valido(n) || codice.isEmpty()) return EsitoVariazione::Rifiutato;
  // Tested before the archive is opened, so a refused price takes no lock and starts no
  // registration.
  if (!prezzo_memorizzabile(prezzo)) {
    avvisa_prezzo_fuori_limiti(codice, n);
    return EsitoVariazione::Rifiutato;
  }
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  if (!ma.aperto()) return EsitoVariazione::Fallito;
  vmx::Registrazione reg{han_ma};
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCHIVIO_LISTINI, POS_VARIAZIONE_PREZZO))
    return EsitoVariazione::Fallito;
  BloccoArticolo blocco(codice);
  if (!blocco.preso()) return EsitoVariazione::Fallito;  // blocca_record told the user
  const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
  // Handled before the general status test, so that a missing article gets its own message and
  // result instead of being reported as a failed read.
  if (letto == vmx::NON_TROVATO) {
    avvisa_listini(QStringLiteral("L'articolo %1 non è registrato: il prezzo non è stato variato").arg(codice));
    return EsitoVariazione::ArticoloMancante;
  }
  if (!esito_archivio(letto, OP_LETTURA, ARCHIVIO_LISTINI, POS_VARIAZIONE_PREZZO)) return EsitoVariazione::Fallito;
  copia_ma_lettura_scrittura();
  ma_scrittura.listino[size_t(n)] = prezzo;
  vmx::Status st = riscrivi(han_ma, ma_lettura, ma_scrittura);
  // Commits only after a good rewrite; st then holds the first failure of the two, and one test
  // reports either.
  if (st == vmx::OK) st = reg.commit();
  if (!esito_archivio(st, OP_REGISTRAZIONE, ARCHIVIO_LISTINI, POS_VARIAZIONE_PREZZO)) return EsitoVariazione::Fallito;
  stato_archivio = vmx::OK;
  return EsitoVariazione::Variato;
}

// --- The list prints -----------------------------------------------------------

std::optional<std::vector<RigaListino>> leggi_listino(const RichiestaListino& q) {
  if (!listino_valido(q.listino)) return std::nullopt;
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  if (!ma.aperto()) return std::nullopt;
  const int chiave = q.per_descrizione ? CHIAVE_DESCRIZIONE : 0;
  std::vector<RigaListino> righe;
  vmx::LetturaALotti lotto;
  RecArticolo a;
  const vmx::Status st = percorri(han_ma, chiave, a, [&] {
    // Called ahead of the filters, so it runs for every record read and not only for those that
    // are kept.
    lotto.riga();
    if (a.categoria == CATEGORIA_ESCLUSA || !q.filtro.passa(a)) return;
    const double memorizzato = a.listino[size_t(q.listino)];
    // Looks at the stored price, not the recomputed one: a stored 0.02 that the five-cent rule
    // turns into 0 is still listed.
    if (q.solo_positivi && !(memorizzato > 0)) return;
    righe.push_back({a.codice, q.alternativa ? a.descrizione_aggiuntiva : a.descrizione,
                     q.ricalcolo ? ricalcola_prezzo(memorizzato, *q.ricalcolo) : memorizzato});
  });
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO_LISTINI, POS_STAMPA_LISTINO)) return std::nullopt;
  return righe;
}

QString titolo_stampa_listino(const QString& data, const QString& listino, const QString& categoria,
                              const QString& libero1, const QString& libero2) {
  return QStringLiteral("Data: ") + data + QString(8, QLatin1Char(' ')) + QStringLiteral("LISTINO PREZZI:") +
         listino + QStringLiteral("  ") + categoria + QLatin1Char(' ') + libero1 + QLatin1Char(' ') + libero2;
}

QString titolo_listino_calcolato(const QString& data, const QString& intestazione) {
  // The cut keeps 30 - l from going below 0, so k runs from 0 for a full text to 15 for an empty
  // one. This centres the heading in a field of 30.
  const QString testo = intestazione.left(30);
  const int l = int(testo.size());
  // 15 - L/2, a half going to the even number (12.5 -> 12, 11.5 -> 12).
  int k = (30 - l) / 2;
  if (l % 2 == 1 && k % 2 == 1) ++k;
  return QStringLiteral("Data: ") + data + QString(7 + k, QLatin1Char(' ')) + testo;
}

// The widths add up to 59, where the word "Prezzo" of the page heading ends.
QString riga_stampa_listino(const RigaListino& r, int decimali) {
  return testo_in_colonna(r.codice, 14) + testo_in_colonna(r.descrizione, 31) +
         numero_in_colonna(r.prezzo, formato_prezzo(decimali), 14);
}

void stampa_listino_prezzi(const std::vector<RigaListino>& righe, const QString& titolo, int decimali,
                           bool anteprima, int orientamento, stampa::Report& r) {
  const QString regola = stampa::regola(65);
  const QString ditta = dataz_lettura.ragione_sociale;
  // The heading function holds references to the strings of this call, so `r` may use it only
  // until the call returns.
  r.intestazione([&](int) {
    return QStringList{regola, titolo, ditta, regola,
                       QStringLiteral("Codice        Descrizione                            Prezzo")};
  });
  r.chiusura_pagina(regola);
  r.avvia(anteprima, orientamento);
  for (const RigaListino& riga : righe) {
    r.riga(riga_stampa_listino(riga, decimali));
    r.controlla_pagina();
  }
  // A list without lines still prints: the loop is skipped and the closing rule ends the report.
  r.fine(regola);
}

}  // namespace tarvo
