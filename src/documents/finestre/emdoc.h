// EMDOC: the document window, which issues every kind of sales and goods
// document (offers, order confirmations, DDTs, returns, accompanying
// invoices, credit notes, supplier orders, goods receipts, internal
// unloads). Three pages: "Documento" (type, number, date, party,
// destination, copies), "Articoli" (the grid of 15 rows over the document's
// 100, cash discount, withholding and totals), "Dati spedizione" (the
// transport data). The window gathers the fields into the document model and
// calls the logic of documents/emissione_documento.h, riga_articolo.h and
// registrazione_documento.h; it moves the focus where they say.
//
// EMDOC3: the dialog that chooses the VAT code put on every row.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <array>

#include "documents/modello_documento.h"
#include "documents/revisione_documento.h"
#include "printing/documenti/codici_campo.h"
#include "shell/attivazione.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace tarvo {

namespace documenti {
struct TipoEmissione;
struct Spostamento;
}  // namespace documenti

class CampoArticolo;
class CampoConto;
class CampoData;
class CampoNumero;
class CampoTesto;

// What sets a mode of the document window apart.
struct DescrittoreDocumento {
  const char* nome;            // the registry's name and the objectName
  const char* titolo;
  bool nuovo_documento = true;  // "&Nuovo docum." (Command3) and "&Annulla" (Command4)
  bool ordina = true;           // CSCmdBtn1 "Ordina per codice"
  bool nuovo_articolo = true;   // CSCmdBtn3 "Nuovo articolo"
  // The revision: the number field finds a stored document instead of
  // proposing one, "&Registra" rewrites it, "&Stampa" asks no image.
  bool revisione = false;
};
const DescrittoreDocumento& descrittore_emissione();
const DescrittoreDocumento& descrittore_revisione();

class EMDOC : public QWidget, public EventiAttivazione {
  Q_OBJECT
 public:
  explicit EMDOC(const DescrittoreDocumento& d = descrittore_emissione(), QWidget* parent = nullptr);
  ~EMDOC() override;

  documenti::ModelloDocumento& modello() { return m_; }
  int numero_rifiutato() const { return numero_rifiutato_; }

  // Header (page "Documento").
  void scegli_tipo(int opzione);  // Option1(opzione) clicked, or ticked from the program
  void entra_numero();
  void lascia_numero();
  void lascia_data();
  void entra_parte();
  void lascia_parte();
  void lascia_riferimento();
  void cambia_destinazione(int n);  // Spin1

  // Grid (page "Articoli"), i the grid row 1..15.
  void entra_codice(int i);
  void lascia_codice(int i);
  void entra_descrizione(int i);
  void f8_descrizione(int i);
  void lascia_descrizione(int i);
  void entra_quantita(int i);
  void lascia_quantita(int i);
  void lascia_prezzo(int i);
  void lascia_sconto(int i, int n);
  void entra_importo(int i);
  void lascia_importo(int i);
  void visual();  // the 15 rows from Scroll1

  // Transport (page "Dati spedizione").
  void scegli_mezzo();
  void entra_data_trasporto();
  void lascia_data_trasporto();
  void entra_ora();
  void lascia_ora();
  void pagina_attivata(int pagina);

  // Buttons.
  void registra();
  void stampa();
  void anteprima();
  void nuovo_documento();
  void mostra_scheda();
  void varia_dati();
  void nuova_parte();
  void ordina();
  void sostituisci_iva();
  void nuovo_articolo();

  // The window became the active one: the party read again. Another window
  // became the active one: the hint line emptied.
  void attivata() override;
  void disattivata() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void crea_pagine();
  void crea_testata(QWidget* pagina);
  void crea_griglia(QWidget* pagina);
  void crea_spedizione(QWidget* pagina);
  void crea_pulsanti();
  void prepara_documento();
  void rileggi_parte_mostrata(const QString& nome, bool destinazioni = true);
  void svuota_finestra();
  void mostra_documento();
  void carica_documento();

  const documenti::TipoEmissione* tipo_scelto() const;
  void mostra_parte();
  void mostra_totali();
  void svuota_totali();
  void raccogli_testata();
  bool prendi_campi();
  bool verso_registra() const;
  void rifiutato(QWidget* campo);
  QWidget* campo_documento(documenti::CampoDocumento f) const;
  void applica_spostamento(const documenti::Spostamento& s, int riga);
  documenti::Spostamento oltre_la_griglia(const documenti::Spostamento& s);
  QWidget* campo_griglia(int campo, int i) const;
  void imposta_pagine(bool articoli, bool spedizione);

