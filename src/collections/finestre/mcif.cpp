#include "collections/finestre/mcif.h"

#include <algorithm>
#include <vector>

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/campo_descrizione.h"
#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/record/contabilita.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/servizi/quadratura.h"
#include "duedates/finestre/campi.h"
#include "shell/centratura.h"
#include "shell/mdiform1.h"
#include "shell/registro_finestre.h"
#include "shell/riga_aiuto.h"
#include "shell_logic/comandi_shell.h"

namespace tarvo {
namespace {

std::function<bool(const QString&, bool)>& apertura() {
  static std::function<bool(const QString&, bool)> f;
  return f;
}

QFont carattere_fisso() { return QFont(QStringLiteral("Courier New")); }

// Digits only, at most `massimo` characters (Backspace and editing keys pass).
void solo_cifre(QLineEdit* e, int massimo) {
  e->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(massimo)), e));
}

// A row date as the registration reads it: empty when only the mask shows.
QString data_riga(const CampoData* c) { return data_vuota(c->testo()) ? QString() : c->testo(); }

}  // namespace

void FinestraIncasso::imposta_apertura(std::function<bool(const QString&, bool)> f) { apertura() = std::move(f); }

bool FinestraIncasso::apri(const QString& nome, bool modale) {
  if (apertura()) return apertura()(nome, modale);
  MDIForm1* principale = MDIForm1::principale();
  if (!principale) return false;
  return apri_finestra(principale->finestre(), nome, modale);
}

FinestraIncasso::FinestraIncasso(TipoIncasso tipo, const QString& revisione, QWidget* parent)
    : QWidget(parent, Qt::Window), tipo_(tipo), d_(descrittore_incasso(tipo)), in_revisione_(!revisione.isEmpty()) {
  const bool incasso = tipo == TipoIncasso::Incasso;
  setObjectName(QLatin1String(incasso ? "MCIF" : "MCPF") + QLatin1String(in_revisione_ ? "2" : ""));
  setWindowTitle(!in_revisione_ ? d_.didascalia
                 : incasso      ? QStringLiteral("Revisione incasso fattura")
                                : QStringLiteral("Revisione pagamento fattura"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(carattere_fisso());
  new QVBoxLayout(this);
  crea_testata();
  crea_righe();
  crea_comandi();
  installa_tasti_finestra(this, false);
  for (QWidget* w : findChildren<QLineEdit*>()) w->installEventFilter(this);
  if (in_revisione_) carica_revisione(revisione);
  else imposta_iniziale();
  adjustSize();
  centra_finestra(this, 8);
  text1->setFocus();
}

void FinestraIncasso::crea_testata() {
  auto* g = new QGridLayout;
  auto etichetta = [this, g](const char* nome, const QString& testo, int riga, int colonna) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(QString::fromLatin1(nome));
    g->addWidget(l, riga, colonna);
  };
  etichetta("Label1", QStringLiteral("Data reg.:"), 0, 0);
  text1 = new CampoData(this, false);
  text1->setObjectName("text1");
  g->addWidget(text1, 0, 1);
  etichetta("Label2", QStringLiteral("N. doc.:"), 0, 2);
  Text2 = new QLineEdit(this);
  Text2->setObjectName("Text2");
  solo_cifre(Text2, 6);
  g->addWidget(Text2, 0, 3);
  etichetta("Label3", QStringLiteral("Data doc.:"), 0, 4);
  text3 = new CampoData(this);
  text3->setObjectName("text3");
  g->addWidget(text3, 0, 5);

  etichetta("Label4", QStringLiteral("Descrizione:"), 1, 0);
  text4 = new CampoDescrizione(25, this);
  text4->setObjectName("text4");
  g->addWidget(text4, 1, 1, 1, 5);

  etichetta("Label5", d_.etichetta_parte, 2, 0);
  OpzioniCampo f9;
  f9.f9 = true;
  text5 = new CampoConto(tipo_ == TipoIncasso::Incasso ? varianti::clienti() : varianti::fornitori(), f9, this);
  text5->setObjectName("text5");
  text5->setMaxLength(30);
  g->addWidget(text5, 2, 1, 1, 3);
  etichetta("Label6", QStringLiteral("Importo:"), 2, 4);
  text6 = new CampoImporto(this);
  text6->setObjectName("text6");
  g->addWidget(text6, 2, 5);

  etichetta("Label7", QStringLiteral("Contropartita:"), 3, 0);
  text7 = new CampoConto(varianti::sottoconti(), f9, this);
  text7->setObjectName("text7");
  text7->setMaxLength(30);
  g->addWidget(text7, 3, 1, 1, 3);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);

  connect(text1, &CampoData::lasciato, this, &FinestraIncasso::text1_lasciato);
  connect(text3, &CampoData::lasciato, this, &FinestraIncasso::text3_lasciato);
  connect(text5, &CampoConto::ricerca_richiesta, this, &FinestraIncasso::text5_lasciato);
  connect(text7, &CampoConto::ricerca_richiesta, this, &FinestraIncasso::text7_lasciato);
  setTabOrder(text1, Text2);
  setTabOrder(Text2, text3);
  setTabOrder(text3, text4);
  setTabOrder(text4, text5);
  setTabOrder(text5, text6);
  setTabOrder(text6, text7);
}

