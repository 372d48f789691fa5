// The run's journal, and the next start's reading of it.
#include "importer/tessiro/GiornaleMigrazione.h"

#include "importer/sistema/Piattaforma.h"
#include "importer/tessiro/FileTessiro.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The constructor names journals with this prefix and Giornali finds them by it, so the two must
// stay in step.
const char *const PREFISSO = "importa_quarvo-giornale-";
// LeggiGiornale compares the whole first line with this; a journal that opens otherwise is not
// valido, and Riprendi is not run on it.
const char *const INTESTAZIONE = "importa_quarvo giornale 1";

// A journal record is one line with its fields parted by tabs, so a path holding either character
// would break it. The backslash is doubled as well, or Sprotetto could not tell a real backslash
// followed by n from a newline.
std::string Protetto(const std::string &testo) {
    std::string fuori;
    for (char c : testo) {
        if (c == '\\')
            fuori += "\\\\";
        else if (c == '\n')
            fuori += "\\n";
        else if (c == '\t')
            fuori += "\\t";
        else
            fuori += c;
    }
    return fuori;
}

// The inverse of Protetto, in one pass from left to right: a doubled backslash is consumed as a
// pair, so an n after it stays an n. Replacing one sequence at a time over the whole text would
// get that case wrong. A lone backslash at the end is kept as it is.
std::string Sprotetto(const std::string &testo) {
    std::string fuori;
    for (std::size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] != '\\' || i + 1 == testo.size()) {
            fuori += testo[i];
            continue;
        }
        const char c = testo[++i];
        fuori += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return fuori;
}

// Gives two fields, not one: this is why "creato" and "tessiro" records have four fields when read
// back, with the path last.
std::string Identita(const IdentitaFile &identita) {
    return std::to_string(identita.dispositivo) + "\t" + std::to_string(identita.inode);
}

