// The article windows: REGMAG registers a new article, VARMAG changes an
// existing one. Both are built on one card of tabs ("Parametri", "Listini",
// "Contabile" for REGMAG only, "Immagine") with the same fields and rules.
#pragma once

#include <QWidget>
#include <array>

#include "warehouse/articoli.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tarvo {

class CampoArticolo;
class CampoNumero;

class SchedaArticolo : public QWidget {
  Q_OBJECT
 protected:
  SchedaArticolo(bool registrazione, QWidget* parent);

  // The fields of the card as the logic takes them.
  DatiArticolo dati() const;
  // Empties the fields of the new article (not the VAT code nor the
  // "Contabile" tab) and brings "Parametri" to the front.
  void svuota();
  // Shows the picture named in combo250 (nothing for none or one that
  // cannot be loaded).
  void mostra_immagine();
  // Selects the picture `nome`; a name not in the folder list stays as an
  // entry of its own, so a save keeps it.
  void scegli_immagine(const QString& nome);
  // Puts the focus on the field a refusal `e` points to (`codice` for the
  // code), or on `codice` after a registration.
  void campo_da_correggere(EsitoArticolo e, QWidget* codice);

  QTabWidget* TabPro1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* Text2_ = nullptr;
  QLineEdit* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  QLineEdit* text5_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QLineEdit* text7_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLineEdit* text12_ = nullptr;
  QLineEdit* text13_ = nullptr;
  QLineEdit* text14_ = nullptr;
  std::array<CampoNumero*, 51> listino_{};
  CampoNumero* text200_ = nullptr;
  CampoNumero* text201_ = nullptr;
  CampoNumero* text202_ = nullptr;
  QComboBox* combo250_ = nullptr;
  QLabel* Picture1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* Command2_ = nullptr;

 private:
  QWidget* crea_parametri();
  QWidget* crea_listini();
  QWidget* crea_contabile();
  QWidget* crea_immagine();
};

class REGMAG : public SchedaArticolo {
  Q_OBJECT
 public:
  explicit REGMAG(QWidget* parent = nullptr);
  void controlla_codice();  // text1 loses the focus
  void command1_click();    // "&Registra"
  void Command2_click();    // "&Annulla"

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

class VARMAG : public SchedaArticolo {
  Q_OBJECT
 public:
  explicit VARMAG(QWidget* parent = nullptr);
  void carica();          // text11 loses the focus, or a pick-list closed
  void command1_click();  // "&Registra"
  CampoArticolo* campo_codice() const { return text11_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  CampoArticolo* text11_ = nullptr;
};

}  // namespace tarvo
