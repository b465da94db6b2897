/*
 * Produces the texts, figures and sheet contents shown for warehouse articles, without writing to
 * the archives. The list and the neighbour lookup each open archive 14, read it and close it
 * again, while the card texts come from a record the caller already holds. For the statistics,
 * somma_movimenti_articolo runs over the working year's movements and then over the previous
 * year's, and the resulting FigureMensili are the input of both the table texts and the chart
 * points. Months sit at 1..12 in those figures but at 0..11 in the texts and points, so each
 * conversion shifts by one.
 */
#include "warehouse/scheda_magazzino.h"

#include <algorithm>

#include "core/archivi/altro_anno.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "platform/recman/vmx.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {

namespace {

// Goes with the reports raised here for archive 14 and archive 15 alike, so the archive number is
// what tells them apart.
constexpr int16_t POS_ELENCO_ARTICOLI = 1175;
constexpr int16_t ARCHIVIO_MOVIMENTI = 15;

// The price pattern of the list's price column: "#,##0.00" up to two
// decimals, then one more "0" per decimal up to five.
QString scheda_formato_listino_elenco(double decimali) {
  // The limits are tested on the double, so a huge setting is not cast to int: 1 gives "#,##0.00",
  // 3 gives "#,##0.000" and 9 gives "#,##0.00000".
  const int d = decimali <= 2 ? 2 : decimali >= 5 ? 5 : int(decimali);
  return QStringLiteral("#,##0.") + QString(d, QLatin1Char('0'));
}

// A shown number back to its value ("1.234,50" -> 1234.5, "" -> 0).
double scheda_valore_cella(const QString& testo) {
  QString t = testo.trimmed();
  // The thousands dots must go before the comma becomes a dot: "1.234,50" turns into "1234,50" and
  // then "1234.50". In the other order the decimal point would be removed too, giving 123450. Text
  // that is no number gives 0.
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t.toDouble();
}

// The stored "yyyymmdd" as "dd/mm/yyyy", empty when it reads as 0.
QString scheda_data(const QString& chiave) {
  const QString t = ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
  return valore_testo(t) == 0 ? QString() : t;
}

// The same comparison the article-code index makes of two codes: letter case
// and trailing blanks aside.
bool scheda_stessa_chiave(const QString& a, const QString& b) {
  // "A1  " and "a1" agree, while " A1" keeps its leading blank and differs.
  auto norma = [](const QString& s) {
    QString t = s;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    return t.toCaseFolded();
  };
  return norma(a) == norma(b);
}

// Month i (1..12) by nomi_mesi, or its Italian name when that is not set.
QString scheda_nome_mese(int i) {
  static const char* const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                     "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
  // nomi_mesi is indexed by the month number itself and the fallback table from 0, hence the i - 1
  // below. Callers must keep i within 1..12, since neither lookup checks the lower bound.
  if (i < nomi_mesi.size() && !nomi_mesi[i].isEmpty()) return nomi_mesi[i];
  return QString::fromLatin1(nomi[i - 1]);
}

}  // namespace

const std::array<QString, 8>& intestazioni_elenco_articoli() {
  static const std::array<QString, 8> t{QStringLiteral("Codice"),         QStringLiteral("Descrizione"),
                                        QStringLiteral("Esistenza"),      QStringLiteral("Disponibilità"),
                                        QStringLiteral("Listino"),        QStringLiteral("Categoria"),
                                        QStringLiteral("Campo libero 1"), QStringLiteral("Campo libero 2")};
  return t;
}

std::vector<std::array<QString, 8>> righe_elenco_articoli(const ImpostazioniElenco& imp) {
  std::vector<std::array<QString, 8>> righe;
  // Only ordine 1 takes index 1; any other value walks index 4.
  const int chiave = imp.ordine == 1 ? 1 : 4;
  // A setting of 0 shows list 1 and one of 99 shows list 50, so the index stays on a price list
  // that exists.
  const size_t listino = size_t(std::clamp(imp.listino, 1, 50));
  const QString quantita = QStringLiteral("#,##0.00");
  const QString prezzo = scheda_formato_listino_elenco(param_lettura.decimali_prezzo);
  apri_magazzino();
  // A failed open returns the empty list before any read and without a close.
  if (stato_archivio != vmx::OK) return righe;
  RecArticolo a;
  QString codice;
  const vmx::Status st = percorri(han_ma, chiave, a, [&] {
    righe.push_back({a.codice, a.descrizione, formatta(a.esistenza, quantita), formatta(a.disponibilita, quantita),
                     formatta(a.listino[listino], prezzo), a.categoria, a.campo_libero1, a.campo_libero2});
  }, &codice);
  // A list that cannot be read whole is told, and shows nothing.
  if (!esito_archivio(st, OP_LETTURA, 14, POS_ELENCO_ARTICOLI)) righe.clear();
  chiudi_magazzino();
  return righe;
}

