// The stops of a run, each an exception that carries what the program around
// the run shows and the exit code it ends with: the user's stop, a fault of
// the interchange file, and a stop after an in-place run had begun changing
// Tessiro, which names the copy to go back to. Any other exception is an
// error of the database or of the system (exit code 3).
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

// The run stopped because the user asked it to (exit code 4).
class RunInterrotta : public std::runtime_error {
public:
    RunInterrotta() : std::runtime_error("Migrazione interrotta su richiesta.") {}
};

// The stop of the import on a fault of the file: its message and exit code.
class ArrestoImportazione : public std::runtime_error {
public:
    ArrestoImportazione(const std::string &messaggio, int codiceUscita)
        : std::runtime_error(messaggio), codiceUscita_(codiceUscita) {}
    int CodiceUscita() const { return codiceUscita_; }

private:
    int codiceUscita_;
};

// A stop of the run after the clean-up started: the stop's own text (ending
// with the sentence of Tessiro's state), then the copy and how to go back to
// it (`comeTornare`, ComeTornareAllaCopia's lines). Ends the importer with
// exit code 3.
class ArrestoConCopia : public std::runtime_error {
public:
    ArrestoConCopia(const std::string &testoArresto, const std::string &comeTornare, std::string copia,
                    std::string cartellaArchivi)
        : std::runtime_error(testoArresto + "\n" + comeTornare), copia_(std::move(copia)),
          cartellaArchivi_(std::move(cartellaArchivi)) {}
    const std::string &Copia() const { return copia_; }
    const std::string &CartellaArchivi() const { return cartellaArchivi_; }

private:
    std::string copia_;
    std::string cartellaArchivi_;
};
