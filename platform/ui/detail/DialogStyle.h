#pragma once

class QWidget;

namespace ui::detail {

// Gives a widget dialog the program's dark HUD look instead of the desktop theme's.
void applyDialogStyle(QWidget& dialog);

}
