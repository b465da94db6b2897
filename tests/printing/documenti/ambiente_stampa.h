// A company and year with what a document print reads: the documents, the
// chart of accounts, the VAT code table (open in han_civa), the articles, the
// character-grid layouts and the company's layout choice; helpers that write
// a document, a layout and a choice. The graphic layout files are there,
// empty.
#pragma once

#include "core/archivi/catalogo.h"
#include "core/record/aziende.h"
#include "core/record/moduli.h"
#include "core/record/parametri.h"
#include "core/servizi/ambiente.h"
#include "printing/documenti/stampa_documento.h"

namespace tarvo::test {

class ArchiviStampa : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    crea(9, civa_lettura);
    crea(14, ma_lettura);
    crea(23, RecModulo{});
    crea(24, RecSceltaModulo{});
    apri(9, han_civa);
    crea_globale("modulo2", RecModulo2{});
    crea_globale("modulo2c", RecModulo2Campo{});
    crea_globale("modulo2r", RecModulo2Colonna{});
    dataz_lettura.ragione_sociale = QStringLiteral("Prova srl");
    dataz_lettura.partita_iva = QStringLiteral("01234567890");
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 9;
    param_lettura.imposta_stampante = 0;
    param_lettura.orientamento = 0;
  }
  void TearDown() override {
    dataz_lettura = RecAzienda{};
    param_lettura = RecParametri{};
    ArchiviServizi::TearDown();
  }

  static void crea_globale(const char* suffisso, const Record& campione) {
    const FormatoArchivio& f = campione.formato();
    ASSERT_EQ(vmx::VmxCreate(nome_archivio(QLatin1String(suffisso), vmx::Ambito::Comune), f.lunghezza_chiave,
                             f.dimensione, 0, 0, f.elenco_campi),
              vmx::OK)
        << suffisso;
  }

  // A record written on a handle of the test's own.
  static void scrivi_in(int archivio, const QString& chiave, const Record& r) {
    vmx::Handle h = 0;
    apri(archivio, h);
    metti(h, chiave, r);
    vmx::VmxClose(h);
  }
  static void codice_iva(const QString& slot, const QString& codice, double aliquota, const QString& descrizione) {
    RecCodiceIva c;
    c.codice = codice;
    c.aliquota = aliquota;
    c.descrizione = descrizione;
    metti(han_civa, slot, c);
  }
  static void cliente(const QString& codice, const QString& nome) {
    RecPianoConti c;
    c.ragione_sociale = nome;
    c.indirizzo = QStringLiteral("Via Verdi 3");
    c.citta = QStringLiteral("Parma");
    metti(han_pc, codice, c);
  }
  static void articolo(const QString& codice, const QString& aggiuntiva) {
    RecArticolo a;
    a.descrizione_aggiuntiva = aggiuntiva;
    a.unita_misura = QStringLiteral("pz");
    scrivi_in(14, codice, a);
  }
  // The choice of one print code, or a whole choice record.
  static void scegli(const QString& codice_stampa, const QString& testo) {
    RecSceltaModulo s;
    s.modulo[size_t(campo_scelta_modulo(codice_stampa))] = testo;
    scrivi_in(24, QStringLiteral("1"), s);
  }
  // The company's stored choice, read with the status `atteso`; and its
  // removal, as for a company that never stored one.
  static RecSceltaModulo scelta_salvata(vmx::Status atteso = vmx::OK) {
    RecSceltaModulo s;
    vmx::Handle h = 0;
    apri(24, h);
    EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), s), atteso);
    vmx::VmxClose(h);
    return s;
  }
  static void togli_scelta() {
    vmx::Handle h = 0;
    apri(24, h);
    EXPECT_EQ(vmx::VmxDelete(h, QStringLiteral("1")), vmx::OK);
    vmx::VmxClose(h);
  }
  static void modulo(const QString& nome, const RecModulo& m) { scrivi_in(23, nome, m); }

  // A layout of `testa` head rows, one body row and `coda` tail rows.
  static RecModulo griglia(const QStringList& testa, const QString& corpo, const QStringList& coda,
                           int righe_centrali, int colonne = 60) {
    RecModulo m;
    m.colonne = int16_t(colonne);
    m.righe_testa = int16_t(testa.size());
    m.righe_centrali = int16_t(righe_centrali);
    m.righe_coda = int16_t(coda.size());
    m.riga_centrale = corpo;
    for (int r = 1; r <= testa.size(); ++r) m.testo_testa[size_t(r)] = testa[r - 1];
    for (int r = 1; r <= coda.size(); ++r) m.testo_coda[size_t(r)] = coda[r - 1];
    return m;
  }

  // A document of `righe` article lines "A1", "A2", ... of quantity 1.
  static RecDocumento documento(const QString& conto, int righe = 0) {
    RecDocumento d;
    d.conto = conto;
    for (int i = 1; i <= righe; ++i) {
      d.codice_riga[size_t(i)] = QStringLiteral("A%1").arg(i);
      d.descrizione_riga[size_t(i)] = QStringLiteral("Riga %1").arg(i);
      d.quantita_riga[size_t(i)] = 1;
    }
    return d;
  }

  static documenti::RichiestaStampa richiesta(const QString& codice, const QString& chiave) {
    documenti::RichiestaStampa r;
    r.codice_stampa = codice;
    r.chiave_documento = chiave;
    return r;
  }
};

inline QString sp(int n) { return QString(n, QLatin1Char(' ')); }

// A field code as the designer writes it into a row: "[nnn]" and blanks up to
// its width.
inline QString campo(int codice, int larghezza) {
  return QStringLiteral("[%1]").arg(codice, 3, 10, QLatin1Char('0')) + sp(larghezza - 5);
}

}  // namespace tarvo::test
