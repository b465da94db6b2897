// The rule of the file system's questions, checked over the program's
// sources: outside the file layer (src/platform/base) no line asks Qt a
// yes/no question of a file or folder (QFileInfo::exists, QFile::exists,
// QDir::exists, isFile, isDir, isWritable, isReadable, lastModified,
// fileTime, the size of a QFileInfo, entryList, entryInfoList, QDirIterator,
// QDir::drives), keeps a QFileInfo whose later questions could not be told
// from its path-only uses, or drops the answer of a QFile::remove, rename or
// copy. Such a line is let through only by a comment "// ammesso:" on it
// that says why (a path built for display, or a call whose "not there" and
// "failed" lead to the same sound outcome).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/file_sistema.h"

namespace tarvo {
namespace {

bool carattere_nome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool bianco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text without comments and string or character literals (their
// characters become blanks, line breaks stay), so that positions keep their
// lines.
std::string senza_commenti(const std::string& s) {
  std::string out = s;
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t fine = s.find("*/", i + 2);
      const size_t f = fine == std::string::npos ? s.size() : fine + 2;
      for (; i < f; ++i)
        if (s[i] != '\n') out[i] = ' ';
    } else if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i++];
      while (i < s.size() && s[i] != q && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size()) out[i++] = ' ';
        if (s[i] != '\n') out[i] = ' ';
        ++i;
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

// The questions a single line asks, told by its code alone.
struct ModelloDomanda {
  QRegularExpression espressione;
  const char* motivo;
};

const std::vector<ModelloDomanda>& modelli_riga() {
  static const std::vector<ModelloDomanda> modelli = [] {
    std::vector<ModelloDomanda> m;
    auto aggiungi = [&m](const char* e, const char* motivo) { m.push_back({QRegularExpression(QString::fromLatin1(e)), motivo}); };
    aggiungi(R"(\bQFileInfo\s*::\s*exists\b)", "QFileInfo::exists");
    aggiungi(R"(\bQFile\s*::\s*exists\b)", "QFile::exists");
    aggiungi(R"(\bQDir\s*::\s*exists\b)", "QDir::exists");
    aggiungi(R"((\.|->)\s*exists\s*\()", "exists()");
    aggiungi(R"((\.|->)\s*(isFile|isDir|isWritable|isReadable)\s*\(\s*\))", "isFile/isDir/isWritable/isReadable");
    aggiungi(R"((\.|->)\s*lastModified\s*\()", "lastModified");
    aggiungi(R"((\.|->)\s*fileTime\s*\()", "fileTime");
    aggiungi(R"(\bQFileInfo\b.*(\.|->)\s*size\s*\(\s*\))", "size() of a QFileInfo");
    aggiungi(R"(\bQFileInfo\s*[&*]?\s*[A-Za-z_]\w*\s*[({=;,)\[])", "a QFileInfo kept");
    aggiungi(R"(\bauto\s*[&*]?\s*[A-Za-z_]\w*\s*=\s*QFileInfo\s*[({])", "a QFileInfo kept");
    aggiungi(R"(\bentryList\b)", "entryList");
    aggiungi(R"(\bentryInfoList\b)", "entryInfoList");
    aggiungi(R"(\bQDirIterator\b)", "QDirIterator");
    aggiungi(R"(\bQDir\s*::\s*drives\b)", "QDir::drives");
    return m;
  }();
  return modelli;
}

// Before `i` (the start of a call): skips back over the object it is called
// on ("f", "QFile(p)", "a.b->c[2]"), answering where that begins.
size_t inizio_oggetto(const std::string& s, size_t i) {
  for (;;) {
    size_t p = i;
    while (p > 0 && bianco(s[p - 1])) --p;
    if (p > 0 && (s[p - 1] == ')' || s[p - 1] == ']')) {
      const char chiude = s[p - 1], apre = chiude == ')' ? '(' : '[';
      int profondita = 0;
      while (p > 0) {
        --p;
        if (s[p] == chiude) ++profondita;
        if (s[p] == apre && --profondita == 0) break;
      }
      while (p > 0 && bianco(s[p - 1])) --p;
    }
    while (p > 0 && carattere_nome(s[p - 1])) --p;
    size_t q = p;
    while (q > 0 && bianco(s[q - 1])) --q;
    if (q >= 1 && s[q - 1] == '.') {
      i = q - 1;
    } else if (q >= 2 && (s.compare(q - 2, 2, "->") == 0 || s.compare(q - 2, 2, "::") == 0)) {
      i = q - 2;
    } else {
      return p;
    }
  }
}

// Whether the call that begins at `inizio` and ends (its closing
// parenthesis) at `fine` is a whole statement, or cast to void.
bool risposta_ignorata(const std::string& s, size_t inizio, size_t fine) {
  size_t dopo = fine + 1;
  while (dopo < s.size() && bianco(s[dopo])) ++dopo;
  size_t prima = inizio;
  while (prima > 0 && bianco(s[prima - 1])) --prima;
  // static_cast<void>(call)
  if (prima > 0 && s[prima - 1] == '(' && dopo < s.size() && s[dopo] == ')') {
    size_t p = prima - 1;
    while (p > 0 && bianco(s[p - 1])) --p;
    static const std::string cast = "static_cast<void>";
    if (p >= cast.size() && s.compare(p - cast.size(), cast.size(), cast) == 0) return true;
  }
  if (dopo >= s.size() || s[dopo] != ';') return false;
  if (prima == 0) return true;
  const char c = s[prima - 1];
  if (c == ';' || c == '{' || c == '}' || c == ')') return true;  // also "(void)" and "if (...)"
  if (c == ':') return prima < 2 || s[prima - 2] != ':';           // a label, "case x:"
  size_t p = prima;
  while (p > 0 && carattere_nome(s[p - 1])) --p;
  const std::string parola = s.substr(p, prima - p);
  return parola == "else" || parola == "do";
}

// The closing parenthesis of the one that opens at `apre`.
size_t chiusa(const std::string& s, size_t apre) {
  int profondita = 0;
  for (size_t i = apre; i < s.size(); ++i) {
    if (s[i] == '(') ++profondita;
    if (s[i] == ')' && --profondita == 0) return i;
  }
  return std::string::npos;
}

struct Domanda {
  int riga;  // from 1
  std::string motivo;
};

int riga_di(const std::string& s, size_t p) {
  return 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(p), '\n'));
}

