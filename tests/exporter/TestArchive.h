// Small Jet archives built inside a test with the Jet writer, in a private
// temporary folder removed when the test ends.
#pragma once

#include "tools/jet/MdbWriter.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace testarchive {

// Each object owns one folder and deletes it with its contents. Copying is disabled because the
// first copy destroyed would remove the folder the other still uses.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "archive-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // returns null on failure.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
        if (path_.empty()) throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::string File(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct Table {
    jet::TableDef def;
    std::vector<std::vector<jet::Value>> rows;
};

inline jet::Value I(int64_t v) { return jet::Value::FromInteger(v); }
inline jet::Value R(double v) { return jet::Value::FromReal(v); }
inline jet::Value T(std::string v) { return jet::Value::FromText(std::move(v)); }
inline jet::Value N() { return jet::Value::Null(); }

// Tables are written one after another, each with its rows in the given order; Finish comes last,
// once everything has been added.
inline void Write(const std::string &path, const std::vector<Table> &tables) {
    jet::MdbWriter out(path);
    for (const auto &t : tables) {
        jet::TableWriter &w = out.AddTable(t.def);
        for (const auto &row : t.rows) w.AddRow(row);
    }
    out.Finish();
}

} // namespace testarchive
