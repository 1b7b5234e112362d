#pragma once

class QWidget;

namespace ui::detail {

// Tells the window manager at once that `window` belongs to `owner`. The toolkit tells it only when
// the window is mapped; a manager reads the hint again whenever it changes.
void announceTransientFor(QWidget* window, QWidget* owner);

} // namespace ui::detail
