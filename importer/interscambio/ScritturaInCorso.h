// ScritturaInCorso: an interchange file while its writer is still at work,
// as the thread that waits for the writer and the readers that follow the
// file share it.
//
// The writer fills a temporary file beside the final path (".<name>.XXXXXX",
// alone in its folder) and renames it to the final path when it has
// finished, or removes it when it fails: a reader may start on the bytes
// written so far and know the file complete only once the writer has said
// how it ended.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

// The writer ended well, but another file than the one read stands at the
// final path (something between the run and the writer rewrote it): the
// bytes read were not the file's, which is to be read again from its start.
class FileSostituito : public std::runtime_error {
public:
    explicit FileSostituito(const std::string &percorso)
        : std::runtime_error("Il file da importare è stato sostituito mentre veniva letto: " + percorso) {}
};

class ScritturaInCorso {
public:
    // `percorso`: the final path. `senzaFile`: what a reader throws when the
    // writer ended well but nothing stands at the final path.
    ScritturaInCorso(std::string percorso, std::exception_ptr senzaFile);

    // The writer's end, said once by the thread that waited for it.
    void Riuscita();
    void Fallita(std::exception_ptr motivo);

    // Waits for the writer's end for at most `attesa`; true once it has ended.
    bool AttendiFine(std::chrono::milliseconds attesa) const;
    bool Finita() const { return AttendiFine(std::chrono::milliseconds(0)); }

    // After the end: throws the writer's failure, or nothing when it succeeded.
    void LanciaSeFallita() const;
    [[noreturn]] void LanciaSenzaFile() const { std::rethrow_exception(senzaFile_); }

    const std::string &Percorso() const { return percorso_; }

private:
    enum class Stato { InCorso, Riuscita, Fallita };
    void Finisci(Stato stato, std::exception_ptr motivo);

    const std::string percorso_;
    const std::exception_ptr senzaFile_;
    mutable std::mutex mutex_;
    mutable std::condition_variable fine_;
    Stato stato_ = Stato::InCorso;
    std::exception_ptr motivo_;
};
