#include "startup/scelta.h"

#include <QDir>
#include <QRegularExpression>
#include <map>
#include <optional>
#include <set>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "journal/allineamento_partite.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vmx.h"
#include "startup/avvio.h"
#include "startup/creazione_azienda.h"
#include "startup/file_testo.h"
#include "startup/uscita.h"

namespace tarvo {
namespace {

// Whether the archive is there: OK; SISTEMA when it is not (no file, or no
// such archive in it); any other status is a failure, not an answer.
vmx::Status esiste_archivio(const QString& base) {
  vmx::Handle h = 0;
  const vmx::Status st = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  if (st == vmx::OK) (void)vmx::VmxClose(h);  // only looked at: it is there
  return st;
}

}  // namespace

StatoAnno stato_anno(const QString& base_ct) {
  vmx::Handle h = 0;
  if (const vmx::Status st = vmx::VmxOpen(base_ct, 0, 3, h, chiave_archivi()); st != vmx::OK) {
    if (h != 0) (void)vmx::VmxClose(h);  // only looked at
    return {st == vmx::SISTEMA ? StatoAnno::Genere::SenzaCt : StatoAnno::Genere::NonAperto, st};
  }
  QString chiave, primaria;
  QByteArray record;
  const vmx::Status st = vmx::VmxGet(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), chiave, primaria, record);
  (void)vmx::VmxClose(h);  // only read
  if (st == vmx::OK) return {StatoAnno::Genere::Registrato, st};
  return {st == vmx::NON_TROVATO ? StatoAnno::Genere::SenzaStato : StatoAnno::Genere::NonLetto, st};
}

bool anno_senza_stato(const QString& base_ct) { return stato_anno(base_ct).genere == StatoAnno::Genere::SenzaStato; }

namespace {

// A year whose state record is there: its making committed. The archives
// of a year opening or a company creation cut short, before the next start
// removes them, hold none.
bool anno_registrato(const QString& base_ct) {
  const StatoAnno s = stato_anno(base_ct);
  switch (s.genere) {
    case StatoAnno::Genere::Registrato:
      return esito_archivio(s.stato, OP_LETTURA, 2, 1314);  // a damaged page met on the way logged
    case StatoAnno::Genere::SenzaStato:
    case StatoAnno::Genere::SenzaCt:
      return false;  // no file or no archive there is no such year
    case StatoAnno::Genere::NonAperto:
      (void)esito_archivio(s.stato, OP_APERTURA, 2, 1314);  // told: the year is not listed
      return false;
    case StatoAnno::Genere::NonLetto:
      (void)esito_archivio(s.stato, OP_LETTURA, 2, 1314);  // told: a year whose state does not read is not listed
      return false;
  }
  return false;
}

// The code of the subaccount named `nome`: empty when there is none;
// nullopt, told, when it could not be read.
std::optional<QString> cerca_sottoconto(const QString& nome) {
  RecPianoConti conto;
  QString codice;
  const Ricerca letto = cerca(han_pc, 1, nome, conto, &codice);
  if (!letto.letta(OP_LETTURA, 1, 1305)) return std::nullopt;
  return letto.trovato() ? codice : QString();
}

// The years a company `codice` may have a file for: every year a company
// can be created for, and the years of the files of the data folder whose
// names begin with a year and the company code (later years made by the
// year opening). The range alone still finds the years when the data
// folder, as written in "rr", lacks its final separator and the file names
// do not begin with the year. False, told, when the folder could not be
// listed: no part of the years stands for the whole.
// `listati`, when given, takes each name of the listing, in small letters,
// with the name it has there: where the folder folds letter case a year's
// file is found among them under another letter case.
bool anni_candidati(const QString& codice, std::set<QString>& candidati,
                    std::map<QString, QString>* listati = nullptr) {
  for (int anno = ANNO_MINIMO; anno <= ANNO_MASSIMO; ++anno) candidati.insert(QString::number(anno));
  // A data folder named without its final separator is not a folder: the
  // range alone finds its years.
  QStringList file;
  const Risposta cartella = e_cartella(dir_dati);
  if (cartella == Risposta::Fallita || (cartella == Risposta::Si && !elenca_cartella(dir_dati, file, {}, VociCartella::Tutte))) {
    messaggi().beep();
    mostra_messaggio(testo_elenco_fallito(dir_dati), 48, QStringLiteral("Attenzione"));
    return false;
  }
  // Names compared as the folder compares them: where it folds letter case,
  // "2051ac.db" is the file of the year 2051 of the company "AC".
  const QRegularExpression forma("^([0-9]{4})" + QRegularExpression::escape(codice),
                                 cartella == Risposta::Si && vmx::piega_maiuscole(dir_dati)
                                     ? QRegularExpression::CaseInsensitiveOption
                                     : QRegularExpression::NoPatternOption);
  for (const QString& f : file) {
    const auto m = forma.match(f);
    if (!m.hasMatch()) continue;
    candidati.insert(m.captured(1));
    if (listati) listati->emplace(f.toLower(), f);
  }
  return true;
}

}  // namespace

