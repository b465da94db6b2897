#include "invoices/registra_fattura.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/ricerca.h"
#include "core/servizi/contatori.h"
#include "core/servizi/scadenze.h"
#include "invoices/controlli_fattura.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/registrazione.h"
#include "shell_logic/servizi_shell.h"

namespace tarvo::fatture {
namespace {

constexpr int16_t ARCHIVIO_PC = 1;
constexpr int16_t ARCHIVIO_PR = 4;
constexpr int16_t ARCHIVIO_MC = 8;

// Everything one posting needs, formed once.
struct Contesto {
  const DatiFattura& d;
  const Descrittore& k;
  const PosizioniErrore& pos;
  const Controllati& c;
  Modo modo;
  RegistrazioneGiornale& g;
  QString numero;          // registration number N as text
  QString chiave_doc;      // "yyyymmdd" of the document date
  QString numero6;
  QString protocollo5;
  QString registro;        // the VAT register as the keys and rows hold it, "1"
  // The payment condition the registration keeps and its due dates follow;
  // nullopt: none kept, the party's card's.
  std::optional<QString> condizione;
};

// The journal positions of the kind: the number and the party line, the
// kept grid rows and the release of "mc".
PosizioniGiornale posizioni_giornale(const PosizioniErrore& p) {
  PosizioniGiornale g;
  g.numero = p.mc_lettura;
  g.riga = {p.mc_lettura, p.mc_scrittura, p.riga_parte};
  g.lettura_dati = p.tt_lettura;
  g.scrittura_dati = p.tt_scrittura;
  g.copia = p.riga_tt;
  g.sblocco = p.rilascio_mc;
  return g;
}

// What every journal line of the registration shares: purchases carry the
// protocol, and their journal key "0" & protocol after the date.
TestataGiornale testata(const DatiFattura& d, const Descrittore& k, const QString& chiave_doc, const QString& numero6,
                        const QString& protocollo5) {
  TestataGiornale t;
  t.tipo_movimento = QString::fromLatin1(k.tipo_movimento);
  t.data_registrazione = chiave_data(d.data_registrazione);
  t.numero_documento = numero6;
  t.data_documento = chiave_doc;
  t.registro_iva = QString::number(d.registro);
  if (k.differita()) t.iva_sospesa = 2;
  if (k.acquisto) {
    t.protocollo = protocollo5;
    t.suffisso_giornale = QStringLiteral("0") + protocollo5;
  }
  return t;
}

// A counter-account or VAT line of `importo` on `codice`: on the side
// opposite to the party when positive, on the party's side (as its absolute
// value) when negative; no line for 0.
bool scrivi_riga_importo(const Contesto& x, const QString& codice, Valuta importo, const QString& descrizione,
                         const PosizioniRiga& p) {
  if (importo == Valuta()) return true;
  const bool lato_dare = x.k.parte_in_avere == (importo > Valuta());
  const double valore = abs(importo).a_double();
  return !x.g.scrivi_riga({codice, lato_dare ? valore : 0, lato_dare ? 0 : valore, descrizione}, p).isEmpty();
}

// The code of an account found by name; reported at `posizione`.
bool codice_per_nome(const QString& nome, int16_t posizione, QString& codice) {
  RecPianoConti conto;
  return esito_archivio(leggi(han_pc, 1, vmx::GET_UGUALE, nome, conto, &codice), OP_LETTURA, ARCHIVIO_PC, posizione);
}

// The party line, the registration's first: a credit note's is keyed on the
// invoice it credits.
bool scrivi_riga_parte(const Contesto& x) {
  const QString partita = x.c.codice_parte + (x.k.nomi.rif_numero
                                                  ? chiave_data(x.d.rif_data) + numero_sei(x.d.rif_numero)
                                                  : x.chiave_doc + x.numero6);
  // The sum of the rows in the currency type, as the other lines post them;
  // the checks have refused a total that differs from it by a cent.
  const double totale = totale_righe(x.d.righe).a_double();
  RigaGiornale riga{x.c.codice_parte, x.k.parte_in_avere ? 0 : totale, x.k.parte_in_avere ? totale : 0,
                    x.d.descrizione, partita};
  if (x.condizione) riga.condizione_pagamento = campo_condizione(*x.condizione);
  return !x.g.scrivi_riga(riga).isEmpty();
}

bool scrivi_righe_contropartita(const Contesto& x) {
  for (const GruppoContropartita& g : raggruppa_contropartite(x.d.righe)) {
    if (g.imponibile == Valuta()) continue;
    QString codice;
    if (!codice_per_nome(g.nome, x.pos.controp_conto, codice)) return false;
    if (!scrivi_riga_importo(x, codice, g.imponibile, x.d.descrizione,
                             {x.pos.controp_mc_lettura, x.pos.controp_mc_scrittura, x.pos.riga_controp}))
      return false;
  }
  return true;
}

bool indetraibile(const Contesto& x, const RigaFattura& r) {
  return x.k.acquisto && !r.codice_iva.isEmpty() && x.c.codici.value(r.codice_iva).indetraibile > 0;
}

// The VAT lines: the deductible VAT on the kind's VAT account; the
// non-deductible VAT of purchases on "00014", or row by row on the
// counter-accounts when the parameters ask for it.
bool scrivi_righe_iva(const Contesto& x) {
  Valuta detraibile, non_detraibile;
  for (const RigaFattura& r : x.d.righe) (indetraibile(x, r) ? non_detraibile : detraibile) += Valuta::da_double(r.importo_iva);
  if (!scrivi_riga_importo(x, QString::fromLatin1(x.k.conto_iva), detraibile, x.d.descrizione,
                           {x.pos.iva_mc_lettura, x.pos.iva_mc_scrittura, x.pos.riga_iva}))
    return false;
  if (non_detraibile == Valuta()) return true;
  // Its account follows the parameters: never one of parameters not read.
  if (!parametri_in_uso()) return false;
  if (param_lettura.costo_iva_indetraibile != QLatin1String("1"))
    return scrivi_riga_importo(x, QStringLiteral("00014"), non_detraibile, x.d.descrizione,
                               {x.pos.indetr_mc_lettura, x.pos.indetr_mc_scrittura, x.pos.riga_indetr});
  for (const RigaFattura& r : x.d.righe) {
    if (!indetraibile(x, r)) continue;
    QString codice;
    if (!codice_per_nome(r.contropartita, 259, codice)) return false;
    if (!scrivi_riga_importo(x, codice, Valuta::da_double(r.importo_iva), x.d.descrizione + QStringLiteral(" (Iva ind.)"),
                             {257, 258, 260}))
      return false;
  }
  return true;
}

// The fields the purchase and the sales register rows share.
template <typename R>
void riempi_riga_registro(R& r, const Contesto& x, const GruppoIva& g, const QString& numero_documento) {
  const double segno = x.k.nota_credito ? -1.0 : 1.0;
  r.mese = QStringLiteral("%1").arg(x.d.data_registrazione.month(), 2, 10, QLatin1Char('0'));
  r.numero_documento = numero_documento;
  r.data_documento = data_video(x.d.data_documento);
  r.imponibile = segno * g.imponibile.a_double();
  r.codice_iva = g.codice;
  r.aliquota = numero_a_testo(x.c.codici.value(g.codice).aliquota);
  r.imposta = segno * g.imposta.a_double();
  r.registro = x.registro;
  r.data_registrazione = data_video(x.d.data_registrazione);
}

// Adds a register row under `chiave`, or under the next free number of its
// counter when another station took that one.
template <typename R> void aggiungi_riga_registro(vmx::Handle h, const QString& chiave, const R& r, R& buffer,
                                                  void (*inserisci)()) {
  // The write's status stays in stato_archivio, where the caller looks.
  if (scrivi(h, chiave, r, vmx::PUT_AGGIUNGI) != vmx::DOPPIO) return;
  buffer = r;
  inserisci();
}

// One register row per VAT code that carries a taxable amount or VAT.
bool scrivi_righe_registro(const Contesto& x) {
  for (const GruppoIva& g : raggruppa_codici_iva(x.d.righe)) {
    if (g.imponibile == Valuta() && g.imposta == Valuta()) continue;
    const QString contatore = QString::fromLatin1(x.k.acquisto ? "ia" : "iv");
    const int32_t n = prendi_numero(contatore, x.pos.registro_lettura, x.pos.registro_scrittura, false);
    if (n < 0) return false;
    if (x.k.acquisto) {
      RecIvaAcquisti r;
      riempi_riga_registro(r, x, g, x.numero6);
      r.protocollo = x.protocollo5;
      r.codice_fornitore = x.c.codice_parte;
      r.registro_protocollo = x.registro + x.protocollo5;
      if (x.k.nota_credito) r.anno_fattura_rif = data_video(x.d.rif_data).right(4);
      aggiungi_riga_registro(han_ia, chiave_con_spazio(n), r, ia_scrittura, &inserisci_iva_acquisti);
    } else {
      RecIvaVendite r;
      riempi_riga_registro(r, x, g, x.numero6.right(5));
      r.codice_cliente = x.c.codice_parte;
      r.registro_numero = x.registro + x.numero6.right(5);
      if (x.k.nota_credito) r.data_registrazione += data_video(x.d.rif_data).right(4);
      aggiungi_riga_registro(han_iv, chiave_con_spazio(n), r, iv_scrittura, &inserisci_iva_vendite);
    }
    if (!esito_archivio(stato_archivio, OP_REGISTRAZIONE, x.k.archivio_registro(), x.pos.riga_registro)) return false;
  }
  return true;
}

// The grid rows kept for a later revision, one per row with a counter-account.
bool scrivi_righe_tenute(const Contesto& x) {
  for (const RigaFattura& riga : x.d.righe) {
    if (riga.contropartita.isEmpty()) continue;
    if (!x.g.scrivi_copia_riga(
            {riga.contropartita, testo_importo(riga.imponibile), riga.codice_iva, testo_importo(riga.importo_iva)}))
      return false;
  }
  return true;
}

// The deferred-VAT invoice, not yet collected, in archive 49 under the next
// number of counter "is": its rows' taxable and VAT sums in the currency type.
bool scrivi_iva_sospesa(const Contesto& x) {
  if (!x.k.differita()) return true;
  const int32_t n = prendi_numero(QStringLiteral("is"), x.pos.registro_lettura, x.pos.registro_scrittura, false);
  if (n < 0) return false;
  Valuta imponibile, imposta;
  for (const RigaFattura& r : x.d.righe) {
    imponibile += Valuta::da_double(r.imponibile);
    imposta += Valuta::da_double(r.importo_iva);
  }
  RecIvaSospesa r;
  r.numero_fattura = x.numero6.right(5);
  r.data_fattura = x.chiave_doc;
  r.registro = x.registro;
  r.chiave_fattura = r.registro + r.numero_fattura + r.data_fattura;
  r.codice_cliente = x.c.codice_parte;
  r.imponibile = imponibile.a_double();
  r.imposta = imposta.a_double();
  r.totale = totale_righe(x.d.righe).a_double();
  return esito_archivio(scrivi(han_is, chiave_otto_cifre(n), r, vmx::PUT_AGGIUNGI), OP_REGISTRAZIONE, 49, 8246);
}

// Raises the protocol counter to the protocol used when that is higher than
// the counter as read now, under its lock; never lowers it.
bool alza_protocollo(const Contesto& x) {
  if (!x.k.acquisto || x.modo != Modo::Nuovo) return true;
  RecProgressivo contatore;
  const vmx::Status st = leggi(han_pr, 0, vmx::GET_UGUALE, chiave_protocollo, contatore);
  if (st != vmx::OK && st != vmx::NON_TROVATO) return esito_archivio(st, OP_LETTURA, ARCHIVIO_PR, x.pos.protocollo);
  const int32_t usato = x.d.protocollo;
  if (usato <= contatore.valore) return true;
  contatore.valore = usato;
  return esito_archivio(scrivi(han_pr, chiave_protocollo, contatore, vmx::PUT_SOSTITUISCI), OP_REGISTRAZIONE,
                        ARCHIVIO_PR, x.pos.protocollo);
}

// The payment condition a registration keeps and its due dates follow: a
// new purchase invoice's the one chosen in "Pagamento:" (empty: none); its
// revision's, for the same supplier, the one the registration revised kept,
// so that a revision makes the due dates as the invoice was registered with
// them. A condition is chosen for its supplier alone: revised to another
// supplier, the invoice takes that supplier's card (`c`, as the checks read
// it), and keeps it as a new invoice keeps the condition its window
// proposes from the card. nullopt: the party's card's, for the other kinds
// and for a purchase invoice stored before the condition was kept, revised
// to the same supplier, as they always had.
std::optional<QString> condizione_registrata(const DatiFattura& d, const Descrittore& k, Modo modo,
                                             const Controllati& c, const FatturaRegistrata* vecchia) {
  if (!k.pagamento) return std::nullopt;
  if (modo == Modo::Nuovo) return d.pagamento;
  if (vecchia && vecchia->codice_parte != c.codice_parte) return c.condizione_parte;
  return vecchia ? vecchia->condizione : std::nullopt;
}

// The due dates: the condition kept with the registration, else the one
// stored on the party; a credit note's total with reversed sign.
bool genera_scadenze_fattura(const Contesto& x) {
  if (x.modo != Modo::Nuovo && !x.d.scadenzario) return true;
  if ((x.condizione ? *x.condizione : x.c.condizione_parte).isEmpty()) return true;
  const double importo = x.k.nota_credito ? -x.d.totale : x.d.totale;
  const QString numero = x.k.acquisto ? x.numero6 : x.registro + x.numero6.right(5);
  return scadenze_generate_condizione(x.d.parte, x.condizione ? &*x.condizione : nullptr, importo, numero,
                                      x.chiave_doc);
}

bool scrivi_registrazione(const Contesto& x) {
  return scrivi_riga_parte(x) && scrivi_righe_contropartita(x) && scrivi_righe_iva(x) && scrivi_righe_registro(x) &&
         scrivi_iva_sospesa(x) && scrivi_righe_tenute(x) && alza_protocollo(x) && genera_scadenze_fattura(x);
}

// What a new registration, once stored, keeps for the next one: its first
// row for the party under the kind's prefix (archive 51, opened and closed
// here; a failed write leaves the earlier proposal) and its description. A
// registration that failed (a full disk) keeps nothing and so is reported
// once, by its own write.
void memorizza_per_la_prossima(const DatiFattura& d, const Descrittore& k, const QString& codice_parte) {
  if (k.prefisso_nx) {
    apri_nx();
    if (stato_archivio == vmx::OK) {
      RecUltimaContropartita r;
      RecPianoConti conto;
      const vmx::Status st = leggi(han_pc, 1, vmx::GET_UGUALE, d.righe[0].contropartita, conto, &r.contropartita);
      if (st == vmx::OK || st == vmx::NON_TROVATO) {
        r.codice_iva = d.righe[0].codice_iva;
        // A memory for the next invoice only: a failed write leaves the earlier one.
        static_cast<void>(scrivi(han_nx, QString::fromLatin1(k.prefisso_nx) + codice_parte, r, vmx::PUT_SOSTITUISCI));
      }
      chiudi_nx();
    }
  }
  QString descrizione = d.descrizione;
  memorizza_descrizione(descrizione);
}

// The protocol of a purchase: the register's counter locked, and the
// protocol typed still free, or moved to the next free one on Yes. False
// (lock released) when the user declines or the lock is not granted.
bool prenota_protocollo(DatiFattura& d, Esito& esito, const QString& chiave_libera) {
  if (d.registro >= 1 && d.registro <= 9) chiave_protocollo = QStringLiteral("prot") + QString::number(d.registro);
  if (!blocca_record(han_pr, chiave_protocollo, ARCHIVIO_PR)) return false;
  RecIvaAcquisti riga;
  // A protocol whose look-up fails counts as taken: the loop stops there and
  // the failure, told below, refuses the registration.
  vmx::Status guasto = vmx::OK;
  auto preso = [&](int32_t n) {
    const QString chiave = QString::number(d.registro) + protocollo_cinque(n);
    if (chiave == chiave_libera) return false;
    const vmx::Status st = leggi(han_ia, 11, vmx::GET_UGUALE, chiave, riga);
    if (st != vmx::OK && st != vmx::NON_TROVATO && st != vmx::FINE) guasto = st;
    return st == vmx::OK || guasto != vmx::OK;
  };
  auto rifiuta_guasto = [&] {
    // Releasing the lock taken above: the failure is told just after.
    static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));
    static_cast<void>(esito_archivio(guasto, OP_LETTURA, 6, 8267));  // told: refused
    esito.campo = Campo::Protocollo;
    return false;
  };
  int32_t numero = d.protocollo;
  if (!preso(numero)) return true;
  if (guasto != vmx::OK) return rifiuta_guasto();
  messaggi().beep();
  if (mostra_messaggio(QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il numero di "
                                      "protocollo inserito. Si vuole effettuare la registrazione con il primo "
                                      "numero successivo disponibile ?"),
                       36, QString()) != RISPOSTA_SI) {
    // Releasing the lock taken above: the registration is not made.
    static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));
    esito.campo = Campo::Protocollo;
    return false;
  }
  while (preso(++numero)) {
    if (guasto != vmx::OK) return rifiuta_guasto();
  }
  d.protocollo = numero;
  return true;
}

