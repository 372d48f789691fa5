// The import run against a real database, with the exporter played by the
// test: the checks before the database is touched, a complete run, a
// structure error in a later group, an engine error, and the error texts.
#include "importer/esecuzione/EsecuzioneImportazione.h"
#include "comune/TracciatoInterscambio.h"
#include "importer/esecuzione/PortaModifica.h"
#include "importer/sezioni/Importatore.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/CopiaSicurezza.h"
#include "importer/tessiro/NuovoTessiro.h"
#include "nvdb/Database.h"
#include "nvdb/Exceptions.h"
#include "tests/importer/ProvaImportazione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

namespace {

using namespace provaimportazione;

// An interchange file with every section empty but the packaging types,
// which hold the given records; `nomeMagazzino` replaces the warehouse
// section's name line.
std::string ComponiFileScambio(const std::vector<std::pair<std::string, std::string>> &aspettoBeni,
                               const std::string &nomeMagazzino = "Magazzino") {
    std::vector<std::string> righe{" " + std::to_string(aspettoBeni.size()) + " ", "F"};
    for (const SezioneTracciato &sezione : SEZIONI_INTERSCAMBIO) {
        const std::string nome = sezione.Nome;
        // Swaps the name line alone and keeps the section's count line, so a wrong name is the one
        // structural error in the file and the line numbers of what follows do not shift.
        righe.push_back(nome == "Magazzino" ? nomeMagazzino : nome);
        if (nome == "TabellaAspettoBeni") {
            righe.push_back(" " + std::to_string(aspettoBeni.size()) + " ");
            for (const auto &[id, descrizione] : aspettoBeni) {
                righe.push_back(id);
                righe.push_back(descrizione);
            }
        } else {
            righe.push_back(" 0 ");
        }
    }
    return Frammento(righe);
}

// Whether this process holds `percorso` open (the run reading it).
bool ApertoDalProcesso(const std::string &percorso) {
    // Each entry of /proc/self/fd is a symbolic link to what a descriptor has open, so this works
    // on Linux and sees descriptors of every thread of the process. The link text is compared as
    // it is: `percorso` must be spelled as the kernel gives it, an absolute path without links on
    // the way.
    for (const auto &voce : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor can be closed between the listing and this read. The overload with an error
        // code then gives an empty path, which matches nothing, instead of throwing out of the
        // exporter's callback.
        std::error_code errore;
        if (std::filesystem::read_symlink(voce.path(), errore) == percorso) return true;
    }
    return false;
}

// How the exporter ends when it writes its file in pieces.
enum class FineEsportatore { Riuscita, Fallita, Fermata };

// The window as the run sees it: messages recorded, the exporter played by
// writing a prepared file (or nothing).
struct InterfacciaDiProva {
    std::vector<std::string> Errori, Informazioni;
    std::optional<std::string> ContenutoDaScrivere; // what the exporter writes; none: no file
    // More than 0: the exporter writes as the real one does, into a
    // temporary file beside the path, in so many pieces, and at half of them
    // waits until the run reads that file; then it ends as `Fine` says
    // (failed: the file removed; stopped: the user's stop asked, the file
    // removed and RunInterrotta thrown, as the batch mode's exporter does).
    int Pezzi = 0;
    FineEsportatore Fine = FineEsportatore::Riuscita;
    bool LettoMentreScriveva = false;
    // Set from the exporter's side while the run's check pass is reading on another thread, hence
    // atomic. The callback holds its own share of the pointer, so the flag stays valid even if
    // this struct is assigned anew.
    std::shared_ptr<std::atomic<bool>> Fermo = std::make_shared<std::atomic<bool>>(false);
    bool EsportatoreAvviabile = true;
    int AvviiEsportatore = 0;
    // Starts at a value no record total can have, so a run that set no range can be told from one
    // that set a range of 0.
    int Range = -1;
    // Turned on by the run's IniziaAttesa callback and not turned off here; the tests read it as
    // the sign that the run got as far as writing to a database.
    bool Attesa = false;
    bool AccettaLeAnomalie = false;
    std::vector<std::string> Anomalie; // each list the run asked about

    // Most of the lambdas hold `this`, so the struct must stay at its address for as long as the
    // run can call them. Assigning a new value to the same object is fine, as the address does not
    // change; destroying or moving it during a run is not.
    InterfacciaEsecuzione Callback() {
        InterfacciaEsecuzione interfaccia;
        interfaccia.MessaggioErrore = [this](const std::string &testo) { Errori.push_back(testo); };
        interfaccia.MessaggioSuccesso = [this](const std::string &testo, const std::string &) {
            Informazioni.push_back(testo);
        };
        interfaccia.EseguiEsportatore = [this](const std::string &programma,
                                               const std::vector<std::string> &argomenti) {
            return EseguiEsportatore(programma, argomenti);
        };
        interfaccia.ImpostaIntervallo = [this](int totale) { Range = totale; };
        interfaccia.AccettaAnomalie = [this](const std::string &elenco) {
            Anomalie.push_back(elenco);
            return AccettaLeAnomalie;
        };
        interfaccia.IniziaAttesa = [this] { Attesa = true; };
        interfaccia.InterruzioneRichiesta = [fermo = Fermo] { return fermo->load(); };
        return interfaccia;
    }

