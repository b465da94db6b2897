// The .xlsx writer of the sheet, on libxlsxwriter.
//
// The library writes the parts of a workbook to temporary files and packs
// them into the zip, and does not tell a write to those files that failed:
// on a full disk it can answer success over a zip whose parts were cut. So
// its answer is never taken as proof: the zip it wrote is read back through
// the file layer and checked, every entry whole (read to its end, of its
// declared size, its CRC right), every XML part complete, the sheet holding
// every cell written, before it is put in place of the earlier file.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <cerrno>
#include <map>
#include <xlsxwriter.h>
#include <zip.h>

#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/sheet/foglio_dati.h"
#include "platform/sheet/voce_zip.h"

namespace tarvo {
namespace {

constexpr int MAX_TESTO_CELLA = 32767;
constexpr qint64 MARGINE_PROVA = 64 * 1024;

lxw_color_t rgb(int colore_windows) {
  const unsigned r = colore_windows & 0xFF, g = (colore_windows >> 8) & 0xFF,
                 b = (colore_windows >> 16) & 0xFF;
  return (r << 16) | (g << 8) | b;
}

uint8_t allineamento_cartella(int codice) {
  switch (codice) {
    case 2: return LXW_ALIGN_LEFT;
    case 3: return LXW_ALIGN_CENTER;
    case 4: return LXW_ALIGN_RIGHT;
    case 7: return LXW_ALIGN_CENTER_ACROSS;
    default: return LXW_ALIGN_NONE;
  }
}

// One workbook format per distinct look of the cells.
class Formati {
 public:
  explicit Formati(lxw_workbook* wb) : wb_(wb) {}
  lxw_format* per(const CellaFoglio& c) {
    const QString chiave = QStringLiteral("%1|%2.%3|%4.%5|%6.%7|%8.%9|%10|%11|%12|%13%14%15%18|%16|%17")
                               .arg(c.formato)
                               .arg(c.sinistro.stile).arg(c.sinistro.colore)
                               .arg(c.destro.stile).arg(c.destro.colore)
                               .arg(c.alto.stile).arg(c.alto.colore)
                               .arg(c.basso.stile).arg(c.basso.colore)
                               .arg(c.allineamento).arg(c.font).arg(c.dimensione)
                               .arg(c.grassetto).arg(c.corsivo).arg(c.sottolineato)
                               .arg(c.colore_testo).arg(c.riempimento).arg(c.barrato);
    auto it = formati_.find(chiave);
    if (it != formati_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    if (!c.formato.isEmpty())
      format_set_num_format(f, formato_cartella(c.formato).toUtf8().constData());
    auto bordo = [&](const BordoCella& b, void (*stile)(lxw_format*, uint8_t),
                     void (*colore)(lxw_format*, lxw_color_t)) {
      if (b.stile <= 0) return;
      stile(f, static_cast<uint8_t>(std::min(b.stile, 13)));
      colore(f, rgb(b.colore));
    };
    bordo(c.sinistro, format_set_left, format_set_left_color);
    bordo(c.destro, format_set_right, format_set_right_color);
    bordo(c.alto, format_set_top, format_set_top_color);
    bordo(c.basso, format_set_bottom, format_set_bottom_color);
    if (c.allineamento) format_set_align(f, allineamento_cartella(c.allineamento));
    if (!c.font.isEmpty()) format_set_font_name(f, c.font.toUtf8().constData());
    if (c.dimensione > 0) format_set_font_size(f, c.dimensione);
    if (c.grassetto) format_set_bold(f);
    if (c.corsivo) format_set_italic(f);
    if (c.sottolineato) format_set_underline(f, LXW_UNDERLINE_SINGLE);
    if (c.barrato) format_set_font_strikeout(f);
    if (c.colore_testo) format_set_font_color(f, rgb(c.colore_testo));
    if (c.riempimento >= 0) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, rgb(c.riempimento));
    }
    formati_.emplace(chiave, f);
    return f;
  }

