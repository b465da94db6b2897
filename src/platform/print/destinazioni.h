// Where a composed document goes: a printer, a PDF file, or a recording that
// tests read as pages of text lines. Every back end takes the pages one by
// one, so a document printed without preview never has to be held whole.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/print/documento.h"

class QPainter;
class QPrinter;
class QPagedPaintDevice;
class QPaintDevice;

namespace tarvo::stampa {

class Destinazione {
 public:
  virtual ~Destinazione() = default;
  // Opens the job for a document of this format; false when it cannot start.
  [[nodiscard]] virtual bool inizio(const Documento& d) = 0;
  // Adds one page (fonts are those of `d`); false on a failure.
  [[nodiscard]] virtual bool pagina(const Documento& d, const Pagina& p) = 0;
  // Closes the job; false when it failed.
  [[nodiscard]] virtual bool fine() = 0;
  // After a failed job, the words the user is to be told when the system
  // told nothing itself: for a PDF file the disk could not take, the
  // message of a failed write (testo_scrittura_fallita, the earlier file
  // kept); empty when the job did not fail or there is nothing to add.
  virtual QString errore() const { return {}; }
};

// The glyphs of the plain fixed-pitch fonts of one print job on its device,
// kept by the job across its pages. A row of a fixed-pitch report puts each
// character one advance after the one before (kerning is off), so the text
// engine's layout can be skipped: when each printable Latin-1 character of
// the font has its own glyph, all of one advance, a line is drawn as a run of
// the glyphs of its characters other than blanks, at their places. Fonts for
// which this does not hold (bold, italic, underlined, proportional, or missing
// a Latin-1 glyph) and lines with other characters go through the text engine.
class GlifiRighe {
 public:
  struct Font;
  GlifiRighe();
  ~GlifiRighe();
  GlifiRighe(const GlifiRighe&) = delete;
  GlifiRighe& operator=(const GlifiRighe&) = delete;

  // The glyphs of font `indice` of the document (`c`) on `dispositivo`; null
  // when the font does not qualify.
  const Font* font(int indice, const Carattere& c, QPaintDevice* dispositivo);
  // Draws `testo` with its baseline starting at `origine` (device pixels);
  // false, drawing nothing, when a character is not printable Latin-1.
  static bool disegna(QPainter& p, const Font& f, QPointF origine, const QString& testo);

 private:
  std::vector<std::unique_ptr<Font>> font_;
};

// Draws one page on a painter whose device has its own resolution (printer,
// PDF, or an image for the preview); the sheet's top-left is the device
// origin, offset by `scostamento_mm` for devices whose origin is already
// inside the printable area. With `glifi` (kept by a job across its pages),
// the lines of flowing text in a plain fixed-pitch font are drawn from their
// characters' glyphs, without laying the text out again, and their blanks
// are not drawn: the page looks the same.
void disegna_pagina(QPainter& p, const Documento& d, const Pagina& pagina,
                    QPointF scostamento_mm = {}, GlifiRighe* glifi = nullptr);

// Sends a whole held document to a destination; false at the first failure.
[[nodiscard]] bool invia_documento(const Documento& d, Destinazione& dest);

// A PDF file written page by page: a document of fixed-pitch lines and
// rules by our own writer, which streams each page as it comes; one whose
// first page is a graphic layout (pictures, texts placed in boxes) by Qt's
// engine (platform/print/pdf.h has both). Either writes the file whole
// (FileIntero): a job that fails leaves the earlier file as it was and
// nothing beside it, and its errore() names the file.
std::unique_ptr<Destinazione> destinazione_pdf(const QString& percorso);

// Replays each job's pages on the paged device `dispositivo` gives at the
// job's start (it keeps the device alive until the next start or its own
// end); a null device fails the job. The printer back end
// (platform/print/stampante) is one.
using DispositivoDiStampa = std::function<QPagedPaintDevice*(const Documento& d)>;
std::unique_ptr<Destinazione> destinazione_su_dispositivo(DispositivoDiStampa dispositivo);

// The recording back end: keeps every page and its text lines. Flowing lines
// sit at their line slot (empty slots are empty texts); positioned texts are
// kept apart in drawing order.
class RegistroPagine : public Destinazione {
 public:
  struct PaginaRegistrata {
    QStringList righe;
    QStringList testi_posizionati;
    Pagina passi;
  };
  [[nodiscard]] bool inizio(const Documento& d) override;
  [[nodiscard]] bool pagina(const Documento& d, const Pagina& p) override;
  [[nodiscard]] bool fine() override;

  std::vector<PaginaRegistrata> pagine;
  int lavori_iniziati = 0;
  int lavori_finiti = 0;
  double larghezza_mm = 0, altezza_mm = 0;
};

// The text lines of one page, as the recording keeps them.
QStringList righe_pagina(const Pagina& p);

// The printer that documents go to when they are not previewed, and that the
// preview's print buttons use. Tests install a factory that records instead
// of printing; an empty function restores the system printer.
using FabbricaStampante = std::function<std::unique_ptr<Destinazione>(QPrinter* scelta)>;
void imposta_fabbrica_stampante(FabbricaStampante f);
std::unique_ptr<Destinazione> apri_stampante(QPrinter* scelta = nullptr);

// The system printer, which the program installs at its start
// (installa_stampante_di_sistema, platform/print/stampante): so the logic
// does not load Qt's print support, nor its widgets, where no printer is
// wanted. Without it there is no printer.
struct StampanteDiSistema {
  FabbricaStampante apri;          // the one chosen, or the default one when null
  std::function<bool()> presente;  // the system knows at least one printer
};
void imposta_stampante_di_sistema(StampanteDiSistema s);

// True when a document can go to a printer: the factory installed gives a
// destination (a factory that gives none stands for a desk with no printer
// set up), or else the system printer knows one.
bool stampante_disponibile();

}  // namespace tarvo::stampa
