#include "journal/movimento_generico.h"

#include <algorithm>
#include <cmath>

#include "core/archivi/catalogo.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/date.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/base/numeri.h"
#include "core/base/valuta.h"
#include "core/record/apertura.h"
#include "core/record/contabilita.h"
#include "core/record/ricerca.h"
#include "core/servizi/quadratura.h"
#include "journal/registrazione_giornale.h"

namespace tarvo {
namespace {

const QString MASCHERA_VUOTA = QStringLiteral("__/__/____");
constexpr int LUNGHEZZA_DESCRIZIONE = 25;

bool data_non_scritta(const QString& testo) {
  return testo.isEmpty() || testo == MASCHERA_VUOTA || testo == maschera_data;
}

void rifiuta(const QString& testo, const QString& titolo = QString()) {
  messaggi().beep();
  mostra_messaggio(testo, 48, titolo);
}

QString messaggio_conto_mancante(const QString& nome) {
  return QStringLiteral("La descrizione di un sottoconto non risulta più registrata (") + nome + QLatin1Char(')');
}

// The account named `nome` when it can take movements: found with its code
// in `codice`; not there for no such name, a mastro or a conto (`codice`
// empty); failed when the chart could not be read. Reports nothing.
Ricerca codice_movimentabile(const QString& nome, QString& codice) {
  codice.clear();
  RecPianoConti conto;
  QString trovato;
  const Ricerca letta = cerca(han_pc, 1, nome, conto, &trovato);
  if (!letta.trovato()) return letta;
  if (conto.tipo_conto == QStringLiteral("m") || conto.tipo_conto == QStringLiteral("cc"))
    return Ricerca(vmx::NON_TROVATO);
  codice = trovato;
  return letta;
}

// Where the chart's failed reads of the generic entry are told.
constexpr int16_t POSIZIONE_CONTO = 459;

// What differs between the windows that register a generic entry: the
// new entry, its revision and the entry from a template.
struct ModoMovimento {
  PosizioniGiornale posizioni;
  int16_t (*controlla_data_reg)(QString&);
  QString (*conto_mancante)(const QString&);
  const char* titolo_conto_mancante;
  // The new entry accepts a difference below half a cent; the entry from a
  // template refuses any difference of the fixed-point sums.
  bool sbilancio_al_centesimo;
  bool memorizza;  // the description joins the remembered ones
  // The new entry and the entry from a template refuse a document date after
  // the registration date; the revision stores the dates as they are shown.
  bool documento_non_oltre;
};

// Report positions: the "mc" read for the number; per line the "mc" read,
// its rewrite and the insert; the "dati" read, its rewrite, the kept row's
// insert; the release of "mc".
constexpr PosizioniGiornale POSIZIONI_REVISIONE{449, {450, 451, 453}, 454, 455, 456, 457};
constexpr PosizioniGiornale POSIZIONI_CAUSALE{276, {277, 278, 280}, 280, 281, 282, 283};

QString conto_non_registrato(const QString& nome) {
  return QStringLiteral("Un conto (") + nome + QStringLiteral(") non risulta più registrato nel piano dei conti");
}

const ModoMovimento& modo_nuovo() {
  static const ModoMovimento m{{}, controlla_data, messaggio_conto_mancante, "", true, true, true};
  return m;
}
const ModoMovimento& modo_revisione() {
  static const ModoMovimento m{POSIZIONI_REVISIONE, controlla_data, messaggio_conto_mancante, "", true, false,
                               false};
  return m;
}
const ModoMovimento& modo_causale() {
  static const ModoMovimento m{POSIZIONI_CAUSALE, controlla_data_esercizio, conto_non_registrato, "Errore", false,
                               false, true};
  return m;
}

}  // namespace

bool senza_conto(const QString& nome) { return nome.trimmed().isEmpty(); }

bool controlla_data_registrazione(QString& testo) {
  if (testo == maschera_data || testo == MASCHERA_VUOTA) testo = data_oggi;
  if (controlla_data(testo) != DATA_VALIDA) return false;
  controlla_stampa_giornale(testo);
  if (testo.right(4) != anno_lavoro)
    mostra_messaggio(QStringLiteral("L'anno inserito non corrisponde all'anno di lavoro"), 64, QString());
  return true;
}

bool controlla_data_registrazione_causale(QString& testo) {
  if (testo == maschera_data || testo == MASCHERA_VUOTA) testo = data_oggi;
  if (controlla_data_esercizio(testo) != DATA_VALIDA) return false;
  controlla_stampa_giornale(testo);
  return true;
}

bool controlla_data_documento(QString& testo, const QString& data_registrazione) {
  if (data_non_scritta(testo)) testo = data_registrazione;
  return controlla_data(testo) == DATA_VALIDA;
}

Ricerca conto_movimentabile(const QString& nome) {
  if (senza_conto(nome)) return Ricerca(vmx::OK);
  QString codice;
  const Ricerca letta = codice_movimentabile(nome, codice);
  (void)letta.letta(OP_LETTURA, 1, POSIZIONE_CONTO);  // told here; the answer says it
  return letta;
}

namespace {

EsitoQuadratura verifica_quadratura_righe(const std::array<RigaMovimento, RIGHE_MOVIMENTO>& righe) {
  std::vector<RigaQuadratura> q;
  q.reserve(righe.size());
  for (const RigaMovimento& r : righe) q.push_back({senza_conto(r.conto) ? QString() : r.conto, r.dare, r.avere});
  return verifica_quadratura(q);
}

}  // namespace

EsitoQuadratura verifica_righe_movimento(const std::array<RigaMovimento, RIGHE_MOVIMENTO>& righe) {
  EsitoQuadratura e = verifica_quadratura_righe(righe);
  if (e.valida || e.riga >= 0) return e;
  // The balance as the entry checks it: the absolute difference of the
  // fixed-point sums, rounded half up to the cent, must be 0.
  Valuta dare, avere;
  for (const RigaMovimento& r : righe) {
    dare += Valuta::da_double(r.dare);
    avere += Valuta::da_double(r.avere);
  }
  const double differenza = std::floor(100.0 * abs(dare - avere).a_double() + 0.5) / 100.0;
  EsitoQuadratura esito;
  if (differenza != 0) {
    esito.valida = false;
    esito.differenza = formatta(differenza, QStringLiteral("0.00"));
    esito.messaggio = esito.differenza;
    esito.titolo = QStringLiteral("SBILANCIO");
  }
  return esito;
}

namespace {

EsitoMovimento registra(MovimentoGenerico& m, const QString& sostituisce, const ModoMovimento& modo) {
  EsitoMovimento esito;
  // What the fields hold at most: a longer description is cut where it
  // enters, a document number of more than six digits refused (its key has
  // room for six). A row's additional description has no limit: the
  // journal line and the kept row hold it whole.
  m.descrizione = m.descrizione.left(LUNGHEZZA_DESCRIZIONE);
  const QString numero = m.numero_documento.trimmed();
  if (numero.size() > 6 || std::any_of(numero.begin(), numero.end(), [](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); })) {
    rifiuta(QStringLiteral("Il numero del documento può avere al massimo sei cifre"), QStringLiteral("Errore"));
    return esito;
  }
  // Dates: a date its field refused never gets this far.
  QString data_reg = m.data_registrazione;
  if (modo.controlla_data_reg(data_reg) != DATA_VALIDA) return esito;
  if (data_non_scritta(m.data_documento)) m.data_documento = m.data_registrazione;
  QString data_doc = m.data_documento;
  if (controlla_data(data_doc) != DATA_VALIDA) return esito;
  if (modo.documento_non_oltre && data_a_chiave(data_doc) > data_a_chiave(data_reg)) {
    rifiuta(QStringLiteral("La data di registrazione è precedente alla data del documento"));
    return esito;
  }
  // Accounts, as they are in the chart now.
  std::array<QString, RIGHE_MOVIMENTO> codici;
  for (int i = 0; i < RIGHE_MOVIMENTO; ++i) {
    if (senza_conto(m.righe[i].conto)) continue;
    const Ricerca conto = codice_movimentabile(m.righe[i].conto, codici[i]);
    // A read that failed is told as such, not as an account no longer there.
    if (!conto.letta(OP_LETTURA, 1, POSIZIONE_CONTO)) {
      esito.riga = i;
      return esito;
    }
    if (conto.assente()) {
      rifiuta(modo.conto_mancante(m.righe[i].conto), QString::fromUtf8(modo.titolo_conto_mancante));
      esito.riga = i;
      return esito;
    }
  }
  // An amount no line can carry would make the balance meaningless.
  for (int i = 0; i < RIGHE_MOVIMENTO; ++i) {
    if (codici[i].isEmpty()) continue;
    if (!importo_nei_limiti(m.righe[i].dare, LIMITI_RIGA_GIORNALE) ||
        !importo_nei_limiti(m.righe[i].avere, LIMITI_RIGA_GIORNALE)) {
      rifiuta(testo_importo_non_valido(codici[i]), QStringLiteral("Errore"));
      return esito;
    }
  }
  const EsitoQuadratura q =
      modo.sbilancio_al_centesimo ? verifica_righe_movimento(m.righe) : verifica_quadratura_righe(m.righe);
  if (!q.valida) {
    rifiuta(q.messaggio, q.titolo);
    return esito;
  }

