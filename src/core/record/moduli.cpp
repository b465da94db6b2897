#include "core/record/moduli.h"

namespace tarvo {

void RecModulo::campi(Campi& c) {
  c.intero16("colonne", colonne);
  c.intero16("righe_testa", righe_testa);
  c.intero16("righe_centrali", righe_centrali);
  c.intero16("righe_coda", righe_coda);
  c.testo("riga_centrale", riga_centrale);
  c.testi("testo_testa", testo_testa);
  c.testi("testo_coda", testo_coda);
  c.testo("riservato", riservato);
}

const FormatoArchivio& RecModulo::formato() const {
  static const FormatoArchivio f = crea_formato("RecModulo", LUNGHEZZA_NOME_MODULO, 0, RecModulo{});
  return f;
}

void RecSceltaModulo::campi(Campi& c) {
  for (size_t i = 1; i < modulo.size(); ++i) c.testo("modulo", modulo[i]);
}

const FormatoArchivio& RecSceltaModulo::formato() const {
  static const FormatoArchivio f = crea_formato("RecSceltaModulo", 1, 0, RecSceltaModulo{});
  return f;
}

const std::array<const char*, 13>& codici_stampa() {
  static const std::array<const char*, 13> codici = {"of", "co", "bp", "bv", "bb", "br", "fp",
                                                     "fv", "fa", "nc", "or", "bc", "rr"};
  return codici;
}

int campo_scelta_modulo(const QString& codice_stampa) {
  const auto& codici = codici_stampa();
  for (size_t i = 0; i < codici.size(); ++i)
    if (codice_stampa == QLatin1String(codici[i])) return int(i) + 1;
  return 0;
}

}  // namespace tarvo
