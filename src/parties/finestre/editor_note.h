// The rich-text editor of the notes (the parties' notes, the agenda, the
// notebook and the card box): its content read and written as Rich
// Text Format, the alignment of the paragraphs of the selection, and the
// font and colour of the selection through a dialog that tests replace.
#pragma once

#include <QTextCharFormat>
#include <QTextEdit>
#include <functional>

namespace tarvo {

class EditorNote : public QTextEdit {
  Q_OBJECT
 public:
  explicit EditorNote(QWidget* parent = nullptr);

  QString rtf() const;
  void imposta_rtf(const QString& rtf);
  // 0 left, 1 right, 2 centred: the paragraphs of the selection (or of the
  // caret).
  void allinea(int codice);
  // The font dialog preset from the selection (each attribute only when the
  // whole selection has one value), its values applied to the selection when
  // the user confirms; a cancelled dialog changes nothing. True when applied.
  // With `ultimo`, the dialog keeps its values from one use to the next: an
  // attribute that the selection mixes starts from `ultimo`, which takes
  // the values confirmed.
  bool scegli_carattere(QTextCharFormat* ultimo = nullptr);

  // The dialog: given the format to start from, true and the format chosen
  // when the user confirms. By default the system font dialog, then the
  // colour dialog.
  using DialogoCarattere = std::function<bool(QWidget*, QTextCharFormat&)>;
  static DialogoCarattere& dialogo_carattere();
};

}  // namespace tarvo
