// The main window's menus as data: the bands of the menu bar with their
// entries, and the four popup menus. The windows build their menus from these
// tables; nothing here depends on widgets.
#pragma once

#include <cstdint>
#include <span>

namespace tarvo {

enum class TipoVoce : uint8_t {
  Comando,     // a clickable entry that reports its key
  Separatore,  // a dividing line, no caption, no key
  Sottomenu,   // opens the submenu band named by its key, no key of its own
};

struct VoceMenu {
  TipoVoce tipo;
  const char* chiave;      // key reported on click; band opened for Sottomenu
  const char* didascalia;  // "&" marks the access letter
};

struct BandaMenu {
  const char* chiave;
  const char* didascalia;  // caption on the bar; nullptr for a submenu band
  std::span<const VoceMenu> voci;
};

// The bands of the menu bar in their order of building: every menu of the bar
// followed by the submenu bands that its entries open.
std::span<const BandaMenu> bande_menu();

// The band with the given key, or nullptr.
const BandaMenu* trova_banda(const char* chiave);

struct MenuPopup {
  const char* nome;  // "PopMenu1", "PopMenu2", "PopMenu3", "PopMenu7"
  std::span<const VoceMenu> voci;
};

// The four popup menus in their order of building.
std::span<const MenuPopup> menu_popup();

}  // namespace tarvo
