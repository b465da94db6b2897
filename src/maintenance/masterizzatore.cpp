/*
 * Drives xorriso as a separate program to list CD writers, read their speeds and disc state, and
 * write one file to disc, and supplies the lists and message texts around that. Short queries run
 * to their end and their text output is searched with patterns, while the writing itself goes on
 * in the background and reports through callbacks. The object carries state between calls: the
 * listing fills the device table, choosing a row stores its address, and the speed, disc and
 * writing steps use that address. Choosing therefore comes after listing and before the rest.
 */
#include "maintenance/masterizzatore.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "core/base/interazione.h"

namespace tarvo {
namespace {

// xorriso, started with an argument list (never through a shell).
class MasterizzatoreXorriso : public MasterizzatoreCd {
 public:
  // Each call rebuilds the table, so indexes from an earlier listing may no longer fit. Output
  // lines that don't match the pattern are skipped, and without the program the output is empty
  // and the count is 0.
  int numero() override {
    dispositivi_.clear();
    const QString uscita = esegui({"-devices"});
    static const QRegularExpression riga(QStringLiteral(R"(-dev\s+'([^']*)'\s+\S+\s*:\s*'([^']*)'\s*'([^']*)')"));
    for (const QString& r : uscita.split('\n'))
      if (const auto m = riga.match(r); m.hasMatch())
        dispositivi_.push_back({m.captured(1), m.captured(2).trimmed(), m.captured(3).trimmed()});
    return int(dispositivi_.size());
  }
  QStringList descrizione(int i) override {
    if (i < 0 || i >= int(dispositivi_.size())) return {};
    return dispositivi_[size_t(i)];
  }
  bool scegli(int i) override {
    if (i < 0 || i >= int(dispositivi_.size())) return false;
    // Keeps the address rather than the index, so the choice survives a later listing that clears
    // the table.
    scelto_ = dispositivi_[size_t(i)][0];
    return true;
  }
  int velocita_massima() override {
    if (scelto_.isEmpty()) return 0;
    // Only a number directly followed by "xC" is taken: in a line ending "7056k , 40.0xC" the 7056
    // is passed over and 40.0 is captured.
    static const QRegularExpression velocita(QStringLiteral(R"(Write speed\s*:.*?([0-9]+(?:\.[0-9]+)?)xC)"));
    double massima = 0;
    for (const QString& r : esegui({"-outdev", scelto_, "-list_speeds"}).split('\n'))
      if (const auto m = velocita.match(r); m.hasMatch()) massima = std::max(massima, m.captured(1).toDouble());
    // Rounded down so the list never offers more than was reported: 47.9 gives 47. No matching
    // line leaves 0, which elenco_velocita turns into "Default".
    return int(std::floor(massima));
  }
  bool disco_scrivibile() override {
    if (scelto_.isEmpty()) return false;
    const QString toc = esegui({"-outdev", scelto_, "-toc"});
    // Relies on the English wording of the output. A disc that already holds data still passes if
    // it is reported as appendable.
    return toc.contains(QLatin1String("is blank")) || toc.contains(QLatin1String("is appendable"));
  }
  bool avvia(const QString& file, const QString& sul_disco, const QString& etichetta, int velocita,
             const Eventi& eventi) override {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (programma.isEmpty() || scelto_.isEmpty()) return false;
    processo_ = std::make_unique<QProcess>();
    // The commands are carried out in the order given: the abort rule comes first so that it
    // covers the later ones, the device precedes the mapping, and the commit that writes comes
    // last.
    QStringList argomenti{"-abort_on", "FAILURE", "-outdev", scelto_, "-volid", etichetta};
    // Speed 0 leaves the option out, so the writer picks its own; 8 becomes "8c", a multiple of CD
    // speed.
    if (velocita > 0) argomenti << "-speed" << QString::number(velocita) + "c";
    argomenti << "-map" << file << sul_disco << "-commit";
    QProcess* p = processo_.get();
    p->setProcessChannelMode(QProcess::MergedChannels);
    errore_.clear();
    // The callbacks are captured by value because they run after avvia has returned, from the Qt
    // event loop, which must keep running for progress and outcome to arrive.
    QObject::connect(p, &QProcess::readyRead, p, [this, p, eventi] {
      static const QRegularExpression quota(QStringLiteral(R"(([0-9]+(?:\.[0-9]+)?)%\s*done)"));
      const QString testo = QString::fromLocal8Bit(p->readAll());
      // Only the last 2000 characters are kept, enough for errore_esteso to find the closing
      // message without growing during a long writing.
      errore_ = (errore_ + testo).right(2000);
      QRegularExpressionMatchIterator it = quota.globalMatch(testo);
      double ultima = -1;
      while (it.hasNext()) ultima = it.next().captured(1).toDouble();
      // Doubled to fit the 0..200 scale: "37.5% done" gives 75. Output without a percentage
      // reports nothing.
      if (ultima >= 0 && eventi.avanzamento) eventi.avanzamento(int(ultima * 2));
    });
    QObject::connect(p, &QProcess::finished, p, [this, eventi](int codice, QProcess::ExitStatus stato) {
      if (stato == QProcess::NormalExit && codice == 0) {
        if (eventi.completato) eventi.completato();
      } else if (eventi.errore) {
        // A crash and a nonzero exit code end here alike. State 3 with code 1051 is the pair for
        // which testo_errore_scrittura_cd adds the text of errore_esteso.
        eventi.errore(3, 1051);
      }
    });
    p->start(programma, argomenti);
    return p->waitForStarted(10000);
  }
  QString errore_esteso() override {
    const QStringList righe = errore_.trimmed().split('\n', Qt::SkipEmptyParts);
    return righe.isEmpty() ? QString() : righe.last().trimmed();
  }
  // The device written (tests: "stdio:" and a file).
  void usa_dispositivo(const QString& d) { scelto_ = d; }

