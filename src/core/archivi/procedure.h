// Opening and closing archives. Every archive but the five kept open
// ("dataz", "civa", "pc", "ct", "pr") is opened when a window needs it and
// closed when the window's operation ends, through the procedures below.
// They take no arguments: their result is the archive's handle global
// (catalogo.h) and stato_archivio; a failure is reported through
// segnala_errore_archivio and the caller goes on whatever the outcome.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tarvo {

// The key handed to the record manager on every open: the setting
// "archivi/chiave" of "tarvo.ini" beside the program, else the one of the
// installation's settings (a resource of this library). Read once.
QString chiave_archivi();

// The same setting read from the given INI file (tests, installation tools),
// read whole through the file layer; a file not there, or without the
// setting, gives the installation's. A file that could not be read is told
// (naming it) and gives the installation's too: the record manager takes
// the key as it is handed and keeps nothing by it.
QString chiave_archivi_da(const QString& file_ini);

// The value of `chiave` in the section `sezione` of the INI text `dati`, as
// a plain value reads: blanks around it removed, a value in double quotes
// taken between them, an unquoted one up to a ";". Empty when not there.
QString valore_ini(const QByteArray& dati, const QString& sezione, const QString& chiave);

// Plain open: VmxOpen of `base` into `handle`, the status into
// stato_archivio, then the report with operation 2, catalogue number
// `archivio` and `posizione`. Creates nothing; on failure the handle keeps
// whatever the record manager left there.
void apri_archivio(int16_t archivio, const QString& base, int16_t& handle, int16_t posizione);

// Plain close: VmxClose of `handle`, the status into stato_archivio, then
// the report with operation 3, `archivio` and `posizione`. A closed handle's
// variable is set to 0, so a later call with it gets HANDLE_ERRATO instead
// of reaching another archive.
void chiudi_archivio(int16_t archivio, int16_t& handle, int16_t posizione);

// The family of open and close procedures, each with its fixed report
// positions; the name is made from cod_azienda and anno_lavoro as they are
// at the call.
void apri_iva_vendite();
void chiudi_iva_vendite();
void apri_iva_acquisti();
void chiudi_iva_acquisti();
void apri_iva_corrisp();
void chiudi_iva_corrisp();
void apri_mov_contabili();
void chiudi_mov_contabili();
void apri_auto_prima_nota();
void chiudi_auto_prima_nota();
void apri_saldi_iva();
void chiudi_saldi_iva();
void apri_documenti();
void chiudi_documenti();
void apri_magazzino();
void chiudi_magazzino();
void apri_movim_magazzino();
void chiudi_movim_magazzino();
void apri_scad_clienti_rd();
void chiudi_scad_clienti_rd();
void apri_scad_clienti_rb();
void chiudi_scad_clienti_rb();
void apri_scad_fornitori();
void chiudi_scad_fornitori();
void apri_codici_pag();
void chiudi_codici_pag();
void apri_parametri();
void chiudi_parametri();
void apri_modulo();
void chiudi_modulo();
void apri_scelta_modulo();
void chiudi_scelta_modulo();
void apri_tt();
void chiudi_tt();
void apri_facil();
void chiudi_facil();
void apri_param_notes();
void chiudi_param_notes();
// "modulo2", "modulo2c", "modulo2r" one after the other, each reported on
// its own (as archives 37, 38 and 39).
void apri_modulo2();
void chiudi_modulo2();

// Closes of the archives that are opened by their open-or-create
// procedures (apri_beni_amm, apri_offerta_vendita, apri_iva_sospesa,
// apri_nx, apri_dx, with the records).
void chiudi_beni_amm();
void chiudi_offerta_vendita();
void chiudi_iva_sospesa();
void chiudi_nx();
void chiudi_dx();

// Report positions of the open-or-create procedures, for their authors.
constexpr int16_t POS_APRI_BENI_AMM = 9720;
constexpr int16_t POS_CREA_BENI_AMM = 2339;
constexpr int16_t POS_APRI_OFFERTA_VENDITA = 1318;
constexpr int16_t POS_APRI_IVA_SOSPESA = 9720;
constexpr int16_t POS_CREA_IVA_SOSPESA = 4339;
constexpr int16_t POS_APRI_NX = 9721;
constexpr int16_t POS_CREA_NX = 4338;
constexpr int16_t POS_APRI_DX = 9721;
constexpr int16_t POS_CREA_DX = 4339;

}  // namespace tarvo
