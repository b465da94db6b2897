/*
 * Computes and rearranges the sales document held in a ModelloDocumento. A typed row enters
 * through imposta_riga, which stores it and has calcola_riga derive its amount; an accepted amount
 * then feeds the goods total, the VAT slots and the document total, in that order. Sums are worked
 * out in Valuta, in ten-thousandths, and kept as doubles in the rows and totals. Rows find their
 * VAT slot by code, so carica_slot_iva has to fill the slots before the VAT totals can count them.
 * inserisci_riga and ordinacodice move rows without recomputing anything.
 */
#include "documents/modello_documento.h"

#include <QByteArray>
#include <algorithm>
#include <limits>
#include <vector>

#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "invoices/griglia.h"
#include "vat/riepilogo_corrispettivi.h"
#include "vat/tabella_iva.h"

namespace tarvo::documenti {

namespace {

// value x percent / 100 on four decimals, halves to the even digit; invalid
// when the value is or the product would leave the range.
Valuta percento_modello(Valuta valore, int percento) {
  if (!valore.valida()) return valore;
  // The 128-bit product cannot overflow for a 64-bit amount and an int percentage, so the range
  // needs checking only once, on the quotient.
  const __int128 prodotto = static_cast<__int128>(valore.unita()) * percento;
  __int128 q = prodotto / 100;
  const __int128 resto = prodotto % 100;
  const __int128 doppio = resto * 2;
  // Division truncates toward zero and the remainder takes the sign of the product, hence one
  // correction per sign. At 10 percent, 25 units give 2 remainder 50, a tie that stays at the even
  // 2; 35 units give 3 remainder 50 and go to 4.
  if (doppio > 100 || (doppio == 100 && q % 2 != 0)) ++q;
  if (doppio < -100 || (doppio == -100 && q % 2 != 0)) --q;
  if (q > INT64_MAX || q <= INT64_MIN) return Valuta::non_valida();
  return Valuta::da_unita(static_cast<int64_t>(q));
}

// Rounded to the cent, a half cent upwards (-1.235 gives -1.23).
Valuta cent_mezzo_in_su(Valuta v) { return (v + Valuta::da_unita(50)).cent_per_difetto(); }

// The slot whose code is exactly `codice`; -1 for none or an empty code.
int slot_del_codice(const ModelloDocumento& m, const QString& codice) {
  // Unused slots have an empty code too, so without this test a row lacking a code would match the
  // first of them.
  if (codice.isEmpty()) return -1;
  for (int j = 0; j < SLOT_MODELLO; ++j)
    if (m.iva_codice[j] == codice) return j;
  return -1;
}

// The row's amount as computed from its values, not yet stored; invalid on
// overflow.
Valuta importo_calcolato(const ModelloDocumento& m, int r) {
  // The row is only read here, so the caller can still refuse the result with the model untouched.
  const double q = m.riga_quantita[r];
  const double p = m.riga_prezzo[r];
  const int16_t s1 = m.riga_sconto1[r], s2 = m.riga_sconto2[r], s3 = m.riga_sconto3[r];
  Valuta d;
  // One non-zero value is enough to make the row computed: a price with quantity 0 gives 0 and
  // replaces a typed amount.
  const bool riga_valorizzata = q != 0 || p != 0 || s1 != 0 || s2 != 0 || s3 != 0;
  if (riga_valorizzata) {
    const Valuta a = Valuta::da_double(p * q);
    // Each percentage applies to the result of the one before, and its sign decides between
    // discount and surcharge: 100.00 with -10 and -5 becomes 90.00, then 85.50, not 85.00.
    const Valuta b = a + percento_modello(a, s1);
    const Valuta c = b + percento_modello(b, s2);
    d = c + percento_modello(c, s3);
  } else {
    d = Valuta::da_double(m.riga_importo[r]);
  }
  // Rounding comes once, at the end; the steps above stay on four decimals so that cent errors do
  // not build up across the percentages.
  return cent_mezzo_in_su(d);
}

void somma_merce(ModelloDocumento& m) {
  Valuta merce;
  // Every row counts, whatever its VAT code; the double amounts are turned back into Valuta so
  // that the sum is exact.
  for (int r = 1; r <= RIGHE_MODELLO; ++r) merce += Valuta::da_double(m.riga_importo[r]);
  m.totale_merce = merce.a_double();
}

// Steps shared by both forms: each slot's sum of its rows, less the cash
// discount, cut down to the cent.
void imponibili_lordi(ModelloDocumento& m) {
  // The rows are added onto these amounts, so figures left from the previous computation have to
  // go first.
  for (int j = 0; j < SLOT_MODELLO; ++j) m.iva_imponibile[j] = m.iva_imposta[j] = Valuta();
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    const int j = slot_del_codice(m, m.riga_codiva[r]);
    if (j >= 0) m.iva_imponibile[j] += Valuta::da_double(m.riga_importo[r]);
  }
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    Valuta& t = m.iva_imponibile[j];
    // The cash discount is a positive percentage and is subtracted, unlike the signed row
    // percentages. A slot of 10.05 at 3 percent loses 0.3015, leaving 9.7485, which is cut to
    // 9.74.
    if (t != Valuta()) t -= percento_modello(t, m.sconto_cassa);
    t = t.cent_per_difetto();
  }
}

