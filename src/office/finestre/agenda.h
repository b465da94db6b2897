// AGENDA, the agenda: a month calendar, a scroll bar over the same days, the
// note of the day shown, stored at every change; alignment, font and colour,
// today, the print of the day and the search forward and backward.
#pragma once

#include <QStyle>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace tarvo {

class EditorNote;

class AGENDA : public QWidget {
  Q_OBJECT
 public:
  explicit AGENDA(QWidget* parent = nullptr);

  // Stores the note of the day being edited (an empty day gets no record);
  // nothing while the day's note could not be read.
  void registragg();
  void cerca(bool avanti);  // XPButton2012, XPButton2013
  void stampa();            // XPButton206
  void oggi();              // XPButton207
  int giorno_corrente() const { return giorno_corrente_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void collega();
  void apri();
  void mostra_giorno();
  void cambia_giorno();
  int giorno_calendario() const;
  QToolButton* pulsante(const char* nome, const QString& suggerimento, const QIcon& icona);

  QCalendarWidget* CSCalendar1 = nullptr;
  QScrollBar* HPScroll = nullptr;
  EditorNote* RichTextBox1 = nullptr;
  QLineEdit* text1 = nullptr;
  QPushButton* Command1 = nullptr;
  int giorno_corrente_ = 0;
  bool caricando_ = false;
  bool chiusa_ = false;
  bool giorno_letto_ = true;  // the day shown was read: its note, or none there
};

}  // namespace tarvo
