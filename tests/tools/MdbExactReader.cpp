// Exact reading through libmdb for the Jet writer's tests.
#include "MdbExactReader.h"

#include <mdbtools.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace jettest {

namespace {

// Lets unique_ptr release libmdb objects when an exception leaves ReadWithLibmdb. unique_ptr does
// not call its deleter on null, so a failed open is not closed.
struct HandleCloser {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};

// A column type outside this list throws, so the whole read stops instead of returning a value of
// doubtful type.
jet::JetType JetTypeOf(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
        return jet::JetType::Boolean;
    case MDB_BYTE:
        return jet::JetType::Byte;
    case MDB_INT:
        return jet::JetType::Integer;
    case MDB_LONGINT:
        return jet::JetType::Long;
    case MDB_MONEY:
        return jet::JetType::Currency;
    case MDB_FLOAT:
        return jet::JetType::Single;
    case MDB_DOUBLE:
        return jet::JetType::Double;
    case MDB_DATETIME:
        return jet::JetType::DateTime;
    case MDB_TEXT:
        return jet::JetType::Text;
    case MDB_MEMO:
        return jet::JetType::Memo;
    default:
        throw std::runtime_error("unexpected libmdb column type " + std::to_string(mdbType));
    }
}

// Works on the page now in mdb->pg_buf, so the row's page must be loaded. The text from libmdb
// belongs to the caller: it is copied, then released with g_free, which accepts null.
std::string ToString(MdbHandle *mdb, int start, int type, int size) {
    if (size == 0) return std::string();
    char *text = mdb_col_to_string(mdb, mdb->pg_buf, start, type, size);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// `field` holds only a position and a size within mdb->pg_buf, so this must run before another row
// is fetched.
ReadValue ReadOne(MdbHandle *mdb, const MdbColumn *col, const MdbField &field) {
    ReadValue v;
    v.type = JetTypeOf(col->col_type);
    const unsigned char *buf = static_cast<const unsigned char *>(mdb->pg_buf);
    if (col->col_type == MDB_BOOL) {
        v.isNull = false;
        // Jet keeps a Boolean in the row's null mask, where "null" means false. The value is
        // therefore the flag inverted, and the result is never null.
        v.integer = field.is_null ? 0 : 1;
        return v;
    }
    // A new ReadValue starts as null, so v can be returned as it is.
    if (field.is_null) return v;
    v.isNull = false;
    const int s = field.start;
    switch (col->col_type) {
    case MDB_BYTE:
        v.integer = buf[s];
        break;
    case MDB_INT:
        // The cast restores the sign: the bits 0x8000 become -32768.
        v.integer = static_cast<int16_t>(mdb_get_int16(mdb->pg_buf, s));
        break;
    case MDB_LONGINT:
        v.integer = static_cast<int32_t>(mdb_get_int32(mdb->pg_buf, s));
        break;
    case MDB_MONEY: {
        uint64_t bits = 0;
        // The stored bytes run from lowest to highest, so they are taken from the last to the
        // first. For 15000 (0x3A98) the bytes begin 98 3A: i = 1 gives 0x3A, then i = 0 gives
        // 0x3A98. Shifting is done unsigned, and the sign returns with the cast below.
        for (int i = 7; i >= 0; --i) bits = (bits << 8) | buf[s + i];
        v.integer = static_cast<int64_t>(bits);
        break;
    }
    case MDB_FLOAT:
        v.single = mdb_get_single(mdb->pg_buf, s);
        break;
    case MDB_DOUBLE:
    case MDB_DATETIME:
        // A Date/Time is stored as a double like any other, so it is returned unformatted and no
        // precision is lost.
        v.real = mdb_get_double(mdb->pg_buf, s);
        break;
    case MDB_TEXT:
        v.text = ToString(mdb, s, MDB_TEXT, field.siz);
        break;
    case MDB_MEMO: {
        // The low 30 bits of the first four bytes hold the memo's length in bytes; the mask drops
        // the two flag bits above them.
        const size_t stored = static_cast<size_t>(mdb_get_int32(mdb->pg_buf, s) & 0x3fffffff);
        const size_t saved = mdb->bind_size;
        // libmdb cuts a memo at the bind size, so room is made for the text after conversion to
        // UTF-8, which can be longer than the stored form. A stored length of 66 asks for at least
        // 214 bytes; a larger current size is kept.
        mdb_set_bind_size(mdb, std::max<size_t>(saved, 3 * stored + 16));
        v.text = ToString(mdb, s, MDB_MEMO, field.siz);
        // The former size is put back, so one long memo does not change how later values are read.
        mdb_set_bind_size(mdb, saved);
        break;
    }
    default:
        break;
    }
    return v;
}

} // namespace

