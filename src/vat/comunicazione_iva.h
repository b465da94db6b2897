// The yearly communication of VAT operations ("Spesometro"): the six work
// lists of the window ELENCO as plain data (rows of texts and a hidden tag),
// their columns, the loads of the three resident lists from the VAT
// registers, and the fixed-width transmission file written from the lists
// and the taxpayer's data.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace tarvo::comunicazione {

// The six lists, in the order of the window's pages.
enum class Elenco { Vendite, Acquisti, SenzaPiva, NonResidenti, NoteResidenti, NoteNonResidenti };
inline constexpr int NUMERO_ELENCHI = 6;
inline constexpr Elenco TUTTI_GLI_ELENCHI[NUMERO_ELENCHI] = {Elenco::Vendite,      Elenco::Acquisti,
                                                             Elenco::SenzaPiva,    Elenco::NonResidenti,
                                                             Elenco::NoteResidenti, Elenco::NoteNonResidenti};

// The payment-mode texts of the lists; the file takes their first character.
inline const QString PAGAMENTO_NON_FRAZIONATO = QStringLiteral("1 - Importo non frazionato");
inline const QString PAGAMENTO_FRAZIONATO = QStringLiteral("2 - Importo frazionato");
inline const QString PAGAMENTO_CORRISPETTIVI = QStringLiteral("3 - Corrispettivi periodici");

// One column of a list: caption, width in pixels (0 for a hidden column),
// right alignment.
struct Colonna {
  QString titolo;
  int larghezza = 0;
  bool destra = false;
};

// The columns of a list, the empty spacer at the end included.
const std::vector<Colonna>& colonne_elenco(Elenco e);
// The columns that hold data: every column but the spacer.
int colonne_dati(Elenco e);
// The caption of the list's page ("Residenti con P.IVA (vendite)", ...).
QString titolo_pagina(Elenco e);

// A row: one text per data column (column 0 is the name, "&" doubled), the
// hidden tag (the account code of the customer or supplier, or empty) and
// the selected flag of the list.
struct RigaElenco {
  QStringList colonne;
  QString tag;
  bool selezionata = false;
};
using Righe = std::vector<RigaElenco>;
using ListeComunicazione = std::array<Righe, NUMERO_ELENCHI>;
inline Righe& righe_di(ListeComunicazione& l, Elenco e) { return l[static_cast<int>(e)]; }
inline const Righe& righe_di(const ListeComunicazione& l, Elenco e) { return l[static_cast<int>(e)]; }

// The 52 lines of the guide page, each ended by CR LF.
QString testo_guida();

// Whether a text can be written as it is into the transmission file: only
// characters of its code page (Windows-1252), which would otherwise become
// "?", and no control character (tab, line breaks, NUL, ...), which would
// break its fixed records.
bool testo_per_file(const QString& t);
// Whether it can be a line of the saved work: characters of the code page,
// no carriage return and no line feed.
bool testo_per_lavoro(const QString& t);

// The taxable amount an invoice must reach to be loaded: 1 when `tutte`
// (the page's box "Includi anche fatture < 3000 euro"), else 25000 for the
// year "2010" and 3000 for any other.
double soglia_caricamento(const QString& anno, bool tutte);

// What a load gives: the rows, or `completo` false after a register read
// that failed (reported), when the window keeps its list as it was; the
// partner codes of invoices that reached the threshold but whose account
// was not found (no row for them).
struct EsitoCaricamento {
  bool completo = true;
  Righe righe;
  QStringList conti_mancanti;
};

