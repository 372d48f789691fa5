// The run's callbacks completed where the run receives them: each empty one
// answers as its comment in InterfacciaEsecuzione.h says, and the run may
// call every one without asking whether it is there; those given stay.
#include "importer/interfaccia/InterfacciaEsecuzione.h"

#include <gtest/gtest.h>

namespace {

TEST(InterfacciaCompleta, EmptyCallbacksTakeTheirDocumentedDefault) {
    const InterfacciaEsecuzione interfaccia = InterfacciaCompleta({});
    // The answers the run acts on: the anomalies declined, the exporter not
    // started, a stop never asked.
    EXPECT_FALSE(interfaccia.AccettaAnomalie("Il file da importare contiene un valore anomalo"));
    EXPECT_FALSE(interfaccia.EseguiEsportatore("/programma/Travaso", {"/tmp/NV1.tmp"}));
    EXPECT_FALSE(interfaccia.InterruzioneRichiesta());
    EXPECT_NO_THROW(AvanzaFase(interfaccia, 1, 2));
    // The others show nothing; none is left empty (an empty one would throw).
    EXPECT_NO_THROW({
        interfaccia.MessaggioErrore("errore");
        interfaccia.MessaggioSuccesso("fatto", "riepilogo");
        interfaccia.MigrazioneRiuscita(FineRiuscita());
        interfaccia.ImpostaIntervallo(10);
        interfaccia.ImpostaPosizione(5);
        interfaccia.AvanzamentoFase(5, 10);
        interfaccia.FasiPreviste({FaseEsecuzione::Estrazione});
        interfaccia.IniziaFase(FaseEsecuzione::Estrazione);
        interfaccia.IniziaAttesa();
        interfaccia.PrimaDiModificare();
        interfaccia.CambiaStatoTessiro(StatoTessiro::Tenuto);
        interfaccia.Avviso("avviso");
    });
}

TEST(InterfacciaCompleta, TheSuccessNoticeFallsBackToMessaggioSuccessoAndGivenCallbacksStay) {
    std::vector<std::string> mostrati;
    InterfacciaEsecuzione data;
    data.MessaggioSuccesso = [&](const std::string &testo, const std::string &dettagli) {
        mostrati.push_back(testo + " | " + dettagli);
    };
    data.AccettaAnomalie = [](const std::string &) { return true; };
    data.InterruzioneRichiesta = [] { return true; };
    FineRiuscita fine;
    fine.testo = "L'importazione dati è terminata con successo";
    fine.dettagli = "Riepilogo";

    const InterfacciaEsecuzione completa = InterfacciaCompleta(data);
    completa.MigrazioneRiuscita(fine);
    EXPECT_EQ(mostrati, std::vector<std::string>{"L'importazione dati è terminata con successo | Riepilogo"});
    EXPECT_TRUE(completa.AccettaAnomalie("un valore anomalo"));
    EXPECT_THROW(ControllaInterruzione(completa), RunInterrotta);

    // A window's own notice is shown instead of MessaggioSuccesso.
    data.MigrazioneRiuscita = [&](const FineRiuscita &riuscita) { mostrati.push_back("finestra: " + riuscita.testo); };
    InterfacciaCompleta(data).MigrazioneRiuscita(fine);
    EXPECT_EQ(mostrati.size(), 2u);
    EXPECT_EQ(mostrati.back(), "finestra: L'importazione dati è terminata con successo");
}

} // namespace
