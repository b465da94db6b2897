#include "maintenance/dati_aziendali.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/aziende.h"
#include "core/record/ricerca.h"
#include "platform/recman/registrazione.h"

#include <optional>

namespace tarvo {
namespace {

// The code of the company whose name is `nome` in the name key (another
// record than dataz_lettura); empty when none. A read that fails is told and
// gives nullopt: a name that could not be looked up is never free.
std::optional<QString> azienda_con_nome(const QString& nome) {
  RecAzienda r;
  QString codice;
  const Ricerca letta = cerca(han_dataz, 1, nome, r, &codice);
  if (!letta.letta(OP_LETTURA, 3, 447)) return std::nullopt;
  return letta.trovato() ? codice : QString();
}

EsitoDatiAzienda nome_gia_registrato() {
  messaggi().beep();
  mostra_messaggio(QStringLiteral("Ragione sociale già registrata"), 48, QStringLiteral("Errore"));
  return EsitoDatiAzienda::NomeEsistente;
}

}  // namespace

DatiAzienda carica_dati_azienda(bool* letti) {
  // A failure is told there, and the buffer keeps what it held.
  const Ricerca letta = rileggi_azienda_in_uso(446);
  if (!letta.trovato() && !letta.fallita())
    (void)esito_archivio(vmx::NON_TROVATO, OP_LETTURA, 3, 446);  // told: the company is not there
  if (letti) *letti = letta.trovato();
  return {dataz_lettura.ragione_sociale, dataz_lettura.indirizzo, dataz_lettura.citta, dataz_lettura.partita_iva};
}

EsitoDatiAzienda salva_dati_azienda(const DatiAzienda& dati, const QString& nome_caricato) {
  if (dati.ragione_sociale.trimmed().isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La ragione sociale non è stata inserita"), 48, QStringLiteral("Errore"));
    return EsitoDatiAzienda::NomeMancante;
  }
  if (dati.ragione_sociale != nome_caricato) {
    const std::optional<QString> trovata = azienda_con_nome(dati.ragione_sociale);
    if (!trovata) return EsitoDatiAzienda::Fallito;
    if (!trovata->isEmpty() && *trovata != cod_azienda) return nome_gia_registrato();
    if (!trovata->isEmpty() &&
        mostra_messaggio(QStringLiteral("La ragione sociale differisce solo per maiuscole, minuscole o accenti. "
                                        "Confermare la variazione?"),
                         292, QStringLiteral("Attenzione")) != RISPOSTA_SI)
      return EsitoDatiAzienda::NonConfermato;
  }
  RecAzienda r;
  {
    vmx::Registrazione reg{han_dataz};
    if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, 3, 445)) return EsitoDatiAzienda::Fallito;
    // Another station may have given the name to its company meanwhile.
    const std::optional<QString> trovata = azienda_con_nome(dati.ragione_sociale);
    if (!trovata) return EsitoDatiAzienda::Fallito;
    if (!trovata->isEmpty() && *trovata != cod_azienda) return nome_gia_registrato();
    if (!esito_archivio(leggi(han_dataz, 0, vmx::GET_UGUALE, cod_azienda, r), OP_LETTURA, 3, 446))
      return EsitoDatiAzienda::Fallito;
    RecAzienda nuovo = r;
    nuovo.ragione_sociale = dati.ragione_sociale;
    nuovo.indirizzo = dati.indirizzo;
    nuovo.citta = dati.citta;
    nuovo.partita_iva = dati.partita_iva;
    if (!esito_archivio(riscrivi(han_dataz, r, nuovo), OP_REGISTRAZIONE, 3, 445) ||
        !esito_archivio(reg.commit(), OP_REGISTRAZIONE, 3, 445))
      return EsitoDatiAzienda::Fallito;
    r = nuovo;
  }
  dataz_lettura = r;
  return EsitoDatiAzienda::Salvati;
}

}  // namespace tarvo