// Adds onto the caller's two amounts, which must start at zero, and stores the same sums in the
// model as doubles.
void somma_slot(ModelloDocumento& m, Valuta& imponibile, Valuta& imposta) {
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    imponibile += m.iva_imponibile[j];
    imposta += m.iva_imposta[j];
  }
  m.totale_imponibile = imponibile.a_double();
  m.totale_imposta = imposta.a_double();
}

// VAT is worked out slot by slot on the taxable amount already discounted, then summed; it is not
// taken from the overall taxable total.
void totali_normali(ModelloDocumento& m) {
  imponibili_lordi(m);
  for (int j = 0; j < SLOT_MODELLO; ++j)
    if (m.iva_imponibile[j] != Valuta())
      m.iva_imposta[j] = fatture::iva_riga(m.iva_imponibile[j].a_double(), m.iva_aliquota[j].a_double());
  Valuta imponibile, imposta;
  somma_slot(m, imponibile, imposta);
  // Withholding is based on the taxable total, without VAT. It is set to zero when the box is off,
  // so that an earlier figure is not subtracted below.
  if (m.ritenuta)
    m.importo_ritenuta = cent_mezzo_in_su(percento_modello(imponibile, m.aliquota_ritenuta));
  else
    m.importo_ritenuta = Valuta();
  // With 100.00 taxable at 22 percent and 20 percent withheld: 100.00 + 22.00 - 20.00 = 102.00.
  m.totale_documento = (imponibile + imposta - m.importo_ritenuta).a_double();
}

// The breakdown of prices that include VAT: the internal unload's, and the
// counter sale's calcola3.
void totali_ivati(ModelloDocumento& m) {
  imponibili_lordi(m);
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    // At this point the slot's taxable field still holds the VAT-inclusive sum; the split below
    // overwrites it with the net part. Running the split again without imponibili_lordi would take
    // VAT out of an amount already net.
    const Valuta g = m.iva_imponibile[j];
    if (g == Valuta()) continue;
    const iva::Scorporo parti = iva::scorpora_iva(g, m.iva_aliquota[j].a_double());
    const Valuta imponibile = parti.imponibile;
    const Valuta imposta = parti.iva;
    m.iva_imponibile[j] = imponibile;
    m.iva_imposta[j] = imposta;
  }
  Valuta imponibile, imposta;
  somma_slot(m, imponibile, imposta);
  // The withholding does not enter this form's total.
  m.totale_documento = (imposta + imponibile).a_double();
}

