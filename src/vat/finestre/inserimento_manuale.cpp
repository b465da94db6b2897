/*
 * Builds the manual-entry dialog for one kind of list and turns its fields into a row each time
 * the user inserts. The kind decides which optional fields are created; those it lacks stay null
 * and are tested before use. The name check leaves its result in verificato_, which the insertion
 * reads to decide whether the name needs another check and then passes on to build the row. The
 * row leaves through the callback received at construction.
 */
#include "vat/finestre/inserimento_manuale.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"

namespace tarvo {

using namespace comunicazione;

// The callback is called with no test for an empty one, which would throw std::bad_function_call
// at the first accepted row. What it captures must live as long as the dialog.
InserimentoManuale::InserimentoManuale(Elenco elenco, std::function<void(const RigaElenco&)> aggiungi,
                                       QWidget* parent)
    : QDialog(parent), elenco_(elenco), aggiungi_(std::move(aggiungi)) {
  setObjectName(elenco == Elenco::Vendite    ? QStringLiteral("ELENCO2")
                : elenco == Elenco::Acquisti ? QStringLiteral("ELENCO3")
                                             : QStringLiteral("ELENCO4"));
  setWindowTitle(elenco == Elenco::SenzaPiva
                     ? QStringLiteral("Inserimento manuale nell'elenco residenti senza P.IVA")
                     : QStringLiteral("Inserimento manuale nell'elenco residenti con P.IVA"));
  // Closing the dialog, "Annulla" included, deletes it, so it must be created with new and its
  // pointer not used afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  crea_controlli();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 2, scarto_centratura);
}

void InserimentoManuale::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  int riga = 0;
  // Each call takes the next grid row, because riga is captured by reference: the name gets row 0
  // and the field after it row 1. Label2_ and Label4_ sit at those fixed rows, so a field added
  // before the name would leave them beside the wrong one.
  auto etichetta = [&](const QString& testo, QWidget* w, const char* nome = nullptr) {
    auto* l = new QLabel(testo, this);
    if (nome) l->setObjectName(QLatin1String(nome));
    l->setBuddy(w);
    g->addWidget(l, riga, 0);
    g->addWidget(w, riga++, 1, Qt::AlignLeft);
  };
  const bool acquisti = elenco_ == Elenco::Acquisti;
  // The name's completion while typing (completa_nominativo) is the field's
  // own, on the name key of the list's kind.
  text1_ = new CampoConto(acquisti ? varianti::fornitori() : varianti::clienti(),
                          {.f9 = true, .f9_svuota = true, .cerca_dopo_lista = true}, this);
  text1_->setObjectName(QStringLiteral("text1"));
  text1_->setMaxLength(30);
  text1_->setMinimumWidth(QFontMetrics(text1_->font()).horizontalAdvance(QString(32, QLatin1Char('M'))));
  connect(text1_, &CampoConto::ricerca_richiesta, this, [this] { controlla_nome(); });
  etichetta(acquisti ? QStringLiteral("Fornitore") : QStringLiteral("Cliente"), text1_, "Label3");
  Label2_ = new QLabel(this);
  Label2_->setObjectName(QStringLiteral("Label2"));
  Label2_->setMinimumWidth(QFontMetrics(Label2_->font()).horizontalAdvance(QStringLiteral("000000")));
  g->addWidget(Label2_, 0, 2);
  // Either Label4_ or Text9_ exists, not both; controlla_nome relies on this when it writes to one
  // or the other.
  if (elenco_ != Elenco::SenzaPiva) {
    Label4_ = new QLabel(this);
    Label4_->setObjectName(QStringLiteral("Label4"));
    Label4_->setMinimumWidth(QFontMetrics(Label4_->font()).horizontalAdvance(QStringLiteral("000000000000")));
    g->addWidget(Label4_, 1, 2);
  } else {
    Text9_ = new QLineEdit(this);
    Text9_->setObjectName(QStringLiteral("Text9"));
    Text9_->setMaxLength(16);
    etichetta(QStringLiteral("Codice fiscale:"), Text9_, "Label6");
  }
  text3_ = new CampoData(this);
  text3_->setObjectName(QStringLiteral("text3"));
  etichetta(QStringLiteral("Data:"), text3_);
  if (elenco_ == Elenco::Vendite) {
    Text2_ = campo_numerico(this, {.intere = 15});  // what the record of the file takes
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setMaxLength(15);
    etichetta(QStringLiteral("Numero fattura:"), Text2_);
  }
  text4_ = new CampoImporto(this);
  text4_->setObjectName(QStringLiteral("text4"));
  etichetta(elenco_ == Elenco::SenzaPiva ? QStringLiteral("Importo totale:") : QStringLiteral("Imponibile:"), text4_);
  if (elenco_ != Elenco::SenzaPiva) {
    text5_ = new CampoImporto(this);
    text5_->setObjectName(QStringLiteral("text5"));
    etichetta(QStringLiteral("Imposta"), text5_);
  }
  Combo1_ = new QComboBox(this);
  Combo1_->setObjectName(QStringLiteral("Combo1"));
  Combo1_->addItems({PAGAMENTO_NON_FRAZIONATO, PAGAMENTO_FRAZIONATO, PAGAMENTO_CORRISPETTIVI});
  Combo1_->setCurrentIndex(0);
  etichetta(QString::fromUtf8("Modalità di pagamento:"), Combo1_);
  auto* pulsanti = new QHBoxLayout;
  auto* inserisci = new QPushButton(QStringLiteral("&Inserisci"), this);
  inserisci->setObjectName(QStringLiteral("command1"));
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field could then
  // press one.
  inserisci->setAutoDefault(false);
  auto* annulla = new QPushButton(QStringLiteral("&Annulla"), this);
  annulla->setObjectName(QStringLiteral("command2"));
  annulla->setAutoDefault(false);
  pulsanti->addWidget(inserisci);
  pulsanti->addWidget(annulla);
  v->addLayout(pulsanti);
  connect(inserisci, &QPushButton::clicked, this, [this] { command1_click(); });
  connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
}

