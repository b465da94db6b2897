/*
 * Makes the archives the program needs at the start, fills each new one with its first records and
 * leaves those already there as they are. prepara_archivi_forniti goes through the built-in table
 * and then through the archives added with registra_archivio_fornito, so registrations must come
 * before it. For each row, crea checks for the archive, creates and opens it, and runs the row's
 * writer inside one transaction; the built-in writers add their records through metti. The globals
 * dir_dati and chiave_archivi() supply folder and key, and must be set beforehand.
 */
#include "startup/archivi_forniti.h"

#include <functional>
#include <vector>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/moduli.h"
#include "core/record/parametri.h"
#include "core/record/scadenze.h"
#include "platform/recman/registrazione.h"
#include "platform/recman/vmx.h"
#include "printing/documenti/moduli_forniti.h"

namespace tarvo {
namespace {

using Scrittore = std::function<bool(vmx::Handle)>;

// Whether the archive is there: its open's status. OK, it is; SISTEMA, it is
// not (nor its database); any other status is no answer.
vmx::Status esiste(const QString& base) {
  // The status goes back raw instead of through esito_archivio, because a missing archive is an
  // expected answer here and not a failure to report.
  vmx::Handle h = 0;
  const vmx::Status st = vmx::VmxOpen(base, 0, 3, h, chiave_archivi());
  if (st == vmx::OK) (void)vmx::VmxClose(h);  // only looked at: it is there
  return st;
}

// Creates one archive and writes its records in one transaction; removes it
// again when anything fails. An archive that does not open for any reason
// but "not there" is reported and never made again: Illeggibile.
EsitoArchiviForniti crea(const QString& suffisso, int16_t archivio, int lunghezza_chiave, const QString& campi,
                         const Scrittore& scrivi_record) {
  const QString base = dir_dati + suffisso;
  const vmx::Status presente = esiste(base);
  // An archive that opens is accepted without looking at its records or fields. Repeated runs
  // therefore keep the user's changes, and a row added to the tables below does not reach archives
  // that already exist.
  if (presente == vmx::OK) return EsitoArchiviForniti::Fatti;
  if (presente != vmx::SISTEMA) {
    (void)esito_archivio(presente, OP_APERTURA, archivio, 0);  // told; stato_archivio keeps it
    return EsitoArchiviForniti::Illeggibili;
  }
  if (!esito_archivio(vmx::VmxCreate(base, lunghezza_chiave, 0, 0, 0, campi), OP_CREAZIONE, archivio, 0))
    return EsitoArchiviForniti::NonFatti;
  // Zero means "not open": the close further down is attempted only if VmxOpen has set the handle.
  vmx::Handle h = 0;
  bool ok = esito_archivio(vmx::VmxOpen(base, 0, 3, h, chiave_archivi()), OP_APERTURA, archivio, 0);
  // The inner block ends the life of t before VmxClose, so the transaction object does not outlive
  // the handle it works on. The && chain stops at the first failure, so commit is reached only
  // when every record was written.
  if (ok) {
    vmx::Registrazione t{h};
    ok = esito_archivio(t.stato(), OP_REGISTRAZIONE, archivio, 0) && scrivi_record(h) &&
         esito_archivio(t.commit(), OP_REGISTRAZIONE, archivio, 0);
  }
  // The close stands to the left of && ok so that it runs even after a failed write; swapped, a
  // failure would leave the archive open when VmxKill is called. A failed close also counts as
  // failure, and the archive is removed despite its commit.
  if (h) ok = esito_archivio(vmx::VmxClose(h), OP_CHIUSURA, archivio, 0) && ok;
  // An empty archive left behind would pass for one made: its removal's
  // failure is told too.
  if (!ok) (void)esito_archivio(vmx::VmxKill(base), OP_CANC_ARCHIVI, archivio, 0);
  return ok ? EsitoArchiviForniti::Fatti : EsitoArchiviForniti::NonFatti;
}

// Reports a failed write itself, so the writers need only stop and return false. The archive
// number passed here must agree with the one in the row of prepara_archivi_forniti.
bool metti(vmx::Handle h, const QString& chiave, const Record& r, int16_t archivio) {
  return esito_archivio(scrivi(h, chiave, r, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, archivio, 0);
}

bool scrivi_aziende(vmx::Handle h) {
  // One blank record serves every company key, so each code has a record before any company is
  // entered.
  RecAzienda vuota;
  for (const QString& codice : chiavi_aziende())
    if (!metti(h, codice, vuota, 3)) return false;
  return true;
}

// In the rows below, indetraibile is 100 where the description says "Indetraib." and 0 elsewhere;
// aliquota keeps the rate in both cases.
struct CodiceIvaFornito {
  const char* codice;
  double aliquota;
  int16_t indetraibile;
  const char* descrizione;
};

// Current Italian VAT rates and the usual exemption and non-taxable codes,
// each code and description fitting the table entry's fields (two and
// fifteen characters) and no two codes alike.
const CodiceIvaFornito CODICI_IVA[] = {
    {"22", 22, 0, "Ordinaria 22%"},
    {"10", 10, 0, "Ridotta 10%"},
    {"5", 5, 0, "Ridotta 5%"},
    {"4", 4, 0, "Minima 4%"},
    {"I2", 22, 100, "Indetraib. 22%"},
    {"I1", 10, 100, "Indetraib. 10%"},
    {"E", 0, 0, "Esente art.10"},
    {"N8", 0, 0, "N.imp. art.8"},
    {"NB", 0, 0, "N.imp. art.8bis"},
    {"N9", 0, 0, "N.imp. art.9"},
    {"N4", 0, 0, "N.imp. art.41"},
    {"N7", 0, 0, "N.sogg. art.7"},
    {"EC", 0, 0, "Escluso art.15"},
    {"RC", 0, 0, "Inv. contabile"},
    {"FC", 0, 0, "Fuori campo"},
    {"RM", 0, 0, "Regime margine"},
};

bool scrivi_codici_iva(vmx::Handle h) {
  constexpr int n_forniti = int(sizeof(CODICI_IVA) / sizeof(CODICI_IVA[0]));
  // Exactly 25 records are written: the 16 supplied rows fill slots 0 to 15 and slots 16 to 24 get
  // blank ones. Rows beyond the 25th would be left out silently.
  for (int slot = 0; slot < 25; ++slot) {
    RecCodiceIva r;
    if (slot < n_forniti) {
      r.codice = QString::fromUtf8(CODICI_IVA[slot].codice);
      r.aliquota = CODICI_IVA[slot].aliquota;
      r.indetraibile = CODICI_IVA[slot].indetraibile;
      r.descrizione = QString::fromUtf8(CODICI_IVA[slot].descrizione);
    }
    // The key is the slot number, not the VAT code: "I2" in slot 4 is stored under "04". Slot 0 is
    // the exception to the two-digit form, with the key "0" instead of "00".
    const QString chiave = slot == 0 ? QStringLiteral("0") : QStringLiteral("%1").arg(slot, 2, 10, QChar('0'));
    if (!metti(h, chiave, r, 9)) return false;
  }
  return true;
}

// Rows marked "f.m." have giorno 30 and those marked "d.f." have 0. "Ricevuta bancaria 30/60/90
// gg. f.m." is three instalments, the first after one month.
struct PagamentoFornito {
  const char* descrizione;
  const char* tipo;
  int16_t rate, mesi, giorno;
};

const PagamentoFornito PAGAMENTI[] = {
    {"Rimessa diretta vista fattura", "rd", 0, 0, 0},
    {"Rimessa diretta 30 gg. d.f.", "rd", 1, 1, 0},
    {"Rimessa diretta 30 gg. f.m.", "rd", 1, 1, 30},
    {"Rimessa diretta 60 gg. f.m.", "rd", 1, 2, 30},
    {"Bonifico bancario 30 gg. d.f.", "rd", 1, 1, 0},
    {"Bonifico bancario 60 gg. d.f.", "rd", 1, 2, 0},
    {"Ricevuta bancaria 30 gg. f.m.", "rb", 1, 1, 30},
    {"Ricevuta bancaria 60 gg. f.m.", "rb", 1, 2, 30},
    {"Ricevuta bancaria 90 gg. f.m.", "rb", 1, 3, 30},
    {"Ricevuta bancaria 30/60 gg. f.m.", "rb", 2, 1, 30},
    {"Ricevuta bancaria 30/60/90 gg. f.m.", "rb", 3, 1, 30},
    {"Contanti", "", 0, 0, 0},
};

bool scrivi_pagamenti(vmx::Handle h) {
  int n = 0;
  for (const PagamentoFornito& p : PAGAMENTI) {
    RecCodicePagamento r;
    r.descrizione = QString::fromUtf8(p.descrizione);
    r.tipo = QLatin1String(p.tipo);
    r.numero_rate = p.rate;
    r.mesi_prima_rata = p.mesi;
    r.giorno_scadenza = p.giorno;
    // Keys count from "0001" in table order, so "Contanti", the twelfth row, gets "0012".
    // Inserting a row higher up would shift the later codes in newly made archives only.
    if (!metti(h, QStringLiteral("%1").arg(++n, 4, 10, QChar('0')), r, 20)) return false;
  }
  return true;
}

bool scrivi_parametri(vmx::Handle h) {
  // Fields not assigned here keep the defaults of RecParametri. The whole archive is this single
  // record under the key "1".
  RecParametri p;
  p.tipi_pagamento[0] = QStringLiteral("Contanti");
  p.tipi_pagamento[1] = QStringLiteral("Bancomat");
  p.tipi_pagamento[2] = QStringLiteral("Carta di credito");
  p.tipi_pagamento[3] = QStringLiteral("Assegno");
  p.colore_sfondo = 0xC0C0C0;
  p.carattere_stampa = QStringLiteral("Courier New");
  p.decimali_prezzo = 2;
  p.mostra_toolbar = 1;
  p.mostra_barra_stato = 1;
  p.margine_sinistro = 10;
  p.margine_alto = 10;
  p.dimensione_carattere = 9;
  p.righe_pagina = 65;
  p.aliquota_ritenuta = 20;
  p.max_descrizioni_ricerca = 10;
  p.giorni_backup = 1;
  p.riservato_63 = 1;
  p.zoom_anteprima = QStringLiteral("100");
  p.tipo_notes = QStringLiteral("1");
  p.costo_iva_indetraibile = QStringLiteral("0");
  p.finestra_pagamenti_alternativa = QStringLiteral("0");
  return metti(h, QStringLiteral("1"), p, 22);
}

// The character-grid layouts of every kind of document.
bool scrivi_moduli(vmx::Handle h) {
  for (const documenti::ModuloFornito& m : documenti::moduli_forniti())
    if (!metti(h, m.nome, m.modulo, 23)) return false;
  return true;
}

// The graphic layouts: their headers, elements and body columns, each file
// with its own records.
bool scrivi_testate_grafiche(vmx::Handle h) {
  for (const documenti::ModuloGraficoFornito& m : documenti::moduli_grafici_forniti())
    if (!metti(h, m.nome, m.modulo.testata, 37)) return false;
  return true;
}

bool scrivi_elementi_grafici(vmx::Handle h) {
  for (const documenti::ModuloGraficoFornito& m : documenti::moduli_grafici_forniti()) {
    int n = 0;
    // Each element is taken by copy, so that numbering it does not alter the supplied layout. n
    // restarts for every form and goes into both the record and the key: the second element has
    // numero 2 and the key "002" followed by the form's name. Three digits leave room for 999
    // elements per form.
    for (RecModulo2Campo e : m.modulo.elementi) {
      e.numero = int16_t(++n);
      if (!metti(h, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + m.nome, e, 38)) return false;
    }
  }
  return true;
}

bool scrivi_colonne_grafiche(vmx::Handle h) {
  // Columns count from 1, so colonne[0] is not written, and the array must reach index
  // testata.colonne. The first column's key is "01" followed by the form's name.
  for (const documenti::ModuloGraficoFornito& m : documenti::moduli_grafici_forniti())
    for (int c = 1; c <= m.modulo.testata.colonne; ++c)
      if (!metti(h, QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')) + m.nome, m.modulo.colonne[size_t(c)], 39))
        return false;
  return true;
}

struct ArchivioRegistrato {
  QString suffisso;
  int16_t archivio;
  int lunghezza_chiave;
  QString elenco_campi;
  ScrittoreArchivio scrivi_record;
};

// A static inside a function is built on first use, so other units can register archives even
// during static initialization, whatever their order. Nothing locks the list.
std::vector<ArchivioRegistrato>& registrati() {
  static std::vector<ArchivioRegistrato> r;
  return r;
}

}  // namespace

void registra_archivio_fornito(const QString& suffisso, int16_t archivio, int lunghezza_chiave,
                               const QString& elenco_campi, ScrittoreArchivio scrivi_record) {
  // A second registration of a suffix replaces the first and keeps its place. Built-in suffixes
  // are not compared: since they are handled first, a registration of "civa" would normally find
  // the archive present, and its writer would not run.
  for (ArchivioRegistrato& a : registrati())
    if (a.suffisso == suffisso) {
      a = {suffisso, archivio, lunghezza_chiave, elenco_campi, std::move(scrivi_record)};
      return;
    }
  registrati().push_back({suffisso, archivio, lunghezza_chiave, elenco_campi, std::move(scrivi_record)});
}

EsitoArchiviForniti prepara_archivi_forniti() {
  struct Fornito {
    const char* suffisso;
    int16_t archivio;
    int lunghezza_chiave;
    QString campi;
    Scrittore scrivi_record;
  };
  // Each key length must hold the keys its writer builds: 4 for "0001", and 3 or 2 digits plus the
  // form name for "modulo2c" and "modulo2r".
  std::vector<Fornito> forniti{
      {"dataz", 3, 2, elenco_campi(RecAzienda{}), scrivi_aziende},
      {"civa", 9, 2, elenco_campi(RecCodiceIva{}), scrivi_codici_iva},
      {"cpag", 20, 4, elenco_campi(RecCodicePagamento{}), scrivi_pagamenti},
      {"param", 22, 1, elenco_campi(RecParametri{}), scrivi_parametri},
      {"modulo", 23, LUNGHEZZA_NOME_MODULO, elenco_campi(RecModulo{}), scrivi_moduli},
      {"modulo2", 37, LUNGHEZZA_NOME_MODULO, elenco_campi(RecModulo2{}), scrivi_testate_grafiche},
      {"modulo2c", 38, 3 + LUNGHEZZA_NOME_MODULO, elenco_campi(RecModulo2Campo{}), scrivi_elementi_grafici},
      {"modulo2r", 39, 2 + LUNGHEZZA_NOME_MODULO, elenco_campi(RecModulo2Colonna{}), scrivi_colonne_grafiche},
  };
  EsitoArchiviForniti esito = EsitoArchiviForniti::Fatti;
  auto fai = [&esito](const QString& suffisso, int16_t archivio, int lunghezza_chiave, const QString& campi,
                      const Scrittore& scrivi_record) {
    const EsitoArchiviForniti e = crea(suffisso, archivio, lunghezza_chiave, campi, scrivi_record);
    // The latest failure is kept and a later success does not clear it. If "civa" gives NonFatti,
    // the other archives are still tried and the result stays NonFatti; Illeggibili ends the run
    // at once and is returned.
    if (e != EsitoArchiviForniti::Fatti) esito = e;
    return e != EsitoArchiviForniti::Illeggibili;
  };
  // One archive that cannot be looked at is told once: the next ones, in
  // the same folder, would wait and fail the same way.
  for (const Fornito& f : forniti)
    if (!fai(QLatin1String(f.suffisso), f.archivio, f.lunghezza_chiave, f.campi, f.scrivi_record)) return esito;
  for (const ArchivioRegistrato& a : registrati()) {
    // The reference points into the registered list, so a writer must not register archives
    // itself: growing the vector could move the element in use. An empty scrittore counts as
    // success and leaves an archive without records.
    const ScrittoreArchivio& scrittore = a.scrivi_record;
    if (!fai(a.suffisso, a.archivio, a.lunghezza_chiave, a.elenco_campi,
             [&scrittore](vmx::Handle h) { return !scrittore || scrittore(h); }))
      return esito;
  }
  return esito;
}

// True also when every archive was already there. Callers that must tell a failed creation from an
// unreadable archive need prepara_archivi_forniti.
bool crea_archivi_forniti() { return prepara_archivi_forniti() == EsitoArchiviForniti::Fatti; }

}  // namespace tarvo
