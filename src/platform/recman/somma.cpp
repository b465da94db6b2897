/*
 * Hashes a buffer in three stages: 32-byte stripes over four accumulators, the tail in steps of 8,
 * 4 and 1 bytes, then a final mix. Arithmetic wraps modulo 2^64. Changing a constant, a rotation
 * or the order changes every checksum.
 */
#include "platform/recman/somma.h"

#include <QtEndian>
#include <cstring>

namespace vmx {
namespace {

constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t P3 = 0x165667B19E3779F9ULL;
constexpr uint64_t P4 = 0x85EBCA77C2B2AE63ULL;
constexpr uint64_t P5 = 0x27D4EB2F165667C5ULL;
// `r` must stay within 1..63: a shift by 64 is undefined.
inline uint64_t ruota(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
// Little-endian reads, as the algorithm defines them.
inline uint64_t leggi64(const unsigned char* p) {
  // Copied, not cast, as `p` may be unaligned.
  uint64_t v;
  std::memcpy(&v, p, 8);
  return qFromLittleEndian(v);
}
inline uint32_t leggi32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return qFromLittleEndian(v);
}
inline uint64_t giro(uint64_t acc, uint64_t v) { return ruota(acc + v * P2, 31) * P1; }
inline uint64_t unisci(uint64_t acc, uint64_t v) { return (acc ^ giro(0, v)) * P1 + P4; }

}  // namespace

uint64_t xxh64(const void* dati, size_t n, uint64_t seme) {
  const auto* p = static_cast<const unsigned char*>(dati);
  const unsigned char* const fine = p + n;
  uint64_t h;
  if (n >= 32) {
    uint64_t v1 = seme + P1 + P2, v2 = seme + P2, v3 = seme, v4 = seme - P1;
    // Last start of a whole stripe. With n = 70 it is offset 38: stripes start at 0 and 32,
    // leaving 6 bytes, one 4-byte step and two single ones.
    const unsigned char* const limite = fine - 32;
    do {
      v1 = giro(v1, leggi64(p));
      v2 = giro(v2, leggi64(p + 8));
      v3 = giro(v3, leggi64(p + 16));
      v4 = giro(v4, leggi64(p + 24));
      p += 32;
    } while (p <= limite);
    h = ruota(v1, 1) + ruota(v2, 7) + ruota(v3, 12) + ruota(v4, 18);
    h = unisci(h, v1);
    h = unisci(h, v2);
    h = unisci(h, v3);
    h = unisci(h, v4);
  } else {
    h = seme + P5;
  }
  h += n;
  for (; p + 8 <= fine; p += 8) h = ruota(h ^ giro(0, leggi64(p)), 27) * P1 + P4;
  if (p + 4 <= fine) {
    h = ruota(h ^ (uint64_t(leggi32(p)) * P1), 23) * P2 + P3;
    p += 4;
  }
  for (; p < fine; ++p) h = ruota(h ^ (*p * P5), 11) * P1;
  // Products carry only upwards; these shifts bring high bits back down.
  h ^= h >> 33;
  h *= P2;
  h ^= h >> 29;
  h *= P3;
  h ^= h >> 32;
  return h;
}

}  // namespace vmx