 private:
  lxw_workbook* wb_;
  std::map<QString, lxw_format*> formati_;
};

// A name the workbook accepts for its sheet: at most 31 characters, none of
// []:*?/\ ; "Foglio1" when nothing is left.
QString nome_valido(const QString& nome) {
  QString n;
  for (QChar ch : nome)
    if (!QStringLiteral("[]:*?/\\").contains(ch)) n.append(ch);
  n = n.trimmed().left(31);
  if (n.startsWith(QLatin1Char('\''))) n.remove(0, 1);
  if (n.endsWith(QLatin1Char('\''))) n.chop(1);
  return n.isEmpty() ? QStringLiteral("Foglio1") : n;
}

// A page header or footer: the text centred, "&" doubled as the workbook
// wants it, within the workbook's 255 characters.
QByteArray testata_cartella(const QString& testo) {
  QString t = testo;
  t.replace(QLatin1Char('&'), QStringLiteral("&&"));
  QByteArray out = (QStringLiteral("&C") + t).toUtf8();
  while (out.size() > 255) {
    t.chop(1);
    if (t.endsWith(QLatin1Char('&')) && !t.endsWith(QStringLiteral("&&"))) t.chop(1);
    out = (QStringLiteral("&C") + t).toUtf8();
  }
  return out;
}

// Whether the library failed on a file it could not make, write or read.
bool errore_di_scrittura(lxw_error esito) {
  switch (esito) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return true;
    default:
      return false;
  }
}

// The library's own failures, in Italian: a file it could not make, write
// or read is a failed write of the workbook, told with the system's reason.
QString testo_errore_libreria(lxw_error esito, const QString& percorso, GuastoScrittura guasto) {
  if (errore_di_scrittura(esito)) return testo_scrittura_fallita(percorso, guasto);
  const QString file = QDir::toNativeSeparators(percorso);
  switch (esito) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("La memoria non è sufficiente per preparare la cartella di lavoro %1.").arg(file);
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("Un testo del foglio è più lungo di quanto la cartella di lavoro %1 può contenere.")
          .arg(file);
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return QStringLiteral("Il foglio supera le righe o le colonne che la cartella di lavoro %1 può contenere.")
          .arg(file);
    default:
      return QStringLiteral("La cartella di lavoro %1 non può essere preparata (errore %2 della libreria).")
          .arg(file)
          .arg(int(esito));
  }
}

// Whether the XML part `xml` is complete: parsed to its end with no error.
// Counts its cells (elements "c") in `celle` and, of the shared strings,
// the entries ("si") in `stringhe` and the count the part states in
// `dichiarate`.
bool xml_intero(const QByteArray& xml, qint64& celle, qint64& stringhe, qint64& dichiarate) {
  QXmlStreamReader x(xml);
  while (!x.atEnd()) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == QLatin1String("c")) {
      ++celle;
    } else if (x.name() == QLatin1String("si")) {
      ++stringhe;
    } else if (x.name() == QLatin1String("sst")) {
      bool ok = false;
      dichiarate = x.attributes().value(QLatin1String("uniqueCount")).toLongLong(&ok);
      if (!ok) return false;
    }
  }
  return !x.hasError();
}

// Whether `dati` is the whole workbook of `celle` cells that this writer
// made: a zip (its local headers consistent with its directory) whose every
// entry reads to its end at its declared size (libzip checks each entry's
// CRC at its end), every XML part complete, the parts of a workbook there,
// the shared strings as many as they state, and the sheet holding one cell
// for each cell written. A part the library could not write whole fails one
// of them, whatever the library answered. `parte_massima` gets the most
// bytes read of one entry.
bool cartella_intera(const QByteArray& dati, qint64 celle, qint64& parte_massima) {
  parte_massima = 0;
  zip_error_t errore;
  zip_error_init(&errore);
  const ZipRiletto zip = apri_zip_riletto(
      zip_source_buffer_create(dati.constData(), static_cast<zip_uint64_t>(dati.size()), 0, &errore));
  zip_error_fini(&errore);
  if (!zip) return false;
  const QString foglio = QStringLiteral("xl/worksheets/sheet1.xml");
  const QString stringhe_condivise = QStringLiteral("xl/sharedStrings.xml");
  QStringList parti;
  qint64 celle_foglio = -1;
  const zip_int64_t voci = zip_get_num_entries(zip.get(), 0);
  if (voci <= 0) return false;
  for (zip_int64_t i = 0; i < voci; ++i) {
    QString nome;
    QByteArray parte;
    qint64 letti = 0;
    const bool intera = leggi_voce_zip(zip.get(), static_cast<zip_uint64_t>(i), nome, letti, &parte);
    parte_massima = std::max(parte_massima, letti);
    if (!intera) return false;
    parti << nome;
    if (!nome.endsWith(QLatin1String(".xml")) && !nome.endsWith(QLatin1String(".rels"))) continue;
    qint64 c = 0, s = 0, dichiarate = -1;
    if (!xml_intero(parte, c, s, dichiarate)) return false;
    if (nome == foglio) celle_foglio = c;
    if (nome == stringhe_condivise && s != dichiarate) return false;
  }
  return parti.contains(QStringLiteral("[Content_Types].xml")) && parti.contains(QStringLiteral("_rels/.rels")) &&
         parti.contains(QStringLiteral("xl/workbook.xml")) && celle_foglio == celle;
}

