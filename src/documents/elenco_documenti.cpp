/*
 * Turns one index walk over archive 12 into a text grid, and that grid into spreadsheet cells.
 * When a range is wanted, date_elenco comes first: it yields the two key bounds that
 * elenco_documenti hands to in_elenco for each chain met. A chain that passes has its party looked
 * up by account and becomes ten finished texts in riga_elenco. elenco_su_foglio works from those
 * texts alone and reads amounts back through numero_cella_elenco, so the number formats written by
 * the one must stay readable by the other.
 */
#include "documents/elenco_documenti.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "core/record/ricerca.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"
#include "platform/sheet/foglio_dati.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

// One loader, elenco_documenti, serves every entry.
const std::array<TipoElenco, 9> TIPI_ELENCO{{
    {1, "Offerta (prevent.)", 1},  // elenca_offerte
    {2, "Conferma ordine", 2},     // elenca_conferme_ordine
    {4, "DDT (bolla vend.)", 4},   // elenca_ddt
    {5, "Bolla reso", 7},          // elenca_bolle_reso
    {8, "Fattura vendita", 6},     // elenca_fatture
    {9, "Nota credito", 9},        // elenca_note_credito
    {10, "Ordine fornitore", 10},  // elenca_ordini_fornitore
    {11, "Bolla carico", 11},      // elenca_bolle_carico
    {12, "Corrispettivo", 12},     // elenca_corrispettivi
}};

namespace {

constexpr std::array<int, COLONNE_ELENCO> LARGHEZZE_ELENCO{700, 1300, 2500, 2500, 1700, 1700, 1500, 1500, 1100, 1400};

// A stored date in the screen form; empty when none is stored.
QString data_elenco(const QString& chiave) {
  // The blank forms a date field can leave in the record count as no date, so the cell stays empty
  // instead of showing converted slashes or underscores.
  const QString t = chiave.trimmed();
  if (t.isEmpty() || t == QLatin1String("//") || t == QLatin1String("__/__/____") ||
      t == QLatin1String("________"))
    return {};
  return ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
}

}  // namespace

const RigaElenco& intestazioni_elenco() {
  static const RigaElenco t{QStringLiteral("N."),         QStringLiteral("Data"),         QStringLiteral("Ragione sociale"),
                            QStringLiteral("Città"),      QStringLiteral("Tot. merce"),   QStringLiteral("Tot. fattura"),
                            QStringLiteral("Data spediz."), QStringLiteral("Vettore"),    QStringLiteral("N. colli"),
                            QStringLiteral("Peso lordo")};
  return t;
}

int larghezza_colonna_elenco(int colonna) {
  return colonna >= 0 && colonna < COLONNE_ELENCO ? LARGHEZZE_ELENCO[colonna] : 0;
}

// Columns count from 0 here; elenco_su_foglio writes the same four as numbers, so the two lists
// change together.
bool colonna_elenco_a_destra(int colonna) { return colonna == 4 || colonna == 5 || colonna == 8 || colonna == 9; }

Valuta totale_documento_elenco(const RecDocumento& d) {
  Valuta t;
  for (size_t i = 0; i < d.imponibile_iva.size(); ++i) {
    // Each amount becomes Valuta before it is added, so binary fractions do not pile up over the
    // slots. A taxable 100 with tax 22 adds 122, or 100 when flag_iva_unica is 1.
    t += Valuta::da_double(d.imponibile_iva[i]);
    if (d.flag_iva_unica != 1) t += Valuta::da_double(d.imposta_iva[i]);
  }
  return t;
}

RigaElenco riga_elenco(const RecDocumento& d, int slot, const QString& ragione_sociale, const QString& citta) {
  const bool ultime_cinque = slot == 6 || slot == 9 || slot == 12;
  // A text shorter than five characters comes back whole from right(5); a longer one such as
  // "2400123" keeps "00123" and shows as 123.
  const QString numero = ultime_cinque ? d.numero[slot].right(5) : d.numero[slot];
  const QString importi = QStringLiteral("###,###,##0.00");
  RigaElenco r;
  r[0] = formatta(valore_testo(numero), QStringLiteral("#####"));
  r[1] = ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data[slot]));
  r[2] = ragione_sociale;
  r[3] = citta;
  r[4] = formatta(Valuta::da_double(d.totale_merce).a_double(), importi);
  r[5] = formatta(totale_documento_elenco(d).a_double(), importi);
  r[6] = data_elenco(d.data_trasporto);
  r[7] = d.vettore_nome;
  r[8] = formatta(d.colli, QStringLiteral("###"));
  // Zero is tested apart because this format has a fixed 0 on each side of the point and would
  // print it; the packages' "###" has no fixed digit.
  r[9] = d.peso_lordo == 0 ? QString() : formatta(d.peso_lordo, QStringLiteral("####0.0"));
  return r;
}

