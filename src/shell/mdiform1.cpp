#include "shell/mdiform1.h"

#include <QMdiArea>

#include "shell/attivazione.h"
#include "shell/barra_menu.h"
#include "shell/barra_pulsanti.h"
#include "shell/menu_popup.h"
#include "shell/registro_finestre.h"
#include "shell/riga_aiuto.h"

namespace tarvo {
namespace {
MDIForm1* istanza_principale = nullptr;
}

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MDIForm1");
  setWindowTitle(QStringLiteral("Tarvo 7 - Contabilità Ordinaria Dumeria e PMI  "));
  istanza_principale = this;
  crea_area();
  crea_comandi();
  resize(1024, 700);
}

MDIForm1::~MDIForm1() {
  if (istanza_principale == this) istanza_principale = nullptr;
}

MDIForm1* MDIForm1::principale() { return istanza_principale; }

void MDIForm1::crea_area() {
  area_ = new QMdiArea(this);
  area_->setObjectName("area");
  setCentralWidget(area_);
  // The windows inside it are activated in the order of use and told when
  // they become the active one.
  segui_attivazione_area(*area_);
  finestre_ = std::make_unique<RegistroFinestre>(*this, *area_);
}

// Menu bar, popup menus, toolbar and hint line, in that order.
void MDIForm1::crea_comandi() {
  crea_barra_menu(*this);
  crea_menu_popup(*this);
  crea_barra_pulsanti(*this);
  crea_riga_aiuto(*this);
}

}  // namespace tarvo
