/*
 * Fills the article pick-lists and runs the configurable search by walking archive 14, and keeps
 * the settings of these windows in small text files. Both walks open the archive, build the rows
 * in memory and close it again; a failed read empties the rows, so a partial list is not taken for
 * a whole one. The pick-list starts from the shared testo_ricerca and clears scelta_ricerca, while
 * the search gets its text and settings as arguments. The settings functions share the line reader
 * and whole-file writer below and answer a message that is empty on success; reading starts from
 * the default values, so an absent file is no error.
 */
#include "warehouse/ricerca_articoli.h"


#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/base/testo.h"
#include "core/record/campi.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"

namespace tarvo {

namespace {

// The position reported for a read error by both the pick-lists and the search.
constexpr int16_t POS_POSIZIONAMENTO = 1165;

// A parameter of 0 or less falls back to 30. The article at the typed text is not counted, so 30
// gives at most 31 rows.
int righe_dopo_la_prima() {
  const int n = param_lettura.max_descrizioni_ricerca;
  return n > 0 ? n : 30;
}

// The widths must agree with codice_da_riga, which cuts the code back out by position: from column
// 31 by description, or the first 13 characters by code, where 14 leaves a blank between.
RigaArticolo riga(const RecArticolo& a, const QString& codice, bool per_descrizione) {
  if (per_descrizione) return {a.descrizione.leftJustified(31) + codice, codice};
  return {codice.leftJustified(14) + a.descrizione, codice};
}

// The lines of a settings file, without their line ends, in `righe`; none
// when it is not there. The message of a file there that could not be read,
// empty otherwise.
QString righe_file(const QString& nome, QStringList& righe) {
  righe.clear();
  const QString percorso = dir_dati + nome;
  QByteArray dati;
  int errore = 0;
  switch (leggi_file(percorso, dati, &errore)) {
    case EsitoLetturaFile::Assente:
      return {};
    case EsitoLetturaFile::Fallito:
      return testo_lettura_fallita(percorso, errore) + QStringLiteral(": le impostazioni non saranno salvate alla chiusura.");
    case EsitoLetturaFile::Letto:
      break;
  }
  // A file ending in CR LF gives one empty element after its last line: "1\r\n2\r\n" becomes "1",
  // "2" and "". An empty file gives a single empty line, so callers test the first line's text as
  // well as the count.
  for (const QByteArray& r : dati.split('\n')) {
    QByteArray l = r;
    if (l.endsWith('\r')) l.chop(1);
    righe << da_cp1252(l);
  }
  return {};
}

// Writes a settings file whole; the message of the failure, empty when
// written.
QString scrivi_file(const QString& nome, const QStringList& righe) {
  QByteArray dati;
  for (const QString& r : righe) dati += in_cp1252(r) + "\r\n";
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  // The whole content is built first and handed over in one call, so a failure concerns the file
  // as a unit.
  if (scrivi_file_intero(dir_dati + nome, dati, &guasto)) return {};
  return testo_scrittura_fallita(dir_dati + nome, guasto);
}

// The numeric value of one character: its digit, 0 for anything else.
int cifra(const QString& s, qsizetype i) {
  // An index past the end answers 0, so a settings line that is too short reads as unticked for
  // the places it lacks.
  if (i < 0 || i >= s.size() || !s[i].isDigit()) return 0;
  return s[i].digitValue();
}

QString cifre(const bool* valori, size_t n) {
  QString s;
  for (size_t i = 0; i < n; ++i) s += valori[i] ? QLatin1Char('1') : QLatin1Char('0');
  return s;
}

// A list number read from a settings line: kept when 1 to 50.
void numero_listino(const QString& riga, int& listino) {
  // The range is tested before the cut to a whole number: 2.7 is kept as 2, but 0.9 and 50.5 are
  // refused and leave listino as it was.
  const double v = valore_testo(riga);
  if (v - 1 >= 0 && v <= 50) listino = int(v);
}

// Takes the part before the first comma and strips one pair of quotes, so "2",5 gives 2. The
// length test keeps a lone quote, which both starts and ends the text, from counting as a pair.
QString elemento_csv(const QString& riga) {
  QString s = riga.section(QLatin1Char(','), 0, 0).trimmed();
  if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) s = s.mid(1, s.size() - 2);
  return s;
}

}  // namespace

