/*
 * Both constructors give the handles to one heap-made Transazione that this object owns; stato()
 * and commit() pass straight to it, and the destructor deletes it.
 */
#include "platform/recman/registrazione.h"

namespace vmx {

Registrazione::Registrazione(std::initializer_list<Handle> archivi) {
  inizia(std::vector<Handle>(archivi));
}

Registrazione::Registrazione(const std::vector<Handle>& archivi) { inizia(archivi); }

void Registrazione::inizia(const std::vector<Handle>& archivi) { t_ = new Transazione(archivi); }

Registrazione::~Registrazione() { delete t_; }

Status Registrazione::stato() const { return t_->stato(); }

Status Registrazione::commit() { return t_->commit(); }

}  // namespace vmx
