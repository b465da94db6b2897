// The spreadsheet window: one sheet that the user edits and that reports
// fill instead of printing, with the hand-over of the sheet to the
// configured spreadsheet program.
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>

#include "platform/sheet/foglio_dati.h"

class QFont;

class QComboBox;
class QFrame;
class QLineEdit;
class QTableView;
class QToolBar;

namespace tarvo {

// The sheet as the table view shows and edits it.
class ModelloFoglio : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ModelloFoglio(FoglioDati& dati, QObject* parent = nullptr);
  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override;
  QVariant data(const QModelIndex& i, int ruolo) const override;
  bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override;
  Qt::ItemFlags flags(const QModelIndex& i) const override;
  QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override;
  // Re-reads the sheet after it was written directly (reports).
  void rileggi();

 Q_SIGNALS:
  void modificato();

 private:
  FoglioDati& dati_;
  int righe_ = 0, colonne_ = 0;
};

class Foglio : public QWidget {
  Q_OBJECT
 public:
  explicit Foglio(QWidget* parent = nullptr);

  // The sheet that reports fill; call aggiorna() when done writing.
  FoglioDati& F1Book1() { return dati_; }
  // Re-reads the sheet into the view, with the sheet's selection and active
  // cell.
  void aggiorna();
  QTableView* vista() const { return vista_; }

  // Toolbar actions by key. Each works on the selection of the view; a
  // failure ends the action without changing what was done before it.
  void nuovo();                   // p1
  void apri();                    // p2: the open-file dialog, then apri_file
  void salva();                   // p3: the save-file dialog, then salva_file
  void stampa();                  // p4: the printer dialog, then the print
  void taglia();                  // p5
  void copia();                   // p6
  void incolla();                 // p7
  void ordina(bool crescente);    // p8, p9: by rows on the selection's first column
  void font();                    // p10: the font dialog
  void colore_sfondo();           // p11: the colour dialog
  void allinea(int orizzontale);  // p12 to p15: codes 2, 3, 4, 7
  void griglia();                 // p16
  void pannello_bordi_mostra();   // p17
  void excel();                   // p19
  void bordo(int indice);         // bordo(0) to bordo(11)

  // The steps after the dialogs, with what the user chose. Opening asks
  // first when the sheet holds unsaved changes; a refused or unreadable file
  // is said and leaves the sheet as it was. Saving writes by the extension
  // (.csv or .xlsx) and says when it failed. True when done.
  [[nodiscard]] bool apri_file(const QString& percorso);
  [[nodiscard]] bool salva_file(const QString& percorso);
  // The file "Salva" proposes: the one the sheet was opened from or last
  // saved to, else the sheet's name as a workbook in the folder last used.
  QString nome_proposto() const;
  void applica_font(const QFont& f);
  void applica_colore_sfondo(const QColor& colore);

  // The popup commands that act on the sheet.
  void inserisci(SpostamentoFoglio tipo);
  void elimina(SpostamentoFoglio tipo);
  void adatta_tutte_le_colonne();
  void somma_automatica_foglio();

  int16_t griglia_attiva = 1;
  int16_t pannello_bordi = 0;
  int16_t foglio_modificato = 0;

  QToolBar* Toolbar1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLineEdit* text1 = nullptr;
  QFrame* Frame1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  // Sees every key of the window first: the keypad's decimal key becomes the
  // comma, F5 opens the account pick-list.
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void crea_barra();
  void crea_bordi();
  void carica();
  void collega();
  void imposta_zoom(const QString& testo);
  void nome_foglio();
  // F5: the active cell moves one row down; the text of the cell it left is
  // sought in the account pick-list "ricerca1" (modal), and the account
  // chosen (empty when left with Esc) replaces it. Without the pick-list
  // the cell keeps its text.
  void ricerca_conto();
  // The view's first selected range and current cell into the sheet, and
  // back.
  void leggi_selezione();
  void mostra_selezione();
  // After a command: the view re-read, the selection kept, the focus on the
  // sheet.
  void dopo_comando(bool fuoco = true);

  FoglioDati dati_;
  ModelloFoglio* modello_ = nullptr;
  QTableView* vista_ = nullptr;
  double zoom_ = 100;
  bool in_aggiornamento_ = false;
  QString cartella_file_;
  QString file_;  // the file the sheet was opened from or last saved to
};

// The spreadsheet program named in the parameters in force
// (param_lettura.percorso_excel: full path, used as it is; empty: the
// desktop opens the file with its own program).
QString& programma_foglio();
// The per-user folder where the sheet is handed over (its "Temp" folder
// inside); tests point it elsewhere. Empty means the default.
void imposta_cartella_foglio(const QString& cartella);
QString cartella_temp_foglio();
// The file name under which "Excel" hands the sheet over: the sheet's name
// without leading and trailing blanks, every blank, separator or character
// that no file name may hold turned into "_", then ".xlsx". A plain name
// only, so the file stays in the hand-over folder ("../x" is ".._x.xlsx").
QString nome_file_foglio(const QString& nome_foglio);
// The file that reports hand to the spreadsheet program: "Foglio1.xlsx" in
// that folder.
QString percorso_esportazione();

// The one spreadsheet window: the existing one or none.
Foglio* finestra_foglio();
// The existing window, or a new one with an empty sheet named "Foglio1",
// shown at once unless `mostra` is false: a child window of the main window
// (through the window registry, "Foglio"), or a window of its own where
// there is no main window.
Foglio& apri_foglio(bool mostra = true);

// Minimises and hides the spreadsheet window, then lets pending window events
// run. The window stays and can be filled while hidden.
void nascondi_foglio();

// Writes the sheet to percorso_esportazione(), starts the spreadsheet program
// on it (no shell: the file is its one argument) and closes the window. When
// a step fails the later ones are skipped and the window is shown normally
// with the filled sheet instead; nothing is reported.
void esporta_foglio();

// The start of a report that fills the sheet: the mouse pointer becomes the
// hourglass, a visible window is closed (its close question applies), and
// the window is hidden when `usa_excel` (param_lettura.usa_excel) is exactly
// 1. Returns the sheet to fill; nullptr when the user answered No to the
// close question: that sheet is the user's and the report leaves it alone
// (it is told, and the mouse pointer is back to normal).
FoglioDati* inizia_foglio_report(double usa_excel);
// The end: refreshes the window, exports when `usa_excel` is exactly 1, and
// puts the mouse pointer back.
void concludi_foglio_report(double usa_excel);

}  // namespace tarvo
