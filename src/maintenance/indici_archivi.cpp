#include "maintenance/indici_archivi.h"

#include <QDir>

#include "core/record/percorso.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "platform/recman/sostituzioni.h"
#include "platform/recman/indici.h"
#include "platform/recman/registrazione.h"
#include "startup/creazione_azienda.h"

namespace tarvo {
namespace {

// The three archives written again, with their report positions: creation
// and opening of the copy, opening of the archive (0: through its own open
// procedure), each record added, closing of the copy (0: not reported) and
// of the archive (0: its own close procedure).
struct RicopiaIndici {
  const char* suffisso;
  int16_t numero;
  int dimensione;
  int16_t pos_crea, pos_apri_copia, pos_apri, pos_aggiungi, pos_chiudi_copia, pos_chiudi;
};
const RicopiaIndici RICOPIE_INDICI[] = {
    {"pc", 1, 8192, 867, 951, 3710, 952, 954, 955},
    {"xx", 12, 32768, 674, 2310, 0, 84, 0, 0},
    {"ma", 14, 5120, 867, 951, 3710, 952, 954, 955},
};

int16_t& handle_ricopia(const QString& suffisso) {
  if (suffisso == QLatin1String("pc")) return han_pc;
  if (suffisso == QLatin1String("xx")) return han_xx;
  return han_ma;
}

const ArchivioNuovo* archivio_creazione(const QString& suffisso) {
  for (const ArchivioNuovo& a : archivi_azienda())
    if (suffisso == QLatin1String(a.suffisso)) return &a;
  return nullptr;
}

// The reason of a step `passo` that failed with `st`: no room on the disk
// is told as such, whatever step met it; otherwise the step and the status
// in words, with the file and the cause when the record manager knows them
// (a file this station may only read, its folder's rights, a disk error),
// never a bare number.
QString motivo_scrittura(vmx::Status st, const QString& passo) {
  if (st == vmx::DISCO_PIENO)
    return QStringLiteral("Lo spazio libero su disco non è sufficiente per la ricostruzione degli indici");
  QString motivo = testo_stato_archivio(st, vmx::prendi_dettaglio());
  while (motivo.endsWith(QLatin1Char('.'))) motivo.chop(1);
  return passo.isEmpty() ? motivo : passo + QStringLiteral(": ") + motivo;
}

// The problem of an archive's check as the row tells it: a status of its own
// (a file this station may only read, one busy past the wait, no room) or a
// cause that is not a damage (a right refused), in words naming the file; a
// damage found, in the check's words.
QString problema_da_dire(vmx::Status st, const QString& problema) {
  const vmx::Dettaglio d = vmx::prendi_dettaglio();
  if (st == vmx::OK) return problema;
  if (st == vmx::DISCO || st == vmx::SISTEMA) {
    const bool altra_causa = d.stato == st && d.causa != vmx::Causa::Ignota && d.causa != vmx::Causa::ErroreDisco &&
                             d.causa != vmx::Causa::Danneggiato;
    return altra_causa ? testo_stato_archivio(st, d) : problema;
  }
  return testo_stato_archivio(st, d);
}

// Rounds a balance to four decimals as the currency type does; a value the
// type cannot hold stays as it is.
double saldo_quattro_decimali(double v) {
  const std::optional<Valuta> c = Valuta::converti(v);
  return c ? c->a_double() : v;
}

// Copies every record of `da` into `a` in key order (the chart's balances
// rounded); false with the reason on a failure. One copy serves the three
// archives: for the documents, each add to the copy is the
// `registra_documento_temporaneo` of the rebuild.
bool copia_in_ordine(vmx::Handle da, vmx::Handle a, const RicopiaIndici& r, bool conti, bool riporta,
                     QString& motivo) {
  const QString nome = descrizione_archivio(r.numero);
  vmx::Status st = vmx::VmxBOF(da, 0);
  QString trovata, primaria;
  QByteArray dati;
  bool scritto = true;
  if (st == vmx::OK)
    st = percorri_passi([&] { return vmx::VmxGet(da, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati); },
                        [&] {
                          if (conti) {
                            RecPianoConti c;
                            if (!decodifica(dati, c)) {
                              motivo = QStringLiteral("Il conto %1 dell'archivio %2 non è leggibile").arg(primaria, nome);
                              return scritto = false;
                            }
                            c.saldo_iniziale = saldo_quattro_decimali(c.saldo_iniziale);
                            c.saldo_finale = saldo_quattro_decimali(c.saldo_finale);
                            dati = codifica(c);
                          }
                          const vmx::Status put = vmx::VmxPut(a, primaria, dati, vmx::PUT_AGGIUNGI);
                          if (put == vmx::OK) return true;
                          // Told here when asked; the reason goes to the caller in any case.
                          if (riporta) (void)esito_archivio(put, OP_REGISTRAZIONE, r.numero, r.pos_aggiungi);
                          motivo = motivo_scrittura(
                              put, QStringLiteral("Scrittura dell'archivio %1 non riuscita").arg(nome));
                          return scritto = false;
                        });
  if (!scritto) return false;
  if (st != vmx::OK) {
    stato_archivio = st;
    motivo = motivo_scrittura(st, QStringLiteral("Lettura dell'archivio %1 non riuscita").arg(nome));
    return false;
  }
  return true;
}

// Removes every record of `h`; false with the reason on a failure.
bool svuota(vmx::Handle h, const RicopiaIndici& r, QString& motivo) {
  vmx::Status st = vmx::VmxBOF(h, 0);
  QString trovata, primaria;
  QByteArray dati;
  vmx::Status tolto = vmx::OK;
  if (st == vmx::OK)
    st = percorri_passi([&] { return vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati); },
                        [&] { return (tolto = vmx::VmxDelete(h, primaria)) == vmx::OK; });
  if (st == vmx::OK) st = tolto;
  if (st == vmx::OK) return true;
  motivo = motivo_scrittura(
      st, QStringLiteral("Sostituzione dell'archivio %1 non riuscita").arg(descrizione_archivio(r.numero)));
  return false;
}

}  // namespace

