// The parsers under fuzz never write settings files, so nothing here may be reached. Linking the
// real one would pull the message boxes and with them the whole widget layer into the targets.
#include "common/u_SettingsFolder.h"

#include <cstdlib>

namespace u_SettingsFolder {

void CheckAtStart() { abort(); }
void NotWritten(const QString&) { abort(); }
void ResetForTesting() { }

}
