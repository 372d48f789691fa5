// What the user is shown of a run's progress: the exporter's lines as the
// export phase's steps, and the phases' longest waits between reports.
#include "importer/esecuzione/StatoAvanzamento.h"

#include "importer/esecuzione/FasiEsecuzione.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Orologio = StatoAvanzamento::Orologio;

// The reading and the writing make one gauge: the rows read, then the
// records written after them; other text leaves the gauge where it was. The
// text under it counts the stage's own records, in the exporter's words, and
// the next phase counts in its own unit again.
TEST(AvanzamentoEsportazione, ReadingThenWritingOnOneGauge) {
    const struct {
        const char *riga;
        long long fatti, totale;
        const char *dettaglio;
    } passi[] = {
        {"lettura 0 1000", 0, 2000, "Record letti: 0 di 1.000"},
        {"lettura 400 1000", 400, 2000, "Record letti: 400 di 1.000"},
        {"Letti 500 di circa 1000", 400, 2000, "Record letti: 400 di 1.000"},
        {"lettura 1200 1000", 1200, 2400, "Record letti: 1.200 di 1.200"},
        {"scrittura 100 900", 1300, 2100, "Record scritti: 100 di 900"},
        {"scrittura x 900", 1300, 2100, "Record scritti: 100 di 900"},
        {"scrittura 900 900", 2100, 2100, "Record scritti: 900 di 900"},
        {"", 2100, 2100, "Record scritti: 900 di 900"},
    };
    auto stato = std::make_shared<StatoAvanzamento>();
    stato->IniziaFase(FaseEsecuzione::Estrazione);
    AvanzamentoEsportazione esportazione(stato);
    for (const auto &passo : passi) {
        SCOPED_TRACE(passo.riga);
        esportazione.Riga(passo.riga);
        const IstantaneaAvanzamento istantanea = stato->Istantanea();
        EXPECT_EQ(istantanea.fatti, passo.fatti);
        EXPECT_EQ(istantanea.totale, passo.totale);
        // The work in the exporter's words (the time left follows it in the line).
        EXPECT_EQ(istantanea.Lavoro(), passo.dettaglio);
        EXPECT_EQ(istantanea.Dettaglio().rfind(passo.dettaglio, 0), 0u) << istantanea.Dettaglio();
    }
    stato->IniziaFase(FaseEsecuzione::Controllo);
    stato->Avanza(1024, 2048);
    EXPECT_EQ(stato->Istantanea().Dettaglio().rfind("1 KB di 2 KB", 0), 0u) << stato->Istantanea().Dettaglio();
}

// Each phase's seconds run to the next phase's start (the last one's to
// now); its longest wait from one report to the next, the wait before a
// phase's start counted to the phase before it, with the steps where it began.
TEST(StatoAvanzamento, PhasesMeasuredWithTheirLongestWait) {
    StatoAvanzamento stato;
    const Orologio::time_point t0{};
    auto ms = [&](int millisecondi) { return t0 + std::chrono::milliseconds(millisecondi); };
    stato.IniziaFase(FaseEsecuzione::Estrazione, ms(0));
    stato.Avanza(1, 10, ms(100));
    stato.Avanza(2, 10, ms(400));
    stato.IniziaFase(FaseEsecuzione::Controllo, ms(450));
    stato.Avanza(5, 10, ms(500));
    stato.IniziaFase(FaseEsecuzione::Importazione, ms(1200));
    const auto misure = stato.FasiMisurate(ms(1500));
    ASSERT_EQ(misure.size(), 3u);
    const struct {
        FaseEsecuzione fase;
        double secondi, attesa;
        long long fatti, totale;
    } attese[] = {{FaseEsecuzione::Estrazione, 0.45, 0.3, 1, 10},
                  {FaseEsecuzione::Controllo, 0.75, 0.7, 5, 10},
                  {FaseEsecuzione::Importazione, 0.3, 0.0, 0, 0}};
    for (std::size_t i = 0; i < misure.size(); ++i) {
        SCOPED_TRACE(NomeFase(attese[i].fase));
        EXPECT_EQ(misure[i].fase, attese[i].fase);
        EXPECT_NEAR(misure[i].secondi, attese[i].secondi, 1e-9);
        EXPECT_NEAR(misure[i].attesaPiuLunga, attese[i].attesa, 1e-9);
        EXPECT_EQ(misure[i].fatti, attese[i].fatti);
        EXPECT_EQ(misure[i].totale, attese[i].totale);
    }
}

