// One zlib deflate state for many streams: reset between them, never
// allocated again (the PDF writer's streams, the packed pages of the
// preview). Level 1: report pages are mostly blanks and repeated headings,
// which the fastest level already packs well.
#pragma once

#include <zlib.h>

#include <string>

namespace tarvo::stampa {

class Compressore {
 public:
  Compressore() { ok_ = deflateInit(&z_, 1) == Z_OK; }
  ~Compressore() {
    if (ok_) deflateEnd(&z_);
  }
  Compressore(const Compressore&) = delete;
  Compressore& operator=(const Compressore&) = delete;

  // Deflates `n` bytes into `out` from offset `da` on (what is before it
  // stays, the rest is replaced); false on a zlib failure.
  bool comprimi(const char* dati, size_t n, std::string& out, size_t da = 0) {
    if (!ok_ || deflateReset(&z_) != Z_OK) return false;
    out.resize(da + deflateBound(&z_, static_cast<uLong>(n)));
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dati));
    z_.avail_in = static_cast<uInt>(n);
    z_.next_out = reinterpret_cast<Bytef*>(out.data() + da);
    z_.avail_out = static_cast<uInt>(out.size() - da);
    if (deflate(&z_, Z_FINISH) != Z_STREAM_END) return false;
    out.resize(out.size() - z_.avail_out);
    return true;
  }

 private:
  z_stream z_{};
  bool ok_ = false;
};

}  // namespace tarvo::stampa
