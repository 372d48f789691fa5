// The Jet 4 (.mdb) writer: creates an Access 2000-2003 file holding the
// tables a caller describes, readable by mdbtools' libmdb and other Jet
// readers. Rows are streamed: memory stays small whatever the table sizes.
//
//   jet::MdbWriter out("Quarvo.mdb");
//   jet::TableWriter &t = out.AddTable({"CondPag", {{"id", jet::JetType::Long},
//                                      {"Descrizione", jet::JetType::Text, 50}}, {"id"}});
//   t.AddRow({jet::Value::FromInteger(1), jet::Value::FromText("Rimessa diretta")});
//   out.Finish();
//
// Tables may be filled in any order, even alternately. The file appears at
// its path only when Finish() succeeds (it is written beside it as
// "<path>.partial" until then); a writer destroyed without a successful
// Finish() removes what it wrote and leaves any older file at the path alone.
#pragma once

#include "tools/jet/PageFile.h"
#include "tools/jet/TableDef.h"
#include "tools/jet/TableWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace jet {

struct WriterOptions {
    // Creation date in the header (days since 1899-12-30); 0 leaves it unset
    // so that the same input always gives the same bytes.
    double creationDate = 0.0;
};

class MdbWriter {
public:
    // Starts the file; WriteError when it cannot be created.
    explicit MdbWriter(const std::string &path, const WriterOptions &options = WriterOptions());
    ~MdbWriter();
    MdbWriter(const MdbWriter &) = delete;
    MdbWriter &operator=(const MdbWriter &) = delete;

    // Adds a table; WriteError when Access would refuse its definition or its
    // name is taken. The reference stays valid until the writer goes away.
    TableWriter &AddTable(const TableDef &def);
    // Writes the catalog, usage maps, table definitions and header, and closes
    // the file. No table takes rows afterwards.
    void Finish();

private:
    PageFile file_;
    WriterOptions options_;
    std::unique_ptr<TableWriter> catalog_;
    std::vector<std::unique_ptr<TableWriter>> tables_;
    bool finished_ = false;
};

} // namespace jet
