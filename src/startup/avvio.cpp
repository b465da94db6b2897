#include "startup/avvio.h"

#include <QDir>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/postazioni.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/vmx.h"
#include "startup/archivi_forniti.h"
#include "startup/creazione_azienda.h"
#include "startup/file_testo.h"

namespace tarvo {

VersioneSistema interroga_versione_sistema() {
  // No version query on this platform: the program reports no Windows version.
  return {};
}

QString nome_versione_windows(const VersioneSistema& v) {
  if (v.piattaforma == 1) {
    if (v.minore == 0) return QStringLiteral("Windows 95");
    if (v.minore == 10) return QStringLiteral("Windows 98");
    return {};
  }
  if (v.piattaforma == 2) {
    switch (v.maggiore) {
      case 3: return QStringLiteral("Windows NT 3.51");
      case 4: return QStringLiteral("Windows NT 4.0");
      case 5: return QStringLiteral("Windows 2000");
      case 6: return QStringLiteral("Vista");
      default: return {};
    }
  }
  return QStringLiteral("Failed");
}

QString leggi_versione_windows() { return nome_versione_windows(interroga_versione_sistema()); }

QString file_guida_programma(const QString& cartella_programma) {
  return cartella_programma + (versione_windows == "Vista" ? "/tarvo.chm" : "/tarvo.hlp");
}

bool imposta_dir_dati(const QString& cartella_programma) {
  const InstallazioneRr rr = leggi_rr(cartella_programma);
  if (!rr.letto) {
    // Not single user: the data may be on the server, and a start on the
    // program's own folder would make fresh archives there.
    messaggi().beep();
    mostra_messaggio(testo_rr_illeggibile(cartella_programma, rr.errore) +
                         QStringLiteral(" Non è possibile proseguire con il programma: verificare il file e "
                                        "riavviare."),
                     16, QStringLiteral("Errore"));
    return false;
  }
  dir_dati = rr.monoutente ? cartella_programma + "/" : rr.percorso;
  return true;
}

std::optional<bool> cartella_dati_presente() {
  int errore = 0;
  switch (e_cartella(dir_dati, &errore)) {
    case Risposta::Si:
      return true;
    case Risposta::No:
      return false;
    case Risposta::Fallita:
      break;
  }
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Non è stato possibile controllare la cartella dei dati %1 (%2). Non è possibile "
                                  "proseguire con il programma.")
                       .arg(QDir::toNativeSeparators(dir_dati), testo_errore_sistema(errore)),
                   16, QStringLiteral("Errore"));
  return std::nullopt;
}

void crea_cartelle_dati() {
  QStringList non_create;
  for (const char* nome : {"Temp", "Immagini", "ImmaginiModuli", "ImmaginiArticoli", "Spesometro"}) {
    const QString cartella = dir_dati + QLatin1String(nome);
    int errore = 0;
    if (!crea_cartella(cartella, false, &errore))
      non_create << QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(cartella), testo_errore_sistema(errore));
  }
  if (non_create.isEmpty()) return;
  // The start goes on: what needs one of them tells its own failure there.
  messaggi().beep();
  mostra_messaggio((non_create.size() == 1 ? QStringLiteral("Non è stato possibile creare la cartella %1.")
                                           : QStringLiteral("Non è stato possibile creare le cartelle %1."))
                       .arg(non_create.join(QStringLiteral(", "))),
                   48, QStringLiteral("Attenzione"));
}

namespace {

// The private folders of the operations on whole files.
const QStringList CARTELLE_DI_LAVORO{QStringLiteral(".indici-*"), QStringLiteral(".ripristino-*"),
                                     QStringLiteral(".duplicazione-*"), QStringLiteral(".cancellazione-*"),
                                     QStringLiteral(".backup-*")};

const QString NON_PROSEGUIRE = QStringLiteral(
    "Non è possibile proseguire con il programma. Nel caso di utilizzo del programma "
    "in rete verificare il percorso, inserito nei parametri, della directory di Tarvo "
    "sul server e verificare che sia stata effettuata la condivisione e che il disco "
    "rigido del server sia connesso alla rete.");

const QString IN_CORSO_ALTROVE = QStringLiteral(
    "Un'operazione sugli archivi è in corso di completamento su un'altra postazione. "
    "Riprovare quando sarà terminata.");

// Why the start stops on a global archive that did not open with `stato`
// (its report was shown).
void spiega_arresto(vmx::Status stato) {
  if (vmx::operazione_in_corso(cartella_database())) {
    // Another station is replacing the files (a restore): not a path to check.
    mostra_messaggio(IN_CORSO_ALTROVE, 48, QStringLiteral("Attenzione"));
    return;
  }
  // A disk with no room (for bytes, or for the lock files an open makes) is
  // told as a full disk, not as a path to check.
  if (stato == vmx::DISCO_PIENO) {
    mostra_messaggio(QStringLiteral("Lo spazio libero su disco non è sufficiente. Non è possibile proseguire con "
                                    "il programma."),
                     16, QString());
    return;
  }
  // Locks that keep no station apart were told as such by the report: not
  // a path to check.
  if (!testo_blocchi(stato).isEmpty()) return;
  // Any other failed open, a file this station may only read included
  // (its remedy told by the report), ends with the stop.
  mostra_messaggio(NON_PROSEGUIRE, 16, QString());
}

}  // namespace

