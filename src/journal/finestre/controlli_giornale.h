// Controls shared by the journal list windows: the nine kind options, the
// fixed-pitch heading and list.
#pragma once

#include <QString>
#include <array>

class QBoxLayout;
class QFont;
class QListWidget;
class QRadioButton;
class QWidget;

namespace tarvo {

struct RigaElencoGiornale;

using OpzioniTipo = std::array<QRadioButton*, 9>;

// The nine options "Tutti" .. "Mov. generico" (Option1..Option9) in one
// group, the first ticked, added to `layout`.
OpzioniTipo crea_opzioni_tipo(QWidget* finestra, QBoxLayout* layout);
// The kind code of the ticked option ("tt" for every kind).
QString tipo_scelto(const OpzioniTipo& opzioni);

QFont carattere_elenco();

// The fixed-pitch heading of the review and deletion lists.
QString intestazione_elenco_giornale();

// Adds a row to a text list: its text, and in the item's data `dato` (the
// registration number or the line key; nothing for a separator).
void aggiungi_riga(QListWidget* lista, const RigaElencoGiornale& riga, const QString& dato);

}  // namespace tarvo
