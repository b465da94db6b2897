#include "warehouse/movimenti.h"

#include "warehouse/accesso.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/base/valuta.h"
#include "core/record/magazzino.h"
#include "core/servizi/contatori.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

constexpr int16_t ARCHIVIO_MAGAZZINO_MOV = 14;
constexpr int16_t ARCHIVIO_MOVIMENTI_MOV = 15;
constexpr int16_t POS_LETTURA_ARTICOLO = 1170;
constexpr int16_t POS_RISCRITTURA_ARTICOLO = 1171;
constexpr int16_t POS_LETTURA_ANNULLATO = 1172;
constexpr int16_t POS_CANCELLAZIONE_MOVIMENTO = 61;

// Archives 14 and 15 open for one posting.
struct ArchiviMovimento {
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  ArchivioAperto mm{han_mm, apri_movim_magazzino, chiudi_movim_magazzino};
  bool aperti() const { return ma.aperto() && mm.aperto(); }
};

void avvisa_movimento(const QString& testo) {
  messaggi().beep();
  mostra_messaggio(testo, 48, QStringLiteral("Errore"));
}

void avvisa_fuori_limite(const QString& codice) {
  avvisa_movimento(QStringLiteral("I progressivi dell'articolo %1 supererebbero il limite degli importi: "
                        "il movimento non è stato registrato")
             .arg(codice));
}

// Reports the status `st` (and leaves it in stato_archivio).
EsitoMovimento fallito_movimento(vmx::Status st, int16_t operazione, int16_t archivio, int16_t posizione) {
  esito_archivio(st, operazione, archivio, posizione);
  return EsitoMovimento::Fallito;
}

}  // namespace

bool causale_valida(const QString& causale) { return !tipo_conto_causale(causale).isEmpty(); }

QString tipo_conto_causale(const QString& causale) {
  if (causale == CAUSALE_CARICO || causale == CAUSALE_RESO_FORNITORE) return QStringLiteral("f");
  if (causale == CAUSALE_SCARICO || causale == CAUSALE_RESO_CLIENTE || causale == CAUSALE_SCARICO_GENERICO)
    return QStringLiteral("c");
  return {};
}

double valore_riga(double prezzo, double quantita, double s1, double s2, double s3) {
  double valore = prezzo * quantita;
  for (double s : {s1, s2, s3}) valore = valore + valore * s / 100;
  return valore;
}

EsitoMovimento posta_movimento(const Movimento& m) {
  const QString codice = m.codice_articolo.trimmed();
  if (!causale_valida(m.causale)) {
    avvisa_movimento(QStringLiteral("Tipo di movimento non valido: il movimento non è stato registrato"));
    return EsitoMovimento::Rifiutato;
  }
  ArchiviMovimento archivi;
  if (!archivi.aperti()) return EsitoMovimento::Fallito;  // the open was reported
  vmx::Registrazione reg{han_pr, han_ma, han_mm};
  if (reg.stato() != vmx::OK)
    return fallito_movimento(reg.stato(), OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_ARTICOLO);
  BloccoArticolo blocco(codice);
  if (!blocco.preso()) return EsitoMovimento::Fallito;  // blocca_record told the user

  leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
  const vmx::Status letto = stato_archivio;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_MAGAZZINO_MOV, POS_LETTURA_ARTICOLO);
  stato_archivio = letto;
  if (letto == vmx::NON_TROVATO) {
    avvisa_movimento(QStringLiteral("L'articolo %1 non è registrato: il movimento non è stato registrato").arg(codice));
    return EsitoMovimento::ArticoloMancante;
  }
  if (letto != vmx::OK) return EsitoMovimento::Fallito;  // reported above

  RecArticolo aggiornato = ma_lettura;
  if (!applica_movimento(aggiornato, m.causale, m.data, m.quantita, m.valore)) {
    avvisa_fuori_limite(codice);
    return EsitoMovimento::Rifiutato;
  }

  azzera(mm_scrittura);
  mm_scrittura.causale = m.causale;
  mm_scrittura.data = m.data;
  mm_scrittura.numero_documento = m.numero_documento;
  mm_scrittura.codice_articolo = codice;
  mm_scrittura.quantita = m.quantita;
  mm_scrittura.valore = m.valore;
  mm_scrittura.conto = m.conto;
  mm_scrittura.provincia = m.provincia;
  mm_scrittura.categoria = m.categoria;
  inserisci_movim_magazzino();  // reports its own failures
  if (stato_archivio != vmx::OK) return EsitoMovimento::Fallito;
  const QString chiave = chiave_appoggio;

  ma_lettura = aggiornato;  // keeps the key it was read under
  copia_ma_lettura_scrittura();
  if (riscrivi(han_ma, ma_lettura, ma_scrittura) != vmx::OK)
    return fallito_movimento(stato_archivio, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_ARTICOLO);
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallito_movimento(st, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_ARTICOLO);
  chiave_appoggio = chiave;
  stato_archivio = vmx::OK;
  return EsitoMovimento::Registrato;
}

