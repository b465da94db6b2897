#include "vat/comunicazione_iva.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/testo.h"
#include "core/base/valuta.h"
#include "core/record/campi.h"
#include "core/record/contabilita.h"
#include "core/record/percorso.h"
#include "platform/base/file_aperto.h"
#include "platform/base/file_intero.h"
#include "platform/recman/lettura.h"
#include "platform/recman/vmx.h"

namespace tarvo::comunicazione {
namespace {

constexpr int16_t POS_LETTURA_VENDITE_COMUNICAZIONE = 2451;
constexpr int16_t POS_LETTURA_ACQUISTI_COMUNICAZIONE = 2452;
constexpr int16_t POS_LETTURA_CONTO_COMUNICAZIONE = 2453;
constexpr int LUNGHEZZA_DATI_RECORD = 1797;

std::vector<Colonna> colonne_di(std::initializer_list<Colonna> c) {
  std::vector<Colonna> out(c);
  out.push_back(Colonna{QString(), 30, false});
  return out;
}

QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace

const std::vector<Colonna>& colonne_elenco(Elenco e) {
  static const std::vector<Colonna> vendite = colonne_di({
      {u8("Nominativo"), 220},
      {u8("P.IVA"), 100},
      {u8("Data"), 80},
      {u8("N. fattura"), 90},
      {u8("Imponibile"), 80, true},
      {u8("Imposta"), 70, true},
      {u8("Modalità di pagamento"), 200},
      {u8("Registro"), 0},
  });
  static const std::vector<Colonna> acquisti = colonne_di({
      {u8("Nominativo"), 220},
      {u8("P.IVA"), 100},
      {u8("Data"), 80},
      {u8("Imponibile"), 80, true},
      {u8("Imposta"), 70, true},
      {u8("Modalità di pagamento"), 200},
      {u8("Protocollo"), 120},
      {u8("N. fattura"), 120},
      {u8("Registro"), 0},
  });
  static const std::vector<Colonna> senza_piva = colonne_di({
      {u8("Nominativo"), 220},
      {u8("C.F."), 150},
      {u8("Data"), 80},
      {u8("Importo con IVA"), 120, true},
      {u8("Modalità di pagamento"), 200},
      {u8("N. doc."), 120},
      {QString(), 0},
  });
  static const std::vector<Colonna> non_residenti = colonne_di({
      {u8("Ragione sociale"), 120},
      {u8("Indirizzo"), 100},
      {u8("Città sede"), 90},
      {u8("Codice stato"), 90},
      {u8("Cognome"), 90},
      {u8("Nome"), 90},
      {u8("Data nascita"), 90},
      {u8("Comune nascita"), 90},
      {u8("Prov. nascita"), 90},
      {u8("Codice stato domicilio"), 90},
      {u8("Tipologia"), 90},
      {u8("Data operazione"), 90},
      {u8("Numero"), 90},
      {u8("Imponibile"), 90, true},
      {u8("Imposta"), 90, true},
      {u8("Modalità di pagamento"), 90},
  });
  static const std::vector<Colonna> note_residenti = colonne_di({
      {u8("Nominativo"), 220},
      {u8("P.IVA"), 100},
      {u8("C.F."), 100},
      {u8("Data"), 80},
      {u8("Numero"), 90},
      {u8("Imponibile"), 80, true},
      {u8("Imposta"), 70, true},
      {u8("Variazione"), 110},
      {u8("Data fattura"), 90},
      {u8("N. fattura"), 90},
  });
  static const std::vector<Colonna> note_non_residenti = colonne_di({
      {u8("Ragione sociale"), 120},
      {u8("Indirizzo"), 100},
      {u8("Città sede"), 90},
      {u8("Codice stato"), 90},
      {u8("Cognome"), 90},
      {u8("Nome"), 90},
      {u8("Data nascita"), 90},
      {u8("Comune nascita"), 90},
      {u8("Prov. nascita"), 90},
      {u8("Codice stato domicilio"), 90},
      {u8("Data"), 90},
      {u8("Numero"), 90},
      {u8("Imponibile"), 90, true},
      {u8("Imposta"), 90, true},
      {u8("Data fatt."), 90},
      {u8("Numero fatt."), 90},
      {u8("Variazione"), 90},
  });
  switch (e) {
    case Elenco::Vendite: return vendite;
    case Elenco::Acquisti: return acquisti;
    case Elenco::SenzaPiva: return senza_piva;
    case Elenco::NonResidenti: return non_residenti;
    case Elenco::NoteResidenti: return note_residenti;
    case Elenco::NoteNonResidenti: break;
  }
  return note_non_residenti;
}

int colonne_dati(Elenco e) { return static_cast<int>(colonne_elenco(e).size()) - 1; }

QString titolo_pagina(Elenco e) {
  switch (e) {
    case Elenco::Vendite: return u8("Residenti con P.IVA (vendite)");
    case Elenco::Acquisti: return u8("Residenti con P.IVA (acquisti)");
    case Elenco::SenzaPiva: return u8("Residenti senza P.IVA  (vendite)");
    case Elenco::NonResidenti: return u8("Non residenti");
    case Elenco::NoteResidenti: return u8("Note variazione residenti");
    case Elenco::NoteNonResidenti: break;
  }
  return u8("Note variazione non residenti");
}

QString testo_guida() {
  const QString righe_pagamento[] = {
      u8("  Tutte le fatture sono considerate con pagamento \"Importo non frazionato\". Nel caso di importo "
         "frazionato"),
      u8("  o corrispettivi periodici, l'utente deve variare manualmente la condizione. Le fatture d'importo "
         "inferiore"),
      u8("  a quello previsto che non sono state caricate, ma che fanno parte di un contratto che lo supera dovranno"),
      u8("  essere inserite manualmente."),
  };
  QStringList r;
  r << u8("La procedura genera il file per la trasmissione telematica secondo le specifiche tecniche ")
    << u8("rilasciate dall'agenzia delle entrate.")
    << u8("La procedura compila l'elenco leggendo, ove possibile, le registrazioni effettuate con il programma.")
    << u8("I dati che non possono essere reperiti dal programma dovranno essere inseriti manualmente.")
    << u8("Il programma non è in grado di verificare la congruenza delle registrazioni; di verificare")
    << u8("se è stato utilizzato un codice iva errato; di risolvere particolari situazioni.")
    << u8("In particolare il programma non può verificare:")
    << u8("- se una fattura riguarda contratti che prevedono corrispettivi periodici e se la somma della singole")
    << u8("  fatture supera la soglia prevista per inclusione nell'elenco. In tal caso dovrà essere inserita ")
    << u8("  manualmente.")
    << u8("- Se il pagamento è stato effettuato con gli strumenti che prevedono l'esclusione dall'elenco.")
    << u8("- Se i dati sono stati comunicati con altre dichiarazioni e quindi non devono essere incluse.")
    << u8("- Le note di variazioni che devono essere incluse.") << QString()
    << u8("Per la corretta compilazione dell'elenco l'utente deve fare riferimento alle istruzioni, circolari,")
    << u8("comunicazioni effettuate dall'Agenzia delle entrate (presenti e future).") << QString()
    << u8("L'UTENTE E' TENUTO A CONTROLLARE L'ESATTEZZA E LA CORRISPONDENZA DEI DATI INSERITI.") << QString()
    << u8("- Operazioni effettuate con soggetti residenti titolari di partita IVA:")
    << u8("  I dati sono suddivise in due schede, vendite ed acquisti. Con il pulsante 'Carica dati' vengono")
    << u8("  inseriti i dati delle fatture di vendita/acquisto registrate nei rispettivi registri iva. Non vengono")
    << u8("  inserite le registrazioni effettuate con i codici iva selezionati nell'apposita scheda.  Non vengono "
          "inserite")
    << u8("  le fatture riferite a soggetti che non hanno la partita iva registrata. Per l'anno 2010  sono "
          "considerate")
    << u8("  solo le fatture di imponibile >= 25000 euro, per gli anno successivi >= 3000 euro.");
  for (const QString& s : righe_pagamento) r << s;
  r << QString() << u8("- Operazioni con soggetti residenti non titolari di partita IVA")
    << u8("  Con il pulsante 'Carica dati' vengono inseriti i dati delle fatture registrate nel registro iva vendite,")
    << u8("  relative a soggetti che hanno il codice fiscale registrato e non hanno registrato la partita iva.")
    << u8("  Sono considerate le fatture con imponibile >= 3000 euro (per il 2010 >= 25000 euro).");
  for (const QString& s : righe_pagamento) r << s;
  r << u8("  ") << u8("- Operazioni con soggetti non residenti")
    << u8("  Note di variazione con soggetti residenti e non residenti")
    << u8("  I dati possono essere inseriti solo manualmente.") << QString()
    << u8("Dopo aver inserito tutti i dati generare il file. Il file viene salvato nel percorso indicato. Il nome ")
    << u8("del file è composto dal codice fiscale + l'anno di riferimento. Nel caso di nuova generazione il file si")
    << u8("sovrascrive al precedente.")
    << u8("Il file deve essere sottoposto alla procedura di controllo tramite il software fornito dall'Agenzia ")
    << u8("delle entrate.") << QString()
    << u8("Con il pulsante Salva è possibile salvare i dati inseriti e caricati, così come si presentano")
    << u8("a video. Con il pulsante Apri è possibile caricare i dati precedentemente salvati.")
    << u8("Il salvataggio dei dati NON corrisponde alla generazione del file da trasmettere.");
  QString out;
  for (const QString& s : r) out += s + QStringLiteral("\r\n");
  return out;
}

double soglia_caricamento(const QString& anno, bool tutte) {
  if (tutte) return 1;
  return anno == QLatin1String("2010") ? 25000 : 3000;
}

namespace {

bool testo_in_codifica(const QString& t, bool ogni_controllo) {
  bool alti = false;
  for (QChar c : t) {
    const char16_t u = c.unicode();
    if (u == '\r' || u == '\n') return false;
    if (ogni_controllo && (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))) return false;
    if (u > 0x7E) alti = true;
  }
  return !alti || da_cp1252(in_cp1252(t)) == t;
}

}  // namespace

bool testo_per_file(const QString& t) { return testo_in_codifica(t, true); }
bool testo_per_lavoro(const QString& t) { return testo_in_codifica(t, false); }

// ---------------------------------------------------------------- loads

namespace {

// A whole number as QString::number writes it, its digits made here: a load
// writes a few for every row.
QString intero(qint64 n) {
  char16_t cifre[21];
  int i = int(std::size(cifre));
  quint64 v = n < 0 ? 0 - quint64(n) : quint64(n);
  do {
    cifre[--i] = char16_t(u'0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 0) cifre[--i] = u'-';
  QString t(qsizetype(std::size(cifre)) - i, Qt::Uninitialized);
  std::copy(cifre + i, std::end(cifre), reinterpret_cast<char16_t*>(t.data()));
  return t;
}

// The whole euros of an amount, rounded down (toward minus infinity).
QString euro_interi(Valuta v) {
  const int64_t u = v.unita();
  int64_t e = u / 10000;
  if (u % 10000 != 0 && u < 0) --e;
  return intero(e);
}

// A stored number as a whole number in plain decimal ("00012" -> 12); the
// digits it begins with, 0 when none.
qint64 numero_semplice(QStringView testo) {
  const QStringView t = testo.trimmed();
  qint64 n = 0;
  qsizetype i = 0;
  const bool meno = t.startsWith(QLatin1Char('-'));
  if (meno || t.startsWith(QLatin1Char('+'))) ++i;
  for (; i < t.size() && t[i].isDigit() && n < 100000000000000LL; ++i) n = n * 10 + t[i].digitValue();
  return meno ? -n : n;
}

QString registro_con_spazio(qint64 n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }

// The invoice being gathered: the rows of one register and number, and of
// its last row what the list shows, as the register holds it (the texts
// are made only for an invoice that is emitted).
struct FatturaInRaccolta {
  bool aperta = false;
  qint64 registro = 0;
  qint64 numero = 0;
  QByteArrayView conto, data;
  qint64 numero_fornitore = 0;
  Valuta imponibile, imposta;
};

// Of a register's row, what the load takes, as the stored record holds it
// (UTF-8, the views lasting as long as the record): the key the lists follow
// (sales: register and number, key 10; purchases: register and protocol,
// key 11), the invoice it belongs to, its amounts and what the list shows of
// it.
struct RigaRegistro {
  QByteArrayView numero, data_registrazione, conto, codice_iva, registro, chiave, numero_fornitore;
  double imponibile = 0, imposta = 0;
};

// Decodes a stored row of the sales or purchase register into `r`, the
// fields the load does not use passed over: whole, broken (the record does
// not decode as its archive's field list), or broken past a key that is
// empty, a row the key does not list.
enum class RigaDecodificata { Intera, Rotta, FuoriChiave };
RigaDecodificata decodifica_riga(vmx::RecordReader& d, bool acquisti, RigaRegistro& r) {
  d.testo_utf8();  // month
  r.numero = d.testo_utf8();
  if (acquisti) r.numero_fornitore = d.testo_utf8();
  d.testo_utf8();  // document date
  r.conto = d.testo_utf8();
  r.imponibile = d.reale();
  r.codice_iva = d.testo_utf8();
  d.testo_utf8();  // rate
  r.imposta = d.reale();
  r.registro = d.testo_utf8();
  r.chiave = d.testo_utf8();
  const bool chiave_letta = d.valido();
  r.data_registrazione = d.testo_utf8();
  if (acquisti) d.testo_utf8();  // year of the invoice a credit note refers to
  if (d.valido()) return RigaDecodificata::Intera;
  QByteArray altra;
  return chiave_letta && vmx::forma_chiave_utf8(r.chiave, altra).isEmpty() ? RigaDecodificata::FuoriChiave
                                                                           : RigaDecodificata::Rotta;
}

// Whether two stored texts are the same bytes (the rows of an invoice
// compare a few each).
bool uguali(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0);
}

bool ascii(QByteArrayView t) {
  for (char c : t)
    if (uchar(c) >= 0x80) return false;
  return true;
}

// numero_semplice of a stored text, read byte by byte while its blanks,
// sign and digits are ASCII; a text with any other character where it
// counts (a space or digit of another script may be one) as the text it is.
qint64 numero_semplice(QByteArrayView t) {
  auto spazio = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  auto altro = [&t] { return numero_semplice(QStringView(QString::fromUtf8(t))); };
  qsizetype i = 0;
  const qsizetype fine = t.size();
  while (i < fine && spazio(t[i])) ++i;
  if (i < fine && uchar(t[i]) >= 0x80) return altro();
  const bool meno = i < fine && t[i] == '-';
  if (i < fine && (meno || t[i] == '+')) ++i;
  qint64 n = 0;
  for (; i < fine && t[i] >= '0' && t[i] <= '9' && n < 100000000000000LL; ++i) n = n * 10 + (t[i] - '0');
  if (i < fine && uchar(t[i]) >= 0x80) return altro();
  return meno ? -n : n;
}

// Texts that many rows share (the dates), each held once; the last one
// asked for found first, as the invoices of a day follow each other.
class TestiCondivisi {
 public:
  const QString& testo(QByteArrayView t) {
    if (ultimo_ && uguali(t, ultimo_->first)) return ultimo_->second;
    // Looked up without a copy of the text; kept with one.
    auto it = testi_.find(QByteArray::fromRawData(t.data(), t.size()));
    if (it == testi_.end()) it = testi_.emplace(t.toByteArray(), QString::fromUtf8(t)).first;
    ultimo_ = &*it;
    return it->second;
  }

 private:
  struct Hash {
    size_t operator()(const QByteArray& t) const { return qHash(t); }
  };
  std::unordered_map<QByteArray, QString, Hash> testi_;
  const std::pair<const QByteArray, QString>* ultimo_ = nullptr;
};

// A stretch of the register in the order of its key: rows of one key value
// and one register and number that follow each other in the stored order
// (the key lists equal values in that order), summed; of its last row the
// account, the date and the supplier's number. Its texts are bytes kept in
// the load's one array: where each begins and how long it is.
struct TestoTratto {
  uint32_t inizio = 0, lunghezza = 0;
};
struct Tratto {
  TestoTratto forma;  // its key value as the key compares it
  TestoTratto conto, data;
  qint64 registro = 0, numero = 0, numero_fornitore = 0;
  Valuta imponibile, imposta;
};

class CaricamentoElenco {
 public:
  CaricamentoElenco(Elenco e, const QStringList& esclusi, bool tutte)
      : elenco_(e), soglia_(Valuta::da_double(soglia_caricamento(anno_lavoro, tutte))), anno_(anno_lavoro.toUtf8()) {
    for (const QString& c : esclusi)
      if (!c.isEmpty()) esclusi_ << c;
  }

  EsitoCaricamento esegui() {
    const bool acquisti = elenco_ == Elenco::Acquisti;
    if (acquisti) apri_iva_acquisti();
    else apri_iva_vendite();
    if (stato_archivio != vmx::OK) {
      esito_.completo = false;
      return std::move(esito_);
    }
    const vmx::Handle h = acquisti ? han_ia : han_iv;
    // The register is read once in the order it is stored, which reads its
    // file front to back (a walk of its key reads a page for nearly every
    // row once the register outgrows the cache); the stretches it makes are
    // then put in the key's order: key value, then stored order, as the key
    // lists them.
    vmx::Status st;
    {
      vmx::LetturaALotti lotti;
      QString trovata, primaria;
      QByteArray dati;
      RigaRegistro r;
      bool rotta = false;
      st = vmx::VmxBOF(h, 0);
      if (st == vmx::OK)
        st = percorri_passi([&] { return vmx::VmxGet(h, 0, vmx::GET_SUCCESSIVO, QString(), trovata, primaria, dati); },
                            [&] {
                              lotti.riga();
                              vmx::RecordReader lettore(dati);
                              const RigaDecodificata d = decodifica_riga(lettore, acquisti, r);
                              if (d == RigaDecodificata::Rotta) return !(rotta = true);
                              if (d == RigaDecodificata::Intera) prendi(r);
                              return true;
                            });
      if (st == vmx::OK && rotta) st = vmx::RECORD_ERRATO;
    }
    if (!esito_archivio(st, OP_LETTURA, acquisti ? 6 : 5,
                        acquisti ? POS_LETTURA_ACQUISTI_COMUNICAZIONE : POS_LETTURA_VENDITE_COMUNICAZIONE))
      esito_.completo = false;
    if (acquisti) chiudi_iva_acquisti();
    else chiudi_iva_vendite();
    if (!esito_.completo) return std::move(esito_);
    // The key values compare as bytes, a shorter one first where it begins
    // the other; most are short, and their first eight bytes, as a number,
    // order them.
    struct Posto {
      quint64 inizio;
      uint32_t tratto;
    };
    std::vector<Posto> ordine(tratti_.size());
    const char* testi = testi_.data();
    for (size_t i = 0; i < ordine.size(); ++i) {
      const TestoTratto& f = tratti_[i].forma;
      quint64 inizio = 0;
      for (uint32_t k = 0; k < 8; ++k) inizio = (inizio << 8) | (k < f.lunghezza ? uchar(testi[f.inizio + k]) : 0u);
      ordine[i] = Posto{inizio, uint32_t(i)};
    }
    std::sort(ordine.begin(), ordine.end(), [&](const Posto& a, const Posto& b) {
      if (a.inizio != b.inizio) return a.inizio < b.inizio;
      const TestoTratto& x = tratti_[a.tratto].forma;
      const TestoTratto& y = tratti_[b.tratto].forma;
      if (x.lunghezza > 8 && y.lunghezza > 8) {
        const int c = std::memcmp(testi + x.inizio + 8, testi + y.inizio + 8,
                                  size_t(std::min(x.lunghezza, y.lunghezza) - 8));
        if (c != 0) return c < 0;
      }
      return x.lunghezza != y.lunghezza ? x.lunghezza < y.lunghezza : a.tratto < b.tratto;
    });
    for (const Posto& p : ordine) raccogli(tratti_[p.tratto]);
    emetti();
    return std::move(esito_);
  }

 private:
  bool escluso(const QString& codice) const {
    for (const QString& c : esclusi_)
      if (QString::compare(codice, c, Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  // A row read: left out when of another year, of an excluded VAT code or
  // not listed in the key (its value empty), else added to the stretch it
  // continues or the start of a new one.
  void prendi(const RigaRegistro& r) {
    if (!dell_anno(r.data_registrazione)) return;
    if (!esclusi_.isEmpty() && escluso(QString::fromUtf8(r.codice_iva))) return;
    const QByteArrayView forma = vmx::forma_chiave_utf8(r.chiave, altra_forma_);
    if (forma.isEmpty()) return;
    const qint64 registro = numero_semplice(r.registro);
    const qint64 numero = numero_semplice(r.numero);
    const bool stessa_chiave = !tratti_.empty() && uguali(testo(tratti_.back().forma), forma);
    if (!stessa_chiave || tratti_.back().registro != registro || tratti_.back().numero != numero) {
      Tratto t;
      t.forma = stessa_chiave ? tratti_.back().forma : aggiungi(forma);
      t.conto = aggiungi(r.conto);
      t.data = aggiungi(r.data_registrazione);
      t.registro = registro;
      t.numero = numero;
      tratti_.push_back(t);
    }
    Tratto& t = tratti_.back();
    if (!uguali(testo(t.conto), r.conto)) t.conto = aggiungi(r.conto);
    if (!uguali(testo(t.data), r.data_registrazione)) t.data = aggiungi(r.data_registrazione);
    if (elenco_ == Elenco::Acquisti) t.numero_fornitore = numero_semplice(r.numero_fornitore);
    t.imponibile += Valuta::da_double(r.imponibile);
    t.imposta += Valuta::da_double(r.imposta);
  }

  // A text kept in testi_, and where.
  TestoTratto aggiungi(QByteArrayView t) {
    const TestoTratto out{uint32_t(testi_.size()), uint32_t(t.size())};
    testi_.append(t.data(), size_t(t.size()));
    return out;
  }
  QByteArrayView testo(TestoTratto t) const { return QByteArrayView(testi_.data() + t.inizio, t.lunghezza); }

  // Whether a registration date is of the working year: its last four
  // characters are the year.
  bool dell_anno(QByteArrayView data) const {
    if (anno_.size() == 4 && ascii(anno_)) return data.endsWith(anno_);
    return QStringView(QString::fromUtf8(data)).right(4) == anno_lavoro;
  }

  // The stretches in the key's order: a run of one register and number is
  // an invoice.
  void raccogli(const Tratto& t) {
    if (f_.aperta && (f_.registro != t.registro || f_.numero != t.numero)) emetti();
    if (!f_.aperta) {
      f_.aperta = true;
      f_.registro = t.registro;
      f_.numero = t.numero;
      f_.imponibile = f_.imposta = Valuta();
    }
    f_.conto = testo(t.conto);
    f_.data = testo(t.data);
    f_.numero_fornitore = t.numero_fornitore;
    f_.imponibile += t.imponibile;
    f_.imposta += t.imposta;
  }

  // What a row takes of the partner's account: the name with "&" doubled,
  // the VAT number and the tax code; read once per code.
  struct Conto {
    QString codice, nome, partita_iva, codice_fiscale;
    bool ha_piva = false, ha_cf = false;  // not blank
  };
  const Conto* conto(QByteArrayView codice) {
    // Looked up without a copy of the code; kept with one.
    auto it = conti_.find(QByteArray::fromRawData(codice.data(), codice.size()));
    if (it == conti_.end()) {
      const QString testo = QString::fromUtf8(codice);
      RecPianoConti c;
      const vmx::Status st = leggi(han_pc, 0, vmx::GET_UGUALE, testo, c);
      // An account that cannot be read is no missing account: the load is not whole.
      if (st != vmx::OK && st != vmx::NON_TROVATO && !esito_archivio(st, OP_LETTURA, 1, POS_LETTURA_CONTO_COMUNICAZIONE))
        esito_.completo = false;
      std::optional<Conto> letto;
      if (st == vmx::OK)
        letto = Conto{testo, raddoppia_e(c.ragione_sociale), c.partita_iva, c.codice_fiscale,
                      !c.partita_iva.trimmed().isEmpty(), !c.codice_fiscale.trimmed().isEmpty()};
      it = conti_.insert(codice.toByteArray(), std::move(letto));
    }
    return it->has_value() ? &**it : nullptr;
  }

  void emetti() {
    if (!f_.aperta) return;
    f_.aperta = false;
    const FatturaInRaccolta& f = f_;
    if (!(f.imponibile >= soglia_)) return;
    const Conto* c = conto(f.conto);
    if (!c) {
      const QString codice = QString::fromUtf8(f.conto);
      if (!esito_.conti_mancanti.contains(codice)) esito_.conti_mancanti << codice;
      return;
    }
    const bool ha_piva = c->ha_piva;
    const bool ha_cf = c->ha_cf;
    // A credit note keeps the year of the invoice it refers to after the date.
    const QString data = date_.testo(f.data).left(10);
    // The texts that rows share (the account's, the register's) are held
    // once, so that the lists grow by what each row has of its own.
    RigaElenco riga;
    riga.tag = c->codice;
    switch (elenco_) {
      case Elenco::Vendite:
        if (!ha_piva) return;
        riga.colonne = {c->nome,
                        c->partita_iva,
                        data,
                        intero(f.numero),
                        euro_interi(f.imponibile),
                        euro_interi(f.imposta),
                        PAGAMENTO_NON_FRAZIONATO,
                        registro_testo(f.registro)};
        break;
      case Elenco::Acquisti:
        if (!ha_piva) return;
        // The supplier's own number as the number its text begins with:
        // "0123/2024" gives 123, a text that begins with no digit 0.
        riga.colonne = {c->nome,
                        c->partita_iva,
                        data,
                        euro_interi(f.imponibile),
                        euro_interi(f.imposta),
                        PAGAMENTO_NON_FRAZIONATO,
                        intero(f.numero),
                        intero(f.numero_fornitore),
                        registro_testo(f.registro)};
        break;
      default:
        if (ha_piva || !ha_cf) return;
        riga.colonne = {c->nome,           c->codice_fiscale, data, euro_interi(f.imponibile + f.imposta),
                        PAGAMENTO_NON_FRAZIONATO, intero(f.numero), registro_testo(f.registro)};
        break;
    }
    esito_.righe.push_back(std::move(riga));
  }

  const QString& registro_testo(qint64 registro) {
    auto it = registri_.find(registro);
    if (it == registri_.end()) it = registri_.insert(registro, registro_con_spazio(registro));
    return *it;
  }

  Elenco elenco_;
  Valuta soglia_;
  QHash<qint64, QString> registri_;
  QStringList esclusi_;
  FatturaInRaccolta f_;
  std::vector<Tratto> tratti_;
  std::string testi_;  // the texts of the stretches, one after the other
  QByteArray anno_;
  QByteArray altra_forma_;  // a key value's form when it is not the value itself
  TestiCondivisi date_;
  QHash<QByteArray, std::optional<Conto>> conti_;
  EsitoCaricamento esito_;
};

}  // namespace

EsitoCaricamento carica_elenco(Elenco e, const QStringList& esclusi, bool tutte) {
  return CaricamentoElenco(e, esclusi, tutte).esegui();
}

// ---------------------------------------------------------------- the file

namespace {

bool data_vuota(const QString& t) {
  QDate d;
  return t.trimmed().isEmpty() || (leggi_data(t, d) && d.isNull());
}

// Capitals, letter by letter, where the capital is one the code page holds.
QString maiuscole(const QString& t) {
  QString out = t;
  for (QChar& c : out) {
    const QChar u = c.toUpper();
    if (u != c && (u.unicode() < 0x80 || testo_per_file(QString(u)))) c = u;
  }
  return out;
}

// A record being built, field after field, each named by its caption;
// the first value that does not fit is kept, with its field, as the reason
// and the record refused. The record is built in the file's bytes; the
// beginning of the message (list and row) is made only for a refusal.
class Tracciato {
 public:
  explicit Tracciato(std::function<QString()> prefisso) : prefisso_(std::move(prefisso)) {
    b_.reserve(LUNGHEZZA_DATI_RECORD + 3);
  }

  void fisso(const char* t) { b_ += t; }
  void fisso(const QString& t) { b_ += in_cp1252(t); }
  void spazi(int n) { b_.append(n, ' '); }
  void testo(const QString& campo, const QString& t, int w, bool capitali = false) {
    if (!testo_per_file(t)) rifiuta(campo, QStringLiteral("carattere non ammesso"));
    const QByteArray s = in_cp1252(capitali ? maiuscole(t.left(w)) : t.left(w));
    b_ += s;
    spazi(w - int(s.size()));
  }
  // A document or note number, a VAT number, a tax code: never cut.
  void numero(const QString& campo, const QString& t, int w, bool capitali = false) {
    if (t.size() > w) rifiuta(campo, QStringLiteral("numero troppo lungo"));
    testo(campo, t, w, capitali);
  }
  // "dd/mm/yyyy" as "ddmmyyyy"; `vuota_ammessa` lets an empty date be blanks.
  void data(const QString& campo, const QString& t, bool vuota_ammessa) {
    QDate d;
    if (vuota_ammessa && data_vuota(t)) {
      spazi(8);
      return;
    }
    if (!leggi_data(t, d) || d.isNull() || d.year() < 1900 || d.year() > 2099) {
      rifiuta(campo, QStringLiteral("data non valida"));
      spazi(8);
      return;
    }
    b_ += in_cp1252(t.left(2) + t.mid(3, 2) + t.right(4));
  }
  void importo(const QString& campo, const QString& t) {
    qint64 euro = 0;
    if (!leggi_importo(t.trimmed(), euro) || euro < 0 || euro >= 1000000000) {
      rifiuta(campo, QStringLiteral("importo non valido"));
      spazi(9);
      return;
    }
    b_ += QByteArray::number(euro).rightJustified(9, '0');
  }
  void codice(const QString& campo, const QString& t) {
    if (t.isEmpty()) {
      rifiuta(campo, QStringLiteral("codice mancante"));
      spazi(1);
      return;
    }
    testo(campo, t.left(1), 1);
  }
  void rifiuta(const QString& campo, const QString& motivo) {
    if (motivo_.isEmpty()) motivo_ = QStringLiteral("\"%1\": %2").arg(campo, motivo);
  }

  // The record closed to 1,800 characters, or empty when refused.
  QByteArray chiudi(QString& errore) {
    if (!motivo_.isEmpty()) {
      errore = prefisso_() + motivo_;
      return {};
    }
    b_.truncate(LUNGHEZZA_DATI_RECORD);
    spazi(LUNGHEZZA_DATI_RECORD - int(b_.size()));
    b_ += "A\r\n";
    return std::move(b_);
  }

 private:
  // An optional sign, digits, "." and digits (an empty text is 0), rounded
  // to whole euros with halves away from zero.
  static bool leggi_importo(const QString& t, qint64& euro) {
    euro = 0;
    int i = 0;
    const bool meno = t.startsWith(QLatin1Char('-'));
    if (meno || t.startsWith(QLatin1Char('+'))) ++i;
    int cifre = 0;
    for (; i < t.size() && t[i].isDigit(); ++i, ++cifre) {
      if (cifre > 12) return false;
      euro = euro * 10 + t[i].digitValue();
    }
    int decimali = 0;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
      ++i;
      if (i < t.size() && t[i].isDigit() && t[i].digitValue() >= 5) ++euro;
      for (; i < t.size() && t[i].isDigit(); ++i) ++decimali;
    }
    if (i != t.size() || (cifre == 0 && decimali == 0 && !t.isEmpty())) return false;
    if (meno) euro = -euro;
    return true;
  }

  std::function<QString()> prefisso_;
  QByteArray b_;
  QString motivo_;
};

QString nome_record(const QString& t) { return dimezza_e(t); }

QString cella(const RigaElenco& r, int c) { return r.colonne.value(c); }

QByteArray testata(const DatiContribuente& d, const char* tipo, QString& errore) {
  Tracciato t([] { return QStringLiteral("Dati contribuente, campo "); });
  t.fisso(tipo);
  t.fisso("0");
  t.spazi(23);
  t.numero(u8("Codice fiscale"), d.codice_fiscale.trimmed(), 16, true);
  t.numero(u8("Partita IVA"), d.partita_iva, 11);
  if (!d.persona_fisica) {
    t.testo(u8("Denominazione"), d.denominazione, 60, true);
    t.testo(u8("Comune della sede legale"), d.comune_sede, 40, true);
    t.testo(u8("Provincia della sede legale"), d.provincia_sede, 2, true);
    t.spazi(24 + 20 + 1 + 8 + 40 + 2);
  } else {
    t.spazi(60 + 40 + 2);
    t.testo(u8("Cognome"), d.cognome, 24, true);
    t.testo(u8("Nome"), d.nome, 20, true);
    t.testo(u8("Sesso"), d.sesso, 1);
    t.data(u8("Data di nascita"), d.data_nascita, false);
    t.testo(u8("Comune di nascita"), d.comune_nascita, 40, true);
    t.testo(u8("Prov. di nascita"), d.provincia_nascita, 2, true);
  }
  t.testo(u8("Anno"), d.anno, 4);
  t.fisso("0");
  t.fisso("00010001");
  if (!d.cf_intermediario.trimmed().isEmpty()) {
    t.numero(u8("Codice fiscale dell'intermediario che presenta la dichiarazione"), d.cf_intermediario, 16, true);
    t.fisso(QString::number(numero_semplice(d.numero_caf) % 100000).rightJustified(5, QLatin1Char('0')));
    if (d.impegno == 1 || d.impegno == 2) t.fisso(QString::number(d.impegno));
    else t.rifiuta(u8("Impegno a trasmettere in via telematica la comunicazione"), QStringLiteral("codice mancante"));
    t.data(u8("Data dell'impegno"), d.data_impegno, false);
  } else {
    t.spazi(30);
  }
  return t.chiudi(errore);
}

QByteArray record_elenco(Elenco e, const RigaElenco& r, int n, QString& errore) {
  Tracciato t([e, n] { return QStringLiteral("Elenco \"%1\", riga %2, colonna ").arg(titolo_pagina(e)).arg(n); });
  const std::vector<Colonna>& colonne = colonne_elenco(e);
  auto c = [&](int i) { return cella(r, i); };
  auto nome = [&](int i) { return colonne[size_t(i)].titolo; };
  auto testo = [&](int i, int w, bool capitali = false) { t.testo(nome(i), c(i), w, capitali); };
  auto numero = [&](int i, int w, bool capitali = false) { t.numero(nome(i), c(i), w, capitali); };
  auto data = [&](int i, bool vuota_ammessa = false) { t.data(nome(i), c(i), vuota_ammessa); };
  auto importo = [&](int i) { t.importo(nome(i), c(i)); };
  auto codice = [&](int i) { t.codice(nome(i), c(i)); };
  switch (e) {
    case Elenco::SenzaPiva:
      t.fisso("1");
      numero(1, 16);
      data(2);
      codice(4);
      importo(3);
      break;
    case Elenco::Vendite:
      t.fisso("2");
      numero(1, 11);
      data(2);
      numero(3, 15);
      codice(6);
      importo(4);
      importo(5);
      t.fisso("1");
      break;
    case Elenco::Acquisti:
      t.fisso("2");
      numero(1, 11);
      data(2);
      t.spazi(15);
      codice(5);
      importo(3);
      importo(4);
      t.fisso("2");
      break;
    case Elenco::NonResidenti:
    case Elenco::NoteNonResidenti: {
      const bool nota = e == Elenco::NoteNonResidenti;
      t.fisso(nota ? "5" : "3");
      testo(4, 24, true);
      testo(5, 20, true);
      data(6, true);
      testo(7, 40, true);
      testo(8, 2, true);
      testo(9, 3, true);
      t.testo(nome(0), nome_record(c(0)), 60, true);
      testo(2, 40, true);
      testo(3, 3, true);
      testo(1, 40, true);
      if (!nota) {
        data(11);
        numero(12, 15, true);
        codice(15);
        importo(13);
        importo(14);
        codice(10);
      } else {
        data(10);
        numero(11, 15, true);
        importo(12);
        importo(13);
        data(14);
        numero(15, 15, true);
        codice(16);
        codice(16);
      }
      break;
    }
    case Elenco::NoteResidenti:
      t.fisso("4");
      numero(1, 11, true);
      numero(2, 16, true);
      data(3);
      numero(4, 15, true);
      importo(5);
      importo(6);
      data(8);
      numero(9, 15, true);
      codice(7);
      codice(7);
      break;
  }
  return t.chiudi(errore);
}

}  // namespace

QString controlla_contribuente(const DatiContribuente& d) {
  auto vuoto = [](const QString& t) { return t.trimmed().isEmpty(); };
  if (vuoto(d.codice_fiscale)) return u8("Non è stato inserito il codice fiscale");
  if (!codice_fiscale_per_nome(d.codice_fiscale)) return u8("Il codice fiscale inserito non è valido");
  if (vuoto(d.partita_iva)) return u8("Non è stata inserita la partita iva");
  if (!d.persona_fisica) {
    if (vuoto(d.denominazione)) return u8("Non è stata inserita la denominazione");
    if (vuoto(d.comune_sede)) return u8("Non è stato inserito il comune della sede legale");
    if (vuoto(d.provincia_sede)) return u8("Non è stata inserita la provincia della sede legale");
  } else {
    if (vuoto(d.cognome)) return u8("Non è stato inserito il cognome");
    if (vuoto(d.nome)) return u8("Non è stato inserito il nome");
    if (data_vuota(d.data_nascita)) return u8("Non è stata inserita la data di nascita");
    if (vuoto(d.comune_nascita)) return u8("Non è stato inserito il comune di nascita");
    if (vuoto(d.provincia_nascita)) return u8("Non è stato inserita la provincia di nascita");
  }
  if (!vuoto(d.cf_intermediario)) {
    if (data_vuota(d.data_impegno)) return u8("Non è stata inserita la data dell'impegno");
    if (d.impegno != 1 && d.impegno != 2)
      return u8("Non è stato selezionato il tipo di impegno a trasmettere la dichiarazione");
  }
  return {};
}

bool codice_fiscale_per_nome(const QString& codice_fiscale) {
  const QString t = codice_fiscale.trimmed();
  auto tutti = [&](auto prova) {
    for (QChar c : t)
      if (!prova(c)) return false;
    return true;
  };
  auto alfanumerico = [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
  };
  auto cifra = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  return (t.size() == 16 && tutti(alfanumerico)) || (t.size() == 11 && tutti(cifra));
}

QString cartella_comunicazione() { return QDir::cleanPath(dir_dati + QStringLiteral("/Spesometro")); }

QString percorso_comunicazione(const QString& codice_fiscale, const QString& anno) {
  return cartella_comunicazione() + QLatin1Char('/') + codice_fiscale.trimmed() + QLatin1Char('-') + anno +
         QStringLiteral(".spe");
}

bool componi_file(const DatiContribuente& d, const ListeComunicazione& liste,
                  const std::function<bool(const QByteArray&)>& scrivi, QString& errore) {
  errore.clear();
  const QByteArray testa = testata(d, "0ART2147", errore);
  if (testa.isEmpty() || !scrivi(testa)) return false;
  for (Elenco e : {Elenco::SenzaPiva, Elenco::Vendite, Elenco::Acquisti, Elenco::NonResidenti,
                   Elenco::NoteResidenti, Elenco::NoteNonResidenti}) {
    const Righe& righe = righe_di(liste, e);
    for (size_t i = 0; i < righe.size(); ++i) {
      const QByteArray r = record_elenco(e, righe[i], static_cast<int>(i) + 1, errore);
      if (r.isEmpty() || !scrivi(r)) return false;
    }
  }
  // The trailer: the header's fields, read at the same moment.
  return scrivi(QByteArrayLiteral("9ART2147") + testa.mid(8));
}

QByteArray componi_file(const DatiContribuente& d, const ListeComunicazione& liste, QString& errore) {
  QByteArray out;
  if (!componi_file(d, liste, [&out](const QByteArray& r) { out += r; return true; }, errore)) return {};
  return out;
}

EsitoFile scrivi_file_comunicazione(const QString& percorso, const DatiContribuente& d,
                                    const ListeComunicazione& liste, QString& errore) {
  const QString cartella = QFileInfo(percorso).absolutePath();
  int codice = 0;
  if (!crea_cartella(cartella, true, &codice)) {
    errore = u8("Impossibile creare la cartella %1 (%2)")
                 .arg(QDir::toNativeSeparators(cartella), testo_errore_sistema(codice));
    return EsitoFile::Guasto;
  }
  // Written whole (FileIntero): a refusal or a failure leaves the earlier
  // file as it was and no temporary one.
  FileIntero f(percorso);
  const bool composto =
      f.apri() && componi_file(d, liste, [&f](const QByteArray& r) { return f.scrivi(r); }, errore);
  if (!composto && f.guasto() == GuastoScrittura::Nessuno && !errore.isEmpty()) return EsitoFile::Rifiutato;
  if (!composto || !f.concludi()) {
    errore = testo_scrittura_fallita(percorso, f.guasto());
    return EsitoFile::Guasto;
  }
  return EsitoFile::Scritto;
}

bool genera_file_comunicazione(const DatiContribuente& d, const ListeComunicazione& liste) {
  const QString controllo = controlla_contribuente(d);
  if (!controllo.isEmpty()) {
    mostra_messaggio(controllo, 48, QString());
    return false;
  }
  QString errore;
  switch (scrivi_file_comunicazione(percorso_comunicazione(d.codice_fiscale, d.anno), d, liste, errore)) {
    case EsitoFile::Scritto: break;
    case EsitoFile::Rifiutato: mostra_messaggio(errore, 48, QString()); return false;
    case EsitoFile::Guasto:
      messaggi().beep();
      mostra_messaggio(errore, 48, QStringLiteral("Errore"));
      return false;
  }
  mostra_messaggio(u8("Operazione effettuata. Il file è stato salvato nel percorso indicato."), 64, QString());
  return true;
}

}  // namespace tarvo::comunicazione
