#pragma once
// The export of the fourteen data files as spreadsheet files: one CSV file per
// data file, UTF-8 with a byte-order mark, a header row naming every field,
// one row per record. It only reads the data files.
//
// Cells: whole numbers and doubles in plain form; texts decoded and trimmed;
// a date stored as a day count in two cells, its Hijri text and beside it its
// Gregorian date (both empty for a date never set, day count 0); a date kept
// as three numbers (day, month, year as typed) in two cells too, its Hijri
// text "yyyy/mm/dd" and its Gregorian date, or, when the three numbers are no
// real date, "year/month/day" as stored and nothing beside it. Unused bytes
// of a layout and the filler of a customer slot are not fields and are not
// written; nor are the accountants' passwords, which would otherwise leave
// the data folder in a file anybody may be handed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/datafiles.h"

namespace zandrel {

// "الاصناف.csv" for "الاصناف.mdb": the data file's name with ".csv".
std::string csvFileName(DataFile file);

// The header row of a data file's CSV file: the names of its columns.
std::vector<std::string> csvHeader(DataFile file);

// A text cell as a spreadsheet program must read it: a text that would start
// a formula (=, +, -, @, a tab or a carriage return first) gets an apostrophe
// before it, and a text holding a comma, a quote or a line break is quoted
// with its quotes doubled.
std::string csvTextCell(const std::string& text);

// Told how many bytes of the data files have been read out of how many;
// returning false cancels the export.
using ExportProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

enum class ExportOutcome { Done, Cancelled, Failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::Done;
    std::string message;  // what went wrong, naming the file, when Failed
};

// Writes the fourteen CSV files into `folder`. Each is written beside its
// final name first and all are put in place only once every one is complete,
// so a cancelled or failed export leaves the folder as it was. Files of the
// same names are replaced. The data files are read under the folder's lock,
// as a save holds it, so the files read belong together.
ExportResult exportCsv(RecordStore& store, const std::filesystem::path& folder, const ExportProgress& progress);

}  // namespace zandrel
