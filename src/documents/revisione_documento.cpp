#include "documents/revisione_documento.h"

#include <optional>
#include <type_traits>
#include <vector>

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/campi.h"
#include "core/record/percorso.h"
#include "core/record/magazzino.h"
#include "core/record/ricerca.h"
#include "core/record/scadenze.h"
#include "documents/archivi_documenti.h"
#include "documents/record_documento.h"
#include "duedates/rate_riportate.h"
#include "invoices/revisione_fattura.h"
#include "journal/registrazione_giornale.h"
#include "platform/recman/lettura.h"
#include "platform/recman/registrazione.h"
#include "warehouse/accesso.h"
#include "warehouse/movimenti.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_PIANO_REV = 1;
constexpr int16_t ARCH_DOCUMENTI_REV = 12;
constexpr int16_t ARCH_MOVIMENTI_REV = 15;

bool contabile_rev(int tipo) { return tipo == TIPO_FATTURA || tipo == TIPO_NOTA_CREDITO; }

bool con_articolo(const QString& codice) {
  return !codice.isEmpty() && codice != QStringLiteral("*") && codice != QStringLiteral("**");
}

QString data_video_rev(const QString& chiave) {
  return chiave.isEmpty() ? QString() : ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
}

// The slots whose number says the chain went on past the document.
std::vector<int> slot_seguiti(int tipo) {
  switch (tipo) {
    case TIPO_OFFERTA: return {TIPO_CONFERMA_ORDINE, TIPO_DDT, TIPO_FATTURA};
    case TIPO_CONFERMA_ORDINE: return {TIPO_DDT, TIPO_FATTURA};
    case TIPO_DDT: return {TIPO_FATTURA};
    case TIPO_ORDINE_FORNITORE: return {TIPO_BOLLA_CARICO};
    default: return {};
  }
}

// The types whose lines carry a stock movement.
bool con_movimenti(int tipo) {
  return tipo == TIPO_DDT || tipo == TIPO_BOLLA_RESO || tipo == TIPO_FATTURA || tipo == TIPO_NOTA_CREDITO ||
         tipo == TIPO_BOLLA_CARICO || tipo == TIPO_SCARICO_INTERNO;
}

// The journal registration of a stored invoice or credit note, when it has one.
// A registration that cannot be read whole is told and clears `letta`.
bool registrazione_di(const RecDocumento& d, fatture::FatturaRegistrata& f, bool& letta) {
  return !d.num_registrazione.isEmpty() && fatture::carica_fattura(d.num_registrazione, f, &letta);
}

// The instalments a document's registration generated, in both customer
// ledgers (open): its customer, its number of five and its date. A walk that
// fails is told (read, `archivio`, 1287) and answers false: `out` is then
// only a part. Every instalment of the customer goes into `tracce`, when
// given.
template <typename R>
bool rate_di(vmx::Handle h, const RecDocumento& d, int tipo, int16_t archivio, std::vector<std::pair<QString, R>>& out,
             fatture::TracceDocumento* tracce = nullptr) {
  out.clear();
  if (h == 0 || d.conto.isEmpty()) return true;
  R r;
  QString chiave;
  bool trovata = false;
  vmx::Status st = posiziona(h, 3, d.conto, r, trovata, &chiave);
  auto prendi = [&] {
    if (r.codice_cliente != d.conto) return false;
    const bool del_documento = r.numero_fattura == d.numero[tipo] && r.data_fattura == d.data[tipo];
    if constexpr (std::is_same_v<R, RecScadClientiRd>)
      if (tracce) tracce->aggiungi(r.registrazioni, del_documento);
    if (del_documento) out.emplace_back(chiave, r);
    return true;
  };
  if (st == vmx::OK && trovata && prendi()) st = percorri_da(h, 3, vmx::GET_SUCCESSIVO, r, prendi, &chiave);
  return esito_archivio(st, OP_LETTURA, archivio, 1287);
}

