// The search pick-lists as windows: ricerca1..ricerca8 and ricercab (F5 in
// name fields) and RICERCAF (F9, the most-used accounts). Each is a small
// modal window with one list List1; it is filled when it opens and hands the
// choice back through scelta_ricerca.
//
// How another window uses a list without the account name field
// (accounts/finestre/campo_conto.h does all of this by itself):
//
//   testo_ricerca = campo->text();          // what the user typed
//   campo->clear();
//   apri_lista_ricerca("ricerca2", this);   // modal; returns when closed
//   campo->setText(scelta_ricerca);         // "" after Esc or the close box
//   ... then look the name up as if it had been typed.
//
// RICERCAF takes no text: apri_lista_ricerca("RICERCAF", this), then
// campo->setText(scelta_ricerca). Link tarvo_accounts_finestre.
#pragma once

#include <QDialog>
#include <functional>

#include "accounts/ricerca.h"

class QListWidget;

namespace tarvo {

// Opens the list called nome ("ricerca1".."ricerca8", "ricercab",
// "RICERCAF") modally over parent and returns when it has closed; the choice
// is in scelta_ricerca. An unknown name does nothing but empty scelta_ricerca.
void apri_lista_ricerca(const QString& nome, QWidget* parent = nullptr);

// Tests replace what apri_lista_ricerca does (they set scelta_ricerca as a
// user's choice would); nullptr puts the windows back.
using AperturaListe = std::function<void(const QString& nome)>;
void imposta_apertura_liste(AperturaListe apertura);

// One of the nine F5 lists.
class FinestraRicerca : public QDialog {
  Q_OBJECT
 public:
  explicit FinestraRicerca(ListaRicerca lista, QWidget* parent = nullptr);
  // Hands back the selected row ("" when none) and closes.
  void List1_scelta();
  QListWidget* lista() const { return List1_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_lista(bool larga);
  void riempi(ListaRicerca lista);

  QListWidget* List1_ = nullptr;
};

// The most-used accounts list.
class RICERCAF : public QDialog {
  Q_OBJECT
 public:
  explicit RICERCAF(QWidget* parent = nullptr);
  // Counts the choice of the selected row and hands its name back ("" and
  // no count when nothing is selected); closes.
  void List1_scelta();
  QListWidget* lista() const { return List1_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void riempi();

  QListWidget* List1_ = nullptr;
};

// A list whose rows double every "&" shows it once; the item's data holds
// the value a choice hands back. Used by the pick-lists and by the parent
// lists of the new-account window.
QListWidget* crea_lista_nomi(QWidget* parent, const char* nome);
// Role of the hand-back value and of the code in the items of such a list.
constexpr int RUOLO_SCELTA = 0x0100;       // Qt::UserRole
constexpr int RUOLO_CODICE = 0x0100 + 1;

}  // namespace tarvo
