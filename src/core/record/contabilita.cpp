/*
 * Describes the bookkeeping records to the record layer and holds the rules for counters and
 * accounts that work on them. Each campi() lists a record's fields in stored order, and formato()
 * runs that list once over an empty sample to build the archive's format, kept for the rest of the
 * run. Reads and writes share the global buffer pairs defined first, and the copy routines carry a
 * read record over to its write buffer. The counter table serves both company creation and the
 * year opening, which takes each new value from valore_anno_nuovo. The account rules only change
 * records in memory; storing the result is left to the caller.
 */
#include "core/record/contabilita.h"

#include "core/base/valuta.h"

namespace tarvo {

// One pair per record type for the whole program: a second read into the same buffer replaces the
// first record together with its read key, and a failed read leaves it cleared. Take what is still
// needed out of a buffer before reading into it again.
RecPianoConti pc_lettura, pc_scrittura;
RecStatoEsercizio ct_lettura, ct_scrittura;
RecProgressivo pr_lettura, pr_scrittura;
RecMovContabili mc_lettura, mc_scrittura;
RecIvaVendite iv_lettura, iv_scrittura;
RecIvaAcquisti ia_lettura, ia_scrittura;
RecIvaCorrispettivi ic_lettura, ic_scrittura;
RecCodiceIva civa_lettura, civa_scrittura;
RecSaldiIva si_lettura, si_scrittura;
RecAutoPrimaNota ax_lettura, ax_scrittura;
RecRigaRegistrazione tt_lettura, tt_scrittura;
RecRicercaFacilitata ff_lettura, ff_scrittura;

// The position in this list is the field number, and for a chiave() also the key number:
// partita_iva is fourth, hence key 4. Inserting, removing or moving a line renumbers what follows,
// shifts the stored bytes and breaks the numeric ranges in copia_pc_lettura_scrittura.
void RecPianoConti::campi(Campi& c) {
  c.chiave("ragione_sociale", ragione_sociale, 30);
  c.testo("indirizzo", indirizzo);
  c.testo("citta", citta);
  c.chiave("partita_iva", partita_iva, 16, 'X');
  c.testo("note", note);
  c.testo("codice_mastro", codice_mastro);
  c.chiave("tipo_conto", tipo_conto, 2);
  c.testo("natura", natura);
  c.reale("saldo_iniziale", saldo_iniziale);
  c.reale("progressivo_dare", progressivo_dare);
  c.reale("progressivo_avere", progressivo_avere);
  c.reale("saldo_finale", saldo_finale);
  c.testo("ragione_sociale2", ragione_sociale2);
  c.testo("riservato_14", riservato_14);
  c.chiave("riservato_15", riservato_15, 10, 'X');
  c.chiave("riservato_16", riservato_16, 5, 'X');
  c.testo("codice_conto", codice_conto);
  c.chiave("codice_gerarchico", codice_gerarchico, 15, 'X');
  c.testo("cap", cap);
  c.chiave("provincia", provincia, 2);
  c.testo("riservato_21", riservato_21);
  c.testo("codice_fiscale", codice_fiscale);
  c.testo("condizione_pagamento", condizione_pagamento);
  c.testo("riservato_24", riservato_24);
  c.testo("riservato_25", riservato_25);
  c.testo("riservato_26", riservato_26);
  c.testo("riservato_27", riservato_27);
  c.testo("riservato_28", riservato_28);
  c.reale("riservato_29", riservato_29);
  c.intero16("riservato_30", riservato_30);
  c.intero16("sconto1", sconto1);
  c.intero16("sconto2", sconto2);
  c.intero16("sconto3", sconto3);
  c.intero16("proponi_sconti", proponi_sconti);
  c.intero16("listino", listino);
  c.intero16("riservato_36", riservato_36);
  c.testo("riservato_37", riservato_37);
  c.reale("riservato_38", riservato_38);
  c.testo("telefono", telefono);
  c.testo("fax", fax);
  c.reale("riservato_41", riservato_41);
  c.intero16("riservato_42", riservato_42);
  c.testo("riservato_43", riservato_43);
  c.reale("riservato_44", riservato_44);
  c.reale("riservato_45", riservato_45);
  c.intero16("riservato_46", riservato_46);
  c.testo("riservato_47", riservato_47);
  c.reale("riservato_48", riservato_48);
  c.intero16("riservato_49", riservato_49);
  c.testo("cellulare", cellulare);
  c.testo("email", email);
  c.intero16("riservato_52", riservato_52);
  c.testo("riservato_53", riservato_53);
  c.testo("riservato_54", riservato_54);
  c.testo("riservato_55", riservato_55);
  c.reale("riservato_56", riservato_56);
  c.reale("riservato_57", riservato_57);
  // The widths follow from ragione_sociale's 30 characters plus the prefix set by
  // ricostruisci_chiavi_nome: 1 + 30 = 31 here and 2 + 30 = 32 for the next key. Widening the name
  // means widening both, as the manager refuses a key text longer than its key.
  c.chiave("chiave_tipo_nome", chiave_tipo_nome, 31);
  c.chiave("chiave_gruppo_nome", chiave_gruppo_nome, 32);
  // Each array is one field of 31 elements, so element 0 is encoded too although the destinations
  // use 1 to 30.
  c.testi("destinazione_nome", destinazione_nome);
  c.testi("destinazione_indirizzo", destinazione_indirizzo);
  c.testi("destinazione_citta", destinazione_citta);
}

const FormatoArchivio& RecPianoConti::formato() const {
  // The static is built on the first call and then shared, so the returned reference stays valid.
  // The 5 is the primary-key length and matches the five digits codice_conto() produces.
  static const FormatoArchivio f = crea_formato("RecPianoConti", 5, 0, RecPianoConti{});
  return f;
}

void RecStatoEsercizio::campi(Campi& c) {
  c.testo("chiusura_economici", chiusura_economici);
  c.testo("chiusura_patrimoniali", chiusura_patrimoniali);
  c.testo("apertura_patrimoniali", apertura_patrimoniali);
  c.testo("trasferimento_partite", trasferimento_partite);
  c.testo("trasferimento_documenti", trasferimento_documenti);
  c.testo("data_apertura", data_apertura);
}

const FormatoArchivio& RecStatoEsercizio::formato() const {
  static const FormatoArchivio f = crea_formato("RecStatoEsercizio", 1, 0, RecStatoEsercizio{});
  return f;
}

// The counter's name is not among the fields: it exists only as the primary key, so a writer must
// pass it to scrivi separately.
void RecProgressivo::campi(Campi& c) {
  c.intero32("valore", valore);
  c.testo("testo", testo);
}

const FormatoArchivio& RecProgressivo::formato() const {
  // Ten characters hold the names in contatori_iniziali, the longest being "scafornrd" with nine.
  static const FormatoArchivio f = crea_formato("RecProgressivo", 10, 0, RecProgressivo{});
  return f;
}

void RecMovContabili::campi(Campi& c) {
  c.chiave("data_registrazione", data_registrazione, 8);
  c.testo("numero_documento", numero_documento);
  c.testo("data_documento", data_documento);
  c.testo("protocollo", protocollo);
  c.testo("codice_conto", codice_conto);
  c.reale("dare", dare);
  c.reale("avere", avere);
  c.chiave("numero_registrazione", numero_registrazione, 8);
  c.testo("descrizione", descrizione);
  c.chiave("chiave_partita", chiave_partita, 19);
  c.chiave("chiave_conto_data", chiave_conto_data, 13);
  c.chiave("chiave_giornale", chiave_giornale, 14);
  c.testo("tipo_movimento", tipo_movimento);
  c.testo("registro_iva", registro_iva);
  c.intero16("iva_sospesa", iva_sospesa);
  // Last on purpose: a line stored before this field existed ends earlier, and decoding leaves the
  // value empty. Placed anywhere else, it would shift the fields of those older lines.
  c.testo("condizione_pagamento", condizione_pagamento);
}

const FormatoArchivio& RecMovContabili::formato() const {
  static const FormatoArchivio f = crea_formato("RecMovContabili", 8, 0, RecMovContabili{});
  return f;
}

void RecIvaVendite::campi(Campi& c) {
  c.testo("mese", mese);
  c.chiave("numero_documento", numero_documento, 5);
  c.testo("data_documento", data_documento);
  c.chiave("codice_cliente", codice_cliente, 5);
  c.reale("imponibile", imponibile);
  c.testo("codice_iva", codice_iva);
  c.testo("aliquota", aliquota);
  c.reale("imposta", imposta);
  c.testo("registro", registro);
  c.chiave("registro_numero", registro_numero, 6);
  c.testo("data_registrazione", data_registrazione);
}

const FormatoArchivio& RecIvaVendite::formato() const {
  static const FormatoArchivio f = crea_formato("RecIvaVendite", 8, 0, RecIvaVendite{});
  return f;
}

void RecIvaAcquisti::campi(Campi& c) {
  c.testo("mese", mese);
  c.chiave("protocollo", protocollo, 5);
  c.testo("numero_documento", numero_documento);
  c.testo("data_documento", data_documento);
  c.chiave("codice_fornitore", codice_fornitore, 5);
  c.reale("imponibile", imponibile);
  c.testo("codice_iva", codice_iva);
  c.testo("aliquota", aliquota);
  c.reale("imposta", imposta);
  c.testo("registro", registro);
  c.chiave("registro_protocollo", registro_protocollo, 6);
  c.testo("data_registrazione", data_registrazione);
  c.testo("anno_fattura_rif", anno_fattura_rif);
}

const FormatoArchivio& RecIvaAcquisti::formato() const {
  static const FormatoArchivio f = crea_formato("RecIvaAcquisti", 8, 0, RecIvaAcquisti{});
  return f;
}

void RecIvaCorrispettivi::campi(Campi& c) {
  c.testo("mese", mese);
  c.chiave("numero_documento", numero_documento, 5);
  c.chiave("data_documento", data_documento, 8);
  c.reale("imponibile", imponibile);
  c.testo("codice_iva", codice_iva);
  c.testo("aliquota", aliquota);
  c.reale("imposta", imposta);
  c.testo("riservato_8", riservato_8);
  c.testo("registro", registro);
  c.chiave("registro_numero", registro_numero, 6);
  c.testo("riservato_11", riservato_11);
  c.reale("riservato_12", riservato_12);
}

const FormatoArchivio& RecIvaCorrispettivi::formato() const {
  static const FormatoArchivio f = crea_formato("RecIvaCorrispettivi", 8, 0, RecIvaCorrispettivi{});
  return f;
}

void RecCodiceIva::campi(Campi& c) {
  // The program never creates this archive; ten characters hold any code typed.
  c.chiave("codice", codice, 10);
  c.reale("aliquota", aliquota);
  c.intero16("indetraibile", indetraibile);
  c.testo("descrizione", descrizione);
}

const FormatoArchivio& RecCodiceIva::formato() const {
  static const FormatoArchivio f = crea_formato("RecCodiceIva", 2, 0, RecCodiceIva{});
  return f;
}

void RecSaldiIva::campi(Campi& c) {
  // Listed one by one as scalars rather than through reali(), which would make a single field of
  // 13 elements and store the unused element 0. The months thus are fields 1 to 12 and the credit
  // field 13.
  for (int m = 1; m <= 12; ++m) c.reale("saldo", saldo[m]);
  c.reale("credito_anno_precedente", credito_anno_precedente);
}

const FormatoArchivio& RecSaldiIva::formato() const {
  static const FormatoArchivio f = crea_formato("RecSaldiIva", 1, 0, RecSaldiIva{});
  return f;
}

void RecAutoPrimaNota::campi(Campi& c) {
  c.testo("descrizione", descrizione);
  // The three arrays are interleaved row by row, so row r takes fields 3r-1, 3r and 3r+1: row 1 is
  // 2, 3, 4 and row 14 is 41, 42, 43. Listing the arrays whole would give a different stored
  // order.
  for (int r = 1; r <= 14; ++r) {
    c.testo("sottoconto", sottoconto[r]);
    c.testo("descrizione_aggiuntiva", descrizione_aggiuntiva[r]);
    c.testo("segno", segno[r]);
  }
}

const FormatoArchivio& RecAutoPrimaNota::formato() const {
  static const FormatoArchivio f = crea_formato("RecAutoPrimaNota", 30, 0, RecAutoPrimaNota{});
  return f;
}

void RecRigaRegistrazione::campi(Campi& c) {
  c.chiave("numero_registrazione", numero_registrazione, 8);
  c.testo("colonna1", colonna1);
  c.testo("colonna2", colonna2);
  c.testo("colonna3", colonna3);
  c.testo("colonna4", colonna4);
}

const FormatoArchivio& RecRigaRegistrazione::formato() const {
  static const FormatoArchivio f = crea_formato("RecRigaRegistrazione", 8, 0, RecRigaRegistrazione{});
  return f;
}

void RecRicercaFacilitata::campi(Campi& c) {
  c.testo("riservato_1", riservato_1);
  c.testo("riservato_2", riservato_2);
  c.reale("utilizzi", utilizzi);
}

const FormatoArchivio& RecRicercaFacilitata::formato() const {
  static const FormatoArchivio f = crea_formato("RecRicercaFacilitata", 5, 0, RecRicercaFacilitata{});
  return f;
}

// --- copy routines -----------------------------------------------------------

void copia_pc_lettura_scrittura() {
  copia_campi(pc_lettura, pc_scrittura, 1, 59);
  // The arrays go separately because the element range applies only to them; starting at 1 leaves
  // element 0 of the write buffer as it was.
  copia_campi(pc_lettura, pc_scrittura, 60, 62, 1, 30);
}

void copia_pr_lettura_scrittura() { pr_scrittura.valore = pr_lettura.valore; }

// --- counters and markers ----------------------------------------------------

const std::vector<DefContatore>& contatori_iniziali() {
  static const std::vector<DefContatore> elenco = [] {
    using A = AperturaContatore;
    std::vector<DefContatore> v;
    // Only the pointer is stored, so the name must outlive the table; string literals do.
    auto zero = [&](const char* k) { v.push_back({k, 0, A::Zero, 0}); };
    for (const char* k : {"of", "co", "bp", "bv", "fp", "or", "bc", "rr", "mc", "mm", "ia", "ic", "iv", "mp"})
      zero(k);
    // Creation starts it at 50, and each year opening skips 200 numbers: an old value of 312
    // becomes 512.
    v.push_back({"conto", 50, A::Vecchio, 200});
    for (const char* k : {"dati", "xx", "yy", "scaclird", "scaclitr", "agente", "scafornrd", "giornale"}) zero(k);
    v.push_back({"destinaz", 0, A::Vecchio, 0});
    v.push_back({"codpag", 0, A::NonScritto, 0});
    v.push_back({"magaz", 1, A::Vecchio, 0});
    // The numbered families; their keys live as long as the program.
    static const std::vector<QByteArray> famiglie = [] {
      std::vector<QByteArray> f;
      for (const char* base : {"fv", "prot", "co", "regiv", "regia"})
        for (int n = 1; n <= 9; ++n) f.push_back(QByteArray(base) + QByteArray::number(n));
      return f;
    }();
    // The table points into the bytes of these arrays, which is why the list is static and
    // complete before the first pointer is taken. Changing an element later could leave a dangling
    // key.
    for (const QByteArray& k : famiglie) zero(k.constData());
    v.push_back({"ba", 0, A::Vecchio, 1000});
    zero("mra");
    zero("paggiorn");
    return v;
  }();
  return elenco;
}

// When the result is false, `nuovo` is left untouched, so the caller must test the result before
// using it.
bool valore_anno_nuovo(const QString& chiave, int32_t vecchio, int32_t& nuovo) {
  if (chiave == QLatin1String("is")) {
    nuovo = vecchio + 1000;
    return true;
  }
  // Neither key is in the table, so without this test both would reach the end and be written as
  // 0. For the alignment mark that would be wrong whatever the value, since its mere presence
  // vouches for a journal that was walked.
  if (chiave == QLatin1String("versione") || chiave == CONTATORE_ALLINEAMENTO_PARTITE) return false;
  for (const DefContatore& d : contatori_iniziali()) {
    if (chiave != QLatin1String(d.chiave)) continue;
    switch (d.apertura) {
      case AperturaContatore::Zero: nuovo = 0; return true;
      case AperturaContatore::Vecchio: nuovo = vecchio + d.aggiunta; return true;
      case AperturaContatore::NonScritto: return false;
    }
  }
  nuovo = 0;
  return true;
}

// --- chart-of-accounts rules ------------------------------------------------

void aggiorna_saldo_finale(RecPianoConti& r) {
  // Each term is brought to cents before the sum, so fractions below a cent cannot add up across
  // terms: 10.004 and 0.004 count as 10.00 and 0.00.
  auto cent = [](double v) { return Valuta::da_double(v).al_centesimo(); };
  // Debit counts as positive: 100 opening, 50 dare and 80 avere give 70, and an excess of avere
  // gives a negative balance.
  r.saldo_finale = (cent(r.saldo_iniziale) + cent(r.progressivo_dare) - cent(r.progressivo_avere)).a_double();
}

// Must run again after any change of ragione_sociale or tipo_conto, as both keys are stored
// copies. A customer "Rossi" gets "cRossi" and "cfRossi", a supplier "fRossi" and "cfRossi": the
// first key separates the two kinds, the second lists them together by name.
void ricostruisci_chiavi_nome(RecPianoConti& r) {
  const QString& t = r.tipo_conto;
  QString lettera = QStringLiteral("x");
  if (t == QLatin1String("s") || t == QLatin1String("c") || t == QLatin1String("f")) lettera = t;
  const bool cf = t == QLatin1String("c") || t == QLatin1String("f");
  r.chiave_tipo_nome = lettera + r.ragione_sociale;
  r.chiave_gruppo_nome = (cf ? QStringLiteral("cf") : QStringLiteral("ss")) + r.ragione_sociale;
}

// The text doubles as a test: deriva_campi_conto takes a non-empty result as a refusal.
QString conto_riservato(const QString& codice_conto) {
  if (codice_conto == QLatin1String("00005")) return QStringLiteral("Il conto selezionato è riservato ai clienti");
  if (codice_conto == QLatin1String("00006")) return QStringLiteral("Il conto selezionato è riservato ai fornitori");
  if (codice_conto == QLatin1String("00007")) return QStringLiteral("Il conto selezionato è riservato agli agenti");
  return {};
}

// Pads but never cuts: 152 gives "00152", while 100000 keeps its six digits.
QString codice_conto(int32_t n) { return QString::number(n).rightJustified(5, u'0'); }

// The hierarchical code is mastro, conto and sottoconto, five digits each, with zeros for the
// levels below the account. Each refusal returns before the first assignment of its branch, which
// is what keeps `r` unchanged on false.
bool deriva_campi_conto(RecPianoConti& r, const QString& codice, const RecPianoConti* genitore,
                        const QString& codice_genitore) {
  const QString& t = r.tipo_conto;
  if (t == QLatin1String("m")) {
    r.codice_mastro = codice;
    r.codice_conto.clear();
    // The zeros make a mastro sort ahead of its own conti: "00010" gives "000100000000000", before
    // "000100005200000" of its conto "00052".
    r.codice_gerarchico = codice + QStringLiteral("0000000000");
  } else if (t == QLatin1String("cc")) {
    if (!genitore) return false;
    r.codice_mastro = codice_genitore;
    r.codice_conto = codice;
    r.codice_gerarchico = codice_genitore + codice + QStringLiteral("00000");
    r.natura = genitore->natura;
  } else if (t == QLatin1String("s")) {
    if (!genitore || !conto_riservato(codice_genitore).isEmpty()) return false;
    // Here codice_genitore is the conto's code, so the mastro has to come from the parent record.
    // Code "00153" under conto "00052" of mastro "00010" gives "000100005200153".
    r.codice_mastro = genitore->codice_mastro;
    r.codice_conto = codice_genitore;
    r.codice_gerarchico = genitore->codice_mastro + codice_genitore + codice;
    r.natura = genitore->natura;
  } else if (t == QLatin1String("c") || t == QLatin1String("f")) {
    const bool cliente = t == QLatin1String("c");
    // Customers and suppliers have fixed parents, so `genitore` is not consulted: customer "00153"
    // gets "000010000500153". These are the conti that conto_riservato closes to ordinary
    // sottoconti.
    r.codice_mastro = cliente ? QStringLiteral("00001") : QStringLiteral("00002");
    r.codice_conto = cliente ? QStringLiteral("00005") : QStringLiteral("00006");
    r.codice_gerarchico = r.codice_mastro + r.codice_conto + codice;
    r.natura = QStringLiteral("p");
  } else {
    return false;
  }
  // Uses r.ragione_sociale, so the name must be set before this function is called.
  ricostruisci_chiavi_nome(r);
  return true;
}

RecPianoConti conto_anno_nuovo(const RecPianoConti& vecchio) {
  RecPianoConti n = vecchio;
  // The copy carries the key the old record was read under; once forgotten, riscrivi refuses this
  // record as a read source, and it has to be stored with scrivi under an explicit key.
  n.dimentica_lettura();
  // Only natura "e" restarts from 0; any other value, even an empty one, carries the balance on.
  // saldo_finale is taken as stored, so it must be up to date before this call.
  n.saldo_iniziale = vecchio.natura == QLatin1String("e") ? 0.0 : arrotonda_4(vecchio.saldo_finale);
  n.progressivo_dare = 0;
  n.progressivo_avere = 0;
  n.saldo_finale = n.saldo_iniziale;
  n.riservato_36 = 0;
  // Read from `vecchio`, so the clearing of field 44 below cannot affect it: old values 300 in 44
  // and 120 in 45 become 0 and 300, and the 120 is dropped.
  n.riservato_45 = vecchio.riservato_44;
  n.riservato_44 = 0;
  return n;
}

RecPianoConti conto_per_altra_azienda(const RecPianoConti& r) {
  RecPianoConti n = r;
  n.dimentica_lettura();
  // Zeroed whatever the natura, unlike at the year opening, while codes and name keys stay as they
  // were.
  n.saldo_iniziale = n.progressivo_dare = n.progressivo_avere = n.saldo_finale = 0;
  n.riservato_36 = 0;
  n.riservato_44 = n.riservato_45 = 0;
  n.riservato_37.clear();
  return n;
}

}  // namespace tarvo
