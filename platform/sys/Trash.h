#pragma once
#include <QString>

namespace sys {

enum class TrashResult { Moved, NoTrash, Failed };

// Moves a file into the desktop's trash, from where the user can bring it back. NoTrash when
// there is no trash folder to take it (the user's data folder is missing): the file stays.
TrashResult MoveToTrash(const QString& path);

}