    void ScriviAPezzi(const std::string &percorso) {
        // Returns void because ASSERT_GE below needs it: a fatal assertion leaves the function
        // with a plain return. In that case no file reaches `percorso`, and the run sees an export
        // without a result.
        const std::filesystem::path finale(percorso);
        std::string modello = (finale.parent_path() / ("." + finale.filename().string() + ".XXXXXX")).string();
        // mkstemp replaces the six X in place, so from here on `modello` is the real name of the
        // temporary file. The descriptor is closed at once: left open, ApertoDalProcesso would
        // find it and report a reader before the run had opened anything.
        const int fd = ::mkstemp(modello.data());
        ASSERT_GE(fd, 0);
        ::close(fd);
        const std::string &contenuto = *ContenutoDaScrivere;
        for (int pezzo = 0; pezzo < Pezzi; ++pezzo) {
            // One piece ends where the next begins, so no byte is lost or written twice whatever
            // the remainder. With 100 bytes and 40 pieces, piece 0 is bytes 0 to 2, piece 1 is 2
            // to 5 and piece 39 is 97 to 100, each end excluded.
            const std::size_t da = contenuto.size() * pezzo / Pezzi, a = contenuto.size() * (pezzo + 1) / Pezzi;
            // The stream is a temporary that is flushed and closed at the end of the statement.
            // The piece is thus visible to a reader during the pause, and no descriptor of the
            // writer is open when ApertoDalProcesso looks.
            std::ofstream(modello, std::ios::binary | std::ios::app) << contenuto.substr(da, a - da);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // With 40 pieces the wait comes after piece 20, when 21 pieces are in the file: the
            // reader has something to read but cannot have reached the end of the content.
            if (pezzo != Pezzi / 2) continue;
            // Gives the run about five seconds, 500 turns of 10 ms, to open the file. If it does
            // not, the loop ends with LettoMentreScriveva still false, so the test fails on its
            // own check instead of hanging.
            for (int attese = 0; attese < 500 && !LettoMentreScriveva; ++attese) {
                LettoMentreScriveva = ApertoDalProcesso(modello);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (Fine == FineEsportatore::Riuscita) continue;
            // The stop is raised before the file goes, so that a check pass which finds the file
            // missing can already see that the user asked to stop and does not take it for a
            // failed export.
            if (Fine == FineEsportatore::Fermata) *Fermo = true;
            std::filesystem::remove(modello);
            if (Fine == FineEsportatore::Fermata) throw RunInterrotta();
            // The failed export returns without an exception and EseguiEsportatore still answers
            // true: the missing file at the agreed path is what tells the run that it failed.
            return;
        }
        // The rename stays inside one folder, so the complete file appears under its final name in
        // one step. A reader that opened the temporary file keeps its descriptor on the same file
        // and can read on to the end.
        std::filesystem::rename(modello, percorso);
    }

    bool EseguiEsportatore(const std::string &programma, const std::vector<std::string> &argomenti) {
        // Counts attempts, before the test of EsportatoreAvviabile, so a start that fails is
        // counted too.
        ++AvviiEsportatore;
        EXPECT_EQ(std::filesystem::path(programma).filename(), "Travaso");
        EXPECT_EQ(argomenti.size(), 1u);
        const auto cartella = std::filesystem::path(argomenti.at(0)).parent_path();
        // The run must hand the exporter a folder open to its owner alone, mode 0700. The mask
        // with perms::all leaves out the set-id and sticky bits, which do not matter here.
        EXPECT_EQ(std::filesystem::status(cartella).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        EXPECT_FALSE(std::filesystem::exists(argomenti.at(0))) << "the file must not exist before the exporter";
        // False means that the program could not be started. An exporter that starts but writes
        // nothing is the other case: with no ContenutoDaScrivere the function falls through and
        // returns true without a file.
        if (!EsportatoreAvviabile) return false;
        if (ContenutoDaScrivere && Pezzi > 0)
            ScriviAPezzi(argomenti.at(0));
        else if (ContenutoDaScrivere)
            std::ofstream(argomenti.at(0), std::ios::binary) << *ContenutoDaScrivere;
        return true;
    }
};

// Each test gets a fresh database called Tessiro.fdb, a program folder beside it and recorded
// callbacks. Tests that need only the usual run go through Esegui; those that change callbacks or
// query the run afterwards build their own EsecuzioneImportazione, and then the path members stay
// as they were unless the test sets them.
class EsecuzioneImportazioneTest : public ::testing::Test {
protected:
    EsecuzioneImportazioneTest() : Archivi("Tessiro.fdb") {
        Archivi.RunTessiroSchema();
        Programma = Archivi.Folder() + "/programma";
        std::filesystem::create_directory(Programma);
        // The run looks for a file of this name in the program folder before it calls the
        // exporter's callback. The script itself is not executed here: InterfacciaDiProva checks
        // its name and writes the data.
        std::ofstream(Programma + "/Travaso") << "#!/bin/sh\n";
        std::filesystem::permissions(Programma + "/Travaso", std::filesystem::perms::owner_all);
    }

    // This member hides the helper of the same name in provaimportazione, which runs SQL
    // statements; the tests therefore call that one with its namespace in front.
    EsecuzioneImportazione::Esito Esegui(const std::string &cartella) {
        ImpostazioniImportatore impostazioni;
        impostazioni.utente = testsupport::kTestUser;
        EsecuzioneImportazione esecuzione(impostazioni, Interfaccia.Callback(), Programma);
        if (SpazioLibero) esecuzione.ImpostaSpazioLibero(SpazioLibero);
        // Emptied first so that no path of an earlier run in the same test survives. The paths are
        // then copied on both ways out, return and exception, because `esecuzione` is local and is
        // gone when a test looks at them.
        FileScambio = Copia = Rapporto = "";
        try {
            const auto esito = esecuzione.Esegui(cartella);
            FileScambio = esecuzione.FileScambio();
            Copia = esecuzione.CopiaSicurezza();
            Rapporto = esecuzione.Rapporto();
            return esito;
        } catch (...) {
            FileScambio = esecuzione.FileScambio();
            Copia = esecuzione.CopiaSicurezza();
            Rapporto = esecuzione.Rapporto();
            throw;
        }
    }

    // The text of the run's report.
    std::string TestoRapporto() const {
        // With no report the path is empty, the stream does not open and the result is an empty
        // string, so a test that looks for text in it fails with a plain message.
        std::ifstream file(Rapporto);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    testsupport::TestDatabase Archivi;
    std::string Programma;
    InterfacciaDiProva Interfaccia;
    // Empty means that the run measures the real free space. A test that sets it may capture its
    // own locals by reference, since the function is called while Esegui runs, inside the test's
    // body.
    FunzioneSpazioLibero SpazioLibero;
    std::string FileScambio, Copia, Rapporto;
};

// Five runs, each stopped by a later or different check: no folder given, a folder without
// archives, an exporter that does not start, one that starts and writes nothing, and an exporter
// program that is not there. The last gives the same message as a failed start.
TEST_F(EsecuzioneImportazioneTest, ChecksBeforeTheDatabaseEndTheRunWithTheirMessage) {
    EXPECT_EQ(Esegui(""), EsecuzioneImportazione::Esito::Interrotta);
    EXPECT_EQ(Esegui(Archivi.Folder() + "/altrove"), EsecuzioneImportazione::Esito::Interrotta);
    EXPECT_EQ(Interfaccia.AvviiEsportatore, 0) << "no exporter without a database";

    Interfaccia.EsportatoreAvviabile = false;
    EXPECT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Interrotta);
    Interfaccia.EsportatoreAvviabile = true;
    // The trailing slash must not keep the database from being found: this run has to get past
    // that check and reach the exporter, which leaves no file.
    EXPECT_EQ(Esegui(Archivi.Folder() + "/"), EsecuzioneImportazione::Esito::Interrotta);
    std::filesystem::remove(Programma + "/Travaso");
    EXPECT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Interrotta);

    EXPECT_EQ(Interfaccia.Errori,
              (std::vector<std::string>{
                  "È necessario specificare la cartella contenente gli archivi di Tessiro",
                  "Archivi non trovati nella cartella specificata",
                  "Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo",
                  "Impossibile trovare il risultato della prima parte: non sono stati trovati i dati estratti da "
                  "Velmo",
                  "Impossibile eseguire il programma di estrazione dei dati dall'archivio di Velmo",
              }));
    // The two starts are the third and the fourth run. The fifth adds none, because the missing
    // program is noticed before the callback is called.
    EXPECT_EQ(Interfaccia.AvviiEsportatore, 2);
    EXPECT_FALSE(Interfaccia.Attesa) << "the database was never opened";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(FileScambio).parent_path()))
        << "a run's folder without a file goes";
    EXPECT_TRUE(Rapporto.empty()) << "no report before there is a file";
}

