// Journal registrations written through the journal service for the tests
// of the review, the view, the check and the single-line deletion, plus a
// line written as it stands (to make a day that does not balance).
#pragma once

#include <QLocale>

#include "ambiente_giornale.h"
#include "journal/registrazione_giornale.h"

namespace tarvo::test {

class ElenchiGiornale : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
  }
  struct Linea {
    const char* conto;
    double dare, avere;
    const char* descrizione;
  };
  // A registration of kind `tipo` dated `data` ("yyyymmdd"); its number.
  static QString registra(const QString& tipo, const QString& data, std::initializer_list<Linea> linee,
                          int16_t origine = 0, const QString& num_doc = QStringLiteral("000012")) {
    RegistrazioneGiornale g;
    TestataGiornale t;
    t.tipo_movimento = tipo;
    t.data_registrazione = data;
    t.numero_documento = num_doc;
    t.data_documento = data;
    t.iva_sospesa = origine;
    const QString numero = g.nuova(t);
    for (const Linea& l : linee)
      g.scrivi_riga(RigaGiornale(QString::fromUtf8(l.conto), l.dare, l.avere, QString::fromUtf8(l.descrizione)));
    EXPECT_EQ(g.commit(), vmx::OK);
    return numero;
  }
  // One line stored under `chiave` as it stands, posted nowhere.
  static void riga_sola(const QString& chiave, const QString& data, double dare, double avere) {
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
    RecMovContabili r;
    r.data_registrazione = data;
    r.chiave_giornale = data + QStringLiteral("999999");
    r.numero_registrazione = QStringLiteral("9") + chiave.right(7);
    r.codice_conto = QStringLiteral("00100");
    r.tipo_movimento = QStringLiteral("mg");
    r.dare = dare;
    r.avere = avere;
    ASSERT_EQ(scrivi(h, chiave, r, vmx::PUT_AGGIUNGI), vmx::OK);
    vmx::VmxClose(h);
  }
};

}  // namespace tarvo::test