// Whether one of those instalments is collected (the bank-receipt ledger
// marks none) or carries a part payment: the refusal's text
// (fatture::testo_rate_saldate), empty when neither; nothing when they or
// the journal cannot be read (told).
std::optional<QString> rate_incassate(const RecDocumento& d, int tipo) {
  ArchivioAperto sd{han_sd, apri_scad_clienti_rd, chiudi_scad_clienti_rd};
  std::vector<std::pair<QString, RecScadClientiRd>> rate;
  fatture::TracceDocumento tracce;
  if (!rate_di(han_sd, d, tipo, 17, rate, &tracce)) return std::nullopt;
  for (const auto& [chiave, r] : rate)
    if (!r.data_incasso.isEmpty()) return fatture::testo_rate_saldate();
  const QString partita = d.conto + d.data[tipo] + d.numero[tipo].rightJustified(6, QLatin1Char('0'));
  const std::optional<QString> acconti = tracce.nomina_acconti(partita, 1287);
  if (!acconti) return std::nullopt;
  return acconti->isEmpty() ? QString() : fatture::testo_rate_saldate(*acconti);
}

// Deletes those instalments inside the caller's registration; a walk read
// in part deletes nothing.
bool cancella_rate(const RecDocumento& d, int tipo) {
  std::vector<std::pair<QString, RecScadClientiRd>> rimesse;
  std::vector<std::pair<QString, RecScadClientiRb>> ricevute;
  if (!rate_di(han_sd, d, tipo, 17, rimesse) || !rate_di(han_st, d, tipo, 18, ricevute)) return false;
  for (const auto& [chiave, r] : rimesse)
    if (!esito_archivio(vmx::VmxDelete(han_sd, chiave), OP_CANCELLAZIONE, 17, 1285)) return false;
  for (const auto& [chiave, r] : ricevute)
    if (!esito_archivio(vmx::VmxDelete(han_st, chiave), OP_CANCELLAZIONE, 18, 1286)) return false;
  return true;
}

// The document's cash-remittance instalments as they read now, for the next
// year's notice; none when they cannot be read (told). The ledger is opened
// here when it is not (the posting of a revision lets it go).
std::vector<VoceScadenza> rimesse_documento(const RecDocumento& d, int tipo) {
  ArchivioAperto sd{han_sd, apri_scad_clienti_rd, chiudi_scad_clienti_rd};
  std::vector<std::pair<QString, RecScadClientiRd>> rimesse;
  if (!rate_di(han_sd, d, tipo, 17, rimesse)) return {};
  std::vector<QString> chiavi;
  for (const auto& [chiave, r] : rimesse) chiavi.push_back(chiave);
  return rate_per_chiave(Scadenzario::ClientiRd, chiavi, 1287);
}

// What the stored document posted, undone inside the caller's registration:
// commitments and ordered quantities taken back, and the stock movements of
// the lines deleted (for a DDT the undo of its unloads,
// storna_movimenti_scarico).
bool annulla_magazzino(const RecDocumento& d, int tipo) {
  for (int k = 1; k <= RIGHE_DOCUMENTO; ++k) {
    const QString& codice = d.codice_riga[k];
    if (!con_articolo(codice)) continue;
    if (tipo == TIPO_CONFERMA_ORDINE || tipo == TIPO_ORDINE_FORNITORE) {
      const Impegno i = tipo == TIPO_CONFERMA_ORDINE ? Impegno::Impegnato : Impegno::Ordinato;
      if (aggiorna_impegni(codice, i, -d.quantita_riga[k]) != EsitoMovimento::Registrato) return false;
      continue;
    }
    if (!con_movimenti(tipo) || d.movimento_riga[k].isEmpty()) continue;
    const EsitoMovimento e = annulla_movimento(d.movimento_riga[k]);
    if (e != EsitoMovimento::Registrato && e != EsitoMovimento::NonTrovato) return false;
  }
  return true;
}

enum class Passo { Fatto, Fallito };

// The loaded document as the archive holds it now, by its registration key.
vmx::Status rileggi_documento(const DocumentoCaricato& c, RecDocumento& letto) {
  return leggi(han_xx, 0, vmx::GET_UGUALE, c.chiave_doc_caricato, letto);
}

// The document of slot `tipo` with number `n` (0 for none), with its
// registration key: leggi_documento_numero on the number text
// (numero_doc_caricato). Archive 12 is opened here first, as the window
// always opened it for the look-up, a number 0 included; a failed open is
// reported by it and the number is then not found (beep).
vmx::Status cerca_documento_numero(int tipo, int32_t n, RecDocumento& d, QString& chiave_doc_caricato) {
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return vmx::NON_TROVATO;
  bool aperto = true;
  return leggi_documento_numero(tipo, n, d, chiave_doc_caricato, aperto);
}

