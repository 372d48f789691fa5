// The interchange file reader: block reading, decoding to UTF-8, line splitting.
#include "importer/interscambio/LettoreInterscambio.h"

#include "importer/interscambio/FileInScrittura.h"

#include <filesystem>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

// Turns the bytes of an interchange file into lines of UTF-8 text, whatever encoding its byte
// order mark announces. LeggiRiga looks for a line end in testo_ and calls Riempi when there is
// none; Riempi adds a block of bytes to grezzi_, has the encoding recognised the first time, and
// lets Decodifica move what is complete into testo_. Two remainders therefore live between calls:
// undecoded bytes in grezzi_ and text not yet handed out in testo_, from posizione_ on. The bytes
// come either from a stream or from a FileInScrittura, which waits for its writer.
constexpr std::size_t DIMENSIONE_BLOCCO = 64 * 1024;
constexpr char32_t SOSTITUTO = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F; the five undefined ones keep their code.
const char32_t WINDOWS_1252_ALTI[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Does not check `c`: the callers replace surrogates and codes past 0x10FFFF first. Each byte
// after the first carries six bits, so 0x20AC becomes E2 82 AC.
void AggiungiUtf8(std::string &testo, char32_t c) {
    if (c < 0x80) {
        testo.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        testo.push_back(static_cast<char>(0xC0 | (c >> 6)));
        testo.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        testo.push_back(static_cast<char>(0xE0 | (c >> 12)));
        testo.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        testo.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        testo.push_back(static_cast<char>(0xF0 | (c >> 18)));
        testo.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        testo.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        testo.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Surrogates (0xD800 to 0xDFFF) are halves of a UTF-16 pair and not characters, so they are
// refused along with codes past the Unicode range.
bool CodiceValido(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Length of the UTF-8 sequence starting at `p` (n bytes available), or 0 when
// more bytes are needed to tell; -1 when the first byte starts no valid sequence.
int LunghezzaUtf8(const unsigned char *p, std::size_t n, char32_t &codice) {
    const unsigned char b = p[0];
    int lunghezza;
    char32_t minimo;
    if (b < 0x80) {
        codice = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        lunghezza = 2;
        minimo = 0x80;
        codice = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        lunghezza = 3;
        minimo = 0x800;
        codice = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        lunghezza = 4;
        minimo = 0x10000;
        codice = b & 0x07;
    } else {
        return -1;
    }
    // Running out of bytes gives 0 only if those present fit so far; a wrong byte gives -1 at
    // once, without waiting for the rest.
    for (int i = 1; i < lunghezza; ++i) {
        if (static_cast<std::size_t>(i) >= n) return 0;
        if ((p[i] & 0xC0) != 0x80) return -1;
        codice = (codice << 6) | (p[i] & 0x3F);
    }
    // Refuses overlong forms: C0 80 decodes to 0, below the minimum 0x80 for two bytes.
    if (codice < minimo || !CodiceValido(codice)) return -1;
    return lunghezza;
}

} // namespace

LettoreInterscambio::LettoreInterscambio(const std::string &percorso) : nomeSorgente_(percorso) {
    auto file = std::make_unique<std::ifstream>(percorso, std::ios::binary);
    if (!*file) throw std::runtime_error("Impossibile aprire il file da importare: " + percorso);
    // An unknown size is no reason to stop: the error code form does not throw, and dimensione_ is
    // then left as it was.
    std::error_code errore;
    const std::uintmax_t dimensione = std::filesystem::file_size(percorso, errore);
    if (!errore) dimensione_ = dimensione;
    sorgente_ = std::move(file);
}

LettoreInterscambio::LettoreInterscambio(std::unique_ptr<std::istream> sorgente)
    : sorgente_(std::move(sorgente)), nomeSorgente_("(stream)") {
    if (!sorgente_) throw std::invalid_argument("LettoreInterscambio: no stream given");
}

LettoreInterscambio::LettoreInterscambio(std::shared_ptr<const ScritturaInCorso> scrittura,
                                         std::function<bool()> interruzione)
    : inScrittura_(std::make_unique<FileInScrittura>(scrittura, std::move(interruzione))) {
    // `scrittura` was copied, not moved, into the FileInScrittura, so it can still be used here; a
    // null one has already thrown in that constructor.
    nomeSorgente_ = scrittura->Percorso();
}

LettoreInterscambio::~LettoreInterscambio() = default;

std::uintmax_t LettoreInterscambio::Dimensione() const {
    return inScrittura_ ? inScrittura_->Dimensione() : dimensione_;
}

bool LettoreInterscambio::LeggiRiga(std::string &riga) {
    riga.clear();
    if (saltaLF_) {
        if (posizione_ >= testo_.size()) Riempi();
        if (posizione_ < testo_.size() && testo_[posizione_] == '\n') ++posizione_;
        saltaLF_ = false;
    }
    // posizione_ marks the start of the line, cercaDa where the search resumes, so text already
    // searched is not scanned again when a long line needs several blocks.
    std::size_t cercaDa = posizione_;
    for (;;) {
        const std::size_t fine = testo_.find_first_of("\r\n", cercaDa);
        if (fine != std::string::npos) {
            riga.assign(testo_, posizione_, fine - posizione_);
            if (testo_[fine] == '\r') {
                if (fine + 1 < testo_.size()) {
                    posizione_ = fine + (testo_[fine + 1] == '\n' ? 2 : 1);
                } else {
                    // CR is the last character decoded so far. The line is returned without
                    // waiting for more input, and whether an LF follows is left to the next call.
                    posizione_ = fine + 1;
                    saltaLF_ = true;
                }
            } else {
                posizione_ = fine + 1;
            }
            ++righeLette_;
            return true;
        }
        // Counted from the line's start because Riempi drops the text before it. With posizione_
        // 100 and 160 characters in testo_, 60 were searched; after the refill posizione_ is 0 and
        // the search goes on from 60.
        const std::size_t giaVisti = testo_.size() - posizione_;
        if (!Riempi()) {
            // Last line without a line end: it still counts as a line. A file that ends with a
            // line end gives no extra empty line.
            if (posizione_ < testo_.size()) {
                riga.assign(testo_, posizione_, std::string::npos);
                posizione_ = testo_.size();
                ++righeLette_;
                return true;
            }
            return false;
        }
        cercaDa = posizione_ + giaVisti;
    }
}

// Reads and decodes the next block; drops the text already handed out.
// Returns false when the source had nothing more to give.
bool LettoreInterscambio::Riempi() {
    if (fineSorgente_) return false;
    // Shifts the text, so any index into testo_ that the caller holds is void after this call,
    // except posizione_, which is reset.
    testo_.erase(0, posizione_);
    posizione_ = 0;

    // The bytes at the front are an incomplete sequence left by the previous block; the new ones
    // go right after them so that it can be completed.
    const std::size_t prima = grezzi_.size();
    grezzi_.resize(prima + DIMENSIONE_BLOCCO);
    std::size_t letti = 0;
    if (inScrittura_) {
        // What the writer has added so far: its end is the file's.
        letti = inScrittura_->Leggi(grezzi_.data() + prima, DIMENSIONE_BLOCCO);
        // A short read is normal while the writer is at work, so only 0 marks the end. A stream's
        // read, below, fills the whole block unless the input ends, so there a short one is
        // enough.
        fineSorgente_ = letti == 0;
    } else {
        sorgente_->read(reinterpret_cast<char *>(grezzi_.data() + prima), DIMENSIONE_BLOCCO);
        letti = static_cast<std::size_t>(sorgente_->gcount());
        // Only bad() is an error: a short last block also sets the fail bit.
        if (sorgente_->bad()) throw std::runtime_error("Errore di lettura del file da importare: " + nomeSorgente_);
        fineSorgente_ = letti < DIMENSIONE_BLOCCO;
    }
    grezzi_.resize(prima + letti);
    byteLetti_ += letti;

    if (!codificaNota_) RiconosciCodifica();
    const std::size_t lunghezzaPrima = testo_.size();
    // Runs even when no byte was read, because the last call must turn a leftover sequence into
    // replacement characters. That is why the result below also looks at whether testo_ grew.
    Decodifica(grezzi_.data(), grezzi_.size(), fineSorgente_);
    return letti > 0 || testo_.size() > lunghezzaPrima;
}

void LettoreInterscambio::RiconosciCodifica() {
    const unsigned char *b = grezzi_.data();
    const std::size_t n = grezzi_.size();
    std::size_t bom = 0;
    // UTF-32LE is tested before UTF-16LE, whose mark FF FE is the start of its own. Without a mark
    // the file is taken as Windows-1252, even if its bytes would be valid UTF-8.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        codifica_ = CodificaInterscambio::Utf32LE;
        bom = 4;
    } else if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        codifica_ = CodificaInterscambio::Utf32BE;
        bom = 4;
    } else if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        codifica_ = CodificaInterscambio::Utf8;
        bom = 3;
    } else if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        codifica_ = CodificaInterscambio::Utf16LE;
        bom = 2;
    } else if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        codifica_ = CodificaInterscambio::Utf16BE;
        bom = 2;
    } else {
        codifica_ = CodificaInterscambio::Windows1252;
    }
    grezzi_.erase(grezzi_.begin(), grezzi_.begin() + static_cast<std::ptrdiff_t>(bom));
    codificaNota_ = true;
}

