/*
 * Prints text reports line by line on a surface, breaking pages by a running count. A caller runs
 * avvia, then riga and controlla_pagina for the body, and fine last; no break happens unless the
 * caller asks.
 */
#include "platform/print/report.h"

#include <algorithm>

#include "platform/print/impostazioni_report.h"
#include "platform/print/destinazioni.h"
#include "platform/print/superficie.h"

namespace tarvo::stampa {

QString regola(int lunghezza) { return QString(std::max(0, lunghezza), QChar(CARATTERE_RIGA)); }

QString a_destra(const QString& testo, int larghezza) {
  return testo.size() >= larghezza ? testo : QString(larghezza - testo.size(), QLatin1Char(' ')) + testo;
}

std::vector<QStringList> righe_documento(const Documento& d) {
  std::vector<QStringList> out;
  out.reserve(d.pagine.size());
  for (const Pagina& p : d.pagine) out.push_back(righe_pagina(p));
  return out;
}

Report::Report(Superficie& s) : s_(s), chiusura_(regola()) {}
Report::Report() : Report(superficie_stampa()) {}

void Report::avvia(bool anteprima, int orientamento) {
  avvia_report(s_, anteprima, orientamento);
  pagina_ = 1;
  stampa_intestazione();
}

void Report::stampa_intestazione() {
  const QStringList righe = intestazione_ ? intestazione_(pagina_) : QStringList{};
  for (const QString& r : righe) s_.stampa_riga(r);
  // Assigned, not added, so each heading restarts the count; with no builder it restarts at 0.
  righe_ = static_cast<int>(righe.size());
}

void Report::riga(const QString& testo) {
  s_.stampa_riga(testo);
  ++righe_;
}

void Report::riga_non_contata(const QString& testo) { s_.stampa_riga(testo); }

bool Report::controlla_pagina() {
  const int limite = limite_ >= 0 ? limite_ : impostazioni_report.righe_pagina;
  // With limit 60 and 5 heading lines, the 55th body line still fits and the 56th, already
  // printed, triggers the break.
  if (righe_ <= limite) return false;
  salto_pagina();
  return true;
}

void Report::salto_pagina(bool numera) {
  // Printed before nuova_pagina to land on the old page, and never counted.
  if (!chiusura_.isEmpty()) s_.stampa_riga(chiusura_);
  s_.nuova_pagina();
  // Raised first because the heading builder receives pagina_.
  if (numera) ++pagina_;
  stampa_intestazione();
}

void Report::fine(const QString& ultima_riga) {
  if (!ultima_riga.isEmpty()) s_.stampa_riga(ultima_riga);
  chiudi_report(s_);
}

}  // namespace tarvo::stampa
