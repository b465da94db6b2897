// The year-end operations that read last year (the opening balances, the
// open items' transfer, the documents' transfer) over a last year whose file
// is there and does not open, beside a last year that is not there and one
// that opens.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

#include "ambiente_fine_anno.h"
#include "core/archivi/segnalazioni.h"
#include "documents/trasferimento_documenti.h"
#include "platform/recman/vfs.h"
#include "support/giornale_caldo.h"
#include "yearend/apertura_anno.h"
#include "yearend/partite_aperte.h"
#include "yearend/saldi_iniziali.h"

namespace tarvo::test {
namespace {

// What an operation answered, the same for the three.
enum class Esito { Fatta, Assente, Fallita, Altro };

struct Operazione {
  const char* nome;
  Esito (*esegui)();
};

const Operazione OPERAZIONI[] = {
    {"opening balances",
     [] {
       switch (aggiorna_saldi_iniziali().esito) {
         case EsitoSaldiIniziali::Aggiornati: return Esito::Fatta;
         case EsitoSaldiIniziali::AnnoPrecedenteAssente: return Esito::Assente;
         case EsitoSaldiIniziali::Fallita: return Esito::Fallita;
         default: return Esito::Altro;
       }
     }},
    {"open items' transfer",
     [] {
       switch (trasferisci_partite_aperte().esito) {
         case EsitoTrasferimento::Trasferite: return Esito::Fatta;
         case EsitoTrasferimento::AnnoPrecedenteAssente: return Esito::Assente;
         case EsitoTrasferimento::Fallito: return Esito::Fallita;
         default: return Esito::Altro;
       }
     }},
    {"documents' transfer",
     [] {
       switch (documenti::trasferisci_documenti_sospesi(true, true, true).esito) {
         case documenti::EsitoTrasferimentoDocumenti::Trasferiti: return Esito::Fatta;
         case documenti::EsitoTrasferimentoDocumenti::AnnoPrecedenteAssente: return Esito::Assente;
         case documenti::EsitoTrasferimentoDocumenti::Fallito: return Esito::Fallita;
         default: return Esito::Altro;
       }
     }},
};

class AnnoPrecedente : public FineAnno {
 protected:
  void SetUp() override {
    FineAnno::SetUp();
    ASSERT_EQ(apri_anno_nuovo(), EsitoAperturaAnno::Aperta);
    // 2026 chosen afresh: no handle of 2025 is left open, so last year's
    // file is opened by the operations alone, as at a start in 2026.
    vmx::chiudi_tutto();
    ASSERT_TRUE(apri_archivi_globali());
    scegli("2026");
    vmx::NomeArchivio nome;
    ASSERT_TRUE(vmx::mappa_nome(nome_archivio_anno("pr", "2025"), nome));
    cartella_ = nome.cartella;
    file_ = nome.cartella + nome.database;
  }
  void TearDown() override {
    vmx::simula_sola_lettura(QString());
    FineAnno::TearDown();
  }
  QStringList testi() const {
    QStringList t;
    for (const auto& m : msg.mostrati) t << m.testo;
    return t;
  }
  QString non_aperto() const {
    return "Il file " + QDir::toNativeSeparators(file_) +
           ", che contiene gli archivi dell'anno 2025, è presente ma non si può aprire: l'operazione non è stata "
           "effettuata.";
  }
  // Each operation over a last year that is there and does not open, for
  // `motivo` (a message holds it): told with that reason and the file, never as a year not
  // there; the working year as it was.
  void ogni_operazione_rifiuta(const QString& motivo, const std::function<void()>& prima = {}) {
    for (const Operazione& o : OPERAZIONI) {
      SCOPED_TRACE(o.nome);
      const Istantanea lavoro = istantanea("2026");
      msg.mostrati.clear();
      msg.beeps = 0;
      if (prima) prima();
      EXPECT_EQ(o.esegui(), Esito::Fallita);
      vmx::nessun_guasto();
      const QStringList t = testi();
      EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const QString& m) { return m.contains(motivo); }))
          << t.join('\n').toStdString();
      EXPECT_TRUE(t.contains(non_aperto())) << t.join('\n').toStdString();
      EXPECT_FALSE(t.contains("Archivi anno precedente non presenti"));
      EXPECT_FALSE(t.contains("Conferma l'operazione."));
      EXPECT_GE(msg.beeps, 1);
      EXPECT_TRUE(istantanea("2026") == lavoro);
    }
  }

  QString cartella_, file_;
};

TEST_F(AnnoPrecedente, ThereAndNotOpeningIsToldWithItsReasonAndFileNotAsMissing) {
  {
    SCOPED_TRACE("read only, hot journal");
    ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {cartella_, "1", "archivio", "2025" + cod_azienda + "pr"}));
    vmx::simula_sola_lettura("/" + QFileInfo(file_).fileName());
    ogni_operazione_rifiuta(testo_sola_lettura(vmx::GIORNALE_SOSPESO, {vmx::GIORNALE_SOSPESO, file_, vmx::Causa::Ignota}));
    vmx::simula_sola_lettura(QString());
    // Its rights given back, this station rolls the half registration back
    // at the file's first open.
    EXPECT_FALSE(istantanea("2025").empty());
    ASSERT_FALSE(QFile::exists(file_ + "-journal"));
  }
  {
    SCOPED_TRACE("busy past the wait");
    ogni_operazione_rifiuta(
        QString("Errore:  %1\rOperazione: apertura file\rArchivio: %2\r").arg(vmx::OCCUPATO).arg(descrizione_archivio(2)),
        [] { vmx::guasto_simulato("VmxOpen", "ct", vmx::OCCUPATO); });
  }
  {
    SCOPED_TRACE("a damaged header");
    QFile f(file_);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray testata = f.read(16);
    ASSERT_TRUE(f.seek(0));
    ASSERT_EQ(f.write(QByteArray(16, 'Z')), 16);
    f.close();
    ogni_operazione_rifiuta("ERRORE DISCO");
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(testata), 16);
    f.close();
  }
  {
    SCOPED_TRACE("not there");
    ASSERT_TRUE(QFile::rename(file_, file_ + ".altrove"));
    for (const Operazione& o : OPERAZIONI) {
      SCOPED_TRACE(o.nome);
      const Istantanea lavoro = istantanea("2026");
      msg.mostrati.clear();
      EXPECT_EQ(o.esegui(), Esito::Assente);
      EXPECT_EQ(testi(), QStringList{"Archivi anno precedente non presenti"});
      EXPECT_TRUE(istantanea("2026") == lavoro);
    }
    ASSERT_TRUE(QFile::rename(file_ + ".altrove", file_));
  }
  {
    // A station that may write the file rolls the half registration back
    // and each operation is made.
    SCOPED_TRACE("writable, hot journal");
    ASSERT_TRUE(stazione_uccisa(CRASH_HELPER, {cartella_, "1", "archivio", "2025" + cod_azienda + "pr"}));
    for (const Operazione& o : OPERAZIONI) {
      SCOPED_TRACE(o.nome);
      msg.mostrati.clear();
      msg.rispondi(RISPOSTA_SI);  // the open items' transfer asks first
      EXPECT_EQ(o.esegui(), Esito::Fatta);
      msg.risposte.clear();
      EXPECT_FALSE(testi().contains(non_aperto()));
      EXPECT_FALSE(testi().contains("Archivi anno precedente non presenti"));
    }
  }
}

}  // namespace
}  // namespace tarvo::test