// Syncing a file does not by itself put its name on the disk; that takes a sync of the folder. It
// is done as far as possible: a folder that cannot be opened is passed over.
void SincronizzaCartella(const std::string &cartella) {
    const int fd = ::open(cartella.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// `errore` is written only on failure. A file that is already gone counts as a failure too.
bool Rimuovi(const std::string &percorso, std::string &errore) {
    if (::unlink(percorso.c_str()) == 0) return true;
    errore = std::strerror(errno);
    return false;
}

} // namespace

GiornaleMigrazione::GiornaleMigrazione(const std::string &cartella, const std::string &reale) {
    // If nothing can be read at `reale`, the journal records zeros for device and inode.
    IdentitaFile tessiro;
    IdentitaDi(reale, tessiro);
    // O_EXCL refuses a name already taken, so the time in the name moves on by a second until one
    // is free. Any other error leaves the loop and throws below.
    for (std::time_t quando = std::time(nullptr);; ++quando) {
        percorso_ =
            UnisciPercorso(cartella, PREFISSO + MarcaTemporale(quando) + "-" + std::to_string(::getpid()) + ".txt");
        descrittore_ = ::open(percorso_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descrittore_ >= 0 || errno != EEXIST) break;
    }
    if (descrittore_ < 0)
        throw std::runtime_error("Impossibile scrivere il giornale della migrazione " + percorso_ + ": " +
                                 std::strerror(errno) + ".");
    // The opening goes out in one write: header, process and Tessiro's identity before the run
    // touched it. The "tessiro" record is what makes the journal valido for a later reader, and
    // its identity is the one Riprendi compares everything with.
    Scrivi(std::string(INTESTAZIONE) + "\nprocesso\t" + std::to_string(::getpid()) + "\ntessiro\t" + Identita(tessiro) +
           "\t" + Protetto(reale));
    SincronizzaCartella(cartella);
}

// The clean-up when the run ends within the process, by success or by exception. Announced files
// that were not kept are deleted, or moved back to their old name if they came by Sposta and that
// name is still free. The journal itself goes last, so a stop halfway through still leaves it for
// the next start.
GiornaleMigrazione::~GiornaleMigrazione() {
    if (descrittore_ < 0) return;
    for (const std::string &percorso : annunciati_) {
        if (std::find(tenuti_.begin(), tenuti_.end(), percorso) != tenuti_.end()) continue;
        const auto spostato = std::find_if(spostati_.begin(), spostati_.end(),
                                           [&percorso](const auto &voce) { return voce.first == percorso; });
        if (spostato == spostati_.end())
            ::unlink(percorso.c_str());
        else if (!fs::exists(spostato->second))
            ::rename(percorso.c_str(), spostato->second.c_str());
    }
    ::close(descrittore_);
    ::unlink(percorso_.c_str());
    SincronizzaCartella(fs::path(percorso_).parent_path().string());
}

// Returns only once the record is on the disk, which is what lets a step be announced before it is
// carried out. A partial write counts as a failure.
void GiornaleMigrazione::Scrivi(const std::string &riga) {
    const std::string testo = riga + "\n";
    if (::write(descrittore_, testo.data(), testo.size()) != static_cast<ssize_t>(testo.size()) ||
        ::fdatasync(descrittore_) != 0)
        throw std::runtime_error("Impossibile scrivere il giornale della migrazione " + percorso_ + ": " +
                                 std::strerror(errno));
}

// To be called before the file is made: a stop between the two then leaves a record without a
// file, which Riprendi passes over, and not a file nobody knows of. If the record cannot be
// written, the exception comes before the path enters the list.
void GiornaleMigrazione::Crea(const std::string &percorso) {
    Scrivi("crea\t" + Protetto(percorso));
    annunciati_.push_back(percorso);
    // A move that did not happen: the file there is the run's own copy.
    spostati_.erase(std::remove_if(spostati_.begin(), spostati_.end(),
                                   [&percorso](const auto &voce) { return voce.first == percorso; }),
                    spostati_.end());
}

// Called once the file exists, as only then has it an inode to record. With this record Riprendi
// can recognise the file exactly; without it, it can only rule out the old and the current
// Tessiro.
void GiornaleMigrazione::Creato(const std::string &percorso) {
    IdentitaFile identita;
    if (IdentitaDi(percorso, identita)) Scrivi("creato\t" + Identita(identita) + "\t" + Protetto(percorso));
}

// Announces that the file at `da` is to be renamed to `percorso`. Both ends are kept so that an
// undo renames it back and does not delete it.
void GiornaleMigrazione::Sposta(const std::string &percorso, const std::string &da) {
    Scrivi("sposta\t" + Protetto(percorso) + "\t" + Protetto(da));
    annunciati_.push_back(percorso);
    spostati_.emplace_back(percorso, da);
}

// The path is done with: the destructor leaves alone whatever may stand there later, and so does
// the next start.
void GiornaleMigrazione::Tolto(const std::string &percorso) {
    Scrivi("tolto\t" + Protetto(percorso));
    tenuti_.push_back(percorso);
}

// Keeps the file from the destructor only. Nothing is written, so after a hard stop the next start
// still treats it as a file of the run; Tieni protects it in both cases.
void GiornaleMigrazione::Conserva(const std::string &percorso) { tenuti_.push_back(percorso); }

void GiornaleMigrazione::Tieni(const std::string &percorso) {
    Scrivi("tenuto\t" + Protetto(percorso));
    tenuti_.push_back(percorso);
}

// Collega and Rinomina both name the copy of the old file. They differ in what an undo may do: a
// linked copy is a second name that can be removed while Tessiro keeps its own, a renamed one may
// be the only name the old data has.
void GiornaleMigrazione::Collega(const std::string &copia) { Scrivi("collega\t" + Protetto(copia)); }
void GiornaleMigrazione::Rinomina(const std::string &copia) { Scrivi("rinomina\t" + Protetto(copia)); }
// Gives only the path of the new file. Riprendi takes its identity from the Crea and Creato
// records of the same path, without which it cannot recognise a finished swap.
void GiornaleMigrazione::Scambia(const std::string &nuovo) { Scrivi("scambia\t" + Protetto(nuovo)); }
void GiornaleMigrazione::Scambiato() { Scrivi("scambiato"); }

namespace {

// One journal as the next start reads it.
struct Voce {
    std::string percorso;
    // True once a "creato" record was read; until then `identita` is only zeros.
    bool conIdentita = false;
    IdentitaFile identita;
    std::string da; // a copy moved here from `da` by a restore
    // Set by "tolto" and by "tenuto" alike: gone or to be kept, Riprendi does not touch it.
    bool tolto = false;
};

Voce VoceDi(const std::string &percorso) {
    Voce voce;
    voce.percorso = percorso;
    return voce;
}

struct Giornale {
    bool valido = false;
    // Stays 0 when the record was not read, which ProcessoVivo takes as a run no longer going.
    long processo = 0;
    std::string tessiro;
    // Tessiro's identity when the run began. A rename and a hard link both keep the inode, so the
    // old file is recognised under whichever name it has.
    IdentitaFile vecchio;
    std::vector<Voce> voci;
    std::string copia;     // collega or rinomina
    bool rinomina = false; // the copy by renaming, no hard link
    std::string nuovo;     // scambia
    bool scambiato = false;

    // The pointer goes into the vector and holds only until the next entry is added.
    Voce *Trova(const std::string &percorso) {
        for (Voce &voce : voci)
            if (voce.percorso == percorso) return &voce;
        return nullptr;
    }
};

// An empty line gives no fields at all, hence the check in LeggiGiornale before c[0] is read.
std::vector<std::string> Campi(const std::string &riga) {
    std::vector<std::string> campi;
    std::stringstream flusso(riga);
    std::string campo;
    while (std::getline(flusso, campo, '\t')) campi.push_back(campo);
    return campi;
}

// std::stoull throws on text that is no number; the catch in LeggiGiornale then ends the reading
// there.
IdentitaFile IdentitaDaTesto(const std::string &dispositivo, const std::string &inode) {
    IdentitaFile identita;
    identita.dispositivo = static_cast<dev_t>(std::stoull(dispositivo));
    identita.inode = static_cast<ino_t>(std::stoull(inode));
    return identita;
}

Giornale LeggiGiornale(const std::string &percorso) {
    Giornale giornale;
    std::ifstream file(percorso, std::ios::binary);
    std::string riga;
    if (!std::getline(file, riga) || riga != INTESTAZIONE) return giornale;
    // The try encloses the whole loop, not one record: the first that does not parse ends the
    // reading, and what was gathered before it is returned. A record of unknown type or with
    // another number of fields is skipped without stopping.
    try {
        while (std::getline(file, riga)) {
            const std::vector<std::string> c = Campi(riga);
            if (c.empty()) continue;
            const std::string &tipo = c[0];
            if (tipo == "processo" && c.size() == 2) {
                giornale.processo = std::stol(c[1]);
            } else if (tipo == "tessiro" && c.size() == 4) {
                giornale.vecchio = IdentitaDaTesto(c[1], c[2]);
                giornale.tessiro = Sprotetto(c[3]);
                giornale.valido = true;
            } else if (tipo == "crea" && c.size() == 2) {
                // Follows GiornaleMigrazione::Crea: a path announced as a move and then as a
                // creation holds the run's own file, to be deleted and not moved back.
                if (Voce *voce = giornale.Trova(Sprotetto(c[1])))
                    voce->da.clear();
                else
                    giornale.voci.push_back(VoceDi(Sprotetto(c[1])));
            } else if (tipo == "sposta" && c.size() == 3) {
                Voce voce = VoceDi(Sprotetto(c[1]));
                voce.da = Sprotetto(c[2]);
                giornale.voci.push_back(voce);
            } else if (tipo == "creato" && c.size() == 4) {
                // A later "creato" for the same path replaces the identity, so a file made again
                // is known by its latest inode.
                if (Voce *voce = giornale.Trova(Sprotetto(c[3]))) {
                    voce->conIdentita = true;
                    voce->identita = IdentitaDaTesto(c[1], c[2]);
                }
            } else if ((tipo == "tolto" || tipo == "tenuto") && c.size() == 2) {
                if (Voce *voce = giornale.Trova(Sprotetto(c[1]))) voce->tolto = true;
            } else if ((tipo == "collega" || tipo == "rinomina") && c.size() == 2) {
                giornale.copia = Sprotetto(c[1]);
                giornale.rinomina = tipo == "rinomina";
            } else if (tipo == "scambia" && c.size() == 2) {
                giornale.nuovo = Sprotetto(c[1]);
            } else if (tipo == "scambiato") {
                giornale.scambiato = true;
            }
        }
    } catch (const std::exception &) {
        // a line cut short by the stop: what came before it stands
    }
    return giornale;
}

// Whether the run that wrote the journal is still going.
bool ProcessoVivo(long processo) {
    // After a restart process numbers are given out again, so a journal may bear the number this
    // very process now has; that is not taken as a run still going.
    if (processo <= 0 || processo == ::getpid()) return false;
    // Signal 0 delivers nothing and only tests whether the process exists. A refusal for lack of
    // permission means that it does, under another user, so only ESRCH counts as gone.
    if (::kill(static_cast<pid_t>(processo), 0) != 0 && errno == ESRCH) return false;
    std::ifstream comm("/proc/" + std::to_string(processo) + "/comm");
    std::string nome;
    std::getline(comm, nome);
    // The number may since have gone to another program, so the process must also bear this
    // program's name. If the name cannot be read, the run counts as ended.
    return nome.rfind("importa_quarv", 0) == 0;
}

std::vector<std::string> Giornali(const std::string &cartella) {
    std::vector<std::string> giornali;
    std::error_code errore;
    for (const auto &voce : fs::directory_iterator(cartella, errore)) {
        const std::string nome = voce.path().filename().string();
        if (nome.rfind(PREFISSO, 0) == 0 && voce.path().extension() == ".txt") giornali.push_back(voce.path().string());
    }
    // The folder is listed in no fixed order; sorting makes the journals be handled, and reported,
    // in the order of their names.
    std::sort(giornali.begin(), giornali.end());
    return giornali;
}

// Finishes or undoes one journal's run; returns its lines for the user.
std::string Riprendi(Giornale &g) {
    std::string fatto, nonFatto;
    IdentitaFile oraTessiro;
    const bool tessiroC = IdentitaDi(g.tessiro, oraTessiro);
    IdentitaFile nuovo;
    const Voce *voceNuovo = g.nuovo.empty() ? nullptr : g.Trova(g.nuovo);
    // The new file counts as known only if its "creato" record was read; its path alone would not
    // prove what stands there now.
    const bool nuovoNoto = voceNuovo != nullptr && voceNuovo->conIdentita;
    if (nuovoNoto) nuovo = voceNuovo->identita;
    IdentitaFile copia;
    // The copy counts only if it is still the old Tessiro's own inode; another file under that
    // name is neither moved nor removed as the copy.
    const bool copiaC = !g.copia.empty() && IdentitaDi(g.copia, copia) && copia == g.vecchio;

    // How far the swap went, from the files themselves.
    bool scambiato = false;
    // Say the old file was inode 10 and the new one 20. Tessiro's name on 20: the swap was done.
    // No such name, but the copy on 10: it stopped between the two renames. The name on 10:
    // Tessiro was not replaced. Anything else, such as 30, or no name and no copy either: nothing
    // is done to Tessiro or the copy.
    if (tessiroC && nuovoNoto && oraTessiro == nuovo) {
        scambiato = true;
        fatto += "- la sostituzione era già avvenuta: " + g.tessiro + " contiene il nuovo Tessiro";
        fatto += copiaC ? "; i dati di prima sono nella copia " + g.copia + "\n" : "\n";
    } else if (!tessiroC && copiaC) {
        // Cut between its two renames (a file system without hard links):
        // the new file, on the disk since before the swap, takes the name.
        IdentitaFile qui;
        if (nuovoNoto && IdentitaDi(g.nuovo, qui) && qui == nuovo &&
            ::rename(g.nuovo.c_str(), g.tessiro.c_str()) == 0) {
            // Keeps the loop below from treating the new file's old path as a leftover.
            scambiato = true;
            fatto += "- completata la sostituzione: " + g.tessiro +
                     " contiene il nuovo Tessiro; i dati di prima "
                     "sono nella copia " +
                     g.copia + "\n";
        } else if (::rename(g.copia.c_str(), g.tessiro.c_str()) == 0) {
            // Reached when the new file is not recognised or could not be renamed: the old data
            // take their name back, so that Tessiro is not left missing.
            fatto += "- rimesso il Tessiro di prima al suo posto: " + g.copia + " è di nuovo " + g.tessiro + "\n";
        } else {
            nonFatto += "- " + g.tessiro + " manca e non è stato possibile rimettervi " + g.copia + ": " +
                        std::strerror(errno) + "\n";
        }
    } else if (tessiroC && oraTessiro == g.vecchio) {
        fatto += "- Tessiro non era stato modificato da quella migrazione: " + g.tessiro + " è quello di prima\n";
        // A second name of the user's file that the swap made: the file keeps its own.
        if (copiaC && !g.rinomina) {
            // This removes a name, not the data: Tessiro's own name was just found on the same
            // inode.
            std::string errore;
            if (Rimuovi(g.copia, errore))
                fatto += "- rimosso il secondo nome " + g.copia + " dato a " + g.tessiro + "\n";
            else
                nonFatto += "- " + g.copia + " (secondo nome di " + g.tessiro + "): " + errore + "\n";
        }
    } else {
        nonFatto += "- " + g.tessiro + " non è più il file che quella migrazione aveva trovato: lasciato com'è";
        nonFatto += copiaC ? ", come la copia " + g.copia + "\n" : "\n";
    }

    // The leftovers come after the swap is settled, because a new file that has just become
    // Tessiro must not be taken for one.
    for (const Voce &voce : g.voci) {
        if (voce.tolto || (scambiato && voce.percorso == g.nuovo)) continue;
        IdentitaFile qui;
        // Announced but not there: never made, or already gone. There is nothing to report.
        if (!IdentitaDi(voce.percorso, qui)) continue;
        // With a recorded identity the file must match it exactly. Without one, the run stopped
        // between Crea and Creato, and the file is taken as the run's own unless it is the old
        // Tessiro or the one that stood at Tessiro's name when Riprendi began.
        const bool stesso =
            voce.conIdentita ? qui == voce.identita : qui != g.vecchio && (!tessiroC || qui != oraTessiro);
        if (!stesso) {
            nonFatto += "- " + voce.percorso + " non è più il file che la migrazione aveva creato: lasciato com'è\n";
            continue;
        }
        if (!voce.da.empty()) {
            // A copy that a restore had moved here goes back to its name.
            if (!fs::exists(voce.da) && ::rename(voce.percorso.c_str(), voce.da.c_str()) == 0)
                fatto += "- rimessa la copia " + voce.da + " al suo nome\n";
            else
                nonFatto += "- la copia spostata in " + voce.percorso + " non è tornata a " + voce.da + "\n";
            continue;
        }
        std::string errore;
        // A failure here does not stop the loop; it goes among the things not done, with its
        // reason, and the next entry is tried.
        if (Rimuovi(voce.percorso, errore))
            fatto += "- rimosso " + voce.percorso + "\n";
        else
            nonFatto += "- " + voce.percorso + " non rimosso: " + errore + "\n";
    }
    std::string testo = fatto;
    if (!nonFatto.empty()) testo += "Non fatto:\n" + nonFatto;
    return testo;
}

} // namespace

// Changes nothing on the disk. It applies the same test as RiprendiMigrazioniInterrotte, so true
// means that there is at least one journal for that function to deal with.
bool CiSonoGiornaliInterrotti(const std::string &cartella) {
    for (const std::string &percorso : Giornali(cartella))
        if (!ProcessoVivo(LeggiGiornale(percorso).processo)) return true;
    return false;
}

std::string RiprendiMigrazioniInterrotte(const std::string &cartella) {
    std::string testo;
    for (const std::string &percorso : Giornali(cartella)) {
        Giornale giornale = LeggiGiornale(percorso);
        // The journal of a run still going is left alone, and so are its files: undoing them would
        // pull them from under that run.
        if (ProcessoVivo(giornale.processo)) continue;
        // A journal without a readable "tessiro" record gives nothing to compare files with, so
        // only the journal itself is removed.
        if (giornale.valido) testo += Riprendi(giornale);
        ::unlink(percorso.c_str());
        testo += "- rimosso il giornale " + percorso + "\n";
    }
    SincronizzaCartella(cartella);
    // Each journal handled adds at least its own removal line, so an empty text means that there
    // was none, or only those of runs still going.
    if (testo.empty()) return "";
    return "Una migrazione interrotta (computer spento o programma chiuso a forza) aveva lasciato il suo giornale "
           "nella cartella di Tessiro " +
           cartella + ". Secondo il giornale:\n" + testo;
}
