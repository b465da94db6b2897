// Inside the record manager: the 64-bit checksum of the pages of the
// database files, XXH64 (a fast non-cryptographic hash), written from its
// published description.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vmx {

// XXH64 of `n` bytes with `seme` as seed.
uint64_t xxh64(const void* dati, size_t n, uint64_t seme);

}  // namespace vmx
