/*
 * Converts label settings to and from the 22-line label file. Saving checks the free texts first,
 * then builds all lines in memory and writes them in one go. Loading also takes in the whole file
 * before applying a line, then goes through the lines in order and changes the caller's settings
 * as it goes. A rejected value therefore ends the loading with earlier lines already applied, and
 * the answer tells how many.
 */
#include "labels/impostazioni_etichette.h"

#include <QImageReader>
#include <cerrno>
#include <cmath>

#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/base/numeri.h"
#include "platform/base/testo.h"

namespace tarvo::etichette {

namespace {

// A number of lines 5 to 8, 10, 15 and 17: blank (or minus) before, one blank
// after, the decimal comma.
QString numero_eti(double v) {
  // Relies on numero_a_testo for the leading blank or minus and adds the trailing blank: 125.5
  // becomes " 125,5 ".
  QString t = numero_a_testo(v);
  t.replace(QLatin1Char('.'), QLatin1Char(','));
  return t + QLatin1Char(' ');
}

QString vero_falso(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// A number that must stand alone on its line (blanks around it allowed).
bool numero_intero_riga(const QString& riga, double& valore) {
  QString t = riga.trimmed();
  if (t.isEmpty()) return false;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  valore = t.toDouble(&ok);
  return ok && std::isfinite(valore);
}

// A length of the sheet as the file gives it, in millimetres: finite and
// within what a sheet of labels can measure.
bool lunghezza_valida(double mm) { return std::isfinite(mm) && std::fabs(mm) <= LUNGHEZZA_MASSIMA_MM; }

bool booleano_riga(const QString& riga, bool& valore) {
  const QString t = riga.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
    valore = true;
    return true;
  }
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
    valore = false;
    return true;
  }
  // A number also serves as a truth value: 0 is false, and -1 or 1 is true.
  double n = 0;
  if (!numero_intero_riga(t, n)) return false;
  valore = n != 0;
  return true;
}

bool allineamento_riga(const QString& riga, int& valore) {
  double n = 0;
  // The fraction and range tests precede the cast, and `valore` changes only on success, so a
  // refused line leaves the setting alone.
  if (!numero_intero_riga(riga, n) || n != std::floor(n) || n < 0 || n > 8) return false;
  valore = static_cast<int>(n);
  return true;
}

// A line break inside a value would push the following values onto the wrong lines. The round trip
// through the code page finds characters that would not come back the same.
bool salvabile(const QString& t) {
  if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'))) return false;
  return da_cp1252(in_cp1252(t)) == t;
}

}  // namespace

double valore_campo(const QString& testo) {
  QString t = testo.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return valore_testo(t);
}

QString didascalia_carattere(const CarattereEtichetta& c) {
  return c.nome + QLatin1Char(' ') + numero_a_testo(c.dimensione);
}

std::array<QString, 22> righe_file_eti(const ImpostazioniEtichette& imp) {
  std::array<QString, 22> r;
  r[0] = QString::number(imp.carta);
  r[1] = numero_a_testo(imp.altezza_carta);
  r[2] = imp.colonne;
  r[3] = imp.righe;
  // Lengths go out in tenths of a millimetre: 70 mm is written as " 700 ". leggi_file_eti divides
  // by 10 again, so both sides must change together.
  r[4] = numero_eti(imp.larghezza * 10);
  r[5] = numero_eti(imp.altezza * 10);
  r[6] = numero_eti(imp.margine_sinistro * 10);
  r[7] = numero_eti(imp.margine_alto * 10);
  r[8] = imp.carattere.nome;
  r[9] = numero_eti(imp.carattere.dimensione);
  r[10] = vero_falso(imp.carattere.grassetto);
  r[11] = vero_falso(imp.carattere.corsivo);
  r[12] = vero_falso(imp.carattere.barrato);
  r[13] = vero_falso(imp.carattere.sottolineato);
  r[14] = numero_eti(imp.allineamento_testo);
  r[15] = imp.immagine;
  r[16] = numero_eti(imp.allineamento_immagine);
  for (int i = 0; i < 5; ++i) r[17 + i] = imp.testi[i];
  return r;
}

