/*
 * Moves records between memory and their stored bytes, driven by the field list each type gives in
 * campi(). The list is taken once per type and kept as distances from the record's start;
 * CampiRecord turns these back into addresses, and encoding, decoding, clearing, comparing and
 * copying all loop over it. leggi() and scrivi() join that to the archive calls and leave their
 * status in the global stato_archivio. A successful read also stores the primary key in the
 * record, and riscrivi() refuses to work without it. Small helpers that build keys from numbers
 * close the set.
 */
#include "core/record/campi.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <typeinfo>
#include <unordered_map>

#include "core/base/globali.h"
#include "core/base/valuta.h"

namespace tarvo {

// Sets the key a record was read with. Only dopo_lettura() calls it, so the key follows the
// outcome of the last read into that record.
struct AccessoRecord {
  static void imposta(Record& r, const QString& chiave) { r.chiave_letta_ = chiave; }
};

// campi() is not const because it hands out addresses that can be written through; here they are
// only collected, so the cast changes nothing in the record. The list is a member of c, and
// without std::move the return would copy it.
std::vector<RifCampo> campi_di(const Record& r) {
  Campi c;
  const_cast<Record&>(r).campi(c);
  return std::move(c.elenco);
}

namespace {

// The field layout of a record type, listed once: each field's place as its
// distance from the start of the record, so that the encoding, decoding,
// clearing and copying of any record of the type use it without listing the
// fields again. A type that lists a field outside its record (none does) is
// listed anew every time.
struct SchemaCampi {
  std::vector<RifCampo> campi;  // `dati` holds the distance, not a pointer
  // False when a field's distance cannot be trusted to hold for other records of the type;
  // CampiRecord then ignores the kept list.
  bool fisso = true;
  qsizetype dimensione = 64;  // bytes of the last encoding, to size the next
};

// Keyed by the dynamic type, so a Record& to any derived record finds its own layout. The returned
// reference stays good while other types are added, because unordered_map does not move its
// elements when it grows.
SchemaCampi& schema_campi(const Record& r) {
  static std::unordered_map<const std::type_info*, SchemaCampi> schemi;
  const std::type_info* tipo = &typeid(r);
  auto it = schemi.find(tipo);
  if (it != schemi.end()) return it->second;
  SchemaCampi s;
  s.campi = campi_di(r);
  const auto base = reinterpret_cast<std::uintptr_t>(&r);
  for (RifCampo& f : s.campi) {
    const auto p = reinterpret_cast<std::uintptr_t>(f.dati);
    // A field before the record, or more than 1048576 bytes after its start, is taken as lying
    // outside it.
    if (p < base || p - base > (1u << 20)) s.fisso = false;
    f.dati = reinterpret_cast<void*>(p - base);
  }
  return schemi.emplace(tipo, std::move(s)).first->second;
}

// The fields of `r` with their addresses, from the layout of its type.
class CampiRecord {
 public:
  explicit CampiRecord(const Record& r) : schema_(schema_campi(r)) {
    if (schema_.fisso) {
      base_ = reinterpret_cast<std::uintptr_t>(&r);
    } else {
      propri_ = campi_di(r);
    }
  }
  size_t size() const { return schema_.fisso ? schema_.campi.size() : propri_.size(); }
  // Returns a copy, so the address is worked out without touching the distances shared by all
  // records of the type. With a record at 5000 and a distance of 48, dati becomes 5048.
  RifCampo operator[](size_t i) const {
    if (!schema_.fisso) return propri_[i];
    RifCampo f = schema_.campi[i];
    f.dati = reinterpret_cast<void*>(base_ + reinterpret_cast<std::uintptr_t>(f.dati));
    return f;
  }
  SchemaCampi& schema() const { return schema_; }

