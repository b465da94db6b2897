// The program's settings: record "1" of the global archive "param", its live
// copy param_lettura (read by every subsystem) and its edit copy
// param_scrittura (filled only by the parameters window), and the rules by
// which the window stores it.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "core/record/campi.h"
#include "core/record/ricerca.h"

namespace tarvo {

struct RecParametri : Record {
  std::array<QString, 51> tipi_pagamento;  // 1
  std::array<QString, 51> riservato_2;
  std::array<QString, 51> riservato_3;
  int32_t colore_sfondo = 0;               // 4
  QString carattere_stampa;                // 5
  QString riservato_6, riservato_7, riservato_8, riservato_9;
  double riservato_10 = 0, riservato_11 = 0, riservato_12 = 0, riservato_13 = 0, riservato_14 = 0;
  double blocco_screensaver = 0;           // 15
  double riservato_16 = 0, riservato_17 = 0, riservato_18 = 0, riservato_19 = 0;
  double decimali_prezzo = 0;              // 20
  double beep_riga = 0;                    // 21
  double iva_minima_debito = 0;            // 22
  int16_t riservato_23 = 0;
  int16_t mostra_toolbar = 0;              // 24
  int16_t mostra_barra_stato = 0;          // 25
  int16_t lettore_barre_senza_invio = 0;   // 26
  int16_t quantita_automatica = 0;         // 27
  int16_t riservato_28 = 0;
  int16_t avviso_non_esistente = 0;        // 29
  int16_t avviso_non_disponibile = 0;      // 30
  int16_t apri_scheda_partner = 0;         // 31
  int16_t apri_variazione_partner = 0;     // 32
  int16_t margine_sinistro = 0;            // 33
  int16_t margine_alto = 0;                // 34
  int16_t orientamento = 0;                // 35
  int16_t riservato_36 = 0;
  int16_t scadenze_nota_credito = 0;       // 37
  int16_t dimensione_carattere = 0;        // 38
  int16_t righe_pagina = 0;                // 39
  int16_t agenda_avvio = 0;                // 40
  int16_t aliquota_ritenuta = 0;           // 41
  int16_t somma_righe_nota_credito = 0;    // 42
  int16_t riservato_43 = 0;
  int16_t imposta_stampante = 0;           // 44
  int16_t max_descrizioni_ricerca = 0;     // 45
  int16_t limita_descrizioni_ricerca = 0;  // 46
  int16_t completamento_descrizioni = 0;   // 47
  int16_t riservato_48 = 0, riservato_49 = 0, riservato_50 = 0, riservato_51 = 0;
  int16_t giorni_backup = 0;               // 52
  int16_t immagine_documenti = 0;          // 53
  int16_t formato_immagine = 0;            // 54
  double riservato_55 = 0, riservato_56 = 0;
  double immagine_sfondo = 0;              // 57
  double riservato_58 = 0;
  double stile_sfondo = 0;                 // 59
  double riservato_60 = 0, riservato_61 = 0;
  double usa_excel = 0;                    // 62
  double riservato_63 = 0, riservato_64 = 0;
  QString zoom_anteprima;                  // 65
  std::array<QString, 21> riservato_66;
  QString riservato_67, riservato_68, riservato_69, riservato_70;
  QString percorso_immagini;               // 71
  QString riservato_72;
  QString percorso_excel;                  // 73
  QString tipo_notes;                      // 74
  QString costo_iva_indetraibile;          // 75
  QString file_screensaver;                // 76
  QString sottoconto_ricavi;               // 77
  QString sottoconto_ritenuta;             // 78
  QString finestra_pagamenti_alternativa;  // 79

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

extern RecParametri param_lettura, param_scrittura;
// True while param_lettura holds the stored record "1" as last read or
// stored (or there is no stored record yet); false until then, so nothing
// built from it may be stored over the real record.
inline bool parametri_letti = false;

// Set when a read of record "1" failed while param_lettura did not hold it
// (the start's read), cleared by a read that finds the record or finds none
// and by a store. While it is set nothing built from the parameters is
// stored: see parametri_in_uso.
inline bool parametri_illeggibili = false;

// Whether what is about to be stored may rely on param_lettura: false, with
// a beep and one message (style 48, "Errore"), while parametri_illeggibili
// is set; true, telling nothing, otherwise.
[[nodiscard]] bool parametri_in_uso();

// Copies param_lettura into param_scrittura: every field, all 51 elements
// of the three 51-element arrays, elements 1 to 20 of field 66.
void copia_param_lettura_scrittura();
// The same copy from `da`, a record read afresh, into param_scrittura.
void copia_in_param_scrittura(const RecParametri& da);

// Value of field 53 from the three image options: 1 purchases, 2 sales,
// 3 both, plus 10 with the confirmation; the confirmation alone is 0.
int16_t valore_immagine_documenti(bool acquisto, bool vendita, bool conferma);

// Finds by name (chart key 1, han_pc) the revenue sub-account of field 77
// and, when field 78 is not empty, the withholding one; their codes go to
// `ricavi` and `ritenuta` (empty when not found or not named). Found when
// both are there (the second when named); not there when field 77 is not
// found or field 78 is named but not found; failed, told under the chart,
// when a read failed. Leaves the chart buffers untouched; stato_archivio
// holds the last read's status.
[[nodiscard]] Ricerca cerca_sottoconti_parametri(const RecParametri& p, QString& ricavi, QString& ritenuta);

// Stores param_scrittura as record "1" (mode 0) on `handle` and reads it
// back into param_lettura. Returns the first failing status (the store's or
// the read's), 0 when both succeed. A failed store leaves param_lettura as
// it was; a failed read back after a good store puts the stored edit copy
// into param_lettura. Reports nothing.
[[nodiscard]] vmx::Status salva_param_scrittura(vmx::Handle handle);

// Start-up adjustments of the live copy: a limit of 0 descriptions becomes
// 30, and the limit switch is off.
void adatta_parametri_avvio(RecParametri& p);

}  // namespace tarvo