TEST_F(EsecuzioneImportazioneTest, WithoutRoomForTheNewTessiroNothingIsTouched) {
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio({{"7", "Scatola"}});
    // Inserted before the size of the file is taken below: an insert can make the database grow,
    // and the limit must match the size that the run itself measures.
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (1, 'vecchia')"});
    // The new file needs the user's file and the rows the interchange file brings.
    const auto necessario =
        SpazioPerNuovoTessiro(std::filesystem::file_size(Archivi.Path()), Interfaccia.ContenutoDaScrivere->size());
    EXPECT_GT(necessario, std::filesystem::file_size(Archivi.Path()) + Interfaccia.ContenutoDaScrivere->size());
    // A copy an earlier migration left takes room too: the refusal names it with its size.
    const std::string vecchiaCopia = Archivi.Folder() + "/Tessiro-prima-della-migrazione-20260101-080000.fdb";
    // 1572864 bytes are 1.5 times 1024 times 1024, which the message has to show as "1,5 MB", with
    // a decimal comma.
    std::ofstream(vecchiaCopia) << std::string(1572864, 'x');
    std::string cartellaControllata;
    SpazioLibero = [&](const std::string &cartella) {
        cartellaControllata = cartella;
        // One byte short of the need. Together with the second run, which gets exactly
        // `necessario` and completes, this pins the limit: equal is enough, one less is not.
        return necessario - 1;
    };
    EXPECT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Interrotta);
    EXPECT_EQ(cartellaControllata, Archivi.Folder());
    ASSERT_EQ(Interfaccia.Errori.size(), 1u);
    const std::string &messaggio = Interfaccia.Errori[0];
    // rfind with start position 0 can match at the very beginning only, so a result of 0 means
    // "starts with". The amount that follows the prefix is left out because it depends on the size
    // of the database file.
    EXPECT_EQ(messaggio.rfind("Spazio su disco insufficiente per preparare il nuovo Tessiro accanto a quello attuale: "
                              "servono almeno ",
                              0),
              0u)
        << messaggio;
    EXPECT_NE(messaggio.find(" liberi in " + Archivi.Folder()), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("Tessiro non è stato modificato"), std::string::npos) << messaggio;
    EXPECT_NE(messaggio.find("- " + vecchiaCopia + " (1,5 MB)"), std::string::npos) << messaggio;
    EXPECT_FALSE(Interfaccia.Attesa);
    EXPECT_TRUE(Copia.empty());
    EXPECT_EQ(Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"1", "vecchia"}}));
    // Other names, such as the report and the program folder, are allowed. What must not be there
    // is a backup, or a database beyond the user's own and the old copy, which would be a new
    // Tessiro begun and left behind.
    for (const auto &voce : std::filesystem::directory_iterator(Archivi.Folder()))
        EXPECT_TRUE(voce.path().extension() != ".fbk" &&
                    (voce.path().extension() != ".fdb" || voce.path().filename() == "Tessiro.fdb" ||
                     voce.path() == vecchiaCopia))
            << voce.path();
    EXPECT_NE(TestoRapporto().find(messaggio), std::string::npos) << "the report holds the stop";

    // With just enough room the run goes on.
    SpazioLibero = [&](const std::string &) { return necessario; };
    EXPECT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Completata);
}

