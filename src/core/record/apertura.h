// The archives that are created when missing ("dx", "nx", "is", "ba", "fx"):
// their open-or-create procedures, the set-up after the deferred-VAT archive
// is created, the remembered descriptions and the promotion record.
#pragma once

#include <QString>

#include "core/archivi/procedure.h"  // their close procedures

namespace tarvo {

// Open-or-create: open the archive into its handle global; when its files
// are missing (status 13) create it (reported as operation 1 at the
// creation position), then open it again (that status is not reported).
// Any other open status is reported as operation 2 at the open position.
// apri_beni_amm also adds the counter "ba" = 0 to archive 4 when it creates
// the archive. apri_iva_sospesa runs prepara_iva_sospesa after creating
// "is", and also after opening an existing "is" whose counter "is" is
// not found in archive 4. A creation that failed is reported and prepares
// nothing: stato_archivio keeps its status and the archive is not open.
// Result: the handle global and stato_archivio.
void apri_dx();
void apri_nx();
void apri_iva_sospesa();
void apri_beni_amm();

// Adds the counter "is" (0, mode 1) when archive 4 lacks it and the account
// "00025" "Iva ad esigibilità differita" under 00002/00008 when the chart
// lacks it (built in pc_scrittura, added with mode 1 so that an account that
// exists but could not be read is never replaced; reported as operation 4,
// archive 1, position 22694). The two writes are one transaction: when the
// account cannot be written the counter is not kept either, so the next
// apri_iva_sospesa sets the archive up again. A registration that does not
// begin is reported (operation 4, archive 4, position 22693) and writes
// nothing. Needs han_pr and han_pc open; stato_archivio holds the status of
// the last call.
void prepara_iva_sospesa();

// Remembers a description typed in a registration: when the text, trimmed,
// is not empty, stores it untrimmed (as field and primary key) in "dx" with
// mode 0. Nothing is reported; the store's outcome is left in
// stato_archivio until the close overwrites it. A text longer than the
// key's 50 characters is refused by the record manager and not remembered.
void memorizza_descrizione(QString& testo);

// Makes sure D & C & "fx" exists and holds record "1": creates the archive
// with an empty record when missing (creation failures reported as
// operation 1, archive 37, position 678), and adds the empty record to an
// existing archive that lacks it. Statuses go into stato_archivio.
void crea_offerta_vendita();

// crea_offerta_vendita, then a plain open of "fx" (operation 2, archive 37,
// position 1318).
void apri_offerta_vendita();

// Opens "fx", reads record "1" into fx_lettura (a failure is reported as
// operation 5, archive 37, position 1398 and leaves fx_lettura empty, so no
// promotion applies) and closes it.
void leggi_offerta_vendita();

}  // namespace tarvo