bool colonna_numerica_elenco(int colonna) { return colonna >= 2 && colonna <= 4; }

// The comparison is strict, as sorting needs: "" and "0,00" both count as 0 and neither precedes
// the other. Text compares by character code, so "Z" comes before "a".
bool precede_cella_elenco(int colonna, const QString& a, const QString& b) {
  if (colonna_numerica_elenco(colonna)) return scheda_valore_cella(a) < scheda_valore_cella(b);
  return a < b;
}

// The keys are the card's label names, so a label renamed there needs the same change here.
QMap<QString, QString> testi_scheda_articolo(const RecArticolo& a) {
  QMap<QString, QString> t;
  t[QStringLiteral("Label2")] = a.codice;
  t[QStringLiteral("Label4")] = a.codice_barre;
  t[QStringLiteral("Label6")] = a.codice_fornitore;
  t[QStringLiteral("Label8")] = a.descrizione;
  t[QStringLiteral("Label10")] = a.descrizione_aggiuntiva;
  t[QStringLiteral("Label14")] = a.unita_misura;
  t[QStringLiteral("Label20")] = a.codice_iva;
  t[QStringLiteral("Label24")] = a.categoria;
  t[QStringLiteral("Label25")] = a.campo_libero1;
  t[QStringLiteral("Label26")] = a.campo_libero2;

  // The same limits as the price column of the list: 0 gives 2 decimals, 4 gives 4, 8 gives 5.
  const int decimali = param_lettura.decimali_prezzo <= 2 ? 2 : std::min(int(param_lettura.decimali_prezzo), 5);
  const QString listino = QStringLiteral("###,###,##0.") + QString(decimali, QLatin1Char('0'));
  const QString prezzo = QStringLiteral("###,##0.") + QString(decimali, QLatin1Char('0'));
  // The number in the key is the array index itself; element 0 is not shown.
  for (size_t i = 1; i <= 50; ++i)
    t[QStringLiteral("listino(%1)").arg(i)] = formatta(a.listino[i], listino);

  const QString q = QStringLiteral("###,###,##0.00");
  const QString v = QStringLiteral("##,###,##0.00");
  // Pairs each label with its field so that all the quantities share one pattern.
  const std::pair<const char*, double> quantita[] = {
      {"Label32", a.esistenza_iniziale}, {"Label33", a.carico},   {"Label34", a.reso_clienti},
      {"Label35", a.scarico},            {"Label36", a.reso_fornitori}, {"Label37", a.esistenza},
      {"Label38", a.impegnato},          {"Label39", a.ordinato}, {"Label40", a.disponibilita},
      {"Label48", a.scorta_minima}};
  for (const auto& [nome, n] : quantita) t[QLatin1String(nome)] = formatta(n, q);
  t[QStringLiteral("Label50")] = formatta(a.valore_carico, v);
  t[QStringLiteral("Label51")] = formatta(a.valore_reso_clienti, v);
  t[QStringLiteral("Label52")] = formatta(a.valore_scarico, v);
  t[QStringLiteral("Label53")] = formatta(a.valore_reso_fornitori, v);

  // A load value of 1500 over a quantity of 120 gives 12.5. The test avoids a division by zero,
  // and the initial stock does not enter the average.
  const double medio_acquisto = a.carico != 0 ? a.valore_carico / a.carico : 0;
  const double medio_vendita = a.scarico != 0 ? a.valore_scarico / a.scarico : 0;
  t[QStringLiteral("Label56")] = formatta(a.ultimo_prezzo_acquisto, prezzo);
  t[QStringLiteral("Label58")] = formatta(medio_acquisto, prezzo);
  t[QStringLiteral("Label60")] = formatta(medio_vendita, prezzo);
  t[QStringLiteral("Label63")] = scheda_data(a.data_ultimo_acquisto);
  t[QStringLiteral("Label64")] = scheda_data(a.data_ultima_vendita);
  return t;
}

