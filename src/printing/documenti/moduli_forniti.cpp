/*
 * Builds the ready-made print layouts in memory: one character-grid layout for each entry of a
 * table of document kinds, and two graphic layouts placed in centimetres. A grid layout is put
 * together from a head, a body row and a tail, whose rows are written as pieces at fixed columns;
 * a graphic one is a list of boxes and lines plus the columns of its table. Both refer to the
 * document's data by field codes such as "[001]". The finished lists are built at the first
 * request and kept, and a second table leads from a print code to the name of its grid layout.
 * Nothing here reads or writes an archive.
 */
#include "printing/documenti/moduli_forniti.h"

#include <initializer_list>

#include "printing/documenti/codici_campo.h"

namespace tarvo::documenti {
namespace {

constexpr int COLONNE_FORNITE = 80;  // fits A4 portrait up to a 10-point font

// A piece of a row: a text, or a field code, from a column (counted from 1).
struct PezzoRiga {
  int colonna;
  QString testo;
};

// A field code as the designer writes it: "[nnn]" and blanks up to its width.
QString campo(int codice) {
  // The blanks reserve the room the printed value takes: a width of 40 gives the code and 35
  // blanks. A width under 5 gives the bare code, which still fills five columns. A code missing
  // from the catalogue gives an empty text, so its place in the row stays blank.
  for (const CodiceCampo& c : catalogo_codici())
    if (c.codice == codice) return c.testo_codice() + QString(c.larghezza - 5, QLatin1Char(' '));
  return QString();
}

// Pieces have to be given from left to right. Each one is preceded by blanks up to its column, but
// nothing is ever cut or overwritten: a piece whose column is already taken is joined to the end
// and pushes the rest of the row to the right.
QString riga(std::initializer_list<PezzoRiga> pezzi) {
  QString r;
  for (const PezzoRiga& p : pezzi) {
    // A first piece at column 45 gets 44 blanks before it. After "P.IVA " at column 1 the row is
    // six characters long, so a code at column 7 follows without any.
    if (r.size() < p.colonna - 1) r += QString(p.colonna - 1 - r.size(), QLatin1Char(' '));
    r += p.testo;
  }
  return r;
}

QString linea() { return QString(COLONNE_FORNITE, QLatin1Char('-')); }

// Chooses the column headings in testa(), the body row in corpo() and the totals in coda(). A new
// kind needs a case in all three, otherwise its layout has no headings, an empty body row and no
// totals.
enum class Genere {
  Vendita,    // lines with prices, VAT summary and totals
  Trasporto,  // lines with quantities, transport data
  Ordine,     // supplier order: prices and total
  Banco,      // counter sale and internal unload
};

// The transport block is a flag of its own because it does not follow from the kind: "Fattura
// accompagnatoria" is a sale with the block, "Bolla di carico" a transport layout without it. The
// texts are UTF-8 and have to be converted with fromUtf8.
struct Descrizione {
  const char* nome;
  const char* titolo;
  Genere genere;
  bool con_trasporto;  // the transport block in the tail
  const char* parte;   // the heading over the party's name
};

// One layout per kind of document; the codes that no window issues ("bp",
// "bb", "fp") print with the layout of the kind they stand for.
const Descrizione DESCRIZIONI[] = {
    {"Offerta", "OFFERTA", Genere::Vendita, false, "Spett.le"},
    {"Conferma ordine", "CONFERMA D'ORDINE", Genere::Vendita, false, "Spett.le"},
    {"Documento di trasporto", "DOCUMENTO DI TRASPORTO", Genere::Trasporto, true, "Destinatario"},
    {"Bolla di reso", "BOLLA DI RESO", Genere::Trasporto, true, "Destinatario"},
    {"Fattura", "FATTURA", Genere::Vendita, false, "Spett.le"},
    {"Fattura accompagnatoria", "FATTURA ACCOMPAGNATORIA", Genere::Vendita, true, "Spett.le"},
    {"Nota di credito", "NOTA DI CREDITO", Genere::Vendita, false, "Spett.le"},
    {"Ordine a fornitore", "ORDINE A FORNITORE", Genere::Ordine, false, "Fornitore"},
    {"Bolla di carico", "BOLLA DI CARICO", Genere::Trasporto, false, "Fornitore"},
    {"Scarico interno", "SCARICO INTERNO", Genere::Banco, false, "Cliente"},
    {"Vendita al banco", "VENDITA AL BANCO", Genere::Banco, false, "Cliente"},
};

// The names have to match those in DESCRIZIONI letter for letter, since the layout choice holds
// nothing but the name. Thirteen codes share eleven layouts, because "bp", "bv" and "bb" all lead
// to "Documento di trasporto".
const struct {
  const char* codice;
  const char* modulo;
} MODULO_PER_CODICE[] = {
    {"of", "Offerta"},         {"co", "Conferma ordine"},
    {"bp", "Documento di trasporto"}, {"bv", "Documento di trasporto"},
    {"bb", "Documento di trasporto"}, {"br", "Bolla di reso"},
    {"fp", "Scarico interno"}, {"fv", "Fattura"},
    {"fa", "Fattura accompagnatoria"}, {"nc", "Nota di credito"},
    {"or", "Ordine a fornitore"}, {"bc", "Bolla di carico"},
    {"rr", "Vendita al banco"},
};

// Company, title, number and date, page, the party and its destination.
QStringList testa(const Descrizione& d) {
  // The left block starts at column 1 and the right one at column 45, so a code on the left must
  // not be wider than 44. Every kind gets 17 rows: thirteen of data, a blank one, and the headings
  // between two rules.
  QStringList t;
  t << riga({{1, campo(1)}, {45, QString::fromUtf8(d.titolo)}});
  t << riga({{1, campo(2)}, {45, QStringLiteral("N. ")}, {48, campo(221)}, {59, QStringLiteral("del ")}, {63, campo(7)}});
  t << riga({{1, campo(3)}, {45, QStringLiteral("Pagina")}, {52, campo(10)}});
  t << riga({{1, QStringLiteral("P.IVA ")}, {7, campo(4)}});
  t << QStringLiteral(" ");
  t << riga({{1, QStringLiteral("Destinazione merce:")}, {45, QString::fromUtf8(d.parte)}});
  t << riga({{1, campo(20)}, {45, campo(11)}});
  t << riga({{1, campo(21)}, {45, campo(12)}});
  t << riga({{1, campo(22)}, {45, campo(13)}});
  t << riga({{45, campo(14)}, {51, campo(15)}});
  t << riga({{1, QStringLiteral("Tel. ")}, {6, campo(34)}, {45, QStringLiteral("Prov. ")}, {51, campo(16)}});
  t << riga({{1, QStringLiteral("Pagamento: ")}, {12, campo(26)}, {45, QStringLiteral("P.IVA ")}, {51, campo(17)}});
  t << riga({{45, QStringLiteral("C.F. ")}, {51, campo(19)}});
  // No reference to the delivery note in the head: an invoice issued directly
  // has none and would print "n. 0", and a summary invoice lists its notes
  // in its body.
  t << QStringLiteral(" ");
  t << linea();
  // The headings stand over the fields of corpo(), some shifted by a few columns against the start
  // of the code, as "Importo" at 68 over a code at 65. Whoever moves a field there has to move its
  // heading here.
  switch (d.genere) {
    case Genere::Vendita:
      t << riga({{1, QStringLiteral("Codice")}, {12, QStringLiteral("Descrizione")}, {44, QStringLiteral("Q.tà")},
                 {51, QStringLiteral("Prezzo")}, {58, QStringLiteral("Sconti")}, {68, QStringLiteral("Importo")},
                 {76, QStringLiteral("IVA")}});
      break;
    case Genere::Trasporto:
      t << riga({{1, QStringLiteral("Codice")}, {15, QStringLiteral("Descrizione")}, {46, QStringLiteral("U.M.")},
                 {52, QStringLiteral("Quantità")}, {62, QStringLiteral("Descr. aggiuntiva")}});
      break;
    case Genere::Ordine:
      t << riga({{1, QStringLiteral("Codice")}, {15, QStringLiteral("Descrizione")}, {46, QStringLiteral("U.M.")},
                 {52, QStringLiteral("Q.tà")}, {60, QStringLiteral("Prezzo")}, {73, QStringLiteral("Importo")}});
      break;
    case Genere::Banco:
      t << riga({{1, QStringLiteral("Descrizione")}, {32, QStringLiteral("Quantità")}, {44, QStringLiteral("Prezzo")},
                 {57, QStringLiteral("Importo")}, {66, QStringLiteral("IVA")}});
      break;
  }
  t << linea();
  return t;
}

// The single row that serves as template for the body lines. The sales row uses codes 47 and 60
// where the transport and order rows use 45 and 59, and starts the description at column 12
// instead of 15. The counter row has no article code, so its description starts at column 1.
QString corpo(const Descrizione& d) {
  switch (d.genere) {
    case Genere::Vendita:
      return riga({{1, campo(47)}, {12, campo(48)}, {42, campo(60)}, {50, campo(66)}, {59, campo(68)},
                   {65, campo(74)}, {76, campo(76)}});
    case Genere::Trasporto:
      return riga({{1, campo(45)}, {15, campo(48)}, {46, campo(56)}, {51, campo(59)}, {62, campo(187)}});
    case Genere::Ordine:
      return riga({{1, campo(45)}, {15, campo(48)}, {46, campo(56)}, {51, campo(59)}, {60, campo(66)},
                   {70, campo(74)}});
    case Genere::Banco:
      return riga({{1, campo(48)}, {31, campo(59)}, {41, campo(67)}, {52, campo(74)}, {66, campo(76)}});
  }
  return QString();
}

// Each code follows its label directly: "Causale: " takes nine characters from column 1, so the
// code stands at 10. A longer label would push its code and perhaps the rest of the row to the
// right, so the columns have to be moved with it.
QStringList blocco_trasporto() {
  QStringList t;
  t << riga({{1, QStringLiteral("Causale: ")}, {10, campo(157)}, {32, QStringLiteral("Porto: ")}, {39, campo(151)},
             {57, QStringLiteral("Mezzo: ")}, {64, campo(152)}});
  t << riga({{1, QStringLiteral("Aspetto: ")}, {10, campo(153)}, {32, QStringLiteral("Colli: ")}, {39, campo(154)},
             {46, QStringLiteral("Peso netto ")}, {57, campo(155)}, {65, QStringLiteral("lordo ")}, {71, campo(156)}});
  t << riga({{1, QStringLiteral("Inizio trasporto: ")}, {19, campo(158)}, {30, QStringLiteral("ore ")}, {34, campo(159)}});
  t << riga({{1, QStringLiteral("Vettore: ")}, {10, campo(160)}, {41, campo(161)}});
  return t;
}

QStringList coda(const Descrizione& d) {
  QStringList t;
  t << linea();
  switch (d.genere) {
    case Genere::Vendita:
      t << riga({{1, QStringLiteral("Cod. Aliq. Descrizione")}, {32, QStringLiteral("Imponibile")},
                 {50, QStringLiteral("Imposta")}, {67, QStringLiteral("Totale merce")}});
      // One row per VAT slot. The first three codes go up by one for each slot, the last two by
      // three: for r = 2 they are 108, 113, 118, 129 and 144. Five is the limit of this numbering,
      // because a sixth pass would give 111 and 138, which already belong to the first slot's
      // other columns.
      for (int r = 0; r < 5; ++r) {
        // The goods figures share these rows at column 67, under the heading "Totale merce": code
        // 94, the discount, code 103, then the label "Merce netta" with code 105 in the row below
        // it.
        const QString a_destra =
            r == 0 ? campo(94)
                   : r == 1 ? QStringLiteral("Sconto ") + campo(101) + QStringLiteral("%")
                            : r == 2 ? campo(103) : r == 3 ? QStringLiteral("Merce netta") : campo(105);
        t << riga({{1, campo(106 + r)}, {6, campo(111 + r)}, {12, campo(116 + r)}, {28, campo(123 + 3 * r)},
                   {43, campo(138 + 3 * r)}, {67, a_destra}});
      }
      t << linea();
      t << riga({{1, QStringLiteral("Totale imponibile")}, {19, campo(96)}, {36, QStringLiteral("Totale IVA")},
                 {47, campo(98)}});
      t << riga({{1, QStringLiteral("Ritenuta d'acconto")}, {20, campo(220)}, {25, QStringLiteral("%")},
                 {33, campo(219)}, {48, QStringLiteral("TOTALE")}, {55, campo(100)}, {70, QStringLiteral("EUR")}});
      break;
    case Genere::Trasporto:
      t << riga({{1, QStringLiteral("Totale quantità")}, {17, campo(193)}});
      break;
    case Genere::Ordine:
      t << riga({{1, QStringLiteral("Totale quantità")}, {17, campo(193)}, {42, QStringLiteral("Totale merce")},
                 {55, campo(94)}, {70, QStringLiteral("EUR")}});
      break;
    case Genere::Banco:
      t << riga({{1, QStringLiteral("Pagamento: ")}, {12, campo(189)}, {48, QStringLiteral("TOTALE")},
                 {55, campo(100)}, {70, QStringLiteral("EUR")}});
      break;
  }
  // Decided by the flag and not by the kind, so the accompanying invoice gets the same block as
  // the transport documents.
  if (d.con_trasporto) {
    t << linea();
    t << blocco_trasporto();
  }
  t << riga({{1, QStringLiteral("Note: ")}, {7, campo(171)}});
  t << QStringLiteral(" ");
  // The signatures follow the kind and not the flag: "Bolla di carico" has them without a
  // transport block.
  if (d.genere == Genere::Trasporto)
    t << riga({{1, QStringLiteral("Firma conducente")}, {28, QStringLiteral("Firma vettore")},
               {55, QStringLiteral("Firma destinatario")}});
  return t;
}

// The head and tail counts come from the lists, so a row added in testa() or coda() is counted by
// itself; neither list may grow past RIGHE_MODULO, the rows the record holds. "Fattura" comes to
// 17 head, 20 body and 12 tail rows, 49 in all; "Fattura accompagnatoria" has five more in the
// tail, 54.
RecModulo costruisci(const Descrizione& d) {
  RecModulo m;
  const QStringList t = testa(d);
  const QStringList c = coda(d);
  m.colonne = COLONNE_FORNITE;
  m.righe_testa = int16_t(t.size());
  m.righe_centrali = 20;
  m.righe_coda = int16_t(c.size());
  m.riga_centrale = corpo(d);
  // Rows that are not printed are stored as one blank, as the designer does.
  for (int r = 1; r <= RIGHE_MODULO; ++r) {
    // The lists count from 0 and the record's rows from 1.
    m.testo_testa[size_t(r)] = r <= t.size() ? t[r - 1] : QStringLiteral(" ");
    m.testo_coda[size_t(r)] = r <= c.size() ? c[r - 1] : QStringLiteral(" ");
  }
  return m;
}

}  // namespace

namespace {

// All three colour bytes at 255 (0xFFFFFF), so the order of red and blue does not matter.
constexpr double BIANCO = 16777215;

// A box of the head (1) or tail (2) band: a field code "[nnn]" or a text.
RecModulo2Campo riquadro_fornito(int sezione, double x, double y, double larghezza, const char* contenuto,
                                  int punti = 9, bool grassetto = false, const char* allineamento = "Sinistra",
                                  const char* bordi = "Nessuno") {
  // Position and width are in centimetres. No height is set here; a box that has none of its own
  // takes the line height of its font. The border and alignment words have to be ones that
  // bordi_riquadro and allineamento_grafico know, because any other word leaves the style in
  // force.
  RecModulo2Campo e;
  e.tipo = 1;
  e.sezione = int16_t(sezione);
  e.x = x;
  e.y = y;
  e.larghezza = larghezza;
  e.carattere = QStringLiteral("Liberation Sans");
  e.dimensione = QString::number(punti);
  e.stile1 = grassetto ? 1 : 0;
  e.bordi = QLatin1String(bordi);
  e.allineamento = QLatin1String(allineamento);
  e.colore_sfondo = BIANCO;
  const QString testo = QString::fromUtf8(contenuto);
  // Both the brackets and the length count: "[001]" becomes a field code, while "P.IVA", also five
  // characters long, stays a text. The content goes through fromUtf8 because fixed texts such as
  // "Quantità" have accents.
  if (testo.size() == 5 && testo.startsWith(QLatin1Char('[')) && testo.endsWith(QLatin1Char(']'))) {
    e.contenuto = 1;
    e.codice_campo = testo;
  } else {
    e.contenuto = 2;
    e.testo = testo;
  }
  return e;
}

// The ends are in centimetres like the boxes, but the thickness is in millimetres.
RecModulo2Campo linea_fornita(int sezione, double x1, double y1, double x2, double y2) {
  RecModulo2Campo e;
  e.tipo = 2;
  e.sezione = int16_t(sezione);
  e.linea_x1 = x1;
  e.linea_y1 = y1;
  e.linea_x2 = x2;
  e.linea_y2 = y2;
  e.spessore = 0.3;
  return e;
}

// A column has a width but no position of its own, and its content is always a field code; the
// heading above it is a separate box of the head band.
RecModulo2Colonna colonna_fornita(double larghezza, const char* codice, const char* allineamento = "Sinistra") {
  RecModulo2Colonna c;
  c.larghezza = larghezza;
  c.carattere = QStringLiteral("Liberation Sans");
  c.dimensione = QStringLiteral("9");
  c.allineamento = QLatin1String(allineamento);
  c.colore_sfondo = BIANCO;
  c.contenuto = 1;
  c.codice_campo = QLatin1String(codice);
  return c;
}

// Company, title, number, date and page, the party; the same on both.
std::vector<RecModulo2Campo> testa_grafica(const char* titolo, const char* parte) {
  // The party and the title stand at the right from 12 cm, the company and the destination at the
  // left from 1 cm. The closing line lies at 6.2 cm, because the callers put their column headings
  // at 6.5 and the table at 7; a box added here has to stay above that.
  return {
      riquadro_fornito(1, 1, 1, 10, "[001]", 12, true),
      riquadro_fornito(1, 1, 1.6, 10, "[002]"),
      riquadro_fornito(1, 1, 2.1, 10, "[003]"),
      riquadro_fornito(1, 1, 2.6, 1.5, "P.IVA"),
      riquadro_fornito(1, 2.5, 2.6, 5, "[004]"),
      riquadro_fornito(1, 12, 1, 8, titolo, 14, true),
      riquadro_fornito(1, 12, 1.8, 1, "N."),
      riquadro_fornito(1, 13, 1.8, 3, "[221]"),
      riquadro_fornito(1, 16, 1.8, 1, "del"),
      riquadro_fornito(1, 17, 1.8, 3, "[007]"),
      riquadro_fornito(1, 12, 2.4, 2, "Pagina"),
      riquadro_fornito(1, 14, 2.4, 2, "[010]"),
      riquadro_fornito(1, 12, 3.4, 8, parte, 8),
      riquadro_fornito(1, 12, 3.9, 8, "[011]", 10, true),
      riquadro_fornito(1, 12, 4.4, 8, "[013]"),
      riquadro_fornito(1, 12, 4.9, 1.5, "[014]"),
      riquadro_fornito(1, 13.6, 4.9, 5, "[015]"),
      riquadro_fornito(1, 18.7, 4.9, 1.3, "[016]"),
      riquadro_fornito(1, 12, 5.4, 1.5, "P.IVA"),
      riquadro_fornito(1, 13.5, 5.4, 4, "[017]"),
      riquadro_fornito(1, 1, 3.4, 8, "Destinazione merce:", 8),
      riquadro_fornito(1, 1, 3.9, 8, "[020]"),
      riquadro_fornito(1, 1, 4.4, 8, "[021]"),
      riquadro_fornito(1, 1, 4.9, 8, "[022]"),
      riquadro_fornito(1, 1, 5.4, 2.5, "Pagamento:"),
      riquadro_fornito(1, 3.5, 5.4, 7, "[026]"),
      linea_fornita(1, 1, 6.2, 20, 6.2),
  };
}

// The table starts at 7 cm and the tail at 16, which leaves 9 cm for 20 rows, at most 0.45 cm
// each. More rows or a larger font in the columns would run into the tail.
ModuloGrafico fattura_grafica() {
  ModuloGrafico m;
  m.testata.righe = 20;
  m.testata.colonne = 6;
  m.testata.tabella_x = 1;
  m.testata.tabella_y = 7;
  m.testata.bordi_tabella = QStringLiteral("Tutti");
  m.elementi = testa_grafica("FATTURA", "Spett.le");
  // The x values place only the headings, so each has to equal the table's left edge plus the
  // widths before it: 1 + 2.8 = 3.8, then 3.8 + 7.5 = 11.3, up to 18.8 + 1.2 = 20, where the head
  // line ends too. The number of entries has to agree with testata.colonne.
  const struct {
    double x, larghezza;
    const char* titolo;
    const char* codice;
    const char* allineamento;
  } colonne[] = {{1, 2.8, "Codice", "[045]", "Sinistra"},   {3.8, 7.5, "Descrizione", "[048]", "Sinistra"},
                 {11.3, 2, "Quantità", "[059]", "Destra"},  {13.3, 2.5, "Prezzo", "[067]", "Destra"},
                 {15.8, 3, "Importo", "[075]", "Destra"},    {18.8, 1.2, "IVA", "[076]", "Centro"}};
  int c = 0;
  for (const auto& col : colonne) {
    m.elementi.push_back(riquadro_fornito(1, col.x, 6.5, col.larghezza, col.titolo, 8, true, col.allineamento));
    // Raised before use, because the columns count from 1 and element 0 is unused.
    m.colonne[size_t(++c)] = colonna_fornita(col.larghezza, col.codice, col.allineamento);
  }
  m.elementi.push_back(riquadro_fornito(2, 1, 16, 8, "Riepilogo IVA", 8, true));
  // Three VAT slots, numbered as in coda(): the second row, at 17 cm, holds 107, 112, 117, 126 and
  // 141.
  for (int r = 0; r < 3; ++r) {
    const double y = 16.5 + r * 0.5;
    // The number is written without leading zeros, so this works only for codes of three digits;
    // "[96]" would have four characters and be printed as plain text by riquadro_fornito. The byte
    // arrays own the characters whose pointers are passed on below.
    const QByteArray codici[] = {QStringLiteral("[%1]").arg(106 + r).toLatin1(),
                                 QStringLiteral("[%1]").arg(111 + r).toLatin1(),
                                 QStringLiteral("[%1]").arg(116 + r).toLatin1(),
                                 QStringLiteral("[%1]").arg(123 + 3 * r).toLatin1(),
                                 QStringLiteral("[%1]").arg(138 + 3 * r).toLatin1()};
    m.elementi.push_back(riquadro_fornito(2, 1, y, 1, codici[0].constData()));
    m.elementi.push_back(riquadro_fornito(2, 2, y, 1.2, codici[1].constData(), 9, false, "Destra"));
    m.elementi.push_back(riquadro_fornito(2, 3.5, y, 4, codici[2].constData()));
    m.elementi.push_back(riquadro_fornito(2, 7.5, y, 3, codici[3].constData(), 9, false, "Destra"));
    m.elementi.push_back(riquadro_fornito(2, 10.5, y, 2.5, codici[4].constData(), 9, false, "Destra"));
  }
  // The totals use the free space at the right of the VAT rows, which end at 13 cm: labels from 14
  // to 17, amounts from 17 to 20, set to the right edge.
  m.elementi.push_back(riquadro_fornito(2, 14, 16.5, 3, "Totale imponibile"));
  m.elementi.push_back(riquadro_fornito(2, 17, 16.5, 3, "[096]", 9, false, "Destra"));
  m.elementi.push_back(riquadro_fornito(2, 14, 17, 3, "Totale IVA"));
  m.elementi.push_back(riquadro_fornito(2, 17, 17, 3, "[098]", 9, false, "Destra"));
  m.elementi.push_back(riquadro_fornito(2, 14, 17.5, 3, "Ritenuta d'acconto"));
  m.elementi.push_back(riquadro_fornito(2, 17, 17.5, 3, "[219]", 9, false, "Destra"));
  // Label and amount share height on the page, font size and border word, so their edges meet at
  // 17 cm and run on from 14 to 20.
  m.elementi.push_back(riquadro_fornito(2, 14, 18.2, 3, "TOTALE EUR", 11, true, "Sinistra", "In alto/basso"));
  m.elementi.push_back(riquadro_fornito(2, 17, 18.2, 3, "[100]", 11, true, "Destra", "In alto/basso"));
  m.elementi.push_back(riquadro_fornito(2, 1, 19.5, 1.5, "Note:"));
  m.elementi.push_back(riquadro_fornito(2, 2.5, 19.5, 17.5, "[171]"));
  return m;
}

// Built like the invoice, with four columns whose x values again add up from 1 to 20 cm. The table
// ends above 16 cm here as well, where the tail begins.
ModuloGrafico ddt_grafico() {
  ModuloGrafico m;
  m.testata.righe = 20;
  m.testata.colonne = 4;
  m.testata.tabella_x = 1;
  m.testata.tabella_y = 7;
  m.testata.bordi_tabella = QStringLiteral("Righe");
  m.elementi = testa_grafica("DOCUMENTO DI TRASPORTO", "Destinatario");
  const struct {
    double x, larghezza;
    const char* titolo;
    const char* codice;
    const char* allineamento;
  } colonne[] = {{1, 3.5, "Codice", "[045]", "Sinistra"},
                 {4.5, 11, "Descrizione", "[048]", "Sinistra"},
                 {15.5, 1.5, "U.M.", "[056]", "Sinistra"},
                 {17, 3, "Quantità", "[059]", "Destra"}};
  int c = 0;
  for (const auto& col : colonne) {
    m.elementi.push_back(riquadro_fornito(1, col.x, 6.5, col.larghezza, col.titolo, 8, true, col.allineamento));
    m.colonne[size_t(++c)] = colonna_fornita(col.larghezza, col.codice, col.allineamento);
  }
  // Labels and field codes stand mixed in one list, since riquadro_fornito tells them apart by the
  // brackets. All of them take the default font size, left alignment and no border.
  const struct {
    double x, y, larghezza;
    const char* testo;
  } coda[] = {{1, 16, 3, "Totale quantità"},   {4, 16, 3, "[193]"},        {1, 16.7, 2.5, "Causale:"},
              {3.5, 16.7, 5, "[157]"},          {9, 16.7, 2, "Porto:"},     {11, 16.7, 4, "[151]"},
              {15, 16.7, 2, "A mezzo:"},        {17, 16.7, 3, "[152]"},     {1, 17.2, 2.5, "Aspetto:"},
              {3.5, 17.2, 5, "[153]"},          {9, 17.2, 2, "Colli:"},     {11, 17.2, 2, "[154]"},
              {13, 17.2, 2, "Peso netto"},      {15, 17.2, 2, "[155]"},     {17, 17.2, 1.5, "lordo"},
              {18.5, 17.2, 1.5, "[156]"},       {1, 17.7, 4, "Inizio trasporto:"}, {5, 17.7, 3, "[158]"},
              {8, 17.7, 1, "ore"},              {9, 17.7, 2, "[159]"},      {1, 18.2, 2.5, "Vettore:"},
              {3.5, 18.2, 8, "[160]"},          {11.5, 18.2, 8.5, "[161]"}, {1, 18.9, 1.5, "Note:"},
              {2.5, 18.9, 17.5, "[171]"},       {1, 20.5, 6, "Firma conducente"},
              {7.5, 20.5, 6, "Firma vettore"},  {14, 20.5, 6, "Firma destinatario"}};
  for (const auto& r : coda) m.elementi.push_back(riquadro_fornito(2, r.x, r.y, r.larghezza, r.testo));
  return m;
}

}  // namespace

// Built at the first call and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<ModuloGraficoFornito>& moduli_grafici_forniti() {
  static const std::vector<ModuloGraficoFornito> moduli = {
      {QStringLiteral("Fattura grafica"), fattura_grafica()},
      {QStringLiteral("Documento di trasporto grafico"), ddt_grafico()},
  };
  return moduli;
}

