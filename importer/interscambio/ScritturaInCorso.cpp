// The writer's end, waited for under a lock.
#include "importer/interscambio/ScritturaInCorso.h"

// Carries the writer's outcome between threads: Finisci stores state and reason together under the
// mutex, and AttendiFine and LanciaSeFallita read them under the same one.
ScritturaInCorso::ScritturaInCorso(std::string percorso, std::exception_ptr senzaFile)
    : percorso_(std::move(percorso)), senzaFile_(std::move(senzaFile)) {}

void ScritturaInCorso::Riuscita() { Finisci(Stato::Riuscita, nullptr); }

// A failure without a reason of its own is the missing file's.
void ScritturaInCorso::Fallita(std::exception_ptr motivo) {
    Finisci(Stato::Fallita, motivo ? std::move(motivo) : senzaFile_);
}

void ScritturaInCorso::Finisci(Stato stato, std::exception_ptr motivo) {
    {
        std::lock_guard<std::mutex> blocco(mutex_);
        stato_ = stato;
        motivo_ = std::move(motivo);
    }
    // Notified after the lock is released, so a woken waiter need not block on the mutex at once.
    fine_.notify_all();
}

bool ScritturaInCorso::AttendiFine(std::chrono::milliseconds attesa) const {
    std::unique_lock<std::mutex> blocco(mutex_);
    // The predicate covers spurious wake-ups and an end that came before the wait; with a zero
    // wait it just reports the state.
    return fine_.wait_for(blocco, attesa, [this] { return stato_ != Stato::InCorso; });
}

void ScritturaInCorso::LanciaSeFallita() const {
    std::exception_ptr motivo;
    {
        std::lock_guard<std::mutex> blocco(mutex_);
        if (stato_ != Stato::Fallita) return;
        // Copied under the lock and rethrown outside it, so the mutex is not held while the
        // exception travels.
        motivo = motivo_;
    }
    std::rethrow_exception(motivo);
}
