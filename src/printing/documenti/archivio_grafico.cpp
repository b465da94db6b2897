/*
 * Keeps each graphic layout as one header record under its name plus numbered element and column
 * records in two further files. Every operation opens the three files through TreFile, which
 * creates the missing ones and closes them at the end of the scope. Saving and deleting ask their
 * questions first, then do all their writes inside one registration over the three handles, and a
 * failure at any step skips the commit. Statuses are turned into messages on the way, so callers
 * get only an outcome.
 */
#include "printing/documenti/archivio_grafico.h"

#include "core/record/percorso.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"

namespace tarvo::documenti {
namespace {

// The archive numbers and the positions below go with the error reports, to tell which file and
// which operation failed.
constexpr int16_t ARCHIVIO_M2_TESTATE = 37, ARCHIVIO_M2_ELEMENTI = 38, ARCHIVIO_M2_COLONNE = 39;
constexpr int16_t POS_M2_APRI = 29, POS_M2_CHIUDI = 48, POS_M2_SCRIVI = 8811, POS_M2_CANCELLA = 8812,
                  POS_M2_CREA = 8813, POS_M2_ELENCO = 8814;
constexpr int RISPOSTA_SI = 6;

// Creates a layout file that is missing, empty (the creation reported);
// a file that is there, or that cannot be opened for another reason, is left
// to the open that follows.
void crea_se_manca(int16_t archivio, const QString& base, const Record& campione) {
  vmx::Handle h = 0;
  // The open is only a probe; SISTEMA is the one status that leads to a creation.
  const vmx::Status s = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  if (s == vmx::OK) (void)vmx::VmxClose(h);  // only looked at: it is there
  if (s != vmx::SISTEMA) return;
  const FormatoArchivio& f = campione.formato();
  stato_archivio = vmx::VmxCreate(base, f.lunghezza_chiave, 0, 0, 0, f.elenco_campi);
  // ESISTE means the file appeared between the probe and the creation, which is as good as having
  // created it.
  if (stato_archivio != vmx::ESISTE) segnala_errore_archivio(OP_CREAZIONE, archivio, POS_M2_CREA);
}

// The three files opened together on handles of their own; a file that is
// missing is first created empty.
class TreFile {
 public:
  TreFile() {
    const char* suffissi[] = {"modulo2", "modulo2c", "modulo2r"};
    const int16_t numeri[] = {ARCHIVIO_M2_TESTATE, ARCHIVIO_M2_ELEMENTI, ARCHIVIO_M2_COLONNE};
    // Empty records, used only for the format each file is created with.
    const RecModulo2 testata;
    const RecModulo2Campo elemento;
    const RecModulo2Colonna colonna;
    const Record* campioni[] = {&testata, &elemento, &colonna};
    for (int i = 0; i < 3; ++i) {
      const QString base = nome_archivio(QLatin1String(suffissi[i]), vmx::Ambito::Comune);
      crea_se_manca(numeri[i], base, *campioni[i]);
      apri_archivio(numeri[i], base, h[i], POS_M2_APRI);
      // One failure keeps the flag false, yet the loop goes on with the other files;
      // elenca_moduli2 relies on this, as it needs only the first handle.
      aperti_ = aperti_ && stato_archivio == vmx::OK;
    }
  }
  ~TreFile() {
    const int16_t numeri[] = {ARCHIVIO_M2_TESTATE, ARCHIVIO_M2_ELEMENTI, ARCHIVIO_M2_COLONNE};
    for (int i = 0; i < 3; ++i)
      if (h[i]) chiudi_archivio(numeri[i], h[i], POS_M2_CHIUDI);
  }
  // A copy would close the same handles twice.
  TreFile(const TreFile&) = delete;
  TreFile& operator=(const TreFile&) = delete;
  bool aperti() const { return aperti_; }
  // Headers, elements and columns, in this order; 0 marks a file that is not open.
  int16_t h[3] = {0, 0, 0};

 private:
  bool aperti_ = true;
};

// The number comes before the name: element 7 of "BOLLA" has the key "007BOLLA", and column 7 has
// "07BOLLA".
QString chiave_elemento(int n, const QString& nome) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + nome; }
QString chiave_colonna(int n, const QString& nome) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + nome; }

bool scritto(vmx::Status s, int16_t archivio, int16_t posizione) {
  return esito_archivio(s, OP_REGISTRAZIONE, archivio, posizione);
}

// Deletes a record that may be missing; false only on a real failure.
bool togli(int16_t h, const QString& chiave, int16_t archivio) {
  const vmx::Status s = vmx::VmxDelete(h, chiave);
  if (s == vmx::OK || s == vmx::NON_TROVATO) return true;
  (void)esito_archivio(s, OP_CANCELLAZIONE, archivio, POS_M2_CANCELLA);  // told: the caller gives up
  return false;
}

// Every element and column stored under the name goes.
bool togli_parti(const TreFile& f, const QString& nome) {
  // With the number leading the key, the parts of one layout are not next to each other, so every
  // possible number is tried and a missing one is no error.
  for (int n = 1; n <= MAX_ELEMENTI_GRAFICI; ++n)
    if (!togli(f.h[1], chiave_elemento(n, nome), ARCHIVIO_M2_ELEMENTI)) return false;
  for (int n = 1; n <= MAX_COLONNE_GRAFICHE; ++n)
    if (!togli(f.h[2], chiave_colonna(n, nome), ARCHIVIO_M2_COLONNE)) return false;
  return true;
}

}  // namespace