bool InserimentoManuale::controlla_nome() {
  const QString nome = text1_->text();
  if (nome.isEmpty()) return false;
  Label2_->clear();
  if (Label4_) Label4_->clear();
  verificato_ = controlla_nominativo(nome, elenco_ == Elenco::Acquisti ? QStringLiteral("f") : QStringLiteral("c"),
                                     elenco_ != Elenco::SenzaPiva);
  // A name not found stays in its field to be corrected, while one refused with a message is
  // cleared below.
  if (verificato_.esito == ControlloNominativo::NonTrovato) {
    messaggi().beep();
    rimetti_focus(text1_);
    return false;
  }
  const QString messaggio = messaggio_nominativo(verificato_);
  if (!messaggio.isEmpty()) {
    mostra_messaggio(messaggio, 48, QString());
    text1_->clear();
    rimetti_focus(text1_);
    return false;
  }
  Label2_->setText(verificato_.codice);
  // For customers without a VAT number the tax code from the check replaces whatever was typed in
  // Text9_.
  if (Label4_) Label4_->setText(verificato_.partita_iva);
  else Text9_->setText(verificato_.codice_fiscale);
  return true;
}

// Without a VAT number the tax code is the required field and the name may stay empty; for the
// other two kinds the name is required. Each refusal returns before the callback, so no row is
// added.
bool InserimentoManuale::command1_click() {
  const bool senza = elenco_ == Elenco::SenzaPiva;
  if ((senza ? Text9_->text() : text1_->text()).trimmed().isEmpty()) {
    mostra_messaggio(QString::fromUtf8(senza ? "Non è stato inserito il codice fiscale"
                                             : "Non è stato inserito il nominativo"),
                     48, QString());
    return false;
  }
  // Zero counts as not typed; a negative amount passes this test.
  if (text4_->valore() == 0) {
    mostra_messaggio(QString::fromUtf8(senza ? "Non è stato inserito l'importo" : "Non è stato inserito l'imponibile"),
                     48, QString());
    return false;
  }
  QString data = text3_->testo();
  if (controlla_data(data) != DATA_VALIDA) {
    rimetti_focus(text3_);
    return false;
  }
  // Only a name that passed its check goes into the list, with its own
  // code and VAT number.
  const QString nome = text1_->text();
  // The check is repeated only when its last result does not cover this text. With "ALFA" verified
  // and then changed to "ALFA DUE", the names differ and controlla_nome runs again; left as
  // "ALFA", it is skipped. An empty name gets this far only for customers without a VAT number.
  if (!nome.isEmpty() &&
      (verificato_.esito != ControlloNominativo::Valido || verificato_.nome != nome) && !controlla_nome())
    return false;
  RigaManuale r;
  r.nome = nome;
  r.data = text3_->testo();
  r.numero = Text2_ ? Text2_->text() : QString();
  r.codice_fiscale = Text9_ ? Text9_->text() : QString();
  r.pagamento = Combo1_->currentText();
  r.importo = text4_->valore();
  r.imposta = text5_ ? text5_->valore() : 0;
  aggiungi_(riga_manuale(elenco_, r, verificato_));
  // Combo1_ is left out, so the payment mode carries over to the next row. Null entries are the
  // fields this kind lacks.
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{text1_, Text2_, text3_, text4_, text5_, Text9_})
    if (e) e->clear();
  text1_->setFocus();
  return true;
}

}  // namespace tarvo
