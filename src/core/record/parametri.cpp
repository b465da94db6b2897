/*
 * Keeps the program's settings in two global records, a live copy and an edit copy, and moves them
 * between each other and the archive. An edit starts by copying a record into param_scrittura, and
 * salva_param_scrittura then stores that copy and refreshes param_lettura from what it reads back.
 * Two flags follow the state of the live copy, and parametri_in_uso turns one of them into a yes
 * or no for code about to store something. The rest derives single values or looks up the accounts
 * named in the settings.
 */
#include "core/record/parametri.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"

namespace tarvo {

RecParametri param_lettura, param_scrittura;

// The position of each call is the field's number: tipi_pagamento is 1, zoom_anteprima 65 and
// finestra_pagamenti_alternativa 79. An array counts as one field. Adding, removing or moving a
// call shifts the numbers after it, and the ranges in copia_parametri must then follow.
void RecParametri::campi(Campi& c) {
  c.testi("tipi_pagamento", tipi_pagamento);
  c.testi("riservato_2", riservato_2);
  c.testi("riservato_3", riservato_3);
  c.intero32("colore_sfondo", colore_sfondo);
  c.testo("carattere_stampa", carattere_stampa);
  c.testo("riservato_6", riservato_6);
  c.testo("riservato_7", riservato_7);
  c.testo("riservato_8", riservato_8);
  c.testo("riservato_9", riservato_9);
  c.reale("riservato_10", riservato_10);
  c.reale("riservato_11", riservato_11);
  c.reale("riservato_12", riservato_12);
  c.reale("riservato_13", riservato_13);
  c.reale("riservato_14", riservato_14);
  c.reale("blocco_screensaver", blocco_screensaver);
  c.reale("riservato_16", riservato_16);
  c.reale("riservato_17", riservato_17);
  c.reale("riservato_18", riservato_18);
  c.reale("riservato_19", riservato_19);
  c.reale("decimali_prezzo", decimali_prezzo);
  c.reale("beep_riga", beep_riga);
  c.reale("iva_minima_debito", iva_minima_debito);
  c.intero16("riservato_23", riservato_23);
  c.intero16("mostra_toolbar", mostra_toolbar);
  c.intero16("mostra_barra_stato", mostra_barra_stato);
  c.intero16("lettore_barre_senza_invio", lettore_barre_senza_invio);
  c.intero16("quantita_automatica", quantita_automatica);
  c.intero16("riservato_28", riservato_28);
  c.intero16("avviso_non_esistente", avviso_non_esistente);
  c.intero16("avviso_non_disponibile", avviso_non_disponibile);
  c.intero16("apri_scheda_partner", apri_scheda_partner);
  c.intero16("apri_variazione_partner", apri_variazione_partner);
  c.intero16("margine_sinistro", margine_sinistro);
  c.intero16("margine_alto", margine_alto);
  c.intero16("orientamento", orientamento);
  c.intero16("riservato_36", riservato_36);
  c.intero16("scadenze_nota_credito", scadenze_nota_credito);
  c.intero16("dimensione_carattere", dimensione_carattere);
  c.intero16("righe_pagina", righe_pagina);
  c.intero16("agenda_avvio", agenda_avvio);
  c.intero16("aliquota_ritenuta", aliquota_ritenuta);
  c.intero16("somma_righe_nota_credito", somma_righe_nota_credito);
  c.intero16("riservato_43", riservato_43);
  c.intero16("imposta_stampante", imposta_stampante);
  c.intero16("max_descrizioni_ricerca", max_descrizioni_ricerca);
  c.intero16("limita_descrizioni_ricerca", limita_descrizioni_ricerca);
  c.intero16("completamento_descrizioni", completamento_descrizioni);
  c.intero16("riservato_48", riservato_48);
  c.intero16("riservato_49", riservato_49);
  c.intero16("riservato_50", riservato_50);
  c.intero16("riservato_51", riservato_51);
  c.intero16("giorni_backup", giorni_backup);
  c.intero16("immagine_documenti", immagine_documenti);
  c.intero16("formato_immagine", formato_immagine);
  c.reale("riservato_55", riservato_55);
  c.reale("riservato_56", riservato_56);
  c.reale("immagine_sfondo", immagine_sfondo);
  c.reale("riservato_58", riservato_58);
  c.reale("stile_sfondo", stile_sfondo);
  c.reale("riservato_60", riservato_60);
  c.reale("riservato_61", riservato_61);
  c.reale("usa_excel", usa_excel);
  c.reale("riservato_63", riservato_63);
  c.reale("riservato_64", riservato_64);
  c.testo("zoom_anteprima", zoom_anteprima);
  c.testi("riservato_66", riservato_66);
  c.testo("riservato_67", riservato_67);
  c.testo("riservato_68", riservato_68);
  c.testo("riservato_69", riservato_69);
  c.testo("riservato_70", riservato_70);
  c.testo("percorso_immagini", percorso_immagini);
  c.testo("riservato_72", riservato_72);
  c.testo("percorso_excel", percorso_excel);
  c.testo("tipo_notes", tipo_notes);
  c.testo("costo_iva_indetraibile", costo_iva_indetraibile);
  c.testo("file_screensaver", file_screensaver);
  c.testo("sottoconto_ricavi", sottoconto_ricavi);
  c.testo("sottoconto_ritenuta", sottoconto_ritenuta);
  c.testo("finestra_pagamenti_alternativa", finestra_pagamenti_alternativa);
}

const FormatoArchivio& RecParametri::formato() const {
  static const FormatoArchivio f = crea_formato("RecParametri", 1, 0, RecParametri{});
  return f;
}

namespace {

// The copy goes by field number in three ranges because field 66 needs element bounds of its own.
// Its element 0 is outside them, so the target keeps whatever it had there.
void copia_parametri(const RecParametri& da, RecParametri& a) {
  copia_campi(da, a, 1, 65);
  copia_campi(da, a, 66, 66, 1, 20);
  copia_campi(da, a, 67, 79);
}

}  // namespace

bool parametri_in_uso() {
  // Only the failed-read flag is tested, not parametri_letti, so a missing settings record does
  // not block storing.
  if (!parametri_illeggibili) return true;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("I parametri di gestione non sono stati letti dall'archivio: non è possibile "
                                  "registrare ciò che ne dipende. Aprire i Parametri di gestione per leggerli di "
                                  "nuovo, o riavviare il programma."),
                   48, QStringLiteral("Errore"));
  return false;
}

