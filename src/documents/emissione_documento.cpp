/*
 * Carries the rules behind the window that issues a document: which types exist, which number is
 * free, which party fits and where focus goes when a grid field is left. The tipi_emissione table
 * ties an option to its type, and the party checks and print codes read from it. Field handlers
 * change the ModelloDocumento they are given and return a Spostamento for the caller to carry out;
 * the model's scroll turns a grid row into a model row. Number and party are tested as they are
 * entered, and ricontrolla_campi tests them again together with the transport date. Number
 * look-ups open the documents archive and the sales register themselves.
 */
#include "documents/emissione_documento.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/documento.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "documents/record_documento.h"
#include "documents/registrazione_documento.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_PIANO_EMISSIONE = 1;
constexpr int16_t ARCH_PROGRESSIVI_EMISSIONE = 4;
constexpr int16_t ARCH_IVA_VENDITE_EMISSIONE = 5;
constexpr int16_t ARCH_DOCUMENTI_EMISSIONE = 12;

// Rows coded "*" or "**" hold a description and no amount: entra_importo refuses them, and
// f8_descrizione codes a continuation row "**".
bool riga_di_solo_testo(const QString& codice) {
  return codice == QStringLiteral("*") || codice == QStringLiteral("**");
}

void copia_destinazioni(ModelloDocumento& m, const RecPianoConti& p) {
  for (int k = 1; k <= 30; ++k) {
    m.testata.dest_nome[k] = p.destinazione_nome[k];
    m.testata.dest_indirizzo[k] = p.destinazione_indirizzo[k];
    m.testata.dest_citta[k] = p.destinazione_citta[k];
  }
  m.testata.destinazione = 1;
}

// The grid moved down by `righe`, never past 86; true when it moved.
bool scorri_griglia(ModelloDocumento& m, int righe) {
  // A scroll of 0 counts as 1, and the corrected value is stored even when nothing moves. From 85
  // a step of 2 stops at 86 and returns true; from 86 it returns false.
  const int v = std::clamp(m.scorrimento, 1, SCORRIMENTO_MASSIMO);
  const int nuovo = std::min(v + righe, SCORRIMENTO_MASSIMO);
  m.scorrimento = nuovo;
  return nuovo != v;
}

}  // namespace

const std::array<TipoEmissione, 9>& tipi_emissione() {
  // Option numbers belong to this table: 9 is the accompanying invoice here but the credit note in
  // TIPI_ELENCO. The array is static, so the pointers into it handed out by tipo_da_opzione and
  // tipo_da_numero stay valid.
  static const std::array<TipoEmissione, 9> tipi{{
      {1, "Offerta (prevent.)", TIPO_OFFERTA, "of", false},
      {2, "Conferma ordine", TIPO_CONFERMA_ORDINE, "co", false},
      {4, "DDT (bolla vend.)", TIPO_DDT, "bv", false},
      {5, "Bolla reso", TIPO_BOLLA_RESO, "br", true},
      {9, "Fattura accomp.", TIPO_FATTURA, "fa", false},
      {10, "Nota credito", TIPO_NOTA_CREDITO, "nc", false},
      {11, "Ordine fornitore", TIPO_ORDINE_FORNITORE, "or", true},
      {12, "Bolla carico", TIPO_BOLLA_CARICO, "bc", true},
      {13, "Scarico interno", TIPO_SCARICO_INTERNO, "rr", false},
  }};
  return tipi;
}

const TipoEmissione* tipo_da_opzione(int opzione) {
  for (const TipoEmissione& t : tipi_emissione())
    if (t.opzione == opzione) return &t;
  return nullptr;
}

const TipoEmissione* tipo_da_numero(int tipo) {
  for (const TipoEmissione& t : tipi_emissione())
    if (t.tipo == tipo) return &t;
  return nullptr;
}

PresentazioneTipo presentazione_tipo(int tipo) {
  PresentazioneTipo p;
  const TipoEmissione* t = tipo_da_numero(tipo);
  const bool fornitore = t && t->fornitore;
  p.etichetta_parte = fornitore ? QStringLiteral("Fornitore") : QStringLiteral("Cliente");
  p.nuova_parte = fornitore ? QStringLiteral("N&uovo fornitore") : QStringLiteral("N&uovo cliente");
  p.finestra_nuova_parte = fornitore ? QStringLiteral("regforn") : QStringLiteral("RCLIENTE");
  p.causale = tipo == TIPO_BOLLA_RESO ? QStringLiteral("Reso") : QStringLiteral("Vendita");
  p.ritenuta = tipo == TIPO_FATTURA;
  p.riferimento = tipo == TIPO_NOTA_CREDITO;
  p.sconto_cassa = tipo != TIPO_SCARICO_INTERNO;
  p.spedizione = tipo != TIPO_NOTA_CREDITO && tipo != TIPO_BOLLA_CARICO && tipo != TIPO_SCARICO_INTERNO;
  return p;
}

