// The report surface: the one print control that every report composes its
// pages on. Reports set margins, orientation and the preview choice, start a
// document, set the font and print lines; a line that does not fit on the
// page goes to the top of a new one, and a line wider than the page goes on
// in the lines below. With the preview chosen the document is held for the
// preview window; otherwise each page goes to the printer as it closes.
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <memory>

#include "platform/print/documento.h"
#include "platform/print/impostazioni_report.h"

class QPrinter;

namespace tarvo::stampa {

class Destinazione;

class Superficie : public QObject {
  Q_OBJECT
 public:
  Superficie();
  ~Superficie() override;

  // Margins as measure texts ("15mm"); a text that is not a measure is
  // ignored. The left margin holds for the lines that follow, the top margin
  // from the next page on.
  void margine_sinistro(const QString& misura);
  void margine_alto(const QString& misura);
  // 0 portrait, 1 landscape; taken by the next start of a document.
  void orientamento(int valore);
  int orientamento() const { return orientamento_; }
  // The paper of the next document (its portrait width and length) and its
  // right and bottom margins, in millimetres. The start of a document takes
  // them and puts them back to A4 and 10 mm, so a report that sets none
  // prints as before whatever the previous one chose.
  void formato_carta(double larghezza_mm, double altezza_mm, double destro_mm, double basso_mm);

  // The preview choice for the next document: on holds it for the preview
  // window, off sends its pages to the printer while it is composed. The
  // start of a document takes the choice and puts it back to off, so every
  // report run chooses again and none inherits the previous one.
  void anteprima(bool attiva);
  // True while the current (or last) document is held for the preview.
  bool in_anteprima() const { return documento_in_anteprima_; }

  // Begins a new, empty document on the first page, discarding the one held.
  // Without preview it opens the printer job; when the printer cannot start,
  // the pages are still composed and `errore_stampa()` becomes true.
  void inizio_documento();
  // Completes the document: without preview the job ends at the printer.
  void fine_documento();
  bool documento_aperto() const { return aperto_; }
  // Raised by every start of a document: tells one document from the next.
  int numero_documento() const { return numero_documento_; }
  bool errore_stampa() const { return errore_; }

  void carattere(const QString& nome);  // "Courier New" falls back to Liberation Mono
  void dimensione(double punti);
  void grassetto(bool attivo);
  void corsivo(bool attivo);
  void sottolineato(bool attivo);
  void colore_testo(const QColor& colore);
  QString carattere() const { return corrente_.nome; }
  double dimensione() const { return corrente_.dimensione; }
  bool grassetto() const { return corrente_.grassetto; }
  bool corsivo() const { return corrente_.corsivo; }
  bool sottolineato() const { return corrente_.sottolineato; }

  // Prints a text as one line in the current font (an empty text gives an
  // empty line); line breaks in the text start new lines. Printing outside a
  // document starts one.
  void stampa_riga(const QString& testo);
  // Prints Rich Text Format content as its plain paragraphs.
  void testo_rtf(const QString& rtf);
  // Closes the page; the next line goes to the top of a new page.
  void nuova_pagina();

  // Sends the whole held document to the printer: the one given (chosen in
  // the printer dialog) or the default one. False when the printer failed;
  // then `errore`, when given, holds what the user is to be told that the
  // system did not say (a PDF file the disk could not take), else empty.
  [[nodiscard]] bool stampa_documento(QPrinter* scelta = nullptr, QString* errore = nullptr) const;

  int numero_pagine() const { return static_cast<int>(doc_.pagine.size()); }
  const Documento& documento() const { return doc_; }

  // Drawing for graphic layouts and labels, positions in millimetres from the
  // sheet's top-left corner.
  void penna(const QColor& colore, double spessore_mm, int stile);
  void linea(QPointF da, QPointF a);
  void riquadro(const QRectF& area, const QColor& sfondo = QColor());
  void testo_in(const QRectF& area, const QString& testo, int allineamento);
  void immagine(const QRectF& area, const QString& percorso);
  // Vertical print position of the next line.
  double posizione_y() const { return y_; }
  void posizione_y(double mm);
  // Printable width and bottom of the current page.
  double larghezza_utile_mm() const;
  double fondo_mm() const;

 Q_SIGNALS:
  // The page count became known or changed (also at the end of a document).
  void pagine_cambiate(int pagine);
  // A page of a document held for the preview closed and the next one
  // opened, while the document goes on: `chiuse` pages are complete and will
  // not change. Not emitted by the end of the document.
  void pagina_chiusa(int chiuse);

 private:
  void assicura_documento();
  void apri_pagina();
  void chiudi_pagina();
  void volta_pagina();
  int font_corrente();
  void metti_riga(const QString& testo);

  Documento doc_;
  Carattere corrente_;
  bool metriche_valide_ = false;
  int indice_font_ = -1;
  QColor colore_ = Qt::black;
  QColor colore_penna_ = Qt::black;
  double spessore_penna_ = 0.2;
  int stile_penna_ = 0;
  double margine_sx_ = 20, margine_alto_ = 20;
  double margine_dx_ = 10, margine_basso_ = 10;
  double carta_larghezza_ = 210, carta_altezza_ = 297;
  double prossimo_dx_ = 10, prossimo_basso_ = 10;
  int orientamento_ = 0;
  bool anteprima_scelta_ = false;
  bool documento_in_anteprima_ = false;
  bool aperto_ = false;
  bool errore_ = false;
  int numero_documento_ = 0;
  double y_ = 0;
  int riga_ = 0;
  std::unique_ptr<Destinazione> dest_;
};

// The surface of the print-preview window, shared by every report.
Superficie& superficie_stampa();

// The opening every report makes on the surface: the mouse pointer becomes
// the hourglass; margins from impostazioni_report (millimetres), the
// orientation given (param_lettura.orientamento), the preview as this run
// chose it, the start of the document, then the font and size of
// impostazioni_report.
void avvia_report(Superficie& s, bool anteprima, int orientamento);
// A paper and its four margins, in millimetres, the paper as it stands upright.
struct FormatoFoglio {
  double sinistro = 0, alto = 0, destro = 0, basso = 0;
  double larghezza = 0, altezza = 0;
};
// Puts a page format (the one confirmed in "Formato pagina") on the surface
// for the next document: paper size and the four margins. Leaves the
// orientation and everything else as set.
void applica_formato_pagina(Superficie& s, const FormatoFoglio& f);
// The close that goes with it: the end of the document and the mouse pointer
// back to normal. Showing the preview, when the run chose it, is the preview
// window's part.
void chiudi_report(Superficie& s);

// Plain paragraphs of a Rich Text Format text (control words, font and
// colour tables dropped; \'hh read in the Western Windows code page).
QStringList paragrafi_rtf(const QString& rtf);

}  // namespace tarvo::stampa
