// Small services that windows of other subsystems call: the support and
// suggestion mails of the about window and the document-image prompt after a
// registration.
#pragma once

#include <QString>

namespace tarvo {

// The "mailto:" links of the two mails, with their subjects.
QString indirizzo_mail_assistenza();
QString indirizzo_mail_suggerimento();

// Open a pre-addressed mail in the desktop's mail program; any failure (no
// mail program, no handler for "mailto:") is ignored.
void invia_mail_assistenza();
void invia_mail_suggerimento();

// Decides from RecParametri.immagine_documenti and tipo_doc_immagine (1
// purchase, 2 sale) whether the image of the document just registered is to
// be stored, asking "Registrare l'immagine del documento?" when the parameter
// says so; any answer but yes is a no. Sets mostra_immagine (0 or 1). No image
// is acquired or stored: the image window is not part of this program.
void chiedi_immagine_documento();

}  // namespace tarvo