namespace {

// Whether `numero` is held by a document of the numbering group of `tipo`
// or, for an invoice or a credit note, by a row of the sales register
// (whichever window stored it), the archives open: by one keyed read each;
// unknown when a read fails.
enum class Occupazione { Libero, Preso, Ignoto };

bool numero_nel_registro_iva(int tipo) { return tipo == TIPO_FATTURA || tipo == TIPO_NOTA_CREDITO; }

// `fallita`, when given, receives the archive of a read that failed.
Occupazione occupazione_numero(int tipo, int32_t numero, int16_t* fallita = nullptr) {
  const QString chiave = numero_documento_testo(numero);
  RecDocumento d;
  for (int slot : gruppo_numerazione(tipo)) {
    // The first slot that holds the number decides. Libero needs a plain not found from every slot
    // of the group, and a failed read ends the search as Ignoto, so it does not pass for a free
    // number.
    const vmx::Status st = leggi(han_xx, slot, vmx::GET_UGUALE, chiave, d);
    if (st == vmx::NON_TROVATO) continue;
    if (st == vmx::OK) return Occupazione::Preso;
    if (fallita) *fallita = ARCH_DOCUMENTI_EMISSIONE;
    return Occupazione::Ignoto;
  }
  if (numero_nel_registro_iva(tipo)) {
    RecIvaVendite r;
    const vmx::Status st = leggi(han_iv, 2, vmx::GET_UGUALE, chiave, r);
    if (st == vmx::NON_TROVATO) return Occupazione::Libero;
    if (st == vmx::OK) return Occupazione::Preso;
    if (fallita) *fallita = ARCH_IVA_VENDITE_EMISSIONE;
    return Occupazione::Ignoto;
  }
  return Occupazione::Libero;
}

}  // namespace

int32_t numero_proposto(int tipo) {
  RecProgressivo p;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, contatore_documento(tipo), p);
  const bool contatore_letto = esito_archivio(st, OP_LETTURA, ARCH_PROGRESSIVI_EMISSIONE, 1270);
  // A counter not read proposes nothing: a number worked out from it could
  // be one already used.
  if (!contatore_letto && st != vmx::NON_TROVATO && st != vmx::FINE) return 0;
  // Bounding the counter at 99998 keeps the first try within 1 to 99999, even from a negative or
  // overgrown value. With counter 41, 42 held and 43 free, the loop below returns 43.
  int32_t numero = std::clamp(p.valore, 0, 99998) + 1;
  // From the counter on, the first number no document and no register row
  // holds; an archive that does not open (told by its open) or a read that
  // fails (told here) proposes nothing. The number is checked again as it
  // is left and at storing.
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return 0;
  std::optional<ArchivioAperto> iv;
  if (numero_nel_registro_iva(tipo)) {
    iv.emplace(han_iv, apri_iva_vendite, chiudi_iva_vendite);
    if (!iv->aperto()) return 0;
  }
  for (;;) {
    int16_t archivio = 0;
    const Occupazione o = occupazione_numero(tipo, numero, &archivio);
    if (o == Occupazione::Ignoto) {
      (void)esito_archivio(stato_archivio, OP_LETTURA, archivio, 1272);  // told: no number proposed
      return 0;
    }
    // At 99999 the search stops and hands the number back even if it is held; numero_libero then
    // answers false for it.
    if (o == Occupazione::Libero || numero >= 99999) return numero;
    ++numero;
  }
}

bool numero_libero(int tipo, int32_t numero) {
  if (numero <= 0 || numero > 99999) return false;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return false;
  std::optional<ArchivioAperto> iv;
  if (numero_nel_registro_iva(tipo)) {
    iv.emplace(han_iv, apri_iva_vendite, chiudi_iva_vendite);
    if (!iv->aperto()) return false;
  }
  return occupazione_numero(tipo, numero) == Occupazione::Libero;
}

