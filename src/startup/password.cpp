/*
 * Turns a password into a salted one-way text, checks typed entries against it and keeps count of
 * wrong ones. The stored form is four parts joined by '$': prefix, iteration count, salt and
 * digest, the last two in Base64. Checking takes the count, the salt and the digest length from
 * that text, so raising ITERAZIONI leaves older entries usable. An empty stored form means that
 * there is no password.
 */
#include "startup/password.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace tarvo {
namespace {

constexpr int ITERAZIONI = 120000;
constexpr int LUNGHEZZA_SALE = 16;
constexpr int LUNGHEZZA_DIGEST = 32;
const QString PREFISSO = QStringLiteral("pbkdf2");

// Storing and checking both pass through here, so " abc " and "abc" are one password; changing
// either step could make stored passwords fail.
QString normalizza(const QString& testo) { return testo.trimmed().left(PASSWORD_MAX_CARATTERI); }

// PBKDF2 with HMAC-SHA-256 (RFC 8018): block i of the key is U1 ^ ... ^ Uc,
// U1 = HMAC(password, salt || i as four bytes, most significant first),
// Uj = HMAC(password, Uj-1).
QByteArray deriva(const QString& password, const QByteArray& sale, int iterazioni, int lunghezza) {
  QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password.toUtf8());
  QByteArray chiave;
  // Each round adds 32 bytes: a length of 32 takes one block, while 40 would take two and be cut
  // from 64.
  for (quint32 blocco = 1; chiave.size() < lunghezza; ++blocco) {
    const char numero[4] = {char(blocco >> 24), char(blocco >> 16), char(blocco >> 8), char(blocco)};
    hmac.reset();
    hmac.addData(sale);
    hmac.addData(numero, 4);
    QByteArray u = hmac.result();
    QByteArray t = u;
    for (int i = 1; i < iterazioni; ++i) {
      hmac.reset();
      hmac.addData(u);
      u = hmac.result();
      for (qsizetype j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
    }
    chiave += t;
  }
  return chiave.left(lunghezza);
}

// Compares in time that depends only on the lengths, not on where they differ.
bool uguali_tempo_costante(const QByteArray& a, const QByteArray& b) {
  // Unequal lengths already leave diff nonzero (32 ^ 16 = 48), so the loop over the shorter one
  // cannot end in a match.
  unsigned diff = static_cast<unsigned>(a.size() ^ b.size());
  const qsizetype n = qMin(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QString cifra_password(const QString& password) {
  const QString chiaro = normalizza(password);
  if (chiaro.isEmpty()) return {};
  QByteArray sale(LUNGHEZZA_SALE, Qt::Uninitialized);
  // Fills 16 / 4 = 4 whole words; a salt length not divisible by 4 would leave its last bytes
  // uninitialised.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sale.data()),
                                        LUNGHEZZA_SALE / sizeof(quint32));
  const QByteArray digest = deriva(chiaro, sale, ITERAZIONI, LUNGHEZZA_DIGEST);
  return QStringList{PREFISSO, QString::number(ITERAZIONI), QString::fromLatin1(sale.toBase64()),
                     QString::fromLatin1(digest.toBase64())}
      .join('$');
}

bool verifica_password(const QString& memorizzata, const QString& digitata) {
  const QString chiaro = normalizza(digitata);
  if (memorizzata.isEmpty()) return chiaro.isEmpty();
  const QStringList parti = memorizzata.split('$');
  if (parti.size() != 4 || parti[0] != PREFISSO) return false;
  bool ok = false;
  const int iterazioni = parti[1].toInt(&ok);
  if (!ok || iterazioni < 1) return false;
  const QByteArray sale = QByteArray::fromBase64(parti[2].toLatin1());
  const QByteArray atteso = QByteArray::fromBase64(parti[3].toLatin1());
  // An empty digest would ask for a key of length zero, which equals it whatever was typed.
  if (sale.isEmpty() || atteso.isEmpty()) return false;
  return uguali_tempo_costante(deriva(chiaro, sale, iterazioni, atteso.size()), atteso);
}

EsitoPassword ControlloPassword::conferma_accesso(const QString& digitata) {
  if (verifica_password(memorizzata_, digitata)) return EsitoPassword::Accettata;
  ++errori_;
  return errori_ > PASSWORD_TENTATIVI ? EsitoPassword::Termina : EsitoPassword::Sbagliata;
}

EsitoPassword ControlloPassword::conferma_blocco(const QString& digitata) {
  // Tested untrimmed and without counting: a single space is Rifiutata here, while
  // conferma_accesso would accept it.
  if (memorizzata_.isEmpty())
    return digitata.isEmpty() ? EsitoPassword::Accettata : EsitoPassword::Rifiutata;
  return conferma_accesso(digitata);
}

bool CambioPassword::sblocca(const QString& memorizzata, const QString& attuale, bool* sbagliata) {
  if (sbagliata) *sbagliata = false;
  if (memorizzata.isEmpty()) return true;
  if (attuale.isEmpty()) return false;
  if (verifica_password(memorizzata, attuale)) return true;
  if (sbagliata) *sbagliata = true;
  return false;
}

bool CambioPassword::nuova(const QString& nuova, const QString& conferma, QString* nuova_memorizzata) {
  // Compared as typed, before any trimming; two empty entries agree and give the empty form.
  if (nuova != conferma) return false;
  if (nuova_memorizzata) *nuova_memorizzata = cifra_password(nuova);
  return true;
}

}  // namespace tarvo
