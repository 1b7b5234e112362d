#pragma once
#include <QString>

namespace sys {

// Creates the one folder `path` (its parent must exist). On failure returns false and puts the
// system's reason (for example "Permission denied") into `why`.
bool MakeFolder(const QString& path, QString* why = nullptr);

}
