/*
 * Returns the shared context to its starting state, including the page settings declared in
 * formato_pagina.h and the report settings reached through references.
 */
#include "core/base/globali.h"

#include "core/base/formato_pagina.h"

namespace tarvo {

void azzera_globali() {
  dir_dati.clear();
  cod_azienda.clear();
  anno_lavoro.clear();
  data_oggi.clear();
  maschera_data.clear();
  primo_giorno_anno.clear();
  nome_utente.clear();
  stato_archivio = 0;
  conto_ricavi.clear();
  conto_ritenuta.clear();
  nomi_mesi.clear();
  // Non-zero starting values are repeated from the initialisers in globali.h, so a change there
  // must be made here too.
  cambio_euro = 1936.27;
  gestione_euro = 1;
  scarto_centratura = 0;
  versione_windows.clear();
  riga_log.clear();
  testo_ricerca.clear();
  scelta_ricerca.clear();
  cartella_scelta.clear();
  indice1 = 0;
  indice2 = 0;
  testo_appoggio.clear();
  editor_note_attivo = 0;
  misura_foglio = 0;
  tipo_doc_immagine = 0;
  numero_doc_immagine = 0;
  registro_doc_immagine = 0;
  mostra_immagine = 0;
  chiave_appoggio.clear();
  chiave_trovata.clear();
  chiave_documento.clear();
  tipo_doc_cercato = 0;
  esito_ricerca_doc = 0;
  conto_movimento.clear();
  importo_dare = 0;
  importo_avere = 0;
  chiave_protocollo.clear();
  errore_convalida = 0;
  registrazione_scelta.clear();
  // The stampa_ names are references, so these assignments write straight into
  // stampa::impostazioni_report.
  stampa_carattere.clear();
  stampa_dimensione = 10;
  stampa_righe_pagina = 0;
  stampa_margine_sinistro = 0;
  stampa_margine_alto = 0;
  // With all six measures at 0, formato_pagina_impostato() answers false again.
  pagina_margine_sinistro = 0;
  pagina_margine_alto = 0;
  pagina_margine_destro = 0;
  pagina_margine_basso = 0;
  pagina_larghezza = 0;
  pagina_altezza = 0;
  pagina_formato = 0;
}

}  // namespace tarvo
