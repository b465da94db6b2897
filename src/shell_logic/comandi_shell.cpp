/*
 * Turns menu keys, toolbar indexes and popup keys into actions on the shell. A menu key is looked
 * up in a table that gives its window and the way to open it; a toolbar index or popup key goes
 * through a switch or a chain of comparisons. Menu and toolbar windows open through apri_finestra,
 * which reports failures to the user, while the popup commands call the shell directly. Exclusive
 * commands first pass finestre_tutte_chiuse, and the parameters in param_lettura decide some of
 * the targets.
 */
#include "shell_logic/comandi_shell.h"

#include <QStandardPaths>

#include "core/archivi/catalogo.h"
#include "core/archivi/procedure.h"
#include "core/base/globali.h"
#include "core/base/interazione.h"
#include "core/record/parametri.h"

namespace tarvo {
namespace {

constexpr Apertura N = Apertura::Normale;
constexpr Apertura M = Apertura::Modale;
constexpr Apertura E = Apertura::Esclusiva;

// Each entry is the menu key, the window's name and how it opens. The two entries without a name,
// v2 and v6, have their window chosen from the parameters in esegui_voce_menu, which must return
// before it reads the name.
constexpr AzioneMenu azioni[] = {
    {"a1", "SCELTA", E},   {"a2", "APRIAZ", E},   {"a3", "REGDATI", N},
    {"b1", "VMC", N},      {"b2", "AMC", E},      {"b3", "STMC", N},
    {"b4", "STMC1", N},    {"b5", "regxx", N},    {"b6", "VERPN", N},
    {"b7", "VARRIFP", N},  {"b8", "annsr", E},
    {"sb1", "MCMG", N},    {"sb2", "mcfv", N},    {"sb12", "mcfv5", N},
    {"sb3", "MCFA", N},    {"sb4", "mcco", N},    {"sb5", "mccv", N},
    {"sb6", "mcca", N},    {"sb7", "MCIF", N},    {"sb13", "MCIF5", N},
    {"sb8", "MCPF", N},    {"sb9", "MCXX", N},
    {"sb10", "MCIFAC", N}, {"sb11", "MCPFAC", N},
    {"c1", "visched", N},  {"c2", "STSCHED", N},  {"c3", "vec", N},
    {"c4", "STEC", N},     {"c5", "BIL", N},      {"c6", "STGC", N},
    {"c7", "PROGRES", N},
    {"d1", "RPC", N},      {"d2", "VARPC", N},    {"d3", "VISPC", N},
    {"d4", "anpc", E},     {"d5", "STPC", N},     {"d6", "RICO", E},
    {"d7", "REGFACIL", N}, {"d8", "TROVA", N},    {"d9", "LISTAPC", N},
    {"e1", "rtiva", E},    {"e2", "vistiva", N},  {"e3", "STRIV", N},
    {"e4", "STRIA", N},    {"e5", "STRIC", N},    {"e6", "LIQIVA", N},
    {"e7", "LIQIVA1", M},  {"e9", "VIVA", N},     {"e10", "VISIVAS", N},     {"e11", "RIEPCORR", N},
    {"e12", "REGCRED", N}, {"e15", "RMIVA", N},   {"e16", "ANNRIVA", N},
    {"e18", "RMIVA5", N},  {"e19", "ANNRIVA2", N},
    {"e17", "varsi", E},   {"e13", "ELENCO", N},
    {"f1", "REGSCA", N},   {"f2", "VARSCA", N},   {"f3", "VISSCA", N},
    {"f4", "STSCAD", N},
    {"g1", "VISCLI", N},   {"g2", "RCLIENTE", N}, {"g3", "VARCLI", N},
    {"g4", "sps", N},
    {"h1", "visforn", N},  {"h2", "regforn", N},  {"h3", "VARFORN", N},
    {"h4", "spsforn", N},
    {"p1", "VISMAG", N},   {"p2", "REGMAG", N},   {"p3", "VARMAG", N},
    {"p4", "ANNMAG", E},   {"p5", "ELMAG", N},    {"p6", "REGMOVM", N},
    {"p7", "REGVEL", N},   {"p8", "VISMOVM", N},  {"p9", "STAMOVM", N},
    {"p10", "ANNMOVM", E}, {"p11", "REGES", N},   {"p12", "REGSM", N},
    {"p13", "VARPA", N},   {"p14", "STAPARM", N}, {"p15", "STASCOR", N},
    {"p16", "SITMAG", N},  {"p17", "STAINV", N},  {"p18", "RICMAG", E},
    {"sl1a", "VARLIST", N},   {"sl2a", "STALIST", N},  {"sl3a", "AGGLIST", N},
    {"sl4a", "CALCLIST", N},  {"sl5a", "COPIALIS", N},
    {"sl1b", "STVXART", N},   {"sl2b", "STVXclix", N}, {"sl6b", "STAXCLI", N},
    {"sl7b", "STAXper", N},   {"sl8b", "STAQXART", N}, {"sl9b", "STAQXFOR", N},
    {"sl10b", "STAMOVM2", N},
    {"q1", "EMDOC", N},    {"q2", "PREDOC", N},   {"q3", "VISDOC", N},
    {"q4", "REVDOC", N},   {"q5", "RISTDOC", N},  {"q5a", "ELDOC", N},
    {"q6", "RIEP", N},     {"q7", "ANNDOC", E},   {"q8", "DOCSOSP", N},
    {"q9", "DOCDOC", N},   {"q10", "REVDOCDOC", N}, {"q11", "RIEPDOC", N},
    {"v1", "AGENDA", N},   {"v2", nullptr, N},    {"v3", "ETIC", N},
    {"v5", "Foglio", N},   {"v6", nullptr, N},    {"v7", "NUMERAZ", N},
    {"v8", "Parges", N},   {"v9", "RUBRICA", N},  {"v12", "PASSW", E},
    {"v13", "copiapc", N}, {"v14", "cancella", E}, {"v15", "DUPLICA", E},
    {"v16", "BACK1", E},   {"v17", "BACK2", E},   {"v18", "VALL2", E},
    {"sv1", "APANNO", E},  {"sv2", "agg", E},     {"sv3", "CHE", E},
    {"sv4", "CHP", E},     {"sv5", "TRAPA", E},   {"sv6", "BAP", E},
    {"sv7", "TRADOCS", E},
    {"sva1", "REGMOD", N}, {"sva2", "REGMOD2", N}, {"sva3", "SCELTAMO", N},
    {"sva4", "TRACMOD", N},
    {"z1", "ABOUT", M},    {"z1c", "INFO3", N},   {"z1a", "INFO1", N},
};

// The first number is the index that esegui_pulsante switches on, not the place in the table:
// index 4 comes after 21, and some numbers are not used.
constexpr PulsanteBarra pulsanti[] = {
    {0, 240, "Esci"},
    {1, 740, "Disponi finestre"},
    {2, 1240, "Calcolatrice"},
    {3, 1740, "Foglio elettronico"},
    {5, 2265, "Agenda"},
    {6, 2760, "Notes"},
    {7, 3255, "Parametri"},
    {8, 3765, "Piano dei conti"},
    {21, 4305, "Backup"},
    {4, 4845, "Documento"},
    {9, 5385, "Blocca"},
    {11, 6000, "Movimento generico"},
    {13, 6525, "Fattura vendita"},
    {14, 7020, "Fattura acquisto"},
    {15, 7515, "Nota credito cliente"},
    {16, 8025, "Nota credito fornitore"},
    {19, 8520, "Corrispettivo"},
    {22, 9030, "Incasso fattura"},
    {23, 9540, "Pagamento fattura"},
    {20, 10080, "Importi fuori Iva"},
};

const QString RIFIUTO_GENERALE =
    QStringLiteral("Tutte le finestre devono essere chiuse prima di effettuare l'operazione richiesta");

// The chart of accounts, the counters and the year state, each close
// reported under its own position; a failed close does not stop the next.
void chiudi_pc_pr_ct() {
  chiudi_archivio(1, han_pc, 106);
  chiudi_archivio(4, han_pr, 107);
  chiudi_archivio(2, han_ct, 108);
}
// Never null, since imposta_chiusura_archivi_azienda puts the default back in place of a null
// pointer; chiudi_archivi_azienda therefore calls it without a check.
ChiusuraArchivi chiusura_archivi = &chiudi_pc_pr_ct;

// The notes window by its kind: "" or "1" the notebook, "2" the note cards.
void apri_note(FinestreShell& finestre, const QString& tipo) {
  // Any other kind opens nothing and gives no message.
  if (tipo.isEmpty() || tipo == u"1") apri_finestra(finestre, QStringLiteral("NOTES"), false);
  if (tipo == u"2") apri_finestra(finestre, QStringLiteral("NOTES2"), false);
}

// A blank name goes straight to the message without an attempt to start it. The result is true
// only when the launcher reports success, which blocca relies on to choose its fallback.
bool avvia_programma(const QString& programma, const QStringList& argomenti) {
  if (!programma.trimmed().isEmpty() && avviatore().avvia(programma, argomenti)) return true;
  mostra_messaggio(QStringLiteral("Impossibile avviare il programma \"%1\"").arg(programma), 48, QString());
  return false;
}

// The screen saver chosen in the parameters, or the password window; a
// screen saver that cannot start leaves the password window to lock.
void blocca(FinestreShell& finestre) {
  // The order of the conditions matters: the program is started only when the parameter asks for
  // it. If the start fails, the user sees the message of avvia_programma first and then the modal
  // password window.
  if (param_lettura.blocco_screensaver == 1.0 &&
      avvia_programma(param_lettura.file_screensaver, {QStringLiteral("-s")}))
    return;
  apri_finestra(finestre, QStringLiteral("PASS2"), true);
}

}  // namespace

// Passing nullptr restores the default closing of the three archives.
void imposta_chiusura_archivi_azienda(ChiusuraArchivi chiusura) {
  chiusura_archivi = chiusura ? chiusura : &chiudi_pc_pr_ct;
}

void chiudi_archivi_azienda() { chiusura_archivi(); }

std::span<const AzioneMenu> azioni_menu() { return azioni; }

// Exact, case-sensitive search from the top of the table. The pointer refers to the static table,
// so it stays valid and must not be deleted; an unknown key gives nullptr.
const AzioneMenu* trova_azione_menu(const QString& chiave) {
  for (const AzioneMenu& a : azioni)
    if (chiave == QLatin1String(a.chiave)) return &a;
  return nullptr;
}

QString testo_rifiuto(const QString& chiave) {
  if (chiave == u"a1") return QStringLiteral("Tutte le finestre devono essere chiuse.");
  if (chiave == u"a2") return QStringLiteral("Tutte le finestre devono essere chiuse");
  return RIFIUTO_GENERALE;
}

// One visible window is still accepted: a count of 1 returns true, a count of 2 beeps, shows the
// refusal and returns false. The count is also left in the global indice1, whatever the outcome.
bool finestre_tutte_chiuse(FinestreShell& finestre, const QString& rifiuto) {
  indice1 = static_cast<int16_t>(finestre.finestre_visibili());
  if (indice1 <= 1) return true;
  messaggi().beep();
  mostra_messaggio(rifiuto, 48, QString());
  return false;
}

// Returns true only when the shell reports the window as shown. An unavailable window gets an
// information message, while an error leaves the switch for the common ending below, which
// includes the shell's own text.
bool apri_finestra(FinestreShell& finestre, const QString& nome, bool modale) {
  QString errore;
  switch (finestre.mostra(nome, modale, errore)) {
    case EsitoApertura::Mostrata:
      return true;
    case EsitoApertura::NonDisponibile:
      mostra_messaggio(QStringLiteral("Funzione non ancora disponibile"), 64, QString());
      return false;
    case EsitoApertura::Errore:
      break;
  }
  // A failed load may leave the wait cursor on, so it is taken off before the message asks for an
  // answer.
  finestre.cursore_attesa(false);
  mostra_messaggio(QStringLiteral("Impossibile caricare il modulo. Chiudere le finestre aperte e ritentare. (") +
                       errore.trimmed() + u')',
                   16, QString());
  return false;
}

void esegui_voce_menu(const QString& chiave, FinestreShell& finestre) {
  const AzioneMenu* azione = trova_azione_menu(chiave);
  if (!azione) {
    mostra_messaggio(QStringLiteral("non identificato ") + chiave, 64, QString());
    return;
  }
  // Checked before any side effect, so a refused a1 leaves the company's archives open.
  if (azione->apertura == Apertura::Esclusiva && !finestre_tutte_chiuse(finestre, testo_rifiuto(chiave)))
    return;

  if (chiave == u"a1") {
    // The archives are closed before the company choice opens, and the wait cursor covers only the
    // closing.
    finestre.cursore_attesa(true);
    chiudi_archivi_azienda();
    finestre.cursore_attesa(false);
  } else if (chiave == u"g1" || chiave == u"g3" || chiave == u"h1") {
    // The shared text is emptied before these windows open, so nothing left by an earlier use
    // reaches them. The flow then goes on to the common opening at the end.
    testo_appoggio.clear();
  } else if (chiave == u"v2") {
    // Only the value "1" selects the alternative payments window; an empty or different value
    // opens REGPAG.
    const bool alternativa = param_lettura.finestra_pagamenti_alternativa == u"1";
    apri_finestra(finestre, alternativa ? QStringLiteral("REGPAG2") : QStringLiteral("REGPAG"), false);
    return;
  } else if (chiave == u"v6") {
    apri_note(finestre, param_lettura.tipo_notes);
    return;
  }
  // Modal and exclusive entries both open modal; they differ only in the check above. So e7 opens
  // LIQIVA1 modal with other windows open, while b2 opens AMC modal only after the check.
  apri_finestra(finestre, QLatin1String(azione->finestra), azione->apertura != Apertura::Normale);
}

std::span<const PulsanteBarra> pulsanti_barra() { return pulsanti; }

QString programma_calcolatrice() {
#ifdef Q_OS_WIN
  return QStringLiteral("calc.exe");
#else
  // The first program found on the search path wins, so the order is the preference. With none
  // found the bare first name is returned, and avvia_programma then has a name to try and to show
  // in its message.
  for (const char* nome : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}) {
    const QString trovato = QStandardPaths::findExecutable(QLatin1String(nome));
    if (!trovato.isEmpty()) return trovato;
  }
  return QStringLiteral("gnome-calculator");
#endif
}

