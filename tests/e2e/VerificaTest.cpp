// The verifier program on a migrated installation: a clean migration
// verifies without a difference, by itself and after the importer's batch
// run with --verifica; differences planted in Tessiro afterwards
// are each reported on their own line naming table, key and column, and
// nothing else is, in the same report whether the tables are compared one
// after the other or several at once; a missing archive or database is an
// error.
#include "tests/e2e/Installazione.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

velmo::Options Archivio() {
    velmo::Options opzioni;
    opzioni.seed = 5;
    opzioni.sizes = velmo::Normalised({30, 20, 40, 15});
    return opzioni;
}

std::vector<std::string> Righe(const std::string &testo) {
    std::vector<std::string> righe;
    std::istringstream flusso(testo);
    for (std::string riga; std::getline(flusso, riga);) righe.push_back(riga);
    return righe;
}

// The report's lines that name a row ("TABLE chiave KEY ...").
std::vector<std::string> Differenze(const std::string &resoconto) {
    std::vector<std::string> differenze;
    for (const auto &riga : Righe(resoconto))
        if (Contiene(riga, " chiave ")) differenze.push_back(riga);
    return differenze;
}

std::string Leggi(const std::string &percorso) {
    std::ifstream file(percorso, std::ios::binary);
    std::stringstream testo;
    testo << file.rdbuf();
    return testo.str();
}

// The report without its first line (it carries the time of the run).
std::string SenzaOra(const std::string &resoconto) { return resoconto.substr(resoconto.find('\n') + 1); }

// The progress lines ("Verifica: done/total NAME") count up to the total:
// one as each comparison starts, the count never going back, then
// "total/total". Empty when they do, else what is wrong.
std::string AvanzamentoSbagliato(const std::string &errori) {
    std::vector<std::pair<long, long>> passi;
    for (const auto &riga : Righe(errori)) {
        if (riga.rfind("Verifica: ", 0) != 0) continue;
        char *fine = nullptr;
        const long fatti = std::strtol(riga.c_str() + 10, &fine, 10);
        if (*fine != '/') return "not done/total: " + riga;
        passi.emplace_back(fatti, std::strtol(fine + 1, nullptr, 10));
    }
    if (passi.empty()) return "no progress";
    const long totale = passi.back().second;
    if (static_cast<long>(passi.size()) != totale + 1) return std::to_string(passi.size()) + " steps";
    for (std::size_t i = 0; i < passi.size(); ++i)
        if (passi[i].second != totale || passi[i].first > totale || (i > 0 && passi[i].first < passi[i - 1].first))
            return "step " + std::to_string(i) + " is " + std::to_string(passi[i].first) + "/" +
                   std::to_string(passi[i].second);
    return passi.back().first == totale ? "" : "ends before the total";
}

std::string Primo(Installazione &inst, const std::string &sql) {
    auto tessiro = inst.Tessiro().Attach();
    return RigheTessiro(*tessiro, sql).at(0).at(0);
}

// A change made to Tessiro after the migration and the start of the line
// that must report it.
struct Differenza {
    const char *nome;
    std::string sql;
    std::string riga;
};

