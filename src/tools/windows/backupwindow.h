#pragma once
// The backup from the main screen's menu: taken at once, and a message that
// says where it went or why it could not be made.

#include "store/datafiles.h"

class QWidget;

namespace zandrel {

void runBackupNow(RecordStore& store, QWidget* parent);

}  // namespace zandrel
