// The errors users meet: each gets its Italian line first (what happened,
// what to do), then the technical text unchanged; other errors keep their
// text alone.
#include "importer/sistema/MessaggiUtente.h"

#include "importer/interfaccia/Arresti.h"
#include "importer/interfaccia/StatoTessiro.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/CopiaSicurezza.h"
#include "nvdb/Database.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct CasoMessaggio {
    const char *nome;
    std::string tecnico;            // the technical text, as the engine or the system gives it
    const char *primaRiga;          // how the explanation begins (empty: none)
    std::vector<const char *> dice; // what else the explanation must say
};

std::string Io(const char *operazione, const char *causa) {
    return std::string("I/O error during \"") + operazione +
           "\" operation for file \"/home/ufficio/Società Rossi/Tessiro.fdb\"\n-Error while trying to " +
           (std::string(operazione) == "write" ? "write to" : "open") + " file\n-" + causa +
           "\n\nORIGIN: Attachment::Connect";
}

const CasoMessaggio kCasi[] = {
    {"InUse",
     Io("open", "Database already opened with engine instance, incompatible with current"),
     "Il database di Tessiro è già aperto da un altro programma",
     {"Chiudere Tessiro", "impostazione Server", "[Database]", "importa_quarvo.conf"}},
    {"Login",
     "Your user name and password are not defined. Ask your database administrator to set up a Firebird "
     "login.\n\nORIGIN: Attachment::Connect",
     "Il server Firebird ha rifiutato l'accesso",
     {"Utente e Password", "importa_quarvo.conf"}},
    {"ServerUnreachable",
     "Impossibile connettersi al server\n\nUnable to complete network request to host \"127.0.0.1\".\n"
     "-Failed to establish a connection.\n\nORIGIN: Attachment::Connect",
     "Impossibile raggiungere il server Firebird",
     {"impostazione", "Server", "importa_quarvo.conf"}},
    {"Missing", Io("open", "No such file or directory"), "Il database di Tessiro non è stato trovato", {}},
    {"NotAFirebirdDatabase",
     "file /home/ufficio/Tessiro.fdb is not a valid database\n\nORIGIN: Attachment::Connect",
     "Il file Tessiro.fdb della cartella indicata non è un database di Tessiro valido",
     {}},
    {"TooShortForADatabase",
     Io("read", "File size is less than expected"),
     "Il file Tessiro.fdb della cartella indicata non è un database di Tessiro valido",
     {}},
    {"DiskFull", Io("write", "No space left on device"), "Lo spazio sul disco è esaurito", {"Liberare spazio"}},
    {"PermissionDenied", Io("open", "Permission denied"), "Permesso negato", {"permessi"}},
    {"FolderMissing",
     "Impossibile creare la cartella temporanea in /tmp/manca: No such file or directory",
     "Una cartella o un file necessari non esistono",
     {}},
    {"Other", "violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"X\"", "", {}},
    // A row Tessiro refused during the import: the data named in the user's words.
    {"RowRefused",
     "Errore nella scrittura in Tessiro: sezione TestataBolle, record 3 (dalla riga 812 del file), tabella "
     "TESTATA_DDT:\nexception 1\n-RIFIUTATA\n-Riga rifiutata da Tessiro\n\nORIGIN: Statement::Execute",
     "Tessiro ha rifiutato un dato del file da importare",
     {"sezione TestataBolle, record 3 (dalla riga 812 del file), tabella TESTATA_DDT.", "Correggere quel dato"}},
};

class MessaggioUtente : public ::testing::TestWithParam<CasoMessaggio> {};

TEST_P(MessaggioUtente, ItalianLineFirstThenTheTechnicalText) {
    const CasoMessaggio &caso = GetParam();
    const std::string testo = TestoPerUtente(caso.tecnico);
    if (*caso.primaRiga == '\0') {
        EXPECT_EQ(testo, caso.tecnico);
        return;
    }
    EXPECT_EQ(testo.rfind(caso.primaRiga, 0), 0u) << testo;
    const std::string spiegazione = SpiegazioneErrore(caso.tecnico);
    EXPECT_EQ(spiegazione.find('\n'), std::string::npos) << "one line: " << spiegazione;
    EXPECT_EQ(testo, spiegazione + "\n\n" + caso.tecnico);
    for (const char *parte : caso.dice) EXPECT_NE(spiegazione.find(parte), std::string::npos) << parte;
}