EsitoMovimento aggiorna_impegni(const QString& codice_articolo, Impegno impegno, double quantita) {
  constexpr int16_t POS_LETTURA_IMPEGNO = 1216;
  constexpr int16_t POS_RISCRITTURA_IMPEGNO = 1217;
  const QString codice = codice_articolo.trimmed();
  ArchivioAperto ma{han_ma, apri_magazzino, chiudi_magazzino};
  if (!ma.aperto()) return EsitoMovimento::Fallito;  // the open was reported
  vmx::Registrazione reg{han_ma};
  if (reg.stato() != vmx::OK)
    return fallito_movimento(reg.stato(), OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_IMPEGNO);
  BloccoArticolo blocco(codice);
  if (!blocco.preso()) return EsitoMovimento::Fallito;
  leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
  const vmx::Status letto = stato_archivio;
  segnala_errore_archivio(OP_LETTURA, ARCHIVIO_MAGAZZINO_MOV, POS_LETTURA_IMPEGNO);
  stato_archivio = letto;
  if (letto == vmx::NON_TROVATO) {
    avvisa_movimento(QStringLiteral("L'articolo %1 non è registrato: il movimento non è stato registrato").arg(codice));
    return EsitoMovimento::ArticoloMancante;
  }
  if (letto != vmx::OK) return EsitoMovimento::Fallito;
  RecArticolo aggiornato = ma_lettura;
  double& campo = impegno == Impegno::Impegnato ? aggiornato.impegnato : aggiornato.ordinato;
  const Valuta somma = Valuta::da_double(campo) + Valuta::da_double(quantita);
  if (!somma.valida() || (campo = somma.a_double(), !ricalcola_esistenza(aggiornato))) {
    avvisa_fuori_limite(codice);
    return EsitoMovimento::Rifiutato;
  }
  ma_lettura = aggiornato;
  copia_ma_lettura_scrittura();
  if (riscrivi(han_ma, ma_lettura, ma_scrittura) != vmx::OK)
    return fallito_movimento(stato_archivio, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_IMPEGNO);
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallito_movimento(st, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_IMPEGNO);
  stato_archivio = vmx::OK;
  return EsitoMovimento::Registrato;
}

EsitoMovimento annulla_movimento(const QString& chiave) {
  ArchiviMovimento archivi;
  if (!archivi.aperti()) return EsitoMovimento::Fallito;
  vmx::Registrazione reg{han_ma, han_mm};
  if (reg.stato() != vmx::OK)
    return fallito_movimento(reg.stato(), OP_CANCELLAZIONE, ARCHIVIO_MOVIMENTI_MOV, POS_CANCELLAZIONE_MOVIMENTO);
  leggi(han_mm, 0, vmx::GET_UGUALE, chiave, mm_lettura);
  if (stato_archivio == vmx::NON_TROVATO) return EsitoMovimento::NonTrovato;
  if (stato_archivio != vmx::OK) return fallito_movimento(stato_archivio, OP_LETTURA, ARCHIVIO_MOVIMENTI_MOV, POS_LETTURA_ANNULLATO);

  const QString codice = mm_lettura.codice_articolo.trimmed();
  BloccoArticolo blocco(codice);
  if (!blocco.preso()) return EsitoMovimento::Fallito;
  leggi(han_ma, 0, vmx::GET_UGUALE, codice, ma_lettura);
  if (stato_archivio == vmx::OK) {
    RecArticolo aggiornato = ma_lettura;
    if (!applica_movimento(aggiornato, mm_lettura.causale, mm_lettura.data, mm_lettura.quantita,
                           mm_lettura.valore, -1) &&
        causale_valida(mm_lettura.causale)) {
      avvisa_fuori_limite(codice);
      return EsitoMovimento::Rifiutato;
    }
    ma_lettura = aggiornato;
    copia_ma_lettura_scrittura();
    if (riscrivi(han_ma, ma_lettura, ma_scrittura) != vmx::OK)
      return fallito_movimento(stato_archivio, OP_REGISTRAZIONE, ARCHIVIO_MAGAZZINO_MOV, POS_RISCRITTURA_ARTICOLO);
  } else if (stato_archivio != vmx::NON_TROVATO) {
    return fallito_movimento(stato_archivio, OP_LETTURA, ARCHIVIO_MAGAZZINO_MOV, POS_LETTURA_ARTICOLO);
  }
  const vmx::Status cancellato = vmx::VmxDelete(han_mm, chiave);
  if (cancellato != vmx::OK)
    return fallito_movimento(cancellato, OP_CANCELLAZIONE, ARCHIVIO_MOVIMENTI_MOV, POS_CANCELLAZIONE_MOVIMENTO);
  const vmx::Status st = reg.commit();
  if (st != vmx::OK) return fallito_movimento(st, OP_CANCELLAZIONE, ARCHIVIO_MOVIMENTI_MOV, POS_CANCELLAZIONE_MOVIMENTO);
  stato_archivio = vmx::OK;
  return EsitoMovimento::Registrato;
}

}  // namespace tarvo
