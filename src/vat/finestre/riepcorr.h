// RIEPCORR: the takings of a date range summed by VAT rate, each rate's
// VAT-inclusive total split into taxable amount and VAT, with the grand
// total. On screen only. A row is added below the first seven for every
// further rate, so every rate is shown and the headings stay in place.
#pragma once

#include <QWidget>
#include <vector>

#include "vat/riepilogo_corrispettivi.h"

class QGridLayout;
class QLabel;

namespace tarvo {

class CampoData;

class RIEPCORR : public QWidget {
  Q_OBJECT
 public:
  explicit RIEPCORR(QWidget* parent = nullptr);

  CampoData* text1 = nullptr;  // "Dalla data:"
  CampoData* text2 = nullptr;  // "Alla data:"
  QLabel* Label3 = nullptr;    // grand total
  // The result rows, element n - 1 for row n: Aliquota(n), Imponibile(n),
  // Iva(n), Totale(n); rows 1 .. 7 always, more as the rates need them
  // (named from 9 on: 8 is the heading row).
  struct Riga {
    QLabel* aliquota;
    QLabel* imponibile;
    QLabel* iva;
    QLabel* totale;
  };
  std::vector<Riga> righe;

 private:
  void crea_date();
  void crea_griglia();
  void aggiungi_riga();
  void svuota_risultati();
  void command1_click();

  QGridLayout* griglia_ = nullptr;
  // The rates as the code table gave them; none while it was not read whole.
  std::optional<iva::AliquoteRiepilogo> aliquote_;
};

}  // namespace tarvo
