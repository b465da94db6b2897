#include "vat/registri_iva.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/record/apertura.h"
#include "core/record/ausiliari.h"
#include "core/record/aziende.h"
#include "core/record/contabilita.h"
#include "core/record/parametri.h"
#include "core/record/percorso.h"
#include "platform/print/report.h"
#include "platform/recman/lettura.h"
#include "platform/recman/registrazione.h"
#include "vat/tabella_iva.h"

namespace tarvo::iva {
namespace {

const QString IMPORTO_RIGA = QStringLiteral("######0.00");
const QString IMPORTO_TOTALE = QStringLiteral("###,###,##0.00");

QString blanchi(int n) { return QString(n, QLatin1Char(' ')); }
QString a_sinistra(const QString& t, int n) { return t.leftJustified(n); }
using stampa::a_destra;

// A number as a plain text: a point before any decimals, no blank before it.
QString semplice(double v) { return numero_a_testo(v).trimmed(); }
// The number a text field begins with, written plain ("00012" -> "12").
QString numero_del_testo(const QString& t) { return semplice(valore_testo(t)); }
// An amount of a register line: empty when 0.
QString importo_riga(Valuta v) { return v == Valuta() ? QString() : formatta(v.a_double(), IMPORTO_RIGA); }
QString totale_riga(Valuta v) { return formatta(v.a_double(), IMPORTO_RIGA); }
QString importo_totale(Valuta v) { return a_destra(formatta(v.a_double(), IMPORTO_TOTALE), 14); }

// What distinguishes the three registers outside their rows and totals.
struct Formato {
  int larghezza;       // the width the title is centred on
  QString regola;      // the page rule
  int colonna_numero;  // the company name padded to this before the page number
  int colonna_anno;    // ... before the year and number
  int16_t pos_tabella; // report position of slot 0 of the VAT table
  int16_t pos_conto;   // of the customer's or supplier's account
  int16_t pos_codice;  // of a row's VAT code
  int16_t pos_segno;   // of the write of the last-month mark
  int16_t pos_righe;   // of the walk of the month's rows
};

Formato formato(TipoRegistro t) {
  switch (t) {
    case TipoRegistro::Vendite:
      return {98, QString(98, QLatin1Char('-')), 92, 88, 777, 802, 803, 804, 806};
    case TipoRegistro::Acquisti:
      return {91, stampa::regola(91), 88, 84, 807, 832, 833, 834, 836};
    case TipoRegistro::Corrispettivi:
      break;
  }
  return {92, stampa::regola(92), 88, 84, 837, 0, 862, 0, 866};
}

// The heading of a page: the full one with the column headers, the one of
// the sales totals page (an empty line in place of the headers), or the one
// of the other totals pages (no headers).
enum class Testata : uint8_t { Completa, TotaliVendite, Totali };

class Registro {
 public:
  Registro(const OpzioniRegistro& o, stampa::Superficie& s) : o_(o), f_(formato(o.tipo)), r_(s) {
    if (!o_.intestazione) o_.numera_fogli = false;
    mese_ = QString::number(o_.mese).rightJustified(2, QLatin1Char('0'));
    const int n = static_cast<int>(std::nearbyint((f_.larghezza - static_cast<int>(o_.titolo.size())) / 2.0));
    titolo_ = blanchi(std::max(0, n)) + o_.titolo;
  }

  EsitoRegistro stampa();

 private:
  QString riga_ditta(int pagina) const;
  QStringList testata(int pagina, Testata t) const;
  QStringList intestazioni_colonne() const;
  void carica_tabella();
  template <class R> vmx::Status righe_del_mese(vmx::Handle h, int chiave, std::vector<R>& righe);
  template <class R> class Righe;
  QString nome_conto(const QString& codice);
  struct Sospesa {
    double imponibile = 0;
    double imposta = 0;
  };
  void leggi_sospese();
  bool sospesa(const QString& chiave, Sospesa& out);
  SlotRegistro& slot_della_riga(const QString& codice, const QString& aliquota, QString& nota);
  struct Importi {
    Valuta imponibile;
    Valuta imposta;
    QString nota;
  };
  Importi conta_riga(const QString& codice, const QString& aliquota, double imponibile, double imposta);
  void salto_per_totali(Testata t);
  void vendite();
  void acquisti();
  void corrispettivi();
  void totali_vendite();
  void totali_acquisti();
  void totali_corrispettivi();
  void riga_totale(const SlotRegistro& s, bool con_somma);

