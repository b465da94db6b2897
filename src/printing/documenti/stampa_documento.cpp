/*
 * Gathers the data for one copy of a document and composes it on a print surface.
 * prepara_documento fills a DocumentoPronto and gives nothing back when a step refuses, so a
 * refusal comes before composing starts. componi_documento passes the result to the graphic or the
 * character-grid renderer, and conclusione tells the caller what to do with the finished copy. The
 * grid renderer keeps its current line, article, page and running quantity in p.dati, from which
 * riga_griglia fills each row, so these must be set before the row is printed. han_pc and han_civa
 * are used without being opened here and must already be open.
 */
#include "printing/documenti/stampa_documento.h"

#include <QSet>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"
#include "core/record/ricerca.h"
#include "platform/print/superficie.h"
#include "platform/recman/vmx.h"

namespace tarvo::documenti {
namespace {

// Report positions of the document printing's archive calls.
constexpr int16_t POS_LETTURA_DOCUMENTO = 8801;
constexpr int16_t POS_LETTURA_CODICE_IVA = 8802;
constexpr int16_t POS_LETTURA_ARTICOLO = 8803;
constexpr int16_t POS_LETTURA_SCELTA = 8804;
constexpr int16_t POS_LETTURA_MODULO = 8805;
constexpr int16_t POS_LETTURA_CONTO = 8806;

// Open and close positions of the archives read here (as their procedures).
constexpr int16_t POS_APRI_XX = 37, POS_CHIUDI_XX = 55;
constexpr int16_t POS_APRI_MA = 26, POS_CHIUDI_MA = 45;
constexpr int16_t POS_APRI_MODULO = 29, POS_CHIUDI_MODULO = 48;
constexpr int16_t POS_APRI_SSMOD = 30, POS_CHIUDI_SSMOD = 49;

const QString NON_SELEZIONATO =
    QStringLiteral("Il modulo di stampa non è stato selezionato nella scelta moduli di stampa.");
const QString NON_REGISTRATO = QStringLiteral("Il modulo di stampa non è registrato");

// An archive opened on a handle of the printing's own, so that a window's
// handle on the same archive stays as it is; closed when it goes.
class ArchivioLetto {
 public:
  ArchivioLetto(int16_t archivio, int16_t apertura, int16_t chiusura) : archivio_(archivio), chiusura_(chiusura) {
    apri_archivio(archivio, nome_archivio(archivio), h_, apertura);
    // Kept at once because stato_archivio is shared with other archive calls; the destructor must
    // close only what this object opened.
    aperto_ = stato_archivio == vmx::OK;
  }
  ~ArchivioLetto() {
    if (aperto_) chiudi_archivio(archivio_, h_, chiusura_);
  }
  // A copy would close the same handle twice.
  ArchivioLetto(const ArchivioLetto&) = delete;
  ArchivioLetto& operator=(const ArchivioLetto&) = delete;
  bool aperto() const { return aperto_; }
  vmx::Handle handle() const { return h_; }

