/*
 * Opens and closes archives by suffix and supplies the key that goes with every open. A named
 * procedure passes its suffix to apri or chiudi, which take the report position from the table
 * here and the number, scope and handle from the catalogue, then call apri_archivio or
 * chiudi_archivio. The outcome travels through shared globals: the archive's handle and
 * stato_archivio. The file name is built at each open from the current company and year, so both
 * must be set first; a close needs only the handle.
 */
#include "core/archivi/procedure.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/vmx.h"

// The installation's settings are built into the library as a resource;
// a static library must register it by hand.
static void registra_impostazioni_installazione() { Q_INIT_RESOURCE(installazione); }

namespace tarvo {
namespace {

// The installation's own settings, the defaults for "tarvo.ini".
const char* const impostazioni_installazione = ":/installazione/tarvo.ini";

// One member of the open and close family: the archive (by suffix, so the
// type-2 layout files are found too) and its report positions.
struct Procedura {
  const char* suffisso;
  int16_t apertura;
  int16_t chiusura;
};

// Positions do not identify an archive by themselves: 29 and 48 serve "modulo" and the three
// type-2 files alike, and the archive number in the report tells them apart. The opening positions
// of "ba", "fx", "is", "nx" and "dx" equal the POS_APRI_ constants in procedure.h, so a change to
// one belongs in the other too.
const Procedura famiglia[] = {
    {"iv", 25, 44},       {"ia", 23, 42},       {"ic", 24, 43},       {"mc", 27, 46},
    {"ax", 20, 39},       {"si", 34, 52},       {"xx", 37, 55},       {"ma", 26, 45},
    {"mm", 28, 47},       {"sd", 32, 50},       {"st", 35, 53},       {"sf", 33, 51},
    {"cpag", 21, 40},     {"param", 1310, 1313}, {"modulo", 29, 48},  {"ssmod", 30, 49},
    {"tt", 36, 54},       {"ff", 19, 42},       {"ba", 9720, 3008},   {"fx", 1318, 1318},
    {"modulo2", 29, 48},  {"modulo2c", 29, 48}, {"modulo2r", 29, 48}, {"parnot", 1310, 1313},
    {"is", 9720, 3008},   {"nx", 9721, 3008},   {"dx", 9721, 3008},
};

// The match is exact, case included, unlike the catalogue's search by suffix.
const Procedura& procedura(const char* suffisso) {
  for (const Procedura& p : famiglia)
    if (qstrcmp(p.suffisso, suffisso) == 0) return p;
  // A suffix missing from the table is undefined behaviour, not an error status, so a new
  // procedure needs its row in famiglia before it is called.
  Q_UNREACHABLE();
}

// The suffix must also have a catalogue entry, since the pointer is used without a check. When
// company or year is not valid nome_archivio gives an empty name, and the open then ends in
// NOME_ERRATO through the ordinary report.
void apri(const char* suffisso) {
  const Procedura& p = procedura(suffisso);
  const VoceArchivio* v = voce_archivio(QLatin1String(suffisso));
  apri_archivio(v->numero, nome_archivio(QLatin1String(suffisso), v->ambito), *v->handle,
                p.apertura);
}

void chiudi(const char* suffisso) {
  const Procedura& p = procedura(suffisso);
  const VoceArchivio* v = voce_archivio(QLatin1String(suffisso));
  chiudi_archivio(v->numero, *v->handle, p.chiusura);
}

}  // namespace

// The first line that matches decides, even when its value is empty; later ones are not looked at.
// Section and key are compared with case, and a key placed before any section header belongs to
// the empty section name.
QString valore_ini(const QByteArray& dati, const QString& sezione, const QString& chiave) {
  QString corrente;
  for (QString riga : QString::fromUtf8(dati).split(QLatin1Char('\n'))) {
    // Trimming also removes the carriage return that a split on line feeds leaves at the end of a
    // Windows line.
    riga = riga.trimmed();
    if (riga.isEmpty() || riga.startsWith(QLatin1Char(';')) || riga.startsWith(QLatin1Char('#'))) continue;
    if (riga.startsWith(QLatin1Char('[')) && riga.endsWith(QLatin1Char(']'))) {
      // Blanks inside the brackets do not count: "[ archivi ]" gives "archivi".
      corrente = riga.mid(1, riga.size() - 2).trimmed();
      continue;
    }
    const qsizetype uguale = riga.indexOf(QLatin1Char('='));
    if (uguale < 0 || corrente != sezione || riga.left(uguale).trimmed() != chiave) continue;
    QString valore = riga.mid(uguale + 1).trimmed();
    if (valore.startsWith(QLatin1Char('"'))) {
      // For "a;b" in quotes the closing quote is at 4, so three characters from 1 are taken and
      // the semicolon stays in the value; whatever follows the closing quote is dropped. Without a
      // closing quote the rest of the line is the value.
      const qsizetype fine = valore.indexOf(QLatin1Char('"'), 1);
      return fine < 0 ? valore.mid(1) : valore.mid(1, fine - 1);
    }
    // Without quotes the same a;b gives only a, so a key that contains a semicolon has to be
    // quoted.
    const qsizetype commento = valore.indexOf(QLatin1Char(';'));
    return (commento < 0 ? valore : valore.left(commento)).trimmed();
  }
  return {};
}

QString chiave_archivi_da(const QString& file_ini) {
  // Read through the file layer: a file that is there and could not be
  // read is told, never taken for one without the setting.
  QByteArray dati;
  int codice = 0;
  switch (leggi_file(file_ini, dati, &codice)) {
    case EsitoLetturaFile::Letto:
      // An empty setting counts as a missing one and falls through to the installation's key.
      if (const QString chiave = valore_ini(dati, QStringLiteral("archivi"), QStringLiteral("chiave"));
          !chiave.isEmpty())
        return chiave;
      break;
    case EsitoLetturaFile::Assente:
      break;
    // The user is warned but the function does not stop: it goes on to the installation's key, as
    // the message says.
    case EsitoLetturaFile::Fallito:
      messaggi().beep();
      mostra_messaggio(testo_lettura_fallita(file_ini, codice) +
                           QStringLiteral(": gli archivi sono aperti con la chiave dell'installazione."),
                       48, QStringLiteral("Attenzione"));
      break;
  }
  // The installation's own settings are a resource of this library, not a
  // file of the disk.
  registra_impostazioni_installazione();
  return QSettings(QString::fromLatin1(impostazioni_installazione), QSettings::IniFormat)
      .value(QStringLiteral("archivi/chiave"))
      .toString();
}

QString chiave_archivi() {
  // The static is filled at the first call, so a change to the file takes effect at the next start
  // and a warning about an unreadable file comes once. The application object must exist by then,
  // because the program's folder is asked of it.
  static const QString chiave = chiave_archivi_da(
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tarvo.ini")));
  return chiave;
}

void apri_archivio(int16_t archivio, const QString& base, int16_t& handle, int16_t posizione) {
  // Told; stato_archivio holds it for the caller.
  (void)esito_archivio(vmx::VmxOpen(base, 0, 3, handle, chiave_archivi()), OP_APERTURA, archivio, posizione);
}

void chiudi_archivio(int16_t archivio, int16_t& handle, int16_t posizione) {
  // The status goes into the global before the report, which reads it from there. A failed close
  // leaves the handle's value in place.
  stato_archivio = vmx::VmxClose(handle);
  if (stato_archivio == vmx::OK) handle = 0;
  segnala_errore_archivio(OP_CHIUSURA, archivio, posizione);
}

// Each pair must name the same suffix in both calls: it selects the handle variable that the open
// fills and the close releases.
void apri_iva_vendite() { apri("iv"); }
void chiudi_iva_vendite() { chiudi("iv"); }
void apri_iva_acquisti() { apri("ia"); }
void chiudi_iva_acquisti() { chiudi("ia"); }
void apri_iva_corrisp() { apri("ic"); }
void chiudi_iva_corrisp() { chiudi("ic"); }
void apri_mov_contabili() { apri("mc"); }
void chiudi_mov_contabili() { chiudi("mc"); }
void apri_auto_prima_nota() { apri("ax"); }
void chiudi_auto_prima_nota() { chiudi("ax"); }
void apri_saldi_iva() { apri("si"); }
void chiudi_saldi_iva() { chiudi("si"); }
void apri_documenti() { apri("xx"); }
void chiudi_documenti() { chiudi("xx"); }
void apri_magazzino() { apri("ma"); }
void chiudi_magazzino() { chiudi("ma"); }
void apri_movim_magazzino() { apri("mm"); }
void chiudi_movim_magazzino() { chiudi("mm"); }
void apri_scad_clienti_rd() { apri("sd"); }
void chiudi_scad_clienti_rd() { chiudi("sd"); }
void apri_scad_clienti_rb() { apri("st"); }
void chiudi_scad_clienti_rb() { chiudi("st"); }
void apri_scad_fornitori() { apri("sf"); }
void chiudi_scad_fornitori() { chiudi("sf"); }
void apri_codici_pag() { apri("cpag"); }
void chiudi_codici_pag() { chiudi("cpag"); }
void apri_parametri() { apri("param"); }
void chiudi_parametri() { chiudi("param"); }
void apri_modulo() { apri("modulo"); }
void chiudi_modulo() { chiudi("modulo"); }
void apri_scelta_modulo() { apri("ssmod"); }
void chiudi_scelta_modulo() { chiudi("ssmod"); }
void apri_tt() { apri("tt"); }
void chiudi_tt() { chiudi("tt"); }
void apri_facil() { apri("ff"); }
void chiudi_facil() { chiudi("ff"); }
void apri_param_notes() { apri("parnot"); }
void chiudi_param_notes() { chiudi("parnot"); }

// A failure of one file does not stop the next ones, and stato_archivio ends with the outcome of
// "modulo2r" alone; the other two are known only through their reports.
void apri_modulo2() {
  apri("modulo2");
  apri("modulo2c");
  apri("modulo2r");
}

void chiudi_modulo2() {
  chiudi("modulo2");
  chiudi("modulo2c");
  chiudi("modulo2r");
}

void chiudi_beni_amm() { chiudi("ba"); }
void chiudi_offerta_vendita() { chiudi("fx"); }
void chiudi_iva_sospesa() { chiudi("is"); }
void chiudi_nx() { chiudi("nx"); }
void chiudi_dx() { chiudi("dx"); }

}  // namespace tarvo
