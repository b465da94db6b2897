/*
 * Keeps the article records of the warehouse: registration, reading, change and deletion, with the
 * checks on codes, pictures and figures they share. Each operation opens the archive for its own
 * duration unless a caller already holds it open. Writes run inside a registration that is
 * committed last, so a return before that point leaves nothing stored. Change and deletion also
 * lock the article and read it again under the lock, because other stations may post to it
 * meanwhile. Refusals come back as a result code, in which Registrato also serves the inner checks
 * as "passed".
 */
#include "warehouse/articoli.h"

#include "warehouse/accesso.h"

#include <QDir>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/percorso.h"
#include "core/servizi/contatori.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_MAGAZZINO = 14;
constexpr int16_t POS_INSERIMENTO = 1164;
constexpr int16_t POS_CANCELLAZIONE = 1167;
constexpr int16_t POS_RISCRITTURA = 1169;
// Shared by the code checks of registration and change and by the reading of the VAT codes, so a
// report at this position does not tell which of them failed.
constexpr int16_t POS_CONTROLLO_CODICI = 1170;

void avvisa(const QString& testo, const QString& titolo = QStringLiteral("Errore")) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

// Archive 14 open for one operation.
struct Magazzino : ArchivioAperto {
  // The archive is opened only if han_ma is 0, so this can be nested: an inner object leaves the
  // handle open for the outer one.
  Magazzino() : ArchivioAperto(han_ma, apri_magazzino, chiudi_magazzino) {}
};

bool codice_riservato(const QString& codice) {
  const QString c = codice.trimmed();
  return c == QLatin1String("*") || c == QLatin1String("**");
}

EsitoArticolo fallito(vmx::Status st, int16_t operazione, int16_t posizione) {
  (void)esito_archivio(st, operazione, ARCHIVIO_MAGAZZINO, posizione);  // told: the caller answers Fallito
  return EsitoArticolo::Fallito;
}

// Whether an article has `valore` in key `chiave`: OK it has, NON_TROVATO
// none has, any other status a read that failed, which tells nothing.
vmx::Status cerca_articolo(int chiave, const QString& valore) {
  // A local record keeps the search from overwriting ma_lettura, which may hold the article being
  // worked on.
  RecArticolo a;
  return leggi(han_ma, chiave, vmx::GET_UGUALE, valore, a);
}

// Whether an article other than `codice` carries `valore` in key `chiave`
// (`trovato`); a status other than OK is a read that failed, and then
// nothing is known.
vmx::Status altro_articolo_con(int chiave, const QString& valore, const QString& codice, bool& trovato) {
  // Preset so that the early returns, for a failed read or a value nobody carries, leave it false.
  trovato = false;
  RecArticolo a;
  QString primaria;
  bool presente = false;
  vmx::Status st = posiziona(han_ma, chiave, valore, a, presente, &primaria);
  // OK without a record present means that no article carries the value.
  if (st != vmx::OK || !presente) return st;
  const QString cercato = valore_chiave(a, chiave);
  // The first carrier settles the matter if it is another article. On registration `codice` is
  // empty, so any carrier with a code of its own counts as another.
  if (primaria.trimmed() != codice.trimmed()) {
    trovato = true;
    return vmx::OK;
  }
  // The first carrier was the article itself, so the walk goes on through the same key value. If
  // A1 and B2 share a bar code and A1 is being changed, the next record is B2 and the answer is
  // yes; if the next record has a different value, the walk stops with the answer no.
  st = percorri_da(han_ma, chiave, vmx::GET_SUCCESSIVO, a, [&] {
    if (valore_chiave(a, chiave).compare(cercato, Qt::CaseInsensitive) != 0) return false;
    trovato = primaria.trimmed() != codice.trimmed();
    return !trovato;
  }, &primaria);
  return st;
}

// The checks of the codes and of the VAT code shared by registration and
// change; Registrato when they pass. A code whose use cannot be read is
// refused: the failure is told, and nothing says the code is free.
EsitoArticolo controlla_codici(const DatiArticolo& d, const QString& codice, bool variazione) {
  bool trovato = false;
  // An empty code is not checked, so many articles can go without one. The first check that fails
  // returns, and the user gets one message at a time.
  if (!d.codice_barre.isEmpty()) {
    const vmx::Status st = altro_articolo_con(3, d.codice_barre, variazione ? codice : QString(), trovato);
    if (st != vmx::OK) return fallito(st, OP_LETTURA, POS_CONTROLLO_CODICI);
    if (trovato) {
      avvisa(QStringLiteral("Codice a barre già registrato"));
      return EsitoArticolo::BarreEsistente;
    }
  }
  if (!d.codice_fornitore.isEmpty()) {
    const vmx::Status st = altro_articolo_con(2, d.codice_fornitore, variazione ? codice : QString(), trovato);
    if (st != vmx::OK) return fallito(st, OP_LETTURA, POS_CONTROLLO_CODICI);
    if (trovato) {
      avvisa(QStringLiteral("Codice fornitore già registrato"));
      return EsitoArticolo::FornitoreEsistente;
    }
  }
  return EsitoArticolo::Registrato;
}

