// The inactive indices built by sorting, on threads of their own.
#include "importer/tessiro/CostruzioneIndici.h"

#include "comune/Durata.h"
#include "importer/interfaccia/Arresti.h"
#include "importer/sistema/TestoEccezione.h"
#include "importer/tessiro/IndiciDifferiti.h"
#include "nvdb/Database.h"
#include "nvdb/SqlLiteral.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using Orologio = std::chrono::steady_clock;

bool Tocca(const IndiceTessiro &a, const IndiceTessiro &b) {
    for (const std::string *x : {&a.tabella, &a.tabellaRiferita})
        for (const std::string *y : {&b.tabella, &b.tabellaRiferita})
            if (!x->empty() && *x == *y) return true;
    return false;
}

} // namespace

// What the threads share, under `mutex`.
struct CostruzioneIndici::Cantiere {
    struct Lavoro {
        IndiceTessiro indice;
        long long peso = 1; // its table's rows, once known
        enum class Stato { DaFare, InCorso, Fatto } stato = Stato::DaFare;
        Orologio::time_point inizio;
    };

    NVDB::DatabaseBase &database;
    std::function<boost::shared_ptr<NVDB::DatabaseBase>()> altraConnessione;
    boost::shared_ptr<NVDB::DatabaseBase> seconda;

    std::mutex mutex;
    std::condition_variable cambiato;
    std::vector<Lavoro> lavori;
    std::set<std::string> tabellePronte;
    bool tuttePronte = false;
    std::string errore;                            // the first build that failed, as the user reads it
    bool fermo = false;                            // a failure or a stop: nothing more is begun
    std::vector<NVDB::DatabaseBase *> connessioni; // those building now or able to
    std::vector<std::thread> operai;
    int operaiAttivi = 0;
    long long fatti = 0; // rows of the indices built
    double secondiFatti = 0;

    Cantiere(NVDB::DatabaseBase &db, std::function<boost::shared_ptr<NVDB::DatabaseBase>()> altra)
        : database(db), altraConnessione(std::move(altra)) {}

    bool Pronta(const std::string &tabella) const { return tuttePronte || tabellePronte.count(tabella) > 0; }

    // The first index that may begin now, or -1.
    int Prossimo() const {
        for (std::size_t i = 0; i < lavori.size(); ++i) {
            const Lavoro &lavoro = lavori[i];
            if (lavoro.stato != Lavoro::Stato::DaFare || !Pronta(lavoro.indice.tabella)) continue;
            if (!lavoro.indice.tabellaRiferita.empty() && !Pronta(lavoro.indice.tabellaRiferita)) continue;
            bool libero = true;
            for (const Lavoro &altro : lavori) {
                if (altro.stato == Lavoro::Stato::Fatto || &altro == &lavoro) continue;
                if (altro.indice.nome == lavoro.indice.indiceRiferito) libero = false; // its key, not built yet
                if (altro.stato == Lavoro::Stato::InCorso && Tocca(altro.indice, lavoro.indice)) libero = false;
            }
            if (libero) return static_cast<int>(i);
        }
        return -1;
    }
    bool TuttoFatto() const {
        return std::all_of(lavori.begin(), lavori.end(),
                           [](const Lavoro &lavoro) { return lavoro.stato == Lavoro::Stato::Fatto; });
    }

    // One thread's builds on its own attachment, until nothing is left for it.
    void Operaio(NVDB::DatabaseBase &connessione) {
        std::unique_lock<std::mutex> blocco(mutex);
        for (;;) {
            int scelto = -1;
            cambiato.wait(blocco, [&] {
                if (fermo || TuttoFatto()) return true;
                scelto = Prossimo();
                return scelto >= 0;
            });
            if (fermo || scelto < 0) break;
            Lavoro &lavoro = lavori[static_cast<std::size_t>(scelto)];
            lavoro.stato = Lavoro::Stato::InCorso;
            lavoro.inizio = Orologio::now();
            const std::string nome = lavoro.indice.nome;
            blocco.unlock();
            std::string causa;
            try {
                connessione.BeginTransaction();
                connessione.Execute("ALTER INDEX " + NVDB::QuotedIdentifier(nome) + " ACTIVE");
                connessione.Commit();
            } catch (...) {
                causa = TestoEccezioneCorrente();
                if (connessione.InTransaction()) {
                    try {
                        connessione.Rollback();
                    } catch (const std::exception &) {
                        // the transaction is gone with its failed commit
                    }
                }
            }
            blocco.lock();
            if (!causa.empty()) {
                // A build cancelled because another failed or the user
                // stopped is no failure of its own.
                if (!fermo) Fallimento(nome, lavoro.indice.tabella, causa);
                lavoro.stato = Lavoro::Stato::DaFare;
            } else {
                lavoro.stato = Lavoro::Stato::Fatto;
                fatti += lavoro.peso;
                secondiFatti += SecondiDa(lavoro.inizio);
            }
            cambiato.notify_all();
        }
        --operaiAttivi;
        cambiato.notify_all();
    }

    void Fallimento(const std::string &nome, const std::string &tabella, const std::string &causa) {
        SegnaErrore("Impossibile costruire l'indice " + nome + " della tabella " + tabella +
                        " nel nuovo Tessiro: i dati non rispettano una sua regola (un valore che deve essere unico e "
                        "compare due volte, o un rimando a una riga che non esiste).",
                    causa);
    }
    void SegnaErrore(const std::string &testo, const std::string &causa) {
        errore = testo + "\n\n" + causa;
        fermo = true;
    }
    // Under the lock: a thread of its own on a further attachment.
    void AssumiSulNuovoAttacco() {
        try {
            seconda = altraConnessione();
        } catch (...) {
            SegnaErrore("Impossibile aprire un secondo collegamento al nuovo Tessiro per costruirne gli indici.",
                        TestoEccezioneCorrente());
            return;
        }
        Assumi(seconda.get());
    }

