/*
 * Checks the issuing of a document from its type to its printout: the type gives the counter,
 * print code and window labels, a number is proposed and checked over its numbering group, the
 * party is loaded from the chart, and the grid's rows are typed, priced and taxed. Most tests act
 * on a document model in memory, with the archives behind it for look-ups of numbers, parties and
 * VAT codes. Grid moves answer with the field and row to go to, while scrolling changes the model
 * itself. Refusals are read from the beeps and messages the fixture records, and simulated read
 * failures show that no half-read result is used.
 */
#include <gtest/gtest.h>

#include "ambiente_documenti.h"
#include "core/base/globali.h"
#include "documents/documento_successivo.h"
#include "documents/emissione_documento.h"
#include "documents/fattura_riepilogativa.h"
#include "documents/registrazione_documento.h"
#include "documents/vendita_banco.h"

namespace tarvo::test {
namespace {

using namespace documenti;

// Adds the texts of the messages shown, in order, and a way to put a row in the sales register
// without going through a registration.
class EmissioneDocumento : public ArchiviDocumenti {
 protected:
  QStringList testi() const {
    QStringList out;
    for (const auto& x : msg.mostrati) out << x.testo;
    return out;
  }
  // The number is stored in the documents' own text form, since the look-up of numbers already
  // used has to match it.
  static void riga_iva_vendite(const QString& chiave, int32_t numero) {
    vmx::Handle h = 0;
    apri(5, h);
    RecIvaVendite r;
    r.numero_documento = numero_documento_testo(numero);
    metti(h, chiave, r);
    vmx::VmxClose(h);
  }
};

// Option and type are different numberings: option 5 is type 7, option 9 type 6, option 10 type 9.
// Types with the same counter draw their numbers from one series, as 4 and 7 do from "bv" and 6
// and 9 from "fv1".
TEST_F(EmissioneDocumento, EveryTypeHasItsSlotCounterPrintCodeAndPresentation) {
  struct Caso {
    int opzione;
    int tipo;
    const char* contatore;
    const char* stampa;
    const char* parte;
    const char* nuova;
    const char* causale;
    // In the table below, ritenuta is set for type 6 alone and riferimento for type 9 alone;
    // sconto_cassa is off for type 12, and spedizione for types 9, 11 and 12.
    bool ritenuta, riferimento, sconto_cassa, spedizione;
  } casi[] = {
      {1, 1, "of", "of", "Cliente", "RCLIENTE", "Vendita", false, false, true, true},
      {2, 2, "co", "co", "Cliente", "RCLIENTE", "Vendita", false, false, true, true},
      {4, 4, "bv", "bv", "Cliente", "RCLIENTE", "Vendita", false, false, true, true},
      {5, 7, "bv", "br", "Fornitore", "regforn", "Reso", false, false, true, true},
      {9, 6, "fv1", "fa", "Cliente", "RCLIENTE", "Vendita", true, false, true, true},
      {10, 9, "fv1", "nc", "Cliente", "RCLIENTE", "Vendita", false, true, true, false},
      {11, 10, "or", "or", "Fornitore", "regforn", "Vendita", false, false, true, true},
      {12, 11, "bc", "bc", "Fornitore", "regforn", "Vendita", false, false, true, false},
      {13, 12, "co1", "rr", "Cliente", "RCLIENTE", "Vendita", false, false, false, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.opzione);
    const TipoEmissione* t = tipo_da_opzione(c.opzione);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tipo, c.tipo);
    // Compares addresses: both look-ups must give the same entry, not two equal ones.
    EXPECT_EQ(tipo_da_numero(c.tipo), t);
    EXPECT_EQ(contatore_documento(c.tipo), QLatin1String(c.contatore));
    EXPECT_EQ(QLatin1String(t->codice_stampa_doc), QLatin1String(c.stampa));
    const PresentazioneTipo p = presentazione_tipo(c.tipo);
    EXPECT_EQ(p.etichetta_parte, QLatin1String(c.parte));
    EXPECT_EQ(p.finestra_nuova_parte, QLatin1String(c.nuova));
    EXPECT_EQ(p.nuova_parte, QString(c.parte == QLatin1String("Cliente") ? "N&uovo cliente" : "N&uovo fornitore"));
    EXPECT_EQ(p.causale, QLatin1String(c.causale));
    EXPECT_EQ(p.ritenuta, c.ritenuta);
    EXPECT_EQ(p.riferimento, c.riferimento);
    EXPECT_EQ(p.sconto_cassa, c.sconto_cassa);
    EXPECT_EQ(p.spedizione, c.spedizione);
  }
  // An option without a type answers null, so a caller must test the pointer before using it.
  EXPECT_EQ(tipo_da_opzione(3), nullptr);
}

// The number proposed is the first one from the counter on that is free,
// whichever window stored the others: the sales register's rows (the
// journal's sales invoices) for an invoice and a credit note, the documents
// of the numbering group for every type.
TEST_F(EmissioneDocumento, NumberProposedIsTheFirstFreeFromTheCounter) {
  imposta_contatore("fv1", 4);
  imposta_contatore("bv", 7);
  for (int n = 1; n <= 5; ++n) riga_iva_vendite(QStringLiteral(" %1").arg(n), n);
  documento("00000001", TIPO_NOTA_CREDITO, 6);
  documento("00000002", TIPO_DDT, 8);
  documento("00000003", TIPO_BOLLA_RESO, 9);
  EXPECT_EQ(numero_proposto(TIPO_FATTURA), 7);
  EXPECT_EQ(numero_proposto(TIPO_NOTA_CREDITO), 7);
  EXPECT_EQ(numero_proposto(TIPO_DDT), 10);
  EXPECT_EQ(contatore("fv1"), 4);  // the proposal raises nothing
  EXPECT_TRUE(msg.mostrati.empty());
  // Zero handles show that the look-up closed the tables it opened.
  EXPECT_EQ(han_xx, 0);
  EXPECT_EQ(han_iv, 0);
}

// A counter that cannot be read, or a look-up of the numbers held that
// fails, proposes no number (0, the field left empty) in each window that
// proposes one: a number worked out from a read cut short could be one
// already used. The failure is told once; read whole, the same proposal is
// a number again.
TEST_F(EmissioneDocumento, ACounterOrALookUpNotReadProposesNoNumber) {
  imposta_contatore("bv", 7);
  imposta_contatore("fv1", 4);
  imposta_contatore("co1", 11);
  // Each place is a function without captures, so places with different arguments fit one table.
  // With no number taken, letto is the counter plus one: 8 for "bv", 5 for "fv1", 12 for "co1".
  struct Luogo {
    const char* nome;
    int32_t (*proponi)();
    int32_t letto;  // the proposal read whole
  } luoghi[] = {
      {"documento", [] { return numero_proposto(TIPO_DDT); }, 8},
      {"fattura", [] { return numero_proposto(TIPO_FATTURA); }, 5},
      {"banco", [] { return numero_proposto_banco(); }, 12},
      {"riepilogativa", [] { return proponi_numero_riepilogativa(); }, 5},
      {"successivo_ddt", [] { return proponi_numero_successivo(DEST_DDT); }, 8},
      {"successivo_fattura", [] { return proponi_numero_successivo(DEST_FATTURA_DIFFERITA); }, 5},
  };
  // The counter sale and the summary invoice appear under "pr" alone, and the DDT places are not
  // listed under "iv".
  struct Guasto {
    const char* tabella;
    int dopo;
    const char* dove;  // the places whose proposal reads it
  } guasti[] = {
      {"pr", 0, "documento fattura banco riepilogativa successivo_ddt successivo_fattura"},  // the counter
      {"xx", 0, "documento fattura successivo_ddt successivo_fattura"},  // the documents holding a number
      {"iv", 0, "fattura successivo_fattura"},                          // the sales register's rows
  };
  for (const Luogo& l : luoghi) {
    EXPECT_EQ(l.proponi(), l.letto) << l.nome;
    for (const Guasto& g : guasti) {
      // A failure in a table the place does not read would go unused and the proposal would be a
      // normal number, so the pair is skipped. Names are split at spaces and compared whole.
      if (!QString::fromLatin1(g.dove).split(' ').contains(QLatin1String(l.nome))) continue;
      for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO}) {
        SCOPED_TRACE(std::string(l.nome) + ", " + g.tabella + ", " + std::to_string(stato));
        msg.mostrati.clear();
        vmx::guasto_simulato(QStringLiteral("VmxGet"), QLatin1String(g.tabella), stato, g.dopo);
        EXPECT_EQ(l.proponi(), 0);
        vmx::nessun_guasto();
        // Counts by title, so exactly one archive error must have been told, whatever else was
        // shown.
        int detti = 0;
        for (const auto& m : msg.mostrati)
          detti += m.titolo == QStringLiteral("Errore durante operazione sugli archivi");
        EXPECT_EQ(detti, 1) << testi().join(" | ").toStdString();
        // The same number comes back once the fault is gone: the failure neither used up a number
        // nor left a state behind.
        EXPECT_EQ(l.proponi(), l.letto);
      }
    }
  }
  EXPECT_EQ(han_xx, 0);
  EXPECT_EQ(han_iv, 0);
  EXPECT_EQ(contatore("bv"), 7);  // a proposal raises nothing
  EXPECT_EQ(contatore("fv1"), 4);
  EXPECT_EQ(contatore("co1"), 11);
}