// The article code `codice` checked as free: Registrato when no article has
// it, Esistente (told) when one has, Fallito (told) when it cannot be read.
EsitoArticolo codice_libero(const QString& codice) {
  const vmx::Status st = cerca_articolo(0, codice);
  if (st == vmx::OK) {
    avvisa(QStringLiteral("Articolo già registrato"));
    return EsitoArticolo::Esistente;
  }
  // Only "not found" proves the code free; after any other failure the article might exist, so the
  // answer is a failure and not a pass.
  if (st != vmx::NON_TROVATO) return fallito(st, OP_LETTURA, POS_CONTROLLO_CODICI);
  return EsitoArticolo::Registrato;
}

// No picture is a valid choice, and it needs its own test because percorso_immagine() gives an
// empty path for an empty name too. Only the form of the name is checked, not whether the file
// exists.
bool immagine_valida(const QString& nome) { return nome.isEmpty() || !percorso_immagine(nome).isEmpty(); }

// The article's own data from the window into `a`.
void copia_dati(const DatiArticolo& d, RecArticolo& a) {
  // Stock quantities and values are not among the fields copied: registration sets them itself,
  // and a change keeps the ones just read from the archive.
  a.codice_fornitore = d.codice_fornitore;
  a.codice_barre = d.codice_barre;
  a.descrizione = d.descrizione;
  a.descrizione_aggiuntiva = d.descrizione_aggiuntiva;
  a.categoria = d.categoria.trimmed();
  a.campo_libero1 = d.campo_libero1.trimmed();
  a.campo_libero2 = d.campo_libero2.trimmed();
  a.unita_misura = d.unita_misura;
  a.codice_iva = d.codice_iva;
  a.immagine = d.immagine;
  a.flag_descr_aggiuntiva = d.descrizione_in_documenti ? 1 : 0;
  // Price list 0 is skipped here and in figure_articolo_valide(). The loop runs to the size of the
  // record's array, so the window's array must be at least as long.
  for (size_t i = 1; i < a.listino.size(); ++i) a.listino[i] = d.listino[i];
}

// The figures of `d` within the archive's ranges (price lists; for a new
// article also the initial stock, its value and the minimum stock).
bool figure_articolo_valide(const DatiArticolo& d, bool nuovo) {
  for (size_t i = 1; i < d.listino.size(); ++i)
    if (!importo_nei_limiti(d.listino[i], LIMITI_PREZZO_LISTINO)) return false;
  // For a change the initial figures are not tested, since salva_articolo() does not store them.
  return !nuovo || (importo_nei_limiti(d.esistenza_iniziale, LIMITI_QUANTITA_ARTICOLO) &&
                    importo_nei_limiti(d.valore_iniziale, LIMITI_QUANTITA_ARTICOLO) &&
                    importo_nei_limiti(d.scorta_minima, LIMITI_QUANTITA_ARTICOLO));
}

EsitoArticolo avviso_immagine() {
  avvisa(QStringLiteral("L'immagine deve essere un file della cartella ImmaginiArticoli"));
  return EsitoArticolo::ImmagineNonValida;
}

}  // namespace

QStringList codici_iva_articolo() {
  QStringList codici;
  // The VAT archive is not opened here: with its handle at 0 the list is simply empty, and no
  // message is shown.
  if (han_civa == 0) return codici;
  RecCodiceIva c;
  // A table that cannot be read whole offers no codes rather than some.
  if (!esito_archivio(percorri(han_civa, 1, c, [&] { codici << c.codice; }), OP_LETTURA, 9, POS_CONTROLLO_CODICI))
    codici.clear();
  return codici;
}

QString cartella_immagini_articoli() { return dir_dati + QStringLiteral("ImmaginiArticoli"); }

QStringList immagini_articoli() {
  const QString cartella = cartella_immagini_articoli();
  switch (controlla_percorso(cartella)) {
    case Presenza::Assente:
    case Presenza::File:
      return {};  // no folder, no pictures
    // A folder that could not be checked is told, unlike one that is absent, so the user does not
    // take a failure for an empty choice.
    case Presenza::Fallito:
      mostra_messaggio(testo_controllo_fallito(cartella), 48, {});
      return {};
    case Presenza::Altro:
      break;
  }
  QStringList nomi;
  // A list that could not be read whole is told, and offers none.
  if (!elenca_cartella(cartella, nomi, {"*.bmp", "*.ico", "*.jpg", "*.gif"}, VociCartella::File))
    mostra_messaggio(testo_elenco_fallito(cartella), 48, {});
  return nomi;
}

