#pragma once
// The tables that hold the fourteen data files on a PostgreSQL server, their
// columns generated from the record layouts (store/layouts.h): one table per
// file, one row per record keyed by its record number, each number as int2,
// int4 or float8 (arrays of them for the layouts' arrays), each text as its
// stored bytes (bytea) beside a readable UTF-8 copy, and each unused run as
// bytea, so that every byte of a slot has its place. A table of the files
// keeps each file's length in bytes, and a one-row table the schema's version.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/datafiles.h"

namespace zandrel::pg {

inline constexpr int kSchemaVersion = 1;

enum class Kind { I16, I32, F64, Text, Bytes };

// One field of a record as a column. A 1-D array has `rows` elements, a 2-D
// one `rows` × `cols`; a plain field has neither.
struct Column {
    std::string name;  // the field's name in snake case
    Kind kind;
    std::size_t offset;  // in the slot
    std::size_t width;   // of one element: 2, 4, 8, or a text's length
    int rows = 0;
    int cols = 0;
    // The filler after a customer record: NULL while it is all zero bytes.
    bool nullWhenZero = false;

    int elements() const { return rows == 0 ? 1 : rows * (cols == 0 ? 1 : cols); }
    std::size_t size() const { return width * static_cast<std::size_t>(elements()); }
    // The column's SQL type: int2, float8[], bytea...
    std::string sqlType() const;
};

struct Table {
    DataFile file;
    std::string name;             // items, purchase_invoices, ...
    std::string key;              // "slot", the record number; "item_code" for the item index
    std::vector<Column> columns;  // in slot order

    // Statements over the table, built once. The key comes first in each
    // list of columns; a text's readable copy follows its bytes in writes.
    std::string selectList;  // key, then every column whose bytes make the slot
    std::string upsert;      // $1 the key, then each written column
};

const Table& tableOf(DataFile file);

// The statements that make every table, in one string.
std::string schemaDefinition();

// Names of the tables that stand beside the files' tables.
inline constexpr const char* kFilesTable = "zandrel_files";
inline constexpr const char* kVersionTable = "zandrel_schema";
inline constexpr const char* kUnitsTable = "zandrel_units";
// The confirmed lines of each branch's transfer not yet saved, one row a
// branch, as the folder's pending transfers file holds them.
inline constexpr const char* kPendingTable = "zandrel_pending";
// The statement that makes it, for a database made before it too.
std::string pendingTableDefinition();

// A value in PostgreSQL's binary form, with its type.
struct Value {
    unsigned type;  // the type's OID
    std::string bytes;
    bool null = false;
};

// The key and every written column of one slot, as the upsert takes them.
std::vector<Value> rowValues(const Table& table, std::int32_t number, const std::uint8_t* slot);
Value int4Value(std::int32_t v);
Value int8Value(std::int64_t v);
Value textValue(std::string_view utf8);
Value byteaValue(const std::uint8_t* data, std::size_t size);
Value int4ArrayValue(const std::vector<std::int32_t>& values);

// A piece of a slot that a SELECT brings back: a whole column, or one element
// of an array column.
struct Piece {
    std::string sql;
    Kind kind;
    std::size_t offset;
    std::size_t width;
    int rows = 0;
    int cols = 0;
    bool nullable = false;
};
// Every column of the table, whole.
std::vector<Piece> wholeRow(const Table& table);
// The columns, or elements of array columns, that cover `parts`.
std::vector<Piece> piecesFor(const Table& table, const SlotParts& parts);
std::string selectListOf(const std::vector<Piece>& pieces);

// Puts a piece's value, in binary form, at its place in `slot`. False when the
// value does not have the piece's shape (a row changed by hand into something
// no slot can hold).
bool placePiece(const Piece& piece, std::string_view value, bool null, std::uint8_t* slot);

std::int32_t readInt4(std::string_view value);
std::int64_t readInt8(std::string_view value);

}  // namespace zandrel::pg