void copia_param_lettura_scrittura() { copia_parametri(param_lettura, param_scrittura); }

void copia_in_param_scrittura(const RecParametri& da) { copia_parametri(da, param_scrittura); }

int16_t valore_immagine_documenti(bool acquisto, bool vendita, bool conferma) {
  // The two options add up like bits: purchases and sales give 1 + 2 = 3, and the confirmation
  // makes it 13. Without either of them the result is 0, whatever the confirmation says.
  const int16_t tipo = int16_t((acquisto ? 1 : 0) + (vendita ? 2 : 0));
  if (tipo == 0) return 0;
  return int16_t(tipo + (conferma ? 10 : 0));
}

Ricerca cerca_sottoconti_parametri(const RecParametri& p, QString& ricavi, QString& ritenuta) {
  // Both results are emptied first, so no exit leaves a code from an earlier call in them.
  ricavi.clear();
  ritenuta.clear();
  RecPianoConti conto;
  QString codice;
  // The revenue name is searched even when it is empty, unlike the withholding one below. The
  // record goes into a local, which only serves the read; the code wanted is the primary key
  // returned in codice.
  const Ricerca di_ricavi = cerca(han_pc, 1, p.sottoconto_ricavi, conto, &codice);
  // A failed read ends the search here, while a name that is simply not found goes on, so the
  // withholding code can still be filled.
  if (!di_ricavi.letta(OP_LETTURA, 1, 8301)) return di_ricavi;
  if (di_ricavi.trovato()) ricavi = codice;
  if (!p.sottoconto_ritenuta.isEmpty()) {
    const Ricerca di_ritenuta = cerca(han_pc, 1, p.sottoconto_ritenuta, conto, &codice);
    if (!di_ritenuta.letta(OP_LETTURA, 1, 8302)) return di_ritenuta;
    if (di_ritenuta.trovato()) ritenuta = codice;
    // A named withholding account that is missing decides the answer even when the revenue one was
    // found. In that case ricavi is already filled, so callers must go by the returned Ricerca and
    // not by one code being non-empty.
    if (!di_ritenuta.trovato()) return di_ritenuta;
  }
  return di_ricavi;
}

vmx::Status salva_param_scrittura(vmx::Handle handle) {
  const vmx::Status st = scrivi(handle, QStringLiteral("1"), param_scrittura, vmx::PUT_SOSTITUISCI);
  // Leaving here keeps the live copy and both flags as they were, still matching the archive's
  // earlier state.
  if (st != vmx::OK) return st;
  // Reading into a local keeps a failed read from leaving param_lettura half filled.
  RecParametri letto;
  const vmx::Status riletto = leggi(handle, 0, vmx::GET_UGUALE, QStringLiteral("1"), letto);
  // The record is stored: when only the read back fails, the live copy takes
  // what was stored rather than going blank (font size 0, no limits...).
  param_lettura = riletto == vmx::OK ? letto : param_scrittura;
  // Both flags change even after a failed read back, because the live copy then holds the values
  // just stored.
  parametri_letti = true;
  parametri_illeggibili = false;
  // A status other than OK from here still means that the record was stored; only the read back
  // failed.
  return riletto;
}

void adatta_parametri_avvio(RecParametri& p) {
  // Only 0 is replaced: a stored 12 stays 12. The change is made in memory, but an edit copy taken
  // from the adjusted record carries it into the archive when stored.
  if (p.max_descrizioni_ricerca == 0) p.max_descrizioni_ricerca = 30;
  p.limita_descrizioni_ricerca = 0;
}

}  // namespace tarvo