 private:
  int16_t archivio_;
  int16_t chiusura_;
  int16_t h_ = 0;
  bool aperto_ = false;
};

void rifiuta(const QString& testo, const QString& titolo = QString()) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

// A read that failed was told under its archive; the copy is not printed.
std::optional<DocumentoPronto> interrotta() {
  mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
  return std::nullopt;
}

// The articles of the document's lines into p.articoli, each code once.
// False, told, when one cannot be read.
bool leggi_articoli(DocumentoPronto& p) {
  const RecDocumento& doc = p.dati.documento;
  // Opened at the first code that has to be read, so a document whose lines name no article does
  // not depend on archive 14.
  std::optional<ArchivioLetto> articoli;
  // Codes already looked up and not found, so a missing code repeated on several lines is read
  // once. They stay out of p.articoli, and articolo_della_riga reports them when their line is
  // printed.
  QSet<QString> assenti;
  // Lines count from 1. The scan skips empty codes instead of stopping at the first one, as the
  // grid renderer does.
  for (int i = 1; i <= RIGHE_DOCUMENTO; ++i) {
    const QString& codice = doc.codice_riga[size_t(i)];
    if (codice.isEmpty() || riga_senza_articolo(codice) || p.articoli.contains(codice) || assenti.contains(codice))
      continue;
    if (!articoli) {
      articoli.emplace(14, POS_APRI_MA, POS_CHIUDI_MA);
      if (!articoli->aperto()) return false;  // told by the open
    }
    RecArticolo a;
    const Ricerca r = cerca(articoli->handle(), 0, codice, a);
    if (!r.letta(OP_LETTURA, 14, POS_LETTURA_ARTICOLO)) return false;
    if (r.trovato())
      p.articoli.insert(codice, a);
    else
      assenti.insert(codice);
  }
  return true;
}

// The exact text of a count of millionths of a euro.
QString milionesimi(__int128 n) {
  // The sign is set aside and the digits come from the magnitude: -1234567 gives a fraction of
  // 234567 and a whole part of 1, hence "-1.234567".
  const bool negativo = n < 0;
  unsigned __int128 a = negativo ? static_cast<unsigned __int128>(-n) : static_cast<unsigned __int128>(n);
  const auto frazione = static_cast<uint64_t>(a % 1000000);
  a /= 1000000;
  QString intero;
  // Runs at least once, so an amount below one euro keeps its zero: 5 becomes "0.000005".
  do {
    intero.prepend(QLatin1Char(char('0' + int(a % 10))));
    a /= 10;
  } while (a > 0);
  return (negativo ? QStringLiteral("-") : QString()) + intero + QLatin1Char('.') +
         QStringLiteral("%1").arg(frazione, 6, 10, QLatin1Char('0'));
}

// Division rounded towards minus infinity, where C++ cuts towards zero: -7 / 2 gives q = -3 with a
// remainder of -1, and the differing signs bring it to -4, while 7 / 2 stays 3. b must not be
// zero.
__int128 per_difetto(__int128 a, __int128 b) {
  __int128 q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

bool nasconde_righe_asterisco(const QString& codice) {
  for (const char* c : {"fa", "fv", "nc", "bv", "br", "bb"})
    if (codice == QLatin1String(c)) return true;
  return false;
}

}  // namespace

int slot_codice_stampa(const QString& codice_stampa) {
  static const struct {
    const char* codice;
    int slot;
  } slot[] = {{"of", 1}, {"co", 2}, {"bp", 3}, {"bv", 4}, {"bb", 8},  {"br", 7},  {"fp", 5},
              {"fv", 6}, {"fa", 6}, {"nc", 9}, {"or", 10}, {"bc", 11}, {"rr", 12}};
  // The comparison is case-sensitive, so "FA" finds no slot.
  for (const auto& s : slot)
    if (codice_stampa == QLatin1String(s.codice)) return s.slot;
  return 0;
}

void numero_e_data(const RecDocumento& d, const QString& codice_stampa, QString& numero, QString& data) {
  const int slot = slot_codice_stampa(codice_stampa);
  if (slot == 0) {
    numero = QStringLiteral("0");
    data = QStringLiteral("//");
    return;
  }
  numero = d.numero[size_t(slot)];
  // right(5) turns "2400000123" into "00123" and leaves a shorter number as it is.
  for (const char* c : {"fv", "fa", "nc", "rr"})
    if (codice_stampa == QLatin1String(c)) numero = numero.right(5);
  data = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data[size_t(slot)]));
}

