// A company and year with a small chart (mastro 00001, conto 00005 under it,
// sottoconti 00100 "Cassa" and 00101 "Banca" under both, mastro 00002 with
// conto 00008 and sottoconto 00200 "Fornitore Rossi") and the archives a
// journal registration writes; plus a snapshot of every archive to prove that
// a failed registration left nothing.
#pragma once

#include <map>

#include "core/base/valuta.h"
#include "core/servizi/ambiente.h"

namespace tarvo::test {

class ArchiviGiornale : public ArchiviServizi {
 protected:
  void SetUp() override {
    ArchiviServizi::SetUp();
    conto_piano(QStringLiteral("00001"), QStringLiteral("Attivo"), QStringLiteral("m"), QStringLiteral("00001"), {}, 1000);
    conto_piano(QStringLiteral("00005"), QStringLiteral("Liquidità"), QStringLiteral("cc"), QStringLiteral("00001"),
                QStringLiteral("00005"), 400);
    conto_piano(QStringLiteral("00100"), QStringLiteral("Cassa"), QStringLiteral("s"), QStringLiteral("00001"),
                QStringLiteral("00005"), 50);
    conto_piano(QStringLiteral("00101"), QStringLiteral("Banca"), QStringLiteral("s"), QStringLiteral("00001"),
                QStringLiteral("00005"), 0);
    conto_piano(QStringLiteral("00002"), QStringLiteral("Passivo"), QStringLiteral("m"), QStringLiteral("00002"), {}, 0);
    conto_piano(QStringLiteral("00008"), QStringLiteral("Debiti"), QStringLiteral("cc"), QStringLiteral("00002"),
                QStringLiteral("00008"), 0);
    conto_piano(QStringLiteral("00200"), QStringLiteral("Fornitore Rossi"), QStringLiteral("f"),
                QStringLiteral("00002"), QStringLiteral("00008"), 0);
    imposta_contatore(QStringLiteral("mc"), 1233);
    imposta_contatore(QStringLiteral("dati"), 40);
  }

  static void conto_piano(const QString& codice, const QString& nome, const QString& tipo, const QString& mastro,
                          const QString& conto, double iniziale) {
    RecPianoConti r;
    r.ragione_sociale = nome;
    r.tipo_conto = tipo;
    r.codice_mastro = mastro;
    r.codice_conto = conto;
    r.saldo_iniziale = iniziale;
    r.saldo_finale = iniziale;
    metti(han_pc, codice, r);
  }
  static RecPianoConti conto(const QString& codice) {
    RecPianoConti r;
    EXPECT_EQ(leggi(han_pc, 0, vmx::GET_UGUALE, codice, r), vmx::OK) << codice.toStdString();
    return r;
  }
  // Debit total, credit total and balance of an account, in fixed point.
  static std::array<Valuta, 3> totali(const QString& codice) {
    const RecPianoConti r = conto(codice);
    return {Valuta::da_double(r.progressivo_dare), Valuta::da_double(r.progressivo_avere),
            Valuta::da_double(r.saldo_finale)};
  }

  // Every record of the archives a registration touches, by archive and key.
  using Istantanea = std::map<QString, QByteArray>;
  static Istantanea istantanea(std::initializer_list<int> archivi = {1, 4, 8, 25}) {
    Istantanea out;
    for (int archivio : archivi) {
      vmx::Handle h = 0;
      EXPECT_EQ(vmx::VmxOpen(nome_archivio(archivio), 0, 3, h, QString()), vmx::OK);
      vmx::VmxBOF(h, 0);
      QString trovata, primaria;
      QByteArray dati;
      while (vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati) == vmx::OK)
        out[QString::number(archivio) + QLatin1Char('/') + primaria] = dati;
      vmx::VmxClose(h);
    }
    return out;
  }

  // The records that differ between two snapshots ("archive/key").
  static QStringList differenze(const Istantanea& a, const Istantanea& b) {
    QStringList out;
    for (const auto& [k, v] : a)
      if (!b.count(k) || b.at(k) != v) out << k;
    for (const auto& [k, v] : b)
      if (!a.count(k)) out << k;
    return out;
  }

  // Journal lines by primary key, read on a handle of the test's own.
  static std::vector<std::pair<QString, RecMovContabili>> righe_giornale() {
    std::vector<std::pair<QString, RecMovContabili>> out;
    vmx::Handle h = 0;
    EXPECT_EQ(vmx::VmxOpen(nome_archivio(8), 0, 3, h, QString()), vmx::OK);
    RecMovContabili r;
    QString k;
    vmx::VmxBOF(h, 0);
    while (leggi_posizione(h, 0, vmx::GET_SUCCESSIVO, r, &k) == vmx::OK) out.push_back({k, r});
    vmx::VmxClose(h);
    return out;
  }
};

}  // namespace tarvo::test