const std::vector<ModuloFornito>& moduli_forniti() {
  // The lambda runs once, at the first call, and fills the list in the order of DESCRIZIONI; the
  // list can then be constant.
  static const std::vector<ModuloFornito> moduli = [] {
    std::vector<ModuloFornito> v;
    for (const Descrizione& d : DESCRIZIONI) v.push_back({QString::fromUtf8(d.nome), costruisci(d)});
    return v;
  }();
  return moduli;
}

// The comparison minds letter case, so "fv" finds "Fattura" and "FV" nothing. A code without a row
// in the table gives an empty name.
QString modulo_fornito_per_codice(const QString& codice_stampa) {
  for (const auto& m : MODULO_PER_CODICE)
    if (codice_stampa == QLatin1String(m.codice)) return QString::fromUtf8(m.modulo);
  return QString();
}

// Every print code gets a grid layout, for example "tipo 1 - Fattura" for "fv"; the graphic
// layouts are not chosen here. A code added to codici_stampa() needs a row in MODULO_PER_CODICE,
// otherwise its entry is the prefix without a name, and campo_scelta_modulo has to give a valid
// position for it.
RecSceltaModulo scelta_moduli_forniti() {
  RecSceltaModulo s;
  for (const char* codice : codici_stampa())
    s.modulo[size_t(campo_scelta_modulo(QLatin1String(codice)))] =
        QStringLiteral("tipo 1 - ") + modulo_fornito_per_codice(QLatin1String(codice));
  return s;
}

}  // namespace tarvo::documenti