// The removals, renames and copies whose answer is dropped.
void risposte_ignorate(const std::string& codice, std::vector<Domanda>& out) {
  static const QRegularExpression chiamata(
      QStringLiteral(R"(\bQFile\s*::\s*(remove|rename|copy)\s*\(|(\.|->)\s*(remove\s*\(\s*\)|rename\s*\(|copy\s*\())"));
  const QString testo = QString::fromLatin1(codice.data(), static_cast<qsizetype>(codice.size()));
  for (auto it = chiamata.globalMatch(testo); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const size_t nome = static_cast<size_t>(m.capturedStart());
    const size_t apre = codice.find('(', nome);
    const size_t fine = chiusa(codice, apre);
    if (fine == std::string::npos) continue;
    const bool membro = !m.captured(2).isEmpty();
    const size_t inizio = membro ? inizio_oggetto(codice, nome) : nome;
    if (risposta_ignorata(codice, inizio, fine))
      out.push_back({riga_di(codice, nome), "answer of " + m.captured(0).simplified().toStdString() + ") dropped"});
  }
}

// The lines of `sorgente` that ask the file system a yes/no question, or
// drop the answer of a removal, rename or copy, and carry no "// ammesso:"
// with its reason.
std::vector<Domanda> domande(const std::string& sorgente) {
  const std::string codice = senza_commenti(sorgente);
  std::vector<Domanda> trovate;
  const QStringList righe = QString::fromLatin1(codice.data(), static_cast<qsizetype>(codice.size())).split('\n');
  static const QRegularExpression direttiva(QStringLiteral(R"(^\s*#)"));
  for (qsizetype n = 0; n < righe.size(); ++n) {
    if (direttiva.match(righe[n]).hasMatch()) continue;
    for (const ModelloDomanda& m : modelli_riga()) {
      if (m.espressione.match(righe[n]).hasMatch()) {
        trovate.push_back({static_cast<int>(n) + 1, m.motivo});
        break;
      }
    }
  }
  risposte_ignorate(codice, trovate);
  static const QRegularExpression ammesso(QStringLiteral(R"(//\s*ammesso:\s*\S)"));
  const QStringList originali = QString::fromUtf8(sorgente.data(), static_cast<qsizetype>(sorgente.size())).split('\n');
  std::stable_sort(trovate.begin(), trovate.end(), [](const Domanda& a, const Domanda& b) { return a.riga < b.riga; });
  std::vector<Domanda> out;
  for (const Domanda& d : trovate) {
    const bool permessa = d.riga - 1 < originali.size() && ammesso.match(originali[d.riga - 1]).hasMatch();
    const bool ripetuta = !out.empty() && out.back().riga == d.riga;
    if (!permessa && !ripetuta) out.push_back(d);
  }
  return out;
}