std::optional<QString> articolo_adiacente(const QString& codice, bool successivo) {
  std::optional<QString> out;
  apri_magazzino();
  if (stato_archivio != vmx::OK) return out;
  RecArticolo a;
  QString primaria;
  bool trovato = false;
  // An empty code goes to the start of the index, where the next forward read gives the first
  // article. A code that is not found is sent there too, so going forward from it restarts the
  // list and does not look for its nearest neighbour.
  vmx::Status st = codice.isEmpty() ? vmx::VmxBOF(han_ma, 0) : posiziona(han_ma, 0, codice, a, trovato);
  if (st == vmx::OK && !trovato && !codice.isEmpty()) st = vmx::VmxBOF(han_ma, 0);
  // Going back from an empty or unknown code reads nothing and leaves the result empty.
  if (st == vmx::OK && (trovato || successivo)) {
    const int modo = successivo ? vmx::GET_SUCCESSIVO : vmx::GET_PRECEDENTE;
    st = leggi_posizione(han_ma, 0, modo, a, &primaria);
    if (st == vmx::OK) out = primaria;
  }
  // Past either end there is no other article; a failed read is told.
  if (st != vmx::FINE) (void)esito_archivio(st, OP_LETTURA, 14, POS_ELENCO_ARTICOLI);  // told, out stays empty
  chiudi_magazzino();
  return out;
}

// Adds to `f` without clearing it first, so a caller that wants one year's figures passes a fresh
// one. An empty code counts as success and leaves `f` as it was.
bool somma_movimenti_articolo(int16_t h, const QString& codice, Statistica s, FigureMensili& f) {
  if (codice.isEmpty()) return true;
  // "sg" is in neither pair, so those unloads do not count as sold.
  const QString piu = s == Statistica::Venduto ? QStringLiteral("sc") : QStringLiteral("ca");
  const QString meno = s == Statistica::Venduto ? QStringLiteral("rc") : QStringLiteral("rf");
  RecMovMagazzino m;
  bool trovato = false;
  auto conta = [&] {
    // Codes that differ only in letter case share the index's place and come
    // mixed: the walk ends only at another code, and counts the exact one.
    if (!scheda_stessa_chiave(m.codice_articolo, codice)) return false;
    if (m.codice_articolo != codice) return true;
    // "20240315" gives "03", month 3. Text that is no number gives 0 and is dropped by the next
    // test, which also keeps the index inside the 13 elements.
    const int mese = m.data.mid(4, 2).toInt();
    if (mese < 1 || mese > 12) return true;
    // An "sc" of 10 and an "rc" of 2 in the same month leave 8 sold.
    const double segno = m.causale == piu ? 1 : m.causale == meno ? -1 : 0;
    if (segno == 0) return true;
    f.quantita_mese[size_t(mese)] += segno * m.quantita;
    f.valore_mese[size_t(mese)] += segno * m.valore;
    return true;
  };
  vmx::Status st = posiziona(h, 4, codice, m, trovato);
  // posiziona has already loaded the first movement into `m`, so conta must take it before the
  // walk moves to the next one, or it would be lost. When that first call answers false the walk
  // does not start.
  if (st == vmx::OK && trovato && conta()) st = percorri_da(h, 4, vmx::GET_SUCCESSIVO, m, conta);
  // Figures of part of the movements are no figures: told, and none shown.
  if (esito_archivio(st, OP_LETTURA, 15, POS_ELENCO_ARTICOLI)) return true;
  f = FigureMensili{};
  return false;
}

StatisticaArticolo statistica_articolo(const QString& codice, Statistica s) {
  StatisticaArticolo out;
  apri_movim_magazzino();
  // A failed open leaves this year's figures at zero, and the previous year is still read.
  if (han_mm != 0) {
    (void)somma_movimenti_articolo(han_mm, codice, s, out.anno);  // a failure is told and shows no figures
    chiudi_movim_magazzino();
  }
  const QString anno = anno_precedente();
  const QString base = nome_archivio_anno(QStringLiteral("mm"), anno);
  // Without an archive name the previous year stays at zero, with no message.
  if (base.isEmpty()) return out;
  vmx::Handle h = 0;
  // Opened on its own handle, so han_mm is not touched.
  const vmx::Status aperto = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  if (aperto == vmx::OK) {
    (void)somma_movimenti_articolo(h, codice, s, out.precedente);  // a failure is told and shows no figures
    (void)vmx::VmxClose(h);  // a read-only archive: nothing to lose at its close
  } else if (!archivio_altro_anno_assente(aperto)) {
    // A year that is there and does not open is told: its empty column is
    // no figure of it. The first year kept has no archive one year earlier:
    // zeros, with no message and nothing created.
    segnala_altro_anno_non_aperto(aperto, base, anno, ARCHIVIO_MOVIMENTI, POS_ELENCO_ARTICOLI,
                                  QStringLiteral("le cifre dell'anno %1 non sono mostrate.").arg(anno));
  }
  return out;
}

