#include "params/parametri.h"

#include <cmath>
#include <limits>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "platform/recman/registrazione.h"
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

void parametri_da_valori(const ValoriParges& v) { parametri_da_valori(v, param_lettura); }

void parametri_da_valori(const ValoriParges& v, const RecParametri& base) {
  RecParametri& s = param_scrittura;
  // 1. the copy of the record the values go over
  copia_in_param_scrittura(base);
  s.dimentica_lettura();
  if (v.riservato_64_spento) s.riservato_64 = 0;

  // 2. fixed values of the fields the window does not edit
  for (QString& t : s.tipi_pagamento) t.clear();
  s.riservato_6.clear();
  s.riservato_7.clear();
  s.riservato_8.clear();
  s.riservato_9.clear();
  s.riservato_10 = s.riservato_11 = s.riservato_12 = s.riservato_13 = s.riservato_14 = 0;
  s.riservato_16 = s.riservato_17 = s.riservato_18 = s.riservato_19 = 0;
  s.riservato_23 = 0;
  s.riservato_28 = 0;
  s.avviso_non_esistente = s.avviso_non_disponibile = 0;
  s.apri_scheda_partner = s.apri_variazione_partner = 0;
  s.limita_descrizioni_ricerca = 0;
  s.riservato_63 = 1.0;

  // 3. the edited values, whole numbers rounded, with their substitutions
  int i = 0;
  for (const QString& t : v.tipi_pagamento) {
    if (t.isEmpty()) continue;
    if (i >= int(s.tipi_pagamento.size())) break;
    s.tipi_pagamento[i++] = t;
  }
  s.colore_sfondo = v.colore_sfondo;
  s.stile_sfondo = v.stile_sfondo;
  s.immagine_sfondo = v.immagine_sfondo ? 1.0 : 0.0;
  s.mostra_barra_stato = v.mostra_barra_stato;
  s.agenda_avvio = v.agenda_avvio;
  s.completamento_descrizioni = v.completamento;
  s.mostra_toolbar = v.mostra_toolbar;
  s.blocco_screensaver = v.blocco_screensaver ? 1.0 : 0.0;
  s.file_screensaver = v.file_screensaver;
  s.giorni_backup = intero(v.giorni_backup) == 0 ? int16_t(1) : intero(v.giorni_backup);
  s.max_descrizioni_ricerca = intero(v.max_descrizioni) == 0 ? int16_t(10) : intero(v.max_descrizioni);
  s.tipo_notes = v.notecards ? QStringLiteral("2") : QStringLiteral("1");
  s.finestra_pagamenti_alternativa = v.pagamenti_alternativa ? QStringLiteral("1") : QStringLiteral("0");

  s.carattere_stampa = v.carattere.isEmpty() ? QStringLiteral("Courier New") : v.carattere;
  s.dimensione_carattere = intero(v.dimensione) == 0 ? int16_t(9) : intero(v.dimensione);
  s.righe_pagina = intero(v.righe_pagina) == 0 ? int16_t(65) : intero(v.righe_pagina);
  s.margine_sinistro = intero(v.margine_sinistro);
  s.margine_alto = intero(v.margine_alto);
  s.orientamento = v.orizzontale ? 1 : 0;
  s.zoom_anteprima = v.zoom;
  s.imposta_stampante = v.imposta_stampante;

  s.aliquota_ritenuta = intero(v.aliquota_ritenuta);
  s.iva_minima_debito = v.iva_minima_debito;
  s.costo_iva_indetraibile = v.costo_iva_indetraibile ? QStringLiteral("1") : QStringLiteral("0");
  s.scadenze_nota_credito = v.scadenze_nota_credito;
  s.sottoconto_ricavi = v.sottoconto_ricavi;
  // A blank withholding name is no name.
  s.sottoconto_ritenuta = v.sottoconto_ritenuta.trimmed().isEmpty() ? QString() : v.sottoconto_ritenuta;

  s.beep_riga = v.beep_riga ? 1.0 : 0.0;
  s.lettore_barre_senza_invio = v.lettore_barre;
  s.decimali_prezzo = (v.decimali_prezzo >= 3 && v.decimali_prezzo <= 5) ? double(v.decimali_prezzo) : 2.0;
  s.quantita_automatica = v.quantita_automatica;

  s.percorso_immagini = v.percorso_immagini;
  s.immagine_documenti = valore_immagine_documenti(v.immagine_acquisto, v.immagine_vendita, v.immagine_conferma);
  if (v.formato_immagine != 0) s.formato_immagine = int16_t(v.formato_immagine);

  s.usa_excel = v.usa_excel ? 1.0 : 0.0;
  s.percorso_excel = v.percorso_excel;
}

