/*
 * Describes eight record types to the archive layer. Each campi() hands its fields to a Campi in a
 * fixed order, and each formato() turns a default-built sample of the type into an archive format
 * through crea_formato(). The routines that encode, decode, clear, compare and copy records walk
 * the same list, so a call's place in campi() is both the field's place in the stored record and
 * its number. Reordering, adding or dropping a call therefore changes how records already stored
 * are read. The buffers defined first are shared by the whole program.
 */
#include "core/record/ausiliari.h"

namespace tarvo {

// One object each for the whole program: a leggi() into one of them replaces what the previous
// read left there, and a failed read leaves it empty.
RecIvaSospesa is_lettura, is_scrittura;
RecUltimaContropartita nx_lettura, nx_scrittura;
RecDescrizioneUsata dx_lettura, dx_scrittura;
RecBeneAmmortizzabile ba_lettura;

// Key numbers are field positions counted from 1, so this record is indexed on 1 and 3. A field
// put ahead of data_fattura would turn key 3 into key 4 for every caller that asks by number.
void RecIvaSospesa::campi(Campi& c) {
  // The letter goes before the width in the format's field list: this entry starts with X20,
  // followed by the type letter.
  c.chiave("chiave_fattura", chiave_fattura, 20, 'X');
  c.testo("numero_fattura", numero_fattura);
  c.chiave("data_fattura", data_fattura, 8, 'X');
  c.testo("registro", registro);
  c.testo("codice_cliente", codice_cliente);
  c.testo("data_incasso", data_incasso);
  c.reale("imponibile", imponibile);
  c.reale("imposta", imposta);
  c.reale("totale", totale);
  c.testo("riservato_10", riservato_10);
  c.reale("riservato_11", riservato_11);
  c.testo("riservato_12", riservato_12);
  c.testo("riservato_13", riservato_13);
  c.reale("riservato_14", riservato_14);
  c.reale("riservato_15", riservato_15);
}

const FormatoArchivio& RecIvaSospesa::formato() const {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The 8 is the length of the primary key, which chiave_otto_cifre() fills exactly for counters
  // up to 99999999.
  static const FormatoArchivio f = crea_formato("RecIvaSospesa", 8, 0, RecIvaSospesa{});
  return f;
}

// No field is declared as a key, so chiavi_indicizzate() gives an empty list. The primary key is
// not among the fields either; after a read it is found in chiave_letta().
void RecUltimaContropartita::campi(Campi& c) {
  c.testo("contropartita", contropartita);
  c.testo("codice_iva", codice_iva);
  c.testo("conto", conto);
  c.testo("riservato_4", riservato_4);
  c.reale("riservato_5", riservato_5);
  c.reale("riservato_6", riservato_6);
}

const FormatoArchivio& RecUltimaContropartita::formato() const {
  static const FormatoArchivio f = crea_formato("RecUltimaContropartita", 10, 0, RecUltimaContropartita{});
  return f;
}

void RecDescrizioneUsata::campi(Campi& c) {
  // The width equals the primary key length given in formato(), since the same text serves as
  // both; change the two together.
  c.chiave("descrizione", descrizione, 50, 'X');
  c.reale("riservato_2", riservato_2);
}

const FormatoArchivio& RecDescrizioneUsata::formato() const {
  static const FormatoArchivio f = crea_formato("RecDescrizioneUsata", 50, 0, RecDescrizioneUsata{});
  return f;
}

void RecBeneAmmortizzabile::campi(Campi& c) {
  c.chiave("descrizione", descrizione, 30, 'X');
  c.testo("riservato_2", riservato_2);
  c.testo("riservato_3", riservato_3);
  c.reale("riservato_4", riservato_4);
  c.testo("riservato_5", riservato_5);
  c.testo("riservato_6", riservato_6);
  c.reale("riservato_7", riservato_7);
  c.reale("riservato_8", riservato_8);
  c.reale("riservato_9", riservato_9);
  c.intero16("riservato_10", riservato_10);
  c.testo("riservato_11", riservato_11);
  c.intero16("riservato_12", riservato_12);
  c.intero16("riservato_13", riservato_13);
  c.intero16("riservato_14", riservato_14);
  c.testo("riservato_15", riservato_15);
  c.testo("riservato_16", riservato_16);
  // An array takes one position however many elements it has: this is field 17 and the next one
  // field 18.
  c.interi16("riservato_17", riservato_17);
  c.reali("riservato_18", riservato_18);
  c.reali("riservato_19", riservato_19);
  c.reali("riservato_20", riservato_20);
  c.reali("riservato_21", riservato_21);
  c.reali("riservato_22", riservato_22);
  c.reali("riservato_23", riservato_23);
  c.reali("riservato_24", riservato_24);
  c.reali("riservato_25", riservato_25);
  c.testi("riservato_26", riservato_26);
  c.interi16("riservato_27", riservato_27);
  c.testo("riservato_28", riservato_28);
  c.testo("riservato_29", riservato_29);
  c.testo("riservato_30", riservato_30);
  c.reale("riservato_31", riservato_31);
  c.reale("riservato_32", riservato_32);
  c.reale("riservato_33", riservato_33);
}

const FormatoArchivio& RecBeneAmmortizzabile::formato() const {
  static const FormatoArchivio f = crea_formato("RecBeneAmmortizzabile", 5, 0, RecBeneAmmortizzabile{});
  return f;
}

void RecBilancioCee::campi(Campi& c) {
  c.testo("riservato_1", riservato_1);
  c.testo("riservato_2", riservato_2);
  c.testo("riservato_3", riservato_3);
}

const FormatoArchivio& RecBilancioCee::formato() const {
  static const FormatoArchivio f = crea_formato("RecBilancioCee", 3, 0, RecBilancioCee{});
  return f;
}

void RecBilancioPersonalizzato::campi(Campi& c) {
  c.testo("riservato_1", riservato_1);
  c.testo("riservato_2", riservato_2);
  c.testi("riservato_3", riservato_3);
  c.testo("riservato_4", riservato_4);
  c.testo("riservato_5", riservato_5);
  c.reale("riservato_6", riservato_6);
  c.reale("riservato_7", riservato_7);
}

const FormatoArchivio& RecBilancioPersonalizzato::formato() const {
  static const FormatoArchivio f = crea_formato("RecBilancioPersonalizzato", 50, 0, RecBilancioPersonalizzato{});
  return f;
}

void RecRitenutaAcconto::campi(Campi& c) {
  // Fields 1, 2 and 3 are all indexed, and the prefix letter is left to the default of
  // Campi::chiave().
  c.chiave("riservato_1", riservato_1, 8);
  c.chiave("riservato_2", riservato_2, 5);
  c.chiave("riservato_3", riservato_3, 13);
  c.reale("riservato_4", riservato_4);
  c.reale("riservato_5", riservato_5);
  c.reale("riservato_6", riservato_6);
  c.reale("riservato_7", riservato_7);
  c.reale("riservato_8", riservato_8);
  c.testo("riservato_9", riservato_9);
  c.reale("riservato_10", riservato_10);
  c.testo("riservato_11", riservato_11);
  c.testo("riservato_12", riservato_12);
  c.testo("riservato_13", riservato_13);
  c.reale("riservato_14", riservato_14);
  c.reale("riservato_15", riservato_15);
  c.reale("riservato_16", riservato_16);
  c.reale("riservato_17", riservato_17);
}

const FormatoArchivio& RecRitenutaAcconto::formato() const {
  static const FormatoArchivio f = crea_formato("RecRitenutaAcconto", 8, 0, RecRitenutaAcconto{});
  return f;
}

void RecBilancioPreventivo::campi(Campi& c) {
  c.testo("riservato_1", riservato_1);
  // The single value and the array make two fields; copia_campi() can still copy part of the array
  // through its element range.
  c.reali("riservato_2", riservato_2);
}

const FormatoArchivio& RecBilancioPreventivo::formato() const {
  static const FormatoArchivio f = crea_formato("RecBilancioPreventivo", 5, 0, RecBilancioPreventivo{});
  return f;
}

}  // namespace tarvo
