// The agenda's store of a day's note while it is typed: a note of 20 KB of
// text (with bold, italic and coloured runs and centred paragraphs), one
// character added at its end per keystroke, and after each keystroke what
// the agenda does on a change: the note's plain text and its RTF composed
// from the editor's document and the day's record stored in "gg". Side by
// side with a plain SQLite program's store of the same two texts in a table
// of its own (one INSERT OR REPLACE a keystroke, the same journal and sync
// as the record manager's files).
//
//   bench_agenda [--tasti N] [--kb K] [--cartella DIR]
//
// N keystrokes (500 by default) on a note of K KB (20 by default), in DIR
// (a temporary folder by default; it should be on a local disk). Prints the
// milliseconds per store (mean, median, 99th percentile, longest), stores
// per second, the share of the RTF composition, and the peer's figures.
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "core/base/globali.h"
#include "core/record/agenda.h"
#include "office/agenda.h"
#include "parties/note_rtf.h"
#include "platform/recman/vmx.h"

namespace {

using namespace tarvo;

const char* const FRASI[] = {
    "Telefonare al commercialista per la liquidazione IVA del trimestre. ",
    "Ritirare in banca le contabili dei bonifici di novembre. ",
    "Sollecitare il cliente Rossi per la fattura n. 1245 scaduta il 30/09. ",
    "Preparare l'inventario di magazzino e controllare le giacenze degli articoli a scorta. ",
    "Riunione con il fornitore alle 15:30 per il nuovo listino prezzi. ",
    "Verificare le scadenze dei pagamenti RiBa e la disponibilità sul conto corrente. ",
};

// A note of at least `caratteri` characters of text, formatted as the
// agenda's editor lets one format it.
void componi_nota(QTextDocument& d, int caratteri) {
  QTextCursor c(&d);
  QTextCharFormat normale, grassetto, corsivo, colore;
  grassetto.setFontWeight(QFont::Bold);
  corsivo.setFontItalic(true);
  colore.setForeground(QColor(0xc0, 0x20, 0x20));
  for (int i = 0; d.characterCount() < caratteri; ++i) {
    if (i % 7 == 0 && i > 0) {
      QTextBlockFormat b;
      b.setAlignment(i % 14 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
      c.insertBlock(b);
    }
    const QTextCharFormat& f = i % 5 == 1 ? grassetto : i % 5 == 3 ? corsivo : i % 11 == 4 ? colore : normale;
    c.insertText(QString::fromUtf8(FRASI[i % 6]), f);
  }
}

struct Tempi {
  std::vector<double> ms;
  void stampa(const char* nome) {
    if (ms.empty()) return;
    std::vector<double> s = ms;
    std::sort(s.begin(), s.end());
    const double media = std::accumulate(s.begin(), s.end(), 0.0) / double(s.size());
    const double p99 = s[std::min(s.size() - 1, size_t(double(s.size()) * 0.99))];
    std::printf("  %-34s %7.2f ms mean  %7.2f median  %7.2f p99  %7.2f max  %7.0f /s\n", nome, media,
                s[s.size() / 2], p99, s.back(), 1000.0 / media);
  }
};

// The peer: a table of its own in a file of its own, the same journal and
// sync as the record manager's files, one statement a store.
class Pari {
 public:
  explicit Pari(const QString& file) {
    sqlite3_open(QFile::encodeName(file).constData(), &db_);
    for (const char* s : {"PRAGMA journal_mode=PERSIST", "PRAGMA synchronous=FULL",
                          "CREATE TABLE IF NOT EXISTS gg (k TEXT PRIMARY KEY, testo TEXT, rtf TEXT) WITHOUT ROWID"})
      sqlite3_exec(db_, s, nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO gg VALUES (?1, ?2, ?3)", -1, &st_, nullptr);
  }
  ~Pari() {
    sqlite3_finalize(st_);
    sqlite3_close(db_);
  }
  bool registra(const QByteArray& chiave, const QByteArray& testo, const QByteArray& rtf) {
    sqlite3_bind_text(st_, 1, chiave.constData(), int(chiave.size()), SQLITE_STATIC);
    sqlite3_bind_text(st_, 2, testo.constData(), int(testo.size()), SQLITE_STATIC);
    sqlite3_bind_text(st_, 3, rtf.constData(), int(rtf.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(st_);
    sqlite3_reset(st_);
    return rc == SQLITE_DONE;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  int tasti = 500, kb = 20;
  QString cartella;
  const QStringList a = app.arguments();
  for (int i = 1; i + 1 < a.size(); ++i) {
    if (a[i] == QLatin1String("--tasti")) tasti = std::max(1, a[++i].toInt());
    else if (a[i] == QLatin1String("--kb")) kb = std::max(1, a[++i].toInt());
    else if (a[i] == QLatin1String("--cartella")) cartella = a[++i];
  }
  QTemporaryDir temporanea;
  if (cartella.isEmpty()) cartella = temporanea.path();
  cartella = QDir(cartella).absoluteFilePath(QStringLiteral("agenda"));
  QDir(cartella).removeRecursively();
  QDir().mkpath(cartella);

  azzera_globali();
  dir_dati = cartella + QLatin1Char('/');
  nome_utente = QStringLiteral("amministratore");
  if (!agenda::crea_archivio_agenda()) {
    std::fprintf(stderr, "the agenda's archive could not be made\n");
    return 1;
  }
  agenda::apri_agenda();
  const int giorno = agenda::seriale_giorno(QDate(2026, 12, 14));

  QTextDocument documento;
  componi_nota(documento, kb * 1024);
  QTextCursor cursore(&documento);
  cursore.movePosition(QTextCursor::End);
  std::printf("# a note of %lld characters of text, %lld of RTF; %d keystrokes, each followed by a store\n",
              static_cast<long long>(documento.toPlainText().size()),
              static_cast<long long>(rtf_da_documento(documento).size()), tasti);

  Tempi composizione, registrazione, tasto, pari;
  Pari peer(cartella + QStringLiteral("/pari.db"));
  const QByteArray chiave = agenda::chiave_giorno(giorno).toUtf8();
  QElapsedTimer t;
  bool ok = true;
  for (int i = 0; i < tasti && ok; ++i) {
    cursore.insertText(QString(QChar(i % 9 == 8 ? ' ' : QChar('a' + i % 26))));
    t.start();
    const QString testo = documento.toPlainText();
    const QString rtf = rtf_da_documento(documento);
    const qint64 composto = t.nsecsElapsed();
    ok = agenda::registra_nota(giorno, testo, rtf);
    const qint64 fatto = t.nsecsElapsed();
    composizione.ms.push_back(composto / 1e6);
    registrazione.ms.push_back((fatto - composto) / 1e6);
    tasto.ms.push_back(fatto / 1e6);
    const QByteArray t8 = testo.toUtf8(), r8 = rtf.toUtf8();
    t.start();
    ok = ok && peer.registra(chiave, t8, r8);
    pari.ms.push_back(t.nsecsElapsed() / 1e6);
  }
  RecAgenda letta;
  ok = ok && agenda::leggi_nota(giorno, letta).trovato() && letta.testo == documento.toPlainText();
  agenda::chiudi_agenda();
  vmx::chiudi_tutto();
  if (!ok) {
    std::fprintf(stderr, "a store failed\n");
    return 1;
  }
  tasto.stampa("keystroke (compose + store)");
  composizione.stampa("  text and RTF composed");
  registrazione.stampa("  record stored in \"gg\"");
  pari.stampa("plain SQLite store of the same");
  const double m = std::accumulate(registrazione.ms.begin(), registrazione.ms.end(), 0.0);
  const double p = std::accumulate(pari.ms.begin(), pari.ms.end(), 0.0);
  std::printf("# the store against plain SQLite: %.2f x\n", m / p);
  return 0;
}
