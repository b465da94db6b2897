/*
 * Builds the labelled header fields of an entry window and turns their text into values. cifre()
 * and totale() pick the widget and its limits, then hand it to campo(), which names it, hooks its
 * events and lays it out. On leaving a date, a refusal sends the focus back to the field; at
 * confirmation, the readers clear their output first and pass a refusal through the Esito.
 */
#include "invoices/finestre/testata_registrazione.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <cmath>

#include "accounts/finestre/campo_importo.h"
#include "core/base/date.h"
#include "core/base/interazione.h"
#include "duedates/finestre/campi.h"
#include "invoices/controlli_fattura.h"
#include "shell/fuoco.h"

namespace tarvo {
namespace {

const QColor GRIGIO_TOTALE(224, 224, 224);

}  // namespace

QLineEdit* TestataRegistrazione::campo(const char* nome, int lunghezza, int riga, int colonna,
                                       const QString& etichetta, QLineEdit* w) const {
  if (!w) w = new QLineEdit(finestra_);
  w->setObjectName(QString::fromLatin1(nome));
  w->setMaxLength(lunghezza);
  w->setFont(QFont(QStringLiteral("Courier New")));
  w->installEventFilter(finestra_);
  auto* l = new QLabel(etichetta, finestra_);
  l->setBuddy(w);
  // Each pair takes two grid columns: pair 1 puts its label in column 2 and its field in column 3.
  griglia_->addWidget(l, riga, colonna * 2);
  griglia_->addWidget(w, riga, colonna * 2 + 1);
  return w;
}

QLineEdit* TestataRegistrazione::cifre(const char* nome, int lunghezza, int riga, int colonna,
                                       const QString& etichetta, int minimo) const {
  FormaNumero forma{.intere = lunghezza};
  if (minimo > 0) {
    forma.minimo = minimo;
    // The largest number of that many digits: a length of 2 gives 10^2 - 1 = 99.
    forma.massimo = std::pow(10.0, lunghezza) - 1;
  }
  return campo(nome, lunghezza, riga, colonna, etichetta, campo_numerico(finestra_, forma));
}

QLineEdit* TestataRegistrazione::totale(int riga, int colonna, const QString& etichetta, bool digitabile) const {
  QLineEdit* w = campo("text6", 20, riga, colonna, etichetta, digitabile ? new CampoImporto(finestra_) : nullptr);
  w->setFocusPolicy(Qt::ClickFocus);
  w->setAlignment(Qt::AlignRight);
  // Wide enough for the whole total, "99.999.999.999,00" and more.
  w->setMinimumWidth(QFontMetrics(w->font()).horizontalAdvance(QString(w->maxLength(), QLatin1Char('0'))) +
                     2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 6);
  if (!digitabile) {
    w->setReadOnly(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, GRIGIO_TOTALE);
    w->setPalette(p);
  }
  return w;
}

void dopo_conferma(QWidget* finestra, fatture::Modo modo, bool registrata, QWidget* campo,
                   const std::function<void()>& svuota) {
  if (!registrata) {
    if (campo) rimetti_focus(campo);
  } else if (modo == fatture::Modo::Revisione) {
    finestra->close();
  } else {
    svuota();
  }
}

bool data_lasciata(CampoData* campo, const QString& predefinita, int16_t (*controllo)(QString&)) {
  // The default is set before the text is read, so it goes through the same check as a typed date.
  if (campo->non_digitata()) campo->imposta(predefinita);
  QString t = campo->testo();
  if (controllo(t) == DATA_VALIDA) return true;
  rimetti_focus(campo);
  return false;
}

bool leggi_numero_campo(const QString& testo, int32_t& numero) {
  const QString t = testo.trimmed();
  numero = 0;
  // Nine digits reach at most 999999999, which fits an int32_t, so the multiplication below cannot
  // overflow.
  if (t.size() > 9) return false;
  for (const QChar c : t) {
    // A sign or a separator fails here too. On failure numero may keep the digits already read
    // ("12a" leaves 12), so callers must look at the result first.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    numero = numero * 10 + (c.unicode() - '0');
  }
  return true;
}

int32_t numero_campo(const QLineEdit* w) {
  int32_t n = 0;
  return leggi_numero_campo(w->text(), n) ? n : 0;
}

QString testo_numero_campo(int32_t n) { return n == 0 ? QString() : QString::number(n); }

bool data_letta(const CampoData* campo, fatture::Campo nome, QDate& data, fatture::Esito& esito) {
  data = QDate();
  // The chain stops at the first true: a missing field succeeds with a null date, and the refusal
  // is recorded only when a field is there and its text does not read.
  return !campo || leggi_data(campo->testo(), data) || fatture::rifiuta_testo(nome, esito);
}

bool numero_letto(const QLineEdit* campo, fatture::Campo nome, int cifre, int32_t& numero, fatture::Esito& esito) {
  numero = 0;
  return !campo || leggi_numero_campo(campo->text(), numero) || fatture::rifiuta_testo(nome, esito, cifre);
}

}  // namespace tarvo