 private:
  // Blocks the caller for up to 30 seconds, then kills the program and returns whatever it had
  // printed. The exit code is not looked at, so callers judge by the text alone.
  QString esegui(const QStringList& argomenti) {
    const QString programma = QStandardPaths::findExecutable(QStringLiteral("xorriso"));
    if (programma.isEmpty()) return {};
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForFinished(30000)) {
      p.kill();
      p.waitForFinished(1000);
    }
    return QString::fromLocal8Bit(p.readAll());
  }
  std::vector<QStringList> dispositivi_;
  QString scelto_;
  QString errore_;
  // Held as a member so the process outlives avvia. Starting another writing destroys the previous
  // process object, which kills the program if it is still running.
  std::unique_ptr<QProcess> processo_;
};

// Not owned: whoever sets it keeps the object alive until it is replaced or reset to null.
MasterizzatoreCd* masterizzatore_in_uso = nullptr;

}  // namespace

MasterizzatoreCd& masterizzatore_cd() {
  static MasterizzatoreXorriso xorriso;
  return masterizzatore_in_uso ? *masterizzatore_in_uso : xorriso;
}
void imposta_masterizzatore_cd(MasterizzatoreCd* m) { masterizzatore_in_uso = m; }

std::unique_ptr<MasterizzatoreCd> masterizzatore_su_file(const QString& dispositivo) {
  auto m = std::make_unique<MasterizzatoreXorriso>();
  // Sets the address directly, so no listing or choice is needed before writing.
  m->usa_dispositivo(dispositivo);
  return m;
}

QStringList elenco_masterizzatori(MasterizzatoreCd& m) {
  QStringList out;
  const int n = m.numero();
  for (int i = 0; i < n; ++i) {
    // Row i of the result is writer i, the index scegli expects. Missing texts come out empty
    // instead of failing.
    const QStringList d = m.descrizione(i);
    out << d.value(0) + ": " + d.value(1) + " " + d.value(2);
  }
  return out;
}

std::vector<std::pair<QString, int>> elenco_velocita(int massima) {
  std::vector<std::pair<QString, int>> out;
  if (massima <= 0) return {{QStringLiteral("Default"), 0}};
  for (int n = massima; n > 0;) {
    out.push_back({QString::number(n) + "x", n});
    // From 10 the list runs 10, 6, 2, 1. The last step halves 1 to 0.5, which rounds to the even 0
    // and ends the loop; rounding halves upward would give 1 again and never stop.
    n = n > 4 ? n - 4 : int(std::nearbyint(n / 2.0));  // halves to even
  }
  return out;
}

