// The reader following a file its writer is still adding to: the lines as
// they come, the end only at the writer's good end with its file at the
// final path, the writer's failure, a vanished or foreign file, the stop.
#include "importer/interscambio/FileInScrittura.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/interscambio/LettoreInterscambio.h"
#include "importer/interscambio/ScritturaInCorso.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A private folder, removed with what is in it.
struct Cartella {
    Cartella() {
        std::string modello = (fs::temp_directory_path() / "seguito-XXXXXX").string();
        percorso = ::mkdtemp(modello.data());
    }
    ~Cartella() { fs::remove_all(percorso); }
    std::string percorso;
};

void Aggiungi(const std::string &percorso, const std::string &bytes) {
    std::ofstream(percorso, std::ios::binary | std::ios::app) << bytes;
}

// The writer as the exporter works: a temporary file beside the final path,
// filled in pieces (a line cut between two of them), then renamed.
void ScriviAPezzi(const std::string &temporaneo, const std::string &finale) {
    std::this_thread::sleep_for(30ms); // the reader starts before any file is there
    for (const char *pezzo : {"3\r\nF\r\nprima ri", "ga\r\n", "seconda\r\nultima"}) {
        Aggiungi(temporaneo, pezzo);
        std::this_thread::sleep_for(20ms);
    }
    fs::rename(temporaneo, finale);
}

// The writer's first lines in its temporary file, the reader given the time
// to read them: the temporary file's path.
std::string InizioScritto(const std::string &finale) {
    const std::string temporaneo = fs::path(finale).parent_path() / ".NV1.tmp.q9w8e7";
    Aggiungi(temporaneo, "3\r\nF\r\n");
    std::this_thread::sleep_for(30ms);
    return temporaneo;
}

struct Esito {
    std::vector<std::string> righe;
    std::string errore; // the text of what LeggiRiga threw, empty when it ended
    std::uintmax_t dimensione = 0;
};

// Reads the whole file while `scrivi` writes it on a thread of its own and
// then says the writer's end through `fine`.
Esito Segui(const std::function<void(const std::string &finale, ScritturaInCorso &scrittura)> &scrivi,
            std::function<bool()> interruzione = {}) {
    Cartella cartella;
    const std::string finale = cartella.percorso + "/NV1.tmp";
    auto scrittura =
        std::make_shared<ScritturaInCorso>(finale, std::make_exception_ptr(std::runtime_error("nessun file")));
    std::thread scrittore([&] { scrivi(finale, *scrittura); });
    Esito esito;
    try {
        LettoreInterscambio lettore(scrittura, std::move(interruzione));
        std::string riga;
        while (lettore.LeggiRiga(riga)) esito.righe.push_back(riga);
        esito.dimensione = lettore.Dimensione();
    } catch (const std::exception &e) {
        esito.errore = e.what();
    }
    scrittore.join();
    return esito;
}

TEST(FileInScrittura, ReadsThePiecesAsTheyComeAndEndsAtTheWritersEnd) {
    const std::vector<std::string> tutte{"3", "F", "prima riga", "seconda", "ultima"};
    struct Caso {
        const char *nome;
        std::function<void(const std::string &, ScritturaInCorso &)> scrivi;
    } casi[] = {
        {"temporary file renamed at the end",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             ScriviAPezzi(fs::path(finale).parent_path() / ".NV1.tmp.a1B2c3", finale);
             scrittura.Riuscita();
         }},
        {"written at the final path itself",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             ScriviAPezzi(finale, finale);
             scrittura.Riuscita();
         }},
        {"the end said late: the reader waits for it",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             ScriviAPezzi(fs::path(finale).parent_path() / ".NV1.tmp.zzzzzz", finale);
             std::this_thread::sleep_for(50ms);
             scrittura.Riuscita();
         }},
    };
    for (const Caso &caso : casi) {
        const Esito esito = Segui(caso.scrivi);
        EXPECT_EQ(esito.errore, "") << caso.nome;
        EXPECT_EQ(esito.righe, tutte) << caso.nome;
        EXPECT_EQ(esito.dimensione, 33u) << caso.nome << ": the size is known at the end";
    }
}

