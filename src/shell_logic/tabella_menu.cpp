/*
 * Holds the main window's menus as constant tables and gives read access to them. Each menu has
 * its own array of entries; bande and popup tie those arrays to a key or a name, and the functions
 * at the end hand out views of these two tables. Code that walks bande_menu() can pass the key of
 * a Sottomenu entry to trova_banda to get the entries to nest there. The data is constexpr with
 * static lifetime, so spans and pointers stay valid for the whole run and no call has to come
 * first.
 */
#include "shell_logic/tabella_menu.h"

#include <cstring>

namespace tarvo {
namespace {

constexpr TipoVoce C = TipoVoce::Comando;
constexpr TipoVoce S = TipoVoce::Separatore;
constexpr TipoVoce SM = TipoVoce::Sottomenu;

// Separator rows hold nullptr in both text fields, so code walking a band has to test tipo before
// it uses chiave or didascalia as a string.
constexpr VoceMenu voci_ma[] = {
    {C, "a1", "&Scelta azienda"},
    {S, nullptr, nullptr},
    {C, "a2", "&Nuova azienda"},
    {S, nullptr, nullptr},
    {C, "a3", "&Dati aziendali"},
};

// The key "mbs1" names a band, not a command. It must match a row of bande letter for letter,
// otherwise trova_banda returns nullptr and there are no entries to open.
constexpr VoceMenu voci_mb[] = {
    {C, "b1", "&Visualizzazione"},
    {SM, "mbs1", "&Registrazione"},
    {C, "b2", "R&evisione"},
    {C, "b3", "&Stampa"},
    {C, "b4", "S&tampa controllo"},
    {C, "b5", "&Causali automatizzate"},
    {C, "b6", "Veri&fica"},
    {C, "b7", "V&ariazione riferimento partita"},
    {C, "b8", "A&nnullamento singola registrazione"},
};

// Row order is display order and is independent of the numbers in the keys: "sb12" stands third
// and "sb13" ninth. Moving a row changes only its place on screen, while changing its key changes
// what a click reports.
constexpr VoceMenu voci_mbs1[] = {
    {C, "sb1", "Movimento &generico"},
    {C, "sb2", "Fattura &vendita"},
    {C, "sb12", "Fattura vendita Iva &differita"},
    {C, "sb3", "Fattura &acquisto"},
    {C, "sb4", "&Corrispettivo"},
    {C, "sb5", "Nota c&redito cliente"},
    {C, "sb6", "Nota cr&edito fornitore"},
    {C, "sb7", "&Incasso fattura"},
    {C, "sb13", "Incasso fattura Iva differi&ta"},
    {C, "sb8", "&Pagamento fattura"},
    {C, "sb9", "Ca&usali automatizzate"},
    {C, "sb10", "Inca&sso acconto"},
    {C, "sb11", "Pagame&nto acconto"},
};

// Captions such as this band's "&Giornale contabilità" contain a non-ASCII letter, so they must be
// decoded in the encoding they were compiled with; reading UTF-8 bytes as Latin-1 would garble
// them.
constexpr VoceMenu voci_mc[] = {
    {C, "c1", "&Visualizzazione scheda"},
    {C, "c2", "&Stampa scheda"},
    {C, "c3", "V&isualizz. estratto conto"},
    {C, "c4", "S&tampa estratto conto"},
    {C, "c5", "Stampa &bilancio"},
    {C, "c6", "&Giornale contabilità"},
    {C, "c7", "&Progressivi contabili"},
};

// "d6" is followed by "d8". Keys are names, not positions, so a gap does no harm, whereas
// renumbering the rows to close it would make "Ric&erca cliente/fornitore" report a different key.
constexpr VoceMenu voci_md[] = {
    {C, "d1", "&Registrazione"},
    {C, "d2", "&Variazione"},
    {C, "d3", "V&isualizzazione"},
    {C, "d4", "&Annullamento"},
    {C, "d5", "&Stampa"},
    {C, "d6", "Ric&ostruzione progressivi"},
    {C, "d8", "Ric&erca cliente/fornitore"},
    {C, "d9", "&Lista piano dei conti"},
};

// The last caption has no "&", so that entry has no access letter of its own, unlike the others in
// this band.
constexpr VoceMenu voci_me[] = {
    {C, "e1", "&Registrazione tabella"},
    {C, "e2", "&Visualizzazione tabella"},
    {C, "e3", "R&egistro iva vendite"},
    {C, "e4", "Re&gistro iva acquisti"},
    {C, "e5", "Registr&o iva corrispettivi"},
    {C, "e6", "&Liquidazione"},
    {C, "e7", "L&iquidazione annuale"},
    {C, "e9", "&Situazione iva"},
    {C, "e10", "Situazione iva di&fferita"},
    {C, "e11", "Rie&pilogo corrispettivi"},
    {C, "e12", "Registra&z. credito anno prec."},
    {C, "e15", "Registrazione &manuale"},
    {C, "e16", "A&nnullamento registrazione"},
    {C, "e18", "Registrazione manuale iva differi&ta"},
    {C, "e19", "Ann&ullamento iva differita"},
    {C, "e17", "Variazione sal&do liquidazione"},
    {C, "e13", "Comunicazione Operazioni IVA Spesometro"},
};

constexpr VoceMenu voci_mf[] = {
    {C, "f1", "&Registrazione"},
    {C, "f2", "&Variazione"},
    {C, "f3", "V&isualizzazione"},
    {C, "f4", "&Stampa"},
};

// esegui_voce_menu treats "g1" and "g3" specially, clearing testo_appoggio first; renaming either
// key here alone would lose that step.
constexpr VoceMenu voci_mg[] = {
    {C, "g1", "&Visualizzazione"},
    {C, "g2", "&Registrazione"},
    {C, "g3", "V&ariazione"},
    {C, "g4", "&Stampa parametrica"},
};

constexpr VoceMenu voci_mh[] = {
    {C, "h1", "&Visualizzazione"},
    {C, "h2", "&Registrazione"},
    {C, "h3", "V&ariazione"},
    {C, "h4", "&Stampa parametrica"},
};

// The entries of "ml" have keys starting with "p", and those of "mp" have keys starting with "q".
// The band of an entry therefore cannot be worked out from its key; it has to be found by
// searching the tables.
constexpr VoceMenu voci_ml[] = {
    {C, "p1", "&Visualizzazione"},
    {C, "p2", "&Registrazione"},
    {C, "p3", "V&ariazione"},
    {C, "p4", "A&nnullamento"},
    {C, "p5", "E&lenco articoli"},
    {C, "p6", "R&egistrazione movimenti"},
    {C, "p7", "Registra&zione veloce scarico"},
    {C, "p8", "V&isualizz. movimenti"},
    {C, "p9", "&Stampa movimenti"},
    {C, "p10", "Ann&ullamento movimenti"},
    {C, "p11", "Re&gistraz. esistenza iniziale"},
    {C, "p12", "Registraz. scor&ta minima"},
    {C, "p13", "Variaz. pre&zzo acquisto"},
    {C, "p14", "S&tampa parametrica"},
    {C, "p15", "Stampa &fuori scorta"},
    {C, "p16", "Stampa situazione maga&zzino"},
    {C, "p17", "Sta&mpa inventario"},
    {C, "p18", "Ri&costruzione magazzino"},
    {S, nullptr, nullptr},
    {SM, "mls2", "&Gestione listini"},
    {SM, "mls3", "Statistic&he"},
};

// The trailing "a" keeps these keys apart from those of voci_mls3, which also count from 1: "sl1a"
// varies a price, "sl1b" lists what was sold per article. Commands report only their key, without
// the band, so a key must be unique across all bands.
constexpr VoceMenu voci_mls2[] = {
    {C, "sl1a", "&Variazione prezzo"},
    {C, "sl2a", "&Stampa listino"},
    {C, "sl3a", "&Aggiorna listino"},
    {C, "sl4a", "S&tampa listino calcolato"},
    {C, "sl5a", "&Copia listino"},
};

constexpr VoceMenu voci_mls3[] = {
    {C, "sl1b", "&Venduto per articolo"},
    {C, "sl2b", "V&enduto per cliente"},
    {C, "sl6b", "Vendu&to articoli per cliente"},
    {C, "sl7b", "Vendut&o per periodo"},
    {C, "sl8b", "&Acquistato per articolo"},
    {C, "sl9b", "A&cquistato per fornitore"},
    {C, "sl10b", "&Movimenti di magazzino nel foglio elettronico"},
};

constexpr VoceMenu voci_mp[] = {
    {C, "q1", "&Emissione"},
    {C, "q2", "E&missione da doc. precedente"},
    {C, "q3", "&Visualizzazione"},
    {C, "q4", "&Revisione"},
    {C, "q5", "R&istampa"},
    {C, "q5a", "El&enco"},
    {C, "q6", "&Fattura riepilogativa"},
    {C, "q7", "&Annullamento"},
    {C, "q8", "&Documenti sospesi"},
    {C, "q9", "D&ocumento scarico interno/ric.fiscale"},
    {C, "q10", "Revisio&ne docum. scarico interno/ric. fiscale"},
    {C, "q11", "Rie&pilogo documenti scarico interno/ric. fiscale"},
};

// Two submenu bands hang from this menu, "mvs1" and "mvs2", and their rows must exist in bande.
// "v2" and "v6" have no fixed window: the dispatcher picks it from the parameters at the time of
// the click.
constexpr VoceMenu voci_mv[] = {
    {C, "v1", "&Agenda"},
    {C, "v2", "C&ondizioni pagamento"},
    {C, "v3", "&Etichette"},
    {C, "v5", "&Foglio elettronico"},
    {C, "v6", "No&tes"},
    {C, "v7", "N&umerazione fogli"},
    {C, "v8", "&Parametri"},
    {C, "v9", "Rubri&ca"},
    {S, nullptr, nullptr},
    {C, "v12", "Cambio pass&word"},
    {S, nullptr, nullptr},
    {C, "v13", "Cop&ia archivi"},
    {C, "v14", "Ca&ncellazione archivi"},
    {C, "v15", "&Duplica archivi"},
    {S, nullptr, nullptr},
    {C, "v16", "&Backup archivi"},
    {C, "v17", "&Ripristino archivi"},
    {S, nullptr, nullptr},
    {C, "v18", "Ricos&truzione indici"},
    {S, nullptr, nullptr},
    {SM, "mvs1", "&Gestione fine/inizio anno"},
    {SM, "mvs2", "&Moduli"},
};

constexpr VoceMenu voci_mvs1[] = {
    {C, "sv1", "&Apertura archivi nuovo anno"},
    {C, "sv2", "A&ggiornamento saldi iniziali"},
    {C, "sv3", "&Chiusura conti economici"},
    {C, "sv4", "C&hiusura conti patrimoniali"},
    {C, "sv5", "&Trasferimento partite aperte"},
    {C, "sv6", "&Bilancio apertura conti patrimoniali"},
    {C, "sv7", "T&rasferimento documenti"},
};

// The prefix "sva" separates these keys from the "sv" keys of voci_mvs1, so "sv1" opens the new
// year's archives and "sva1" registers a form.
constexpr VoceMenu voci_mvs2[] = {
    {C, "sva1", "&Registrazione modulo (tipo1)"},
    {C, "sva2", "R&egistrazione modulo (tipo 2)"},
    {C, "sva3", "&Scelta modulo"},
    {C, "sva4", "S&tampa tracciato (tipo 1)"},
};

constexpr VoceMenu voci_mz[] = {
    {C, "z1", "Guida - Informazioni su ..."},
    {S, nullptr, nullptr},
    {C, "z1c", "Informazioni pubblicitarie su Vurdek 9"},
    {C, "z1a", "Informazioni pubblicitarie su Tesmira"},
};

// Each submenu band follows the menu whose entry opens it and has a nullptr caption, which is how
// a reader tells that it does not belong on the bar itself. The entry arrays convert to spans that
// carry their length, so a row added to an array needs no change here, but a new array stays
// invisible until it gets a row.
constexpr BandaMenu bande[] = {
    {"ma", "Azienda", voci_ma},
    {"mb", "Prima nota", voci_mb},
    {"mbs1", nullptr, voci_mbs1},
    {"mc", "Contabilità", voci_mc},
    {"md", "Piano conti", voci_md},
    {"me", "Iva", voci_me},
    {"mf", "Scadenzari", voci_mf},
    {"mg", "Clienti", voci_mg},
    {"mh", "Fornitori", voci_mh},
    {"ml", "Magazzino", voci_ml},
    {"mls2", nullptr, voci_mls2},
    {"mls3", nullptr, voci_mls3},
    {"mp", "Documenti", voci_mp},
    {"mv", "Varie", voci_mv},
    {"mvs1", nullptr, voci_mvs1},
    {"mvs2", nullptr, voci_mvs2},
    {"mz", "?", voci_mz},
};

// These four commands have the same captions as the first four of voci_pop7 but different keys, so
// a handler can tell which popup was used. Captions must not be used to identify a command.
constexpr VoceMenu voci_pop1[] = {
    {C, "popa", "Taglia"},
    {C, "popb", "Copia"},
    {C, "popc", "Incolla"},
    {S, nullptr, nullptr},
    {C, "popd", "Seleziona tutto"},
};

constexpr VoceMenu voci_pop2[] = {
    {C, "pop2a", "Grafico a barre"},
    {C, "pop2b", "Grafico a linee"},
    {C, "pop2c", "Copia"},
    {C, "pop2d", "Stampa"},
};

constexpr VoceMenu voci_pop3[] = {
    {C, "pop3a", "Inserisci cella (sposta a destra)"},
    {C, "pop3b", "Inserisci cella (sposta in basso)"},
    {C, "pop3c", "Inserisci riga"},
    {C, "pop3d", "Inserisci colonna"},
    {S, nullptr, nullptr},
    {C, "pop3e", "Elimina cella (sposta a sinistra)"},
    {C, "pop3f", "Elimina cella (sposta in alto)"},
    {C, "pop3g", "Elimina riga"},
    {C, "pop3h", "Elimina colonna"},
    {S, nullptr, nullptr},
    {C, "pop3i", "Altezza riga"},
    {C, "pop3l", "Larghezza colonna"},
    {C, "pop3m", "Larghezza colonna automatica"},
    {S, nullptr, nullptr},
    {C, "pop3n", "Formato numero"},
    {C, "pop3o", "Ordinamento"},
    {C, "pop3p", "Somma automatica"},
    {S, nullptr, nullptr},
    {C, "pop3r", "Impostazioni stampa"},
};

constexpr VoceMenu voci_pop7[] = {
    {C, "pop7a", "Taglia"},
    {C, "pop7b", "Copia"},
    {C, "pop7c", "Incolla"},
    {C, "pop7d", "Seleziona tutto"},
    {S, nullptr, nullptr},
    {C, "pop7e", "Font"},
    {C, "pop7f", "Stampa"},
    {C, "pop7g", "Parametri"},
};

// The names jump from "PopMenu3" to "PopMenu7", so a popup has to be looked up by nome; its index
// in this table is not the number in its name.
constexpr MenuPopup popup[] = {
    {"PopMenu1", voci_pop1},
    {"PopMenu2", voci_pop2},
    {"PopMenu3", voci_pop3},
    {"PopMenu7", voci_pop7},
};

}  // namespace

std::span<const BandaMenu> bande_menu() { return bande; }

// Compares the text, not the pointer, so a key built at run time is found too. chiave must not be
// null, because strcmp requires two real strings; the key of a separator row must therefore not be
// passed in. The result points into the static table and is not the caller's to free.
const BandaMenu* trova_banda(const char* chiave) {
  // A linear search is enough for this short table. For "mbs1" it passes "ma" and "mb" and stops
  // at the third row; if two rows shared a key, the first would win.
  for (const BandaMenu& b : bande)
    if (std::strcmp(b.chiave, chiave) == 0) return &b;
  // Command keys such as "b1" end here as well, since only band keys are compared.
  return nullptr;
}

std::span<const MenuPopup> menu_popup() { return popup; }

}  // namespace tarvo
