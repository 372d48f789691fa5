// verifica_migrazione: compares a migrated Tessiro database with the Velmo
// archive it came from, value by value, and writes the report.
//
//   verifica_migrazione [--velmo CARTELLA] [--tessiro CARTELLA] [--report FILE] [--reparto si|no]
//                       [--lavoratori N]
//
// The folders default to the two products' settings, read as the exporter
// and the importer read them; the report defaults to
// verifica-AAAAMMGG-HHMMSS.txt beside Tessiro.fdb. Tessiro is attached as
// the importer attaches it: with the Server, Utente and Password of
// importa_quarvo.conf's [Database]. The report goes to the
// file and to standard output, progress and errors to standard error.
// Exit code 0 when Tessiro matches the archive, 1 when they differ, 2 for a
// wrong command line, 3 when the verification could not be done (the table
// the three programs share, comune/CodiciUscita.h). Tables are compared as
// many at a time as the machine has cores (--lavoratori: that many; 1, one
// after the other), each on an attachment of its own; the report is the
// same either way.
#include "comune/CodiciUscita.h"
#include "comune/LetturaRigaDiComando.h"
#include "comune/LinguaItaliana.h"
#include "comune/RigheVerifica.h"
#include "exporter/Messages.h"
#include "exporter/VelmoSettings.h"
#include "importer/impostazioni/Impostazioni.h"
#include "importer/sistema/Piattaforma.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/AperturaTessiro.h"
#include "nvdb/fb/Attachment.h"
#include "verifier/ConfrontiTessiro.h"
#include "verifier/Verifica.h"

#include <wx/cmdline.h>
#include <wx/init.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct Opzioni {
    std::string velmo;
    std::string tessiro;
    std::string resoconto;
    std::string reparto;  // "si", "no" or empty: taken from Tessiro
    std::string database; // the file compared; empty: Tessiro.fdb of the archive folder
    int lavoratori = 0;   // comparisons at once; 0: as many as cores
};

// A stop with its message for the user.
struct Interruzione {
    std::string messaggio;
};