  TestataGiornale t;
  t.tipo_movimento = QStringLiteral("mg");
  t.data_registrazione = data_a_chiave(data_reg);
  t.numero_documento = m.numero_documento.rightJustified(6, QLatin1Char('0'));
  t.data_documento = data_a_chiave(data_doc);

  const bool revisione = !sostituisce.isEmpty();
  RegistrazioneGiornale g(modo.posizioni);
  if (revisione && g.riuscita() && g.annulla(sostituisce).empty() && g.riuscita()) {
    rifiuta(QStringLiteral("La registrazione non risulta più in prima nota: è stata variata o eliminata "
                           "da un'altra postazione. Nessuna modifica è stata registrata."));
    return esito;
  }
  bool righe_scritte = false;
  for (int i = 0; i < RIGHE_MOVIMENTO; ++i) {
    if (codici[i].isEmpty()) continue;
    if (!righe_scritte) g.nuova(t);
    righe_scritte = true;
    const RigaMovimento& r = m.righe[i];
    g.scrivi_riga({codici[i], r.dare, r.avere, m.descrizione + QLatin1Char(' ') + r.aggiuntiva});
  }
  for (int i = 0; i < RIGHE_MOVIMENTO; ++i) {
    if (codici[i].isEmpty()) continue;
    const RigaMovimento& r = m.righe[i];
    // A failure is reported there and leaves `g` failed: the commit stores nothing.
    if (!g.scrivi_copia_riga({r.conto, r.aggiuntiva, numero_a_testo(r.dare), numero_a_testo(r.avere)})) break;
  }
  if (g.commit() != vmx::OK) return esito;
  esito.registrato = true;
  if (righe_scritte) esito.numero = g.numero();
  if (modo.memorizza) memorizza_descrizione(m.descrizione);
  return esito;
}

}  // namespace

