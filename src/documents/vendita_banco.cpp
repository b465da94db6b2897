/*
 * Registers, previews and reads back counter sales, which are stored as documents of type
 * TIPO_SCARICO_INTERNO with one stock movement per row. registra_vendita_banco does all its
 * writing in one registration: it undoes a replaced sale, settles the number, posts the rows,
 * builds the model from the VAT codes and movement keys they gave, stores the record and raises
 * the counter. The preview uses the same model and record steps without writing. Row lists are
 * indexed from 0, while model and record rows start at 1.
 */
#include "documents/vendita_banco.h"

#include <algorithm>
#include <cmath>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "core/record/campi.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/servizi/contatori.h"
#include "documents/archivi_documenti.h"
#include "documents/record_documento.h"
#include "platform/base/numeri.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"
#include "warehouse/movimenti.h"
#include "warehouse/registrazione_movimenti.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_PROGRESSIVI_BANCO = 4;
constexpr int16_t ARCH_DOCUMENTI_BANCO = 12;
constexpr int16_t ARCH_MAGAZZINO_BANCO = 14;
const QString CONTATORE_BANCO = QStringLiteral("co1");

// The record lock on a counter of archive 4, held to the end of the scope.
class BloccoBanco {
 public:
  // The constructor cannot answer a failure, so preso() must be asked before anything relies on
  // the lock.
  explicit BloccoBanco(const QString& chiave) : chiave_(chiave) {
    preso_ = blocca_record(han_pr, chiave_, ARCH_PROGRESSIVI_BANCO);
  }
  ~BloccoBanco() {
    // Releasing the lock taken above: a lock left is dropped with the handle.
    if (preso_) static_cast<void>(vmx::VmxUnlock(han_pr, chiave_));
  }
  BloccoBanco(const BloccoBanco&) = delete;
  BloccoBanco& operator=(const BloccoBanco&) = delete;
  bool preso() const { return preso_; }

 private:
  QString chiave_;
  bool preso_ = false;
};

// "*" and "**" mark text rows, which have no stock movement to take back.
bool articolo_banco(const QString& codice) {
  return !codice.isEmpty() && codice != QStringLiteral("*") && codice != QStringLiteral("**");
}

// The slot of the model holding exactly `codice`; -1 for none.
int slot_banco(const ModelloDocumento& m, const QString& codice) {
  // Without this test an empty code would match the first slot whose own code is empty.
  if (codice.isEmpty()) return -1;
  for (int j = 0; j < SLOT_MODELLO; ++j)
    if (m.iva_codice[j] == codice) return j;
  return -1;
}

// The fields of the record that a counter sale stores beyond the model's.
void completa_documento_banco(RecDocumento& d, const ModelloDocumento& m, const VenditaBanco& v) {
  // Must run after assembla_documento, because it replaces fields of the assembled record. The
  // amount received is set equal to the goods total.
  d.registro_iva.clear();
  d.num_registrazione = QStringLiteral("0");
  d.tipo_pagamento = v.tipo_pagamento;
  d.importo_ricevuto = m.totale_merce;
}

// The model of the sale with its header fields.
ModelloDocumento modello_vendita(const VenditaBanco& v, const QStringList& codiva, bool* intera) {
  ModelloDocumento m = modello_banco(v.righe, codiva, intera);
  m.testata.numero = v.numero;
  m.testata.data = v.data;
  m.testata.porto = 1;
  m.testata.trasporto_mezzo = 3;
  m.testata.causale_trasporto = QStringLiteral("Vendita");
  m.testata.riga_note = v.riga_note;
  return m;
}

enum class StatoNumeroBanco { Libero, Preso, Errore };

// A failed read is kept apart from a free number, so that the sale stops instead of taking a
// number that may be in use.
StatoNumeroBanco stato_numero_banco(int32_t numero) {
  RecDocumento d;
  const vmx::Status st = leggi(han_xx, TIPO_SCARICO_INTERNO, vmx::GET_UGUALE, numero_documento_testo(numero), d);
  if (st == vmx::OK) return StatoNumeroBanco::Preso;
  if (st == vmx::NON_TROVATO || esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_BANCO, 1214))
    return StatoNumeroBanco::Libero;
  return StatoNumeroBanco::Errore;
}