void calcola_totali(const RecDocumento& d, DatiStampa& out) {
  // The loop below adds to these, so they restart from zero and the function can be called again
  // on the same output.
  out.totale_imponibile = out.totale_imposta = out.totale_esente = Valuta();
  for (int i = 0; i < SLOT_IVA; ++i) {
    const Valuta imponibile = Valuta::da_double(d.imponibile_iva[size_t(i)]);
    const Valuta imposta = Valuta::da_double(d.imposta_iva[size_t(i)]);
    // The VAT amount decides, not the code or the rate. Slots of 100.00 with VAT 22.00 and 50.00
    // with VAT 0 give taxable 100.00, VAT 22.00 and exempt 50.00; with a withholding of 20.00 the
    // total is 152.00.
    if (imposta != Valuta()) {
      out.totale_imponibile += imponibile;
      out.totale_imposta += imposta;
    } else {
      out.totale_esente += imponibile;
    }
  }
  out.ritenuta_documento = d.flag_ritenuta == 1.0 ? Valuta::da_double(d.importo_ritenuta) : Valuta();
  out.totale_documento = out.totale_imposta + out.totale_imponibile + out.totale_esente - out.ritenuta_documento;

  // Goods total in ten-thousandths times a whole percent: millionths of a euro.
  const Valuta merce = Valuta::da_double(d.totale_merce);
  // An amount outside the currency type has no meaningful discount, so the text is emptied and the
  // net total is marked invalid instead of being computed.
  if (!merce.valida()) {
    out.importo_sconto_cassa.clear();
    out.totale_merce_netto = Valuta::non_valida();
    return;
  }
  // Held in 128 bits so that multiplying by the percentage cannot overflow. A goods total of
  // 123.45 is 1234500 units; at 3 percent the discount is 3703500 millionths, printed "3.703500".
  const __int128 unita = merce.unita();
  out.importo_sconto_cassa = milionesimi(unita * d.sconto_cassa);
  // Continuing the same case, 1234500 * 97 is 119746500 millionths. Dividing by 10000 leaves 11974
  // whole cents, and times 100 gives 1197400 units, that is 119.74.
  const __int128 netto = unita * (100 - d.sconto_cassa);  // millionths
  out.totale_merce_netto = Valuta::da_unita(static_cast<int64_t>(per_difetto(netto, 10000) * 100));
}

bool calcola_riepilogo_iva(const RecDocumento& d, DatiStampa& out) {
  for (RigaRiepilogoIva& r : out.riepilogo) r = RigaRiepilogoIva{};
  int riga = 0;
  for (int i = 0; i < SLOT_IVA && riga < RIGHE_RIEPILOGO_IVA; ++i) {
    const Valuta imponibile = Valuta::da_double(d.imponibile_iva[size_t(i)]);
    if (imponibile == Valuta()) continue;
    // Incremented before use, so the rows fill from index 1 without gaps and element 0 stays
    // blank, whatever slots were skipped.
    RigaRiepilogoIva& r = out.riepilogo[size_t(++riga)];
    r.codice = d.codiva_iva[size_t(i)];
    r.aliquota = d.aliquota_iva[size_t(i)];
    r.imponibile = imponibile;
    r.imposta = Valuta::da_double(d.imposta_iva[size_t(i)]);
    // Declared inside the loop so that a code not found cannot inherit the description of the
    // previous row.
    RecCodiceIva codice;
    const Ricerca letto = cerca(han_civa, 1, r.codice, codice);
    if (!letto.letta(OP_LETTURA, 9, POS_LETTURA_CODICE_IVA)) return false;
    if (letto.assente()) (void)esito_archivio(letto.stato(), OP_LETTURA, 9, POS_LETTURA_CODICE_IVA);  // reported: prints empty
    r.descrizione = codice.descrizione;  // empty for a code not there
  }
  return true;
}

void articolo_della_riga(DocumentoPronto& p, const QString& codice, int16_t posizione) {
  // Nothing is read from the archive here: the map was filled by leggi_articoli. A miss is
  // reported with a not-found status supplied below, as if the read had just happened.
  const auto it = p.articoli.constFind(codice);
  if (it != p.articoli.constEnd()) {
    p.dati.articolo = *it;
    return;
  }
  p.dati.articolo = RecArticolo{};
  (void)esito_archivio(vmx::NON_TROVATO, OP_LETTURA, 14, posizione);  // reported: the line prints without it
}

