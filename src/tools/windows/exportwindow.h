#pragma once
// The export of the data files, from the main screen's menu: a folder chosen,
// the CSV files written there under a progress dialog that can be cancelled,
// and a message that says how it ended.

#include "store/datafiles.h"

class QString;
class QWidget;

namespace zandrel {

inline constexpr const char* kExportDoneMessage = "تم التصدير";
inline constexpr const char* kExportCancelledMessage = "تم الغاء التصدير";

// Asks for the folder, then exports into it.
void runCsvExport(RecordStore& store, QWidget* parent);
// Exports into `folder` under the progress dialog and says how it ended.
void exportToFolder(RecordStore& store, const QString& folder, QWidget* parent);

}  // namespace zandrel