TEST(FileInScrittura, AWriterThatFailsOrLeavesAnotherFileStopsTheReader) {
    struct Caso {
        const char *nome;
        std::function<void(const std::string &, ScritturaInCorso &)> scrivi;
        std::string errore; // the start of the text thrown
    } casi[] = {
        {"the writer fails midway",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             fs::remove(InizioScritto(finale));
             scrittura.Fallita(std::make_exception_ptr(std::runtime_error("esportazione fallita")));
         },
         "esportazione fallita"},
        {"the file vanishes, the writer says it ended well",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             fs::remove(InizioScritto(finale));
             scrittura.Riuscita();
         },
         "nessun file"},
        {"another file at the final path",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             InizioScritto(finale);
             Aggiungi(finale + ".altro", "3\r\nF\r\naltro\r\n");
             fs::rename(finale + ".altro", finale);
             scrittura.Riuscita();
         },
         FileSostituito("").what()},
        {"the writer fails before any file",
         [](const std::string &, ScritturaInCorso &scrittura) {
             std::this_thread::sleep_for(20ms);
             scrittura.Fallita(nullptr);
         },
         "nessun file"},
        {"its held lines' file is not the file",
         [](const std::string &finale, ScritturaInCorso &scrittura) {
             Aggiungi(fs::path(finale).parent_path() / ".NV1.tmp.q9w8e7.righe.a1b2c3", "3\r\n");
             std::this_thread::sleep_for(30ms);
             scrittura.Riuscita();
         },
         "nessun file"},
    };
    for (const Caso &caso : casi) {
        const std::string errore = Segui(caso.scrivi).errore;
        EXPECT_EQ(errore.substr(0, caso.errore.size()), caso.errore) << caso.nome;
        EXPECT_FALSE(errore.empty()) << caso.nome;
    }
}

TEST(FileInScrittura, TheUsersStopIsTakenWhileWaiting) {
    std::atomic<bool> fermo{false};
    const Esito esito = Segui(
        [&fermo](const std::string &finale, ScritturaInCorso &scrittura) {
            Aggiungi(fs::path(finale).parent_path() / ".NV1.tmp.s7o6p5", "3\r\nF\r\n");
            std::this_thread::sleep_for(30ms);
            fermo = true;
            std::this_thread::sleep_for(30ms);
            scrittura.Fallita(nullptr); // the writer ends by the stop too
        },
        [&fermo] { return fermo.load(); });
    EXPECT_EQ(esito.errore, RunInterrotta().what());
    EXPECT_EQ(esito.righe, (std::vector<std::string>{"3", "F"})) << "the lines before the stop were handed out";
}

// The run waits for the writer's first file (not for its end), or for its
// end when it makes none, and takes the user's stop meanwhile.
TEST(FileInScrittura, TheWaitForTheWritersFileEndsAtItsFileOrItsEnd) {
    Cartella cartella;
    const std::string finale = cartella.percorso + "/NV1.tmp";
    const std::string temporaneo = cartella.percorso + "/.NV1.tmp.k4j3h2";
    auto scrittura = std::make_shared<ScritturaInCorso>(finale, nullptr);
    std::thread scrittore([&] {
        std::this_thread::sleep_for(30ms);
        Aggiungi(cartella.percorso + "/.NV1.tmp.k4j3h2.righe.a1b2c3", "");
        std::this_thread::sleep_for(30ms);
        Aggiungi(temporaneo, "");
    });
    AttendiFileInScrittura(*scrittura, {});
    EXPECT_TRUE(fs::exists(temporaneo));
    EXPECT_FALSE(scrittura->Finita());
    scrittore.join();
    fs::remove(temporaneo);

    std::atomic<bool> fermo{false};
    std::thread fermaPoiFinisce([&] {
        std::this_thread::sleep_for(30ms);
        fermo = true;
    });
    EXPECT_THROW(AttendiFileInScrittura(*scrittura, [&fermo] { return fermo.load(); }), RunInterrotta);
    fermaPoiFinisce.join();

    scrittura->Fallita(std::make_exception_ptr(std::runtime_error("fallita")));
    AttendiFileInScrittura(*scrittura, {}); // ended without a file: the reader will say why
}

} // namespace