std::optional<DocumentoPronto> prepara_documento(const RichiestaStampa& r) {
  DocumentoPronto p;
  const QString& codice = r.codice_stampa;
  if (r.anteprima_bozza) {
    // The window's document is taken as it stands, without looking up chiave_documento, and the
    // preview is forced whatever anteprima_documento says.
    p.dati.documento = *r.anteprima_bozza;
    p.stampabile = false;
    p.anteprima = true;
  } else {
    ArchivioLetto xx(12, POS_APRI_XX, POS_CHIUDI_XX);
    if (!xx.aperto()) return std::nullopt;
    const Ricerca letto = cerca(xx.handle(), 0, r.chiave_documento, p.dati.documento);
    if (!letto.letta(OP_LETTURA, 12, POS_LETTURA_DOCUMENTO)) return interrotta();
    if (letto.assente()) {
      (void)esito_archivio(letto.stato(), OP_LETTURA, 12, POS_LETTURA_DOCUMENTO);  // reported, then said
      mostra_messaggio(QStringLiteral("Il documento da stampare non è stato trovato."), 48, QString());
      return std::nullopt;
    }
    p.anteprima = r.anteprima_documento;
  }
  p.codice_stampa = codice;

  // The company's choice; a choice never stored counts as no choice.
  RecSceltaModulo scelta;
  {
    ArchivioLetto ssmod(24, POS_APRI_SSMOD, POS_CHIUDI_SSMOD);
    // A choice that does not read (or whose archive would not open, told by
    // the open) is never taken for no choice.
    if (!ssmod.aperto()) return interrotta();
    if (const vmx::Status st = leggi(ssmod.handle(), 0, vmx::GET_UGUALE, QStringLiteral("1"), scelta);
        st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 24, POS_LETTURA_SCELTA))
      return interrotta();
  }
  QString testo;
  // A print code without a field of its own leaves testo empty and is refused just like a choice
  // never made.
  if (!r.salta_scelta_modulo)
    if (const int campo = campo_scelta_modulo(codice); campo > 0) testo = scelta.modulo[size_t(campo)];
  if (testo.isEmpty()) {
    rifiuta(NON_SELEZIONATO);
    return std::nullopt;
  }
  if (testo.startsWith(QLatin1String("tipo 1 - ")))
    p.tipo_modulo = 1;
  else if (testo.startsWith(QLatin1String("tipo 2 - ")))
    p.tipo_modulo = 2;
  // Skips the nine-character prefix and takes at most 50 characters: "tipo 2 - Fattura A" gives
  // type 2 and "Fattura A". A text with neither prefix keeps type 0, and a bare prefix gives an
  // empty name; both are refused below.
  p.nome_modulo = testo.mid(9, 50).trimmed();
  if (p.tipo_modulo == 0 || p.nome_modulo.isEmpty()) {
    rifiuta(NON_REGISTRATO);
    return std::nullopt;
  }
  if (p.tipo_modulo == 2) {
    // The object must exist before the read, which fills it in place. For a grid layout it stays
    // empty.
    p.grafico.emplace();
    switch (leggi_modulo_grafico(p.nome_modulo, *p.grafico)) {
      case LetturaModulo2::Letto:
        break;
      case LetturaModulo2::Assente:
        rifiuta(NON_REGISTRATO);
        return std::nullopt;
      case LetturaModulo2::Fallita:
        return interrotta();
    }
  } else {
    ArchivioLetto modulo(23, POS_APRI_MODULO, POS_CHIUDI_MODULO);
    if (!modulo.aperto()) return interrotta();  // told by the open
    const Ricerca letto = cerca(modulo.handle(), 0, p.nome_modulo, p.modulo);
    if (!letto.letta(OP_LETTURA, 23, POS_LETTURA_MODULO)) return interrotta();
    if (letto.assente()) {
      rifiuta(NON_REGISTRATO);
      return std::nullopt;
    }
  }

  // Refers into p.dati, the same object the calculations below write to. That works because they
  // only read documento and write to other members.
  const RecDocumento& d = p.dati.documento;
  if (!d.conto.isEmpty()) {
    const Ricerca letto = cerca(han_pc, 0, d.conto, p.dati.conto);
    if (!letto.letta(OP_LETTURA, 1, POS_LETTURA_CONTO)) return interrotta();
    if (letto.assente()) {
      rifiuta(QStringLiteral("Non è stato trovato nel piano dei conti il nominativo corrispondente"),
              QStringLiteral("Errore"));
      return std::nullopt;
    }
  }
  if (!leggi_articoli(p)) return interrotta();
  p.dati.azienda = dataz_lettura;
  p.dati.anno = anno_lavoro;
  p.dati.trasporto = r.trasporto;
  calcola_totali(d, p.dati);
  if (!calcola_riepilogo_iva(d, p.dati)) return interrotta();
  numero_e_data(d, codice, p.dati.numero_documento, p.dati.data_documento);
  return p;
}

