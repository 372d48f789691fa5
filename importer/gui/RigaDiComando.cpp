// The options of importa_quarvo.
#include "importer/gui/RigaDiComando.h"

#include "comune/CodiciUscita.h"
#include "comune/LetturaRigaDiComando.h"

#include <iostream>
#include <vector>

namespace {

// Turns the arguments into an OpzioniImportatore and refuses options that do not go together. The
// table tells the parser which options exist; a new one needs an entry before wxCMD_LINE_DESC_END
// and a Found with the same long name. LeggiRigaDiComando deals with help first, then with syntax
// errors, and only then copies values and checks their combinations. Refusals go through
// Sbagliata, whose number becomes the exit code, while an empty result lets the program go on. The
// options are filled along the way, so after a refusal they may be partly set.
const wxCmdLineEntryDesc kOpzioni[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "mostra questo aiuto", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "batch",
     "importa senza finestra: avanzamento sul terminale, messaggi sullo standard error; codice di uscita 0 "
     "se l'importazione riesce, 3 a ogni arresto, 4 se interrotta con Ctrl-C o SIGTERM (Tessiro resta com'era)",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "cartella",
     "la cartella degli archivi di Tessiro (senza: quella delle impostazioni di Tessiro)", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "reparto",
     "si oppure no: la risposta alla domanda se le collocazioni di Velmo contengono il reparto", wxCMD_LINE_VAL_STRING,
     0},
    {wxCMD_LINE_SWITCH, nullptr, "accetta-anomalie",
     "importa anche i valori anomali che il controllo del file elenca (numeri illeggibili come 0, date "
     "impossibili come assenti)",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, nullptr, "verifica",
     "prima di sostituire Tessiro, confronta il nuovo Tessiro con l'archivio di Velmo (verifica_migrazione); se "
     "ci sono differenze Tessiro resta com'era e il codice di uscita è 1, se la verifica non si può eseguire 3",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, nullptr, "prova",
     "prova generale: tutta la migrazione in un nuovo file accanto a Tessiro, poi la verifica, senza sostituire "
     "Tessiro; il nuovo file viene poi rimosso. Codice di uscita 0 se la verifica non trova differenze, 1 se ne "
     "trova",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, nullptr, "conserva-prova",
     "con --prova: conserva il database della prova come Tessiro-prova-AAAAMMGG-HHMMSS.fdb", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "ripristina",
     "rimette la copia di sicurezza COPIA al posto di Tessiro (una copia .fdb viene scambiata con Tessiro, che "
     "diventa a sua volta una copia; una copia .fbk viene ripristinata); con --cartella, in quella cartella",
     wxCMD_LINE_VAL_STRING, 0},
    wxCMD_LINE_DESC_END,
};

// Returns the code rather than ending the process, so a check can refuse with a single return.
int Sbagliata(const LetturaRigaDiComando &lettura, const std::string &motivo) {
    std::cerr << motivo << "\n" << lettura.Uso();
    return USCITA_RIGA_DI_COMANDO;
}

} // namespace

std::optional<int> LeggiRigaDiComando(int argc, char **argv, OpzioniImportatore &opzioni) {
    const LetturaRigaDiComando lettura(kOpzioni, std::vector<std::string>(argv, argv + argc));
    const wxCmdLineParser &parser = lettura.Parser();
    // Tested before the errors: if the reading reports both, the usage goes to standard output
    // with exit code 0.
    if (lettura.Aiuto()) {
        std::cout << lettura.Uso();
        return USCITA_RIUSCITA;
    }
    if (lettura.Sbagliata()) return Sbagliata(lettura, "Riga di comando non valida: " + lettura.Lamentele());

    // The switches overwrite their fields, while cartella, reparto and ripristina change only when
    // given, so the caller should pass a fresh structure.
    opzioni.batch = parser.Found("batch");
    opzioni.accettaAnomalie = parser.Found("accetta-anomalie");
    opzioni.verifica = parser.Found("verifica");
    opzioni.prova = parser.Found("prova");
    opzioni.conservaProva = parser.Found("conserva-prova");
    wxString valore;
    if (parser.Found("cartella", &valore)) {
        // Kept apart from the text, so that an empty folder still counts as given.
        opzioni.cartellaData = true;
        opzioni.cartella = Utf8(valore);
    }
    if (parser.Found("ripristina", &valore)) {
        opzioni.ripristina = Utf8(valore);
        // An empty ripristina stands for no restore, so an empty path cannot be let through.
        if (opzioni.ripristina.empty())
            return Sbagliata(lettura, "--ripristina vuole il percorso della copia di sicurezza");
        // The department answer is copied further down, so the parser itself is asked whether
        // --reparto is there, whatever its value.
        if (opzioni.batch || !opzioni.reparto.empty() || opzioni.accettaAnomalie || opzioni.verifica ||
            parser.Found("reparto"))
            return Sbagliata(lettura, "--ripristina vale da sola, con al più --cartella");
        // Leaving here spares a restore with --cartella the last check, which would refuse it for
        // want of --batch.
        return std::nullopt;
    }
    if (parser.Found("reparto", &valore)) {
        const std::optional<bool> reparto = RispostaSiNo(valore);
        if (!reparto) return Sbagliata(lettura, "--reparto vuole si oppure no");
        // Never empty once the option is given, so an empty reparto later means that it was not.
        opzioni.reparto = *reparto ? "si" : "no";
    }
    if (parser.Found("ripristina", &valore)) {
        opzioni.ripristina = Utf8(valore);
        if (opzioni.ripristina.empty()) return Sbagliata(lettura, "--ripristina vuole la copia da ripristinare");
        if (opzioni.batch || !opzioni.reparto.empty() || opzioni.accettaAnomalie || opzioni.verifica || opzioni.prova ||
            opzioni.conservaProva)
            return Sbagliata(lettura, "--ripristina vale da solo, con al più --cartella");
        return std::nullopt;
    }
    if (opzioni.conservaProva && !opzioni.prova) return Sbagliata(lettura, "--conserva-prova vale con --prova");
    // conservaProva needs no mention: alone it stopped at the check above, and with --prova but no
    // --batch it is refused here through prova.
    if (!opzioni.batch && (opzioni.cartellaData || !opzioni.reparto.empty() || opzioni.accettaAnomalie ||
                           opzioni.verifica || opzioni.prova))
        return Sbagliata(lettura,
                         "--cartella, --reparto, --accetta-anomalie, --verifica e --prova valgono con --batch");
    return std::nullopt;
}
