/*
 * Plays a sound file through Qt, or through the replacement set with imposta_suono(); suono()
 * chooses between them at each call.
 */
#include "documents/finestre/suono_riga.h"

#include <QSoundEffect>
#include <QUrl>
#include <map>
#include <memory>

namespace tarvo {

namespace {

class SuonoQt : public Suono {
 public:
  void suona(const QString& file) override {
    // A new file gets a null entry, filled below. The effect is kept because play() returns before
    // the sound ends.
    std::unique_ptr<QSoundEffect>& e = effetti_[file];
    if (!e) {
      e = std::make_unique<QSoundEffect>();
      e->setSource(QUrl::fromLocalFile(file));
    }
    e->play();
  }

 private:
  std::map<QString, std::unique_ptr<QSoundEffect>> effetti_;
};

// Not owned: whoever installs it keeps it alive while it is in use.
Suono* suono_installato = nullptr;

}  // namespace

Suono& suono() {
  static SuonoQt qt;
  return suono_installato ? *suono_installato : qt;
}

void imposta_suono(Suono* s) { suono_installato = s; }

}  // namespace tarvo
