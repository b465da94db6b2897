// visched and visched1: the ledger card on screen ("Scheda Contabile"). The
// journal lines of one account from a start date beside the account's stored
// year figures; a click on a row lists its registration, a double click on a
// line of that list opens the card of its account in visched1. visched
// names its account in Text2; visched1 shows the account it was opened for
// (chiave_trovata when it is built) in Label2. Each window keeps its own
// account.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "reports/schede.h"

class QLabel;
class QListWidget;
class QTreeView;

namespace tarvo {

class CampoConto;
class CampoData;

// The card rows behind XPLV1: a model over the rows read, so a long card
// costs only the rows in view to draw.
class ModelloScheda : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void imposta(std::vector<RigaScheda> righe);
  const RigaScheda* riga(int i) const;
  int rowCount(const QModelIndex& p = {}) const override;
  int columnCount(const QModelIndex& p = {}) const override;
  QVariant data(const QModelIndex& i, int ruolo) const override;
  QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;

 private:
  std::vector<RigaScheda> righe_;
};

class SchedaContabile : public QWidget {
  Q_OBJECT
 public:
  // `seconda`: visched1, for the account whose code is in chiave_trovata.
  explicit SchedaContabile(bool seconda, QWidget* parent = nullptr);

  // The account in force, its 5-digit code.
  const QString& codice() const { return codice_; }
  // visched1: shows the account `codice` with an empty card.
  void carica_conto(const QString& codice);

  void cerca_conto();      // Text2 left
  void elenca_righe();     // text1 left
  void mostra_registrazione(const QModelIndex& i);  // click on a card row
  void apri_documento(const QModelIndex& i);        // double click on a card row
  void apri_scheda_riga();                          // double click on a List1 line

 private:
  void crea_controlli();
  void imposta_colonne();
  void collega();
  void mostra_figure(const RecPianoConti* conto);

  bool seconda_;
  QString codice_;
  CampoConto* Text2 = nullptr;
  CampoData* text1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  QTreeView* XPLV1 = nullptr;
  ModelloScheda* modello_ = nullptr;
  QListWidget* List1 = nullptr;
};

}  // namespace tarvo
