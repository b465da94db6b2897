#include "params/parametri.h"

#include <cmath>
#include <limits>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "startup/file_testo.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_PARAMETRI = 22;
constexpr int16_t POS_CARICA = 1316;
constexpr int16_t POS_SALVA = 1311;
constexpr int16_t POS_RILEGGI = 1312;
const QString CHIAVE_PARAMETRI = QStringLiteral("1");

// Whole-number fields are rounded from the number shown, halves to the even
// number, within the 16-bit range of the record.
int16_t intero(double v) {
  const double r = std::nearbyint(v);
  if (!(r >= std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::min();
  if (r > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(r);
}


// The numeric value of a text field as the program reads it: its leading
// number, 0 when it holds none.
double valore_testo(const QString& t) {
  const QString s = t.trimmed();
  int fine = 0;
  if (fine < s.size() && (s[fine] == QLatin1Char('-') || s[fine] == QLatin1Char('+'))) ++fine;
  while (fine < s.size() && (s[fine].isDigit() || s[fine] == QLatin1Char('.'))) ++fine;
  bool ok = false;
  const double v = s.left(fine).toDouble(&ok);
  return ok ? v : 0.0;
}

void imposta_immagini(int16_t codice, ValoriParges& v) {
  switch (codice) {
    case 1: v.immagine_acquisto = true; break;
    case 2: v.immagine_vendita = true; break;
    case 3: v.immagine_acquisto = v.immagine_vendita = true; break;
    case 11: v.immagine_acquisto = v.immagine_conferma = true; break;
    case 12: v.immagine_vendita = v.immagine_conferma = true; break;
    case 13: v.immagine_acquisto = v.immagine_vendita = v.immagine_conferma = true; break;
    default: break;
  }
}

// Exact find of an account by name in the chart of accounts (key 1); the
// code found goes into `codice`. Leaves stato_archivio.
vmx::Status trova_conto(const QString& nome, QString& codice, RecPianoConti& conto) {
  QString primaria;
  const vmx::Status s = leggi(han_pc, 1, vmx::GET_UGUALE, nome, conto, &primaria);
  codice = s == vmx::OK ? primaria : QString();
  return s;
}

// The controls' values in the form the record's save rules take them:
// whole numbers rounded, a blank withholding name as no name.
ValoriFinestraParametri valori_finestra(const ValoriParges& v) {
  ValoriFinestraParametri f;
  f.tipi_pagamento = v.tipi_pagamento;
  f.colore_sfondo = v.colore_sfondo;
  f.carattere_stampa = v.carattere;
  f.blocco_screensaver = v.blocco_screensaver;
  f.decimali_prezzo = v.decimali_prezzo;
  f.beep_riga = v.beep_riga;
  f.iva_minima_debito = v.iva_minima_debito;
  f.mostra_toolbar = v.mostra_toolbar;
  f.mostra_barra_stato = v.mostra_barra_stato;
  f.lettore_barre_senza_invio = v.lettore_barre;
  f.quantita_automatica = v.quantita_automatica;
  f.margine_sinistro = intero(v.margine_sinistro);
  f.margine_alto = intero(v.margine_alto);
  f.orientamento = v.orizzontale ? 1 : 0;
  f.scadenze_nota_credito = v.scadenze_nota_credito;
  f.dimensione_carattere = intero(v.dimensione);
  f.righe_pagina = intero(v.righe_pagina);
  f.agenda_avvio = v.agenda_avvio;
  f.aliquota_ritenuta = intero(v.aliquota_ritenuta);
  f.imposta_stampante = v.imposta_stampante;
  f.max_descrizioni_ricerca = intero(v.max_descrizioni);
  f.completamento_descrizioni = v.completamento;
  f.giorni_backup = intero(v.giorni_backup);
  f.immagine_acquisto = v.immagine_acquisto;
  f.immagine_vendita = v.immagine_vendita;
  f.immagine_conferma = v.immagine_conferma;
  f.formato_immagine = static_cast<int16_t>(v.formato_immagine);
  f.immagine_sfondo = v.immagine_sfondo;
  f.stile_sfondo = v.stile_sfondo;
  f.usa_excel = v.usa_excel;
  f.zoom_anteprima = v.zoom;
  f.percorso_immagini = v.percorso_immagini;
  f.percorso_excel = v.percorso_excel;
  f.tipo_notes = v.notecards ? QStringLiteral("2") : QStringLiteral("1");
  f.costo_iva_indetraibile = v.costo_iva_indetraibile;
  f.file_screensaver = v.file_screensaver;
  f.sottoconto_ricavi = v.sottoconto_ricavi;
  if (!v.sottoconto_ritenuta.trimmed().isEmpty()) f.sottoconto_ritenuta = v.sottoconto_ritenuta;
  f.finestra_pagamenti_alternativa = v.pagamenti_alternativa;
  return f;
}

}  // namespace

QStringList voci_zoom() {
  return {"30", "40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "150"};
}

ValoriParges valori_da_parametri(const RecParametri& p) {
  ValoriParges v;
  v.colore_sfondo = p.colore_sfondo;
  if (p.stile_sfondo == 0 || p.stile_sfondo == 1 || p.stile_sfondo == 2 || p.stile_sfondo == 3)
    v.stile_sfondo = static_cast<int>(p.stile_sfondo);
  v.immagine_sfondo = p.immagine_sfondo == 1;
  v.mostra_barra_stato = p.mostra_barra_stato == 1;
  v.agenda_avvio = p.agenda_avvio == 1;
  v.completamento = p.completamento_descrizioni == 1;
  v.mostra_toolbar = p.mostra_toolbar == 1;
  v.blocco_screensaver = p.blocco_screensaver == 1;
  v.file_screensaver = p.file_screensaver;
  v.giorni_backup = p.giorni_backup;
  v.max_descrizioni = p.max_descrizioni_ricerca;
  v.notecards = p.tipo_notes == QLatin1String("2");
  v.pagamenti_alternativa = p.finestra_pagamenti_alternativa == QLatin1String("1");

  v.carattere = p.carattere_stampa;
  v.dimensione = p.dimensione_carattere;
  v.righe_pagina = p.righe_pagina;
  v.margine_sinistro = p.margine_sinistro;
  v.margine_alto = p.margine_alto;
  v.orizzontale = p.orientamento == 1;
  v.zoom = voci_zoom().contains(p.zoom_anteprima) ? p.zoom_anteprima : QString();
  v.imposta_stampante = p.imposta_stampante == 1;

  v.aliquota_ritenuta = p.aliquota_ritenuta;
  v.iva_minima_debito = p.iva_minima_debito;
  v.costo_iva_indetraibile = valore_testo(p.costo_iva_indetraibile) == 1;
  v.scadenze_nota_credito = p.scadenze_nota_credito == 1;
  v.sottoconto_ricavi = p.sottoconto_ricavi;
  v.sottoconto_ritenuta = p.sottoconto_ritenuta;

  v.beep_riga = p.beep_riga == 1;
  v.lettore_barre = p.lettore_barre_senza_invio == 1;
  v.decimali_prezzo = (p.decimali_prezzo == 3 || p.decimali_prezzo == 4 || p.decimali_prezzo == 5)
                          ? static_cast<int>(p.decimali_prezzo)
                          : 2;
  for (const QString& t : p.tipi_pagamento)
    if (!t.isEmpty()) v.tipi_pagamento << t;
  v.quantita_automatica = p.quantita_automatica == 1;

  v.percorso_immagini = p.percorso_immagini;
  if (p.formato_immagine >= 1 && p.formato_immagine <= 3) v.formato_immagine = p.formato_immagine;
  imposta_immagini(p.immagine_documenti, v);

  v.usa_excel = p.usa_excel == 1;
  v.percorso_excel = p.percorso_excel;
  return v;
}

ValoriParges carica_parametri(const QString& cartella_programma) {
  apri_parametri();
  RecParametri letto;
  if (leggi(han_param, 0, vmx::GET_UGUALE, CHIAVE_PARAMETRI, letto) == vmx::OK) param_lettura = letto;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PARAMETRI, POS_CARICA);
  chiudi_parametri();

  if (param_lettura.max_descrizioni_ricerca == 0) param_lettura.max_descrizioni_ricerca = 50;
  ValoriParges v = valori_da_parametri(param_lettura);

  QString codice;
  RecPianoConti conto;
  if (trova_conto(param_lettura.sottoconto_ricavi, codice, conto) != vmx::OK) {
    messaggi().beep();
    mostra_messaggio(QString::fromUtf8("Non risulta registrato il conto al quale imputare i ricavi "
                                       "dall'emissione fatture"),
                     48, QStringLiteral("Errore"));
  }
  if (!param_lettura.sottoconto_ritenuta.isEmpty() &&
      trova_conto(param_lettura.sottoconto_ritenuta, codice, conto) != vmx::OK) {
    messaggi().beep();
    mostra_messaggio(QString::fromUtf8("Non risulta registrato il conto al quale imputare la ritenuta "
                                       "d'acconto dall'emissione fatture"),
                     48, QStringLiteral("Errore"));
  }

  const InstallazioneRr rr = leggi_rr(cartella_programma);
  v.rete = scheda_da_riga_rr(rr.monoutente ? QString() : rr.percorso);
  return v;
}

bool sottoconto_accettabile(const QString& nome) {
  if (nome.isEmpty()) return true;
  QString codice;
  RecPianoConti conto;
  return trova_conto(nome, codice, conto) == vmx::OK && conto.tipo_conto == QLatin1String("s");
}

EsitoParges salva_parametri(ValoriParges& v, const QString& cartella_programma) {
  if (!rete_valida(v.rete)) {
    mostra_messaggio(QString::fromUtf8("Non è stato inserito il percorso di rete"), 48,
                     QStringLiteral("Errore"));
    return EsitoParges::Rifiutato;
  }

  // The edit copy: the live record, the fields the window does not edit
  // reset, the controls' values with their substitutions.
  // The search-description limit is substituted before the sub-accounts are
  // checked, so a refused save already shows it; the backup days and the
  // lone confirmation box only once the checks have passed.
  if (intero(v.max_descrizioni) == 0) v.max_descrizioni = 10;
  RecParametri& w = param_scrittura;
  prepara_parametri_da_salvare(w, param_lettura, valori_finestra(v));

  // The two sub-accounts must name accounts of the chart; their codes take
  // effect only once the record is stored.
  QString codice_ricavi, codice_ritenuta;
  if (!cerca_sottoconti_parametri(w, codice_ricavi, codice_ritenuta)) {
    messaggi().beep();
    if (codice_ricavi.isEmpty())
      mostra_messaggio(QString::fromUtf8("Non risulta registrato il sottoconto al quale imputare i ricavi "
                                         "dall'emissione fatture"),
                       48, QString());
    else
      mostra_messaggio(QString::fromUtf8("Non risulta registrato il sottoconto al quale imputare la "
                                         "ritenuta d'acconto dall'emissione fatture"),
                       48, QString());
    return EsitoParges::Rifiutato;
  }
  if (intero(v.giorni_backup) == 0) v.giorni_backup = 1;
  if (!v.immagine_acquisto && !v.immagine_vendita) v.immagine_conferma = false;

  // Store and read back. A failed store is reported and nothing of the new
  // settings takes effect: the live copy, the sub-account codes, the print
  // settings and "rr" all stay as they were.
  apri_parametri();
  const vmx::Status scritto = scrivi(han_param, CHIAVE_PARAMETRI, w, vmx::PUT_SOSTITUISCI);
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_PARAMETRI, POS_SALVA);
  if (scritto != vmx::OK) {
    chiudi_parametri();
    return EsitoParges::Fallito;
  }
  RecParametri letto;
  const vmx::Status riletto = leggi(han_param, 0, vmx::GET_UGUALE, CHIAVE_PARAMETRI, letto);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PARAMETRI, POS_RILEGGI);
  chiudi_parametri();
  param_lettura = riletto == vmx::OK ? letto : w;

  conto_ricavi = codice_ricavi;
  conto_ritenuta = codice_ritenuta;
  applica_stampa_da_parametri();
  scrivi_rr(cartella_programma, riga_rr_da_scheda(v.rete));
  return EsitoParges::Salvato;
}

void applica_stampa_da_parametri() {
  stampa_carattere = param_lettura.carattere_stampa;
  stampa_dimensione = param_lettura.dimensione_carattere;
  stampa_righe_pagina = param_lettura.righe_pagina;
  stampa_margine_sinistro = param_lettura.margine_sinistro;
  stampa_margine_alto = param_lettura.margine_alto;
}

}  // namespace tarvo
