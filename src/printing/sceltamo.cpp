#include "printing/sceltamo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/misure.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"

namespace tarvo {

SCELTAMO::SCELTAMO(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("SCELTAMO");
  setWindowTitle(QStringLiteral("Scelta moduli di stampa"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_liste();
  crea_comandi();
  letta_ = carica();
  adjustSize();
  centra_finestra(this, 8);
}

void SCELTAMO::crea_liste() {
  auto* griglia = new QGridLayout;
  const auto& righe = documenti::righe_scelta_moduli();
  for (size_t i = 0; i < righe.size(); ++i) {
    const documenti::RigaSceltaModulo& r = righe[i];
    auto* etichetta = new QLabel(QString::fromUtf8(r.testo), this);
    etichetta->setObjectName(QStringLiteral("Label1(%1)").arg(r.etichetta));
    etichetta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lista = new QComboBox(this);
    lista->setObjectName(QStringLiteral("combo1(%1)").arg(r.lista));
    lista->setMinimumWidth(twip_a_pixel(5535));
    etichetta->setBuddy(lista);
    griglia->addWidget(etichetta, int(i), 0);
    griglia->addWidget(lista, int(i), 1);
    liste_[i] = lista;
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);
}

void SCELTAMO::crea_comandi() {
  QHBoxLayout* riga = riga_ok_annulla(this, [this] { command1_click(); });
  // A button of the design that is never shown and does nothing.
  auto* nascosto = new QPushButton(QStringLiteral("Command3"), this);
  nascosto->setObjectName("Command3");
  nascosto->hide();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

// Every list offers the same entries; each selects the one its field names,
// or none. A company without a stored choice shows every list empty. A part
// of the layouts is never offered, and a choice that could not be read is
// never shown as none.
bool SCELTAMO::carica() {
  for (QComboBox* lista : liste_) lista->clear();
  const std::optional<QStringList> voci = documenti::voci_scelta_moduli();
  if (!voci) return false;  // told by the list's walk
  for (QComboBox* lista : liste_) lista->addItems(*voci);
  RecSceltaModulo scelta;
  if (documenti::leggi_scelta_moduli(scelta).fallita()) {  // told by the read
    for (QComboBox* lista : liste_) lista->setCurrentIndex(-1);
    return false;
  }
  const auto& righe = documenti::righe_scelta_moduli();
  for (size_t i = 0; i < righe.size(); ++i)
    liste_[i]->setCurrentIndex(documenti::voce_scelta(*voci, scelta.modulo[size_t(righe[i].campo)]));
  return true;
}

void SCELTAMO::command1_click() {
  // Never over a choice that could not be read: it is read again and shown,
  // or the failure told again, and nothing is stored this time.
  if (!letta_) {
    letta_ = carica();
    return;
  }
  RecSceltaModulo scelta;
  const auto& righe = documenti::righe_scelta_moduli();
  for (size_t i = 0; i < righe.size(); ++i)
    scelta.modulo[size_t(righe[i].campo)] = liste_[i]->currentIndex() >= 0 ? liste_[i]->currentText() : QString();
  (void)documenti::registra_scelta_moduli(scelta);  // a choice not stored is told there; the window closes all the same
  close();
}

}  // namespace tarvo
