#include "collections/acconto_fattura.h"

#include <QRegularExpression>

#include "collections/fatture_differite.h"
#include "collections/scrittura_incasso.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "duedates/rate_riportate.h"

namespace tarvo {
namespace {

// The invoice the chosen list line stands for, as one row of a collection:
// number from columns 1-6, invoice date from columns 9-18 (none when the
// instalment has no invoice date and the line shows "//").
RigaIncasso riga_da_lista(const QString& riga) {
  static const QRegularExpression data(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"));
  RigaIncasso r;
  r.numero = riga.left(6).trimmed();
  r.data_fattura = riga.mid(8, 10);
  if (!data.match(r.data_fattura).hasMatch()) r.data_fattura.clear();
  return r;
}

}  // namespace

bool proponi_residuo(TipoIncasso t, const QString& riga, double importo, double& residuo, QString& scadenza) {
  VoceScadenza v;
  if (riga.isEmpty() || !leggi_partita(t, chiave_partita_da_riga(riga), v)) return false;
  residuo = arrotonda_cent(v.importo - importo);
  scadenza = ggmmaaaa_a_data(chiave_a_ggmmaaaa(v.data_scadenza));
  return true;
}

EsitoIncasso registra_acconto(TipoIncasso t, Acconto& acconto) {
  const DescrittoreIncasso& d = descrittore_incasso(t);
  Incasso& a = acconto.testata;
  EsitoIncasso esito;
  const QString errore = QStringLiteral("Errore");
  auto rifiuta = [&](const QString& testo, const QString& titolo, CampoIncasso campo) {
    messaggi().beep();
    mostra_messaggio(testo, 48, titolo);
    esito.campo = campo;
    return false;
  };
  if (data_vuota(a.data_documento)) a.data_documento = a.data_registrazione;
  if (!controlla_ingresso_incasso(a, esito)) return esito;
  if (!importo_nei_limiti(acconto.residuo, LIMITI_RIGA_GIORNALE)) {
    rifiuta(QStringLiteral("IMPORTO NON VALIDO: gli importi vanno da -99.999.999.999,00 a 99.999.999.999,00"), errore,
            CampoIncasso::Nessuno);
    return esito;
  }
  acconto.residuo = arrotonda_cent(acconto.residuo);
  // The checks in the kind's order; the first that fails ends them.
  auto date = [&] {
    return data_a_chiave(a.data_registrazione) >= data_a_chiave(a.data_documento) ||
           rifiuta(QStringLiteral("La data di registrazione è precedente alla data del documento"), QString(),
                   CampoIncasso::Nessuno);
  };
  auto parte = [&] { return !a.intestatario.isEmpty() || rifiuta(d.messaggio_parte, errore, CampoIncasso::Intestatario); };
  auto riga = [&] {
    return !acconto.riga_scelta.isEmpty() ||
           rifiuta(QStringLiteral("NON E' STATA SELEZIONATA LA FATTURA"), errore, CampoIncasso::Nessuno);
  };
  // A negative amount would leave a residue above the instalment and post
  // the collection on the wrong sides.
  auto importo = [&] {
    if (a.importo == 0 || a.importo_testo.isEmpty()) return rifiuta(d.messaggio_importo, errore, CampoIncasso::Importo);
    return a.importo > 0 ||
           rifiuta(QStringLiteral("L'IMPORTO NON PUO' ESSERE NEGATIVO"), errore, CampoIncasso::Importo);
  };
  auto residuo = [&] {
    return acconto.residuo > 0 ||
           rifiuta(QStringLiteral("NON ESISTE IMPORTO RESIDUO DA INCASSARE"), errore, CampoIncasso::Nessuno);
  };
  auto contropartita = [&] {
    return !a.contropartita.isEmpty() ||
           rifiuta(QStringLiteral("NON E' STATA INSERITA LA CONTROPARTITA"), errore, CampoIncasso::Contropartita);
  };
  const bool passati = t == TipoIncasso::Incasso
                           ? date() && parte() && riga() && importo() && residuo() && contropartita()
                           : date() && parte() && importo() && contropartita() && riga() && residuo();
  if (!passati) return esito;
  // Against the instalment as it is stored now: never more than it, and what
  // stays open is what is left of it unless the user typed another residue.
  // An instalment that cannot be read is told and registers nothing: the
  // checks against it would be passed over.
  VoceScadenza rata;
  const Ricerca letta = cerca_partita(t, chiave_partita_da_riga(acconto.riga_scelta), rata);
  if (letta.fallita()) return esito;
  if (letta.trovato() && !controlla_acconto_differita(t, rata, esito)) return esito;
  if (letta.trovato()) {
    const Valuta importo_rata = Valuta::da_double(rata.importo).al_centesimo();
    const Valuta pagato = Valuta::da_double(a.importo);
    if (pagato > importo_rata) {
      rifiuta(QStringLiteral("L'IMPORTO SUPERA L'IMPORTO DELLA RATA"), errore, CampoIncasso::Importo);
      return esito;
    }
    if (!acconto.residuo_digitato && Valuta::da_double(acconto.residuo) != importo_rata - pagato) {
      rifiuta(QStringLiteral("IL RESIDUO NON CORRISPONDE ALLA RATA MENO L'IMPORTO"), errore, CampoIncasso::Nessuno);
      return esito;
    }
  }
  // The residue's due date becomes the instalment's key: a date the field
  // never checked (left as typed) must not reach it.
  QString scadenza = acconto.scadenza;
  if (controlla_data(scadenza) != DATA_VALIDA) {
    esito.campo = CampoIncasso::Scadenza;
    return esito;
  }

  Incasso m = a;
  m.righe[0] = riga_da_lista(acconto.riga_scelta);
  m.righe[0].importo_testo = a.importo_testo;
  m.righe[0].importo = a.importo;

  const PosizioniIncasso pos = posizioni_incasso(t);
  QString codice_parte, codice_contro;
  if (!conti_incasso(t, m, pos, codice_parte, codice_contro, esito)) return esito;
  esito.codice_intestatario = codice_parte;

  const QString chiave = chiave_partita_da_riga(acconto.riga_scelta);
  RateRegistrazione rate;
  rate.righe.push_back({data_a_chiave(acconto.scadenza), {chiave}});
  esito.numero = registra_con_scadenze(t, m, codice_parte, codice_contro, pos, rate,
                                       [&](const QString& numero, QString& rifiuto) -> vmx::Status {
    VoceScadenza v;
    const vmx::Status letta = leggi_scadenza(d.scadenzario, chiave, v);
    // Removed or settled meanwhile on another station: a part payment that
    // took nothing off an instalment could give nothing back.
    if (letta == vmx::NON_TROVATO || (letta == vmx::OK && !v.aperta())) {
      rifiuto = QStringLiteral("La rata scelta è stata saldata o eliminata da un'altra postazione: l'acconto non "
                               "è stato registrato.");
      return vmx::OK;
    }
    if (letta != vmx::OK) return letta;
    return riduci_rata(t, chiave, Valuta::da_double(acconto.residuo), data_a_chiave(acconto.scadenza), numero);
  });
  esito.registrato = !esito.numero.isEmpty();
  if (esito.registrato && letta.trovato()) avvisa_rate_riportate(d.scadenzario, {rata});
  return esito;
}

}  // namespace tarvo
