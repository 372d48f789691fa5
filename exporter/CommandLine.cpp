// Reading the exporter's command line.
#include "exporter/CommandLine.h"

#include "comune/LetturaRigaDiComando.h"
#include "exporter/Messages.h"

namespace travaso {

namespace {

// ReadCommandLine looks the options up by these long names, so the two must change together. The
// file parameter is optional and repeatable so that the parser accepts none or several words and
// ReadCommandLine can judge them by the form in use.
const wxCmdLineEntryDesc kOptions[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "mostra questo aiuto", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, nullptr, "batch",
     "esporta senza finestra: avanzamento sullo standard output, messaggi sullo standard error; codice di uscita 0 se "
     "il file è "
     "scritto, 3 se l'esportazione si ferma (cartella, archivio, un controllo, la domanda senza --reparto, un errore "
     "imprevisto), 2 per una riga di comando sbagliata",
     wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, nullptr, "cartella",
     "la cartella di installazione di Velmo (senza: quella delle impostazioni di Velmo)", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "reparto",
     "si oppure no: la risposta alla domanda se le collocazioni degli articoli contengono il reparto",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, nullptr, "avanzamento-fd",
     "per il programma che avvia l'esportazione: il descrittore di file aperto su cui scrivere una riga per passo "
     "(lettura N T, scrittura N T)",
     wxCMD_LINE_VAL_NUMBER, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "FILE_DI_USCITA", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
    wxCMD_LINE_DESC_END,
};

// run stays empty in the result, which tells the caller to print the text and end.
CommandLineOutcome Wrong(const LetturaRigaDiComando &read, const std::string &what) {
    CommandLineOutcome outcome;
    outcome.exitCode = kWrongCommandLine;
    outcome.text = what + "\n" + read.Uso();
    return outcome;
}

} // namespace

// Joining lets a path with blanks work without quotes: the arguments "My" and "file.txt" give "My
// file.txt".
std::string OutputPathFromArguments(const std::vector<std::string> &arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i) text += ' ';
        text += arguments[i];
    }
    // The position serves only to detect a blank text; the text itself is not trimmed.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos || text == "\"") return text::kDefaultOutputFile;
    // The quotes must be the very first and last characters, so a blank before the opening quote
    // keeps both. Quotes around nothing but blanks give the default name.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
        if (text.find_first_not_of(" \t") == std::string::npos) return text::kDefaultOutputFile;
    }
    return text;
}

CommandLineOutcome ReadCommandLine(const std::vector<std::string> &arguments) {
    // The program's name heads the usage text.
    std::vector<std::string> argv = {"Travaso"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const LetturaRigaDiComando read(kOptions, argv);
    const wxCmdLineParser &parser = read.Parser();
    // Help is tested before errors, so a request for it wins. The outcome keeps exit code 0 and
    // has no run.
    if (read.Aiuto()) {
        CommandLineOutcome help;
        help.text = read.Uso();
        return help;
    }
    if (read.Sbagliata()) {
        // The trailing line ends are dropped because Wrong adds its own before the usage text.
        std::string what = read.Lamentele();
        while (!what.empty() && what.back() == '\n') what.pop_back();
        return Wrong(read, "Riga di comando non valida: " + what);
    }

    CommandLine line;
    line.batch = parser.Found("batch");
    wxString value;
    // The folder is set only when the option was given, so that RunBatch can tell an absent option
    // from an empty one.
    if (parser.Found("cartella", &value)) line.options.folder = Utf8(value);
    if (parser.Found("reparto", &value)) {
        line.options.reparto = RispostaSiNo(value);
        if (!line.options.reparto)
            return Wrong(read, "--reparto vuole si (o sì) oppure no, non \"" + Utf8(value) + "\"");
    }
    long fd = 0;
    if (parser.Found("avanzamento-fd", &fd)) {
        // The limits also ensure that the cast from long to int loses nothing.
        if (fd < 0 || fd > 1024) return Wrong(read, "--avanzamento-fd vuole un descrittore di file aperto");
        line.progressFd = static_cast<int>(fd);
    }
    std::vector<std::string> words;
    for (size_t i = 0; i < parser.GetParamCount(); ++i) words.push_back(Utf8(parser.GetParam(i)));
    // The window's form refuses the two batch options instead of ignoring them, while
    // --avanzamento-fd passes in both forms.
    if (!line.batch) {
        if (line.options.folder || line.options.reparto)
            return Wrong(read, "--cartella e --reparto valgono con --batch");
        line.options.outputPath = OutputPathFromArguments(words);
    } else if (words.size() > 1) {
        // Batch mode does not join words: an unquoted My file.txt is refused, and the message
        // names "file.txt".
        return Wrong(read, "Un solo file di uscita, non anche \"" + words[1] + "\"");
    } else if (words.empty() || words[0].empty()) {
        // An empty argument counts as a missing one, since batch mode has no default file name.
        return Wrong(read, "Manca il file di uscita");
    } else {
        line.options.outputPath = words[0];
    }
    CommandLineOutcome outcome;
    outcome.run = line;
    return outcome;
}

} // namespace travaso