bool lascia_numero(int tipo, double numero, int& numero_rifiutato) {
  numero_rifiutato = 0;
  // Rounding comes first, so 12.4 is tested as 12; the range is tested on the double because
  // converting a value too large for int32_t would be undefined.
  const double n = std::round(numero);
  if (n >= 1 && n <= 99999 && numero_libero(tipo, static_cast<int32_t>(n))) return true;
  messaggi().beep();
  numero_rifiutato = 1;
  return false;
}

namespace {

// Whether an account of kind p.tipo_conto is a party of a document of type `tipo`.
bool conto_del_tipo(int tipo, const RecPianoConti& p) {
  const TipoEmissione* t = tipo_da_numero(tipo);
  if (tipo == TIPO_SCARICO_INTERNO) return true;
  if (t && t->fornitore) return p.tipo_conto == QStringLiteral("f") || p.tipo_conto == QStringLiteral("ag");
  return p.tipo_conto == QStringLiteral("c");
}

}  // namespace

bool parte_ammessa(int tipo, const QString& nome, RecPianoConti& p) {
  return cerca_conto_per_nome(nome, p) == vmx::OK && conto_del_tipo(tipo, p);
}

SceltaParte accetta_parte(ModelloDocumento& m, const QString& nome) {
  RecPianoConti p;
  const Ricerca r(cerca_conto_per_nome(nome, p));
  if (!r.letta(OP_LETTURA, ARCH_PIANO_EMISSIONE, 1275)) return SceltaParte::NonLetta;  // told: the model unchanged
  if (!r.trovato() || !conto_del_tipo(m.tipo_documento, p)) {
    messaggi().beep();
    return SceltaParte::Rifiutata;
  }
  m.parte = p;
  copia_destinazioni(m, p);
  return SceltaParte::Accettata;
}

Ricerca rileggi_parte(ModelloDocumento& m, const QString& nome, bool destinazioni) {
  if (destinazioni) m.testata.destinazione = 1;
  if (nome.isEmpty()) return Ricerca(vmx::NON_TROVATO);
  // Read apart: the party loaded is replaced only by the record found.
  RecPianoConti p;
  QString codice;
  // The party's kind is not tested here and a failed read is not reported: the caller has the
  // returned Ricerca to act on.
  const Ricerca r(cerca_conto_per_nome(nome, p, &codice));
  if (!r.trovato()) return r;
  chiave_appoggio = codice;
  m.parte = p;
  if (destinazioni) copia_destinazioni(m, p);
  return r;
}

int riga_documento(const ModelloDocumento& m, int i) {
  // With scroll 5, grid row 3 is model row 7. Both inputs are bounded, so a scroll of 0 and a row
  // of 0 still give model row 1.
  return std::clamp(m.scorrimento, 1, SCORRIMENTO_MASSIMO) + std::clamp(i, 1, RIGHE_VISIBILI) - 1;
}

Spostamento f8_descrizione(ModelloDocumento& m, int i, const QString& testo, int& continua) {
  // Set on every path: passed on to lascia_descrizione, it keeps that method from sending focus to
  // the next grid row's code.
  continua = 1;
  const int r = riga_documento(m, i);
  m.riga_descrizione[r] = testo;
  Spostamento s;
  if (i < RIGHE_VISIBILI) {
    m.riga_codice[r + 1] = QStringLiteral("**");
    s.campo = CampoGriglia::Descrizione;
    s.riga = i + 1;
    return s;
  }
  if (r >= RIGHE_MODELLO - RIGHE_VISIBILI + 1) return s;  // the grid shows row 100 already
  scorri_griglia(m, 1);
  // `r` was worked out before the scroll, so r + 1 is the row that has just come into view at the
  // bottom of the grid.
  m.riga_codice[r + 1] = QStringLiteral("**");
  s.campo = CampoGriglia::Descrizione;
  s.riga = RIGHE_VISIBILI;
  s.ridisegna = true;
  return s;
}

Spostamento lascia_descrizione(ModelloDocumento& m, int i, const QString& testo, const QString& precedente,
                               int continua) {
  const int r = riga_documento(m, i);
  m.riga_descrizione[r] = testo;
  Spostamento s;
  if (testo == precedente || !riga_di_solo_testo(m.riga_codice[r])) return s;
  if (i < RIGHE_VISIBILI) {
    if (continua == 0) {
      s.campo = CampoGriglia::Codice;
      s.riga = i + 1;
    }
    return s;
  }
  return riga_seguente(m);
}

Spostamento riga_seguente(ModelloDocumento& m) {
  Spostamento s;
  if (!scorri_griglia(m, 1)) return s;
  s.campo = CampoGriglia::Codice;
  s.riga = RIGHE_VISIBILI;
  s.ridisegna = true;
  return s;
}