  OpzioniRegistro o_;
  Formato f_;
  stampa::Report r_;
  QString mese_;
  QString titolo_;
  EsitoRegistro esito_;
  vmx::LetturaALotti* lotto_ = nullptr;
  // What the run read once: each account's name and each VAT code by the
  // code the rows give (with the status of its read, told again for every
  // row as the read would be), and the deferred-VAT invoices by the form of
  // their key.
  struct Letto {
    vmx::Status stato = vmx::OK;
    QString testo;
  };
  struct CodiceLetto {
    vmx::Status stato = vmx::OK;
    RecCodiceIva codice;
  };
  QHash<QString, Letto> nomi_;
  QHash<QString, CodiceLetto> codici_;
  QHash<QString, size_t> slot_dei_codici_;  // the slot that totals each code the rows give
  QHash<QString, Sospesa> sospese_;
  bool sospese_tutte_ = false;  // the walk of archive 49 read it whole
  // A read of the run that failed (told where it failed): the register was
  // not read whole, so it is not taken for printed.
  bool guasto_ = false;
  void guasto(vmx::Status st) {
    if (!lettura_definitiva(st)) guasto_ = true;
  }
  static bool lettura_definitiva(vmx::Status st) {
    return st == vmx::OK || st == vmx::NON_TROVATO || st == vmx::FINE;
  }
};

QString Registro::riga_ditta(int pagina) const {
  const QString& nome = dataz_lettura.ragione_sociale;
  if (!o_.numera_fogli) return nome;
  const int32_t numero = o_.pagina_iniziale + pagina - 1;
  if (o_.anno_nel_foglio)
    return a_sinistra(nome, f_.colonna_anno) + anno_lavoro + QLatin1Char('/') + formatta(numero, QStringLiteral("###"));
  return a_sinistra(nome, f_.colonna_numero) + numero_a_testo(numero);
}

QStringList Registro::intestazioni_colonne() const {
  switch (o_.tipo) {
    case TipoRegistro::Vendite:
      return {o_.numero_anno ? QStringLiteral("Data reg.   Fatt.      Data   ") : QStringLiteral("Data reg.   Fatt. Data   "),
              QStringLiteral("                Ragione sociale               Imponibile Aliq.  Imposta     Totale Note      ")};
    case TipoRegistro::Acquisti:
      return {QStringLiteral("N.Reg. Data Reg.   N.Fatt. Data fatt."),
              QStringLiteral("       Ragione sociale                Imponibile Aliq.  Imposta     Totale Note")};
    case TipoRegistro::Corrispettivi:
      break;
  }
  return {QStringLiteral("Data        Imponibile  Aliq.      Imposta     Totale Note")};
}

QStringList Registro::testata(int pagina, Testata t) const {
  QStringList l;
  for (int i = 0; i < o_.righe_iniziali; ++i) l << QString();
  const bool ditta = o_.intestazione;
  l << f_.regola << titolo_ << (ditta ? riga_ditta(pagina) : QString())
    << (ditta ? dataz_lettura.indirizzo : QString()) << (ditta ? dataz_lettura.citta : QString())
    << (ditta ? QStringLiteral("P.IVA ") + dataz_lettura.partita_iva : QString()) << f_.regola;
  if (t == Testata::Completa) l << intestazioni_colonne();
  if (t == Testata::TotaliVendite) l << QString();
  return l;
}

void Registro::carica_tabella() {
  bool intera = true;
  const TabellaIva t = leggi_tabella_iva(f_.pos_tabella, 1, &intera);
  if (!intera) guasto_ = true;
  esito_.slot.resize(SLOT_CODICI_IVA);
  for (int i = 0; i < SLOT_CODICI_IVA; ++i) {
    SlotRegistro& s = esito_.slot[i];
    s.codice = t[i].codice;
    s.aliquota = t[i].aliquota;
    s.indetraibile = t[i].indetraibile;
    s.descrizione = t[i].descrizione;
  }
}

// The rows of the month in the order of key `chiave` (its form, then the
// primary key, as the key lists them; rows whose key is empty are not
// listed), read in one walk of the archive in primary-key order, which
// reads the table as it lies instead of seeking each row from the key; the
// rows of other months, told by their first field, are left in the database
// by the walk's restriction. Answers the walk's status: anything but OK
// (a failed read, a row that does not decode) leaves `righe` empty.
template <class R> vmx::Status Registro::righe_del_mese(vmx::Handle h, int chiave, std::vector<R>& righe) {
  struct Voce {
    QByteArray forma, primaria;
    R r;
  };
  std::vector<Voce> voci;
  QString trovata, primaria;
  QByteArray dati;
  righe.clear();
  // The rows of other months stay in the database.
  struct Filtro {
    vmx::Handle h;
    // Only a handle that is not open refuses; the walk has told that already.
    ~Filtro() { static_cast<void>(vmx::imposta_filtro_primo_campo(h, std::nullopt)); }
  } filtro{h};
  vmx::Status st = vmx::imposta_filtro_primo_campo(h, mese_);
  if (st == vmx::OK) st = vmx::VmxBOF(h, 0);
  bool decodificate = true;
  if (st == vmx::OK) {
    st = percorri_passi(
        [&] {
          const vmx::Status letta = vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati);
          lotto_->riga();
          return letta;
        },
        [&] {
          vmx::RecordReader primo(dati);
          const QString mese = primo.testo();
          if (!primo.valido()) return decodificate = false;
          if (mese != mese_) return true;
          Voce v;
          if (!decodifica(dati, v.r)) return decodificate = false;
          v.forma = vmx::forma_chiave(valore_chiave(v.r, chiave)).toUtf8();
          if (v.forma.isEmpty()) return true;
          v.primaria = primaria.toUtf8();
          voci.push_back(std::move(v));
          return true;
        });
  }
  if (st == vmx::OK && !decodificate) st = vmx::RECORD_ERRATO;
  stato_archivio = st;
  if (st != vmx::OK) return st;
  std::sort(voci.begin(), voci.end(), [](const Voce& a, const Voce& b) {
    return a.forma != b.forma ? a.forma < b.forma : a.primaria < b.primaria;
  });
  righe.reserve(voci.size());
  for (Voce& v : voci) righe.push_back(std::move(v.r));
  return vmx::OK;
}

// The month's rows one after the other, read whole before the first is
// printed. A walk that failed is told here (archive `archivio`, the
// register's walk position) and gives no row: the register is not printed
// from a part of its month.
template <class R> class Registro::Righe {
 public:
  Righe(Registro& reg, vmx::Handle h, int chiave, int16_t archivio) {
    if (!esito_archivio(reg.righe_del_mese(h, chiave, righe_), OP_LETTURA, archivio, reg.f_.pos_righe)) {
      reg.guasto_ = true;
      righe_.clear();
    }
  }
  bool prossima(R& r) {
    if (i_ >= righe_.size()) return false;
    r = righe_[i_++];
    return true;
  }

 private:
  std::vector<R> righe_;
  size_t i_ = 0;
};

QString Registro::nome_conto(const QString& codice) {
  Letto letto;
  if (auto it = nomi_.constFind(codice); it != nomi_.cend()) {
    letto = *it;
  } else {
    RecPianoConti conto;
    letto = {leggi(han_pc, 0, vmx::GET_UGUALE, codice, conto), conto.ragione_sociale};
    if (lettura_definitiva(letto.stato)) nomi_.insert(codice, letto);
  }
  guasto(letto.stato);
  stato_archivio = letto.stato;
  segnala_errore_archivio(OP_LETTURA, 1, f_.pos_conto);
  return letto.testo;
}

// The deferred-VAT invoices, read once in primary-key order: the first of
// each key form is the one a keyed read finds. A walk that fails leaves the
// map aside, and the rows then read archive 49 themselves (a read of theirs
// that fails is told and stops the register being taken for printed).
void Registro::leggi_sospese() {
  RecIvaSospesa s;
  const vmx::Status st = percorri(han_is, 0, s, [&] {
    lotto_->riga();
    const QString forma = vmx::forma_chiave(s.chiave_fattura);
    if (!forma.isEmpty() && !sospese_.contains(forma)) sospese_.insert(forma, {s.imponibile, s.imposta});
  });
  sospese_tutte_ = st == vmx::OK;
  stato_archivio = vmx::OK;
}

// The deferred-VAT record of an invoice key, as a keyed read of key 1 finds it.
bool Registro::sospesa(const QString& chiave, Sospesa& out) {
  if (sospese_tutte_) {
    auto it = sospese_.constFind(vmx::forma_chiave(chiave));
    if (it == sospese_.cend()) return false;
    out = *it;
    return true;
  }
  RecIvaSospesa s;
  const vmx::Status st = leggi(han_is, 1, vmx::GET_UGUALE, chiave, s);
  if (!esito_archivio(lettura_definitiva(st) ? vmx::OK : st, OP_LETTURA, 49, 867)) guasto_ = true;
  if (st != vmx::OK) return false;
  out = {s.imponibile, s.imposta};
  return true;
}

// The row's VAT code looked up in the table (a code it does not hold is told
// to the user), its description as the row's note, and the slot that totals
// it: the table's slot of that code, or a slot of the code's own.
SlotRegistro& Registro::slot_della_riga(const QString& codice, const QString& aliquota, QString& nota) {
  CodiceLetto letto;
  if (auto it = codici_.constFind(codice); it != codici_.cend()) {
    letto = *it;
  } else {
    letto.stato = leggi(han_civa, 1, vmx::GET_UGUALE, codice, letto.codice);
    if (lettura_definitiva(letto.stato)) codici_.insert(codice, letto);
  }
  const RecCodiceIva& c = letto.codice;
  const vmx::Status st = letto.stato;
  guasto(st);
  stato_archivio = st;
  segnala_errore_archivio(OP_LETTURA, 9, f_.pos_codice);
  if (st == vmx::FINE || st == vmx::NON_TROVATO)
    mostra_messaggio(QStringLiteral("Il codice iva ") + codice +
                         QStringLiteral(" non risulta più registrato nella tabella iva. Il registro non sarà "
                                        "stampato correttamente."),
                     48, QStringLiteral("Errore"));
  stato_archivio = vmx::OK;
  nota = c.descrizione;
  if (auto it = slot_dei_codici_.constFind(codice); it != slot_dei_codici_.cend()) return esito_.slot[*it];
  const QString cercato = codice.toUpper();
  for (size_t i = 0; i < esito_.slot.size(); ++i) {
    SlotRegistro& s = esito_.slot[i];
    const bool della_tabella = i < SLOT_CODICI_IVA;
    if ((della_tabella && !s.codice.isEmpty() && s.codice.toUpper() == cercato) ||
        (!della_tabella && s.codice.toUpper() == cercato)) {
      slot_dei_codici_.insert(codice, i);
      return s;
    }
  }
  slot_dei_codici_.insert(codice, esito_.slot.size());
  SlotRegistro proprio;
  proprio.codice = codice;
  proprio.aliquota = valore_testo(aliquota);
  proprio.descrizione = codice;
  esito_.slot.push_back(proprio);
  return esito_.slot.back();
}

// A register row's amounts in the currency type, added to the slot of its
// code; the note is its code's description.
Registro::Importi Registro::conta_riga(const QString& codice, const QString& aliquota, double imponibile,
                                       double imposta) {
  Importi i{Valuta::da_double(imponibile), Valuta::da_double(imposta), {}};
  SlotRegistro& slot = slot_della_riga(codice, aliquota, i.nota);
  slot.imponibile += i.imponibile;
  slot.imposta += i.imposta;
  return i;
}

void Registro::vendite() {
  apri_iva_vendite();
  apri_iva_sospesa();
  leggi_sospese();
  QString precedente = QStringLiteral("0");
  Righe<RecIvaVendite> righe(*this, han_iv, 2, 5);
  RecIvaVendite v;
  while (righe.prossima(v)) {
    if (v.registro != o_.registro) continue;
    const QString nome = nome_conto(v.codice_cliente);
    auto [imponibile, imposta, nota] = conta_riga(v.codice_iva, v.aliquota, v.imponibile, v.imposta);
    const bool nuova = v.numero_documento != precedente;
    Sospesa differita;
    if (sospesa(v.registro_numero + data_a_chiave(v.data_documento), differita)) {
      nota = QStringLiteral("Esig. Differita");
      if (nuova) {
        esito_.differita_imponibile += Valuta::da_double(differita.imponibile);
        esito_.differita_imposta += Valuta::da_double(differita.imposta);
      }
    }
    const QString importi = a_destra(importo_riga(imponibile), 10) + QLatin1Char(' ') +
                            a_destra(numero_del_testo(v.aliquota), 4) + a_destra(importo_riga(imposta), 10) +
                            a_destra(totale_riga(imponibile + imposta), 11) + QLatin1Char(' ') + nota;
    if (nuova) {
      const QString registrazione = v.data_registrazione.isEmpty() ? blanchi(8) : v.data_registrazione.left(10);
      const QString anno = o_.numero_anno ? QLatin1Char('/') + anno_lavoro + QLatin1Char(' ') : QStringLiteral(" ");
      r_.riga(registrazione + blanchi(2) + a_destra(numero_del_testo(v.numero_documento), 5) + anno +
              v.data_documento);
      r_.riga(blanchi(16) + a_sinistra(nome, 30) + importi);
    } else {
      r_.riga(blanchi(46) + importi);
    }
    const double prima = valore_testo(precedente);
    const double numero = valore_testo(v.numero_documento);
    if (prima > 0 && nuova && prima + 1 - numero != 0) {
      mostra_messaggio(QStringLiteral("Salto fattura dal numero:") + numero_a_testo(prima) + QLatin1Char('-') +
                           numero_a_testo(numero),
                       64, QString());
    }
    precedente = v.numero_documento;
    r_.controlla_pagina();
  }
  chiudi_iva_vendite();
  chiudi_iva_sospesa();
}

void Registro::acquisti() {
  apri_iva_acquisti();
  QString precedente = QStringLiteral("0");
  Righe<RecIvaAcquisti> righe(*this, han_ia, 2, 6);
  RecIvaAcquisti a;
  while (righe.prossima(a)) {
    if (a.registro != o_.registro) continue;
    const QString nome = nome_conto(a.codice_fornitore);
    auto [imponibile, imposta, nota] = conta_riga(a.codice_iva, a.aliquota, a.imponibile, a.imposta);
    const QString importi = a_destra(importo_riga(imponibile), 11) + QLatin1Char(' ') +
                            a_sinistra(numero_del_testo(a.aliquota), 4) + a_destra(importo_riga(imposta), 10) +
                            a_destra(totale_riga(imponibile + imposta), 11) + QLatin1Char(' ') + nota;
    if (a.protocollo != precedente) {
      r_.riga(a_destra(numero_del_testo(a.protocollo), 6) + QLatin1Char(' ') + a.data_registrazione +
              a_destra(numero_del_testo(a.numero_documento), 8) + QLatin1Char(' ') + a.data_documento);
      r_.riga(blanchi(7) + a_sinistra(nome, 30) + importi);
    } else {
      r_.riga(blanchi(37) + importi);
    }
    const double prima = valore_testo(precedente);
    const double numero = valore_testo(a.protocollo);
    if (prima > 0 && a.protocollo != precedente && numero != prima + 1) {
      mostra_messaggio(QStringLiteral("Salto protocollo dal numero:") + numero_a_testo(prima) + QLatin1Char('-') +
                           numero_a_testo(numero),
                       64, QString());
    }
    precedente = a.protocollo;
    r_.controlla_pagina();
  }
  chiudi_iva_acquisti();
}

void Registro::corrispettivi() {
  apri_iva_corrisp();
  Righe<RecIvaCorrispettivi> righe(*this, han_ic, 3, 7);
  RecIvaCorrispettivi c;
  while (righe.prossima(c)) {
    if (c.registro != o_.registro) continue;
    auto [imponibile, imposta, nota] = conta_riga(c.codice_iva, c.aliquota, c.imponibile, c.imposta);
    r_.riga(ggmmaaaa_a_data(chiave_a_ggmmaaaa(c.data_documento)) + QLatin1Char(' ') +
            a_destra(importo_riga(imponibile), 11) + blanchi(3) + a_sinistra(numero_del_testo(c.aliquota), 4) +
            blanchi(2) + a_destra(importo_riga(imposta), 11) + a_destra(totale_riga(imponibile + imposta), 11) +
            QLatin1Char(' ') + nota);
    r_.controlla_pagina();
  }
  chiudi_iva_corrisp();
}

// A new page for the totals, headed without the column headers.
void Registro::salto_per_totali(Testata t) {
  r_.chiusura_pagina(QString());
  r_.intestazione([this, t](int pagina) { return testata(pagina, t); });
  r_.salto_pagina(o_.numera_fogli);
}

// A slot line of the sales and takings totals: the rate, or for a rate of 0
// the description when it fits in 17 columns; the taxable amount and the VAT
// (and with `con_somma` their sum).
void Registro::riga_totale(const SlotRegistro& s, bool con_somma) {
  const QString etichetta = s.aliquota != 0 || s.descrizione.size() > 17
                                ? a_sinistra(semplice(s.aliquota), 4) + blanchi(13)
                                : a_sinistra(s.descrizione, 17);
  r_.riga_non_contata(etichetta + importo_totale(s.imponibile) + importo_totale(s.imposta) +
                      (con_somma ? importo_totale(s.imponibile + s.imposta) : QString()));
}

void Registro::totali_vendite() {
  r_.riga_non_contata(f_.regola);
  if (r_.righe() > stampa_righe_pagina - 15) salto_per_totali(Testata::TotaliVendite);
  r_.riga_non_contata(QStringLiteral("T O T A L I"));
  r_.riga_non_contata(QStringLiteral("Aliquota             Imponibile       Imposta"));
  Valuta imponibile, imposta;
  for (const SlotRegistro& s : esito_.slot) {
    if (s.imponibile == Valuta() && s.imposta == Valuta()) continue;
    riga_totale(s, false);
    imponibile += s.imponibile;
    imposta += s.imposta;
  }
  const QString regola = stampa::regola(50);
  r_.riga_non_contata(regola);
  r_.riga_non_contata(blanchi(17) + importo_totale(imponibile) + importo_totale(imposta));
  r_.riga_non_contata(regola);
  if (esito_.differita_imposta != Valuta()) {
    r_.riga_non_contata(QString());
    r_.riga_non_contata(QStringLiteral("Esig. Differita  ") + importo_totale(esito_.differita_imponibile) +
                        importo_totale(esito_.differita_imposta));
    r_.riga_non_contata(regola);
  }
}

void Registro::totali_acquisti() {
  r_.riga_non_contata(f_.regola);
  salto_per_totali(Testata::Totali);
  const QString regola = stampa::regola(50);
  const QString spazio = QStringLiteral("  ");
  const QString testata_aliquote = QStringLiteral("Aliquota             Imponibile       Imposta");
  // The normal and the non-deductible blocks: slots of a rate other than 0.
  auto blocco = [&](const QString& titolo, bool indetraibili) {
    r_.riga_non_contata(titolo);
    r_.riga_non_contata(testata_aliquote);
    Valuta imponibile, imposta;
    for (const SlotRegistro& s : esito_.slot) {
      if ((s.imponibile == Valuta() && s.imposta == Valuta()) || s.aliquota == 0) continue;
      if (indetraibili ? s.indetraibile <= 0 : s.indetraibile != 0) continue;
      r_.riga_non_contata(a_sinistra(semplice(s.aliquota), 4) + blanchi(13) + importo_totale(s.imponibile) +
                          importo_totale(s.imposta));
      imponibile += s.imponibile;
      imposta += s.imposta;
    }
    r_.riga_non_contata(regola);
    r_.riga_non_contata(blanchi(17) + importo_totale(imponibile) + importo_totale(imposta));
    r_.riga_non_contata(regola);
  };
  r_.riga_non_contata(spazio);
  blocco(QStringLiteral("IVA NORMALE"), false);
  r_.riga_non_contata(spazio);
  r_.riga_non_contata(spazio);
  blocco(QStringLiteral("IVA INDETRAIBILE"), true);
  r_.riga_non_contata(spazio);
  r_.riga_non_contata(spazio);
  r_.riga_non_contata(QStringLiteral("ESENTE - NON SOGGETTO"));
  r_.riga_non_contata(QStringLiteral("Articolo           Imponibile  "));
  Valuta esente;
  for (const SlotRegistro& s : esito_.slot) {
    if (s.imponibile == Valuta() || s.aliquota != 0) continue;
    r_.riga_non_contata(a_sinistra(s.descrizione, 15) + importo_totale(s.imponibile));
    esente += s.imponibile;
  }
  r_.riga_non_contata(regola);
  r_.riga_non_contata(blanchi(15) + importo_totale(esente));
  r_.riga_non_contata(regola);
}

void Registro::totali_corrispettivi() {
  r_.riga_non_contata(f_.regola);
  if (r_.righe() > 50) salto_per_totali(Testata::Totali);
  r_.riga_non_contata(QStringLiteral("T O T A L I"));
  r_.riga_non_contata(QStringLiteral("Aliquota             Imponibile       Imposta        Totale"));
  Valuta imponibile, imposta;
  for (const SlotRegistro& s : esito_.slot) {
    if (s.imponibile == Valuta() && s.imposta == Valuta()) continue;
    riga_totale(s, true);
    imponibile += s.imponibile;
    imposta += s.imposta;
  }
  const QString regola = stampa::regola(65);
  r_.riga_non_contata(regola);
  r_.riga_non_contata(blanchi(17) + importo_totale(imponibile) + importo_totale(imposta) +
                      importo_totale(imponibile + imposta));
  r_.riga_non_contata(regola);
}

EsitoRegistro Registro::stampa() {
  if (o_.numera_fogli && o_.pagina_iniziale == 0) {
    messaggi().beep();
    mostra_messaggio(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48, QStringLiteral("Errore"));
    return esito_;
  }
  // The rows are read in bounded read transactions; the table first.
  vmx::LetturaALotti lotto;
  lotto_ = &lotto;
  carica_tabella();
  r_.intestazione([this](int pagina) { return testata(pagina, Testata::Completa); });
  r_.chiusura_pagina(f_.regola);
  r_.avvia(o_.anteprima, param_lettura.orientamento);
  switch (o_.tipo) {
    case TipoRegistro::Vendite:
      vendite();
      totali_vendite();
      break;
    case TipoRegistro::Acquisti:
      acquisti();
      totali_acquisti();
      break;
    case TipoRegistro::Corrispettivi:
      corrispettivi();
      totali_corrispettivi();
      break;
  }
  lotto_ = nullptr;
  lotto.pausa();
  r_.fine(QString());
  esito_.pagine = r_.pagina();
  esito_.stampato = true;
  esito_.intero = !guasto_;
  if (guasto_) mostra_messaggio(QString::fromUtf8(TESTO_STAMPA_INTERROTTA), 48, QStringLiteral("Errore"));
  return esito_;
}

}  // namespace

