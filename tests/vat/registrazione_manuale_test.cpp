/*
 * Checks the manual entry of VAT rows: purchases, sales, takings, and deferred VAT recorded alone,
 * together with the annulment of what was registered. An entry passes through a check, which
 * returns the first wrong field, and then through a registration, which writes counters and
 * records as one unit and repeats the checks it depends on. The fixture sets the working year, the
 * VAT codes, the counters, one supplier and one customer. Tests then reopen the archives to see
 * what was stored, and simulated faults must leave rows and counters as they were.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "vat/ambiente_iva.h"
#include "vat/registrazione_manuale.h"

namespace tarvo::test {
namespace {

using iva::CampoRiga;
using iva::RegistroManuale;

// Declared ahead because the date tests use it before its definition further down.
iva::RigaManuale fattura_sospesa();

// Shared ground for the tests: valid rows to copy and spoil, and readers of the archives. Archive
// 5 holds sales, 6 purchases, 7 takings and 49 deferred VAT.
class RegistrazioneManuale : public ArchiviIva {
 protected:
  void SetUp() override {
    ArchiviIva::SetUp();
    anno_lavoro = QStringLiteral("2023");
    // A date field equal to this mask counts as not filled in, and is refused with the message for
    // a missing date rather than for an invalid one.
    maschera_data = QStringLiteral("__/__/2023");
    codice_iva(1, QStringLiteral("22"), 22);
    codice_iva(2, QStringLiteral("5"), 5);
    codice_iva(3, QStringLiteral("E"), 0);
    // With the counters at 0 the next registration takes number 1; the tests for a key already
    // taken rely on this.
    for (const char* k : {"ia", "iv", "ic"}) imposta_contatore(QLatin1String(k), 0);
    // The type letter decides where a party is accepted: f for purchases, c for sales. The same
    // name on the wrong side is refused.
    conto(QStringLiteral("00401"), QStringLiteral("ROSSI SRL"), QStringLiteral("f"));
    conto(QStringLiteral("00101"), QStringLiteral("BIANCHI SPA"), QStringLiteral("c"));
  }
  // Entries name the party by ragione_sociale, and the registration turns that into the account
  // code given here: ROSSI SRL is stored as 00401.
  static void conto(const QString& codice, const QString& nome, const QString& tipo) {
    RecPianoConti c;
    c.ragione_sociale = nome;
    c.tipo_conto = tipo;
    metti(han_pc, codice, c);
  }
  // A purchase that passes the check, so a test that spoils one field knows what caused the
  // refusal. The register stays at the default of RigaManuale, which is purchases.
  static iva::RigaManuale riga_acquisto() {
    iva::RigaManuale r;
    r.numero_registro = QStringLiteral("2");
    r.numero_documento = 345;
    r.data_documento = QStringLiteral("10/03/2023");
    r.protocollo = 17;
    r.parte = QStringLiteral("ROSSI SRL");
    r.imponibile = 100;
    r.codice_iva = QStringLiteral("22");
    r.imposta = 22;
    r.data_registrazione = QStringLiteral("15/03/2023");
    return r;
  }
  // Built on the purchase, so taxable amount, code, tax and the registration date of 15 March
  // carry over. The document is of 5 February, so the two dates fall in different months, and
  // protocol 0 is valid because a sale needs none.
  static iva::RigaManuale riga_vendita(bool differita) {
    iva::RigaManuale r = riga_acquisto();
    r.registro = RegistroManuale::Vendite;
    r.numero_registro = QStringLiteral("1");
    r.numero_documento = 7;
    r.data_documento = QStringLiteral("05/02/2023");
    r.protocollo = 0;
    r.parte = QStringLiteral("BIANCHI SPA");
    r.differita = differita;
    return r;
  }
  // A check of "Registra" that refuses `base` once `cambia` has spoilt it.
  struct CasoRifiuto {
    const char* nome;
    // Works on a copy of the valid row, and may break more than one field to show which check
    // comes first.
    std::function<void(iva::RigaManuale&)> cambia;
    CampoRiga campo;
    const char* messaggio;  // nullptr: beep only
  };
  // N is deduced from the array, so a case added to a table is run without any count to update.
  // The check is passed in, so full rows and deferred VAT alone share the same expectations.
  template <size_t N>
  void verifica_rifiuti(const CasoRifiuto (&casi)[N], const iva::RigaManuale& base,
                        CampoRiga (*controlla)(const iva::RigaManuale&)) {
    for (const CasoRifiuto& k : casi) {
      iva::RigaManuale r = base;
      k.cambia(r);
      // Messages and beeps pile up in msg, so they are cleared before the check for the counts
      // below to belong to this case.
      msg.mostrati.clear();
      msg.beeps = 0;
      EXPECT_EQ(controlla(r), k.campo) << k.nome;
      EXPECT_EQ(msg.beeps, 1) << k.nome;
      if (k.messaggio) {
        // A fatal assertion, because front() on an empty list would be undefined behaviour.
        ASSERT_EQ(msg.mostrati.size(), 1u) << k.nome;
        EXPECT_EQ(msg.mostrati.front().testo, QString::fromUtf8(k.messaggio)) << k.nome;
        EXPECT_EQ(msg.mostrati.front().titolo, QStringLiteral("Errore"));
        EXPECT_EQ(msg.mostrati.front().stile, 48);
      } else {
        EXPECT_TRUE(msg.mostrati.empty()) << k.nome;
      }
    }
  }
  // Returns the whole archive as key and record pairs. R has to be the record type of that archive
  // number. It opens and closes a handle of its own, so it leaves han_ia, han_iv and han_is for
  // the tests to inspect.
  template <typename R> static std::vector<std::pair<QString, R>> righe(int archivio) {
    std::vector<std::pair<QString, R>> out;
    vmx::Handle h = 0;
    apri(archivio, h);
    for (const QString& k : chiavi(h)) {
      R r;
      EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, k, r), vmx::OK);
      out.emplace_back(k, r);
    }
    vmx::VmxClose(h);
    return out;
  }
  // Counts keys without decoding the records, so one helper serves archives of different record
  // types.
  static int quante(int archivio) {
    vmx::Handle h = 0;
    apri(archivio, h);
    const int n = static_cast<int>(chiavi(h).size());
    vmx::VmxClose(h);
    return n;
  }
};

// 5 percent of 5.70 is 0.285 and becomes 0.29, while -0.285 becomes -0.28: a half goes towards the
// larger number, not away from zero. 22 percent of 10.27 is 2.2594, so 2.26, and 4.5 percent of
// 0.10 is 0.0045, so zero.
TEST_F(RegistrazioneManuale, IvaArrotondataAlCentesimoConMetaInSu) {
  struct Caso {
    double imponibile, aliquota, iva;
  } casi[] = {{5.70, 5, 0.29}, {10.27, 22, 2.26}, {100, 22, 22}, {123.45, 0, 0}, {-5.70, 5, -0.28}, {0.10, 4.5, 0.0}};
  // The comparison is exact, so the function has to return the very double that the two-decimal
  // literal gives, not a value close to it.
  for (const Caso& k : casi) EXPECT_EQ(iva::iva_manuale(k.imponibile, k.aliquota), k.iva) << k.imponibile;
}

TEST_F(RegistrazioneManuale, AcquistoConRegistroEProtocolloNellaChiave) {
  imposta_contatore(QStringLiteral("ia"), 41);
  const iva::RigaManuale r = riga_acquisto();
  ASSERT_EQ(iva::controlla_riga_manuale(r), CampoRiga::Nessuno);
  ASSERT_TRUE(iva::registra_riga_manuale(r));
  const auto scritte = righe<RecIvaAcquisti>(6);
  ASSERT_EQ(scritte.size(), 1u);
  const auto& [chiave, a] = scritte.front();
  // The key is the new counter value after a space, with no padding to a width: 41 gives " 42",
  // and a first row gets " 1".
  EXPECT_EQ(chiave, QStringLiteral(" 42"));
  EXPECT_EQ(a.mese, QStringLiteral("03"));
  EXPECT_EQ(a.protocollo, QStringLiteral("00017"));
  EXPECT_EQ(a.numero_documento, QStringLiteral("000345"));
  // Register 2 followed by the protocol on five digits. The annulment of a purchase looks for
  // register and protocol, so this layout matters beyond the row itself.
  EXPECT_EQ(a.registro_protocollo, QStringLiteral("200017"));
  EXPECT_EQ(a.codice_fornitore, QStringLiteral("00401"));
  EXPECT_EQ(a.aliquota, QStringLiteral(" 22"));
  EXPECT_EQ(a.data_registrazione, QStringLiteral("15/03/2023"));
  EXPECT_EQ(contatore(QStringLiteral("ia")), 42);
  // The shared handle has to read zero again once the registration is over, after a success as
  // after a fault.
  EXPECT_EQ(han_ia, 0);
}

TEST_F(RegistrazioneManuale, VenditaDifferitaECorrispettivo) {
  iva::RigaManuale v = riga_vendita(true);
  v.imponibile = 1000;
  v.imposta = 220;
  ASSERT_TRUE(iva::registra_riga_manuale(v));
  const auto iv = righe<RecIvaVendite>(5);
  ASSERT_EQ(iv.size(), 1u);
  // Sales numbers take five digits, while the document number of a purchase takes six.
  EXPECT_EQ(iv.front().second.numero_documento, QStringLiteral("00007"));
  EXPECT_EQ(iv.front().second.registro_numero, QStringLiteral("100007"));
  EXPECT_EQ(iv.front().second.codice_cliente, QStringLiteral("00101"));
  const auto is = righe<RecIvaSospesa>(49);
  ASSERT_EQ(is.size(), 1u);
  EXPECT_EQ(is.front().first, QStringLiteral("00000001"));
  // Register 1, number 00007 and the date as year, month and day, joined: this key ties the
  // deferred record to its invoice.
  EXPECT_EQ(is.front().second.chiave_fattura, QStringLiteral("10000720230205"));
  EXPECT_EQ(is.front().second.data_fattura, QStringLiteral("20230205"));
  EXPECT_EQ(is.front().second.totale, 1220);
  // An empty collection date marks the VAT as still deferred; the sum is 1000 + 220 = 1220.
  EXPECT_TRUE(is.front().second.data_incasso.isEmpty());

  // the check box plays no part outside sales
  iva::RigaManuale c = riga_vendita(true);
  c.registro = RegistroManuale::Corrispettivi;
  c.parte.clear();
  ASSERT_EQ(iva::controlla_riga_manuale(c), CampoRiga::Nessuno);
  ASSERT_TRUE(iva::registra_riga_manuale(c));
  const auto ic = righe<RecIvaCorrispettivi>(7);
  ASSERT_EQ(ic.size(), 1u);
  // Takings store the document date as year, month and day, whereas sales rows keep it as typed,
  // with slashes.
  EXPECT_EQ(ic.front().second.data_documento, QStringLiteral("20230205"));
  EXPECT_EQ(ic.front().second.registro_numero, QStringLiteral("100007"));
  // The one record is that of the sale above; the takings row had the flag set and added none.
  EXPECT_EQ(quante(49), 1);
}

TEST_F(RegistrazioneManuale, ControlliNellOrdineSenzaScrivereNulla) {
  // Most cases break a later check as well, so the field returned proves the order. A party that
  // is filled in but of the wrong kind is refused before an empty register, while an empty party
  // is noticed after it. An unknown party or code just beeps, with no message.
  const CasoRifiuto casi[] = {
      {"cliente negli acquisti", [](auto& r) { r.parte = QStringLiteral("BIANCHI SPA"); r.numero_registro.clear(); },
       CampoRiga::text5, nullptr},
      {"registro vuoto", [](auto& r) { r.numero_registro.clear(); r.parte.clear(); }, CampoRiga::text1, nullptr},
      {"parte vuota", [](auto& r) { r.parte.clear(); r.data_registrazione.clear(); }, CampoRiga::text5,
       "Non è stato inserito il cliente/fornitore"},
      {"data registrazione", [](auto& r) { r.data_registrazione = maschera_data; r.data_documento.clear(); },
       CampoRiga::Text9, "Non è stata inserita la data"},
      {"data documento", [](auto& r) { r.data_documento = QStringLiteral("__/__/____"); r.numero_documento = 0; },
       CampoRiga::text3, "Non è stata inserita la data"},
      {"documento", [](auto& r) { r.numero_documento = 0; r.protocollo = 0; }, CampoRiga::Text2,
       "Non è stata inserito il documento"},
      {"protocollo", [](auto& r) { r.protocollo = 0; r.codice_iva.clear(); }, CampoRiga::text4,
       "Non è stata inserito il protocollo"},
      {"codice vuoto", [](auto& r) { r.codice_iva.clear(); }, CampoRiga::text7, "Non è stata inserito il codice iva"},
      {"codice ignoto", [](auto& r) { r.codice_iva = QStringLiteral("99"); }, CampoRiga::text7, nullptr},
  };
  verifica_rifiuti(casi, riga_acquisto(), iva::controlla_riga_manuale);
  // a sale needs no protocol; takings need no party
  iva::RigaManuale v = riga_vendita(false);
  EXPECT_EQ(iva::controlla_riga_manuale(v), CampoRiga::Nessuno);
  v.registro = RegistroManuale::Corrispettivi;
  // The name matches no account, yet the row passes: for takings the party is not looked up.
  v.parte = QStringLiteral("NESSUNO");
  EXPECT_EQ(iva::controlla_riga_manuale(v), CampoRiga::Nessuno);
  // The check must be free of side effects, even for the rows it accepts.
  EXPECT_EQ(quante(6) + quante(5) + quante(7), 0);
}

TEST_F(RegistrazioneManuale, DateImpossibiliOFuoriEsercizioRifiutateSenzaScrivere) {
  struct Caso {
    const char* nome;
    const char* registrazione;
    const char* documento;
    // The field the check must return. The registration date is judged first, and it must fall in
    // the working year; a document may be of another year, so 31/06/2022 fails for its day alone.
    CampoRiga campo;
  } casi[] = {
      {"mese 13 in registrazione", "01/13/2023", "10/03/2023", CampoRiga::Text9},
      {"31 aprile in registrazione", "31/04/2023", "10/03/2023", CampoRiga::Text9},
      {"registrazione di un altro anno", "15/03/2022", "10/03/2023", CampoRiga::Text9},
      {"29 febbraio di un anno non bisestile", "29/02/2023", "10/03/2023", CampoRiga::Text9},
      {"registrazione non numerica", "1a/03/2023", "10/03/2023", CampoRiga::Text9},
      {"mese 13 nel documento", "15/03/2023", "01/13/2023", CampoRiga::text3},
      {"31 giugno nel documento", "15/03/2023", "31/06/2022", CampoRiga::text3},
      {"documento oltre gli anni ammessi", "15/03/2023", "10/03/2100", CampoRiga::text3},
  };
  // Pairs a valid row with its check and its registration, so all eight bad dates run against the
  // four kinds of entry.
  struct Entrata {
    const char* nome;
    iva::RigaManuale base;
    CampoRiga (*controlla)(const iva::RigaManuale&);
    bool (*registra)(const iva::RigaManuale&);
  };
  iva::RigaManuale corrispettivo = riga_vendita(false);
  corrispettivo.registro = RegistroManuale::Corrispettivi;
  corrispettivo.parte.clear();
  const Entrata entrate[] = {
      {"acquisto", riga_acquisto(), iva::controlla_riga_manuale, iva::registra_riga_manuale},
      {"vendita differita", riga_vendita(true), iva::controlla_riga_manuale, iva::registra_riga_manuale},
      {"corrispettivo", corrispettivo, iva::controlla_riga_manuale, iva::registra_riga_manuale},
      {"sola iva differita", fattura_sospesa(), iva::controlla_sospesa_manuale, iva::registra_sospesa_manuale},
  };
  for (const Entrata& e : entrate) {
    for (const Caso& k : casi) {
      iva::RigaManuale r = e.base;
      // Both dates are replaced, with one of them valid, so the refusal can be traced to the
      // other.
      r.data_registrazione = QLatin1String(k.registrazione);
      r.data_documento = QLatin1String(k.documento);
      // the check of "Registra", then the service alone as a later caller would call it
      msg.mostrati.clear();
      msg.beeps = 0;
      EXPECT_EQ(e.controlla(r), k.campo) << e.nome << ": " << k.nome;
      EXPECT_EQ(msg.beeps, 1) << e.nome << ": " << k.nome;
      ASSERT_EQ(msg.mostrati.size(), 1u) << e.nome << ": " << k.nome;
      EXPECT_EQ(msg.mostrati.front().testo, QString::fromUtf8("La data inserita non è valida"));
      msg.mostrati.clear();
      // The registration is called although the check refused, so it has to reject the date by
      // itself instead of relying on its caller.
      EXPECT_FALSE(e.registra(r)) << e.nome << ": " << k.nome;
      EXPECT_FALSE(msg.mostrati.empty()) << e.nome << ": " << k.nome << ": the refusal is said";
    }
  }
  EXPECT_EQ(quante(5) + quante(6) + quante(7) + quante(49), 0);
  // A refused entry must not use up a number either, or the next valid row would leave a gap.
  for (const char* k : {"ia", "iv", "ic", "is"}) EXPECT_EQ(contatore(QLatin1String(k)), 0) << k;
  // the last day of February of a leap year and a document of an earlier year are real dates
  anno_lavoro = QStringLiteral("2024");
  iva::RigaManuale r = riga_acquisto();
  r.data_registrazione = QStringLiteral("29/02/2024");
  r.data_documento = QStringLiteral("31/12/2023");
  // The same 29 February is refused in 2023. For a purchase the document may precede the working
  // year, unlike for takings.
  EXPECT_EQ(iva::controlla_riga_manuale(r), CampoRiga::Nessuno);
}

TEST_F(RegistrazioneManuale, UnCorrispettivoCadeNelMeseDellaDataDelDocumento) {
  // takings of 28 February typed on 3 March belong to February, as the takings
  // registration writes them; purchases and sales keep the registration month
  for (const RegistroManuale registro :
       {RegistroManuale::Corrispettivi, RegistroManuale::Acquisti, RegistroManuale::Vendite}) {
    // The purchase needs its own base row, because a sale has no protocol and names a customer.
    iva::RigaManuale r = registro == RegistroManuale::Acquisti ? riga_acquisto() : riga_vendita(false);
    r.registro = registro;
    if (registro == RegistroManuale::Corrispettivi) r.parte.clear();
    r.data_documento = QStringLiteral("28/02/2023");
    r.data_registrazione = QStringLiteral("03/03/2023");
    ASSERT_TRUE(iva::registra_riga_manuale(r));
  }
  // The document is of February and the registration of March, so 02 can come from the document
  // date alone; the two registers checked at the end expect 03.
  EXPECT_EQ(righe<RecIvaCorrispettivi>(7).front().second.mese, QStringLiteral("02"));
  // so takings of another year have no month here: refused like the takings registration refuses them
  iva::RigaManuale vecchio = riga_vendita(false);
  vecchio.registro = RegistroManuale::Corrispettivi;
  vecchio.parte.clear();
  vecchio.data_documento = QStringLiteral("31/12/2022");
  msg.mostrati.clear();
  EXPECT_EQ(iva::controlla_riga_manuale(vecchio), CampoRiga::text3);
  ASSERT_EQ(msg.mostrati.size(), 1u);
  EXPECT_EQ(msg.mostrati.front().testo, QString::fromUtf8("La data inserita non è valida"));
  // The registration refuses it without help from the check, and the single row of February must
  // remain alone.
  EXPECT_FALSE(iva::registra_riga_manuale(vecchio));
  EXPECT_EQ(righe<RecIvaCorrispettivi>(7).size(), 1u);
  EXPECT_EQ(righe<RecIvaAcquisti>(6).front().second.mese, QStringLiteral("03"));
  EXPECT_EQ(righe<RecIvaVendite>(5).front().second.mese, QStringLiteral("03"));
}

TEST_F(RegistrazioneManuale, UnGuastoNonLasciaNeRigaNeSospesaNeContatore) {
  // the counter, the register row, the deferred-VAT record, the commit
  for (const auto& [op, dopo] : {std::pair{"VmxPut", 0}, {"VmxPut", 1}, {"VmxPut", 3}, {"commit", 0}}) {
    // The last value is the number of writes that succeed first. Write 0 is the counter, 1 the
    // register row and 3 the deferred record, so the later cases fail with earlier writes already
    // made and to be undone.
    vmx::guasto_simulato(QLatin1String(op), QString(), vmx::DISCO, dopo);
    EXPECT_FALSE(iva::registra_riga_manuale(riga_vendita(true))) << op;
    vmx::nessun_guasto();
    EXPECT_EQ(quante(5), 0) << op;
    EXPECT_EQ(quante(49), 0) << op;
    // The counter was raised before the row was written, so its return to 0 shows that it belongs
    // to the same transaction. It also lets the next case start from the same state.
    EXPECT_EQ(contatore(QStringLiteral("iv")), 0) << op;
    EXPECT_EQ(contatore(QStringLiteral("is")), 0) << op;
    EXPECT_EQ(han_iv, 0);
    EXPECT_EQ(han_is, 0);
  }
  // a key already taken refuses the whole row
  scrivi_in(5, QStringLiteral(" 1"), RecIvaVendite{});
  // The counter stands at 0, so the registration picks key " 1" and meets the row just planted.
  // The refusal also covers the deferred record, which had no conflict of its own.
  EXPECT_FALSE(iva::registra_riga_manuale(riga_vendita(true)));
  EXPECT_EQ(quante(5), 1);
  EXPECT_EQ(quante(49), 0);
}

// The party is looked up again at registration: a look-up that fails (or a
// party gone meanwhile) refuses the registration, told, and nothing is
// stored: no row with an empty customer or supplier.
TEST_F(RegistrazioneManuale, UnaParteIllegibileAllaRegistrazioneRifiutaTutto) {
  struct Caso {
    const char* nome;
    iva::RigaManuale riga;
    // Selects the registration of deferred VAT alone in place of that of a full row.
    bool sola_sospesa;
    vmx::Status guasto;  // OK: the party's account deleted before "Registra"
  } casi[] = {
      {"acquisto", riga_acquisto(), false, vmx::DISCO},
      {"vendita", riga_vendita(true), false, vmx::OCCUPATO},
      {"sospesa", riga_vendita(false), true, vmx::RECORD_ERRATO},
      {"acquisto, fornitore tolto", riga_acquisto(), false, vmx::OK},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    msg.beeps = 0;
    if (c.guasto != vmx::OK) {
      vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), c.guasto);
    } else {
      // This removes the supplier for good, so the case has to stay last: the first one needs the
      // account to exist and the read to fail.
      ASSERT_EQ(vmx::VmxDelete(han_pc, QStringLiteral("00401")), vmx::OK);
    }
    EXPECT_FALSE(c.sola_sospesa ? iva::registra_sospesa_manuale(c.riga) : iva::registra_riga_manuale(c.riga));
    vmx::nessun_guasto();
    EXPECT_GE(msg.beeps, 1);
    // A failed read shows a message, while a party that is merely absent gives just the beep. Both
    // refuse the registration.
    EXPECT_EQ(msg.mostrati.empty(), c.guasto == vmx::OK);
    EXPECT_EQ(quante(5) + quante(6) + quante(49), 0);
    for (const char* k : {"ia", "iv", "is"}) EXPECT_EQ(contatore(QLatin1String(k)), 0) << k;
  }
}

// A walk of the register that fails while an annulment counts or deletes
// its rows: told, nothing counted, nothing deleted.
TEST_F(RegistrazioneManuale, AnnullamentoConUnaLetturaFallitaNonCancellaNulla) {
  // Two rows share protocol 12, the ones to annul; the third has protocol 13 and makes the walk
  // longer.
  for (const char* n : {"000001", "000002"}) acquisto("03", "00012", n, "01/03/2023", "F", 10, "22", " 22", 2);
  acquisto("03", "00013", "000003", "01/03/2023", "F", 10, "22", " 22", 2);
  vendita("02", "00007", "05/02/2023", "C", 10, "22", " 22", 2.2);
  sospesa("00007", "20230205", 10, 2.2, QString());
  iva::RegistrazioneDaAnnullare a{RegistroManuale::Acquisti, QStringLiteral("1"), 12, QString()};
  iva::RegistrazioneDaAnnullare v{RegistroManuale::Vendite, QStringLiteral("1"), 7, QStringLiteral("05/02/2023")};
  // With 1 the walk breaks after its first read. With 3 as many reads succeed as there are rows,
  // so a fault must not be mistaken for the normal end of the register.
  for (const auto& [tabella, dopo] : {std::pair{"ia", 1}, {"ia", 3}}) {
    msg.mostrati.clear();
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), vmx::DISCO, dopo);
    const iva::Trovate t = iva::conta_righe_registrazione(a);
    vmx::nessun_guasto();
    // letta tells an unreadable register from one with no match, since both give 0 rows.
    EXPECT_FALSE(t.letta);
    EXPECT_EQ(t.righe, 0);
    EXPECT_FALSE(msg.mostrati.empty());
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(tabella), vmx::OCCUPATO, dopo);
    // -1 stands for failure and is distinct from a count of deleted rows. The rows still present
    // afterwards show that a partial deletion does not survive.
    EXPECT_EQ(iva::annulla_righe_registrazione(a), -1);
    vmx::nessun_guasto();
    EXPECT_EQ(quante(6), 3);
  }
  // the deferred-VAT look-up of a sale
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("is"), vmx::DISCO);
  EXPECT_FALSE(iva::conta_righe_registrazione(v).letta);
  // The fault is set anew before each of these calls, so that each one meets it by itself.
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("is"), vmx::DISCO);
  EXPECT_EQ(iva::annulla_righe_registrazione(v), -1);
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("is"), vmx::DISCO);
  // An empty optional means the look-up failed. When it works the answer is a bool, true here
  // because the record is still there.
  EXPECT_FALSE(iva::sospesa_trovata(v).has_value());
  vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("is"), vmx::DISCO);
  EXPECT_FALSE(iva::annulla_sospesa(v));
  vmx::nessun_guasto();
  EXPECT_EQ(quante(5), 1);
  EXPECT_EQ(quante(49), 1);
  EXPECT_EQ(iva::sospesa_trovata(v), std::optional<bool>(true));
}

// A sales invoice of an earlier situation whose VAT is still deferred.
iva::RigaManuale fattura_sospesa() {
  iva::RigaManuale r;
  r.registro = RegistroManuale::Vendite;
  r.numero_registro = QStringLiteral("1");
  r.numero_documento = 12;
  // A document more than ten years older than the working year is accepted; the registration date
  // still has to fall in 2023.
  r.data_documento = QStringLiteral("20/11/2012");
  r.parte = QStringLiteral("BIANCHI SPA");
  r.imponibile = 1000;
  r.codice_iva = QStringLiteral("22");
  // 22 percent of 1000 would be 220. The typed 200 is stored unchanged, so neither the check nor
  // the registration recomputes the tax.
  r.imposta = 200;
  r.data_registrazione = QStringLiteral("15/03/2023");
  return r;
}

TEST_F(RegistrazioneManuale, SolaIvaDifferitaControlliNellOrdineSenzaScrivereNulla) {
  // each case also breaks the next check, so a check out of order shows
  const CasoRifiuto casi[] = {
      {"fornitore come cliente", [](auto& r) { r.parte = QStringLiteral("ROSSI SRL"); r.numero_registro.clear(); },
       CampoRiga::text5, nullptr},
      {"nome ignoto", [](auto& r) { r.parte = QStringLiteral("NESSUNO"); }, CampoRiga::text5, nullptr},
      {"registro vuoto", [](auto& r) { r.numero_registro.clear(); r.parte.clear(); }, CampoRiga::text1, nullptr},
      {"cliente vuoto", [](auto& r) { r.parte.clear(); r.data_registrazione.clear(); }, CampoRiga::text5,
       "Non è stato inserito il cliente"},
      {"data registrazione", [](auto& r) { r.data_registrazione = maschera_data; r.data_documento.clear(); },
       CampoRiga::Text9, "Non è stata inserita la data"},
      {"data fattura", [](auto& r) { r.data_documento = QStringLiteral("__/__/____"); r.numero_documento = 0; },
       CampoRiga::text3, "Non è stata inserita la data"},
      {"fattura", [](auto& r) { r.numero_documento = 0; r.imponibile = 0; }, CampoRiga::Text2,
       "Non è stata inserito il documento"},
      {"imponibile", [](auto& r) { r.imponibile = 0; r.codice_iva.clear(); }, CampoRiga::text6,
       "Non è stata inserito l'imponibile"},
      {"codice vuoto", [](auto& r) { r.codice_iva.clear(); }, CampoRiga::text7, "Non è stata inserito il codice iva"},
      {"codice ignoto", [](auto& r) { r.codice_iva = QStringLiteral("99"); }, CampoRiga::text7, nullptr},
  };
  // The order is that of a full row, with two differences: a taxable amount of zero is refused,
  // and there is no protocol check.
  verifica_rifiuti(casi, fattura_sospesa(), iva::controlla_sospesa_manuale);
  // whatever register the row names, it is a sale: no protocol, a customer
  iva::RigaManuale r = fattura_sospesa();
  r.registro = RegistroManuale::Acquisti;
  msg.beeps = 0;
  // As a purchase this row would be refused, because BIANCHI SPA is a customer and the protocol is
  // 0. Passing shows that the register on the row is ignored here.
  EXPECT_EQ(iva::controlla_sospesa_manuale(r), CampoRiga::Nessuno);
  EXPECT_EQ(msg.beeps, 0);
  EXPECT_EQ(quante(49), 0);
  EXPECT_EQ(contatore(QStringLiteral("is")), 0);
}

TEST_F(RegistrazioneManuale, SolaIvaDifferitaScriveIlSoloRecordSospeso) {
  imposta_contatore(QStringLiteral("is"), 41);
  const iva::RigaManuale r = fattura_sospesa();
  ASSERT_EQ(iva::controlla_sospesa_manuale(r), CampoRiga::Nessuno);
  ASSERT_TRUE(iva::registra_sospesa_manuale(r));
  const auto is = righe<RecIvaSospesa>(49);
  ASSERT_EQ(is.size(), 1u);
  const auto& [chiave, s] = is.front();
  // Deferred records use eight digits with leading zeros, unlike the keys of the register rows:
  // after 41 comes 00000042.
  EXPECT_EQ(chiave, QStringLiteral("00000042"));
  EXPECT_EQ(s.registro, QStringLiteral("1"));
  EXPECT_EQ(s.numero_fattura, QStringLiteral("00012"));
  EXPECT_EQ(s.data_fattura, QStringLiteral("20121120"));
  EXPECT_EQ(s.chiave_fattura, QStringLiteral("10001220121120"));
  EXPECT_EQ(s.codice_cliente, QStringLiteral("00101"));
  EXPECT_EQ(s.imponibile, 1000);
  EXPECT_EQ(s.imposta, 200);
  EXPECT_EQ(s.totale, 1200);
  EXPECT_TRUE(s.data_incasso.isEmpty());
  EXPECT_EQ(contatore(QStringLiteral("is")), 42);
  // The invoice belongs to an earlier period, so no register row may appear, nor may the sales
  // counter move.
  EXPECT_EQ(quante(5) + quante(6) + quante(7), 0);
  EXPECT_EQ(contatore(QStringLiteral("iv")), 0);
  EXPECT_EQ(han_is, 0);

  // the annulment of the deferred VAT alone finds it by register, number and date
  const iva::RegistrazioneDaAnnullare a{RegistroManuale::Vendite, QStringLiteral("1"), 12, QStringLiteral("20/11/2012")};
  EXPECT_TRUE(iva::sospesa_trovata(a));
  // The date is typed with slashes and stored as 20121120, so the annulment has to convert it
  // before it can match the record.
  EXPECT_TRUE(iva::annulla_sospesa(a));
  EXPECT_EQ(quante(49), 0);
}

TEST_F(RegistrazioneManuale, SolaIvaDifferitaUnGuastoNonLasciaNeRecordNeContatore) {
  // the counter, the record, the commit
  for (const auto& [op, dopo] : {std::pair{"VmxPut", 0}, {"VmxPut", 1}, {"commit", 0}}) {
    msg.mostrati.clear();
    vmx::guasto_simulato(QLatin1String(op), QString(), vmx::DISCO, dopo);
    EXPECT_FALSE(iva::registra_sospesa_manuale(fattura_sospesa())) << op;
    vmx::nessun_guasto();
    EXPECT_FALSE(msg.mostrati.empty()) << op << ": the failure is reported";
    EXPECT_EQ(quante(49), 0) << op;
    EXPECT_EQ(contatore(QStringLiteral("is")), 0) << op;
    EXPECT_EQ(han_is, 0);
  }
  // a key already taken refuses the record and gives the number back
  scrivi_in(49, QStringLiteral("00000001"), RecIvaSospesa{});
  // The counter is at 0, so the new record would take the key just planted.
  EXPECT_FALSE(iva::registra_sospesa_manuale(fattura_sospesa()));
  EXPECT_EQ(quante(49), 1);
  EXPECT_EQ(contatore(QStringLiteral("is")), 0);
}

TEST_F(RegistrazioneManuale, ImportiFuoriDaiLimitiRifiutatiSenzaScrivere) {
  // amounts that no field of eight integer digits holds, on either entry
  for (const double importo : {100000000.0, -100000000.0, std::nan("")}) {
    for (const bool sola : {false, true}) {
      // The full row gets a bad taxable amount and the deferred one a bad tax, so between them
      // both fields are tried.
      iva::RigaManuale r = sola ? fattura_sospesa() : riga_vendita(true);
      (sola ? r.imposta : r.imponibile) = importo;
      msg.mostrati.clear();
      EXPECT_FALSE(sola ? iva::registra_sospesa_manuale(r) : iva::registra_riga_manuale(r)) << importo;
      ASSERT_FALSE(msg.mostrati.empty());
      EXPECT_EQ(msg.mostrati.front().testo, QStringLiteral("IMPORTO NON VALIDO O FUORI DAI LIMITI"));
    }
  }
  EXPECT_EQ(quante(5) + quante(49), 0);
  EXPECT_EQ(contatore(QStringLiteral("iv")) + contatore(QStringLiteral("is")), 0);
}

TEST_F(RegistrazioneManuale, AnnullamentoDiUnaRegistrazione) {
  // One registration can span several rows, here one for each VAT code, all under register 1 and
  // protocol 12.
  for (const char* c : {"22", "5", "E"}) acquisto("03", "00012", "000001", "01/03/2023", "F", 10, c, " 1", 1);
  acquisto("03", "00013", "000002", "01/03/2023", "F", 10, "22", " 22", 2);
  // Same protocol but register 2, so it must survive, as must protocol 13 in register 1.
  acquisto("03", "00012", "000003", "01/03/2023", "F", 10, "22", " 22", 2, QStringLiteral("2"));
  iva::RegistrazioneDaAnnullare a{RegistroManuale::Acquisti, QStringLiteral("1"), 12, QString()};
  const iva::Trovate t = iva::conta_righe_registrazione(a);
  EXPECT_EQ(t.righe, 3);
  EXPECT_EQ(iva::domanda_annullamento(t), QStringLiteral("Sono state trovate n. 3 registrazione/i. Si vogliono annullare?"));
  EXPECT_EQ(iva::annulla_righe_registrazione(a), 3);
  const auto rimaste = righe<RecIvaAcquisti>(6);
  ASSERT_EQ(rimaste.size(), 2u);
  for (const auto& [k, r] : rimaste) EXPECT_NE(r.registro + r.protocollo, QStringLiteral("100012"));

  // sales: the date counts, and the deferred-VAT record goes with the rows
  vendita("02", "00007", "05/02/2023", "C", 10, "22", " 22", 2.2);
  // Same register and number as the row above, one day later: only the date keeps it out of the
  // annulment.
  vendita("02", "00007", "06/02/2023", "C", 10, "22", " 22", 2.2);
  sospesa("00007", "20230205", 10, 2.2, QString());
  iva::RegistrazioneDaAnnullare v{RegistroManuale::Vendite, QStringLiteral("1"), 7, QStringLiteral("05/02/2023")};
  const iva::Trovate tv = iva::conta_righe_registrazione(v);
  EXPECT_EQ(tv.righe, 1);
  EXPECT_TRUE(tv.differita);
  EXPECT_TRUE(iva::domanda_annullamento(tv).contains(QStringLiteral("esigibilità differita")));
  vmx::guasto_simulato(QStringLiteral("VmxDelete"), QString(), vmx::DISCO);
  // The delete fails, so the sales row and its deferred record both have to stay; the same call
  // then succeeds with the fault lifted.
  EXPECT_EQ(iva::annulla_righe_registrazione(v), -1);
  vmx::nessun_guasto();
  EXPECT_EQ(quante(5), 2);
  EXPECT_EQ(quante(49), 1);
  EXPECT_EQ(iva::annulla_righe_registrazione(v), 1);
  const auto iv = righe<RecIvaVendite>(5);
  ASSERT_EQ(iv.size(), 1u);
  // The invoice of 6 February is left, and the deferred record has gone with the row of the 5th.
  EXPECT_EQ(iv.front().second.data_documento, QStringLiteral("06/02/2023"));
  EXPECT_EQ(quante(49), 0);

  // takings: the date plays no part
  corrispettivo("03", "20230301", 10, "22", " 22", 2.2);
  corrispettivo("03", "20230302", 10, "22", " 22", 2.2);
  iva::RegistrazioneDaAnnullare c{RegistroManuale::Corrispettivi, QStringLiteral("1"), 1, QString()};
  // Two takings rows exist and number 1 matches one of them, although the date is left empty.
  EXPECT_EQ(iva::conta_righe_registrazione(c).righe, 1);
  EXPECT_EQ(iva::annulla_righe_registrazione(c), 1);
  EXPECT_EQ(quante(7), 1);
}

}  // namespace
}  // namespace tarvo::test
