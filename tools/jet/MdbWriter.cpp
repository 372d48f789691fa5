// Putting a Jet 4 file together: page plan, catalog, maps, definitions.
//
// Page plan: 0 header, 1 first page of usage-map rows, 2 the catalog's table
// definition (readers look for it there), then each table's definition pages
// when it is added; data and long-value pages as rows arrive; at the end the
// catalog's data pages, usage-map pages and further pages of map rows.
#include "tools/jet/MdbWriter.h"

#include "tools/jet/HeaderPage.h"
#include "tools/jet/JetFormat.h"
#include "tools/jet/JetText.h"
#include "tools/jet/RowPage.h"
#include "tools/jet/TableDefinition.h"
#include "tools/jet/UsageMap.h"

#include <algorithm>

namespace jet {

using namespace format;

namespace {
constexpr uint32_t kMapRowsPage = 1;
constexpr int64_t kTableObject = 1;
constexpr int64_t kSystemObjectFlags = static_cast<int32_t>(0x80000002u);

// Collects usage-map rows and puts them on pages of map rows.
class MapRows {
public:
    size_t Add(std::vector<uint8_t> row) {
        rows_.push_back(std::move(row));
        return rows_.size() - 1;
    }
    // Writes the rows from page 1 on; returns each row's pg_row.
    std::vector<uint32_t> Write(PageFile &file) {
        std::vector<uint32_t> where;
        RowPage page;
        page.Reset(0);
        uint32_t pageNo = kMapRowsPage;
        for (const auto &row : rows_) {
            if (!page.Fits(row.size())) {
                file.Write(pageNo, page.Bytes());
                pageNo = file.Allocate();
                page.Reset(0);
            }
            where.push_back(PgRow(pageNo, page.Rows()));
            std::copy(row.begin(), row.end(), page.AddRow(row.size()));
        }
        file.Write(pageNo, page.Bytes());
        return where;
    }

private:
    std::vector<std::vector<uint8_t>> rows_;
};
} // namespace

MdbWriter::MdbWriter(const std::string &path, const WriterOptions &options) : file_(path), options_(options) {
    file_.Allocate(); // header
    file_.Allocate(); // map rows
    const uint32_t catalogPage = file_.Allocate();
    catalog_ = std::make_unique<TableWriter>(MakeCatalogLayout(), file_, catalogPage, 1);
}

MdbWriter::~MdbWriter() = default;

TableWriter &MdbWriter::AddTable(const TableDef &def) {
    if (finished_) throw WriteError("the archive is already finished");
    if (SameJetName(def.name, catalog_->Layout().name)) throw WriteError("the table name " + def.name + " is reserved");
    for (const auto &t : tables_)
        if (SameJetName(t->Layout().name, def.name)) throw WriteError("two tables are named " + def.name);
    TableLayout layout = MakeTableLayout(def);
    const uint32_t pages = TableDefinitionPages(BuildTableDefinition(layout, TableLinks()).size());
    const uint32_t first = file_.Allocate(pages);
    tables_.push_back(std::make_unique<TableWriter>(std::move(layout), file_, first, pages));
    return *tables_.back();
}

void MdbWriter::Finish() {
    if (finished_) throw WriteError("the archive is already finished");
    finished_ = true;
    for (auto &t : tables_) t->Flush();

    catalog_->AddRow({Value::FromInteger(kCatalogTdefPage), Value::FromText(catalog_->Layout().name),
                      Value::FromInteger(kTableObject), Value::FromInteger(kSystemObjectFlags), Value::Null()});
    for (const auto &t : tables_)
        catalog_->AddRow({Value::FromInteger(t->TdefPage()), Value::FromText(t->Layout().name),
                          Value::FromInteger(kTableObject), Value::FromInteger(0), Value::Null()});
    catalog_->Flush();

    std::vector<TableWriter *> all{catalog_.get()};
    for (auto &t : tables_) all.push_back(t.get());

    MapRows maps;
    const size_t empty = maps.Add(BuildUsageMap({}, file_));
    std::vector<size_t> used, longValues;
    for (TableWriter *t : all) {
        used.push_back(maps.Add(BuildUsageMap(t->DataPages(), file_)));
        longValues.push_back(maps.Add(BuildUsageMap(t->LongValuePages(), file_)));
    }
    const std::vector<uint32_t> where = maps.Write(file_);

    for (size_t i = 0; i < all.size(); ++i) {
        TableLinks links;
        links.rowCount = all[i]->RowCount();
        links.usedMap = where[used[i]];
        links.freeMap = where[empty];
        links.longValueMap = where[longValues[i]];
        links.emptyMap = where[empty];
        WriteTableDefinition(BuildTableDefinition(all[i]->Layout(), links), all[i]->TdefPage(), all[i]->TdefPages(),
                             file_);
    }
    file_.Write(0, BuildHeaderPage(options_.creationDate).data());
    file_.Close();
}

} // namespace jet