 private:
  SchemaCampi& schema_;
  std::uintptr_t base_ = 0;
  std::vector<RifCampo> propri_;
};

}  // namespace

FormatoArchivio crea_formato(const char* tipo, int lunghezza_chiave, int dimensione, const Record& campione) {
  return FormatoArchivio{tipo, lunghezza_chiave, dimensione, elenco_campi(campione)};
}

// Gives one entry per field, joined by commas: A and the element count for an array, prefix and
// width for a key, then the type letter. An array of 13 gives A13 and its letter. The text becomes
// part of the archive format, so a changed width or order changes it too.
QString elenco_campi(const Record& r) {
  QStringList parti;
  for (const RifCampo& f : campi_di(r)) {
    QString p;
    if (f.elementi > 0) p += QLatin1Char('A') + QString::number(f.elementi);
    if (f.larghezza > 0) p += QLatin1Char(f.prefisso) + QString::number(f.larghezza);
    p += QLatin1Char(char(f.tipo));
    parti << p;
  }
  return parti.join(QLatin1Char(','));
}

namespace {

// A single value is listed with 0 elements, so it counts as one.
int conta(const RifCampo& f) { return f.elementi > 0 ? f.elementi : 1; }

void scrivi_campo(vmx::RecordWriter& w, const RifCampo& f) {
  const int n = conta(f);
  switch (f.tipo) {
    case TipoCampo::Testo: {
      auto* p = static_cast<const QString*>(f.dati);
      for (int i = 0; i < n; ++i) w.testo(p[i]);
      break;
    }
    case TipoCampo::Reale: {
      auto* p = static_cast<const double*>(f.dati);
      for (int i = 0; i < n; ++i) w.reale(p[i]);
      break;
    }
    case TipoCampo::Intero16: {
      auto* p = static_cast<const int16_t*>(f.dati);
      for (int i = 0; i < n; ++i) w.intero16(p[i]);
      break;
    }
    case TipoCampo::Intero32: {
      auto* p = static_cast<const int32_t*>(f.dati);
      for (int i = 0; i < n; ++i) w.intero32(p[i]);
      break;
    }
  }
}

// Must take the values in the same order and with the same types as scrivi_campo() writes them; a
// new field type needs a case in both.
void leggi_campo(vmx::RecordReader& rd, const RifCampo& f) {
  const int n = conta(f);
  switch (f.tipo) {
    case TipoCampo::Testo: {
      auto* p = static_cast<QString*>(f.dati);
      for (int i = 0; i < n; ++i) p[i] = rd.testo();
      break;
    }
    case TipoCampo::Reale: {
      auto* p = static_cast<double*>(f.dati);
      for (int i = 0; i < n; ++i) p[i] = rd.reale();
      break;
    }
    case TipoCampo::Intero16: {
      auto* p = static_cast<int16_t*>(f.dati);
      for (int i = 0; i < n; ++i) p[i] = rd.intero16();
      break;
    }
    case TipoCampo::Intero32: {
      auto* p = static_cast<int32_t*>(f.dati);
      for (int i = 0; i < n; ++i) p[i] = rd.intero32();
      break;
    }
  }
}

// Both ends of the range are included, hence the + 1 on the end pointers.
void azzera_campo(const RifCampo& f, int da, int a) {
  switch (f.tipo) {
    case TipoCampo::Testo: {
      auto* p = static_cast<QString*>(f.dati);
      for (int i = da; i <= a; ++i) p[i].clear();
      break;
    }
    case TipoCampo::Reale:
      std::fill(static_cast<double*>(f.dati) + da, static_cast<double*>(f.dati) + a + 1, 0.0);
      break;
    case TipoCampo::Intero16:
      std::fill(static_cast<int16_t*>(f.dati) + da, static_cast<int16_t*>(f.dati) + a + 1, int16_t(0));
      break;
    case TipoCampo::Intero32:
      std::fill(static_cast<int32_t*>(f.dati) + da, static_cast<int32_t*>(f.dati) + a + 1, int32_t(0));
      break;
  }
}

void copia_elementi(const RifCampo& da, const RifCampo& a, int primo, int ultimo) {
  switch (da.tipo) {
    case TipoCampo::Testo: {
      auto* s = static_cast<const QString*>(da.dati);
      auto* d = static_cast<QString*>(a.dati);
      for (int i = primo; i <= ultimo; ++i) d[i] = s[i];
      break;
    }
    case TipoCampo::Reale:
      std::copy(static_cast<const double*>(da.dati) + primo, static_cast<const double*>(da.dati) + ultimo + 1,
                static_cast<double*>(a.dati) + primo);
      break;
    case TipoCampo::Intero16:
      std::copy(static_cast<const int16_t*>(da.dati) + primo, static_cast<const int16_t*>(da.dati) + ultimo + 1,
                static_cast<int16_t*>(a.dati) + primo);
      break;
    case TipoCampo::Intero32:
      std::copy(static_cast<const int32_t*>(da.dati) + primo, static_cast<const int32_t*>(da.dati) + ultimo + 1,
                static_cast<int32_t*>(a.dati) + primo);
      break;
  }
}

}  // namespace

QByteArray codifica(const Record& r) {
  const CampiRecord campi(r);
  // the buffer is sized for what the last record of the type took
  vmx::RecordWriter w(campi.schema().dimensione + 16);
  for (size_t i = 0; i < campi.size(); ++i) scrivi_campo(w, campi[i]);
  campi.schema().dimensione = w.dati().size();
  return w.dati();
}

// Fields are overwritten as they are read, so a failure cannot give back the earlier contents: the
// record is emptied instead of being left half filled.
bool decodifica(const QByteArray& dati, Record& r) {
  vmx::RecordReader rd(dati);
  const CampiRecord campi(r);
  for (size_t i = 0; i < campi.size(); ++i) leggi_campo(rd, campi[i]);
  if (rd.valido()) return true;
  azzera(r);
  return false;
}

// Clears the listed fields only. The key the record was read with is not one of them and stays
// until dopo_lettura() resets it.
void azzera(Record& r) {
  const CampiRecord campi(r);
  for (size_t i = 0; i < campi.size(); ++i) {
    const RifCampo f = campi[i];
    azzera_campo(f, 0, conta(f) - 1);
  }
}

// Compares listed fields only, so two records read under different keys can still be equal.
bool stessi_valori(const Record& a, const Record& b) {
  if (std::strcmp(a.formato().tipo, b.formato().tipo) != 0) return false;
  const CampiRecord ca(a);
  const CampiRecord cb(b);
  if (ca.size() != cb.size()) return false;
  for (size_t i = 0; i < ca.size(); ++i) {
    const RifCampo fa = ca[i];
    const RifCampo fb = cb[i];
    const int n = conta(fa);
    if (fa.tipo == TipoCampo::Testo) {
      auto* pa = static_cast<const QString*>(fa.dati);
      auto* pb = static_cast<const QString*>(fb.dati);
      for (int k = 0; k < n; ++k)
        if (pa[k] != pb[k]) return false;
      continue;
    }
    const size_t larghezza = fa.tipo == TipoCampo::Reale     ? sizeof(double)
                             : fa.tipo == TipoCampo::Intero16 ? sizeof(int16_t)
                                                              : sizeof(int32_t);
    // Numbers are compared byte by byte: 0.0 and -0.0 count as different, while two NaN with the
    // same bits count as equal.
    if (std::memcmp(fa.dati, fb.dati, larghezza * size_t(n)) != 0) return false;
  }
  return true;
}

// Field n counts from 1. A number out of range, a field that is not a key and an array all give an
// empty string. Trailing blanks are dropped and leading ones kept.
QString valore_chiave(const Record& r, int n) {
  const CampiRecord elenco(r);
  if (n < 1 || n > int(elenco.size())) return {};
  const RifCampo f = elenco[n - 1];
  if (f.larghezza <= 0 || f.elementi > 0) return {};
  const QString& v = *static_cast<const QString*>(f.dati);
  int n_car = int(v.size());
  while (n_car > 0 && v[n_car - 1] == QLatin1Char(' ')) --n_car;
  return v.left(n_car);
}

// The numbers returned are those valore_chiave() takes: fields 1 and 3 for RecIvaSospesa.
std::vector<int> chiavi_indicizzate(const Record& r) {
  std::vector<int> out;
  const CampiRecord elenco(r);
  for (size_t i = 0; i < elenco.size(); ++i)
    if (elenco[i].larghezza > 0) out.push_back(int(i) + 1);
  return out;
}

// Fields primo to ultimo count from 1 and elements from 0, all ends included, and ranges that
// reach too far are cut. Records of different types are left alone without any status.
void copia_campi(const Record& da, Record& a, int primo, int ultimo, int el_primo, int el_ultimo) {
  if (std::strcmp(da.formato().tipo, a.formato().tipo) != 0) return;
  const CampiRecord s(da);
  const CampiRecord d(a);
  primo = std::max(primo, 1);
  ultimo = std::min(ultimo, int(s.size()));
  for (int n = primo; n <= ultimo; ++n) {
    const RifCampo fs = s[n - 1];
    if (fs.elementi == 0) {
      copia_elementi(fs, d[n - 1], 0, 0);
    } else {
      // The element range applies to arrays only. For 13 elements, a request for 5 to 20 copies 5
      // to 12.
      const int p = std::max(el_primo, 0);
      const int u = std::min(el_ultimo, fs.elementi - 1);
      if (p <= u) copia_elementi(fs, d[n - 1], p, u);
    }
  }
}

// Gives each element a number of its own, counting up from n * 1000: 1000, 1001 and so on for n =
// 1. Calls with different n thus give different values to the same element, as long as the numbers
// fit in int16_t.
void CambioFisso::prova(Record& r, int n) {
  const CampiRecord campi(r);
  int v = n * 1000;
  for (size_t i = 0; i < campi.size(); ++i) {
    const RifCampo f = campi[i];
    for (int e = 0; e < conta(f); ++e, ++v) {
      switch (f.tipo) {
        case TipoCampo::Testo: static_cast<QString*>(f.dati)[e] = QString::number(v); break;
        case TipoCampo::Reale: static_cast<double*>(f.dati)[e] = v; break;
        case TipoCampo::Intero16: static_cast<int16_t*>(f.dati)[e] = int16_t(v); break;
        case TipoCampo::Intero32: static_cast<int32_t*>(f.dati)[e] = v; break;
      }
    }
  }
}

// Works out a change from two examples: a and b before it, ca and cb after it. All four must be of
// the same type, since the fields of a set the loop for the others. Each element must be either
// kept or set to one constant; anything else makes the change unusable.
CambioFisso::CambioFisso(const Record& a, const Record& b, const Record& ca, const Record& cb) {
  const CampiRecord fa(a), fb(b), fca(ca), fcb(cb);
  // Whether element `e` of a field holds the same value in two records.
  auto uguali = [](const RifCampo& x, const RifCampo& y, int e) {
    switch (x.tipo) {
      case TipoCampo::Testo: return static_cast<const QString*>(x.dati)[e] == static_cast<const QString*>(y.dati)[e];
      case TipoCampo::Reale: return std::memcmp(static_cast<const double*>(x.dati) + e, static_cast<const double*>(y.dati) + e, sizeof(double)) == 0;
      case TipoCampo::Intero16: return static_cast<const int16_t*>(x.dati)[e] == static_cast<const int16_t*>(y.dati)[e];
      case TipoCampo::Intero32: return static_cast<const int32_t*>(x.dati)[e] == static_cast<const int32_t*>(y.dati)[e];
    }
    return false;
  };
  for (size_t i = 0; i < fa.size() && usabile_; ++i) {
    const RifCampo f = fca[i];
    for (int e = 0; e < conta(f); ++e) {
      const char tipo = char(f.tipo);
      // Two examples are needed to tell the cases apart. If an element goes from 1000 and 2000 to
      // 1000 and 2000 it is kept; to 7 and 7, it is fixed at 7; to 1001 and 2001, it depends on
      // the old value and is refused.
      if (uguali(fa[i], f, e) && uguali(fb[i], fcb[i], e)) {
        rifatto_.tieni(tipo);
      } else if (uguali(f, fcb[i], e)) {
        RifCampo uno = f;
        // With 0 elements scrivi_campo() writes just the one value whose address is set below, not
        // the whole array.
        uno.elementi = 0;
        switch (f.tipo) {
          case TipoCampo::Testo: uno.dati = static_cast<QString*>(f.dati) + e; break;
          case TipoCampo::Reale: uno.dati = static_cast<double*>(f.dati) + e; break;
          case TipoCampo::Intero16: uno.dati = static_cast<int16_t*>(f.dati) + e; break;
          case TipoCampo::Intero32: uno.dati = static_cast<int32_t*>(f.dati) + e; break;
        }
        vmx::RecordWriter w;
        scrivi_campo(w, uno);
        // What is kept is the output of a fresh writer from its third byte on.
        rifatto_.fissa(tipo, w.dati().mid(2));
      } else {
        usabile_ = false;
        break;
      }
    }
  }
}

// Reads one text field out of encoded bytes without decoding the rest into a record. r only
// supplies the layout; its values are not used.
bool testo_codificato(const QByteArray& dati, const Record& r, const QString& campo, QString& out) {
  const CampiRecord campi(r);
  vmx::RecordReader rd(dati);
  for (size_t i = 0; i < campi.size() && rd.valido(); ++i) {
    const RifCampo f = campi[i];
    // The field is recognised by address, so campo must be the member of r itself; a copy with the
    // same text matches nothing and gives false.
    if (f.dati == &campo) {
      if (f.tipo != TipoCampo::Testo || f.elementi > 0) return false;
      // out is assigned before the check, so it may have changed even when the answer is false.
      out = rd.testo();
      return rd.valido();
    }
    for (int e = 0; e < conta(f); ++e) {
      switch (f.tipo) {
        case TipoCampo::Testo: rd.testo_utf8(); break;
        case TipoCampo::Reale: rd.reale(); break;
        case TipoCampo::Intero16: rd.intero16(); break;
        case TipoCampo::Intero32: rd.intero32(); break;
      }
    }
  }
  return false;
}

namespace {

// Common end of every read. Bytes that do not decode turn an OK into RECORD_ERRATO. On any failure
// the record and its key are emptied, while primaria_out is left as it was.
vmx::Status dopo_lettura(vmx::Status st, const QString& primaria, const QByteArray& dati, Record& out,
                         QString* primaria_out) {
  if (st == vmx::OK && !decodifica(dati, out)) st = vmx::RECORD_ERRATO;
  if (st == vmx::OK) {
    AccessoRecord::imposta(out, primaria);
    if (primaria_out) *primaria_out = primaria;
  } else {
    azzera(out);
    AccessoRecord::imposta(out, QString());
  }
  stato_archivio = st;
  return st;
}

}  // namespace

// The archive answers into local variables, so cercata may be a field of out: the search is over
// before out is overwritten.
vmx::Status leggi(vmx::Handle h, int chiave, int modo, const QString& cercata, Record& out, QString* primaria) {
  QString trovata, prim;
  QByteArray dati;
  const vmx::Status st = vmx::VmxGet(h, chiave, modo, cercata, trovata, prim, dati);
  return dopo_lettura(st, prim, dati, out, primaria);
}

vmx::Status leggi_posizione(vmx::Handle h, int chiave, int modo, Record& out, QString* primaria) {
  return leggi(h, chiave, modo, QString(), out, primaria);
}

// r is not changed, so a record stored for the first time does not gain a chiave_letta(); it must
// be read before riscrivi() accepts it.
vmx::Status scrivi(vmx::Handle h, const QString& primaria, const Record& r, int modo) {
  stato_archivio = vmx::VmxPut(h, primaria, codifica(r), modo);
  return stato_archivio;
}

// The key comes from letto and the values from nuovo, so a record goes back to the place it was
// read from. If letto was never read, or the types differ, nothing is written and the status is
// NON_TROVATO.
vmx::Status riscrivi(vmx::Handle h, const Record& letto, const Record& nuovo) {
  if (letto.chiave_letta().isEmpty() || std::strcmp(letto.formato().tipo, nuovo.formato().tipo) != 0) {
    stato_archivio = vmx::NON_TROVATO;
    return stato_archivio;
  }
  return scrivi(h, letto.chiave_letta(), nuovo, vmx::PUT_RISCRIVI);
}

QString chiave_otto_cifre(int32_t n) {
  if (n < 0) return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
  // The digits from the right, then zeros up to eight.
  char cifre[10];
  int i = 10;
  // The second condition makes 0 write one digit. 1234 fills the last four places and the next
  // loop adds zeros down to index 2, giving 00001234. 123456789 keeps its nine digits, and the
  // largest int32_t fits the ten places exactly.
  for (auto v = uint32_t(n); v != 0 || i == 10; v /= 10) cifre[--i] = char('0' + v % 10);
  while (i > 2) cifre[--i] = '0';
  return QString::fromLatin1(cifre + i, 10 - i);
}
// The blank stands where a minus sign would: 12 gives a blank and 12, while -12 gives -12 with no
// blank.
QString chiave_con_spazio(int32_t n) {
  return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}
QString numero_semplice(int32_t n) { return QString::number(n); }

// The rounding is whatever the passage through Valuta and back does to the value.
double arrotonda_4(double v) { return Valuta::da_double(v).a_double(); }

}  // namespace tarvo
