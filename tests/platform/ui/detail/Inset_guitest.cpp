// A picture replaced at every frame in a see-through window, shown through a window of its own on
// a real X display: the screen shows what the form would paint, and the form does not repaint.
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Scene.h"
#include "support/Pump.h"
#include "support/ScreenShows.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// A toolbar in small: a see-through form with a dark panel at a scale that puts the picture's
// edges between pixels, the picture in it, and a white frame over part of the picture.
struct Toolbar {
    Toolbar()
    {
        form->setBorderStyle(ui::BorderStyle::None);
        form->setStayOnTop(true);
        form->setBounds(300, 200, 240, 180);
        form->scene().setTransparency(true);
        ui::Object& root = form->scene().root();
        root.setScale(0.85f);
        panel = new ui::Rectangle(&root);
        panel->setBounds(10, 10, 220, 160);
        panel->setFill(ui::Brush::solid(QColor(0x26, 0x2A, 0x30)));
        panel->setStroke(ui::Brush::none());
        picture = new ui::Image(panel);
        picture->setBounds(23.5f, 12.25f, 112, 84);
        picture->setWrapMode(ui::WrapMode::Stretch);
        frame = new ui::Rectangle(panel);
        frame->setBounds(40, 30, 50, 40);
        frame->setFill(ui::Brush::none());
        frame->setStroke(ui::Brush::solid(Qt::white));
        frame->setStrokeThickness(2);
        picture->setOwnWindow(true);
        show(0);
        form->show();
    }
    // A new picture, as a frame handler sets it.
    void show(int n)
    {
        QImage next(64, 48, QImage::Format_RGB32);
        next.fill(QColor::fromHsv((n * 47) % 360, 200, 230));
        QPainter p(&next);
        p.fillRect(8 + n % 40, 10, 12, 20, Qt::black);
        p.end();
        picture->bitmap().setImage(next);
    }
    // The form's own paint where it is opaque (the rest shows the desktop).
    bool screenShowsScene() const { return screenShowsOpaquePixels(form->scene().grab(), QPoint(form->left(), form->top())); }

    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    ui::Rectangle* panel = nullptr;
    ui::Image* picture = nullptr;
    ui::Rectangle* frame = nullptr;
};

// Counts the form's repaints.
struct PaintCounter : QObject {
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

}

TEST(InsetOnX, TheScreenShowsEachNewPictureAsTheFormWouldPaintIt)
{
    Toolbar t;
    ASSERT_TRUE(pumpUntil([&] { return t.picture->inOwnWindow(); }));
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        t.show(n);
        EXPECT_TRUE(pumpUntil([&] { return t.screenShowsScene(); }));
    }
}

TEST(InsetOnX, ANewPictureDoesNotRepaintTheForm)
{
    Toolbar t;
    ASSERT_TRUE(pumpUntil([&] { return t.picture->inOwnWindow(); }));
    pumpFor(100);
    PaintCounter counter(t.form->scene().nativeWidget());
    for (int n = 1; n <= 10; ++n) {
        t.show(n);
        pumpFor(20);
    }
    EXPECT_TRUE(pumpUntil([&] { return t.screenShowsScene(); }));
    EXPECT_EQ(counter.paints, 0);
}

TEST(InsetOnX, WhatMovesOverThePictureOrHidesItShowsWithoutANewPicture)
{
    Toolbar t;
    ASSERT_TRUE(pumpUntil([&] { return t.picture->inOwnWindow(); }));
    // A frame dragged over a still picture.
    for (float x : { 30.0f, 60.0f, 80.0f }) {
        t.frame->setPosition(x, 40);
        EXPECT_TRUE(pumpUntil([&] { return t.screenShowsScene(); })) << x;
    }
    // Hidden with its parent: the form paints it no more, and the screen shows that.
    t.panel->setVisible(false);
    EXPECT_TRUE(pumpUntil([&] { return !t.picture->inOwnWindow() && t.screenShowsScene(); }));
    t.panel->setVisible(true);
    t.show(7);
    EXPECT_TRUE(pumpUntil([&] { return t.picture->inOwnWindow() && t.screenShowsScene(); }));
    // The same for the form itself.
    t.form->hide();
    EXPECT_TRUE(pumpUntil([&] { return !t.picture->inOwnWindow(); }));
    t.form->show();
    t.show(8);
    EXPECT_TRUE(pumpUntil([&] { return t.picture->inOwnWindow() && t.screenShowsScene(); }));
}

TEST(InsetOnX, ItsWindowTakesNoPointerInput)
{
    Toolbar t;
    ASSERT_TRUE(pumpUntil([&] { return t.picture->inOwnWindow(); }));
    const QList<QWidget*> windows = t.form->scene().nativeWidget()->findChildren<QWidget*>();
    ASSERT_EQ(windows.size(), 1);
    // Presses and moves over the picture reach the form under it, and through it the scene.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11);
    xcb_connection_t* c = x11->connection();
    std::unique_ptr<xcb_shape_get_rectangles_reply_t, decltype(&std::free)> input(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, xcb_window_t(windows[0]->winId()), XCB_SHAPE_SK_INPUT), nullptr),
        &std::free);
    ASSERT_TRUE(input);
    EXPECT_EQ(xcb_shape_get_rectangles_rectangles_length(input.get()), 0);
}