EsitoMovimento registra_movimento_generico(MovimentoGenerico& m, const QString& sostituisce) {
  return registra(m, sostituisce, sostituisce.isEmpty() ? modo_nuovo() : modo_revisione());
}

EsitoMovimento registra_movimento_da_causale(MovimentoGenerico& m) { return registra(m, QString(), modo_causale()); }

bool leggi_movimento_generico(const QString& numero, MovimentoGenerico& m) {
  m = MovimentoGenerico{};
  const std::vector<RecMovContabili> righe = leggi_righe_registrazione(numero, 458);
  if (righe.empty()) return false;
  // The kept rows read in part would be stored back as the whole entry.
  const std::vector<RecRigaRegistrazione> copie = leggi_copie_righe(numero, 458);
  if (stato_archivio != vmx::OK) return false;
  const RecMovContabili& prima = righe.front();
  auto data_schermo = [](const QString& chiave) {
    return chiave.isEmpty() ? QString() : ggmmaaaa_a_data(chiave_a_ggmmaaaa(chiave));
  };
  m.data_registrazione = data_schermo(prima.data_registrazione);
  m.numero_documento = formatta(valore_testo(prima.numero_documento), QStringLiteral("######"));
  m.data_documento = data_schermo(prima.data_documento);

  for (int i = 0; i < int(copie.size()) && i < RIGHE_MOVIMENTO; ++i) {
    m.righe[i].conto = copie[i].colonna1;
    m.righe[i].aggiuntiva = copie[i].colonna2;
    m.righe[i].dare = valore_testo(copie[i].colonna3);
    m.righe[i].avere = valore_testo(copie[i].colonna4);
  }
  // The first line carries the description, a blank and the first row's
  // additional description.
  const int aggiunta = int(m.righe[0].aggiuntiva.size()) + 1;
  m.descrizione = prima.descrizione.size() > aggiunta ? prima.descrizione.left(prima.descrizione.size() - aggiunta)
                                                      : QString();
  for (const RigaMovimento& r : m.righe) {
    if (senza_conto(r.conto)) continue;
    QString codice;
    const Ricerca conto = codice_movimentabile(r.conto, codice);
    // Told once; the registration checks every account again.
    if (!conto.letta(OP_LETTURA, 1, POSIZIONE_CONTO)) break;
    if (conto.assente()) mostra_messaggio(messaggio_conto_mancante(r.conto), 48, QString());
  }
  return true;
}

vmx::Status elimina_movimento_generico(const QString& numero) {
  RegistrazioneGiornale g(POSIZIONI_REVISIONE);
  if (g.riuscita() && g.annulla(numero).empty() && g.riuscita()) return vmx::NON_TROVATO;
  return g.commit();
}

}  // namespace tarvo
