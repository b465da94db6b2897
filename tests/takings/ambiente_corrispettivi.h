// A company and year ready for takings and deferred-VAT invoices: the
// invoices' archives and chart, plus the takings VAT register, the
// deferred-VAT archive, the remembered counter-accounts, the takings
// accounts and the takings counters.
#pragma once

#include "ambiente.h"
#include "core/record/ausiliari.h"
#include "takings/corrispettivo.h"

namespace tarvo::test {

class ArchiviCorrispettivi : public ArchiviFatture {
 protected:
  void SetUp() override;

  // One entry of two rows: 100 of goods at 22 % and 50 exempt, total 172,
  // cash into register 1 under number 5.
  static corrispettivi::DatiCorrispettivo corrispettivo_semplice();
  // Deferred-VAT invoice 7 of register 1 dated 10/03/2012 to CLIENTE SRL:
  // 1.000,00 + VAT 220,00.
  static fatture::DatiFattura fattura_differita();
  // Registers `d` as a new entry with a copy the test keeps.
  static fatture::Esito registra(corrispettivi::DatiCorrispettivo d);
  // The journal lines of registration `numero`, in key order.
  static std::vector<RecMovContabili> righe_di(const QString& numero);
  // Debit and credit totals of an account, in cents.
  static std::pair<int64_t, int64_t> cent(const QString& codice);
  static std::pair<int64_t, int64_t> dc(int64_t dare, int64_t avere) { return {dare, avere}; }
};

}  // namespace tarvo::test
