// The options of importa_quarvo.
#include "importer/gui/RigaDiComando.h"

#include "comune/LetturaRigaDiComando.h"

#include <iostream>
#include <vector>

namespace {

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
     "dopo un'importazione riuscita, confronta Tessiro con l'archivio di Velmo (verifica_migrazione); codice di "
     "uscita 1 se ci sono differenze, 3 se la verifica non si puo' eseguire",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "ripristina",
     "rimette al posto di Tessiro.fdb (nella cartella di --cartella, o in quella delle impostazioni di Tessiro) il "
     "database della copia di sicurezza indicata, senza finestra; codice di uscita 0 a ripristino fatto, 3 se la "
     "copia manca o e' danneggiata o il database e' in uso",
     wxCMD_LINE_VAL_STRING, 0},
    wxCMD_LINE_DESC_END,
};

int Sbagliata(const LetturaRigaDiComando &lettura, const std::string &motivo) {
    std::cerr << motivo << "\n" << lettura.Uso();
    return CODICE_USCITA_RIGA_DI_COMANDO;
}

} // namespace

std::optional<int> LeggiRigaDiComando(int argc, char **argv, OpzioniImportatore &opzioni) {
    const LetturaRigaDiComando lettura(kOpzioni, std::vector<std::string>(argv, argv + argc));
    const wxCmdLineParser &parser = lettura.Parser();
    if (lettura.Aiuto()) {
        std::cout << lettura.Uso();
        return 0;
    }
    if (lettura.Sbagliata()) return Sbagliata(lettura, "Riga di comando non valida: " + lettura.Lamentele());

    opzioni.batch = parser.Found("batch");
    opzioni.accettaAnomalie = parser.Found("accetta-anomalie");
    opzioni.verifica = parser.Found("verifica");
    wxString valore;
    if (parser.Found("cartella", &valore)) {
        opzioni.cartellaData = true;
        opzioni.cartella = Utf8(valore);
    }
    if (parser.Found("ripristina", &valore)) {
        opzioni.ripristina = Utf8(valore);
        if (opzioni.ripristina.empty()) return Sbagliata(lettura, "--ripristina vuole il percorso della copia di sicurezza");
        if (opzioni.batch || !opzioni.reparto.empty() || opzioni.accettaAnomalie || opzioni.verifica ||
            parser.Found("reparto"))
            return Sbagliata(lettura, "--ripristina vale da sola, con al piu' --cartella");
        return std::nullopt;
    }
    if (parser.Found("reparto", &valore)) {
        const std::optional<bool> reparto = RispostaSiNo(valore);
        if (!reparto) return Sbagliata(lettura, "--reparto vuole si oppure no");
        opzioni.reparto = *reparto ? "si" : "no";
    }
    if (!opzioni.batch &&
        (opzioni.cartellaData || !opzioni.reparto.empty() || opzioni.accettaAnomalie || opzioni.verifica))
        return Sbagliata(lettura, "--cartella, --reparto, --accetta-anomalie e --verifica valgono con --batch");
    return std::nullopt;
}
