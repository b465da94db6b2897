#include "duedates/stampa_scadenzario.h"

#include "core/base/globali.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/servizi/scadenze.h"
#include "duedates/scadenzari.h"

namespace tarvo {
namespace {

struct Impaginazione {
  const char* titolo;
  int spazi_prima_pagina;  // between the date and the title on page 1
  int spazi_prima;         // on the later pages
  int spazi_dopo;          // between the title and "Pag. "
};

const Impaginazione& impaginazione(Scadenzario s) {
  static const Impaginazione rd{"SCADENZARIO CLIENTI RIMESSE DIRETTE", 8, 10, 15};
  static const Impaginazione rb{"SCADENZARIO CLIENTI RICEVUTE BANCARIE", 10, 10, 15};
  static const Impaginazione sf{"SCADENZARIO FORNITORI", 10, 10, 20};
  return s == Scadenzario::ClientiRd ? rd : s == Scadenzario::ClientiRb ? rb : sf;
}

class Report {
 public:
  Report(RigheStampa& out, const RichiestaScadenzario& r)
      : out_(out), r_(r), imp_(impaginazione(r.scadenzario)), regola_(85, QChar(0x00AF)) {}

  void componi() {
    testata();
    const RegistroScadenze& reg = registro_scadenze(r_.scadenzario);
    reg.apri();
    if (stato_archivio == vmx::OK) {
      scorri_scadenze(r_.scadenzario, r_.dalla_data, [this](const VoceScadenza& v) { return voce(v); });
      reg.chiudi();
    }
    out_.riga(regola_);
    out_.riga(QStringLiteral("Totale importo: ") + formatta(totale_.a_double(), QStringLiteral("###,###,##0.00")));
  }

 private:
  void testata() {
    const int prima = pagina_ == 1 ? imp_.spazi_prima_pagina : imp_.spazi_prima;
    out_.riga(regola_);
    out_.riga(QStringLiteral("Data: ") + r_.data_stampa + QString(prima, QLatin1Char(' ')) +
              QString::fromLatin1(imp_.titolo) + QString(imp_.spazi_dopo, QLatin1Char(' ')) + QStringLiteral("Pag. ") +
              numero_a_testo(pagina_));
    out_.riga(r_.azienda);
    out_.riga(regola_);
    out_.riga(r_.scadenzario == Scadenzario::Fornitori
                  ? QStringLiteral(" N. e data fatt.   Fornitore                            Importo  Scadenza ")
                  : QStringLiteral(" N. e data fatt.   Cliente                              Importo  Scadenza "));
    righe_ = 5;
  }

  // One instalment read; false once the due dates pass the last date (the
  // ledger is in due-date order, so nothing further can be in range).
  bool voce(const VoceScadenza& v) {
    if (!v.dalla_ricerca && v.data_scadenza > r_.alla_data) return false;
    if (v.aperta()) {
      QString riga = colonne_scadenza(r_.scadenzario, v, nome_parte(v.codice_parte), 6, 2);
      if (r_.scadenzario == Scadenzario::Fornitori && !v.dalla_ricerca) riga += QLatin1Char(' ') + v.tipo_pagamento;
      out_.riga(riga);
      totale_ += Valuta::da_double(v.importo);
      ++righe_;
    }
    if (!v.dalla_ricerca && righe_ > r_.righe_pagina) {
      out_.riga(regola_);
      out_.nuova_pagina();
      ++pagina_;
      testata();
    }
    return true;
  }

  RigheStampa& out_;
  const RichiestaScadenzario& r_;
  const Impaginazione& imp_;
  const QString regola_;
  int pagina_ = 1;
  int righe_ = 0;
  Valuta totale_;
};

}  // namespace

void componi_scadenzario(RigheStampa& out, const RichiestaScadenzario& r) { Report(out, r).componi(); }

}  // namespace tarvo