// The index is tested only for its sign and is not passed to scegli, so the caller must already
// have chosen the writer whose disc is checked.
bool controlla_masterizzatore(MasterizzatoreCd& m, int scelto) {
  if (scelto < 0) {
    mostra_messaggio(QStringLiteral("Non esiste, o non è stato selezionato, un masterizzatore supportato"), 64,
                     QString::fromUtf8(TITOLO_PROGRAMMA));
    return false;
  }
  if (!m.disco_scrivibile()) {
    mostra_messaggio(QStringLiteral("Inserire un CD registrabile prima di proseguire"), 64,
                     QString::fromUtf8(TITOLO_PROGRAMMA));
    return false;
  }
  return true;
}

QString testo_errore_cd(int codice) {
  static const char* const testi[] = {
      "No additional error data was reported",
      "Abnormal I/O Termination",
      "The drive is not ready",
      "Communication with drive unit failed",
      "The drive could not track properly",
      "Writing error of unknown origin",
      "Writing occurred, but recovery is needed",
      "Recovery attempt failed",
      "A buffer under-run has occurred",
      "The disc could not be read",
      "The drive's attempts at reading retries failed",
      "The read timed out",
      "While reading, the LEC was not recovered",
      "The CIRC could not be validated",
      "Reading of the UPC failed",
      "Reading of the ISRC failed",
      "Streaming while reading was interrupted",
      "Drive could not position media",
      "An incompatible parameter length was sent to the drive",
      "A transfer error occurred to the drive",
      "An invalid command was sent to the drive",
      "Error trying to write past the end of the media",
      "Invalid command field",
      "An incompatible parameter field was sent to the drive",
      "A command parameter is not supported",
      "A command parameter had an invalid value",
      "The SCSI/ATAPI bus was reset and caused a write failure",
      "A command parameter changed while in progress",
      "The disc is not compatible with the drive mode",
      "The drive does not recognize the format of the disc",
      "The disc format is not compatible with the drive",
      "The disc is of an unknown format",
      "The drive cannot write because of an incompatible format",
      "A disc is not present",
      "The drive had an unknown failure",
      "The drive has timed out while completing a command",
      "The disc could not be erased",
      "The Table of Contents is unrecoverable",
      "Error trying to write past the user area of the media",
      "Packet recording is not configured correctly",
      "The current track mode is incompatible with the disc format",
      "Packet recording has incorrect size",
      "A generic session closing error occurred",
      "Error closing Lead-in area",
      "Error closing Lead-out area",
      "While closing, the track was never completed",
      "Error attempting to write to a reserved track",
      "Power calibration area is full",
      "A flaw exists in the Power calibration area",
      "The disc's PMA could not be updated",
      "The disc's PMA is full",
      "Unknown error - use extended data for more information",
      "No Error Reported",
      "A seek command was interrupted by another command",
  };
  // Ties the table's length to the range tested below: the position is the code minus 1000, so
  // 1033 reads entry 33, "A disc is not present". Entries must keep their order.
  static_assert(std::size(testi) == 54);
  const QString coda = " (" + QString::number(codice) + ").";
  if (codice < 1000 || codice > 1053) return coda;
  return QString::fromLatin1(testi[codice - 1000]) + coda;
}

// The code matters only in state 3, and the extended text only when that code is 1051.
QString testo_errore_scrittura_cd(int stato, int codice, const QString& esteso) {
  switch (stato) {
    case 0:
      return QStringLiteral("The read buffer could not be initialized...check your memory/disc resources.");
    case 1:
      return QStringLiteral("The write buffer could not be initialized...check your memory/disc resources.");
    case 2:
      return QStringLiteral("A file error was encountered while writing the disc.");
    case 3:
      if (codice == 1051)
        return QStringLiteral("An unknown device error has occurred (1051).\r\nExtended Error Data - ") + esteso;
      return testo_errore_cd(codice);
    case 4:
      return QStringLiteral("Tracks have been added the disc image...Please add tracks and try again.");
    case 5:
      return QStringLiteral("Tracks have been added the disc image with an invalid format...Please try again.");
    default:
      return QStringLiteral("Unknown writing error.");
  }
}

// The limit is the length of the volume identifier field in ISO 9660. avvia passes its label on
// unshortened, so the cut has to be made before calling it.
QString etichetta_volume(const QString& testo) { return testo.left(32); }

}  // namespace tarvo
