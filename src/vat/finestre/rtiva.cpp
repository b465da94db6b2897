#include "vat/finestre/rtiva.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "printing/comandi_stampa.h"
#include "shell/campo_numero.h"
#include "shell/centratura.h"

namespace tarvo {
namespace {

constexpr int16_t POSIZIONE_LETTURA = 1610;

QString nome_elemento(const char* nome, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i); }

// The code field selects its whole text when the focus enters it.
class CampoCodice : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    QTimer::singleShot(0, this, [this] { setSelection(0, 100); });
  }
};

}  // namespace

rtiva::rtiva(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("rtiva");
  setWindowTitle(QStringLiteral("Registrazione tabella Iva"));
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
  crea_righe();
  crea_comandi();
  carica();
  installa_tasti_finestra(this, false);
  adjustSize();
  centra_finestra(this, 8);
}

void rtiva::crea_righe() {
  auto* g = new QGridLayout;
  g->setVerticalSpacing(1);
  const char* titoli[] = {"Codice", "Aliquota", "Indetraibile", "Descrizione"};
  for (int c = 0; c < 4; ++c) g->addWidget(new QLabel(QString::fromLatin1(titoli[c]), this), 0, c);
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    Text1[i] = new CampoCodice(this);
    Text1[i]->setObjectName(nome_elemento("Text1", i));
    Text1[i]->setMaxLength(iva::LUNGHEZZA_CODICE_IVA);
    Text1[i]->setMaximumWidth(40);
    // The rate: 0 to 99 with one decimal, "0,0" when nothing was put in it.
    text2[i] = new CampoNumero(1, 0, 99, this);
    text2[i]->setObjectName(nome_elemento("text2", i));
    text2[i]->setMaximumWidth(60);
    Check1[i] = new QCheckBox(this);
    Check1[i]->setObjectName(nome_elemento("Check1", i));
    Text4[i] = new QLineEdit(this);
    Text4[i]->setObjectName(nome_elemento("Text4", i));
    Text4[i]->setMaxLength(iva::LUNGHEZZA_DESCRIZIONE_IVA);
    g->addWidget(Text1[i], i + 1, 0);
    g->addWidget(text2[i], i + 1, 1);
    g->addWidget(Check1[i], i + 1, 2, Qt::AlignCenter);
    g->addWidget(Text4[i], i + 1, 3);
  }
  static_cast<QVBoxLayout*>(layout())->addLayout(g);
}

void rtiva::crea_comandi() {
  static_cast<QVBoxLayout*>(layout())->addLayout(
      riga_ok_annulla(this, [this] { command1_click(); }, QStringLiteral("&Registra")));
}

void rtiva::carica() {
  bool intera = true;
  const iva::TabellaIva t = iva::leggi_tabella_iva(POSIZIONE_LETTURA, 0, &intera);
  // A table read only in part (the failure told as it happened) is shown but
  // cannot be stored: "Registra" would empty the codes that were not read.
  if (!intera)
    if (auto* registra = findChild<QPushButton*>(QStringLiteral("command1"))) registra->setEnabled(false);
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    if (t[i].codice.isEmpty()) continue;
    Text1[i]->setText(t[i].codice);
    text2[i]->imposta_valore(t[i].aliquota);
    Check1[i]->setChecked(t[i].indetraibile == 100);
    Text4[i]->setText(t[i].descrizione);
  }
  // Codes too long for their field are shown cut: say so, naming them, rather
  // than store the cut codes unseen.
  const QString avviso = iva::avviso_codici_tagliati(t);
  if (!avviso.isEmpty()) mostra_messaggio(avviso, 48, QStringLiteral("Attenzione"));
}

void rtiva::command1_click() {
  std::array<QString, iva::SLOT_CODICI_IVA> codici;
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) codici[i] = Text1[i]->text();
  QString messaggio;
  if (iva::codice_ripetuto(codici, messaggio) >= 0) {
    mostra_messaggio(messaggio, 48, QStringLiteral("Errore"));
    return;
  }
  iva::TabellaIva t;
  for (int i = 0; i < iva::SLOT_CODICI_IVA; ++i) {
    t[i].codice = codici[i];
    t[i].aliquota = text2[i]->valore();
    t[i].indetraibile = Check1[i]->isChecked() ? 100 : 0;
    t[i].descrizione = Text4[i]->text();
  }
  // A table that could not be stored (nothing of it was) keeps the window
  // open with the rows as typed.
  if (iva::registra_tabella_iva(t)) close();
}

}  // namespace tarvo
