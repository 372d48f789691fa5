// The run's progress as the user is shown it, and the time left.
#include "importer/esecuzione/StatoAvanzamento.h"

#include "comune/ConteggioEsportazione.h"
#include "comune/RigaAvanzamento.h"
#include "importer/esecuzione/FasiEsecuzione.h"
#include "importer/sistema/Piattaforma.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns the run's callbacks into a phase number, a work count and a time left. IniziaFase and
// Avanza store what is reported under one mutex, and the exporter's text lines reach Avanza
// through AvanzamentoEsportazione. Istantanea works out the estimates only when asked, from each
// phase's seconds per megabyte, the file's size and a factor drawn from the phases already timed.
// Although const, it remembers the time left and the fraction it last gave, so each snapshot
// depends on those before it.
double SecondiPerMegabyte(FaseEsecuzione fase) { return DescrizioneDellaFase(fase).secondiPerMegabyte; }

constexpr long long BYTE_PER_RECORD = 112;

double Secondi(StatoAvanzamento::Orologio::duration durata) { return std::chrono::duration<double>(durata).count(); }

// "1.234.567": the thousands marked as Italian readers expect.
std::string Migliaia(long long numero) {
    std::string cifre = std::to_string(numero < 0 ? -numero : numero);
    // Dots go in from the right, so the positions still to come do not shift: 1234567 becomes
    // 1234.567, then 1.234.567. The sign is kept out of the digits, or it would count as one of
    // them.
    for (int i = static_cast<int>(cifre.size()) - 3; i > 0; i -= 3) cifre.insert(static_cast<std::size_t>(i), ".");
    return numero < 0 ? "-" + cifre : cifre;
}

// "12,5 MB", "2,0 GB", "300 KB".
std::string Byte(long long byte) {
    const char *unita[] = {"byte", "KB", "MB", "GB", "TB"};
    double valore = static_cast<double>(byte);
    int u = 0;
    // 13107200 bytes become 12800 KB, then 12.5 MB, shown as "12,5 MB". The bound on u stops at
    // TB, the last entry of the array.
    while (valore >= 1024 && u < 4) {
        valore /= 1024;
        ++u;
    }
    char testo[32];
    if (u == 0)
        std::snprintf(testo, sizeof testo, "%lld byte", byte);
    else
        std::snprintf(testo, sizeof testo, u == 1 ? "%.0f %s" : "%.1f %s", valore, unita[u]);
    std::string risultato = testo;
    std::replace(risultato.begin(), risultato.end(), '.', ',');
    return risultato;
}

const char *NomeUnita(UnitaFase unita) {
    switch (unita) {
    case UnitaFase::Passi:
        return "passi";
    case UnitaFase::Byte:
        return "byte";
    case UnitaFase::Record:
        return "record";
    case UnitaFase::Tabelle:
        return "tabelle";
    case UnitaFase::Righe:
        return "righe negli indici";
    }
    return "";
}

} // namespace

std::string IstantaneaAvanzamento::Titolo() const {
    if (!iniziata) return {};
    return "Fase " + std::to_string(numeroFase) + " di " + std::to_string(numeroFasi) + ": " + NomeFase(fase);
}

std::string IstantaneaAvanzamento::Dettaglio() const {
    std::string testo = Lavoro();
    // A negative time means unknown and is left out; the dash appears only when there is work to
    // separate it from.
    if (secondiRimasti >= 0)
        testo += (testo.empty() ? "" : " - ") + std::string("tempo rimasto circa ") + DurataLeggibile(secondiRimasti);
    return testo;
}

std::string IstantaneaAvanzamento::Tempi() const {
    if (!iniziata) return {};
    std::string testo = "Trascorsi " + DurataLeggibile(secondiTrascorsi);
    if (secondiRimasti >= 0) testo += " - rimasti circa " + DurataLeggibile(secondiRimasti);
    return testo;
}

std::string IstantaneaAvanzamento::Lavoro() const {
    std::string testo = conteggio;
    if (testo.empty() && iniziata && (fatti > 0 || totale > 0)) {
        const UnitaFase unita = UnitaDellaFase(fase);
        if (unita == UnitaFase::Passi) {
            // steps that mean nothing to a user: the gauge alone
        } else if (unita == UnitaFase::Byte)
            testo = totale > 0 ? Byte(fatti) + " di " + Byte(totale) : Byte(fatti);
        else
            testo = Migliaia(fatti) + (totale > 0 ? " di " + Migliaia(totale) : std::string()) + " " + NomeUnita(unita);
    }
    return testo;
}

