/*
 * Checks a collection or payment, decides which open instalments its rows settle, and stores the
 * journal lines and the ledger changes in one registration. registra_incasso leads: input checks,
 * accounts, the party's instalments, the invoice of each row (scegli_fatture), the plan
 * (risolvi_righe), then registra_con_scadenze, which writes the journal and has applica_piano
 * settle the plan. The plan is made before the write begins, so applica_piano reads the
 * instalments again and refuses changed ones. What differs between the two kinds sits mostly in
 * DescrittoreIncasso. Refusals travel back in EsitoIncasso, archive failures in the global
 * stato_archivio.
 */
#include "collections/incasso_fattura.h"

#include "collections/scrittura_incasso.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

#include "accounts/campo_conto.h"
#include "collections/fatture_differite.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/servizi/scadenze.h"
#include "duedates/rate_riportate.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"

namespace tarvo {
namespace {

// Key 7 of the two ledgers: the party's code followed by the due date.
constexpr int KEY_PARTE_SCADENZA = 7;
// The archive of the remembered counter-accounts and descriptions.
constexpr int16_t ARCHIVIO_RICORDI = 51;

void rifiuta(const QString& testo, const QString& titolo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

// A masked date field holds its mask while nothing is typed, so blanks, the underscore mask and
// maschera_data all mean no date.
bool data_non_scritta(const QString& testo) {
  return testo.trimmed().isEmpty() || testo == QLatin1String("__/__/____") || testo == maschera_data;
}

// The account code of the account named `nome`, with its kind; empty when
// there is none.
QString codice_per_nome(const QString& nome, QString* tipo) {
  RecPianoConti conto;
  QString codice;
  // On a failed lookup `tipo` keeps its former value, so callers test the returned code first.
  // conti_incasso then reads stato_archivio to tell an unknown name from a failed read; nothing
  // may touch the archives in between.
  if (cerca_conto_per_nome(nome, conto, &codice) != vmx::OK) return {};
  if (tipo) *tipo = conto.tipo_conto;
  return codice;
}

// The document or invoice number as the journal keeps it: six characters
// padded on the left with zeros.
QString sei_cifre(const QString& numero) { return numero.trimmed().rightJustified(6, QLatin1Char('0')); }

// The due date row `r` shows, "yyyymmdd"; empty when it shows none.
QString scadenza_riga(const RigaIncasso& r) {
  return data_non_scritta(r.data_scadenza) ? QString() : data_a_chiave(r.data_scadenza);
}

// True when the open instalment `v` is one row `r` may settle: of its
// invoice, and of its due date when it shows one.
bool corrisponde(TipoIncasso t, const VoceScadenza& v, const RigaIncasso& r) {
  // A row without a due date matches whatever instalment its invoice has; with one, the two dates
  // are compared in the same "yyyymmdd" form.
  const QString scadenza = scadenza_riga(r);
  return stessa_fattura(t, v, r) && (scadenza.isEmpty() || v.data_scadenza == scadenza);
}

// Ledger and row amounts arrive as doubles; rounded to the cent as Valuta they can be compared for
// equality and added without drift.
Valuta in_cent(double importo) { return Valuta::da_double(importo).al_centesimo(); }

// Why a row settles none of the instalments open to it.
enum class Mancata { Nessuna, Parziale, Eccedente, Ambigua };

// The instalments of `candidate` (open, of one row's invoice, in due-date
// order) that a row settles whose party lines take `netto` off what is owed
// and which covers `coperto` (netto_riga, copertura_riga: they differ by a
// charge, a negative discount, which never makes a row partial): a set
// whose sum is from `netto` to `coperto`; all of them, else the first ones
// in due-date order, else the one set there is (sets alike in amounts and
// due dates are one). Empty, with the reason in `mancata`, when it covers
// less than each, takes off more than all, or no set or more than one fits.
std::vector<VoceScadenza> scegli_rate(const std::vector<VoceScadenza>& candidate, Valuta netto, Valuta coperto,
                                      Mancata& mancata) {
  // Both ends count. An amount of 100.00 with a charge of 5.00 accepts sums from 95.00 to 100.00;
  // without a charge netto and coperto are equal, and the sum has to match to the cent.
  auto giusta = [&](Valuta somma) { return somma >= netto && somma <= coperto; };
  mancata = Mancata::Nessuna;
  if (candidate.empty()) return {};
  Valuta totale, minima = in_cent(candidate.front().importo);
  for (const VoceScadenza& v : candidate) {
    totale += in_cent(v.importo);
    minima = std::min(minima, in_cent(v.importo));
  }
  if (giusta(totale)) return candidate;
  // With instalments of 100.00 and 200.00, a row of 350.00 is Eccedente and one of 50.00 is
  // Parziale. What passes here lies between the smallest instalment and the total, so a fitting
  // set is possible but not certain.
  if (netto > totale || coperto < minima) {
    mancata = netto > totale ? Mancata::Eccedente : Mancata::Parziale;
    return {};
  }
  mancata = Mancata::Ambigua;
  Valuta somma;
  // The sum grows from the earliest due date. For 100.00, 200.00 and 300.00 with a row of 300.00
  // the first two are taken at the second step, although the third alone would fit as well: older
  // instalments go first.
  for (size_t n = 0; n < candidate.size(); ++n) {
    somma += in_cent(candidate[n].importo);
    if (!giusta(somma)) continue;
    mancata = Mancata::Nessuna;
    return {candidate.begin(), candidate.begin() + long(n + 1)};
  }
  // Every set, while they are few enough to try: the first found in
  // due-date order, unless another set of other amounts or due dates fits.
  constexpr size_t MASSIMO = 16;
  // Sixteen instalments give at most 65,535 sets to try, and the count doubles with each one more.
  // Beyond that mancata stays Ambigua, and the user has to name the due date in the row.
  if (candidate.size() > MASSIMO) return {};
  std::vector<VoceScadenza> scelte;
  QStringList firma_scelta;
  // Bit k of maschera stands for candidate k; starting at 1 leaves out the empty set. For 100.00,
  // 200.00 and 350.00 with a row of 350.00, masks 1 to 3 give 100.00, 200.00 and 300.00, and mask
  // 4 gives the third instalment alone.
  for (uint32_t maschera = 1; maschera < (1u << candidate.size()); ++maschera) {
    Valuta s;
    std::vector<VoceScadenza> insieme;
    QStringList firma;
    for (size_t k = 0; k < candidate.size(); ++k)
      if (maschera & (1u << k)) {
        s += in_cent(candidate[k].importo);
        insieme.push_back(candidate[k]);
        // Due date and amount, without the key: swapping two instalments alike in both changes
        // nothing for the party, so such sets count as the same answer.
        firma << candidate[k].data_scadenza + QLatin1Char(':') + QString::number(in_cent(candidate[k].importo).unita());
      }
    if (!giusta(s)) continue;
    if (scelte.empty()) {
      scelte = insieme;
      firma_scelta = firma;
    } else if (firma != firma_scelta) {
      // A second, different set: for 100.00, 200.00, 250.00 and 50.00 a row of 250.00 is met by
      // the third instalment and also by the second with the fourth. Nothing is chosen, and
      // mancata is still Ambigua.
      return {};
    }
  }
  if (!scelte.empty()) mancata = Mancata::Nessuna;
  return scelte;
}

// How a choice of `scegli_fatture` names the invoice of a stored number:
// its register for customers (what comes before the last five digits; a
// document's number carries none: register 1), the number as stored for
// suppliers.
QString nome_fattura(TipoIncasso t, const QString& numero_fattura) {
  if (t == TipoIncasso::Pagamento) return QStringLiteral("n. ") + numero_fattura;
  // "1200045" leaves "12" in front of the last five digits; a number of five digits or fewer
  // leaves nothing. std::max keeps the length from going below zero, for which left() would return
  // the whole text.
  const QString registro = numero_fattura.left(std::max<qsizetype>(0, numero_fattura.size() - 5));
  return QStringLiteral("registro ") + (registro.isEmpty() ? QStringLiteral("1") : registro);
}

// The same after "della rata": "del registro 1", "della fattura n. 4711".
QString della_fattura(TipoIncasso t, const QString& numero_fattura) {
  return (t == TipoIncasso::Pagamento ? QStringLiteral("della fattura ") : QStringLiteral("del ")) +
         nome_fattura(t, numero_fattura);
}

QString testo_importo(Valuta v) { return formatta(v.a_double(), QStringLiteral("##,###,##0.00")); }

}  // namespace

QString messaggio_rata_cambiata(TipoIncasso t, const VoceScadenza& v) {
  // Uses the number and the due date of `v` alone; risolvi_righe passes an entry in which just
  // those two are filled.
  return QStringLiteral("La rata della fattura n. ") +
         QString::number(numero_fattura_scadenza(t, v.numero_fattura)) + QStringLiteral(" con scadenza ") +
         ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza)) +
         QStringLiteral(" è stata saldata, modificata o eliminata da un'altra postazione: ") +
         (t == TipoIncasso::Incasso ? QStringLiteral("l'incasso non è stato registrato.")
                                    : QStringLiteral("il pagamento non è stato registrato."));
}

