#include "accounts/finestre/comuni.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "shell/menu_popup.h"

namespace tarvo {

QLineEdit* campo_descrizione(QWidget* parent, const char* nome, int larghezza) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(larghezza);
  e->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(e, &QWidget::customContextMenuRequested, e, [] { mostra_menu_campo(); });
  return e;
}

std::vector<QPushButton*> riga_pulsanti(QWidget* parent, QBoxLayout* layout, std::initializer_list<Pulsante> pulsanti) {
  auto* riga = new QHBoxLayout;
  riga->addStretch();
  std::vector<QPushButton*> out;
  for (const Pulsante& p : pulsanti) {
    auto* b = new QPushButton(QString::fromUtf8(p.testo), parent);
    b->setObjectName(QString::fromLatin1(p.nome));
    riga->addWidget(b);
    out.push_back(b);
  }
  layout->addLayout(riga);
  return out;
}

}  // namespace tarvo
