// The phases a run says at its start are those it goes through, numbered
// out of the same count, for each kind of run: beside Tessiro, with the
// verification, a rehearsal, and in place on a server whose user may not
// create databases.
#include "tests/e2e/Installazione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace e2e {
namespace {

velmo::Options ArchivioPiccolo() {
    velmo::Options opzioni;
    opzioni.seed = 3;
    opzioni.sizes = velmo::Normalised({20, 15, 30, 10});
    return opzioni;
}

struct FasiDette {
    std::vector<std::string> annunciate; // the list at the start
    std::vector<std::string> percorse;   // "Fase i di N: name" lines, in order
    std::vector<int> numeri, totali;
};

FasiDette Leggi(const std::string &uscita) {
    FasiDette fasi;
    std::istringstream righe(uscita);
    std::string riga;
    const std::regex elenco(R"(^  \d+\. (.+)$)"), fase(R"(^Fase (\d+) di (\d+): (.+)\.\.\.$)");
    bool inElenco = false;
    while (std::getline(righe, riga)) {
        std::smatch m;
        if (riga == "Le fasi della migrazione:") {
            inElenco = true;
        } else if (inElenco && std::regex_match(riga, m, elenco)) {
            fasi.annunciate.push_back(m[1]);
        } else if (std::regex_match(riga, m, fase)) {
            inElenco = false;
            fasi.numeri.push_back(std::stoi(m[1]));
            fasi.totali.push_back(std::stoi(m[2]));
            fasi.percorse.push_back(m[3]);
        } else {
            inElenco = false;
        }
    }
    return fasi;
}

struct Tipo {
    const char *nome;
    std::vector<std::string> opzioni;
    bool sulServer; // in place, through the tests' server's user without the right to create databases
    std::vector<std::string> fasi;
};

void PrintTo(const Tipo &tipo, std::ostream *os) { *os << tipo.nome; }

const std::string ESTRAZIONE = "Estrazione dei dati da Velmo", CONTROLLO = "Controllo dei dati estratti",
                  COSTRUZIONE = "Preparazione del nuovo Tessiro", COPIA = "Copia di sicurezza di Tessiro",
                  IMPORTAZIONE = "Importazione dei dati in Tessiro",
                  INDICI = "Costruzione degli indici del nuovo Tessiro",
                  STATISTICHE = "Aggiornamento delle statistiche degli indici", VERIFICA = "Verifica del nuovo Tessiro",
                  SOSTITUZIONE = "Sostituzione di Tessiro con quello nuovo";

class FasiDellaMigrazione : public ::testing::TestWithParam<Tipo> {};

TEST_P(FasiDellaMigrazione, TheListSaidAtTheStartIsTheOneGoneThrough) {
    const Tipo &tipo = GetParam();
    std::unique_ptr<Installazione> inst;
    if (tipo.sulServer) {
        const char *host = std::getenv("NVDB_TEST_FB_HOST"), *porta = std::getenv("NVDB_TEST_FB_PORT");
        const char *utente = std::getenv("NVDB_TEST_FB_USER2"), *password = std::getenv("NVDB_TEST_FB_PASSWORD2");
        if (!host || !porta || !utente || !password) GTEST_SKIP() << "No Firebird server: scripts/test.sh starts one";
        Cartelle cartelle;
        cartelle.proprietario = utente;
        inst = std::make_unique<Installazione>(ArchivioPiccolo(), cartelle);
        inst->ScriviImpostazioni("importa_quarvo.conf", std::string("[Database]\nServer=") + host + "/" + porta +
                                                            "\nUtente=" + utente + "\nPassword=" + password + "\n");
    } else {
        inst = std::make_unique<Installazione>(ArchivioPiccolo());
    }
    std::vector<std::string> argomenti{"--batch", "--cartella", inst->CartellaArchivi(), "--reparto", "no"};
    argomenti.insert(argomenti.end(), tipo.opzioni.begin(), tipo.opzioni.end());
    const auto esito = inst->Importa(argomenti);
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    const FasiDette fasi = Leggi(esito.uscita);
    EXPECT_EQ(fasi.annunciate, tipo.fasi) << esito.uscita;
    EXPECT_EQ(fasi.percorse, tipo.fasi) << esito.uscita;
    for (std::size_t i = 0; i < fasi.numeri.size(); ++i) {
        EXPECT_EQ(fasi.numeri[i], static_cast<int>(i) + 1) << fasi.percorse[i];
        EXPECT_EQ(fasi.totali[i], static_cast<int>(tipo.fasi.size())) << fasi.percorse[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fasi, FasiDellaMigrazione,
    ::testing::Values(Tipo{"AccantoATessiro",
                           {},
                           false,
                           {ESTRAZIONE, CONTROLLO, COSTRUZIONE, IMPORTAZIONE, INDICI, STATISTICHE, SOSTITUZIONE}},
                      Tipo{"ConVerifica",
                           {"--verifica"},
                           false,
                           {ESTRAZIONE, CONTROLLO, COSTRUZIONE, IMPORTAZIONE, INDICI, STATISTICHE, VERIFICA,
                            SOSTITUZIONE}},
                      Tipo{"Prova",
                           {"--prova"},
                           false,
                           {ESTRAZIONE, CONTROLLO, COSTRUZIONE, IMPORTAZIONE, INDICI, STATISTICHE, VERIFICA}},
                      Tipo{"SulPostoSulServer", {}, true, {ESTRAZIONE, CONTROLLO, COPIA, IMPORTAZIONE, STATISTICHE}}),
    [](const auto &info) { return std::string(info.param.nome); });

// The figures a user meets agree, or the notice says why not: the file's
// records are the rows now in Tessiro plus the agents' links (which complete
// customers' rows), and the verification compared those rows plus the
// values of the sequences and counters it checks.
TEST(FineDellaMigrazione, TheNoticeAccountsForEveryFigure) {
    Installazione inst(ArchivioPiccolo());
    const auto esito = inst.Importa({"--batch", "--cartella", inst.CartellaArchivi(), "--reparto", "no", "--verifica"});
    ASSERT_EQ(esito.codice, 0) << esito.uscita << esito.errori;
    std::smatch m;
    const std::regex conti(R"(I ([\d.]+) record del file sono ([\d.]+) righe in Tessiro: i ([\d.]+) collegamenti tra )"
                           R"(agenti e clienti completano righe dei clienti, non ne aggiungono\. La verifica ha )"
                           R"(confrontato ([\d.]+) righe: queste e ([\d.]+) valori di sequenze e contatori\.)");
    ASSERT_TRUE(std::regex_search(esito.uscita, m, conti)) << esito.uscita;
    auto numero = [](std::string testo) {
        testo.erase(std::remove(testo.begin(), testo.end(), '.'), testo.end());
        return std::stoll(testo);
    };
    EXPECT_EQ(numero(m[1]), numero(m[2]) + numero(m[3]));
    EXPECT_EQ(numero(m[4]), numero(m[2]) + numero(m[5]));
    // The import's gauge counts the file's records.
    const std::regex ultimaRiga(R"(([\d.]+) di ([\d.]+) record)");
    long long totaleIndicato = -1;
    for (auto it = std::sregex_iterator(esito.uscita.begin(), esito.uscita.end(), ultimaRiga);
         it != std::sregex_iterator(); ++it)
        totaleIndicato = numero((*it)[2]);
    if (totaleIndicato >= 0) {
        EXPECT_EQ(totaleIndicato, numero(m[1]));
    }
}

} // namespace
} // namespace e2e
