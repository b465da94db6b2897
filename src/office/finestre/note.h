// NOTES, the notebook (five tabs of ten pages, two on view like an open
// book) and NOTES2, the card box (eight tabs of one card): one window of two
// kinds. Every change of a page or card is stored at once; loading never
// writes; an editor with no page of its own there is empty and read-only,
// and so is one whose page could not be read, which is never stored.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace tarvo {

class EditorNote;
class SchedeNote;

class NOTES : public QWidget {
  Q_OBJECT
 public:
  // `schede`: the card box NOTES2; otherwise the notebook NOTES.
  explicit NOTES(bool schede = false, QWidget* parent = nullptr);
  ~NOTES() override;

  bool notecards() const { return schede_; }
  SchedeNote* schede() const { return vaTabPro1; }
  EditorNote* editor(int n) const { return n == 2 ? RichTextBox2 : RichTextBox1; }

  // The open window of a kind, or null.
  static NOTES* aperta(bool schede);
  // The editor that editor_note_attivo names (1, 2 in NOTES, 3 in NOTES2)
  // when its window is open; null otherwise.
  static EditorNote* editor_attivo();

  // Lays the tab settings of parnot_lettura onto the tabs (and the cover
  // of the notebook).
  void disponi_schede();

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void crea_controlli();
  void collega();
  void apri();
  void carica(int scheda, int posizione);
  void registra(int editor);

  bool schede_ = false;
  SchedeNote* vaTabPro1 = nullptr;
  EditorNote* RichTextBox1 = nullptr;
  EditorNote* RichTextBox2 = nullptr;
  int16_t handle_ = 0;
  bool caricando_ = false;
  bool chiusa_ = false;
  bool spostamento_ = false;
  bool scrittura_fallita_ = false;
  bool letta_[2] = {true, true};  // each editor's page was read: its text, or none there
  QPoint premuto_;
};

}  // namespace tarvo
