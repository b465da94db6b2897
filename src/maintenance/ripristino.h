// The restore of a backup zip into the data folder or another folder, and the
// closing and opening again of the standing archives around it.
#pragma once

#include <QString>
#include <functional>

namespace tarvo {

// A restore as the window asks for it.
struct RichiestaRipristino {
  QString zip;              // text1
  bool alternativa = false; // Option2: into `cartella`, no stored folders
  QString cartella;         // Text2
  bool con_dataz = true;    // Check1: the zip's company list replaces the live one
};

enum class EsitoRipristino {
  Rifiutato,  // a field to fill or correct: beep, focus on `campo`
  Fatto,
  NonFatto,   // its reason shown, then "Il ripristino non è stato effettuato"
  Annullato,  // Annulla at a disk of a set
};

struct RisultatoRipristino {
  EsitoRipristino esito = EsitoRipristino::Rifiutato;
  QString campo;
  QString motivo;
  // The replacement could not be ended nor undone in the data folder: its
  // list waits, the standing archives stay closed and the company must be
  // chosen again (the choice ends the list first).
  bool sospeso = false;
};

// The standing archives "dataz", "civa", "ct", "pc", "pr" closed (85-89) and
// opened again (112, 113, 1304, 1305, 1302), each reported.
void chiudi_archivi_fissi();
void riapri_archivi_fissi();

// Makes the restore. The zip (a set over disks is joined, asking "Inserire
// il disco %d. " for each further one) is read and its entries checked; the
// live company list is kept as the archive "tmpdataz" (when that fails
// nothing else happens); the entries under the data folder's own path are
// unpacked into a private folder of the folder restored into (bytes counted against
// the sizes claimed and the free room), each database checked; then, with the
// standing archives closed, each database of the zip takes the place of its
// namesake archive by archive (the others stay; without `con_dataz` the live
// "dataz" stays), and every file goes in place all or nothing. A failure
// leaves every file as it was and shows its reason, then "Il ripristino non
// è stato effettuato"; success shows "Ripristino effettuato" and logs
// "Effettuato ripristino dati (con dataz) " or "(senza dataz) " & the zip.
// A database whose rewrite to the current key order would make records one
// (from the backup or from the live file: taken whole, merged, or built
// over a damaged file) is put in place kept in its earlier order, as the
// start keeps such a file, each record found by its own value, and told
// after "Ripristino effettuato" with the start's notice
// (racconta_chiavi_uguali).
// No room on the disk at any step is told as "Lo spazio libero su disco non
// è sufficiente per il ripristino.". The standing archives are open again, unless the replacement could be
// neither ended nor undone (`sospeso`); every file in place but its list
// not removed, it is reported neither done nor not made (NonFatto, no
// message of its own): the next start completes it. "Directory alternativa"
// that is the data folder under another name is the data folder. Into
// another folder, the lock files the replacement made there go with it, and
// a mark in the data folder names that folder while the restore works
// there.
RisultatoRipristino esegui_ripristino(const RichiestaRipristino& r, const std::function<void(int)>& avanzamento = {});

// The unzip's texts of its message 13, by the second number ("%d" filled
// with the disk); message 11: "Il ripristino è stato annullato".
QString testo_messaggio_unzip(int numero, int secondo, int disco = 0, int dischi = 0);

}  // namespace tarvo
