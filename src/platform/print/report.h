// The line report: how every fixed-pitch report of the program prints on the
// report surface. One protocol for all of them:
//
//   stampa::Report r;                       // on superficie_stampa()
//   r.intestazione([&](int pagina) { return QStringList{...}; });
//   r.avvia(anteprima, param_lettura.orientamento);   // opening + heading
//   for (each record) {
//     r.riga(testo);                        // printed and counted
//     r.controlla_pagina();                 // break when the count passes
//   }                                       //   impostazioni_report.righe_pagina
//   r.fine(regola());                       // closing rule, end of document
//
// and then, in the window, concludi_report() (printing/antep.h), which shows
// the preview modally when the run chose it. The body is plain logic: tests
// run it on a surface with the preview chosen and read the held document
// with righe_documento() (golden lines), or install a recording printer.
//
// The opening is avvia_report(): hourglass, left and top margins of
// impostazioni_report, the orientation, the preview choice, the start of the
// document, the font and size of impostazioni_report; then page 1's heading
// block. The line counter counts the heading lines and every counted body
// line; when it is greater than the page limit (impostazioni_report's lines
// of a page unless the report gives its own), the page break prints the page's closing line (the 95-macron rule unless the report
// sets another or none), starts a new page, raises the page number, prints
// the heading block built for it and sets the counter to its line count.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvo::stampa {

class Superficie;
struct Documento;

// The rule of the fixed-pitch reports: `lunghezza` macrons (95 in the wide
// reports).
QString regola(int lunghezza = 95);

// A text right-aligned in a column of `larghezza` characters by leading
// blanks; a longer text is kept whole, never cut.
QString a_destra(const QString& testo, int larghezza);

// The text lines of every page of a document, page by page, as the recording
// back end reads them (for golden-line tests of held documents).
std::vector<QStringList> righe_documento(const Documento& d);

class Report {
 public:
  // The heading block of the page numbered `pagina`, one text per line.
  using Intestazione = std::function<QStringList(int pagina)>;

  explicit Report(Superficie& s);
  Report();  // on superficie_stampa()

  // The heading block builder, called for page 1 and again at every break.
  void intestazione(Intestazione f) { intestazione_ = std::move(f); }
  // The line printed at the foot of a page before the break; an empty text
  // prints nothing. The 95-macron rule by default.
  void chiusura_pagina(const QString& riga) { chiusura_ = riga; }
  // The page limit of a report that has its own; otherwise the counter is
  // tested against impostazioni_report.righe_pagina.
  void limite_righe(int righe) { limite_ = righe; }

  // Opens the report (see above), page number 1, and prints page 1's heading
  // block.
  void avvia(bool anteprima, int orientamento);

  // A body line, counted.
  void riga(const QString& testo);
  // A line that does not count towards the page limit.
  void riga_non_contata(const QString& testo);
  // Counts lines printed by other means (several lines of one text).
  void conta(int righe) { righe_ += righe; }

  // The page-break test: when the counter is greater than the limit, the
  // break described above; true when a new page began.
  bool controlla_pagina();
  // The break itself, unconditional; `numera` false keeps the page number.
  void salto_pagina(bool numera = true);

  // The last line (when not empty), the end of the document and the normal
  // mouse pointer. Without the preview the pages are at the printer now.
  void fine(const QString& ultima_riga);

  int righe() const { return righe_; }
  void imposta_righe(int righe) { righe_ = righe; }
  int pagina() const { return pagina_; }
  void imposta_pagina(int pagina) { pagina_ = pagina; }
  Superficie& superficie() { return s_; }

 private:
  void stampa_intestazione();

  Superficie& s_;
  Intestazione intestazione_;
  QString chiusura_;
  int limite_ = -1;  // -1: impostazioni_report.righe_pagina
  int righe_ = 0;
  int pagina_ = 1;
};

}  // namespace tarvo::stampa
