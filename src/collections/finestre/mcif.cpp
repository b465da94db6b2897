#include "collections/finestre/mcif.h"

#include <iterator>

#include <QFont>
#include <QGridLayout>
#include <QTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/numeri.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"
#include "shell/controllo_campi.h"
#include "shell/fuoco.h"

namespace tarvo {
namespace {

QFont carattere_fisso() { return QFont(QStringLiteral("Courier New")); }

// A row date as the registration reads it: empty when only the mask shows.
QString data_riga(const CampoData* c) { return data_vuota(c->testo()) ? QString() : c->testo(); }

}  // namespace

FinestraIncasso::FinestraIncasso(TipoIncasso tipo, const QString& revisione, QWidget* parent)
    : FinestraTestataIncasso(tipo, parent), in_revisione_(!revisione.isEmpty()) {
  const bool incasso = tipo == TipoIncasso::Incasso;
  setObjectName(QLatin1String(incasso ? "MCIF" : "MCPF") + QLatin1String(in_revisione_ ? "2" : ""));
  setWindowTitle(!in_revisione_ ? d_.didascalia
                 : incasso      ? QStringLiteral("Revisione incasso fattura")
                                : QStringLiteral("Revisione pagamento fattura"));
  crea_testata();
  crea_righe();
  crea_comandi();
  installa_filtri();
  if (in_revisione_) carica_revisione(revisione);
  else imposta_iniziale();
  adjustSize();
  centra_finestra(this, 8);
  text1->setFocus();
}

void FinestraIncasso::crea_righe() {
  auto* g = new QGridLayout;
  // The revision shows each row's due date too: the one its registration
  // kept, the residue's due date of a part payment.
  const char* const titoli[] = {"N. fattura", "Data fattura", "Importo", "Scadenza", "Abbuono"};
  for (int c = 0; c < int(std::size(titoli)); ++c)
    g->addWidget(new QLabel(QString::fromLatin1(titoli[c]), this), 0, c);
  QWidget* prima = text7;
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    auto nome = [i](const char* campo) { return QStringLiteral("%1(%2)").arg(QLatin1String(campo)).arg(i); };
    nfatt[i] = campo_numerico(this, {.intere = 6});
    nfatt[i]->setObjectName(nome("nfatt"));
    // A row keeps the date it shows when entered; an empty one takes the mask.
    dfatt[i] = new CampoData(this);
    dfatt[i]->setObjectName(nome("dfatt"));
    impfatt[i] = new CampoImporto(this);
    impfatt[i]->setObjectName(nome("impfatt"));
    dscad[i] = new CampoData(this);
    dscad[i]->setObjectName(nome("dscad"));
    connect(dscad[i], &CampoData::lasciato, this, [this, i] { data_riga_lasciata(dscad[i]); });
    abbuono[i] = new CampoImporto(this);
    abbuono[i]->setObjectName(nome("abbuono"));
    int c = 0;
    for (QWidget* w : {static_cast<QWidget*>(nfatt[i]), static_cast<QWidget*>(dfatt[i]),
                       static_cast<QWidget*>(impfatt[i]), static_cast<QWidget*>(dscad[i]),
                       static_cast<QWidget*>(abbuono[i])}) {
      g->addWidget(w, i + 1, c++);
      setTabOrder(prima, w);
      prima = w;
    }
    connect(dfatt[i], &CampoData::lasciato, this, [this, i] { data_riga_lasciata(dfatt[i]); });
    // A row whose invoice the user changes is no longer the instalment taken
    // from the list.
    for (QLineEdit* e : {nfatt[i], static_cast<QLineEdit*>(dfatt[i])})
      connect(e, &QLineEdit::textEdited, this, [this, i] { rata_scelta_[i].clear(); });
    connect(impfatt[i], &QLineEdit::editingFinished, this, &FinestraIncasso::somma_importi);
  }
  if (in_revisione_) {
    static_cast<QVBoxLayout*>(layout())->addLayout(g);
    return;
  }
  // The open instalments lie over the lower half of the rows while shown:
  // outside the layout, so the rows keep even steps.
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(carattere_fisso());
  List1->setVisible(false);
  connect(List1, &QListWidget::itemDoubleClicked, this, &FinestraIncasso::List1_dblclick);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

// The list over rows 5 to 9, from the first column to the last.
void FinestraIncasso::posa_lista() {
  const QRect primo = nfatt[5]->geometry();
  const QRect ultimo = abbuono[RIGHE_INCASSO - 1]->geometry();
  List1->setGeometry(QRect(primo.topLeft(), ultimo.bottomRight()));
  List1->raise();
}

void FinestraIncasso::crea_comandi() {
  auto* riga = new QHBoxLayout;
  auto pulsante = [this, riga](const char* nome, const QString& testo, void (FinestraIncasso::*azione)()) {
    auto* b = new QPushButton(testo, this);
    b->setObjectName(QString::fromLatin1(nome));
    riga->addWidget(b);
    connect(b, &QPushButton::clicked, this, azione);
    return b;
  };
  pulsante("command1", QStringLiteral("&Registra"), &FinestraIncasso::command1_click);
  if (in_revisione_) {
    pulsante("command4", QStringLiteral("&Elimina"), &FinestraIncasso::command4_click);
  } else {
    pulsante("Command2", d_.comando_nuovo, &FinestraIncasso::Command2_click);
    pulsante("Command3", QStringLiteral("Nuovo &sottoc."), &FinestraIncasso::Command3_click);
    pulsante("command4", QStringLiteral("&Annulla"), &FinestraIncasso::command4_click);
    pulsante("Command5", QStringLiteral("&Scadenzario"), &FinestraIncasso::Command5_click);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(riga);
}

void FinestraIncasso::imposta_iniziale() {
  imposta_testata_iniziale();
  List1->setVisible(false);
}

// A row date whose leading number reads 0 (nothing typed, or "00") is
// emptied; any other is checked, a day typed with one digit ("2_/11/...")
// too, which the check refuses with its message.
void FinestraIncasso::data_riga_lasciata(CampoData* campo) {
  if (!isVisible()) return;
  const QString testo = campo->testo();
  if (valore_testo(testo) != 0 && testo != maschera_data) {
    QString copia = testo;
    if (controlla_data(copia) == DATA_VALIDA) {
      togli_rifiuto(campo);
      return;
    }
    segna_rifiuto(campo);
    campo->riprendi_fuoco();
    return;
  }
  togli_rifiuto(campo);
  campo->clear();
}

// Shows the registration under revision; nothing is changed until
// "&Registra" or "&Elimina".
void FinestraIncasso::carica_revisione(const QString& numero) {
  if (!carica_incasso(tipo_, numero, vecchio_)) {
    if (stato_archivio == vmx::NON_TROVATO) {
      mostra_messaggio(QStringLiteral("La registrazione scelta non risulta più registrata"), 48,
                       QStringLiteral("Errore"));
      return;
    }
    // Read in part (the failed read is told): nothing to revise, the window
    // goes as soon as it shows.
    QTimer::singleShot(0, this, &QWidget::close);
    return;
  }
  const Incasso& m = vecchio_.campi;
  text1->setText(m.data_registrazione);
  Text2->setText(m.numero_documento);
  text3->setText(m.data_documento);
  text4->setText(m.descrizione);
  text5->setText(m.intestatario);
  text6->imposta_valore(m.importo);
  text7->setText(m.contropartita);
  codice_intestatario_ = vecchio_.codice_parte;
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    nfatt[i]->setText(m.righe[i].numero);
    dfatt[i]->setText(m.righe[i].data_fattura);
    impfatt[i]->setText(m.righe[i].importo_testo);
    dscad[i]->setText(m.righe[i].data_scadenza);
    abbuono[i]->setText(m.righe[i].abbuono_testo);
  }
}

void FinestraIncasso::parte_entrata() {
  if (List1) List1->clear();
}

void FinestraIncasso::parte_trovata() {
  if (in_revisione_) return;
  List1->clear();
  for (const VoceScadenza& v : partite_aperte(tipo_, codice_intestatario_))
    List1->addItem(riga_partita_aperta(tipo_, v));
  proponi_contropartita();
}

void FinestraIncasso::somma_importi() {
  double somma = 0;
  for (const CampoImporto* c : impfatt) somma += c->valore();
  text6->imposta_valore(somma);
}

void FinestraIncasso::List1_dblclick() {
  QListWidgetItem* scelta = List1->currentItem();
  if (!scelta) return;
  int libera = -1;
  for (int i = 0; i < RIGHE_INCASSO && libera < 0; ++i)
    if (impfatt[i]->valore() == 0) libera = i;
  VoceScadenza v;
  const QString chiave = chiave_partita_da_riga(scelta->text());
  if (libera >= 0 && leggi_partita(tipo_, chiave, v) && v.importo > 0) {
    auto data = [](const QString& giorno) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(giorno)); };
    dfatt[libera]->setText(data(v.data_fattura));
    impfatt[libera]->imposta_valore(v.importo);
    nfatt[libera]->setText(scelta->text().left(6).trimmed());
    dscad[libera]->setText(data(v.data_scadenza));
    rata_scelta_[libera] = chiave;
  }
  somma_importi();
}