bool calcola_riga_forma(ModelloDocumento& m, int r, bool ivata) {
  if (r < 1 || r > RIGHE_MODELLO) return false;
  const Valuta importo = importo_calcolato(m, r);
  // Both tests come before the first write, which is what lets a refused row leave its amount and
  // all the totals as they were.
  if (!importo.valida() || !importo_nei_limiti(importo, LIMITI_RIGA_DOCUMENTO)) {
    mostra_messaggio(QStringLiteral("Importo della riga fuori dai limiti consentiti"), 48,
                     QStringLiteral("Errore"));
    return false;
  }
  // The amount has to be stored before the totals, because they are summed again from the stored
  // rows and not adjusted by a difference.
  m.riga_importo[r] = importo.a_double();
  somma_merce(m);
  if (ivata)
    totali_ivati(m);
  else
    totali_normali(m);
  return true;
}

}  // namespace

Valuta netto_iva(Valuta lordo, Valuta aliquota) {
  // Rejected first because the arithmetic below works on the raw units, where an invalid mark
  // would pass for a number.
  if (!lordo.valida() || !aliquota.valida()) return Valuta::non_valida();
  // Rates are ten-thousandths of a percent: 100 % is 1,000,000 units.
  const __int128 num = static_cast<__int128>(lordo.unita()) * 1000000;
  // The extra factor 100 makes the quotient come out in cents. For 122.00 at 22: 1,220,000 x
  // 1,000,000 / (1,220,000 x 100) = 10,000 cents, that is 100.00.
  const __int128 den = (static_cast<__int128>(1000000) + aliquota.unita()) * 100;
  if (den <= 0) return Valuta::non_valida();
  // floor(num / den) cents.
  __int128 cent = num / den;
  // Division truncates toward zero, so an inexact negative quotient needs one cent less to be a
  // floor: -10.00 at 22 gives -819 and then -820, that is -8.20.
  if (num % den != 0 && num < 0) --cent;
  const __int128 unita = cent * 100;
  // The quotient can exceed 64 bits when the rate is close to -100 percent, so it is checked
  // before the narrowing cast.
  if (unita <= std::numeric_limits<int64_t>::min() || unita > std::numeric_limits<int64_t>::max())
    return Valuta::non_valida();
  return Valuta::da_unita(static_cast<int64_t>(unita));
}

// The field list must match metti_riga: undoing a refused row, inserting and sorting all copy rows
// through this pair, and a field present in only one of them would be lost. The index is not
// checked here.
RigaDocumento riga(const ModelloDocumento& m, int r) {
  RigaDocumento v;
  v.codice = m.riga_codice[r];
  v.descrizione = m.riga_descrizione[r];
  v.quantita = m.riga_quantita[r];
  v.prezzo = m.riga_prezzo[r];
  v.sconto1 = m.riga_sconto1[r];
  v.sconto2 = m.riga_sconto2[r];
  v.sconto3 = m.riga_sconto3[r];
  v.importo = m.riga_importo[r];
  v.codiva = m.riga_codiva[r];
  v.movimento = m.riga_movimento[r];
  return v;
}

// Leaves the totals stale until calcola_riga or calcola1 runs; r must already be within 1..100.
void metti_riga(ModelloDocumento& m, int r, const RigaDocumento& v) {
  m.riga_codice[r] = v.codice;
  m.riga_descrizione[r] = v.descrizione;
  m.riga_quantita[r] = v.quantita;
  m.riga_prezzo[r] = v.prezzo;
  m.riga_sconto1[r] = v.sconto1;
  m.riga_sconto2[r] = v.sconto2;
  m.riga_sconto3[r] = v.sconto3;
  m.riga_importo[r] = v.importo;
  m.riga_codiva[r] = v.codiva;
  m.riga_movimento[r] = v.movimento;
}