void stampamodulo2(stampa::Superficie& s, DocumentoPronto& p) {
  const RecModulo& m = p.modulo;
  DatiStampa& d = p.dati;
  const RecDocumento& doc = d.documento;
  const int colonne = m.colonne;
  // The counts come from the stored layout and index arrays of rows numbered from 1, so they are
  // held within 0..RIGHE_MODULO.
  const int righe_testa = std::clamp<int>(m.righe_testa, 0, RIGHE_MODULO);
  const int righe_coda = std::clamp<int>(m.righe_coda, 0, RIGHE_MODULO);
  const int righe_centrali = std::max<int>(m.righe_centrali, 0);

  stampa::avvia_report(s, p.anteprima || param_lettura.imposta_stampante == 1, param_lettura.orientamento);
  d.pagina_documento = 1;
  d.totale_quantita = Valuta();
  d.articolo = RecArticolo{};
  d.riga = 0;
  const auto testa = [&] {
    for (int r = 1; r <= righe_testa; ++r) s.stampa_riga(riga_griglia(m.testo_testa[size_t(r)], colonne, d));
  };
  testa();

  // The lines before the first one without a code.
  int n = 0;
  while (n < RIGHE_DOCUMENTO && !doc.codice_riga[size_t(n + 1)].isEmpty()) ++n;
  const bool nascondi = nasconde_righe_asterisco(p.codice_stampa);
  const auto stampata = [&](int i) { return !(nascondi && doc.codice_riga[size_t(i)] == QLatin1String("*")); };
  // Hidden lines at the end must not count as remaining, or they would open a page with no line on
  // it. With A, B and "*" on an invoice and two body rows, n is 3 but ultima is 2, so no break
  // follows B.
  int ultima = n;  // the last line that prints
  while (ultima > 0 && !stampata(ultima)) --ultima;

  int j = 0;  // body rows on this page
  for (int i = 1; i <= ultima; ++i) {
    if (!stampata(i)) continue;
    d.riga = i;
    const QString& codice = doc.codice_riga[size_t(i)];
    d.articolo = RecArticolo{};
    if (!riga_senza_articolo(codice)) {
      articolo_della_riga(p, codice, POS_LETTURA_ARTICOLO);
      // Grows as lines are printed: the tail gets the full sum, while a repeated head sees only
      // the lines before it. Lines without an article do not count.
      d.totale_quantita += Valuta::da_double(doc.quantita_riga[size_t(i)]);
    }
    s.stampa_riga(riga_griglia(m.riga_centrale, colonne, d));
    // With 10 body rows, 25 printed lines break after the 10th and 20th and leave j at 5, so five
    // blank rows follow. Exactly 20 lines break once and need no blank rows. A count of 0 puts
    // each printed line on its own page.
    if (++j >= righe_centrali && i < ultima) {
      s.nuova_pagina();
      // Raised before testa(), which reads it by reference, so the repeated head carries the new
      // page's number.
      ++d.pagina_documento;
      testa();
      j = 0;
    }
  }
  // The tail starts at the same row of every last page; its line codes
  // name the line after the last one, which has none.
  for (; j < righe_centrali; ++j) s.stampa_riga(QString());
  d.riga = n + 1;
  d.articolo = RecArticolo{};
  for (int r = 1; r <= righe_coda; ++r) s.stampa_riga(riga_griglia(m.testo_coda[size_t(r)], colonne, d));
  stampa::chiudi_report(s);
}

void componi_documento(stampa::Superficie& s, DocumentoPronto& p) {
  // A graphic copy relies on p.grafico, which prepara_documento fills only for type 2; other
  // values go to the grid renderer.
  if (p.tipo_modulo == 2)
    Stampamodulo2x(s, p);
  else
    stampamodulo2(s, p);
}

Conclusione conclusione(const DocumentoPronto& p) {
  // The preview wins over the printer choice when both are asked for.
  if (p.anteprima) return Conclusione::Anteprima;
  // stampamodulo2 tests the same parameter when it opens the report, so it must not change between
  // composing and this call, or the answer would not match how the copy was held.
  if (param_lettura.imposta_stampante == 1) return Conclusione::SceltaStampante;
  return Conclusione::Stampato;
}

}  // namespace tarvo::documenti
