// The record layer: every record type lists its fields once, in stored order,
// through campi(); that one list drives the encoding for the record manager,
// the field-list text given to VmxCreate, key extraction, clearing and the
// copy routines. Generic reads and rewrites over any record type live here.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/recman/vmx.h"

namespace tarvo {

enum class TipoCampo : char { Testo = '$', Reale = '#', Intero16 = '%', Intero32 = '&' };

// One field of a record as campi() lists it: a pointer to the value (or to
// the first element of an array) and its shape.
struct RifCampo {
  const char* nome = "";
  TipoCampo tipo = TipoCampo::Testo;
  void* dati = nullptr;
  int elementi = 0;      // 0 scalar, else the array's element count
  int larghezza = 0;     // > 0: an indexed text of that many characters
  char prefisso = 'x';   // 'x' or 'X' of an indexed text
};

// Collects the fields a record lists, in order; field n is elenco[n - 1].
class Campi {
 public:
  void testo(const char* nome, QString& v) { add(nome, TipoCampo::Testo, &v, 0, 0, 'x'); }
  // An indexed text of `larghezza` characters; its place in the list is its key number.
  void chiave(const char* nome, QString& v, int larghezza, char prefisso = 'x') {
    add(nome, TipoCampo::Testo, &v, 0, larghezza, prefisso);
  }
  void reale(const char* nome, double& v) { add(nome, TipoCampo::Reale, &v, 0, 0, 'x'); }
  void intero16(const char* nome, int16_t& v) { add(nome, TipoCampo::Intero16, &v, 0, 0, 'x'); }
  void intero32(const char* nome, int32_t& v) { add(nome, TipoCampo::Intero32, &v, 0, 0, 'x'); }
  template <size_t N> void testi(const char* nome, std::array<QString, N>& a) {
    add(nome, TipoCampo::Testo, a.data(), int(N), 0, 'x');
  }
  template <size_t N> void reali(const char* nome, std::array<double, N>& a) {
    add(nome, TipoCampo::Reale, a.data(), int(N), 0, 'x');
  }
  template <size_t N> void interi16(const char* nome, std::array<int16_t, N>& a) {
    add(nome, TipoCampo::Intero16, a.data(), int(N), 0, 'x');
  }
  template <size_t N> void interi32(const char* nome, std::array<int32_t, N>& a) {
    add(nome, TipoCampo::Intero32, a.data(), int(N), 0, 'x');
  }

  std::vector<RifCampo> elenco;

 private:
  void add(const char* nome, TipoCampo t, void* p, int n, int larg, char pref) {
    elenco.push_back(RifCampo{nome, t, p, n, larg, pref});
  }
};

// What an archive of a record type is created with.
struct FormatoArchivio {
  const char* tipo;        // record type name, for diagnostics
  int lunghezza_chiave;    // primary-key length
  int dimensione;          // size hint
  QString elenco_campi;    // field list for VmxCreate, built from campi()
};

// Base of every record type. Copies of a record carry `chiave_letta`, the
// primary key it was read under; a record built in memory has none.
struct Record {
  virtual ~Record() = default;
  // Lists the fields in stored order.
  virtual void campi(Campi& c) = 0;
  virtual const FormatoArchivio& formato() const = 0;
  // Primary key of the successful read that filled this record, or empty.
  const QString& chiave_letta() const { return chiave_letta_; }
  // Forgets where the record came from (after changing its key fields by hand).
  void dimentica_lettura() { chiave_letta_.clear(); }

 protected:
  Record() = default;
  Record(const Record&) = default;
  Record& operator=(const Record&) = default;