QString campo_non_salvabile(const ImpostazioniEtichette& imp) {
  if (!salvabile(imp.colonne)) return QStringLiteral("Colonne");
  if (!salvabile(imp.righe)) return QStringLiteral("Righe");
  if (!salvabile(imp.carattere.nome)) return QStringLiteral("Carattere");
  if (!salvabile(imp.immagine)) return QStringLiteral("File immagine");
  for (int i = 0; i < 5; ++i)
    if (!salvabile(imp.testi[i])) return QStringLiteral("Riga %1").arg(i + 1);
  return {};
}

bool salva_file_eti(const QString& percorso, const ImpostazioniEtichette& imp) {
  // Refusing before the file is touched keeps an existing one intact when a value cannot be
  // stored.
  if (!campo_non_salvabile(imp).isEmpty()) return false;
  QByteArray dati;
  for (const QString& riga : righe_file_eti(imp)) dati += in_cp1252(riga) + "\r\n";
  return scrivi_file_intero(percorso, dati);
}

EsitoLetturaEti leggi_file_eti(const QString& percorso, ImpostazioniEtichette& imp) {
  EsitoLetturaEti esito;
  // Read whole before anything is applied: a file that does not open or
  // read is told, never taken for an empty one.
  QByteArray dati;
  int codice = 0;
  const EsitoLetturaFile letto = leggi_file(percorso, dati, &codice);
  if (letto != EsitoLetturaFile::Letto) {
    // An absent file gets the code for "no such file", so that the message states this cause.
    if (letto == EsitoLetturaFile::Assente) codice = ENOENT;
    esito.errore =
        testo_lettura_fallita(percorso, codice) + QStringLiteral(": nessuna impostazione è stata caricata.");
    return esito;
  }
  esito.aperto = true;
  QList<QByteArray> grezze = dati.split('\n');
  // The line end of the last line leaves an empty piece, which is no line.
  if (!grezze.isEmpty() && grezze.back().isEmpty()) grezze.removeLast();
  QStringList righe;
  for (QByteArray& g : grezze) {
    // The split is on LF alone, so the CR of a CR LF end is taken off here; a file with bare LF
    // ends reads the same way.
    if (g.endsWith('\r')) g.chop(1);
    righe << da_cp1252(g);
  }
  for (int n = 1; n <= 22; ++n) {
    // A short file is no error: the settings beyond its last line keep their values.
    if (n > righe.size()) return esito;
    const QString& t = righe[n - 1];
    double v = 0;
    bool b = false;
    int a = 0;
    switch (n) {
      case 1: {
        const QString c = t.trimmed();
        if (c.size() == 1 && c[0] >= QLatin1Char('1') && c[0] <= QLatin1Char('4')) {
          const int carta = c[0].digitValue();
          if (carta != imp.carta) {
            imp.carta = carta;
            if (carta != CARTA_PERSONALIZZATA) imp.altezza_carta = 0;
          }
        }
        break;
      }
      case 2:
        v = valore_campo(t);
        if (!lunghezza_valida(v)) return esito;
        imp.altezza_carta = v;
        break;
      case 3: imp.colonne = t; break;
      case 4: imp.righe = t; break;
      case 5: case 6: case 7: case 8: {
        // The limit applies to millimetres, after the division: " 125,5 " gives 12.55 mm.
        if (!numero_intero_riga(t, v) || !lunghezza_valida(v / 10)) return esito;
        double* campi[] = {&imp.larghezza, &imp.altezza, &imp.margine_sinistro, &imp.margine_alto};
        *campi[n - 5] = v / 10;
        break;
      }
      case 9: imp.carattere.nome = t; break;
      case 10:
        if (!numero_intero_riga(t, v) || v <= 0) return esito;
        imp.carattere.dimensione = v;
        break;
      case 11: case 12: case 13: case 14: {
        if (!booleano_riga(t, b)) return esito;
        bool* stili[] = {&imp.carattere.grassetto, &imp.carattere.corsivo, &imp.carattere.barrato,
                         &imp.carattere.sottolineato};
        *stili[n - 11] = b;
        break;
      }
      case 15:
        if (!allineamento_riga(t, a)) return esito;
        imp.allineamento_testo = a;
        break;
      case 16:
        imp.immagine = t;
        // An empty path means no picture and is not reported as a missing one.
        if (!t.isEmpty() && !QImageReader(t).canRead()) esito.immagine_mancante = true;
        break;
      case 17:
        if (!allineamento_riga(t, a)) return esito;
        imp.allineamento_immagine = a;
        break;
      default: imp.testi[n - 18] = t; break;
    }
    esito.righe_lette = n;
  }
  return esito;
}

}  // namespace tarvo::etichette
