// Inside the record manager: the stations at work in a data folder.
//
// Stations are kept apart only by the locks of the folder's files; a share
// that does not carry the locks of one station to another (NFS mounted
// without locking, SMB with byte-range locks turned off, two network mounts
// of one folder that each keep their own locks, a folder reached by two
// paths of a driver that keeps its locks per path) would let two of them
// write one database at once. So while a station has a connection in the
// folder it is known there by an entry of its own, ".postazione-<n>", that
// names its machine, its process and when it started and was last
// refreshed, and it holds a lock on the entry for as long as it works. A
// station that can take the lock of another's entry either sees a station
// that ended without closing (a crash, a power cut) or one whose locks do
// not reach it:
//   - an entry seen locked before (so its station was seen at work, locks
//     reaching), one whose text is not whole (its station was cut before the
//     text was durable), or one of this machine with no such process any
//     more (or only its remains, not yet reaped), belongs to a station that
//     ended: it is removed;
//   - any other cannot be told ended (of another machine, or of this one
//     whose process lives): the folder is refused, BLOCCHI_NON_CONDIVISI when
//     of this machine, POSTAZIONE_INCERTA when of another. Once its entry was
//     not written for POSTAZIONE_SCADUTA, as the folder's own clock tells (the
//     file times the share gives, never a station's clock), the start may ask
//     the user whether that station is off (imposta_domanda_postazione): only
//     a yes removes its entry.
#pragma once

#include <QString>
#include <functional>

#include "platform/recman/vmx.h"

namespace vmx {

// Seconds after which an entry not written again is of a station that gives
// no sign of life (the start may then ask about it); a working station
// writes its own about every minute.
constexpr int POSTAZIONE_SCADUTA = 300;
constexpr int POSTAZIONE_RINNOVO = 60;

// With the folder's presence held, when a connection opens in `cartella`:
// looks at the entries of the other stations (removing those of stations
// that ended), makes this station's own and looks again. OK, or the status
// that refuses the folder (nothing of this station's is left in it then).
// A folder this station may not write (read only) needs no entry: OK with
// none; one whose right to write cannot be checked is refused (SISTEMA).
[[nodiscard]] Status entra_in_cartella(const QString& cartella);

// When the connection closes, or when the program ends at once with its
// connection open: this station's entry goes (before its lock).
void esci_dalla_cartella();

// At the end of the record manager's work (chiudi_tutto): a station that
// stopped writing may begin again with its next connection.
void azzera_postazione();

// Before every turn to write: refreshes this station's entry when it is
// about a minute old, and looks at the other stations' entries when the
// folder changed or a few seconds went by. A station whose own entry was
// removed by another (which took it for a station that ended), or that
// finds a station at work whose locks do not reach it, stops writing for as
// long as the process lives: BLOCCHI_NON_CONDIVISI from then on. A check of
// its own entry that cannot tell whether it is there refuses that write
// only (SISTEMA): the next one looks again.
[[nodiscard]] Status postazione_in_regola();

// Between writes, while reading (cheap): refreshes this station's entry when
// it is about a minute old, nothing else.
void rinnova_postazione();

// For an operation on the folder's whole files (a restore, a duplication):
// OK when no station at work there is out of reach of this one's locks
// (entries of stations that ended removed on the way). An entry that is
// there but cannot be opened or read, or whose age cannot be read, is not
// taken for a station that ended nor for one silent past the wait: SISTEMA.
// So is a folder that cannot be listed.
[[nodiscard]] Status controlla_postazioni(const QString& cartella);

// Whether an entry of a station other than this process's is left in
// `cartella` once those of stations that ended are removed; true too when
// the folder could not be looked at.
[[nodiscard]] bool altre_postazioni(const QString& cartella);

// The station behind the last refusal, as the user knows it ("PC-UFFICIO,
// processo 4012, al lavoro dal 16/12/2026 08:12, ultimo segno di vita 7
// minuti fa"); empty when none.
QString postazione_in_conflitto();

// What to ask the user about a station that cannot be told ended and gave no
// sign of life for POSTAZIONE_SCADUTA (or whose age the folder cannot tell):
// called with the station as postazione_in_conflitto names it, true when the
// user says that station is off (its entry is then removed). Each entry is
// asked about at most once until azzera_postazione; without a question
// installed (empty, the default) such a station refuses the folder. The
// start installs one for its look at the folder, and takes it away after.
using DomandaPostazione = std::function<bool(const QString& postazione)>;
void imposta_domanda_postazione(DomandaPostazione domanda);

// Test hook: the next look at the other stations' entries is made at the
// next turn to write, whatever the time since the last one.
void guarda_postazioni_subito();

// Test hook: this process's entries name the machine `macchina` (empty: this
// one) and carry times `scarto_s` seconds off the system's, as a station of
// another PC with its clock off writes them.
void postazione_simulata(const QString& macchina, qint64 scarto_s);

// Test hook: the identity of this machine's boot, which tells a process from
// one of an earlier boot given the same number and start, cannot be read
// (true) or reads as the system has it (false).
void avvio_sistema_illeggibile(bool si);

}  // namespace vmx