bool carica_slot_iva(ModelloDocumento& m) {
  bool intera = true;
  const iva::TabellaIva t = iva::leggi_tabella_iva(1200, 1, &intera);
  for (int j = 0; j < SLOT_MODELLO; ++j) {
    // A slot without a code is blanked and not skipped, so that nothing from an earlier load
    // survives in it.
    const bool usato = !t[j].codice.isEmpty();
    m.iva_codice[j] = usato ? t[j].codice : QString();
    m.iva_aliquota[j] = usato ? Valuta::da_double(t[j].aliquota) : Valuta();
    m.iva_imponibile[j] = m.iva_imposta[j] = Valuta();
  }
  // Even when this is false the slots have been filled with what the read returned.
  return intera;
}

bool calcola_riga(ModelloDocumento& m, int r) {
  return calcola_riga_forma(m, r, m.tipo_documento == TIPO_SCARICO_INTERNO);
}

bool calcola_riga_ivata(ModelloDocumento& m, int r) { return calcola_riga_forma(m, r, true); }

bool imposta_riga(ModelloDocumento& m, int r, const RigaDocumento& v) {
  if (r < 1 || r > RIGHE_MODELLO) return false;
  // The copy is taken before the write because calcola_riga reads the row from the model, so the
  // new values must already be there when it is judged.
  const RigaDocumento prima = riga(m, r);
  metti_riga(m, r, v);
  if (calcola_riga(m, r)) return true;
  // Restoring the row is enough: a refused computation has not reached the totals.
  metti_riga(m, r, prima);
  return false;
}

void calcola1(ModelloDocumento& m) {
  somma_merce(m);
  if (m.tipo_documento == TIPO_SCARICO_INTERNO)
    totali_ivati(m);
  else
    totali_normali(m);
}

void azzera_pc_lettura(ModelloDocumento& m) {
  RecPianoConti& p = m.parte;
  // Going through pointers lets one loop clear all the listed texts; a text field added to the
  // party has to be added here too.
  for (QString* t : {&p.ragione_sociale, &p.indirizzo, &p.citta, &p.partita_iva, &p.note, &p.codice_mastro,
                     &p.tipo_conto, &p.natura, &p.ragione_sociale2, &p.codice_gerarchico, &p.cap, &p.provincia,
                     &p.codice_fiscale, &p.condizione_pagamento, &p.telefono, &p.fax, &p.cellulare})
    t->clear();
  p.sconto1 = p.sconto2 = p.sconto3 = 0;
  p.listino = 0;
  p.proponi_sconti = 1;
  p.riservato_57 = 0;
  // Destinations are numbered 1 to 30; element 0 is not touched.
  for (int i = 1; i <= 30; ++i) {
    p.destinazione_nome[i].clear();
    p.destinazione_indirizzo[i].clear();
    p.destinazione_citta[i].clear();
  }
}

void inserisci_riga(ModelloDocumento& m) {
  const int p = m.riga_inserimento;
  if (p < 1 || p > RIGHE_MODELLO) return;
  // Runs from the bottom up so that each row is read before it is overwritten. With p = 3, row 99
  // goes to 100, then 98 to 99, down to 3 to 4.
  for (int i = RIGHE_MODELLO; i > p; --i) {
    RigaDocumento v = riga(m, i - 1);
    // The movement key belongs to the position, so the target row's own key is put back into the
    // copy before writing.
    v.movimento = m.riga_movimento[i];
    metti_riga(m, i, v);
  }
  RigaDocumento vuota;
  vuota.movimento = m.riga_movimento[p];
  metti_riga(m, p, vuota);
}

QString testo_sconto(int16_t sconto) {
  if (sconto == 0) return QString();
  // Only the plus has to be added; number() writes the minus itself.
  if (sconto > 0) return QStringLiteral("+") + QString::number(sconto);
  return QString::number(sconto);
}