// Appends the decoded form of the bytes to testo_, keeping in grezzi_ an
// incomplete sequence at the end (unless this is the last block).
void LettoreInterscambio::Decodifica(const unsigned char *dati, std::size_t quanti, bool ultimo) {
    std::size_t i = 0;
    switch (codifica_) {
    case CodificaInterscambio::Windows1252:
        testo_.reserve(testo_.size() + quanti + quanti / 8);
        for (; i < quanti; ++i) {
            const unsigned char b = dati[i];
            if (b < 0x80)
                testo_.push_back(static_cast<char>(b));
            else
                AggiungiUtf8(testo_, b < 0xA0 ? WINDOWS_1252_ALTI[b - 0x80] : char32_t(b));
        }
        break;
    case CodificaInterscambio::Utf8:
        while (i < quanti) {
            char32_t codice = 0;
            const int lunghezza = LunghezzaUtf8(dati + i, quanti - i, codice);
            // The sequence may go on in the next block, so its bytes stay in grezzi_.
            if (lunghezza == 0 && !ultimo) break;
            if (lunghezza <= 0) {
                AggiungiUtf8(testo_, SOSTITUTO);
                // Skips one byte only, so that what follows a bad lead byte is kept: C3 41 gives
                // the replacement character and then "A".
                ++i;
            } else {
                testo_.append(reinterpret_cast<const char *>(dati + i), static_cast<std::size_t>(lunghezza));
                i += static_cast<std::size_t>(lunghezza);
            }
        }
        break;
    case CodificaInterscambio::Utf16LE:
    case CodificaInterscambio::Utf16BE: {
        const bool le = codifica_ == CodificaInterscambio::Utf16LE;
        auto unita = [&](std::size_t k) -> char32_t {
            return le ? char32_t(dati[k] | (dati[k + 1] << 8)) : char32_t((dati[k] << 8) | dati[k + 1]);
        };
        while (i + 2 <= quanti) {
            const char32_t u = unita(i);
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (i + 4 > quanti) {
                    // Leaves the while loop with the high surrogate unread, to be joined to its
                    // other half in the next block.
                    if (!ultimo) break;
                    AggiungiUtf8(testo_, SOSTITUTO);
                    i += 2;
                    continue;
                }
                const char32_t v = unita(i + 2);
                if (v >= 0xDC00 && v <= 0xDFFF) {
                    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                    // 0x1F600.
                    AggiungiUtf8(testo_, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                    i += 4;
                } else {
                    AggiungiUtf8(testo_, SOSTITUTO);
                    // Only the unpaired half is consumed; the unit after it is decoded in its own
                    // right.
                    i += 2;
                }
            } else {
                AggiungiUtf8(testo_, (u >= 0xDC00 && u <= 0xDFFF) ? SOSTITUTO : u);
                i += 2;
            }
        }
        // An odd byte at the very end cannot form a unit and becomes one replacement character.
        if (ultimo && i < quanti) {
            AggiungiUtf8(testo_, SOSTITUTO);
            i = quanti;
        }
        break;
    }
    case CodificaInterscambio::Utf32LE:
    case CodificaInterscambio::Utf32BE: {
        const bool le = codifica_ == CodificaInterscambio::Utf32LE;
        for (; i + 4 <= quanti; i += 4) {
            const std::uint32_t c = le ? std::uint32_t(dati[i]) | std::uint32_t(dati[i + 1]) << 8 |
                                             std::uint32_t(dati[i + 2]) << 16 | std::uint32_t(dati[i + 3]) << 24
                                       : std::uint32_t(dati[i]) << 24 | std::uint32_t(dati[i + 1]) << 16 |
                                             std::uint32_t(dati[i + 2]) << 8 | std::uint32_t(dati[i + 3]);
            AggiungiUtf8(testo_, CodiceValido(c) ? char32_t(c) : SOSTITUTO);
        }
        // One to three bytes left at the end give a single replacement character together.
        if (ultimo && i < quanti) {
            AggiungiUtf8(testo_, SOSTITUTO);
            i = quanti;
        }
        break;
    }
    }
    // Done last, since `dati` points into grezzi_. What remains is the incomplete tail the next
    // block is appended to.
    grezzi_.erase(grezzi_.begin(), grezzi_.begin() + static_cast<std::ptrdiff_t>(i));
}
