// The working context shared by every window and routine: data folder,
// company and year, today's date, the status of the last archive call and
// the settings made at start-up and at the company choice. One place, so
// tests can reset it with azzera_globali().
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/print/impostazioni_report.h"

namespace tarvo {

inline QString dir_dati;           // data folder, ends with the platform separator
inline QString cod_azienda;        // two-letter company code, empty before the choice
inline QString anno_lavoro;        // working year, four digits, empty before the choice
inline QString data_oggi;          // today at start-up, "dd/mm/yyyy"
inline QString maschera_data;      // "__/__/" & anno_lavoro
inline QString primo_giorno_anno;  // "01/01/" & anno_lavoro
inline QString nome_utente;        // "amministratore"
inline int16_t stato_archivio = 0; // status of the last archive call
inline QString conto_ricavi;       // revenue sub-account named in the parameters
inline QString conto_ritenuta;     // withholding sub-account named in the parameters
inline QStringList nomi_mesi;      // elements 1..12 "Gennaio".."Dicembre" (0 empty)
inline double cambio_euro = 1936.27;
inline int16_t gestione_euro = 1;
inline int16_t scarto_centratura = 0;
inline QString versione_windows;
inline QString riga_log;           // next line for the operation log
inline QString testo_ricerca;      // text handed to a search pick-list
inline QString scelta_ricerca;     // value chosen in a search pick-list
inline QString cartella_scelta;    // folder chosen in the folder choice SCANN2, "" when cancelled

// Exchanged between the main window's menus and the windows they open.
inline int16_t indice1 = 0;              // count of visible windows, main window included
inline int16_t indice2 = 0;              // second shared counter (the agenda search sets both)
inline QString testo_appoggio;           // hand-over text of the customer cards
inline int16_t editor_note_attivo = 0;   // notes editor under the popup menu: 1, 2 (NOTES), 3 (NOTES2)
inline int16_t misura_foglio = 0;        // sheet dialog: 1 row height, 2 column width
inline int16_t tipo_doc_immagine = 0;    // document just registered: 1 purchase, 2 sale
inline double numero_doc_immagine = 0;   // its protocol or document number
inline int16_t registro_doc_immagine = 0;  // its VAT register
inline int16_t mostra_immagine = 0;      // 1: the document image is to be stored

// Exchanged between the registration windows and the shared services
// (counters, document keys, account posting, entry checks).
inline QString chiave_appoggio;          // key holder: document number sought, new movement key, ...
inline QString chiave_trovata;           // document key tested by cerca_documento
inline QString chiave_documento;         // key under which inserisci_documento stores
inline int16_t tipo_doc_cercato = 0;     // key number 1..12 of the documents to search
inline int16_t esito_ricerca_doc = 0;    // status of that search (0 found)
inline QString conto_movimento;          // account of the movement to post
inline double importo_dare = 0;          // its debit
inline double importo_avere = 0;         // its credit
inline QString chiave_protocollo;        // protocol counter of the purchase register in use, "prot1".."prot9"
inline int16_t errore_convalida = 0;     // 0 the checks passed, -1 one failed
inline QString registrazione_scelta;     // registration number handed from the journal review to a revision

// Print settings applied at start-up and when the parameters are saved: the
// fields of the report surface's own settings, under the program's names.
inline QString& stampa_carattere = stampa::impostazioni_report.carattere;
inline double& stampa_dimensione = stampa::impostazioni_report.dimensione;
inline int16_t& stampa_righe_pagina = stampa::impostazioni_report.righe_pagina;
inline double& stampa_margine_sinistro = stampa::impostazioni_report.margine_sinistro;
inline double& stampa_margine_alto = stampa::impostazioni_report.margine_alto;

// Puts every global above back to its initial value.
void azzera_globali();

}  // namespace tarvo
