// ETIC, the labels window: the sheet and its labels on six tabs, the label
// file, the lists of customers, suppliers and articles, the ruled preview of
// one sheet and the print on the printer chosen.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "labels/sorgenti_etichette.h"
#include "platform/print/superficie.h"
#include "shell/fuoco.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;

namespace tarvo {

class CampoTesto;
class VistaAnteprima;

// The dialogs of the window; tests replace them. A file dialog gives the
// chosen path, empty when cancelled; the font dialog changes the font and
// says whether the user confirmed; the printer dialog is the preview
// window's (ANTEP::dialogo_stampante).
struct DialoghiEtichette {
  std::function<QString(QWidget*)> salva;
  std::function<QString(QWidget*)> apri;
  std::function<QString(QWidget*)> immagine;
  std::function<bool(QWidget*, etichette::CarattereEtichetta&)> carattere;
};
DialoghiEtichette& dialoghi_etichette();

// Draws the code of the tab "Cod. barre" with its settings.
class DisegnoCodice : public QWidget {
 public:
  using QWidget::QWidget;
  void imposta(const QString& codice, const etichette::OpzioniCodiceBarre& o);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString codice_;
  etichette::OpzioniCodiceBarre opzioni_;
};

class ETIC : public QWidget {
  Q_OBJECT
 public:
  explicit ETIC(QWidget* parent = nullptr);

  // The settings the label file keeps, read from the controls, and back.
  etichette::ImpostazioniEtichette impostazioni() const;
  void applica(const etichette::ImpostazioniEtichette& imp);
  // Everything a run of labels reads besides the labels.
  etichette::LavoroEtichette lavoro(double larghezza_carta_mm) const;
  etichette::Sorgente sorgente() const;

  void Command2_click();  // "Salva"
  void Command3_click();  // "Apri"
  void Command4_click();  // "&Stampa"
  void Command6_click();  // select or deselect every row
  void command1_click();  // "Font"
  void XPButton201_click();  // "Sfoglia"
  void carica_articoli(int chiave);  // Command7 (key 1), Command8 (key 4)
  void disegna_anteprima();           // the tab "Anteprima" comes to the front
  void cerca_testo1();                // F5 in testo1
  void lascia_testo1();               // testo1 loses the focus

  const stampa::Superficie& superficie() const { return sup_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* crea_etichette();
  QWidget* crea_immagine();
  QWidget* crea_codice();
  QWidget* crea_magazzino();
  QWidget* crea_clifor();
  QWidget* crea_anteprima();
  void crea_piede();
  void collega();
  void imposta_iniziale();
  void scegli_sorgente(etichette::Sorgente s);
  void scegli_carta(int carta);
  void aggiorna_codice();
  void aggiorna_carattere();
  void carica_immagine(const QString& percorso);
  void limita_posizione(QLineEdit* campo, QLineEdit* limite);
  void apri_editor_cella(const QString& tasto);
  bool tasti_editor_cella(int tasto);
  void chiudi_editor_cella();
  // The edit field `nome` in `w`; a number field (campo_numerico) of the
  // form `numero` when given.
  QLineEdit* campo(const char* nome, QWidget* w, std::optional<FormaNumero> numero = std::nullopt);
  QStringList righe_scelte() const;
  std::vector<etichette::RigaArticoli> griglia() const;
  void intesta_griglia();
  long long etichette_da_stampare() const;

  stampa::Superficie sup_;
  etichette::CarattereEtichetta carattere_;
  QTabWidget* TabPro1 = nullptr;
  QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option5 = nullptr, *Option12 = nullptr;
  QRadioButton *Option6 = nullptr, *Option7 = nullptr;
  QRadioButton *Option8 = nullptr, *Option9 = nullptr, *Option10 = nullptr, *Option11 = nullptr;
  QLineEdit *text1 = nullptr, *text2 = nullptr, *text3 = nullptr, *text4 = nullptr, *text5 = nullptr,
            *text6 = nullptr, *text7 = nullptr, *text25 = nullptr, *text20 = nullptr, *text50 = nullptr,
            *text200 = nullptr, *text201 = nullptr, *text2K = nullptr, *text3K = nullptr, *text4K = nullptr;
  std::array<QLineEdit*, 5> testo{};
  QLabel *Label2 = nullptr, *Label3 = nullptr, *Label13 = nullptr, *Label40 = nullptr, *Label41 = nullptr,
         *Label100 = nullptr, *Image1 = nullptr, *Image4 = nullptr, *Image5 = nullptr;
  QComboBox *combo1 = nullptr, *Combo2 = nullptr, *combo3 = nullptr, *Combo4 = nullptr;
  QCheckBox *check1 = nullptr, *check2 = nullptr, *Check3 = nullptr, *Check7 = nullptr, *Check8 = nullptr,
            *Check9 = nullptr, *Check11 = nullptr;
  QSpinBox *Spin1 = nullptr, *Spin2 = nullptr, *Spin3 = nullptr, *Spin4 = nullptr, *Spin5 = nullptr;
  DisegnoCodice* Barcode = nullptr;
  QTableWidget* Grid1 = nullptr;
  QLineEdit* TxtEdit = nullptr;
  QListWidget* List1 = nullptr;
  QPushButton* Command6 = nullptr;
  VistaAnteprima* VSPrinter1 = nullptr;
  int riga_editor_ = -1;
};

}  // namespace tarvo
