#pragma once
#include <QString>

namespace ui {

// Where a file dialog opens when its caller has no folder of its own to offer: the user's
// documents folder, or the home folder when there is none; never the program's current folder.
QString defaultDialogFolder();

}
