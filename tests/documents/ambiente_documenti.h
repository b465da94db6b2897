// The company of the invoice tests ready for sales documents: the
// documents, articles and movements archives, a revenue and a withholding
// sub-account, articles, and a document model with three VAT slots.
#pragma once

#include <map>
#include <vector>

#include "ambiente.h"
#include "core/record/documento.h"
#include "core/record/magazzino.h"
#include "documents/modello_documento.h"

namespace tarvo::test {

class ArchiviDocumenti : public ArchiviFatture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates archive 12, 14 or 15 with its record's field list.
  static void crea_documenti(int archivio);
  static void articolo(const QString& codice, const QString& categoria = {});
  static RecArticolo leggi_articolo(const QString& codice);
  // Stores a document with number `numero` in slot `slot`, under `chiave`.
  static void documento(const QString& chiave, int slot, int32_t numero);
  // A model of type `tipo`, number `numero`, dated 14/03/2012, for customer
  // CLIENTE SRL, with slots "22" (22 %), "10" (10 %) and "ES" (0 %).
  static documenti::ModelloDocumento modello(int tipo, int32_t numero = 5);
  // Adds an article row (quantity, price, VAT code) at the first empty row
  // and recomputes it.
  static void riga(documenti::ModelloDocumento& m, const QString& codice, double quantita, double prezzo,
                   const QString& iva = QStringLiteral("22"));
  // Every record of the archives a registration may write, as stored.
  static std::map<int, std::vector<std::pair<QString, QByteArray>>> istantanea();
};

}  // namespace tarvo::test