std::optional<QStringList> elenca_moduli2() {
  TreFile f;
  if (!f.h[0]) return std::nullopt;  // told by the open
  QStringList nomi;
  RecModulo2 t;
  QString chiave;
  // The names come from the record keys, collected one at a time during the walk.
  const vmx::Status st = percorri(f.h[0], 0, t, [&] { nomi << chiave; }, &chiave);
  if (!esito_archivio(st, OP_LETTURA, ARCHIVIO_M2_TESTATE, POS_M2_ELENCO)) return std::nullopt;
  return nomi;
}

EsitoModulo2 registra_modulo2(const QString& nome_digitato, const ModuloGrafico& modulo, bool* nuovo) {
  // Cut first and trimmed after, so leading blanks count towards the limit and a blank left at the
  // cut is removed.
  const QString nome = nome_digitato.left(LUNGHEZZA_NOME_MODULO).trimmed();
  if (nome.isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stato inserito il nome del modulo"), 48, QStringLiteral("Errore"));
    return EsitoModulo2::NomeMancante;
  }
  TreFile f;
  if (!f.aperti()) return EsitoModulo2::Fallito;
  RecModulo2 esistente;
  const vmx::Status letto = leggi(f.h[0], 0, vmx::GET_UGUALE, nome, esistente);
  // Only a layout surely not there is new: a failed read is said, and nothing
  // is written over a layout that may be there.
  if (letto != vmx::OK && letto != vmx::NON_TROVATO) {
    (void)esito_archivio(letto, OP_LETTURA, ARCHIVIO_M2_TESTATE, POS_M2_SCRIVI);  // told: nothing written
    return EsitoModulo2::Fallito;
  }
  if (letto == vmx::OK &&
      mostra_messaggio(QStringLiteral("Il modulo risulta già registrato. Vuoi sovrascrivere?"), 292, QString()) !=
          RISPOSTA_SI)
    return EsitoModulo2::Rinunciato;
  // Set before the writes, so it is filled even when the outcome is then Fallito; the earlier
  // returns leave it untouched.
  if (nuovo) *nuovo = letto == vmx::NON_TROVATO;

  // Declared after `f`, so it is destroyed while the handles are still open.
  vmx::Registrazione t{f.h[0], f.h[1], f.h[2]};
  // The old parts go before the new ones are added, so the additions below meet no key left by a
  // longer earlier layout.
  bool ok = scritto(t.stato(), ARCHIVIO_M2_TESTATE, POS_M2_SCRIVI) &&
            scritto(scrivi(f.h[0], nome, modulo.testata, vmx::PUT_SOSTITUISCI), ARCHIVIO_M2_TESTATE, POS_M2_SCRIVI) &&
            togli_parti(f, nome);
  int k = 0;
  for (const RecModulo2Campo& e : modulo.elementi) {
    if (!ok) break;
    // Skipped slots use up no number: types 1, 0, 2 are stored as elements 1 and 2.
    if (e.tipo != 1 && e.tipo != 2) continue;
    if (++k > MAX_ELEMENTI_GRAFICI) break;
    RecModulo2Campo numerato = e;
    numerato.numero = int16_t(k);
    ok = scritto(scrivi(f.h[1], chiave_elemento(k, nome), numerato, vmx::PUT_AGGIUNGI), ARCHIVIO_M2_ELEMENTI,
                 POS_M2_SCRIVI);
  }
  // A header with 0 columns still stores one, and a count above the maximum stops there.
  const int colonne = std::clamp<int>(modulo.testata.colonne, 1, MAX_COLONNE_GRAFICHE);
  for (int c = 1; ok && c <= colonne; ++c) {
    RecModulo2Colonna col = modulo.colonne[size_t(c)];
    // The column's number is kept in the key alone.
    col.colonna = 0;
    ok = scritto(scrivi(f.h[2], chiave_colonna(c, nome), col, vmx::PUT_AGGIUNGI), ARCHIVIO_M2_COLONNE,
                 POS_M2_SCRIVI);
  }
  ok = ok && scritto(t.commit(), ARCHIVIO_M2_TESTATE, POS_M2_SCRIVI);
  return ok ? EsitoModulo2::Registrato : EsitoModulo2::Fallito;
}

EsitoModulo2 cancella_modulo2(const QString& nome_digitato) {
  const QString nome = nome_digitato.trimmed();
  if (nome.isEmpty()) return EsitoModulo2::NomeMancante;
  // The second question is asked only after a Yes to the first, and no file is opened before both
  // are answered.
  if (mostra_messaggio(QStringLiteral("Conferma cancellazione del modulo selezionato"), 292, QStringLiteral("Tarvo")) !=
          RISPOSTA_SI ||
      mostra_messaggio(QStringLiteral("Riconferma cancellazione"), 292, QStringLiteral("Tarvo")) != RISPOSTA_SI)
    return EsitoModulo2::Rinunciato;
  TreFile f;
  if (!f.aperti()) return EsitoModulo2::Fallito;
  vmx::Registrazione t{f.h[0], f.h[1], f.h[2]};
  // A header not found is no failure, so element and column records left without one are still
  // removed.
  const bool ok = scritto(t.stato(), ARCHIVIO_M2_TESTATE, POS_M2_CANCELLA) &&
                  togli(f.h[0], nome, ARCHIVIO_M2_TESTATE) && togli_parti(f, nome) &&
                  scritto(t.commit(), ARCHIVIO_M2_TESTATE, POS_M2_CANCELLA);
  // Registrato here means that the deletion was committed.
  return ok ? EsitoModulo2::Registrato : EsitoModulo2::Fallito;
}

}  // namespace tarvo::documenti
