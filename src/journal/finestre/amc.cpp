/*
 * Lists the journal lines between two dates and sends the chosen line's registration to the
 * revision window or cancellation that suits it. Leaving the end date or clicking a kind option
 * refills the list through elenca_movimenti, which stores the registration number in each line's
 * item. varia takes that number back, puts it in the shared registrazione_scelta, reads the
 * registration's lines and their stored copies, and acts on what scelta_revisione decides from the
 * two. Each return after the number is stored clears it again, and a new branch must do the same.
 */
#include "journal/finestre/amc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "journal/annullamento.h"
#include "journal/elenco_giornale.h"
#include "journal/registrazione_giornale.h"
#include "journal/revisione_giornale.h"
#include "shell/apertura_finestre.h"
#include "shell/centratura.h"

namespace tarvo {

AMC::AMC(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AMC"));
  setWindowTitle(QStringLiteral("Revisione prima nota"));
  // Closing destroys the window, so it must be created with new and not used after close().
  setAttribute(Qt::WA_DeleteOnClose);
  // The controls must exist before collega, which connects through member pointers that are null
  // until then.
  crea_controlli();
  collega();
  centra_finestra(this, 2);
}

void AMC::crea_controlli() {
  auto* v = new QVBoxLayout(this);
  const TestataElenco testata = crea_testata_elenco(this, v);
  Label1 = testata.Label1;
  text1 = testata.text1;
  Label2 = testata.Label2;
  Text2 = testata.Text2;
  opzioni = testata.opzioni;
  const ElencoGiornale elenco = crea_elenco_giornale(this, v);
  Label3 = elenco.Label3;
  List1 = elenco.List1;
  auto* bottoni = new QHBoxLayout;
  command2 = new QPushButton(QStringLiteral("&Varia"), this);
  command2->setObjectName(QStringLiteral("command2"));
  Command1 = new QPushButton(QStringLiteral("&Annulla"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  bottoni->addWidget(command2);
  bottoni->addWidget(Command1);
  v->addLayout(bottoni);
  installa_tasti_finestra(this, false);
}

void AMC::collega() {
  // An empty start date only gets today's date here; its validity is checked in elenca_movimenti,
  // so leaving this field neither refuses a date nor fills the list.
  connect(text1, &CampoData::lasciato, this, [this] {
    const QString t = text1->testo();
    if (t == maschera_data || t == QLatin1String("__/__/____") || t.isEmpty()) text1->imposta(data_oggi);
  });
  // Rows of the previous period go as soon as the end date is entered, so none can be chosen while
  // the period is changing.
  connect(Text2, &CampoData::entrato, List1, &QListWidget::clear);
  connect(Text2, &CampoData::lasciato, this, &AMC::elenca_movimenti);
  // clicked comes only from the button pressed, whereas toggled would also fire for the option
  // losing its tick and list twice.
  for (QRadioButton* o : opzioni) connect(o, &QRadioButton::clicked, this, &AMC::elenca_movimenti);
  connect(command2, &QPushButton::clicked, this, &AMC::varia);
  connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void AMC::elenca_movimenti() {
  QString inizio = text1->testo();
  // Repeated from the start date's own handler because option clicks and varia also call this
  // method directly.
  if (inizio == maschera_data || inizio == QLatin1String("__/__/____") || inizio.isEmpty()) {
    inizio = data_oggi;
    text1->imposta(inizio);
  }
  // Returning here, before the list is cleared, leaves its rows as they were.
  if (controlla_data_esercizio(inizio) != DATA_VALIDA) {
    text1->riprendi_fuoco();
    return;
  }
  QString fine = Text2->testo();
  if (fine == maschera_data || fine == QLatin1String("__/__/____") || fine.isEmpty()) fine = inizio;
  // Keys are "yyyymmdd", so text order is date order. With start 05/03/2024 and end 01/02/2024,
  // "20240201" sorts before "20240305" and the end becomes 05/03/2024, a one-day period.
  if (data_a_chiave(fine) < data_a_chiave(inizio)) fine = inizio;
  Text2->imposta(fine);
  if (controlla_data(fine) != DATA_VALIDA) {
    Text2->riprendi_fuoco();
    return;
  }
  // Override cursors stack: a return added between here and restoreOverrideCursor would leave the
  // wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  List1->clear();
  // The other filter fields keep their defaults: at most 10000 line rows, and a failed account
  // read leaves the name empty without a message.
  const auto righe =
      elenca_giornale({.da = data_a_chiave(inizio), .a = data_a_chiave(fine), .tipo = tipo_scelto(opzioni)});
  // All the lines of a registration carry the same number, so varia can start from whichever one
  // is chosen.
  for (const RigaElencoGiornale& r : righe) aggiungi_riga(List1, r, r.riga.numero_registrazione);
  QApplication::restoreOverrideCursor();
}

void AMC::varia() {
  const QListWidgetItem* item = List1->currentItem();
  // A separator's text is a single blank while a line row has at least 118 characters, so the
  // length tells them apart.
  if (!item || item->text().size() < 10) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Non è stato scelto un articolo"), 48, QStringLiteral("Errore"));
    return;
  }
  const QString numero = item->data(Qt::UserRole).toString();
  registrazione_scelta = numero;
  // A registration that cannot be read whole (the failed read is told) is
  // neither revised nor undone.
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, 29770);
  // Finding no lines is not a failure here: the empty list still goes to scelta_revisione. Only
  // another status stops the revision.
  if (righe.empty() && stato_archivio != vmx::NON_TROVATO) {
    registrazione_scelta.clear();
    return;
  }
  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(numero, 29771);
  if (stato_archivio != vmx::OK) {
    registrazione_scelta.clear();
    return;
  }
  const SceltaRevisione scelta = scelta_revisione(righe, copie);
  switch (scelta.azione) {
    case AzioneRevisione::Emissione:
      messaggi().beep();
      mostra_messaggio(QStringLiteral("La registrazione è stata effettuata con l'emissione documenti"), 48,
                       QStringLiteral("Attenzione"));
      registrazione_scelta.clear();
      return;
    case AzioneRevisione::Sbilanciata:
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Una riga della registrazione è stata cancellata da sola: la registrazione non "
                                      "è bilanciata e non può essere variata."),
                       48, QStringLiteral("Attenzione"));
      registrazione_scelta.clear();
      return;
    case AzioneRevisione::Discordante:
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Le righe di prima nota della registrazione non corrispondono più alle righe "
                                      "memorizzate per la revisione (una riga è stata cancellata da sola): la "
                                      "registrazione non può essere variata."),
                       48, QStringLiteral("Attenzione"));
      registrazione_scelta.clear();
      return;
    case AzioneRevisione::Illeggibile:  // told when its read failed
      registrazione_scelta.clear();
      return;
    case AzioneRevisione::Annullamento:
      (void)annulla_registrazione(numero);  // a refusal or failure is told there; the list closes alike
      registrazione_scelta.clear();
      close();
      return;
    case AzioneRevisione::Finestra:
      // The window is opened by name alone, so the number is cleared only after this call returns.
      // The refill then shows what the revision changed; it deletes the list's items, so item must
      // not be used after it.
      apri_finestra_per_nome(scelta.finestra, true);
      registrazione_scelta.clear();
      elenca_movimenti();
      return;
    case AzioneRevisione::Nessuna:
      registrazione_scelta.clear();
      return;
  }
}

}  // namespace tarvo
