/*
 * Builds the counter sales summary by walking the documents on the TIPO_SCARICO_INTERNO index and
 * filtering each by date and payment type. Accepted documents add to the document total, while
 * their lines are merged into one row per article through a hash of normalised codes. Article
 * totals are summed only after the walk has succeeded. The remaining functions turn that result
 * into fixed-width list rows, labels and a printed report, and read no archive themselves.
 */
#include "documents/riepilogo_banco.h"

#include <QHash>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "core/record/campi.h"
#include "core/record/documento.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "documents/modello_documento.h"
#include "platform/base/numeri.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "warehouse/accesso.h"

namespace tarvo::documenti {

namespace {

constexpr int16_t ARCH_DOCUMENTI_RIEPILOGO = 12;
const QString FORMATO_RIEPILOGO = QStringLiteral("###,##0.00");

// Lines with no code, "*" or "**" carry no article, so they stay out of the article rows; the
// amount received for their document still counts in the document total.
bool codice_riepilogo(const QString& codice) {
  return !codice.isEmpty() && codice != QStringLiteral("*") && codice != QStringLiteral("**");
}

QString cifra_riepilogo(double v, int larghezza) {
  return formatta(v, FORMATO_RIEPILOGO).rightJustified(larghezza, QLatin1Char(' '), true);
}

}  // namespace

RiepilogoBanco riepilogo_banco(const QString& dal, const QString& al, const std::optional<QString>& pagamento) {
  RiepilogoBanco out;
  // Maps a normalised code to a position in out.articoli. A position stays valid when push_back
  // reallocates the vector, where a pointer or reference would not.
  QHash<QString, size_t> indice;
  ArchivioAperto xx(han_xx, apri_documenti, chiudi_documenti);
  if (!xx.aperto()) return out;
  RecDocumento d;
  QString chiave;
  vmx::LetturaALotti lotti;
  // The whole index: a read that fails is told, then "Stampa interrotta",
  // and the summary is empty, never a part with a part's totals.
  const vmx::Status st = percorri(han_xx, TIPO_SCARICO_INTERNO, d, [&] {
    lotti.riga();
    const QString& data = d.data[TIPO_SCARICO_INTERNO];
    // Dates are compared as text, which works because "yyyymmdd" sorts in calendar order.
    if (d.numero[TIPO_SCARICO_INTERNO].isEmpty() || data < dal || data > al) return;
    // No value in pagamento accepts every payment type; a value that is present but empty selects
    // only documents whose payment type is empty.
    if (pagamento && d.tipo_pagamento.compare(*pagamento, Qt::CaseInsensitive) != 0) return;
    out.documenti.push_back({d.numero[TIPO_SCARICO_INTERNO], data, d.importo_ricevuto, chiave});
    out.totale += Valuta::da_double(d.importo_ricevuto);
    for (int r = 1; r <= 100; ++r) {
      const QString& codice = d.codice_riga[r];
      if (!codice_riepilogo(codice)) continue;
      // The normalised form serves only as the key: " ab1" and "AB1" share a row, which keeps the
      // code and description met first.
      const QString norma = codice.trimmed().toUpper();
      auto it = indice.constFind(norma);
      if (it == indice.constEnd()) {
        indice.insert(norma, out.articoli.size());
        out.articoli.push_back({codice, d.descrizione_riga[r], d.quantita_riga[r], d.importo_riga[r]});
      } else {
        ArticoloRiepilogo& a = out.articoli[*it];
        a.quantita += d.quantita_riga[r];
        a.valore += d.importo_riga[r];
      }
    }
  }, &chiave);
  if (!esito_archivio(st, OP_LETTURA, ARCH_DOCUMENTI_RIEPILOGO, 2610)) {
    mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
    return RiepilogoBanco{};
  }
  // These totals come from the line amounts, whereas out.totale comes from the amounts received,
  // so the two need not agree.
  for (const ArticoloRiepilogo& a : out.articoli) {
    out.totale_quantita += Valuta::da_double(a.quantita);
    out.totale_valore += Valuta::da_double(a.valore);
  }
  return out;
}

// The number passes through its numeric value, so "00012" is shown as 12, padded to six
// characters.
QString riga_documento_riepilogo(const DocumentoRiepilogo& d) {
  return formatta(valore_testo(d.numero), QStringLiteral("######")).leftJustified(6) +
         ggmmaaaa_a_data(chiave_a_ggmmaaaa(d.data)) + QStringLiteral("    ") + cifra_riepilogo(d.importo, 12);
}

// The columns are cut and padded before raddoppia_e runs, so the widths hold for the text as it
// was before that call. The print passes the row through dimezza_e.
QString riga_articolo_riepilogo(const ArticoloRiepilogo& a) {
  return raddoppia_e(a.codice.leftJustified(14, QLatin1Char(' '), true) +
                     a.descrizione.leftJustified(30, QLatin1Char(' '), true) + cifra_riepilogo(a.quantita, 11) +
                     cifra_riepilogo(a.valore, 11));
}

QStringList etichette_riepilogo(const RiepilogoBanco& r) {
  const int n = static_cast<int>(r.documenti.size());
  QString media;
  // The test on n avoids a division by zero; a total of 100 over 3 documents gives 33.33.
  if (n > 0) media = formatta(Valuta::da_double(r.totale.a_double() / n).a_double(), FORMATO_RIEPILOGO);
  return {formatta(r.totale.a_double(), FORMATO_RIEPILOGO), QStringLiteral(" ") + QString::number(n), media};
}

void stampa_riepilogo_banco(const RiepilogoBanco& r, const QString& dal, const QString& al, const QString& oggi,
                            const QString& azienda, bool anteprima, stampa::Report& report) {
  const QString regola = stampa::regola(82);
  // The heading appears on page 1 only. The lambda captures the parameters by reference, so the
  // report must not call it after this function returns.
  report.intestazione([&](int pagina) {
    if (pagina > 1) return QStringList{};
    return QStringList{regola,
                       QStringLiteral("Data: ") + oggi + QStringLiteral("   RIEPILOGO DOCUMENTI ") +
                           QString(20, QLatin1Char(' ')) + QStringLiteral("  Dalla data: ") + dal,
                       azienda.leftJustified(40, QLatin1Char(' '), true) + QString(20, QLatin1Char(' ')) +
                           QStringLiteral(" Alla data:  ") + al,
                       regola,
                       QStringLiteral("Codice        Descrizione                      Quantità     Valore")};
  });
  report.chiusura_pagina(QString());
  report.avvia(anteprima, param_lettura.orientamento);
  for (const ArticoloRiepilogo& a : r.articoli) {
    report.riga(dimezza_e(riga_articolo_riepilogo(a)));
    report.controlla_pagina();
  }
  report.riga(regola);
  // Both labels are 17 characters long, so the two figures start in the same column.
  report.riga(QStringLiteral("Totale quantità: ") + formatta(r.totale_quantita.a_double(), FORMATO_RIEPILOGO));
  report.riga(QStringLiteral("Totale valore:   ") + formatta(r.totale_valore.a_double(), FORMATO_RIEPILOGO));
  report.fine(regola);
}

}  // namespace tarvo::documenti