const DescrittoreIncasso& descrittore_incasso(TipoIncasso t) {
  // Built on first use and kept until the program ends, so the reference may be held, as the
  // windows do in d_. The values are positional: their order has to follow the fields of
  // DescrittoreIncasso.
  static const DescrittoreIncasso incasso{
      QStringLiteral("if"),
      QStringLiteral("00020"),
      Scadenzario::ClientiRd,
      QStringLiteral("IF"),
      5,
      QStringLiteral("Registrazione incasso fattura"),
      QStringLiteral("Cliente:"),
      QStringLiteral("&Nuovo cliente"),
      QStringLiteral("Incasso fattura"),
      QStringLiteral("NON E' STATO INSERITO IL CLIENTE"),
      QStringLiteral("NON E' STATO INSERITO L'IMPORTO INCASSATO"),
      QStringLiteral("Incasso acconto"),
      QStringLiteral("SCADNC2"),
      QStringLiteral("RCLIENTE"),
      344,
      true};
  static const DescrittoreIncasso pagamento{
      QStringLiteral("pf"),
      QStringLiteral("00015"),
      Scadenzario::Fornitori,
      QStringLiteral("PF"),
      6,
      QStringLiteral("Registrazione pagamento fattura"),
      QStringLiteral("Fornitore:"),
      QStringLiteral("Nuovo &fornitore"),
      QStringLiteral("Pagamento fattura"),
      QStringLiteral("NON E' STATO INSERITO IL FORNITORE"),
      QStringLiteral("NON E' STATO INSERITO L'IMPORTO PAGATO"),
      QStringLiteral("Pagamento acconto"),
      QStringLiteral("SCADNC1"),
      QStringLiteral("regforn"),
      201,
      false};
  return t == TipoIncasso::Incasso ? incasso : pagamento;
}

bool parte_ammessa(TipoIncasso t, const QString& tipo_conto) {
  if (t == TipoIncasso::Incasso) return tipo_conto == QLatin1String("c");
  return tipo_conto == QLatin1String("f") || tipo_conto == QLatin1String("ag");
}

int64_t numero_fattura_scadenza(TipoIncasso t, const QString& numero_fattura) {
  // Takes the number from the tail of the stored text: for a customer "1200045" gives "00045" and
  // so 45, which drops the register. Reading stops at the first character that is not a digit, and
  // a tail that starts with such a character gives 0.
  const QString coda = numero_fattura.right(descrittore_incasso(t).cifre_numero);
  int64_t n = 0;
  for (const QChar c : coda) {
    if (!c.isDigit()) break;
    if (n > 99999999999LL) break;  // more digits than any number column holds
    n = n * 10 + c.digitValue();
  }
  return n;
}

QString colonne_fattura(TipoIncasso t, const VoceScadenza& v) {
  // Fixed widths: the number in 6 columns, 2 blanks, the date from 8, the amount right-aligned in
  // 14 to end at 33. The headings of FinestraAcconto count on these columns. A longer number or
  // amount is not cut and pushes the rest to the right.
  return QString::number(numero_fattura_scadenza(t, v.numero_fattura)).leftJustified(6) + QStringLiteral("  ") +
         ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_fattura)) + QLatin1Char(' ') +
         formatta(v.importo, QStringLiteral("##,###,##0.00")).rightJustified(14);
}

QString riga_partita_aperta(TipoIncasso t, const VoceScadenza& v) {
  // The ledger key closes the row after ten blanks, from column 56. chiave_partita_da_riga cuts it
  // off again by taking the last eight characters, so nothing may be added behind it.
  return colonne_fattura(t, v) + QStringLiteral("   ") + ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza)) +
         QString(10, QLatin1Char(' ')) + v.chiave;
}

QString chiave_partita_da_riga(const QString& riga) { return riga.right(8); }

bool leggi_partite_aperte(TipoIncasso t, const QString& codice_parte, std::vector<VoceScadenza>& out) {
  QSet<QString> fatture;
  return leggi_rate_parte(t, codice_parte, out, fatture);
}

std::vector<VoceScadenza> partite_aperte(TipoIncasso t, const QString& codice_parte) {
  std::vector<VoceScadenza> out;
  (void)leggi_partite_aperte(t, codice_parte, out);  // a list to show: a failure is told and shows none
  return out;
}

bool note_credito_aperte(TipoIncasso t, const QString& codice_parte) {
  // Credit notes are the open instalments with a negative amount. A failed read gives an empty
  // list and so false.
  for (const VoceScadenza& v : partite_aperte(t, codice_parte))
    if (v.importo < 0) return true;
  return false;
}