QString percorso_immagine(const QString& nome) {
  // Only a plain file name is accepted, since separators, a colon or the dot names could lead out
  // of the picture folder and a null character could cut the path short. "foto.jpg" gives a path
  // in the folder, "altre/foto.jpg" gives an empty one.
  if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..") ||
      nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char(':')) ||
      nome.contains(QChar(0)))
    return {};
  return cartella_immagini_articoli() + QLatin1Char('/') + nome;
}

EsitoArticolo controlla_codice_nuovo(const QString& codice) {
  if (codice_riservato(codice)) {
    avvisa(QStringLiteral("Il codice * o ** non può essere registrato"));
    return EsitoArticolo::CodiceRiservato;
  }
  const QString c = codice.trimmed();
  // Nothing to look up yet: an empty code passes here and is refused by registra_articolo().
  if (c.isEmpty()) return EsitoArticolo::Registrato;
  Magazzino m;
  if (!m.aperto()) return EsitoArticolo::Registrato;  // the open was told; the registration opens again
  return codice_libero(c);
}

EsitoArticolo registra_articolo(const DatiArticolo& d) {
  const QString codice = d.codice.trimmed();
  if (codice.isEmpty()) {
    messaggi().beep();
    return EsitoArticolo::CodiceVuoto;
  }
  // Called for its message; a reserved code returns there before the archive is opened.
  if (codice_riservato(codice)) return controlla_codice_nuovo(codice);
  // Declared before the registration, so it is destroyed after it and the handle is still open
  // when the registration ends.
  Magazzino m;
  if (!m.aperto()) return EsitoArticolo::Fallito;  // the open was reported
  // Begun before the checks, so the searches for codes in use and the write belong to the same
  // registration.
  vmx::Registrazione reg{han_ma};
  if (reg.stato() != vmx::OK) return fallito(reg.stato(), OP_REGISTRAZIONE, POS_INSERIMENTO);
  // The bar code and the supplier's code first, then the VAT code.
  const EsitoArticolo e = controlla_codici(d, codice, false);
  if (e != EsitoArticolo::Registrato) return e;
  if (d.codice_iva.isEmpty()) {
    avvisa(QStringLiteral("Non è stato inserito il codice iva"));
    return EsitoArticolo::IvaMancante;
  }
  if (!immagine_valida(d.immagine)) return avviso_immagine();
  if (!figure_articolo_valide(d, true)) return fallito(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, POS_INSERIMENTO);
  if (const EsitoArticolo libero = codice_libero(codice); libero != EsitoArticolo::Registrato) return libero;

  // The write record is shared and may still hold another article; clearing it starts the fields
  // not set below from empty.
  azzera_ma_scrittura();
  RecArticolo& a = ma_scrittura;
  a.codice = codice;
  copia_dati(d, a);
  a.esistenza_iniziale = d.esistenza_iniziale;
  // A new article has no movements, so stock and availability both start from the initial
  // quantity: 10 gives 10 and 10.
  a.esistenza = d.esistenza_iniziale;
  a.disponibilita = d.esistenza_iniziale;
  a.valore_iniziale = d.valore_iniziale;
  a.scorta_minima = d.scorta_minima;
  if (scrivi(han_ma, codice, a, vmx::PUT_AGGIUNGI) != vmx::OK)
    return fallito(stato_archivio, OP_REGISTRAZIONE, POS_INSERIMENTO);
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallito(st, OP_REGISTRAZIONE, POS_INSERIMENTO);
  // Set before the scope ends because the archive's closing saves this status and puts it back, so
  // the caller finds OK.
  stato_archivio = vmx::OK;
  return EsitoArticolo::Registrato;
}

Ricerca leggi_articolo(const QString& codice) {
  Magazzino m;
  if (!m.aperto()) return Ricerca::senza_archivio(stato_archivio);  // reported
  // The record lands in the shared ma_lettura, which stays filled after the archive is closed and
  // is overwritten by the next change or deletion.
  const Ricerca r = cerca(han_ma, 0, codice, ma_lettura);
  (void)r.letta(OP_LETTURA, ARCHIVIO_MAGAZZINO, 1167);  // a failure told here: the caller asks fallita()
  return r;
}

