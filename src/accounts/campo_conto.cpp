/*
 * Completes an account name as it is typed and finds an account by its name. A VarianteCampo sets
 * the key, prefix and kinds; completa_nome_conto deals with a selected tail, then passes the
 * keystroke to completa_digitazione together with a look-up on the chart. completa_digitazione
 * handles only text, caret and selection, and calls that look-up once enough has been typed. The
 * look-up reads through han_pc, which must already be open.
 */
#include "accounts/campo_conto.h"

#include <QStringList>
#include <QtCore/qnamespace.h>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/segnalazioni.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"

namespace tarvo {

bool VarianteCampo::accetta(const QString& tipo) const {
  // Kinds are compared as whole words, so with "s c f ag" the kind "a" is refused; an empty kind
  // passes only when tipi is empty.
  if (tipi.isEmpty()) return true;
  return !tipo.isEmpty() && tipi.split(u' ').contains(tipo);
}

namespace varianti {
// The braces fill chiave, prefisso, tipi and lista in declaration order, so reordering the
// struct's fields would break these variants; both flags stay false.
VarianteCampo tutti_i_conti() { return {1, "", "", ListaRicerca::ricerca1}; }
VarianteCampo conti_movimentabili() { return {1, "", "s c f ag", ListaRicerca::ricerca6}; }
VarianteCampo sottoconti() { return {58, "s", "s", ListaRicerca::ricerca5}; }
VarianteCampo clienti() { return {58, "c", "c", ListaRicerca::ricerca2}; }
VarianteCampo fornitori() { return {58, "f", "f", ListaRicerca::ricerca3}; }
VarianteCampo clienti_per_nome() { return {1, "", "c", ListaRicerca::ricerca2}; }
VarianteCampo fornitori_per_nome() { return {1, "", "f", ListaRicerca::ricerca3}; }
VarianteCampo clienti_fornitori_per_nome() { return {1, "", "c f", ListaRicerca::ricerca7}; }
VarianteCampo clienti_e_fornitori() { return {59, "cf", "c f ag", ListaRicerca::ricerca7}; }
VarianteCampo senza_completamento() { return {0, "", "", ListaRicerca::ricerca7}; }
VarianteCampo conti_scheda() {
  VarianteCampo v = conti_movimentabili();
  v.sostituisce_coda = true;
  return v;
}
VarianteCampo parti_estratto() {
  VarianteCampo v = clienti_e_fornitori();
  v.sostituisce_coda = true;
  return v;
}
}  // namespace varianti

namespace {
constexpr int LUNGHEZZA_NOME = 30;

// A name as the name index orders it: letter case and accents aside.
QString radice_ordine(const QString& nome) {
  // Form D splits an accented letter into the letter and a combining mark, and the loop drops the
  // mark: "Nicolò" becomes "nicolo".
  QString base;
  for (QChar c : nome.toCaseFolded().normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing) base += c;
  return base;
}

void alla_fine(StatoTesto& s, const QString& testo) {
  s.testo = testo;
  s.cursore = static_cast<int>(testo.size());
  s.lunghezza_selezione = 0;
}
}  // namespace

bool completa_digitazione(int tasto, const QString& carattere, int massimo, StatoTesto& s,
                          const std::function<QString(const QString&)>& proposta) {
  if (param_lettura.completamento_descrizioni != 1) return false;
  const QString t = s.testo;
  // While a proposed tail is selected the caret stands before it, so this hands the key to the
  // field; completa_nome_conto cuts the tail first for variants that ask for it.
  if (s.cursore < t.size()) return false;
  if (tasto == Qt::Key_Backspace) {
    if (t.isEmpty()) return false;
    // No proposal is asked for after a deletion, otherwise the removed text could come straight
    // back.
    alla_fine(s, t.left(t.size() - 1));
    return true;
  }
  if (tasto == Qt::Key_Tab || tasto == Qt::Key_Backtab || tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
    return false;
  if (carattere.isEmpty() || !carattere.at(0).isPrint()) return false;
  if (t.size() + carattere.size() > massimo) return false;

  const QString digitato = t + carattere;
  // Stored before the look-up, so the typed text stands whenever nothing is proposed.
  alla_fine(s, digitato);
  if (digitato.size() < 3) return true;
  const QString proposto = proposta(digitato);
  if (proposto.isEmpty()) return true;
  // Typing "ros" with "Rossi Mario" proposed shows the name in its own letter case, with the caret
  // at 3 and the remaining 8 characters selected.
  s.testo = proposto;
  s.cursore = static_cast<int>(digitato.size());
  s.lunghezza_selezione = static_cast<int>(proposto.size() - digitato.size());
  return true;
}

bool completa_nome_conto(const VarianteCampo& v, int tasto, const QString& carattere, StatoTesto& s) {
  if (v.chiave == 0) return false;
  // The caret marks the start of the selection: in "Rossi" with caret 3 and 2 selected, 3 + 2
  // reaches the size of 5, so "si" is a tail.
  const bool coda = s.lunghezza_selezione > 0 && s.cursore + s.lunghezza_selezione >= s.testo.size();
  if (v.sostituisce_coda && coda && param_lettura.completamento_descrizioni == 1 && tasto != Qt::Key_Tab &&
      tasto != Qt::Key_Backtab && tasto != Qt::Key_Return && tasto != Qt::Key_Enter &&
      (tasto == Qt::Key_Backspace || (!carattere.isEmpty() && carattere.at(0).isPrint()))) {
    // The copy has no selection, so the call below cannot enter this branch again.
    StatoTesto senza_coda{s.testo.left(s.cursore), s.cursore, 0};
    if (!completa_nome_conto(v, tasto, carattere, senza_coda)) {
      // Backspace on the bare text left nothing to remove: the tail goes alone.
      senza_coda.cursore = static_cast<int>(senza_coda.testo.size());
    }
    s = senza_coda;
    return true;
  }
  return completa_digitazione(tasto, carattere, LUNGHEZZA_NOME, s, [&v](const QString& digitato) {
    RecPianoConti conto;
    const Ricerca esatto = cerca(han_pc, v.chiave, v.prefisso + digitato, conto);
    // A read that failed leaves no place to walk on from: told, nothing proposed.
    if (!esatto.letta(OP_LETTURA, 1, 2447)) return QString();
    // An exact match of a kind not accepted does not stop here: the walk goes on to the entries
    // after it.
    if (esatto.trovato() && v.accetta(conto.tipo_conto)) return QString();
    const QString radice = radice_ordine(digitato);
    QString proposta;
    // The walk starts from the place the exact search left, so that search must come first.
    // Returning false from the callback ends it, and without legge_avanti that happens at the
    // first record.
    const vmx::Status st = percorri_da(han_pc, v.chiave, vmx::GET_SUCCESSIVO, conto, [&] {
      const QString& nome = conto.ragione_sociale;
      const bool inizia =
          nome.size() >= digitato.size() && nome.left(digitato.size()).compare(digitato, Qt::CaseInsensitive) == 0;
      if (!v.legge_avanti) {
        if (inizia && v.accetta(conto.tipo_conto)) proposta = nome;
        return false;
      }
      // With "nicolo" typed, "Nicolò Bianchi" fails inizia, because the accent counts there, but
      // shares the root, so the walk passes over it and can still reach "Nicolo Verdi". The first
      // name with another root ends it.
      if (!radice_ordine(nome).startsWith(radice)) return false;
      if (inizia && v.accetta(conto.tipo_conto)) {
        proposta = nome;
        return false;
      }
      return true;
    });
    // A name the chart could not be read for is not proposed.
    return esito_archivio(st, OP_LETTURA, 1, 2447) ? proposta : QString();
  });
}

vmx::Status cerca_conto_per_nome(const QString& nome, RecPianoConti& conto, QString* codice) {
  // The name is passed without a prefix and the kind is not checked; a caller that needs a certain
  // kind must look at conto.tipo_conto.
  return leggi(han_pc, 1, vmx::GET_UGUALE, nome, conto, codice);
}

}  // namespace tarvo