EsitoRegistro stampa_registro_iva(const OpzioniRegistro& o, stampa::Superficie& s) { return Registro(o, s).stampa(); }

QString chiave_ultimo_mese(TipoRegistro tipo, const QString& registro) {
  switch (tipo) {
    case TipoRegistro::Vendite:
      return QStringLiteral("regiv") + registro;
    case TipoRegistro::Acquisti:
      return QStringLiteral("regia") + registro;
    case TipoRegistro::Corrispettivi:
      break;
  }
  return {};
}

QString nome_ultimo_mese(TipoRegistro tipo, const QString& registro, int16_t posizione) {
  // Shown only: a failed read is told just below and leaves the mark empty.
  static_cast<void>(leggi(han_pr, 0, vmx::GET_UGUALE, chiave_ultimo_mese(tipo, registro), pr_lettura));
  segnala_errore_archivio(OP_LETTURA, 4, posizione);
  const int mese = static_cast<int>(std::lround(valore_testo(pr_lettura.testo)));
  const QString nome = mese >= 1 && mese <= 12 ? nomi_mesi.value(mese) : QString();
  return nome.isEmpty() ? QStringLiteral("(nessuno)") : nome;
}

bool memorizza_ultimo_mese(TipoRegistro tipo, const QString& registro, int mese) {
  const QString chiave = chiave_ultimo_mese(tipo, registro);
  if (chiave.isEmpty()) return false;
  const int16_t posizione = formato(tipo).pos_segno;
  vmx::Registrazione t{han_pr};
  stato_archivio = t.stato();
  if (stato_archivio == vmx::OK) {
    RecProgressivo segno;
    const vmx::Status letto = leggi(han_pr, 0, vmx::GET_UGUALE, chiave, segno);
    stato_archivio = letto == vmx::NON_TROVATO || letto == vmx::FINE ? vmx::OK : letto;
    if (stato_archivio == vmx::OK) {
      pr_scrittura.valore = segno.valore;
      pr_scrittura.testo = QString::number(mese).rightJustified(2, QLatin1Char('0'));
      stato_archivio = scrivi(han_pr, chiave, pr_scrittura, vmx::PUT_SOSTITUISCI);
    }
  }
  if (stato_archivio == vmx::OK) stato_archivio = t.commit();
  segnala_errore_archivio(OP_REGISTRAZIONE, 4, posizione);
  return stato_archivio == vmx::OK;
}

}  // namespace tarvo::iva