void FinestraIncasso::crea_righe() {
  auto* g = new QGridLayout;
  // The revision has no due-date column and no list of open instalments.
  const std::vector<const char*> titoli = in_revisione_
                                              ? std::vector<const char*>{"N. fattura", "Data fattura", "Importo", "Abbuono"}
                                              : std::vector<const char*>{"N. fattura", "Data fattura", "Importo",
                                                                         "Scadenza", "Abbuono"};
  for (int c = 0; c < int(titoli.size()); ++c) g->addWidget(new QLabel(QString::fromLatin1(titoli[c]), this), 0, c);
  QWidget* prima = text7;
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    auto nome = [i](const char* campo) { return QStringLiteral("%1(%2)").arg(QLatin1String(campo)).arg(i); };
    nfatt[i] = new QLineEdit(this);
    nfatt[i]->setObjectName(nome("nfatt"));
    solo_cifre(nfatt[i], 6);
    // A revised row keeps the date it shows when entered; an empty one
    // takes the mask.
    dfatt[i] = new CampoData(this, !in_revisione_);
    dfatt[i]->setObjectName(nome("dfatt"));
    if (in_revisione_)
      connect(dfatt[i], &CampoData::entrato, this, [this, i] {
        if (dfatt[i]->text().isEmpty()) dfatt[i]->setText(maschera_data);
      });
    impfatt[i] = new CampoImporto(this);
    impfatt[i]->setObjectName(nome("impfatt"));
    if (!in_revisione_) {
      dscad[i] = new CampoData(this);
      dscad[i]->setObjectName(nome("dscad"));
      connect(dscad[i], &CampoData::lasciato, this, [this, i] { data_riga_lasciata(dscad[i]); });
    }
    abbuono[i] = new CampoImporto(this);
    abbuono[i]->setObjectName(nome("abbuono"));
    int c = 0;
    for (QWidget* w : {static_cast<QWidget*>(nfatt[i]), static_cast<QWidget*>(dfatt[i]),
                       static_cast<QWidget*>(impfatt[i]), static_cast<QWidget*>(dscad[i]),
                       static_cast<QWidget*>(abbuono[i])}) {
      if (!w) continue;
      g->addWidget(w, i + 1, c++);
      setTabOrder(prima, w);
      prima = w;
    }
    connect(dfatt[i], &CampoData::lasciato, this, [this, i] { data_riga_lasciata(dfatt[i]); });
    connect(impfatt[i], &QLineEdit::editingFinished, this, &FinestraIncasso::somma_importi);
  }
  if (in_revisione_) {
    static_cast<QVBoxLayout*>(layout())->addLayout(g);
    return;
  }
  // The open instalments lie over the lower half of the rows while shown.
  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  List1->setFont(carattere_fisso());
  g->addWidget(List1, 6, 0, 5, 5);
  List1->setVisible(false);
  connect(List1, &QListWidget::itemDoubleClicked, this, &FinestraIncasso::List1_dblclick);
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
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
  text4->setText(d_.descrizione_iniziale);
  text1->setText(maschera_data);
  List1->setVisible(false);
}

void FinestraIncasso::text1_lasciato() {
  if (!isVisible()) return;
  if (text1->testo() == maschera_data || data_vuota(text1->testo())) text1->setText(data_oggi);
  QString copia = text1->testo();
  if (controlla_data_esercizio(copia) != DATA_VALIDA) {
    text1->riprendi_fuoco();
    return;
  }
  controlla_stampa_giornale(text1->testo());
}

void FinestraIncasso::text3_lasciato() {
  if (!isVisible()) return;
  if (text3->testo() == maschera_data) text3->setText(text1->testo());
  QString copia = text3->testo();
  if (controlla_data(copia) != DATA_VALIDA) text3->riprendi_fuoco();
}

// A row date whose day reads 0 (nothing typed, or "00") is emptied; any
// other is checked.
void FinestraIncasso::data_riga_lasciata(CampoData* campo) {
  if (!isVisible()) return;
  const QString testo = campo->testo();
  if (testo.left(2).toInt() != 0 && testo != maschera_data) {
    QString copia = testo;
    if (controlla_data(copia) != DATA_VALIDA) campo->riprendi_fuoco();
    return;
  }
  campo->clear();
}

