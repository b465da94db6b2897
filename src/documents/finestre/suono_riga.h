// The sound a counter-sale window makes when a row is added: the file
// "suono.wav" of the data folder. Tests install a recorder.
#pragma once

#include <QString>

namespace tarvo {

class Suono {
 public:
  virtual ~Suono() = default;
  // Plays the sound file `file` once; a file that cannot be played is
  // silent.
  virtual void suona(const QString& file) = 0;
};

// The sound in use: the one installed, else the Qt one (QSoundEffect).
Suono& suono();
// Installs `s` (nullptr puts the Qt one back).
void imposta_suono(Suono* s);

}  // namespace tarvo
