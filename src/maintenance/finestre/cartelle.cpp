#include "maintenance/finestre/cartelle.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

#include "core/base/interazione.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_manutenzione.h"
#include "platform/base/file_sistema.h"

namespace tarvo {

namespace {
constexpr char VOCE_SU[] = "..";
}

ElencoCartelle::ElencoCartelle(QComboBox* drive, QListWidget* dir) : QObject(dir), drive_(drive), dir_(dir) {
  drive_->addItems(unita_disco());
  connect(drive_, &QComboBox::activated, this, [this] { cambia_unita(); });
  connect(dir_, &QListWidget::itemDoubleClicked, this, &ElencoCartelle::doppio_clic);
  vai(QDir::homePath());
}

QString ElencoCartelle::percorso() const { return QDir::toNativeSeparators(corrente_); }

QString ElencoCartelle::unita() const { return drive_->currentText(); }

QString ElencoCartelle::unita_di(const QString& cartella) const {
  QString migliore;
  for (int i = 0; i < drive_->count(); ++i) {
    const QString u = QDir::fromNativeSeparators(drive_->itemText(i));
    if (QDir::fromNativeSeparators(cartella).startsWith(u, Qt::CaseInsensitive) && u.size() > migliore.size())
      migliore = drive_->itemText(i);
  }
  return migliore;
}

bool ElencoCartelle::vai(const QString& cartella) {
  // A folder that cannot be checked leaves the lists as they are, as one
  // that is not there: the choice stores nothing.
  if (cartella.isEmpty() || e_cartella(cartella) != Risposta::Si) return false;
  corrente_ = QDir(cartella).absolutePath();
  const QSignalBlocker b(drive_);
  const int i = drive_->findText(unita_di(corrente_));
  if (i >= 0) drive_->setCurrentIndex(i);
  riempi();
  return true;
}

void ElencoCartelle::cambia_unita() {
  const QString u = drive_->currentText();
  // A drive whose free room the system cannot tell (no disc in it, a share
  // that does not answer) is not ready.
  qint64 libero = 0;
  if (e_cartella(u) != Risposta::Si || !spazio_libero(u, libero)) {
    const QSignalBlocker b(drive_);
    drive_->setCurrentIndex(drive_->findText(unita_di(corrente_)));
    return;
  }
  corrente_ = QDir(u).absolutePath();
  riempi();
  Q_EMIT unita_cambiata(u);
}

void ElencoCartelle::riempi() {
  dir_->clear();
  auto* testa = new QListWidgetItem(QDir::toNativeSeparators(corrente_), dir_);
  QFont f = testa->font();
  f.setBold(true);
  testa->setFont(f);
  if (!QDir(corrente_).isRoot()) new QListWidgetItem(QString::fromLatin1(VOCE_SU), dir_);
  // A folder that cannot be listed is told, never shown as one with no
  // folders in it.
  QStringList nomi;
  if (!elenca_cartella(corrente_, nomi, {}, VociCartella::Cartelle)) {
    dir_->setCurrentRow(0);
    mostra_messaggio(testo_elenco_fallito(corrente_), 48, QString());
    return;
  }
  // The hidden folders stay out of the choice.
  nomi.erase(std::remove_if(nomi.begin(), nomi.end(), [](const QString& n) { return n.startsWith(QLatin1Char('.')); }),
             nomi.end());
  std::sort(nomi.begin(), nomi.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  for (const QString& n : nomi) new QListWidgetItem(n, dir_);
  dir_->setCurrentRow(0);
}

void ElencoCartelle::doppio_clic(QListWidgetItem* voce) {
  if (!voce || dir_->row(voce) == 0) return;
  // The path is built from the names; vai() checks the folder it names.
  const QString cartella = voce->text() == QLatin1String(VOCE_SU) ? QDir::cleanPath(corrente_ + QStringLiteral("/.."))
                                                                   : QDir(corrente_).filePath(voce->text());
  vai(cartella);
}

}  // namespace tarvo