// The revised document rewritten over the stored one under its key: the
// same record, its chain's numbers and dates and the fields the window does
// not set kept as stored.
bool riscrivi_documento(const ModelloDocumento& m, const QString& conto, const RecDocumento& letto) {
  RecDocumento nuovo = assembla_documento(m, conto);
  for (int s = 1; s <= 12; ++s) {
    if (s == m.tipo_documento) continue;
    nuovo.numero[s] = letto.numero[s];
    nuovo.data[s] = letto.data[s];
  }
  nuovo.numero[m.tipo_documento] = letto.numero[m.tipo_documento];
  copia_campi(letto, nuovo, 27, 32);
  copia_campi(letto, nuovo, 34, 34);
  copia_campi(letto, nuovo, 38, 39);
  copia_campi(letto, nuovo, 41, 41);
  copia_campi(letto, nuovo, 43, 43);
  copia_campi(letto, nuovo, 63, 63);
  copia_campi(letto, nuovo, 80, 82);
  if (!contabile_rev(m.tipo_documento)) nuovo.num_registrazione = letto.num_registrazione;
  return esito_archivio(riscrivi(han_xx, letto, nuovo), OP_REGISTRAZIONE, ARCH_DOCUMENTI_REV, 1283);
}

Passo revisiona_in_transazione(ModelloDocumento& m, const DocumentoCaricato& c, QString& conto) {
  std::vector<vmx::Handle> archivi{han_pr, han_pc, han_xx, han_ma, han_mm, han_iv, han_sd, han_st};
  vmx::Registrazione reg(archivi);
  if (!esito_archivio(reg.stato(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_REV, 1280)) return Passo::Fallito;
  RecDocumento letto;
  const vmx::Status st = rileggi_documento(c, letto);
  if (st == vmx::NON_TROVATO || (st == vmx::OK && !stessi_valori(letto, c.record))) {
    fatture::avvisa_annullo(fatture::Annullo::Scomparsa);
    return Passo::Fallito;
  }
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_REV, 1281)) return Passo::Fallito;

  // The rows undone and posted again reach each article and the movement
  // counter once.
  MovimentiRegistrazione magazzino;
  if (!annulla_magazzino(letto, m.tipo_documento)) return Passo::Fallito;
  if (contabile_rev(m.tipo_documento)) {
    const auto incassate = rate_incassate(letto, m.tipo_documento);
    if (!incassate) return Passo::Fallito;  // told
    if (!incassate->isEmpty()) {
      fatture::avvisa_annullo(fatture::Annullo::Saldata, *incassate);
      return Passo::Fallito;
    }
    if (!cancella_rate(letto, m.tipo_documento)) return Passo::Fallito;
    fatture::FatturaRegistrata f;
    bool letta = true;
    const bool registrata = registrazione_di(letto, f, letta);
    if (!letta) return Passo::Fallito;  // told: nothing undone from a part
    if (registrata) {
      RegistrazioneGiornale g;
      if (!g.riuscita()) return Passo::Fallito;
      QString rifiuto;
      const fatture::Annullo a = fatture::annulla_fattura(f, g, &rifiuto);
      if (a != fatture::Annullo::Fatto) {
        fatture::avvisa_annullo(a, rifiuto);
        return Passo::Fallito;
      }
      if (g.commit() != vmx::OK) return Passo::Fallito;
    }
  }

  QString provincia;
  conto.clear();
  if (!m.testata.parte.isEmpty()) {
    RecPianoConti parte;
    if (!esito_archivio(leggi(han_pc, 1, vmx::GET_UGUALE, m.testata.parte, parte, &conto), OP_LETTURA,
                        ARCH_PIANO_REV, 1282))
      return Passo::Fallito;
    provincia = parte.provincia;
  }
  if (!posta_documento(m, conto, provincia)) return Passo::Fallito;
  if (magazzino.scrivi() != vmx::OK) return Passo::Fallito;  // reported there
  if (!riscrivi_documento(m, conto, letto)) return Passo::Fallito;
  if (!esito_archivio(reg.commit(), OP_REGISTRAZIONE, ARCH_DOCUMENTI_REV, 1280)) return Passo::Fallito;
  return Passo::Fatto;
}

}  // namespace