// Loads XPLV1 (Vendite), FXPLV1 (Acquisti) or XPLV2 (SenzaPiva) from the
// sales or purchase register of the working year: the register read once,
// its rows taken in the order of its register-and-number (purchases:
// register-and-protocol) key, rows of other years and rows whose VAT code equals one of `esclusi`
// (letter case aside, untrimmed; empty texts ignored) left out; an invoice
// is a run of rows of one register and number, summed in cents, kept when
// its taxable total reaches soglia_caricamento(anno_lavoro, tutte) and its
// partner belongs to the list (VAT number, or for SenzaPiva no VAT number
// and a tax code, trimmed). Amounts in whole euros rounded down. Opens and
// closes the register (a failed open reported by the open procedure, the
// load not complete); a failed read is reported at 2451 (sales) or 2452
// (purchases) and ends the load, not complete. Writes nothing.
EsitoCaricamento carica_elenco(Elenco e, const QStringList& esclusi, bool tutte);

// The taxpayer's data of the page "Dati contribuente".
struct DatiContribuente {
  QString codice_fiscale;      // text1
  QString partita_iva;         // text2
  bool persona_fisica = false; // Option2 ticked (else Option1)
  QString denominazione;       // text3
  QString comune_sede;         // text4
  QString provincia_sede;      // text5
  QString cognome;             // text500
  QString nome;                // text501
  QString data_nascita;        // text502
  QString comune_nascita;      // text503
  QString provincia_nascita;   // text504
  QString sesso;               // Combo500
  QString anno;                // text10
  QString cf_intermediario;    // text7
  QString numero_caf;          // text8
  int impegno = 0;             // combo2: 1 or 2, 0 when none is chosen
  QString data_impegno;        // text9
};

// The first check of "Generazione file" that fails, as its message; empty
// when the data can be written. Only the taxpayer's fields are checked,
// the tax code also for its use as the file's name.
QString controlla_contribuente(const DatiContribuente& d);

// Whether a tax code, trimmed, can name the file: 16 letters and digits or
// 11 digits.
bool codice_fiscale_per_nome(const QString& codice_fiscale);

// The folder of the transmission file: "Spesometro" in the data folder.
QString cartella_comunicazione();
// Its full path: the folder, the trimmed tax code, "-", the year, ".spe".
QString percorso_comunicazione(const QString& codice_fiscale, const QString& anno);

// The file, record after record, each handed to `scrivi` as soon as it is
// composed: header, one record per row of XPLV2, XPLV1, FXPLV1, XPLV6,
// XPLV7, XPLV8 in this order, trailer; records of 1,800 bytes in
// Windows-1252. A value that does not fit its record (a control character,
// a character the code page lacks, a number too long, an amount, date or
// code that cannot be written) stops it with `errore` naming the list, the
// row and the column (or the taxpayer's field) and the reason; a record
// `scrivi` refuses stops it with `errore` empty. Reads nothing else.
[[nodiscard]] bool componi_file(const DatiContribuente& d, const ListeComunicazione& liste,
                  const std::function<bool(const QByteArray&)>& scrivi, QString& errore);
// The same gathered whole (empty when refused), for a small file.
QByteArray componi_file(const DatiContribuente& d, const ListeComunicazione& liste, QString& errore);

// Writes the file at `percorso` as it is composed, whole (FileIntero) in
// its folder (made when missing): refused (the value's message in `errore`)
// or failed (testo_scrittura_fallita in `errore`) leaves the earlier file as
// it was and nothing else behind.
enum class EsitoFile { Scritto, Rifiutato, Guasto };
[[nodiscard]] EsitoFile scrivi_file_comunicazione(const QString& percorso, const DatiContribuente& d,
                                    const ListeComunicazione& liste, QString& errore);

// "Generazione file": the checks (the first failing one shown, style 48),
// the file composed and written as it goes (a value that does not fit shown,
// nothing written; a failure beeps and shows its message
// (testo_scrittura_fallita), style 48, "Errore"), then "Operazione effettuata. Il file è stato salvato nel
// percorso indicato." (64). True when the file was written.
[[nodiscard]] bool genera_file_comunicazione(const DatiContribuente& d, const ListeComunicazione& liste);

}  // namespace tarvo::comunicazione