// Shows the registration under revision; nothing is changed until
// "&Registra" or "&Elimina".
void FinestraIncasso::carica_revisione(const QString& numero) {
  if (!carica_incasso(tipo_, numero, vecchio_)) {
    mostra_messaggio(QStringLiteral("La registrazione scelta non risulta più registrata"), 48,
                     QStringLiteral("Errore"));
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
    abbuono[i]->setText(m.righe[i].abbuono_testo);
  }
}

void FinestraIncasso::text5_entrato() {
  if (List1) List1->clear();
}

void FinestraIncasso::text5_lasciato() {
  if (!isVisible()) return;
  azzera_riga_aiuto();
  if (text5->text().isEmpty()) return;
  RecPianoConti conto;
  QString codice;
  if (cerca_conto_per_nome(text5->text(), conto, &codice) != vmx::OK || !parte_ammessa(tipo_, conto.tipo_conto)) {
    messaggi().beep();
    text5->setFocus();
    return;
  }
  codice_intestatario_ = codice;
  if (in_revisione_) return;
  List1->clear();
  for (const VoceScadenza& v : partite_aperte(tipo_, codice)) List1->addItem(riga_partita_aperta(tipo_, v));
  const QString contro = contropartita_ricordata(tipo_, codice);
  if (!contro.isEmpty()) text7->setText(contro);
}

void FinestraIncasso::text7_lasciato() {
  if (!isVisible()) return;
  azzera_riga_aiuto();
  if (text7->text().isEmpty()) return;
  RecPianoConti conto;
  if (cerca_conto_per_nome(text7->text(), conto) != vmx::OK || conto.tipo_conto != QLatin1String("s")) {
    messaggi().beep();
    text7->setFocus();
  }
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
  if (libera >= 0 && leggi_partita(tipo_, chiave_partita_da_riga(scelta->text()), v) && v.importo > 0) {
    auto data = [](const QString& chiave) { return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave)); };
    dfatt[libera]->setText(data(v.data_fattura));
    impfatt[libera]->imposta_valore(v.importo);
    nfatt[libera]->setText(scelta->text().left(6).trimmed());
    dscad[libera]->setText(data(v.data_scadenza));
  }
  somma_importi();
}

void FinestraIncasso::Command2_click() { apri(d_.finestra_nuova_parte, false); }
void FinestraIncasso::Command3_click() { apri(QStringLiteral("RPC"), false); }
void FinestraIncasso::Command5_click() { List1->setVisible(!List1->isVisible()); }

void FinestraIncasso::command1_click() {
  Incasso m;
  m.data_registrazione = text1->testo();
  m.numero_documento = Text2->text();
  m.data_documento = text3->testo();
  m.descrizione = text4->text();
  m.intestatario = text5->text();
  m.importo_testo = text6->text();
  m.importo = text6->valore();
  m.contropartita = text7->text();
  for (int i = 0; i < RIGHE_INCASSO; ++i) {
    RigaIncasso& r = m.righe[i];
    r.numero = nfatt[i]->text();
    r.data_fattura = data_riga(dfatt[i]);
    r.importo_testo = impfatt[i]->text();
    r.importo = impfatt[i]->valore();
    if (dscad[i]) r.data_scadenza = data_riga(dscad[i]);
    r.abbuono_testo = abbuono[i]->text();
    r.abbuono = abbuono[i]->valore();
  }
  if (in_revisione_ && vecchio_.numero.isEmpty()) return;
  const EsitoIncasso e = in_revisione_ ? revisiona_incasso(tipo_, vecchio_, m) : registra_incasso(tipo_, m);
  text3->setText(m.data_documento);
  if (!e.registrato) {
    switch (e.campo) {
      case CampoIncasso::Intestatario: text5->setFocus(); break;
      case CampoIncasso::Contropartita: text7->setFocus(); break;
      case CampoIncasso::ImportoRiga: impfatt[e.riga]->setFocus(); break;
      case CampoIncasso::Nessuno: break;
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
    apri(d_.finestra_note_credito, true);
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
  List1->setVisible(false);
  text1->setFocus();
}

bool FinestraIncasso::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
    somma_importi();
    return true;
  }
  if (o == text5 && e->type() == QEvent::FocusIn) text5_entrato();
  if ((o == Text2 || o == text4 || o == text7 || nfatt.end() != std::find(nfatt.begin(), nfatt.end(), o)) &&
      e->type() == QEvent::FocusIn) {
    auto* campo = static_cast<QLineEdit*>(o);
    QMetaObject::invokeMethod(campo, [campo] { campo->selectAll(); }, Qt::QueuedConnection);
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace tarvo