EsitoRevisione carica_revisione(ModelloDocumento& m, int tipo, double numero, DocumentoCaricato& out) {
  out = DocumentoCaricato{};
  // The document, its instalments and each line's movement read under one
  // shared lock, not one per read (a message lets it go first).
  vmx::LetturaALotti lotto;
  const int32_t n = numero >= 1 && numero <= 99999 ? static_cast<int32_t>(numero) : 0;
  RecDocumento d;
  QString chiave;
  const vmx::Status st = cerca_documento_numero(tipo, n, d, chiave);
  // A document that cannot be read is not opened on a part: told.
  if (st != vmx::OK && st != vmx::NON_TROVATO && st != vmx::FINE &&
      !esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_REV, 1281))
    return EsitoRevisione::Illeggibile;
  if (st != vmx::OK || (tipo == TIPO_FATTURA && d.tipo_fattura != 1)) {
    messaggi().beep();
    return EsitoRevisione::NonTrovato;
  }
  for (int s : slot_seguiti(tipo))
    if (!d.numero[s].isEmpty()) {
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Non è possibile revisionare il documento selezionato"), 48,
                       QStringLiteral("Errore"));
      return EsitoRevisione::Seguito;
    }
  if (contabile_rev(tipo)) {
    const auto incassate = rate_incassate(d, tipo);
    if (!incassate) return EsitoRevisione::Illeggibile;  // told
    if (!incassate->isEmpty()) {
      fatture::avvisa_annullo(fatture::Annullo::Saldata, *incassate);
      return EsitoRevisione::RateSaldate;
    }
  }

  // A line whose stock movement is gone is told now: the revision will post
  // it again, and the user may want to know why the stock looked off. A
  // movement that cannot be read is no movement gone: told, and the
  // document is not opened.
  if (con_movimenti(tipo) && tipo != TIPO_NOTA_CREDITO) {
    ArchivioAperto mm{han_mm, apri_movim_magazzino, chiudi_movim_magazzino};
    for (int k = 1; k <= RIGHE_DOCUMENTO && mm.aperto(); ++k) {
      if (!con_articolo(d.codice_riga[k])) continue;
      RecMovMagazzino mov;
      const Ricerca r = cerca(han_mm, 0, d.movimento_riga[k], mov);
      if (!r.letta(OP_LETTURA, ARCH_MOVIMENTI_REV, 1285)) return EsitoRevisione::Illeggibile;
      if (r.trovato()) continue;
      messaggi().beep();
      mostra_messaggio(QStringLiteral("Non è stato trovato il movimento di magazzino corrispondente"), 48,
                       QStringLiteral("Errore"));
    }
  }

  // The party, read before the window's document is touched: one that
  // cannot be read opens nothing; one not in the chart is reported, and the
  // document opens without it.
  RecPianoConti p;
  bool con_parte = false;
  if (!d.conto.isEmpty()) {
    const Ricerca r = cerca(han_pc, 0, d.conto, p);
    if (!r.letta(OP_LETTURA, ARCH_PIANO_REV, 1284)) return EsitoRevisione::Illeggibile;
    con_parte = esito_archivio(r.stato(), OP_LETTURA, ARCH_PIANO_REV, 1284);
  }

  // The window's document from the record.
  const int16_t sconto_cassa = m.sconto_cassa;
  azzeratutto(m, true);
  m.sconto_cassa = sconto_cassa;
  m.tipo_documento = tipo;
  TestataDocumento& t = m.testata;
  t.numero = n;
  t.data = data_video_rev(d.data[tipo]);
  azzera_pc_lettura(m);
  if (con_parte) {
    m.parte = p;
    t.parte = p.ragione_sociale;
    for (int k = 1; k <= 30; ++k) {
      t.dest_nome[k] = p.destinazione_nome[k];
      t.dest_indirizzo[k] = p.destinazione_indirizzo[k];
      t.dest_citta[k] = p.destinazione_citta[k];
    }
  }
  t.destinazione = d.destinazione;
  m.sconto_cassa = d.sconto_cassa;
  for (int r = 1; r <= RIGHE_MODELLO; ++r) {
    if (d.codice_riga[r].isEmpty()) continue;
    RigaDocumento v;
    v.codice = d.codice_riga[r];
    v.descrizione = d.descrizione_riga[r];
    v.quantita = d.quantita_riga[r];
    v.prezzo = d.prezzo_riga[r];
    v.sconto1 = d.sconto1_riga[r];
    v.sconto2 = d.sconto2_riga[r];
    v.sconto3 = d.sconto3_riga[r];
    v.importo = d.importo_riga[r];
    v.codiva = d.codiva_riga[r];
    metti_riga(m, r, v);
  }
  m.ritenuta = d.flag_ritenuta == 1.0;
  m.aliquota_ritenuta = m.ritenuta ? d.aliquota_ritenuta : m.aliquota_ritenuta;
  t.porto = d.porto;
  t.trasporto_mezzo = d.trasporto_mezzo;
  t.vettore_nome = d.vettore_nome;
  t.vettore_indirizzo = d.vettore_indirizzo;
  t.aspetto = d.aspetto;
  t.colli = d.colli;
  t.peso_netto = d.peso_netto;
  t.peso_lordo = d.peso_lordo;
  t.causale_trasporto = d.causale_trasporto;
  t.data_trasporto = data_video_rev(d.data_trasporto);
  t.ora_trasporto = d.ora_trasporto;
  t.riga_note = d.riga_note;
  t.num_registrazione_doc = d.num_registrazione;
  calcola1(m);

  out.chiave_doc_caricato = chiave;
  out.record = d;
  return EsitoRevisione::Caricato;
}

