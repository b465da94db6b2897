// Record encoding: a two-byte header ('V', format version), then one tagged
// value per field element in field-list order. Texts are UTF-8 with a varint
// length; numbers are little-endian.
#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "platform/recman/codifica.h"
#include "platform/recman/vmx.h"

namespace vmx {

namespace {

// Writes `v` at `d` (at most 5 bytes); returns the byte after it.
char* scrivi_varint(char* d, quint32 v) {
  while (v >= 0x80) {
    *d++ = char((v & 0x7F) | 0x80);
    v >>= 7;
  }
  *d++ = char(v);
  return d;
}

}  // namespace

RecordWriter::RecordWriter() : RecordWriter(64) {}

RecordWriter::RecordWriter(qsizetype previsto) {
  buf_.resize(std::max<qsizetype>(previsto, 2));
  char* d = buf_.data();
  d[0] = codifica::MAGIA;
  d[1] = char(codifica::VERSIONE);
  n_ = 2;
}

void RecordWriter::cresci(qsizetype minimo) { buf_.resize(std::max<qsizetype>(minimo, buf_.size() * 2)); }

void RecordWriter::testo(const QString& v) {
  // Most texts are plain ASCII, whose UTF-8 is the characters themselves:
  // they go straight into the buffer. Any other text takes the full
  // conversion; both give the same bytes.
  const QChar* s = v.constData();
  const qsizetype n = v.size();
  qsizetype i = 0;
  while (i < n && s[i].unicode() < 0x80) ++i;
  if (i < n) {
    const QByteArray u = v.toUtf8();
    char* d = spazio(1 + 5 + u.size());
    *d++ = codifica::TESTO;
    d = scrivi_varint(d, quint32(u.size()));
    std::memcpy(d, u.constData(), size_t(u.size()));
    n_ = (d + u.size()) - buf_.constData();
    return;
  }
  char* d = spazio(1 + 5 + n);
  *d++ = codifica::TESTO;
  d = scrivi_varint(d, quint32(n));
  for (qsizetype k = 0; k < n; ++k) d[k] = char(s[k].unicode());
  n_ = (d + n) - buf_.constData();
}

void RecordWriter::reale(double v) {
  quint64 bits;
  std::memcpy(&bits, &v, sizeof bits);
  char* d = spazio(9);
  d[0] = codifica::REALE;
  qToLittleEndian(bits, d + 1);
  n_ += 9;
}

void RecordWriter::intero16(int16_t v) {
  char* d = spazio(3);
  d[0] = codifica::INTERO16;
  qToLittleEndian(qint16(v), d + 1);
  n_ += 3;
}

void RecordWriter::intero32(int32_t v) {
  char* d = spazio(5);
  d[0] = codifica::INTERO32;
  qToLittleEndian(qint32(v), d + 1);
  n_ += 5;
}

namespace {

// Plain ASCII, most texts, widens byte by byte into `d`; false, for the
// full conversion, at the first byte that is not.
bool allarga(const char* p, int n, char16_t* d) {
  for (int i = 0; i < n; ++i) {
    const uchar b = uchar(p[i]);
    if (b >= 0x80) return false;
    d[i] = b;
  }
  return true;
}

}  // namespace

QString codifica::testo_utf8(const char* p, int n) {
  QString v(n, Qt::Uninitialized);
  return allarga(p, n, reinterpret_cast<char16_t*>(v.data())) ? v : QString::fromUtf8(p, n);
}

void codifica::assegna_utf8(QString& out, const char* p, int n) {
  if (n == 0 || !out.isDetached() || out.capacity() < n) {
    out = testo_utf8(p, n);
    return;
  }
  out.resize(n);
  if (!allarga(p, n, reinterpret_cast<char16_t*>(out.data()))) out = QString::fromUtf8(p, n);
}

RecordReader::RecordReader(const QByteArray& dati) : buf_(dati), p_(buf_.constData()), fine_(int(buf_.size())) {
  if (buf_.isEmpty()) return;
  if (fine_ < 2 || p_[0] != codifica::MAGIA || uchar(p_[1]) != codifica::VERSIONE) {
    valido_ = false;
    return;
  }
  pos_ = 2;
}

QString RecordReader::testo_generale() {
  const QByteArrayView t = testo_utf8();
  return t.data() ? codifica::testo_utf8(t.data(), int(t.size())) : QString();
}

double RecordReader::reale_generale() {
  codifica::Cursore c{p_, pos_, fine_, valido_};
  const char* p;
  c.fisso(codifica::REALE, 8, p);
  pos_ = c.pos;
  valido_ = c.valido;
  if (!p) return 0.0;
  const quint64 bits = qFromLittleEndian<quint64>(p);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

int16_t RecordReader::intero16() {
  codifica::Cursore c{p_, pos_, fine_, valido_};
  const char* p;
  c.fisso(codifica::INTERO16, 2, p);
  pos_ = c.pos;
  valido_ = c.valido;
  return p ? qFromLittleEndian<qint16>(p) : 0;
}

int32_t RecordReader::intero32() {
  codifica::Cursore c{p_, pos_, fine_, valido_};
  const char* p;
  c.fisso(codifica::INTERO32, 4, p);
  pos_ = c.pos;
  valido_ = c.valido;
  return p ? qFromLittleEndian<qint32>(p) : 0;
}

void RecordRifatto::tieni(char tipo) { aggiungi(false, tipo, QByteArray()); }

void RecordRifatto::fissa(char tipo, const QByteArray& codifica) { aggiungi(true, tipo, codifica); }

void RecordRifatto::aggiungi(bool fisso, char tipo, const QByteArray& codifica) {
  if (tratti_.empty() || tratti_.back().fisso != fisso) tratti_.push_back(Tratto{fisso, {}, {}});
  tratti_.back().tipi.push_back(tipo);
  tratti_.back().codifica += codifica;
}

namespace {

int lunghezza_varint(quint32 v) {
  int n = 1;
  while (v >= 0x80) {
    v >>= 7;
    ++n;
  }
  return n;
}

bool tutto_ascii(const char* p, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    quint64 w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) return false;
  }
  for (; i < n; ++i)
    if (uchar(p[i]) >= 0x80) return false;
  return true;
}

// The bytes of a rewritten record as they are appended.
struct Uscita {
  QByteArray& b;
  qsizetype n = 0;
  char* spazio(qsizetype k) {
    if (b.size() < n + k) b.resize(std::max<qsizetype>(n + k, b.size() * 2));
    return b.data() + n;
  }
  void scrivi(const char* p, qsizetype k) {
    if (k > 0) std::memcpy(spazio(k), p, size_t(k));
    n += k;
  }
  void testo(const char* p, int k) {
    char* d = spazio(1 + 5 + k);
    *d++ = codifica::TESTO;
    d = scrivi_varint(d, quint32(k));
    if (k > 0) std::memcpy(d, p, size_t(k));
    n = (d + k) - b.constData();
  }
  // The encoding of an empty value of `tipo`.
  void vuoto(char tipo) {
    static constexpr char zeri[8] = {};
    switch (tipo) {
      case '$': testo(nullptr, 0); return;
      case '#': *spazio(1) = codifica::REALE; ++n; scrivi(zeri, 8); return;
      case '%': *spazio(1) = codifica::INTERO16; ++n; scrivi(zeri, 2); return;
      case '&': *spazio(1) = codifica::INTERO32; ++n; scrivi(zeri, 4); return;
    }
  }
};

// Steps `c` over its next value, of `tipo`, as a RecordReader reads it (the
// cursor not at the end): false for bytes the reader would not read. For a
// text, its bytes in `p`, `k`, and in `propria` whether it is in its own
// encoding already (plain ASCII, its length in the fewest bytes).
[[gnu::always_inline]] inline bool passo(codifica::Cursore& c, char tipo, const char*& p, int& k, bool& propria) {
  const char tag = c.dati[c.pos];
  const int resto = c.fine - c.pos;
  switch (tipo) {
    case '#': c.pos += 9; return tag == codifica::REALE && resto >= 9;
    case '%': c.pos += 3; return tag == codifica::INTERO16 && resto >= 3;
    case '&': c.pos += 5; return tag == codifica::INTERO32 && resto >= 5;
  }
  if (tag == codifica::TESTO && resto >= 2 && uchar(c.dati[c.pos + 1]) < 0x80) {  // a length of one byte
    k = uchar(c.dati[c.pos + 1]);
    if (k > resto - 2) return false;
    p = c.dati + c.pos + 2;
    c.pos += 2 + k;
    propria = tutto_ascii(p, k);
    return true;
  }
  const int prima = c.pos;
  if (!c.testo(p, k) || !p) return false;
  propria = tutto_ascii(p, k) && int(p - c.dati) - prima == 1 + lunghezza_varint(quint32(k));
  return true;
}

}  // namespace