const std::vector<ArchivioIndici>& archivi_ricostruzione() {
  static const std::vector<ArchivioIndici> archivi = {
      {"ct", 2, Ambito::AziendaAnno},  {"pc", 1, Ambito::AziendaAnno},   {"iv", 5, Ambito::AziendaAnno},
      {"ia", 6, Ambito::AziendaAnno},  {"ic", 7, Ambito::AziendaAnno},   {"tt", 25, Ambito::AziendaAnno},
      {"mc", 8, Ambito::AziendaAnno},  {"ax", 10, Ambito::Azienda},      {"si", 11, Ambito::AziendaAnno},
      {"sd", 17, Ambito::AziendaAnno}, {"st", 18, Ambito::AziendaAnno},  {"sf", 19, Ambito::AziendaAnno},
      {"param", 22, Ambito::Comune},   {"gg", 21, Ambito::Comune},       {"cpag", 20, Ambito::Comune},
      {"civa", 9, Ambito::Comune},     {"nx", 51, Ambito::Azienda},      {"ma", 14, Ambito::AziendaAnno},
      {"mm", 15, Ambito::AziendaAnno}, {"xx", 12, Ambito::AziendaAnno},  {"dataz", 3, Ambito::Comune},
  };
  return archivi;
}

RigaIndici riga_indici(const QString& nome, const ControlloArchivio& c, bool vista, bool ct) {
  RigaIndici r;
  const bool prova_stato = !(vista && ct);
  const bool prova_problema = !vista || ct;
  if (!prova_stato || c.stato == 0) {
    r.testo = QStringLiteral("OK archivio ") + nome;
  } else {
    r.testo = QStringLiteral("ERRORE ") + (c.stato >= 0 ? QStringLiteral(" ") : QString()) +
              QString::number(c.stato) + QStringLiteral("  su archivio ") + nome;
    ++r.errori;
  }
  if (prova_problema && !c.problema.isEmpty()) {
    r.testo = QStringLiteral("ERRORE su archivio ") + nome + QLatin1Char(' ') + c.problema;
    ++r.errori;
  }
  return r;
}

