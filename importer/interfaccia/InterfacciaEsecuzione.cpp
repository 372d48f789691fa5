// The callbacks' defaults and the user's stop.
#include "importer/interfaccia/InterfacciaEsecuzione.h"

namespace {

// Fills the gaps in a set of callbacks so that a run can call each one without testing it, and
// turns the user's wish to stop into an exception. SeVuota replaces a callback only when it is
// empty, so InterfacciaCompleta leaves those the caller gave as they are. The two functions at the
// end may get an interface that never went through that completion, and so test for empty
// callbacks themselves.
template <typename Firma, typename Predefinita> void SeVuota(std::function<Firma> &callback, Predefinita predefinita) {
    if (!callback) callback = std::move(predefinita);
}

} // namespace

// A callback added to the interface needs its default here.
static_assert(sizeof(InterfacciaEsecuzione) == 15 * sizeof(std::function<void()>),
              "every callback of InterfacciaEsecuzione has its default in InterfacciaCompleta");

InterfacciaEsecuzione InterfacciaCompleta(InterfacciaEsecuzione interfaccia) {
    SeVuota(interfaccia.MessaggioErrore, [](const std::string &) {});
    SeVuota(interfaccia.MessaggioSuccesso, [](const std::string &, const std::string &) {});
    // Filled after MessaggioSuccesso, whose value it copies: in the reverse order an absent
    // MessaggioSuccesso would be captured empty, and calling it would throw
    // std::bad_function_call. The copy does not depend on `interfaccia`, which ends with this
    // function.
    SeVuota(interfaccia.MigrazioneRiuscita, [successo = interfaccia.MessaggioSuccesso](const FineRiuscita &fine) {
        successo(fine.testo, fine.dettagli);
    });
    SeVuota(interfaccia.EseguiEsportatore, [](const std::string &, const std::vector<std::string> &) { return false; });
    SeVuota(interfaccia.ImpostaIntervallo, [](int) {});
    SeVuota(interfaccia.ImpostaPosizione, [](int) {});
    SeVuota(interfaccia.AvanzamentoFase, [](long long, long long) {});
    SeVuota(interfaccia.AccettaAnomalie, [](const std::string &) { return false; });
    SeVuota(interfaccia.FasiPreviste, [](const std::vector<FaseEsecuzione> &) {});
    SeVuota(interfaccia.IniziaFase, [](FaseEsecuzione) {});
    SeVuota(interfaccia.IniziaAttesa, [] {});
    SeVuota(interfaccia.PrimaDiModificare, [] {});
    SeVuota(interfaccia.CambiaStatoTessiro, [](StatoTessiro) {});
    SeVuota(interfaccia.Avviso, [](const std::string &) {});
    SeVuota(interfaccia.InterruzioneRichiesta, [] { return false; });
    return interfaccia;
}

const char *const MESSAGGIO_INTERROTTA =
    "La migrazione è stata interrotta su richiesta: Tessiro non è stato modificato, contiene i dati di prima.";

// These two also serve callers that pass an interface of their own (a test's),
// which may be incomplete.
void ControllaInterruzione(const InterfacciaEsecuzione &interfaccia) {
    if (interfaccia.InterruzioneRichiesta && interfaccia.InterruzioneRichiesta()) throw RunInterrotta();
}

void AvanzaFase(const InterfacciaEsecuzione &interfaccia, long long fatti, long long totale) {
    // The progress goes out before the stop is looked at, so this step is reported even when
    // RunInterrotta follows.
    if (interfaccia.AvanzamentoFase) interfaccia.AvanzamentoFase(fatti, totale);
    ControllaInterruzione(interfaccia);
}