TEST_F(EsecuzioneImportazioneTest, CompleteRunCommitsRestartsSequencesAndReportsSuccess) {
    Esegui(Archivi.Folder()); // a first failed attempt leaves nothing behind
    Interfaccia.Errori.clear();
    // The higher id comes first on purpose: the sequence must restart from the highest id, 7, and
    // not from the last one read, 3. The second text has an accented letter, an apostrophe and the
    // euro sign, and must come back unchanged.
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio({{"7", "Scatola"}, {"3", "Sfuso, à l'euro €"}});
    ASSERT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Completata);
    EXPECT_TRUE(Interfaccia.Errori.empty());
    ASSERT_EQ(Interfaccia.Informazioni.size(), 1u);
    // What came over in words, how long it took, the copy and the report.
    const std::string &notizia = Interfaccia.Informazioni[0];
    EXPECT_EQ(notizia.rfind("L'importazione dati è terminata con successo in ", 0), 0u) << notizia;
    EXPECT_NE(notizia.find("\n\nSono arrivati in Tessiro: 0 clienti e fornitori, 0 agenti, 0 articoli di magazzino, "
                           "0 documenti con 0 righe, 0 registrazioni di prima nota con 0 movimenti.\n"
                           "I 2 record del file sono 2 righe in Tessiro.\n\n"),
              std::string::npos)
        << notizia;
    EXPECT_NE(
        notizia.find("\nCopia di sicurezza dei dati di prima: " + Copia + "\nRapporto della migrazione: " + Rapporto),
        std::string::npos)
        << notizia;
    EXPECT_EQ(std::filesystem::path(Copia).parent_path(), Archivi.Folder());
    EXPECT_EQ(std::filesystem::path(Copia).filename().string().rfind("Tessiro-prima-della-migrazione-", 0), 0u);
    // The copy kept by the run is a database file, not an .fbk backup, so going back to it is a
    // swap of files.
    EXPECT_EQ(std::filesystem::path(Copia).extension(), ".fdb");
    EXPECT_TRUE(std::filesystem::exists(Copia));
    EXPECT_EQ(std::filesystem::path(Rapporto).parent_path(), Archivi.Folder());
    const std::string rapporto = TestoRapporto();
    for (const std::string &parte :
         {std::string("L'importazione dati è terminata con successo"), Copia, std::string("TabellaAspettoBeni"),
          std::string("preparazione del nuovo Tessiro"), std::string("sostituzione di Tessiro")})
        EXPECT_NE(rapporto.find(parte), std::string::npos) << parte << " in\n" << rapporto;
    // The range is the number of records, 2, the same as the header's total in this file.
    EXPECT_EQ(Interfaccia.Range, 2);
    EXPECT_TRUE(Interfaccia.Attesa);
    EXPECT_TRUE(std::filesystem::exists(FileScambio)) << "the interchange file stays";
    EXPECT_EQ(Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD"),
              (Righe{{"3", "Sfuso, à l'euro €"}, {"7", "Scatola"}}));
    EXPECT_EQ(ValoreSequenza(Archivi, "GEN_TAB_ASPETTO_BENI_ID"), 7);
    // The document sections are empty, so their sequences end at 0, the value from which the first
    // document entered later gets number 1.
    EXPECT_EQ(ValoreSequenza(Archivi, "GEN_TESTATA_DOCUMENTI_ID"), 0);
    EXPECT_EQ(ValoreSequenza(Archivi, "GEN_RIGHE_DOCUMENTI_ID"), 0);
}

TEST_F(EsecuzioneImportazioneTest, SummaryIsReadBackFromTheDatabase) {
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio({{"7", "Scatola"}, {"3", "Sfuso"}});
    ImpostazioniImportatore impostazioni;
    impostazioni.utente = testsupport::kTestUser;
    EsecuzioneImportazione esecuzione(impostazioni, Interfaccia.Callback(), Programma);
    ASSERT_EQ(esecuzione.Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Completata);
    const auto &righe = esecuzione.Riepilogo().righe;
    // Fatal on a wrong size, because the lines below use fixed positions and walk the two lists
    // side by side.
    ASSERT_EQ(righe.size(), NUMERO_SEZIONI_INTERSCAMBIO);
    for (std::size_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(righe[i].sezione, SEZIONI_INTERSCAMBIO[i].Nome) << "the summary follows the file";
    EXPECT_EQ(righe[0].recordNelFile, 2);
    EXPECT_EQ(righe[0].righeInTessiro, 2);
    EXPECT_EQ(righe[0].tabella, "TAB_ASPETTO_BENI");
    EXPECT_EQ(righe[0].sequenza, "GEN_TAB_ASPETTO_BENI_ID");
    EXPECT_EQ(righe[0].valoreSequenza, 7);
    for (std::size_t i = 1; i < righe.size(); ++i) EXPECT_EQ(righe[i].righeInTessiro, 0) << righe[i].sezione;
    const std::string testo = esecuzione.Riepilogo().Testo();
    EXPECT_NE(testo.find("GEN_TAB_ASPETTO_BENI_ID = 7"), std::string::npos) << testo;
    EXPECT_NE(testo.find("Totale"), std::string::npos) << testo;

    // A row that disappears after the commit shows in a new summary.
    provaimportazione::Esegui(Archivi, {"DELETE FROM TAB_ASPETTO_BENI WHERE ID_RECORD = 3"});
    auto database = NVDB::CreateDatabaseFirebird("", Archivi.Path(), testsupport::kTestUser, "", "");
    database->Connect();
    // Stands for what a run hands over, with 2 records read from the file. CalcolaResoconto takes
    // that number from this list but counts the rows in the database, which is why the two differ
    // after the delete: 2 against 1.
    std::vector<SezioneEseguita> sezioni{{"TabellaAspettoBeni", 2, 0.0}};
    const auto riletto = CalcolaResoconto(*database, sezioni);
    EXPECT_EQ(riletto.righe.at(0).recordNelFile, 2);
    EXPECT_EQ(riletto.righe.at(0).righeInTessiro, 1);
    database->Disconnect();
}

TEST_F(EsecuzioneImportazioneTest, StructureErrorInTheWarehouseTouchesNothing) {
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')"});
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio({{"5", "Pallet"}}, "Magazino");
    try {
        Esegui(Archivi.Folder());
        FAIL() << "the run must stop";
    } catch (const ArrestoImportazione &arresto) {
        // The stop's text, then what the user has now.
        EXPECT_STREQ(arresto.what(),
                     "Errore nella struttura del file da importare: Magazzino\n"
                     "Riga 29 del file: atteso il nome della sezione Magazzino, trovato \"Magazino\"\n\n"
                     "Tessiro non è stato modificato.");
        EXPECT_EQ(arresto.CodiceUscita(), 3);
    }
    EXPECT_FALSE(std::filesystem::exists(Copia)) << "no copy: nothing was touched";
    EXPECT_TRUE(Interfaccia.Errori.empty()) << "the program around the run shows the stop";
    EXPECT_TRUE(Interfaccia.Informazioni.empty());
    EXPECT_FALSE(Interfaccia.Attesa) << "the database was never opened for writing";
    EXPECT_EQ(Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"9", "Prima"}}));
}