ControlloArchivio controlla_archivio(const QString& base, bool ricostruisci) {
  QString problema;
  vmx::Status st = vmx::verifica_archivio(base, &problema);
  if (st != vmx::OK && st != vmx::SISTEMA && ricostruisci) {
    QString motivo;
    // Its outcome is what the check that follows finds.
    (void)vmx::ricostruisci_indici(base, &motivo);
    st = vmx::verifica_archivio(base, &problema);
  }
  stato_archivio = st;
  return {st, st == vmx::OK ? QString() : problema_da_dire(st, problema)};
}

RisultatoIndici ricostruisci_indici_archivi(const std::function<void(const QString&)>& riga) {
  const bool vista = versione_windows == QLatin1String("Vista");
  chiudi_archivio(3, han_dataz, 3701);
  chiudi_archivio(9, han_civa, 3702);
  chiudi_archivio(2, han_ct, 3703);
  chiudi_archivio(1, han_pc, 3704);
  RisultatoIndici out;
  indice1 = 0;
  for (const ArchivioIndici& a : archivi_ricostruzione()) {
    const QString suffisso = QLatin1String(a.suffisso);
    if (vista && suffisso == QLatin1String("tt")) continue;
    const QString base = nome_archivio(suffisso, a.ambito);
    const RigaIndici r =
        riga_indici(base, controlla_archivio(base, !vista), vista, suffisso == QLatin1String("ct"));
    out.righe << r.testo;
    out.errori += r.errori;
    indice1 = int16_t(out.errori);
    if (riga) riga(r.testo);
  }
  // A copy that did not go through (told, the archives as they were) is an
  // error of the run: never followed by the message of a rebuild done.
  if (!ricopia_archivi()) {
    ++out.errori;
    indice1 = int16_t(out.errori);
  }
  if (out.errori == 0) {
    mostra_messaggio(QStringLiteral("La ricostruzione degli indici è stata effettuata"), 64, QStringLiteral("Tarvo"));
  } else {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Ci sono errori negli archivi. Rilanciare di nuovo la ricostruzione degli indici e "
                                    "verificare se il problema si risolve."),
                     64, QStringLiteral("Attenzione"));
  }
  apri_archivio(9, nome_archivio(QStringLiteral("civa"), Ambito::Comune), han_civa, 3707);
  apri_archivio(3, nome_archivio(QStringLiteral("dataz"), Ambito::Comune), han_dataz, 3708);
  apri_archivio(2, nome_archivio(QStringLiteral("ct"), Ambito::AziendaAnno), han_ct, 3709);
  apri_archivio(1, nome_archivio(QStringLiteral("pc"), Ambito::AziendaAnno), han_pc, 3710);
  riga_log = QStringLiteral("Effettuata ricostruzione indici ") + (out.errori > 0 ? QStringLiteral("(errori)") : QString());
  scrivi_log();
  (void)ripristina_conti_radice();  // a failure is told there
  indice1 = int16_t(out.errori);
  return out;
}

