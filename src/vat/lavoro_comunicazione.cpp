#include "vat/lavoro_comunicazione.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "accounts/campo_conto.h"
#include "core/base/globali.h"
#include "core/record/contabilita.h"
#include "core/base/testo.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"
#include "platform/sheet/foglio_dati.h"

namespace tarvo::comunicazione {
namespace {

bool elenco_con_tag(Elenco e) { return e == Elenco::Vendite || e == Elenco::Acquisti || e == Elenco::SenzaPiva; }

// Lines of a block: the tag, the text, the cells up to the spacer's, the
// closing line.
int righe_blocco(Elenco e) { return (elenco_con_tag(e) ? 2 : 1) + colonne_dati(e) + 1; }

const char* prefisso_elenco(Elenco e) {
  switch (e) {
    case Elenco::Vendite: return "SP1";
    case Elenco::Acquisti: return "SP2";
    case Elenco::SenzaPiva: return "SP3";
    case Elenco::NonResidenti: return "SP4";
    case Elenco::NoteResidenti: return "SP5";
    case Elenco::NoteNonResidenti: break;
  }
  return "SP6";
}

QByteArray righe_in_file(const QStringList& righe) {
  QString out;
  for (const QString& r : righe) out += r + QStringLiteral("\r\n");
  return in_cp1252(out);
}

// The lines of a file: each ended by CR LF; a last line without its end
// still counts.
QStringList righe_da_file(const QByteArray& dati) {
  QStringList r = da_cp1252(dati).split(QStringLiteral("\r\n"));
  if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
  return r;
}

// The message of a rename that failed: the file, the name it was to take and
// the system's words.
QString testo_rinomina_fallita(const QString& da, const QString& a, int codice) {
  return QString::fromUtf8("Non è stato possibile rinominare il file %1 in %2 (%3).")
      .arg(QDir::toNativeSeparators(da), QDir::toNativeSeparators(a), testo_errore_sistema(codice));
}

// The seven files of the saved work: the window's state and the six lists.
QStringList file_del_lavoro() {
  QStringList out{file_lavoro(QStringLiteral("SPG"))};
  for (Elenco e : TUTTI_GLI_ELENCHI) out << file_lavoro(e);
  return out;
}

// The names of a file of the set while a save moves it: the new work not
// yet in place, and the earlier work set aside.
QString nuovo_di(const QString& f) { return f + QStringLiteral(".nuovo"); }
QString vecchio_di(const QString& f) { return f + QStringLiteral(".vecchio"); }

// The mark of a save deciding for the new set: written (durable) once every
// new file is whole under its ".nuovo" name and the earlier set is aside,
// removed only once the new set is in place and durable and the earlier
// set gone. With no mark, the earlier work holds: a ".vecchio" is always
// the earlier work, never the leftover of a finished save.
QString segno_salvataggio() { return file_lavoro(QStringLiteral("SPG")) + QStringLiteral(".salvataggio"); }

QString cartella_del_lavoro() { return QFileInfo(segno_salvataggio()).absolutePath(); }

QString testo_cartella_non_sincronizzata() {
  return QString::fromUtf8("Non è stato possibile rendere definitivo il salvataggio nella cartella %1.")
      .arg(QDir::toNativeSeparators(cartella_del_lavoro()));
}

QString testo_rimozione_fallita(const QString& file, int codice) {
  return QString::fromUtf8("Non è stato possibile rimuovere il file %1 (%2).")
      .arg(QDir::toNativeSeparators(file), testo_errore_sistema(codice));
}

// Files of the set standing beside their ".vecchio" with no mark: which of
// the two is the saved work cannot be told.
QString testo_lavoro_indeciso(const QStringList& file) {
  QStringList coppie;
  for (const QString& f : file)
    coppie << QStringLiteral("%1 e %2").arg(QDir::toNativeSeparators(f), QDir::toNativeSeparators(vecchio_di(f)));
  return QString::fromUtf8("Non è possibile stabilire quale sia il lavoro salvato: sono presenti insieme i file %1.")
      .arg(coppie.join(QStringLiteral(", ")));
}

// The end of a save its mark decided, every new file in place and durable:
// the earlier set goes and that is made durable, then the mark goes, so a
// ".vecchio" never outlives the mark that decided against it. False, the
// reason in `errore`, with the mark still there to finish it later.
[[nodiscard]] bool chiudi_salvataggio(QString& errore) {
  int codice = 0;
  for (const QString& f : file_del_lavoro()) {
    if (rimuovi_file(vecchio_di(f), &codice) == EsitoRimozione::Fallito) {
      errore = testo_rimozione_fallita(vecchio_di(f), codice);
      return false;
    }
  }
  if (!sincronizza_cartella_su_disco(cartella_del_lavoro())) {
    errore = testo_cartella_non_sincronizzata();
    return false;
  }
  // A mark left, or its removal not durable, would decide for the ".nuovo"
  // files of a later save not yet whole.
  if (rimuovi_file(segno_salvataggio(), &codice) == EsitoRimozione::Fallito) {
    errore = testo_rimozione_fallita(segno_salvataggio(), codice);
    return false;
  }
  if (!sincronizza_cartella_su_disco(cartella_del_lavoro())) {
    errore = testo_cartella_non_sincronizzata();
    return false;
  }
  return true;
}

// A save cut short after its mark: every new file still under its ".nuovo"
// name goes in place (over the earlier file an undoing put back, or whose
// setting aside was not made durable), the folder is synced and the save
// ended as one that went through.
[[nodiscard]] bool completa_salvataggio(QString& errore) {
  for (const QString& f : file_del_lavoro()) {
    const QString nuovo = nuovo_di(f);
    int codice = 0;
    switch (controlla_percorso(nuovo, &codice)) {
      case Presenza::Assente:
        continue;
      case Presenza::Fallito:
        errore = testo_controllo_fallito(nuovo);
        return false;
      case Presenza::File:
      case Presenza::Altro:
        break;
    }
    if (!rinomina_file(nuovo, f, true, &codice)) {
      errore = testo_rinomina_fallita(nuovo, f, codice);
      return false;
    }
  }
  if (!sincronizza_cartella_su_disco(cartella_del_lavoro())) {
    errore = testo_cartella_non_sincronizzata();
    return false;
  }
  return chiudi_salvataggio(errore);
}

// A save cut short (a crash, a step that failed and its undoing that
// failed too) is finished or undone before anything else touches the set,
// decided by its mark alone. With the mark, it is finished (the new set
// whole). Without, the earlier work holds: a file of it left only under its
// ".vecchio" name, with no file in its place, is put back; a ".vecchio"
// beside its file cannot be decided (the file may be the new work of a
// save undone in part), so nothing is moved and both are named. False,
// with the reason in `errore`, when one cannot be put back or a name cannot
// be checked (then nothing is moved: the older work is never put over a
// newer file that may be there).
[[nodiscard]] bool rimetti_lavoro_precedente(QString& errore) {
  switch (controlla_percorso(segno_salvataggio())) {
    case Presenza::Assente:
      break;
    case Presenza::Fallito:
      errore = testo_controllo_fallito(segno_salvataggio());
      return false;
    case Presenza::File:
    case Presenza::Altro:
      return completa_salvataggio(errore);
  }
  QStringList da_rimettere, indecisi;
  for (const QString& f : file_del_lavoro()) {
    const QString vecchio = vecchio_di(f);
    const Presenza v = controlla_percorso(vecchio);
    if (v == Presenza::Fallito) {
      errore = testo_controllo_fallito(vecchio);
      return false;
    }
    if (v == Presenza::Assente) continue;
    switch (controlla_percorso(f)) {
      case Presenza::Fallito:
        errore = testo_controllo_fallito(f);
        return false;
      case Presenza::Assente:
        da_rimettere << f;
        break;
      case Presenza::File:
      case Presenza::Altro:
        indecisi << f;
        break;
    }
  }
  if (!indecisi.isEmpty()) {
    errore = testo_lavoro_indeciso(indecisi);
    return false;
  }
  for (const QString& f : da_rimettere) {
    // The system's rename alone: a copy in its place could leave a file
    // told put back that lost its bytes.
    int codice = 0;
    if (!rinomina_file(vecchio_di(f), f, false, &codice)) {
      errore = QString::fromUtf8("Il lavoro salvato in precedenza è rimasto nel file %1 e non è stato possibile "
                                 "rimetterlo al suo posto (%2).")
                   .arg(QDir::toNativeSeparators(vecchio_di(f)), testo_errore_sistema(codice));
      return false;
    }
  }
  return true;
}

}  // namespace

bool elimina_riga_selezionata(Righe& righe) {
  for (auto it = righe.begin(); it != righe.end(); ++it)
    if (it->selezionata) {
      righe.erase(it);
      return true;
    }
  return false;
}

int colonna_pagamento(Elenco e) {
  return e == Elenco::Vendite ? 6 : e == Elenco::Acquisti ? 5 : 4;
}

void imposta_pagamento_selezionate(Elenco e, Righe& righe, const QString& pagamento) {
  const int c = colonna_pagamento(e);
  for (RigaElenco& r : righe)
    if (r.selezionata && c < r.colonne.size()) r.colonne[c] = pagamento;
}

QString testo_decimale(double valore) {
  if (valore == 0 || !std::isfinite(valore)) return QStringLiteral("0");
  const int interi = static_cast<int>(std::floor(std::log10(std::fabs(valore)))) + 1;
  const int decimali = std::clamp(15 - interi, 0, 15);
  QString s = QString::number(valore, 'f', decimali);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
  else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

QString testo_euro_per_difetto(double valore) { return testo_decimale(std::floor(valore)); }

QString prima_colonna(const QString& testo) {
  if (testo.isEmpty()) return QStringLiteral(" ");
  return raddoppia_e(testo);
}

QString file_lavoro(const QString& prefisso) {
  return QDir::cleanPath(dir_dati + QLatin1Char('/') + prefisso + anno_lavoro + cod_azienda + QStringLiteral(".dat"));
}

QString file_lavoro(Elenco e) { return file_lavoro(QLatin1String(prefisso_elenco(e))); }

QByteArray blocchi_elenco(Elenco e, const Righe& righe) {
  const int celle = colonne_dati(e);
  QStringList linee;
  for (const RigaElenco& r : righe) {
    if (elenco_con_tag(e)) linee << r.tag;
    for (int c = 0; c < celle; ++c) linee << r.colonne.value(c);
    linee << QString() << QString();  // the spacer's cell, the closing line
  }
  return righe_in_file(linee);
}

bool leggi_blocchi_elenco(Elenco e, const QByteArray& dati, Righe& righe) {
  righe.clear();
  const QStringList linee = righe_da_file(dati);
  const int blocco = righe_blocco(e);
  if (linee.size() % blocco != 0) return false;
  const bool tag = elenco_con_tag(e);
  const int celle = colonne_dati(e);
  for (qsizetype i = 0; i < linee.size(); i += blocco) {
    RigaElenco r;
    qsizetype j = i;
    if (tag) r.tag = linee[j++];
    for (int c = 0; c < celle; ++c) r.colonne << linee[j++];
    righe.push_back(std::move(r));
  }
  return true;
}

QString controlla_lavoro(const QStringList& spg, const ListeComunicazione& liste) {
  static const char* const campi[] = {"Persona giuridica",
                                      "Persona fisica",
                                      "Codice fiscale",
                                      "Partita IVA",
                                      "Denominazione",
                                      "Comune della sede legale",
                                      "Provincia della sede legale",
                                      "Cognome",
                                      "Nome",
                                      "Data di nascita",
                                      "Comune di nascita",
                                      "Prov. di nascita",
                                      "Sesso",
                                      "Codice fiscale dell'intermediario che presenta la dichiarazione",
                                      "Numero di iscrizione all'albo del C.A.F.",
                                      "Data dell'impegno",
                                      "Impegno a trasmettere in via telematica la comunicazione"};
  const QString rifiuto = QStringLiteral("\"%1\": carattere non ammesso");
  for (qsizetype i = 0; i < spg.size(); ++i) {
    if (testo_per_lavoro(spg[i])) continue;
    const QString campo = i < qsizetype(std::size(campi)) ? QString::fromUtf8(campi[i])
                                                          : QStringLiteral("Codice IVA escluso %1").arg(i - 16);
    return QStringLiteral("Dati contribuente, campo ") + rifiuto.arg(campo);
  }
  for (Elenco e : TUTTI_GLI_ELENCHI) {
    const Righe& righe = righe_di(liste, e);
    const std::vector<Colonna>& colonne = colonne_elenco(e);
    for (size_t n = 0; n < righe.size(); ++n) {
      const RigaElenco& r = righe[n];
      QString campo;
      if (!testo_per_lavoro(r.tag)) campo = QStringLiteral("Codice conto");
      for (qsizetype c = 0; campo.isEmpty() && c < r.colonne.size(); ++c)
        if (!testo_per_lavoro(r.colonne[c])) campo = colonne[size_t(c)].titolo;
      if (!campo.isEmpty())
        return QStringLiteral("Elenco \"%1\", riga %2, colonna ").arg(titolo_pagina(e)).arg(n + 1) +
               rifiuto.arg(campo);
    }
  }
  return {};
}

bool salva_lavoro(const QStringList& spg, const ListeComunicazione& liste, QString& errore, bool* da_completare) {
  if (da_completare) *da_completare = false;
  errore = controlla_lavoro(spg, liste);
  if (!errore.isEmpty()) return false;
  // A save cut short is finished or undone first, as its mark decides, and
  // the earlier work left only as ".vecchio" comes back: from here on no
  // ".vecchio" and no mark are there.
  if (!rimetti_lavoro_precedente(errore)) return false;
  struct FileLavoro {
    QString destinazione;
    QByteArray dati;
  };
  std::vector<FileLavoro> files;
  files.push_back({file_lavoro(QStringLiteral("SPG")), righe_in_file(spg)});
  for (Elenco e : TUTTI_GLI_ELENCHI) files.push_back({file_lavoro(e), blocchi_elenco(e, righe_di(liste, e))});
  auto nuovo = [](const FileLavoro& f) { return nuovo_di(f.destinazione); };
  auto vecchio = [](const FileLavoro& f) { return vecchio_di(f.destinazione); };
  // A temporary file left behind with no mark is never loaded, and the next
  // save writes over it: a removal that fails loses nothing.
  auto togli_nuovi = [&] {
    for (const FileLavoro& f : files) (void)rimuovi_file(nuovo(f));  // leftover only: see above
  };
  // Every file whole (and durable) under its temporary name first.
  for (const FileLavoro& f : files) {
    GuastoScrittura guasto = GuastoScrittura::Nessuno;
    if (!scrivi_file_intero(nuovo(f), f.dati, &guasto)) {
      errore = testo_scrittura_fallita(f.destinazione, guasto);
      togli_nuovi();
      return false;
    }
  }
  // Then the earlier set aside and the new one in its place.
  std::vector<const FileLavoro*> spostati, posati;
  auto tra = [](const std::vector<const FileLavoro*>& v, const FileLavoro& f) {
    return std::find(v.begin(), v.end(), &f) != v.end();
  };
  // A step that fails undoes the save file by file: a new file in place
  // goes back under its ".nuovo" name before its earlier one comes back, so
  // that at every moment each new file is whole under one of its names and
  // a mark that stays finishes the save whole. The mark (when it may have
  // been written) goes only once no new file stands in the set, made
  // durable first: from then on the earlier work holds, and a file of it
  // left as ".vecchio" (named in the message) is put back by the next save
  // or load. A new file that cannot be taken away keeps the mark, and the
  // save is then to be finished: `da_completare`, and the message says so,
  // only while the mark is there.
  auto annulla = [&](bool con_segno) {
    QStringList rimasti, nuovi_rimasti;
    for (const FileLavoro& f : files) {
      if (tra(posati, f) && !rinomina_file(f.destinazione, nuovo(f), false)) {
        nuovi_rimasti << f.destinazione;
        continue;
      }
      if (tra(spostati, f) && !rinomina_file(vecchio(f), f.destinazione, false))
        rimasti << QDir::toNativeSeparators(vecchio(f));
    }
    Presenza segno = Presenza::Assente;
    bool definitivo = true;  // the mark cannot come back after a power cut
    if (con_segno) {
      if (nuovi_rimasti.isEmpty() && sincronizza_cartella_su_disco(cartella_del_lavoro()) &&
          rimuovi_file(segno_salvataggio()) != EsitoRimozione::Fallito)
        definitivo = sincronizza_cartella_su_disco(cartella_del_lavoro());
      else
        segno = controlla_percorso(segno_salvataggio());
    }
    switch (segno) {
      case Presenza::Assente:
        // Until the mark's removal is durable the new files stay whole: a
        // mark that comes back then finishes the save, never half of it.
        if (definitivo) togli_nuovi();
        if (!rimasti.isEmpty())
          errore += QString::fromUtf8(" Il lavoro salvato in precedenza è rimasto in: %1.").arg(rimasti.join(", "));
        if (!nuovi_rimasti.isEmpty()) errore += QLatin1Char(' ') + testo_lavoro_indeciso(nuovi_rimasti);
        return;
      case Presenza::Fallito:
        errore += QLatin1Char(' ') + testo_controllo_fallito(segno_salvataggio()) +
                  QString::fromUtf8(" Se il file è presente, il salvataggio sarà completato alla prossima apertura del "
                                    "lavoro salvato; altrimenti i dati salvati in precedenza sono invariati.");
        break;
      case Presenza::File:
      case Presenza::Altro:
        errore += QString::fromUtf8(" Il salvataggio sarà completato alla prossima apertura del lavoro salvato.");
        break;
    }
    if (da_completare) *da_completare = true;
  };
  for (const FileLavoro& f : files) {
    // What cannot be checked is not taken for a file not there: it would be
    // replaced with no earlier copy kept.
    const Presenza p = controlla_percorso(f.destinazione);
    if (p == Presenza::Fallito) {
      errore = testo_controllo_fallito(f.destinazione);
      annulla(false);
      return false;
    }
    // Every rename is the system's alone, never a copy in its place: a
    // rename that fails is told and the earlier set put back.
    if (p != Presenza::Assente) {
      int codice = 0;
      if (!rinomina_file(f.destinazione, vecchio(f), false, &codice)) {
        errore = testo_rinomina_fallita(f.destinazione, vecchio(f), codice);
        annulla(false);
        return false;
      }
      spostati.push_back(&f);
    }
  }
  // The mark decides for the new set: a save cut short from here on is
  // finished by the next save or load, never left half. A write of it that
  // fails may still have left it in place.
  if (GuastoScrittura guasto{}; !scrivi_file_intero(segno_salvataggio(), QByteArray(), &guasto)) {
    errore = testo_scrittura_fallita(segno_salvataggio(), guasto);
    annulla(true);
    return false;
  }
  for (const FileLavoro& f : files) {
    int codice = 0;
    if (!rinomina_file(nuovo(f), f.destinazione, false, &codice)) {
      errore = testo_rinomina_fallita(nuovo(f), f.destinazione, codice);
      annulla(true);
      return false;
    }
    posati.push_back(&f);
  }
  // The new names made durable before the save is told done; a folder that
  // cannot be synced undoes the save.
  if (!sincronizza_cartella_su_disco(cartella_del_lavoro())) {
    errore = testo_cartella_non_sincronizzata();
    annulla(true);
    return false;
  }
  // The save is done: the earlier set goes, then the mark. A step of that
  // which fails leaves the mark, and the next save or load ends it; the new
  // set is in place and decided all the same.
  QString scarto;
  (void)chiudi_salvataggio(scarto);  // what it leaves, the next save or load ends
  return true;
}

Risposta esiste_lavoro_salvato(QString* errore) {
  const QString spg = file_lavoro(QStringLiteral("SPG"));
  for (const QString& f : {spg, spg + QStringLiteral(".vecchio"), segno_salvataggio()}) {
    const Presenza p = controlla_percorso(f);
    if (p == Presenza::File) return Risposta::Si;
    if (p == Presenza::Fallito) {
      if (errore) *errore = testo_controllo_fallito(f);
      return Risposta::Fallita;
    }
  }
  return Risposta::No;
}

bool leggi_lavoro(QStringList& spg, ListeComunicazione& liste, QString& errore) {
  auto danneggiato = [&](const QString& percorso) {
    errore = QString::fromUtf8("Il file %1 è danneggiato: nessun dato è stato caricato.")
                 .arg(QFileInfo(percorso).fileName());
    return false;
  };
  // A file that could not be read is told by name; nothing is loaded, so a
  // list is never shown empty in place of what its file holds.
  auto non_letto = [&](const QString& percorso, int codice) {
    errore = testo_lettura_fallita(percorso, codice) + QStringLiteral(": nessun dato è stato caricato.");
    return false;
  };
  const QString nome_spg = file_lavoro(QStringLiteral("SPG"));
  if (!rimetti_lavoro_precedente(errore)) return false;
  switch (esiste_lavoro_salvato(&errore)) {
    case Risposta::Fallita: return false;
    case Risposta::No: errore = QStringLiteral("Non esistono dati salvati"); return false;
    case Risposta::Si: break;
  }
  QByteArray dati;
  int codice = 0;
  switch (leggi_file(nome_spg, dati, &codice)) {
    case EsitoLetturaFile::Letto: break;
    case EsitoLetturaFile::Assente: return danneggiato(nome_spg);
    case EsitoLetturaFile::Fallito: return non_letto(nome_spg, codice);
  }
  QStringList righe = righe_da_file(dati);
  if (righe.size() != RIGHE_SPG) return danneggiato(nome_spg);
  ListeComunicazione lette;
  for (Elenco e : TUTTI_GLI_ELENCHI) {
    const QString nome = file_lavoro(e);
    // Only a list file that is not there is an empty list.
    switch (leggi_file(nome, dati, &codice)) {
      case EsitoLetturaFile::Assente: continue;
      case EsitoLetturaFile::Fallito: return non_letto(nome, codice);
      case EsitoLetturaFile::Letto: break;
    }
    if (!leggi_blocchi_elenco(e, dati, righe_di(lette, e))) return danneggiato(nome);
  }
  spg = righe;
  liste = std::move(lette);
  return true;
}

void copia_elenco_nel_foglio(Elenco e, const Righe& righe, FoglioDati& foglio) {
  const std::vector<Colonna>& colonne = colonne_elenco(e);
  const bool residenti = elenco_con_tag(e);
  const int n = static_cast<int>(colonne.size()) - (residenti ? 2 : 0);
  for (int c = 1; c <= n; ++c) foglio.testo(1, c, colonne[size_t(c - 1)].titolo);
  int r = 2;
  for (const RigaElenco& riga : righe) {
    foglio.testo(r, 1, dimezza_e(riga.colonne.value(0)));
    for (int c = 2; c <= n; ++c) foglio.testo(r, c, riga.colonne.value(c - 1));
    ++r;
  }
  foglio.adatta_colonne(1, 1, static_cast<int>(righe.size()) + 1, residenti ? 13 : 25, true);
  foglio.cella_attiva(1, 1);
  foglio.seleziona(1, 1, 1, 1);
}

ControlloNominativo controlla_nominativo(const QString& nome, const QString& tipo, bool con_partita_iva) {
  ControlloNominativo out;
  out.nome = nome;
  RecPianoConti c;
  QString codice;
  if (cerca_conto_per_nome(nome, c, &codice) != vmx::OK || c.tipo_conto != tipo) return out;
  out.codice = codice;
  out.partita_iva = c.partita_iva;
  out.codice_fiscale = c.codice_fiscale;
  const bool ha = !c.partita_iva.isEmpty();
  if (con_partita_iva) out.esito = ha ? ControlloNominativo::Valido : ControlloNominativo::SenzaPartitaIva;
  else out.esito = ha ? ControlloNominativo::ConPartitaIva : ControlloNominativo::Valido;
  return out;
}

QString messaggio_nominativo(const ControlloNominativo& c) {
  switch (c.esito) {
    case ControlloNominativo::SenzaPartitaIva:
      return QStringLiteral("Il nominativo inserito non ha la p.iva registrata");
    case ControlloNominativo::ConPartitaIva: return QStringLiteral("Il nominativo inserito ha la p.iva registrata");
    default: return {};
  }
}

RigaElenco riga_manuale(Elenco e, const RigaManuale& r, const ControlloNominativo& v) {
  RigaElenco out;
  const bool nominato = !r.nome.isEmpty();
  out.tag = nominato ? v.codice : QString();
  const QString nome = raddoppia_e(r.nome);
  switch (e) {
    case Elenco::Vendite:
      out.colonne = {nome,      v.partita_iva,        r.data,       r.numero.trimmed(), testo_decimale(r.importo),
                     testo_decimale(r.imposta), r.pagamento, QStringLiteral("1")};
      break;
    case Elenco::Acquisti:
      out.colonne = {nome,        v.partita_iva, r.data,    testo_euro_per_difetto(r.importo),
                     testo_euro_per_difetto(r.imposta), r.pagamento, QString(), QString(), QString()};
      break;
    default:
      out.colonne = {nominato ? nome : QStringLiteral(" "), r.codice_fiscale, r.data, testo_decimale(r.importo),
                     r.pagamento, QString(), QString()};
      break;
  }
  return out;
}

}  // namespace tarvo::comunicazione