Ricerca cerca_partita(TipoIncasso t, const QString& chiave, VoceScadenza& v) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  const RegistroScadenze& reg = registro_scadenze(s);
  reg.apri();
  if (stato_archivio != vmx::OK) return Ricerca::senza_archivio(stato_archivio);  // told by the open
  const Ricerca letta(leggi_scadenza(s, chiave, v));
  reg.chiudi();
  if (!letta.letta(OP_LETTURA, reg.archivio, 29776)) return letta;
  // The close comes between the read and this line; the status is put back so that the caller
  // finds the outcome of the read.
  stato_archivio = letta.stato();
  return letta;
}

bool leggi_partita(TipoIncasso t, const QString& chiave, VoceScadenza& v) {
  return cerca_partita(t, chiave, v).trovato();
}

QString contropartita_ricordata(TipoIncasso t, const QString& codice_parte) {
  QString nome;
  apri_nx();
  if (stato_archivio != vmx::OK) return nome;
  // A failure is told under its archive; the field is then left empty.
  const Ricerca ricordo = cerca(han_nx, 0, descrittore_incasso(t).chiave_memoria + codice_parte, nx_lettura);
  if (ricordo.letta(OP_LETTURA, ARCHIVIO_RICORDI, 29778) && ricordo.trovato()) {
    // The memory record gave an account code; the chart now gives the name that the field shows.
    // Where either record is not found the result stays empty, which proponi_contropartita takes
    // as nothing to propose.
    const Ricerca conto = cerca(han_pc, 0, nx_lettura.contropartita, pc_lettura);
    if (conto.letta(OP_LETTURA, 1, 29779) && conto.trovato()) nome = pc_lettura.ragione_sociale;
  }
  chiudi_nx();
  return nome;
}

void memorizza_contropartita(TipoIncasso t, const QString& codice_parte, const QString& codice_contropartita) {
  apri_nx();
  if (stato_archivio != vmx::OK) return;
  {
    // The inner block ends the registration before chiudi_nx closes the archive it works on.
    vmx::Registrazione registrazione({han_nx});
    stato_archivio = registrazione.stato();
    if (stato_archivio == vmx::OK) {
      azzera(nx_scrittura);
      nx_scrittura.contropartita = codice_contropartita;
      // An earlier record under the same key is replaced, so one counter-account is remembered for
      // a kind and party.
      stato_archivio =
          scrivi(han_nx, descrittore_incasso(t).chiave_memoria + codice_parte, nx_scrittura, vmx::PUT_SOSTITUISCI);
      if (stato_archivio == vmx::OK) stato_archivio = registrazione.commit();
    }
  }
  const vmx::Status st = stato_archivio;
  chiudi_nx();
  stato_archivio = st;
}

// --- Shared with the revision --------------------------------------------------

vmx::Status scorri_partite_parte(TipoIncasso t, const QString& codice,
                                 const std::function<bool(const VoceScadenza&)>& visita) {
  // A find on key 7 with the code alone meets no equal key; the next reads
  // then give the party's instalments until another party's or the end.
  const vmx::Handle h = *registro_scadenze(descrittore_incasso(t).scadenzario).handle;
  QString trovata, primaria;
  QByteArray dati;
  const vmx::Status st = vmx::VmxGet(h, KEY_PARTE_SCADENZA, vmx::GET_UGUALE, codice, trovata, primaria, dati);
  if (st != vmx::OK && st != vmx::NON_TROVATO) {
    stato_archivio = st;
    return st;
  }
  QString chiave;
  if (t == TipoIncasso::Incasso)
    return percorri_da(
        h, KEY_PARTE_SCADENZA, vmx::GET_SUCCESSIVO, sd_lettura,
        [&] {
          const VoceScadenza v{chiave, sd_lettura.numero_fattura, sd_lettura.data_fattura, sd_lettura.codice_cliente,
                               sd_lettura.importo, sd_lettura.data_scadenza, sd_lettura.data_incasso, {},
                               sd_lettura.registrazioni, false};
          // The code is tested first: at another party's instalment the walk stops and visita is
          // not called. visita can end it as well by returning false.
          return v.codice_parte == codice && visita(v);
        },
        &chiave);
  return percorri_da(
      h, KEY_PARTE_SCADENZA, vmx::GET_SUCCESSIVO, sf_lettura,
      [&] {
        const VoceScadenza v{chiave, sf_lettura.numero_fattura, sf_lettura.data_fattura, sf_lettura.codice_fornitore,
                             sf_lettura.importo, sf_lettura.data_scadenza, sf_lettura.data_pagamento,
                             sf_lettura.tipo_pagamento, sf_lettura.registrazioni, false};
        return v.codice_parte == codice && visita(v);
      },
      &chiave);
}

QString messaggio_rata_parziale(TipoIncasso t, const QString& numero) {
  return QStringLiteral("L'importo della fattura n. ") + numero.trimmed() +
         QStringLiteral(" è inferiore alla rata in scadenza: per un pagamento parziale usare \"") +
         descrittore_incasso(t).finestra_acconto + QStringLiteral("\"");
}

Valuta copertura_riga(const RigaIncasso& r) {
  // A positive discount counts as paid, a negative one is left out: 95.00 with a discount of 5.00
  // covers 100.00, with -5.00 it covers 95.00.
  return Valuta::da_double(r.importo) + Valuta::da_double(std::max(r.abbuono, 0.0));
}

// Here a charge does count: 95.00 with a discount of -5.00 takes 90.00 off what is owed, the lower
// end of what scegli_rate accepts.
Valuta netto_riga(const RigaIncasso& r) { return Valuta::da_double(r.importo) + Valuta::da_double(r.abbuono); }

bool stessa_fattura(TipoIncasso t, const VoceScadenza& v, const RigaIncasso& r) {
  // Compared as numbers, so "000045" typed in a row meets the customer number "1200045". The same
  // row also meets number 45 of another register; scegli_fatture settles which one is meant.
  return numero_fattura_scadenza(t, v.numero_fattura) == int64_t(valore_testo(r.numero)) &&
         v.data_fattura == data_a_chiave(r.data_fattura);
}

vmx::Status salda_rata(TipoIncasso t, const QString& chiave, const QString& data_saldo, const QString& numero) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  VoceScadenza v;
  if (leggi_scadenza(s, chiave, v) != vmx::OK) return stato_archivio;
  // The trail of registrations is extended with this one before the entry is written back, so the
  // instalment itself tells which registration settled it. The amount stays as it was.
  TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
  traccia.salda(numero);
  v.data_saldo = data_saldo;
  v.registrazioni = traccia.testo();
  return riscrivi_voce_letta(s, v);
}

