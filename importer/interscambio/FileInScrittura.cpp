// Following a file that its writer is still adding to.
#include "importer/interscambio/FileInScrittura.h"

#include "importer/interfaccia/Arresti.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long the reader sleeps at the end of the bytes so far: the writer
// adds about a megabyte at a time.
constexpr std::chrono::milliseconds PAUSA(10);

// The writer's temporary file: ".<name>." and the six characters mkstemp
// puts in place of XXXXXX (its held lines' file, ".<name>.XXXXXX.righe.XXXXXX",
// is unnamed at once and never the one to read).
bool FileTemporaneoDi(const std::string &nome, const std::string &finale) {
    const std::string inizio = "." + finale + ".";
    return nome.size() == inizio.size() + 6 && nome.compare(0, inizio.size(), inizio) == 0 &&
           nome.find('.', inizio.size()) == std::string::npos;
}

// The writer's file as it stands now: the final path when it is there, else
// the temporary file; empty before the writer has made either.
std::string FileDelloScrittore(const std::string &finale) {
    std::error_code errore;
    if (std::filesystem::exists(finale, errore)) return finale;
    const std::filesystem::path cartella = std::filesystem::path(finale).parent_path();
    const std::string nome = std::filesystem::path(finale).filename().string();
    for (std::filesystem::directory_iterator voce(cartella, errore), fine; !errore && voce != fine;
         voce.increment(errore))
        if (FileTemporaneoDi(voce->path().filename().string(), nome)) return voce->path().string();
    return "";
}

int ApriInLettura(const std::string &percorso) { return ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC); }

} // namespace

FileInScrittura::FileInScrittura(std::shared_ptr<const ScritturaInCorso> scrittura, std::function<bool()> interruzione)
    : scrittura_(std::move(scrittura)), interruzione_(std::move(interruzione)) {
    if (!scrittura_) throw std::invalid_argument("FileInScrittura: no writer given");
}

FileInScrittura::~FileInScrittura() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileInScrittura::Apri() {
    const std::string &finale = scrittura_->Percorso();
    // The writer's end is read before the folder, so that a writer that
    // ended well has its file at the final path by then.
    const bool finita = scrittura_->Finita();
    if (finita) scrittura_->LanciaSeFallita();
    const std::string trovato = FileDelloScrittore(finale);
    if (trovato.empty() && finita) scrittura_->LanciaSenzaFile();
    // Renamed or removed since it was found: it is looked for again.
    if (!trovato.empty()) fd_ = ApriInLettura(trovato);
    return fd_ >= 0;
}

void AttendiFileInScrittura(const ScritturaInCorso &scrittura, const std::function<bool()> &interruzione) {
    while (!scrittura.Finita() && FileDelloScrittore(scrittura.Percorso()).empty()) {
        if (interruzione && interruzione()) throw RunInterrotta();
        scrittura.AttendiFine(PAUSA);
    }
}

bool FileInScrittura::Completo() {
    if (!scrittura_->Finita()) return false;
    scrittura_->LanciaSeFallita();
    struct stat finale = {};
    if (::stat(scrittura_->Percorso().c_str(), &finale) != 0) scrittura_->LanciaSenzaFile();
    struct stat letto = {};
    if (::fstat(fd_, &letto) != 0 || letto.st_dev != finale.st_dev || letto.st_ino != finale.st_ino)
        throw FileSostituito(scrittura_->Percorso());
    dimensione_ = static_cast<std::uintmax_t>(finale.st_size);
    return true;
}

std::uintmax_t FileInScrittura::Dimensione() const {
    if (completo_) return dimensione_;
    struct stat letto = {};
    if (fd_ < 0 || !scrittura_->Finita() || ::fstat(fd_, &letto) != 0) return 0;
    return static_cast<std::uintmax_t>(letto.st_size);
}

void FileInScrittura::Attendi() const {
    if (interruzione_ && interruzione_()) throw RunInterrotta();
    scrittura_->AttendiFine(PAUSA);
}

std::size_t FileInScrittura::Leggi(unsigned char *dove, std::size_t quanti) {
    while (fd_ < 0 && !Apri()) Attendi();
    for (;;) {
        const ssize_t letti = ::read(fd_, dove, quanti);
        if (letti < 0 && errno == EINTR) continue;
        if (letti < 0) throw std::runtime_error("Errore di lettura del file da importare: " + scrittura_->Percorso());
        if (letti > 0 || completo_) return static_cast<std::size_t>(letti);
        // Once the file is known complete, what it still holds past this
        // point is read before the end is said.
        if (Completo()) {
            completo_ = true;
            continue;
        }
        Attendi();
    }
}