// The archives a registration writes besides the journal, opened before its
// transaction (the journal service opens its own).
void apri_archivi(const Descrittore& k) {
  if (k.acquisto) apri_iva_acquisti();
  else apri_iva_vendite();
  if (k.differita()) apri_iva_sospesa();
}

void chiudi_archivi(const Descrittore& k) {
  if (k.acquisto) chiudi_iva_acquisti();
  else chiudi_iva_vendite();
  if (k.differita()) chiudi_iva_sospesa();
}

// Numbers the registration and writes it in one transaction; the caller
// holds the journal lock.
bool registra_in_transazione(const DatiFattura& d, const Descrittore& k, Modo modo, const Controllati& c,
                             const FatturaRegistrata* vecchia, QString& numero, Annullo& annullo,
                             QString& rifiuto) {
  std::vector<vmx::Handle> archivi{k.acquisto ? han_ia : han_iv, han_pr, han_pc};
  if (k.differita()) archivi.push_back(han_is);
  const PosizioniErrore& pos = k.pos(modo);
  vmx::Registrazione registrazione(archivi);
  if (!esito_archivio(registrazione.stato(), OP_REGISTRAZIONE, ARCHIVIO_MC, pos.riga_parte)) return false;
  RegistrazioneGiornale g(posizioni_giornale(pos));
  if (!g.riuscita()) return false;
  if (vecchia) {
    // The ledgers live in the database already reserved for the journal.
    apri_scadenzari(k);
    annullo = annulla_fattura(*vecchia, g, &rifiuto);
    chiudi_scadenzari(k);
    if (annullo != Annullo::Fatto) return false;
  }
  const QString chiave_doc = chiave_data(d.data_documento);
  const QString numero6 = numero_sei(d.numero_documento);
  const QString protocollo5 = protocollo_cinque(d.protocollo);
  const QString n = g.nuova(testata(d, k, chiave_doc, numero6, protocollo5));
  if (n.isEmpty()) return false;
  Contesto x{d, k, pos, c, modo, g, n, chiave_doc, numero6, protocollo5, QString::number(d.registro),
             condizione_registrata(d, k, modo, c, vecchia)};
  if (!scrivi_registrazione(x) || g.commit() != vmx::OK) return false;
  if (!esito_archivio(registrazione.commit(), OP_REGISTRAZIONE, ARCHIVIO_MC, pos.riga_parte)) return false;
  numero = x.numero;
  return true;
}

}  // namespace

