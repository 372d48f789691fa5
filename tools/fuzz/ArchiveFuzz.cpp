// libFuzzer entry point for the archive access: the input is written to a
// file of its own in /dev/shm and read as an archive the way the exporter
// reads one. Every failure must be an ArchiveError; anything else (a crash,
// a hang, an out-of-bounds access) is what the fuzzer reports.
#include "exporter/Archive.h"
#include "exporter/MdbArchive.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size) {
    static const std::string path = "/dev/shm/archive-fuzz-" + std::to_string(getpid()) + ".mdb";
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        std::vector<std::string> tables = archive::MdbArchive(path).TableNames();
        auto db = archive::Database::Open(path);
        for (const auto &t : tables) {
            try {
                auto rs = db->OpenRecordset("SELECT * FROM [" + t + "]", archive::RecordsetKind::Snapshot);
                if (!rs->IsEOF()) {
                    rs->MoveLast();
                    rs->MoveFirst();
                }
                auto table = db->OpenRecordset(t, archive::RecordsetKind::Table);
                archive::Value key;
                key.isNull = false;
                key.integer = 1;
                table->SeekPrimaryKeyNoMatch(key);
            } catch (const archive::ArchiveError &) {
            }
        }
    } catch (const archive::ArchiveError &) {
    }
    return 0;
}