    // Under the lock: one more thread building on `connessione`.
    void Assumi(NVDB::DatabaseBase *connessione) {
        connessioni.push_back(connessione);
        ++operaiAttivi;
        operai.emplace_back([this, connessione] { Operaio(*connessione); });
    }

    // Under the lock: the rows sorted, those being sorted estimated.
    long long Stima() const {
        // Until a pace is measured: a million rows a second.
        const double ritmo = secondiFatti > 0.05 ? static_cast<double>(fatti) / secondiFatti : 1e6;
        long long stima = fatti;
        for (const Lavoro &lavoro : lavori)
            if (lavoro.stato == Lavoro::Stato::InCorso)
                stima += static_cast<long long>(
                    std::min(0.95 * static_cast<double>(lavoro.peso), SecondiDa(lavoro.inizio) * ritmo));
        return stima;
    }
};

CostruzioneIndici::CostruzioneIndici(NVDB::DatabaseBase &database, const std::vector<std::string> &nomi,
                                     std::function<boost::shared_ptr<NVDB::DatabaseBase>()> altraConnessione)
    : cantiere_(std::make_unique<Cantiere>(database, std::move(altraConnessione))) {
    std::map<std::string, IndiceTessiro> indici;
    for (const IndiceTessiro &indice : LeggiIndici(database)) indici[indice.nome] = indice;
    for (const std::string &nome : nomi) {
        Cantiere::Lavoro lavoro;
        lavoro.indice = indici[nome];
        lavoro.indice.nome = nome;
        cantiere_->lavori.push_back(lavoro);
    }
    // Keys before foreign keys; within each, the order given.
    std::stable_sort(cantiere_->lavori.begin(), cantiere_->lavori.end(), [](const auto &a, const auto &b) {
        return a.indice.indiceRiferito.empty() && !b.indice.indiceRiferito.empty();
    });
}

CostruzioneIndici::~CostruzioneIndici() { Ferma(); }

void CostruzioneIndici::Ferma() {
    Cantiere &c = *cantiere_;
    {
        std::unique_lock<std::mutex> blocco(c.mutex);
        c.fermo = true;
        c.cambiato.notify_all();
        // A build under way ends at the engine's next check.
        while (c.operaiAttivi > 0) {
            for (NVDB::DatabaseBase *connessione : c.connessioni) connessione->CancelOperation();
            c.cambiato.wait_for(blocco, std::chrono::milliseconds(100));
        }
    }
    for (std::thread &operaio : c.operai)
        if (operaio.joinable()) operaio.join();
    c.operai.clear();
    if (c.seconda) {
        try {
            c.seconda->Disconnect();
        } catch (const std::exception &) {
            // the build's outcome is what counts
        }
        c.seconda.reset();
    }
}

void CostruzioneIndici::TabellePronte(const std::map<std::string, long long> &righe) {
    Cantiere &c = *cantiere_;
    std::lock_guard<std::mutex> blocco(c.mutex);
    for (const auto &[tabella, quante] : righe) c.tabellePronte.insert(tabella);
    for (Cantiere::Lavoro &lavoro : c.lavori) {
        const auto trovata = righe.find(lavoro.indice.tabella);
        if (trovata != righe.end()) lavoro.peso = std::max(1LL, trovata->second);
    }
    // The import writes on: one thread of our own, on its own attachment.
    if (c.operai.empty() && c.altraConnessione && !c.fermo && c.Prossimo() >= 0) c.AssumiSulNuovoAttacco();
    c.cambiato.notify_all();
}

bool CostruzioneIndici::Fallita() const {
    std::lock_guard<std::mutex> blocco(cantiere_->mutex);
    return !cantiere_->errore.empty();
}

void CostruzioneIndici::Completa(const SeguitoCostruzione &seguito) {
    Cantiere &c = *cantiere_;
    long long totale = 0;
    bool interrotto = false;
    {
        std::unique_lock<std::mutex> blocco(c.mutex);
        c.tuttePronte = true;
        for (const Cantiere::Lavoro &lavoro : c.lavori) totale += lavoro.peso;
        if (!c.fermo) {
            if (c.operai.empty() && c.altraConnessione && c.lavori.size() > 1) c.AssumiSulNuovoAttacco();
            if (!c.fermo) c.Assumi(&c.database);
        }
        c.cambiato.notify_all();
        while (c.operaiAttivi > 0) {
            c.cambiato.wait_for(blocco, std::chrono::milliseconds(100));
            const long long stima = c.Stima();
            blocco.unlock();
            if (seguito.avanzamento) seguito.avanzamento(stima, totale);
            const bool ferma = !interrotto && seguito.interruzione && seguito.interruzione();
            blocco.lock();
            if (ferma) {
                interrotto = true;
                c.fermo = true;
                c.cambiato.notify_all();
            }
            // A stop, or a failure of one thread: what the others build is
            // cancelled, at each tick, so that a build begun meanwhile goes too.
            if (c.fermo)
                for (NVDB::DatabaseBase *connessione : c.connessioni) connessione->CancelOperation();
        }
    }
    Ferma();
    if (interrotto) throw RunInterrotta();
    if (!c.errore.empty()) throw std::runtime_error(c.errore);
    if (seguito.avanzamento) seguito.avanzamento(totale, totale);
}

void CostruisciIndici(NVDB::DatabaseBase &database, const std::vector<std::string> &nomi,
                      const std::map<std::string, long long> &righe, const SeguitoCostruzione &seguito) {
    if (nomi.empty()) return;
    CostruzioneIndici costruzione(database, nomi);
    costruzione.TabellePronte(righe);
    costruzione.Completa(seguito);
}