// Anomalies need the user's consent (no one to ask declines them); values
// Tessiro cannot take as the file says stop the run even with it, before any
// question. Nothing is touched before the consent, and the report lists the
// anomalies accepted only.
TEST_F(EsecuzioneImportazioneTest, AnomaliesNeedConsentAndUnstorableValuesStop) {
    // One character more than the 255 that the description column holds.
    const std::string lungo(256, 'x');
    const struct {
        const char *nome;
        std::vector<std::pair<std::string, std::string>> record;
        std::optional<bool> accetta;                        // none: no callback answers
        std::optional<EsecuzioneImportazione::Esito> esito; // none: the run stops with exit code 3
        const char *testo;                                  // in the question, the error or the report
        const char *accettate;                              // the report's list of the anomalies accepted
    } casi[] = {
        {"anomaly refused",
         {{"x5", "Pallet"}},
         false,
         EsecuzioneImportazione::Esito::Interrotta,
         "Sezione TabellaAspettoBeni, record 1, colonna ID_RECORD (riga 5): identificativo non numerico "
         "(memorizzato come 0): \"x5\"",
         "nessuna"},
        {"anomaly, no one to ask",
         {{"x5", "Pallet"}},
         std::nullopt,
         EsecuzioneImportazione::Esito::Interrotta,
         "Anomalie non accettate: nulla è stato modificato.",
         "nessuna"},
        {"text too long",
         {{"5", lungo}},
         true,
         std::nullopt,
         "testo di 256 caratteri, la colonna ne contiene 255 caratteri",
         "nessuna"},
        {"anomaly beside a text too long",
         {{"x5", "Pallet"}, {"6", lungo}},
         true,
         std::nullopt,
         "testo di 256 caratteri, la colonna ne contiene 255 caratteri",
         "nessuna"},
        {"repeated key",
         {{"5", "Pallet"}, {"5", "Doppione"}},
         true,
         std::nullopt,
         "Sezione TabellaAspettoBeni, record 2, colonna ID_RECORD (riga 7): chiave ripetuta nella sezione",
         "nessuna"},
        {"anomaly accepted",
         {{"x5", "Pallet"}},
         true,
         EsecuzioneImportazione::Esito::Completata,
         "x5",
         "Sezione TabellaAspettoBeni, record 1, colonna ID_RECORD (riga 5)"},
    };
    // The row shows which state Tessiro is in. Refusals and stops must leave it, while the
    // accepted run replaces the table's contents, so "anomaly accepted" has to remain the last
    // case: any case after it would no longer find row 9.
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')"});
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A new value at the same address clears the messages and questions of the previous case;
        // it must come before Callback(), which reads the current flag pointer.
        Interfaccia = InterfacciaDiProva();
        Interfaccia.AccettaLeAnomalie = caso.accetta.value_or(false);
        Interfaccia.ContenutoDaScrivere = ComponiFileScambio(caso.record);
        InterfacciaEsecuzione interfaccia = Interfaccia.Callback();
        // An empty callback is different from one that answers false: the run has nobody to ask,
        // and must decline by itself and say so in the report.
        if (!caso.accetta) interfaccia.AccettaAnomalie = nullptr;
        std::optional<EsecuzioneImportazione::Esito> esito;
        std::string detto; // the question, or the stop's message
        ImpostazioniImportatore impostazioni;
        impostazioni.utente = testsupport::kTestUser;
        EsecuzioneImportazione esecuzione(impostazioni, interfaccia, Programma);
        try {
            esito = esecuzione.Esegui(Archivi.Folder());
        } catch (const ArrestoImportazione &arresto) {
            EXPECT_EQ(arresto.CodiceUscita(), 3);
            detto = arresto.what();
            EXPECT_TRUE(Interfaccia.Anomalie.empty()) << "a fault of the file stops before the question";
        }
        Rapporto = esecuzione.Rapporto();
        const std::string rapporto = TestoRapporto();
        // Both sides are optional, so a run that stopped with an exception, which leaves `esito`
        // empty, matches a case that expects no outcome.
        EXPECT_EQ(esito, caso.esito);
        // When the run returned, the text to examine is the question it asked. Without a callback
        // there was no question, so `detto` stays empty and the expected text has to come from the
        // report, which is why both are searched together below.
        if (caso.esito && !Interfaccia.Anomalie.empty()) detto = Interfaccia.Anomalie.at(0);
        EXPECT_NE((detto + rapporto).find(caso.testo), std::string::npos) << detto << rapporto;
        EXPECT_NE(rapporto.find(std::string("Anomalie accettate:\n") + caso.accettate), std::string::npos) << rapporto;
        if (esito == EsecuzioneImportazione::Esito::Completata) {
            // "x5" is not a number and is stored as 0, as the question announced. The old row 9 is
            // gone, because the imported rows take the place of those in the table.
            EXPECT_EQ(Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"0", "Pallet"}}));
            EXPECT_EQ(esecuzione.Riepilogo().totaleAnomalieAccettate, 1);
            EXPECT_NE(esecuzione.Riepilogo().Testo().find("Anomalie accettate: 1\nSezione TabellaAspettoBeni"),
                      std::string::npos)
                << esecuzione.Riepilogo().Testo();
        } else {
            EXPECT_FALSE(Interfaccia.Attesa);
            // True for the two cases that ended with an outcome, where the anomalies were
            // declined, and false for the stops by exception, where it never came to consent.
            EXPECT_EQ(esecuzione.AnomalieRifiutate(), esito.has_value());
            EXPECT_EQ(Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"9", "Prima"}}));
        }
    }
}

