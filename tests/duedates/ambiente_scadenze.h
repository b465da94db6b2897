// A company and year with empty ledgers, a few accounts and the ledgers'
// counters at 0, for the due-date tests.
#pragma once

#include "core/archivi/catalogo.h"
#include "core/record/contabilita.h"
#include "core/record/scadenze.h"
#include "core/servizi/ambiente.h"
#include "core/servizi/scadenze.h"
#include "duedates/scadenzari.h"

// Texts shown as text in the failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarvo::test {

// Fixture that writes accounts and instalments straight to the archives and reads them back.
// Accounts 00042 and 00043 are customers, 00200 a supplier, 00300 an agent and 00400 of another
// kind, so a test can offer a name of the wrong kind. With the counters at 0, the first instalment
// registered by the code under test gets key 00000001.
class ArchiviScadenze : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    maschera_data = QStringLiteral("__/__/2023");
    conto("00042", "ROSSI & FIGLI SPA", "c");
    conto("00043", "BIANCHI SRL", "c");
    conto("00200", "FORNITORE SPA", "f");
    conto("00300", "AGENTE NERI", "ag");
    conto("00400", "CASSA", "s");
    for (const char* c : {"scaclird", "scaclitr", "scafornrd"}) imposta_contatore(QString::fromLatin1(c), 0);
  }

  // Writes through the shared handle han_pc, which must be open already. The condition is named by
  // its description, not by its key, and is empty unless given.
  static void conto(const char* codice, const char* nome, const char* tipo, const char* condizione = "") {
    RecPianoConti r;
    r.ragione_sociale = QString::fromUtf8(nome);
    r.tipo_conto = QString::fromLatin1(tipo);
    r.condizione_pagamento = QString::fromUtf8(condizione);
    metti(han_pc, QString::fromLatin1(codice), r);
  }

  // Puts one instalment straight into a ledger (opened and closed here).
  static void voce(Scadenzario s, const char* chiave, const char* scadenza, double importo,
                   const char* codice = "00042", const char* saldo = "", const char* numero = "100012",
                   const char* tipo = "rd") {
    // The key is the caller's and the counter is not moved here. The invoice date is fixed at
    // 10/01/2023. The settlement date has no effect on ClientiRb and the payment type counts only
    // for suppliers, whose entries also need a supplier code, since the default 00042 is a
    // customer.
    const RegistroScadenze& reg = registro_scadenze(s);
    vmx::Handle h = 0;
    apri(reg.archivio, h);
    const QString k = QString::fromLatin1(chiave);
    if (s == Scadenzario::ClientiRd) {
      RecScadClientiRd r;
      r.numero_fattura = QString::fromLatin1(numero);
      r.data_fattura = QStringLiteral("20230110");
      r.codice_cliente = QString::fromLatin1(codice);
      r.importo = importo;
      r.data_scadenza = QString::fromLatin1(scadenza);
      r.data_incasso = QString::fromLatin1(saldo);
      // Must run once the other fields are set and before the record is stored, as in the supplier
      // branch below.
      aggiorna_chiave_scadenza(r);
      metti(h, k, r);
    } else if (s == Scadenzario::ClientiRb) {
      RecScadClientiRb r;
      r.numero_fattura = QString::fromLatin1(numero);
      r.data_fattura = QStringLiteral("20230110");
      r.codice_cliente = QString::fromLatin1(codice);
      r.importo = importo;
      r.data_scadenza = QString::fromLatin1(scadenza);
      metti(h, k, r);
    } else {
      RecScadFornitori r;
      r.numero_fattura = QString::fromLatin1(numero);
      r.data_fattura = QStringLiteral("20230110");
      r.codice_fornitore = QString::fromLatin1(codice);
      r.importo = importo;
      r.data_scadenza = QString::fromLatin1(scadenza);
      r.data_pagamento = QString::fromLatin1(saldo);
      r.tipo_pagamento = QString::fromLatin1(tipo);
      aggiorna_chiave_scadenza(r);
      metti(h, k, r);
    }
    vmx::VmxClose(h);
  }

  // Keys of a ledger in key order (opened and closed here).
  static QStringList chiavi_registro(Scadenzario s) {
    vmx::Handle h = 0;
    apri(registro_scadenze(s).archivio, h);
    const QStringList out = chiavi(h);
    vmx::VmxClose(h);
    return out;
  }

  // One instalment read back through the shared reader.
  static VoceScadenza rileggi(Scadenzario s, const QString& chiave) {
    const RegistroScadenze& reg = registro_scadenze(s);
    reg.apri();
    VoceScadenza v;
    // A fatal assertion cannot be used in a function that returns a value, so after a failed read
    // the ledger is still closed and the caller gets whatever v holds.
    EXPECT_EQ(leggi_scadenza(s, chiave, v), vmx::OK) << chiave.toStdString();
    reg.chiudi();
    return v;
  }
};

}  // namespace tarvo::test