std::array<RigaGriglia, RIGHE_VISIBILI> visual(const ModelloDocumento& m, int scorrimento) {
  // The upper bound keeps the last grid row inside the model: 86 + 14 = 100.
  const int f = std::clamp(scorrimento, 1, SCORRIMENTO_MASSIMO);
  std::array<RigaGriglia, RIGHE_VISIBILI> g;
  for (int k = 0; k < RIGHE_VISIBILI; ++k) {
    const int r = f + k;
    RigaGriglia& v = g[k];
    v.prog = r;
    v.codice = m.riga_codice[r];
    v.descrizione = m.riga_descrizione[r];
    v.quantita = m.riga_quantita[r];
    v.prezzo = m.riga_prezzo[r];
    v.sconto1 = testo_sconto(m.riga_sconto1[r]);
    v.sconto2 = testo_sconto(m.riga_sconto2[r]);
    v.sconto3 = testo_sconto(m.riga_sconto3[r]);
    v.importo = m.riga_importo[r];
  }
  return g;
}

void ordinacodice(ModelloDocumento& m) {
  struct Gruppo {
    QByteArray chiave;
    bool vuoto = false;
    std::vector<RigaDocumento> righe;
  };
  std::vector<Gruppo> gruppi;
  // An index and not a pointer, since the vector may move its elements as it grows. Empty rows do
  // not reset it, so a "**" below a blank row still joins the article above the blank.
  int ultimo_articolo = -1;  // the group of the nearest filled row above that is not "**"
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    const RigaDocumento v = riga(m, r);
    // A "**" with no article above it falls through and becomes a group of its own, sorted under
    // its own code.
    if (v.codice == QStringLiteral("**") && ultimo_articolo >= 0) {
      gruppi[ultimo_articolo].righe.push_back(v);
      continue;
    }
    Gruppo g;
    g.vuoto = v.codice.isEmpty();
    g.chiave = in_cp1252(v.codice);
    g.righe.push_back(v);
    gruppi.push_back(std::move(g));
    if (!v.codice.isEmpty() && v.codice != QStringLiteral("**")) ultimo_articolo = static_cast<int>(gruppi.size()) - 1;
  }
  std::stable_sort(gruppi.begin(), gruppi.end(), [](const Gruppo& a, const Gruppo& b) {
    // An empty key would otherwise compare lowest and bring the blank rows to the top.
    if (a.vuoto != b.vuoto) return !a.vuoto;
    return a.chiave < b.chiave;
  });
  int r = 1;
  for (const Gruppo& g : gruppi)
    for (RigaDocumento v : g.righe) {
      // All rows were copied into the groups beforehand, so writing in place loses nothing; the
      // key read here is the one already at position r. Rows B, **, A come out as A, B, **, with
      // the three keys unmoved.
      v.movimento = m.riga_movimento[r];
      metti_riga(m, r++, v);
    }
  m.scorrimento = 1;
}

void azzeratutto(ModelloDocumento& m, bool revisione) {
  // Unlike inserting and sorting, this clears the movement keys along with the rest of the row.
  for (int r = 1; r <= RIGHE_MODELLO; ++r) metti_riga(m, r, RigaDocumento{});
  // Codes and rates are left in place, so the next document can be computed without loading the
  // table again.
  for (int j = 0; j < SLOT_MODELLO; ++j) m.iva_imponibile[j] = m.iva_imposta[j] = Valuta();
  TestataDocumento& t = m.testata;
  t.numero = 0;
  t.numero_riferimento = 0;
  t.data_riferimento.clear();
  t.parte.clear();
  t.destinazione = 0;
  t.colli = t.peso_netto = t.peso_lordo = 0;
  t.riga_note.clear();
  for (int i = 0; i <= 30; ++i) {
    t.dest_nome[i].clear();
    t.dest_indirizzo[i].clear();
    t.dest_citta[i].clear();
  }
  m.scorrimento = 1;
  // A new document starts from zero: totals shown before its first
  // computation (a row whose article could not be read) are none of the
  // document that went.
  m.totale_merce = m.totale_imponibile = m.totale_imposta = m.totale_documento = 0;
  m.importo_ritenuta = Valuta();
  if (!revisione) m.sconto_cassa = 0;
}

}  // namespace tarvo::documenti
