// Creation of a new company: a free slot of the company list, every archive
// of the company and of one accounting year, the initial chart of accounts,
// the counters, the year state, the VAT balances, the promotion record and
// the layout choice that names the shipped layout of every print code.
#pragma once

#include <QString>

namespace tarvo {

struct DatiNuovaAzienda {
  QString ragione_sociale;
  QString indirizzo;
  QString citta;
  QString partita_iva;
  QString anno;  // as typed
};

enum class EsitoCreazione {
  Creata,
  AnnoErrato,      // not four digits from 1990 to 2050: beep only
  NomeMancante,    // "La ragione sociale non è stata inserita"
  TroppeAziende,   // "Non si possono aprire più di 100 aziende"
  NomeEsistente,   // "Archivi già creati"
  Fallita,         // an archive operation failed (reported); nothing was left behind
};

// Years a company can be created for; one range, checked before a year goes
// into a file name.
constexpr int ANNO_MINIMO = 1990;
constexpr int ANNO_MASSIMO = 2050;

// True for exactly four digits from ANNO_MINIMO to ANNO_MASSIMO.
bool anno_creazione_valido(const QString& anno);

// Creates the company. Refusals beep and show their message before anything
// is written. The company record, the initial records and every archive are
// made as one unit: when any archive operation fails the failure is
// reported, the archives made here are removed again, the company list is
// left as it was, and the result is Fallita. The company and year in use
// (cod_azienda, anno_lavoro, han_pc/han_pr/han_ct) are not touched;
// dataz_lettura holds the current company's record again at the end.
// `codice` receives the new company's code.
EsitoCreazione crea_azienda(const DatiNuovaAzienda& dati, QString* codice = nullptr);

}  // namespace tarvo