vmx::Status riduci_rata(TipoIncasso t, const QString& chiave, Valuta residuo, const QString& scadenza,
                        const QString& numero) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  VoceScadenza v;
  if (leggi_scadenza(s, chiave, v) != vmx::OK) return stato_archivio;
  TracciaRata traccia = TracciaRata::da_testo(v.registrazioni);
  // Taken before importo and data_scadenza are overwritten: from 1,000.00 with a residue of 600.00
  // the trail notes a part of 400.00 for this registration. The old due date goes along when it
  // changes and is left empty when it stays.
  traccia.acconto(numero, (Valuta::da_double(v.importo).al_centesimo() - residuo.al_centesimo()).unita() / 100,
                  v.data_scadenza != scadenza ? v.data_scadenza : QString());
  v.importo = residuo.a_double();
  v.data_scadenza = scadenza;
  v.registrazioni = traccia.testo();
  return riscrivi_voce_letta(s, v);
}

QString fattura_nota(TipoIncasso, const RigaIncasso& r) {
  // Has to give the same text as the keys leggi_rate_parte puts into `fatture`: the number without
  // leading zeros, a bar and the date, so "000045" becomes "45|" and the date key.
  return QString::number(int64_t(valore_testo(r.numero))) + QLatin1Char('|') + data_a_chiave(r.data_fattura);
}

bool leggi_rate_parte(TipoIncasso t, const QString& codice_parte, std::vector<VoceScadenza>& aperte,
                      QSet<QString>& fatture) {
  aperte.clear();
  fatture.clear();
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  reg.apri();
  if (stato_archivio != vmx::OK) return false;
  const vmx::Status st = scorri_partite_parte(t, codice_parte, [&](const VoceScadenza& v) {
    // Settled instalments are left out of `aperte`, but their invoice still enters `fatture`.
    // risolvi_righe needs both to tell an invoice already settled from one the ledger does not
    // hold.
    if (v.aperta()) aperte.push_back(v);
    fatture.insert(QString::number(numero_fattura_scadenza(t, v.numero_fattura)) + QLatin1Char('|') + v.data_fattura);
    return true;
  });
  const bool lette = esito_archivio(st, OP_LETTURA, reg.archivio, 29777);
  // A walk broken off half-way would look like a party with fewer open instalments, so the partial
  // list is dropped.
  if (!lette) aperte.clear();
  reg.chiudi();
  if (!lette) stato_archivio = st;
  return lette;
}

bool risolvi_righe(TipoIncasso t, const Incasso& m, const QString& codice_parte, const std::vector<VoceScadenza>& aperte,
                   const QSet<QString>& fatture, const std::array<QString, RIGHE_INCASSO>& scelte,
                   const std::array<AccontoRiga, RIGHE_INCASSO>& acconti, PianoIncasso& piano, EsitoIncasso& esito) {
  piano = {};
  // Keys given to earlier rows. libera looks here, so two rows for the same invoice settle
  // different instalments, in the order of the grid.
  std::vector<QString> prese;
  auto libera = [&](const VoceScadenza& v) { return std::find(prese.begin(), prese.end(), v.chiave) == prese.end(); };
  auto rifiuta_riga = [&](const QString& testo, int i) {
    rifiuta(testo, QStringLiteral("Errore"));
    esito.campo = CampoIncasso::ImportoRiga;
    esito.riga = i;
    return false;
  };
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    const RigaIncasso& r = m.righe[i];
    if (r.importo <= 0) continue;
    PianoRiga& p = piano[i];
    p.scadenza = scadenza_riga(r);
    const Valuta coperto = copertura_riga(r);
    // The instalments the row is bound to, as they are open to it.
    std::vector<VoceScadenza> legate;
    bool legata = !r.rate.isEmpty();
    for (const QString& chiave : r.rate) {
      const auto v = std::find_if(aperte.begin(), aperte.end(), [&](const VoceScadenza& x) { return x.chiave == chiave; });
      if (v == aperte.end() || !libera(*v)) {
        // Settled, changed or removed since it was picked: the row would
        // settle another, or nothing.
        VoceScadenza come_scelta;
        come_scelta.numero_fattura = r.numero.trimmed();
        come_scelta.data_scadenza = p.scadenza;
        return rifiuta_riga(messaggio_rata_cambiata(t, come_scelta), i);
      }
      // The row may have been edited after the pick. Once its number or date names another invoice
      // the keys no longer bind it, and it is matched like a typed row.
      legata = legata && stessa_fattura(t, *v, r);
      legate.push_back(*v);
    }
    // A due date changed by hand to none of the picked ones frees the row in the same way. A part
    // payment is left out of this test, as its due date is settled further down from acconti.
    if (legata && !acconti[i].acconto && !p.scadenza.isEmpty())
      legata = std::any_of(legate.begin(), legate.end(), [&](const VoceScadenza& v) { return v.data_scadenza == p.scadenza; });
    std::vector<VoceScadenza> candidate;
    if (legata) {
      candidate = legate;
    } else {
      // Credit notes, instalments taken by earlier rows and, where scelte names an invoice, those
      // of other invoices are left out.
      for (const VoceScadenza& v : aperte)
        if (v.importo > 0 && libera(v) && corrisponde(t, v, r) && (scelte[i].isEmpty() || v.numero_fattura == scelte[i]))
          candidate.push_back(v);
      if (candidate.empty()) {
        // A row without an invoice number is a payment on account.
        if (r.numero.trimmed().isEmpty()) continue;
        if (!fatture.contains(fattura_nota(t, r))) {
          // An invoice the ledger does not hold (no due dates of this
          // ledger): the row settles nothing, when the journal holds it.
          std::vector<RecMovContabili> righe;
          // The journal is searched under the key scrivi_incasso gives its party lines: party
          // code, invoice date, number on six digits.
          if (!leggi_righe_partita(codice_parte + data_a_chiave(r.data_fattura) + sei_cifre(r.numero), 29780, righe)) {
            esito.campo = CampoIncasso::ImportoRiga;
            esito.riga = i;
            return false;
          }
          // Lines of kind "if" or "pf" are earlier collections and payments; they do not show that
          // the invoice itself was registered. One line of another kind is enough to accept the
          // row, which then settles nothing.
          if (std::any_of(righe.begin(), righe.end(), [](const RecMovContabili& x) {
                return x.tipo_movimento != QLatin1String("if") && x.tipo_movimento != QLatin1String("pf");
              }))
            continue;
          return rifiuta_riga(QStringLiteral("La fattura n. ") + r.numero.trimmed() + QStringLiteral(" del ") +
                                  r.data_fattura +
                                  QStringLiteral(" non è nel giornale né nello scadenzario: ") +
                                  (t == TipoIncasso::Incasso ? QStringLiteral("l'incasso non è stato registrato.")
                                                             : QStringLiteral("il pagamento non è stato registrato.")),
                              i);
        }
        return rifiuta_riga(QStringLiteral("La fattura n. ") + r.numero.trimmed() + QStringLiteral(" del ") +
                                r.data_fattura +
                                QStringLiteral(" non ha rate aperte da saldare nello scadenzario") +
                                (p.scadenza.isEmpty() ? QString()
                                                      : QStringLiteral(" con scadenza ") + r.data_scadenza) +
                                (t == TipoIncasso::Incasso ? QStringLiteral(": l'incasso non è stato registrato.")
                                                           : QStringLiteral(": il pagamento non è stato registrato.")),
                            i);
      }
    }
    if (legata && acconti[i].acconto && legate.size() == 1) {
      // A part payment revised: again a part of its instalment, or all of it.
      const VoceScadenza& v = legate.front();
      const Valuta rata = in_cent(v.importo);
      if (netto_riga(r) > rata) return rifiuta_riga(QStringLiteral("L'IMPORTO SUPERA L'IMPORTO DELLA RATA"), i);
      p.rate = legate;
      // From an instalment of 1,000.00 a row covering 400.00 leaves a residue of 600.00 and stays
      // a part payment; one covering 1,000.00 turns acconto off, and applica_piano settles the
      // instalment whole.
      p.acconto = coperto < rata;
      p.residuo = rata - coperto;
      p.scadenza = acconti[i].scadenza.isEmpty() ? v.data_scadenza : acconti[i].scadenza;
    } else {
      Mancata mancata = Mancata::Nessuna;
      // `candidate` has at least one entry here, as an empty search has gone on to the next row or
      // returned above.
      p.rate = scegli_rate(candidate, netto_riga(r), coperto, mancata);
      if (mancata == Mancata::Parziale) return rifiuta_riga(messaggio_rata_parziale(t, r.numero), i);
      if (mancata == Mancata::Eccedente) {
        Valuta aperto;
        for (const VoceScadenza& v : candidate) aperto += in_cent(v.importo);
        return rifiuta_riga(QStringLiteral("L'importo della fattura n. ") + r.numero.trimmed() + QStringLiteral(" (") +
                                testo_importo(netto_riga(r)) + QStringLiteral(") supera quanto resta da saldare (") +
                                testo_importo(aperto) +
                                QStringLiteral("): indicare la differenza come abbuono."),
                            i);
      }
      // What is left is the ambiguous case; the list of open instalments lets the user name one by
      // due date and amount.
      if (p.rate.empty()) {
        QStringList elenco;
        for (const VoceScadenza& v : candidate)
          elenco << QStringLiteral("scadenza ") + ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza)) +
                        QStringLiteral(" ") + testo_importo(in_cent(v.importo));
        return rifiuta_riga(QStringLiteral("L'importo della fattura n. ") + r.numero.trimmed() + QStringLiteral(" (") +
                                testo_importo(coperto) +
                                QStringLiteral(") non corrisponde a una rata aperta né alla somma di alcune di esse (") +
                                elenco.join(QStringLiteral(", ")) +
                                QStringLiteral("): indicare nella riga la scadenza e l'importo della rata da saldare."),
                            i);
      }
    }
    for (const VoceScadenza& v : p.rate) prese.push_back(v.chiave);
  }
  return true;
}

