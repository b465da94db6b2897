// The main window's area behind the windows: the program's own background
// picture when the parameters ask for it ("Immagine sfondo programma"),
// otherwise the background colour alone. Applied at the start and after the
// parameters are stored.
#pragma once

#include <QBrush>
#include <QPixmap>

class QMdiArea;

namespace tarvo {

// The program's background picture: a tile of ledger paper (pale green,
// rows ruled every 16 pixels, a pale red column rule every 64), which
// repeats seamlessly across the area. Drawn here, so nothing of another design is shipped.
QPixmap disegna_immagine_sfondo();

// What the area shows from the parameters in force (param_lettura): the
// picture when RecParametri.immagine_sfondo is 1, else the colour
// RecParametri.colore_sfondo (the stored RGB value, red in the low byte).
QBrush sfondo_area();

// Gives `area` that background.
void applica_sfondo_area(QMdiArea* area);

}  // namespace tarvo
