// The rule of the disk, checked over the program's sources.
//
// Outside the file layer (src/platform/base) no line touches the disk: no
// QFile, QSaveFile, QTemporaryFile, QTemporaryDir, QLockFile, QStorageInfo,
// QDirIterator (nor a QFileInfoList); no QDir or QFileInfo call that reads
// or changes the disk (only the calls that build a path from strings, such
// as cleanPath, filePath, absolutePath, fileName, suffix, are let through),
// whatever holds the QDir (a const or reference object, auto, a function
// that answers one); no QFileInfo kept in a variable, const or not (its
// later uses could not be told from path-only ones); no alias of these
// classes; no system call on a path (open, stat, access, rename, unlink,
// mkdir, opendir, fopen, CreateFileW, ...) nor the size of an open file
// (fstat, lseek, ftell), no std::filesystem, no stdio file or file stream;
// no library handed a path (libzip, libxlsxwriter, sqlite3_open and SQL's
// ATTACH or VACUUM INTO, Qt's pictures, image readers and writers,
// QSettings, QPdfWriter, QTextDocumentWriter, a load, save or source of a
// path) and no program launched or looked for (std::system, popen,
// QProcess, QDesktopServices::openUrl, QStandardPaths::findExecutable). A
// literal path beginning with ":/" (directly or through a constant of the
// file) is a Qt resource, compiled in: no disk. Inside the layer no call
// whose failure can look like an answer: QFile's size, atEnd, rename, copy,
// resize, remove, exists, readAll, a device's readLine, bytesAvailable,
// pos and seek, and the QFileInfo and QDir questions.
//
// The code is read without comments and literals, each statement whole
// (a call split over lines is one), whatever the spelling ("::stat",
// "std :: filesystem"). A line is let through only by an entry of
// accessi_disco_ammessi.txt beside this file, naming the file, a fragment
// of the line's code and why its call cannot mislead; an entry whose line
// is gone fails the check too. Run it alone with
// `test_platform_base --gtest_filter=DomandeSiNo.*` (or
// scripts/controlla-accessi).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/sorgenti.h"

#include "platform/base/file_sistema.h"

