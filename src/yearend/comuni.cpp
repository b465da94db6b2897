#include "yearend/comuni.h"

#include "core/archivi/altro_anno.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"

namespace tarvo {

AnnoPrecedente anno_precedente_presente(int16_t posizione) {
  const QString anno = anno_precedente();
  ArchivioAltroAnno ct(QStringLiteral("ct"), anno);
  if (ct.aperto()) return AnnoPrecedente::Presente;
  // A year that is there and does not open is never taken for one that is
  // not: told with its file and reason, and the operation does nothing.
  if (ct.stato() != vmx::NOME_ERRATO && !archivio_altro_anno_assente(ct.stato())) {
    segnala_altro_anno_non_aperto(ct.stato(), nome_archivio_anno(QStringLiteral("ct"), anno), anno, 2, posizione,
                                  QStringLiteral("l'operazione non è stata effettuata."));
    return AnnoPrecedente::NonAperto;
  }
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Archivi anno precedente non presenti"), 48, QStringLiteral("Errore"));
  return AnnoPrecedente::Assente;
}

bool leggi_stato_esercizio(RecStatoEsercizio& stato, int16_t posizione) {
  return esito_archivio(leggi(han_ct, 0, vmx::GET_UGUALE, QStringLiteral("1"), stato), OP_LETTURA, 2, posizione);
}

void avvisa_operazione_gia_effettuata() {
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Operazione già effettuata"), 48, QStringLiteral("Errore"));
}

void avvisa_operazione_non_effettuata() {
  mostra_messaggio(QStringLiteral("Operazione non effettuata"), 48, QStringLiteral("Errore"));
}

}  // namespace tarvo
