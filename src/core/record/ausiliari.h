// Records beside the journal: deferred-VAT invoices, last counter-account
// per kind and partner, remembered descriptions, depreciable assets, and the
// archives that company creation makes but no routine opens.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/record/campi.h"

namespace tarvo {

// A sales invoice with deferred VAT; key: eight-digit form of counter "is".
struct RecIvaSospesa : Record {
  QString chiave_fattura;  // 1, key 1: register & number (5) & date (8)
  QString numero_fattura;
  QString data_fattura;    // 3, key 3
  QString registro;
  QString codice_cliente;
  QString data_incasso;    // empty while not collected
  double imponibile = 0;
  double imposta = 0;
  double totale = 0;
  QString riservato_10;
  double riservato_11 = 0;
  QString riservato_12;
  QString riservato_13;
  double riservato_14 = 0;
  double riservato_15 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Last counter-account per kind of registration and partner ("FA" & code...).
struct RecUltimaContropartita : Record {
  QString contropartita;
  QString codice_iva;
  QString conto;
  QString riservato_4;
  double riservato_5 = 0;
  double riservato_6 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A description typed in a registration; it is also the primary key.
struct RecDescrizioneUsata : Record {
  QString descrizione;  // key 1
  double riservato_2 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// A depreciable asset; no window fills it, the archive only exists.
struct RecBeneAmmortizzabile : Record {
  QString descrizione;  // key 1
  QString riservato_2, riservato_3;
  double riservato_4 = 0;
  QString riservato_5, riservato_6;
  double riservato_7 = 0, riservato_8 = 0, riservato_9 = 0;
  int16_t riservato_10 = 0;
  QString riservato_11;
  int16_t riservato_12 = 0, riservato_13 = 0, riservato_14 = 0;
  QString riservato_15, riservato_16;
  std::array<int16_t, 61> riservato_17{};
  std::array<double, 61> riservato_18{}, riservato_19{}, riservato_20{}, riservato_21{};
  std::array<double, 61> riservato_22{}, riservato_23{}, riservato_24{}, riservato_25{};
  std::array<QString, 61> riservato_26;
  std::array<int16_t, 61> riservato_27{};
  QString riservato_28, riservato_29, riservato_30;
  double riservato_31 = 0, riservato_32 = 0, riservato_33 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Archives made by company creation that nothing opens; only their formats.
struct RecBilancioCee : Record {
  QString riservato_1, riservato_2, riservato_3;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

struct RecBilancioPersonalizzato : Record {
  QString riservato_1, riservato_2;
  std::array<QString, 51> riservato_3;
  QString riservato_4, riservato_5;
  double riservato_6 = 0, riservato_7 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

struct RecRitenutaAcconto : Record {
  QString riservato_1;  // key 1
  QString riservato_2;  // key 2
  QString riservato_3;  // key 3
  double riservato_4 = 0, riservato_5 = 0, riservato_6 = 0, riservato_7 = 0, riservato_8 = 0;
  QString riservato_9;
  double riservato_10 = 0;
  QString riservato_11, riservato_12, riservato_13;
  double riservato_14 = 0, riservato_15 = 0, riservato_16 = 0, riservato_17 = 0;

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

struct RecBilancioPreventivo : Record {
  QString riservato_1;
  std::array<double, 13> riservato_2{};

  void campi(Campi& c) override;
  const FormatoArchivio& formato() const override;
};

// Read and write buffers; the asset archive has a read buffer only.
extern RecIvaSospesa is_lettura, is_scrittura;
extern RecUltimaContropartita nx_lettura, nx_scrittura;
extern RecDescrizioneUsata dx_lettura, dx_scrittura;
extern RecBeneAmmortizzabile ba_lettura;

}  // namespace tarvo