ValoriParges carica_parametri(const QString& cartella_programma) {
  apri_parametri();
  RecParametri letto;
  const vmx::Status stato = leggi(han_param, 0, vmx::GET_UGUALE, CHIAVE_PARAMETRI, letto);
  if (stato == vmx::OK) param_lettura = letto;
  // A read that fails leaves the live copy as it was, told just below; the
  // values shown from it are marked, and never stored as they are.
  const bool intero_letto = stato == vmx::OK || stato == vmx::NON_TROVATO;
  if (intero_letto) {
    parametri_letti = true;
    parametri_illeggibili = false;
  }
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PARAMETRI, POS_CARICA);
  chiudi_parametri();

  if (param_lettura.max_descrizioni_ricerca == 0) param_lettura.max_descrizioni_ricerca = 50;
  ValoriParges v = valori_da_parametri(param_lettura);
  v.record_letto = intero_letto;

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
  v.rete_letta = rr.letto;
  if (!rr.letto) {
    messaggi().beep();
    mostra_messaggio(testo_rr_illeggibile(cartella_programma, rr.errore) +
                         QString::fromUtf8(" La scheda Rete non ne mostra il contenuto e il file non sarà modificato."),
                     48, QStringLiteral("Errore"));
  }
  return v;
}

bool sottoconto_accettabile(const QString& nome) {
  if (nome.isEmpty()) return true;
  QString codice;
  RecPianoConti conto;
  return trova_conto(nome, codice, conto) == vmx::OK && conto.tipo_conto == QLatin1String("s");
}

EsitoParges salva_parametri(ValoriParges& v, const QString& cartella_programma) {
  // Values not taken from a whole read of the stored record (neither
  // start-up nor the window could read it, or the window shows a copy kept
  // from before) would be written over what another station stored.
  if (!parametri_letti || !v.record_letto) {
    mostra_messaggio(QString::fromUtf8("I parametri non sono stati letti dall'archivio e non possono essere "
                                       "registrati. Chiudere la finestra e riaprirla."),
                     48, QStringLiteral("Errore"));
    return EsitoParges::Fallito;
  }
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
  parametri_da_valori(v);
  RecParametri& w = param_scrittura;

  // The two sub-accounts must name accounts of the chart; their codes take
  // effect only once the record is stored.
  QString codice_ricavi, codice_ritenuta;
  const Ricerca sottoconti = cerca_sottoconti_parametri(w, codice_ricavi, codice_ritenuta);
  if (sottoconti.fallita()) return EsitoParges::Fallito;  // told under the chart
  if (sottoconti.assente()) {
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

  // Read again, built over what was read and stored, in one registration:
  // a field the window does not show keeps what another station stored
  // since the window opened. A read or a store that fails is reported and
  // nothing of the new settings takes effect: the stored record, the live
  // copy, the sub-account codes, the print settings and "rr" all stay as
  // they were.
  apri_parametri();
  {
    vmx::Registrazione reg{han_param};
    if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCHIVIO_PARAMETRI, POS_SALVA)) {
      chiudi_parametri();
      return EsitoParges::Fallito;
    }
    RecParametri attuale;
    const Ricerca di_nuovo = cerca(han_param, 0, CHIAVE_PARAMETRI, attuale);
    if (!di_nuovo.letta(OP_LETTURA, ARCHIVIO_PARAMETRI, POS_CARICA)) {
      chiudi_parametri();
      return EsitoParges::Fallito;
    }
    if (di_nuovo.trovato()) parametri_da_valori(v, attuale);
    if (!esito_archivio(scrivi(han_param, CHIAVE_PARAMETRI, w, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                        ARCHIVIO_PARAMETRI, POS_SALVA) ||
        !esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCHIVIO_PARAMETRI, POS_SALVA)) {
      chiudi_parametri();
      return EsitoParges::Fallito;
    }
  }
  RecParametri letto;
  // Read back as stored; a read back that fails or finds nothing is told and
  // the live copy takes what was stored.
  const Ricerca riletto = cerca(han_param, 0, CHIAVE_PARAMETRI, letto);
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_PARAMETRI, POS_RILEGGI);
  chiudi_parametri();
  param_lettura = riletto.trovato() ? letto : w;
  parametri_letti = true;
  parametri_illeggibili = false;

  conto_ricavi = codice_ricavi;
  conto_ritenuta = codice_ritenuta;
  applica_stampa_da_parametri();
  // A failure is told there; the parameters themselves are stored. An "rr"
  // the window could not read is not written over with what the tab shows.
  if (v.rete_letta) (void)scrivi_rr(cartella_programma, riga_rr_da_scheda(v.rete));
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