QStringList elenco_aziende() {
  QStringList nomi;
  RecAzienda r;
  const vmx::Status st = percorri(han_dataz, 1, r, [&] {
    if (!r.ragione_sociale.isEmpty()) nomi << r.ragione_sociale;
  });
  // A list cut short is told at once; the companies read stay to choose.
  (void)esito_archivio(st, OP_LETTURA, 3, 1310);
  return nomi;
}

QString azienda_preselezionata(const QStringList& elenco) {
  bool letto = false;
  const QString nome = leggi_prima_riga(nome_file_www(), &letto);
  return letto && elenco.contains(nome) ? nome : QString();
}

SceltaInUso scelta_in_uso(const QStringList& elenco) {
  if (cod_azienda.isEmpty() || anno_lavoro.isEmpty() || han_dataz == 0) return {};
  RecAzienda r;
  const Ricerca letta = cerca(han_dataz, 0, cod_azienda, r);
  // A company that cannot be read is told and preselects nothing.
  if (!letta.letta(OP_LETTURA, 3, 1310) || !letta.trovato() || !elenco.contains(r.ragione_sociale)) return {};
  return {r.ragione_sociale, anno_lavoro};
}

QStringList anni_azienda(const QString& nome, int16_t posizione, RecAzienda* record) {
  QString codice;
  // Read into a record of its own: the kept buffer takes only a company found.
  RecAzienda letta;
  if (!esito_archivio(leggi_azienda_per_nome(han_dataz, nome, letta, &codice), OP_LETTURA, 3, posizione) ||
      codice.isEmpty())
    return {};
  (record ? *record : dataz_lettura) = letta;
  std::set<QString> candidati;
  if (!anni_candidati(codice, candidati)) return {};
  QStringList anni;
  for (const QString& anno : candidati)
    if (anno_registrato(dir_dati + anno + codice + "ct")) anni << anno;
  return anni;
}

bool anni_sul_disco(const QString& codice, std::vector<AnnoSulDisco>& anni) {
  anni.clear();
  std::set<QString> candidati;
  std::map<QString, QString> listati;
  if (!anni_candidati(codice, candidati, &listati)) return false;
  for (const QString& anno : candidati) {
    vmx::NomeArchivio n;
    if (!vmx::mappa_nome(dir_dati + anno + codice + "ct", n)) continue;
    QString file = n.cartella + n.database;
    // A name whose check fails may be a year there: never taken for none.
    DatiPercorso dati;
    Presenza presenza = controlla_percorso(file, dati);
    // Where the folder folds letter case, the file may stand there under a
    // name in other letters ("2051ac.db"), as the listing found it.
    if (const auto l = listati.find(n.database.toLower());
        presenza == Presenza::Assente && l != listati.end() && vmx::piega_maiuscole(n.cartella)) {
      file = n.cartella + l->second;
      presenza = controlla_percorso(file, dati);
    }
    if (presenza != Presenza::Assente)
      anni.push_back({anno, file, presenza, presenza == Presenza::File ? dati.dimensione : -1});
  }
  return true;
}

int anno_da_selezionare(const QStringList& anni, bool dopo_selezione, int anno_corrente) {
  const int corrente = static_cast<int>(anni.indexOf(QString::number(anno_corrente)));
  if (corrente >= 0) return corrente;
  return dopo_selezione ? static_cast<int>(anni.size()) - 1 : -1;
}

QString testo_anno_sola_lettura(const QString& anno, const QString& file, vmx::Causa causa) {
  const QString f = QDir::toNativeSeparators(file);
  QString perche, rimedio;
  switch (causa) {
    case vmx::Causa::CartellaSolaLettura:
      perche = QStringLiteral("questa postazione non può scrivere nella cartella dei dati");
      rimedio = QStringLiteral("ridare a questa postazione i diritti di scrittura sulla cartella dei dati");
      break;
    case vmx::Causa::DiscoSolaLettura:
      perche = QStringLiteral("il disco che lo contiene si può solo leggere");
      rimedio = QStringLiteral("renderlo scrivibile");
      break;
    default:
      perche = QStringLiteral("i diritti del file non consentono a questa postazione di scriverlo");
      rimedio = QStringLiteral("ridare a questa postazione i diritti di scrittura sul file");
      break;
  }
  return QStringLiteral("L'anno %1 è aperto in sola lettura: da questa postazione il file %2 si può solo leggere, "
                        "perché %3. I dati si possono consultare e stampare, ma non registrare; per registrare da "
                        "qui bisogna %4.")
      .arg(anno, f, perche, rimedio);
}

