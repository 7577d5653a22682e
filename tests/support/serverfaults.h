#pragma once
// The connection faults of a unit on a database server, as faultfs.h gives
// the disk's faults of a unit in a folder.

#include "support/faultfs.h"

namespace zandrel::testing {

// The database's fourteen files as an export writes them.
FolderBytes databaseBytes(const std::string& conninfo);
// What a unit writes on the server: the fourteen files, and the pending
// transfer lines, each branch's row after its number.
FolderBytes unitBytes(const std::string& conninfo);

// For every round trip of the save (counted on a first, clean save): the
// session ended by the server (pg_terminate_backend) before it, the socket
// shut before it, and the socket shut once its statements were sent (the
// answer lost, the statements run). After each, the database holds every
// file byte for byte as before the save or as after it; a save the screen
// reported as failed says that nothing was saved and leaves the database as
// before, and saving again gives it as after, once. A break before the first
// round trip, when nothing was sent, fails nothing.
void sweepConnectionFaults(const UnitKind& kind);

}  // namespace zandrel::testing