// The .cpp and .h files under `cartella` (relative to `radice`), or a
// failure naming the folder that could not be listed.
void sorgenti(const QString& radice, const QString& cartella, QStringList& file, QStringList& errori) {
  const QString percorso = radice + QLatin1Char('/') + cartella;
  QStringList nomi;
  if (!elenca_cartella(percorso, nomi, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, VociCartella::File))
    errori << percorso;
  for (const QString& n : nomi) file << cartella + QLatin1Char('/') + n;
  QStringList sotto;
  if (!elenca_cartella(percorso, sotto, {}, VociCartella::Cartelle)) errori << percorso;
  for (const QString& s : sotto) sorgenti(radice, cartella + QLatin1Char('/') + s, file, errori);
}

TEST(DomandeSiNo, TheMatcherCatchesQuestionsAndDroppedAnswersOnly) {
  struct Caso {
    const char* codice;
    bool trovata;
  } casi[] = {
      // Questions.
      {"if (!QFileInfo::exists(p)) return;", true},
      {"if (QFile::exists(p)) x = 1;", true},
      {"const bool c = QDir(p).exists();", true},
      {"if (d.exists(nome)) return;", true},
      {"if (!QFileInfo(p).isFile()) return false;", true},
      {"return info.isDir();", true},
      {"ok = QFileInfo(c)->isWritable();", true},
      {"if (f.isReadable()) leggi();", true},
      {"const QDateTime t = QFileInfo(p).lastModified();", true},
      {"t = QFileInfo(p).fileTime(QFile::FileModificationTime);", true},
      {"const qint64 n = QFileInfo(p).size();", true},
      {"const QFileInfo info(p);", true},
      {"QFileInfo fi;", true},
      {"void guarda(const QFileInfo& fi) {", true},
      {"auto fi = QFileInfo(p);", true},
      {"for (const QString& n : d.entryList(QDir::Files)) {}", true},
      {"const auto l = d.entryInfoList();", true},
      {"QDirIterator it(p, QDirIterator::Subdirectories);", true},
      {"for (const auto& u : QDir::drives()) {}", true},
      // Answers dropped.
      {"QFile::remove(p);", true},
      {"(void)QFile::remove(p);", true},
      {"static_cast<void>(QFile::rename(a, b));", true},
      {"if (x) QFile::copy(a, b);", true},
      {"else QFile::remove(p);", true},
      {"f.remove();", true},
      {"QFile(p).remove();", true},
      {"dir.rename(a, b);", true},
      {"file->copy(destinazione);", true},
      {"QFile::remove(\n    p);", true},
      // A reason is needed.
      {"if (QFile::exists(p)) return;  // ammesso:", true},
      {"if (QFile::exists(p)) return;  // ammesso: the path is shown, never opened", false},
      {"QFile::remove(p);  // ammesso: a leftover of a file never handed on", false},
      // Answers used.
      {"if (!QFile::remove(p)) return false;", false},
      {"const bool ok = QFile::rename(a, b);", false},
      {"return f.remove();", false},
      {"ok = ok && QDir().rename(a, b);", false},
      {"fatto = f.copy(a) || errore();", false},
      // Other classes' removals, copies and sizes.
      {"testo.remove(0, 3);", false},
      {"s.remove(QLatin1Char('x'));", false},
      {"lista.remove(i);", false},
      {"std::copy(a.begin(), a.end(), b.begin());", false},
      {"const QImage parte = immagine.copy(r);", false},
      {"const qsizetype n = lista.size();", false},
      // Paths alone.
      {"cartella_file_ = QFileInfo(percorso).absolutePath();", false},
      {"letto.nome = QFileInfo(percorso).completeBaseName();", false},
      {"const QString n = QFileInfo(p).fileName() + QFileInfo(p).suffix();", false},
      {"const QString c = QFileInfo(p).dir().path();", false},
      // Not code.
      {"// QFile::exists(p) and QFile::remove(p);", false},
      {"/* if (QFileInfo(p).isFile()) */", false},
      {"mostra(\"QFileInfo::exists e QFile::remove(p);\");", false},
      {"#include <QDirIterator>", false},
  };
  for (const Caso& c : casi) {
    const std::vector<Domanda> d = domande(c.codice);
    EXPECT_EQ(!d.empty(), c.trovata) << c.codice;
    if (!d.empty()) {
      EXPECT_EQ(d.front().riga, 1) << c.codice;
    }
  }
  // The line told is the one of the question, among others.
  const std::vector<Domanda> d = domande("int a = 0;\nif (QFile::exists(p)) a = 1;\nQString s;\nf.remove();\n");
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].riga, 2);
  EXPECT_EQ(d[1].riga, 4);
}

