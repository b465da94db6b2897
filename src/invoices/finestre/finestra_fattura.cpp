#include "invoices/finestre/finestra_fattura.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_descrizione.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/misure.h"
#include "core/base/numeri.h"
#include "core/servizi/quadratura.h"
#include "duedates/finestre/campi.h"
#include "invoices/campi_fattura.h"
#include "invoices/controlli_fattura.h"
#include "invoices/finestre/griglia_iva.h"
#include "invoices/finestre/testata_registrazione.h"
#include "invoices/registra_fattura.h"
#include "invoices/revisione_fattura.h"
#include "parties/anagrafica.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/commutazioni.h"
#include "shell/fuoco.h"
#include "shell/riga_aiuto.h"

namespace tarvo {

using namespace fatture;

namespace {

// The party's and the counter-accounts' names: 30 characters, 3735 twips.
constexpr int LARGHEZZA_NOME = 3735;

}  // namespace

FinestraFattura::FinestraFattura(const Descrittore& k, Modo modo, QWidget* parent)
    : QWidget(parent, Qt::Window), k_(k), modo_(modo) {
  const bool nuovo = modo == Modo::Nuovo;
  setObjectName(QString::fromLatin1(nuovo ? k.finestra : k.finestra_revisione));
  setWindowTitle(QString::fromUtf8(nuovo ? k.titolo : k.titolo_revisione));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_testata();
  crea_griglia();
  crea_comandi();
  carica();
  adjustSize();
  centra_finestra(this, nuovo ? 8 : 2, nuovo ? scarto_centratura : 0);
}

// The grid left as the window goes (the focus in one of its cells) tells no
// total to a window half destroyed.
FinestraFattura::~FinestraFattura() { scollega_campi(this); }

void FinestraFattura::crea_testata() {
  auto* griglia = new QGridLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(griglia);
  // The dates are the shared date field. A new registration's document date
  // and reference date show the mask when entered empty; the registration
  // date has it from the start, and a revision shows the stored dates.
  const bool nuovo = modo_ == Modo::Nuovo;
  const TestataRegistrazione t(this, griglia);
  text1_ = new CampoData(this, false);
  t.campo("text1", 10, 0, 0, QStringLiteral("Data reg.:"), text1_);
  registro_ = t.cifre(k_.nomi.registro, 1, 0, 1, QStringLiteral("Registro:"), 1);
  Text2_ = t.cifre("Text2", k_.acquisto ? 6 : 5, 0, 2, QStringLiteral("N. doc.:"));
  text3_ = new CampoData(this, nuovo);
  t.campo("text3", 10, 0, 3, QStringLiteral("Data doc.:"), text3_);
  // A new registration completes the description from the remembered ones;
  // the revision shows it as stored and takes what is typed.
  text4_ = t.campo("text4", 25, 2, 0, QStringLiteral("Descrizione:"), nuovo ? new CampoDescrizione(25, this) : nullptr);
  if (k_.acquisto) text7_ = t.cifre("text7", 5, 2, 3, QStringLiteral("Protocollo:"));
  if (k_.nomi.rif_numero) crea_riferimento(t, griglia);
  auto* parte = new CampoConto(k_.acquisto ? varianti::fornitori() : varianti::clienti(), {.f9 = true}, this);
  connect(parte, &CampoConto::ricerca_richiesta, this, [this] {
    in_verifica_ = true;
    text5_uscita();
    in_verifica_ = false;
  });
  text5_ = t.campo("text5", 30, 3, 0, QString::fromLatin1(k_.etichetta_parte), parte);
  text5_->setMinimumWidth(twip_a_pixel(LARGHEZZA_NOME));
  // The new supplier credit note captions its total without the colon.
  const bool nota_fornitore = k_.specie == Specie::NotaCreditoFornitore && modo_ == Modo::Nuovo;
  text6_ = t.totale(3, 3, nota_fornitore ? QStringLiteral("Totale") : QStringLiteral("Totale:"),
                    k_.totale_digitabile());
  connect(text6_, &QLineEdit::textChanged, this, [this] {
    if (!imposta_totale_) totale_digitato_ = true;
  });
  if (k_.pagamento && modo_ == Modo::Nuovo) {
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName("Combo1");
    Combo1_->setEditable(true);
    griglia->addWidget(new QLabel(QStringLiteral("Pagamento:"), this), 4, 0);
    griglia->addWidget(Combo1_, 4, 1, 1, 3);
    auto* aggiorna = new QPushButton(QStringLiteral("Aggiorna sc&heda"), this);
    aggiorna->setObjectName("Command5");
    griglia->addWidget(aggiorna, 4, 4, 1, 2);
    connect(aggiorna, &QPushButton::clicked, this, &FinestraFattura::Command5_click);
  }
  if (modo_ == Modo::Revisione) {
    Check1_ = new QCheckBox(QStringLiteral("Registra anche nello scadenzario"), this);
    Check1_->setObjectName("Check1");
    Check1_->setChecked(true);
    griglia->addWidget(Check1_, 4, 0, 1, 4);
  }
}

// The reference to the credited invoice, on the description's line under
// its heading: "N." and the number (five digits), "Data" and the date; the
// three captions in purple.
void FinestraFattura::crea_riferimento(const TestataRegistrazione& t, QGridLayout* griglia) {
  const bool fornitore = k_.acquisto;
  auto* titolo = new QLabel(fornitore ? QStringLiteral("Riferimento partita:") : QStringLiteral("Riferimento partita"),
                            this);
  griglia->addWidget(titolo, 1, 2, 1, 4);
  rif_numero_ = t.cifre(k_.nomi.rif_numero, 5, 2, 1, QStringLiteral("N."));
  rif_data_ = new CampoData(this, modo_ == Modo::Nuovo);
  t.campo(k_.nomi.rif_data, 10, 2, 2,
        fornitore && modo_ == Modo::Revisione ? QStringLiteral("Data:") : QStringLiteral("Data"), rif_data_);
  QPalette viola = titolo->palette();
  viola.setColor(QPalette::WindowText, QColor(128, 0, 128));
  for (QWidget* w : {static_cast<QWidget*>(titolo), griglia->itemAtPosition(2, 2)->widget(),
                     griglia->itemAtPosition(2, 4)->widget()})
    w->setPalette(viola);
}

void FinestraFattura::crea_griglia() {
  GrigliaIva::Regole regole;
  regole.accetta_contropartita = [this](const QString& nome) { return contropartita_valida(nome, k_); };
  // Purchases take codes with a non-deductible share; sales do not.
  regole.accetta_indetraibile = k_.acquisto;
  regole.totale_digitabile = k_.totale_digitabile();
  regole.totale_digitato = [this] { return totale_digitato_; };
  griglia_ = new GrigliaIva(std::move(regole), this);
  static_cast<QVBoxLayout*>(layout())->addWidget(griglia_);
  connect(griglia_, &GrigliaIva::totale_cambiato, this, &FinestraFattura::calcola_totale);
  // The keypad's decimal key types the comma in the cells too.
  for (int i = 0; i < RIGHE_GRIGLIA; ++i)
    for (QLineEdit* w : {griglia_->controp(i), griglia_->imponibile(i), griglia_->codiva(i), griglia_->importoiva(i)})
      w->installEventFilter(this);
}

void FinestraFattura::crea_comandi() {
  auto* riga = new QHBoxLayout;
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
  auto pulsante = [&](const char* nome, const QString& testo, void (FinestraFattura::*fai)()) {
    auto* b = new QPushButton(testo, this);
    b->setObjectName(QString::fromLatin1(nome));
    riga->addWidget(b);
    connect(b, &QPushButton::clicked, this, fai);
    return b;
  };
  const bool nuovo = modo_ == Modo::Nuovo;
  pulsante_che_registra(pulsante("command1", QStringLiteral("&Registra"), &FinestraFattura::command1_click));
  if (nuovo) {
    // The supplier credit note puts the access key on "N".
    auto* parte = new QPushButton(!k_.acquisto        ? QStringLiteral("&Nuovo cliente")
                                  : k_.nota_credito ? QStringLiteral("&Nuovo fornitore")
                                                    : QStringLiteral("Nuovo &fornitore"),
                                  this);
    parte->setObjectName("command2");
    riga->addWidget(parte);
    connect(parte, &QPushButton::clicked, this, [this] { apri(k_.acquisto ? "regforn" : "RCLIENTE"); });
    auto* conto = new QPushButton(QStringLiteral("Nuovo &sottoc."), this);
    conto->setObjectName("command3");
    riga->addWidget(conto);
    connect(conto, &QPushButton::clicked, this, [this] { apri("RPC"); });
  }
  pulsante("command4", nuovo ? QStringLiteral("&Annulla") : QStringLiteral("&Elimina"), &FinestraFattura::command4_click);
}

void FinestraFattura::carica() {
  if (modo_ != Modo::Nuovo) {
    // The registration is only read here: it is undone when the revision
    // is registered or deleted, never on opening.
    bool letta = true;
    if (carica_fattura(registrazione_scelta, vecchia_, &letta) && vecchia_.k->specie == k_.specie) {
      mostra(vecchia_.dati);
      // Told at once: its confirmation and its deletion will be refused.
      if (iva_differita_incassata(vecchia_)) avvisa_annullo(Annullo::Incassata);
    } else if (!letta) {
      vecchia_ = FatturaRegistrata{};  // told where it failed: nothing opened on a part
    } else {
      vecchia_ = FatturaRegistrata{};
      mostra_messaggio(QStringLiteral("La registrazione scelta non risulta più registrata"), 48,
                       QStringLiteral("Errore"));
    }
    return;
  }
  text4_->setText(QString::fromLatin1(k_.descrizione_iniziale));
  registro_->setText(QStringLiteral("1"));
  text1_->setText(maschera_data);
  if (Combo1_) {
    Combo1_->addItems(descrizioni_condizioni_pagamento());
    Combo1_->setCurrentIndex(-1);
  }
  if (k_.specie == Specie::FatturaAcquisto) disabilita_nota_credito_fornitore();
  if (k_.specie == Specie::NotaCreditoFornitore) disabilita_fattura_acquisto();
}

void FinestraFattura::closeEvent(QCloseEvent* e) {
  if (modo_ == Modo::Nuovo) {
    if (k_.specie == Specie::FatturaAcquisto) abilita_nota_credito_fornitore();
    if (k_.specie == Specie::NotaCreditoFornitore) abilita_fattura_acquisto();
  }
  azzera_riga_aiuto();
  QWidget::closeEvent(e);
}

void FinestraFattura::apri(const char* nome) { apri_finestra_per_nome(QString::fromLatin1(nome), false); }

bool FinestraFattura::eventFilter(QObject* o, QEvent* e) {
  auto* w = qobject_cast<QLineEdit*>(o);
  if (!w || in_verifica_) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      if (ke->key() == Qt::Key_Period && (ke->modifiers() & Qt::KeypadModifier)) {
        w->insert(QStringLiteral(","));
        return true;
      }
      break;
    }
    case QEvent::FocusIn:
      if (w == text7_) {
        text7_entrata();
      } else if (w == text4_) {
        QTimer::singleShot(0, w, [w] { w->selectAll(); });
      }
      break;
    case QEvent::FocusOut: {
      if (!campo_lasciato(w, static_cast<QFocusEvent*>(e)->reason())) break;
      in_verifica_ = true;
      if (w == text1_) text1_uscita();
      else if (w == text3_) text3_uscita();
      else if (w == registro_) registro_uscita();
      else if (w == Text2_) Text2_uscita();
      else if (w == text7_) text7_uscita();
      else if (w == rif_data_) rif_data_uscita();
      in_verifica_ = false;
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(o, e);
}

bool FinestraFattura::text1_uscita() {
  if (!data_lasciata(text1_, data_oggi, controlla_data_esercizio)) return false;
  controlla_stampa_giornale(text1_->testo());
  return true;
}

bool FinestraFattura::text3_uscita() { return data_lasciata(text3_, text1_->testo(), controlla_data); }

// The credited invoice's date takes no default: a field left with only the
// mask is refused with the date message, as a wrong date is.
bool FinestraFattura::rif_data_uscita() {
  QString t = rif_data_->testo();
  if (controlla_data(t) != DATA_VALIDA) {
    rimetti_focus(rif_data_);
    return false;
  }
  return true;
}

void FinestraFattura::registro_uscita() {
  if (registro_->text().toInt() == 0) registro_->setText(QStringLiteral("1"));
}

bool FinestraFattura::Text2_uscita() {
  if (k_.acquisto) return true;
  if (modo_ == Modo::Nuovo) text3_->imposta(text1_->testo());
  int32_t numero = 0;
  if (!leggi_numero_campo(Text2_->text(), numero)) return true;
  const auto registrata = numero_registrato(numero_campo(registro_), numero, vecchia_.chiave_registro);
  if (!registrata) {
    // The register could not be read: the failure told is the refusal.
    rimetti_focus(Text2_);
    return false;
  }
  if (!*registrata) return true;
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Fattura già registrata"), 48, QStringLiteral("Errore"));
  rimetti_focus(Text2_);
  return false;
}

void FinestraFattura::text7_entrata() {
  if (modo_ != Modo::Nuovo) return;
  // 0: a counter or a register that could not be read, no protocol proposed.
  if (const auto n = proponi_protocollo(numero_campo(registro_), protocollo_letto_))
    text7_->setText(*n > 0 ? QString::number(*n) : QString());
}

bool FinestraFattura::text7_uscita() {
  int32_t protocollo = 0;
  std::optional<bool> registrato = false;
  if (leggi_numero_campo(text7_->text(), protocollo))
    registrato = protocollo_registrato(numero_campo(registro_), protocollo, vecchia_.chiave_registro);
  if (!registrato) {
    // The register could not be read: the failure told is the refusal.
    rimetti_focus(text7_);
    return false;
  }
  if (!*registrato) {
    if (modo_ == Modo::Nuovo) controlla_stampa_registro_acquisti(text1_->testo());
    return true;
  }
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Protocollo già registrato"), 48, QStringLiteral("Errore"));
  rimetti_focus(text7_);
  return false;
}

bool FinestraFattura::text5_uscita() {
  if (text5_->text().isEmpty()) return true;
  bool fallita = false;
  const auto parte = cerca_parte(text5_->text(), k_, &fallita);
  if (!parte) {
    if (!fallita) messaggi().beep();  // a failed read was told, with its beep
    rimetti_focus(text5_);
    return false;
  }
  if (modo_ != Modo::Nuovo) return true;
  if (Combo1_) {
    const int indice = Combo1_->findText(parte->condizione_pagamento, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice >= 0) Combo1_->setCurrentIndex(indice);
  }
  if (const auto prima = ultima_contropartita(k_, parte->codice)) {
    griglia_->controp(0)->setText(prima->contropartita);
    griglia_->codiva(0)->setText(prima->codice_iva);
    // The row's VAT and the total follow the code at once: the screen shows
    // what "&Registra" will store.
    griglia_->riga_proposta(0);
  }
  return true;
}

bool FinestraFattura::controp_uscita(int i) { return griglia_->controp_uscita(i); }
void FinestraFattura::imponibile_uscita(int i) { griglia_->imponibile_uscita(i); }
bool FinestraFattura::codiva_uscita(int i) { return griglia_->codiva_uscita(i); }
void FinestraFattura::importoiva_uscita(int i) { griglia_->importoiva_uscita(i); }
void FinestraFattura::importoiva_sblocca(int i) { griglia_->importoiva_sblocca(i); }

void FinestraFattura::calcola_totale() {
  imposta_totale(formatta(griglia_->totale().a_double(), QStringLiteral("##,###,##0.00")));
}

void FinestraFattura::imposta_totale(const QString& testo) {
  imposta_totale_ = true;
  text6_->setText(testo);
  imposta_totale_ = false;
  totale_digitato_ = false;
}

bool FinestraFattura::dati(DatiFattura& d, Esito& esito) const {
  esito = Esito{};
  d = DatiFattura{};
  // In the order the checks take the fields: the dates, then the numbers.
  const int cifre = k_.differita() ? 5 : 6;
  if (!data_letta(text1_, Campo::DataRegistrazione, d.data_registrazione, esito) ||
      !data_letta(text3_, Campo::DataDocumento, d.data_documento, esito) ||
      !data_letta(rif_data_, Campo::RifData, d.rif_data, esito) ||
      !numero_letto(registro_, Campo::Registro, cifre, d.registro, esito) ||
      !numero_letto(Text2_, Campo::NumeroDocumento, cifre, d.numero_documento, esito) ||
      !numero_letto(rif_numero_, Campo::RifNumero, cifre, d.rif_numero, esito) ||
      !numero_letto(text7_, Campo::Protocollo, cifre, d.protocollo, esito))
    return false;
  d.descrizione = text4_->text();
  d.parte = text5_->text();
  d.totale = importo_da_testo(text6_->text());
  if (Combo1_) d.pagamento = Combo1_->currentText();
  if (Check1_) d.scadenzario = Check1_->isChecked();
  d.righe = griglia_->righe();
  return true;
}

void FinestraFattura::mostra(const DatiFattura& d) {
  text1_->setText(data_video(d.data_registrazione));
  registro_->setText(testo_numero_campo(d.registro));
  Text2_->setText(testo_numero_campo(d.numero_documento));
  text3_->setText(data_video(d.data_documento));
  text4_->setText(d.descrizione);
  if (text7_) text7_->setText(testo_numero_campo(d.protocollo));
  text5_->setText(d.parte);
  imposta_totale(formatta(d.totale, QStringLiteral("##,###,##0.00")));
  if (rif_numero_) {
    rif_numero_->setText(testo_numero_campo(d.rif_numero));
    rif_data_->setText(data_video(d.rif_data));
  }
  griglia_->mostra(d.righe);
}

QWidget* FinestraFattura::widget_di(Campo c, int riga) const {
  switch (c) {
    case Campo::DataRegistrazione: return text1_;
    case Campo::Registro: return registro_;
    case Campo::NumeroDocumento: return Text2_;
    case Campo::DataDocumento: return text3_;
    case Campo::Protocollo: return text7_;
    case Campo::Parte: return text5_;
    case Campo::Totale: return text6_;
    case Campo::Pagamento: return Combo1_;
    case Campo::RifNumero: return rif_numero_;
    case Campo::RifData: return rif_data_;
    default: return griglia_->cella(c, riga);
  }
}

void FinestraFattura::command1_click() {
  if (modo_ == Modo::Revisione && !caricata()) return;
  // What is stored is what the screen shows: the rows' VAT worked out again
  // from the cells as they stand, whether or not the last cell typed was
  // left, and the total with them when a row was left so. A total typed
  // after the rows last set it stands, also when the VAT worked out again
  // changes their sum, and the checks refuse it when the rows do not add
  // up to it.
  griglia_->ricalcola();
  DatiFattura d;
  Esito e;
  if (!dati(d, e)) {
    if (QWidget* w = widget_di(e.campo, e.riga)) rimetti_focus(w);
    return;
  }
  setCursor(Qt::WaitCursor);
  e = registra_fattura(d, k_, modo_, modo_ == Modo::Revisione ? &vecchia_ : nullptr);
  unsetCursor();
  // The document date the checks defaulted and the protocol the question
  // moved.
  if (d.data_documento.isValid()) text3_->setText(data_video(d.data_documento));
  if (text7_ && d.protocollo != 0) text7_->setText(QString::number(d.protocollo));
  dopo_conferma(this, modo_, e.registrata, widget_di(e.campo, e.riga), [this] { svuota_dopo_registrazione(); });
}

void FinestraFattura::svuota_dopo_registrazione() {
  for (QLineEdit* w : {Text2_, static_cast<QLineEdit*>(text3_), text5_, text7_, rif_numero_,
                       static_cast<QLineEdit*>(rif_data_)})
    if (w) w->clear();
  imposta_totale(QString());
  if (Combo1_) Combo1_->setCurrentIndex(-1);
  griglia_->svuota();
  text1_->setFocus();
}

void FinestraFattura::Command5_click() {
  // A card that cannot be stored is told where it fails; the window stays as it is.
  static_cast<void>(aggiorna_scheda(text5_->text(), Combo1_ ? Combo1_->currentText() : QString(), k_));
}

void FinestraFattura::command4_click() {
  if (modo_ == Modo::Nuovo || !caricata() || elimina_fattura(vecchia_)) close();
}

}  // namespace tarvo
