// What every window of the program has in common on the screen, applied in
// one place: the window registry runs it where it shows a window, and an
// application-wide filter of the main window runs the look for the windows
// that others show (the pick-lists of a field, the start-up's choice, the
// message box).
//  - the look: the theme picture of the background style as the window's
//    background, and the style's colour on its tab controls; a window
//    without a title shows no title, not the program's name;
//  - the size: the window is wide enough for its whole title, and fits the
//    work area (the main window's area for its children, the screen's free
//    area for the others); a window that does not fit gets scroll bars.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

class QWidget;

namespace tarvo {

// The theme picture of a background style (1, 2 or 3): a soft gradient in
// the style's colours; a null picture for any other style.
QPixmap disegna_immagine_tema(int stile);
// The back colour of a tab control for styles 1 to 3; invalid otherwise.
QColor colore_schede(int stile);

// The theme picture in force (the main window's hidden PictureX): the
// start-up fills it from the background style; another style keeps it.
const QPixmap& immagine_tema();
void imposta_immagine_tema(int stile);
// Empties it (at the end of the program and between tests).
void azzera_immagine_tema();

// The look of a window: the theme picture when the background style in
// force is above 0, a blank title for a window without one. Once a window.
void applica_aspetto(QWidget* finestra);

// The width a frame of `riferimento`'s style needs to show `titolo` whole in
// its title bar, its buttons included, with a sixth more room for a desktop
// whose title font is a little wider. `centrato`: the frame is the
// desktop's, which may centre the title between its buttons.
int larghezza_per_titolo(const QWidget& riferimento, const QString& titolo, bool centrato = false);

// Fits a window that is about to be shown into `area` (the room for its
// client part): wide enough for its title where the area allows, and, when
// its layout needs more than the area, its content scrolls inside a window
// of the area's size. A window placed by hand (without a layout) keeps its
// size. Returns the size the window takes.
QSize adatta_finestra(QWidget* finestra, const QSize& area, int larghezza_titolo);

// The room for the client part of a window of its own on its screen: the
// screen's free area less the frame the desktop draws around it.
QSize area_finestra_propria(const QWidget& finestra);

inline constexpr char PROPRIETA_SCORRIMENTO[] = "tarvo_scorrimento";
// Set on a window that draws the theme picture itself (the print preview).
inline constexpr char PROPRIETA_SFONDO_PROPRIO[] = "tarvo_sfondo_proprio";

}  // namespace tarvo
