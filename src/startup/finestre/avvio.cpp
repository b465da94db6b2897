#include "startup/finestre/avvio.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTranslator>
#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "platform/print/documento.h"
#include "printing/antep.h"
#include "shell/aspetto_finestre.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell/sfondo_area.h"
#include "startup/avvio.h"
#include "startup/file_testo.h"
#include "startup/finestre/scelta.h"
#include "startup/finestre/splash.h"
#include "startup/uscita.h"

namespace tarvo {
namespace {

// Turns the main window's close request into the exit request.
class RichiestaChiusura : public QObject {
 public:
  explicit RichiestaChiusura(MDIForm1& p) : QObject(&p), principale_(p) { p.installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == &principale_ && e->type() == QEvent::Close) {
      e->ignore();
      esci_dal_programma(principale_);
      return true;
    }
    return false;
  }
 private:
  MDIForm1& principale_;
};

// The fonts the printer offers. Every installation has the PDF output as a
// virtual printer, so a list is always there.
std::optional<QStringList> caratteri_stampante() { return stampa::caratteri_stampa(); }

// The main window's area: the program's background picture or the stored
// background colour; and the theme picture of the background style, which the
// windows take (the preview draws it itself).
void applica_parametri(MDIForm1& p) {
  if (auto* stato = p.findChild<QWidget*>("XPPanel3")) stato->setVisible(param_lettura.mostra_barra_stato == 1);
  p.statusBar()->setVisible(param_lettura.mostra_barra_stato == 1);
  applica_sfondo_area(p.area());
  const double stile = param_lettura.stile_sfondo;
  if (stile == 1 || stile == 2 || stile == 3) imposta_immagine_tema(static_cast<int>(stile));
  impostazioni_anteprima().sfondo = immagine_tema();
}

// The main window takes the screen's free area, maximised, so nothing of it
// lies off the screen and the exit's maximising changes nothing.
void disponi_principale(MDIForm1& p) {
  if (const QScreen* s = p.screen() ? p.screen() : QGuiApplication::primaryScreen())
    p.setGeometry(s->availableGeometry());
  p.setWindowState(p.windowState() | Qt::WindowMaximized);
}

}  // namespace

int conta_finestre_visibili(MDIForm1& principale) { return principale.finestre().finestre_visibili(); }

bool carica_traduzioni_qt() {
  static QTranslator* traduzione = nullptr;
  if (traduzione) return true;
  auto* t = new QTranslator(qApp);
  if (!t->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  traduzione = t;
  return true;
}

void installa_uscita(MDIForm1& principale) {
  MDIForm1* p = &principale;
  imposta_richiesta_uscita([p] { esci_dal_programma(*p); });
  new RichiestaChiusura(principale);
}

void esci_dal_programma(MDIForm1& principale) {
  AzioniUscita azioni;
  azioni.finestre_visibili = [&principale] { return conta_finestre_visibili(principale); };
  azioni.prepara_domanda = [&principale] {
    principale.showMaximized();
    QApplication::processEvents();
  };
  azioni.mostra_backup = [&principale] { apri_finestra(principale.finestre(), "BACK1", true); };
  if (!richiesta_uscita(azioni)) return;
  libera_cartella_dati();
  termina_programma();
}

bool avvia_programma(MDIForm1& principale, const QString& cartella_programma) {
  versione_windows = leggi_versione_windows();
  if (!imposta_dir_dati(cartella_programma)) return false;
  // A start refused ends the program: this station leaves the data folder
  // as at every end.
  const auto rifiuta = [] {
    QApplication::restoreOverrideCursor();
    togli_postazione();
    return false;
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  data_oggi = orologio().adesso().date().toString("dd/MM/yyyy");
  qApp->setProperty("file_guida", file_guida_programma(cartella_programma));
  // A data folder that cannot be checked is not taken for one not there.
  const std::optional<bool> cartella = cartella_dati_presente();
  if (!cartella) return rifiuta();
  const bool cartella_presente = *cartella;
  // A data folder without the shipped archives (a new installation) gets
  // them; not while an operation's list is pending, whose files may be
  // moved aside.
  if (cartella_presente && !operazioni_concluse()) return rifiuta();
  // A station at work there out of reach of this one's locks ends the start
  // before anything is made.
  if (cartella_presente && !postazioni_ammesse()) return rifiuta();
  // One not made is told there and made again at the next start; one there
  // that does not open is told once and the start stops.
  if (cartella_presente && !archivi_forniti_pronti()) return rifiuta();
  if (!apri_archivi_globali()) return rifiuta();
  applica_parametri(principale);
  imposta_globali_avvio();
  QApplication::restoreOverrideCursor();

  disponi_principale(principale);
  principale.show();
  chiudi_splash();
  QApplication::processEvents();

  if (!avvisa_carattere_stampa(controlla_carattere_stampa(caratteri_stampante()))) {
    togli_postazione();
    return false;
  }
  controlla_aggiornamento(cartella_programma);

  SCELTA scelta(&principale);
  scelta.exec();

  if (param_lettura.agenda_avvio == 1) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    apri_finestra(principale.finestre(), "AGENDA", false);
    QApplication::restoreOverrideCursor();
  }
  return true;
}

}  // namespace tarvo
