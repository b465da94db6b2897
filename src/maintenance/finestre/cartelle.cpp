#include "maintenance/finestre/cartelle.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

#include "core/base/interazione.h"
#include "platform/base/file_intero.h"
#include "platform/base/file_sistema.h"

namespace tarvo {

namespace {
constexpr char VOCE_SU[] = "..";
}

ElencoCartelle::ElencoCartelle(QComboBox* drive, QListWidget* dir) : QObject(dir), drive_(drive), dir_(dir) {
  QStringList unita;
  for (const QFileInfo& d : QDir::drives()) unita << QDir::toNativeSeparators(d.absoluteFilePath());  // ammesso: names for display
#ifndef Q_OS_WIN
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    const QString r = v.rootPath();
    if (v.isValid() && v.isReady() &&
        (r.startsWith(QLatin1String("/media/")) || r.startsWith(QLatin1String("/mnt/")) ||
         r.startsWith(QLatin1String("/run/media/"))) &&
        !unita.contains(r))
      unita << r;
  }
#endif
  drive_->addItems(unita);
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
  const QStorageInfo info(u);
  if (e_cartella(u) != Risposta::Si || !info.isReady()) {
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
  QDir d(corrente_);
  if (!d.isRoot()) new QListWidgetItem(QString::fromLatin1(VOCE_SU), dir_);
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
  QDir d(corrente_);
  if (voce->text() == QLatin1String(VOCE_SU)) d.cdUp();
  else if (!d.cd(voce->text())) return;
  vai(d.absolutePath());
}

}  // namespace tarvo
