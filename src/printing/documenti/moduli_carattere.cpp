/*
 * Keeps the named character-grid layouts in the global archive and helps the designer put them
 * together. A typed name goes through nome_modulo first, and the archive is open only while one
 * list, read, save or deletion runs, held by a local object that closes it on every way out. Saves
 * and deletions run inside a registration and succeed only when its commit does. The code lists
 * and the insertion of a code share one fixed column format, so the two have to change together.
 */
#include "printing/documenti/moduli_carattere.h"

#include <algorithm>

#include "core/record/percorso.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ricerca.h"
#include "printing/documenti/codici_campo.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace tarvo::documenti {
namespace {

constexpr int16_t ARCHIVIO_MODULI_CARATTERE = 23;
constexpr int16_t POS_MC_APRI = 29, POS_MC_CREA = 30, POS_MC_CHIUDI = 31;
constexpr int16_t POS_MC_SCRIVI = 1480, POS_MC_CANCELLA = 1481, POS_MC_ELENCO = 1483,
                  POS_MC_LETTURA = 1484;
constexpr int COLONNA_CODICE_VOCE = 46;  // the code starts in column 47

// "modulo" open on han_modulo for one operation, closed at the end of the
// scope. An archive that is missing is created empty first, so the first
// save of an installation without it has somewhere to go.
class ArchivioModuliCarattere {
 public:
  // A SISTEMA status is taken as a missing archive: it is created with the key length, record size
  // and field list of RecModulo, then opened a second time. Callers have to test aperto() before
  // using han_modulo; a failure is reported here, so they return without a message of their own.
  ArchivioModuliCarattere() {
    const QString base = nome_archivio(QStringLiteral("modulo"), vmx::Ambito::Comune);
    stato_archivio = vmx::VmxOpen(base, 0, 3, han_modulo, chiave_archivi());
    if (stato_archivio == vmx::SISTEMA) {
      const FormatoArchivio& f = RecModulo{}.formato();
      stato_archivio = vmx::VmxCreate(base, f.lunghezza_chiave, f.dimensione, 0, 0, f.elenco_campi);
      // ESISTE means the archive is there after all, so it is not reported and the second open is
      // tried. After any other failure the constructor leaves with aperto_ still false.
      if (stato_archivio != vmx::ESISTE) segnala_errore_archivio(OP_CREAZIONE, ARCHIVIO_MODULI_CARATTERE, POS_MC_CREA);
      if (stato_archivio == vmx::OK || stato_archivio == vmx::ESISTE)
        stato_archivio = vmx::VmxOpen(base, 0, 3, han_modulo, chiave_archivi());
      else
        return;
    }
    segnala_errore_archivio(OP_APERTURA, ARCHIVIO_MODULI_CARATTERE, POS_MC_APRI);
    aperto_ = stato_archivio == vmx::OK;
  }
  ~ArchivioModuliCarattere() {
    if (aperto_) chiudi_archivio(ARCHIVIO_MODULI_CARATTERE, han_modulo, POS_MC_CHIUDI);
  }
  ArchivioModuliCarattere(const ArchivioModuliCarattere&) = delete;
  ArchivioModuliCarattere& operator=(const ArchivioModuliCarattere&) = delete;
  bool aperto() const { return aperto_; }

 private:
  bool aperto_ = false;
};

bool modulo_carattere_scritto(vmx::Status s, int16_t operazione, int16_t posizione) {
  return esito_archivio(s, operazione, ARCHIVIO_MODULI_CARATTERE, posizione);
}

// The label is padded and also cut to 46 characters, because inserisci_codice finds the code and
// the width by position alone. A width of 5 is written as 05 to keep both digits in place.
QString voce_codice_modulo(const CodiceCampo& c) {
  return c.etichetta.leftJustified(COLONNA_CODICE_VOCE, QLatin1Char(' '), true) + c.testo_codice() +
         QStringLiteral(" (%1)").arg(c.larghezza, 2, 10, QLatin1Char('0'));
}

bool conteggio_modulo_valido(int valore, int massimo) { return valore >= 1 && valore <= massimo; }

}  // namespace