TEST(DomandeSiNo, NoYesNoQuestionToTheFileSystemOutsideTheFileLayer) {
  const QString radice = QStringLiteral(TARVO_SORGENTI);
  QStringList file, errori;
  sorgenti(radice, QStringLiteral("src"), file, errori);
  EXPECT_TRUE(errori.isEmpty()) << "cartelle non elencate: " << errori.join(QStringLiteral(", ")).toStdString();
  ASSERT_FALSE(file.isEmpty()) << "nessun sorgente in " << radice.toStdString();
  std::string elenco;
  int quante = 0;
  for (const QString& relativo : file) {
    if (relativo.startsWith(QLatin1String("src/platform/base/"))) continue;
    QByteArray dati;
    if (leggi_file(radice + QLatin1Char('/') + relativo, dati) != EsitoLetturaFile::Letto) {
      ADD_FAILURE() << relativo.toStdString() << ": illeggibile";
      continue;
    }
    const std::string testo = dati.toStdString();
    const std::vector<std::string> righe = [&testo] {
      std::vector<std::string> r;
      size_t da = 0;
      for (size_t a = testo.find('\n'); ; a = testo.find('\n', da)) {
        r.push_back(testo.substr(da, a == std::string::npos ? std::string::npos : a - da));
        if (a == std::string::npos) break;
        da = a + 1;
      }
      return r;
    }();
    for (const Domanda& d : domande(testo)) {
      ++quante;
      QString riga = QString::fromStdString(righe[static_cast<size_t>(d.riga - 1)]).trimmed();
      elenco += relativo.toStdString() + ":" + std::to_string(d.riga) + ": " + riga.toStdString() + "  [" +
                d.motivo + "]\n";
    }
  }
  EXPECT_TRUE(elenco.empty()) << quante
                              << " righe interrogano il file system con un sì o un no, o ignorano la risposta di una "
                                 "rimozione, un cambio di nome o una copia (un motivo valido va scritto sulla riga "
                                 "dopo \"// ammesso:\"):\n"
                              << elenco;
}

}  // namespace
}  // namespace tarvo