vmx::Status applica_piano(TipoIncasso t, const PianoIncasso& piano, const QString& numero, const QString& data_saldo,
                          const std::function<QString(const QString&)>& chiave_di, QString& rifiuto) {
  const Scadenzario s = descrittore_incasso(t).scadenzario;
  for (const PianoRiga& p : piano) {
    for (const VoceScadenza& prima : p.rate) {
      // chiave_di turns a planned key into the one to use now; without it the key is used as it
      // stands, and an empty answer counts as an instalment that is gone.
      const QString chiave = chiave_di ? chiave_di(prima.chiave) : prima.chiave;
      VoceScadenza v;
      const vmx::Status letta = chiave.isEmpty() ? vmx::NON_TROVATO : leggi_scadenza(s, chiave, v);
      if (letta != vmx::OK && letta != vmx::NON_TROVATO) return letta;
      // Settled, changed or removed on another station since the rows were
      // decided: stored all the same, the collection would stand in the
      // journal with no instalment of it settled (or one settled for another
      // amount), and its undo would have nothing to give back.
      if (letta == vmx::NON_TROVATO || !v.aperta() || in_cent(v.importo) != in_cent(prima.importo)) {
        // A refusal is not an archive failure: the status stays OK and the text in `rifiuto` tells
        // the caller. Changes made for earlier rows remain in the registration, which the caller
        // must then leave uncommitted, as registra_con_scadenze does.
        rifiuto = messaggio_rata_cambiata(t, prima);
        return vmx::OK;
      }
      const vmx::Status st = p.acconto ? riduci_rata(t, chiave, p.residuo, p.scadenza, numero)
                                       : salda_rata(t, chiave, data_saldo, numero);
      if (st != vmx::OK) return st;
    }
  }
  return vmx::OK;
}

RateRegistrazione record_piano(const Incasso& m, const PianoIncasso& piano,
                               const std::function<QString(const QString&)>& chiave_di) {
  RateRegistrazione out;
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    // One entry per kept grid row, so that the two are read back together.
    if (m.righe[i].importo_testo.isEmpty()) continue;
    const PianoRiga& p = piano[i];
    RateRegistrazione::Riga riga;
    // A row without a due date of its own takes that of its first instalment; with no instalment
    // either it stays empty.
    riga.scadenza = !p.scadenza.isEmpty() || p.rate.empty() ? p.scadenza : p.rate.front().data_scadenza;
    for (const VoceScadenza& v : p.rate) riga.chiavi << (chiave_di ? chiave_di(v.chiave) : v.chiave);
    out.righe.push_back(riga);
  }
  return out;
}