std::vector<RigaArticolo> riempi_lista_articoli(bool per_descrizione) {
  scelta_ricerca.clear();
  std::vector<RigaArticolo> righe;
  apri_magazzino();
  if (stato_archivio != vmx::OK) return righe;
  const int chiave = per_descrizione ? 4 : 0;
  RecArticolo a;
  QString codice;
  bool trovato = false;
  // The description list is placed at the start of key 4 before posiziona looks for the text; the
  // code list goes straight to posiziona on key 0.
  vmx::Status st = per_descrizione ? vmx::VmxBOF(han_ma, 4) : vmx::OK;
  if (st == vmx::OK) st = posiziona(han_ma, chiave, testo_ricerca, a, trovato, &codice);
  if (st == vmx::OK && trovato) righe.push_back(riga(a, codice, per_descrizione));
  // The walk goes on from where posiziona left the key, also when no article stands at the text
  // itself. The step answers false once the count reaches the limit, which ends the walk.
  int dopo = 0;
  if (st == vmx::OK && righe_dopo_la_prima() > 0)
    st = percorri_da(han_ma, chiave, vmx::GET_SUCCESSIVO, a, [&] {
      righe.push_back(riga(a, codice, per_descrizione));
      return ++dopo < righe_dopo_la_prima();
    }, &codice);
  // A list that cannot be read whole is told, and shows nothing.
  if (!esito_archivio(st, OP_LETTURA, 14, POS_POSIZIONAMENTO)) righe.clear();
  chiudi_magazzino();
  return righe;
}

QString codice_da_riga(const QString& testo, bool per_descrizione) {
  return (per_descrizione ? testo.mid(31, 13) : testo.left(13)).trimmed();
}

bool corrisponde_ricerca(const QString& testo, const QString& modello) {
  // Checks that each "[" has its "]" before the match proper. The scan resumes after the closing
  // bracket, so a "[" inside a set needs no partner: "[[]" passes this check, "A[BC" does not.
  for (qsizetype i = modello.indexOf(QLatin1Char('[')); i >= 0; i = modello.indexOf(QLatin1Char('['), i + 1)) {
    const qsizetype chiusa = modello.indexOf(QLatin1Char(']'), i + 1);
    if (chiusa < 0) return false;
    i = chiusa;
  }
  return corrisponde(testo, modello);
}

QString leggi_impostazioni_ricerca(ImpostazioniRicerca& imp) {
  imp = ImpostazioniRicerca{};
  QStringList ricm;
  // Both files are read before either is applied, so a failure on the second leaves all the
  // starting values in place, not a mix.
  if (QString errore = righe_file(QStringLiteral("ricm.dat"), ricm); !errore.isEmpty()) return errore;
  QStringList ricm2;
  if (QString errore = righe_file(QStringLiteral("ricm2.dat"), ricm2); !errore.isEmpty()) return errore;
  if (!ricm.isEmpty() && !ricm[0].isEmpty()) {
    const QString& l = ricm[0];
    for (qsizetype i = 0; i < 5; ++i) imp.campi[size_t(i)] = cifra(l, i) == 1;
    // The sixth tick comes from the last character of the line, not from index 5; in the six-digit
    // line written below they are the same place.
    imp.campi[5] = cifra(l, l.size() - 1) == 1;
  }
  if (!ricm2.isEmpty() && !ricm2[0].isEmpty())
    for (qsizetype i = 0; i < 13; ++i) imp.colonne[size_t(i)] = cifra(ricm2[0], i) == 1;
  // The list numbers stand on the lines after the column digits, so listini[k] comes from line k +
  // 1. A shorter file leaves the remaining lists at their starting values.
  for (qsizetype k = 0; k < 3 && k + 1 < ricm2.size(); ++k) numero_listino(ricm2[k + 1], imp.listini[size_t(k)]);
  return {};
}

QString scrivi_impostazioni_ricerca(const ImpostazioniRicerca& imp) {
  // The second file is written even when the first fails; if both fail, only the message of
  // "ricm.dat" is answered.
  const QString campi = scrivi_file(QStringLiteral("ricm.dat"), {cifre(imp.campi.data(), imp.campi.size())});
  const QString colonne =
      scrivi_file(QStringLiteral("ricm2.dat"),
                  {cifre(imp.colonne.data(), imp.colonne.size()), QString::number(imp.listini[0]),
                   QString::number(imp.listini[1]), QString::number(imp.listini[2])});
  return campi.isEmpty() ? colonne : campi;
}

