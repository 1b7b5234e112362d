#pragma once
#include <QString>

namespace sys {

// Creates the one folder `path` (its parent must exist). On failure returns false and puts the
// system's reason (for example "Permission denied") into `why`.
bool MakeFolder(const QString& path, QString* why = nullptr);
// Creates `path` with every missing parent; true when it stands as a folder afterwards. On failure
// `why` gets the system's reason for the folder that could not be made.
bool MakeFolders(const QString& path, QString* why = nullptr);
// As MakeFolders, and the folders it makes are open to their owner alone; a folder that stands
// already keeps its rights.
bool MakeOwnerOnlyFolders(const QString& path, QString* why = nullptr);

}
