// The test company of the accounts tests with its warehouse: articles are
// written straight into archive 14, and the archives' contents read back.
#pragma once

#include <QStringList>
#include <ostream>
#include <vector>

#include "azienda_prova.h"
#include "core/archivi/procedure.h"
#include "core/record/magazzino.h"
#include "core/servizi/contatori.h"

// Texts shown as texts when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << "{\n";
  for (const QString& s : l) *os << "  \"" << s.toStdString() << "\"\n";
  *os << "}";
}

namespace tarvo::test {

class MagazzinoProva : public AziendaProva {
 protected:
  void SetUp() override {
    AziendaProva::SetUp();
    attesa_blocco_ms = 300;
  }
  void TearDown() override {
    attesa_blocco_ms = 10000;
    AziendaProva::TearDown();
  }

  // Writes an article with its description and initial stock.
  static void articolo(const QString& codice, const QString& descrizione = {}, double iniziale = 0) {
    RecArticolo a;
    a.codice = codice;
    a.descrizione = descrizione;
    a.esistenza_iniziale = iniziale;
    ricalcola_esistenza(a);
    metti_articolo(a);
  }
  static void metti_articolo(const RecArticolo& a) {
    apri_magazzino();
    ASSERT_EQ(scrivi(han_ma, a.codice, a, vmx::PUT_SOSTITUISCI), vmx::OK) << a.codice.toStdString();
    chiudi_magazzino();
  }
  static RecArticolo leggi_articolo(const QString& codice) {
    RecArticolo a;
    apri_magazzino();
    leggi(han_ma, 0, vmx::GET_UGUALE, codice, a);
    chiudi_magazzino();
    return a;
  }
  // The stored movements in key order, with their keys.
  static std::vector<std::pair<QString, RecMovMagazzino>> movimenti() {
    std::vector<std::pair<QString, RecMovMagazzino>> out;
    apri_movim_magazzino();
    RecMovMagazzino m;
    QString chiave;
    while (leggi_posizione(han_mm, 0, vmx::GET_SUCCESSIVO, m, &chiave) == vmx::OK) out.emplace_back(chiave, m);
    chiudi_movim_magazzino();
    return out;
  }
  static QStringList articoli() {
    QStringList out;
    apri_magazzino();
    RecArticolo a;
    QString chiave;
    while (leggi_posizione(han_ma, 0, vmx::GET_SUCCESSIVO, a, &chiave) == vmx::OK) out << chiave;
    chiudi_magazzino();
    return out;
  }
};

}  // namespace tarvo::test