// Undoes the document stored under `chiave`: its movements taken back, its
// record deleted. A key no longer there undoes nothing.
bool storna_documento(const QString& chiave) {
  // Works from the stored record, whose rows hold the keys of their movements. A movement that is
  // missing, or a row without a key, is told and skipped, so it does not block the undo; any other
  // failure ends it before the record is deleted.
  RecDocumento d;
  const vmx::Status st = leggi(han_xx, 0, vmx::GET_UGUALE, chiave, d);
  if (st == vmx::NON_TROVATO) return true;
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_BANCO, 1213)) return false;
  for (int r = 1; r <= RIGHE_BANCO; ++r) {
    if (!articolo_banco(d.codice_riga[r])) continue;
    const EsitoMovimento e = d.movimento_riga[r].isEmpty() ? EsitoMovimento::NonTrovato
                                                            : annulla_movimento(d.movimento_riga[r]);
    if (e == EsitoMovimento::NonTrovato) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Non è stato trovato il movimento di magazzino corrispondente"), 48,
                       QStringLiteral("Errore"));
      continue;
    }
    if (e != EsitoMovimento::Registrato) return false;  // reported there
  }
  return esito_archivio(vmx::VmxDelete(han_xx, chiave), OP_CANCELLAZIONE, ARCH_DOCUMENTI_BANCO, 2602);
}

// The rows' movements; fills the VAT code and movement key of each row.
bool posta_righe_banco(const VenditaBanco& v, const QString& data_chiave, QStringList& codiva,
                       QStringList& movimenti) {
  bool intera = true;
  // A model without rows, built once just to get the VAT slots with their codes and rates.
  const ModelloDocumento slot = modello_banco({}, {}, &intera);
  if (!intera) return false;  // a VAT slot could not be read: told, no movement valued without its rate
  for (const RigaBanco& r : v.righe) {
    RecArticolo a;
    const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, r.codice, a);
    // A missing article goes on with an empty record: no slot matches, the rate stays at its
    // default, and posta_movimento then refuses the row.
    if (letto != vmx::OK && letto != vmx::NON_TROVATO)
      return esito_archivio(letto, OP_LETTURA, ARCH_MAGAZZINO_BANCO, 1215);
    const int j = slot_banco(slot, a.codice_iva);
    const Valuta aliquota = j >= 0 ? slot.iva_aliquota[j] : Valuta();
    Movimento mov;
    mov.causale = CAUSALE_SCARICO;
    mov.data = data_chiave;
    mov.numero_documento = QString::number(v.numero);
    mov.codice_articolo = r.codice;
    mov.quantita = r.quantita;
    // Net of VAT cut to the cent, for the movement and the article alike.
    mov.valore = netto_iva(r.importo, aliquota).a_double();
    mov.categoria = a.categoria;
    // A missing article is told there and refuses the sale.
    if (posta_movimento(mov) != EsitoMovimento::Registrato) return false;
    // Both lists grow by one entry per row, in row order, since the caller matches them to the
    // rows by position. chiave_appoggio is shared, so the movement's key must be taken before the
    // next row is posted.
    codiva << a.codice_iva;
    movimenti << chiave_appoggio;
  }
  return true;
}

bool alza_contatore_banco(int32_t numero, const QString& data_chiave) {
  RecProgressivo p;
  const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, CONTATORE_BANCO, p);
  if (letto != vmx::OK && letto != vmx::NON_TROVATO)
    return esito_archivio(letto, OP_LETTURA, ARCH_PROGRESSIVI_BANCO, 1261);
  // The counter only rises: standing at 120, it ignores a sale numbered 95 and moves to 121 for a
  // sale numbered 121.
  if (numero <= p.valore) return true;
  p.valore = numero;
  p.testo = data_chiave;
  return esito_archivio(scrivi(han_pr, CONTATORE_BANCO, p, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                        ARCH_PROGRESSIVI_BANCO, 1262);
}

}  // namespace