bool ricopia_archivi() {
  QString motivo;
  vmx::CartellaLavoro privata(dir_dati + QStringLiteral(".indici-XXXXXX"));
  std::vector<vmx::Handle> copie(std::size(RICOPIE_INDICI), 0);
  bool ok = privata.valida();
  if (!ok)
    motivo = motivo_scrittura(privata.esito(),
                              QStringLiteral("Non è possibile creare la cartella di lavoro nella cartella dei dati"));
  const QString cartella = QDir(privata.percorso()).path() + QLatin1Char('/');
  // The copies and the archives are opened first: no database is attached
  // inside a registration.
  for (size_t i = 0; ok && i < std::size(RICOPIE_INDICI); ++i) {
    const RicopiaIndici& r = RICOPIE_INDICI[i];
    const ArchivioNuovo* a = archivio_creazione(QLatin1String(r.suffisso));
    const QString base = cartella + QStringLiteral("temp") + QLatin1String(r.suffisso);
    ok = a && esito_archivio(vmx::VmxCreate(base, a->lunghezza_chiave, r.dimensione, 0, 0, a->elenco_campi),
                             OP_CREAZIONE, r.numero, r.pos_crea);
    ok = ok && esito_archivio(vmx::VmxOpen(base, 0, 3, copie[i], chiave_archivi()), OP_APERTURA, r.numero,
                              r.pos_apri_copia);
    if (ok && r.pos_apri == 0) {
      apri_documenti();
    } else if (ok) {
      apri_archivio(r.numero, nome_archivio(QLatin1String(r.suffisso), Ambito::AziendaAnno),
                    handle_ricopia(QLatin1String(r.suffisso)), r.pos_apri);
    }
    ok = ok && stato_archivio == vmx::OK;
    if (!ok && motivo.isEmpty())
      motivo = motivo_scrittura(stato_archivio, QStringLiteral("Non è possibile preparare la copia dell'archivio %1")
                                                    .arg(descrizione_archivio(r.numero)));
  }
  if (ok) {
    // All three copied, then all three replaced, in one registration: the
    // archives come out whole from their copies or stay as they were.
    std::vector<vmx::Handle> scritti = {han_pc, han_xx, han_ma};
    scritti.insert(scritti.end(), copie.begin(), copie.end());
    vmx::Registrazione reg(scritti);
    ok = reg.stato() == vmx::OK;
    // Busy past the wait is told as such; any other refusal (a year this
    // station may only read) in its own words.
    if (!ok)
      motivo = reg.stato() == vmx::OCCUPATO ? QStringLiteral("Archivi occupati da un'altra postazione")
                                            : motivo_scrittura(reg.stato(), QString());
    for (size_t i = 0; ok && i < std::size(RICOPIE_INDICI); ++i) {
      const RicopiaIndici& r = RICOPIE_INDICI[i];
      ok = copia_in_ordine(handle_ricopia(QLatin1String(r.suffisso)), copie[i], r, i == 0, true, motivo);
    }
    for (size_t i = 0; ok && i < std::size(RICOPIE_INDICI); ++i) {
      const RicopiaIndici& r = RICOPIE_INDICI[i];
      const vmx::Handle h = handle_ricopia(QLatin1String(r.suffisso));
      ok = svuota(h, r, motivo) && copia_in_ordine(copie[i], h, r, false, false, motivo);
    }
    if (ok) {
      const vmx::Status st = reg.commit();
      ok = st == vmx::OK;
      if (!ok) motivo = motivo_scrittura(st, QStringLiteral("Registrazione degli archivi non riuscita"));
    }
  }
  for (size_t i = 0; i < std::size(RICOPIE_INDICI); ++i) {
    const RicopiaIndici& r = RICOPIE_INDICI[i];
    if (copie[i] != 0) {
      const vmx::Status st = vmx::VmxClose(copie[i]);
      // A working copy: told, the archives' outcome stands.
      if (r.pos_chiudi_copia != 0) (void)esito_archivio(st, OP_CHIUSURA, r.numero, r.pos_chiudi_copia);
    }
    int16_t& h = handle_ricopia(QLatin1String(r.suffisso));
    if (h == 0) continue;
    if (r.pos_chiudi == 0)
      chiudi_documenti();
    else
      chiudi_archivio(r.numero, h, r.pos_chiudi);
  }
  if (!ok)
    mostra_messaggio(motivo + QStringLiteral(". Gli archivi piano conti, documenti e magazzino sono rimasti come erano."),
                     48, QStringLiteral("Errore (ric. indici)"));
  return ok;
}

bool ripristina_conti_radice() {
  const std::vector<ContoIniziale> conti = conti_iniziali();
  vmx::Registrazione reg{han_pc};
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 1, conti.front().posizione)) return false;
  for (const ContoIniziale& c : conti) {
    const vmx::Status st = scrivi(han_pc, c.codice, c.conto, vmx::PUT_AGGIUNGI);
    if (st != vmx::DOPPIO && !esito_archivio(st, OP_REGISTRAZIONE, 1, c.posizione)) return false;
  }
  return esito_archivio(reg.commit(), OP_REGISTRAZIONE, 1, conti.back().posizione);
}

}  // namespace tarvo
