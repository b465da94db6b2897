/*
 * Builds one statistics window out of the statistic it is given, checks what was typed and prints
 * the result. The constructor lays out a window of one of three shapes: an article field, a name
 * field, or dates only. Leaving the field runs a check that helps the user early, but the OK
 * button looks the article or account up again and takes its values from that second reading. From
 * there the dates become keys, the movements are read, the report is printed and the missing
 * articles are told. At most one of articolo_ and parte_ is set, and the code tells the shapes
 * apart by which pointer is null.
 */
#include "warehouse/finestre/statistiche.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "accounts/campo_conto.h"
#include "accounts/finestre/campo_conto.h"
#include "accounts/finestre/comuni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/contabilita.h"
#include "core/record/magazzino.h"
#include "core/record/parametri.h"
#include "duedates/finestre/campi.h"
#include "platform/print/report.h"
#include "printing/antep.h"
#include "printing/comandi_stampa.h"
#include "shell/centratura.h"
#include "shell/fuoco.h"
#include "warehouse/articoli.h"
#include "warehouse/finestre/campo_articolo.h"
#include "warehouse/finestre/stampe_magazzino.h"

namespace tarvo {

namespace {

// The texts that differ from one statistic to the next. They point to string literals, so the
// struct can be copied and returned freely. The constructor and crea_campo both fetch it.
struct DescrittoreStatistica {
  const char* nome;
  const char* titolo;
  const char* etichetta;  // of text1; "" without it
};

// The period statistic leaves the switch and takes the return after it, so the function gives a
// usable descriptor on every path. A new enumerator without its own case would also get the
// period's name and title.
DescrittoreStatistica descrittore_statistica(StatisticaMovimenti s) {
  switch (s) {
    case StatisticaMovimenti::VendutoArticolo:
      return {"STVXART", "Venduto per articolo", "Codice:"};
    case StatisticaMovimenti::AcquistatoArticolo:
      return {"STAQXART", "Acquistato per articolo", "Codice:"};
    case StatisticaMovimenti::VendutoCliente:
      return {"STVXclix", "Venduto per cliente", "Cliente:"};
    case StatisticaMovimenti::AcquistatoFornitore:
      return {"STAQXFOR", "Acquistato per fornitore", "Fornitore:"};
    case StatisticaMovimenti::VendutoArticoliCliente:
      return {"STAXCLI", "Venduto articoli per cliente", "Cliente:"};
    case StatisticaMovimenti::VendutoPeriodo:
      break;
  }
  return {"STAXper", "Venduto articoli per periodo", ""};
}

// True for the two statistics that ask for an article code. Of the other four, three ask for a
// name and the period one asks for neither, so false alone does not mean that a name field exists.
bool statistica_con_articolo(StatisticaMovimenti s) {
  return s == StatisticaMovimenti::VendutoArticolo || s == StatisticaMovimenti::AcquistatoArticolo;
}

// The kind of account of the window's name field.
QString tipo_parte_statistica(StatisticaMovimenti s) {
  // Only the supplier statistic looks for "f"; every other value gives "c", even those without a
  // name field. Callers must have ruled those out first.
  return s == StatisticaMovimenti::AcquistatoFornitore ? QStringLiteral("f") : QStringLiteral("c");
}

// A date field left empty, untyped or with only its places.
bool data_statistica_vuota(const CampoData* c) {
  // Three forms count as empty: no text at all, a mask not yet typed in, and a mask whose text is
  // only places and slashes.
  return c->text().isEmpty() || c->non_digitata() || c->testo() == QLatin1String("__/__/____");
}

}  // namespace

// tipo_ is set in the initializer list because crea_campo reads it to choose the field. The window
// deletes itself when closed, so it has to be created with new and not be used after closing.
FinestraStatistica::FinestraStatistica(StatisticaMovimenti tipo, QWidget* parent) : QWidget(parent), tipo_(tipo) {
  const DescrittoreStatistica d = descrittore_statistica(tipo);
  setObjectName(QString::fromLatin1(d.nome));
  setWindowTitle(QString::fromUtf8(d.titolo));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  v->addLayout(g);
  crea_campo(g);
  crea_date(g);
  v->addLayout(riga_ok_annulla(this, [this] { command1_click(); }));
  installa_tasti_finestra(this, false);
  // The size is settled only once all fields are in the layout, and centring needs that final
  // size.
  adjustSize();
  centra_finestra(this, 8);
}

void FinestraStatistica::crea_campo(QGridLayout* g) {
  const DescrittoreStatistica d = descrittore_statistica(tipo_);
  // The period statistic gets no text1: articolo_ and parte_ both stay null, and command1_click
  // relies on that to skip the lookup.
  if (tipo_ == StatisticaMovimenti::VendutoPeriodo) return;
  g->addWidget(etichetta_nominata(this, "Label1", QString::fromUtf8(d.etichetta)), 0, 0);
  if (statistica_con_articolo(tipo_)) {
    articolo_ = new CampoArticolo(TastiArticolo::F5F6F7, this);
    articolo_->setObjectName("text1");
    g->addWidget(articolo_, 0, 1);
    Label4_ = new QLabel(this);
    Label4_->setObjectName("Label4");
    Label4_->setMinimumWidth(220);
    g->addWidget(Label4_, 0, 2);
    // The same check answers both a field that asks for it and a pick-list that closes, so a code
    // picked from the list gets its description as a typed one does.
    connect(articolo_, &CampoArticolo::controllo_richiesto, this, &FinestraStatistica::controlla_articolo);
    connect(articolo_, &CampoArticolo::lista_chiusa, this, &FinestraStatistica::controlla_articolo);
    return;
  }
  // Both kinds of party share one field, and only the variant of the search differs. The article
  // branch has already returned, so here the statistic is one of the three with a name.
  VarianteCampo variante = tipo_parte_statistica(tipo_) == QLatin1String("f") ? varianti::fornitori_per_nome()
                                                                               : varianti::clienti_per_nome();
  variante.sostituisce_coda = true;
  variante.legge_avanti = true;
  parte_ = new CampoConto(variante, {}, this);
  parte_->setObjectName("text1");
  parte_->setMaxLength(30);
  g->addWidget(parte_, 0, 1, 1, 2);
  connect(parte_, &CampoConto::ricerca_richiesta, this, &FinestraStatistica::controlla_parte);
}

void FinestraStatistica::crea_date(QGridLayout* g) {
  g->addWidget(etichetta_nominata(this, "Label2", QStringLiteral("Dalla data:")), 1, 0);
  text2_ = new CampoData(this);
  text2_->setObjectName("text2");
  g->addWidget(text2_, 1, 1);
  g->addWidget(etichetta_nominata(this, "Label3", QStringLiteral("Alla data:")), 2, 0);
  text3_ = new CampoData(this);
  text3_->setObjectName("text3");
  g->addWidget(text3_, 2, 1);
  Check1_ = new QCheckBox(QStringLiteral("Anteprima"), this);
  Check1_->setObjectName("Check1");
  g->addWidget(Check1_, 3, 0, 1, 2);
}

void FinestraStatistica::controlla_articolo() {
  // The old description goes first, so that it does not stand beside a new code that is not found.
  Label4_->clear();
  (void)leggi_articolo_del_campo(articolo_, Label4_);  // a code not found is told by the field
}

void FinestraStatistica::controlla_parte() {
  if (parte_->text().isEmpty()) return;
  RecPianoConti p;
  // An account that exists but is of the other kind is refused too: a supplier's name in a
  // customer window beeps and brings the focus back. The kind is compared only after a successful
  // lookup, when p has been filled.
  if (cerca_conto_per_nome(parte_->text(), p) != vmx::OK || p.tipo_conto != tipo_parte_statistica(tipo_)) {
    messaggi().beep();
    rimetti_focus(parte_);
  }
}

bool FinestraStatistica::date_valide(QString& dal, QString& al) {
  // An empty start date becomes today and is written into the field, so the user sees the date
  // that is used.
  if (data_statistica_vuota(text2_)) text2_->imposta(data_oggi);
  QString t = text2_->testo();
  if (controlla_data_esercizio(t) != DATA_VALIDA) {
    rimetti_focus(text2_);
    return false;
  }
  // The end date defaults to the start date, which has just been accepted; leaving both empty
  // therefore gives today alone. This must come after the check of text2.
  if (data_statistica_vuota(text3_)) text3_->imposta(text2_->testo());
  t = text3_->testo();
  if (controlla_data_esercizio(t) != DATA_VALIDA) {
    rimetti_focus(text3_);
    return false;
  }
  // The outputs are set only when both dates have passed, and are read again from the fields. A
  // date shown as 05/03/2024 becomes the key 20240305.
  dal = data_a_chiave(text2_->testo());
  al = data_a_chiave(text3_->testo());
  return true;
}

void FinestraStatistica::command1_click() {
  // Null for the period statistic, which has no field to check or to focus. The cast gives the two
  // pointers a common type, since the field classes do not convert to each other.
  QLineEdit* campo = articolo_ ? static_cast<QLineEdit*>(articolo_) : parte_;
  if (campo && campo->text().isEmpty()) {
    messaggi().beep();
    return;
  }
  // q carries the date keys and codes for the reading, while t carries the same choices as they
  // are to be printed in the heading.
  RichiestaStatistica q;
  q.tipo = tipo_;
  if (!date_valide(q.dal, q.al)) return;
  TestataStatistica t;
  t.data_stampa = data_stampa_magazzino();
  t.dal = text2_->testo();
  t.al = text3_->testo();
  if (articolo_) {
    const Ricerca r = leggi_articolo(articolo_->text());
    if (!r.trovato()) {
      if (r.assente()) messaggi().beep();  // a failure was told
      return;
    }
    // leggi_articolo leaves the record in the shared ma_lettura, so code and description are
    // copied out at once, before later reads can replace it. The code comes from the record, not
    // from the typed text.
    q.articolo = ma_lettura.codice;
    t.codice = ma_lettura.codice;
    t.descrizione = ma_lettura.descrizione;
  } else if (parte_) {
    // The kind is the field's to check as it is left; here the name alone.
    RecPianoConti p;
    // The lookup gives the account's code straight into q.conto, while the heading takes the full
    // name from the record instead of what was typed.
    if (cerca_conto_per_nome(parte_->text(), p, &q.conto) != vmx::OK) {
      messaggi().beep();
      return;
    }
    t.nome = p.ragione_sociale;
  }
  // Without a result nothing is printed and the window stays as it was, ready for another try.
  const std::optional<RisultatoStatistica> letta = leggi_statistica(q);
  if (!letta) return;
  stampa::Report r;
  stampa_statistica(tipo_, t, letta->righe, Check1_->isChecked(), int(param_lettura.orientamento), r);
  (void)concludi_report();  // a failed print is told there; nothing here is marked printed
  // The articles that the reading could not find are told after the print, so the warning does not
  // hold the report back.
  avvisa_articoli_mancanti(letta->mancanti);
  if (campo)
    campo->setFocus();
  else
    text2_->setFocus();
}

}  // namespace tarvo
