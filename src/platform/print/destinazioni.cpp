#include "platform/print/destinazioni.h"

#include "platform/base/file_intero.h"
#include "platform/print/pdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarvo::stampa {
namespace {
QFont font_disegno(const Carattere& c);
}  // namespace

struct GlifiRighe::Font {
  QRawFont grezzo;
  std::array<quint32, 256> glifi{};
  qreal avanzamento = 0;  // 0: the font does not qualify
};

namespace {

bool stampabile_latin1(char16_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u > 0x9F); }

std::unique_ptr<GlifiRighe::Font> prepara_glifi(const Carattere& c, QPaintDevice* dispositivo) {
  auto f = std::make_unique<GlifiRighe::Font>();
  if (c.grassetto || c.corsivo || c.sottolineato) return f;
  QString tutti;
  for (char16_t u = 0x20; u <= 0xFF; ++u)
    if (stampabile_latin1(u)) tutti.append(QChar(u));
  const QRawFont grezzo = QRawFont::fromFont(QFont(font_disegno(c), dispositivo));
  if (!grezzo.isValid()) return f;
  const QList<quint32> glifi = grezzo.glyphIndexesForString(tutti);
  if (glifi.size() != tutti.size()) return f;
  const QList<QPointF> avanzamenti = grezzo.advancesForGlyphIndexes(glifi);
  if (avanzamenti.size() != glifi.size() || avanzamenti[0].x() <= 0 || avanzamenti[0].y() != 0) return f;
  for (qsizetype i = 0; i < glifi.size(); ++i) {
    // a character without a glyph of its own, or of another width: not a
    // fixed-pitch font for these rows
    if (glifi[i] == 0 || avanzamenti[i] != avanzamenti[0]) return f;
    f->glifi[tutti[i].unicode()] = glifi[i];
  }
  f->grezzo = grezzo;
  f->avanzamento = avanzamenti[0].x();
  return f;
}

}  // namespace

GlifiRighe::GlifiRighe() = default;
GlifiRighe::~GlifiRighe() = default;

const GlifiRighe::Font* GlifiRighe::font(int indice, const Carattere& c, QPaintDevice* dispositivo) {
  if (indice < 0) return nullptr;
  if (static_cast<size_t>(indice) >= font_.size()) font_.resize(indice + 1);
  std::unique_ptr<Font>& f = font_[indice];
  if (!f) f = prepara_glifi(c, dispositivo);
  return f->avanzamento > 0 ? f.get() : nullptr;
}

bool GlifiRighe::disegna(QPainter& p, const Font& f, QPointF origine, const QString& testo) {
  QList<quint32> glifi;
  QList<QPointF> posizioni;
  glifi.reserve(testo.size());
  posizioni.reserve(testo.size());
  for (qsizetype i = 0; i < testo.size(); ++i) {
    const char16_t u = testo[i].unicode();
    if (!stampabile_latin1(u)) return false;
    if (u == u' ') continue;
    glifi.append(f.glifi[u]);
    posizioni.append(QPointF(i * f.avanzamento, 0));
  }
  if (glifi.isEmpty()) return true;
  QGlyphRun run;
  run.setRawFont(f.grezzo);
  run.setGlyphIndexes(glifi);
  run.setPositions(posizioni);
  p.drawGlyphRun(origine, run);
  return true;
}

