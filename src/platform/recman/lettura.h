// Bounded read transactions: a report reads its rows in batches, each under
// one shared lock of the databases it reads, so the lock is taken once per
// batch instead of once per read, and a station that registers meanwhile
// waits at most the length of one batch.
#pragma once

namespace vmx {

// Rows and milliseconds of one batch, whichever comes first.
constexpr int RIGHE_LOTTO = 2000;
constexpr int DURATA_LOTTO_MS = 100;

// While an object lives, the reads of this process outside a registration
// run in read transactions of at most `righe` rows (counted by riga()) or
// `ms` milliseconds: the first read opens one, riga() ends it when it is full
// and the next read opens the next. A registration, a write outside one, an
// attach or detach of a database end the batch first (and the next read
// opens another); inside a registration nothing changes. A read that meets
// another station's commit while the batch holds locks gives them up and is
// made again in a new batch, so the two never wait for each other. Nested
// objects share the outermost one's batch and bounds. Leaves no lock held
// after its destruction. Writes nothing.
class LetturaALotti {
 public:
  explicit LetturaALotti(int righe = RIGHE_LOTTO, int ms = DURATA_LOTTO_MS);
  ~LetturaALotti();
  LetturaALotti(const LetturaALotti&) = delete;
  LetturaALotti& operator=(const LetturaALotti&) = delete;
  // One row read: ends the batch when it holds `righe` rows or has lasted
  // `ms` milliseconds.
  void riga();
  // Ends the batch now (before waiting for the user, or at a page's end);
  // the next read opens another.
  void pausa();
};

// Ends the batch open now, if any, as LetturaALotti::pausa does: called
// before the program waits for the user.
void lascia_lotto();

// Whether a read transaction of a batch is open now (tests).
bool lotto_aperto();

}  // namespace vmx
