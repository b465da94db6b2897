/*
 * Holds the transport fields of a document in a panel that a window embeds. valori() gathers the
 * fields into a block and imposta() writes one back; carica() joins the two around a record. The
 * carrier fields need both the panel switched on and Option13_ checked, and scegli_mezzo() applies
 * the two conditions together. The date is checked when its field is left, unless a mouse click on
 * the window's registered button took the focus; eventFilter() notes the reason for that test.
 */
#include "documents/finestre/trasporto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <iterator>
#include <vector>

#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "duedates/finestre/campi.h"
#include "shell/campo_numero.h"

namespace tarvo {

namespace {

// A time field "hh.mm" that tells when it is left.
class CampoOra : public CampoMaschera {
 public:
  using CampoMaschera::CampoMaschera;
  // A plain callback, because a class without Q_OBJECT cannot declare a signal.
  std::function<void()> lasciato;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    // lascia_ora() takes the mask off an empty field, so it is put back here before the base
    // handler runs. The mask takes digits only and shows "_" for a blank.
    if (inputMask().isEmpty()) setInputMask(QStringLiteral("99.99;_"));
    CampoMaschera::focusInEvent(e);
  }
  void focusOutEvent(QFocusEvent* e) override {
    // The callback comes after Qt's own handling, so it can change the mask and the text of a
    // field already left.
    QLineEdit::focusOutEvent(e);
    if (lasciato) lasciato();
  }
};

}  // namespace

PannelloTrasporto::PannelloTrasporto(QWidget* parent) : QWidget(parent) {
  setObjectName("PannelloTrasporto");
  auto* g = new QGridLayout(this);
  g->setContentsMargins(0, 0, 0, 0);
  crea_opzioni();
  crea_campi();
  // Checked only after crea_campi(): the toggle calls scegli_mezzo(), which uses the carrier
  // fields and their labels.
  Option13_->setChecked(true);
  Option15_->setChecked(true);
}

void PannelloTrasporto::crea_opzioni() {
  auto* g = static_cast<QGridLayout*>(layout());
  auto opzione = [this](const char* nome, const char* testo) {
    auto* o = new QRadioButton(QString::fromUtf8(testo), this);
    o->setObjectName(QString::fromLatin1(nome));
    return o;
  };
  Option12_ = opzione("Option12", "Mittente");
  Option13_ = opzione("Option13", "Vettore");
  Option14_ = opzione("Option14", "Destinat.");
  Option15_ = opzione("Option15", "Porto franco");
  Option16_ = opzione("Option16", "Porto ass.");
  // The radio buttons share one parent, and without separate groups Qt would let only one of all
  // five be checked.
  auto* mezzo = new QButtonGroup(this);
  auto* porto = new QButtonGroup(this);
  auto* riga = new QHBoxLayout;
  for (QRadioButton* o : {Option12_, Option13_, Option14_}) {
    mezzo->addButton(o);
    riga->addWidget(o);
    // A change of choice toggles two buttons, so scegli_mezzo() runs twice; it reads the buttons'
    // state and not the signal's argument.
    connect(o, &QRadioButton::toggled, this, &PannelloTrasporto::scegli_mezzo);
  }
  riga->addSpacing(20);
  for (QRadioButton* o : {Option15_, Option16_}) {
    porto->addButton(o);
    riga->addWidget(o);
  }
  riga->addStretch();
  g->addLayout(riga, 0, 0, 1, 4);
}