Spostamento lascia_quantita(ModelloDocumento& m, int i, double quantita, double precedente) {
  const int r = riga_documento(m, i);
  const double prima = m.riga_quantita[r];
  m.riga_quantita[r] = quantita;
  Spostamento s;
  // Quick entry: the code just read was on this same grid row and the party has proponi_sconti at
  // 1. It is worked out before the two flags are cleared below.
  const bool rapida = m.codice_letto == 1 && m.riga_codice_letto == i && m.parte.proponi_sconti == 1;
  if (!calcola_riga(m, r)) {
    // An amount out of range: the row keeps the quantity it had.
    m.riga_quantita[r] = prima;
    s.rifiutata = s.ridisegna = true;
    return s;
  }
  if (!rapida) return s;
  // Cleared so that the jump happens once per code read; correcting the quantity later leaves
  // focus alone.
  m.codice_letto = 0;
  m.riga_codice_letto = 0;
  if (m.riga_prezzo[r] == 0) {
    s.campo = CampoGriglia::Prezzo;
    s.riga = i;
    return s;
  }
  if (precedente != 0) return s;
  // With riga_aggiuntiva at 1 focus lands two rows below, with 0 on the next row, and with another
  // value it does not move.
  const int salto = m.riga_aggiuntiva == 1 ? 2 : (m.riga_aggiuntiva == 0 ? 1 : 0);
  if (salto == 0) return s;
  if (i + salto <= RIGHE_VISIBILI) {
    s.campo = CampoGriglia::Codice;
    s.riga = i + salto;
    return s;
  }
  // The row to fill lies below the grid: it scrolls so that the row shows on
  // the same grid row, never past 86 (from 85 two rows would pass it).
  const int v = std::clamp(m.scorrimento, 1, SCORRIMENTO_MASSIMO);
  if (v >= SCORRIMENTO_MASSIMO) return s;
  const int nuovo = std::min(v + salto, SCORRIMENTO_MASSIMO);
  m.scorrimento = nuovo;
  m.codice_iniziale.clear();
  s.campo = CampoGriglia::Codice;
  // Model row less the new scroll, plus 1. When the scroll moved by the whole step this gives back
  // i; from 85 with a step of 2 it moved by just one, which gives i + 1, held to the last grid
  // row.
  s.riga = std::clamp(r + salto - nuovo + 1, 1, RIGHE_VISIBILI);
  s.ridisegna = true;
  return s;
}

int16_t valore_sconto(const QString& testo) {
  const QString t = testo.trimmed();
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok) return 0;
  return static_cast<int16_t>(std::clamp(std::round(v), -99.0, 99.0));
}

Spostamento lascia_sconto(ModelloDocumento& m, int i, int n, const QString& testo) {
  const int r = riga_documento(m, i);
  const int16_t v = valore_sconto(testo);
  int16_t* sconto = n == 1 ? &m.riga_sconto1[r] : n == 2 ? &m.riga_sconto2[r] : &m.riga_sconto3[r];
  const int16_t prima = *sconto;
  *sconto = v;
  Spostamento s;
  if (!calcola_riga(m, r)) {
    *sconto = prima;
    s.rifiutata = s.ridisegna = true;
    return s;
  }
  // Leaving the third discount with no discounts and no amount offers the amount field, which
  // entra_importo opens only if quantity and price are zero too.
  if (n == 3 && m.riga_importo[r] == 0 && m.riga_sconto1[r] == 0 && m.riga_sconto2[r] == 0 &&
      m.riga_sconto3[r] == 0) {
    s.campo = CampoGriglia::Importo;
    s.riga = i;
  }
  return s;
}

bool entra_importo(const ModelloDocumento& m, int i) {
  const int r = riga_documento(m, i);
  const QString& codice = m.riga_codice[r];
  QString testo;
  // Conditions are tested in order and the first that holds gives the message. An amount typed by
  // hand needs a coded row, not a text one, whose quantity, price and discounts are all zero.
  if (codice.isEmpty())
    testo = QStringLiteral("Non è stato inserito il codice");
  else if (riga_di_solo_testo(codice))
    testo = QStringLiteral("Non è possibile inserire l'importo");
  else if (m.riga_quantita[r] != 0 || m.riga_prezzo[r] != 0 || m.riga_sconto1[r] != 0 ||
           m.riga_sconto2[r] != 0 || m.riga_sconto3[r] != 0)
    testo = QStringLiteral(
        "Non è possibile inserire un importo quando è stata già inserita la quantità o il prezzo o lo sconto");
  if (testo.isEmpty()) return true;
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
  return false;
}