TEST_F(EsecuzioneImportazioneTest, EngineErrorStopsWithTessiroUnchangedAndNoCopy) {
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')"});
    // A trigger of the customer's Tessiro, which the check of the file cannot foresee.
    Archivi.RunScript("CREATE EXCEPTION RIFIUTATO 'Aspetto dei beni rifiutato';\n"
                      "SET TERM ^ ;\n"
                      "CREATE TRIGGER RIFIUTA FOR TAB_ASPETTO_BENI BEFORE INSERT AS\n"
                      "BEGIN\n  IF (NEW.ID_RECORD = 6) THEN EXCEPTION RIFIUTATO;\nEND^\n"
                      "SET TERM ; ^\n");
    // Record 5 passes the trigger and record 6 is refused, so the error comes after a row has been
    // written. That row went into the new database, which has the customer's trigger too;
    // Tessiro.fdb must still hold row 9 alone.
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio({{"5", "Pallet"}, {"6", "Rifiutato"}});
    std::string testo;
    // Handlers are tried in order, so ArrestoConCopia has to come before the general one; behind
    // it, a stop that speaks of a copy to restore could pass as an ordinary error.
    try {
        Esegui(Archivi.Folder());
        FAIL() << "the trigger must stop the run";
    } catch (const ArrestoConCopia &) {
        FAIL() << "nothing to restore: Tessiro was not changed";
    } catch (const std::exception &arresto) {
        testo = arresto.what();
    }
    const std::string contesto = "Errore nella scrittura in Tessiro: sezione TabellaAspettoBeni, record 2 (dalla "
                                 "riga 7 del file), tabella TAB_ASPETTO_BENI:\n";
    // The explanation names the data first; the context and the engine's text follow.
    EXPECT_EQ(testo.rfind("Tessiro ha rifiutato un dato del file da importare, per una regola del suo database", 0), 0u)
        << testo;
    EXPECT_NE(testo.find("sezione TabellaAspettoBeni, record 2 (dalla riga 7 del file), tabella TAB_ASPETTO_BENI. "
                         "Correggere quel dato"),
              std::string::npos)
        << testo;
    // Finds the technical part after the blank line, and the engine's own text is then looked for
    // from there on. This checks the order, explanation first and details after, and not just that
    // both are present.
    const auto dopo = testo.find("\n\n" + contesto);
    ASSERT_NE(dopo, std::string::npos) << testo;
    EXPECT_NE(testo.find("Aspetto dei beni rifiutato", dopo), std::string::npos) << testo;
    EXPECT_NE(testo.find("Tessiro non è stato modificato"), std::string::npos) << testo;
    // The command to go back to a copy must be absent, since no swap took place and there is no
    // copy to go back to.
    EXPECT_EQ(testo.find("--ripristina"), std::string::npos) << testo;
    EXPECT_TRUE(Copia.empty());
    EXPECT_NE(TestoRapporto().find(testo), std::string::npos) << "the report holds the stop";
    EXPECT_TRUE(Interfaccia.Informazioni.empty());
    EXPECT_EQ(Leggi(Archivi, "SELECT ID_RECORD, DESCRIZIONE FROM TAB_ASPETTO_BENI"), (Righe{{"9", "Prima"}}));
    for (const auto &voce : std::filesystem::directory_iterator(Archivi.Folder()))
        EXPECT_TRUE(voce.path().extension() != ".fdb" || voce.path().filename() == "Tessiro.fdb") << voce.path();
}

TEST(TestoEccezioneCorrente, EveryKindOfErrorHasItsText) {
    // Takes something that throws and asks for the text inside the handler. TestoEccezioneCorrente
    // has no argument and works on the exception being handled, so it must be called before the
    // catch block ends.
    auto testo = [](auto lancia) {
        try {
            lancia();
        } catch (...) {
            return TestoEccezioneCorrente();
        }
        return std::string("nothing thrown");
    };
    // A server where nothing listens: a connection error, what to do in
    // front, then the connection error's own text.
    const std::string connessione =
        testo([] { NVDB::CreateDatabaseFirebird("127.0.0.1/1", "/nessuno.fdb", "NORVALE", "segreta", "")->Connect(); });
    EXPECT_EQ(connessione.rfind("Impossibile raggiungere il server Firebird", 0), 0u) << connessione;
    EXPECT_NE(connessione.find("\n\nImpossibile connettersi al server\n\n"), std::string::npos) << connessione;
    EXPECT_EQ(connessione.find("segreta"), std::string::npos) << "the password is never shown";
    EXPECT_EQ(testo([] { throw std::runtime_error("qualcosa"); }), "qualcosa");
    // An int is not a std::exception and carries no text, so the general sentence is what is left.
    EXPECT_EQ(testo([] { throw 42; }), "Non ci sono descrizioni disponibili per questo errore.");
}

} // namespace

