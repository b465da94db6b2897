#include "platform/print/documento.h"

#include "platform/print/compressore.h"

#include <QFont>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>

namespace tarvo::stampa {
namespace {

// Metrics are taken on a font sized in pixels of one twip each, so they do not
// depend on the resolution of the screen the program runs on.
constexpr double TWIP_PER_PUNTO = 20.0;
constexpr double MM_PER_PUNTO = 25.4 / 72.0;

QFont font_metrico(const Carattere& c) {
  QFont f(c.nome);
  f.setPixelSize(qMax(1, qRound(c.dimensione * TWIP_PER_PUNTO)));
  f.setBold(c.grassetto);
  f.setItalic(c.corsivo);
  f.setUnderline(c.sottolineato);
  f.setKerning(false);
  return f;
}

using CacheMetriche = std::vector<std::pair<Carattere, std::unique_ptr<QFontMetricsF>>>;

CacheMetriche& cache_metriche() {
  static CacheMetriche cache;
  static const bool registrata = [] {
    // Font objects must go before the application that owns the font system.
    qAddPostRoutine([] { cache_metriche().clear(); });
    return true;
  }();
  (void)registrata;
  return cache;
}

const QFontMetricsF& metriche(const Carattere& c) {
  // A handful of fonts per run: a short list beats a hash here.
  auto& cache = cache_metriche();
  for (auto& [k, m] : cache)
    if (k == c) return *m;
  if (cache.size() > 64) cache.clear();
  cache.emplace_back(c, std::make_unique<QFontMetricsF>(font_metrico(c)));
  return *cache.back().second;
}

}  // namespace

namespace {

// The packed form of a page: its steps one after the other, each field in a
// fixed order (texts of Latin-1 characters as one byte a character), then
// deflated behind the length of the steps' bytes.

template <typename T>
void doc_metti(std::string& o, T v) {
  o.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T doc_prendi(const char*& p, const char* fine) {
  T v{};
  if (fine - p < static_cast<std::ptrdiff_t>(sizeof v)) {
    p = fine;
    return v;
  }
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

void doc_metti_colore(std::string& o, const QColor& c) {
  doc_metti<uint8_t>(o, c.isValid() ? 1 : 0);
  if (c.isValid()) doc_metti<quint64>(o, c.rgba64());
}

QColor doc_prendi_colore(const char*& p, const char* fine) {
  if (!doc_prendi<uint8_t>(p, fine)) return QColor();
  return QColor(QRgba64::fromRgba64(doc_prendi<quint64>(p, fine)));
}

}  // namespace

void compatta_pagina(Pagina& p) {
  if (p.passi.empty()) return;
  static std::string o;  // kept from page to page, as the packed bytes' buffer
  o.clear();
  for (const Passo& s : p.passi) {
    doc_metti<uint8_t>(o, static_cast<uint8_t>(s.tipo));
    doc_metti<int32_t>(o, s.riga);
    doc_metti<int32_t>(o, s.carattere);
    doc_metti<int8_t>(o, static_cast<int8_t>(s.allineamento));
    doc_metti<int8_t>(o, static_cast<int8_t>(s.stile_penna));
    for (const double v : {s.area.x(), s.area.y(), s.area.width(), s.area.height(), s.spessore_mm})
      doc_metti<double>(o, v);
    doc_metti_colore(o, s.colore);
    doc_metti_colore(o, s.sfondo);
    bool latin1 = true;
    for (const QChar ch : s.testo) latin1 = latin1 && ch.unicode() < 256;
    const auto n = static_cast<uint32_t>(s.testo.size());
    doc_metti<uint32_t>(o, n | (latin1 ? 0x80000000u : 0));
    if (latin1) {
      for (const QChar ch : s.testo) o += static_cast<char>(ch.unicode());
    } else {
      o.append(reinterpret_cast<const char*>(s.testo.utf16()), size_t(n) * 2);
    }
  }
  // The packed bytes go into a buffer kept from page to page and then into
  // the page at their size, so the held pages lie one after the other in
  // the heap with no holes left between them.
  static Compressore zip;
  static std::string compresso;
  compresso.assign(4, '\0');
  const auto n = static_cast<uint32_t>(o.size());
  std::memcpy(compresso.data(), &n, 4);
  if (!zip.comprimi(o.data(), o.size(), compresso, 4)) return;  // stays as it is, unpacked
  p.compattata = QByteArray(compresso.data(), static_cast<qsizetype>(compresso.size()));
  std::vector<Passo>().swap(p.passi);  // its room too
}

const std::vector<Passo>& passi_pagina(const Pagina& p, std::vector<Passo>& appoggio) {
  if (p.compattata.size() < 4) return p.passi;
  appoggio.clear();
  uint32_t n = 0;
  std::memcpy(&n, p.compattata.constData(), 4);
  std::string dati(n, '\0');
  uLongf lunghezza = n;
  if (uncompress(reinterpret_cast<Bytef*>(dati.data()), &lunghezza,
                 reinterpret_cast<const Bytef*>(p.compattata.constData() + 4),
                 static_cast<uLong>(p.compattata.size() - 4)) != Z_OK)
    return appoggio;
  const char* c = dati.data();
  const char* fine = c + lunghezza;
  while (c < fine) {
    Passo s;
    s.tipo = static_cast<TipoPasso>(doc_prendi<uint8_t>(c, fine));
    s.riga = doc_prendi<int32_t>(c, fine);
    s.carattere = doc_prendi<int32_t>(c, fine);
    s.allineamento = doc_prendi<int8_t>(c, fine);
    s.stile_penna = doc_prendi<int8_t>(c, fine);
    const double x = doc_prendi<double>(c, fine), y = doc_prendi<double>(c, fine);
    const double w = doc_prendi<double>(c, fine), h = doc_prendi<double>(c, fine);
    s.area = QRectF(x, y, w, h);
    s.spessore_mm = doc_prendi<double>(c, fine);
    s.colore = doc_prendi_colore(c, fine);
    s.sfondo = doc_prendi_colore(c, fine);
    const uint32_t t = doc_prendi<uint32_t>(c, fine);
    const qsizetype lunga = t & 0x7FFFFFFF;
    if (t & 0x80000000u) {
      if (fine - c < lunga) break;
      s.testo = QString::fromLatin1(c, lunga);
      c += lunga;
    } else {
      if (fine - c < lunga * 2) break;
      s.testo.resize(lunga);
      std::memcpy(s.testo.data(), c, size_t(lunga) * 2);
      c += lunga * 2;
    }
    appoggio.push_back(std::move(s));
  }
  return appoggio;
}

Pagina pagina_in_chiaro(const Pagina& p) {
  Pagina out;
  out.margine_sinistro_mm = p.margine_sinistro_mm;
  out.margine_alto_mm = p.margine_alto_mm;
  std::vector<Passo> appoggio;
  const auto& passi = passi_pagina(p, appoggio);
  out.passi = &passi == &appoggio ? std::move(appoggio) : passi;
  return out;
}

int Documento::indice_carattere(const Carattere& c) {
  for (size_t i = 0; i < caratteri.size(); ++i)
    if (caratteri[i] == c) return static_cast<int>(i);
  caratteri.push_back(c);
  return static_cast<int>(caratteri.size() - 1);
}

bool misura_mm(const QString& testo, double& mm) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*([-+]?\\d*(?:[.,]\\d*)?)\\s*(mm|cm|in|pt|tw)?\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(testo);
  if (!m.hasMatch()) return false;
  QString numero = m.captured(1);
  numero.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = numero.toDouble(&ok);
  if (!ok) return false;
  const QString unita = m.captured(2).toLower();
  if (unita == QLatin1String("mm")) mm = v;
  else if (unita == QLatin1String("cm")) mm = v * 10;
  else if (unita == QLatin1String("in")) mm = v * 25.4;
  else if (unita == QLatin1String("pt")) mm = v * MM_PER_PUNTO;
  else mm = v * 25.4 / 1440.0;
  return true;
}

bool carattere_presente(const QString& nome) {
  return QFontDatabase::hasFamily(nome);
}

QString carattere_effettivo(const QString& nome) {
  if (nome.isEmpty()) return carattere_effettivo(QStringLiteral("Courier New"));
  if (carattere_presente(nome)) return nome;
  if (nome.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 &&
      carattere_presente(QStringLiteral("Liberation Mono")))
    return QStringLiteral("Liberation Mono");
  return nome;
}

QStringList caratteri_stampa() {
  QStringList famiglie = QFontDatabase::families();
  if (!famiglie.contains(QLatin1String("Courier New")) && famiglie.contains(QLatin1String("Liberation Mono")))
    famiglie << QStringLiteral("Courier New");
  famiglie.sort(Qt::CaseInsensitive);
  return famiglie;
}

void misura_carattere(Carattere& c) {
  const auto& m = metriche(c);
  c.interlinea_mm = m.lineSpacing() / TWIP_PER_PUNTO * MM_PER_PUNTO;
  c.ascesa_mm = m.ascent() / TWIP_PER_PUNTO * MM_PER_PUNTO;
  qreal massimo = 0;
  for (char16_t ch = 0x20; ch <= 0xFF; ++ch)
    if (ch < 0x7F || ch > 0x9F) massimo = std::max(massimo, m.horizontalAdvance(QChar(ch)));
  c.larghezza_latin1_mm = massimo / TWIP_PER_PUNTO * MM_PER_PUNTO;
}

double larghezza_testo_mm(const Carattere& c, const QString& testo) {
  return metriche(c).horizontalAdvance(testo) / TWIP_PER_PUNTO * MM_PER_PUNTO;
}

bool entra_in_larghezza(const Carattere& c, const QString& testo, double mm) {
  // Kerning is off, so a text is as wide as its characters' advances put
  // together: never wider than that many of the widest one.
  if (c.larghezza_latin1_mm > 0 && testo.size() * c.larghezza_latin1_mm <= mm) {
    bool latin1 = true;
    for (const QChar ch : testo) {
      const char16_t u = ch.unicode();
      if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u > 0xFF) {
        latin1 = false;
        break;
      }
    }
    if (latin1) return true;
  }
  return larghezza_testo_mm(c, testo) <= mm;
}

}  // namespace tarvo::stampa
