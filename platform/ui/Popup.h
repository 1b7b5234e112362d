#pragma once
#include "platform/ui/Object.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

class Form;

// Which side of its target a pop-up opens on.
enum class Placement { Bottom, Top, Left, Right };

// A pop-up: a small borderless window of its own that opens beside a target object (or at a
// screen point) and stays on the screen: at an edge it opens on the other side of the target, or is
// pushed back in. A press anywhere else in the program or Escape closes it; that press does nothing
// else. Its children are its content; its margins lay them out. Given an owner object, it goes when
// the owner goes.
class Popup : public Object {
public:
    explicit Popup(Object* owner = nullptr);
    ~Popup() override;

    Object* placementTarget() const { return m_target.get(); }
    void setPlacementTarget(Object* target) { m_target = target; }
    Placement placement() const { return m_placement; }
    void setPlacement(Placement placement) { m_placement = placement; }

    // Opens beside the placement target (at the pointer when there is none).
    void popup();
    // Opens with its top-left corner at a screen point, kept on that point's screen.
    void popupAt(QPoint screenPoint);
    void closePopup();
    bool isOpen() const;
    // The window it opens in, for the platform layer and tests.
    Form& form() const { return *m_form; }

    // Where a pop-up of a size opens beside a target rectangle on a screen's work area.
    static QRect place(const QRect& target, QSize size, Placement placement, const QRect& screen);

    std::function<void(Object* Sender)> OnPopup;
    std::function<void(Object* Sender)> OnClosePopup;

protected:
    void resized() override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    bool containerKey(int key, ShiftState shift) override;
    void openAt(const QRect& screenRect);

private:
    class Anchor;
    class Watch;
    std::unique_ptr<Form, void (*)(Form*)> m_form;
    std::unique_ptr<Watch> m_watch;
    Weak<Object> m_target;
    Weak<Object> m_anchor;
    Placement m_placement = Placement::Bottom;
};

} // namespace ui
