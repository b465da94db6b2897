// What the source checks of the test programs share: a source's text read
// for its code alone.
#pragma once

#include <cstddef>
#include <string>

namespace tarvo::test {

// The text without comments and (unless `testi` is false) string or
// character literals, raw ones included: their characters become blanks,
// line breaks stay, so that positions keep their lines. A literal left
// open ends at its line.
inline std::string senza_commenti(const std::string& s, bool testi = true) {
  std::string out = s;
  auto nome = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; };
  // A quote inside a number is a digit separator (1'000, 0xff'ff).
  auto separatore = [&s, &nome](size_t q) {
    size_t p = q;
    while (p > 0 && nome(s[p - 1])) --p;
    return p < q && s[p] >= '0' && s[p] <= '9';
  };
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') out[i++] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t fine = s.find("*/", i + 2);
      const size_t f = fine == std::string::npos ? s.size() : fine + 2;
      for (; i < f; ++i)
        if (s[i] != '\n') out[i] = ' ';
    } else if (s[i] == '"' && i > 0 && s[i - 1] == 'R' && (i < 2 || !nome(s[i - 2]) || s[i - 2] == '8' ||
                                                           s[i - 2] == 'L' || s[i - 2] == 'u' || s[i - 2] == 'U')) {
      // R"delimiter( ... )delimiter"
      const size_t apre = s.find('(', i + 1);
      if (apre == std::string::npos) {
        ++i;
        continue;
      }
      const std::string chiude = ")" + s.substr(i + 1, apre - i - 1) + "\"";
      const size_t fine = s.find(chiude, apre + 1);
      const size_t f = fine == std::string::npos ? s.size() : fine + chiude.size();
      for (size_t k = i + 1; testi && k + 1 < f; ++k)
        if (s[k] != '\n') out[k] = ' ';
      i = f;
    } else if (s[i] == '"' || (s[i] == '\'' && !separatore(i))) {
      const char q = s[i++];
      while (i < s.size() && s[i] != q && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size()) {
          if (testi) out[i] = ' ';
          ++i;
        }
        if (testi && s[i] != '\n') out[i] = ' ';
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