namespace {

// Every row of every table of Tessiro and every sequence's value, to compare
// the database with itself before a run.
Righe TuttoTessiro(const testsupport::TestDatabase &database) {
    Righe tutto;
    // User tables have a system flag of 0 or null, and a view is told by its stored BLR; views are
    // left out because they would repeat the rows of their tables. Names in the system tables are
    // padded with blanks, which TRIM removes before they go into the next query.
    for (const auto &tabella : Leggi(database, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                               "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))
        for (auto riga : Leggi(database, "SELECT * FROM " + tabella[0] + " ORDER BY 1")) {
            // The table's name goes in front so that equal rows of two tables stay distinct, and a
            // difference in a failed comparison shows where it is.
            riga.insert(riga.begin(), tabella[0]);
            tutto.push_back(riga);
        }
    for (const auto &sequenza : Leggi(database, "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                                "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1"))
        tutto.push_back({sequenza[0], std::to_string(ValoreSequenza(database, sequenza[0]))});
    return tutto;
}

} // namespace

// The user's stop ("Interrompi", Ctrl-C) asked while the file is checked,
// while the new Tessiro is built and while the records go in: the run leaves
// at its next step, Tessiro holds exactly what it held before the run, and
// the new file is gone.
TEST_F(EsecuzioneImportazioneTest, UserStopLeavesTessiroAsItWas) {
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')",
                                        "ALTER SEQUENCE GEN_TAB_ASPETTO_BENI_ID RESTART WITH 9"});
    std::vector<std::pair<std::string, std::string>> aspetti;
    // Enough records for each phase to report progress at least twice; in the import the position
    // is told every hundred records.
    for (int i = 1; i <= 1000; ++i) aspetti.emplace_back(std::to_string(i), "Aspetto " + std::to_string(i));
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio(aspetti);
    const Righe prima = TuttoTessiro(Archivi);

    const struct {
        const char *quando;
        FaseEsecuzione fase;
    } casi[] = {{"during the check", FaseEsecuzione::Controllo},
                {"during the build", FaseEsecuzione::Costruzione},
                {"during the import", FaseEsecuzione::Importazione}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.quando);
        ImpostazioniImportatore impostazioni;
        impostazioni.utente = testsupport::kTestUser;
        InterfacciaEsecuzione interfaccia = Interfaccia.Callback();
        FaseEsecuzione fase = FaseEsecuzione::Estrazione;
        long long passiNellaFase = 0;
        interfaccia.IniziaFase = [&](FaseEsecuzione inizia) { fase = inizia; };
        interfaccia.AvanzamentoFase = [&](long long, long long) { passiNellaFase += fase == caso.fase; };
        interfaccia.ImpostaPosizione = [&](int) { passiNellaFase += fase == caso.fase; };
        // Asks for the stop from the second step of the chosen phase, and only while that phase
        // lasts. The run must therefore look at the request within the phase; if it went on to the
        // next one, the answer would be no again and the run would complete.
        interfaccia.InterruzioneRichiesta = [&] { return fase == caso.fase && passiNellaFase >= 2; };
        EsecuzioneImportazione esecuzione(impostazioni, interfaccia, Programma);
        EXPECT_THROW(esecuzione.Esegui(Archivi.Folder()), RunInterrotta);
        // Shows that the run was stopped in the phase under test and not earlier, for example by
        // an error of the same type.
        EXPECT_GE(passiNellaFase, 2);
        // All three cases are compared with the same `prima`: each one must leave the database
        // untouched, or the next would fail as well.
        EXPECT_EQ(TuttoTessiro(Archivi), prima);
        for (const auto &voce : std::filesystem::directory_iterator(Archivi.Folder()))
            EXPECT_TRUE(voce.path().extension() != ".fdb" || voce.path().filename() == "Tessiro.fdb") << voce.path();
    }
}

// The check pass reads the file while the exporter writes it; the exporter's
// end decides: a good end imports the whole file, a failure midway ends the
// run as an export without a file does (its message, no report, nothing
// left), a stop asked during the export stops the run, Tessiro as it was.
TEST_F(EsecuzioneImportazioneTest, TheCheckFollowsTheExportAndTheExportersEndDecides) {
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')"});
    std::vector<std::pair<std::string, std::string>> aspetti;
    for (int i = 1; i <= 3000; ++i) aspetti.emplace_back(std::to_string(i), "Aspetto " + std::to_string(i));
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio(aspetti);
    // Also switches the exporter to ScriviAPezzi; at 0 it writes the file in one go under its
    // final name, and there would be nothing to follow.
    Interfaccia.Pezzi = 40;
    const Righe prima = TuttoTessiro(Archivi);
    auto nomiArchivi = [this] {
        std::vector<std::string> nomi;
        for (const auto &voce : std::filesystem::directory_iterator(Archivi.Folder()))
            nomi.push_back(voce.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to make two listings
        // comparable.
        std::sort(nomi.begin(), nomi.end());
        return nomi;
    };
    const std::vector<std::string> archiviPrima = nomiArchivi();

    for (const FineEsportatore fine : {FineEsportatore::Fallita, FineEsportatore::Fermata}) {
        SCOPED_TRACE(fine == FineEsportatore::Fallita ? "failed midway" : "stopped midway");
        // The same Interfaccia serves all the runs of this test, so what one leaves must be reset:
        // a stop still raised would end the next run at once, and an old LettoMentreScriveva would
        // skip the wait for the reader.
        Interfaccia.Fine = fine;
        Interfaccia.LettoMentreScriveva = false;
        *Interfaccia.Fermo = false;
        Interfaccia.Errori.clear();
        if (fine == FineEsportatore::Fallita) {
            EXPECT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Interrotta);
            EXPECT_EQ(Interfaccia.Errori, (std::vector<std::string>{"Impossibile trovare il risultato della prima "
                                                                    "parte: non sono stati trovati i dati estratti "
                                                                    "da Velmo"}));
            EXPECT_EQ(nomiArchivi(), archiviPrima) << "no report before there is a file, no new file";
        } else {
            EXPECT_THROW(Esegui(Archivi.Folder()), RunInterrotta);
        }
        EXPECT_TRUE(Interfaccia.LettoMentreScriveva) << "the check pass reads the file being written";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(FileScambio).parent_path()))
            << "nothing of the export is left";
        EXPECT_EQ(TuttoTessiro(Archivi), prima);
    }

    Interfaccia.Fine = FineEsportatore::Riuscita;
    Interfaccia.LettoMentreScriveva = false;
    *Interfaccia.Fermo = false;
    ASSERT_EQ(Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Completata);
    EXPECT_TRUE(Interfaccia.LettoMentreScriveva);
    // A count of 3000 shows that nothing was lost or read twice between the growing file and the
    // finished one, and that the old row 9 was replaced. "Aspetto 1" is the smallest text because
    // it is the beginning of "Aspetto 10" and the like.
    EXPECT_EQ(Leggi(Archivi, "SELECT COUNT(*), MIN(DESCRIZIONE), MAX(ID_RECORD) FROM TAB_ASPETTO_BENI"),
              (Righe{{"3000", "Aspetto 1", "3000"}}));
}