EsitoRegistrazione registra_revisione(ModelloDocumento& m, DocumentoCaricato& c) {
  EsitoRegistrazione e;
  if (!c.caricato()) return e;
  m.testata.numero = c.record.numero[m.tipo_documento].toInt();
  // The checks' reads and the archives' opening share one shared lock, let
  // go before any record lock is waited for.
  std::optional<vmx::LetturaALotti> lotto(std::in_place);
  if (!controlla_documento(m, e)) return e;
  ArchiviDocumenti archivi(ArchiviDocumenti::Anche::IvaEScadenze);
  if (!archivi.aperti()) return e;  // the open was reported
  lotto.reset();
  std::optional<BloccoGiornale> giornale;
  if (contabile_rev(m.tipo_documento)) {
    giornale.emplace();
    if (!giornale->preso()) return e;
  }
  const std::array<QString, RIGHE_MODELLO + 1> movimenti = m.riga_movimento;
  const QString registrazione = m.testata.num_registrazione_doc;
  // The instalments the revision takes away, for the next year's copies.
  const int tipo = m.tipo_documento;
  const std::vector<VoceScadenza> rate_prima =
      contabile_rev(tipo) ? rimesse_documento(c.record, tipo) : std::vector<VoceScadenza>{};
  QString conto;
  if (revisiona_in_transazione(m, c, conto) != Passo::Fatto) {
    m.riga_movimento = movimenti;
    m.testata.num_registrazione_doc = registrazione;
    return e;
  }
  giornale.reset();
  if (contabile_rev(tipo)) {
    // What it wrote in their place, read from the document as stored.
    RecDocumento scritto;
    std::vector<QString> nuove;
    if (esito_archivio(leggi(han_xx, 0, vmx::GET_UGUALE, c.chiave_doc_caricato, scritto), OP_LETTURA,
                       ARCH_DOCUMENTI_REV, 1281))
      for (const VoceScadenza& v : rimesse_documento(scritto, tipo)) nuove.push_back(v.chiave);
    avvisa_rate_riportate(Scadenzario::ClientiRd, rate_prima, nuove);
  }
  e.registrato = true;
  e.chiave = c.chiave_doc_caricato;
  e.numero = m.testata.numero;
  e.numero_registrazione = contabile_rev(m.tipo_documento) ? m.testata.num_registrazione_doc : QString();
  e.trasporto = testi_trasporto(m);
  chiave_documento = c.chiave_doc_caricato;
  numero_doc_immagine = m.testata.numero;
  c = DocumentoCaricato{};
  azzeratutto(m, true);
  return e;
}

}  // namespace tarvo::documenti
