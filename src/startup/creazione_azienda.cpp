#include "startup/creazione_azienda.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <vector>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/ausiliari.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "core/record/moduli.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "platform/base/file_sistema.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "printing/documenti/moduli_forniti.h"

namespace tarvo {

const std::vector<ArchivioNuovo>& archivi_azienda() {
  static const std::vector<ArchivioNuovo> elenco = {
      {"ct", 2, true, 1, 0, 658, 863, elenco_campi(RecStatoEsercizio{})},
      {"pc", 1, true, 5, 0, 662, 867, elenco_campi(RecPianoConti{})},
      {"iv", 5, true, 8, 0, 663, 868, elenco_campi(RecIvaVendite{})},
      {"ia", 6, true, 8, 0, 664, 869, elenco_campi(RecIvaAcquisti{})},
      {"ic", 7, true, 8, 0, 665, 870, elenco_campi(RecIvaCorrispettivi{})},
      {"tt", 25, true, 8, 0, 666, 871, elenco_campi(RecRigaRegistrazione{})},
      {"mc", 8, true, 8, 0, 667, 872, elenco_campi(RecMovContabili{})},
      {"ax", 10, false, 30, 0, 668, 0, elenco_campi(RecAutoPrimaNota{})},
      {"si", 11, true, 1, 0, 670, 873, elenco_campi(RecSaldiIva{})},
      {"sd", 17, true, 8, 0, 679, 882, elenco_campi(RecScadClientiRd{})},
      {"st", 18, true, 8, 0, 680, 883, elenco_campi(RecScadClientiRb{})},
      {"sf", 19, true, 8, 0, 681, 884, elenco_campi(RecScadFornitori{})},
      {"ff", 33, true, 5, 0, 6003, 6003, elenco_campi(RecRicercaFacilitata{})},
      {"ce", 27, false, 3, 0, 2338, 0, QStringLiteral("$,$,$")},
      {"ba", 34, false, 5, 0, 2339, 0, elenco_campi(RecBeneAmmortizzabile{})},
      {"is", 49, false, 8, 0, 4339, 0, elenco_campi(RecIvaSospesa{})},
      {"cx", 50, false, 50, 0, 4337, 0, QStringLiteral("$,$,A51$,$,$,#,#")},
      {"nx", 51, false, 10, 0, 4338, 0, elenco_campi(RecUltimaContropartita{})},
      {"ra", 35, true, 8, 0, 2340, 2340, QStringLiteral("x8$,x5$,x13$,#,#,#,#,#,$,#,$,$,$,#,#,#,#")},
      {"bp", 36, true, 5, 0, 21340, 21340, QStringLiteral("$,A13#")},
      {"ma", 14, true, 15, 5120, 676, 676, elenco_campi(RecArticolo{})},
      {"mm", 15, true, 8, 5120, 677, 677, elenco_campi(RecMovMagazzino{})},
      {"ssmod", 24, false, 1, 0, 669, 0, elenco_campi(RecSceltaModulo{})},
      {"xx", 12, true, 8, 32768, 674, 674, elenco_campi(RecDocumento{})},
      {"fx", 37, false, 1, 0, 678, 0, elenco_campi(RecOffertaVendita{})},
      {"pr", 4, true, 10, 0, 706, 885, elenco_campi(RecProgressivo{})},
  };
  return elenco;
}

CantiereArchivi::CantiereArchivi(const QStringList& database_nuovi, const QString& database_decisivo)
    : operazione_({}, cartella_database(), QString()) {
  operazione_.file_nuovi(database_nuovi);
  operazione_.decisa_da(database_decisivo);
}

CantiereArchivi::~CantiereArchivi() { (void)concludi(); }  // a site left unfinished: undone, as its list says

bool CantiereArchivi::concludi() {
  if (concluso_) return completato_ && operazione_.fatta();
  concluso_ = true;
  for (vmx::Handle h : aperti_) (void)vmx::VmxClose(h);  // the operation's outcome is decided below
  aperti_.clear();
  if (!completato_)
    for (auto it = creati_.rbegin(); it != creati_.rend(); ++it) (void)vmx::VmxKill(*it);  // undone by the list too
  // Ended by its registration's mark, once its files are closed: kept when
  // completed, else (here or as the member goes) removed. Done when the
  // mark says so, whether or not its list could go now (the station is
  // then told that the next start completes it).
  if (!completato_) return false;
  return operazione_.conferma() || operazione_.fatta();
}

bool CantiereArchivi::inizia(int16_t archivio, int16_t posizione) {
  return esito_archivio(operazione_.prepara(), OP_CREAZIONE, archivio, posizione);
}

QString file_database(const QString& base) {
  vmx::NomeArchivio n;
  return vmx::mappa_nome(base, n) ? n.cartella + n.database : QString();
}

QString cartella_database() { return QFileInfo(file_database(dir_dati + "dataz")).absolutePath(); }

bool CantiereArchivi::crea(const QString& base, const ArchivioNuovo& a, int16_t posizione) {
  const vmx::Status s = vmx::VmxCreate(base, a.lunghezza_chiave, a.dimensione, 0, 0, a.elenco_campi);
  if (s == vmx::OK) creati_.push_back(base);
  return esito_archivio(s, OP_CREAZIONE, a.numero, posizione);
}

bool CantiereArchivi::apri(const QString& base, int16_t archivio, int16_t posizione, vmx::Handle& h) {
  const vmx::Status s = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  if (s == vmx::OK) aperti_.push_back(h);
  return esito_archivio(s, OP_APERTURA, archivio, posizione);
}

namespace {

// The sixteen accounts of a new chart.
struct RigaContoIniziale {
  const char* codice;
  const char* descrizione;
  const char* tipo;
  const char* natura;
  const char* mastro;
  const char* conto;  // nullptr: keeps the previous account's value
  const char* gerarchico;
  const char* prefisso;
  int16_t posizione;
};

const RigaContoIniziale CONTI_INIZIALI[] = {
    {"00001", "Crediti", "m", "p", "00001", nullptr, "000010000000000", "x", 683},
    {"00002", "Debiti", "m", "p", "00002", nullptr, "000020000000000", "x", 684},
    {"00003", "Ricavi", "m", "e", "00003", nullptr, "000030000000000", "x", 685},
    {"00004", "Costi", "m", "e", "00004", nullptr, "000040000000000", "x", 686},
    {"00005", "Crediti clienti", "cc", "p", "00001", "00005", "000010000500000", "x", 687},
    {"00006", "Debiti verso fornitori", "cc", "p", "00002", "00006", "000020000600000", "x", 688},
    {"00008", "Imposta Valore Aggiunto", "cc", "p", "00002", "00008", "000020000800000", "x", 690},
    {"00009", "Ricavi diversi", "cc", "e", "00003", "00009", "000030000900000", "x", 691},
    {"00010", "Costi diversi", "cc", "e", "00004", "00010", "000040001000000", "x", 692},
    {"00011", "Iva acquisti", "s", "p", "00002", "00008", "000020000800011", "s", 693},
    {"00012", "Iva vendite", "s", "p", "00002", "00008", "000020000800012", "s", 694},
    {"00013", "Iva corrispettivi", "s", "p", "00002", "00008", "000020000800013", "s", 695},
    {"00014", "Iva indetraibile", "s", "p", "00002", "00008", "000020000800014", "s", 696},
    {"00015", "Abbuoni su acquisti", "s", "e", "00003", "00009", "000030000900015", "s", 697},
    {"00020", "Abbuoni su vendite", "s", "e", "00004", "00010", "000040001000020", "s", 702},
    {"00025", "Iva ad esigibilità differita", "s", "p", "00002", "00008", "000020000800025", "s", 694},
};

struct ContatoreIniziale {
  QString chiave;
  int32_t valore;
  int16_t posizione;
};

std::vector<ContatoreIniziale> contatori_iniziali() {
  std::vector<ContatoreIniziale> c = {
      {"of", 0, 708},       {"co", 0, 709},        {"bp", 0, 710},       {"bv", 0, 711},
      {"fp", 0, 712},       {"or", 0, 713},        {"bc", 0, 714},       {"rr", 0, 715},
      {"mc", 0, 716},       {"mm", 0, 717},        {"ia", 0, 718},       {"ic", 0, 720},
      {"iv", 0, 719},       {"mp", 0, 3003},       {"conto", 50, 721},   {"dati", 0, 722},
      {"xx", 0, 723},       {"yy", 0, 724},        {"scaclird", 0, 725}, {"scaclitr", 0, 726},
      {"agente", 0, 727},   {"scafornrd", 0, 728}, {"giornale", 0, 729}, {"destinaz", 0, 730},
      {"codpag", 0, 731},   {"magaz", 1, 732},
  };
  for (int i = 1; i <= 9; ++i) c.push_back({"fv" + QString::number(i), 0, int16_t(732 + i)});
  for (int i = 1; i <= 9; ++i)
    c.push_back({"prot" + QString::number(i), 0, int16_t(i <= 7 ? 741 + i : 742 + i)});
  for (int i = 1; i <= 9; ++i) c.push_back({"co" + QString::number(i), 0, int16_t(2430 + i)});
  for (int i = 1; i <= 9; ++i) c.push_back({"regiv" + QString::number(i), 0, int16_t(i == 1 ? 752 : 751 + i - 1)});
  for (int i = 1; i <= 9; ++i) c.push_back({"regia" + QString::number(i), 0, int16_t(759 + i)});
  c.push_back({"ba", 0, 7689});
  c.push_back({"mra", 0, 7690});
  c.push_back({"paggiorn", 0, 909});
  // The deferred-VAT counter, which the deferred-VAT registrations take.
  c.push_back({"is", 0, 4339});
  return c;
}

bool scrivi_conti(vmx::Handle h) {
  for (const ContoIniziale& c : conti_iniziali())
    if (!esito_archivio(scrivi(h, c.codice, c.conto, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 1, c.posizione))
      return false;
  return true;
}

bool scrivi_contatori(vmx::Handle h) {
  for (const ContatoreIniziale& c : contatori_iniziali()) {
    RecProgressivo p;
    p.valore = c.valore;
    if (!esito_archivio(scrivi(h, c.chiave, p, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 4, c.posizione)) return false;
  }
  return true;
}

// Inside the transaction, which holds the write lock of the company list:
// another workstation may have taken the slot or the name since the checks.

// The company in use read again at the end: a read that fails is told and
// the buffer keeps the company it held.
void rileggi_azienda_corrente() {
  (void)rileggi_azienda_in_uso(650);  // told there; the creation's own outcome is the answer
}

}  // namespace

bool slot_ancora_libero(const QString& slot, const QString& nome) {
  RecAzienda r;
  if (!esito_archivio(leggi(han_dataz, 0, vmx::GET_UGUALE, slot, r), OP_LETTURA, 3, 654)) return false;
  if (!r.ragione_sociale.isEmpty()) return !esito_archivio(vmx::DOPPIO, OP_REGISTRAZIONE, 3, 654);
  // A name that cannot be looked up is told as such, not as taken.
  const Ricerca stesso_nome = cerca(han_dataz, 1, nome, r);
  if (!stesso_nome.letta(OP_LETTURA, 3, 654)) return false;
  const bool libero = stesso_nome.assente();
  return libero || !esito_archivio(vmx::DOPPIO, OP_REGISTRAZIONE, 3, 654);
}

namespace {

// The user is told where the files moved aside are kept; then they are
// named for good.
void nomina_file_conservati(vmx::FileConservati& c) {
  if (c.file.isEmpty()) return;
  mostra_messaggio(QStringLiteral("I file %1, lasciati da un'operazione sugli archivi mai conclusa, sono stati "
                                  "spostati e sono conservati nella cartella %2.")
                       .arg(c.file.join(QStringLiteral(", ")), QDir::toNativeSeparators(c.cartella)),
                   48, QStringLiteral("Attenzione"));
  vmx::file_conservati_nominati(c);
}

}  // namespace

bool conserva_file_estranei(const QStringList& file, const std::function<bool(const QString&)>& estraneo,
                            int16_t archivio, int16_t posizione) {
  vmx::FileConservati c = vmx::conserva_file_estranei(cartella_database(), file, estraneo);
  nomina_file_conservati(c);
  return esito_archivio(c.stato, OP_CREAZIONE, archivio, posizione);
}

void nomina_file_conservati_lasciati() {
  for (vmx::FileConservati& c : vmx::file_conservati_da_nominare(cartella_database())) nomina_file_conservati(c);
}

bool libera_slot_da_file_estranei(const QString& slot, int16_t archivio, int16_t posizione) {
  // The company database and those of every year, named as the databases
  // of the slot are named; a journal whose database is gone too. Where the
  // folder folds letter case, a name in other letters is the same file.
  const QString cartella = cartella_database();
  const QRegularExpression del_slot("^([0-9]{4})?" + QRegularExpression::escape(slot) + "\\.db(-journal)?$",
                                    vmx::piega_maiuscole(cartella) ? QRegularExpression::CaseInsensitiveOption
                                                                   : QRegularExpression::NoPatternOption);
  // Each database by the name the program gives it: the files the folder
  // takes for it, in any letter case, go with it.
  // A folder that cannot be listed whole is never taken for one with no
  // such file: a database left there would be lost under the new company's.
  QStringList nomi;
  if (!elenca_cartella(cartella, nomi, {QStringLiteral("*.db"), QStringLiteral("*.db-journal")}, VociCartella::File)) {
    messaggi().beep();
    mostra_messaggio(testo_elenco_fallito(cartella), 48, QStringLiteral("Errore"));
    return false;
  }
  QStringList file;
  for (const QString& f : nomi) {
    const QRegularExpressionMatch m = del_slot.match(f);
    if (!m.hasMatch()) continue;
    const QString db = QDir(cartella).filePath(m.captured(1) + slot + QStringLiteral(".db"));
    if (!file.contains(db)) file << db;
  }
  if (file.isEmpty()) return true;
  // Read again under the lock: no company named there since. A slot that
  // cannot be read again moves nothing and is not taken for free.
  vmx::Status illeggibile = vmx::OK;
  if (!conserva_file_estranei(
          file,
          [&slot, &illeggibile](const QString&) {
            RecAzienda r;
            const Ricerca letto = cerca(han_dataz, 0, slot, r);
            if (letto.fallita()) illeggibile = letto.stato();
            return letto.trovato() && r.ragione_sociale.isEmpty();
          },
          archivio, posizione))
    return false;
  return Ricerca(illeggibile).letta(OP_LETTURA, 3, 654);
}

std::vector<ContoIniziale> conti_iniziali() {
  std::vector<ContoIniziale> out;
  RecPianoConti conto;
  azzera(conto);
  // One buffer for all: an account without a conto of its own keeps the
  // previous one's (the mastri, first, keep it empty).
  for (const RigaContoIniziale& c : CONTI_INIZIALI) {
    const QString descrizione = QString::fromUtf8(c.descrizione);
    conto.ragione_sociale = descrizione;
    conto.tipo_conto = QLatin1String(c.tipo);
    conto.natura = QLatin1String(c.natura);
    conto.codice_mastro = QLatin1String(c.mastro);
    if (c.conto) conto.codice_conto = QLatin1String(c.conto);
    conto.codice_gerarchico = QLatin1String(c.gerarchico);
    conto.chiave_tipo_nome = QLatin1String(c.prefisso) + descrizione;
    conto.chiave_gruppo_nome = "ss" + descrizione;
    out.push_back({QLatin1String(c.codice), conto, c.posizione});
  }
  return out;
}

bool anno_creazione_valido(const QString& anno) {
  static const QRegularExpression quattro_cifre(QStringLiteral("^[0-9]{4}$"));
  if (!quattro_cifre.match(anno).hasMatch()) return false;
  const int n = anno.toInt();
  return n >= ANNO_MINIMO && n <= ANNO_MASSIMO;
}

EsitoCreazione crea_azienda(const DatiNuovaAzienda& dati, QString* codice) {
  if (!anno_creazione_valido(dati.anno)) {
    messaggi().beep();
    return EsitoCreazione::AnnoErrato;
  }
  if (dati.ragione_sociale.isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La ragione sociale non è stata inserita"), 48, QStringLiteral("Errore"));
    return EsitoCreazione::NomeMancante;
  }
  // A creation cut short by a station gone is ended first, so its files do
  // not stand in the way of the free code.
  (void)vmx::annulla_sostituzioni_interrotte(cartella_database());  // one that stays stops the creation's own moves
  const int aziende = conta_aziende_con_nome(han_dataz);
  if (aziende < 0 && !esito_archivio(stato_archivio, OP_LETTURA, 3, 652)) return (rileggi_azienda_corrente(), EsitoCreazione::Fallita);
  if (aziende >= MAX_AZIENDE) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non si possono aprire più di 100 aziende"), 48, QString());
    rileggi_azienda_corrente();
    return EsitoCreazione::TroppeAziende;
  }
  RecAzienda trovata;
  if (const vmx::Status st = leggi(han_dataz, 1, vmx::GET_UGUALE, dati.ragione_sociale, trovata); st != vmx::NON_TROVATO && st != vmx::OK && !esito_archivio(st, OP_LETTURA, 3, 651)) return (rileggi_azienda_corrente(), EsitoCreazione::Fallita);  // cannot tell: refused
  else if (st == vmx::OK) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Archivi già creati"), 48, QStringLiteral("Errore"));
    rileggi_azienda_corrente();
    return EsitoCreazione::NomeEsistente;
  }
  const QString slot = scegli_slot_libero(han_dataz);
  RecAzienda vecchio;
  // No slot, a slot with no record, one that cannot be read: told, the
  // creation is refused.
  const Ricerca slot_letto = slot.isEmpty() ? Ricerca(stato_archivio) : cerca(han_dataz, 0, slot, vecchio);
  if (!slot_letto.trovato()) {
    (void)esito_archivio(slot_letto.stato(), OP_LETTURA, 3, 654);  // told: the answer is the refusal
    rileggi_azienda_corrente();
    return EsitoCreazione::Fallita;
  }

