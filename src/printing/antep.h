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
  int numero_pagine() const;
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
  // failure.
  bool stampato() const { return stampato_; }

  // Prints one copy of a document through the layout chosen for its print
  // code (the document windows call it once per copy): prepares it, composes
  // it on the report surface, then shows the preview modally when it is
  // asked for (with the print buttons disabled for a document not stored
  // yet), prints after the printer choice when the parameters ask for it, or
  // has already sent it to the printer. Refusals show their message and print
  // nothing. True only when the copy really went to the printer, so that a
  // window stores its "printed" mark only then; a preview closed unprinted,
  // a printer choice cancelled or a failing printer give false.
  static bool stampamodulo(const documenti::RichiestaStampa& richiesta);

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
  void stampa(QPrinter* scelta);

  const stampa::Superficie& sup_;
  bool stampato_ = false;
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
bool mostra_anteprima(bool stampabile = true);

// The close of every report on the shared surface: ends the document, puts
// the mouse pointer back and, when the run chose the preview, shows it
// modally and returns only when it is closed. Without the preview the pages
// are already at the printer and no window shows. True when the document
// really went to the printer (from the preview, or straight without a
// printer failure), so that a report which stores what it printed stores it
// only then. A print that failed because no printer is set up says so
// (stampante_pronta). The preview's two print buttons say it too, and print
// nothing, when there is no printer.
bool concludi_report();

}  // namespace tarvo