namespace {

QPageLayout impaginazione(const Documento& d) {
  // The margins of each page are in its steps; the device gets none. The
  // document's sheet is as oriented: the paper is it turned back upright.
  const bool orizzontale = d.orientamento == 1;
  const QPageSize formato(QSizeF(orizzontale ? d.altezza_mm : d.larghezza_mm,
                                 orizzontale ? d.larghezza_mm : d.altezza_mm),
                          QPageSize::Millimeter);
  return QPageLayout(formato, d.orientamento == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QFont font_disegno(const Carattere& c) {
  QFont f(c.nome);
  f.setPointSizeF(c.dimensione);
  f.setBold(c.grassetto);
  f.setItalic(c.corsivo);
  f.setUnderline(c.sottolineato);
  f.setKerning(false);
  return f;
}

// The PDF engine (also behind the printers on Linux) takes two buffers of
// 10 MB for every page it writes out. The C library would give that memory
// back to the system after each page and fault it in again for the next,
// which costs more than drawing the page; it is kept in the heap instead.
void conserva_memoria_pagine() {
#if defined(__GLIBC__)
  static const bool fatto = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return true;
  }();
  (void)fatto;
#endif
}

// Replays the pages on a paged device (QPdfWriter or QPrinter).
class DestinazionePainter : public Destinazione {
 public:
  bool fine() override {
    if (!painter_.isActive()) return false;
    return painter_.end();
  }

 protected:
  bool apri(QPagedPaintDevice& dev, const Documento& d, QPointF scostamento) {
    conserva_memoria_pagine();
    dev_ = &dev;
    scostamento_ = scostamento;
    dev.setPageLayout(impaginazione(d));
    prima_ = true;
    return true;
  }
  bool disegna(const Documento& d, const Pagina& p) {
    if (prima_) {
      if (!painter_.begin(dev_)) return false;
      prima_ = false;
    } else if (!dev_->newPage()) {
      return false;
    }
    disegna_pagina(painter_, d, p, scostamento_, &glifi_);
    return true;
  }
  QPainter painter_;
  QPagedPaintDevice* dev_ = nullptr;
  QPointF scostamento_;
  bool prima_ = true;
  GlifiRighe glifi_;
};

// A device whose bytes go to a file written whole (FileIntero), for Qt's
// PDF engine, which does not check its writes.
class DispositivoFileIntero : public QIODevice {
 public:
  explicit DispositivoFileIntero(const QString& percorso) : file_(percorso) {}
  bool apri() { return file_.apri() && open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
  // False when a write failed or the file could not be put in place (the
  // earlier file stays).
  bool concludi() {
    close();
    return file_.concludi();
  }
  GuastoScrittura guasto() const { return file_.guasto(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* dati, qint64 n) override {
    return file_.scrivi(QByteArray::fromRawData(dati, qsizetype(n))) ? n : -1;
  }

 private:
  FileIntero file_;
};

class DestinazionePdf : public DestinazionePainter {
 public:
  explicit DestinazionePdf(QString percorso) : percorso_(std::move(percorso)) {}
  bool inizio(const Documento& d) override {
    file_ = std::make_unique<DispositivoFileIntero>(percorso_);
    if (!file_->apri()) return fallita();
    pdf_ = std::make_unique<QPdfWriter>(file_.get());
    pdf_->setResolution(600);
    pdf_->setCreator(QStringLiteral("Tarvo"));
    return apri(*pdf_, d, {});
  }
  bool pagina(const Documento& d, const Pagina& p) override {
    completo_ = disegna(d, p) && completo_;
    return completo_ || fallita();
  }
  // The file goes in place only when every page was drawn and written.
  bool fine() override {
    if (!pdf_) return fallita();
    // A document without pages still gives a valid (blank) file.
    if (prima_ && !painter_.begin(pdf_.get())) return fallita();
    const bool finito = DestinazionePainter::fine();
    pdf_.reset();
    return (finito && completo_ && file_->concludi()) || fallita();
  }
  QString errore() const override {
    return fallita_ ? testo_scrittura_fallita(percorso_, file_ ? file_->guasto() : GuastoScrittura::Altro)
                    : QString();
  }

 private:
  QString percorso_;
  bool fallita() {
    fallita_ = true;
    return false;
  }

  std::unique_ptr<DispositivoFileIntero> file_;  // a file not concluded goes with it
  std::unique_ptr<QPdfWriter> pdf_;
  bool completo_ = true;
  bool fallita_ = false;
};

// Replays the pages on the device that `dispositivo_` gives at the start of
// each job.
class DestinazioneDispositivo : public DestinazionePainter {
 public:
  explicit DestinazioneDispositivo(DispositivoDiStampa d) : dispositivo_(std::move(d)) {}
  bool inizio(const Documento& d) override {
    QPagedPaintDevice* dev = dispositivo_(d);
    return dev && apri(*dev, d, {});
  }
  bool pagina(const Documento& d, const Pagina& p) override { return disegna(d, p); }

 private:
  DispositivoDiStampa dispositivo_;
};

FabbricaStampante& fabbrica() {
  static FabbricaStampante f;
  return f;
}
StampanteDiSistema& sistema() {
  static StampanteDiSistema s;
  return s;
}

}  // namespace

namespace {

// The advance of every printable Latin-1 character of a font on the device
// when they are all the same (a fixed-pitch font), else 0.
struct PassoFisso {
  int font = -2;
  qreal avanzamento = 0;
};

PassoFisso passo_fisso(const QFontMetricsF& m, int font) {
  PassoFisso out{font, m.horizontalAdvance(QLatin1Char(' '))};
  for (char16_t ch = 0x21; ch <= 0xFF; ++ch) {
    if (ch >= 0x7F && ch <= 0x9F) continue;
    if (m.horizontalAdvance(QChar(ch)) != out.avanzamento) {
      out.avanzamento = 0;
      break;
    }
  }
  return out;
}

// A flowing line. In a fixed-pitch font a line of printable Latin-1
// characters is drawn a piece at a time, leaving out its long runs of blanks:
// each piece stands where its first column falls, which is where the whole
// line would have put it, and the device gets no glyphs for the blanks.
void disegna_riga(QPainter& p, QPointF inizio, const QString& testo, const PassoFisso& passo) {
  constexpr qsizetype SALTO = 4;  // blanks worth leaving out
  bool spezzabile = passo.avanzamento > 0;
  for (qsizetype i = 0; spezzabile && i < testo.size(); ++i) {
    const char16_t u = testo[i].unicode();
    spezzabile = u >= 0x20 && u <= 0xFF && (u < 0x7F || u > 0x9F);
  }
  if (!spezzabile) {
    p.drawText(inizio, testo);
    return;
  }
  qsizetype i = 0;
  const qsizetype n = testo.size();
  while (i < n) {
    while (i < n && testo[i] == QLatin1Char(' ')) ++i;
    if (i >= n) break;
    // the piece runs to the next run of SALTO blanks or to the end
    qsizetype fine = i, blanchi = 0;
    while (fine < n) {
      if (testo[fine] == QLatin1Char(' ')) {
        if (++blanchi == SALTO) break;
      } else {
        blanchi = 0;
      }
      ++fine;
    }
    const qsizetype lunghezza = (fine < n ? fine - blanchi + 1 : fine) - i;
    p.drawText(QPointF(inizio.x() + i * passo.avanzamento, inizio.y()), testo.mid(i, lunghezza));
    i += lunghezza;
  }
}

}  // namespace

void disegna_pagina(QPainter& p, const Documento& d, const Pagina& pagina, QPointF scostamento_mm,
                    GlifiRighe* glifi) {
  const double sx = p.device()->logicalDpiX() / 25.4;
  const double sy = p.device()->logicalDpiY() / 25.4;
  auto px = [&](double x) { return (x - scostamento_mm.x()) * sx; };
  auto py = [&](double y) { return (y - scostamento_mm.y()) * sy; };
  auto rett = [&](const QRectF& r) {
    return QRectF(px(r.left()), py(r.top()), r.width() * sx, r.height() * sy);
  };
  int font_attivo = -1;
  PassoFisso passo;
  p.setPen(Qt::black);
  std::vector<Passo> appoggio;
  for (const auto& s : passi_pagina(pagina, appoggio)) {
    switch (s.tipo) {
      case TipoPasso::Testo: {
        const auto& c = d.caratteri[s.carattere];
        if (glifi && s.riga >= 0) {
          const GlifiRighe::Font* f = glifi->font(s.carattere, c, p.device());
          if (f) {
            p.setPen(s.colore);
            if (GlifiRighe::disegna(p, *f, QPointF(px(s.area.left()), py(s.area.top() + c.ascesa_mm)), s.testo))
              break;
          }
        }
        if (s.carattere != font_attivo && s.carattere < static_cast<int>(d.caratteri.size())) {
          p.setFont(font_disegno(c));
          font_attivo = s.carattere;
        }
        p.setPen(s.colore);
        if (s.riga >= 0) {
          const QPointF inizio(px(s.area.left()), py(s.area.top() + c.ascesa_mm));
          if (passo.font != font_attivo) passo = passo_fisso(p.fontMetrics(), font_attivo);
          disegna_riga(p, inizio, s.testo, passo);
        } else {
          const Qt::Alignment al = s.allineamento == 1   ? Qt::AlignHCenter
                                   : s.allineamento == 2 ? Qt::AlignRight
                                                         : Qt::AlignLeft;
          p.drawText(rett(s.area), al | Qt::AlignTop | Qt::TextWordWrap, s.testo);
        }
        break;
      }
      case TipoPasso::Linea:
      case TipoPasso::Riquadro: {
        QPen penna(s.colore);
        penna.setWidthF(std::max(0.0, s.spessore_mm) * sx);
        penna.setStyle(s.stile_penna == 2 ? Qt::DotLine : Qt::SolidLine);
        p.setPen(penna);
        if (s.tipo == TipoPasso::Linea) {
          p.drawLine(QPointF(px(s.area.left()), py(s.area.top())),
                     QPointF(px(s.area.right()), py(s.area.bottom())));
        } else {
          p.setBrush(s.sfondo.isValid() ? QBrush(s.sfondo) : QBrush(Qt::NoBrush));
          p.drawRect(rett(s.area));
          p.setBrush(Qt::NoBrush);
        }
        break;
      }
      case TipoPasso::Immagine: {
        const QImage img(s.testo);
        if (!img.isNull()) p.drawImage(rett(s.area), img);
        break;
      }
    }
  }
}

bool invia_documento(const Documento& d, Destinazione& dest) {
  if (!dest.inizio(d)) return false;
  for (const auto& p : d.pagine)
    if (!(p.compattata.isEmpty() ? dest.pagina(d, p) : dest.pagina(d, pagina_in_chiaro(p)))) {
      (void)dest.fine();  // the page that failed is the answer
      return false;
    }
  return dest.fine();
}

std::unique_ptr<Destinazione> destinazione_pdf_qt(const QString& percorso) {
  return std::make_unique<DestinazionePdf>(percorso);
}

std::unique_ptr<Destinazione> destinazione_su_dispositivo(DispositivoDiStampa dispositivo) {
  return std::make_unique<DestinazioneDispositivo>(std::move(dispositivo));
}

QStringList righe_pagina(const Pagina& p) {
  QStringList righe;
  std::vector<Passo> appoggio;
  for (const auto& s : passi_pagina(p, appoggio)) {
    if (s.tipo != TipoPasso::Testo || s.riga < 0) continue;
    while (righe.size() <= s.riga) righe.append(QString());
    // Two texts on one slot (a bold word in a line) join in drawing order.
    righe[s.riga] += s.testo;
  }
  return righe;
}

bool RegistroPagine::inizio(const Documento& d) {
  ++lavori_iniziati;
  larghezza_mm = d.larghezza_mm;
  altezza_mm = d.altezza_mm;
  return true;
}

bool RegistroPagine::pagina(const Documento&, const Pagina& p) {
  PaginaRegistrata r;
  r.passi = pagina_in_chiaro(p);
  r.righe = righe_pagina(r.passi);
  for (const auto& s : r.passi.passi)
    if (s.tipo == TipoPasso::Testo && s.riga < 0) r.testi_posizionati.append(s.testo);
  pagine.push_back(std::move(r));
  return true;
}

bool RegistroPagine::fine() {
  ++lavori_finiti;
  return true;
}

void imposta_fabbrica_stampante(FabbricaStampante f) { fabbrica() = std::move(f); }

void imposta_stampante_di_sistema(StampanteDiSistema s) { sistema() = std::move(s); }

std::unique_ptr<Destinazione> apri_stampante(QPrinter* scelta) {
  if (fabbrica()) return fabbrica()(scelta);
  if (sistema().apri) return sistema().apri(scelta);
  return nullptr;
}

bool stampante_disponibile() {
  if (fabbrica()) return fabbrica()(nullptr) != nullptr;
  return sistema().presente && sistema().presente();
}

}  // namespace tarvo::stampa
