#pragma once
#include "platform/ui/Form.h"
#include "platform/ui/Scene.h"

// A form with its scene, and a mouse that the tests drive in scene coordinates.
struct SceneHarness {
    explicit SceneHarness(int w = 400, int h = 300)
    {
        form->setClientSize(w, h);
        scene = &form->scene();
    }
    ui::Object& root() const { return scene->root(); }
    void press(QPointF p, ui::MouseButton b = ui::MouseButton::Left)
    {
        scene->mouseEvent(ui::MouseAction::Down, b, ui::ssLeft, p);
    }
    void move(QPointF p, ui::ShiftState s = ui::ssLeft) { scene->mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, s, p); }
    void hover(QPointF p) { move(p, 0); }
    void release(QPointF p, ui::MouseButton b = ui::MouseButton::Left)
    {
        scene->mouseEvent(ui::MouseAction::Up, b, 0, p);
    }
    void click(QPointF p)
    {
        press(p);
        release(p);
    }
    // A press at one point, moves through the others, the release at the last.
    void drag(std::initializer_list<QPointF> points)
    {
        const QPointF* p = points.begin();
        press(*p);
        for (++p; p != points.end(); ++p)
            move(*p);
        release(*(points.end() - 1));
    }

    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    ui::Scene* scene = nullptr;
};
