// Tessiro's database file as the user set it up, not as a name in a folder:
// the real file behind "Tessiro.fdb" (symbolic links followed, the folder's
// too), what makes it the user's (owner, group, mode, extended attributes,
// the POSIX ACL among them), the other names it has, and the checks that
// refuse a swap that could not keep the file so.
//
// The new Tessiro, the safety copy and the journal go beside the real file,
// on its file system, and the swap renames over the real file: a link keeps
// pointing where it pointed.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct FileTessiro {
    std::string nome;     // Tessiro.fdb in the archive folder, as the user's settings name it
    std::string reale;    // the file behind it, every link followed (nome when it is no link)
    std::string cartella; // the real file's folder
    bool esiste = false;  // a regular file is there
};

// Resolves Tessiro.fdb of `cartellaArchivi`. A link whose target is missing
// resolves to that target (esiste false).
FileTessiro RisolviTessiro(const std::string &cartellaArchivi);

// What names one file: its device and inode (the link itself, not followed).
struct IdentitaFile {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    bool operator==(const IdentitaFile &altra) const {
        return dispositivo == altra.dispositivo && inode == altra.inode;
    }
    bool operator!=(const IdentitaFile &altra) const { return !(*this == altra); }
};

// False when nothing is at the path.
bool IdentitaDi(const std::string &percorso, IdentitaFile &identita);

// The other names of `reale` in its own folder (hard links), sorted; and in
// `altrove` how many more it has outside that folder.
std::vector<std::string> AltriNomi(const std::string &reale, std::size_t &altrove);

// The refusal of a run on this file, in Italian first, naming the file or the
// folder and what to do; empty when a swap there keeps its promise. Refused:
// a file with other hard links (they would keep the old data), a read-only
// file, a folder where this user cannot create, rename or remove a file
// (no write permission, or the sticky bit on a file of another owner).
// `perIlServer`: the file is written by a Firebird server, not by this
// process, so only its mode says whether it is read-only.
std::string ControllaFileTessiro(const FileTessiro &file, bool perIlServer);

// Gives `nuovo` what makes `modello` the user's file: owner and group (where
// this process may set them), mode, and every extended attribute (the POSIX
// ACL is one). Throws std::runtime_error when an attribute cannot be given:
// the new file would lose a right the user set.
void DaiIdentita(const std::string &nuovo, const std::string &modello);