// Takes the discount as a positive percentage: 3 pieces at 10.00 with 15 give 30.00 - 4.50 =
// 25.50. A result that does not fit a Valuta comes back as non_valida, not as a zero amount.
Valuta importo_banco(double prezzo, double quantita, int sconto) {
  const double lordo = prezzo * quantita;
  const std::optional<Valuta> v = Valuta::converti(lordo - lordo * sconto / 100.0);
  if (!v) return Valuta::non_valida();
  return v->al_centesimo();
}

int sconto_promozione(int sconto, const RecArticolo& articolo, const RecOffertaVendita& offerta,
                      const QString& data_chiave) {
  const int promo = static_cast<int>(articolo.sconto_promozione);
  // The dates are compared as text, so all three must be in key form. Both the first and the last
  // day are included.
  if (promo == 0 || offerta.data_inizio > data_chiave || data_chiave > offerta.data_fine) return sconto;
  // With a discount of 10 and a promotion of 15, mode 1 keeps 10, mode 2 gives 15 and mode 3 gives
  // 25. With no discount, modes 1 and 2 give 15 but mode 3 stays at 0, as it only adds to a
  // discount already there.
  switch (offerta.modo) {
    case 1: return sconto == 0 ? promo : sconto;
    case 2: return std::max(sconto, promo);
    // The cap keeps the sum within the two positions of the discount column: 90 + 15 gives 99.
    case 3: return sconto == 0 ? 0 : std::min(sconto + promo, 99);
    default: return sconto;
  }
}

namespace {

// The widths of a row's columns: code, description, quantity, price, the
// two blanks before the discount, discount, amount.
constexpr int LARGHEZZA_CODICE_BANCO = 14, LARGHEZZA_DESCRIZIONE_BANCO = 30, LARGHEZZA_QUANTITA_BANCO = 9,
              LARGHEZZA_PREZZO_BANCO = 9, LARGHEZZA_SCONTO_BANCO = 2;
// With the other columns a row is 75 characters wide in a revision and 76 otherwise; heading and
// rows both ask here, so they stay aligned.
int larghezza_importo_banco(bool revisione) { return revisione ? 9 : 10; }

}  // namespace

QString testo_riga_banco(const RigaBanco& r, bool revisione) {
  const QString sconto = formatta(r.sconto, QStringLiteral("##"));
  // Code and description are cut to their widths, but the numbers are only padded: one longer than
  // its column pushes the rest of the row to the right. The widths hold for the text before
  // raddoppia_e.
  QString t =
      r.codice.leftJustified(LARGHEZZA_CODICE_BANCO, QLatin1Char(' '), true) +
      r.descrizione.leftJustified(LARGHEZZA_DESCRIZIONE_BANCO, QLatin1Char(' '), true) +
      formatta(r.quantita, revisione ? QStringLiteral("######") : QStringLiteral("####0"))
          .rightJustified(LARGHEZZA_QUANTITA_BANCO) +
      formatta(r.prezzo, QStringLiteral("#####0.00")).rightJustified(LARGHEZZA_PREZZO_BANCO) + QStringLiteral("  ") +
      (revisione ? sconto.rightJustified(LARGHEZZA_SCONTO_BANCO) : sconto.leftJustified(LARGHEZZA_SCONTO_BANCO)) +
      formatta(r.importo.a_double(), QStringLiteral("#####0.00")).rightJustified(larghezza_importo_banco(revisione));
  return raddoppia_e(t);
}

QString intestazione_banco(bool revisione) {
  return QString(LARGHEZZA_CODICE_BANCO + LARGHEZZA_DESCRIZIONE_BANCO, QLatin1Char(' ')) +
         QStringLiteral("Quantità").rightJustified(LARGHEZZA_QUANTITA_BANCO) +
         QStringLiteral("Prezzo").rightJustified(LARGHEZZA_PREZZO_BANCO) +
         QStringLiteral("Sc.").rightJustified(2 + LARGHEZZA_SCONTO_BANCO) +
         QStringLiteral("Importo").rightJustified(larghezza_importo_banco(revisione));
}

