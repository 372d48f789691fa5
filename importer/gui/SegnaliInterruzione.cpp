// Ctrl-C and SIGTERM as the user's request to stop.
#include "importer/gui/SegnaliInterruzione.h"

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>

std::shared_ptr<std::atomic<bool>> InterrompiConISegnali() {
    auto interrompi = std::make_shared<std::atomic<bool>>(false);
    sigset_t segnali;
    sigemptyset(&segnali);
    sigaddset(&segnali, SIGINT);
    sigaddset(&segnali, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &segnali, nullptr);
    // The thread lives as long as the process: it waits for nothing else.
    std::thread([segnali, interrompi] {
        for (;;) {
            int segnale = 0;
            if (sigwait(&segnali, &segnale) != 0) continue;
            if (!interrompi->exchange(true))
                std::cerr << "\nInterruzione richiesta: la migrazione si ferma al prossimo passo, Tessiro resta "
                             "com'era."
                          << std::endl;
        }
    }).detach();
    return interrompi;
}
