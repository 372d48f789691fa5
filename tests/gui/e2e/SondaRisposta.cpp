// sonda_risposta WINDOW_ID: measures how long a window's program takes to
// answer, every 100 ms, until SIGTERM or the window is gone; one line a
// sample on standard output: milliseconds since the start, then the answer's
// milliseconds.
//
// The question is the window manager's own "are you alive?": a _NET_WM_PING
// client message sent to the window. The toolkit (GDK) answers it from the
// window's event loop, by sending the message back to the root window, so
// the answer comes only when the loop is free to take its next event: a
// window whose thread is busy does not answer, as a desktop's "not
// responding" shows. Round trips that only reach the X server (xprop,
// xwininfo, xdotool's queries) would answer even for a frozen window.
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

volatile std::sig_atomic_t fermati = 0;
bool finestraSparita = false;

void Ferma(int) { fermati = 1; }

int ErroreX(Display *, XErrorEvent *errore) {
    if (errore->error_code == BadWindow) finestraSparita = true;
    return 0;
}

using Orologio = std::chrono::steady_clock;

double Millisecondi(Orologio::duration durata) { return std::chrono::duration<double, std::milli>(durata).count(); }

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Usage: sonda_risposta WINDOW_ID\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "sonda_risposta: no display\n");
        return 1;
    }
    std::signal(SIGTERM, Ferma);
    std::signal(SIGINT, Ferma);
    XSetErrorHandler(ErroreX);
    const Window finestra = std::strtoul(argv[1], nullptr, 0);
    const Window radice = DefaultRootWindow(display);
    const Atom protocolli = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer is sent to the root window for the clients that select
    // its substructure's events.
    XSelectInput(display, radice, SubstructureNotifyMask);

    const auto inizio = Orologio::now();
    constexpr auto PASSO = std::chrono::milliseconds(100);
    constexpr auto ATTESA_MASSIMA = std::chrono::seconds(10);
    auto prossima = inizio;
    for (long numero = 1; !fermati; ++numero) {
        std::this_thread::sleep_until(prossima);
        prossima += PASSO;
        XEvent domanda{};
        domanda.xclient.type = ClientMessage;
        domanda.xclient.window = finestra;
        domanda.xclient.message_type = protocolli;
        domanda.xclient.format = 32;
        domanda.xclient.data.l[0] = static_cast<long>(ping);
        domanda.xclient.data.l[1] = numero; // the "timestamp" the answer carries back
        domanda.xclient.data.l[2] = static_cast<long>(finestra);
        const auto inviata = Orologio::now();
        XSendEvent(display, finestra, False, NoEventMask, &domanda);
        XSync(display, False);
        if (finestraSparita) break;
        bool risposta = false;
        while (!risposta && !fermati) {
            const auto passati = Orologio::now() - inviata;
            if (passati > ATTESA_MASSIMA) break;
            if (XPending(display) == 0) {
                pollfd attesa{ConnectionNumber(display), POLLIN, 0};
                poll(&attesa, 1, 50);
                continue;
            }
            XEvent evento;
            XNextEvent(display, &evento);
            risposta = evento.type == ClientMessage && evento.xclient.message_type == protocolli &&
                       static_cast<Atom>(evento.xclient.data.l[0]) == ping && evento.xclient.data.l[1] == numero;
        }
        if (fermati) break;
        std::printf("%.0f %.1f\n", Millisecondi(inviata - inizio), Millisecondi(Orologio::now() - inviata));
        std::fflush(stdout);
        if (Orologio::now() > prossima) prossima = Orologio::now();
    }
    XCloseDisplay(display);
    return 0;
}