Valuta totale_banco(const std::vector<RigaBanco>& righe) {
  Valuta t;
  for (const RigaBanco& r : righe) t += r.importo;
  return t;
}

// Rows beyond RIGHE_MODELLO are left out, and a row with no entry in codiva keeps the model's own
// VAT code. A caller that passes intera must check it, because the model is returned even when the
// VAT slots could not be read.
ModelloDocumento modello_banco(const std::vector<RigaBanco>& righe, const QStringList& codiva, bool* intera) {
  ModelloDocumento m;
  m.tipo_documento = TIPO_SCARICO_INTERNO;
  const bool letta = carica_slot_iva(m);
  if (intera) *intera = letta;
  const int n = std::min<int>(static_cast<int>(righe.size()), RIGHE_MODELLO);
  for (int i = 0; i < n; ++i) {
    const RigaBanco& r = righe[static_cast<size_t>(i)];
    const int k = i + 1;
    m.riga_codice[k] = r.codice;
    m.riga_descrizione[k] = r.descrizione;
    m.riga_quantita[k] = r.quantita;
    m.riga_prezzo[k] = r.prezzo;
    // The model holds discounts as negative numbers: 10 becomes -10. righe_documento_banco turns
    // the sign back.
    m.riga_sconto1[k] = static_cast<int16_t>(-r.sconto);
    m.riga_importo[k] = r.importo.a_double();
    if (i < codiva.size()) m.riga_codiva[k] = codiva[i];
  }
  // Comes after the rows are filled, since it computes on them.
  calcola1(m);
  return m;
}

std::optional<RecDocumento> documento_anteprima_banco(const VenditaBanco& v) {
  QStringList codiva;
  for (const RigaBanco& r : v.righe) {
    RecArticolo a;
    const Ricerca trovato = trova_articolo(r.codice, RicercaArticolo::Codice, a);
    if (trovato.fallita()) return std::nullopt;  // told: no preview with a line's VAT left out
    // A missing article still adds an entry, an empty one; skipping it would shift the VAT codes
    // of the rows that follow.
    codiva << (trovato.trovato() ? a.codice_iva : QString());
  }
  bool intera = true;
  const ModelloDocumento m = modello_vendita(v, codiva, &intera);
  if (!intera) return std::nullopt;  // told by the read
  RecDocumento d = assembla_documento(m, QString());
  completa_documento_banco(d, m, v);
  return d;
}

