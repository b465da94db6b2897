/*
 * Decides whether the program may exit and carries out the closing steps. An exit request first
 * settles the windows still open, then the backup reminder, and closes the archives only when
 * neither stops it. The reminder's answer travels back through the global backup_richiesto.
 * Releasing the data folder and ending the process are separate calls that the exit request does
 * not make itself.
 */
#include "startup/uscita.h"

#include <QDate>
#include <QRegularExpression>
#include <cstdlib>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/parametri.h"
#include "core/servizi/contesto.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/pulizia.h"
#include "platform/recman/vmx.h"
#include "startup/file_testo.h"

namespace tarvo {
namespace {

// Initialized only for its side effect: the comma expression registers the reset, then yields
// true.
const bool azzeramento_registrato = (registra_azzeramento([] { backup_richiesto = 0; }), true);

// Text of the right shape can still be no date: "31/02/2024" passes the pattern but gives an
// invalid QDate, so callers test isValid().
QDate data_testo(const QString& testo) {
  static const QRegularExpression forma(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d\\d\\d$"));
  if (!forma.match(testo).hasMatch()) return {};
  return QDate::fromString(testo, QStringLiteral("dd/MM/yyyy"));
}

QDate oggi() {
  const QDate d = data_testo(data_oggi);
  return d.isValid() ? d : orologio().adesso().date();
}

}  // namespace

QString nome_file_backup() { return dir_dati + anno_lavoro + cod_azienda + "BK.DAT"; }
QString nome_file_www() { return dir_dati + "www"; }

void registra_uscita_senza_backup() {
  riga_log = QStringLiteral("Uscita dal programma senza fare backup");
  scrivi_log();
}

void ricorda_backup(const AzioniUscita& azioni) {
  // Cleared first, so a yes from an earlier request cannot block this exit.
  backup_richiesto = 0;
  bool letto = false;
  const QString testo = leggi_primo_campo(nome_file_backup(), &letto);
  const QDate ultimo = letto ? data_testo(testo) : QDate();
  if (ultimo.isValid()) {
    const qint64 giorni = ultimo.daysTo(oggi());
    // With giorni_backup at 7, a backup 6 days old returns silently; at 7 days the question is
    // asked.
    if (giorni < param_lettura.giorni_backup) return;
  }
  if (azioni.prepara_domanda) azioni.prepara_domanda();
  const QString domanda =
      ultimo.isValid()
          ? "L'ultimo backup degli archivi è stato effettuato il " + testo + ". Effettuarlo ora?"
          : QStringLiteral("Il backup degli archivi non è stato mai effettuato. Effettuarlo ora?");
  if (mostra_messaggio(domanda, 36, QStringLiteral("Attenzione")) == RISPOSTA_SI) {
    backup_richiesto = 1;
    if (azioni.mostra_backup) azioni.mostra_backup();
    return;
  }
  if (ultimo.isValid()) registra_uscita_senza_backup();
}

void chiudi_archivi_uscita() {
  chiudi_archivio(3, han_dataz, 85);
  chiudi_archivio(9, han_civa, 86);
  chiudi_archivio(2, han_ct, 87);
  chiudi_archivio(1, han_pc, 88);
  chiudi_archivio(4, han_pr, 89);
  (void)scrivi_riga_o_avvisa(nome_file_www(), dataz_lettura.ragione_sociale);  // told there: only the preselection is lost
}

void libera_cartella_dati() {
  vmx::chiudi_tutto();
  // Another station still connected keeps them: they go after it.
  (void)vmx::rimuovi_file_blocco(dir_dati);
}

bool richiesta_uscita(const AzioniUscita& azioni) {
  const int finestre = azioni.finestre_visibili ? azioni.finestre_visibili() : 1;
  if (finestre > 1) {
    messaggi().beep();
    if (mostra_messaggio(QStringLiteral("Le finestre non risultano tutte chiuse. Terminare Tarvo"), 292,
                         QString()) != RISPOSTA_SI)
      return false;
  }
  ricorda_backup(azioni);
  // A yes to the backup cancels the exit while the archives are still open.
  if (backup_richiesto == 1) return false;
  chiudi_archivi_uscita();
  return true;
}

namespace {
Terminazione terminazione_attiva = nullptr;
}

void imposta_terminazione(Terminazione t) { terminazione_attiva = t; }

void togli_postazione() { vmx::esci_dalla_cartella(); }

void termina_programma() {
  // Must come first: _Exit runs no destructors or atexit handlers that could do it later.
  togli_postazione();
  if (terminazione_attiva) terminazione_attiva();
  std::_Exit(0);
}

}  // namespace tarvo
