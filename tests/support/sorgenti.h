// What the source checks of the test programs share: a source's text read
// for its code alone.
#pragma once

#include <cstddef>
#include <string>

namespace tarvo::test {

// The text without comments and string or character literals (their
// characters become blanks, line breaks stay), so that positions keep their
// lines. A literal left open ends at its line.
inline std::string senza_commenti(const std::string& s) {
  std::string out = s;
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t fine = s.find("*/", i + 2);
      const size_t f = fine == std::string::npos ? s.size() : fine + 2;
      for (; i < f; ++i)
        if (s[i] != '\n') out[i] = ' ';
    } else if (s[i] == '"' || s[i] == '\'') {
      const char q = s[i++];
      while (i < s.size() && s[i] != q && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size()) out[i++] = ' ';
        if (s[i] != '\n') out[i] = ' ';
        ++i;
      }
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace tarvo::test
