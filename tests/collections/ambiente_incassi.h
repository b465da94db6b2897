// The small chart of the journal tests with customers, the two discount
// accounts and helpers to store instalments and fill a collection.
#pragma once

#include "collections/incasso_fattura.h"
#include "core/base/numeri.h"
#include "journal/ambiente_giornale.h"
#include "journal/registrazione_giornale.h"

namespace tarvo::test {

// Builds on the journal archives and adds what collections need. The helpers are static, so they
// keep no state of their own: everything they store goes into the archives.
class ArchiviIncassi : public ArchiviGiornale {
 public:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    // Accounts 00003 and 00009 are stored first because the customers below refer to them.
    conto_piano(QStringLiteral("00003"), QStringLiteral("Crediti"), QStringLiteral("m"), QStringLiteral("00003"), {}, 0);
    conto_piano(QStringLiteral("00009"), QStringLiteral("Clienti"), QStringLiteral("cc"), QStringLiteral("00003"),
                QStringLiteral("00009"), 0);
    conto_piano(QStringLiteral("00300"), QStringLiteral("Cliente Bianchi"), QStringLiteral("c"),
                QStringLiteral("00003"), QStringLiteral("00009"), 0);
    conto_piano(QStringLiteral("00301"), QStringLiteral("Cliente Verdi"), QStringLiteral("c"),
                QStringLiteral("00003"), QStringLiteral("00009"), 0);
    conto_piano(QStringLiteral("00020"), QStringLiteral("Abbuoni su vendite"), QStringLiteral("s"),
                QStringLiteral("00002"), QStringLiteral("00008"), 0);
    conto_piano(QStringLiteral("00015"), QStringLiteral("Abbuoni su acquisti"), QStringLiteral("s"),
                QStringLiteral("00001"), QStringLiteral("00005"), 0);
  }

  // Archive 17 takes a customer record; any other number is written as a supplier's. Dates are
  // yyyymmdd, and an empty saldo leaves the instalment open.
  static void rata(int archivio, const QString& chiave, const QString& numero, const QString& data_fattura,
                   const QString& codice, double importo, const QString& scadenza, const QString& saldo = {}) {
    vmx::Handle h = 0;
    apri(archivio, h);
    if (archivio == 17) {
      RecScadClientiRd r;
      r.numero_fattura = numero;
      r.data_fattura = data_fattura;
      r.codice_cliente = codice;
      r.importo = importo;
      r.data_scadenza = scadenza;
      r.data_incasso = saldo;
      // Has to come after the party code and due date are set and before the record is stored,
      // since the key is built from them: 00300 and 20230228 give 0030020230228.
      aggiorna_chiave_scadenza(r);
      metti(h, chiave, r);
    } else {
      RecScadFornitori r;
      r.numero_fattura = numero;
      r.data_fattura = data_fattura;
      r.codice_fornitore = codice;
      r.importo = importo;
      r.data_scadenza = scadenza;
      r.data_pagamento = saldo;
      r.tipo_pagamento = QStringLiteral("rd");
      aggiorna_chiave_scadenza(r);
      metti(h, chiave, r);
    }
    vmx::VmxClose(h);
  }
  // The settlement date of an instalment.
  static QString saldo(TipoIncasso t, const QString& chiave) {
    VoceScadenza v;
    EXPECT_TRUE(leggi_partita(t, chiave, v)) << chiave.toStdString();
    return v.data_saldo;
  }

  // Registration `numero` as stored before registrations kept on their
  // first line what they did to the ledger.
  static void dimentica_record(const QString& numero) {
    // Needs a registration that exists. A failed ASSERT leaves just this helper, and the calling
    // test carries on.
    std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, 0);
    ASSERT_FALSE(righe.empty());
    vmx::Handle h = 0;
    apri(8, h);
    RecMovContabili letta;
    ASSERT_EQ(leggi(h, 0, vmx::GET_UGUALE, righe.front().chiave_letta(), letta), vmx::OK);
    // Both versions are kept because riscrivi takes the record as read along with the new one.
    RecMovContabili senza = letta;
    senza.condizione_pagamento.clear();
    ASSERT_EQ(riscrivi(h, letta, senza), vmx::OK);
    vmx::VmxClose(h);
  }
  static Incasso incasso(const QString& parte) {
    Incasso m;
    m.data_registrazione = QStringLiteral("20/03/2023");
    m.numero_documento = QStringLiteral("12");
    m.data_documento = QStringLiteral("18/03/2023");
    m.descrizione = QStringLiteral("Incasso fattura");
    m.intestatario = parte;
    m.contropartita = QStringLiteral("Cassa");
    return m;
  }
  // Fills row i, which must exist in righe, and brings the collection's total up to date.
  static void riga(Incasso& m, int i, const QString& numero, const QString& data_fattura, double importo,
                   const QString& scadenza, double abbuono = 0) {
    RigaIncasso& r = m.righe[i];
    r.numero = numero;
    r.data_fattura = data_fattura;
    r.importo = importo;
    // A zero leaves the text empty, like a field nobody filled in.
    r.importo_testo = importo == 0 ? QString() : formatta(importo, QStringLiteral("0.00"));
    r.data_scadenza = scadenza;
    r.abbuono = abbuono;
    r.abbuono_testo = abbuono == 0 ? QString() : formatta(abbuono, QStringLiteral("0.00"));
    // Added up again over all the rows instead of adding this one, so filling a row twice does not
    // count it twice. Valuta keeps the sum in exact cents.
    Valuta somma;
    for (const RigaIncasso& x : m.righe) somma += Valuta::da_double(x.importo);
    m.importo = somma.a_double();
    m.importo_testo = QString::number(m.importo);
  }

  struct Linea {
    QString conto;
    double dare, avere;
    QString descrizione, partita;
  };
  // The journal reduced to the columns the tests compare, in the order righe_giornale returns it.
  static std::vector<Linea> linee() {
    std::vector<Linea> out;
    for (const auto& [k, r] : righe_giornale())
      out.push_back({r.codice_conto, r.dare, r.avere, r.descrizione, r.chiave_partita});
    return out;
  }
};

}  // namespace tarvo::test
