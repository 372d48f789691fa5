// The run works on a thread of its own, so that the window stays alive; what
// it asks of the user (a message, a question, the success notice) must be
// shown by the window's thread. SulThreadFinestra hands a task to the
// toolkit's event loop and waits for its result; an exception the task
// throws comes back to the caller.
#pragma once

#include <wx/app.h>

#include <future>
#include <utility>

template <class Compito> auto SulThreadFinestra(Compito compito) -> decltype(compito()) {
    std::packaged_task<decltype(compito())()> lavoro(std::move(compito));
    auto risultato = lavoro.get_future();
    wxTheApp->CallAfter([&lavoro] { lavoro(); });
    return risultato.get();
}