bool in_elenco(const RecDocumento& d, int slot, bool tutti, const QString& chiave_dalla_data,
               const QString& chiave_alla_data) {
  if (slot < 1 || slot > 12) return false;
  const QString& numero = d.numero[slot];
  if (numero.isEmpty() || (slot == 6 && numero == QLatin1String("riep."))) return false;
  if (tutti) return true;
  const QString& data = d.data[slot];
  // Equal length and year first make text order the same as date order: "20240315" lies between
  // "20240301" and "20240331". An empty date sorts before a filled lower bound and is left out.
  return !(data < chiave_dalla_data) && !(data > chiave_alla_data);
}

std::vector<RigaElenco> elenco_documenti(int slot, bool tutti, const QString& chiave_dalla_data,
                                         const QString& chiave_alla_data) {
  std::vector<RigaElenco> righe;
  if (slot < 1 || slot > 12) return righe;
  ArchivioAperto xx{han_xx, apri_documenti, chiudi_documenti};
  if (!xx.aperto()) return righe;
  vmx::LetturaALotti lotti;
  RecDocumento d;
  // The whole index: a read that fails is told, then "Stampa interrotta",
  // and the list is empty, never a part. So is a party that cannot be read;
  // one not in the chart shows no name.
  vmx::Status parte = vmx::OK;
  // Returning false from the callback ends the walk early; the party's failure is kept in `parte`
  // because `st` speaks only for the walk over the documents.
  const vmx::Status st = percorri(han_xx, slot, d, [&] {
    lotti.riga();
    if (!in_elenco(d, slot, tutti, chiave_dalla_data, chiave_alla_data)) return true;
    RecPianoConti p;
    const Ricerca r = cerca(han_pc, 0, d.conto, p);
    if (r.fallita()) {
      parte = r.stato();
      return false;
    }
    const bool trovato = r.trovato();
    righe.push_back(riga_elenco(d, slot, trovato ? p.ragione_sociale : QString(), trovato ? p.citta : QString()));
    return true;
  });
  const bool letti =
      parte == vmx::OK ? esito_archivio(st, OP_LETTURA, 12, 1291) : Ricerca(parte).letta(OP_LETTURA, 1, 1291);
  if (!letti) {
    mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
    righe.clear();
  }
  return righe;
}

int date_elenco(QString& dal, QString& al, const QString& oggi, QString& chiave_dalla_data, QString& chiave_alla_data) {
  if (dal == maschera_data || dal == QLatin1String("__/__/____")) dal = oggi;
  // The check gets a copy, so whatever it does to its argument does not reach the text shown in
  // the field.
  QString copia = dal;
  if (controlla_data_esercizio(copia) != DATA_VALIDA) return 2;
  if (al == maschera_data || al.isEmpty() || al == QLatin1String("__/__/____")) al = dal;
  copia = al;
  if (controlla_data_esercizio(copia) != DATA_VALIDA) return 3;
  chiave_dalla_data = data_a_chiave(dal);
  chiave_alla_data = data_a_chiave(al);
  return 0;
}

bool numero_cella_elenco(const QString& testo, double& valore) {
  QString t = testo.trimmed();
  if (t.isEmpty()) return false;
  // Thousands points go before the comma becomes a point; in the other order "1.234,50" would lose
  // its decimal mark and read as 123450.
  t.remove(QLatin1Char('.'));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  valore = t.toDouble(&ok);
  return ok;
}

void elenco_su_foglio(const std::vector<RigaElenco>& righe, FoglioDati& foglio) {
  const auto cella = [&foglio](int riga, int c, const QString& testo) {
    double v = 0;
    const bool numerica = c == 4 || c == 5 || c == 8 || c == 9;
    if (numerica && numero_cella_elenco(testo, v))
      foglio.numero(riga, c + 1, v);
    else if (numerica && testo.trimmed().isEmpty())
      return;
    else
      foglio.testo(riga, c + 1, testo);
  };
  for (int c = 0; c < COLONNE_ELENCO; ++c) cella(1, c, intestazioni_elenco()[c]);
  int riga = 1;
  for (const RigaElenco& r : righe) {
    ++riga;
    for (int c = 0; c < COLONNE_ELENCO; ++c) cella(riga, c, r[c]);
  }
  // Over the grid's rows, heading included, and one more.
  const int n = riga;
  // Sheet columns count from 1, so 5, 6, 9 and 10 are the grid's 4, 5, 8 and 9.
  const struct {
    int colonna;
    const char* formato;
  } formati[] = {{5, "#.##0,00"}, {6, "#.##0,00"}, {9, "#.##0"}, {10, "#.##0,0"}};
  for (const auto& f : formati) {
    // formato_numero takes no range and acts on the selection, so the selection must come first.
    foglio.seleziona(1, f.colonna, n + 1, f.colonna);
    foglio.formato_numero(QString::fromLatin1(f.formato));
  }
  foglio.adatta_colonne(1, 1, n, 13, true);
  foglio.cella_attiva(1, 1);
  foglio.seleziona(1, 1, 1, 1);
}

}  // namespace tarvo::documenti
