// A generated Velmo archive migrated in batch mode through copies of the two
// programs into a fresh Tessiro database, every table then compared with
// the archive; and the stops, each leaving the database as it should.
#include "tests/e2e/Installazione.h"
#include "verifier/ConfrontiTessiro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>

namespace e2e {
namespace {

using verifica::Confronta;
using verifica::ConfrontiPrimoGruppo;
using verifica::ConfrontiTessiro;
using verifica::Confronto;
using verifica::Regola;
using verifica::Tabella;

const char NESSUN_RISULTATO[] =
    "Impossibile trovare il risultato della prima parte: non sono stati trovati i dati estratti da Velmo";

velmo::Options ArchivioPiccolo() {
    velmo::Options opzioni;
    opzioni.seed = 3;
    opzioni.sizes = velmo::Normalised({40, 30, 60, 20});
    return opzioni;
}

std::string Unite(const std::vector<std::string> &righe) {
    std::string testo;
    for (const auto &r : righe) testo += r + "\n";
    return testo;
}

long Conta(Installazione &inst, const std::string &tabella) {
    auto tessiro = inst.Tessiro().Attach();
    return std::stol(RigheTessiro(*tessiro, "SELECT COUNT(*) FROM " + tabella).at(0).at(0));
}

std::string Valore(Installazione &inst, const std::string &sql) {
    auto tessiro = inst.Tessiro().Attach();
    const auto righe = RigheTessiro(*tessiro, sql);
    return righe.empty() ? "<no row>" : righe.at(0).at(0);
}

// The differences of the named comparisons (all when `nomi` is empty).
std::vector<std::string> Differenze(Installazione &inst, const std::vector<Confronto> &confronti,
                                    const std::set<std::string> &nomi = {}) {
    auto archivio = archive::Database::Open(inst.ArchivioVelmo());
    auto tessiro = inst.Tessiro().Attach();
    std::vector<std::string> differenze;
    for (const auto &c : confronti) {
        if (!nomi.empty() && !nomi.count(c.nome)) continue;
        const auto esito = Confronta(*archivio, *tessiro, c);
        differenze.insert(differenze.end(), esito.righe.begin(), esito.righe.end());
    }
    return differenze;
}

// The whole migration of one archive whose locations hold department
// numbers, answered "si"; run once for all the tests that read it.
struct MigrazioneCompleta {
    MigrazioneCompleta()
        : installazione([] {
              auto opzioni = ArchivioPiccolo();
              opzioni.planting.repartoInCollocazione = true;
              return opzioni;
          }()) {
        esito = installazione.Importa({"--batch", "--cartella", installazione.CartellaArchivi(), "--reparto", "si"});
        archivio = archive::Database::Open(installazione.ArchivioVelmo());
        tessiro = installazione.Tessiro().Attach();
    }
    static MigrazioneCompleta &Una() {
        static MigrazioneCompleta migrazione;
        return migrazione;
    }
    Installazione installazione;
    EsitoProgramma esito;
    std::unique_ptr<archive::Database> archivio;
    std::unique_ptr<NVDB::fb::Attachment> tessiro;
};

TEST(Migrazione, BatchRunEndsWithSuccess) {
    auto &m = MigrazioneCompleta::Una();
    ASSERT_EQ(m.esito.codice, 0) << m.esito.uscita << m.esito.errori;
    EXPECT_TRUE(Contiene(m.esito.uscita, "L'importazione dati è terminata con successo")) << m.esito.uscita;
}

class TabellaMigrata : public ::testing::TestWithParam<Confronto> {};

TEST_P(TabellaMigrata, MatchesTheArchive) {
    auto &m = MigrazioneCompleta::Una();
    ASSERT_EQ(m.esito.codice, 0) << m.esito.errori;
    const auto esito = Confronta(*m.archivio, *m.tessiro, GetParam());
    EXPECT_EQ(esito.Differenze(), 0) << Unite(esito.righe);
    EXPECT_GT(esito.confrontate, 0) << esito.Riepilogo();
}

std::string NomeTest(const ::testing::TestParamInfo<Confronto> &info) {
    std::string nome = info.param.nome;
    for (char &c : nome)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return nome;
}

INSTANTIATE_TEST_SUITE_P(Tessiro, TabellaMigrata, ::testing::ValuesIn(ConfrontiTessiro(true)), NomeTest);

// The comparisons are only as good as the values they met: the archive's
// planted edge values are in Tessiro as they should be.
TEST(Migrazione, EdgeValuesArrived) {
    auto &m = MigrazioneCompleta::Una();
    ASSERT_EQ(m.esito.codice, 0) << m.esito.errori;
    auto &inst = m.installazione;
    // Memos above 64 KB, whole.
    EXPECT_GT(std::stol(Valore(inst, "SELECT MAX(CHAR_LENGTH(NOTE)) FROM CLI_FOR")), 65536);
    EXPECT_GT(std::stol(Valore(inst, "SELECT MAX(CHAR_LENGTH(NOTE)) FROM MAGAZZINO")), 65536);
    // A memo that starts with a line break and holds an empty line: the
    // first break is gone, the empty line kept, accents and euro sign intact.
    const std::string nota = Valore(inst, "SELECT NOTE FROM CLI_FOR WHERE ID_CLI_FOR = 2");
    EXPECT_NE(nota.front(), '\n');
    EXPECT_TRUE(Contiene(nota, "\n\nUltima verifica: 10/01/2024 \u2013 tutto ok \u20ac")) << nota;
    EXPECT_EQ(nota.find('\r'), std::string::npos);
    // Euro signs and accented letters in plain texts too.
    auto tessiro = inst.Tessiro().Attach();
    const auto testi =
        RigheTessiro(*tessiro, "SELECT DESCRIZIONE FROM STAMPA_PERSONALIZZATA UNION ALL SELECT CITTA FROM CLI_FOR "
                               "UNION ALL SELECT NOTE1 FROM TESTATA_PREVENTIVI");
    auto trovato = [&testi](std::initializer_list<const char *> lettere) {
        for (const auto &riga : testi)
            for (const char *lettera : lettere)
                if (Contiene(riga.at(0), lettera)) return true;
        return false;
    };
    EXPECT_TRUE(trovato({"\u20ac"}));
    EXPECT_TRUE(trovato({"\u00e0", "\u00e8", "\u00e9", "\u00ec", "\u00f2", "\u00f9"}));
    // Letters Windows-1252 lacks arrive as question marks.
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM CLI_FOR WHERE RAGIONE_SOCIALE1 STARTING WITH 'D?browski ?'"), "0");
    // Departments taken from the locations.
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM MAGAZZINO WHERE REPARTO > 0 AND COLLOCAZIONE = ''"), "0");
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM MAGAZZINO WHERE REPARTO = 0 AND COLLOCAZIONE <> ''"), "0");
    // Two-part discounts, and counters recomputed for delivery notes and invoices.
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM RIGHE_FATTURE WHERE SCONTO1 > 0 AND SCONTO2 > 0"), "0");
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM PROGRESSIVI WHERE TIPO_DOCUMENTO IN (3, 4)"), "0");
    // Dates that had a time of day are at midnight (the comparison requires
    // it); the journal has some.
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM GIORNALE_MAGAZZINO WHERE DATA_REGISTRAZIONE IS NOT NULL"), "0");
    // Orphans were left out, and the four layout rows skipped.
    EXPECT_EQ(Conta(inst, "STAMPA_PERSONALIZZATA"), m.installazione.Piano().rows.at("StampaPersonalizzata") - 4);
    EXPECT_LT(Conta(inst, "TESTATA_FATTURE"), m.installazione.Piano().rows.at("TestataFatture"));
    EXPECT_LT(Conta(inst, "AGENTI"), m.installazione.Piano().rows.at("Agenti"));
}

// The comparison itself finds what differs: a column mapped from the wrong
// archive column, a memo taken for a plain text, orphan headers kept, the
// second discount taken from the numeric one.
TEST(Migrazione, ComparisonSeesWhatDiffers) {
    auto &m = MigrazioneCompleta::Una();
    ASSERT_EQ(m.esito.codice, 0) << m.esito.errori;
    const std::vector<Confronto> sbagliati = {
        Tabella("TAB_BANCHE", "ID_BANCA", "BancheAppoggio", "idBanca",
                {{"DESCRIZIONE1", "BancaAppoggio2", Regola::Testo}}),
        Tabella("CLI_FOR", "ID_CLI_FOR", "CliFor", "idCliFor", {{"NOTE", "Note", Regola::Testo}}),
        Tabella("TESTATA_FATTURE", "ID_DOCUMENTO", "TestataFatture", "idDocumento",
                {{"NUMERO", "Numero", Regola::Intero}}),
        Tabella("RIGHE_FATTURE", "ID_RIGA_DOCUMENTO",
                "RigheFatture WHERE idDocumento IN (SELECT idDocumento FROM TestataFatture WHERE idCliFor IN "
                "(SELECT idCliFor FROM CliFor))",
                "idRigaDocumento", {{"SCONTO2", "Sconto", Regola::Reale}}),
    };
    for (const auto &c : sbagliati) EXPECT_GT(Confronta(*m.archivio, *m.tessiro, c).Differenze(), 0) << c.sqlArchivio;
}

// A check of the exporter fails, or the exporter would have to ask the
// department question in batch mode: it writes no file, the importer stops
// with its message before touching the database.
struct ControlloFallito {
    const char *nome;
    velmo::Planting guasto;
    const char *reparto; // the --reparto answer, none when null
    const char *messaggioEsportatore;
};

void PrintTo(const ControlloFallito &c, std::ostream *os) { *os << c.nome; }

class ControlloEsportatore : public ::testing::TestWithParam<ControlloFallito> {};

TEST_P(ControlloEsportatore, StopsBeforeTheDatabase) {
    auto opzioni = ArchivioPiccolo();
    opzioni.planting = GetParam().guasto;
    Installazione inst(opzioni);
    inst.Tessiro().RunScript("INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (77, 'Prima', 22);\n"
                             "INSERT INTO CLI_FOR (ID_CLI_FOR, RAGIONE_SOCIALE1) VALUES (5, 'Cliente di prima');\n");
    std::vector<std::string> argomenti = {"--batch", "--cartella", inst.CartellaArchivi()};
    if (GetParam().reparto) argomenti.insert(argomenti.end(), {"--reparto", GetParam().reparto});
    const auto esito = inst.Importa(argomenti);
    EXPECT_EQ(esito.codice, 3);
    EXPECT_TRUE(Contiene(esito.errori, GetParam().messaggioEsportatore)) << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, NESSUN_RISULTATO)) << esito.errori;
    EXPECT_EQ(Valore(inst, "SELECT LIST(ID_TAB_IVA || ' ' || DESCRIZIONE) FROM TAB_IVA"), "77 Prima");
    EXPECT_EQ(Valore(inst, "SELECT LIST(ID_CLI_FOR || ' ' || RAGIONE_SOCIALE1) FROM CLI_FOR"), "5 Cliente di prima");
    EXPECT_EQ(Conta(inst, "MAGAZZINO"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Migrazione, ControlloEsportatore,
    ::testing::Values(
        ControlloFallito{"Outdated", {true, false, false, false}, "no", "Gli archivi di Velmo non sono aggiornati"},
        ControlloFallito{
            "DuplicateSupplier", {false, true, false, false}, "no", "registrato più volte lo stesso fornitore"},
        ControlloFallito{"FattAccWithoutDestination",
                         {false, false, true, false},
                         "no",
                         "Per alcune fatture accompagnatorie manca la destinazione"},
        ControlloFallito{"DepartmentQuestionUnanswered", {false, false, false, true}, nullptr, "--reparto si"}),
    [](const auto &info) { return std::string(info.param.nome); });

// Locations that hold department numbers, answered "no": they stay
// locations and no article gets a department.
TEST(Migrazione, DepartmentsDeclinedKeepTheLocations) {
    auto opzioni = ArchivioPiccolo();
    opzioni.planting.repartoInCollocazione = true;
    Installazione inst(opzioni);
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    ASSERT_EQ(esito.codice, 0) << esito.errori;
    const auto differenze = Differenze(inst, ConfrontiTessiro(false), {"MAGAZZINO"});
    EXPECT_TRUE(differenze.empty()) << Unite(differenze);
    EXPECT_EQ(Valore(inst, "SELECT COUNT(*) FROM MAGAZZINO WHERE REPARTO <> 0"), "0");
    EXPECT_NE(Valore(inst, "SELECT COUNT(*) FROM MAGAZZINO WHERE COLLOCAZIONE SIMILAR TO '[0-9]+'"), "0");
}

const std::set<std::string> MAGAZZINO_E_STAMPE = {"MAGAZZINO",
                                                  "MAG_BARCODE",
                                                  "MAG_BARCODE.ID_BARCODE",
                                                  "GIORNALE_MAGAZZINO",
                                                  "LINK_MAGAZZINO_FORNITORI",
                                                  "DISTINTE_MAGAZZINO",
                                                  "STAMPA_PERSONALIZZATA",
                                                  "STAMPA_PERSONALIZZATA2"};

// A structure error in the interchange file (a stand-in exporter spoils the
// name line of the articles' section in the real program's file): exit 3,
// the section and its line named, and nothing in Tessiro touched, not even
// the groups before the warehouse.
TEST(Migrazione, StructureErrorTouchesNothing) {
    Installazione inst(ArchivioPiccolo());
    inst.SostituisciTravaso("#!/bin/sh\n"
                            "# The real exporter, then the articles' section name spoiled.\n"
                            "for argomento; do file=$argomento; done\n"
                            "\"$(dirname \"$0\")/Travaso.vero\" \"$@\" || exit $?\n"
                            "sed -i 's/^Magazzino\\r$/Magazzin0\\r/' \"$file\"\n");
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    EXPECT_EQ(esito.codice, 3);
    EXPECT_TRUE(Contiene(esito.errori, "Errore nella struttura del file da importare: Magazzino\nRiga "))
        << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, "atteso il nome della sezione Magazzino, trovato \"Magazzin0\""))
        << esito.errori;
    for (const char *tabella : {"TAB_IVA", "CLI_FOR", "MAGAZZINO", "MAG_BARCODE", "GIORNALE_MAGAZZINO",
                                "STAMPA_PERSONALIZZATA", "TESTATA_FATTURE", "PRIMANOTA_DOCUMENTI", "PROGRESSIVI"})
        EXPECT_EQ(Conta(inst, tabella), 0) << tabella;
}

