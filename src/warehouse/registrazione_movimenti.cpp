/*
 * Turns a typed movement line, or a list of quickly unloaded pieces, into stock movements stored
 * through posta_movimento. A typed line is checked field by field, its party and article are
 * looked up afresh, and one movement is posted. The quick unload posts one movement per piece
 * inside a single registration, so a failing step leaves none of them stored. The remaining
 * functions find articles and prepare the discounts, prices and texts to propose or show.
 */
#include "warehouse/registrazione_movimenti.h"

#include <QDate>

#include "accounts/campo_conto.h"
#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

namespace {

void avvisa_registrazione(const char* testo) {
  messaggi().beep();
  mostra_messaggio(QString::fromUtf8(testo), 48, QStringLiteral("Errore"));
}

}  // namespace

Ricerca trova_articolo(const QString& testo, RicercaArticolo ricerca, RecArticolo& articolo) {
  apri_magazzino();
  if (stato_archivio != vmx::OK) return Ricerca::senza_archivio(stato_archivio);  // the open was reported
  const Ricerca r = cerca(han_ma, int(ricerca), testo, articolo);
  (void)r.letta(OP_LETTURA, 14, 1168);  // a failure told here: the caller asks fallita()
  chiudi_magazzino();
  return r;
}

// Supplier types also take "ag" accounts. An unknown type has an empty party kind, so it falls to
// the last line and accepts only "c".
bool tipo_parte_accettato(const QString& causale, const QString& tipo_conto) {
  if (tipo_conto_causale(causale) == QLatin1String("f"))
    return tipo_conto == QLatin1String("f") || tipo_conto == QLatin1String("ag");
  return tipo_conto == QLatin1String("c");
}

// An empty vector means nothing to propose. Otherwise the three percentages keep their sign as
// text, so 5, -10 and 0 become "+5", "-10" and "0", a form percentuale can read back.
std::vector<QString> sconti_proposti(const QString& causale, const RecPianoConti& parte) {
  if (tipo_conto_causale(causale) != QLatin1String("c") || parte.proponi_sconti != 1) return {};
  std::vector<QString> out;
  for (int16_t s : {parte.sconto1, parte.sconto2, parte.sconto3})
    out.push_back(s > 0 ? QStringLiteral("+%1").arg(s) : QString::number(s));
  return out;
}

bool prezzo_proposto(const QString& causale, const RecPianoConti& parte, const RecArticolo& articolo,
                     double& prezzo) {
  if (causale != CAUSALE_SCARICO && causale != CAUSALE_CARICO) return false;
  // Checked before the cast below, where a negative number would turn into a huge index. On false,
  // prezzo keeps the caller's value.
  if (parte.listino < 0 || parte.listino > 50) return false;
  prezzo = articolo.listino[size_t(parte.listino)];
  return true;
}

// Reads the longest leading number and ignores what follows: "+12.5%" gives 12.5, "1.2.3" gives
// 1.2, "5,5" gives 5. Text without a leading number gives 0.
double percentuale(const QString& testo) {
  QString t = testo.trimmed();
  qsizetype fine = 0;
  if (fine < t.size() && (t[fine] == QLatin1Char('+') || t[fine] == QLatin1Char('-'))) ++fine;
  bool punto = false;
  while (fine < t.size() && (t[fine].isDigit() || (t[fine] == QLatin1Char('.') && !punto))) {
    if (t[fine] == QLatin1Char('.')) punto = true;
    ++fine;
  }
  bool ok = false;
  const double v = t.left(fine).toDouble(&ok);
  return ok ? v : 0;
}

EsitoRiga registra_riga_movimento(const RigaMovimento& r) {
  if (r.parte.isEmpty()) {
    avvisa_registrazione("Non è stato inserito il cliente/fornitore");
    return EsitoRiga::ParteMancante;
  }
  if (r.data.isNull()) {
    avvisa_registrazione("Non è stata inserita la data");
    return EsitoRiga::DataMancante;
  }
  if (r.articolo.isEmpty()) {
    avvisa_registrazione("Non è stato inserito l'articolo");
    return EsitoRiga::ArticoloMancante;
  }
  // An absent quantity stops the line with no message or beep; a quantity of zero that is present
  // goes on.
  if (!r.quantita) return EsitoRiga::QuantitaMancante;
  // The party named in the field now, not a buffer another window filled.
  RecPianoConti parte;
  QString conto;
  if (cerca_conto_per_nome(r.parte, parte, &conto) != vmx::OK || parte.tipo_conto != tipo_conto_causale(r.causale)) {
    messaggi().beep();
    return EsitoRiga::ParteErrata;
  }
  if (controlla_data_esercizio(r.data) != DATA_VALIDA) return EsitoRiga::DataErrata;
  RecArticolo articolo;
  // The other key only when the code is surely not there: a code that
  // could not be read never falls back on another article.
  Ricerca trovato = trova_articolo(r.articolo, RicercaArticolo::Codice, articolo);
  if (trovato.assente()) trovato = trova_articolo(r.articolo, r.ricerca, articolo);
  if (trovato.fallita()) return EsitoRiga::NonRegistrata;  // told
  if (trovato.assente()) {
    messaggi().beep();
    return EsitoRiga::ArticoloErrato;
  }
  Movimento m;
  m.causale = r.causale;
  m.data = chiave_data(r.data);
  m.numero_documento = r.numero_documento ? QString::number(r.numero_documento) : QString();
  // The text typed may be the article's other key, so the movement takes the code from the record
  // found.
  m.codice_articolo = articolo.codice.isEmpty() ? r.articolo : articolo.codice;
  m.quantita = *r.quantita;
  m.valore = r.valore;
  m.conto = conto;
  m.provincia = parte.provincia;
  m.categoria = articolo.categoria;
  return posta_movimento(m) == EsitoMovimento::Registrato ? EsitoRiga::Registrata : EsitoRiga::NonRegistrata;
}

