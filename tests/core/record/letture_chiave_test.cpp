// The rule of the keyed reads, checked over the program's sources: a read of
// one record by its key is never compared with vmx::OK alone, because a read
// that failed would then pass for a record that is not there. Such a read
// goes through cerca() (core/record/ricerca.h), or its status is also asked
// about NON_TROVATO or FINE, handed on, or told.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <string>
#include <vector>

#include "support/sorgenti.h"

namespace {

using tarvo::test::senza_commenti;

struct Violazione {
  QString file;
  int riga;
  std::string testo;
};

bool carattere_nome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whole words of `s` equal to `parola`, from `da` on, up to `a`.
bool contiene_parola(const std::string& s, const std::string& parola, size_t da, size_t a) {
  for (size_t p = s.find(parola, da); p != std::string::npos && p < a; p = s.find(parola, p + 1)) {
    const bool prima = p == 0 || !carattere_nome(s[p - 1]);
    const bool dopo = p + parola.size() >= s.size() || !carattere_nome(s[p + parola.size()]);
    if (prima && dopo) return true;
  }
  return false;
}

size_t salta_spazi(const std::string& s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return i;
}

// After `i`: "== vmx::OK", "!= OK" and the like.
bool confronto_con_ok(const std::string& s, size_t i) {
  i = salta_spazi(s, i);
  if (s.compare(i, 2, "==") != 0 && s.compare(i, 2, "!=") != 0) return false;
  i = salta_spazi(s, i + 2);
  if (s.compare(i, 5, "vmx::") == 0) i += 5;
  return s.compare(i, 2, "OK") == 0 && (i + 2 >= s.size() || !carattere_nome(s[i + 2]));
}

// Before `i`, where the call begins ("x = leggi(", "vmx::Status x =
// vmx::VmxGet("): the name the status is put into, or empty.
std::string variabile_assegnata(const std::string& s, size_t i) {
  size_t p = i;
  while (p > 0 && (s[p - 1] == ' ' || s[p - 1] == '\t' || s[p - 1] == '\n')) --p;
  if (p == 0 || s[p - 1] != '=' || (p >= 2 && (s[p - 2] == '=' || s[p - 2] == '!' || s[p - 2] == '<' || s[p - 2] == '>')))
    return {};
  --p;
  while (p > 0 && (s[p - 1] == ' ' || s[p - 1] == '\t' || s[p - 1] == '\n')) --p;
  const size_t fine = p;
  while (p > 0 && carattere_nome(s[p - 1])) --p;
  return s.substr(p, fine - p);
}

// The end of the block that holds `i`: the first "}" that closes a brace
// opened before it.
size_t fine_blocco(const std::string& s, size_t i) {
  int profondita = 0;
  for (; i < s.size(); ++i) {
    if (s[i] == '{') ++profondita;
    if (s[i] == '}' && --profondita < 0) return i;
  }
  return s.size();
}

// Whether every use of `nome` in [da, a) compares it with OK, and there is
// at least one such comparison.
bool solo_confronti_con_ok(const std::string& s, const std::string& nome, size_t da, size_t a) {
  bool confrontata = false;
  for (size_t p = s.find(nome, da); p != std::string::npos && p < a; p = s.find(nome, p + 1)) {
    const bool prima = p == 0 || !carattere_nome(s[p - 1]);
    const bool dopo = p + nome.size() >= s.size() || !carattere_nome(s[p + nome.size()]);
    if (!prima || !dopo) continue;
    const size_t q = salta_spazi(s, p + nome.size());
    if (s.compare(q, 1, "=") == 0 && s.compare(q, 2, "==") != 0) return confrontata;  // assigned again
    if (!confronto_con_ok(s, p + nome.size())) return false;
    confrontata = true;
  }
  return confrontata;
}

std::vector<Violazione> violazioni(const QString& radice) {
  std::vector<Violazione> out;
  QDirIterator it(radice + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString percorso = it.next();
    const QString relativo = percorso.mid(radice.size() + 1);
    // The record manager itself, and the read that the rule asks for.
    if (relativo.startsWith("src/platform/recman/") || relativo == "src/core/record/campi.cpp" ||
        relativo == "src/core/record/ricerca.h" || relativo == "src/core/record/percorso.h")
      continue;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
      out.push_back({relativo, 0, "illeggibile"});
      continue;
    }
    const std::string testo = senza_commenti(f.readAll().toStdString());
    for (const std::string chiamata : {"leggi", "VmxGet"}) {
      for (size_t p = testo.find(chiamata + "("); p != std::string::npos; p = testo.find(chiamata + "(", p + 1)) {
        if (p > 0 && carattere_nome(testo[p - 1])) continue;
        size_t q = p + chiamata.size();
        int profondita = 0;
        for (; q < testo.size(); ++q) {
          if (testo[q] == '(') ++profondita;
          if (testo[q] == ')' && --profondita == 0) break;
        }
        if (q >= testo.size() || !contiene_parola(testo, "GET_UGUALE", p, q)) continue;
        bool fallo = confronto_con_ok(testo, q + 1);
        if (!fallo) {
          size_t inizio = p;
          if (inizio >= 5 && testo.compare(inizio - 5, 5, "vmx::") == 0) inizio -= 5;
          const std::string nome = variabile_assegnata(testo, inizio);
          if (!nome.empty())
            fallo = solo_confronti_con_ok(testo, nome, q + 1, fine_blocco(testo, q + 1));
        }
        if (fallo) {
          const int riga = 1 + static_cast<int>(std::count(testo.begin(), testo.begin() + p, '\n'));
          const size_t a = testo.find('\n', p);
          out.push_back({relativo, riga, testo.substr(p, std::min<size_t>(a - p, 100))});
        }
      }
    }
  }
  return out;
}

TEST(LettureChiave, NessunaLetturaPerChiaveConfrontataSoloConOk) {
  const auto trovate = violazioni(QStringLiteral(TARVO_SORGENTI));
  std::string elenco;
  for (const auto& v : trovate) elenco += v.file.toStdString() + ":" + std::to_string(v.riga) + ": " + v.testo + "\n";
  EXPECT_TRUE(trovate.empty()) << trovate.size() << " letture per chiave confrontate solo con vmx::OK:\n" << elenco;
}

}  // namespace
