/*
 * Lists the fields of the print-layout records by name for a Campi visitor and builds one archive
 * format per record type. A print code becomes a field number of RecSceltaModulo through the
 * position it has in one fixed table, so the layout chosen for a document is found without storing
 * the code itself. The formats are function-local statics, built from a default record on the
 * first call and then shared by every record of that type.
 */
#include "core/record/moduli.h"

namespace tarvo {

void RecModulo::campi(Campi& c) {
  c.intero16("colonne", colonne);
  c.intero16("righe_testa", righe_testa);
  c.intero16("righe_centrali", righe_centrali);
  c.intero16("righe_coda", righe_coda);
  c.testo("riga_centrale", riga_centrale);
  c.testi("testo_testa", testo_testa);
  c.testi("testo_coda", testo_coda);
  c.testo("riservato", riservato);
}

const FormatoArchivio& RecModulo::formato() const {
  // The key takes the whole layout name, up to 40 characters, with no prefix before it.
  static const FormatoArchivio f = crea_formato("RecModulo", LUNGHEZZA_NOME_MODULO, 0, RecModulo{});
  return f;
}

void RecSceltaModulo::campi(Campi& c) {
  // Element 0 is skipped so that element i is field i. All 26 calls pass the same name, so only
  // their order tells the fields apart.
  for (size_t i = 1; i < modulo.size(); ++i) c.testo("modulo", modulo[i]);
}

const FormatoArchivio& RecSceltaModulo::formato() const {
  static const FormatoArchivio f = crea_formato("RecSceltaModulo", 1, 0, RecSceltaModulo{});
  return f;
}

void RecModulo2::campi(Campi& c) {
  c.intero16("righe", righe);
  c.intero16("colonne", colonne);
  c.reale("tabella_x", tabella_x);
  c.reale("tabella_y", tabella_y);
  c.testo("bordi_tabella", bordi_tabella);
  c.reale("colore_bordi_tabella", colore_bordi_tabella);
}

const FormatoArchivio& RecModulo2::formato() const {
  static const FormatoArchivio f = crea_formato("RecModulo2", LUNGHEZZA_NOME_MODULO, 0, RecModulo2{});
  return f;
}

void RecModulo2Campo::campi(Campi& c) {
  c.intero16("numero", numero);
  c.intero16("tipo", tipo);
  c.intero16("sezione", sezione);
  c.reale("x", x);
  c.reale("y", y);
  c.reale("larghezza", larghezza);
  c.reale("altezza", altezza);
  c.testo("carattere", carattere);
  c.testo("dimensione", dimensione);
  c.intero16("stile1", stile1);
  c.intero16("stile2", stile2);
  c.intero16("stile3", stile3);
  c.reale("colore", colore);
  c.testo("bordi", bordi);
  c.testo("allineamento", allineamento);
  c.reale("colore_bordo", colore_bordo);
  c.reale("colore_sfondo", colore_sfondo);
  c.intero16("contenuto", contenuto);
  c.intero16("con_immagine", con_immagine);
  c.testo("file_immagine", file_immagine);
  c.testo("codice_campo", codice_campo);
  c.testo("testo", testo);
  c.reale("linea_x1", linea_x1);
  c.reale("linea_x2", linea_x2);
  c.reale("linea_y1", linea_y1);
  c.reale("linea_y2", linea_y2);
  c.reale("spessore", spessore);
  c.reale("colore_linea", colore_linea);
}

const FormatoArchivio& RecModulo2Campo::formato() const {
  // The key puts three digits before the name, so its length is 3 + 40 = 43.
  static const FormatoArchivio f = crea_formato("RecModulo2Campo", 3 + LUNGHEZZA_NOME_MODULO, 0, RecModulo2Campo{});
  return f;
}

void RecModulo2Colonna::campi(Campi& c) {
  c.intero16("colonna", colonna);
  c.reale("larghezza", larghezza);
  c.testo("carattere", carattere);
  c.testo("dimensione", dimensione);
  c.intero16("stile1", stile1);
  c.intero16("stile2", stile2);
  c.intero16("stile3", stile3);
  c.reale("colore", colore);
  c.testo("allineamento", allineamento);
  c.reale("colore_sfondo", colore_sfondo);
  c.intero16("contenuto", contenuto);
  c.testo("codice_campo", codice_campo);
  c.testo("testo", testo);
}

const FormatoArchivio& RecModulo2Colonna::formato() const {
  // Two digits before the name give 2 + 40 = 42.
  static const FormatoArchivio f = crea_formato("RecModulo2Colonna", 2 + LUNGHEZZA_NOME_MODULO, 0, RecModulo2Colonna{});
  return f;
}

const std::array<const char*, 13>& codici_stampa() {
  // The order is part of the stored data: moving or inserting a code would make existing records
  // answer with another document's layout.
  static const std::array<const char*, 13> codici = {"of", "co", "bp", "bv", "bb", "br", "fp",
                                                     "fv", "fa", "nc", "or", "bc", "rr"};
  return codici;
}

// The comparison is exact and case-sensitive: "bv" stands at index 3 and gives 4, while "BV" gives
// 0. Test for 0 before using the result as an index, since element 0 of the record is never
// stored.
int campo_scelta_modulo(const QString& codice_stampa) {
  const auto& codici = codici_stampa();
  for (size_t i = 0; i < codici.size(); ++i)
    if (codice_stampa == QLatin1String(codici[i])) return int(i) + 1;
  return 0;
}

}  // namespace tarvo
