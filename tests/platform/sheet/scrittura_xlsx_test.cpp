// A workbook is told written only when every part of it is whole: the
// spreadsheet library does not tell a write to its temporary files that
// failed, so a disk that fills while it writes must still leave the earlier
// file and a reason, never a valid zip of cut parts.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <zip.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "platform/base/file_intero.h"
#include "platform/sheet/file_foglio.h"
#include "platform/sheet/foglio_dati.h"
#include "support/disco_pieno.h"
#include <algorithm>

namespace tarvo {
namespace {

// A limit on the size of a file stands for the disk that fills (a system's
// limit, so the library's own writes meet it).
#ifndef _WIN32

// The size of the largest part of the workbook `percorso`, unpacked.
qint64 parte_piu_grande(const QString& percorso) {
  int e = 0;
  zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &e);
  if (!z) return -1;
  qint64 massima = 0;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0)
      massima = std::max(massima, static_cast<qint64>(st.size));
  }
  zip_discard(z);
  return massima;
}

// A sheet of `righe` rows, a text of its own and an amount in each, so
// that both the sheet and its shared strings grow with it.
FoglioDati foglio_di(int righe, const QString& parola) {
  FoglioDati f;
  for (int r = 1; r <= righe; ++r) {
    f.testo(r, 1, QStringLiteral("%1 articolo numero %2").arg(parola).arg(r));
    f.numero(r, 2, r * 1.25);
  }
  return f;
}

// The files this process writes can grow to `byte` bytes and no more while
// it lives: every write past it fails (EFBIG), the library's own writes to
// its temporary files and to its zip among them, as a disk that fills
// fails them. The signal the system sends for it is ignored meanwhile.
class LimiteFile {
 public:
  explicit LimiteFile(qint64 byte) {
    getrlimit(RLIMIT_FSIZE, &prima_);
    segnale_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = prima_;
    limite.rlim_cur = static_cast<rlim_t>(byte);
    attivo_ = setrlimit(RLIMIT_FSIZE, &limite) == 0;
  }
  ~LimiteFile() {
    setrlimit(RLIMIT_FSIZE, &prima_);
    std::signal(SIGXFSZ, segnale_);
  }
  LimiteFile(const LimiteFile&) = delete;
  LimiteFile& operator=(const LimiteFile&) = delete;
  bool attivo() const { return attivo_; }

 private:
  rlimit prima_{};
  void (*segnale_)(int) = SIG_DFL;
  bool attivo_ = false;
};

// The disk fills at every point of the writing, from nothing to more than
// the largest part: at each step the save is either told written, and the
// file is the whole new workbook, or told failed in the words of a failed
// write, with the earlier workbook as it was and nothing left beside it.
// Where the library cut a part and answered success, only the check of what
// it wrote can see it. The reason is the disk's: the same step on a disk
// that answers "full" says so. The last step, with room for everything, is
// the control.
TEST(ScritturaXlsx, UnDiscoCheSiRiempieInOgniPuntoNonLasciaUnaCartellaTagliata) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("saldi.xlsx"));
  const QString controllo = dir.filePath(QStringLiteral("controllo.xlsx"));
  const FoglioDati prima = foglio_di(3, QStringLiteral("prima"));
  const FoglioDati dopo = foglio_di(300, QStringLiteral("dopo"));
  ASSERT_TRUE(scrivi_xlsx(dopo, controllo));
  const qint64 massima = parte_piu_grande(controllo);
  ASSERT_GT(massima, 16384);
  ASSERT_EQ(rimuovi_file(controllo), EsitoRimozione::Rimosso);
  ASSERT_TRUE(scrivi_xlsx(prima, file));
  QByteArray byte_prima = test::byte_del_file(file);
  const QStringList nomi = test::nomi_nella_cartella(dir.path());

  const int passi = 12;
  int scritti = 0, rifiutati = 0;
  for (int passo = 0; passo <= passi; ++passo) {
    const qint64 limite = massima * passo / (passi - 1);
    SCOPED_TRACE(limite);
    QString errore;
    // The disk asked for the reason says it is full: every step is refused
    // in those words, whatever the library answered.
    bool attivo = false, scritto_su_disco_pieno = false;
    {
      LimiteFile limitato(limite);
      attivo = limitato.attivo();
      test::DiscoPieno pieno(0, QStringLiteral("saldi.xlsx"));
      scritto_su_disco_pieno = scrivi_xlsx(dopo, file, &errore);
    }
    ASSERT_TRUE(attivo);
    EXPECT_FALSE(scritto_su_disco_pieno);
    EXPECT_EQ(errore.toStdString(), testo_scrittura_fallita(file, GuastoScrittura::DiscoPieno).toStdString());
    EXPECT_EQ(test::byte_del_file(file), byte_prima);
    EXPECT_EQ(test::nomi_nella_cartella(dir.path()), nomi);
    errore.clear();
    bool scritto = false;
    {
      // Nothing is told while it holds: a log written to a file would meet it.
      LimiteFile limitato(limite);
      scritto = scrivi_xlsx(dopo, file, &errore);
    }
    EXPECT_EQ(test::nomi_nella_cartella(dir.path()), nomi);
    FoglioDati letto;
    ASSERT_EQ(leggi_xlsx(file, letto), EsitoFileFoglio::Letto);
    if (scritto) {
      ++scritti;
      EXPECT_EQ(letto.celle().size(), dopo.celle().size());
      EXPECT_EQ(letto.testo(300, 1), QStringLiteral("dopo articolo numero 300"));
      EXPECT_DOUBLE_EQ(letto.valore(300, 2), 375);
      ASSERT_TRUE(scrivi_xlsx(prima, file));  // the earlier file again, for the next step
      // Its bytes as now written: the workbook and its zip carry the time
      // they were written at.
      byte_prima = test::byte_del_file(file);
    } else {
      ++rifiutati;
      EXPECT_EQ(test::byte_del_file(file), byte_prima);
      // The reason in the words of a failed write (a file past its limit is
      // neither a full disk nor a refusal), never the library's.
      EXPECT_EQ(errore.toStdString(), testo_scrittura_fallita(file, GuastoScrittura::Altro).toStdString());
    }
  }
  EXPECT_GT(rifiutati, 0);
  EXPECT_GE(scritti, 1);
  EXPECT_TRUE(scrivi_xlsx(dopo, file)) << "with room for everything";
}
#endif

}  // namespace
}  // namespace tarvo
