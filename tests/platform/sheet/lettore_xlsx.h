// A small reader of .xlsx workbooks for tests: the cells of the first sheet
// as shown text or number, and the number formats used.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <zip.h>

namespace tarvo::test {

// The flag numero tells which field counts: valore when it is true, testo when it is false. A cell
// with a style but no value keeps both at their defaults.
struct CellaLetta {
  bool numero = false;
  QString testo;
  double valore = 0;
  int stile = 0;
};

// The flag valida says only that the archive could be opened. A part that is absent from it leaves
// its fields empty.
struct CartellaLetta {
  bool valida = false;
  QString nome_foglio;
  QMap<QString, CellaLetta> celle;  // by reference ("A1")
  QStringList formati;              // custom number formats
  QMap<int, double> larghezze;      // 1-based column -> width
};

// Returns the unpacked bytes of one entry, or an empty array when the archive lacks it; the XML
// reader then stops at once and its loop adds nothing.
inline QByteArray leggi_voce(zip_t* z, const char* nome) {
  zip_stat_t st;
  if (zip_stat(z, nome, 0, &st) != 0) return {};
  zip_file_t* f = zip_fopen(z, nome, 0);
  if (!f) return {};
  QByteArray dati(static_cast<qsizetype>(st.size), '\0');
  zip_fread(f, dati.data(), st.size);
  zip_fclose(f);
  return dati;
}

inline CartellaLetta leggi_xlsx(const QString& percorso) {
  CartellaLetta out;
  int err = 0;
  zip_t* z = zip_open(percorso.toLocal8Bit().constData(), ZIP_RDONLY, &err);
  if (!z) return out;
  QStringList condivise;
  {
    // The shared strings are read before the sheet, because text cells hold only an index into
    // this list. One "si" may split its text over several "t" runs, which are joined. An empty one
    // is still appended, or the later indexes would shift.
    QXmlStreamReader x(leggi_voce(z, "xl/sharedStrings.xml"));
    QString corrente;
    bool in_si = false;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("si")) { in_si = true; corrente.clear(); }
      else if (x.isStartElement() && x.name() == QLatin1String("t") && in_si) corrente += x.readElementText();
      else if (x.isEndElement() && x.name() == QLatin1String("si")) { in_si = false; condivise << corrente; }
    }
  }
  {
    QXmlStreamReader x(leggi_voce(z, "xl/workbook.xml"));
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("sheet"))
        out.nome_foglio = x.attributes().value(QLatin1String("name")).toString();
    }
  }
  {
    QXmlStreamReader x(leggi_voce(z, "xl/styles.xml"));
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
        out.formati << x.attributes().value(QLatin1String("formatCode")).toString();
    }
  }
  {
    QXmlStreamReader x(leggi_voce(z, "xl/worksheets/sheet1.xml"));
    QString rif, tipo;
    int stile = 0;
    while (!x.atEnd()) {
      x.readNext();
      if (x.isStartElement() && x.name() == QLatin1String("col")) {
        // One "col" element can cover several columns: min 2 and max 4 give the same width to
        // columns 2, 3 and 4.
        const int da = x.attributes().value(QLatin1String("min")).toInt();
        const int a = x.attributes().value(QLatin1String("max")).toInt();
        for (int k = da; k <= a; ++k)
          out.larghezze[k] = x.attributes().value(QLatin1String("width")).toDouble();
      } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
        rif = x.attributes().value(QLatin1String("r")).toString();
        tipo = x.attributes().value(QLatin1String("t")).toString();
        stile = x.attributes().value(QLatin1String("s")).toInt();
        // The cell is entered here, before its value is met, so that an empty cell with a style is
        // listed too. Its reference and type stay in rif and tipo for the "v" element that
        // follows.
        out.celle[rif].stile = stile;
      } else if (x.isStartElement() && x.name() == QLatin1String("v")) {
        const QString v = x.readElementText();
        CellaLetta& c = out.celle[rif];
        // With type "s" the value is an index: 2 means the third shared string, and an index
        // outside the list gives an empty text.
        if (tipo == QLatin1String("s")) c.testo = condivise.value(v.toInt());
        else { c.numero = true; c.valore = v.toDouble(); }
      }
    }
  }
  zip_close(z);
  out.valida = true;
  return out;
}

}  // namespace tarvo::test