// The phase line through a run beside Tessiro, with the indices built after
// the rows, and through one on a remote server, which builds no new file and
// no index: each counts only the phases it goes through.
TEST(StatoAvanzamento, PhaseLineCountsThePhasesOfEachWayOfARun) {
    StatoAvanzamento accanto;
    for (FaseEsecuzione fase : {FaseEsecuzione::Estrazione, FaseEsecuzione::Controllo, FaseEsecuzione::Costruzione,
                                FaseEsecuzione::Importazione, FaseEsecuzione::Indici})
        accanto.IniziaFase(fase);
    accanto.Avanza(1500000, 3000000);
    EXPECT_EQ(accanto.Istantanea().Titolo(), "Fase 5 di 7: Costruzione degli indici del nuovo Tessiro");
    EXPECT_EQ(accanto.Istantanea().Dettaglio().rfind("1.500.000 di 3.000.000 righe negli indici", 0), 0u)
        << accanto.Istantanea().Dettaglio();

    StatoAvanzamento sulPosto;
    for (FaseEsecuzione fase : {FaseEsecuzione::Estrazione, FaseEsecuzione::Controllo, FaseEsecuzione::Copia,
                                FaseEsecuzione::Importazione, FaseEsecuzione::Statistiche})
        sulPosto.IniziaFase(fase);
    EXPECT_EQ(sulPosto.Istantanea().Titolo(), "Fase 5 di 6: Aggiornamento delle statistiche degli indici");
}

// The time left through a whole run, sampled ten times a second: the phases
// to come are counted from the export on (estimated from the rows it reads),
// and it never jumps up by more than a third, however the pace changes (an
// import whose first sections go three times slower than the rest).
TEST(StatoAvanzamento, TimeLeftIsThereFromTheStartAndNeverJumpsUp) {
    StatoAvanzamento stato;
    stato.ImpostaFasi(FasiDellEsecuzione(true, true, false));
    const Orologio::time_point t0{};
    double t = 0;
    double prima = -1;
    int campioni = 0;
    auto campiona = [&] {
        const IstantaneaAvanzamento istantanea = stato.Istantanea(t0 + std::chrono::milliseconds(int(t * 1000)));
        if (istantanea.secondiRimasti < 0) return;
        ++campioni;
        if (prima >= 0) {
            EXPECT_LE(istantanea.secondiRimasti, prima + std::max(prima / 3, 1.0))
                << "at " << t << " s, " << NomeFase(istantanea.fase);
        }
        prima = istantanea.secondiRimasti;
    };
    auto fase = [&](FaseEsecuzione f, long long totale, double secondi, double lentoAllInizio) {
        stato.IniziaFase(f, t0 + std::chrono::milliseconds(int(t * 1000)));
        const double passo = 0.1;
        for (double fatto = 0; fatto < secondi; fatto += passo) {
            t += passo;
            // The first third of the work at `lentoAllInizio` times the pace of the rest.
            const double quota = fatto / secondi;
            const long long fatti = static_cast<long long>(
                totale * (quota < 0.5 ? quota / 1.5 * (1.0 / lentoAllInizio) * 1.0 : 1.0 / 3 + (quota - 0.5) * 4 / 3));
            stato.Avanza(std::min(fatti, totale), totale, t0 + std::chrono::milliseconds(int(t * 1000)));
            campiona();
        }
    };
    fase(FaseEsecuzione::Estrazione, 2 * 400000, 20, 1);
    fase(FaseEsecuzione::Controllo, 45 * 1024 * 1024, 1, 1);
    fase(FaseEsecuzione::Costruzione, 0, 1, 1);
    fase(FaseEsecuzione::Importazione, 400000, 20, 3);
    fase(FaseEsecuzione::Indici, 900000, 8, 1);
    fase(FaseEsecuzione::Statistiche, 40, 1, 1);
    fase(FaseEsecuzione::Verifica, 30, 15, 1);
    fase(FaseEsecuzione::Sostituzione, 45 * 1024 * 1024, 1, 1);
    EXPECT_GT(campioni, 600) << "the time left is there from the export on";
    EXPECT_GE(stato.Istantanea(t0 + std::chrono::milliseconds(int(t * 1000))).frazioneTotale, 0.9);
}

} // namespace