// A number is free when no document of its group holds it and it lies from 1 to 99999. Invoices
// and credit notes also look in the sales register; a DDT does not, so 12 is taken for an invoice
// and free for a DDT.
TEST_F(EmissioneDocumento, NumberProposedAndCheckedOverItsGroup) {
  imposta_contatore("bv", 41);
  EXPECT_EQ(numero_proposto(TIPO_BOLLA_RESO), 42);
  EXPECT_EQ(contatore("bv"), 41);  // the proposal raises nothing

  documento("00000001", TIPO_BOLLA_RESO, 7);
  documento("00000002", TIPO_NOTA_CREDITO, 8);
  documento("00000003", TIPO_DDT, 9);
  riga_iva_vendite(" 1", 12);
  struct Caso {
    int tipo;
    double numero;
    bool libero;
  } casi[] = {
      {TIPO_DDT, 7, false},          // a return note's number
      {TIPO_BOLLA_RESO, 9, false},   // a DDT's number
      {TIPO_FATTURA, 8, false},      // a credit note's number
      {TIPO_FATTURA, 12, false},     // a row of the sales register
      {TIPO_NOTA_CREDITO, 12, false},
      {TIPO_OFFERTA, 7, true},       // another group
      {TIPO_DDT, 12, true},          // the register counts for invoices only
      {TIPO_FATTURA, 0, false},
      {TIPO_FATTURA, 100000, false},
      {TIPO_FATTURA, 99999, true},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(QString("%1 %2").arg(c.tipo).arg(c.numero).toStdString());
    const int beeps = msg.beeps;
    // Starts at 1 so that an accepted number must clear it; a refused one must leave it set.
    int rifiutato = 1;
    EXPECT_EQ(lascia_numero(c.tipo, c.numero, rifiutato), c.libero);
    EXPECT_EQ(rifiutato, c.libero ? 0 : 1);
    // A refusal here is one beep and no message, which the empty message list after the loop
    // confirms.
    EXPECT_EQ(msg.beeps - beeps, c.libero ? 0 : 1);
  }
  EXPECT_TRUE(msg.mostrati.empty());
  EXPECT_EQ(han_xx, 0);  // opened for the look-up and closed again
  EXPECT_EQ(han_iv, 0);
}

