// The options of importa_quarvo.
#include "importer/gui/RigaDiComando.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

#include <iostream>
#include <vector>

namespace {

const wxCmdLineEntryDesc kOpzioni[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "mostra questo aiuto", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "batch",
     "importa senza finestra: avanzamento sul terminale, messaggi sullo standard error; codice di uscita 0 "
     "se l'importazione riesce, 3 a ogni arresto",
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
    wxCMD_LINE_DESC_END,
};

// Keeps the parser's complaints, to print them before the usage text.
class MessaggiParser : public wxMessageOutput {
public:
    wxString testo;

    void Output(const wxString &messaggio) override { testo += messaggio; }
};

std::string Utf8(const wxString &testo) { return std::string(testo.utf8_str()); }

int Sbagliata(const wxCmdLineParser &parser, const std::string &motivo) {
    std::cerr << motivo << "\n" << Utf8(parser.GetUsageString());
    return CODICE_USCITA_RIGA_DI_COMANDO;
}

} // namespace

std::optional<int> LeggiRigaDiComando(int argc, char **argv, OpzioniImportatore &opzioni) {
    // The arguments are UTF-8 whatever the locale says: folders with any letters.
    std::vector<wxString> argomenti;
    for (int i = 0; i < argc; ++i) argomenti.push_back(wxString::FromUTF8(argv[i]));
    std::vector<wxChar *> puntatori;
    for (auto &a : argomenti) puntatori.push_back(const_cast<wxChar *>(a.wc_str()));
    puntatori.push_back(nullptr);

    wxCmdLineParser parser(kOpzioni, argc, puntatori.data());
    parser.SetSwitchChars("-");
    MessaggiParser messaggi;
    int esito = 0;
    {
        wxMessageOutput *precedente = wxMessageOutput::Set(&messaggi);
        esito = parser.Parse(false);
        wxMessageOutput::Set(precedente);
    }
    if (esito == -1) {
        std::cout << Utf8(parser.GetUsageString());
        return 0;
    }
    if (esito != 0) return Sbagliata(parser, "Riga di comando non valida: " + Utf8(messaggi.testo));

    opzioni.batch = parser.Found("batch");
    opzioni.accettaAnomalie = parser.Found("accetta-anomalie");
    opzioni.verifica = parser.Found("verifica");
    wxString valore;
    if (parser.Found("cartella", &valore)) {
        opzioni.cartellaData = true;
        opzioni.cartella = Utf8(valore);
    }
    if (parser.Found("reparto", &valore)) {
        const std::string reparto = Utf8(valore.Lower());
        if (reparto == "si" || reparto == "sì")
            opzioni.reparto = "si";
        else if (reparto == "no")
            opzioni.reparto = "no";
        else
            return Sbagliata(parser, "--reparto vuole si oppure no");
    }
    if (!opzioni.batch &&
        (opzioni.cartellaData || !opzioni.reparto.empty() || opzioni.accettaAnomalie || opzioni.verifica))
        return Sbagliata(parser, "--cartella, --reparto, --accetta-anomalie e --verifica valgono con --batch");
    return std::nullopt;
}
