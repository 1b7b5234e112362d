#pragma once
#include <QString>

class QFileDialog;

namespace ui::detail {

// Opens a file dialog in initialFolder (the default folder when empty), with a size and columns
// that show a file's name, size, kind and date whole.
void prepareFileDialog(QFileDialog& dialog, const QString& initialFolder);

}