void PannelloTrasporto::crea_campi() {
  auto* g = static_cast<QGridLayout*>(layout());
  // Puts a caption and its field side by side and returns both. The caption is kept only for the
  // carrier's name and address, whose labels are switched on and off with the fields.
  auto testo = [&](const char* nome, const char* etichetta, const char* nome_etichetta, int riga, int colonna,
                   int larghezza) {
    QLabel* l = etichetta_nominata(this, nome_etichetta, QString::fromUtf8(etichetta));
    g->addWidget(l, riga, colonna);
    auto* c = new QLineEdit(this);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(larghezza);
    g->addWidget(c, riga, colonna + 1);
    return std::make_pair(l, c);
  };
  text10_ = testo("text10", "Causale", "Label8", 1, 0, 30).second;
  auto v = testo("text11", "Nominativo vettore", "Label10", 2, 0, 40);
  Label10_ = v.first;
  text11_ = v.second;
  auto ind = testo("text12", "Indirizzo", "Label11", 2, 2, 40);
  Label11_ = ind.first;
  text12_ = ind.second;
  aspetto_ = testo("aspetto", "Aspetto esteriore", "Label12", 1, 2, 30).second;
  auto numero = [&](const char* nome, const char* etichetta, const char* nome_etichetta, int decimali, double massimo,
                    int riga, int colonna) {
    g->addWidget(etichetta_nominata(this, nome_etichetta, QString::fromUtf8(etichetta)), riga, colonna);
    auto* c = new CampoNumero(decimali, 0, massimo, this);
    c->setObjectName(QString::fromLatin1(nome));
    g->addWidget(c, riga, colonna + 1);
    return c;
  };
  text13_ = numero("text13", "N.colli", "Label13", 0, 32767, 3, 0);
  text14_ = numero("text14", "Peso netto", "Label14", 3, 9999999.999, 3, 2);
  text15_ = numero("text15", "Peso lordo", "Label15", 3, 9999999.999, 4, 2);
  g->addWidget(etichetta_nominata(this, "Label16", QStringLiteral("Data")), 4, 0);
  auto* riga_data = new QHBoxLayout;
  Text16_ = new CampoData(this, false);
  Text16_->setObjectName("Text16");
  connect(Text16_, &CampoData::entrato, this, &PannelloTrasporto::entra_data);
  connect(Text16_, &CampoData::lasciato, this, &PannelloTrasporto::lascia_data);
  Text16_->installEventFilter(this);
  riga_data->addWidget(Text16_);
  riga_data->addWidget(etichetta_nominata(this, "Label17", QStringLiteral("Ora")));
  auto* ora = new CampoOra(this);
  ora->setObjectName("text17");
  ora->lasciato = [this] { lascia_ora(); };
  text17_ = ora;
  riga_data->addWidget(text17_);
  riga_data->addStretch();
  g->addLayout(riga_data, 4, 1);
  Riganote_ = testo("Riganote", "Riga di note", "Label18", 5, 0, 80).second;
  // Adding the field again takes it out of the single cell testo() gave it and spreads it over
  // three columns.
  g->addWidget(Riganote_, 5, 1, 1, 3);
}

void PannelloTrasporto::scegli_mezzo() {
  const bool vettore = Option13_->isChecked() && abilitato_;
  for (QWidget* w : std::initializer_list<QWidget*>{text11_, text12_, Label10_, Label11_}) w->setEnabled(vettore);
}

void PannelloTrasporto::entra_data() {
  // Entering the date shows today's date when none is typed.
  if (Text16_->non_digitata()) Text16_->imposta(data_oggi);
}

bool PannelloTrasporto::eventFilter(QObject* o, QEvent* e) {
  // Seen before the field's own handler runs.
  if (o == Text16_ && e->type() == QEvent::FocusOut) uscita_data_ = static_cast<QFocusEvent*>(e)->reason();
  return QWidget::eventFilter(o, e);
}

void PannelloTrasporto::lascia_data() {
  // An untyped date is allowed: the field is emptied and nothing is checked.
  if (Text16_->non_digitata()) {
    Text16_->clear();
    return;
  }
  // The button's own handler checks the date in this case. Reaching the same button with Tab does
  // not count, and the date is checked here.
  if (pulsante_ && QApplication::focusWidget() == pulsante_ && uscita_data_ == Qt::MouseFocusReason) return;
  QString data = Text16_->testo();
  if (controlla_data_esercizio(data) != DATA_VALIDA) rimetti_focus(Text16_);
}

void PannelloTrasporto::lascia_ora() {
  const QString t = text17_->text();
  if (t.isEmpty() || t == QStringLiteral(".") || text17_->displayText() == QStringLiteral("__.__")) {
    // With no digits typed, text() still holds the mask's "." and displayText() gives "__.__". The
    // mask goes before clear(), which would otherwise leave the point in the field.
    text17_->setInputMask(QString());
    text17_->clear();
  }
}

