// The .xlsx writer of the sheet, on libxlsxwriter.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <xlsxwriter.h>

#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo {
namespace {

constexpr int MAX_TESTO_CELLA = 32767;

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

}  // namespace

bool scrivi_xlsx(const FoglioDati& foglio, const QString& percorso, QString* errore) {
  auto fallito = [&](const QString& motivo) {
    if (errore) *errore = motivo;
    return false;
  };
  const QString cartella = QFileInfo(percorso).absolutePath();
  switch (e_cartella(cartella)) {
    case Risposta::No: return fallito(QStringLiteral("cartella inesistente"));
    case Risposta::Fallita: return fallito(testo_controllo_fallito(cartella));
    case Risposta::Si: break;
  }
  // The workbook is written beside the target and moved over it only when
  // complete: a failed write leaves the previous file as it was.
  const QString provvisorio = percorso + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
  const QByteArray nome_file = QFile::encodeName(provvisorio);
  const QByteArray cartella_lavoro = QFile::encodeName(cartella);
  lxw_workbook_options opzioni{};
  opzioni.constant_memory = LXW_FALSE;
  opzioni.tmpdir = const_cast<char*>(cartella_lavoro.constData());
  lxw_workbook* wb = workbook_new_opt(nome_file.constData(), &opzioni);
  if (!wb) return fallito(QStringLiteral("impossibile creare la cartella di lavoro"));
  const QByteArray nome = nome_valido(foglio.nome).toUtf8();
  lxw_worksheet* ws = workbook_add_worksheet(wb, nome.constData());
  if (!ws) ws = workbook_add_worksheet(wb, nullptr);
  Formati formati(wb);
  lxw_error esito = LXW_NO_ERROR;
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
        esito = worksheet_write_blank(ws, r, k, f);
        break;
    }
    if (esito != LXW_NO_ERROR) break;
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
  const lxw_error chiusura = workbook_close(wb);
  if (esito == LXW_NO_ERROR) esito = chiusura;
  if (esito != LXW_NO_ERROR) {
    QString motivo = QString::fromUtf8(lxw_strerror(esito));
    // A temporary file that would not go is named, for the user to remove.
    int codice = 0;
    if (rimuovi_file(provvisorio, &codice) == EsitoRimozione::Fallito)
      motivo += QStringLiteral("; il file provvisorio %1 non è stato rimosso (%2)")
                    .arg(QDir::toNativeSeparators(provvisorio), testo_errore_sistema(codice));
    return fallito(motivo);
  }
  // Synced and renamed over the earlier file (which a failure keeps).
  GuastoScrittura guasto = GuastoScrittura::Nessuno;
  if (!posa_file_intero(provvisorio, percorso, &guasto)) return fallito(testo_scrittura_fallita(percorso, guasto));
  return true;
}

}  // namespace tarvo
