#include "journal/causali.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "core/archivi/esito_archivio.h"
#include "journal/movimento_generico.h"

namespace tarvo {
namespace {

constexpr int16_t ARCHIVIO_CAUSALI = 10;

// Archive 10 open for one operation, closed again when it ends.
struct CausaliAperte {
  CausaliAperte() { apri_auto_prima_nota(); }
  ~CausaliAperte() { chiudi_auto_prima_nota(); }
  CausaliAperte(const CausaliAperte&) = delete;
  CausaliAperte& operator=(const CausaliAperte&) = delete;
};

const char* testo_rifiuto(RifiutoCausale r) {
  switch (r) {
    case RifiutoCausale::senza_causale: return "NON E' STATA INSERITA LA CAUSALE";
    case RifiutoCausale::conto_non_valido: return "";  // names the account: see registra_causale
    case RifiutoCausale::senza_segno: return "NON E' STATA INSERITA LA SCELTA DARE/AVERE";
    case RifiutoCausale::nessuna_dare: return "NON E' STATA INSERITA NESSUNA VOCE IN DARE";
    case RifiutoCausale::nessuna_avere: return "NON E' STATA INSERITA NESSUNA VOCE IN AVERE";
    case RifiutoCausale::nessuno: break;
  }
  return "";
}

EsitoCausale controlla_causale(const QString& causale, const Causale& c) {
  EsitoCausale e;
  if (causale.isEmpty()) {
    e.rifiuto = RifiutoCausale::senza_causale;
    return e;
  }
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    if (!c.righe[i].conto.isEmpty() && c.righe[i].segno.isEmpty()) {
      e.rifiuto = RifiutoCausale::senza_segno;
      e.riga = i;
      return e;
    }
  }
  int dare = 0, avere = 0;
  for (const RigaCausale& r : c.righe) {
    if (r.segno == QStringLiteral("d")) ++dare;
    if (r.segno == QStringLiteral("a")) ++avere;
  }
  if (dare == 0) {
    e.rifiuto = RifiutoCausale::nessuna_dare;
    return e;
  }
  if (avere == 0) {
    e.rifiuto = RifiutoCausale::nessuna_avere;
    return e;
  }
  // Last, every row's account as its field checks it when left: a template
  // stores only what an entry from it can post, also where a load filled
  // the cell (never left) or the account went from the chart since.
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    const Ricerca conto = conto_movimentabile(c.righe[i].conto);
    if (conto.fallita()) {  // told there: no refusal of the account, nothing stored
      e.stato = conto.stato();
      e.riga = i;
      return e;
    }
    if (conto.assente()) {
      e.rifiuto = RifiutoCausale::conto_non_valido;
      e.riga = i;
      return e;
    }
  }
  return e;
}

}  // namespace

Ricerca cerca_causale(const QString& causale, Causale& c) {
  RecAutoPrimaNota r;
  Ricerca letta(vmx::SISTEMA);
  {
    CausaliAperte aperte;
    if (stato_archivio == vmx::OK) {  // a failed open is told by the open
      letta = cerca(han_ax, 0, causale, r);
      // A template that could not be read is told, never taken for none.
      (void)letta.letta(OP_LETTURA, ARCHIVIO_CAUSALI, 29774);  // the answer is `letta` itself
    }
  }
  if (!letta.trovato()) return letta;
  c.descrizione = r.descrizione;
  for (int i = 0; i < RIGHE_CAUSALE; ++i)
    c.righe[i] = {r.sottoconto[i + 1], r.descrizione_aggiuntiva[i + 1], r.segno[i + 1]};
  return letta;
}

bool leggi_causale(const QString& causale, Causale& c) { return cerca_causale(causale, c).trovato(); }

QStringList elenco_causali() {
  QStringList out;
  CausaliAperte aperte;
  if (stato_archivio != vmx::OK) return out;
  QString trovata, primaria;
  QByteArray dati;
  vmx::Status st = vmx::VmxBOF(han_ax, 0);
  if (st == vmx::OK)
    st = percorri_passi([&] { return vmx::VmxGet(han_ax, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati); },
                        [&] { out << primaria; });
  // A list read in part is not offered as every template.
  if (!esito_archivio(st, OP_LETTURA, 10, 29773)) out.clear();
  return out;
}

EsitoCausale registra_causale(const QString& causale, const Causale& c) {
  EsitoCausale e = controlla_causale(causale, c);
  if (e.rifiuto != RifiutoCausale::nessuno) {
    messaggi().beep();
    const QString testo = e.rifiuto == RifiutoCausale::conto_non_valido
                              ? QStringLiteral("Un conto (") + c.righe[e.riga].conto +
                                    QStringLiteral(") non risulta registrato nel piano dei conti")
                              : QString::fromUtf8(testo_rifiuto(e.rifiuto));
    mostra_messaggio(testo, 48, QStringLiteral("Errore"));
    return e;
  }
  if (e.stato != vmx::OK) return e;  // an account that could not be read, told
  ax_scrittura = RecAutoPrimaNota{};
  ax_scrittura.descrizione = c.descrizione;
  for (int i = 0; i < RIGHE_CAUSALE; ++i) {
    ax_scrittura.sottoconto[i + 1] = c.righe[i].conto;
    ax_scrittura.descrizione_aggiuntiva[i + 1] = c.righe[i].aggiuntiva;
    ax_scrittura.segno[i + 1] = c.righe[i].segno;
  }
  CausaliAperte aperte;
  e.stato = scrivi(han_ax, causale, ax_scrittura, vmx::PUT_SOSTITUISCI);
  segnala_errore_archivio(OP_REGISTRAZIONE, ARCHIVIO_CAUSALI, 275);
  stato_archivio = vmx::VmxFlush(han_ax);
  return e;
}

vmx::Status elimina_causale(const QString& causale) {
  CausaliAperte aperte;
  const vmx::Status st = vmx::VmxDelete(han_ax, causale);
  stato_archivio = st;
  return st;
}

}  // namespace tarvo