bool scegli_fatture(TipoIncasso t, const Incasso& m, const std::vector<VoceScadenza>& aperte,
                    const std::function<bool(int, const VoceScadenza&)>& presa,
                    std::array<QString, RIGHE_INCASSO>& scelte) {
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    const RigaIncasso& r = m.righe[i];
    // A row whose invoice is already known, for example from an instalment picked in the list, is
    // not asked about.
    if (r.importo <= 0 || !scelte[i].isEmpty()) continue;
    // The invoices the row names, in the order of their first instalment,
    // each with what is open of it and whether the row covers one exactly.
    struct Fattura {
      QString numero;
      Valuta aperto;
      bool esatta = false;
    };
    std::vector<Fattura> fatture;
    for (const VoceScadenza& v : aperte) {
      if (!v.aperta() || !presa(i, v)) continue;
      auto f = std::find_if(fatture.begin(), fatture.end(), [&](const Fattura& x) { return x.numero == v.numero_fattura; });
      // insert may move the elements, so f is taken again from its return value before it is used.
      if (f == fatture.end()) f = fatture.insert(fatture.end(), Fattura{v.numero_fattura, Valuta(), false});
      f->aperto += Valuta::da_double(v.importo);
      f->esatta = f->esatta || copertura_riga(r) == Valuta::da_double(v.importo).al_centesimo();
    }
    // With one invoice or none there is nothing to ask; the choice stays empty and risolvi_righe
    // searches without it.
    if (fatture.size() < 2) continue;
    const auto esatte = std::count_if(fatture.begin(), fatture.end(), [](const Fattura& f) { return f.esatta; });
    // A row of 300.00, with one instalment of 300.00 in one register and one of 500.00 in another,
    // goes to the first without a question.
    if (esatte == 1) {
      scelte[i] = std::find_if(fatture.begin(), fatture.end(), [](const Fattura& f) { return f.esatta; })->numero;
      continue;
    }
    QStringList elenco;
    for (const Fattura& f : fatture) elenco << nome_fattura(t, f.numero) + QStringLiteral(" (") + testo_importo(f.aperto) + QLatin1Char(')');
    const QString fattura = QStringLiteral("fattura n. ") + r.numero.trimmed() + QStringLiteral(" del ") + r.data_fattura;
    const QString testata = (t == TipoIncasso::Pagamento
                                 ? QStringLiteral("Le rate aperte della ") + fattura +
                                       QStringLiteral(" appartengono a più fatture: ")
                                 : QStringLiteral("La ") + fattura + QStringLiteral(" ha rate aperte in più registri: ")) +
                            elenco.join(QStringLiteral(", ")) + QStringLiteral(". ");
    for (const Fattura& f : fatture) {
      // With several exact invoices the question is put for those alone; with none exact the user
      // is asked about the invoices in turn until one is accepted.
      if (esatte > 1 && !f.esatta) continue;
      if (mostra_messaggio(testata + QStringLiteral("La riga salda la rata ") + della_fattura(t, f.numero) +
                               QStringLiteral(" (") + testo_importo(f.aperto) + QStringLiteral(")?"),
                           36, QStringLiteral("Attenzione")) == RISPOSTA_SI) {
        scelte[i] = f.numero;
        break;
      }
    }
    if (scelte[i].isEmpty()) return false;
  }
  return true;
}