bool RecordRifatto::applica(QByteArrayView letto, QByteArray& nuovo) const {
  if (letto.size() < 2 || letto[0] != codifica::MAGIA || uchar(letto[1]) != codifica::VERSIONE) return false;
  const char* dati = letto.data();
  codifica::Cursore c{dati, 2, int(letto.size()), true};
  Uscita u{nuovo};
  if (nuovo.size() < letto.size()) nuovo.resize(letto.size());
  u.scrivi(dati, 2);
  const char* p = nullptr;
  int k = 0;
  bool propria = true;
  for (const Tratto& t : tratti_) {
    if (t.fisso) {
      for (char tipo : t.tipi)
        if (c.pos < c.fine && !passo(c, tipo, p, k, propria)) return false;
      u.scrivi(t.codifica.constData(), t.codifica.size());
      continue;
    }
    // The values already in their own encoding go over as one run of bytes.
    int inizio = c.pos;
    for (char tipo : t.tipi) {
      if (c.pos >= c.fine) {
        u.scrivi(dati + inizio, c.pos - inizio);
        u.vuoto(tipo);
        inizio = c.pos;
        continue;
      }
      const int prima = c.pos;
      if (!passo(c, tipo, p, k, propria)) return false;
      if (tipo != '$' || propria) continue;
      u.scrivi(dati + inizio, prima - inizio);
      if (tutto_ascii(p, k)) {
        u.testo(p, k);
      } else {
        const QByteArray utf8 = QString::fromUtf8(p, k).toUtf8();
        u.testo(utf8.constData(), int(utf8.size()));
      }
      inizio = c.pos;
    }
    u.scrivi(dati + inizio, c.pos - inizio);
  }
  nuovo.resize(u.n);
  return true;
}

}  // namespace vmx
