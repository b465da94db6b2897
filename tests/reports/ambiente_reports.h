// The journal company of the journal tests (mastro 00001 with conto 00005,
// sottoconti 00100 "Cassa" opening 50 and 00101 "Banca"; mastro 00002 with
// conto 00008 and supplier 00200 "Fornitore Rossi") plus customer 00300
// "Rossi & Figli" and agent 00400 "Agente Verdi", the year-state archive,
// a fixed clock and the print settings of the golden lines; journal lines are
// written as they stand, with the keys the journal service gives them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <ostream>

#include "core/archivi/catalogo.h"
#include "journal/ambiente_giornale.h"
#include "platform/print/report.h"
#include "platform/print/superficie.h"
#include "platform/recman/registrazione.h"

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tarvo::test {

class ArchiviReport : public ArchiviGiornale {
 protected:
  void SetUp() override {
    ArchiviGiornale::SetUp();
    crea(2, ct_lettura);
    apri(2, han_ct);
    metti(han_ct, QStringLiteral("1"), RecStatoEsercizio{});
    conto_piano(QStringLiteral("00300"), QStringLiteral("Rossi & Figli"), QStringLiteral("c"), QStringLiteral("00001"),
                QStringLiteral("00005"), 0);
    conto_piano(QStringLiteral("00400"), QStringLiteral("Agente Verdi"), QStringLiteral("ag"),
                QStringLiteral("00002"), QStringLiteral("00008"), 0);
    stampa_carattere = QStringLiteral("Courier New");
    stampa_dimensione = 6;
    stampa_righe_pagina = 60;
  }

  struct Linea {
    QString conto{};
    QString data{};  // registration date "yyyymmdd"
    double dare = 0, avere = 0;
    QString numero = QStringLiteral("000012");
    QString data_doc{};  // "yyyymmdd"
    QString descrizione = QStringLiteral("Movimento");
    QString tipo = QStringLiteral("mg");
    QString registrazione{};
    QString protocollo{};
  };
  // Journal lines stored one after the other from the key "00001000", in
  // one registration; the open-item and account-date keys as the journal
  // service makes them.
  void righe(const std::vector<Linea>& linee) {
    vmx::Handle h = 0;
    ASSERT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
    {
      vmx::Registrazione reg{h};
      for (const Linea& l : linee) {
        RecMovContabili m;
        m.data_registrazione = l.data;
        m.numero_documento = l.numero;
        m.data_documento = l.data_doc;
        m.protocollo = l.protocollo;
        m.codice_conto = l.conto;
        m.dare = l.dare;
        m.avere = l.avere;
        m.numero_registrazione = l.registrazione.isEmpty() ? QString::number(10000000 + ++prossima_) : l.registrazione;
        m.descrizione = l.descrizione;
        m.chiave_partita = l.conto + l.data_doc + l.numero;
        m.chiave_conto_data = l.conto + l.data;
        m.chiave_giornale = l.data + l.numero;
        m.tipo_movimento = l.tipo;
        ASSERT_EQ(scrivi(h, QString::number(++chiave_).rightJustified(8, QLatin1Char('0')), m, vmx::PUT_AGGIUNGI),
                  vmx::OK);
      }
      ASSERT_EQ(reg.commit(), vmx::OK);
    }
    vmx::VmxClose(h);
  }
  static void figure(const QString& codice, double iniziale, double dare, double avere) {
    RecPianoConti r = conto(codice);
    r.saldo_iniziale = iniziale;
    r.progressivo_dare = dare;
    r.progressivo_avere = avere;
    r.saldo_finale = iniziale + dare - avere;
    metti(han_pc, codice, r);
  }
  static std::vector<QStringList> pagine() {
    return stampa::righe_documento(stampa::superficie_stampa().documento());
  }

  int chiave_ = 0;
  int prossima_ = 0;
  OrologioFisso orologio{QDateTime(QDate(2023, 3, 15), QTime(10, 0))};
};

}  // namespace tarvo::test
