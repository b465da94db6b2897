// Controls shared by the journal list windows: the period and the nine kind
// options at their head, the fixed-pitch heading and list.
#pragma once

#include <QString>
#include <array>

class QBoxLayout;
class QFont;
class QLabel;
class QListWidget;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace tarvo {

class CampoData;
struct RigaElencoGiornale;

using OpzioniTipo = std::array<QRadioButton*, 9>;

// The nine options "Tutti" .. "Mov. generico" (Option1..Option9) in one
// group, the first ticked, added to `layout`; from the sixth on to
// `seconda_riga` when one is given.
OpzioniTipo crea_opzioni_tipo(QWidget* finestra, QBoxLayout* layout, QBoxLayout* seconda_riga = nullptr);
// The head of a journal list: "Dalla data:" (Label1, text1) and "Alla data:"
// (Label2, Text2) in one row, the kind options in the two next, added to
// `layout`.
struct TestataElenco {
  QLabel* Label1 = nullptr;
  CampoData* text1 = nullptr;
  QLabel* Label2 = nullptr;
  CampoData* Text2 = nullptr;
  OpzioniTipo opzioni{};
};
TestataElenco crea_testata_elenco(QWidget* finestra, QVBoxLayout* layout);

// The kind code of the ticked option ("tt" for every kind).
QString tipo_scelto(const OpzioniTipo& opzioni);

QFont carattere_elenco();

// The fixed-pitch heading of the review and deletion lists.
QString intestazione_elenco_giornale();

// That heading (Label3) over the fixed-pitch list (List1), added to `layout`.
struct ElencoGiornale {
  QLabel* Label3 = nullptr;
  QListWidget* List1 = nullptr;
};
ElencoGiornale crea_elenco_giornale(QWidget* finestra, QVBoxLayout* layout);

// Adds a row to a text list: its text, and in the item's data `dato` (the
// registration number or the line key; nothing for a separator).
void aggiungi_riga(QListWidget* lista, const RigaElencoGiornale& riga, const QString& dato);

}  // namespace tarvo
