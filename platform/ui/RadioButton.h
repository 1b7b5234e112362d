#pragma once
#include "platform/ui/CheckControl.h"

namespace ui {

// A radio button: choosing it turns off every other radio button of its group in the same scene
// (or, outside a scene, under the same topmost object). Buttons with an empty group name form one
// group per parent.
class RadioButton : public CheckControl {
public:
    explicit RadioButton(Object* parent = nullptr);

    QString groupName() const { return m_group; }
    void setGroupName(const QString& name) { m_group = name; }
    // The other buttons of this button's group.
    std::vector<RadioButton*> groupMates() const;
    Role role() const override { return Role::RadioButton; }

protected:
    void toggle() override { setIsChecked(true); }
    void checkedChanged() override;
    void paintMark(QPainter& painter, const QRectF& box) override;

private:
    QString m_group;
};

} // namespace ui