  const DescrittoreDocumento& d_;
  documenti::ModelloDocumento m_;
  int numero_rifiutato_ = 0;
  QString chiave_doc_registrato_;
  documenti::Trasporto trasporto_registrato_;
  int tipo_registrato_ = 0;
  QString descrizione_precedente_;
  int continua_descrizione_ = 0;
  double quantita_precedente_ = 0;
  const QObject* tab_in_fondo_ = nullptr;  // the last grid field left by the Tab key
  documenti::DocumentoCaricato caricato_;
  // The field that refused its value as it was left for "&Registra": the
  // registration that follows stops there.
  QPointer<QWidget> rifiutato_per_registra_;
  bool verso_registra_ = false;  // the last field was left for "&Registra"
  bool per_registra_ = false;  // "&Registra" is taking the focus from the field in hand
  bool parte_non_riletta_ = false;  // the last read of the party shown failed (told)

  QTabWidget* TabPro1_ = nullptr;
  std::array<QRadioButton*, 14> Option1_{};
  QLabel* Label46_ = nullptr;
  QLabel* Label6_ = nullptr;
  QLabel* Label7_ = nullptr;
  QLabel* Label3_ = nullptr;
  CampoTesto* text1_ = nullptr;
  CampoData* Text2_ = nullptr;
  CampoConto* text7_ = nullptr;
  QLabel* Label34_ = nullptr;
  QLabel* Label35_ = nullptr;
  QLabel* Label36_ = nullptr;
  QLabel* Label30_ = nullptr;
  QLabel* Label31_ = nullptr;
  QLabel* Label32_ = nullptr;
  QSpinBox* Spin1_ = nullptr;
  QLabel* LabelSPIN_ = nullptr;
  QLabel* Image5_ = nullptr;
  QLabel* Label4_ = nullptr;
  QLabel* Label5_ = nullptr;
  CampoTesto* text8_ = nullptr;
  CampoData* Text9_ = nullptr;
  QLabel* Label1_ = nullptr;
  QComboBox* Combo2_ = nullptr;

  std::array<QLabel*, 16> prog_{};
  std::array<CampoArticolo*, 16> codice_{};
  std::array<QLineEdit*, 16> des_{};
  std::array<CampoNumero*, 16> quantita_{}, prezzo_{}, importo_{};
  std::array<std::array<QLineEdit*, 16>, 3> sconto_{};
  QScrollBar* Scroll1_ = nullptr;
  QLabel* Label17_ = nullptr;
  QLabel* Label18_ = nullptr;
  QLabel* Label38_ = nullptr;
  QComboBox* Combo1_ = nullptr;
  QCheckBox* Check1_ = nullptr;
  QLabel* Label10_ = nullptr;
  QLabel* Label12_ = nullptr;
  QLabel* Label900_ = nullptr;
  QLabel* Label901_ = nullptr;

  QRadioButton* Option16_ = nullptr;
  QRadioButton* Option17_ = nullptr;
  QRadioButton* Option18_ = nullptr;
  QRadioButton* Option19_ = nullptr;
  QRadioButton* Option20_ = nullptr;
  QLabel* Label22_ = nullptr;
  QLabel* Label23_ = nullptr;
  QLineEdit* Vettorenome_ = nullptr;
  QLineEdit* vettorevia_ = nullptr;
  QLineEdit* aspetto_ = nullptr;
  CampoNumero* colli_ = nullptr;
  CampoNumero* pesonetto_ = nullptr;
  CampoNumero* pesolordo_ = nullptr;
  QLineEdit* text10_ = nullptr;
  CampoData* datatrasporto_ = nullptr;
  QLineEdit* oratrasporto_ = nullptr;
  QLineEdit* Riganote_ = nullptr;

  QPushButton* Command1_ = nullptr;
  QPushButton* Command2_ = nullptr;
  QPushButton* Command8_ = nullptr;
  QPushButton* Command3_ = nullptr;
  QPushButton* Command4_ = nullptr;
  QPushButton* Command5_ = nullptr;
  QPushButton* Command6_ = nullptr;
  QPushButton* Command7_ = nullptr;
};

class EMDOC3 : public QDialog {
  Q_OBJECT
 public:
  explicit EMDOC3(QWidget* parent = nullptr);
  void conferma();  // "OK": the chosen code in chiave_appoggio
  void annulla();   // "&Annulla": chiave_appoggio empty

 private:
  QComboBox* Combo1_ = nullptr;
};

}  // namespace tarvo
