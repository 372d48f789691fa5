// LettoreInterscambio: the one reader of the interchange file's bytes.
//
// The exporter writes the file in Windows-1252, one byte per character, with
// CR LF line ends. The reader turns the bytes into UTF-8 text (the form every
// text takes inside the importer and in the database) and hands it out one
// whole line at a time, without the line end:
//   - no byte-order mark: Windows-1252 (0x80-0x9F are the euro sign, quotes,
//     dashes...; the five bytes the code page leaves undefined keep their
//     code). There is no guessing: bytes that happen to form valid UTF-8
//     are still Windows-1252.
//   - a byte-order mark selects UTF-8, UTF-16 or UTF-32 (either byte order);
//     sequences that do not decode become U+FFFD.
//   - lines end at LF, CR LF or a lone CR; text after the last line end is a
//     last line of its own.
// The file is read in blocks, so memory stays flat however large it is, and
// the reader says when the file has ended instead of inventing empty lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class FileInScrittura;
class ScritturaInCorso;

enum class CodificaInterscambio { Windows1252, Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

class LettoreInterscambio {
public:
    // Opens the file at `percorso` (a narrow, UTF-8 path); throws
    // std::runtime_error naming the path when it cannot be opened.
    explicit LettoreInterscambio(const std::string &percorso);

    // Reads from an already open stream (the tests use string streams).
    explicit LettoreInterscambio(std::unique_ptr<std::istream> sorgente);

    // Follows the file while its writer is still at work (FileInScrittura):
    // a line is handed out as soon as it is whole, and the file ends when
    // the writer has ended well. The writer's failure and the user's stop,
    // asked through `interruzione` while waiting, come out of LeggiRiga.
    LettoreInterscambio(std::shared_ptr<const ScritturaInCorso> scrittura, std::function<bool()> interruzione);
    ~LettoreInterscambio();

    LettoreInterscambio(const LettoreInterscambio &) = delete;
    LettoreInterscambio &operator=(const LettoreInterscambio &) = delete;

    // Puts the next line, UTF-8 and without its line end, into `riga` and
    // returns true; returns false (riga emptied) when the file has no more
    // lines. A read error of the stream throws std::runtime_error.
    bool LeggiRiga(std::string &riga);

    // The encoding chosen from the start of the file (known after the first
    // LeggiRiga).
    CodificaInterscambio Codifica() const { return codifica_; }

    // Number of lines handed out so far.
    long RigheLette() const { return righeLette_; }

    // The bytes read from the file so far (a block ahead of the lines handed
    // out), and its size when it was opened by its path (0 for a stream; for
    // a file being written, 0 until its writer has ended).
    std::uintmax_t ByteLetti() const { return byteLetti_; }
    std::uintmax_t Dimensione() const;

private:
    bool Riempi();
    void RiconosciCodifica();
    void Decodifica(const unsigned char *dati, std::size_t quanti, bool ultimo);

    std::unique_ptr<std::istream> sorgente_;
    std::unique_ptr<FileInScrittura> inScrittura_; // instead of sorgente_, when following a writer
    std::string nomeSorgente_;
    CodificaInterscambio codifica_ = CodificaInterscambio::Windows1252;
    bool codificaNota_ = false;
    bool fineSorgente_ = false;
    bool saltaLF_ = false;              // the last line ended with CR: a following LF belongs to it
    std::vector<unsigned char> grezzi_; // bytes read and not yet decoded
    std::string testo_;                 // decoded UTF-8 text not yet handed out
    std::size_t posizione_ = 0;         // start of the next line in testo_
    long righeLette_ = 0;
    std::uintmax_t byteLetti_ = 0;
    std::uintmax_t dimensione_ = 0;
};
