/*
 * Keeps one note per user and day in the archive "gg", finds text in the notes and prints a day.
 * Reading, storing and searching go through the shared handle `han_gg`, so apri_agenda comes first
 * and chiudi_agenda last. chiave_giorno ties the parts together: leggi_nota and registra_nota use
 * its exact key, while cerca walks the keys in order from it and takes them apart again.
 */
#include "office/agenda.h"

#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/agenda.h"
#include "core/record/parametri.h"
#include "parties/note_rtf.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"

namespace tarvo::agenda {

namespace {

const QDate ORIGINE_SERIALI(1899, 12, 30);
constexpr int16_t ARCHIVIO_AGENDA = 21;

QString nome_agenda() { return dir_dati + QStringLiteral("gg"); }

}  // namespace

int seriale_giorno(const QDate& giorno) { return static_cast<int>(ORIGINE_SERIALI.daysTo(giorno)); }

QDate data_da_seriale(int seriale) { return ORIGINE_SERIALI.addDays(seriale); }

// The zeros make text order follow day order, which cerca relies on: "00034700" sorts before
// "00034701". The first eight characters are the day, the rest the user.
QString chiave_giorno(int seriale) {
  return QStringLiteral("%1").arg(seriale, 8, 10, QLatin1Char('0')) + nome_utente;
}

bool crea_archivio_agenda() {
  const vmx::Status st = vmx::VmxCreate(nome_agenda(), 30, 0, 0, 0, QStringLiteral("$,$"));
  if (st == vmx::ESISTE) return true;
  return esito_archivio(st, 1, ARCHIVIO_AGENDA, 1290);
}

void apri_agenda() { apri_archivio(ARCHIVIO_AGENDA, nome_agenda(), han_gg, 1291); }

void chiudi_agenda() { chiudi_archivio(ARCHIVIO_AGENDA, han_gg, 1293); }

Ricerca leggi_nota(int seriale, RecAgenda& r) {
  // An agenda that would not open was told there: no note is read, nor told
  // again at each day.
  if (han_gg == 0) {
    r = RecAgenda{};
    return Ricerca(vmx::HANDLE_ERRATO);
  }
  const Ricerca letta = tarvo::cerca(han_gg, 0, chiave_giorno(seriale), r);
  (void)letta.letta(OP_LETTURA, ARCHIVIO_AGENDA, 1295);  // a failure is told here; the caller asks fallita()
  return letta;
}

bool registra_nota(int seriale, const QString& testo, const QString& rtf) {
  if (testo.isEmpty()) {
    RecAgenda esistente;
    const Ricerca letta = leggi_nota(seriale, esistente);
    // A note that could not be read is not written over, not even empty.
    if (letta.fallita()) return false;
    // Nothing to clear: no record, or one already empty.
    if (letta.assente() || (esistente.testo.isEmpty() && esistente.testo_rtf.isEmpty())) return true;
  }
  RecAgenda r;
  r.testo = testo;
  // RTF has markup even with no text; dropping it lets the test above see the record as empty next
  // time.
  r.testo_rtf = testo.isEmpty() ? QString() : rtf;
  return esito_archivio(scrivi(han_gg, chiave_giorno(seriale), r, vmx::PUT_SOSTITUISCI), 4, ARCHIVIO_AGENDA, 1289);
}

EsitoRicerca cerca(int giorno, const QString& testo, bool avanti) {
  EsitoRicerca e;
  indice1 = 0;
  indice2 = 0;
  if (testo.isEmpty()) return e;
  RecAgenda r;
  bool sul_giorno = false;
  vmx::Status st = posiziona(han_gg, 0, chiave_giorno(giorno), r, sul_giorno);
  stato_archivio = 0;
  QString chiave;
  if (st == vmx::OK)
    st = percorri_da(
        han_gg, 0, avanti ? vmx::GET_SUCCESSIVO : vmx::GET_PRECEDENTE, r,
        [&] {
          // True goes on to the next record, false stops at the hit. Key "00045000U1" splits into
          // day 45000 and user "U1"; records of other users are passed over.
          if (chiave.mid(8) != nome_utente) return true;
          bool numero = false;
          const int seriale = chiave.left(8).toInt(&numero);
          if (!numero || seriale < PRIMO_GIORNO || seriale > ULTIMO_GIORNO) return true;
          const qsizetype p = r.testo.indexOf(testo, 0, Qt::CaseInsensitive);
          if (p < 0) return true;
          e.trovato = true;
          e.seriale = seriale;
          e.rtf = r.testo_rtf;
          // An offset in the plain text, not in the RTF; the window uses it as a cursor position.
          e.inizio = static_cast<int>(p);
          indice1 = 1;
          return false;
        },
        &chiave);
  // A search cut short finds nothing: its failure is told.
  if (!esito_archivio(st, 5, ARCHIVIO_AGENDA, 1294)) return EsitoRicerca{};
  return e;
}

bool stampa_giorno(stampa::Superficie& s, const QDate& giorno, const QString& rtf) {
  stampa::avvia_report(s, false, param_lettura.orientamento);
  s.grassetto(true);
  s.stampa_riga(QString());
  s.stampa_riga(QStringLiteral("Data: ") + giorno.toString(QStringLiteral("dd/MM/yyyy")));
  s.stampa_riga(QString());
  s.grassetto(false);
  stampa_note(rtf, s);
  // Closed before errore_stampa() is asked, so a failure on closing counts too.
  stampa::chiudi_report(s);
  return !s.errore_stampa();
}

}  // namespace tarvo::agenda