documenti::BloccoTrasporto PannelloTrasporto::valori() const {
  documenti::BloccoTrasporto b;
  // 1 is "Mittente", 2 "Vettore" and 3 "Destinat."; imposta() reads the same numbers back, and
  // takes anything but 1 and 3 as 2.
  b.mezzo = Option12_->isChecked() ? 1 : Option14_->isChecked() ? 3 : 2;
  b.porto = Option16_->isChecked() ? 2 : 1;
  b.causale = text10_->text();
  b.vettore_nome = text11_->text();
  b.vettore_indirizzo = text12_->text();
  b.aspetto = aspetto_->text();
  b.colli = text13_->valore();
  b.peso_netto = text14_->valore();
  b.peso_lordo = text15_->valore();
  b.data = Text16_->non_digitata() ? QString() : Text16_->testo();
  const QString ora = text17_->text();
  // displayText() keeps the blanks that text() drops: a lone 9 in the first place is returned as
  // "9_.__". A time with no digits is returned empty.
  b.ora = ora == QStringLiteral(".") ? QString() : text17_->displayText();
  if (text17_->displayText() == QStringLiteral("__.__")) b.ora.clear();
  b.riga_note = Riganote_->text();
  return b;
}

void PannelloTrasporto::imposta(const documenti::BloccoTrasporto& b) {
  (b.mezzo == 1 ? Option12_ : b.mezzo == 3 ? Option14_ : Option13_)->setChecked(true);
  (b.porto == 2 ? Option16_ : Option15_)->setChecked(true);
  text10_->setText(b.causale);
  text11_->setText(b.vettore_nome);
  text12_->setText(b.vettore_indirizzo);
  aspetto_->setText(b.aspetto);
  text13_->imposta_valore(b.colli);
  text14_->imposta_valore(b.peso_netto);
  text15_->imposta_valore(b.peso_lordo);
  Text16_->imposta(b.data);
  // Set before the text. An empty time gets no mask, or the field would show "__.__".
  text17_->setInputMask(b.ora.isEmpty() ? QString() : QStringLiteral("99.99;_"));
  text17_->setText(b.ora);
  Riganote_->setText(b.riga_note);
  // Called outright, because setChecked() on a button already checked sends no toggled signal.
  scegli_mezzo();
}

void PannelloTrasporto::carica(const RecDocumento& d) {
  documenti::BloccoTrasporto b = valori();
  documenti::carica_trasporto(d, b);
  imposta(b);
}

void PannelloTrasporto::svuota_quantita() {
  for (QLineEdit* c : std::initializer_list<QLineEdit*>{text13_, text14_, text15_, Riganote_}) c->clear();
}

// To be called once for each panel. Old and new names overlap: "Label12" becomes "Label8", itself
// an old name, so a second call would caption the appearance field as the reason. A label that is
// not found is skipped.
void PannelloTrasporto::nomi_ristampa() {
  const struct {
    const char* da;
    const char* a;
    const char* testo;
  } nomi[] = {{"Label8", "Label3", "Causale trasporto"}, {"Label10", "Label6", "Nominativo vettore"},
              {"Label11", "Label7", "Indirizzo vettore"}, {"Label12", "Label8", "Aspetto esteriore"},
              {"Label13", "Label9", "N.colli"},           {"Label14", "Label10", "Peso netto"},
              {"Label15", "Label11", "Peso lordo"},       {"Label16", "Label12", "Data"},
              {"Label17", "Label13", "Ora"},              {"Label18", "Label14", "Riga di note"}};
  // Every label found by its old name before any is renamed.
  std::vector<std::pair<QLabel*, int>> trovate;
  for (int i = 0; i < int(std::size(nomi)); ++i)
    if (auto* l = findChild<QLabel*>(QLatin1String(nomi[i].da), Qt::FindDirectChildrenOnly)) trovate.emplace_back(l, i);
  for (const auto& [l, i] : trovate) {
    l->setObjectName(QLatin1String(nomi[i].a));
    l->setText(QString::fromUtf8(nomi[i].testo));
  }
}

void PannelloTrasporto::abilita(bool si) {
  abilitato_ = si;
  // This also reaches the carrier fields, so scegli_mezzo() must follow to switch them off again
  // when "Vettore" is not chosen. It reads abilitato_, which is therefore set first.
  for (QWidget* w : findChildren<QWidget*>()) w->setEnabled(si);
  scegli_mezzo();
}

}  // namespace tarvo