std::vector<FaseEsecuzione> StatoAvanzamento::FasiUsuali() {
    return {FaseEsecuzione::Estrazione,   FaseEsecuzione::Controllo, FaseEsecuzione::Costruzione,
            FaseEsecuzione::Importazione, FaseEsecuzione::Indici,    FaseEsecuzione::Statistiche,
            FaseEsecuzione::Sostituzione};
}

StatoAvanzamento::StatoAvanzamento(std::vector<FaseEsecuzione> fasiPreviste) : fasi_(std::move(fasiPreviste)) {}

void StatoAvanzamento::ImpostaFasi(std::vector<FaseEsecuzione> fasi) {
    std::lock_guard<std::mutex> blocco(mutex_);
    fasi_ = std::move(fasi);
    fasiDette_ = true;
}

void StatoAvanzamento::IniziaFase(FaseEsecuzione fase, Orologio::time_point adesso) {
    std::lock_guard<std::mutex> blocco(mutex_);
    // Must run while fase_ and inizioFase_ still describe the phase that is ending. Seconds and
    // estimate are added together, so that their ratio in Fattore compares the same phases.
    if (iniziata_ && Dimensione() > 0 && SecondiPerMegabyte(fase_) > 0) {
        secondiMisurati_ += Secondi(adesso - inizioFase_);
        secondiStimatiFatti_ += SecondiStimati(fase_);
    }
    // The phase joins the list in its place; those before it that never began leave it.
    if (!fasiDette_)
        fasi_.erase(std::remove_if(fasi_.begin(), fasi_.end(),
                                   [&](FaseEsecuzione f) { return f < fase && (!iniziata_ || f > fase_); }),
                    fasi_.end());
    // lower_bound finds the place by the enum's value, so the list must be kept in the enum's
    // order.
    if (std::find(fasi_.begin(), fasi_.end(), fase) == fasi_.end())
        fasi_.insert(std::lower_bound(fasi_.begin(), fasi_.end(), fase), fase);
    // Called before the new measure is added, so the wait up to now is charged to the phase that
    // is ending.
    Resoconto(adesso);
    if (iniziata_ && !misure_.empty()) misure_.back().secondi = Secondi(adesso - inizioFase_);
    misure_.push_back({fase, 0.0, 0.0, 0, 0});
    if (!iniziata_) inizioRun_ = adesso;
    iniziata_ = true;
    fase_ = fase;
    inizioFase_ = adesso;
    // The old counts would otherwise be read as progress of the new phase until its first report.
    fatti_ = totale_ = 0;
    conteggio_.clear();
    primoPasso_ = false;
}

void StatoAvanzamento::Avanza(long long fatti, long long totale, Orologio::time_point adesso) {
    std::lock_guard<std::mutex> blocco(mutex_);
    // Comes before the counts are overwritten, because the wait being closed began at the old
    // ones.
    Resoconto(adesso);
    fatti_ = fatti;
    totale_ = totale;
    if (fase_ == FaseEsecuzione::Controllo && totale > 0) dimensioneFile_ = totale;
    // The exporter's steps are the rows it reads and then the records it
    // writes: about BYTE_PER_RECORD bytes of file each (22.96 MB of file held
    // 205,362 records), an estimate of the file until its size is known.
    if (fase_ == FaseEsecuzione::Estrazione && totale > 0) dimensioneStimata_ = totale / 2 * BYTE_PER_RECORD;
    if (!primoPasso_ && fatti > 0) {
        primoPasso_ = true;
        tempoPrimoPasso_ = adesso;
        fattiPrimoPasso_ = fatti;
    }
}

// Takes no lock: the callers already hold mutex_, which is not recursive. The same holds for
// Dimensione, SecondiStimati and Fattore.
void StatoAvanzamento::Resoconto(Orologio::time_point adesso) {
    if (iniziata_ && !misure_.empty() && Secondi(adesso - ultimoResoconto_) > misure_.back().attesaPiuLunga) {
        misure_.back().attesaPiuLunga = Secondi(adesso - ultimoResoconto_);
        misure_.back().fatti = fatti_;
        misure_.back().totale = totale_;
    }
    ultimoResoconto_ = adesso;
}

std::vector<StatoAvanzamento::FaseMisurata> StatoAvanzamento::FasiMisurate(Orologio::time_point adesso) const {
    std::lock_guard<std::mutex> blocco(mutex_);
    std::vector<FaseMisurata> misure = misure_;
    // Only the copy gets the running phase's seconds; the stored measure is closed by the next
    // IniziaFase.
    if (iniziata_ && !misure.empty()) misure.back().secondi = Secondi(adesso - inizioFase_);
    return misure;
}