// Every early return gives back e with registrato still false and comes before the commit, so the
// steps must stay between the start of the registration and its commit.
EsitoBanco registra_vendita_banco(const VenditaBanco& v, const QString& storna, bool revisione) {
  EsitoBanco e;
  if (v.righe.empty() || v.righe.size() > RIGHE_BANCO) return e;
  ArchiviDocumenti archivi(ArchiviDocumenti::Anche::Niente);
  if (!archivi.aperti()) return e;  // the open was reported
  // Held from before the search for a number until after the commit, so no other registration that
  // takes this lock can use the number in between.
  BloccoBanco documenti(QStringLiteral("xx"));
  if (!documenti.preso()) return e;  // told by the lock
  vmx::Registrazione reg({han_pr, han_xx, han_ma, han_mm});
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_BANCO, 84)) return e;
  // The rows undone and posted reach each article and the movement counter
  // once.
  MovimentiRegistrazione magazzino;
  // The old sale is undone before the search, so that its record does not hold its own number
  // against the sale replacing it.
  if (!storna.isEmpty() && !storna_documento(storna)) return e;
  // The search may change the number, so it works on a copy. With 120 and 121 taken, the sale
  // becomes 122, and e.numero tells the caller; if 99999 is taken too, the sale is refused.
  VenditaBanco w = v;
  for (;;) {
    const StatoNumeroBanco s = stato_numero_banco(w.numero);
    if (s == StatoNumeroBanco::Errore) return e;
    if (s == StatoNumeroBanco::Libero) break;
    if (w.numero >= 99999) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Non è disponibile un numero di documento successivo"), 48,
                       QStringLiteral("Errore"));
      return e;
    }
    ++w.numero;
  }
  const QString data_chiave = data_a_chiave(w.data);
  QStringList codiva, movimenti;
  // Posted only once the number is settled, because each movement carries it.
  if (!posta_righe_banco(w, data_chiave, codiva, movimenti)) return e;
  // Called after both the undo and the new rows, so it writes their combined effect, and before
  // the commit, so it belongs to the same registration.
  if (magazzino.scrivi() != vmx::OK) return e;  // reported there
  bool intera = true;
  ModelloDocumento m = modello_vendita(w, codiva, &intera);
  if (!intera) return e;  // told by the read: no line left out of the VAT breakdown
  for (int i = 0; i < movimenti.size(); ++i) m.riga_movimento[i + 1] = movimenti[i];
  const QString chiave = nuova_chiave_documento();
  if (chiave.isEmpty()) return e;
  RecDocumento d = assembla_documento(m, QString());
  completa_documento_banco(d, m, w);
  if (!esito_archivio(scrivi(han_xx, chiave, d, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, ARCH_DOCUMENTI_BANCO, 84))
    return e;
  // A revision leaves the counter as it is.
  if (!revisione && !alza_contatore_banco(w.numero, data_chiave)) return e;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_BANCO, 84)) return e;
  e.registrato = true;
  e.chiave = chiave;
  e.numero = w.numero;
  // The shared key changes only after the commit, so a refused sale leaves the previous one in
  // place.
  chiave_documento = chiave;
  return e;
}

Ricerca leggi_vendita_banco(int32_t numero, RecDocumento& d, QString& chiave) {
  chiave.clear();
  // Numbers outside 1..99999 are answered as not found without opening the archive.
  if (numero <= 0 || numero > 99999) return Ricerca(vmx::NON_TROVATO);
  ArchivioAperto xx(han_xx, apri_documenti, chiudi_documenti);
  if (!xx.aperto()) return Ricerca::senza_archivio(stato_archivio);  // reported
  const Ricerca r = cerca(han_xx, TIPO_SCARICO_INTERNO, numero_documento_testo(numero), d, &chiave);
  (void)r.letta(OP_LETTURA, ARCH_DOCUMENTI_BANCO, 1289);  // a failure told here: the caller asks fallita()
  return r;
}

// Only rows with an empty code are skipped, so text rows come back too. The amount is worked out
// again from price, quantity and discount, not taken from the record: 2 at 5.00 with a stored -10
// gives 9.00.
std::vector<RigaBanco> righe_documento_banco(const RecDocumento& d) {
  std::vector<RigaBanco> out;
  for (int r = 1; r <= RIGHE_BANCO; ++r) {
    if (d.codice_riga[r].isEmpty()) continue;
    RigaBanco x;
    x.codice = d.codice_riga[r];
    x.descrizione = d.descrizione_riga[r];
    x.quantita = d.quantita_riga[r];
    x.prezzo = d.prezzo_riga[r];
    x.sconto = static_cast<int16_t>(std::abs(d.sconto1_riga[r]));
    x.importo = importo_banco(x.prezzo, x.quantita, x.sconto);
    out.push_back(x);
  }
  return out;
}

int32_t numero_proposto_banco() {
  RecProgressivo p;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, CONTATORE_BANCO, p);
  // A counter that cannot be read is told and proposes nothing: a number
  // worked out from it could be one already used.
  if (st != vmx::OK && st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, ARCH_PROGRESSIVI_BANCO, 1288))
    return 0;
  // One above the counter, so 120 proposes 121. It is only a proposal: the registration moves on
  // if that number is taken.
  return p.valore + 1;
}

bool numero_banco_usato(int32_t numero) {
  RecDocumento d;
  QString chiave;
  return !leggi_vendita_banco(numero, d, chiave).assente();  // a failed read counts as used
}

}  // namespace tarvo::documenti
