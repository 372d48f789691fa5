// The door before Tessiro is changed.
#include "importer/esecuzione/PortaModifica.h"

// Both flags change under one mutex, so opening a question and passing the door exclude each
// other: whichever takes the lock first wins, and the other side waits or gets false.
void PortaModifica::Attraversa() {
    std::unique_lock<std::mutex> blocco(mutex_);
    cambiata_.wait(blocco, [this] { return !domandaAperta_; });
    attraversata_ = true;
}

bool PortaModifica::ApriDomanda() {
    std::lock_guard<std::mutex> blocco(mutex_);
    if (attraversata_) return false;
    domandaAperta_ = true;
    return true;
}

void PortaModifica::ChiudiDomanda() {
    {
        std::lock_guard<std::mutex> blocco(mutex_);
        domandaAperta_ = false;
    }
    cambiata_.notify_all();
}

bool PortaModifica::Attraversata() const {
    std::lock_guard<std::mutex> blocco(mutex_);
    return attraversata_;
}