ColonneStatistica testi_statistica(const FigureMensili& f) {
  ColonneStatistica c;
  const QString q = QStringLiteral("##,###,###,###");
  const QString v = QStringLiteral("##,###,##0.00");
  double tq = 0, tv = 0;
  // The value pattern ends in "0.00" and would print a figure for zero, so the blank is made here;
  // the quantity pattern has no forced digit.
  auto valore = [&](double n) { return n == 0 ? QString() : formatta(n, v); };
  for (size_t m = 1; m <= 12; ++m) {
    c.quantita[m - 1] = formatta(f.quantita_mese[m], q);
    c.valore[m - 1] = valore(f.valore_mese[m]);
    // The totals add the unrounded figures, so they can differ from the sum of the texts shown
    // above them.
    tq += f.quantita_mese[m];
    tv += f.valore_mese[m];
  }
  // Element 12 follows December, which is at 11.
  c.quantita[12] = formatta(tq, q);
  c.valore[12] = valore(tv);
  return c;
}

// A value of 12500 becomes the point 12.5; quantities are not scaled.
std::array<double, 12> punti_grafico(const FigureMensili& f, bool valori) {
  std::array<double, 12> p{};
  for (size_t m = 1; m <= 12; ++m) p[m - 1] = valori ? f.valore_mese[m] / 1000 : f.quantita_mese[m];
  return p;
}

// Cuts the names given by scheda_nome_mese, so names set in nomi_mesi change the chart labels too.
std::array<QString, 12> mesi_grafico() {
  std::array<QString, 12> out;
  for (int i = 1; i <= 12; ++i) out[size_t(i - 1)] = scheda_nome_mese(i).left(3);
  return out;
}

void foglio_statistica(FoglioDati& foglio, Statistica s, const QString& codice, const QString& descrizione,
                       const QString& anno, const QString& anno_prec, const ColonneStatistica& questo,
                       const ColonneStatistica& prec) {
  foglio.testo(1, 1, (s == Statistica::Venduto ? QStringLiteral("Venduto: ") : QStringLiteral("Acquistato: ")) +
                         codice + QLatin1Char(' ') + descrizione);
  foglio.testo(3, 2, anno);
  foglio.testo(3, 4, anno_prec);
  const QString teste[] = {QStringLiteral("Quantità"), QStringLiteral("Valore"), QStringLiteral("Quantità"),
                           QStringLiteral("Valore")};
  for (int c = 0; c < 4; ++c) foglio.testo(4, 2 + c, teste[c]);
  // i 1 lands on row 5 and i 13 on row 17, the totals, which get no name in column 1.
  for (int i = 1; i <= 13; ++i) {
    if (i <= 12) foglio.testo(4 + i, 1, scheda_nome_mese(i));
    const QString celle[] = {questo.quantita[size_t(i - 1)], questo.valore[size_t(i - 1)],
                             prec.quantita[size_t(i - 1)], prec.valore[size_t(i - 1)]};
    for (int c = 0; c < 4; ++c)
      if (!celle[c].isEmpty()) foglio.testo(4 + i, 2 + c, celle[c]);
  }
  // The formatting calls carry no range of their own and act on the last selection, so each
  // seleziona must stay directly ahead of the calls that depend on it.
  foglio.seleziona(17, 2, 17, 5);
  foglio.bordi(-1, -1, -1, 2, -1, -1, -1, -1, -1, -1);
  foglio.riempimento(-1);
  foglio.seleziona(5, 2, 20, 5);
  foglio.formato_numero(QStringLiteral("#.##0,00"));
  foglio.allineamento(4);
  foglio.seleziona(4, 2, 4, 5);
  foglio.allineamento(3);
  foglio.seleziona(3, 2, 3, 3);
  foglio.allineamento(7);
  foglio.seleziona(3, 4, 3, 5);
  foglio.allineamento(7);
  foglio.adatta_colonne(3, 1, 20, 5, false);
  foglio.cella_attiva(2, 1);
}

}  // namespace tarvo
