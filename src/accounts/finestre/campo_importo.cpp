#include "accounts/finestre/campo_importo.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "core/base/numeri.h"
#include "shell/menu_popup.h"

namespace tarvo {

namespace {

// As the lists show amounts: the thousands point and two decimals.
QString testo_importo(double v) { return formatta(v, QStringLiteral("##,###,##0.00")); }

// What an amount is typed as: a sign, digits with thousands points, and a
// decimal comma with at most two decimals ("-1.740,5").
constexpr FormaNumero IMPORTO{.intere = 11, .decimali = 2, .segno = true, .migliaia = true};

}  // namespace

CampoImporto::CampoImporto(QWidget* parent) : CampoSelezionato(parent) {
  come_numero(IMPORTO);
  setAlignment(Qt::AlignRight);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this, [] { mostra_menu_campo(); });
}

double CampoImporto::valore() const { return valore_importo(text()); }

void CampoImporto::cifre_intere(int n) {
  FormaNumero f = IMPORTO;
  f.intere = n;
  come_numero(f);
}

void CampoImporto::imposta_valore(double v) { setText(testo_importo(v)); }

void CampoImporto::focusOutEvent(QFocusEvent* e) {
  CampoSelezionato::focusOutEvent(e);
  if (!text().trimmed().isEmpty()) imposta_valore(valore());
}

}  // namespace tarvo