Esito registra_fattura(DatiFattura& d, const Descrittore& k, Modo modo, const FatturaRegistrata* vecchia) {
  Esito esito;
  Controllati c;
  if (!controlla_fattura(d, k, modo, c, esito)) return esito;
  apri_archivi(k);
  const bool protocollo = k.acquisto;
  const QString chiave_libera = vecchia ? vecchia->chiave_registro : QString();
  if (protocollo && !prenota_protocollo(d, esito, chiave_libera)) {
    chiudi_archivi(k);
    return esito;
  }
  Annullo annullo = Annullo::Fatto;
  QString rifiuto;
  // The instalments the revision takes away, for the next year's copies.
  const std::vector<VoceScadenza> rate_vecchie = vecchia ? rate_riportabili(*vecchia) : std::vector<VoceScadenza>{};
  if (BloccoGiornale blocco; blocco.preso()) {
    // A sales number is taken as typed: one already in the register is
    // refused under the lock (the revised registration's own is free).
    // A number that cannot be looked up is told and nothing is registered.
    RecIvaVendite riga;
    const QString chiave = QString::number(d.registro) + numero_sei(d.numero_documento).right(5);
    const Ricerca numero = !k.acquisto && chiave != chiave_libera ? cerca(han_iv, 10, chiave, riga)
                                                                  : Ricerca(vmx::NON_TROVATO);
    if (!numero.letta(OP_LETTURA, 5, 8280)) {
      blocco.rilascia(0);
      chiudi_archivi(k);
      return esito;
    }
    if (numero.trovato()) {
      blocco.rilascia(0);
      chiudi_archivi(k);
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Fattura già registrata"), 48, QString());
      return esito;
    }
    esito.registrata = registra_in_transazione(d, k, modo, c, vecchia, esito.numero_registrazione, annullo, rifiuto);
  }
  // Releasing the lock taken for the protocol: the outcome is already told.
  if (protocollo) static_cast<void>(vmx::VmxUnlock(han_pr, chiave_protocollo));
  chiudi_archivi(k);
  if (esito.registrata && modo == Modo::Nuovo) memorizza_per_la_prossima(d, k, c.codice_parte);
  avvisa_annullo(annullo, rifiuto);
  if (esito.registrata && vecchia) avvisa_rate_fattura(k, rate_vecchie, esito.numero_registrazione);
  if (esito.registrata && modo == Modo::Nuovo) {
    numero_doc_immagine = k.acquisto ? d.protocollo : d.numero_documento;
    registro_doc_immagine = static_cast<int16_t>(d.registro);
    tipo_doc_immagine = k.tipo_immagine;
    chiedi_immagine_documento();
  }
  return esito;
}

}  // namespace tarvo::fatture