bool controlla_ingresso_incasso(Incasso& m, EsitoIncasso& esito) {
  // A date refused here is refused aloud by its check, the focus on its field.
  auto rifiuta_data = [&](QString data, int16_t (*controllo)(QString&), CampoIncasso campo, int riga = -1) {
    // data comes by value, as the check may rewrite the text it is given; m keeps what the user
    // typed.
    if (controllo(data) == DATA_VALIDA) return true;
    esito.campo = campo;
    esito.riga = riga;
    return false;
  };
  if (data_non_scritta(m.data_registrazione)) {
    rifiuta(QStringLiteral("NON E' STATA INSERITA LA DATA DI REGISTRAZIONE"), QStringLiteral("Errore"));
    esito.campo = CampoIncasso::DataRegistrazione;
    return false;
  }
  if (!rifiuta_data(m.data_registrazione, controlla_data_esercizio, CampoIncasso::DataRegistrazione)) return false;
  if (!data_non_scritta(m.data_documento) &&
      !rifiuta_data(m.data_documento, controlla_data, CampoIncasso::DataDocumento))
    return false;
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    const RigaIncasso& r = m.righe[i];
    // Rows without an amount text are passed over. A blank invoice date is let through, as a row
    // may be a payment on account.
    if (!r.importo_testo.isEmpty() && !data_non_scritta(r.data_fattura) &&
        !rifiuta_data(r.data_fattura, controlla_data, CampoIncasso::DataFattura, i))
      return false;
  }
  // Document and invoice numbers go into keys with room for six digits.
  auto sei_cifre_al_massimo = [](const QString& t) {
    const QString n = t.trimmed();
    // An empty number passes and becomes "000000" through sei_cifre. That function pads but does
    // not cut, so a seventh digit would make the journal key longer than its place.
    return n.size() <= 6 && std::all_of(n.begin(), n.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  bool numeri_validi = sei_cifre_al_massimo(m.numero_documento);
  for (const RigaIncasso& r : m.righe) numeri_validi = numeri_validi && sei_cifre_al_massimo(r.numero);
  if (!numeri_validi) {
    rifiuta(QStringLiteral("Il numero del documento può avere al massimo sei cifre"), QStringLiteral("Errore"));
    esito.campo = CampoIncasso::Nessuno;
    return false;
  }
  auto importo_valido = [&](double& v, CampoIncasso campo, int riga) {
    if (importo_nei_limiti(v, LIMITI_RIGA_GIORNALE)) {
      // Rounded in place, so the sums and journal lines that follow work on the same cents. The
      // limits are tested first.
      v = arrotonda_cent(v);
      return true;
    }
    rifiuta(QStringLiteral("IMPORTO NON VALIDO: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00"),
            QStringLiteral("Errore"));
    esito.campo = campo;
    esito.riga = riga;
    return false;
  };
  if (!importo_valido(m.importo, CampoIncasso::Importo, -1)) return false;
  for (int i = 0; i < RIGHE_INCASSO; ++i)
    if (!importo_valido(m.righe[i].importo, CampoIncasso::ImportoRiga, i) ||
        !importo_valido(m.righe[i].abbuono, CampoIncasso::ImportoRiga, i))
      return false;
  return true;
}

bool controlla_campi_incasso(TipoIncasso t, const Incasso& m, EsitoIncasso& esito) {
  const DescrittoreIncasso& d = descrittore_incasso(t);
  const QString errore = QStringLiteral("Errore");
  auto rifiuta_su = [&](const QString& testo, CampoIncasso campo, int riga = -1) {
    rifiuta(testo, errore);
    esito.campo = campo;
    esito.riga = riga;
    return false;
  };
  if (m.intestatario.isEmpty()) return rifiuta_su(d.messaggio_parte, CampoIncasso::Intestatario);
  if (m.importo == 0 || m.importo_testo.isEmpty()) return rifiuta_su(d.messaggio_importo, CampoIncasso::Nessuno);
  if (m.contropartita.isEmpty())
    return rifiuta_su(QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"), CampoIncasso::Contropartita);
  // risolvi_righe skips a row without an amount while scrivi_incasso writes its discount, so a
  // lone discount would reach the journal with no instalment settled.
  for (int i = 0; i < RIGHE_INCASSO; ++i)
    if (m.righe[i].abbuono != 0 && m.righe[i].importo == 0)
      return rifiuta_su(QStringLiteral("E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO"), CampoIncasso::ImportoRiga,
                        i);
  return true;
}

bool conti_incasso(TipoIncasso t, const Incasso& m, const PosizioniIncasso& p, QString& codice_parte,
                   QString& codice_contro, EsitoIncasso& esito) {
  const DescrittoreIncasso& d = descrittore_incasso(t);
  const QString errore = QStringLiteral("Errore");
  // The fields check the names on leaving; another station may have changed
  // the chart since.
  QString tipo;
  // A name the chart does not hold is one typed and stored without leaving
  // its field: refused aloud as a name of another kind; only a read that
  // fails otherwise is the archive's failure.
  codice_parte = codice_per_nome(m.intestatario, &tipo);
  if (codice_parte.isEmpty() || !parte_ammessa(t, tipo)) {
    if (codice_parte.isEmpty() && stato_archivio != vmx::NON_TROVATO) segnala_errore_archivio(OP_LETTURA, 1, p.parte);
    else rifiuta(d.messaggio_parte, errore);
    esito.campo = CampoIncasso::Intestatario;
    return false;
  }
  // `tipo` still holds the party's kind when this lookup fails, so the empty code is tested before
  // it.
  codice_contro = codice_per_nome(m.contropartita, &tipo);
  if (codice_contro.isEmpty() || tipo != QLatin1String("s")) {
    if (codice_contro.isEmpty() && stato_archivio != vmx::NON_TROVATO)
      segnala_errore_archivio(OP_LETTURA, 1, p.contropartita);
    else rifiuta(QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"), errore);
    esito.campo = CampoIncasso::Contropartita;
    return false;
  }
  return true;
}

QString scrivi_incasso(RegistrazioneGiornale& g, TipoIncasso t, const Incasso& m, const QString& codice_parte,
                       const QString& codice_contro, const PosizioniIncasso& p, const RateRegistrazione& rate) {
  const DescrittoreIncasso& d = descrittore_incasso(t);
  TestataGiornale testata;
  testata.tipo_movimento = d.tipo_movimento;
  testata.data_registrazione = data_a_chiave(m.data_registrazione);
  testata.numero_documento = sei_cifre(m.numero_documento);
  testata.data_documento = data_a_chiave(m.data_documento);
  testata.suffisso_giornale = t == TipoIncasso::Incasso ? testata.numero_documento : QStringLiteral("99999");
  g.nuova(testata);
  const bool dare = d.contropartita_in_dare;
  const QString& descr = m.descrizione;
  // Double entry, here for a collection of 95.00 with a discount of 5.00: the counter-account
  // takes 95.00 in debit and the party 95.00 in credit, then the party 5.00 in credit and the
  // discount account 5.00 in debit, 100.00 on both sides. A payment mirrors the sides.
  RigaGiornale contropartita(codice_contro, dare ? m.importo : 0, dare ? 0 : m.importo, descr);
  // The counter-account line carries the record of the instalments settled, which the caller made
  // from its plan before the write began.
  contropartita.condizione_pagamento = rate.testo();
  g.scrivi_riga(contropartita);
  for (const RigaIncasso& r : m.righe) {
    if (r.importo <= 0) continue;
    const QString partita = codice_parte + data_a_chiave(r.data_fattura) + sei_cifre(r.numero);
    g.scrivi_riga({codice_parte, dare ? 0 : r.importo, dare ? r.importo : 0, descr, partita}, p.fattura);
  }
  // Positive discounts first, then negative ones: the party takes the
  // discount on the side of its row, the discount account the other.
  for (const bool positivi : {true, false}) {
    for (const RigaIncasso& r : m.righe) {
      if (positivi ? r.abbuono <= 0 : r.abbuono >= 0) continue;
      const double a = std::abs(r.abbuono);
      // Four cases in one comparison: for a collection a discount of 5.00 credits the party and a
      // charge of -5.00 debits it; for a payment the two are the other way round.
      const bool parte_in_avere = dare == positivi;
      const QString partita = codice_parte + data_a_chiave(r.data_fattura) + sei_cifre(r.numero);
      g.scrivi_riga({codice_parte, parte_in_avere ? 0 : a, parte_in_avere ? a : 0,
                     descr + QStringLiteral(" (abbuono)"), partita},
                    positivi ? p.abbuono_parte : p.abbuono_parte_negativo);
      g.scrivi_riga({d.conto_abbuoni, parte_in_avere ? a : 0, parte_in_avere ? 0 : a, descr},
                    positivi ? p.abbuono_conto : p.abbuono_conto_negativo);
    }
  }
  for (const RigaIncasso& r : m.righe) {
    // The same test as in record_piano, so that entry n there belongs to copied row n here.
    if (r.importo_testo.isEmpty()) continue;
    // A failure is reported there and leaves `g` failed: nothing is stored.
    if (!g.scrivi_copia_riga({r.numero, r.data_fattura, r.importo_testo, r.abbuono_testo})) break;
  }
  return g.riuscita() ? g.numero() : QString();
}

// --- A new collection or payment -------------------------------------------------

PosizioniIncasso posizioni_incasso(TipoIncasso t) {
  const int16_t b = descrittore_incasso(t).posizione_base;
  PosizioniIncasso pos;
  // Offsets from the kind's base, used to name the spot of an archive error: with 344 the journal
  // lines report 344, 345 and 347, and saldo reports 363. Positive and negative discounts share
  // their positions here.
  pos.giornale.numero = b;
  pos.giornale.riga = {b, int16_t(b + 1), int16_t(b + 3)};
  pos.giornale.lettura_dati = int16_t(b + 15);
  pos.giornale.scrittura_dati = int16_t(b + 16);
  pos.giornale.copia = int16_t(b + 17);
  pos.giornale.sblocco = int16_t(b + 18);
  pos.fattura = {int16_t(b + 4), int16_t(b + 5), int16_t(b + 7)};
  pos.abbuono_parte = pos.abbuono_parte_negativo = {int16_t(b + 8), int16_t(b + 9), int16_t(b + 11)};
  pos.abbuono_conto = pos.abbuono_conto_negativo = {int16_t(b + 12), int16_t(b + 13), int16_t(b + 14)};
  pos.contropartita = int16_t(b + 2);
  pos.parte = int16_t(b + 6);
  pos.saldo = int16_t(b + 19);
  return pos;
}

bool registra_nel_giornale(TipoIncasso t, const PosizioniGiornale& p,
                          const std::function<bool(RegistrazioneGiornale&)>& corpo) {
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  reg.apri();
  if (stato_archivio != vmx::OK) return false;
  bool fatto = false;
  vmx::Status st = vmx::OK;
  {
    // Lock, then registration, then journal: leaving the block lets go of them in reverse order
    // before the ledger is closed. Without the lock nothing is written and false is returned.
    BloccoGiornale blocco;
    if (blocco.preso()) {
      // One registration spans the ledger, han_pr and han_pc, so that journal and instalments are
      // stored together or not at all.
      vmx::Registrazione registrazione({*reg.handle, han_pr, han_pc});
      st = registrazione.stato();
      if (st == vmx::OK) {
        RegistrazioneGiornale g(p);
        // The chain stops at the first failure, so registrazione.commit is reached when the body,
        // the journal's own state and its commit have all succeeded. `st` keeps the status of a
        // commit that failed.
        fatto = corpo(g) && g.riuscita() && (st = g.commit()) == vmx::OK && (st = registrazione.commit()) == vmx::OK;
      }
    }
  }
  reg.chiudi();
  if (st != vmx::OK) stato_archivio = st;
  return fatto;
}

QString registra_con_scadenze(TipoIncasso t, const Incasso& m, const QString& codice_parte,
                              const QString& codice_contro, const PosizioniIncasso& pos, const RateRegistrazione& rate,
                              const std::function<vmx::Status(const QString& numero, QString& rifiuto)>& scadenze) {
  const RegistroScadenze& reg = registro_scadenze(descrittore_incasso(t).scadenzario);
  QString numero, rifiuto;
  vmx::Status st = vmx::OK;
  const bool fatto = registra_nel_giornale(t, pos.giornale, [&](RegistrazioneGiornale& g) {
    numero = scrivi_incasso(g, t, m, codice_parte, codice_contro, pos, rate);
    if (!g.riuscita()) return false;
    // stato_archivio is set as well, because the report on the next line is given no status of its
    // own.
    st = stato_archivio = scadenze(numero, rifiuto);
    segnala_errore_archivio(OP_REGISTRAZIONE, reg.archivio, pos.saldo);
    return st == vmx::OK && rifiuto.isEmpty();
  });
  if (st != vmx::OK) stato_archivio = st;
  // Shown after registra_nel_giornale has returned, so the journal lock is not held while the
  // message waits for the user.
  if (!rifiuto.isEmpty()) rifiuta(rifiuto, QStringLiteral("Errore"));
  if (!fatto || numero.isEmpty()) return {};
  // Done once the registration is stored; a failure to remember the counter-account takes nothing
  // back.
  memorizza_contropartita(t, codice_parte, codice_contro);
  QString descrizione = m.descrizione;
  memorizza_descrizione(descrizione);
  return numero;
}

EsitoIncasso registra_incasso(TipoIncasso t, Incasso& m) {
  const DescrittoreIncasso& d = descrittore_incasso(t);
  EsitoIncasso esito;
  auto rifiuta_su = [&](const QString& testo, const QString& titolo, CampoIncasso campo, int riga = -1) {
    rifiuta(testo, titolo);
    esito.campo = campo;
    esito.riga = riga;
    return esito;
  };
  const QString errore = QStringLiteral("Errore");

  // Written into m, so the caller can show the date that was used; the comparison of the two dates
  // below needs it filled.
  if (data_non_scritta(m.data_documento)) m.data_documento = m.data_registrazione;
  if (!controlla_ingresso_incasso(m, esito)) return esito;
  const QString data_reg = data_a_chiave(m.data_registrazione);
  const QString data_doc = data_a_chiave(m.data_documento);
  // Keys in the form "yyyymmdd" sort as text in the order of the dates.
  if (data_reg < data_doc)
    return rifiuta_su(QStringLiteral("La data di registrazione è precedente alla data del documento"), QString(),
                      CampoIncasso::Nessuno);
  if (!controlla_campi_incasso(t, m, esito)) return esito;
  // A negative row would count in the amount but get no journal line.
  Valuta somma;
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    if (m.righe[i].importo < 0)
      return rifiuta_su(QStringLiteral("L'IMPORTO DI UNA FATTURA NON PUO' ESSERE NEGATIVO"), errore,
                        CampoIncasso::ImportoRiga, i);
    somma += Valuta::da_double(m.righe[i].importo);
  }
  // The counter-account line takes the amount, the party lines the rows: a
  // difference would leave the journal unbalanced.
  if (somma != Valuta::da_double(m.importo))
    return rifiuta_su(QStringLiteral("L'IMPORTO NON CORRISPONDE ALLA SOMMA DEGLI IMPORTI DELLE FATTURE"), errore,
                      CampoIncasso::Nessuno);

  const PosizioniIncasso pos = posizioni_incasso(t);
  QString codice_parte, codice_contro;
  if (!conti_incasso(t, m, pos, codice_parte, codice_contro, esito)) return esito;
  esito.codice_intestatario = codice_parte;

  // The open instalments each row settles, decided before anything is
  // written. Instalments that cannot be read whole register nothing: the
  // collection would be stored with its invoices left open.
  std::vector<VoceScadenza> aperte;
  QSet<QString> fatture;
  if (!leggi_rate_parte(t, codice_parte, aperte, fatture)) {
    esito.campo = CampoIncasso::Nessuno;
    return esito;
  }
  // A row settles the instalments of one invoice: where its number and
  // date name two (the same number in two registers), the one it settles;
  // a row picked from the list, the one of its instalment.
  std::array<QString, RIGHE_INCASSO> scelte;
  // Picked rows get their invoice beforehand, so scegli_fatture passes over them; the match is
  // asked again in case the row was edited since.
  for (int i = 0; i < RIGHE_INCASSO; ++i)
    for (const VoceScadenza& v : aperte)
      if (m.righe[i].rate.contains(v.chiave) && stessa_fattura(t, v, m.righe[i])) scelte[i] = v.numero_fattura;
  if (!scegli_fatture(t, m, aperte, [&](int i, const VoceScadenza& v) { return corrisponde(t, v, m.righe[i]); },
                      scelte))
    return esito;
  PianoIncasso piano;
  // The empty acconti say that a new registration revises no part payment, so the branch for one
  // is not entered.
  if (!risolvi_righe(t, m, codice_parte, aperte, fatture, scelte, {}, piano, esito)) return esito;
  std::vector<QString> da_saldare;
  std::vector<VoceScadenza> cambiate;
  // Two views of the plan: the keys for controlla_fatture_differite, the entries as read before
  // settling for avvisa_rate_riportate.
  for (const PianoRiga& p : piano)
    for (const VoceScadenza& v : p.rate) {
      da_saldare.push_back(v.chiave);
      cambiate.push_back(v);
    }
  if (!controlla_fatture_differite(t, m, codice_parte, aperte, da_saldare, esito)) return esito;

  // The settled instalments, in the same registration, each naming it.
  esito.numero = registra_con_scadenze(t, m, codice_parte, codice_contro, pos, record_piano(m, piano, nullptr),
                                       [&](const QString& numero, QString& rifiuto) {
                                         return applica_piano(t, piano, numero, data_reg, nullptr, rifiuto);
                                       });
  if (esito.numero.isEmpty()) return esito;
  esito.registrato = true;
  // Both steps wait for a stored registration. note_credito_aperte reads the ledger anew, and a
  // failed read shows as no credit notes.
  avvisa_rate_riportate(d.scadenzario, cambiate);
  esito.note_credito = note_credito_aperte(t, codice_parte);
  return esito;
}

}  // namespace tarvo
