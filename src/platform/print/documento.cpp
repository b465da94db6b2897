#include "platform/print/documento.h"

#include <QFont>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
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