void StatoAvanzamento::ImpostaConteggio(std::string conteggio) {
    std::lock_guard<std::mutex> blocco(mutex_);
    conteggio_ = std::move(conteggio);
}

void StatoAvanzamento::ImpostaDimensioneFile(long long byte) {
    std::lock_guard<std::mutex> blocco(mutex_);
    dimensioneFile_ = byte;
}

// A known size wins over the estimate. During the export, a total of 400,000 steps stands for
// 200,000 records, hence 22,400,000 bytes.
long long StatoAvanzamento::Dimensione() const { return dimensioneFile_ > 0 ? dimensioneFile_ : dimensioneStimata_; }

double StatoAvanzamento::SecondiStimati(FaseEsecuzione fase) const {
    return SecondiPerMegabyte(fase) * static_cast<double>(Dimensione()) / (1024.0 * 1024.0);
}

double StatoAvanzamento::Fattore(Orologio::time_point adesso) const {
    double misurati = secondiMisurati_, stimati = secondiStimatiFatti_;
    // The current phase counts once a tenth of it is done.
    if (totale_ > 0 && fatti_ * 10 >= totale_ && SecondiPerMegabyte(fase_) > 0) {
        // Stretches the time so far to the whole phase: 10 s for a quarter of the steps count as
        // 40 s. The condition above also guarantees that fatti_ is not zero here.
        misurati += Secondi(adesso - inizioFase_) * static_cast<double>(totale_) / static_cast<double>(fatti_);
        stimati += SecondiStimati(fase_);
    }
    // 30 s measured against 20 s estimated give 1.5, a machine slower than the reference. With
    // nothing measured yet the reference pace is used as it is.
    return stimati > 0 && misurati > 0 ? misurati / stimati : 1.0;
}

IstantaneaAvanzamento StatoAvanzamento::Istantanea(Orologio::time_point adesso) const {
    std::lock_guard<std::mutex> blocco(mutex_);
    IstantaneaAvanzamento istantanea;
    istantanea.iniziata = iniziata_;
    if (!iniziata_) return istantanea;
    istantanea.fase = fase_;
    const auto posizione = std::find(fasi_.begin(), fasi_.end(), fase_);
    istantanea.numeroFase = static_cast<int>(posizione - fasi_.begin()) + 1;
    istantanea.numeroFasi = static_cast<int>(fasi_.size());
    istantanea.fatti = fatti_;
    istantanea.totale = totale_;
    istantanea.conteggio = conteggio_;
    istantanea.fasi = fasi_;
    istantanea.secondiTrascorsi = Secondi(adesso - inizioRun_);
    // Without an estimate, the whole run's share is the phases behind.
    auto frazione = [&](double rimasti) {
        // 60 s elapsed and 180 s left give 0.25; without an estimate, the third phase of six gives
        // 2/6.
        const double stimata =
            rimasti >= 0 && istantanea.secondiTrascorsi + rimasti > 0
                ? istantanea.secondiTrascorsi / (istantanea.secondiTrascorsi + rimasti)
                : static_cast<double>(istantanea.numeroFase - 1) / std::max(1, istantanea.numeroFasi);
        frazioneMostrata_ = std::max(frazioneMostrata_, std::min(stimata, 1.0));
        istantanea.frazioneTotale = frazioneMostrata_;
    };
    // No size means no estimate for any phase, so secondiRimasti keeps its negative default.
    if (Dimensione() <= 0) {
        frazione(-1);
        return istantanea;
    }

    // The current phase: at its own pace once it has one (a second of work
    // measured), else at the reference pace scaled to this machine.
    const double fattore = Fattore(adesso);
    double rimasti = -1;
    if (primoPasso_ && totale_ > 0 && fatti_ > fattiPrimoPasso_ && Secondi(adesso - tempoPrimoPasso_) >= 1.0) {
        // Work done before the first report is left out of the pace: from 100 to 300 steps in 2 s
        // is 100 a second, so a total of 1000 leaves 7 s. The condition on fatti_ keeps the
        // divisor above zero.
        const double velocita = static_cast<double>(fatti_ - fattiPrimoPasso_) / Secondi(adesso - tempoPrimoPasso_);
        rimasti = static_cast<double>(std::max(0LL, totale_ - fatti_)) / velocita;
    } else if (totale_ > 0) {
        const double fatto = static_cast<double>(fatti_) / static_cast<double>(totale_);
        rimasti = SecondiStimati(fase_) * fattore * (1 - fatto);
    } else {
        // With no total to take a share of, the time already spent is subtracted, and a phase that
        // overruns its estimate stays at zero.
        rimasti = std::max(SecondiStimati(fase_) * fattore - Secondi(adesso - inizioFase_), 0.0);
    }
    // The estimate turns negative when more steps are reported than the total; no time left is
    // given then.
    if (rimasti < 0) {
        frazione(-1);
        return istantanea;
    }
    for (auto dopo = posizione + 1; dopo < fasi_.end(); ++dopo) rimasti += SecondiStimati(*dopo) * fattore;
    // The first estimate is taken as it comes, and so is one for a moment earlier than the last
    // shown, where the elapsed time would be negative.
    if (rimastiMostrati_ < 0 || adesso < quandoMostrati_) {
        rimastiMostrati_ = rimasti;
    } else {
        const double trascorsi = Secondi(adesso - quandoMostrati_);
        const double previsti = std::max(0.0, rimastiMostrati_ - trascorsi);
        // With 100 s shown 2 s ago, 98 are expected now. A new estimate of 90 is taken at once,
        // while one of 150 is held to 98 + 2 * 9.8 = 117.6. The floor of 0.5 lets a time near zero
        // still climb.
        rimastiMostrati_ =
            rimasti <= previsti ? rimasti : std::min(rimasti, previsti + trascorsi * std::max(0.1 * previsti, 0.5));
    }
    quandoMostrati_ = adesso;
    istantanea.secondiRimasti = rimastiMostrati_;
    frazione(rimastiMostrati_);
    return istantanea;
}

