// Laying a table out in Jet 4 terms, and the checks Access makes on names,
// types and keys.
#include "tools/jet/TableLayout.h"

#include "tools/jet/JetFormat.h"
#include "tools/jet/JetText.h"

#include <cctype>

namespace jet {

using namespace format;

namespace {

// Ties a Jet type to its code in the file and its place in a row; variable types have size 0
// because their length differs from row to row.
struct TypeInfo {
    JetType type;
    uint8_t code;
    bool fixed;
    uint16_t size; // bytes in the fixed area (Boolean: none, its bit is in the null mask)
};

const TypeInfo kTypes[] = {
    {JetType::Boolean, kTypeBoolean, true, 0},   {JetType::Byte, kTypeByte, true, 1},
    {JetType::Integer, kTypeInteger, true, 2},   {JetType::Long, kTypeLong, true, 4},
    {JetType::Currency, kTypeCurrency, true, 8}, {JetType::Single, kTypeSingle, true, 4},
    {JetType::Double, kTypeDouble, true, 8},     {JetType::DateTime, kTypeDateTime, true, 8},
    {JetType::Text, kTypeText, false, 0},        {JetType::Memo, kTypeMemo, false, 0},
};

const TypeInfo &InfoOf(JetType type) {
    for (const auto &t : kTypes)
        if (t.type == type) return t;
    throw WriteError("unknown Jet type");
}

// Access's rules for object names: 1 to 64 characters, no leading space, no
// control characters and none of . ! ` [ ].
std::vector<uint16_t> CheckedName(const std::string &what, const std::string &name) {
    std::vector<uint16_t> units;
    try {
        Utf8ToUtf16(name, units);
    } catch (const WriteError &e) {
        // The conversion error knows nothing of the name's role, so it is thrown again with
        // "table" or "column" put in front.
        throw WriteError(what + " name: " + e.what());
    }
    // The limit counts UTF-16 units, so a character outside the Basic Multilingual Plane counts as
    // two.
    if (units.empty() || units.size() > 64)
        throw WriteError(what + " name '" + name + "' must have 1 to 64 characters");
    if (units[0] == u' ') throw WriteError(what + " name '" + name + "' starts with a space");
    for (uint16_t u : units)
        if (u < 0x20 || u == u'.' || u == u'!' || u == u'`' || u == u'[' || u == u']')
            throw WriteError(what + " name '" + name + "' holds a character Access does not allow in names");
    return units;
}

// The type code is a separate argument because the catalog stores a column laid out as Memo under
// the OLE code. Columns must be added in their final order, since offsets and variable indexes
// come from the running totals in `layout`.
void AddColumn(TableLayout &layout, const std::string &name, JetType type, uint8_t code, int textLength) {
    const TypeInfo &info = InfoOf(type);
    ColumnLayout c;
    c.nameUnits = CheckedName("table " + layout.name + ": column", name);
    c.name = name;
    c.type = type;
    c.code = code;
    c.fixed = info.fixed;
    if (info.fixed) {
        c.size = info.size;
        // A Boolean takes no space, so Long, Boolean, Integer get the offsets 0, 0 and 4 and leave
        // fixedSize at 6.
        c.fixedOffset = type == JetType::Boolean ? 0 : layout.fixedSize;
        c.varIndex = layout.varCount;
        // At most 255 columns of 8 bytes make 2040, well within 16 bits.
        layout.fixedSize = static_cast<uint16_t>(layout.fixedSize + info.size);
    } else {
        // The index is taken before the count goes up: Text, Long, Memo get 0, 1 and 1, where the
        // Long's 1 is the number of variable columns before it.
        c.varIndex = layout.varCount++;
        if (type == JetType::Text) {
            // The length matters for Text alone; other types may pass 0, as the catalog does.
            if (textLength < 1 || textLength > 255)
                throw WriteError("table " + layout.name + ", column " + name +
                                 ": a Text column holds 1 to 255 characters");
            c.maxUnits = textLength;
            // Sized for uncompressed UTF-16: Text(50) gives 100 bytes.
            c.size = static_cast<uint16_t>(2 * textLength);
        }
    }
    layout.columns.push_back(std::move(c));
}

} // namespace

bool SameJetName(const std::string &a, const std::string &b) {
    // Folding changes single bytes and not their number, so names of different length cannot
    // match.
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative arguments, hence the casts for UTF-8 bytes above 0x7F.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

TableLayout MakeTableLayout(const TableDef &def) {
    TableLayout layout;
    layout.nameUnits = CheckedName("table", def.name);
    layout.name = def.name;
    if (def.columns.empty() || def.columns.size() > 255)
        throw WriteError("table " + def.name + " must have 1 to 255 columns");
    for (const ColumnDef &col : def.columns) {
        // Each column is compared with those already laid out, so the message shows the spelling
        // of the later duplicate.
        for (const ColumnLayout &prev : layout.columns)
            if (SameJetName(prev.name, col.name))
                throw WriteError("table " + def.name + " has two columns named " + col.name);
        AddColumn(layout, col.name, col.type, InfoOf(col.type).code, col.textLength);
    }
    if (def.primaryKey.size() > 10) throw WriteError("table " + def.name + ": a primary key has at most 10 columns");
    // Key columns keep the order given in the definition, not the table's: a key (B, A) on columns
    // A, B becomes 1, 0.
    for (const std::string &keyName : def.primaryKey) {
        size_t i = 0;
        while (i < layout.columns.size() && !SameJetName(layout.columns[i].name, keyName)) ++i;
        if (i == layout.columns.size())
            throw WriteError("table " + def.name + ": primary key column " + keyName + " does not exist");
        if (layout.columns[i].type == JetType::Memo)
            throw WriteError("table " + def.name + ": a Memo column cannot be in the primary key");
        // Comparing resolved numbers also catches a column named twice in different case, such as
        // "Id" and "ID".
        for (uint16_t k : layout.primaryKey)
            if (k == i) throw WriteError("table " + def.name + ": primary key column " + keyName + " is named twice");
        layout.primaryKey.push_back(static_cast<uint16_t>(i));
    }
    return layout;
}

// Built directly from AddColumn, as the OLE column has no JetType of its own for a TableDef to
// name. No key is set, so BuildTableDefinition writes no index for it.
TableLayout MakeCatalogLayout() {
    TableLayout layout;
    layout.name = "MSysObjects";
    Utf8ToUtf16(layout.name, layout.nameUnits);
    layout.system = true;
    AddColumn(layout, "Id", JetType::Long, kTypeLong, 0);
    AddColumn(layout, "Name", JetType::Text, kTypeText, 255);
    AddColumn(layout, "Type", JetType::Integer, kTypeInteger, 0);
    AddColumn(layout, "Flags", JetType::Long, kTypeLong, 0);
    // Memo gives the variable-length layout and kTypeOle the code in the file. EncodeRow refuses a
    // value for such a column, so it has to be null in rows.
    AddColumn(layout, "LvProp", JetType::Memo, kTypeOle, 0);
    return layout;
}

} // namespace jet
