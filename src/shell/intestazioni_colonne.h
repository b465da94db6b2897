// Headings over the columns of a list whose rows are fixed-pitch text: each
// heading stands over the character of the rows where its column begins,
// wherever the list's frame and margins put the rows' text, and follows the
// list when it moves or changes font.
#pragma once

#include <initializer_list>
#include <utility>

class QLabel;
class QListWidget;
class QWidget;

namespace tarvo {

// A strip holding the headings (label, first character of its column,
// counted from 0), to be laid out right above the list and as wide as it.
// The labels take the list's font, so blanks in a heading count as columns.
QWidget* intestazioni_colonne(QListWidget* lista, std::initializer_list<std::pair<QLabel*, int>> colonne);

inline constexpr char PROPRIETA_COLONNA[] = "tarvo_colonna";
inline constexpr char PROPRIETA_LISTA[] = "tarvo_lista";

}  // namespace tarvo