// An engine error: Tessiro rejects every delivery note. Exit 3 with the
// engine's message; the groups before the documents were committed in the
// new Tessiro, which goes with the stop: the user's Tessiro keeps every
// table empty as it was, the sequences too, and no file is left.
TEST(Migrazione, EngineErrorLeavesTessiroAsItWas) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript("CREATE EXCEPTION DDT_RIFIUTATO 'Documento di trasporto rifiutato';\n"
                             "SET TERM ^ ;\n"
                             "CREATE TRIGGER RIFIUTA_DDT FOR TESTATA_DDT BEFORE INSERT AS\n"
                             "BEGIN\n  EXCEPTION DDT_RIFIUTATO;\nEND^\n"
                             "SET TERM ; ^\n");
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"});
    EXPECT_EQ(esito.codice, 3);
    EXPECT_TRUE(Contiene(esito.errori, "Documento di trasporto rifiutato")) << esito.errori;
    EXPECT_TRUE(Contiene(esito.errori, "Tessiro non è stato modificato")) << esito.errori;
    for (const char *tabella : {"TAB_IVA", "CLI_FOR", "MAGAZZINO", "STAMPA_PERSONALIZZATA", "TESTATA_FATT_ACC",
                                "RIGHE_FATT_ACC", "TESTATA_FATTURE", "RIGHE_FATTURE", "TESTATA_DDT",
                                "PRIMANOTA_DOCUMENTI", "PRIMANOTA_MOVIMENTI", "PROGRESSIVI"})
        EXPECT_EQ(Conta(inst, tabella), 0) << tabella;
    EXPECT_EQ(Valore(inst, "SELECT GEN_ID(GEN_TESTATA_DOCUMENTI_ID, 0) FROM RDB$DATABASE"), "0");
    for (const auto &voce : std::filesystem::directory_iterator(inst.CartellaArchivi()))
        EXPECT_TRUE(voce.path().extension() != ".fdb" || voce.path().filename() == "Tessiro.fdb") << voce.path();
}