bool archivi_forniti_pronti() {
  // One not made is told there and made again at the next start.
  if (prepara_archivi_forniti() != EsitoArchiviForniti::Illeggibili) return true;
  spiega_arresto(stato_archivio);
  return false;
}

bool operazioni_concluse() {
  vmx::avviso_operazione_sospesa([](bool fatta) {
    mostra_messaggio(fatta ? QStringLiteral("Non è stato possibile completare lo spostamento degli archivi "
                                            "dell'operazione: sarà completato al prossimo avvio del programma.")
                           : QStringLiteral("Non è stato possibile rimettere gli archivi come erano prima "
                                            "dell'operazione: saranno rimessi al prossimo avvio del programma."),
                     48, QStringLiteral("Attenzione"));
  });
  vmx::avviso_file_conservati([](const QString& cartella) {
    mostra_messaggio(QStringLiteral("Un'operazione sugli archivi rimasta in sospeso non ha lasciato un elenco "
                                    "leggibile delle sue mosse: i file che aveva messo da parte sono conservati "
                                    "nella cartella %1.")
                         .arg(QDir::toNativeSeparators(cartella)),
                     48, QStringLiteral("Attenzione"));
  });
  for (;;) {
    const vmx::OperazioniPendenti esito = vmx::attendi_operazioni_concluse(cartella_database());
    if (esito.concluse()) {
      // What an ending kept aside in place of removing it (a folder that had
      // been moved aside in a file's place) is named now.
      nomina_file_conservati_lasciati();
      return true;
    }
    messaggi().beep();
    if (esito.pendenza == vmx::Pendenza::AltraPostazione) {
      mostra_messaggio(IN_CORSO_ALTROVE, 48, QStringLiteral("Attenzione"));
      return false;
    }
    // No other station: a folder that cannot be written, or a file held by
    // another program, or a folder where the ending needs a file moved. The
    // user may try again once it is free, or moved, or leave.
    DatiPercorso dati;
    const bool cartella_al_posto = esito.pendenza == vmx::Pendenza::FileFermo &&
                                   controlla_percorso(esito.file, dati) == Presenza::Altro && dati.cartella;
    const QString testo =
        cartella_al_posto
            ? QStringLiteral("Al posto del file %1 c'è una cartella, che non è stato possibile spostare per "
                             "completare un'operazione sugli archivi rimasta in sospeso. Spostarla fuori dalla "
                             "cartella dei dati (il suo contenuto resta in essa) e riprovare.")
        : esito.pendenza == vmx::Pendenza::NonScrivibile
            ? QStringLiteral("Non è possibile scrivere nella cartella %1 per completare un'operazione sugli "
                             "archivi rimasta in sospeso. Renderla scrivibile e riprovare.")
        : esito.pendenza == vmx::Pendenza::SolaLettura
            ? QStringLiteral("Nel file %1 è rimasta a metà una registrazione di una postazione che si è fermata, "
                             "e questa postazione, che può solo leggere il file, non la può annullare: "
                             "un'operazione sugli archivi rimasta in sospeso non si può completare. Aprire "
                             "prima il programma su un'altra postazione che possa scrivere nel file, oppure "
                             "ridare a questa postazione i diritti di scrittura sul file, e riprovare.")
            : QStringLiteral("Non è stato possibile spostare il file %1 per completare un'operazione sugli "
                             "archivi rimasta in sospeso. Chiudere i programmi che lo stanno usando e riprovare.");
    if (mostra_messaggio(testo.arg(QDir::toNativeSeparators(esito.file)), STILE_RIPROVA,
                         QStringLiteral("Attenzione")) != RISPOSTA_SI)
      return false;
  }
}

