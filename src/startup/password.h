// Company passwords: the stored form and the checks of the password prompt
// (PASS), the program lock (PASS2) and the password change (PASSW).
//
// A password is never stored in the clear: the company record keeps a salted
// PBKDF2-SHA256 digest, "pbkdf2$<iterations>$<salt>$<digest>" (base64), and
// typed text is checked against it in constant time. Empty = no password.
#pragma once

#include <QString>

namespace tarvo {

constexpr int PASSWORD_MAX_CARATTERI = 15;
constexpr int PASSWORD_TENTATIVI = 5;  // wrong entries allowed; the next one ends the program

// Stored form of a password: blanks around it removed, cut to 15 characters;
// a password that is empty after trimming gives the empty text (no password).
QString cifra_password(const QString& password);

// True when `digitata`, trimmed and cut to 15 characters, is the password
// whose stored form is `memorizzata` (exact, letter case counts). An empty
// stored form matches only an empty text. A stored form that does not parse
// matches nothing.
bool verifica_password(const QString& memorizzata, const QString& digitata);

// What an "OK" of the password prompt or of the program lock leads to.
enum class EsitoPassword {
  Accettata,   // close the window, the program goes on
  Sbagliata,   // beep, empty the field, focus back
  Rifiutata,   // (lock only) text typed but the company has no password: beep, count unchanged
  Termina,     // the sixth wrong entry: the program ends at once
};

// The wrong-entry count of one showing of PASS or PASS2, from load to unload.
class ControlloPassword {
 public:
  explicit ControlloPassword(QString memorizzata) : memorizzata_(std::move(memorizzata)) {}
  // PASS "OK": right password accepted; a wrong one counts, the sixth ends.
  [[nodiscard]] EsitoPassword conferma_accesso(const QString& digitata);
  // PASS2 "OK": as the prompt, except that with no stored password an empty
  // field is accepted and a typed text is refused without counting.
  [[nodiscard]] EsitoPassword conferma_blocco(const QString& digitata);
  int errori() const { return errori_; }
 private:
  QString memorizzata_;
  int errori_ = 0;
};

// The change of password (PASSW), without the window.
struct CambioPassword {
  // "Password attuale" losing focus: true when the new-password fields are to
  // be unlocked (no stored password, or the right current one). An empty
  // typed text with a stored password leaves things as they are (false,
  // `sbagliata` false); a wrong one sets `sbagliata`.
  [[nodiscard]] static bool sblocca(const QString& memorizzata, const QString& attuale, bool* sbagliata);
  // "OK": false when the confirmation differs from the new password (exact);
  // otherwise `nuova_memorizzata` is the stored form of the new one (empty
  // when both are blank: the password is removed).
  [[nodiscard]] static bool nuova(const QString& nuova, const QString& conferma, QString* nuova_memorizzata);
};

// The stored form of the current company's password, read afresh from the
// company list (the change unlocks on it): false, `memorizzata` untouched,
// when the company could not be read whole; told (a read of archive 3 that
// failed, a company not there or without its name).
[[nodiscard]] bool password_azienda_in_uso(QString& memorizzata);

// Stores a stored form as the current company's password: in one
// registration the company record `cod_azienda` is read afresh and rewritten
// with fields 1 to 6 as read and the new field 7 (a failure reported as a
// read or a write of archive 3). A record that could not be read whole, or
// has no name, is never written: told, false. dataz_lettura takes the record
// written once it is stored, and is left as it was otherwise.
[[nodiscard]] bool salva_password_azienda(const QString& memorizzata);

}  // namespace tarvo
