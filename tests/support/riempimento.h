// Fills every field and element of any record with values that tell field,
// element and fill apart, and compares single elements of two records.
#pragma once

#include "core/record/campi.h"

namespace tarvo::test {

// Every element of every field gets a value made from `seme`, the field
// number and the element; indexed texts stay within their width.
void riempi(Record& r, int seme);

// True when element `e` of field `n` (from 1) holds the same value in both.
bool stesso_elemento(const Record& a, const Record& b, int n, int e);

}  // namespace tarvo::test