// The window's close question, open while the run reaches the swap: the run
// waits at the door before it changes Tessiro, so that the answer comes
// first. "Yes" (stop) answered after the moment the swap would have come:
// Tessiro is as it was and no notice of success contradicts the question;
// "No": the run goes on and swaps. Once the run is through, the window asks
// no more.
TEST_F(EsecuzioneImportazioneTest, TheCloseQuestionHoldsTheRunBeforeTheSwap) {
    provaimportazione::Esegui(Archivi, {"INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')"});
    Interfaccia.ContenutoDaScrivere = ComponiFileScambio({{"1", "Nuovo"}});
    const Righe prima = TuttoTessiro(Archivi);
    // The stop comes first because it leaves Tessiro as it was, so the second round can still
    // compare with `prima`; the other order would start the second round from a changed database.
    for (const bool ferma : {true, false}) {
        SCOPED_TRACE(ferma ? "answered: stop" : "answered: go on");
        Interfaccia.Informazioni.clear();
        ImpostazioniImportatore impostazioni;
        impostazioni.utente = testsupport::kTestUser;
        InterfacciaEsecuzione interfaccia = Interfaccia.Callback();
        // One for each round: once a run has gone through, ApriDomanda answers false, as checked
        // at the end, so a door cannot be used again.
        auto porta = std::make_shared<PortaModifica>();
        std::atomic<bool> interrompi{false};
        std::atomic<bool> allaPorta{false};
        std::vector<FaseEsecuzione> fasi;
        interfaccia.IniziaFase = [&](FaseEsecuzione fase) { fasi.push_back(fase); };
        interfaccia.InterruzioneRichiesta = [&] { return interrompi.load(); };
        // The flag goes up before Attraversa, which does not return while the question is open.
        // The test can then wait for the moment when the run is about to be held.
        interfaccia.PrimaDiModificare = [&] {
            allaPorta = true;
            porta->Attraversa();
        };
        // The question opens during the import.
        ASSERT_TRUE(porta->ApriDomanda());
        EsecuzioneImportazione esecuzione(impostazioni, interfaccia, Programma);
        // An exception that leaves a thread's function ends the process, so it is kept here and
        // looked at in the test's thread, after join has made it visible.
        std::exception_ptr errore;
        std::thread run([&] {
            try {
                esecuzione.Esegui(Archivi.Folder());
            } catch (...) {
                errore = std::current_exception();
            }
        });
        while (!allaPorta) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The swap would have come long since: the run is still at the door.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The run is held at the door, so the lists it fills can be read from here. These checks
        // are not fatal on purpose: returning from the test with the thread still joinable would
        // end the whole process.
        EXPECT_TRUE(Interfaccia.Informazioni.empty());
        EXPECT_EQ(std::count(fasi.begin(), fasi.end(), FaseEsecuzione::Sostituzione), 0);
        EXPECT_EQ(TuttoTessiro(Archivi), prima);
        // The answer is stored before the question closes. The other way round, the run could pass
        // the door and look at the request before it was set, and would swap in spite of the stop.
        // The run reads the request after Attraversa returns.
        if (ferma) interrompi = true;
        porta->ChiudiDomanda();
        run.join();
        if (ferma) {
            EXPECT_TRUE(errore != nullptr);
            EXPECT_THROW(std::rethrow_exception(errore), RunInterrotta);
            EXPECT_EQ(TuttoTessiro(Archivi), prima);
            EXPECT_TRUE(Interfaccia.Informazioni.empty());
        } else {
            EXPECT_TRUE(errore == nullptr);
            EXPECT_EQ(Interfaccia.Informazioni.size(), 1u);
            EXPECT_NE(TuttoTessiro(Archivi), prima);
        }
        EXPECT_FALSE(porta->ApriDomanda()) << "past the door the window asks no more";
    }
}

// The import's gauge follows every record of the file, even where the
// header's total counts fewer (the exporter's total leaves some tables out):
// its range is the records the check pass counted, its position told up to
// the end; the statistics phase goes on to its total, the summary's counts
// among its steps.
TEST_F(EsecuzioneImportazioneTest, ProgressFollowsEveryRecordOfTheFile) {
    std::vector<std::pair<std::string, std::string>> aspetti;
    for (int i = 1; i <= 250; ++i) aspetti.emplace_back(std::to_string(i), "Aspetto " + std::to_string(i));
    std::string contenuto = ComponiFileScambio(aspetti);
    // Replaces what precedes the first CR, that is the header's " 250 ", and leaves the section's
    // own count line right. The file still passes the check, but a gauge based on the header would
    // end at 40.
    contenuto.replace(0, contenuto.find('\r'), " 40 "); // the header's total understates
    Interfaccia.ContenutoDaScrivere = contenuto;

    ImpostazioniImportatore impostazioni;
    impostazioni.utente = testsupport::kTestUser;
    InterfacciaEsecuzione interfaccia = Interfaccia.Callback();
    FaseEsecuzione fase = FaseEsecuzione::Estrazione;
    std::vector<int> intervalli, posizioni;
    std::vector<std::pair<long long, long long>> statistiche;
    interfaccia.IniziaFase = [&](FaseEsecuzione inizia) { fase = inizia; };
    interfaccia.ImpostaIntervallo = [&](int totale) { intervalli.push_back(totale); };
    interfaccia.ImpostaPosizione = [&](int posizione) { posizioni.push_back(posizione); };
    interfaccia.AvanzamentoFase = [&](long long fatti, long long totale) {
        // The callback serves more than one phase, each with its own total, so the steps are kept
        // for the statistics alone.
        if (fase == FaseEsecuzione::Statistiche) statistiche.emplace_back(fatti, totale);
    };
    EsecuzioneImportazione esecuzione(impostazioni, interfaccia, Programma);
    ASSERT_EQ(esecuzione.Esegui(Archivi.Folder()), EsecuzioneImportazione::Esito::Completata)
        << Interfaccia.Errori.size();
    ASSERT_FALSE(intervalli.empty());
    // The last range counts, since the run may set it more than once; it must be the 250 records
    // counted in the file and not the header's 40.
    EXPECT_EQ(intervalli.back(), 250);
    // Every hundred records, then the steps of the counters recomputed at the end.
    ASSERT_GE(posizioni.size(), 3u);
    EXPECT_EQ(std::vector<int>(posizioni.begin(), posizioni.begin() + 2), (std::vector<int>{100, 200}));
    // The position may repeat but not go back. With 250 records the hundreds are 100 and 200, and
    // the last position must still reach 250 even though it is not a multiple of a hundred.
    EXPECT_TRUE(std::is_sorted(posizioni.begin(), posizioni.end()));
    EXPECT_EQ(posizioni.back(), 250);
    ASSERT_FALSE(statistiche.empty());
    EXPECT_EQ(statistiche.back().first, statistiche.back().second);
    // The summary makes one count for each section, so a total greater than the number of sections
    // proves that the index steps are in the same gauge.
    EXPECT_GT(statistiche.back().second, static_cast<long long>(NUMERO_SEZIONI_INTERSCAMBIO))
        << "the indices and the summary's counts";
}
