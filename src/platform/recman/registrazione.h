// The one way a registration starts. A registration is every write of one
// user operation (an entry, an invoice, a collection, a revision): it runs in
// one transaction over every database it writes, so a crash or a failure
// leaves either all of it or nothing.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/recman/vmx.h"

namespace vmx {

// Begins a registration that will write the archives of `archivi` (open
// handles). Stations wait their turn for the databases those archives live
// in, each in the order of their paths and queued by the system (a station
// that comes later goes later), then the transaction begins with them
// reserved for writing: nothing another station does can make it wait for a
// database again until its commit. Databases only read stay free; a write to
// an archive of a database not named is refused (NON_NOMINATO). Inside an
// outer registration it is a savepoint of the outer one, and may name only
// databases the outer one named (else NON_NOMINATO).
// stato() is the status of the begin (OK; OCCUPATO when the turn did not
// come within vmx::attesa_turno(); HANDLE_ERRATO for a handle not open;
// NON_NOMINATO; a disk status); commit() ends it; destruction without a good
// commit rolls every database back and lets the turns go.
// Record locks that must last beyond the registration (a window's editing
// session, a counter held for a whole registration) are taken before it
// begins; locks taken inside it wait with their usual bound.
class Registrazione {
 public:
  explicit Registrazione(std::initializer_list<Handle> archivi);
  explicit Registrazione(const std::vector<Handle>& archivi);
  ~Registrazione();
  Registrazione(const Registrazione&) = delete;
  Registrazione& operator=(const Registrazione&) = delete;
  Status stato() const;
  [[nodiscard]] Status commit();

 private:
  void inizia(const std::vector<Handle>& archivi);
  Transazione* t_ = nullptr;
};

}  // namespace vmx