// A stop that wraps the text of the error behind it (its explanation in
// front already) and goes through the table again keeps one explanation,
// still in front, and the technical text after it.
TEST_P(MessaggioUtente, WrappedTextKeepsOneExplanation) {
    const CasoMessaggio &caso = GetParam();
    const std::string spiegazione = SpiegazioneErrore(caso.tecnico);
    const std::string avvolto = TestoPerUtente(TestoPerUtente(caso.tecnico) + "\n\nAltro testo dell'arresto.");
    if (spiegazione.empty()) {
        EXPECT_EQ(avvolto, caso.tecnico + "\n\nAltro testo dell'arresto.");
        return;
    }
    EXPECT_EQ(avvolto.rfind(spiegazione, 0), 0u) << avvolto;
    EXPECT_EQ(avvolto.find(spiegazione, 1), std::string::npos) << "explained twice: " << avvolto;
    EXPECT_GT(avvolto.find(caso.tecnico), spiegazione.size()) << avvolto;
}

INSTANTIATE_TEST_SUITE_P(Casi, MessaggioUtente, ::testing::ValuesIn(kCasi),
                         [](const auto &info) { return std::string(info.param.nome); });

// The error dialog's parts of a run's stop: the explanation, the run's
// closing word on Tessiro and the technical text between them, whatever the
// stop wrapped around it.
TEST(DividiMessaggio, ExplanationAndClosingWordApartFromTheTechnicalText) {
    const std::string motore = kCasi[0].tecnico; // explained
    const std::string altro = kCasi[9].tecnico;  // not explained
    const std::string invariato = "Tessiro non è stato modificato.";
    const std::string copia = "/archivi/Tessiro-copia 1.fbk";
    // As an in-place run stops: its text, the sentence of Tessiro's state, the way back.
    const ArrestoConCopia conCopia(TestoPerUtente(motore) + "\n\n" + FraseStatoTessiro(StatoTessiro::ScrittoSulPosto),
                                   ComeTornareAllaCopia(copia, "/archivi"), copia, "/archivi");
    const struct {
        const char *nome;
        std::string testo;
        std::string spiegazione, conclusione, tecnico;
    } casi[] = {
        {"ExplainedStop", TestoPerUtente(motore) + "\n\n" + invariato, SpiegazioneErrore(motore), invariato, motore},
        {"OtherStop", altro + "\n\n" + invariato, "", invariato, altro},
        {"ExplainedAlone", TestoPerUtente(motore), SpiegazioneErrore(motore), "", motore},
        {"OtherAlone", altro, "", "", altro},
        {"StopWithCopy", conCopia.what(), SpiegazioneErrore(motore),
         std::string(conCopia.what()).substr(std::string(conCopia.what()).find("Tessiro è stato modificato")), motore},
    };
    for (const auto &caso : casi) {
        const MessaggioDiviso diviso = DividiMessaggio(caso.testo);
        EXPECT_EQ(diviso.spiegazione, caso.spiegazione) << caso.nome;
        EXPECT_EQ(diviso.conclusione, caso.conclusione) << caso.nome;
        EXPECT_EQ(diviso.tecnico, caso.tecnico) << caso.nome;
    }
    EXPECT_NE(DividiMessaggio(conCopia.what()).conclusione.find("--ripristina"), std::string::npos);
}

// The engine's own texts meet the table: a missing database and a file that
// is not a database, attached for real.
TEST(MessaggioUtenteDalMotore, RealEngineErrorsAreRecognised) {
    testsupport::TestDatabase cartella;
    const std::string spazzatura = cartella.Folder() + "/Tessiro è.fdb";
    std::ofstream(spazzatura) << std::string(4096, 'x');
    const struct {
        std::string percorso;
        const char *primaRiga;
    } casi[] = {
        {cartella.Folder() + "/Manca €.fdb", "Il database di Tessiro non è stato trovato"},
        {spazzatura, "Il file Tessiro.fdb della cartella indicata non è un database di Tessiro valido"},
    };
    for (const auto &caso : casi) {
        std::string testo;
        try {
            NVDB::CreateDatabaseFirebird("", caso.percorso, "NORVALE", "", "")->Connect();
        } catch (...) {
            testo = TestoEccezioneCorrente();
        }
        EXPECT_EQ(testo.rfind(caso.primaRiga, 0), 0u) << testo;
        EXPECT_NE(testo.find(caso.percorso), std::string::npos) << "the technical text follows: " << testo;
    }
}

} // namespace
