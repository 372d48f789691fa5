// The build of the new Tessiro's inactive indices (IndiciDifferiti) on
// threads of their own: as tables are declared final, one thread on a
// further attachment; at the end the caller's attachment joins it. A
// foreign key waits for the key it refers to when that is among them and
// for the rows of both its tables; two indices that touch the same table
// (their own, or the one they refer to) are never built at once. Building
// an index checks it: the first that fails (a value repeated under a unique
// key, a foreign key whose row is missing) stops the others.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace NVDB {
class DatabaseBase;
}

// How a build tells its progress and learns of a stop. Both are called on the
// thread that waits for the build, every tenth of a second.
struct SeguitoCostruzione {
    // In rows sorted: those of the indices built, and an estimate of those
    // being built from the pace of those before them.
    std::function<void(long long fatti, long long totale)> avanzamento;
    // True: the builds are cancelled in the engine and RunInterrotta thrown.
    std::function<bool()> interruzione;
};

class CostruzioneIndici {
public:
    // `nomi`: the indices to build, of `database`'s catalogue (read here).
    // `altraConnessione`: a further attachment to the same database,
    // connected; empty: no thread of its own, everything built in Completa
    // on `database` alone.
    CostruzioneIndici(NVDB::DatabaseBase &database, const std::vector<std::string> &nomi,
                      std::function<boost::shared_ptr<NVDB::DatabaseBase>()> altraConnessione = {});
    // Stops what still runs (cancelled in the engine) and waits for it.
    ~CostruzioneIndici();
    CostruzioneIndici(const CostruzioneIndici &) = delete;
    CostruzioneIndici &operator=(const CostruzioneIndici &) = delete;

    // These tables' rows are final (committed, nothing more written to them),
    // with their number of rows: their indices may be built from now on.
    void TabellePronte(const std::map<std::string, long long> &righe);
    // Whether a build failed already (Completa throws its error).
    bool Fallita() const;
    // Every table is final: builds what is left, `database` joining in, and
    // waits; throws RunInterrotta on a stop, std::runtime_error naming the
    // index and its table on a failure.
    void Completa(const SeguitoCostruzione &seguito);

private:
    struct Cantiere;
    void Ferma();
    std::unique_ptr<Cantiere> cantiere_;
};

// Builds the indices named on `database`, one at a time: CostruzioneIndici
// with every table final.
void CostruisciIndici(NVDB::DatabaseBase &database, const std::vector<std::string> &nomi,
                      const std::map<std::string, long long> &righe, const SeguitoCostruzione &seguito);