// Fixed columns: 31 for the description, cut or padded, 11 for the price and 5 blanks, so the code
// starts after 47 characters while the price fits its width.
QString riga_veloce(const PezzoVeloce& p) {
  return p.descrizione.leftJustified(31, QLatin1Char(' '), true) +
         formatta(p.prezzo, QStringLiteral("#####0.00")).rightJustified(11) + QStringLiteral("     ") + p.codice;
}

bool pezzo_da_barre(const QString& barre, int listino, PezzoVeloce& pezzo) {
  RecArticolo a;
  if (!trova_articolo(barre, RicercaArticolo::Barre, a).trovato()) return false;
  pezzo.codice = a.codice;
  pezzo.descrizione = a.descrizione;
  // Rounded here once, so the total shown and the value posted start from the same price. A list
  // outside 1 to 50 gives price 0.
  pezzo.prezzo = listino >= 1 && listino <= 50 ? arrotonda_cent(a.listino[size_t(listino)]) : 0;
  return true;
}

QString totale_veloce(const std::vector<PezzoVeloce>& pezzi) {
  // Added up in Valuta because a double cannot hold amounts such as 0.10 exactly.
  Valuta totale;
  for (const PezzoVeloce& p : pezzi) totale += Valuta::da_double(p.prezzo);
  return formatta(totale.a_double(), QStringLiteral("#,###,##0.00"));
}

// An empty result means today lies outside the working year; registra_scarico_veloce refuses the
// sale on it.
QString data_scarico_veloce() {
  const QString oggi = data_a_chiave(data_oggi);
  return oggi.size() == 8 && oggi.left(4) == anno_lavoro ? oggi : QString();
}

bool registra_scarico_veloce(const std::vector<PezzoVeloce>& pezzi) {
  if (pezzi.empty()) return true;
  // A sale is dated the day it is made: on a day outside the working year it
  // belongs to no movement this year can hold.
  if (data_scarico_veloce().isEmpty()) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("La data di oggi non appartiene all'anno di lavoro ") + anno_lavoro +
                         QStringLiteral(": lo scarico non viene registrato"),
                     48, QStringLiteral("Errore"));
    return false;
  }
  apri_magazzino();
  if (stato_archivio != vmx::OK) return false;
  apri_movim_magazzino();
  bool riuscito = stato_archivio == vmx::OK;
  if (riuscito) {
    // Declared before the collection, which thus becomes a savepoint of it and is destroyed first.
    // Both end with this block, before the archives are closed below.
    vmx::Registrazione reg{han_pr, han_ma, han_mm};
    riuscito = reg.stato() == vmx::OK;
    if (!riuscito) (void)esito_archivio(reg.stato(), OP_REGISTRAZIONE, 15, 60);  // told: nothing posted
    const QString data = data_scarico_veloce();
    // Each article and the movement counter are read and rewritten once.
    std::optional<MovimentiRegistrazione> magazzino;
    if (riuscito) magazzino.emplace();
    for (size_t i = 0; riuscito && i < pezzi.size(); ++i) {
      RecArticolo a;
      // Read only for existence and category; posta_movimento reads the article under its lock.
      // One that disappears in between makes the posting fail and undoes the whole sale.
      const vmx::Status letto = leggi(han_ma, 0, vmx::GET_UGUALE, pezzi[i].codice, a);
      if (letto == vmx::NON_TROVATO) continue;  // gone meanwhile
      riuscito = esito_archivio(letto, OP_LETTURA, 14, 60);
      if (!riuscito) break;
      Movimento m;
      m.causale = CAUSALE_SCARICO;
      m.data = data;
      m.numero_documento = QStringLiteral("0");
      m.codice_articolo = pezzi[i].codice;
      m.quantita = 1;
      m.valore = pezzi[i].prezzo;
      m.categoria = a.categoria;
      riuscito = posta_movimento(m) == EsitoMovimento::Registrato;
    }
    // The collection must be written before the outer commit, which makes it permanent. After a
    // failure the short circuit skips both, and the destructors roll everything back.
    riuscito = riuscito && magazzino->scrivi() == vmx::OK;  // reported there
    if (riuscito) {
      const vmx::Status st = reg.commit();
      riuscito = st == vmx::OK;
      if (!riuscito) (void)esito_archivio(st, OP_REGISTRAZIONE, 15, 60);  // told: nothing posted
    }
  }
  // Kept across the closings, so the caller finds the status of the posting and not theirs.
  const vmx::Status st = stato_archivio;
  if (han_mm != 0) chiudi_movim_magazzino();
  chiudi_magazzino();
  stato_archivio = st;
  return riuscito;
}

}  // namespace tarvo
