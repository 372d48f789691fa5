// The importer reading the interchange file while the exporter writes it,
// through the real programs in batch mode: a stand-in exporter runs the real
// one into a file of its own and then hands its bytes over slowly, in
// pieces, into a temporary file beside the path it was given, as the real
// one does, renaming it at the end. A good end migrates the whole archive;
// a failure midway ends the run with the export's message and nothing left;
// Ctrl-C during the export stops the run, Tessiro as it was.
#include "tests/e2e/Installazione.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace e2e {
namespace {

const char NESSUN_RISULTATO[] =
    "Impossibile trovare il risultato della prima parte: non sono stati trovati i dati estratti da Velmo";

// The stand-in: its last argument is the file; the real exporter writes
// "$f.intero", handed over in 8 pieces a tenth of a second apart, and after
// `pezzi` of them (fewer than 8) the stand-in ends as `fine` says. It writes
// "pezzi-iniziati" beside itself once the first piece is out.
std::string Travaso(int pezzi, const std::string &fine) {
    return "#!/bin/sh\n"
           "for argomento; do f=$argomento; done\n"
           "n=$#; i=0\n"
           "for a; do i=$((i + 1)); if [ $i -eq $n ]; then set -- \"$@\" \"$f.intero\"; else set -- \"$@\" \"$a\"; "
           "fi; done\n"
           "shift $n\n"
           "\"$(dirname \"$0\")/Travaso.vero\" \"$@\" || exit $?\n"
           "t=\"$(dirname \"$f\")/.$(basename \"$f\").a1b2c3\"\n"
           "trap 'rm -f \"$t\" \"$f.intero\"; exit 1' TERM INT\n"
           "pezzo=$(( $(wc -c < \"$f.intero\") / 8 + 1 ))\n"
           "for i in 0 1 2 3 4 5 6 7; do\n"
           "  if [ $i -eq " +
           std::to_string(pezzi) + " ]; then " + fine +
           "; fi\n"
           "  dd if=\"$f.intero\" bs=$pezzo skip=$i count=1 >> \"$t\" 2>/dev/null\n"
           "  touch \"$(dirname \"$0\")/pezzi-iniziati\"\n"
           "  sleep 0.1\n"
           "done\n"
           "rm -f \"$f.intero\"\n"
           "mv \"$t\" \"$f\"\n";
}

long Conta(Installazione &inst, const std::string &tabella) {
    auto tessiro = inst.Tessiro().Attach();
    return std::stol(RigheTessiro(*tessiro, "SELECT COUNT(*) FROM " + tabella).at(0).at(0));
}

// What the run left: its private folders in the temporary folder, its
// files beside Tessiro.
std::vector<std::string> Lasciati(const Installazione &inst) {
    std::vector<std::string> nomi;
    for (const auto &voce : std::filesystem::directory_iterator(inst.Home() + "/tmp"))
        if (voce.path().filename().string().rfind("importa_quarvo-", 0) == 0) nomi.push_back(voce.path().string());
    for (const auto &voce : std::filesystem::directory_iterator(inst.CartellaArchivi()))
        if (voce.is_regular_file() && voce.path().filename() != "Tessiro.fdb") nomi.push_back(voce.path().string());
    return nomi;
}

velmo::Options ArchivioPiccolo() {
    velmo::Options opzioni;
    opzioni.seed = 5;
    opzioni.sizes = velmo::Normalised({40, 30, 60, 20});
    return opzioni;
}

const std::vector<std::string> IMPORTA{"--batch", "--reparto", "no", "--cartella"};

// An installation whose Tessiro holds a VAT rate of its own, the stand-in
// exporter in place; the importer's arguments for it.
std::vector<std::string> Prepara(Installazione &inst, const std::string &travaso) {
    inst.Tessiro().RunScript("INSERT INTO TAB_IVA (ID_TAB_IVA, DESCRIZIONE, ALIQUOTA) VALUES (77, 'Prima', 22);\n");
    inst.SostituisciTravaso(travaso);
    std::vector<std::string> argomenti = IMPORTA;
    argomenti.push_back(inst.CartellaArchivi());
    return argomenti;
}

TEST(EsportazioneSeguita, AFileWrittenInPiecesIsMigratedWhole) {
    Installazione inst(ArchivioPiccolo());
    std::vector<std::string> argomenti = Prepara(inst, Travaso(8, "break"));
    argomenti.push_back("--verifica");
    const auto esito = inst.Importa(argomenti);
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    EXPECT_TRUE(Contiene(esito.uscita, "L'importazione dati è terminata con successo")) << esito.uscita;
    EXPECT_GT(Conta(inst, "MAGAZZINO"), 0);
}

TEST(EsportazioneSeguita, AnExporterThatFailsMidwayEndsTheRunWithNothingLeft) {
    Installazione inst(ArchivioPiccolo());
    const auto esito = inst.Importa(Prepara(inst, Travaso(4, "rm -f \"$t\" \"$f.intero\"; exit 1")));
    EXPECT_EQ(esito.codice, 3);
    EXPECT_TRUE(Contiene(esito.errori, NESSUN_RISULTATO)) << esito.errori;
    EXPECT_EQ(Conta(inst, "TAB_IVA"), 1);
    EXPECT_EQ(Lasciati(inst), std::vector<std::string>{}) << "no report, no folder, no new file";
}

TEST(EsportazioneSeguita, CtrlCDuringTheExportStopsTheRunTessiroAsItWas) {
    Installazione inst(ArchivioPiccolo());
    const pid_t pid = inst.AvviaImporta(Prepara(inst, Travaso(8, "break")));
    const std::string iniziati = inst.CartellaProgramma() + "/pezzi-iniziati";
    for (int attese = 0; attese < 600 && !std::filesystem::exists(iniziati); ++attese)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(iniziati));
    ::kill(pid, SIGINT);
    const auto esito = inst.AttendiImporta(pid);
    EXPECT_EQ(esito.codice, 4) << esito.uscita << esito.errori;
    EXPECT_EQ(Conta(inst, "TAB_IVA"), 1);
    EXPECT_EQ(Conta(inst, "MAGAZZINO"), 0);
    for (const std::string &lasciato : Lasciati(inst))
        EXPECT_EQ(std::filesystem::path(lasciato).extension(), ".txt") << "only the run's report: " << lasciato;
}

} // namespace
} // namespace e2e
