// The drive list `Drive1` and the folder list `Dir1` that the backup window
// and the folder choice share: the drives (on Linux the root and the mounted
// volumes), and the folders of the current one, entered by a double click.
#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace tarvo {

class ElencoCartelle : public QObject {
  Q_OBJECT
 public:
  ElencoCartelle(QComboBox* drive, QListWidget* dir);
  // The folder shown, as the list gives it (a separator at its end only for
  // the root of a drive).
  QString percorso() const;
  // Goes to `cartella` and its drive; false (nothing changed) when it is
  // not an existing folder or cannot be checked. A folder whose listing
  // fails is told (testo_elenco_fallito), its list left with no folders.
  bool vai(const QString& cartella);
  // The change of Drive1: the folder list moves to the drive; a drive that
  // cannot be read puts the drive list back on the folder list's drive.
  void cambia_unita();
  QString unita() const;  // the drive of the drive list

 Q_SIGNALS:
  void unita_cambiata(const QString& unita);

 private:
  void riempi();
  void doppio_clic(QListWidgetItem* voce);
  QString unita_di(const QString& cartella) const;
  QComboBox* drive_;
  QListWidget* dir_;
  QString corrente_;
};

}  // namespace tarvo