// Why the library could not write a workbook whole, asked of the disk when
// the system's error it left does not tell (the library clears it on its
// way): a file as large as what the library held on the disk when it failed
// (its zip and one part unpacked, with MARGINE_PROVA for the disk's blocks:
// `byte`) is written beside the target and removed, never concluded. The
// disk's refusal is the reason (a full disk, a folder that refuses); a disk
// that takes it leaves Altro.
GuastoScrittura guasto_chiesto_al_disco(const QString& percorso, qint64 byte) {
  FileIntero prova(percorso);
  if (prova.apri() && prova.scrivi(QByteArray(static_cast<qsizetype>(byte), '\0'))) return GuastoScrittura::Altro;
  return prova.guasto() == GuastoScrittura::Nessuno ? GuastoScrittura::Altro : prova.guasto();
}

}  // namespace

bool scrivi_xlsx(const FoglioDati& foglio, const QString& percorso, QString* errore) {
  auto fallito = [&](const QString& motivo) {
    if (errore) *errore = motivo;
    return false;
  };
  const QString cartella = QFileInfo(percorso).absolutePath();
  switch (e_cartella(cartella)) {
    case Risposta::No:
      return fallito(QStringLiteral("La cartella %1 non esiste.").arg(QDir::toNativeSeparators(cartella)));
    case Risposta::Fallita: return fallito(testo_controllo_fallito(cartella));
    case Risposta::Si: break;
  }
  // The workbook is written beside the target, its parts' temporary files
  // in the same folder, and moved over the target only when checked whole:
  // a failed write leaves the previous file as it was.
  const QString provvisorio = percorso + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
  // What the library leaves is removed on a failure; a temporary file that
  // would not go is named, for the user to remove.
  auto non_scritto = [&](QString motivo) {
    int codice = 0;
    if (rimuovi_file(provvisorio, &codice) == EsitoRimozione::Fallito)
      motivo += QStringLiteral(" Il file provvisorio %1 non è stato rimosso (%2).")
                    .arg(QDir::toNativeSeparators(provvisorio), testo_errore_sistema(codice));
    return fallito(motivo);
  };
  const QByteArray nome_file = QFile::encodeName(provvisorio);
  const QByteArray cartella_lavoro = QFile::encodeName(cartella);
  lxw_workbook_options opzioni{};
  opzioni.constant_memory = LXW_FALSE;
  opzioni.tmpdir = const_cast<char*>(cartella_lavoro.constData());
  errno = 0;
  lxw_workbook* wb = workbook_new_opt(nome_file.constData(), &opzioni);
  if (!wb)
    return non_scritto(testo_errore_libreria(LXW_ERROR_CREATING_XLSX_FILE, percorso, guasto_di_errore(errno, true)));
  const QByteArray nome = nome_valido(foglio.nome).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(wb, nome.constData());
  if (!ws) ws = workbook_add_worksheet(wb, nullptr);
  Formati formati(wb);
  lxw_error esito = LXW_NO_ERROR;
  qint64 celle = 0;
  for (const auto& [pos, c] : foglio.celle()) {
    const lxw_row_t r = static_cast<lxw_row_t>(pos.first - 1);
    const lxw_col_t k = static_cast<lxw_col_t>(pos.second - 1);
    lxw_format* f = formati.per(c);
    switch (c.tipo) {
      case CellaFoglio::Tipo::Testo:
        esito = worksheet_write_string(ws, r, k, c.testo.left(MAX_TESTO_CELLA).toUtf8().constData(), f);
        break;
      case CellaFoglio::Tipo::Numero:
        esito = worksheet_write_number(ws, r, k, c.numero, f);
        break;
      case CellaFoglio::Tipo::Formula:
        // The value goes with the formula, so that a program that does not
        // compute on opening still shows it.
        if (c.somma.empty())
          esito = worksheet_write_string(ws, r, k, "#RIF!", f);
        else
          esito = worksheet_write_formula_num(
              ws, r, k, (QLatin1Char('=') + foglio.testo_formula(pos.first, pos.second)).toUtf8().constData(), f,
              foglio.valore(pos.first, pos.second));
        break;
      case CellaFoglio::Tipo::Vuota:
        // Written with its format, so a cell of the workbook all the same.
        esito = worksheet_write_blank(ws, r, k, f);
        break;
    }
    if (esito != LXW_NO_ERROR) break;
    ++celle;
  }
  for (const auto& [colonna, larghezza] : foglio.larghezze()) {
    if (esito != LXW_NO_ERROR) break;
    const lxw_col_t k = static_cast<lxw_col_t>(colonna - 1);
    esito = worksheet_set_column(ws, k, k, larghezza, nullptr);
  }
  for (const auto& [riga, altezza] : foglio.altezze()) {
    if (esito != LXW_NO_ERROR) break;
    esito = worksheet_set_row(ws, static_cast<lxw_row_t>(riga - 1), altezza, nullptr);
  }
  const StampaFoglio& stampa = foglio.stampa;
  if (esito == LXW_NO_ERROR && !stampa.intestazione.isEmpty())
    esito = worksheet_set_header(ws, testata_cartella(stampa.intestazione).constData());
  if (esito == LXW_NO_ERROR && !stampa.pie_pagina.isEmpty())
    esito = worksheet_set_footer(ws, testata_cartella(stampa.pie_pagina).constData());
  if (!stampa.verticale) worksheet_set_landscape(ws);
  worksheet_gridlines(ws, stampa.griglia ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
  // The error the system gave a write of the library, if any: the reason
  // told when what it wrote is not whole.
  errno = 0;
  const lxw_error chiusura = workbook_close(wb);
  GuastoScrittura guasto_libreria = guasto_di_errore(errno, true);
  if (esito == LXW_NO_ERROR) esito = chiusura;
  if (esito != LXW_NO_ERROR) {
    if (errore_di_scrittura(esito) && guasto_libreria == GuastoScrittura::Altro) {
      // What it held on the disk when it failed is at least the zip it had
      // written.
      DatiPercorso dati;
      const qint64 zip = controlla_percorso(provvisorio, dati) == Presenza::File ? dati.dimensione : 0;
      guasto_libreria = guasto_chiesto_al_disco(percorso, zip + MARGINE_PROVA);
    }
    return non_scritto(testo_errore_libreria(esito, percorso, guasto_libreria));
  }
  // Whatever the library answered, what it wrote is read back and checked
  // before it is put in place.
  QByteArray scritto;
  int codice = 0;
  if (leggi_file(provvisorio, scritto, &codice) != EsitoLetturaFile::Letto)
    return non_scritto(QStringLiteral("Non è stato possibile rileggere la cartella di lavoro scritta per %1 (%2).")
                           .arg(QDir::toNativeSeparators(percorso), testo_errore_sistema(codice)));
  qint64 parte_massima = 0;
  if (!cartella_intera(scritto, celle, parte_massima)) {
    if (guasto_libreria == GuastoScrittura::Altro)
      guasto_libreria = guasto_chiesto_al_disco(percorso, scritto.size() + parte_massima + MARGINE_PROVA);
    return non_scritto(testo_scrittura_fallita(percorso, guasto_libreria));
  }
  // Synced and renamed over the earlier file (which a failure keeps). A
  // folder that does not sync after the rename leaves the new workbook in
  // place, its name not durable: told so, not as a file not written.
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  switch (posa_file_intero(provvisorio, percorso, &guasto)) {
    case EsitoPosa::Posato:
      return true;
    case EsitoPosa::NonPosato:
      return fallito(testo_scrittura_fallita(percorso, guasto));
    case EsitoPosa::NonConfermato:
      return fallito(testo_posa_non_confermata(percorso));
  }
  return fallito(testo_scrittura_fallita(percorso, guasto));
}

}  // namespace tarvo
