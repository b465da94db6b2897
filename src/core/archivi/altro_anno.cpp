#include "core/archivi/altro_anno.h"

#include <QDir>

#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"

namespace tarvo {

void segnala_altro_anno_non_aperto(vmx::Status st, const QString& base, const QString& anno, int16_t archivio,
                                   int16_t posizione, const QString& conseguenza) {
  (void)esito_archivio(st, OP_APERTURA, archivio, posizione);  // the reason; the box below says what follows
  vmx::NomeArchivio n;
  const QString file = vmx::mappa_nome(base, n) ? QDir::toNativeSeparators(n.cartella + n.database) : base;
  mostra_messaggio(QStringLiteral("Il file %1, che contiene gli archivi dell'anno %2, è presente ma non si può "
                                  "aprire: %3")
                       .arg(file, anno, conseguenza),
                   48, QStringLiteral("Errore"));
  stato_archivio = st;
}

}  // namespace tarvo