void CollegaAvanzamento(InterfacciaEsecuzione &interfaccia, std::shared_ptr<StatoAvanzamento> stato) {
    // Shared by the callbacks below, which outlive this function: ImpostaPosizione receives a
    // position without its total and takes it from here.
    auto totale = std::make_shared<long long>(0);
    // The import's record total comes with the file's header, before the phase begins.
    interfaccia.IniziaFase = [stato, totale](FaseEsecuzione fase) {
        stato->IniziaFase(fase);
        // IniziaFase has just cleared the counts, so a total that arrived earlier must be given
        // again.
        if (fase == FaseEsecuzione::Importazione && *totale > 0) stato->Avanza(0, *totale);
    };
    interfaccia.FasiPreviste = [stato](const std::vector<FaseEsecuzione> &fasi) { stato->ImpostaFasi(fasi); };
    interfaccia.AvanzamentoFase = [stato](long long fatti, long long totaleFase) { stato->Avanza(fatti, totaleFase); };
    interfaccia.ImpostaIntervallo = [stato, totale](int totaleRecord) {
        *totale = totaleRecord;
        stato->Avanza(0, totaleRecord);
    };
    interfaccia.ImpostaPosizione = [stato, totale](int posizione) { stato->Avanza(posizione, *totale); };
}

bool EseguiEsportatoreConAvanzamento(const std::string &programma, const std::vector<std::string> &argomenti,
                                     std::shared_ptr<StatoAvanzamento> stato, const std::function<bool()> &interrompi) {
    // The line handler holds this object by reference, so it has to live until the exporter's run
    // returns.
    AvanzamentoEsportazione avanzamento(std::move(stato));
    return EseguiProgrammaConCanale(
        programma, argomenti, DESCRITTORE_AVANZAMENTO,
        [&avanzamento](const std::string &riga) { avanzamento.Riga(riga); }, interrompi);
}

void AvanzamentoEsportazione::Riga(const std::string &riga) {
    char fase[16] = {};
    long long fatti = 0, totale = 0;
    // The width 15 leaves room for the terminator in fase. A line lacking one of the three fields,
    // or with a negative number, changes nothing.
    if (std::sscanf(riga.c_str(), "%15s %lld %lld", fase, &fatti, &totale) != 3 || fatti < 0 || totale < 0) return;
    if (std::string(fase) == "lettura") {
        // A count beyond the announced total raises the total, so the gauge cannot pass its end.
        // With 1000 rows to read, 400 read show as 400 of 2000.
        totaleLettura_ = std::max(totale, fatti);
        stato_->ImpostaConteggio(RecordLetti(fatti, totaleLettura_));
        stato_->Avanza(fatti, 2 * totaleLettura_);
    } else if (std::string(fase) == "scrittura") {
        stato_->ImpostaConteggio(RecordScritti(fatti, std::max(totale, fatti)));
        // The reading counts as done in full: after 1000 rows, 250 records written of 800 show as
        // 1250 of 1800.
        stato_->Avanza(totaleLettura_ + fatti, totaleLettura_ + std::max(totale, fatti));
    }
}