namespace tarvo {
namespace {

using test::senza_commenti;

bool carattere_nome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool bianco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

size_t dopo_bianchi(const std::string& s, size_t i) {
  while (i < s.size() && bianco(s[i])) ++i;
  return i;
}

size_t prima_bianchi(const std::string& s, size_t i) {
  while (i > 0 && bianco(s[i - 1])) --i;
  return i;
}

// The word that ends at `fine` (empty when none), its start in `inizio`.
std::string parola_prima(const std::string& s, size_t fine, size_t* inizio = nullptr) {
  size_t p = fine;
  while (p > 0 && carattere_nome(s[p - 1])) --p;
  if (inizio) *inizio = p;
  return s.substr(p, fine - p);
}

// The closing bracket of the one that opens at `apre` ( "(", "{" or "[" ).
size_t chiusa(const std::string& s, size_t apre) {
  const char a = s[apre], c = a == '(' ? ')' : a == '{' ? '}' : ']';
  int profondita = 0;
  for (size_t i = apre; i < s.size(); ++i) {
    if (s[i] == a) ++profondita;
    if (s[i] == c && --profondita == 0) return i;
  }
  return std::string::npos;
}

using Nomi = std::set<std::string>;

// The calls of QFileInfo and QDir that only build a path from strings, or
// set how a QDir lists (without listing).
const Nomi& chiamate_di_percorso() {
  static const Nomi n = {"filePath", "absoluteFilePath", "absolutePath", "path", "fileName", "baseName",
                         "completeBaseName", "suffix", "completeSuffix", "dir", "absoluteDir", "isAbsolute",
                         "isRelative", "dirName", "relativeFilePath", "makeAbsolute", "setPath", "nameFilters",
                         "setNameFilters", "filter", "setFilter", "sorting", "setSorting"};
  return n;
}

// QDir's static calls that only build a path.
const Nomi& statiche_qdir_di_percorso() {
  static const Nomi n = {"cleanPath", "toNativeSeparators", "fromNativeSeparators", "separator", "listSeparator",
                         "homePath", "tempPath", "rootPath", "home", "temp", "root", "isAbsolutePath",
                         "isRelativePath", "match", "currentPath", "current"};
  return n;
}

// What QDir may change on the disk inside the layer, each answer kept.
const Nomi& cambi_qdir_nello_strato() {
  static const Nomi n = {"mkdir", "mkpath", "rmdir", "rmpath", "removeRecursively"};
  return n;
}

// QFile's calls whose failure can look like an answer (a size of 0, the
// end of the file, a copy in place of a rename, "not there").
const Nomi& chiamate_qfile_fuorvianti() {
  static const Nomi n = {"size",   "atEnd",  "rename", "copy",          "resize",     "remove",
                         "exists", "readAll", "link",  "symLinkTarget", "moveToTrash", "permissions"};
  return n;
}

// The system's calls on a path: POSIX, C and Windows.
const Nomi& chiamate_di_sistema() {
  static const Nomi n = {
      "open", "open64", "openat", "creat", "stat", "stat64", "lstat", "lstat64", "fstatat", "statx", "access",
      "faccessat", "euidaccess", "eaccess", "link", "linkat", "symlink", "symlinkat", "readlink", "readlinkat",
      "rename", "renameat", "renameat2", "unlink", "unlinkat", "remove", "mkdir", "mkdirat", "rmdir", "opendir",
      "scandir", "nftw", "ftw", "glob", "truncate", "truncate64", "chmod", "fchmodat", "chown", "lchown", "utime",
      "utimes", "utimensat", "realpath", "statvfs", "statfs", "mkstemp", "mkstemps", "mkdtemp", "mkfifo", "mknod",
      "chdir", "fopen", "fopen64", "freopen", "tmpfile", "tmpnam", "_open", "_wopen", "_sopen_s", "_wsopen_s",
      "_wfopen", "_wfopen_s", "fopen_s", "_stat", "_stat64", "_wstat", "_wstat64", "_access", "_waccess", "_unlink",
      "_wunlink", "_wremove", "_wrename", "_mkdir", "_wmkdir", "_rmdir", "_wrmdir", "_chmod", "_wchmod",
      "_findfirst", "_wfindfirst", "CreateFile", "CreateFileA", "CreateFileW", "CreateFile2", "OpenFile",
      "DeleteFile", "DeleteFileA", "DeleteFileW", "MoveFile", "MoveFileA", "MoveFileW", "MoveFileEx",
      "MoveFileExA", "MoveFileExW", "CopyFile", "CopyFileA", "CopyFileW", "CopyFileEx", "CopyFileExW",
      "ReplaceFile", "ReplaceFileW", "GetFileAttributes", "GetFileAttributesA", "GetFileAttributesW",
      "GetFileAttributesExA", "GetFileAttributesExW", "SetFileAttributes", "SetFileAttributesA",
      "SetFileAttributesW", "CreateDirectory", "CreateDirectoryA", "CreateDirectoryW", "RemoveDirectory",
      "RemoveDirectoryA", "RemoveDirectoryW", "FindFirstFile", "FindFirstFileA", "FindFirstFileW",
      "FindFirstFileExW", "GetDiskFreeSpace", "GetDiskFreeSpaceW", "GetDiskFreeSpaceExA", "GetDiskFreeSpaceExW",
      "CreateHardLinkW", "CreateSymbolicLinkW", "GetFullPathNameW", "GetLongPathNameW", "PathFileExistsW",
      // The size or place of an open file, which answers 0 or -1 for a
      // file that did not answer.
      "fstat", "fstat64", "_fstat", "_fstat64", "_fstati64", "lseek", "lseek64", "_lseek", "_lseeki64", "ftell",
      "ftello", "ftello64", "_ftelli64", "_filelength", "_filelengthi64", "GetFileSize", "GetFileSizeEx",
      "SetFilePointer", "SetFilePointerEx",
      // A program launched.
      "system", "_wsystem", "popen", "_popen", "_wpopen", "execl", "execlp", "execle", "execv", "execvp", "execve",
      "execvpe", "posix_spawn", "posix_spawnp", "CreateProcessA", "CreateProcessW", "ShellExecuteA",
      "ShellExecuteW", "ShellExecuteExW", "WinExec"};
  return n;
}

// The calls of the libraries the program links that are handed a path and
// open, make or write that file themselves: libzip, libxlsxwriter, SQLite.
const Nomi& chiamate_di_librerie() {
  static const Nomi n = {"zip_open", "zip_fdopen", "zip_source_file", "zip_source_file_create", "zip_source_filep",
                         "zip_source_filep_create", "zip_source_win32a", "zip_source_win32a_create",
                         "zip_source_win32w", "zip_source_win32w_create", "zip_close", "workbook_new",
                         "workbook_new_opt", "workbook_close", "worksheet_insert_image", "worksheet_insert_image_opt",
                         "worksheet_embed_image", "worksheet_embed_image_opt", "worksheet_set_background",
                         "workbook_add_vba_project", "workbook_add_signed_vba_project", "sqlite3_open",
                         "sqlite3_open16", "sqlite3_open_v2", "sqlite3_load_extension"};
  return n;
}

// Qt's classes that read or write the file they are built on (a path, or a
// device): named wherever one is built with an argument. QSettings reads
// and writes its store (a file, the registry) even when built without one.
const Nomi& classi_su_file() {
  static const Nomi n = {"QImageReader", "QImageWriter", "QMovie", "QPdfWriter", "QTextDocumentWriter",
                         "QSvgRenderer", "QSettings"};
  return n;
}

// Qt's pictures, which load the file a lone argument names (QImage(p)); a
// size, another picture or a number is no path.
const Nomi& immagini() {
  static const Nomi n = {"QImage", "QPixmap", "QBitmap", "QIcon"};
  return n;
}

// The calls of a QProcess that launch a program.
const Nomi& avvii_qprocess() {
  static const Nomi n = {"start", "startCommand", "startDetached", "execute", "open"};
  return n;
}

// Inside the layer: the calls of any device whose failure can look like an
// answer (an empty line, nothing available, the place 0).
const Nomi& chiamate_dispositivo_fuorvianti() {
  static const Nomi n = {"readLine", "canReadLine", "bytesAvailable", "pos", "seek"};
  return n;
}

// The calls of any object that read or change the disk (QFileInfo's and
// QDir's questions and changes, whoever holds them); inside the layer the
// questions alone.
const Nomi& chiamate_disco(bool strato) {
  static const Nomi domande = {"exists",        "entryList",   "entryInfoList",      "isWritable",  "isReadable",
                               "isExecutable",  "lastModified", "lastRead",          "birthTime",   "metadataChangeTime",
                               "fileTime",      "isSymLink",    "isSymbolicLink",    "isJunction",  "isShortcut",
                               "symLinkTarget", "canonicalPath", "canonicalFilePath", "isFile",     "isDir",
                               "moveToTrash"};
  static const Nomi tutte = [] {
    Nomi n = domande;
    n.insert({"mkpath", "mkdir", "rmpath", "rmdir", "removeRecursively", "setPermissions"});
    return n;
  }();
  return strato ? domande : tutte;
}

// One place that touches the disk: where, and what.
struct Trovata {
  size_t posizione;
  std::string motivo;
};

// The code of a source read for its calls: comments, literals and
// preprocessor lines blanked.
struct Codice {
  std::string codice;  // literals blanked too
  std::string testo;   // literals kept, for the lines shown
  std::vector<int> graffe, tonde;  // the depth of braces and parentheses before each character
};

Codice leggi_codice(const std::string& sorgente) {
  Codice c{senza_commenti(sorgente), senza_commenti(sorgente, false), {}, {}};
  // Preprocessor lines (an #include names no call), with their
  // continuations; a macro's body is code.
  bool direttiva = false, inizio_riga = true;
  for (size_t i = 0; i < c.codice.size(); ++i) {
    const char ch = c.codice[i];
    if (inizio_riga && !bianco(ch)) {
      direttiva = ch == '#' && c.codice.compare(dopo_bianchi(c.codice, i + 1), 6, "define") != 0;
      inizio_riga = false;
    }
    if (ch == '\n') {
      const size_t p = prima_bianchi(c.codice, i);
      const bool continua = direttiva && p > 0 && c.codice[p - 1] == '\\';
      if (!continua) direttiva = false;
      inizio_riga = !continua;
      if (continua) inizio_riga = false;
      continue;
    }
    if (direttiva) c.codice[i] = c.testo[i] = ' ';
  }
  c.graffe.resize(c.codice.size() + 1);
  c.tonde.resize(c.codice.size() + 1);
  int g = 0, t = 0;
  for (size_t i = 0; i < c.codice.size(); ++i) {
    c.graffe[i] = g;
    c.tonde[i] = t;
    const char ch = c.codice[i];
    if (ch == '{') ++g;
    if (ch == '}') g = std::max(0, g - 1);
    if (ch == '(') ++t;
    if (ch == ')') t = std::max(0, t - 1);
    if (ch == ';' || ch == '{' || ch == '}') t = 0;
  }
  c.graffe[c.codice.size()] = g;
  c.tonde[c.codice.size()] = t;
  return c;
}

// Where the scope of a variable declared at `p` ends: the body that follows
// a parameter list (or loop header) it is declared in, else its block.
size_t fine_ambito(const Codice& c, size_t p) {
  const std::string& s = c.codice;
  if (c.tonde[p] > 0) {
    size_t apre = p;
    while (apre > 0 && !(s[apre - 1] == '(' && c.tonde[apre - 1] == c.tonde[p] - 1)) --apre;
    if (apre == 0) return p;
    const size_t chiude = chiusa(s, apre - 1);
    if (chiude == std::string::npos) return s.size();
    const size_t dopo = s.find_first_of(";{", chiude);
    if (dopo == std::string::npos) return s.size();
    if (s[dopo] == ';') return dopo;
    const size_t fine = chiusa(s, dopo);
    return fine == std::string::npos ? s.size() : fine;
  }
  for (size_t i = p; i < s.size(); ++i)
    if (c.graffe[i + 1] < c.graffe[p]) return i;
  return s.size();
}

// The member calls chained after the object that ends at `dopo`
// (".dir().path()"), each with its name, while the type is `tipo`
// ("QDir", "QFileInfo", "QFile", "QProcess"): the first call whose name is
// not let through is found. A call that answers a path ends the chain
// (what follows works on a string).
void catena(const std::string& s, size_t dopo, std::string tipo, bool strato, size_t posizione,
            std::vector<Trovata>& out) {
  for (;;) {
    size_t i = dopo_bianchi(s, dopo);
    if (i < s.size() && s[i] == '.') {
      ++i;
    } else if (i + 1 < s.size() && s.compare(i, 2, "->") == 0) {
      i += 2;
    } else {
      return;
    }
    i = dopo_bianchi(s, i);
    size_t fine_nome = i;
    while (fine_nome < s.size() && carattere_nome(s[fine_nome])) ++fine_nome;
    const std::string nome = s.substr(i, fine_nome - i);
    const size_t apre = dopo_bianchi(s, fine_nome);
    if (nome.empty() || apre >= s.size() || s[apre] != '(') return;
    bool ammessa;
    if (tipo == "QFile") {
      ammessa = !strato || chiamate_qfile_fuorvianti().count(nome) == 0;
    } else if (tipo == "QProcess") {
      ammessa = avvii_qprocess().count(nome) == 0;
    } else {
      // A QDir's isRoot() is its path's; a QFileInfo's asks the disk.
      ammessa = chiamate_di_percorso().count(nome) > 0 || (tipo == "QDir" && nome == "isRoot") ||
                (strato && tipo == "QDir" && cambi_qdir_nello_strato().count(nome) > 0);
    }
    if (!ammessa) {
      out.push_back({posizione, tipo + " ." + nome + "()"});
      return;
    }
    if (tipo == "QFile" || tipo == "QProcess" || !(nome == "dir" || nome == "absoluteDir")) return;
    tipo = "QDir";
    dopo = chiusa(s, apre);
    if (dopo == std::string::npos) return;
    ++dopo;
  }
}

void cerca(const QString& q, const char* espressione, std::vector<Trovata>& out, const std::string& motivo,
           int gruppo = 0) {
  // Each expression made once (a literal of this file: its address is its
  // identity).
  static std::map<const char*, QRegularExpression> fatte;
  auto [e, nuova] = fatte.try_emplace(espressione);
  if (nuova) e->second = QRegularExpression(QString::fromLatin1(espressione));
  for (auto it = e->second.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    out.push_back({static_cast<size_t>(m.capturedStart(gruppo)),
                   motivo.empty() ? m.captured(gruppo).simplified().toStdString() : motivo});
  }
}

// The arguments of the call whose parenthesis opens at `apre`: where each
// begins and ends, blanks left out (none for an empty list).
std::vector<std::pair<size_t, size_t>> argomenti(const std::string& s, size_t apre) {
  std::vector<std::pair<size_t, size_t>> out;
  const size_t chiude = chiusa(s, apre);
  if (chiude == std::string::npos) return out;
  size_t da = apre + 1;
  int profondita = 0;
  for (size_t i = apre + 1; i <= chiude; ++i) {
    const char ch = s[i];
    if (i < chiude && (ch == '(' || ch == '[' || ch == '{')) ++profondita;
    if (i < chiude && (ch == ')' || ch == ']' || ch == '}')) --profondita;
    if (i == chiude || (ch == ',' && profondita == 0)) {
      const size_t a = prima_bianchi(s, i), d = dopo_bianchi(s, da);
      if (d < a) out.push_back({d, a});
      da = i + 1;
    }
  }
  return out;
}

// Whether the text of the arguments is a parameter list (a declaration,
// "const QString& p, int n"): each a type and a name, or "void".
bool parametri(const std::string& s, const std::vector<std::pair<size_t, size_t>>& a) {
  static const QRegularExpression parametro(QStringLiteral(
      R"(^(?:(?:const|volatile|unsigned|signed|struct|class|enum)\s+)*[A-Za-z_][\w:]*(?:\s*<[^()]*>)?)"
      R"((?:\s*const)?(?:\s+|\s*[*&]+\s*)(?:const\s+)?[A-Za-z_]\w*(?:\s*\[[^\]]*\])?(?:\s*=.*)?$)"));
  if (a.empty()) return false;
  for (const auto& [da, fino] : a) {
    const QString t = QString::fromLatin1(s.data() + da, static_cast<qsizetype>(fino - da));
    if (t != QLatin1String("void") && !parametro.match(t).hasMatch()) return false;
  }
  return true;
}

// The wrappers a literal path goes through unchanged.
const char* const INVOLUCRI =
    R"((?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QByteArrayLiteral|QUrl|QString)"
    R"((?:\s*::\s*(?:fromLatin1|fromUtf8|fromLocal8Bit))?)\s*[({]\s*)*)";

// The names of the file's constants made of a literal that names a Qt
// resource (":/...", "qrc:/..."), compiled into the program.
Nomi costanti_risorsa(const Codice& c) {
  static const QRegularExpression costante(
      QStringLiteral(R"(\b([A-Za-z_]\w*)\s*(?:\[\s*\])?\s*(?:=|\{|\()\s*%1(?:u8|u|U|L)?"(?:qrc)?:/)")
          .arg(QLatin1String(INVOLUCRI)));
  Nomi out;
  if (c.testo.find(":/") == std::string::npos) return out;
  const QString t = QString::fromLatin1(c.testo.data(), static_cast<qsizetype>(c.testo.size()));
  for (auto it = costante.globalMatch(t); it.hasNext();) out.insert(it.next().captured(1).toStdString());
  return out;
}

// Whether the argument between `da` and `fino` names a Qt resource: a
// literal that begins with ":/" (or "qrc:/"), or a constant of the file made
// of one, through the wrappers of a string. A resource is compiled into the
// program: no disk is asked for it.
bool risorsa(const Codice& c, size_t da, size_t fino, const Nomi& costanti) {
  static const QRegularExpression letterale(
      QStringLiteral(R"(^%1(?:u8|u|U|L)?"(?:qrc)?:/)").arg(QLatin1String(INVOLUCRI)));
  static const QRegularExpression nome(QStringLiteral(R"(^%1([A-Za-z_]\w*)[\s)}]*$)").arg(QLatin1String(INVOLUCRI)));
  const QString t = QString::fromLatin1(c.testo.data() + da, static_cast<qsizetype>(fino - da));
  if (letterale.match(t).hasMatch()) return true;
  const QRegularExpressionMatch m = nome.match(t);
  return m.hasMatch() && costanti.count(m.captured(1).toStdString()) > 0;
}

// The functions of the program that answer a QDir (declared so in the
// code `s`, read without comments and literals): what is asked of the QDir
// they answer is asked as of any other.
Nomi funzioni_qdir(const std::string& s) {
  static const QRegularExpression dichiarata(QStringLiteral(
      R"(\bQDir\s*(?:const\b\s*)?(?:&\s*)?(?:[A-Za-z_]\w*\s*::\s*)*([A-Za-z_]\w*)\s*(\())"));
  const QString q = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  Nomi out;
  for (auto it = dichiarata.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const size_t apre = static_cast<size_t>(m.capturedStart(2));
    const size_t chiude = chiusa(s, apre);
    if (chiude == std::string::npos) continue;
    // "QDir d(p)" is an object; "QDir cartella()" or "QDir d(const
    // QString& p)" a function, followed by its body or a semicolon.
    const auto a = argomenti(s, apre);
    size_t dopo = dopo_bianchi(s, chiude + 1);
    while (dopo < s.size() && carattere_nome(s[dopo])) {
      size_t fine = dopo;
      while (fine < s.size() && carattere_nome(s[fine])) ++fine;
      const std::string parola = s.substr(dopo, fine - dopo);
      if (parola != "const" && parola != "noexcept" && parola != "override" && parola != "final") break;
      dopo = dopo_bianchi(s, fine);
    }
    if ((a.empty() || parametri(s, a)) && dopo < s.size() && (s[dopo] == ';' || s[dopo] == '{'))
      out.insert(m.captured(1).toStdString());
  }
  return out;
}

// The places of the code `c` that touch the disk, by the rules outside the
// layer or (`strato`) inside it. `altre_funzioni_qdir`: the functions that
// answer a QDir declared in other files.
std::vector<Trovata> trovate(const Codice& c, bool strato, const Nomi& altre_funzioni_qdir = {}) {
  const std::string& s = c.codice;
  const QString q = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  std::vector<Trovata> out;

  // The classes that are the disk. A forward declaration names none.
  if (!strato) {
    static const QRegularExpression classi(QStringLiteral(
        R"(\b(QFile|QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QStorageInfo|QDirIterator|QFileInfoList)\b)"));
    for (auto it = classi.globalMatch(q); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const size_t inizio = static_cast<size_t>(m.capturedStart(1)), fine = static_cast<size_t>(m.capturedEnd(1));
      size_t dopo = dopo_bianchi(s, fine);
      if (m.captured(1) == QLatin1String("QFile") && s.compare(dopo, 2, "::") == 0) {
        const size_t n = dopo_bianchi(s, dopo + 2);
        const std::string nome = s.substr(n, s.find_first_not_of(
                                                   "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", n) - n);
        if (nome == "encodeName" || nome == "decodeName") continue;  // a name's bytes, no disk
      }
      if (parola_prima(s, prima_bianchi(s, inizio)) == "class" && dopo < s.size() && s[dopo] == ';') continue;
      out.push_back({inizio, m.captured(1).toStdString()});
    }
  } else {
    // QFile's calls that can mislead, static or on a temporary.
    static const QRegularExpression statica_qfile(QStringLiteral(R"(\bQFile\s*::\s*([A-Za-z_]\w*))"));
    for (auto it = statica_qfile.globalMatch(q); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (chiamate_qfile_fuorvianti().count(m.captured(1).toStdString()))
        out.push_back({static_cast<size_t>(m.capturedStart()), "QFile::" + m.captured(1).toStdString()});
    }
    cerca(q, R"(\batEnd\s*\()", out, "atEnd()");
    static const QRegularExpression dispositivo(QStringLiteral(R"((?:\.|->)\s*([A-Za-z_]\w*)\s*\()"));
    for (auto it = dispositivo.globalMatch(q); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const std::string nome = m.captured(1).toStdString();
      if (chiamate_dispositivo_fuorvianti().count(nome))
        out.push_back({static_cast<size_t>(m.capturedStart(1)), nome + "()"});
    }
  }

  // QFileInfo: its static questions, a QFileInfo kept, a question to a
  // temporary one.
  cerca(q, R"(\bQFileInfo\s*::\s*[A-Za-z_]\w*)", out, "");
  cerca(q, R"(\bQFileInfo\s*(?:const\b\s*)?(?:&&|&|\*)?\s*(?:const\b\s*)?(?!const\b)[A-Za-z_]\w*\s*[({=;,)\[:])", out,
        "a QFileInfo kept");
  cerca(q, R"(\bQFileInfo\s*>)", out, "a QFileInfo kept");
  cerca(q, R"(\bauto\s*(?:const\b\s*)?(?:&&|&|\*)?\s*[A-Za-z_]\w*\s*=\s*QFileInfo\s*[({])", out, "a QFileInfo kept");

  // Another name for a class of the disk: its objects could not be told.
  {
    static const QRegularExpression alias(QStringLiteral(
        R"(\b(?:using\s+[A-Za-z_]\w*\s*=|typedef)\s*(?:const\s+)?(?:::\s*)?(QDir|QFileInfo|QFile|QSaveFile|QTemporaryFile)\b)"));
    for (auto it = alias.globalMatch(q); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      out.push_back({static_cast<size_t>(m.capturedStart()), "an alias of " + m.captured(1).toStdString()});
    }
  }

  // QDir's static calls that are not a path.
  // The QDir a static call answers (QDir::temp()) is asked as any other.
  static const QRegularExpression statica_qdir(QStringLiteral(R"(\bQDir\s*::\s*([a-z_]\w*))"));
  for (auto it = statica_qdir.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::string nome = m.captured(1).toStdString();
    if (!statiche_qdir_di_percorso().count(nome)) {
      out.push_back({static_cast<size_t>(m.capturedStart()), "QDir::" + nome});
    } else if (nome == "home" || nome == "temp" || nome == "root" || nome == "current") {
      const size_t apre = dopo_bianchi(s, static_cast<size_t>(m.capturedEnd()));
      const size_t chiude = apre < s.size() && s[apre] == '(' ? chiusa(s, apre) : std::string::npos;
      if (chiude != std::string::npos) catena(s, chiude + 1, "QDir", strato, static_cast<size_t>(m.capturedStart()), out);
    }
  }

  // A temporary QDir, QFileInfo (or QFile, inside the layer) and what is
  // asked of it.
  static const QRegularExpression temporaneo(QStringLiteral(R"(\b(QDir|QFileInfo|QFile)\s*[({])"));
  for (auto it = temporaneo.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::string tipo = m.captured(1).toStdString();
    if (tipo == "QFile" && !strato) continue;  // named as a QFile already
    const size_t apre = static_cast<size_t>(m.capturedEnd()) - 1;
    const size_t chiude = chiusa(s, apre);
    if (chiude != std::string::npos) catena(s, chiude + 1, tipo, strato, static_cast<size_t>(m.capturedStart()), out);
  }

  // A function that answers a QDir: what is asked of the QDir it answers,
  // wherever it is called.
  Nomi funzioni = funzioni_qdir(s);
  funzioni.insert(altre_funzioni_qdir.begin(), altre_funzioni_qdir.end());
  QString nomi_funzioni;
  for (const std::string& f : funzioni)
    nomi_funzioni += (nomi_funzioni.isEmpty() ? "" : "|") + QString::fromStdString(f);
  if (!funzioni.empty()) {
    for (auto it = QRegularExpression(QStringLiteral(R"(\b(?:%1)\s*\()").arg(nomi_funzioni)).globalMatch(q);
         it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const size_t chiude = chiusa(s, static_cast<size_t>(m.capturedEnd()) - 1);
      if (chiude != std::string::npos) catena(s, chiude + 1, "QDir", strato, static_cast<size_t>(m.capturedStart()), out);
    }
  }

  // A QDir (a QProcess, or a QFile inside the layer) kept: what is asked of
  // it in its scope.
  {
    static const QRegularExpression dichiarata(QStringLiteral(
        R"(\b(QDir|QFile|QSaveFile|QTemporaryFile|QProcess)\s*(?:const\b\s*)?(?:&&|&|\*)?\s*(?:const\b\s*)?)"
        R"((?!const\b)([A-Za-z_]\w*)\s*[({=;,)\[:])"));
    static const QRegularExpression puntata(QStringLiteral(
        R"(\b(?:unique_ptr|shared_ptr|QScopedPointer|QSharedPointer|QPointer)\s*<\s*)"
        R"((QDir|QFile|QSaveFile|QTemporaryFile|QProcess)\s*>\s*(?:&&|&|\*)?\s*([A-Za-z_]\w*)\s*[({=;,)\[:])"));
    static const QRegularExpression con_auto(QStringLiteral(
        R"(\bauto\s*(?:const\b\s*)?(?:&&|&|\*)?\s*([A-Za-z_]\w*)\s*=\s*(QDir|QFile|QSaveFile|QTemporaryFile|QProcess)\s*[({])"));
    std::vector<std::pair<std::string, std::pair<std::string, size_t>>> variabili;  // type, name, where
    for (const QRegularExpression* e : {&dichiarata, &puntata}) {
      for (auto it = e->globalMatch(q); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        variabili.push_back({m.captured(1).toStdString(), {m.captured(2).toStdString(), size_t(m.capturedStart(2))}});
      }
    }
    for (auto it = con_auto.globalMatch(q); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      variabili.push_back({m.captured(2).toStdString(), {m.captured(1).toStdString(), size_t(m.capturedStart(1))}});
    }
    if (!funzioni.empty()) {
      const QRegularExpression da_funzione(QStringLiteral(
          R"(\bauto\s*(?:const\b\s*)?(?:&&|&|\*)?\s*([A-Za-z_]\w*)\s*=\s*(?:[A-Za-z_]\w*\s*(?:\.|->|::)\s*)*(?:%1)\s*\()")
                                               .arg(nomi_funzioni));
      for (auto it = da_funzione.globalMatch(q); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        variabili.push_back({"QDir", {m.captured(1).toStdString(), size_t(m.capturedStart(1))}});
      }
    }
    for (const auto& [tipo_dichiarato, v] : variabili) {
      const std::string tipo =
          tipo_dichiarato == "QDir" || tipo_dichiarato == "QProcess" ? tipo_dichiarato : std::string("QFile");
      if (tipo == "QFile" && !strato) continue;
      // A member (its name ends with "_") is asked anywhere in its file.
      const size_t da = v.second + v.first.size();
      const size_t a = v.first.back() == '_' ? s.size() : fine_ambito(c, v.second);
      const QRegularExpression uso(QStringLiteral(R"(\b%1\b)").arg(QString::fromStdString(v.first)));
      for (auto it = uso.globalMatch(q, static_cast<qsizetype>(da)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const size_t p = static_cast<size_t>(m.capturedStart());
        if (p >= a) break;
        const size_t prima = prima_bianchi(s, p);
        if (prima > 0 && (s[prima - 1] == '.' || (prima > 1 && s.compare(prima - 2, 2, "->") == 0))) continue;
        catena(s, static_cast<size_t>(m.capturedEnd()), tipo, strato, p, out);
      }
    }
  }

  // The disk's questions and changes, whoever is asked.
  static const QRegularExpression chiamata_membro(QStringLiteral(R"((?:\.|->)\s*([A-Za-z_]\w*)\s*\()"));
  for (auto it = chiamata_membro.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::string nome = m.captured(1).toStdString();
    if (chiamate_disco(strato).count(nome)) out.push_back({static_cast<size_t>(m.capturedStart(1)), "." + nome + "()"});
  }

  if (strato) return out;

  // The system's calls on a path, and the libraries' calls handed one: free,
  // global (::stat) or std:: ones; never a member, another class's or
  // namespace's, or a declaration.
  static const QRegularExpression chiamata_libera(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
  for (auto it = chiamata_libera.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::string nome = m.captured(1).toStdString();
    const bool libreria = chiamate_di_librerie().count(nome) > 0;
    if (!libreria && !chiamate_di_sistema().count(nome)) continue;
    const size_t inizio = static_cast<size_t>(m.capturedStart(1));
    size_t p = prima_bianchi(s, inizio);
    bool chiamata = true;
    if (p > 0 && s[p - 1] == '.') {
      chiamata = false;
    } else if (p > 1 && s.compare(p - 2, 2, "->") == 0) {
      chiamata = false;
    } else if (p > 1 && s.compare(p - 2, 2, "::") == 0) {
      const std::string qualifica = parola_prima(s, prima_bianchi(s, p - 2));
      chiamata = qualifica.empty() || qualifica == "std";
    } else if (p > 0 && carattere_nome(s[p - 1])) {
      static const Nomi prima_di_una_chiamata = {"return", "else", "do", "case", "throw", "co_return", "co_await",
                                                 "not", "and", "or"};
      chiamata = prima_di_una_chiamata.count(parola_prima(s, p)) > 0;
    }
    if (!chiamata) continue;
    if (nome == "open") {
      // A QIODevice's own open, called inside its class.
      const size_t apre = static_cast<size_t>(m.capturedEnd()) - 1, chiude = chiusa(s, apre);
      if (chiude != std::string::npos && s.substr(apre, chiude - apre).find("QIODevice") != std::string::npos) continue;
    }
    if (nome == "remove") {
      // std::remove of a range is no file's.
      const size_t apre = static_cast<size_t>(m.capturedEnd()) - 1, chiude = chiusa(s, apre);
      if (chiude == std::string::npos) continue;
      int virgole = 0, profondita = 0;
      for (size_t i = apre + 1; i < chiude; ++i) {
        if (s[i] == '(' || s[i] == '[' || s[i] == '{') ++profondita;
        if (s[i] == ')' || s[i] == ']' || s[i] == '}') --profondita;
        if (s[i] == ',' && profondita == 0) ++virgole;
      }
      if (virgole != 0) continue;
    }
    out.push_back({inizio, (libreria ? "library call " : "system call ") + nome + "()"});
  }

  // SQL that opens a file by its name: ATTACH, VACUUM INTO (in a literal).
  {
    static const QRegularExpression sql(
        QStringLiteral(R"(\bATTACH\b|\bVACUUM\b[^;"]*\bINTO\b)"), QRegularExpression::CaseInsensitiveOption);
    const QString t = QString::fromLatin1(c.testo.data(), static_cast<qsizetype>(c.testo.size()));
    for (auto it = sql.globalMatch(t); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const size_t p = static_cast<size_t>(m.capturedStart());
      if (s[p] == c.testo[p]) continue;  // code, not a literal
      out.push_back({p, "SQL opening a file (" + m.captured().left(6).toUpper().toStdString() + ")"});
    }
  }

  // Qt's classes built on a file: a reader or writer built with an
  // argument, QSettings however built, a picture built from a path.
  const Nomi risorse = costanti_risorsa(c);
  {
    // The pictures and sizes of the file: no path.
    Nomi non_percorsi;
    static const QRegularExpression oggetti(QStringLiteral(
        R"(\b(?:QImage|QPixmap|QBitmap|QIcon|QSize|QSizeF|QPicture)\s*(?:const\b\s*)?(?:&&|&|\*)?\s*)"
        R"((?:const\b\s*)?([A-Za-z_]\w*)\s*[({=;,)])"));
    for (auto it = oggetti.globalMatch(q); it.hasNext();) non_percorsi.insert(it.next().captured(1).toStdString());
    static const QRegularExpression costruita([] {
      QString classi;
      for (const Nomi* n : {&classi_su_file(), &immagini()})
        for (const std::string& k : *n) classi += (classi.isEmpty() ? "" : "|") + QString::fromStdString(k);
      return QRegularExpression(
          QStringLiteral(R"(\b(?:make_unique|make_shared)\s*<\s*(%1)\s*>\s*(\()|)"
                         R"(\b(%1)\s*(?:const\b\s*)?(?:([A-Za-z_]\w*)\s*)?([({;]))")
              .arg(classi));
    }());
    for (auto it = costruita.globalMatch(q); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      const bool fabbrica = m.capturedStart(1) >= 0;
      const std::string classe = m.captured(fabbrica ? 1 : 3).toStdString();
      const bool su_file = classi_su_file().count(classe) > 0, immagine = immagini().count(classe) > 0;
      if (!su_file && !immagine) continue;
      const size_t inizio = static_cast<size_t>(m.capturedStart(fabbrica ? 1 : 3));
      const size_t prima = prima_bianchi(s, inizio);
      if (prima > 1 && s.compare(prima - 2, 2, "::") == 0) continue;  // another's name
      const size_t apre = static_cast<size_t>(m.capturedStart(fabbrica ? 2 : 5));
      std::vector<std::pair<size_t, size_t>> a;
      if (s[apre] == ';') {
        // "QSettings s;": its store; any other class built empty has no file.
        if (classe != "QSettings" || m.capturedStart(4) < 0 || m.captured(4) == QLatin1String("operator")) continue;
      } else {
        a = argomenti(s, apre);
        if (!fabbrica && m.capturedStart(4) >= 0 && parametri(s, a)) continue;  // a function declared
        if (a.empty() && classe != "QSettings") continue;
        if (!a.empty() && risorsa(c, a[0].first, a[0].second, risorse)) continue;
      }
      if (immagine) {
        // A lone argument, or one with a format ("PNG", nullptr) after it,
        // that is no number, size or picture.
        if (a.empty() || a.size() > 3) continue;
        if (a.size() > 1 && c.testo[a[1].first] != '"' && s.compare(a[1].first, 7, "nullptr") != 0) continue;
        const std::string primo = s.substr(a[0].first, a[0].second - a[0].first);
        static const QRegularExpression non_percorso(
            QStringLiteral(R"(^(?:[0-9.]|\{|(?:QSize|QSizeF|QImage|QPixmap|QBitmap|QIcon)\s*[({]))"));
        if (non_percorso.match(QString::fromStdString(primo)).hasMatch() || non_percorsi.count(primo)) continue;
      }
      out.push_back({inizio, classe + (immagine ? " from a path" : " on a file")});
    }
  }

  // The calls of any object handed a path (a picture's load or save, a
  // reader's file, a sound's source), and Qt's static calls that open,
  // launch or look for a file.
  static const QRegularExpression con_percorso(QStringLiteral(R"((?:\.|->)\s*(load|save|setFileName|setSource)\s*\()"));
  for (auto it = con_percorso.globalMatch(q); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::string nome = m.captured(1).toStdString();
    const auto a = argomenti(s, static_cast<size_t>(m.capturedEnd()) - 1);
    if (a.empty() || risorsa(c, a[0].first, a[0].second, risorse)) continue;
    if (s.find("memory_order", a[0].first) < a[0].second) continue;  // an atomic's load
    out.push_back({static_cast<size_t>(m.capturedStart(1)), "." + nome + "() of a path"});
  }
  cerca(q,
        R"(\b(?:QProcess\s*::\s*(?:execute|startDetached)|QDesktopServices\s*::\s*openUrl|)"
        R"(QFontDatabase\s*::\s*addApplicationFont|QImageReader\s*::\s*imageFormat|)"
        R"(QStandardPaths\s*::\s*(?:findExecutable|locate|locateAll))\b)",
        out, "");
  cerca(q, R"(\bstd\s*::\s*(?:experimental\s*::\s*)?filesystem\b|\bfilesystem\s*::)", out, "std::filesystem");
  cerca(q, R"(\bFILE\s*\*)", out, "a stdio FILE");
  cerca(q, R"(\b(?:w?[io]?fstream|w?filebuf|basic_[io]?fstream|basic_filebuf)\b)", out, "a file stream");
  return out;
}

// One statement that touches the disk.
struct Riga {
  int riga = 0;  // from 1: where its first call is
  std::string codice;  // the statement, blanks collapsed
  std::vector<std::string> motivi;
};

std::string compatto(const std::string& s) {
  std::string out;
  for (char ch : s) {
    if (bianco(ch)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The statements of `sorgente` that touch the disk, by the rules outside
// the file layer or (`strato`) inside it; `funzioni_qdir`: the functions
// of other files that answer a QDir.
std::vector<Riga> accessi(const Codice& c, bool strato, const Nomi& funzioni_qdir = {}) {
  std::vector<Trovata> t = trovate(c, strato, funzioni_qdir);
  std::stable_sort(t.begin(), t.end(), [](const Trovata& a, const Trovata& b) { return a.posizione < b.posizione; });
  std::map<size_t, Riga> per_istruzione;  // by the statement's start
  const std::string& s = c.codice;
  for (const Trovata& x : t) {
    size_t inizio = s.find_last_of(";{}", x.posizione == 0 ? 0 : x.posizione - 1);
    inizio = (inizio == std::string::npos || x.posizione == 0) ? 0 : inizio + 1;
    size_t fine = s.find_first_of(";{}", x.posizione);
    fine = fine == std::string::npos ? s.size() : fine + 1;
    Riga& r = per_istruzione[inizio];
    if (r.riga == 0) {
      r.riga = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(x.posizione), '\n'));
      r.codice = compatto(c.testo.substr(inizio, fine - inizio));
    }
    // A call named twice (as a QDir's and as any object's) is told once.
    const bool detta = std::any_of(r.motivi.begin(), r.motivi.end(), [&x](const std::string& m) {
      return m.size() >= x.motivo.size() && m.compare(m.size() - x.motivo.size(), x.motivo.size(), x.motivo) == 0;
    });
    if (!detta) r.motivi.push_back(x.motivo);
  }
  std::vector<Riga> out;
  for (auto& [inizio, r] : per_istruzione) out.push_back(std::move(r));
  return out;
}

std::vector<Riga> accessi(const std::string& sorgente, bool strato) { return accessi(leggi_codice(sorgente), strato); }

// One entry of the list of lines let through.
struct Voce {
  std::string file, codice, motivo;
  int riga = 0;  // in the list
};

// The entries of the list `testo`: blocks of "file:", "codice:" and
// "motivo:" lines, "#" lines left out. What is not a whole entry is told in
// `errori`.
std::vector<Voce> leggi_voci(const std::string& testo, std::vector<std::string>& errori) {
  std::vector<Voce> voci;
  Voce v;
  int n = 0;
  auto chiudi = [&] {
    if (v.file.empty() && v.codice.empty() && v.motivo.empty()) return;
    if (v.file.empty() || v.codice.empty() || v.motivo.empty())
      errori.push_back("riga " + std::to_string(v.riga) + ": una voce vuole file, codice e motivo");
    else
      voci.push_back(v);
    v = {};
  };
  size_t da = 0;
  while (da <= testo.size()) {
    size_t a = testo.find('\n', da);
    if (a == std::string::npos) a = testo.size();
    const std::string riga = compatto(testo.substr(da, a - da));
    ++n;
    da = a + 1;
    if (!riga.empty() && riga[0] == '#') continue;
    if (riga.empty()) {
      chiudi();
      continue;
    }
    const size_t due_punti = riga.find(':');
    const std::string chiave = due_punti == std::string::npos ? riga : riga.substr(0, due_punti);
    const std::string valore = due_punti == std::string::npos ? std::string() : compatto(riga.substr(due_punti + 1));
    if (v.riga == 0) v.riga = n;
    std::string* campo = chiave == "file" ? &v.file : chiave == "codice" ? &v.codice : chiave == "motivo" ? &v.motivo : nullptr;
    if (!campo || !campo->empty()) {
      errori.push_back("riga " + std::to_string(n) + ": atteso \"file:\", \"codice:\" o \"motivo:\" una volta per voce");
      continue;
    }
    *campo = valore;
  }
  chiudi();
  return voci;
}

// The lines found, by file.
using Trovate = std::map<std::string, std::vector<Riga>>;

// What the list lets through of `trovate`: the lines left are the faults,
// and so is an entry whose line is gone, or whose fragment is found on more
// lines of its file than there are entries for it.
struct Confronto {
  std::vector<std::string> righe;  // "file:line: code  [what]"
  std::vector<std::string> voci;   // the entries at fault
};

Confronto confronta(const Trovate& trovate, const std::vector<Voce>& voci) {
  std::map<std::pair<std::string, std::string>, int> gruppi;
  for (const Voce& v : voci) ++gruppi[{v.file, v.codice}];
  std::map<std::string, std::vector<bool>> lasciate;
  for (const auto& [file, righe] : trovate) lasciate[file].assign(righe.size(), false);
  Confronto out;
  for (const auto& [chiave, quante] : gruppi) {
    const auto& [file, frammento] = chiave;
    int trovato = 0;
    const auto it = trovate.find(file);
    if (it != trovate.end()) {
      for (size_t i = 0; i < it->second.size(); ++i) {
        if (it->second[i].codice.find(frammento) == std::string::npos) continue;
        ++trovato;
        lasciate[file][i] = true;
      }
    }
    if (trovato == 0)
      out.voci.push_back(file + ": \"" + frammento + "\": la riga non c'è più (o non tocca il disco): togliere la voce");
    else if (trovato > quante)
      out.voci.push_back(file + ": \"" + frammento + "\": " + std::to_string(trovato) + " righe per " +
                         std::to_string(quante) + " voci: un frammento più lungo, o una voce per riga");
  }
  for (const auto& [file, righe] : trovate) {
    for (size_t i = 0; i < righe.size(); ++i) {
      if (lasciate[file][i]) continue;
      std::string motivi;
      for (const std::string& m : righe[i].motivi) motivi += (motivi.empty() ? "" : ", ") + m;
      out.righe.push_back(file + ":" + std::to_string(righe[i].riga) + ": " + righe[i].codice + "  [" + motivi + "]");
    }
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

// Whether the check names the one line of `codice`, outside the layer or
// inside it.
::testing::AssertionResult nominata(const char* codice, bool strato = false) {
  const std::vector<Riga> r = accessi(codice, strato);
  if (r.empty()) return ::testing::AssertionFailure() << "not named: " << codice;
  return ::testing::AssertionSuccess() << "named: " << r.front().codice << " [" << r.front().motivi.front() << "]";
}

// The probes the check must catch, each a test of its own.
#define SONDA(nome, codice) \
  TEST(DomandeSiNo, Catches##nome) { EXPECT_TRUE(nominata(codice)); }
#define SONDA_NELLO_STRATO(nome, codice) \
  TEST(DomandeSiNo, CatchesInsideTheLayer##nome) { EXPECT_TRUE(nominata(codice, true)); }

SONDA(ACallSplitOverTwoLines, "if (QFileInfo(p)\n    .exists()) return;")
SONDA(AQuestionToAKeptQDirSplitOverLines, "QDir d(p);\nif (d\n  .isEmpty()) return;")
SONDA(StdFilesystem, "if (std::filesystem::exists(p)) return;")
SONDA(StdFilesystemSpaced, "std :: filesystem :: remove(p);")
SONDA(AFilesystemAlias, "namespace fs = std::filesystem;")
SONDA(GlobalStat, "if (::stat(nome, &st) != 0) return;")
SONDA(GlobalStatSpaced, "if (:: stat (nome, &st) != 0) return;")
SONDA(Access, "if (::access(n, W_OK) == 0) ok = true;")
SONDA(PlainOpen, "const int fd = open(n, O_RDONLY);")
SONDA(StdRemoveOfAPath, "std::remove(nome);")
SONDA(Fopen, "FILE* f = std::fopen(n, \"rb\");")
SONDA(AFileStream, "std::ifstream in(n);")
SONDA(CreateFileW, "HANDLE h = CreateFileW(n, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);")
SONDA(QDirIsEmpty, "if (QDir(p).isEmpty()) return;")
SONDA(QDirCount, "const auto n = QDir(p).count();")
SONDA(QDirExistsStatic, "if (QDir::exists(p)) return;")
SONDA(AQuestionToAStaticQDir, "if (QDir::temp().isEmpty()) return;")
SONDA(AQuestionToAQDirMember, "class C {\n  QDir cartella_;\n};\nbool C::vuota() { return cartella_.count() == 0; }")
SONDA(ADroppedMkpath, "QDir().mkpath(p);")
SONDA(AKeptMkpath, "const bool ok = QDir().mkpath(p);")
SONDA(RemoveRecursively, "QDir(p).removeRecursively();")
SONDA(RmdirOfAnyObject, "if (!cartella.rmdir(n)) return false;")
SONDA(QDirDrives, "for (const auto& u : QDir::drives()) {}")
SONDA(AQDirEntryList, "const QStringList l = QDir(p).entryList(QDir::Files);")
SONDA(AQFileObject, "QFile f(p);")
SONDA(AQFileStaticCall, "if (!QFile::remove(p)) return false;")
SONDA(AQFileParameter, "bool leggi(QFile& f) {")
SONDA(AQSaveFile, "QSaveFile f(p);")
SONDA(AQLockFile, "QLockFile blocco(p);")
SONDA(AQStorageInfo, "const qint64 n = QStorageInfo(p).bytesAvailable();")
SONDA(AQDirIterator, "QDirIterator it(p, QDirIterator::Subdirectories);")
SONDA(AQTemporaryDir, "QTemporaryDir cartella;")
SONDA(AQFileInfoKept, "const QFileInfo info(p);")
SONDA(AQFileInfoKeptByAuto, "auto fi = QFileInfo(p);")
SONDA(AQFileInfoQuestion, "const qint64 n = QFileInfo(p).size();")
SONDA(AQFileInfoLastModified, "const QDateTime t = QFileInfo(p).lastModified();")
SONDA(AQFileInfoStaticExists, "if (!QFileInfo::exists(p)) return;")
SONDA(AQuestionAfterAPath, "if (QFileInfo(p).dir().exists()) return;")
SONDA(AMacroBody, "#define APRI(p) QFile(p).open(QIODevice::ReadOnly)")
SONDA(ALineWithAnAmmessoComment, "if (QFile::exists(p)) return;  // ammesso: the path is shown, never opened")
// The const, reference and alias forms of QFileInfo and QDir.
SONDA(AConstQFileInfoKept, "QFileInfo const info(p);\nconst qint64 n = info.size();")
SONDA(AConstReferenceToAQFileInfo, "const QFileInfo& i = elenco.front();")
SONDA(AConstQDirKept, "QDir const d(p);\nif (d.count() == 0) return;")
SONDA(AConstReferenceToAQDir, "const QDir& d = cartelle.front();\nif (d.isEmpty()) return;")
SONDA(AConstQDirKeptByAuto, "auto const d = QDir(p);\nif (d.count() == 0) return;")
SONDA(AnAliasOfQDir, "using Cartella = QDir;")
SONDA(ATypedefOfQFileInfo, "typedef QFileInfo Info;")
SONDA(AFunctionAnsweringAQDir, "QDir cartella_dati();\nvoid f() { if (cartella_dati().count() == 0) return; }")
SONDA(AQDirKeptFromAFunction, "QDir cartella_dati() const;\nvoid f() { auto d = impostazioni.cartella_dati(); if (d.isEmpty()) return; }")
// The libraries handed a path.
SONDA(ZipOpen, "zip_t* z = zip_open(nome.constData(), ZIP_RDONLY, &errore);")
SONDA(ZipSourceFile, "zip_source_t* s = zip_source_file(z, nome, 0, -1);")
SONDA(ZipClose, "if (zip_close(z) != 0) return false;")
SONDA(WorkbookNewOpt, "lxw_workbook* wb = workbook_new_opt(nome, &opzioni);")
SONDA(WorksheetInsertImage, "worksheet_insert_image(ws, 1, 1, nome);")
SONDA(Sqlite3OpenV2, "const int rc = sqlite3_open_v2(nome, &db, SQLITE_OPEN_READONLY, nullptr);")
SONDA(SqlAttach, "esegui(\"attach database ?1 as altro\");")
SONDA(SqlVacuumInto, "passo(\"VACUUM INTO ?1\", nuovo);")
SONDA(AQImageFromAPath, "const QImage img(percorso);")
SONDA(AQIconFromAPath, "pulsante->setIcon(QIcon(percorso));")
SONDA(AQPixmapLoad, "QPixmap p;\nif (!p.load(percorso)) return;")
SONDA(AQImageSave, "if (!img.save(percorso, \"PNG\")) return false;")
SONDA(AQImageReader, "const QSize d = QImageReader(percorso).size();")
SONDA(AQImageWriterKept, "QImageWriter w(percorso);")
SONDA(AQMovie, "auto* m = new QMovie(percorso);")
SONDA(QSettingsOnAFile, "QSettings s(percorso, QSettings::IniFormat);")
SONDA(QSettingsOfTheSystem, "QSettings impostazioni;")
SONDA(QPdfWriter, "auto pdf = std::make_unique<QPdfWriter>(percorso);")
SONDA(QTextDocumentWriter, "QTextDocumentWriter w(percorso, \"odf\");")
SONDA(ASoundFromALocalFile, "effetto->setSource(QUrl::fromLocalFile(file));")
SONDA(StdSystem, "std::system(comando.constData());")
SONDA(Popen, "auto* p = ::popen(comando, \"r\");")
SONDA(QProcessExecute, "const int rc = QProcess::execute(programma, argomenti);")
SONDA(QProcessStartDetached, "QProcess::startDetached(programma, argomenti);")
SONDA(AKeptQProcessStarted, "QProcess p;\np.start(programma, argomenti);")
SONDA(AQProcessHeldByAPointerStarted, "std::unique_ptr<QProcess> processo_;\nvoid f() { processo_->start(programma, a); }")
SONDA(QDesktopServicesOpenUrl, "QDesktopServices::openUrl(QUrl::fromLocalFile(p));")
SONDA(QStandardPathsFindExecutable, "const QString x = QStandardPaths::findExecutable(nome);")
SONDA(FstatAsASize, "if (::fstat(fd, &st) == 0) n = st.st_size;")
SONDA(LseekAsASize, "const off_t n = ::lseek(fd, 0, SEEK_END);")
SONDA(FtellAsASize, "const long n = std::ftell(f);")
SONDA_NELLO_STRATO(QFileSize, "QFile f(p);\nconst qint64 n = f.size();")
SONDA_NELLO_STRATO(AtEnd, "while (!in.atEnd()) copia();")
SONDA_NELLO_STRATO(QFileRename, "if (!QFile::rename(a, b)) return false;")
SONDA_NELLO_STRATO(QFileCopy, "const bool ok = QFile(a).copy(b);")
SONDA_NELLO_STRATO(QFileResize, "QFile::resize(p, n);")
SONDA_NELLO_STRATO(AQFileInfoQuestion, "const qint64 n = QFileInfo(p).size();")
SONDA_NELLO_STRATO(AQFileInfoKept, "const QFileInfo info(p);")
SONDA_NELLO_STRATO(AQDirQuestion, "return QDir(p).exists();")
SONDA_NELLO_STRATO(ReadLine, "const QByteArray riga = f.readLine();")
SONDA_NELLO_STRATO(CanReadLine, "while (f.canReadLine()) leggi();")
SONDA_NELLO_STRATO(BytesAvailable, "const qint64 n = f->bytesAvailable();")
SONDA_NELLO_STRATO(Pos, "const qint64 dove = f.pos();")
SONDA_NELLO_STRATO(Seek, "if (!f.seek(0)) return false;")
SONDA_NELLO_STRATO(AConstQFileSize, "QFile const f(p);\nconst qint64 n = f.size();")
SONDA_NELLO_STRATO(AConstReferenceToAQSaveFile, "void f(const QSaveFile& s) { if (s.size() == 0) return; }")
SONDA_NELLO_STRATO(AConstQFileInfoKept, "QFileInfo const info(p);")
SONDA_NELLO_STRATO(AnAliasOfQFile, "using File = QFile;")

#undef SONDA
#undef SONDA_NELLO_STRATO

TEST(DomandeSiNo, PassesPathsCommentsAndStrings) {
  struct Caso {
    const char* codice;
    bool strato;
  } casi[] = {
      {"const QString c = QDir::cleanPath(QFileInfo(p).absolutePath());", false},
      {"const QString n = QDir::toNativeSeparators(QDir(p).filePath(n)) + QDir::fromNativeSeparators(x);", false},
      {"const QString h = QDir::homePath() + QDir::tempPath();", false},
      {"const QString n = QFileInfo(p).fileName() + QFileInfo(p).suffix() + QFileInfo(p).baseName();", false},
      {"if (QFileInfo(p).fileName().isEmpty()) return;", false},
      {"const QString c = QFileInfo(p).dir().path() + QFileInfo(p).absoluteDir().absoluteFilePath(n);", false},
      {"QDir d(p);\nconst QString f = d.filePath(n);\nreturn d.path().isEmpty();", false},
      {"void f(const QDir& d) { x = d.filePath(n); }\nvoid g(const QString& d) { return d.isEmpty(); }", false},
      {"const QByteArray b = QFile::encodeName(p); const QString n = QFile::decodeName(b);", false},
      {"testo.remove(0, 3); lista.count(); s.isEmpty(); v.erase(std::remove(v.begin(), v.end(), x), v.end());",
       false},
      {"struct stat st {};", false},
      {"bool apri() { return open(QIODevice::WriteOnly); }", false},
      {"QDir d(p);\nif (d.isRoot()) return;", false},
      {"class QFile;", false},
      {"bool Archivio::open(const QString& n) { return apri(n); }", false},
      {"int open(const char* n);", false},
      {"#include <QFile>\n#include <filesystem>", false},
      {"// QFile::exists(p), std::filesystem, ::stat(n), QDir().mkpath(p)", false},
      {"/* if (QFileInfo(p).isFile()) */", false},
      {"mostra(\"QFile f(p); ::stat(n); QDir(p).isEmpty()\");", false},
      {"mostra(R\"(QFile::remove(\"x\"); ::unlink(n))\");", false},
      {"const char c = '\"'; mostra(\"QFile\");", false},
      {"const int n = 1'000'000; mostra(\"QFile f;\");", false},
      // Const, reference and function forms used for a path alone.
      {"QDir const d(p);\nconst QString f = d.filePath(n);", false},
      {"QDir cartella_dati();\nconst QString f = cartella_dati().filePath(n);", false},
      // Pictures made in memory, a declaration, Qt's resources.
      {"QPixmap p(LATO, LATO);\nreturn QIcon(p);", false},
      {"immagine_ = QImage(dim, QImage::Format_RGB32);\nQPixmap vuota;\netichetta->setPixmap(QPixmap());", false},
      {"QIcon icona_disegnata(IconaDisegnata icona) { return {}; }", false},
      {"const QImage img(QStringLiteral(\":/icone/logo.png\"));\nQPixmap p;\nconst bool ok = p.load(\":/icone/x.png\");",
       false},
      {"const char* const impostazioni = \":/installazione/tarvo.ini\";\n"
       "const QString v = QSettings(QString::fromLatin1(impostazioni), QSettings::IniFormat).value(k).toString();",
       false},
      // Names that are no disk's: a generator, timers, an atomic, a painter,
      // SQL that opens no file, a zip read from memory, a process set up.
      {"auto* g = QRandomGenerator::system();", false},
      {"tempo_.start();\ntimer.start(100);\nconst int n = contatore.load(std::memory_order_acquire);\npainter.save();",
       false},
      {"esegui(\"DETACH DATABASE vecchio\");\nconst Status st = attacca(percorso, false, d);", false},
      {"zip_t* z = zip_open_from_source(sorgente, ZIP_RDONLY, &errore);\nzip_discard(z);", false},
      {"QProcess* p = processo_.get();\np->setProcessChannelMode(QProcess::MergedChannels);", false},
      // Inside the layer: the layer's own calls.
      {"QFile f(p);\nif (!f.open(QIODevice::ReadOnly)) return false;", true},
      {"if (::stat(nome, &st) != 0) return false;", true},
      {"if (!QDir().mkpath(p)) return false;", true},
      {"const QString c = QFileInfo(p).absolutePath();", true},
  };
  for (const Caso& c : casi) {
    const std::vector<Riga> r = accessi(c.codice, c.strato);
    EXPECT_TRUE(r.empty()) << c.codice << "\n  named: " << (r.empty() ? "" : r.front().codice + " [" + r.front().motivi.front() + "]");
  }
}

// A function that answers a QDir, declared in another file: asked as a
// QDir once the check knows it from the other sources, for a disk's
// question alone.
TEST(DomandeSiNo, AFunctionAnsweringAQDirInAnotherFileIsAskedAsOne) {
  const Nomi altrove = funzioni_qdir(senza_commenti("class Impostazioni {\n  QDir cartella_dati() const;\n};"));
  EXPECT_EQ(altrove, Nomi{"cartella_dati"});
  const Codice uso = leggi_codice("if (impostazioni.cartella_dati().count() == 0) return;\n"
                                  "const QString f = impostazioni.cartella_dati().filePath(n);");
  const std::vector<Riga> r = accessi(uso, false, altrove);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].riga, 1);
  EXPECT_EQ(r[0].motivi, std::vector<std::string>{"QDir .count()"});
}

TEST(DomandeSiNo, TellsTheLineOfEachStatementAndItsCode) {
  const std::vector<Riga> r = accessi(
      "int a = 0;\n"
      "// QFile f;\n"
      "if (QFileInfo(p)\n"
      "      .isFile()) a = 1;\n"
      "QString s;\n"
      "QFile f(p); QDir(p).mkpath(x);\n",
      false);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].riga, 3);
  EXPECT_EQ(r[0].codice, "if (QFileInfo(p) .isFile()) a = 1;");
  EXPECT_EQ(r[1].riga, 6);
  EXPECT_EQ(r[1].codice, "QFile f(p);");
  EXPECT_EQ(r[2].riga, 6);
  EXPECT_EQ(r[2].codice, "QDir(p).mkpath(x);");
}

TEST(DomandeSiNo, TheListLetsThroughOnlyItsLinesAndFailsOnAnEntryWhoseLineIsGone) {
  Trovate t;
  t["src/a.cpp"] = accessi("QFile f(p);\nint x;\nQFile f(p);\nQFile g(q);\n", false);
  t["src/b.cpp"] = accessi("if (QDir(p).isEmpty()) return;\n", false);
  std::vector<std::string> errori;
  const std::vector<Voce> voci = leggi_voci(
      "# why each is sound\n"
      "file: src/a.cpp\n"
      "codice: QFile   g(q)\n"
      "motivo: a probe\n"
      "\n"
      "file: src/a.cpp\n"
      "codice: QFile f(p);\n"
      "motivo: the first\n"
      "\n"
      "file: src/c.cpp\n"
      "codice: QFile::remove(p)\n"
      "motivo: gone\n"
      "\n"
      "file: src/b.cpp\n"
      "codice: QDir(p).isEmpty()\n",
      errori);
  ASSERT_EQ(errori.size(), 1u);  // the entry with no reason
  EXPECT_NE(errori[0].find("riga 14"), std::string::npos) << errori[0];
  ASSERT_EQ(voci.size(), 3u);
  const Confronto c = confronta(t, voci);
  // The two lines of "QFile f(p);" want two entries; src/c.cpp's line is
  // gone; src/b.cpp's entry, with no reason, lets nothing through.
  ASSERT_EQ(c.voci.size(), 2u);
  EXPECT_NE(c.voci[0].find("2 righe per 1 voci"), std::string::npos) << c.voci[0];
  EXPECT_NE(c.voci[1].find("src/c.cpp"), std::string::npos) << c.voci[1];
  ASSERT_EQ(c.righe.size(), 1u);
  EXPECT_EQ(c.righe[0], "src/b.cpp:1: if (QDir(p).isEmpty()) return;  [QDir .isEmpty()]");
}

TEST(DomandeSiNo, NoLineOfTheProgramTouchesTheDiskOutsideTheFileLayer) {
  const QString radice = QStringLiteral(TARVO_SORGENTI);
  QStringList file, errori;
  sorgenti(radice, QStringLiteral("src"), file, errori);
  EXPECT_TRUE(errori.isEmpty()) << "cartelle non elencate: " << errori.join(QStringLiteral(", ")).toStdString();
  ASSERT_FALSE(file.isEmpty()) << "nessun sorgente in " << radice.toStdString();
  // Every source read first: a function that answers a QDir may be
  // declared in one file and asked in another.
  std::vector<std::pair<QString, std::string>> sorgenti_letti;
  Nomi funzioni;
  for (const QString& relativo : file) {
    QByteArray dati;
    if (leggi_file(radice + QLatin1Char('/') + relativo, dati) != EsitoLetturaFile::Letto) {
      ADD_FAILURE() << relativo.toStdString() << ": illeggibile";
      continue;
    }
    sorgenti_letti.emplace_back(relativo, dati.toStdString());
    if (!dati.contains("QDir")) continue;
    const Nomi f = funzioni_qdir(senza_commenti(sorgenti_letti.back().second));
    funzioni.insert(f.begin(), f.end());
  }
  Trovate t;
  for (const auto& [relativo, dati] : sorgenti_letti) {
    std::vector<Riga> r =
        accessi(leggi_codice(dati), relativo.startsWith(QLatin1String("src/platform/base/")), funzioni);
    if (!r.empty()) t[relativo.toStdString()] = std::move(r);
  }
  const QString lista = radice + QStringLiteral("/tests/platform/base/accessi_disco_ammessi.txt");
  QByteArray testo;
  ASSERT_EQ(leggi_file(lista, testo), EsitoLetturaFile::Letto) << lista.toStdString();
  std::vector<std::string> errori_lista;
  const Confronto c = confronta(t, leggi_voci(testo.toStdString(), errori_lista));
  std::string elenco;
  for (const std::string& e : errori_lista) elenco += "accessi_disco_ammessi.txt, " + e + "\n";
  EXPECT_TRUE(errori_lista.empty()) << elenco;
  elenco.clear();
  for (const std::string& v : c.voci) elenco += v + "\n";
  EXPECT_TRUE(c.voci.empty()) << "voci di accessi_disco_ammessi.txt da correggere:\n" << elenco;
  elenco.clear();
  for (const std::string& r : c.righe) elenco += r + "\n";
  EXPECT_TRUE(c.righe.empty()) << c.righe.size()
                               << " righe toccano il disco fuori dal livello dei file (o, dentro, con una chiamata "
                                  "che può rispondere ciò che il disco non ha detto) e nessuna voce di "
                                  "tests/platform/base/accessi_disco_ammessi.txt le ammette:\n"
                               << elenco;
}

}  // namespace
}  // namespace tarvo
