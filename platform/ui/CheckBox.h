#pragma once
#include "platform/ui/CheckControl.h"

namespace ui {

// A check box: a click or the space bar turns it on or off.
class CheckBox : public CheckControl {
public:
    explicit CheckBox(Object* parent = nullptr);
    Role role() const override { return Role::CheckBox; }

protected:
    void toggle() override { setIsChecked(!isChecked()); }
    void paintMark(QPainter& painter, const QRectF& box) override;
};

} // namespace ui
