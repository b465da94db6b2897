/*
 * Loads, checks and stores the table of VAT codes, in which a slot's number determines its record
 * key. Reading goes through the shared record civa_lettura and writing through civa_scrittura, so
 * both are overwritten by these calls. The two text checks work on values passed in and touch no
 * archive. Storing tests the rates of the whole table first, then writes the slots in one
 * registration that counts only once committed.
 */
#include "vat/tabella_iva.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <algorithm>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "platform/recman/registrazione.h"

namespace tarvo::iva {

QString chiave_slot_iva(int slot) {
  return slot == 0 ? QStringLiteral("0") : QString::number(slot).rightJustified(2, QLatin1Char('0'));
}

TabellaIva leggi_tabella_iva(int16_t posizione, int16_t passo, bool* intera) {
  TabellaIva t;
  if (intera) *intera = true;
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
    const vmx::Status st = leggi(han_civa, 0, vmx::GET_UGUALE, chiave_slot_iva(i), civa_lettura);
    // A key that is not there is an unused slot, not a failure; any other bad status marks the
    // table as incomplete, but the loop still goes on to the remaining slots.
    if (intera && st != vmx::OK && st != vmx::NON_TROVATO && st != vmx::FINE) *intera = false;
    segnala_errore_archivio(OP_LETTURA, 9, static_cast<int16_t>(posizione + passo * i));
    if (!civa_lettura.codice.isEmpty()) t[i] = civa_lettura;
  }
  return t;
}

int codice_ripetuto(const std::array<QString, SLOT_CODICI_IVA>& codici, QString& messaggio) {
  for (int j = 0; j < SLOT_CODICI_IVA; ++j) {
    if (codici[j].isEmpty()) continue;
    const QString cercato = codici[j].toUpper();
    int volte = 0;
    for (const QString& c : codici)
      if (c.toUpper() == cercato) ++volte;
    // The count includes the row itself, so two or more means a repeat: "a1" and "A1" in two rows
    // count 2, and the earlier row is returned.
    if (volte > 1) {
      messaggio = QStringLiteral("Il codice ") + codici[j] + QStringLiteral(" è stato inserito ") +
                  numero_a_testo(volte) + QStringLiteral(" volte");
      return j;
    }
  }
  return -1;
}

QString avviso_codici_tagliati(const TabellaIva& tabella) {
  QStringList lunghi;
  // The codes of the table by their cut form, in slot order.
  QList<QPair<QString, QStringList>> gruppi;
  for (const RecCodiceIva& r : tabella) {
    if (r.codice.isEmpty()) continue;
    if (r.codice.size() > LUNGHEZZA_CODICE_IVA) lunghi << r.codice;
    const QString tagliato = r.codice.left(LUNGHEZZA_CODICE_IVA).toUpper();
    auto it = std::find_if(gruppi.begin(), gruppi.end(), [&](const auto& g) { return g.first == tagliato; });
    if (it == gruppi.end()) gruppi.append({tagliato, {r.codice}});
    else it->second << r.codice;
  }
  if (lunghi.isEmpty()) return {};
  QString avviso = QStringLiteral("I codici iva ") + lunghi.join(QStringLiteral(", ")) +
                   QStringLiteral(" sono più lunghi di %1 caratteri e sono mostrati tagliati.").arg(LUNGHEZZA_CODICE_IVA);
  QStringList collisioni;
  for (const auto& [tagliato, codici] : gruppi) {
    // Codes alike in a group count as a collision only if one of them was actually cut: "22A" and
    // "22B" both show as "22" and are reported, "A1" and "a1" are not.
    const bool taglio = std::any_of(codici.begin(), codici.end(),
                                    [](const QString& c) { return c.size() > LUNGHEZZA_CODICE_IVA; });
    if (codici.size() > 1 && taglio) collisioni << codici.join(QStringLiteral(" con "));
  }
  if (!collisioni.isEmpty())
    avviso += QStringLiteral(" Tagliati coincidono: ") + collisioni.join(QStringLiteral(", ")) +
              QStringLiteral(". Correggerli prima di registrare.");
  return avviso;
}

bool registra_tabella_iva(const TabellaIva& tabella) {
  constexpr int16_t POSIZIONE = 1611;
  // All rates are checked before the registration opens, so a bad one in the last slot leaves the
  // archive untouched.
  for (const RecCodiceIva& r : tabella)
    if (!importo_nei_limiti(r.aliquota, LIMITI_ALIQUOTA_IVA))
      return esito_archivio(vmx::IMPORTO_ERRATO, OP_REGISTRAZIONE, 9, POSIZIONE);
  vmx::Registrazione t{han_civa};
  if (!esito_archivio(t.stato(), OP_REGISTRAZIONE, 9, POSIZIONE)) return false;
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
    civa_scrittura = tabella[i];
    // The flag is stored as 100 or 0 and nothing between: a value of 50 becomes 0.
    civa_scrittura.indetraibile = tabella[i].indetraibile == 100 ? 100 : 0;
    if (!esito_archivio(scrivi(han_civa, chiave_slot_iva(i), civa_scrittura, vmx::PUT_SOSTITUISCI),
                        OP_REGISTRAZIONE, 9, POSIZIONE))
      return false;
  }
  return esito_archivio(t.commit(), OP_REGISTRAZIONE, 9, POSIZIONE);
}

}  // namespace tarvo::iva