std::vector<std::string> Istantanea(Installazione &inst) {
    auto tessiro = inst.Tessiro().Attach();
    return IstantaneaTessiro(*tessiro);
}

// The safety copies in Tessiro's archive folder.
std::vector<std::string> Copie(Installazione &inst) {
    std::vector<std::string> copie;
    for (const auto &voce : std::filesystem::directory_iterator(inst.CartellaArchivi()))
        if (voce.path().filename().string().rfind("Tessiro-prima-della-migrazione-", 0) == 0)
            copie.push_back(voce.path().string());
    std::sort(copie.begin(), copie.end());
    return copie;
}

// A stop leaves Tessiro as it was and makes no copy; a success keeps the
// old Tessiro as the copy, and --ripristina gives it back whole.
TEST(Migrazione, StopChangesNothingAndTheCopyOfASuccessGivesBackTheOldTessiro) {
    Installazione inst(ArchivioPiccolo());
    inst.Tessiro().RunScript("INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (901, 'Vecchia');\n"
                             "INSERT INTO TESTATA_DDT (ID_DOCUMENTO) VALUES (902);\n"
                             "ALTER SEQUENCE GEN_TAB_ASPETTO_BENI_ID RESTART WITH 977;\n"
                             "ALTER SEQUENCE GEN_TESTATA_DOCUMENTI_ID RESTART WITH 1234;\n"
                             "COMMIT;\n");
    // The delivery notes are in the third group: two groups are committed
    // in the new Tessiro when the trigger stops the run.
    inst.Tessiro().RunScript("CREATE EXCEPTION DDT_RIFIUTATO 'Documento di trasporto rifiutato';\n"
                             "SET TERM ^ ;\n"
                             "CREATE TRIGGER RIFIUTA_DDT FOR TESTATA_DDT BEFORE INSERT AS\n"
                             "BEGIN\n  IF (NEW.ID_DOCUMENTO <> 902) THEN EXCEPTION DDT_RIFIUTATO;\nEND^\n"
                             "SET TERM ; ^\n");
    const auto prima = Istantanea(inst);
    const std::vector<std::string> importa{"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no"};
    auto esito = inst.Importa(importa);
    EXPECT_EQ(esito.codice, 3);
    EXPECT_TRUE(Contiene(esito.errori, "Documento di trasporto rifiutato")) << esito.errori;
    EXPECT_FALSE(Contiene(esito.errori, "--ripristina")) << esito.errori;
    EXPECT_TRUE(Copie(inst).empty());
    EXPECT_EQ(Istantanea(inst), prima);

    inst.Tessiro().RunScript("DROP TRIGGER RIFIUTA_DDT;\nCOMMIT;\n");
    const auto senzaTrigger = Istantanea(inst);
    esito = inst.Importa(importa);
    ASSERT_EQ(esito.codice, 0) << esito.errori;
    const auto copie = Copie(inst);
    ASSERT_EQ(copie.size(), 1u);
    EXPECT_TRUE(Contiene(esito.uscita, "Copia di sicurezza dei dati di prima: " + copie[0])) << esito.uscita;
    EXPECT_GT(Conta(inst, "TESTATA_DDT"), 1);
    esito = inst.Importa({"--ripristina", copie[0], "--cartella", inst.CartellaArchivi()});
    EXPECT_EQ(esito.codice, 0) << esito.errori;
    EXPECT_EQ(Istantanea(inst), senzaTrigger);

    esito =
        inst.Importa({"--ripristina", inst.CartellaArchivi() + "/nessuna.fbk", "--cartella", inst.CartellaArchivi()});
    EXPECT_EQ(esito.codice, 3);
    EXPECT_TRUE(Contiene(esito.errori, "non esiste")) << esito.errori;
}

} // namespace
} // namespace e2e
