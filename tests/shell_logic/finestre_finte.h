// A window host that records what the shell asked of it.
#pragma once

#include <QSet>
#include <QString>
#include <vector>

#include "shell_logic/comandi_shell.h"

namespace tarvo::test {

// One successful opening; refused or failed ones leave no record.
struct AperturaRegistrata {
  QString nome;
  bool modale = false;
};

class FinestreFinte : public FinestreShell {
 public:
  int finestre_visibili() override { return visibili; }
  EsitoApertura mostra(const QString& nome, bool modale, QString& errore) override {
    if (non_disponibili.contains(nome)) return EsitoApertura::NonDisponibile;
    if (guaste.contains(nome)) {
      // The blanks around the text let a test see that the caller trims it.
      errore = QStringLiteral("  memoria insufficiente ");
      return EsitoApertura::Errore;
    }
    aperte.push_back({nome, modale});
    return EsitoApertura::Mostrata;
  }
  void cursore_attesa(bool attesa) override { cursori.push_back(attesa); }
  void disponi_finestre() override { ++cascate; }
  void richiesta_uscita() override { ++uscite; }

  // The main window alone, so exclusive entries may run by default.
  int visibili = 1;
  QSet<QString> non_disponibili;
  QSet<QString> guaste;
  std::vector<AperturaRegistrata> aperte;
  std::vector<bool> cursori;
  int cascate = 0;
  int uscite = 0;
};

}  // namespace tarvo::test
