// Plain pictures for buttons the desktop's theme and the style have none
// for: printing, the clipboard, font and colour, paragraph alignment.
#pragma once

#include <QIcon>

namespace tarvo {

enum class IconaDisegnata {
  Nessuna,
  Stampa,
  Taglia,
  Copia,
  Incolla,
  Carattere,
  Colore,
  AllineaSinistra,
  Centra,
  AllineaDestra,
  Giustifica,
};

// The picture drawn for `icona`; a null icon for Nessuna.
QIcon icona_disegnata(IconaDisegnata icona);

// The theme's picture named `tema` when the desktop has one, else the
// drawn one.
QIcon icona_o_disegnata(const char* tema, IconaDisegnata icona);

}  // namespace tarvo