QString formato_prezzo(int decimali, bool raggruppato) {
  // The decimals are held between 2 and 5: 0 gives "###,###,##0.00", 3 gives "###,###,##0.000".
  const int d = std::clamp(decimali, 2, 5);
  return (raggruppato ? QStringLiteral("###,###,##0.") : QStringLiteral("#####0.")) + QString(d, QLatin1Char('0'));
}

std::vector<std::array<QString, 15>> cerca_articoli(const QString& testo, const ImpostazioniRicerca& imp) {
  std::vector<std::array<QString, 15>> righe;
  if (testo.isEmpty()) return righe;
  // Text and fields are both put in upper case, so case does not matter: "vite " searches for
  // "*VITE*". Wildcards typed by the user stay active inside the pattern.
  const QString modello = QLatin1Char('*') + testo.toUpper().trimmed() + QLatin1Char('*');
  const QString prezzo = formato_prezzo(int(param_lettura.decimali_prezzo));
  const QString quantita = QStringLiteral("###,##0.00");
  apri_magazzino();
  if (stato_archivio != vmx::OK) return righe;
  RecArticolo a;
  QString codice;
  const vmx::Status st = percorri(han_ma, 0, a, [&] {
    // The order must match ImpostazioniRicerca::campi, since the same index picks the tick and the
    // field. The loop ends at the first hit, so an article gives one row however many fields
    // match.
    const QString campi[6] = {codice, a.descrizione, a.descrizione_aggiuntiva,
                              a.categoria, a.campo_libero1, a.campo_libero2};
    bool trovato = false;
    for (size_t i = 0; i < 6 && !trovato; ++i)
      trovato = imp.campi[i] && corrisponde_ricerca(campi[i].toUpper(), modello);
    if (!trovato) return;
    // The range test guards the index into a.listino; a list number outside 1 to 50 gives an empty
    // cell.
    auto listino = [&](int n) { return n >= 1 && n <= 50 ? formatta(a.listino[size_t(n)], prezzo) : QString(); };
    // The order is that of the 15 columns; cells 3 and 14, counted from 0, are left empty here.
    righe.push_back({codice, a.descrizione, a.descrizione_aggiuntiva, QString(), a.categoria, a.campo_libero1,
                     a.campo_libero2, listino(imp.listini[0]), listino(imp.listini[1]), listino(imp.listini[2]),
                     formatta(a.esistenza, quantita), formatta(a.ordinato, quantita),
                     formatta(a.impegnato, quantita), formatta(a.disponibilita, quantita), QString()});
  }, &codice);
  // A search that cannot read every article is told, and finds nothing.
  if (!esito_archivio(st, OP_LETTURA, 14, POS_POSIZIONAMENTO)) righe.clear();
  chiudi_magazzino();
  return righe;
}

QString leggi_impostazioni_elenco(ImpostazioniElenco& imp) {
  imp = ImpostazioniElenco{};
  QStringList r;
  if (QString errore = righe_file(QStringLiteral("dati2.dat"), r); !errore.isEmpty()) return errore;
  if (!r.isEmpty()) {
    const QString ordine = elemento_csv(r[0]);
    // Only exactly "1" or "2" is taken; other text leaves the starting order.
    if (ordine == QLatin1String("1")) imp.ordine = 1;
    if (ordine == QLatin1String("2")) imp.ordine = 2;
  }
  if (r.size() > 1) {
    bool ok = false;
    // toInt refuses text that is not wholly a number, so "2.5" keeps the starting list, unlike
    // numero_listino, which cuts to a whole number.
    const int n = elemento_csv(r[1]).toInt(&ok);
    if (ok && n >= 1 && n <= 50) imp.listino = n;
  }
  return {};
}

QString scrivi_impostazioni_elenco(const ImpostazioniElenco& imp) {
  return scrivi_file(QStringLiteral("dati2.dat"), {QString::number(imp.ordine), QString::number(imp.listino)});
}

}  // namespace tarvo