// Windows opened through the local helper are modeless; the lock and the backup are handled apart.
// An index without a case, such as 10 or 12, does nothing.
void esegui_pulsante(int indice, FinestreShell& finestre) {
  auto finestra = [&](const char* nome) { apri_finestra(finestre, QLatin1String(nome), false); };
  switch (indice) {
    case 0: finestre.richiesta_uscita(); break;
    case 1: finestre.disponi_finestre(); break;
    case 2: avvia_programma(programma_calcolatrice(), {}); break;
    case 3: finestra("Foglio"); break;
    case 4: finestra("DOCDOC"); break;
    case 5: finestra("AGENDA"); break;
    case 6: apri_note(finestre, param_lettura.tipo_notes); break;
    case 7: finestra("Parges"); break;
    case 8: finestra("LISTAPC"); break;
    case 9: blocca(finestre); break;
    case 11: finestra("MCMG"); break;
    case 13: finestra("mcfv"); break;
    case 14: finestra("MCFA"); break;
    case 15: finestra("mccv"); break;
    case 16: finestra("mcca"); break;
    case 19: finestra("mcco"); break;
    case 20: finestra("MCXX"); break;
    case 21:
      // Applies the same rule as menu entry v16, which is exclusive: the check comes first, then
      // BACK1 opens modal.
      if (finestre_tutte_chiuse(finestre, RIFIUTO_GENERALE))
        apri_finestra(finestre, QStringLiteral("BACK1"), true);
      break;
    case 22: finestra("MCIF"); break;
    case 23: finestra("MCPF"); break;
    default: break;
  }
}

// The result tells whether the key belongs to these commands, not whether a window appeared: the
// shell's answer is not passed on, and pop7g returns true even when the notes kind matches no
// window. With false the caller can look for the key elsewhere.
bool esegui_comando_popup_finestra(const QString& chiave, FinestreShell& finestre) {
  QString errore;
  auto dialogo = [&](const char* nome) { finestre.mostra(QLatin1String(nome), true, errore); };
  if (chiave == u"pop3i" || chiave == u"pop3l") {
    // Set before the dialog opens, because both keys show the same window: pop3i leaves 1 and
    // pop3l leaves 2.
    misura_foglio = chiave == u"pop3i" ? 1 : 2;
    dialogo("fogliod1");
  } else if (chiave == u"pop3n") {
    dialogo("fogliod2");
  } else if (chiave == u"pop3o") {
    dialogo("fogliod3");
  } else if (chiave == u"pop3r") {
    dialogo("FOGLIO2");
  } else if (chiave == u"pop7g") {
    const QString tipo = param_lettura.tipo_notes;
    if (tipo.isEmpty() || tipo == u"1") dialogo("PARNOTE1");
    else if (tipo == u"2") dialogo("PARNOTE2");
  } else {
    return false;
  }
  return true;
}

}  // namespace tarvo