 private:
  QString chiave_letta_;
  friend struct AccessoRecord;  // the reads set the key
};

// The fields of a record (a const record is listed through a cast; the
// list is only read).
std::vector<RifCampo> campi_di(const Record& r);

// Builds the FormatoArchivio of a type from one of its records.
FormatoArchivio crea_formato(const char* tipo, int lunghezza_chiave, int dimensione, const Record& campione);

// The field list text of a record type in the program's notation, fields
// separated by commas ("x30$,$,#,...,A31$").
QString elenco_campi(const Record& r);

// Encodes the fields in order, arrays element by element.
QByteArray codifica(const Record& r);
// Decodes into `r` (values past the end of an older record stay empty);
// false and `r` cleared when the bytes do not decode.
[[nodiscard]] bool decodifica(const QByteArray& dati, Record& r);

// Every text empty and every number 0, arrays included.
void azzera(Record& r);

// Whether two records of one type hold the same values, so that they encode
// to the same bytes: texts compared as texts, numbers bit for bit. False
// for records of different types.
bool stessi_valori(const Record& a, const Record& b);

// Value of key `n` (n >= 1, an indexed field) of a record as the record
// manager indexes it: the field's text without trailing blanks. Empty for a
// number that is not an indexed field. (The manager refuses to store a
// record whose key text is longer than the key's width.)
QString valore_chiave(const Record& r, int n);
// Key numbers of the indexed fields of a record type, ascending.
std::vector<int> chiavi_indicizzate(const Record& r);

// Copies fields `primo`..`ultimo` (numbers from 1) from `da` into `a`; of the
// arrays among them only elements `el_primo`..`el_ultimo` (clamped to the
// array). Both records must be of the same type.
void copia_campi(const Record& da, Record& a, int primo, int ultimo, int el_primo = 0, int el_ultimo = 1 << 30);

// A change of the stored records of one type that sets some of their fields
// (array elements one by one) to fixed values and keeps the rest, made on
// the stored bytes: each record comes out as codifica gives it for the
// record decodifica reads from it, changed. The change is learnt from
// `cambia`, which must set every field it touches to a value that depends on
// nothing else (as a record starting anew): it is run on two records whose
// values all differ, within each and between them; a field both come out of as they went in
// is kept, one both come out of alike is fixed, and any other leaves the
// change unusable (applica then always says false).
class CambioFisso {
 public:
  template <typename Rec, typename F> static CambioFisso di(F cambia) {
    Rec a, b;
    prova(a, 1);
    prova(b, 2);
    Rec ca = a, cb = b;
    cambia(ca);
    cambia(cb);
    return CambioFisso(a, b, ca, cb);
  }
  // The changed `letto` into `nuovo`; false when the change is unusable or
  // `letto` is not a form the byte walk takes (an empty record, bytes that do
  // not decode): the caller then decodes, changes and encodes it.
  bool applica(QByteArrayView letto, QByteArray& nuovo) const {
    return usabile_ && rifatto_.applica(letto, nuovo);
  }

 private:
  CambioFisso(const Record& a, const Record& b, const Record& ca, const Record& cb);
  // Every value of `r` a number of its own, from n * 1000 on (texts written out).
  static void prova(Record& r, int n);
  vmx::RecordRifatto rifatto_;
  bool usabile_ = true;
};

// The text field `campo` of `r` (one of r's own single texts) as decodifica
// reads it from `dati`, a stored record of r's type: false when the bytes do
// not decode up to it or `campo` is not such a field.
bool testo_codificato(const QByteArray& dati, const Record& r, const QString& campo, QString& out);

// Reads with VmxGet into `out` and sets stato_archivio. On success `out`
// holds the record and remembers its primary key (also put into *primaria).
// On any failure `out` is cleared (texts empty, numbers 0) and holds no read
// key, so a failed read never feeds a rewrite nor lends a stale value.
// A record that does not decode gives RECORD_ERRATO.
[[nodiscard]] vmx::Status leggi(vmx::Handle h, int chiave, int modo, const QString& cercata, Record& out,
                  QString* primaria = nullptr);
// Steps (GET_SUCCESSIVO / GET_PRECEDENTE) in key `chiave`; as leggi().
[[nodiscard]] vmx::Status leggi_posizione(vmx::Handle h, int chiave, int modo, Record& out, QString* primaria = nullptr);

// Stores `r` under `primaria` with VmxPut mode `modo`; sets stato_archivio.
[[nodiscard]] vmx::Status scrivi(vmx::Handle h, const QString& primaria, const Record& r, int modo);

// Rewrites (mode 2) the record `letto` was read from with the content of
// `nuovo`. Refuses with NON_TROVATO, writing nothing, when `letto` was not
// filled by a successful read. Sets stato_archivio.
[[nodiscard]] vmx::Status riscrivi(vmx::Handle h, const Record& letto, const Record& nuovo);

// Key text forms made from a counter value.
QString chiave_otto_cifre(int32_t n);   // "00000152"
QString chiave_con_spazio(int32_t n);   // " 152" (a blank, then the digits)
QString numero_semplice(int32_t n);     // "152"

// Rounds to four decimals exactly as the fixed-point currency type does
// (Valuta::da_double: halves to the even digit), so that a value rounded
// here agrees with the same value summed or checked in that type.
double arrotonda_4(double v);

}  // namespace tarvo
