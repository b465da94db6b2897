// The print-preview window: shows the document held by the report surface one
// page at a time, with zoom and page arrows, and prints it, prints it after
// the printer choice, or discards it.
#pragma once

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;
class QPrinter;

namespace tarvo {

namespace stampa {
class Superficie;
}
namespace documenti {
struct RichiestaStampa;
}

// What the preview takes from the main window when it loads: its background
// picture. The zoom and the background style come from the parameters in
// force (param_lettura.zoom_anteprima, param_lettura.stile_sfondo).
struct ImpostazioniAnteprima {
  QPixmap sfondo;
};
ImpostazioniAnteprima& impostazioni_anteprima();

// A spin box used only for its two arrows: each click reports +1 or -1.
class FrecceSpin : public QAbstractSpinBox {
  Q_OBJECT
 public:
  using QAbstractSpinBox::QAbstractSpinBox;
  void stepBy(int passi) override { Q_EMIT freccia(passi > 0 ? 1 : -1); }
  // Text shown in the box beside the arrows (the zoom), read only.
  void mostra(const QString& testo) {
    lineEdit()->setReadOnly(true);
    lineEdit()->setText(testo);
  }

 Q_SIGNALS:
  void freccia(int verso);

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

// The preview control: draws only the page shown, at the zoom in percent.
class VistaAnteprima : public QAbstractScrollArea {
  Q_OBJECT
 public:
  VistaAnteprima(const stampa::Superficie& superficie, QWidget* parent = nullptr);
  double zoom() const { return zoom_; }
  void imposta_zoom(double percento);  // kept within 10..500
  int pagina() const { return pagina_; }
  void imposta_pagina(int pagina);     // kept within 1..page count
  // The pages that can be shown: every page of the document, or while it is
  // still being composed the pages already complete (at least one).
  int numero_pagine() const;
  void in_composizione(bool attiva) { in_composizione_ = attiva; }
  // Draws the page shown again, after the document changed.
  void aggiorna() { ridisegna(); }
  // The image of the page shown as last drawn (for the window's tests).
  const QImage& immagine() const { return immagine_; }

 Q_SIGNALS:
  void zoom_cambiato(double percento);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void ridisegna();
  void aggiorna_barre();
  const stampa::Superficie& sup_;
  bool in_composizione_ = false;
  double zoom_ = 100;
  int pagina_ = 1;
  QImage immagine_;
};

class ANTEP : public QDialog {
  Q_OBJECT
 public:
  explicit ANTEP(const stampa::Superficie& superficie, QWidget* parent = nullptr);

  QPushButton* command1 = nullptr;  // "&Stampa"
  QPushButton* Command2 = nullptr;  // "S&tampante"
  QPushButton* command3 = nullptr;  // "&Annulla"
  VistaAnteprima* VSPrinter = nullptr;

  // True once a print button sent the document to the printer without a
  // failure. A print that fails leaves the window open.
  bool stampato() const { return stampato_; }

  // While the rest of the document is composed behind the window: the print
  // buttons are off, only complete pages can be shown, and "last page" waits
  // for the end. composizione_finita() follows when the document ends (the
  // window sees it by itself); the buttons stay as the caller sets them.
  void composizione_iniziata();
  void composizione_finita();
  bool in_composizione() const { return in_composizione_; }

  // Prints one copy of a document through the layout chosen for its print
  // code (the document windows call it once per copy): prepares it, composes
  // it on the report surface, then shows the preview modally when it is
  // asked for (with the print buttons disabled for a document not stored
  // yet), prints after the printer choice when the parameters ask for it, or
  // has already sent it to the printer. Refusals show their message and print
  // nothing. True only when the copy really went to the printer, so that a
  // window stores its "printed" mark only then; a preview closed unprinted,
  // a printer choice cancelled or a failing printer give false. A failing
  // printer is said here, once (as by concludi_report): the window only
  // uses the answer.
  [[nodiscard]] static bool stampamodulo(const documenti::RichiestaStampa& richiesta);

  // The printer choice of "S&tampante"; true when the user confirms it.
  // Tests replace it; by default the system printer dialog.
  static std::function<bool(QPrinter&)>& dialogo_stampante();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void crea_controlli();
  void disponi_controlli();
  void carica();
  void dimensiona(double zoom);
  void collega();
  void mostra_zoom();
  void pagine_note(int pagine);
  [[nodiscard]] bool stampa(QPrinter* scelta);

  const stampa::Superficie& sup_;
  bool stampato_ = false;
  bool in_composizione_ = false;
  bool attesa_ultima_ = false;  // "last page" asked while composing
  QPixmap sfondo_;  // drawn at the top-left corner over the background colour
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Image1 = nullptr;
  FrecceSpin* Spin2 = nullptr;
  QSpinBox* Spin = nullptr;
  FrecceSpin* Spin3 = nullptr;
};

// Shows the preview of the document on the report surface modally and
// returns when the window is closed, whatever closed it: true when the
// document went to the printer from it, false when it was closed unprinted or
// the printer failed. With `stampabile` false (a document not yet stored) the
// two print buttons are disabled.
// A preview opened while its document was being composed (see
// anteprima_progressiva) is taken over here, not opened again: when the user
// closed it before the end, nothing more shows and the answer is false.
[[nodiscard]] bool mostra_anteprima(bool stampabile = true);

// The preview that opens at once. While on, a document held for the preview
// opens the preview window (application-modal, print buttons off) as soon as
// its first page is complete, and the composition of the rest lets the
// window answer between pages, at most every 50 ms (ending the report's read
// batch first, as before any wait for the user): the page count grows as
// pages come, "last page" waits for the end. mostra_anteprima() and
// concludi_report() then take that window over. Needs the widget
// application; off by default, the program turns it on at its start.
void anteprima_progressiva(bool attiva);

// The close of every report on the shared surface: ends the document, puts
// the mouse pointer back and, when the run chose the preview, shows it
// modally and returns only when it is closed. Without the preview the pages
// are already at the printer and no window shows. True when the document
// really went to the printer (from the preview, or straight without a
// printer failure), so that a report which stores what it printed stores it
// only then. A print that failed says so here, once: no printer set up
// (stampante_pronta), or a printer that failed the job at its start, at a
// page or at its end (MESSAGGIO_STAMPA_NON_RIUSCITA); the caller then stores
// nothing as printed and says nothing more. The preview's two print buttons
// say it too, and print nothing, when there is no printer.
[[nodiscard]] bool concludi_report();

}  // namespace tarvo