TEST(Verifica, CleanMigrationMatchesAndPlantedDifferencesAreEachReported) {
    Installazione inst(Archivio());
    // The importer verifies after the import when asked to.
    const auto importazione =
        inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no", "--verifica"});
    ASSERT_EQ(importazione.codice, 0) << importazione.uscita << importazione.errori;
    EXPECT_TRUE(Contiene(importazione.uscita, "\nVerifica dei dati in Tessiro: nessuna differenza, Tessiro corrisponde "
                                              "all'archivio di Velmo\nTotale: "))
        << importazione.uscita;
    EXPECT_TRUE(Contiene(importazione.uscita, "\nResoconto della verifica: " + inst.CartellaArchivi() + "/verifica-"))
        << importazione.uscita;
    // The verdict joins the run report too.
    const std::string voceRapporto = "\nRapporto della migrazione: ";
    const auto rapporto = importazione.uscita.find(voceRapporto);
    ASSERT_NE(rapporto, std::string::npos) << importazione.uscita;
    const auto inizio = rapporto + voceRapporto.size();
    EXPECT_TRUE(Contiene(Leggi(importazione.uscita.substr(inizio, importazione.uscita.find('\n', inizio) - inizio)),
                         "Verifica dei dati in Tessiro: nessuna differenza"));

    // Folders from the settings, the report in its default place.
    const auto pulita = inst.Verifica({});
    ASSERT_EQ(pulita.codice, 0) << pulita.uscita << pulita.errori;
    const auto righe = Righe(pulita.uscita);
    ASSERT_GE(righe.size(), 3u);
    EXPECT_EQ(righe[righe.size() - 2], "Esito: nessuna differenza, Tessiro corrisponde all'archivio di Velmo");
    EXPECT_TRUE(Differenze(pulita.uscita).empty()) << pulita.uscita;
    const std::string clienti = "CLI_FOR: " + Primo(inst, "SELECT COUNT(*) FROM CLI_FOR") +
                                " righe confrontate, 0 mancanti in Tessiro, 0 in più, 0 valori diversi";
    EXPECT_TRUE(Contiene(pulita.uscita, "\n" + clienti + "\n")) << pulita.uscita;
    const std::string prefisso = "Resoconto: " + inst.CartellaArchivi() + "/verifica-";
    ASSERT_EQ(righe.back().rfind(prefisso, 0), 0u) << righe.back();
    EXPECT_EQ(Leggi(righe.back().substr(std::string("Resoconto: ").size())) + righe.back() + "\n", pulita.uscita);

    const std::string cliente = Primo(inst, "SELECT MIN(ID_CLI_FOR) FROM CLI_FOR");
    const std::string riga = Primo(inst, "SELECT MIN(ID_RIGA_DOCUMENTO) FROM RIGHE_FATTURE");
    const std::string fattura = Primo(inst, "SELECT MIN(ID_DOCUMENTO) FROM TESTATA_FATTURE");
    const std::string giornale = Primo(inst, "SELECT MIN(ID_GIORNALE_MAGAZZINO) FROM GIORNALE_MAGAZZINO");
    const std::string articolo = Primo(inst, "SELECT MIN(CODICE) FROM MAGAZZINO");
    const std::vector<Differenza> piantate = {
        {"changed text", "UPDATE CLI_FOR SET RAGIONE_SOCIALE1 = 'Altro nome' WHERE ID_CLI_FOR = " + cliente,
         "CLI_FOR chiave " + cliente + " RAGIONE_SOCIALE1: archivio \""},
        {"changed number", "UPDATE RIGHE_FATTURE SET PREZZO = PREZZO + 1 WHERE ID_RIGA_DOCUMENTO = " + riga,
         "RIGHE_FATTURE chiave " + riga + " PREZZO: archivio "},
        {"date moved by a day", "UPDATE TESTATA_FATTURE SET DATA = DATA + 1 WHERE ID_DOCUMENTO = " + fattura,
         "TESTATA_FATTURE chiave " + fattura + " DATA: archivio \""},
        {"deleted row", "DELETE FROM GIORNALE_MAGAZZINO WHERE ID_GIORNALE_MAGAZZINO = " + giornale,
         "GIORNALE_MAGAZZINO chiave " + giornale + ": manca in Tessiro"},
        {"added row", "INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (9999, 'Nuova', 4)",
         "TAB_IVA chiave 9999: in Tessiro, non nell'archivio"},
        {"null where a value was", "UPDATE MAGAZZINO SET DESCRIZIONE = NULL WHERE CODICE = '" + articolo + "'",
         "MAGAZZINO chiave " + articolo + " DESCRIZIONE: archivio \""},
        {"counters' sequence moved", "ALTER SEQUENCE GEN_PROGRESSIVI_ID RESTART WITH 9999",
         "SEQUENZE chiave GEN_PROGRESSIVI_ID valore: archivio "},
    };
    std::string script;
    for (const auto &d : piantate) script += d.sql + ";\n";
    inst.Tessiro().RunScript(script);

    const std::string resoconto = inst.CartellaArchivi() + "/verifica.txt";
    const std::vector<std::string> cartelle = {"--velmo",
                                               inst.ArchivioVelmo().substr(0, inst.ArchivioVelmo().rfind('/')),
                                               "--tessiro", inst.CartellaArchivi()};
    auto argomenti = [&](std::vector<std::string> altri) {
        altri.insert(altri.begin(), cartelle.begin(), cartelle.end());
        return altri;
    };
    const auto alterata = inst.Verifica(argomenti({"--report", resoconto}));
    EXPECT_EQ(alterata.codice, 1) << alterata.errori;
    const auto differenze = Differenze(alterata.uscita);
    for (const auto &d : piantate) {
        int trovate = 0;
        for (const auto &r : differenze) trovate += r.rfind(d.riga, 0) == 0;
        EXPECT_EQ(trovate, 1) << d.nome << ": " << d.riga << "\n" << alterata.uscita;
    }
    EXPECT_EQ(differenze.size(), piantate.size()) << alterata.uscita;
    EXPECT_TRUE(Contiene(alterata.uscita, "MAGAZZINO chiave " + articolo + " DESCRIZIONE: archivio \"") &&
                Contiene(alterata.uscita, ", Tessiro <null>"))
        << alterata.uscita;
    const auto finali = Righe(alterata.uscita);
    EXPECT_EQ(finali[finali.size() - 2], "Esito: 7 differenze in 7 tabelle");
    EXPECT_EQ(Leggi(resoconto) + "Resoconto: " + resoconto + "\n", alterata.uscita);
    EXPECT_EQ(AvanzamentoSbagliato(alterata.errori), "") << alterata.errori;

    // One comparison at a time, and several at once whatever the cores,
    // write the same report, byte for byte after the time, and end the same
    // way.
    for (const char *lavoratori : {"1", "6"}) {
        const std::string altro = inst.CartellaArchivi() + "/verifica-" + lavoratori + ".txt";
        const auto esito = inst.Verifica(argomenti({"--report", altro, "--lavoratori", lavoratori}));
        EXPECT_EQ(esito.codice, 1) << lavoratori << ": " << esito.errori;
        EXPECT_EQ(SenzaOra(Leggi(altro)), SenzaOra(Leggi(resoconto))) << lavoratori;
        EXPECT_EQ(AvanzamentoSbagliato(esito.errori), "") << lavoratori << ": " << esito.errori;
    }
}

// Neither side readable: exit 3 with the other programs' messages, no report.
TEST(Verifica, MissingArchiveOrDatabaseIsAnError) {
    Installazione inst(Archivio());
    const std::string vuota = inst.CartellaArchivi() + "/installazione/home";
    const std::string resoconto = inst.CartellaArchivi() + "/verifica.txt";
    struct Caso {
        std::vector<std::string> argomenti;
        const char *messaggio;
    };
    const Caso casi[] = {
        {{"--velmo", vuota, "--report", resoconto}, "La cartella specificata non contiene un archivio di Velmo"},
        {{"--velmo", vuota + "/manca", "--report", resoconto}, "La cartella specificata non esiste"},
        {{"--tessiro", vuota, "--report", resoconto}, "Archivi non trovati nella cartella specificata"},
    };
    for (const auto &caso : casi) {
        const auto esito = inst.Verifica(caso.argomenti);
        EXPECT_EQ(esito.codice, 3) << caso.messaggio;
        EXPECT_TRUE(Contiene(esito.errori, caso.messaggio)) << esito.errori;
        EXPECT_FALSE(std::ifstream(resoconto).good()) << caso.messaggio;
    }
}

} // namespace
} // namespace e2e