  // Files an operation that never committed left in the slot are kept
  // aside: they do not stand in the way of the new company's.
  if (!libera_slot_da_file_estranei(slot, 2, 658)) {
    rileggi_azienda_corrente();
    return EsitoCreazione::Fallita;
  }

  const QString prefisso_anno = dir_dati + dati.anno + slot;
  const QString prefisso_azienda = dir_dati + slot;
  bool riuscita = false;
  {
    CantiereArchivi cantiere({file_database(prefisso_anno + "ct"), file_database(prefisso_azienda + "fx")},
                             file_database(dir_dati + "dataz"));
    vmx::Handle h_ct = 0, h_si = 0, h_pc = 0, h_pr = 0, h_fx = 0, h_ssmod = 0;
    bool ok = cantiere.inizia(2, 658);
    // Every archive is made, and the handles are opened, before the
    // transaction: the new company's databases cannot be attached inside it.
    for (const ArchivioNuovo& a : archivi_azienda()) {
      if (!ok) break;
      const QString base = (a.con_anno ? prefisso_anno : prefisso_azienda) + QLatin1String(a.suffisso);
      ok = cantiere.crea(base, a, a.posizione);
    }
    ok = ok && cantiere.apri(prefisso_anno + "ct", 2, 659, h_ct) && cantiere.apri(prefisso_anno + "si", 11, 671, h_si) &&
         cantiere.apri(prefisso_anno + "pc", 1, 682, h_pc) && cantiere.apri(prefisso_anno + "pr", 4, 707, h_pr) &&
         cantiere.apri(prefisso_azienda + "fx", 37, 678, h_fx) &&
         cantiere.apri(prefisso_azienda + "ssmod", 24, 669, h_ssmod);
    if (ok) {
      vmx::Registrazione t{han_dataz, h_ct, h_si, h_pc, h_pr, h_fx, h_ssmod};
      RecAzienda nuovo = vecchio;
      imposta_nuova_azienda(nuovo, dati.ragione_sociale, dati.indirizzo, dati.citta, dati.partita_iva);
      RecStatoEsercizio stato;
      RecSaldiIva saldi;
      RecOffertaVendita offerta;
      ok = esito_archivio(t.stato(), OP_REGISTRAZIONE, 3, 654) && slot_ancora_libero(slot, dati.ragione_sociale) &&
           esito_archivio(riscrivi(han_dataz, vecchio, nuovo), OP_REGISTRAZIONE, 3, 654) &&
           esito_archivio(scrivi(h_ct, "1", stato, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 2, 660) &&
           esito_archivio(scrivi(h_si, "1", saldi, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 11, 672) &&
           scrivi_conti(h_pc) && scrivi_contatori(h_pr) &&
           esito_archivio(scrivi(h_fx, "1", offerta, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE, 37, 678) &&
           esito_archivio(scrivi(h_ssmod, "1", documenti::scelta_moduli_forniti(), vmx::PUT_SOSTITUISCI),
                          OP_REGISTRAZIONE, 24, 669) &&
           esito_archivio(cantiere.segna(han_dataz), OP_REGISTRAZIONE, 3, 654) &&
           esito_archivio(t.commit(), OP_REGISTRAZIONE, 3, 654);
    }
    if (ok) cantiere.completato();
    riuscita = cantiere.concludi() && ok;
    // Committed, yet its outcome does not read as done: not reported made.
    if (ok && !riuscita) (void)esito_archivio(vmx::SISTEMA, OP_REGISTRAZIONE, 3, 654);  // told: not made
  }
  rileggi_azienda_corrente();
  if (!riuscita) return EsitoCreazione::Fallita;
  if (codice) *codice = slot;
  return EsitoCreazione::Creata;
}

}  // namespace tarvo
