/*
 * Takes a new account from the form and stores it through registra_nuovo_conto(). The constructor
 * stacks the rows on one vertical layout, fills the parent lists and applies the default kind.
 * From then on the ticked kind drives the window: scegli_tipo() shows the controls that belong to
 * it, and command1_click() reads it again to know which list holds the parent. The lists are read
 * from the chart only once, so each registration must add its own row to them.
 */
#include "accounts/finestre/rpc.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_importo.h"
#include "accounts/finestre/comuni.h"
#include "accounts/finestre/ricerca.h"
#include "accounts/nuovo_conto.h"
#include "accounts/ricerca.h"
#include "shell/centratura.h"

namespace tarvo {

RPC::RPC(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("RPC");
  setWindowTitle(QStringLiteral("Registrazione Piano dei Conti"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The layout installs itself on the window. The crea_ methods reach it through layout() and cast
  // it to QVBoxLayout, so it must come first and keep that type.
  new QVBoxLayout(this);
  crea_campi();
  crea_tipi();
  crea_liste();
  crea_comandi();
  riempi_liste();
  Option3_->setChecked(true);
  // setChecked() does not emit clicked(), the signal the options are connected to, so the first
  // set-up has to be called by hand.
  scegli_tipo();
  virgola_dal_tastierino(this);
  adjustSize();
  centra_finestra(this, 8);
}

void RPC::crea_campi() {
  auto* f = new QFormLayout;
  text1_ = campo_descrizione(this, "text1");
  text6_ = new CampoImporto(this);
  text6_->setObjectName("text6");
  f->addRow(QStringLiteral("Descrizione:"), text1_);
  f->addRow(QStringLiteral("Saldo iniziale:"), text6_);
  static_cast<QVBoxLayout*>(layout())->addLayout(f);
}

void RPC::crea_tipi() {
  auto* riga = new QHBoxLayout;
  // Two groups are needed because radio buttons with the same parent otherwise exclude one
  // another: ticking "Economico" would untick "Mastro".
  auto* tipi = new QButtonGroup(this);
  auto* nature = new QButtonGroup(this);
  // The button is taken as a reference to the pointer, so the helper fills the member itself.
  auto opzione = [&](QRadioButton*& o, const char* nome, const char* testo, QButtonGroup* g) {
    o = new QRadioButton(QString::fromLatin1(testo), this);
    o->setObjectName(QString::fromLatin1(nome));
    g->addButton(o);
    riga->addWidget(o);
  };
  opzione(Option1_, "Option1", "Mastro", tipi);
  opzione(Option2_, "Option2", "Conto", tipi);
  opzione(Option3_, "Option3", "Sottoconto", tipi);
  riga->addSpacing(20);
  opzione(Option5_, "Option5", "Patrimoniale", nature);
  opzione(Option6_, "Option6", "Economico", nature);
  Image2_ = new QLabel(this);
  Image2_->setObjectName("Image2");
  riga->addWidget(Image2_);
  riga->addStretch();
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  for (QRadioButton* o : {Option1_, Option2_, Option3_})
    connect(o, &QRadioButton::clicked, this, [this](bool spuntata) {
      // A click on the kind already ticked arrives here too, with spuntata true, and so empties
      // both fields again.
      if (spuntata) scegli_tipo();
    });
}

void RPC::crea_liste() {
  Label7_ = new QLabel(this);
  Label7_->setObjectName("Label7");
  List1_ = crea_lista_nomi(this, "List1");
  List2_ = crea_lista_nomi(this, "List2");
  layout()->addWidget(Label7_);
  layout()->addWidget(List1_);
  layout()->addWidget(List2_);
}

void RPC::crea_comandi() {
  const auto b = riga_pulsanti(this, static_cast<QVBoxLayout*>(layout()),
                               {{"command1", "&Registra"}, {"Command3", "&Annulla"}});
  connect(b[0], &QPushButton::clicked, this, &RPC::command1_click);
  connect(b[1], &QPushButton::clicked, this, &RPC::Command3_click);
}

namespace {
void aggiungi_voce(QListWidget* l, const QString& nome, const QString& codice) {
  auto* item = new QListWidgetItem(raddoppia_e(nome), l);
  item->setData(RUOLO_SCELTA, nome);
  item->setData(RUOLO_CODICE, codice);
}
}  // namespace

void RPC::riempi_liste() {
  for (const VoceGenitore& v : elenco_genitori(QStringLiteral("m"))) aggiungi_voce(List1_, v.nome, v.codice);
  for (const VoceGenitore& v : elenco_genitori(QStringLiteral("cc"))) aggiungi_voce(List2_, v.nome, v.codice);
}

QString RPC::tipo_scelto() const {
  if (Option1_->isChecked()) return QStringLiteral("m");
  if (Option2_->isChecked()) return QStringLiteral("cc");
  return QStringLiteral("s");
}

void RPC::scegli_tipo() {
  const QString tipo = tipo_scelto();
  const bool mastro = tipo == QLatin1String("m");
  Option5_->setVisible(mastro);
  Option6_->setVisible(mastro);
  if (mastro) {
    Option5_->setChecked(true);
  } else {
    // Both unticked: the group lets go of its choice for a moment.
    Option5_->group()->setExclusive(false);
    // An exclusive group refuses to untick its last button. Without the pause an "Economico"
    // chosen for a mastro would stay ticked while hidden, and command1_click() would pass "e" for
    // a conto or sottoconto, which now get "p".
    Option5_->setChecked(false);
    Option6_->setChecked(false);
    Option5_->group()->setExclusive(true);
  }
  List1_->setVisible(tipo == QLatin1String("cc"));
  List2_->setVisible(tipo == QLatin1String("s"));
  Label7_->setVisible(!mastro);
  Label7_->setText(tipo == QLatin1String("cc") ? QStringLiteral("Mastro associato")
                                               : QStringLiteral("Conto associato"));
  Image2_->setVisible(mastro);
  text1_->clear();
  text6_->clear();
}

void RPC::command1_click() {
  const QString tipo = tipo_scelto();
  // A mastro has no parent list: genitori is null and codice_genitore is not set.
  QListWidget* genitori = tipo == QLatin1String("cc") ? List1_ : tipo == QLatin1String("s") ? List2_ : nullptr;
  const QListWidgetItem* scelto = genitori ? genitori->currentItem() : nullptr;
  DatiNuovoConto d;
  d.descrizione = text1_->text();
  d.saldo_iniziale = text6_->valore();
  d.tipo = tipo;
  d.natura = Option6_->isChecked() ? QStringLiteral("e") : QStringLiteral("p");
  // With no row selected the code is left unset and the call below is made all the same; its
  // result decides whether anything was registered.
  if (scelto && scelto->isSelected()) d.codice_genitore = scelto->data(RUOLO_CODICE).toString();
  const EsitoInserimento e = registra_nuovo_conto(d);
  // Any other result leaves the fields as typed, so the entry can be corrected and sent again.
  if (e.esito != EsitoNuovoConto::Registrato) return;
  const QString nome = d.descrizione.trimmed();
  // A mastro can be the parent of a conto, a conto that of a sottoconto, hence List1_ and List2_.
  // The row goes to the end of the list, under the trimmed name: " Cassa " joins as "Cassa".
  if (tipo == QLatin1String("m")) aggiungi_voce(List1_, nome, e.codice);
  if (tipo == QLatin1String("cc")) aggiungi_voce(List2_, nome, e.codice);
  text1_->clear();
  text6_->clear();
  text1_->setFocus();
}

void RPC::Command3_click() { close(); }

}  // namespace tarvo