bool postazioni_ammesse() {
  // Asked only here, once a station: afterwards such a station refuses the
  // folder, as while the program works.
  bool non_spenta = false;  // the user did not say that station is off
  vmx::imposta_domanda_postazione([&non_spenta](const QString& postazione) {
    messaggi().beep();
    const bool spenta = mostra_messaggio(
               QStringLiteral("Sulla cartella dei dati risulta al lavoro un'altra postazione (%1), i cui blocchi "
                              "dei file non arrivano a questa: non si può sapere se sia ancora accesa. "
                              "Quella postazione è spenta, o il programma su di essa è chiuso? "
                              "Un PC sospeso o in ibernazione non è spento: al risveglio il programma "
                              "riprende a registrare. Rispondere Sì solo per un PC spento o riavviato, o se si è certi che "
                              "il programma su di esso è chiuso: se quella postazione lavora ancora, lavorando "
                              "insieme si perderebbero registrazioni.")
                   .arg(postazione),
               308, QStringLiteral("Attenzione")) == RISPOSTA_SI;
    non_spenta = !spenta;
    return spenta;
  });
  const vmx::Status esito = vmx::controlla_postazioni(cartella_database());
  // The question (and the reference it holds) goes before this returns.
  vmx::imposta_domanda_postazione({});
  if (esito == vmx::OK) return true;
  // One refusal, one message: nothing is opened after it.
  messaggi().beep();
  // Past the wait and not said off: the folder waits for that station, not
  // for time to go by.
  const QString blocchi =
      esito == vmx::POSTAZIONE_INCERTA && non_spenta ? testo_postazione_non_spenta() : testo_blocchi(esito);
  mostra_messaggio(blocchi.isEmpty() ? NON_PROSEGUIRE : blocchi, 16, blocchi.isEmpty() ? QString() : QStringLiteral("Errore"));
  return false;
}

bool apri_archivi_globali() {
  // An operation on whole files cut short by a crash (a restore, a company
  // creation, a year opening, a duplication, a deletion) is ended, done or
  // undone as its registration went, before any archive opens; then the
  // lists this station left in folders of the user's, the private
  // folders of operations killed in the middle and the probes left; files
  // moved aside and never named are named.
  if (!operazioni_concluse() || !postazioni_ammesse()) return false;
  const QString cartella = cartella_database();
  vmx::concludi_operazioni_altrove(cartella, CARTELLE_DI_LAVORO);
  vmx::rimuovi_cartelle_di_lavoro(cartella, CARTELLE_DI_LAVORO);
  vmx::rimuovi_sonde_lasciate(cartella);
  // Files a station killed while it moved them aside left unnamed.
  nomina_file_conservati_lasciati();
  apri_archivio(3, dir_dati + "dataz", han_dataz, 113);
  if (stato_archivio != 0) {
    spiega_arresto(stato_archivio);
    return false;
  }
  apri_archivio(9, dir_dati + "civa", han_civa, 112);
  racconta_chiavi_uguali();
  return parametri_avvio();
}

void racconta_chiavi_uguali(const std::vector<vmx::ChiaviUguali>& anche) {
  // The records in words, file by file in the order they were found: the
  // record manager's, then those of `anche` of a file it did not name (one
  // file, however its path is written).
  std::vector<std::pair<QString, QStringList>> per_file;
  auto stesso_file = [](const QString& a, const QString& b) {
#ifdef _WIN32
    constexpr Qt::CaseSensitivity lettere = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity lettere = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QDir::fromNativeSeparators(a)).compare(QDir::cleanPath(QDir::fromNativeSeparators(b)),
                                                                  lettere) == 0;
  };
  const std::vector<vmx::ChiaviUguali> aperti = vmx::prendi_chiavi_uguali();
  for (const std::vector<vmx::ChiaviUguali>* elenco : {&aperti, &anche})
    for (const vmx::ChiaviUguali& u : *elenco) {
      if (elenco == &anche && std::any_of(aperti.begin(), aperti.end(),
                                          [&](const vmx::ChiaviUguali& a) { return stesso_file(a.file, u.file); }))
        continue;
      auto it = std::find_if(per_file.begin(), per_file.end(), [&](const auto& f) { return f.first == u.file; });
      if (it == per_file.end()) it = per_file.insert(per_file.end(), {u.file, {}});
      it->second << testo_record_uguali(u);
    }
  for (const auto& [file, record] : per_file) {
    messaggi().beep();
    mostra_messaggio(
        QStringLiteral("Il file %1 non è stato convertito al nuovo ordine dei nomi, che non distingue le lettere "
                       "maiuscole dalle minuscole (neppure quelle accentate): con esso diventerebbero uno solo\n"
                       "%2.\nIl file continua a funzionare con l'ordine precedente, nel quale restano distinti. Per "
                       "completare la conversione cambiare il nome (o il codice) di uno dei due, o di tutti tranne "
                       "uno dove sono più di due, in modo che non differiscano solo per maiuscole e minuscole: al "
                       "prossimo avvio del programma il file sarà convertito.")
            .arg(QDir::toNativeSeparators(file), record.join(QStringLiteral(";\n"))),
        48, QStringLiteral("Attenzione"));
  }
}

