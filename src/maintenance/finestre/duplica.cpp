/*
 * Asks for the name of a new company and has duplica_azienda create it as a copy of the one in
 * use. The field starts with a name derived from the current company in dataz_lettura, which is
 * only read here. OK passes the text on unchecked along with a callback for the password; success
 * closes the window, and any other result leaves it open with the name as typed.
 */
#include "maintenance/finestre/duplica.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/record/aziende.h"
#include "maintenance/duplicazione.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "shell/menu_popup.h"
#include "startup/finestre/pass.h"

namespace tarvo {

DUPLICA::DUPLICA(QWidget* parent) : QDialog(parent) {
  setObjectName("DUPLICA");
  setWindowTitle(QStringLiteral("Duplicazione azienda"));
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  // Given the window rather than a field, so it is called once the field has been built.
  menu_campo_su_campi(this);
  // The field's limit of 40 characters applies to text set in code too: a proposed name of 43
  // characters would be cut to its first 40.
  text1_->setText(nome_copia_azienda(dataz_lettura.ragione_sociale));
  adjustSize();
  centra_finestra(this, 2);
}

void DUPLICA::crea_controlli() {
  auto* g = new QGridLayout(this);
  auto* spiegazione = new QLabel(QStringLiteral("Viene creata una nuova azienda con gli stessi archivi, sia dati che "
                                                "valori, dell'azienda e dell'anno contabile corrente."),
                                 this);
  spiegazione->setWordWrap(true);
  g->addWidget(spiegazione, 0, 0, 1, 3);
  g->addWidget(new QLabel(QStringLiteral("Descrizione nuova azienda"), this), 1, 0);
  text1_ = new QLineEdit(this);
  text1_->setObjectName("text1");
  text1_->setMaxLength(40);
  text1_->setMinimumWidth(320);
  g->addWidget(text1_, 1, 1, 1, 2);
  auto* command1 = new QPushButton(QStringLiteral("OK"), this);
  command1->setObjectName("command1");
  auto* Command2 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command2->setObjectName("Command2");
  g->addWidget(command1, 2, 1);
  g->addWidget(Command2, 2, 2);
  connect(command1, &QPushButton::clicked, this, &DUPLICA::command1_click);
  connect(Command2, &QPushButton::clicked, this, &DUPLICA::Command2_click);
}

void DUPLICA::command1_click() {
  const EsitoDuplicazione esito = duplica_azienda(
      text1_->text(), [this](const QString& memorizzata) { return chiedi_password_operazione(memorizzata, this); });
  if (esito == EsitoDuplicazione::Fatta) {
    accept();
    // Without this return the code below could move the focus inside a window that is already
    // closing.
    return;
  }
  // An empty name is the one case where the focus is put back on the field; after a password
  // refusal or a failure with a name typed, it is left alone.
  if (text1_->text().isEmpty()) rimetti_focus(text1_);
}

void DUPLICA::Command2_click() { reject(); }

}  // namespace tarvo
