// MCMG, "Registrazione movimento generico", its revision MCMG2, "Revisione
// movimento generico", and MCXX, "Registrazione causale automatizzata": one
// window over the rows of a generic entry. MCMG and MCMG2 show the 100 rows
// 20 at a time in five pages; MCXX shows the 14 rows of a template, the
// accounts fixed and one amount per row on the template's side. The rows
// live in the entry's store; the fields write into it when they are left.
// Registering, the revision and the deletion are the journal logic's
// (journal/movimento_generico.h); the templates are journal/causali.h's.
#pragma once

#include <QWidget>
#include <array>

#include "journal/movimento_generico.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tarvo {

class CampoConto;
class CampoData;
class CampoImporto;

class FinestraMovimento : public QWidget {
  Q_OBJECT
 public:
  // `revisione` empty: a new entry (MCMG); otherwise the registration number
  // to revise (MCMG2), read back when the window opens.
  explicit FinestraMovimento(const QString& revisione = QString(), QWidget* parent = nullptr);
  // MCXX: the entry from a template.
  static FinestraMovimento* da_causale(QWidget* parent = nullptr);

  bool text1_uscita();             // registration date left
  bool text3_uscita();             // document date left
  bool conto_uscita(int i);        // account of visible row i left
  void agg_uscita(int i);
  void importo_uscita(int i, bool dare);
  void tasto_f6(int i, bool dare); // F6 in the debit or credit of visible row i
  void cambia_pagina(int pagina);
  void command1_click();           // "&Registra"
  void command2_click();           // "&Elimina" (revision)
  void command3_click();           // "Nuovo &sottoc." (new entry)
  bool combo1_uscita();            // MCXX: the template named in Combo1 is loaded
  void command5_click();           // MCXX: "A&zzera"

  const MovimentoGenerico& movimento() const { return m_; }
  int pagina() const { return pagina_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  enum class Tipo { nuovo, revisione, causale };
  FinestraMovimento(Tipo tipo, const QString& revisione, QWidget* parent);
  int righe_visibili() const;
  void crea_testata();
  void crea_griglia();
  void crea_comandi();
  void mostra_pagina();
  void memorizza_campo_attivo();
  void memorizza_pagina();
  void svuota();
  void crea_causale();
  void svuota_righe_causale();
  bool filtro_causale(QObject* o, QEvent* e);
  void testo_aiuto(const QString& testo);
  void marca_esito(QLineEdit* campo, bool valida);  // a date left: refused or taken

  Tipo tipo_;
  QString revisione_;
  MovimentoGenerico m_;
  int pagina_ = 0;
  CampoData* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  CampoData* text3_ = nullptr;
  QLineEdit* text4_ = nullptr;
  std::array<CampoConto*, RIGHE_PAGINA> conto_{};
  std::array<QLineEdit*, RIGHE_PAGINA> agg_{};
  std::array<CampoImporto*, RIGHE_PAGINA> dare_{};
  std::array<CampoImporto*, RIGHE_PAGINA> avere_{};
  std::array<QLabel*, RIGHE_PAGINA> LabelX_{};
  QSpinBox* Spin1_ = nullptr;
  QComboBox* Combo1_ = nullptr;
  QLabel* Label3_ = nullptr;
};

}  // namespace tarvo