// Goes through the catalog table by table: columns and indexes first, then each row, cracked into
// fields that ReadOne turns into values. An error throws, so the caller gets all the tables or
// none.
std::vector<ReadTable> ReadWithLibmdb(const std::string &path) {
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) throw std::runtime_error("libmdb cannot open " + path);
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) throw std::runtime_error("libmdb cannot read the catalog of " + path);
    std::vector<ReadTable> tables;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        // Skips the system tables that every Jet file contains, so callers see only the tables
        // that were written.
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry)) continue;
        std::unique_ptr<MdbTableDef, TableFreer> table(mdb_read_table(entry));
        if (!table) throw std::runtime_error(std::string("libmdb cannot read table ") + entry->object_name);
        // The columns must be loaded first: the index names below and the cracking of rows both
        // depend on them.
        mdb_read_columns(table.get());
        mdb_read_indices(table.get());
        mdb_rewind_table(table.get());
        ReadTable out;
        out.name = entry->object_name;
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
            out.columns.push_back({col->name, JetTypeOf(col->col_type)});
        }
        for (unsigned k = 0; k < table->num_idxs; ++k) {
            auto *idx = static_cast<MdbIndex *>(g_ptr_array_index(table->indices, k));
            ReadIndex ri{idx->name, idx->index_type, {}};
            // key_col_num counts columns from 1, hence the - 1; a key on the first column holds 1
            // and takes out.columns[0].
            for (unsigned j = 0; j < idx->num_keys; ++j)
                ri.columns.push_back(out.columns[idx->key_col_num[j] - 1].name);
            out.indexes.push_back(std::move(ri));
        }
        std::vector<MdbField> fields(table->num_cols);
        // Fetching serves only to move to the next live row and load its page; the values are
        // taken from the cracked row below, which keeps null apart from empty text.
        while (mdb_fetch_row(table.get())) {
            int start = 0;
            size_t len = 0;
            // mdb_fetch_row has already moved cur_row past the row it fetched, so that row is
            // cur_row - 1.
            if (mdb_find_row(mdb.get(), table->cur_row - 1, &start, &len) != 0)
                throw std::runtime_error("libmdb cannot find a row of " + out.name);
            // The upper bits of the row's offset are flags; & 0x1fff leaves the position within
            // the page.
            if (mdb_crack_row(table.get(), start & 0x1fff, len, fields.data()) < 0)
                throw std::runtime_error("libmdb cannot crack a row of " + out.name);
            std::vector<ReadValue> row;
            for (unsigned c = 0; c < table->num_cols; ++c) {
                auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, c));
                row.push_back(ReadOne(mdb.get(), col, fields[c]));
            }
            out.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(out));
    }
    return tables;
}

// The reference points into `tables`, so the caller must keep that vector alive; passing a
// temporary would leave it dangling. The name must match exactly, including case.
const ReadTable &TableNamed(const std::vector<ReadTable> &tables, const std::string &name) {
    for (const auto &t : tables)
        if (t.name == name) return t;
    throw std::runtime_error("no table " + name);
}

} // namespace jettest