void FinestraIncasso::Command5_click() {
  if (!List1->isVisible()) posa_lista();
  List1->setVisible(!List1->isVisible());
}

// The field in the focus is left first, whichever way "&Registra" was
// reached; a date refused as it was left keeps the focus, its message is not
// shown again and nothing is stored; otherwise the registration's checks
// refuse what the screen shows.
void FinestraIncasso::command1_click() {
  if (campi_rifiutati(this)) return;
  Incasso m;
  leggi_testata(m);
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    RigaIncasso& r = m.righe[i];
    r.numero = nfatt[i]->text();
    r.data_fattura = data_riga(dfatt[i]);
    r.importo_testo = impfatt[i]->text();
    r.importo = impfatt[i]->valore();
    r.data_scadenza = data_riga(dscad[i]);
    r.abbuono_testo = abbuono[i]->text();
    r.abbuono = abbuono[i]->valore();
    // Kept to the instalment picked: settled meanwhile by another station,
    // it refuses the collection instead of being stored settling nothing.
    if (!rata_scelta_[i].isEmpty()) r.rate = {rata_scelta_[i]};
  }
  if (in_revisione_ && vecchio_.numero.isEmpty()) return;
  const EsitoIncasso e = in_revisione_ ? revisiona_incasso(tipo_, vecchio_, m) : registra_incasso(tipo_, m);
  text3->setText(m.data_documento);
  if (!e.registrato) {
    if (!fuoco_su(e.campo) && e.riga >= 0 && e.riga < RIGHE_INCASSO) {
      if (e.campo == CampoIncasso::ImportoRiga) rimetti_focus(impfatt[e.riga]);
      if (e.campo == CampoIncasso::DataFattura) rimetti_focus(dfatt[e.riga]);
    }
    return;
  }
  if (in_revisione_) {
    close();
    return;
  }
  // The open credit notes are shown after the registration has been stored.
  if (e.note_credito) {
    chiave_appoggio = e.codice_intestatario;
    apri_finestra_per_nome(d_.finestra_note_credito, true);
  }
  svuota();
}

void FinestraIncasso::command4_click() {
  if (in_revisione_ && !vecchio_.numero.isEmpty() && !elimina_incasso(tipo_, vecchio_)) return;
  close();
}

void FinestraIncasso::svuota() {
  for (QLineEdit* e : {static_cast<QLineEdit*>(Text2), static_cast<QLineEdit*>(text3),
                       static_cast<QLineEdit*>(text5), static_cast<QLineEdit*>(text6),
                       static_cast<QLineEdit*>(text7)})
    e->clear();
  for (int i = 0; i < RIGHE_INCASSO; ++i)
    for (QLineEdit* e : {nfatt[i], static_cast<QLineEdit*>(dfatt[i]), static_cast<QLineEdit*>(impfatt[i]),
                         static_cast<QLineEdit*>(dscad[i]), static_cast<QLineEdit*>(abbuono[i])})
      e->clear();
  rata_scelta_.fill(QString());
  List1->setVisible(false);
  text1->setFocus();
}

bool FinestraIncasso::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
    somma_importi();
    return true;
  }
  return FinestraTestataIncasso::eventFilter(o, e);
}

}  // namespace tarvo
