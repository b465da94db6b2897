/*
 * The constructor tries the open once and keeps its outcome without raising anything, so the
 * caller has to ask. assente() is false after a good open too, so it tells a missing year from a
 * failed open only when read together with aperto().
 */
#include "core/archivi/altro_anno.h"

#include <QDir>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"

namespace tarvo {

ArchivioAltroAnno::ArchivioAltroAnno(const QString& suffisso, const QString& anno)
    : base_(nome_archivio_anno(suffisso, anno)) {
  vmx::Handle h = 0;
  // An empty base name never reaches VmxOpen; it takes NOME_ERRATO, which assente() counts as not
  // there.
  stato_ = base_.isEmpty() ? vmx::NOME_ERRATO : vmx::VmxOpen(base_, 0, 3, h, chiave_archivi());
  // After a failed open handle_ stays 0, which aperto() and the destructor rely on.
  if (stato_ == vmx::OK) handle_ = h;
}

ArchivioAltroAnno::~ArchivioAltroAnno() {
  if (handle_ != 0) (void)vmx::VmxClose(handle_);  // only read here: nothing of it to lose
}

bool ArchivioAltroAnno::assente() const {
  return stato_ == vmx::NOME_ERRATO || archivio_altro_anno_assente(stato_);
}

void segnala_altro_anno_non_aperto(vmx::Status st, const QString& base, const QString& anno, int16_t archivio,
                                   int16_t posizione, const QString& conseguenza) {
  (void)esito_archivio(st, OP_APERTURA, archivio, posizione);  // the reason; the box below says what follows
  // If the base name cannot be mapped to a file, the box shows the base name itself.
  vmx::NomeArchivio n;
  const QString file = vmx::mappa_nome(base, n) ? QDir::toNativeSeparators(n.cartella + n.database) : base;
  mostra_messaggio(QStringLiteral("Il file %1, che contiene gli archivi dell'anno %2, è presente ma non si può "
                                  "aprire: %3")
                       .arg(file, anno, conseguenza),
                   48, QStringLiteral("Errore"));
  // Set last, so the caller finds the open's status whatever the report and the box left there.
  stato_archivio = st;
}

}  // namespace tarvo
