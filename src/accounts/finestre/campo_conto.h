// The account name field: the one-line field of at most 30 characters in
// which the user names an account, a customer or a supplier by its name.
// Every window with such a field uses this widget:
//
//   #include "accounts/finestre/campo_conto.h"      (link tarvo_accounts_finestre)
//
//   auto* text5 = new CampoConto(varianti::clienti(), {.f9 = true}, this);
//   text5->setObjectName("text5");
//   connect(text5, &CampoConto::ricerca_richiesta, this, [this] { cerca_cliente(); });
//
// The field then shows "F5 ricerca facilitata" in the hint line while it has
// the focus, opens the variant's pick-list on F5 (and RICERCAF on F9 when the
// options say so) and takes the choice back as its text, completes the typed
// name from the chart when the parameter "Completamento automatico
// descrizioni" is on, opens the edit popup on a right click, and on losing
// the focus clears the hint line and, when it is left for another field of
// its window (campo_lasciato in shell/fuoco.h), emits ricerca_richiesta: the window's
// own look-up (cerca_conto_per_nome in accounts/campo_conto.h finds the
// account; an empty field is the window's to ignore). The options give the
// differences between windows; a window that chooses between customers and
// suppliers calls imposta_variante. The variants are in
// accounts/campo_conto.h (varianti::...). It works as a cell editor too.
#pragma once

#include <QLineEdit>

#include "accounts/campo_conto.h"

namespace tarvo {

// Hands a completion of the key being typed (completa_nome_conto,
// completa_descrizione) the text and selection of `campo`; when it takes the
// key, the field shows what it answered and the result is true; false leaves
// the key to the field.
bool completa_nel_campo(QLineEdit* campo, const std::function<bool(StatoTesto&)>& completa);

struct OpzioniCampo {
  bool f9 = false;                // F9 opens RICERCAF
  bool f9_svuota = false;         // F9 first empties the field
  bool esc_chiude = false;        // Esc closes the window that holds the field
  bool invio_cerca = false;       // Enter runs the look-up at once (then goes on to the field)
  bool cerca_dopo_lista = false;  // after F5 or F9 the look-up runs at once
};

class CampoConto : public QLineEdit {
  Q_OBJECT
 public:
  CampoConto(const VarianteCampo& variante, const OpzioniCampo& opzioni, QWidget* parent = nullptr);

  void imposta_variante(const VarianteCampo& variante) { variante_ = variante; }
  const VarianteCampo& variante() const { return variante_; }
  const OpzioniCampo& opzioni() const { return opzioni_; }

  // F5: the text goes to testo_ricerca, the field empties, the variant's
  // pick-list opens modally and its choice becomes the text.
  void tasto_f5();
  // F9: RICERCAF opens modally (the field is emptied first only with
  // f9_svuota) and its choice becomes the text.
  void tasto_f9();

 Q_SIGNALS:
  // The window's look-up: on losing the focus, and at once where the options say.
  void ricerca_richiesta();
  // A pick-list has closed and its choice is in the field.
  void lista_chiusa();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void dopo_lista();
  QWidget* finestra_del_campo();

  VarianteCampo variante_;
  OpzioniCampo opzioni_;
};

}  // namespace tarvo