EsitoArticolo salva_articolo(const DatiArticolo& d) {
  // Kept as given, blanks included, because it is the key for the lock and the read below; only
  // the test for emptiness trims it.
  const QString codice = d.codice;
  if (codice.trimmed().isEmpty()) {
    messaggi().beep();
    return EsitoArticolo::CodiceVuoto;
  }
  Magazzino m;
  if (!m.aperto()) return EsitoArticolo::Fallito;
  {
    const EsitoArticolo e = controlla_codici(d, codice, true);
    if (e != EsitoArticolo::Registrato) return e;
  }
  if (d.codice_iva.isEmpty()) {
    avvisa(QStringLiteral("Non è stato inserita il codice iva"));
    return EsitoArticolo::IvaMancante;
  }
  if (!immagine_valida(d.immagine)) return avviso_immagine();
  if (!figure_articolo_valide(d, false)) return fallito(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, POS_RISCRITTURA);
  vmx::Registrazione reg{han_ma};
  if (reg.stato() != vmx::OK) return fallito(reg.stato(), OP_REGISTRAZIONE, POS_RISCRITTURA);
  // The lock comes before the read, so the figures read cannot be changed by another holder of the
  // lock until the rewrite is committed.
  BloccoArticolo blocco(codice);
  if (!blocco.preso()) return EsitoArticolo::Fallito;
  const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
  if (letto == vmx::NON_TROVATO) {
    avvisa(QStringLiteral("L'articolo %1 non è più registrato: la variazione non è stata registrata").arg(codice));
    return EsitoArticolo::NonTrovato;
  }
  if (letto != vmx::OK) return fallito(letto, OP_LETTURA, POS_RISCRITTURA);
  // The whole record just read is the base and the window's data goes over it. Quantities posted
  // since the window was filled therefore survive the change.
  copia_ma_lettura_scrittura();
  ma_scrittura.codice = codice;
  copia_dati(d, ma_scrittura);
  // Takes the record as read and as changed, so ma_lettura must stay untouched between the read
  // and this call.
  if (riscrivi(han_ma, ma_lettura, ma_scrittura) != vmx::OK)
    return fallito(stato_archivio, OP_REGISTRAZIONE, POS_RISCRITTURA);
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallito(st, OP_REGISTRAZIONE, POS_RISCRITTURA);
  stato_archivio = vmx::OK;
  return EsitoArticolo::Registrato;
}

// Each quantity must be zero by itself, they do not offset one another: 5 loaded and 5 unloaded
// leave a stock of 0, yet the article still counts as having quantities.
bool articolo_senza_quantita(const RecArticolo& a) {
  for (double q : {a.esistenza_iniziale, a.carico, a.scarico, a.reso_clienti, a.reso_fornitori, a.esistenza,
                   a.impegnato, a.ordinato})
    if (q != 0) return false;
  return true;
}

EsitoArticolo elimina_articolo(const QString& codice) {
  if (codice.isEmpty()) return EsitoArticolo::CodiceVuoto;
  Magazzino m;
  if (!m.aperto()) return EsitoArticolo::Fallito;
  // Reads the article and decides whether it may go. It runs twice: first without a lock, to
  // refuse the plain cases early, then under the lock, where the answer is binding.
  auto letto = [&]() -> EsitoArticolo {
    const vmx::Status st = leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
    if (st == vmx::NON_TROVATO) {
      messaggi().beep();
      return EsitoArticolo::NonTrovato;
    }
    if (st != vmx::OK) return fallito(st, OP_LETTURA, POS_CANCELLAZIONE);
    if (!articolo_senza_quantita(ma_lettura)) {
      avvisa(QStringLiteral("L'articolo non può essere annullato"), QStringLiteral("Attenzione"));
      return EsitoArticolo::ConQuantita;
    }
    return EsitoArticolo::Registrato;
  };
  EsitoArticolo e = letto();
  if (e != EsitoArticolo::Registrato) return e;
  {
    vmx::Registrazione reg{han_ma};
    if (reg.stato() != vmx::OK) return fallito(reg.stato(), OP_CANCELLAZIONE, POS_CANCELLAZIONE);
    // Declared after the registration, so on leaving the block the lock is released first, after
    // the commit when all went well.
    BloccoArticolo blocco(codice);
    if (!blocco.preso()) return EsitoArticolo::Fallito;
    e = letto();  // a posting of another station meanwhile
    if (e != EsitoArticolo::Registrato) return e;
    const vmx::Status cancellato = vmx::VmxDelete(han_ma, codice);
    if (cancellato != vmx::OK) return fallito(cancellato, OP_CANCELLAZIONE, POS_CANCELLAZIONE);
    const vmx::Status st = reg.commit();
    if (st != vmx::OK) return fallito(st, OP_CANCELLAZIONE, POS_CANCELLAZIONE);
  }
  stato_archivio = vmx::OK;
  // Logged only after the commit, so a deletion that failed or was refused leaves no entry.
  riga_log = QStringLiteral("Cancellato articolo magazzino ") + codice;
  scrivi_log();
  return EsitoArticolo::Registrato;
}

}  // namespace tarvo