// What the document window shows, checked again before it stores: the
// first field refused answers, its refusal told once (a beep, the date's
// message, the registration's message for a party the chart does not hold);
// the number still open is taken as its field takes it.
TEST_F(EmissioneDocumento, FieldsCheckedAgainBeforeStoring) {
  documento("00000001", TIPO_FATTURA, 7);
  struct Caso {
    const char* nome;
    // The values are, in order: whether the number is still open, the number, the party's name and
    // the transport date. The "a number taken" case also has a wrong party and an impossible date,
    // yet it answers with the number and a single beep.
    CampiDaRicontrollare campi;
    CampoDocumento atteso;
    int beep;
    const char* messaggio = nullptr;
  } casi[] = {
      {"all pass", {true, 8, "CLIENTE SRL", "15/03/2012"}, CampoDocumento::Nessuno, 0},
      {"no party, no transport date", {false, 0, "", ""}, CampoDocumento::Nessuno, 0},
      {"the bare mask is no date", {false, 0, "CLIENTE SRL", "__/__/____"}, CampoDocumento::Nessuno, 0},
      {"a number taken", {true, 7, "FORNITORE SPA", "31/02/2012"}, CampoDocumento::Numero, 1},
      {"a number already taken is not looked up", {false, 7, "CLIENTE SRL", ""}, CampoDocumento::Nessuno, 0},
      {"a supplier on an invoice", {true, 8, "FORNITORE SPA", "31/02/2012"}, CampoDocumento::Parte, 1},
      // A name the chart does not hold (renamed meanwhile): told as the
      // registration tells it.
      {"an unknown party", {false, 0, "NESSUNO", ""}, CampoDocumento::Parte, 1,
       "Non è stato inserito il cliente/fornitore"},
      {"no 31 February", {true, 8, "CLIENTE SRL", "31/02/2012"}, CampoDocumento::DataTrasporto, 1,
       "La data inserita non è valida"},
      {"another year", {false, 0, "CLIENTE SRL", "15/03/2013"}, CampoDocumento::DataTrasporto, 1,
       "La data inserita non è valida"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    msg.mostrati.clear();
    const int beeps = msg.beeps;
    int rifiutato = 0;
    EXPECT_EQ(ricontrolla_campi(TIPO_FATTURA, c.campi, rifiutato), c.atteso);
    // The refused flag belongs to the number field, so a refusal of the party or the date must
    // leave it at 0.
    EXPECT_EQ(rifiutato, c.atteso == CampoDocumento::Numero ? 1 : 0);
    EXPECT_EQ(msg.beeps - beeps, c.beep);
    ASSERT_EQ(msg.mostrati.size(), c.messaggio ? 1u : 0u);
    if (c.messaggio) {
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.messaggio));
    }
  }
}

