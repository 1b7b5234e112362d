#pragma once
#include <QString>

namespace sys {

enum class TrashResult { Moved, NoTrash, Failed };

// Moves a file into the desktop's trash, from where the user can bring it back. A missing trash
// (and data folder) is made first, open to the user alone. NoTrash when it cannot be made: the
// file stays.
TrashResult MoveToTrash(const QString& path);

}
