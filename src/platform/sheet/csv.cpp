// The .csv reader and writer of the sheet.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cerrno>
#include <cmath>

#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/sheet/file_foglio.h"

namespace tarvo {
namespace {

// Gives the shortest digits that read back as the same double, with a decimal comma: 0.1 becomes
// "0,1". No thousands mark is written, so csv_numero under ";" takes a finite value back
// unchanged.
QString csv_testo_numero(double v) {
  QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

// The number an unquoted field stands for, with the decimal mark that goes
// with the separator; nothing for a text or a number with leading zeros
// (a code).
std::optional<double> csv_numero(const QString& campo, QChar separatore) {
  // With ";" or a tab the point only groups thousands, and full groups of three are demanded:
  // "1.234,5" is a number, "12.34" stays a text.
  static const QRegularExpression virgola(
      QStringLiteral("^[+-]?(\\d+|\\d{1,3}(\\.\\d{3})+)(,\\d+)?([eE][+-]?\\d+)?$"));
  static const QRegularExpression punto(QStringLiteral("^[+-]?\\d+(\\.\\d+)?([eE][+-]?\\d+)?$"));
  static const QRegularExpression zeri(QStringLiteral("^[+-]?0\\d"));
  // "007" and "-01,5" match here, while "0" and "0,5" do not, because a digit must follow the
  // zero.
  if (zeri.match(campo).hasMatch()) return std::nullopt;
  QString t = campo;
  if (separatore == QLatin1Char(',')) {
    if (!punto.match(t).hasMatch()) return std::nullopt;
  } else {
    if (!virgola.match(t).hasMatch()) return std::nullopt;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The separator of the first line: ";" when it has one outside quotes, then
// a tab, then ",".
QChar csv_separatore(const QString& testo) {
  bool virgolette = false, tab = false, virgola = false;
  for (QChar ch : testo) {
    // A doubled quote flips the flag twice and so leaves it as it was.
    if (ch == QLatin1Char('"')) virgolette = !virgolette;
    else if (virgolette) continue;
    else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) break;
    else if (ch == QLatin1Char(';')) return ch;
    else if (ch == QLatin1Char('\t')) tab = true;
    else if (ch == QLatin1Char(',')) virgola = true;
  }
  // Reached only when the line has no ";" outside quotes. A line with none of the three marks gets
  // ";", so its numbers are read with a decimal comma.
  if (tab) return QLatin1Char('\t');
  return virgola ? QLatin1Char(',') : QLatin1Char(';');
}

}  // namespace

EsitoFileFoglio leggi_csv(const QString& percorso, FoglioDati& foglio, QString* errore, const LimitiFileFoglio& limiti) {
  int codice = 0;
  auto esito = [&](EsitoFileFoglio e) {
    if (errore)
      *errore = e == EsitoFileFoglio::TroppoGrande
                    ? messaggio_file_troppo_grande(percorso, limiti)
                    : QStringLiteral("Impossibile aprire il file \"%1\".").arg(QDir::toNativeSeparators(percorso));
    if (errore && codice != 0) *errore += QLatin1Char(' ') + testo_errore_sistema(codice);
    return e;
  };
  // Read whole or not at all: a read that fails halfway is no shorter file.
  QByteArray dati;
  switch (leggi_file(percorso, dati, &codice, limiti.file)) {
    case EsitoLetturaFile::Letto: break;
    case EsitoLetturaFile::Assente: return esito(EsitoFileFoglio::Illeggibile);
    case EsitoLetturaFile::Fallito:
      if (codice == EFBIG) {
        // Cleared so that esito does not add the system's text to the message about the limits.
        codice = 0;
        return esito(EsitoFileFoglio::TroppoGrande);
      }
      return esito(EsitoFileFoglio::Illeggibile);
  }
  // Removed before decoding, otherwise the Latin-1 fallback would put the mark's three bytes into
  // the first field as characters.
  if (dati.startsWith("\xEF\xBB\xBF")) dati.remove(0, 3);
  // UTF-8, or the single-byte text of older programs.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  // This conversion to QString does the decoding, so hasError has meaning only after it. A
  // stateless decoder also reports a sequence cut off at the end of the data.
  QString testo = utf8(dati);
  if (utf8.hasError()) testo = QString::fromLatin1(dati);

  const QChar sep = csv_separatore(testo);
  // Built aside and moved into foglio at the end, so a refusal halfway leaves the caller's sheet
  // intact. The defaults and print settings are copied because the move replaces the whole object.
  FoglioDati letto;
  letto.font_predefinito = foglio.font_predefinito;
  letto.dimensione_predefinita = foglio.dimensione_predefinita;
  letto.stampa = foglio.stampa;
  int riga = 1, colonna = 1;
  qint64 celle = 0;
  QString campo;
  bool tra_virgolette = false, citato = false, riga_aperta = false;
  auto chiudi_campo = [&]() -> bool {
    // An empty field stores nothing and is not checked, so separators trailing past the last
    // column are accepted.
    if (!campo.isEmpty()) {
      if (riga > RIGHE_FOGLIO || colonna > COLONNE_FOGLIO || ++celle > limiti.celle) return false;
      // Quotes settle the type: a quoted 42 stays a text, a bare 42 becomes a number.
      const auto numero = citato ? std::nullopt : csv_numero(campo, sep);
      if (numero) letto.numero(riga, colonna, *numero);
      else letto.testo(riga, colonna, campo);
    }
    campo.clear();
    citato = false;
    ++colonna;
    return true;
  };
  for (qsizetype i = 0; i < testo.size(); ++i) {
    const QChar ch = testo[i];
    if (tra_virgolette) {
      // Inside quotes separators and line breaks are plain characters, and a doubled quote gives
      // one: "a""b" is read as a"b.
      if (ch != QLatin1Char('"')) campo += ch;
      else if (i + 1 < testo.size() && testo[i + 1] == QLatin1Char('"')) campo += testo[++i];
      else tra_virgolette = false;
      continue;
    }
    riga_aperta = true;
    // A quote opens a quoted field only at its start; later in a field, as in 5", it is an
    // ordinary character.
    if (ch == QLatin1Char('"') && campo.isEmpty() && !citato) {
      tra_virgolette = citato = true;
    } else if (ch == sep) {
      if (!chiudi_campo()) return esito(EsitoFileFoglio::TroppoGrande);
    } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
      if (ch == QLatin1Char('\r') && i + 1 < testo.size() && testo[i + 1] == QLatin1Char('\n')) ++i;
      if (!chiudi_campo()) return esito(EsitoFileFoglio::TroppoGrande);
      ++riga;
      colonna = 1;
      riga_aperta = false;
    } else {
      campo += ch;
    }
  }
  // Closes a last line without a line break, or a quote never closed. After a final line break
  // riga_aperta is false and no extra field is closed.
  if (riga_aperta || tra_virgolette)
    if (!chiudi_campo()) return esito(EsitoFileFoglio::TroppoGrande);
  letto.nome = QFileInfo(percorso).completeBaseName();
  if (letto.nome.isEmpty()) letto.nome = QStringLiteral("Foglio1");
  letto.cella_attiva(1, 1);
  foglio = std::move(letto);
  return EsitoFileFoglio::Letto;
}

bool scrivi_csv(const FoglioDati& foglio, const QString& percorso, QString* errore) {
  const int righe = foglio.ultima_riga(), colonne = foglio.ultima_colonna();
  QString out;
  for (int r = 1; r <= righe; ++r) {
    for (int k = 1; k <= colonne; ++k) {
      // Written before the cell is looked up, so that missing cells still hold their column's
      // place.
      if (k > 1) out += QLatin1Char(';');
      const CellaFoglio* c = foglio.cella(r, k);
      if (!c) continue;
      switch (c->tipo) {
        case CellaFoglio::Tipo::Vuota: break;
        case CellaFoglio::Tipo::Numero: out += csv_testo_numero(c->numero); break;
        case CellaFoglio::Tipo::Formula:
          out += c->somma.empty() ? foglio.testo(r, k) : csv_testo_numero(foglio.valore(r, k));
          break;
        case CellaFoglio::Tipo::Testo: {
          const QString& t = c->testo;
          // The last test is the reader's own rule: a text "42" is quoted and comes back as a
          // text, while "007" needs no quotes because csv_numero refuses it anyway. The optional
          // is tested for presence, so "0" is quoted too.
          const bool cita = t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
                            t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ||
                            t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('\t')) ||
                            t != t.trimmed() || csv_numero(t, QLatin1Char(';'));
          if (!cita) {
            out += t;
          } else {
            QString doppio = t;
            doppio.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += QLatin1Char('"') + doppio + QLatin1Char('"');
          }
          break;
        }
      }
    }
    // A sheet of one column still shows its separator, so that a decimal
    // comma is never taken for one when the file is read.
    if (colonne == 1) out += QLatin1Char(';');
    out += QStringLiteral("\r\n");
  }
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  if (!scrivi_file_intero(percorso, "\xEF\xBB\xBF" + out.toUtf8(), &guasto)) {
    if (errore) *errore = testo_scrittura_fallita(percorso, guasto);
    return false;
  }
  return true;
}

EsitoFileFoglio leggi_file_foglio(const QString& percorso, FoglioDati& foglio, QString* errore,
                                  const LimitiFileFoglio& limiti) {
  if (percorso.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) return leggi_csv(percorso, foglio, errore, limiti);
  return leggi_xlsx(percorso, foglio, errore, limiti);
}

bool scrivi_file_foglio(const FoglioDati& foglio, const QString& percorso, QString* errore) {
  // Same test as in leggi_file_foglio, so a name is read back by the format it was written in.
  if (percorso.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) return scrivi_csv(foglio, percorso, errore);
  return scrivi_xlsx(foglio, percorso, errore);
}

}  // namespace tarvo
