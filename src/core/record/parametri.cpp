#include "core/record/parametri.h"

#include "core/archivi/catalogo.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"

namespace tarvo {

RecParametri param_lettura, param_scrittura;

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

void copia_parametri(const RecParametri& da, RecParametri& a) {
  copia_campi(da, a, 1, 65);
  copia_campi(da, a, 66, 66, 1, 20);
  copia_campi(da, a, 67, 79);
}

}  // namespace

void copia_param_lettura_scrittura() { copia_parametri(param_lettura, param_scrittura); }

int16_t valore_immagine_documenti(bool acquisto, bool vendita, bool conferma) {
  const int16_t tipo = int16_t((acquisto ? 1 : 0) + (vendita ? 2 : 0));
  if (tipo == 0) return 0;
  return int16_t(tipo + (conferma ? 10 : 0));
}

void prepara_parametri_da_salvare(RecParametri& s, const RecParametri& l, const ValoriFinestraParametri& w) {
  // 1. the copy of the live record
  copia_parametri(l, s);
  s.dimentica_lettura();

  // 2. fixed values of the fields the window does not edit
  for (QString& t : s.tipi_pagamento) t.clear();
  s.riservato_6.clear();
  s.riservato_7.clear();
  s.riservato_8.clear();
  s.riservato_9.clear();
  s.riservato_10 = s.riservato_11 = s.riservato_12 = s.riservato_13 = s.riservato_14 = 0;
  s.riservato_16 = s.riservato_17 = s.riservato_18 = s.riservato_19 = 0;
  s.iva_minima_debito = 0;
  s.riservato_23 = 0;
  s.riservato_28 = 0;
  s.avviso_non_esistente = s.avviso_non_disponibile = 0;
  s.apri_scheda_partner = s.apri_variazione_partner = 0;
  s.limita_descrizioni_ricerca = 0;
  s.decimali_prezzo = 2.0;
  s.costo_iva_indetraibile = QStringLiteral("0");
  s.percorso_excel.clear();

  // 3. the edited values, with their substitutions
  int i = 0;
  for (const QString& t : w.tipi_pagamento) {
    if (t.isEmpty()) continue;
    if (i >= int(s.tipi_pagamento.size())) break;
    s.tipi_pagamento[i++] = t;
  }
  s.colore_sfondo = w.colore_sfondo;
  s.carattere_stampa = w.carattere_stampa.isEmpty() ? QStringLiteral("Courier New") : w.carattere_stampa;
  s.blocco_screensaver = w.blocco_screensaver ? 1.0 : 0.0;
  if (w.decimali_prezzo >= 3 && w.decimali_prezzo <= 5) s.decimali_prezzo = w.decimali_prezzo;
  s.beep_riga = w.beep_riga ? 1.0 : 0.0;
  s.iva_minima_debito = w.iva_minima_debito;
  s.mostra_toolbar = w.mostra_toolbar;
  s.mostra_barra_stato = w.mostra_barra_stato;
  s.lettore_barre_senza_invio = w.lettore_barre_senza_invio;
  s.quantita_automatica = w.quantita_automatica;
  s.margine_sinistro = w.margine_sinistro;
  s.margine_alto = w.margine_alto;
  s.orientamento = w.orientamento;
  s.scadenze_nota_credito = w.scadenze_nota_credito;
  s.dimensione_carattere = w.dimensione_carattere == 0 ? int16_t(9) : w.dimensione_carattere;
  s.righe_pagina = w.righe_pagina == 0 ? int16_t(65) : w.righe_pagina;
  s.agenda_avvio = w.agenda_avvio;
  s.aliquota_ritenuta = w.aliquota_ritenuta;
  s.imposta_stampante = w.imposta_stampante;
  s.max_descrizioni_ricerca = w.max_descrizioni_ricerca == 0 ? int16_t(10) : w.max_descrizioni_ricerca;
  s.completamento_descrizioni = w.completamento_descrizioni;
  s.giorni_backup = w.giorni_backup == 0 ? int16_t(1) : w.giorni_backup;
  s.immagine_documenti = valore_immagine_documenti(w.immagine_acquisto, w.immagine_vendita, w.immagine_conferma);
  if (w.formato_immagine != 0) s.formato_immagine = w.formato_immagine;
  s.immagine_sfondo = w.immagine_sfondo ? 1.0 : 0.0;
  s.stile_sfondo = w.stile_sfondo;
  s.usa_excel = w.usa_excel ? 1.0 : 0.0;
  s.zoom_anteprima = w.zoom_anteprima;
  s.percorso_immagini = w.percorso_immagini;
  s.percorso_excel = w.percorso_excel;
  s.tipo_notes = w.tipo_notes;
  s.costo_iva_indetraibile = w.costo_iva_indetraibile ? QStringLiteral("1") : QStringLiteral("0");
  s.file_screensaver = w.file_screensaver;
  s.sottoconto_ricavi = w.sottoconto_ricavi;
  s.sottoconto_ritenuta = w.sottoconto_ritenuta;
  s.finestra_pagamenti_alternativa = w.finestra_pagamenti_alternativa ? QStringLiteral("1") : QStringLiteral("0");
  s.riservato_63 = 1.0;
}

bool cerca_sottoconti_parametri(const RecParametri& p, QString& ricavi, QString& ritenuta) {
  ricavi.clear();
  ritenuta.clear();
  RecPianoConti conto;
  QString codice;
  if (leggi(han_pc, 1, vmx::GET_UGUALE, p.sottoconto_ricavi, conto, &codice) == vmx::OK) ricavi = codice;
  bool ok = !ricavi.isEmpty();
  if (!p.sottoconto_ritenuta.isEmpty()) {
    if (leggi(han_pc, 1, vmx::GET_UGUALE, p.sottoconto_ritenuta, conto, &codice) == vmx::OK) ritenuta = codice;
    ok = ok && !ritenuta.isEmpty();
  }
  return ok;
}

vmx::Status salva_param_scrittura(vmx::Handle handle) {
  const vmx::Status st = scrivi(handle, QStringLiteral("1"), param_scrittura, vmx::PUT_SOSTITUISCI);
  if (st != vmx::OK) return st;
  RecParametri letto;
  const vmx::Status riletto = leggi(handle, 0, vmx::GET_UGUALE, QStringLiteral("1"), letto);
  // The record is stored: when only the read back fails, the live copy takes
  // what was stored rather than going blank (font size 0, no limits...).
  param_lettura = riletto == vmx::OK ? letto : param_scrittura;
  return riletto;
}

void adatta_parametri_avvio(RecParametri& p) {
  if (p.max_descrizioni_ricerca == 0) p.max_descrizioni_ricerca = 30;
  p.limita_descrizioni_ricerca = 0;
}

}  // namespace tarvo