bool conferma_scelta(const QString& nome, const QString& anno, const AzioniScelta& azioni) {
  if (nome.isEmpty() || anno.isEmpty()) return false;
  // Nothing of the year opens while an operation on whole files is pending.
  if (!operazioni_concluse()) return false;
  QString codice;
  RecAzienda azienda;
  static const QRegularExpression quattro_cifre(QStringLiteral("^[0-9]{4}$"));
  const Ricerca trovata(leggi_azienda_per_nome(han_dataz, nome, azienda, &codice));
  if (!trovata.letta(OP_LETTURA, 3, 1310)) return false;  // told: no year opened on a company not read
  const vmx::Status anno_presente = !trovata.trovato() || !quattro_cifre.match(anno).hasMatch()
                                   ? vmx::SISTEMA
                                   : esiste_archivio(dir_dati + anno + codice + "ct");
  // A year that is there and does not open (a file this station cannot
  // read) is told with its reason, never as archives not there.
  if (anno_presente != vmx::OK && anno_presente != vmx::SISTEMA) {
    (void)esito_archivio(anno_presente, OP_APERTURA, 2, 1304);  // told: no year opened
    return false;
  }
  if (anno_presente != vmx::OK) {
    mostra_messaggio(QStringLiteral("Archivi azienda non aperti"), 48, QStringLiteral("Errore"));
    return false;
  }
  dataz_lettura = azienda;
  const QString base = dir_dati + anno + codice;
  apri_archivio(4, base + "pr", han_pr, 1302);
  cod_azienda = codice;
  anno_lavoro = anno;
  maschera_data = "__/__/" + anno;
  primo_giorno_anno = "01/01/" + anno;
  if (azioni.mostra_azienda) azioni.mostra_azienda();
  apri_archivio(2, base + "ct", han_ct, 1304);
  apri_archivio(1, base + "pc", han_pc, 1305);

  if (!dataz_lettura.password.isEmpty() && azioni.password) azioni.password(dataz_lettura.password);
  if (azioni.suggerimenti) azioni.suggerimenti();

  // A year this station may only read opens for reading: told once, with
  // why and the remedy. The opening's own upkeep (the version stamp, the
  // numbers' alignment) is left for a station that may write it: the user
  // only opened the year, and its refusal would tell of data not recorded.
  vmx::Causa causa = vmx::Causa::Ignota;
  const bool sola_lettura = han_pr != 0 && vmx::solo_lettura(han_pr, &causa);
  if (sola_lettura) {
    vmx::NomeArchivio file;
    const QString db = vmx::mappa_nome(base + "pr", file) ? file.cartella + file.database : QString();
    messaggi().beep();
    mostra_messaggio(testo_anno_sola_lettura(anno, db, causa), 48, QStringLiteral("Attenzione"));
  } else {
    // The version's counter is stored unless it already holds exactly this
    // record: an opening that would change nothing costs no transaction.
    RecProgressivo versione, presente;
    versione.testo = QStringLiteral("7.0.6");
    const Ricerca stampata = cerca(han_pr, 0, QStringLiteral("versione"), presente);
    // A counter that cannot be read is told and not written over.
    if (stampata.letta(OP_LETTURA, 4, 1315) && (stampata.assente() || codifica(presente) != codifica(versione)))
      // Told; the year opens all the same, the version stamped at its next opening.
      (void)esito_archivio(scrivi(han_pr, QStringLiteral("versione"), versione, vmx::PUT_SOSTITUISCI),
                           OP_REGISTRAZIONE, 4, 1315);

    // Invoices and credit notes of the document windows once carried their
    // number in five digits in the journal: brought to six once, and told.
    const EsitoAllineamento allineate = allinea_numeri_documenti();
    if (allineate.riuscito && allineate.righe > 0)
      mostra_messaggio(testo_allineamento(allineate), 64, QStringLiteral("Attenzione"));
  }
  // The year's files (and any other opened since the start) kept in the
  // earlier key order for records it would make one are told now.
  racconta_chiavi_uguali();

  const std::optional<QString> ricavi = cerca_sottoconto(param_lettura.sottoconto_ricavi);
  conto_ricavi = ricavi.value_or(QString());
  if (ricavi && ricavi->isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non risulta registrato il sottoconto al quale imputare i ricavi "
                                    "dall'emissione fatture. Vedi Parametri di gestione. Questo dato è molto "
                                    "importante per l'emissione di documenti."),
                     48, QStringLiteral("Attenzione"));
  }
  conto_ritenuta.clear();
  if (!param_lettura.sottoconto_ritenuta.isEmpty()) {
    const std::optional<QString> ritenuta = cerca_sottoconto(param_lettura.sottoconto_ritenuta);
    conto_ritenuta = ritenuta.value_or(QString());
    if (ritenuta && ritenuta->isEmpty()) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Non risulta registrato il sottoconto al quale imputare la ritenuta "
                                      "d'acconto dall'emissione fatture. Vedi Parametri di gestione. "),
                       48, QStringLiteral("Attenzione"));
    }
  }
  return true;
}

}  // namespace tarvo