// First which parties each type accepts, then what is copied from the chart on acceptance and on a
// second reading. A refused name beeps and leaves the model's party empty.
TEST_F(EmissioneDocumento, PartyAcceptedByTheKindsOfItsType) {
  struct Caso {
    int tipo;
    const char* nome;
    bool accettato;
  } casi[] = {
      {TIPO_DDT, "CLIENTE SRL", true},          {TIPO_DDT, "FORNITORE SPA", false},
      {TIPO_ORDINE_FORNITORE, "FORNITORE SPA", true}, {TIPO_BOLLA_CARICO, "AGENTE NERI", true},
      {TIPO_BOLLA_RESO, "CLIENTE SRL", false},  {TIPO_SCARICO_INTERNO, "Iva vendite", true},
      {TIPO_FATTURA, "NESSUNO", false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModelloDocumento m = modello(c.tipo);
    const int beeps = msg.beeps;
    EXPECT_EQ(accetta_parte(m, QLatin1String(c.nome)), c.accettato);
    EXPECT_EQ(msg.beeps - beeps, c.accettato ? 0 : 1);
    EXPECT_EQ(m.parte.ragione_sociale, c.accettato ? QString(c.nome) : QString());
  }

  // Changes the account of CLIENTE SRL in the chart, so that the destinations copied into the
  // heading can be told from those of the fixture.
  RecPianoConti p = leggi_conto("00102");
  p.destinazione_nome[1] = "Magazzino Sud";
  p.destinazione_citta[2] = "Bari";
  metti(han_pc, "00102", p);
  ModelloDocumento m = modello(TIPO_FATTURA);
  // Set to 0 so that the 1 expected below must come from accepting the party.
  m.testata.destinazione = 0;
  ASSERT_TRUE(accetta_parte(m, "CLIENTE SRL"));
  EXPECT_EQ(m.testata.dest_nome[1], "Magazzino Sud");
  EXPECT_EQ(m.testata.dest_citta[2], "Bari");
  EXPECT_EQ(m.testata.destinazione, 1);

  // Coming back to the window reads the party again and the spinner goes to 1.
  p.destinazione_nome[1] = "Magazzino Est";
  metti(han_pc, "00102", p);
  m.testata.destinazione = 2;
  EXPECT_TRUE(rileggi_parte(m, "CLIENTE SRL").trovato());
  EXPECT_EQ(m.testata.dest_nome[1], "Magazzino Est");
  EXPECT_EQ(m.testata.destinazione, 1);
  m.testata.destinazione = 3;
  // An empty name counts as absent: the destinations loaded stay, but the chosen one still goes
  // back to 1.
  EXPECT_TRUE(rileggi_parte(m, "").assente());
  EXPECT_EQ(m.testata.dest_nome[1], "Magazzino Est");
  EXPECT_EQ(m.testata.destinazione, 1);

  // A read that fails, or a name gone from the chart, replaces nothing: the
  // party loaded keeps its price list, discounts and destinations, and the
  // answer says which; nothing is told here.
  p.listino = 4;
  p.sconto1 = -10;
  p.destinazione_nome[1] = "Magazzino Ovest";
  metti(han_pc, "00102", p);
  ASSERT_TRUE(rileggi_parte(m, "CLIENTE SRL").trovato());
  // The chart now differs from the model in price list, discount and destination, so a reading
  // that replaced any of them despite the failure would show.
  p.listino = 7;
  p.sconto1 = 0;
  p.destinazione_nome[1] = "Magazzino Nord";
  metti(han_pc, "00102", p);
  for (const vmx::Status stato : {vmx::DISCO, vmx::OCCUPATO, vmx::NON_TROVATO}) {
    SCOPED_TRACE(stato);
    m.testata.destinazione = 2;
    vmx::guasto_simulato(QStringLiteral("VmxGet"), QStringLiteral("pc"), stato);
    const Ricerca r = rileggi_parte(m, "CLIENTE SRL");
    vmx::nessun_guasto();
    // The status comes back as it was, so the caller can tell a busy or broken table from a name
    // that is gone.
    EXPECT_EQ(r.stato(), stato);
    EXPECT_EQ(m.parte.ragione_sociale, "CLIENTE SRL");
    EXPECT_EQ(m.parte.listino, 4);
    EXPECT_EQ(m.parte.sconto1, -10);
    EXPECT_EQ(m.testata.dest_nome[1], "Magazzino Ovest");
    EXPECT_EQ(m.testata.destinazione, 1);
  }
  EXPECT_TRUE(msg.mostrati.empty());
  // Once the read works, the values that waited in the chart replace the old ones.
  EXPECT_TRUE(rileggi_parte(m, "CLIENTE SRL").trovato());
  EXPECT_EQ(m.parte.listino, 7);
  EXPECT_EQ(m.testata.dest_nome[1], "Magazzino Nord");
}

// Scrolling is the document row shown on grid row 1, so document row = scrolling + grid row - 1.
// With 15 grid rows and 100 document rows the highest scrolling is 86, since 86 + 15 - 1 = 100.
TEST_F(EmissioneDocumento, F8ContinuesTheDescriptionOnTheNextRow) {
  ModelloDocumento m = modello(TIPO_DDT);
  // The next row already has an article, to show that F8 replaces its code with "**" and touches
  // nothing else.
  m.riga_codice[8] = "A1";
  m.riga_quantita[8] = 2;
  int continua = 0;
  Spostamento s = f8_descrizione(m, 7, "prima parte", continua);
  EXPECT_EQ(continua, 1);
  EXPECT_EQ(m.riga_descrizione[7], "prima parte");
  EXPECT_EQ(m.riga_codice[8], "**");
  EXPECT_EQ(m.riga_quantita[8], 2);  // the other values stay
  EXPECT_EQ(s.campo, CampoGriglia::Descrizione);
  EXPECT_EQ(s.riga, 8);
  EXPECT_FALSE(s.ridisegna);

  // The last grid row showing row 40 scrolls by one; leaving the continued
  // description changed scrolls once more onto the code.
  m.scorrimento = 26;
  m.riga_codice[40] = "*";
  s = f8_descrizione(m, 15, "riga quaranta", continua);
  EXPECT_EQ(m.scorrimento, 27);
  EXPECT_EQ(m.riga_codice[41], "**");
  EXPECT_EQ(s.campo, CampoGriglia::Descrizione);
  EXPECT_EQ(s.riga, 15);
  EXPECT_TRUE(s.ridisegna);
  // The third argument is the text now in the field and the fourth the text it had on entry; the
  // move depends on their being different.
  s = lascia_descrizione(m, 15, "riga quarantuno", "riga quaranta", continua);
  EXPECT_EQ(m.riga_descrizione[41], "riga quarantuno");
  EXPECT_EQ(m.scorrimento, 28);
  EXPECT_EQ(s.campo, CampoGriglia::Codice);
  EXPECT_EQ(s.riga, 15);

  // Row 86 and below on the last grid row: only the description is kept.
  m.scorrimento = 86;
  // Row 100 has no row after it, so nothing is continued and the ordinary tab order applies.
  s = f8_descrizione(m, 15, "ultima", continua);
  EXPECT_EQ(m.riga_descrizione[100], "ultima");
  EXPECT_EQ(m.scorrimento, 86);
  EXPECT_EQ(s.campo, CampoGriglia::Tabulazione);
  m.riga_codice[100] = "*";
  s = lascia_descrizione(m, 15, "ultima riga", "ultima", 0);
  EXPECT_EQ(m.scorrimento, 86);
  EXPECT_EQ(s.campo, CampoGriglia::Tabulazione);

  // An unchanged text row moves nothing; a changed one on grid row 4 goes to
  // the code of grid row 5, unless F8 moved on.
  m.scorrimento = 1;
  m.riga_codice[4] = "*";
  EXPECT_EQ(lascia_descrizione(m, 4, "nota", "nota", 0).campo, CampoGriglia::Tabulazione);
  s = lascia_descrizione(m, 4, "nota nuova", "nota", 0);
  EXPECT_EQ(s.campo, CampoGriglia::Codice);
  EXPECT_EQ(s.riga, 5);
  EXPECT_EQ(lascia_descrizione(m, 4, "nota ancora", "nota", 1).campo, CampoGriglia::Tabulazione);
  // On an article's row a changed description does not jump: the move to the next code is for text
  // rows.
  m.riga_codice[5] = "A1";
  EXPECT_EQ(lascia_descrizione(m, 5, "altra", "", 0).campo, CampoGriglia::Tabulazione);
}

// After a code has just been read, a first quantity skips the discounts and goes to the next code,
// or to the price if that is 0. An extra description row is jumped over: from grid row 14 at
// scrolling 40 (row 53) the next code is on row 55, reached with scrolling 42 on the same grid
// row.
TEST_F(EmissioneDocumento, FastEntryJumpsAfterTheFirstQuantity) {
  struct Caso {
    const char* nome;
    int scorrimento, riga_griglia;
    double prezzo, precedente;
    int aggiuntiva, proponi;
    CampoGriglia campo;
    int riga;
    int scorrimento_dopo;
  } casi[] = {
      {"prossimo codice", 1, 3, 5, 0, 0, 1, CampoGriglia::Codice, 4, 1},
      {"prezzo 0", 1, 3, 0, 0, 0, 1, CampoGriglia::Prezzo, 3, 1},
      {"descrizione aggiuntiva", 1, 3, 5, 0, 1, 1, CampoGriglia::Codice, 5, 1},
      {"quantità già data", 1, 3, 5, 2, 0, 1, CampoGriglia::Tabulazione, 0, 1},
      {"sconti non proposti", 1, 3, 5, 0, 0, 0, CampoGriglia::Tabulazione, 0, 1},
      {"ultima riga", 40, 15, 5, 0, 0, 1, CampoGriglia::Codice, 15, 41},
      {"ultima riga, 86", 86, 15, 5, 0, 0, 1, CampoGriglia::Tabulazione, 0, 86},
      {"due righe", 40, 14, 5, 0, 1, 1, CampoGriglia::Codice, 14, 42},
      {"due righe da 85", 85, 14, 5, 0, 1, 1, CampoGriglia::Codice, 15, 86},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    ModelloDocumento m = modello(TIPO_DDT);
    m.scorrimento = c.scorrimento;
    // The arrays go by document row, while the cursor and riga_codice_letto go by grid row; mixing
    // them breaks as soon as the grid is scrolled.
    const int r = riga_documento(m, c.riga_griglia);
    m.riga_codice[r] = "A1";
    m.riga_codiva[r] = "22";
    m.riga_prezzo[r] = c.prezzo;
    m.codice_letto = 1;
    m.riga_codice_letto = c.riga_griglia;
    m.riga_aggiuntiva = c.aggiuntiva;
    m.parte.proponi_sconti = static_cast<int16_t>(c.proponi);
    const Spostamento s = lascia_quantita(m, c.riga_griglia, 3, c.precedente);
    EXPECT_EQ(m.riga_quantita[r], 3);
    EXPECT_DOUBLE_EQ(m.riga_importo[r], 3 * c.prezzo);
    EXPECT_EQ(s.campo, c.campo);
    EXPECT_EQ(s.riga, c.riga);
    EXPECT_EQ(m.scorrimento, c.scorrimento_dopo);
    // With the discounts proposed, the mark of a code just read is cleared even when no jump
    // follows, so a later change of quantity does not jump.
    EXPECT_EQ(m.codice_letto, c.proponi == 1 ? 0 : 1);
  }
}

// A value that would push the amount out of range is undone: the old value, amount and total stay,
// and the grid is redrawn because its field still shows what was typed.
TEST_F(EmissioneDocumento, AnAmountOutOfRangeKeepsTheRowAsItWas) {
  ModelloDocumento m = modello(TIPO_DDT);
  m.riga_codice[1] = "A1";
  m.riga_codiva[1] = "22";
  m.riga_prezzo[1] = 999999999;
  ASSERT_FALSE(lascia_quantita(m, 1, 2, 0).rifiutata);
  EXPECT_DOUBLE_EQ(m.riga_importo[1], 1999999998);
  // 999999 x 999999999 is about 1e15 and is refused. The last argument is the quantity before the
  // change, and it is the one that remains.
  Spostamento s = lascia_quantita(m, 1, 999999, 2);
  EXPECT_TRUE(s.rifiutata);
  EXPECT_TRUE(s.ridisegna);
  EXPECT_EQ(m.riga_quantita[1], 2);
  EXPECT_DOUBLE_EQ(m.riga_importo[1], 1999999998);
  EXPECT_DOUBLE_EQ(m.totale_merce, 1999999998);
  // Set directly and recalculated to reach 98,999,999,901, still accepted. A 99% increase would
  // make it about 197 billion, which is refused.
  m.riga_quantita[1] = 99;
  ASSERT_TRUE(calcola_riga(m, 1));
  s = lascia_sconto(m, 1, 1, "+99");
  EXPECT_TRUE(s.rifiutata);
  EXPECT_EQ(m.riga_sconto1[1], 0);
  EXPECT_DOUBLE_EQ(m.riga_importo[1], 98999999901);
  // Each refusal tells one message, so two in all.
  EXPECT_EQ(msg.mostrati.size(), 2u);
}

// A discount is signed text: minus lowers the price and plus raises it. An empty field or a lone
// sign is 0.
TEST_F(EmissioneDocumento, DiscountsAndTheAmountField) {
  const std::pair<const char*, int> letti[] = {{"+10", 10}, {"-05", -5}, {"+00", 0}, {"", 0}, {"-", 0}, {"+", 0}};
  for (const auto& [testo, valore] : letti) EXPECT_EQ(valore_sconto(QLatin1String(testo)), valore) << testo;

  ModelloDocumento m = modello(TIPO_DDT);
  m.riga_codice[2] = "A1";
  m.riga_codiva[2] = "22";
  m.riga_quantita[2] = 2;
  m.riga_prezzo[2] = 10;
  EXPECT_EQ(lascia_sconto(m, 2, 1, "-10").campo, CampoGriglia::Tabulazione);
  EXPECT_EQ(lascia_sconto(m, 2, 3, "+05").campo, CampoGriglia::Tabulazione);
  // Discounts apply one after the other, not as a sum: 2 x 10 = 20, less 10% is 18, plus 5% is
  // 18.90. Adding them first would give 19.
  EXPECT_DOUBLE_EQ(m.riga_importo[2], 18.9);

  // Quantity 3, price 0, no discounts: the third discount goes to the amount,
  // whose field then tells why no amount can be typed there.
  m.riga_codice[3] = "A1";
  m.riga_quantita[3] = 3;
  const Spostamento s = lascia_sconto(m, 3, 3, "");
  EXPECT_EQ(s.campo, CampoGriglia::Importo);
  EXPECT_EQ(s.riga, 3);
  m.riga_codice[4] = "**";
  m.riga_codice[5] = "B2";
  // The rows cover the reasons against typing an amount: a quantity already there, no code, a
  // continuation row. Row 5, with a code and nothing else, is let in.
  struct Caso {
    int riga;
    const char* testo;
  } casi[] = {
      {3, "Non è possibile inserire un importo quando è stata già inserita la quantità o il prezzo o lo sconto"},
      {6, "Non è stato inserito il codice"},
      {4, "Non è possibile inserire l'importo"},
      {5, nullptr},
  };
  for (const Caso& c : casi) {
    msg.mostrati.clear();
    EXPECT_EQ(entra_importo(m, c.riga), c.testo == nullptr) << c.riga;
    if (c.testo) {
      ASSERT_EQ(msg.mostrati.size(), 1u);
      EXPECT_EQ(msg.mostrati[0].testo, QString::fromUtf8(c.testo));
      EXPECT_EQ(msg.mostrati[0].stile, 48);
      EXPECT_EQ(msg.mostrati[0].titolo, "Errore");
    } else {
      EXPECT_TRUE(msg.mostrati.empty());
    }
  }
}

// The date is optional, and the field is passed by reference: a bare mask is accepted and emptied,
// so the mask's characters do not go on as a date. A valid date comes back unchanged.
TEST_F(EmissioneDocumento, TransportDateOfTheWorkingYearOrNone) {
  QString t = "10/03/2011";
  EXPECT_FALSE(controlla_data_trasporto(t));
  EXPECT_EQ(testi(), QStringList{"La data inserita non è valida"});
  for (const char* vuota : {"", "__/__/____"}) {
    t = QLatin1String(vuota);
    EXPECT_TRUE(controlla_data_trasporto(t));
    EXPECT_TRUE(t.isEmpty());
  }
  t = "10/03/2012";
  EXPECT_TRUE(controlla_data_trasporto(t));
  EXPECT_EQ(t, "10/03/2012");
}

// The preview builds a record from the model without storing it, so the request carries a draft
// and no key.
TEST_F(EmissioneDocumento, PreviewOfTheTypedDocument) {
  ModelloDocumento m = modello(TIPO_BOLLA_RESO, 31);
  m.testata.parte = "FORNITORE SPA";
  RigaDocumento v;
  v.codice = "A1";
  v.quantita = 1;
  v.prezzo = 4;
  v.codiva = "22";
  // Rows 3 and 7 are filled with gaps around them; the draft must hold them close together as rows
  // 1 and 2.
  ASSERT_TRUE(imposta_riga(m, 3, v));
  v.codice = "B2";
  ASSERT_TRUE(imposta_riga(m, 7, v));
  m.testata.trasporto_mezzo = 1;  // "Mittente"
  // A carrier's name is typed although the sender does the transport. It must reach neither the
  // transport data nor the draft.
  m.testata.vettore_nome = "Trasporti Rapidi";
  RichiestaStampa r = richiesta_anteprima(m);
  ASSERT_TRUE(r.anteprima_bozza.has_value());
  const RecDocumento& d = *r.anteprima_bozza;
  EXPECT_EQ(r.codice_stampa, "br");
  EXPECT_TRUE(r.chiave_documento.isEmpty());
  EXPECT_EQ(d.numero[7], "00031");
  EXPECT_EQ(d.data[7], "20120314");
  // The return note shares its counter with the DDT, but its number goes in its own slot, 7, and
  // slot 4 stays empty.
  EXPECT_TRUE(d.numero[4].isEmpty());
  EXPECT_EQ(d.conto, "00100");
  EXPECT_EQ(d.codice_riga[1], "A1");
  EXPECT_EQ(d.codice_riga[2], "B2");
  EXPECT_TRUE(d.codice_riga[3].isEmpty());
  EXPECT_EQ(r.trasporto.trasp_a_mezzo, "Mittente");
  EXPECT_TRUE(r.trasporto.trasp_vettore.isEmpty());
  EXPECT_TRUE(d.vettore_nome.isEmpty());

  // A credit note prints no transport data; a name the chart does not hold
  // gives no party code.
  m.tipo_documento = TIPO_NOTA_CREDITO;
  m.testata.parte = "SCONOSCIUTO";
  r = richiesta_anteprima(m);
  EXPECT_EQ(r.codice_stampa, "nc");
  EXPECT_TRUE(r.trasporto.trasp_a_mezzo.isEmpty());
  EXPECT_TRUE(r.trasporto.trasp_causale.isEmpty());
  // An unknown name does not stop the preview; the account is simply left empty.
  EXPECT_TRUE(r.anteprima_bozza->conto.isEmpty());
  EXPECT_EQ(r.anteprima_bozza->tipo_fattura, 0);

  // A stored document is printed by its key, with no draft, so the content is not taken from the
  // window.
  const RichiestaStampa s = richiesta_stampa("00000012", TIPO_FATTURA, {});
  EXPECT_EQ(s.codice_stampa, "fa");
  EXPECT_EQ(s.chiave_documento, "00000012");
  EXPECT_FALSE(s.anteprima_bozza.has_value());
  EXPECT_FALSE(s.anteprima_documento);
}

// Replacing the code rewrites every row and recalculates: 100 + 2 x 50 = 200, which is 244 with
// 22% and 220 with 10%. An empty code changes nothing.
TEST_F(EmissioneDocumento, OneVatCodeOnEveryRow) {
  ModelloDocumento m = modello(TIPO_FATTURA);
  riga(m, "A1", 1, 100, "22");
  riga(m, "B2", 2, 50, "22");
  EXPECT_DOUBLE_EQ(m.totale_documento, 244);
  sostituisci_codice_iva(m, "");
  EXPECT_DOUBLE_EQ(m.totale_documento, 244);
  sostituisci_codice_iva(m, "10");
  EXPECT_EQ(m.riga_codiva[1], "10");
  EXPECT_EQ(m.riga_codiva[100], "10");  // empty rows too
  EXPECT_EQ(m.iva_imponibile[2], Valuta::da_double(200));
  // The base must leave its old place when it moves; if both held 200 the tax would be counted
  // twice.
  EXPECT_EQ(m.iva_imponibile[1], Valuta());
  EXPECT_DOUBLE_EQ(m.totale_documento, 220);
}

// Keys and codes run in opposite orders (key 02 holds "30", key 07 holds "05"), so sorting by key
// would fail. The other codes come from the fixture.
TEST_F(EmissioneDocumento, DeductibleVatCodesInCodeOrder) {
  RecCodiceIva c;
  c.codice = "30";
  c.aliquota = 30;
  metti(han_civa, "02", c);
  c.codice = "05";
  c.aliquota = 5;
  metti(han_civa, "07", c);
  // Only the code is cleared, so the blank code alone must keep this record out of the list.
  c.codice.clear();
  metti(han_civa, "08", c);
  EXPECT_EQ(codici_iva_detraibili(), (QStringList{"05", "10", "22", "30", "ES"}));

  for (const char* chiave : {"02", "07", "08", "10", "22", "ES"}) {
    RecCodiceIva letto;
    // Each record is read before it is rewritten, so that just the non-deductible share changes.
    // At 100 in all of them the list is empty.
    ASSERT_EQ(leggi(han_civa, 0, vmx::GET_UGUALE, QLatin1String(chiave), letto), vmx::OK);
    RecCodiceIva n = letto;
    n.indetraibile = 100;
    metti(han_civa, QLatin1String(chiave), n);
  }
  EXPECT_TRUE(codici_iva_detraibili().isEmpty());
}

}  // namespace
}  // namespace tarvo::test