bool parametri_avvio() {
  for (;;) {
    apri_archivio(22, dir_dati + "param", han_param, 109);
    vmx::Status letti = stato_archivio;
    RecParametri letto;
    if (letti == vmx::OK) {
      letti = leggi(han_param, 0, vmx::GET_UGUALE, QStringLiteral("1"), letto);
      segnala_errore_archivio(OP_LETTURA, 22, 110);
      chiudi_archivio(22, han_param, 111);
    }
    // Found, or not there at all (a new folder: every parameter empty).
    if (letti == vmx::OK || letti == vmx::NON_TROVATO) {
      param_lettura = letto;
      parametri_letti = true;
      parametri_illeggibili = false;
      return true;
    }
    // The failure was told by the open or the read; the live copy stays as
    // it was and nothing is opened on it.
    parametri_letti = false;
    parametri_illeggibili = true;
    if (mostra_messaggio(QStringLiteral("I parametri di gestione non sono stati letti dall'archivio: senza di essi "
                                        "non è possibile aprire un'azienda. Riprovare la lettura?"),
                         STILE_RIPROVA, QStringLiteral("Attenzione")) != RISPOSTA_SI)
      return false;
  }
}

void imposta_globali_avvio() {
  data_oggi = orologio().adesso().date().toString(QStringLiteral("dd/MM/yyyy"));
  if (param_lettura.max_descrizioni_ricerca == 0) param_lettura.max_descrizioni_ricerca = 30;
  param_lettura.limita_descrizioni_ricerca = 0;
  scarto_centratura = 0;
  cambio_euro = 1936.27;
  gestione_euro = 1;
  stampa_carattere = param_lettura.carattere_stampa;
  stampa_dimensione = param_lettura.dimensione_carattere;
  stampa_righe_pagina = param_lettura.righe_pagina;
  stampa_margine_sinistro = param_lettura.margine_sinistro;
  stampa_margine_alto = param_lettura.margine_alto;
  nomi_mesi = QStringList{QString(),  "Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",  "Giugno",
                          "Luglio",   "Agosto",  "Settembre", "Ottobre", "Novembre", "Dicembre"};
  testo_appoggio.clear();
  crea_cartelle_dati();
  nome_utente = QStringLiteral("amministratore");
}

EsitoCarattere controlla_carattere_stampa(const std::optional<QStringList>& caratteri) {
  if (!caratteri) return EsitoCarattere::NessunaStampante;
  const QString courier = QStringLiteral("Courier New");
  bool configurato = false;
  bool courier_presente = false;
  for (const QString& nome : *caratteri) {
    if (nome == stampa_carattere) configurato = true;
    if (nome == courier) courier_presente = true;
  }
  if (configurato) return EsitoCarattere::Presente;
  if (courier_presente) {
    stampa_carattere = courier;
    return EsitoCarattere::Sostituito;
  }
  return EsitoCarattere::DaScegliere;
}

bool avvisa_carattere_stampa(EsitoCarattere esito) {
  if (esito == EsitoCarattere::DaScegliere) {
    mostra_messaggio(QStringLiteral("Prima di effettuare una stampa selezionare il carattere di stampa"), 64,
                     QStringLiteral("ATTENZIONE"));
  } else if (esito == EsitoCarattere::NessunaStampante) {
    mostra_messaggio(QStringLiteral("Stampante non collegata. Il programma richiede che una stampante sia "
                                    "collegata (anche solo virtualmente). Il programma sarà chiuso."),
                     16, QString());
    return false;
  }
  return true;
}

int richiedi_aggiornamento(long long, int, const QString&, const QString&, const QString&) { return 0; }

void controlla_aggiornamento(const QString& cartella_programma) {
  const QString codice = QString::fromLatin1(CODICE_PRODOTTO);
  const QString titolo = QString::fromLatin1(TITOLO_APPLICAZIONE);
  if (richiedi_aggiornamento(0, 0, codice, titolo, cartella_programma) != 1) return;
  if (mostra_messaggio(QStringLiteral("E' disponibile un aggiornamento del programma. Scaricare "
                                      "l'aggiornamento? (Se si sceglie di scaricare l'aggiornamento si deve "
                                      "chiudere il programma)"),
                       36, QString()) == RISPOSTA_SI)
    richiedi_aggiornamento(1, -1, codice, titolo, cartella_programma);
}

}  // namespace tarvo