bool controlla_data_trasporto(QString& testo) {
  // A blank text or an untouched mask is a valid answer, meaning no transport date, and the
  // caller's text is normalised to empty; any other text goes to the working-year check.
  if (testo.trimmed().isEmpty() || testo == QStringLiteral("__/__/____")) {
    testo.clear();
    return true;
  }
  return controlla_data_esercizio(testo) == DATA_VALIDA;
}

CampoDocumento ricontrolla_campi(int tipo, const CampiDaRicontrollare& c, int& numero_rifiutato, bool* non_letta) {
  if (non_letta) *non_letta = false;
  // Checks run in the order number, party, transport date, and the first to fail names the field
  // for focus. A number not marked numero_da_prendere is not looked up again.
  if (c.numero_da_prendere && !lascia_numero(tipo, c.numero, numero_rifiutato)) return CampoDocumento::Numero;
  if (!c.parte.isEmpty()) {
    RecPianoConti p;
    const Ricerca r(cerca_conto_per_nome(c.parte, p));
    if (!r.letta(OP_LETTURA, ARCH_PIANO_EMISSIONE, 1276)) {
      // A failed read and a refused party both return Parte; this flag is what separates them.
      if (non_letta) *non_letta = true;
      return CampoDocumento::Parte;  // told: nothing stored
    }
    if (!r.trovato() || !conto_del_tipo(tipo, p)) {
      messaggi().beep();
      // A name the chart does not hold (renamed or gone since it was
      // chosen) told as the registration tells it; a party of the other
      // kind refused with the beep of its field.
      if (r.assente()) mostra_messaggio(QStringLiteral("Non è stato inserito il cliente/fornitore"), 48, QString());
      return CampoDocumento::Parte;
    }
  }
  QString data = c.data_trasporto;
  if (!controlla_data_trasporto(data)) return CampoDocumento::DataTrasporto;
  return CampoDocumento::Nessuno;
}

QString conto_anteprima(const QString& nome) {
  if (nome.isEmpty()) return {};
  RecPianoConti p;
  QString codice;
  const vmx::Status st = cerca_conto_per_nome(nome, p, &codice);
  // A name not in the chart gives an empty account without a message; a failed read gives the same
  // but is told.
  if (st == vmx::NON_TROVATO) return {};
  if (!esito_archivio(st, OP_LETTURA, ARCH_PIANO_EMISSIONE, 1271)) return {};
  return codice;
}

RichiestaStampa richiesta_anteprima(const ModelloDocumento& m) {
  RichiestaStampa r;
  const TipoEmissione* t = tipo_da_numero(m.tipo_documento);
  r.codice_stampa = t ? QString::fromLatin1(t->codice_stampa_doc) : QString();
  // A preview carries the assembled draft and leaves chiave_documento unset; richiesta_stampa does
  // the reverse and names the document by its key.
  r.anteprima_bozza = assembla_documento(m, conto_anteprima(m.testata.parte));
  r.trasporto = testi_trasporto(m);
  return r;
}

RichiestaStampa richiesta_stampa(const QString& chiave, int tipo, const Trasporto& trasporto) {
  RichiestaStampa r;
  const TipoEmissione* t = tipo_da_numero(tipo);
  r.codice_stampa = t ? QString::fromLatin1(t->codice_stampa_doc) : QString();
  r.chiave_documento = chiave;
  r.trasporto = trasporto;
  return r;
}

void sostituisci_codice_iva(ModelloDocumento& m, const QString& codice) {
  if (codice.isEmpty()) return;
  // Every model row gets the code, empty ones included; the recalculation waits until all rows
  // agree.
  for (int r = 1; r <= RIGHE_MODELLO; ++r) m.riga_codiva[r] = codice;
  calcola1(m);
}

QStringList codici_iva_detraibili() {
  QStringList codici;
  if (han_civa == 0) return codici;
  RecCodiceIva c;
  const vmx::Status st = percorri(han_civa, 1, c, [&] {
    if (c.indetraibile == 0 && !c.codice.isEmpty()) codici << c.codice;
  });
  // A table read in part offers no choice: the failure is told.
  if (!esito_archivio(st, OP_LETTURA, 9, 1279)) codici.clear();
  return codici;
}

}  // namespace tarvo::documenti