// Parses the command line; false (after printing why) on a mistake or
// after --help, with `codice` the exit code.
bool LeggiOpzioni(int argc, char **argv, Opzioni &opzioni, int &codice) {
    const wxCmdLineEntryDesc descrizione[] = {
        {wxCMD_LINE_SWITCH, "h", "help", "mostra come usare il programma", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_OPTION, nullptr, "velmo", "cartella di installazione di Velmo (contiene Quarvo.mdb)",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "tessiro", "cartella degli archivi di Tessiro (contiene Tessiro.fdb)",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "database",
         "il file del database da verificare, invece di Tessiro.fdb nella cartella degli archivi",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "report", "file del resoconto della verifica", wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "reparto", "si|no: la migrazione ha preso i reparti dalla collocazione",
         wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "lavoratori",
         "quante tabelle confrontare insieme (1: una dopo l'altra; senza: quanti sono i processori)",
         wxCMD_LINE_VAL_NUMBER, 0},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    const LetturaRigaDiComando lettura(descrizione, std::vector<std::string>(argv, argv + argc));
    const wxCmdLineParser &parser = lettura.Parser();
    if (lettura.Aiuto()) {
        std::cout << "Verifica della migrazione da Velmo a Tessiro\n" << lettura.Uso();
        codice = USCITA_RIUSCITA;
        return false;
    }
    if (lettura.Sbagliata()) {
        std::cerr << "Riga di comando non valida: " << lettura.Lamentele() << "\n" << lettura.Uso();
        codice = USCITA_RIGA_DI_COMANDO;
        return false;
    }
    wxString valore;
    if (parser.Found("velmo", &valore)) opzioni.velmo = Utf8(valore);
    if (parser.Found("tessiro", &valore)) opzioni.tessiro = Utf8(valore);
    if (parser.Found("report", &valore)) opzioni.resoconto = Utf8(valore);
    if (parser.Found("database", &valore)) opzioni.database = Utf8(valore);
    if (parser.Found("reparto", &valore)) {
        const std::optional<bool> reparto = RispostaSiNo(valore);
        if (!reparto) {
            std::cerr << "--reparto vuole si oppure no\n" << lettura.Uso();
            codice = USCITA_RIGA_DI_COMANDO;
            return false;
        }
        opzioni.reparto = *reparto ? "si" : "no";
    }
    long lavoratori = 0;
    if (parser.Found("lavoratori", &lavoratori)) {
        if (lavoratori < 1 || lavoratori > 1024) {
            std::cerr << "--lavoratori vuole un numero da 1 a 1024\n" << lettura.Uso();
            codice = USCITA_RIGA_DI_COMANDO;
            return false;
        }
        opzioni.lavoratori = static_cast<int>(lavoratori);
    }
    return true;
}

// The archive file from the Velmo folder (the option or the settings),
// with the exporter's messages when it is not there.
std::string ArchivioVelmo(std::string cartella) {
    if (cartella.empty()) cartella = travaso::ReadVelmoFolder();
    if (cartella.empty()) throw Interruzione{travaso::text::kNoInstallFolder};
    if (!fs::is_directory(cartella)) throw Interruzione{travaso::text::kFolderMissing};
    const fs::path archivio = fs::path(cartella) / travaso::text::kArchiveFileName;
    if (!fs::is_regular_file(archivio)) throw Interruzione{travaso::text::kNoArchive};
    return archivio.string();
}

// Tessiro's archive folder (the option or the settings), with the
// importer's messages when Tessiro.fdb is not there.
std::string CartellaTessiro(std::string cartella) {
    if (cartella.empty()) cartella = Utf8(LeggiCartellaArchiviTessiro(*ApriImpostazioni("Tessiro")));
    if (cartella.empty()) throw Interruzione{"È necessario specificare la cartella contenente gli archivi di Tessiro"};
    if (!fs::is_regular_file(PercorsoTessiro(cartella)))
        throw Interruzione{"Archivi non trovati nella cartella specificata"};
    return cartella;
}

std::string Adesso(const char *formato) { return OraLocale(std::time(nullptr), formato); }

int Esegui(const Opzioni &opzioni) {
    const std::string percorsoArchivio = ArchivioVelmo(opzioni.velmo);
    const std::string cartellaTessiro = CartellaTessiro(opzioni.tessiro);
    const std::string percorsoDatabase = opzioni.database.empty() ? PercorsoTessiro(cartellaTessiro) : opzioni.database;
    if (!fs::is_regular_file(percorsoDatabase))
        throw Interruzione{"Database da verificare non trovato: " + percorsoDatabase};
    const std::string percorsoResoconto =
        !opzioni.resoconto.empty()
            ? opzioni.resoconto
            : (fs::path(cartellaTessiro) / ("verifica-" + MarcaTemporale(std::time(nullptr)) + ".txt")).string();

    std::unique_ptr<archive::Database> archivio;
    try {
        archivio = archive::Database::Open(percorsoArchivio);
    } catch (const archive::ArchiveError &errore) {
        throw Interruzione{travaso::text::UnexpectedError(errore.Number(), errore.Description())};
    }
    // Attached as the importer attaches: its server, if any, and its login.
    const ImpostazioniImportatore impostazioni = LeggiImpostazioniImportatore();
    const auto attacco = CreaAttaccoTessiro(impostazioni, percorsoDatabase);
    NVDB::fb::Attachment &tessiro = *attacco;
    tessiro.Connect();

    const bool reparto = opzioni.reparto.empty() ? verifica::RepartiDaCollocazioni(tessiro) : opzioni.reparto == "si";
    std::ostringstream resoconto;
    resoconto << "Verifica della migrazione da Velmo a Tessiro, " << Adesso("%Y-%m-%d %H:%M:%S") << '\n'
              << "Archivio di Velmo: " << percorsoArchivio << '\n'
              << "Database di Tessiro: " << percorsoDatabase << '\n'
              << "Reparti presi dalla collocazione: " << (reparto ? "sì" : "no")
              << (opzioni.reparto.empty() ? " (come risulta in Tessiro)" : "") << "\n\n";
    const auto esito = verifica::Verifica(
        *archivio, tessiro, verifica::ConfrontiTessiro(reparto), resoconto,
        [](int fatti, int totale, const std::string &nome) {
            std::cerr << PREFISSO_AVANZAMENTO_VERIFICA << fatti << "/" << totale << (nome.empty() ? "" : " " + nome)
                      << std::endl;
        },
        opzioni.lavoratori,
        [&] {
            auto altro = CreaAttaccoTessiro(impostazioni, percorsoDatabase);
            altro->Connect();
            return altro;
        });
    tessiro.Disconnect();

    std::ofstream file(percorsoResoconto, std::ios::binary);
    file << resoconto.str();
    file.close();
    if (!file) throw Interruzione{"Impossibile scrivere il resoconto della verifica: " + percorsoResoconto};
    std::cout << resoconto.str() << PREFISSO_RESOCONTO_VERIFICA << percorsoResoconto << std::endl;
    return esito.Differenze() == 0 ? USCITA_RIUSCITA : USCITA_DIFFERENZE;
}

} // namespace

int main(int argc, char **argv) {
    ImpostaTestiDelToolkitInItaliano();
    wxInitializer wx(argc, argv);
    if (!wx.IsOk()) {
        std::cerr << "Impossibile avviare il programma\n";
        return USCITA_ARRESTO;
    }
    Opzioni opzioni;
    int codice = USCITA_ARRESTO;
    if (!LeggiOpzioni(argc, argv, opzioni, codice)) return codice;
    try {
        return Esegui(opzioni);
    } catch (const Interruzione &interruzione) {
        std::cerr << interruzione.messaggio << std::endl;
    } catch (const archive::ArchiveError &errore) {
        std::cerr << travaso::text::UnexpectedError(errore.Number(), errore.Description()) << std::endl;
    } catch (...) {
        std::cerr << TestoEccezioneCorrente() << std::endl;
    }
    return USCITA_ARRESTO;
}
