// What distinguishes the four kinds of invoice registration (purchase
// invoice, supplier credit note, sales invoice, customer credit note): one
// descriptor per kind drives the shared checks, the shared posting and the
// shared form, in new and in revision mode.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tarvo::fatture {

// A sales invoice with deferred VAT posts its VAT to "00025" and records the
// invoice, not yet collected, in the deferred-VAT archive (49).
enum class Specie : int8_t {
  FatturaAcquisto,
  NotaCreditoFornitore,
  FatturaVendita,
  NotaCreditoCliente,
  FatturaVenditaDifferita,
};

// New registration, or the revision of a registered one.
enum class Modo : int8_t { Nuovo, Revisione };

// Report positions of one registration's archive calls (operation and
// archive are fixed by the step).
struct PosizioniErrore {
  int16_t mc_lettura, mc_scrittura;            // registration number
  int16_t parte;                               // party found by name
  int16_t riga_parte;                          // add of the party line
  int16_t controp_mc_lettura, controp_mc_scrittura, controp_conto, riga_controp;
  int16_t iva_mc_lettura, iva_mc_scrittura, riga_iva;
  int16_t indetr_mc_lettura, indetr_mc_scrittura, riga_indetr;
  int16_t registro_lettura, registro_scrittura, riga_registro;
  int16_t tt_lettura, tt_scrittura, riga_tt;
  int16_t rilascio_mc;
  int16_t protocollo;                          // raise of the protocol counter; 0 none
};

// Report positions of the undoing of a registration (its revision or its
// deletion): the account of a journal line read and the line deleted, the
// first line and every further one; the register rows deleted, the first
// and every further one; an instalment deleted in the ledger of direct
// remittances or of suppliers, and in that of bank receipts.
struct PosizioniAnnullo {
  int16_t conto_prima, riga_prima, conto, riga;
  int16_t registro_primo, registro;
  int16_t rata, rata_ricevute;
};

// The object names of the header fields, which differ between the kinds.
struct NomiCampi {
  const char* registro;     // "text8", "Text10", "Text7", "Text9"
  const char* rif_numero;   // reference to the credited invoice; nullptr without
  const char* rif_data;
};

// What the kinds of one side, purchases or sales, have in common.
struct Lato {
  bool acquisto;                   // purchase register and protocol; else sales register and number
  const char* etichetta_parte;     // "Fornitore:"
  const char* tipi_parte[2];       // account kinds the party field accepts
  const char* prefisso_nx_letto;   // remembered first row proposed when the party is chosen
  int16_t tipo_immagine;           // 1 purchase, 2 sale
  const char* messaggio_parte;     // "NON E' STATO INSERITO IL FORNITORE"
};

struct Descrittore : Lato {
  Specie specie;
  const char* finestra;            // "MCFA"
  const char* finestra_revisione;  // "MCFA2"
  const char* titolo;
  const char* titolo_revisione;
  const char* tipo_movimento;      // journal line type, "fa"
  bool nota_credito;               // mirror of the invoice, with the reference to the credited one
  bool parte_in_avere;             // the party line is a credit (the counter-accounts debits)
  const char* descrizione_iniziale;
  const char* conto_iva;           // "00011" or "00012"
  const char* prefisso_nx;         // remembered first row, "FA"; nullptr: none written
  bool pagamento;                  // the form has the payment condition and its button
  NomiCampi nomi;
  PosizioniErrore posizioni;
  PosizioniErrore posizioni_revisione;
  PosizioniAnnullo annullo;
  // Deferred VAT: every journal line marked 2, the invoice in archive 49.
  bool differita() const { return specie == Specie::FatturaVenditaDifferita; }
  // The sales invoice and the customer credit note take a total typed by
  // the user (the field reached with the mouse): it stands until a row's
  // amounts are left again, and the confirmation refuses it when it differs
  // from the rows ("SBILANCIO"). The other kinds show the rows' sum,
  // read-only.
  bool totale_digitabile() const { return specie == Specie::FatturaVendita || specie == Specie::NotaCreditoCliente; }
  // The error reporter's archive number of the VAT register.
  int16_t archivio_registro() const { return acquisto ? 6 : 5; }
  QStringList tipi_parte_accettati() const;
  const PosizioniErrore& pos(Modo m) const { return m == Modo::Nuovo ? posizioni : posizioni_revisione; }
};

const Descrittore& descrittore(Specie s);

// The kind registered under a journal line type ("fa", "ca", "fv", "cv") and
// deferred-VAT mark (a "fv" marked 2 is a deferred-VAT invoice); nullptr for
// any other type.
const Descrittore* descrittore_per_movimento(const QString& tipo_movimento, int16_t iva_sospesa = 0);

}  // namespace tarvo::fatture
