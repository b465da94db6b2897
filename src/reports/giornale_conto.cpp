/*
 * Reads archive 8 through a handle of its own for the account reports. A handle of 0 marks a
 * failed open, and each read then returns HANDLE_ERRATO without touching the archive.
 */
#include "reports/giornale_conto.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/record/campi.h"

namespace tarvo {

GiornaleConto::GiornaleConto() {
  int16_t h = 0;
  apri_archivio(8, nome_archivio(8), h, 27);
  h_ = stato_archivio == vmx::OK ? h : 0;
}

GiornaleConto::~GiornaleConto() {
  if (!h_) return;
  // Closing overwrites the shared stato_archivio, so the earlier value is put back unless the
  // close itself failed.
  const int16_t st = stato_archivio;
  int16_t h = h_;
  chiudi_archivio(8, h, 46);
  // The report's own status stays what its reads left.
  if (stato_archivio == vmx::OK) stato_archivio = st;
}

vmx::Status GiornaleConto::primo(int chiave, const QString& valore, RecMovContabili& m, QString& primaria) {
  if (!h_) return vmx::HANDLE_ERRATO;
  const vmx::Status st = leggi(h_, chiave, vmx::GET_UGUALE, valore, m, &primaria);
  // The missed read leaves the position where the value would stand: with keys 3 and 7, asking for
  // 5 gives 7.
  return st == vmx::NON_TROVATO ? successivo(chiave, m, primaria) : st;
}

vmx::Status GiornaleConto::successivo(int chiave, RecMovContabili& m, QString& primaria) {
  if (!h_) return vmx::HANDLE_ERRATO;
  lotto_.riga();
  return leggi_posizione(h_, chiave, vmx::GET_SUCCESSIVO, m, &primaria);
}

vmx::Status GiornaleConto::leggi_chiave(const QString& primaria, RecMovContabili& m) {
  if (!h_) return vmx::HANDLE_ERRATO;
  return leggi(h_, 0, vmx::GET_UGUALE, primaria, m);
}

}  // namespace tarvo
