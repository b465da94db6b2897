// The window registry: every window of the program is registered once by
// name with the way to build it, exists at most once, and is shown through
// here, modal or modeless. The main window's menus and toolbar reach the
// windows only through the registry.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

#include "shell_logic/comandi_shell.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace tarvo {

using FabbricaFinestra = std::function<QWidget*()>;

// Registers the window called nome (the name used by the menus, "mcfv",
// "SCELTA"...). A modeless window is shown inside the main window's area when
// figlia_mdi is true, as a window of its own otherwise; modal windows are
// always windows of their own. A later registration replaces an earlier one.
void registra_finestra(const QString& nome, FabbricaFinestra fabbrica, bool figlia_mdi = true);
bool finestra_registrata(const QString& nome);

// A window of its own about to be shown, as every window opened by name is:
// the look of the program, the screen's free area, room for its whole title
// in the desktop's frame; placed again as it asked when its size changed. For
// a window that another window builds and shows itself.
void adatta_finestra_propria(QWidget* w);

// The exit request run by the toolbar's "Esci"; until the start-up installs
// its own, the main window is asked to close.
void imposta_richiesta_uscita(std::function<void()> uscita);

// The tips shown after the company choice: the parameters area installs its
// tips window here when it registers its windows, and the choice of company
// shows it through mostra_suggerimenti_installati (nothing while none is
// installed), so the start-up windows need not know the area that owns it.
void imposta_suggerimenti(std::function<void(QWidget* parent)> mostra);
void mostra_suggerimenti_installati(QWidget* parent);

class RegistroFinestre : public FinestreShell {
 public:
  RegistroFinestre(QMainWindow& principale, QMdiArea& area);
  ~RegistroFinestre() override;

  // The loaded instance of the window, built on first reference; nullptr when
  // the window is not registered or could not be built. A built window is
  // destroyed when it closes, so the next reference builds it again.
  QWidget* istanza(const QString& nome);
  // The loaded instance, without building it.
  QWidget* caricata(const QString& nome) const;
  // Closes the loaded instance of the window, if any; one that refuses to
  // close stays as it is. A closed window leaves the registry at once (one
  // closed while hidden too, a minimized child), so the next reference
  // builds a new one, and is deleted by the event loop: never under an
  // event of its own still on its way (a click into it that took the focus
  // from the field whose leaving closes it).
  void chiudi(const QString& nome);

  int finestre_visibili() override;
  EsitoApertura mostra(const QString& nome, bool modale, QString& errore) override;
  void cursore_attesa(bool attesa) override;
  void disponi_finestre() override;
  void richiesta_uscita() override;

 private:
  QWidget* costruisci(const QString& nome, QString& errore);
  // The window `w`, closed, leaves the registry when it is still the one of
  // `nome`, its frame hidden.
  void dimentica(const QString& nome, const QWidget* w);
  int finestre_registro_visibili() const;
  void mostra_modale(QWidget* w);
  void mostra_non_modale(const QString& nome, QWidget* w);

  QMainWindow& principale_;
  QMdiArea& area_;
  QHash<QString, QPointer<QWidget>> istanze_;
  QHash<QString, QPointer<QMdiSubWindow>> cornici_;
  bool attesa_ = false;
};

}  // namespace tarvo
