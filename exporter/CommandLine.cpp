// Reading the exporter's command line.
#include "exporter/CommandLine.h"

#include "exporter/Messages.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>

namespace travaso {

namespace {

const wxCmdLineEntryDesc kOptions[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "mostra questo aiuto", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "batch",
     "esporta senza finestra: avanzamento sullo standard output, messaggi sullo standard error; codice di uscita 0 se il file e' "
     "scritto, 1 se l'esportazione si ferma (cartella, archivio, un controllo, la domanda senza --reparto), 2 a un "
     "errore imprevisto, 64 per una riga di comando sbagliata",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "cartella",
     "la cartella di installazione di Velmo (senza: quella delle impostazioni di Velmo)", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "reparto",
     "si oppure no: la risposta alla domanda se le collocazioni degli articoli contengono il reparto",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "FILE_DI_USCITA", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
    wxCMD_LINE_DESC_END,
};

// Keeps the parser's complaints, to print them before the usage text.
class ParserMessages : public wxMessageOutput {
public:
    wxString text;

    void Output(const wxString &message) override { text += message; }
};

std::string Utf8(const wxString &text) { return std::string(text.utf8_str()); }

CommandLineOutcome Wrong(const wxCmdLineParser &parser, const std::string &what) {
    CommandLineOutcome outcome;
    outcome.exitCode = kWrongCommandLine;
    outcome.text = what + "\n" + Utf8(parser.GetUsageString());
    return outcome;
}

} // namespace

std::string OutputPathFromArguments(const std::vector<std::string> &arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) text += ' ';
        text += arguments[i];
    }
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text == "\"") return text::kDefaultOutputFile;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
        if (text.find_first_not_of(" \t") == std::string::npos) return text::kDefaultOutputFile;
    }
    return text;
}

CommandLineOutcome ReadCommandLine(const std::vector<std::string> &arguments) {
    // The program's name heads the usage text; the arguments are UTF-8
    // whatever the locale says (folders with any letters).
    std::vector<wxString> argv = {"Travaso"};
    for (const auto &a : arguments) argv.push_back(wxString::FromUTF8(a.data(), a.size()));
    std::vector<wxChar *> pointers;
    for (auto &a : argv) pointers.push_back(const_cast<wxChar *>(a.wc_str()));
    pointers.push_back(nullptr);

    wxCmdLineParser parser(kOptions, static_cast<int>(argv.size()), pointers.data());
    parser.SetSwitchChars("-");
    ParserMessages messages;
    int parsed = 0;
    {
        wxMessageOutput *previous = wxMessageOutput::Set(&messages);
        parsed = parser.Parse(false);
        wxMessageOutput::Set(previous);
    }
    if (parsed == -1) {
        CommandLineOutcome help;
        help.text = Utf8(parser.GetUsageString());
        return help;
    }
    if (parsed != 0) {
        std::string what = Utf8(messages.text);
        while (!what.empty() && what.back() == '\n') what.pop_back();
        return Wrong(parser, "Riga di comando non valida: " + what);
    }

    CommandLine line;
    line.batch = parser.Found("batch");
    wxString value;
    if (parser.Found("cartella", &value)) line.options.folder = Utf8(value);
    if (parser.Found("reparto", &value)) {
        const std::string answer = Utf8(value.Lower());
        if (answer == "si" || answer == "sì")
            line.options.reparto = true;
        else if (answer == "no")
            line.options.reparto = false;
        else
            return Wrong(parser, "--reparto vuole si (o sì) oppure no, non \"" + Utf8(value) + "\"");
    }
    std::vector<std::string> words;
    for (size_t i = 0; i < parser.GetParamCount(); ++i) words.push_back(Utf8(parser.GetParam(i)));
    if (!line.batch) {
        if (line.options.folder || line.options.reparto)
            return Wrong(parser, "--cartella e --reparto valgono con --batch");
        line.options.outputPath = OutputPathFromArguments(words);
    } else if (words.size() > 1) {
        return Wrong(parser, "Un solo file di uscita, non anche \"" + words[1] + "\"");
    } else if (words.empty() || words[0].empty()) {
        return Wrong(parser, "Manca il file di uscita");
    } else {
        line.options.outputPath = words[0];
    }
    CommandLineOutcome outcome;
    outcome.run = line;
    return outcome;
}

} // namespace travaso
