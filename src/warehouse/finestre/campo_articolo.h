// The article code field: every window with an article code uses it.
//
//   auto* text1 = new CampoArticolo(TastiArticolo::F5F6F7, this);
//   text1->setObjectName("text1");
//   connect(text1, &CampoArticolo::controllo_richiesto, this, [this] { controlla_codice(); });
//
// While it has the focus the hint line shows "F5 F6 F7 ricerca facilitata"
// ("F5 ricerca facilitata" for the fields with F5 and F6 only). F5 opens the
// list by description "ricercam", F6 the list by code "ricercam2", F7 the
// configurable search "ricercam7": the text goes to testo_ricerca, the field
// is emptied, the list opens modally and its choice (or "" after Esc)
// becomes the text; then lista_chiusa() is emitted. Leaving the field
// empties the hint line; left for another field of its window
// (campo_lasciato), it emits controllo_richiesto(), the window's check of
// the code. The right button shows the edit popup. At most 13 characters.
#pragma once

#include <QLineEdit>
#include <functional>

class QLabel;
class QTimer;

namespace tarvo {

// Nessuno: a code field without lists or hint (the new article's code).
enum class TastiArticolo { Nessuno, F5F6, F5F6F7 };

class CampoArticolo : public QLineEdit {
  Q_OBJECT
 public:
  CampoArticolo(TastiArticolo tasti, QWidget* parent = nullptr);
  // Opens the list called nome ("ricercam", "ricercam2", "ricercam7") as F5,
  // F6 or F7 do.
  void apri_lista(const QString& nome);
  // For a bar-code reader that sends no Enter after a code: a pause of
  // 100 ms after the last character typed ends the code, and the focus goes
  // on as Enter or Tab would take it.
  void imposta_senza_invio(bool attivo);

 Q_SIGNALS:
  void lista_chiusa();
  void controllo_richiesto();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  TastiArticolo tasti_;
  QTimer* fine_lettura_ = nullptr;
};

// The look-up of a window's code field when it is left: an empty field does
// nothing; a code archive 14 does not hold beeps and takes the focus back;
// a code found leaves the article in ma_lettura and its description in
// `descrizione`. True when found.
[[nodiscard]] bool leggi_articolo_del_campo(CampoArticolo* campo, QLabel* descrizione);

// Opens the article list called nome modally over parent and returns when it
// has closed, the choice in scelta_ricerca. Tests replace it (they set
// scelta_ricerca as a user's choice would); nullptr puts the windows back.
void apri_lista_articoli(const QString& nome, QWidget* parent);
using AperturaListeArticoli = std::function<void(const QString& nome)>;
void imposta_apertura_liste_articoli(AperturaListeArticoli apertura);

}  // namespace tarvo
