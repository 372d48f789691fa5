// The door between a run and the window's question whether to stop it. The
// run goes through it right before it begins to change Tessiro (the swap, or
// the in-place clean-up); while the window's question is open the run waits
// there, so that the question's promise (Tessiro stays as it was) cannot
// become untrue behind it; once the run is through, the window no longer
// asks and says instead that the change is under way.
#pragma once

#include <condition_variable>
#include <mutex>

class PortaModifica {
public:
    // The run's side: waits while a question is open, then passes (for good).
    void Attraversa();
    // The window's side, before it asks: false when the run is through
    // already (a stop would no longer leave Tessiro as it was).
    bool ApriDomanda();
    // The question is answered (a stop asked before this is seen by the run
    // as soon as it passes).
    void ChiudiDomanda();
    bool Attraversata() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cambiata_;
    bool domandaAperta_ = false;
    bool attraversata_ = false;
};
