/*
 * Describes each data file as a database table and converts its fixed-length slots to and from
 * PostgreSQL's binary values. The tables are built once from the record layouts, and the schema
 * script, the upserts and the select lists all come from that one description. On the way in,
 * rowValues produces the parameters in the order of the upsert's placeholders. On the way out,
 * wholeRow or piecesFor choose what to read, selectListOf names it, and placePiece puts each value
 * back at its offset, so pieces and result columns must keep the same order.
 */
#include "pgstore/pgschema.h"

#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "store/bytes.h"
#include "store/layouts.h"
#include "store/text.h"

namespace zandrel::pg {
namespace {

// Type OIDs of the values the tables hold.
constexpr unsigned kInt2 = 21, kInt4 = 23, kInt8 = 20, kFloat8 = 701, kBytea = 17, kText = 25;
constexpr unsigned kInt2Array = 1005, kInt4Array = 1007, kFloat8Array = 1022, kByteaArray = 1001, kTextArray = 1009;

// Each capital becomes an underscore and its small letter, so itemCode gives item_code. The
// results are column names in the database, so renaming a layout field renames its column.
std::string snakeCase(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

// The general template has no body, so a layout field of a type without a specialisation below
// does not compile. `rows` of 0 means a single value, and `cols` of 0 with `rows` set means an
// array of one dimension.
template <class T>
struct Shape;  // the kind and width of one element, and the array's dimensions
template <>
struct Shape<std::int16_t> {
    static constexpr Kind kind = Kind::I16;
    static constexpr std::size_t width = 2;
    static constexpr int rows = 0, cols = 0;
};
template <>
struct Shape<std::int32_t> {
    static constexpr Kind kind = Kind::I32;
    static constexpr std::size_t width = 4;
    static constexpr int rows = 0, cols = 0;
};
template <>
struct Shape<double> {
    static constexpr Kind kind = Kind::F64;
    static constexpr std::size_t width = 8;
    static constexpr int rows = 0, cols = 0;
};
template <std::size_t N>
struct Shape<FixedText<N>> {
    static constexpr Kind kind = Kind::Text;
    static constexpr std::size_t width = N;
    static constexpr int rows = 0, cols = 0;
};
// More specialised than the general array below, so an array of bytes becomes one bytea of N bytes
// and not an array of N elements.
template <std::size_t N>
struct Shape<std::array<std::uint8_t, N>> {
    static constexpr Kind kind = Kind::Bytes;
    static constexpr std::size_t width = N;
    static constexpr int rows = 0, cols = 0;
};
// The inner array's `rows` become the outer one's `cols`: for two arrays of three doubles, `rows`
// is 2, `cols` is 3 and `width` stays 8.
template <class E, std::size_t N>
struct Shape<std::array<E, N>> {
    using Inner = Shape<E>;
    static_assert(Inner::cols == 0, "arrays nest two deep at the most");
    static constexpr Kind kind = Inner::kind;
    static constexpr std::size_t width = Inner::width;
    static constexpr int rows = static_cast<int>(N);
    static constexpr int cols = Inner::rows;
};

// A column's offset is the sum of the widths of the fields before it, so the order of kLayout has
// to be the order of the fields in the slot. The comma fold below visits them from left to right,
// which this sum relies on.
template <class R>
std::vector<Column> columnsOf() {
    std::vector<Column> columns;
    std::size_t at = 0;
    std::apply(
        [&](auto... fields) {
            const auto add = [&](auto f) {
                using S = Shape<std::remove_cvref_t<decltype(std::declval<R&>().*(f.member))>>;
                columns.push_back({snakeCase(f.name), S::kind, at, S::width, S::rows, S::cols});
                at += widthOf(f);
            };
            (add(fields), ...);
        },
        kLayout<R>);
    return columns;
}

// Builds the SQL along with the table. For columns code (I32) and name (Text) the upsert names
// slot, code, name, name_text with $1 to $4, while the select list is slot, code, name: the
// readable copy is written but not read back.
Table makeTable(DataFile file, std::string name, std::vector<Column> columns, std::string key = "slot") {
    Table table{file, std::move(name), std::move(key), std::move(columns), {}, {}};
    std::string list = table.key;
    std::string names = table.key;
    std::string values = "$1";
    std::string updates;
    int n = 1;
    // Takes the next placeholder number at each call, starting at $2 because the key has $1. The
    // order of these calls is the order rowValues has to follow.
    const auto written = [&](const std::string& column) {
        names += ", " + column;
        values += ", $" + std::to_string(++n);
        updates += (updates.empty() ? "" : ", ") + column + " = EXCLUDED." + column;
    };
    for (const Column& c : table.columns) {
        list += ", " + c.name;
        written(c.name);
        if (c.kind == Kind::Text) written(c.name + "_text");
    }
    table.selectList = list;
    table.upsert = "INSERT INTO " + table.name + " (" + names + ") VALUES (" + values + ") ON CONFLICT (" + table.key +
                   ") DO UPDATE SET " + updates;
    return table;
}

std::vector<Table> makeTables() {
    std::vector<Table> tables;
    std::vector<Column> customer = columnsOf<PartyRecord>();
    // A customer's slot is longer than the party record it shares with suppliers. This column
    // holds the remaining bytes, so that they survive the way through the database, and is NULL
    // when they are all zero.
    customer.push_back({"filler", Kind::Bytes, PartyRecord::kSize,
                        dataFileInfo(DataFile::Customers).slotLength - PartyRecord::kSize, 0, 0, true});
    // The tables come out in the order of kAllDataFiles, and tableOf finds them by position.
    for (DataFile file : kAllDataFiles) {
        switch (file) {
            case DataFile::Items: tables.push_back(makeTable(file, "items", columnsOf<ItemRecord>())); break;
            case DataFile::PurchaseInvoices:
                tables.push_back(makeTable(file, "purchase_invoices", columnsOf<InvoiceRecord>()));
                break;
            case DataFile::Suppliers: tables.push_back(makeTable(file, "suppliers", columnsOf<PartyRecord>())); break;
            case DataFile::ItemIndex:
                // Here the row number is itself the item code, and the slot is a single 4-byte
                // integer.
                tables.push_back(makeTable(file, "item_index", {{"item_record", Kind::I32, 0, 4}}, "item_code"));
                break;
            case DataFile::Accountants:
                tables.push_back(makeTable(file, "accountants", columnsOf<AccountantRecord>()));
                break;
            case DataFile::Customers: tables.push_back(makeTable(file, "customers", customer)); break;
            case DataFile::SalesInvoices:
                tables.push_back(makeTable(file, "sales_invoices", columnsOf<InvoiceRecord>()));
                break;
            case DataFile::Transfers: tables.push_back(makeTable(file, "transfers", columnsOf<InvoiceRecord>())); break;
            case DataFile::SupplierSettlements:
                tables.push_back(makeTable(file, "supplier_settlements", columnsOf<VoucherRecord>()));
                break;
            case DataFile::CustomerSettlements:
                tables.push_back(makeTable(file, "customer_settlements", columnsOf<VoucherRecord>()));
                break;
            case DataFile::ReceiptVouchers:
                tables.push_back(makeTable(file, "receipt_vouchers", columnsOf<VoucherRecord>()));
                break;
            case DataFile::PaymentVouchers:
                tables.push_back(makeTable(file, "payment_vouchers", columnsOf<VoucherRecord>()));
                break;
            case DataFile::Branches: tables.push_back(makeTable(file, "branches", columnsOf<BranchRecord>())); break;
            case DataFile::Categories:
                tables.push_back(makeTable(file, "categories", columnsOf<CategoryRecord>()));
                break;
        }
    }
    return tables;
}

const std::vector<Table>& tables() {
    // Built on first use and not changed afterwards, so the references handed out by tableOf stay
    // valid.
    static const std::vector<Table> all = makeTables();
    return all;
}

// `readable` matters for Text alone: its exact bytes go into a bytea column and its UTF-8 copy
// into a text column.
unsigned elementType(Kind kind, bool readable = false) {
    switch (kind) {
        case Kind::I16: return kInt2;
        case Kind::I32: return kInt4;
        case Kind::F64: return kFloat8;
        case Kind::Text: return readable ? kText : kBytea;
        case Kind::Bytes: return kBytea;
    }
    return kBytea;
}

unsigned arrayType(unsigned element) {
    switch (element) {
        case kInt2: return kInt2Array;
        case kInt4: return kInt4Array;
        case kFloat8: return kFloat8Array;
        case kText: return kTextArray;
        default: return kByteaArray;
    }
}

void appendBig32(std::string& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t big32(const char* p) {
    std::uint32_t v = 0;
    // The cast to an unsigned byte is needed where char is signed: a byte such as 0xFF would
    // otherwise be widened with its sign and overwrite the higher bytes.
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(p[i]);
    return v;
}

// One element of a slot in binary form: numbers big-endian, texts and bytes
// as they are.
std::string elementBytes(Kind kind, const std::uint8_t* at, std::size_t width) {
    std::string out(width, '\0');
    if (kind == Kind::Text || kind == Kind::Bytes) {
        std::memcpy(out.data(), at, width);
    } else {
        // Slots hold numbers with the low byte first, PostgreSQL's binary form with the high byte
        // first. An int16 of 258 lies in the slot as 02 01 and leaves as 01 02.
        for (std::size_t i = 0; i < width; ++i) out[i] = static_cast<char>(at[width - 1 - i]);
    }
    return out;
}

// This copy cannot restore the slot, since its blanks are trimmed and its encoding is changed; the
// bytea column beside it keeps the exact bytes.
std::string readableText(const std::uint8_t* at, std::size_t width) {
    return trimBlanks(fromWindows1256(std::string_view(reinterpret_cast<const char*>(at), width)));
}

// A column's value from the slot: its bytes, or (readable) the UTF-8 copy of
// its texts.
Value columnValue(const Column& c, const std::uint8_t* slot, bool readable) {
    const unsigned element = elementType(c.kind, readable);
    const auto one = [&](const std::uint8_t* at) {
        return readable ? readableText(at, c.width) : elementBytes(c.kind, at, c.width);
    };
    if (c.rows == 0) {
        if (c.nullWhenZero) {
            // The scan stops at the first byte that is not zero. placePiece turns the NULL back
            // into zeros, so nothing is lost.
            bool zero = true;
            for (std::size_t i = 0; i < c.width && zero; ++i) zero = slot[c.offset + i] == 0;
            if (zero) return {element, {}, true};
        }
        return {element, one(slot + c.offset)};
    }
    // PostgreSQL's binary array: the number of dimensions, a null flag and the element type, then
    // a length and a lower bound for each dimension, then each element behind its own length.
    // Three int2 take 20 bytes of header and 3 * (4 + 2) of elements, 38 in all. placePiece reads
    // the same form.
    std::string out;
    const int dims = c.cols == 0 ? 1 : 2;
    appendBig32(out, static_cast<std::uint32_t>(dims));
    appendBig32(out, 0);  // no nulls
    appendBig32(out, element);
    appendBig32(out, static_cast<std::uint32_t>(c.rows));
    appendBig32(out, 1);
    if (dims == 2) {
        appendBig32(out, static_cast<std::uint32_t>(c.cols));
        appendBig32(out, 1);
    }
    for (int e = 0; e < c.elements(); ++e) {
        const std::string bytes = one(slot + c.offset + static_cast<std::size_t>(e) * c.width);
        // The length is that of the converted element, because a readable text can be shorter or
        // longer than its field.
        appendBig32(out, static_cast<std::uint32_t>(bytes.size()));
        out += bytes;
    }
    return {arrayType(element), std::move(out)};
}

// The reverse of elementBytes. A value of another width is refused before anything is written.
bool placeElement(Kind kind, std::string_view value, std::size_t width, std::uint8_t* at) {
    if (value.size() != width) return false;
    if (kind == Kind::Text || kind == Kind::Bytes) {
        std::memcpy(at, value.data(), width);
    } else {
        for (std::size_t i = 0; i < width; ++i) at[i] = static_cast<std::uint8_t>(value[width - 1 - i]);
    }
    return true;
}

}  // namespace

std::string Column::sqlType() const {
    std::string type;
    switch (kind) {
        case Kind::I16: type = "int2"; break;
        case Kind::I32: type = "int4"; break;
        case Kind::F64: type = "float8"; break;
        case Kind::Text:
        case Kind::Bytes: type = "bytea"; break;
    }
    // PostgreSQL does not enforce dimensions in a column's type, so arrays of one and two
    // dimensions are both declared with []. placePiece checks the shape when reading.
    return rows == 0 ? type : type + "[]";
}

// Relies on the values of DataFile counting from 1 in the order of kAllDataFiles: file 3 is at
// index 2. The index is not checked.
const Table& tableOf(DataFile file) { return tables()[static_cast<std::size_t>(file) - 1]; }

// The order of the statements matters: the files table must exist before the loop adds a row to it
// for each data file. That row's byte_length starts at its default of 0.
std::string schemaDefinition() {
    std::string sql;
    sql += "CREATE TABLE " + std::string(kVersionTable) + " (version int4 NOT NULL);\n";
    sql += "INSERT INTO " + std::string(kVersionTable) + " VALUES (" + std::to_string(kSchemaVersion) + ");\n";
    sql += "CREATE TABLE " + std::string(kFilesTable) +
           " (file int2 PRIMARY KEY, file_name text NOT NULL, slot_length int4 NOT NULL,"
           " byte_length int8 NOT NULL DEFAULT 0 CHECK (byte_length >= 0));\n";
    // Each unit leaves its token, so that a copy whose connection broke while
    // the unit committed can learn whether it did.
    sql += "CREATE TABLE " + std::string(kUnitsTable) +
           " (token text PRIMARY KEY, committed_at timestamptz NOT NULL DEFAULT now());\n";
    sql += pendingTableDefinition();
    for (const Table& t : tables()) {
        const DataFileInfo& info = dataFileInfo(t.file);
        sql += "CREATE TABLE " + t.name + " (\n  " + t.key + " int4 PRIMARY KEY CHECK (" + t.key + " >= 1)";
        for (const Column& c : t.columns) {
            // Only a column that may be NULL for zeros lacks NOT NULL; placePiece refuses a NULL
            // in any other.
            sql += ",\n  " + c.name + " " + c.sqlType() + (c.nullWhenZero ? "" : " NOT NULL");
            if (c.kind == Kind::Text) sql += ",\n  " + c.name + "_text text" + (c.rows ? "[]" : "") + " NOT NULL";
        }
        sql += "\n);\n";
        // The file's name is a constant of the program, not outside text.
        sql += "COMMENT ON TABLE " + t.name + " IS '" + info.name + "';\n";
        sql += "INSERT INTO " + std::string(kFilesTable) + " (file, file_name, slot_length) VALUES (" +
               std::to_string(static_cast<int>(t.file)) + ", '" + info.name + "', " + std::to_string(info.slotLength) +
               ");\n";
    }
    return sql;
}

// IF NOT EXISTS lets this be run by itself on a database that already has the table, without
// touching its rows.
std::string pendingTableDefinition() {
    return "CREATE TABLE IF NOT EXISTS " + std::string(kPendingTable) +
           " (branch int4 PRIMARY KEY CHECK (branch BETWEEN 1 AND " + std::to_string(kHighestPendingBranch) +
           "), lines bytea NOT NULL);\n";
}

Value int4Value(std::int32_t v) {
    std::string out;
    appendBig32(out, static_cast<std::uint32_t>(v));
    return {kInt4, std::move(out)};
}

// The value is made unsigned before it is split, so a negative number keeps its bit pattern: -1
// gives eight bytes of 0xFF, and 4294967296 gives 1 in the upper half and 0 in the lower.
Value int8Value(std::int64_t v) {
    std::string out;
    appendBig32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    appendBig32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
    return {kInt8, std::move(out)};
}

Value textValue(std::string_view utf8) { return {kText, std::string(utf8)}; }

Value byteaValue(const std::uint8_t* data, std::size_t size) {
    return {kBytea, std::string(reinterpret_cast<const char*>(data), size)};
}

// The same array form as in columnValue with one dimension; two values take 20 + 2 * 8 = 36 bytes.
Value int4ArrayValue(const std::vector<std::int32_t>& values) {
    std::string out;
    appendBig32(out, 1);
    appendBig32(out, 0);
    appendBig32(out, kInt4);
    appendBig32(out, static_cast<std::uint32_t>(values.size()));
    appendBig32(out, 1);
    for (std::int32_t v : values) {
        appendBig32(out, 4);
        appendBig32(out, static_cast<std::uint32_t>(v));
    }
    return {kInt4Array, std::move(out)};
}

// Must match the placeholders makeTable numbered: the key, then each column, with a text's
// readable copy right behind its bytes. `slot` has to be long enough for all the table's columns.
std::vector<Value> rowValues(const Table& table, std::int32_t number, const std::uint8_t* slot) {
    std::vector<Value> values{int4Value(number)};
    for (const Column& c : table.columns) {
        values.push_back(columnValue(c, slot, false));
        if (c.kind == Kind::Text) values.push_back(columnValue(c, slot, true));
    }
    return values;
}

// The key is not among the pieces, although the table's own select list starts with it; results of
// that list are therefore shifted by one column against these pieces.
std::vector<Piece> wholeRow(const Table& table) {
    std::vector<Piece> pieces;
    for (const Column& c : table.columns)
        pieces.push_back({c.name, c.kind, c.offset, c.width, c.rows, c.cols, c.nullWhenZero});
    return pieces;
}

// Narrows a read to the columns, or single array elements, that the given byte ranges touch. An
// element may be listed again when a later part takes the whole column; within one row that only
// places the same bytes twice.
std::vector<Piece> piecesFor(const Table& table, const SlotParts& parts) {
    if (parts.empty()) return wholeRow(table);
    std::vector<Piece> pieces;
    std::vector<bool> whole(table.columns.size(), false);
    for (const SlotPart& part : parts) {
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const Column& c = table.columns[i];
            // Both ranges exclude their end, so a part that stops where the column starts does not
            // touch it. A column already taken whole is not listed again.
            if (part.offset >= c.offset + c.size() || part.offset + part.size <= c.offset || whole[i]) continue;
            // For doubles at offset 40, a part of 8 bytes at 56 gives first = 16 / 8 = 2 and last
            // = 23 / 8 = 2, so one element, subscript [3]. Without the - 1 below, a part ending on
            // an element's edge would count the next one too.
            const std::size_t first = (std::max(part.offset, c.offset) - c.offset) / c.width;
            const std::size_t last = (std::min(part.offset + part.size, c.offset + c.size()) - 1 - c.offset) / c.width;
            if (c.rows != 0 && first == last) {
                // One element: its subscripts count from 1.
                const int e = static_cast<int>(first);
                // With two dimensions the flat index is split by `cols`: index 4 with 3 columns
                // gives [2][2].
                const std::string at =
                    c.cols == 0 ? "[" + std::to_string(e + 1) + "]"
                                : "[" + std::to_string(e / c.cols + 1) + "][" + std::to_string(e % c.cols + 1) + "]";
                pieces.push_back({c.name + at, c.kind, c.offset + first * c.width, c.width});
            } else {
                // A single value lands here too, even when the part covers only some of its bytes,
                // since a column is read in full or not at all.
                whole[i] = true;
                pieces.push_back({c.name, c.kind, c.offset, c.width, c.rows, c.cols, c.nullWhenZero});
            }
        }
    }
    return pieces;
}

std::string selectListOf(const std::vector<Piece>& pieces) {
    std::string list;
    for (const Piece& p : pieces) list += (list.empty() ? "" : ", ") + p.sql;
    return list;
}

// Returns false when the value does not have the piece's shape. Array elements are placed as they
// are read, so after a false some of them may already be in the slot.
bool placePiece(const Piece& piece, std::string_view value, bool null, std::uint8_t* slot) {
    const std::size_t size =
        piece.width * static_cast<std::size_t>(piece.rows == 0 ? 1 : piece.rows * (piece.cols == 0 ? 1 : piece.cols));
    if (null) {
        if (!piece.nullable) return false;
        std::memset(slot + piece.offset, 0, size);
        return true;
    }
    if (piece.rows == 0) return placeElement(piece.kind, value, piece.width, slot + piece.offset);
    // An array: its dimensions must be the column's, and no element null.
    const int dims = piece.cols == 0 ? 1 : 2;
    // 12 bytes of fixed fields and 8 for each dimension: 20 or 28. The lengths lie at 12 and 20,
    // the lower bounds at 16 and 24.
    const std::size_t header = 12 + 8 * static_cast<std::size_t>(dims);
    if (value.size() < header) return false;
    const char* p = value.data();
    if (big32(p) != static_cast<std::uint32_t>(dims)) return false;
    if (big32(p + 12) != static_cast<std::uint32_t>(piece.rows) || big32(p + 16) != 1) return false;
    if (dims == 2 && (big32(p + 20) != static_cast<std::uint32_t>(piece.cols) || big32(p + 24) != 1)) return false;
    std::size_t at = header;
    const std::size_t count = size / piece.width;
    for (std::size_t e = 0; e < count; ++e) {
        // `at` does not pass the end of the value, so this subtraction cannot wrap round.
        if (value.size() - at < 4) return false;
        const std::uint32_t length = big32(p + at);
        at += 4;
        // A null element carries the length -1, read here as 0xFFFFFFFF, and is refused because it
        // differs from the width.
        if (length != piece.width || value.size() - at < length) return false;
        placeElement(piece.kind, value.substr(at, length), piece.width, slot + piece.offset + e * piece.width);
        at += length;
    }
    // Bytes left over after the last element also count as a wrong shape.
    return at == value.size();
}

// A value of any other size, such as the empty one of a NULL, reads as 0, which the caller cannot
// tell from a stored 0.
std::int32_t readInt4(std::string_view value) {
    return value.size() == 4 ? static_cast<std::int32_t>(big32(value.data())) : 0;
}

std::int64_t readInt8(std::string_view value) {
    if (value.size() != 8) return 0;
    // The upper half is widened before the shift, since shifting a 32-bit value by 32 is
    // undefined. The lower half is unsigned and so leaves the upper bits alone.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(big32(value.data())) << 32) | big32(value.data() + 4));
}

}  // namespace zandrel::pg
