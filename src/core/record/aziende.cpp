#include "core/record/aziende.h"

#include "core/record/percorso.h"

#include "core/archivi/catalogo.h"
#include "core/archivi/esito_archivio.h"
#include "core/archivi/procedure.h"
#include "core/archivi/segnalazioni.h"
#include "core/base/globali.h"
#include "platform/recman/registrazione.h"

namespace tarvo {

RecAzienda dataz_lettura, dataz_scrittura;

Ricerca leggi_azienda_in_uso(RecAzienda& out, int16_t posizione) {
  if (cod_azienda.isEmpty()) return Ricerca(vmx::NON_TROVATO);
  // leggi() clears what it reads into on any failure: a record of its own,
  // copied over only when found.
  RecAzienda letto;
  const Ricerca r = cerca(han_dataz, 0, cod_azienda, letto);
  if (!r.letta(OP_LETTURA, 3, posizione)) return r;
  if (r.trovato()) out = letto;
  return r;
}

bool leggi_azienda_in_uso_intera(RecAzienda& out, int16_t posizione) {
  RecAzienda letta;
  const Ricerca r = leggi_azienda_in_uso(letta, posizione);
  if (r.fallita()) return false;  // told there
  if (!r.trovato() || !azienda_letta_intera(letta))
    return esito_archivio(vmx::NON_TROVATO, OP_LETTURA, 3, posizione);  // told: false
  out = letta;
  return true;
}

vmx::Status leggi_azienda_per_nome(vmx::Handle h, const QString& nome, RecAzienda& out, QString* codice) {
  auto scritto = [](QString v) {
    while (v.endsWith(QLatin1Char(' '))) v.chop(1);
    return v;
  };
  const QString cercato = scritto(nome);
  QString primaria;
  vmx::Status st = leggi(h, 1, vmx::GET_UGUALE, nome, out, &primaria);
  if (st == vmx::NON_TROVATO && vmx::in_ordine_precedente(h)) {
    // A list kept in its earlier key order finds a name only as written:
    // the names that differ from it only in letter case or accents are
    // looked for along the whole list, and one is taken only when it is
    // the only one, as the key of a converted list finds it.
    const QString forma = vmx::forma_chiave(nome);
    RecAzienda letta;
    QString codice_letto;
    int altre = 0;
    st = percorri(
        h, 1, letta,
        [&] {
          if (vmx::forma_chiave(letta.ragione_sociale) != forma) return true;
          if (++altre == 1) {
            out = letta;
            primaria = codice_letto;
          }
          return altre < 2;
        },
        &codice_letto);
    if (st == vmx::OK && altre != 1) st = vmx::NON_TROVATO;
    if (st != vmx::OK) out = RecAzienda{};
    stato_archivio = st;
    if (st == vmx::OK && codice) *codice = primaria;
    return st;
  }
  // Not there, or a read that failed: answered as leggi() answers it.
  if (st != vmx::OK) return st;
  if (scritto(out.ragione_sociale) != cercato) {
    // Another name that the key takes for this one: the one written so, if
    // the names the key takes for it hold it.
    const RecAzienda primo = out;
    const QString primo_codice = primaria;
    const QString forma = vmx::forma_chiave(nome);
    RecAzienda letta;
    QString codice_letto;
    bool esatta = false, altre = false;
    st = percorri_da(h, 1, vmx::GET_SUCCESSIVO, letta, [&] {
      if (vmx::forma_chiave(letta.ragione_sociale) != forma) return false;
      altre = true;
      esatta = scritto(letta.ragione_sociale) == cercato;
      return !esatta;
    }, &codice_letto);
    if (st == vmx::OK && esatta) {
      out = letta;
      primaria = codice_letto;
    } else if (st == vmx::OK && !altre) {
      out = primo;
      primaria = primo_codice;
    } else if (st == vmx::OK) {
      out = RecAzienda{};
      st = vmx::NON_TROVATO;
    } else {
      out = RecAzienda{};
    }
  }
  stato_archivio = st;
  if (st == vmx::OK && codice) *codice = primaria;
  return st;
}

void RecAzienda::campi(Campi& c) {
  c.chiave("ragione_sociale", ragione_sociale, 40);
  c.testo("indirizzo", indirizzo);
  c.testo("citta", citta);
  c.testo("partita_iva", partita_iva);
  c.intero16("slot_usato", slot_usato);
  c.intero16("attiva", attiva);
  c.testo("password", password);
}

const FormatoArchivio& RecAzienda::formato() const {
  static const FormatoArchivio f = crea_formato("RecAzienda", 2, 0, RecAzienda{});
  return f;
}

const QStringList& chiavi_aziende() {
  static const QStringList chiavi = [] {
    QStringList out;
    const QString prime = QStringLiteral("ABCDEFGHILMNPQRSTUZ");
    const QString seconde = QStringLiteral("BCDEFGHILMNOPQRSTUVZ");
    for (QChar a : prime)
      for (QChar b : seconde) out << QString(a) + b;
    return out;
  }();
  return chiavi;
}

void crea_elenco_aziende() {
  stato_archivio = vmx::VmxClose(han_dataz);
  const QString base = nome_archivio(QStringLiteral("dataz"), Ambito::Comune);
  const FormatoArchivio& f = dataz_scrittura.formato();
  stato_archivio = vmx::VmxCreate(base, f.lunghezza_chiave, 0, 0, 0, f.elenco_campi);
  vmx::Handle h = 0;
  if (!esito_archivio(vmx::VmxOpen(base, 0, 3, h, chiave_archivi()), OP_APERTURA, 3, 1306)) return;

  vmx::Status st = vmx::OK;
  {
    // One transaction: 380 stores become one write to disk.
    vmx::Registrazione t{h};
    dataz_scrittura = RecAzienda{};
    dataz_scrittura.ragione_sociale = QStringLiteral("Azienda di prova");
    dataz_scrittura.slot_usato = 1;
    dataz_scrittura.attiva = 1;
    st = t.stato();
    if (st == vmx::OK) st = scrivi(h, QStringLiteral("AB"), dataz_scrittura, vmx::PUT_SOSTITUISCI);
    dataz_scrittura.ragione_sociale = QStringLiteral("Azienda AAAAAAAAA");
    if (st == vmx::OK) st = scrivi(h, QStringLiteral("AC"), dataz_scrittura, vmx::PUT_SOSTITUISCI);
    dataz_scrittura.ragione_sociale.clear();
    dataz_scrittura.slot_usato = 0;
    dataz_scrittura.attiva = 0;
    const QStringList& chiavi = chiavi_aziende();
    for (int i = 2; st == vmx::OK && i < chiavi.size(); ++i)
      st = scrivi(h, chiavi[i], dataz_scrittura, vmx::PUT_SOSTITUISCI);
    // The list is whole or not there: a write that failed commits nothing.
    if (st == vmx::OK) st = t.commit();
  }
  const vmx::Status chiuso = vmx::VmxClose(h);
  stato_archivio = st != vmx::OK ? st : chiuso;
}

namespace {

// Walks key 0 from its start, calling `visita` with each slot's key and
// record until it returns true: the key it stopped at goes to `trovata`
// (empty when none). Answers the walk's status (OK also when it reached the
// end), a failure left in stato_archivio; stato_archivio as it was
// otherwise.
template <class F> vmx::Status percorri_slot(vmx::Handle h, QString& trovata, F visita) {
  const int16_t salvato = stato_archivio;
  trovata.clear();
  RecAzienda r;
  QString chiave;
  const vmx::Status st = percorri(
      h, 0, r,
      [&] {
        if (!visita(chiave, r)) return true;
        trovata = chiave;
        return false;
      },
      &chiave);
  if (st == vmx::OK) stato_archivio = salvato;
  return st;
}

}  // namespace

int conta_aziende_con_nome(vmx::Handle handle) {
  int n = 0;
  QString fermata;
  const vmx::Status st = percorri_slot(handle, fermata, [&](const QString&, const RecAzienda& r) {
    if (!r.ragione_sociale.isEmpty()) ++n;
    return false;
  });
  return st == vmx::OK ? n : -1;
}

QString scegli_slot_libero(vmx::Handle handle) {
  QString c;
  if (percorri_slot(handle, c, [](const QString&, const RecAzienda& r) {
        return r.ragione_sociale.isEmpty() && r.slot_usato == 0;
      }) != vmx::OK)
    return {};
  if (!c.isEmpty()) return c;
  if (percorri_slot(handle, c, [](const QString&, const RecAzienda& r) { return r.ragione_sociale.isEmpty(); }) !=
      vmx::OK)
    return {};
  if (c.isEmpty()) stato_archivio = vmx::NON_TROVATO;
  return c;
}

void imposta_nuova_azienda(RecAzienda& r, const QString& nome, const QString& indirizzo, const QString& citta,
                           const QString& partita_iva) {
  r.ragione_sociale = nome;
  r.indirizzo = indirizzo;
  r.citta = citta;
  r.partita_iva = partita_iva;
  r.slot_usato = 1;
  r.attiva = 1;
  r.password.clear();
}

void libera_slot_azienda(RecAzienda& r) {
  r.ragione_sociale.clear();
  r.indirizzo.clear();
  r.citta.clear();
  r.partita_iva.clear();
  r.slot_usato = 1;
  r.attiva = 0;
}

QString nome_copia_azienda(const QString& nome) { return (QStringLiteral("COPIA ") + nome).left(40); }

}  // namespace tarvo