QStringList voci_codici() {
  QStringList voci;
  for (const CodiceCampo& c : catalogo_codici())
    if (!c.etichetta.isEmpty() && c.codice != 164 && c.codice != 165) voci << voce_codice_modulo(c);
  return voci;
}

QStringList voci_codici_per_descrizione() {
  QStringList voci = voci_codici();
  // The label leads each entry and decides first; equal labels are ordered by the code behind
  // them, since the comparison runs over the whole entry.
  std::stable_sort(voci.begin(), voci.end(),
                   [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return voci;
}

// Positions in mid() count from 0: the code is taken from index 46, the width digits from index
// 53. For "[001] (40)" the row grows by the code and 35 blanks, 40 characters in all. A width
// under 5 adds no blanks, but the code still takes its five characters.
QString inserisci_codice(const QString& riga, const QString& voce, int limite) {
  const QString codice = voce.mid(COLONNA_CODICE_VOCE, 5);
  bool numero = false;
  const int larghezza = voce.mid(53, 2).toInt(&numero);
  if (!numero || codice.size() != 5 || !codice.startsWith(QLatin1Char('[')) || !codice.endsWith(QLatin1Char(']')))
    return riga;
  QString nuova = riga + codice + QString(std::max(0, larghezza - 5), QLatin1Char(' '));
  // The cut is made on the whole row, so a code that reaches past the limit loses its blanks first
  // and then its own end.
  if (limite > 0) nuova.truncate(limite);
  return nuova;
}

// Only converts: the ranges of the counts are checked in registra_modulo, before anything is
// written.
RecModulo componi_modulo(const GrigliaModulo& g) {
  RecModulo m;
  m.colonne = int16_t(g.colonne);
  m.righe_testa = int16_t(g.righe_testa);
  m.righe_centrali = int16_t(g.righe_centrali);
  m.righe_coda = int16_t(g.righe_coda);
  m.riga_centrale = g.riga_centrale.isEmpty() ? QStringLiteral("  ") : g.riga_centrale;
  for (int r = 1; r <= RIGHE_MODULO; ++r) {
    const QString& t = g.testa[size_t(r)];
    const QString& c = g.coda[size_t(r)];
    m.testo_testa[size_t(r)] = t.isEmpty() ? QStringLiteral(" ") : t;
    m.testo_coda[size_t(r)] = c.isEmpty() ? QStringLiteral(" ") : c;
  }
  return m;
}

// Read, save and deletion all use this, so the same typed text leads each of them to the same key.
QString nome_modulo(const QString& digitato) { return digitato.trimmed().left(LUNGHEZZA_NOME_MODULO); }

std::optional<QStringList> elenca_moduli() {
  ArchivioModuliCarattere a;
  if (!a.aperto()) return std::nullopt;  // told by the open
  QStringList nomi;
  RecModulo m;
  QString chiave;
  // The names are the record keys, which percorri hands over in chiave; the record read into m is
  // not used.
  const vmx::Status st = percorri(han_modulo, 0, m, [&] { nomi << chiave; }, &chiave);
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO_MODULI_CARATTERE, POS_MC_ELENCO)) return std::nullopt;
  return nomi;
}

std::optional<RecModulo> leggi_modulo(const QString& nome_digitato) {
  const QString nome = nome_modulo(nome_digitato);
  if (nome.isEmpty()) return std::nullopt;
  ArchivioModuliCarattere a;
  if (!a.aperto()) return std::nullopt;
  RecModulo m;
  const Ricerca r = cerca(han_modulo, 0, nome, m);
  // A failed read and a name that is not stored both give nullopt, so the caller cannot tell them
  // apart by the result.
  if (!r.letta(OP_LETTURA, ARCHIVIO_MODULI_CARATTERE, POS_MC_LETTURA) || r.assente()) return std::nullopt;
  return m;
}

