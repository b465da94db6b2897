// A company and year with the VAT archives: the VAT code table (archive 9,
// open in han_civa as the program keeps it), the balances record "1", the
// deferred-VAT archive and the three registers, and helpers that write their
// rows.
#pragma once

#include "core/archivi/catalogo.h"
#include "core/record/ausiliari.h"
#include "core/servizi/ambiente.h"
#include "vat/tabella_iva.h"

namespace tarvo::test {

class ArchiviIva : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    nomi_mesi = QStringList{QString(), "Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno",
                            "Luglio", "Agosto", "Settembre", "Ottobre", "Novembre", "Dicembre", QString()};
    crea(9, civa_lettura);
    crea(11, si_lettura);
    crea(49, is_lettura);
    apri(9, han_civa);
    for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) metti(han_civa, iva::chiave_slot_iva(i), RecCodiceIva{});
    RecSaldiIva s;
    vmx::Handle h = 0;
    apri(11, h);
    metti(h, QStringLiteral("1"), s);
    vmx::VmxClose(h);
    imposta_contatore(QStringLiteral("is"), 0);
  }

  static void codice_iva(int slot, const QString& codice, double aliquota, int16_t indetraibile = 0,
                         const QString& descrizione = QString()) {
    RecCodiceIva c;
    c.codice = codice;
    c.aliquota = aliquota;
    c.indetraibile = indetraibile;
    c.descrizione = descrizione;
    metti(han_civa, iva::chiave_slot_iva(slot), c);
  }

  static void saldi(const std::array<double, 13>& saldo, double credito) {
    RecSaldiIva s;
    for (int i = 1; i <= 12; ++i) s.saldo[i] = saldo[i];
    s.credito_anno_precedente = credito;
    scrivi_in(11, QStringLiteral("1"), s);
  }

  // Record "1" of the balances as stored, read on a handle of the test's own.
  static RecSaldiIva saldi_letti() {
    RecSaldiIva s;
    vmx::Handle h = 0;
    apri(11, h);
    EXPECT_EQ(leggi(h, 0, vmx::GET_UGUALE, QStringLiteral("1"), s), vmx::OK);
    vmx::VmxClose(h);
    return s;
  }

  // A record written on a handle of the test's own.
  static void scrivi_in(int archivio, const QString& chiave, const Record& r) {
    vmx::Handle h = 0;
    apri(archivio, h);
    metti(h, chiave, r);
    vmx::VmxClose(h);
  }

  // Rows numbered in the order they are added, as the registrations key them.
  void vendita(const QString& mese, const QString& numero, const QString& data, const QString& cliente,
               double imponibile, const QString& codice, const QString& aliquota, double imposta,
               const QString& data_registrazione = QString(), const QString& registro = QStringLiteral("1")) {
    RecIvaVendite r;
    r.mese = mese;
    r.numero_documento = numero;
    r.data_documento = data;
    r.codice_cliente = cliente;
    r.imponibile = imponibile;
    r.codice_iva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.registro = registro;
    r.registro_numero = registro + numero;
    r.data_registrazione = data_registrazione.isEmpty() ? data : data_registrazione;
    scrivi_in(5, chiave_con_spazio(++righe_iv), r);
  }
  void acquisto(const QString& mese, const QString& protocollo, const QString& numero, const QString& data,
                const QString& fornitore, double imponibile, const QString& codice, const QString& aliquota,
                double imposta, const QString& registro = QStringLiteral("1")) {
    RecIvaAcquisti r;
    r.mese = mese;
    r.protocollo = protocollo;
    r.numero_documento = numero;
    r.data_documento = data;
    r.data_registrazione = data;
    r.codice_fornitore = fornitore;
    r.imponibile = imponibile;
    r.codice_iva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.registro = registro;
    r.registro_protocollo = registro + protocollo;
    scrivi_in(6, chiave_con_spazio(++righe_ia), r);
  }
  void corrispettivo(const QString& mese, const QString& data, double imponibile, const QString& codice,
                     const QString& aliquota, double imposta, const QString& registro = QStringLiteral("1")) {
    RecIvaCorrispettivi r;
    r.mese = mese;
    r.data_documento = data;
    r.numero_documento = QString::number(righe_ic + 1).rightJustified(5, QLatin1Char('0'));
    r.imponibile = imponibile;
    r.codice_iva = codice;
    r.aliquota = aliquota;
    r.imposta = imposta;
    r.registro = registro;
    r.registro_numero = registro + r.numero_documento;
    scrivi_in(7, chiave_con_spazio(++righe_ic), r);
  }
  // A sales invoice with deferred VAT: its key is register, number and date
  // "yyyymmdd"; `incasso` empty while not collected.
  void sospesa(const QString& numero, const QString& data_chiave, double imponibile, double imposta,
               const QString& incasso, const QString& registro = QStringLiteral("1")) {
    RecIvaSospesa s;
    s.chiave_fattura = registro + numero + data_chiave;
    s.numero_fattura = numero;
    s.data_fattura = data_chiave;
    s.registro = registro;
    s.data_incasso = incasso;
    s.imponibile = imponibile;
    s.imposta = imposta;
    s.totale = imponibile + imposta;
    scrivi_in(49, chiave_otto_cifre(++righe_is), s);
  }

  int righe_iv = 0, righe_ia = 0, righe_ic = 0, righe_is = 0;
};

}  // namespace tarvo::test
