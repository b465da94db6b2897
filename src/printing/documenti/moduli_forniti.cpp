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
  for (const CodiceCampo& c : catalogo_codici())
    if (c.codice == codice) return c.testo_codice() + QString(c.larghezza - 5, QLatin1Char(' '));
  return QString();
}

QString riga(std::initializer_list<PezzoRiga> pezzi) {
  QString r;
  for (const PezzoRiga& p : pezzi) {
    if (r.size() < p.colonna - 1) r += QString(p.colonna - 1 - r.size(), QLatin1Char(' '));
    r += p.testo;
  }
  return r;
}

QString linea() { return QString(COLONNE_FORNITE, QLatin1Char('-')); }

enum class Genere {
  Vendita,    // lines with prices, VAT summary and totals
  Trasporto,  // lines with quantities, transport data
  Ordine,     // supplier order: prices and total
  Banco,      // counter sale and internal unload
};

struct Descrizione {
  const char* nome;
  const char* titolo;
  Genere genere;
  bool con_trasporto;  // the transport block in the tail
  const char* parte;   // the heading over the party's name
  bool rif_ddt;        // the delivery note the invoice follows
};

// One layout per kind of document; the codes that no window issues ("bp",
// "bb", "fp") print with the layout of the kind they stand for.
const Descrizione DESCRIZIONI[] = {
    {"Offerta", "OFFERTA", Genere::Vendita, false, "Spett.le", false},
    {"Conferma ordine", "CONFERMA D'ORDINE", Genere::Vendita, false, "Spett.le", false},
    {"Documento di trasporto", "DOCUMENTO DI TRASPORTO", Genere::Trasporto, true, "Destinatario", false},
    {"Bolla di reso", "BOLLA DI RESO", Genere::Trasporto, true, "Destinatario", false},
    {"Fattura", "FATTURA", Genere::Vendita, false, "Spett.le", true},
    {"Fattura accompagnatoria", "FATTURA ACCOMPAGNATORIA", Genere::Vendita, true, "Spett.le", false},
    {"Nota di credito", "NOTA DI CREDITO", Genere::Vendita, false, "Spett.le", false},
    {"Ordine a fornitore", "ORDINE A FORNITORE", Genere::Ordine, false, "Fornitore", false},
    {"Bolla di carico", "BOLLA DI CARICO", Genere::Trasporto, false, "Fornitore", false},
    {"Scarico interno", "SCARICO INTERNO", Genere::Banco, false, "Cliente", false},
    {"Vendita al banco", "VENDITA AL BANCO", Genere::Banco, false, "Cliente", false},
};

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
  if (d.rif_ddt)
    t << riga({{1, QStringLiteral("Rif. DDT n. ")}, {13, campo(162)}, {19, QStringLiteral("del ")}, {23, campo(163)}});
  else
    t << QStringLiteral(" ");
  t << linea();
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
      for (int r = 0; r < 5; ++r) {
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
  if (d.con_trasporto) {
    t << linea();
    t << blocco_trasporto();
  }
  t << riga({{1, QStringLiteral("Note: ")}, {7, campo(171)}});
  t << QStringLiteral(" ");
  if (d.genere == Genere::Trasporto)
    t << riga({{1, QStringLiteral("Firma conducente")}, {28, QStringLiteral("Firma vettore")},
               {55, QStringLiteral("Firma destinatario")}});
  return t;
}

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
    m.testo_testa[size_t(r)] = r <= t.size() ? t[r - 1] : QStringLiteral(" ");
    m.testo_coda[size_t(r)] = r <= c.size() ? c[r - 1] : QStringLiteral(" ");
  }
  return m;
}

}  // namespace

const std::vector<ModuloFornito>& moduli_forniti() {
  static const std::vector<ModuloFornito> moduli = [] {
    std::vector<ModuloFornito> v;
    for (const Descrizione& d : DESCRIZIONI) v.push_back({QString::fromUtf8(d.nome), costruisci(d)});
    return v;
  }();
  return moduli;
}

QString modulo_fornito_per_codice(const QString& codice_stampa) {
  for (const auto& m : MODULO_PER_CODICE)
    if (codice_stampa == QLatin1String(m.codice)) return QString::fromUtf8(m.modulo);
  return QString();
}

RecSceltaModulo scelta_moduli_forniti() {
  RecSceltaModulo s;
  for (const char* codice : codici_stampa())
    s.modulo[size_t(campo_scelta_modulo(QLatin1String(codice)))] =
        QStringLiteral("tipo 1 - ") + modulo_fornito_per_codice(QLatin1String(codice));
  return s;
}

}  // namespace tarvo::documenti