EsitoModulo registra_modulo(const QString& nome_digitato, const RecModulo& m, bool* nuovo) {
  const QString nome = nome_modulo(nome_digitato);
  if (nome.isEmpty()) {
    messaggi().beep();
    return EsitoModulo::NomeMancante;
  }
  if (!conteggio_modulo_valido(m.colonne, MASSIMO_COLONNE_MODULO) || !conteggio_modulo_valido(m.righe_testa, MASSIMO_RIGHE_TESTA) ||
      !conteggio_modulo_valido(m.righe_centrali, MASSIMO_RIGHE_CENTRALI) ||
      !conteggio_modulo_valido(m.righe_coda, MASSIMO_RIGHE_CODA)) {
    messaggi().beep();
    return EsitoModulo::ValoreErrato;
  }
  ArchivioModuliCarattere a;
  if (!a.aperto()) return EsitoModulo::Fallito;
  RecModulo esistente;
  const vmx::Status letto = leggi(han_modulo, 0, vmx::GET_UGUALE, nome, esistente);
  // A layout that could not be read is not a new one: nothing is replaced
  // without the question.
  if (letto != vmx::OK && letto != vmx::NON_TROVATO) {
    segnala_errore_archivio(OP_LETTURA, ARCHIVIO_MODULI_CARATTERE, POS_MC_SCRIVI);
    return EsitoModulo::Fallito;
  }
  if (letto == vmx::OK &&
      mostra_messaggio(QStringLiteral("Il modulo risulta già registrato. Vuoi sovrascrivere?"), 292,
                       QStringLiteral("Tarvo")) != RISPOSTA_SI)
    return EsitoModulo::Rinunciato;
  // Set after the user has agreed but before the write: a refusal leaves it untouched, while a
  // failed write finds it already set.
  if (nuovo) *nuovo = letto != vmx::OK;

  // The unused elements 0 and the reserved field are emptied in a copy, so whatever the caller
  // left in them does not reach the archive.
  RecModulo scritto = m;
  scritto.testo_testa[0].clear();
  scritto.testo_coda[0].clear();
  scritto.riservato.clear();
  // Declared after the archive object and so destroyed before it, while han_modulo is still open.
  // The chain stops at the first failure, so the commit is tried only after a good start and a
  // good write.
  vmx::Registrazione t{han_modulo};
  const bool ok = modulo_carattere_scritto(t.stato(), OP_REGISTRAZIONE, POS_MC_SCRIVI) &&
                  modulo_carattere_scritto(scrivi(han_modulo, nome, scritto, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                                           POS_MC_SCRIVI) &&
                  modulo_carattere_scritto(t.commit(), OP_REGISTRAZIONE, POS_MC_SCRIVI);
  return ok ? EsitoModulo::Registrato : EsitoModulo::Fallito;
}

// The question comes before the archive is opened, so a refusal touches nothing. Success is
// answered with Registrato, the same value as for a save.
EsitoModulo cancella_modulo(const QString& nome_digitato) {
  const QString nome = nome_modulo(nome_digitato);
  if (nome.isEmpty()) return EsitoModulo::NomeMancante;
  if (mostra_messaggio(QStringLiteral("Conferma cancellazione del modulo selezionato"), 292,
                       QStringLiteral("Tarvo")) != RISPOSTA_SI)
    return EsitoModulo::Rinunciato;
  ArchivioModuliCarattere a;
  if (!a.aperto()) return EsitoModulo::Fallito;
  vmx::Registrazione t{han_modulo};
  bool ok = modulo_carattere_scritto(t.stato(), OP_CANCELLAZIONE, POS_MC_CANCELLA);
  if (ok) {
    const vmx::Status s = vmx::VmxDelete(han_modulo, nome);
    // NON_TROVATO is accepted before the status can reach the error report; the registration is
    // then committed with nothing deleted.
    ok = s == vmx::NON_TROVATO || modulo_carattere_scritto(s, OP_CANCELLAZIONE, POS_MC_CANCELLA);
  }
  ok = ok && modulo_carattere_scritto(t.commit(), OP_CANCELLAZIONE, POS_MC_CANCELLA);
  return ok ? EsitoModulo::Registrato : EsitoModulo::Fallito;
}

}  // namespace tarvo::documenti
