#pragma once
// Moving the books between a data folder and a database: the import copies a
// folder's fourteen files into a database that holds no record yet, in one
// transaction; the export writes the fourteen files of a database into a
// folder, byte for byte what an import takes back.

#include <filesystem>
#include <string>

#include "pgstore/pgstore.h"

namespace zandrel {

// Refuses a database that holds any record, and a folder whose last save was
// cut off (its journal is still there: the program puts it right when it
// opens the folder). Missing files count as empty.
[[nodiscard]] Status importFolder(PgStore& store, const std::filesystem::path& folder);
// Writes the fourteen files into `folder` (made when missing), which must hold
// none of them yet, from one consistent view of the database.
[[nodiscard]] Status exportFolder(PgStore& store, const std::filesystem::path& folder);

}  // namespace zandrel
