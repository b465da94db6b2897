#include "core/archivi/catalogo.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "platform/recman/lettura.h"

namespace tarvo {
namespace {

// Before the program waits for the user (a message), a report's read batch
// lets its lock go: no station waits for it while the message is open.
[[maybe_unused]] const bool attesa_senza_lotto = (imposta_prima_di_attendere(&vmx::lascia_lotto), true);

// The row of the VAT code table that holds the slot of primary key
// `chiave` ("0" the first, "01" .. "24" the next ones).
QString riga_tabella_iva(const QString& chiave) {
  bool numero = false;
  const int slot = chiave.toInt(&numero);
  return numero ? QString::number(slot + 1) : chiave;
}

// The keys that name one record of their archive: the program refuses a
// second record with the same value, and finds the record by it (a company
// by its name, a VAT code, an account or a party by its name, a payment
// condition by its description, an article by its supplier code or bar
// code). How a group of such records is named to the user: the records,
// then each by its value and its primary key, which `primaria` names (in
// the user's words through `come_primaria` where given); where `valore`
// names the key, each by its primary key and the value. Two values that
// look alike (the same letters written in two Unicode forms) are so told
// apart.
struct ChiaveNominata {
  const char* tabella;
  int chiave;
  const char* record;
  const char* primaria;
  const char* valore;
  QString (*come_primaria)(const QString&) = nullptr;
};

const ChiaveNominata chiavi_nominate[] = {
    {"dataz", 1, "le aziende", "codice", nullptr},
    {"tmpdataz", 1, "nella copia conservata dell'elenco delle aziende (tmpdataz), le aziende", "codice", nullptr},
    {"civa", 1, "i codici iva", "riga", nullptr, riga_tabella_iva},
    {"cpag", 1, "le condizioni di pagamento", "codice", nullptr},
    {"pc", 1, "i conti", "codice", nullptr},
    {"ma", 2, "gli articoli", nullptr, "codice fornitore"},
    {"ma", 3, "gli articoli", nullptr, "codice a barre"},
};

// A file of the earlier key order is brought to the current one only where
// none of these keys holds two values that it would take for one (the
// record manager's own rule knows only the primary key as unique).
[[maybe_unused]] const bool chiavi_proprie_dichiarate = [] {
  std::vector<vmx::ChiavePropria> chiavi;
  for (const ChiaveNominata& c : chiavi_nominate) chiavi.push_back({QLatin1String(c.tabella), c.chiave});
  vmx::imposta_chiavi_proprie(std::move(chiavi));
  return true;
}();

constexpr Ambito G = Ambito::Comune;
constexpr Ambito A = Ambito::Azienda;
constexpr Ambito AA = Ambito::AziendaAnno;

// Numbers 1..52 in order; a number without an archive keeps its name only.
const VoceArchivio catalogo[52] = {
    {1, "piano conti", "pc", AA, 5, 0, &han_pc, true},
    {2, "ct", "ct", AA, 1, 0, &han_ct, true},
    {3, "azienda", "dataz", G, 2, 0, &han_dataz, true},
    {4, "progressivi", "pr", AA, 10, 0, &han_pr, true},
    {5, "iva vendite", "iv", AA, 8, 0, &han_iv},
    {6, "iva acquisti", "ia", AA, 8, 0, &han_ia},
    {7, "iva corrisp.", "ic", AA, 8, 0, &han_ic},
    {8, "mov. contabili", "mc", AA, 8, 0, &han_mc},
    {9, "codici iva", "civa", G, -1, -1, &han_civa, true},
    {10, "auto prima nota", "ax", A, 30, 0, &han_ax},
    {11, "saldi iva", "si", AA, 1, 0, &han_si},
    {12, "documenti", "xx", AA, 8, 32768, &han_xx},
    {13, "fatt."},
    {14, "magazzino", "ma", AA, 15, 5120, &han_ma},
    {15, "movim. magazzino", "mm", AA, 8, 5120, &han_mm},
    {16, "agente"},
    {17, "scad. clienti rd", "sd", AA, 8, 0, &han_sd},
    {18, "scad. clienti rb", "st", AA, 8, 0, &han_st},
    {19, "scad. fornitori", "sf", AA, 8, 0, &han_sf},
    {20, "codici pag.", "cpag", G, -1, -1, &han_cpag},
    {21, "agenda", "gg", G, 30, 0, &han_gg},
    {22, "parametri", "param", G, -1, -1, &han_param},
    {23, "modulo", "modulo", G, -1, -1, &han_modulo},
    {24, "scelta modulo", "ssmod", A, 1, 0, &han_ssmod},
    {25, "tt", "tt", AA, 8, 0, &han_tt},
    {26, "schema documento"},
    {27, "bilancio cee", "ce", A, 3, 0, &han_ce},
    {28, "lifo"},
    {29, "modulo rb"},
    {30, "prodotto finito"},
    {31, "componente"},
    {32, "movimento componenti"},
    {33, "facil.", "ff", AA, 5, 0, &han_ff},
    {34, "beni amm.", "ba", A, 5, 0, &han_ba},
    {35, "ritenute acconto", "ra", AA, 8, 0, &han_ra},
    {36, "bilancio prev.", "bp", AA, 5, 0, &han_bp},
    {37, "offerta vendita", "fx", A, 1, 0, &han_fx},
    {38},
    {39},
    {40},
    {41},
    {42},
    {43},
    {44},
    {45},
    {46},
    {47, "param. notes", "parnot", G, -1, -1, &han_parnot},
    {48, "notes", "nn", G, -1, -1, &han_nn},
    {49, "iva sospesa", "is", A, 8, 0, &han_is},
    {50, "bilancio pers.", "cx", A, 50, 0, &han_cx},
    {51, "NX", "nx", A, 10, 0, &han_nx},
    {52, "DX", "dx", G, 50, 0, &han_dx},
};

// The type-2 layout files have no number of their own: reports name them 37,
// 38 and 39, so their report names are those of the catalogue numbers.
const VoceArchivio moduli2[3] = {
    {37, "offerta vendita", "modulo2", G, 40, 0, &han_modulo2},
    {38, "", "modulo2c", G, 43, 0, &han_modulo2c},
    {39, "", "modulo2r", G, 42, 0, &han_modulo2r},
};

}  // namespace

const VoceArchivio* voce_archivio(int numero) {
  if (numero < 1 || numero > 52) return nullptr;
  return &catalogo[numero - 1];
}

const VoceArchivio* voce_archivio(const QString& suffisso) {
  if (suffisso.isEmpty()) return nullptr;
  for (const VoceArchivio& v : catalogo)
    if (suffisso.compare(QLatin1String(v.suffisso), Qt::CaseInsensitive) == 0) return &v;
  for (const VoceArchivio& v : moduli2)
    if (suffisso.compare(QLatin1String(v.suffisso), Qt::CaseInsensitive) == 0) return &v;
  return nullptr;
}

QString descrizione_archivio(int numero) {
  const VoceArchivio* v = voce_archivio(numero);
  return v ? QString::fromLatin1(v->nome) : QString();
}

QString nome_archivio(const QString& suffisso, Ambito ambito) {
  static const QRegularExpression codice(QStringLiteral("^[A-Z]{2}$")), anno(QStringLiteral("^[0-9]{4}$"));
  if (ambito != Ambito::Comune && !codice.match(cod_azienda).hasMatch()) return QString();
  if (ambito == Ambito::AziendaAnno && !anno.match(anno_lavoro).hasMatch()) return QString();
  QString nome = dir_dati;
  if (ambito == Ambito::AziendaAnno) nome += anno_lavoro;
  if (ambito != Ambito::Comune) nome += cod_azienda;
  return nome + suffisso;
}

QString anno_precedente() { return QString::number(anno_lavoro.toInt() - 1).right(4); }
QString anno_successivo() { return QString::number(anno_lavoro.toInt() + 1).right(4); }

QString nome_archivio_anno(const QString& suffisso, const QString& anno) {
  static const QRegularExpression quattro(QStringLiteral("^[0-9]{4}$"));
  if (!quattro.match(anno).hasMatch()) return QString();
  const QString base = nome_archivio(suffisso, Ambito::Azienda);
  if (base.isEmpty()) return QString();
  return dir_dati + anno + base.mid(dir_dati.size());
}

QString nome_archivio(int numero) {
  const VoceArchivio* v = voce_archivio(numero);
  if (!v || !*v->suffisso) return QString();
  return nome_archivio(QString::fromLatin1(v->suffisso), v->ambito);
}

QString testo_record_uguali(const vmx::ChiaviUguali& u) {
  const ChiaveNominata* nominata = nullptr;
  for (const ChiaveNominata& c : chiavi_nominate)
    if (u.tabella.compare(QLatin1String(c.tabella), Qt::CaseInsensitive) == 0 && u.chiave == c.chiave) nominata = &c;
  QStringList record;
  for (int i = 0; i < u.valori.size(); ++i) {
    const QString valore = "\"" + u.valori[i] + "\"";
    QString primaria = u.primarie.value(i).trimmed();
    if (nominata && nominata->come_primaria) primaria = nominata->come_primaria(primaria);
    if (!nominata)
      record << QStringLiteral("%1 (chiave %2)").arg(valore, primaria);
    else if (nominata->valore)
      record << QStringLiteral("%1 (%2 %3)").arg(primaria, QLatin1String(nominata->valore), valore);
    else if (nominata->primaria)
      record << QStringLiteral("%1 (%2 %3)").arg(valore, QLatin1String(nominata->primaria), primaria);
    else
      record << valore;
  }
  const QString ultimo = record.isEmpty() ? QString() : record.takeLast();
  const QString elenco = record.isEmpty() ? ultimo : record.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
  if (!nominata) return QStringLiteral("nell'archivio %1, i record %2").arg(u.tabella, elenco);
  return QString::fromUtf8(nominata->record) + QLatin1Char(' ') + elenco;
}

QString testo_nomi_uguali(const QString& esito, const QString& dove, const std::vector<vmx::ChiaviUguali>& uguali,
                          const QString& tenuti, const QString& da_ripetere) {
  QStringList record;
  for (const vmx::ChiaviUguali& u : uguali) record << testo_record_uguali(u);
  return QStringLiteral("%1: con il nuovo ordine dei nomi, che non distingue le lettere maiuscole dalle minuscole "
                        "(neppure quelle accentate), %2 diventerebbero uno solo\n%3.\n%4, che funziona con l'ordine "
                        "precedente, restano distinti: cambiare il nome (o il codice) di uno dei due, o di tutti "
                        "tranne uno dove sono più di due, in modo che non differiscano solo per maiuscole e "
                        "minuscole, e ripetere %5.")
      .arg(esito, dove, record.join(QStringLiteral(";\n")), tenuti, da_ripetere);
}

}  // namespace tarvo
