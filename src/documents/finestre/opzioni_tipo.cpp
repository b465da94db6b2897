#include "documents/finestre/opzioni_tipo.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

#include "accounts/finestre/comuni.h"

namespace tarvo {

std::map<int, QRadioButton*> crea_opzioni_tipo(QWidget* finestra, QWidget* contenitore, QGridLayout* g,
                                               const std::vector<OpzioneTipo>& tipi, const char* etichetta,
                                               int colonna_etichetta, std::function<void(int)> scelto) {
  std::map<int, QRadioButton*> opzioni;
  auto* gruppo = new QButtonGroup(finestra);
  int n = 0;
  for (const OpzioneTipo& t : tipi) {
    auto* o = new QRadioButton(t.testo, contenitore);
    o->setObjectName(t.nome);
    gruppo->addButton(o);
    g->addWidget(o, n % 5, n / 5);
    const int chiave = t.chiave;
    QObject::connect(o, &QRadioButton::clicked, finestra, [scelto, chiave] { scelto(chiave); });
    opzioni[chiave] = o;
    ++n;
  }
  g->addWidget(etichetta_nominata(contenitore, etichetta, QStringLiteral(" Corrisp./Ric.fisc.")), 4, colonna_etichetta);
  return opzioni;
}

}  // namespace tarvo
