/*
 * Builds a one-field window and passes the typed amount to the VAT credit store on "OK". The field
 * builder is public in the header, so a change to it reaches every caller.
 */
#include "vat/finestre/regcred.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accounts/finestre/campo_importo.h"
#include "duedates/finestre/campi.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "vat/credito_iva.h"

namespace tarvo {

CampoImporto* campo_saldo_iva(QWidget* parent, const QString& nome) {
  auto* c = new CampoImporto(parent);
  c->setObjectName(nome);
  c->cifre_intere(8);
  return c;
}

REGCRED::REGCRED(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("REGCRED");
  setWindowTitle(QStringLiteral("Registrazione credito Iva anno precedente"));
  // The window deletes itself on close, so it has to be created with new and its pointer dropped
  // after command1_click has closed it. The line does not change the failure path, where the
  // window remains alive.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* riga = new QHBoxLayout;
  auto* l = new QLabel(QStringLiteral("Importo:"), this);
  l->setObjectName("Label1");
  text1 = campo_saldo_iva(this, QStringLiteral("text1"));
  riga->addWidget(l);
  riga->addWidget(text1);
  v->addLayout(riga);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

// A credit that could not be stored leaves the window open with the amount.
void REGCRED::command1_click() {
  if (iva::registra_credito_anno_precedente(text1->valore())) close();
}

}  // namespace tarvo
