// Every scene control in one window on a real X display: the screenshot (controls.png in the build
// folder) is for looking at the style; the checks drive the window by keyboard and mouse events as
// the window system delivers them.
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorQuad.h"
#include "platform/ui/ColorTrack.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ComboColorBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/HudButton.h"
#include "platform/ui/HudCircleButton.h"
#include "platform/ui/HudCloseButton.h"
#include "platform/ui/HudLabel.h"
#include "platform/ui/HudWindow.h"
#include "platform/ui/Image.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/NumberBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/Scene.h"
#include "platform/ui/SelectionFrame.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/TrackBar.h"
#include "support/Pump.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Creates a T with parent passed to its constructor, gives it the bounds x, y, w, h, and returns
// the typed pointer so the caller can go on setting it up; nothing here deletes it.
template <class T>
T* place(ui::Object* parent, float x, float y, float w, float h)
{
    auto* o = new T(parent);
    o->setBounds(x, y, w, h);
    return o;
}

// Draws a 16x16 icon for list and menu items: a transparent square with an antialiased disc of
// colour c and a 1 px white outline. The 2.5 offset puts the pen's centre on pixel centres, so the
// 1 px stroke covers whole pixels (2.0 to 3.0) instead of blurring across two.
QImage picture(QColor c)
{
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(c);
    p.setPen(QPen(Qt::white, 1));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return img;
}

// Builds the whole test window in its constructor and keeps pointers to the controls the test
// later drives by key and pointer; every other control is only there to be seen in the screenshot.
struct ControlsWindow {
    ControlsWindow()
    {
        // A frameless 900x600 form at 40,40, so the screen grab below can find it from the form's
        // own bounds.
        form->setBorderStyle(ui::BorderStyle::None);
        form->setClientSize(900, 600);
        form->setLeft(40);
        form->setTop(40);
        ui::Scene& s = form->scene();
        s.setFill(QColor(0x5A, 0x6E, 0x82)); // a desktop-like background under the translucent window
        // The HudWindow hangs from the scene root and, with Align::Client, fills the form, so
        // positions given to its children are also positions in the form's view.
        window = new ui::HudWindow(&s.root());
        window->setAlign(ui::Align::Client);
        window->setText(QStringLiteral("환경설정 (VornView) — every control"));
        window->setShowCloseButton(true);
        window->setDragMode(ui::DragMode::Form);
        // Used as the parent for everything below so each call to place can take it as a plain
        // ui::Object.
        ui::Object* w = window;

        auto* group = place<ui::GroupBox>(w, 20, 50, 270, 190);
        group->setText(QStringLiteral("자동 캡처 Auto capture"));
        auto* l1 = place<ui::HudLabel>(group, 12, 28, 90, 22);
        l1->setText(QStringLiteral("간격 Interval"));
        // Range 1 to 500, starting at 5; the keyboard check later types 42, which lies inside this
        // range.
        interval = place<ui::NumberBox>(group, 110, 28, 91, 22);
        interval->setMin(1);
        interval->setMax(500);
        interval->setValue(5);
        auto* l2 = place<ui::HudLabel>(group, 208, 31, 50, 15);
        l2->setText(QStringLiteral("초 sec"));
        // Starts checked, so the single Space sent by the test must leave it unchecked.
        check = place<ui::CheckBox>(group, 12, 62, 240, 19);
        check->setText(QStringLiteral("부드럽게 보기 Smooth picture"));
        check->setIsChecked(true);
        korean = place<ui::RadioButton>(group, 12, 88, 120, 19);
        korean->setText(QStringLiteral("한국어 Korean"));
        // Both radio buttons share the group name "ocr", which is what ties them together; korean
        // starts as the checked one.
        korean->setGroupName("ocr");
        korean->setIsChecked(true);
        auto* english = place<ui::RadioButton>(group, 135, 88, 120, 19);
        english->setText(QStringLiteral("영어 English"));
        english->setGroupName("ocr");
        auto* start = place<ui::HudButton>(group, 12, 120, 70, 22);
        start->setText(QStringLiteral("시작 Start"));
        auto* pause = place<ui::HudButton>(group, 88, 120, 70, 22);
        pause->setText(QStringLiteral("일시정지"));
        // Disabled so the screenshot shows the disabled look next to the enabled Start button.
        pause->setEnabled(false);
        auto* circle = place<ui::HudCircleButton>(group, 168, 121, 20, 20);
        circle->setText("X");
        auto* track = place<ui::HudTrackBar>(group, 12, 155, 240, 13);
        track->setValue(40);

        // Starts with text already in it; the test moves to End and expects its typed character to
        // land last.
        text = place<ui::TextBox>(w, 310, 58, 260, 22);
        text->setText(QStringLiteral("/home/선생님/사진"));
        auto* prompt = place<ui::TextBox>(w, 310, 88, 260, 22);
        prompt->setTextPrompt(QStringLiteral("메일 주소 e-mail address"));
        combo = place<ui::ComboBox>(w, 310, 118, 260, 22);
        // Each item carries a value (2, 3, 4), and selectValue(4) selects by that value, which
        // here is the third item.
        combo->addItem("640x480", 2);
        combo->addItem("800x600", 3);
        combo->addItem(QStringLiteral("1024x768 (권장)"), 4);
        combo->selectValue(4);
        auto* editable = place<ui::ComboBox>(w, 310, 148, 260, 22);
        editable->setEditable(true);
        editable->setText("https://search.naver.com/?query=<#KEYWORD#>");
        colors = place<ui::ComboColorBox>(w, 310, 178, 130, 22);
        colors->setColor(QColor::fromRgba(0xC00000FF));
        auto* memo = place<ui::Memo>(w, 310, 208, 260, 100);
        memo->setText(QStringLiteral("선생님이 쓰는 문서 카메라 뷰어입니다. The memo wraps long lines at word boundaries "
                                     "and scrolls.\n둘째 줄 second line"));
        memo->select(0, 6);

        auto* list = place<ui::ListBox>(w, 590, 58, 290, 120);
        // One colour per list item: the loop runs i from 0 to 5 over the six entries. Both %1 take
        // i + 1, so i = 0 gives "쪽 1 — page 1", and the item's value is i; setItemIndex(1) then
        // selects the second row.
        const QColor colours[] = { Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta };
        for (int i = 0; i < 6; ++i)
            list->addItem(QStringLiteral("쪽 %1 — page %1").arg(i + 1), i, picture(colours[i]));
        list->setItemIndex(1);

        auto* quad = place<ui::ColorQuad>(w, 590, 190, 95, 95);
        auto* hue = place<ui::HueTrack>(w, 693, 190, 14, 95);
        auto* alpha = place<ui::AlphaTrack>(w, 715, 190, 14, 95);
        auto* box = place<ui::ColorBox>(w, 740, 190, 52, 66);
        // The colour picker is wired before any colour is set: the box is attached to the quad,
        // and both tracks are attached to the quad. Then the quad's colour is set, and the hue
        // track is given the quad's hue so the two start in agreement.
        quad->setColorBox(box);
        hue->setColorQuad(quad);
        alpha->setColorQuad(quad);
        quad->setColor(QColor::fromRgba(0xFF0000FF));
        hue->setValue(quad->hue());
        // Animated from the start; the last check in the test waits for its frame counter to move.
        spinner = place<ui::ActivityIndicator>(w, 810, 200, 40, 40);
        spinner->setAnimating(true);

        auto* tabs = place<ui::TabControl>(w, 20, 320, 550, 200);
        // Tabs run down the left side, 140 wide. addTab returns the page object only for the first
        // tab, and the camera label and device combo are placed on that page.
        tabs->setTabPosition(ui::TabPosition::Left);
        tabs->setTabSize(140);
        ui::Object* cam = tabs->addTab(QStringLiteral("카메라 Camera"));
        tabs->addTab(QStringLiteral("프로그램 Program"));
        tabs->addTab("OCR");
        auto* camLabel = place<ui::HudLabel>(cam, 14, 14, 300, 18);
        camLabel->setText(QStringLiteral("카메라 장치 Camera device"));
        auto* dev = place<ui::ComboBox>(cam, 14, 38, 302, 22);
        dev->addItem(QStringLiteral("내장 카메라 Built-in camera"));
        dev->setItemIndex(0);

        // A plain object that clips its children; the photo fills it completely and the selection
        // frame sits on top of it.
        auto* area = place<ui::Object>(w, 590, 320, 290, 200);
        area->setClipChildren(true);
        auto* photo = place<ui::Image>(area, 0, 0, 290, 200);
        QImage img(290, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        QLinearGradient g(0, 0, 290, 200);
        g.setColorAt(0, QColor(0x30, 0x50, 0x70));
        g.setColorAt(1, QColor(0xC0, 0xA0, 0x70));
        p.fillRect(img.rect(), g);
        // The painter is ended before the image is handed to the bitmap, so all painting has been
        // done when setImage reads it.
        p.end();
        photo->bitmap().setImage(img);
        // The frame is placed with a small size; the rectangle it shows is given separately
        // through setFrameRect.
        frame = place<ui::SelectionFrame>(area, 0, 0, 10, 10);
        frame->setFrameRect(QRectF(60, 40, 150, 100));

        auto* ok = place<ui::HudButton>(w, 710, 555, 80, 22);
        ok->setText(QStringLiteral("확인 OK"));
        auto* cancel = place<ui::HudButton>(w, 800, 555, 80, 22);
        cancel->setText(QStringLiteral("취소 Cancel"));

        // The popup menu takes the values 7, 8 and 9 and is placed on top of the OK button. The
        // test checks that its bottom edge lies above that button's top edge on the screen.
        menu = new ui::PopupMenu(w);
        menu->addItem(QStringLiteral("선 Line"), 7, picture(Qt::white));
        menu->addItem(QStringLiteral("사각형 Rectangle"), 8, picture(Qt::yellow));
        menu->addItem(QStringLiteral("원 Circle"), 9, picture(Qt::cyan));
        menu->setPlacementTarget(ok);
        menu->setPlacement(ui::Placement::Top);
    }
    // The default member initializer runs before the constructor body, so the form and its scene
    // already exist when the body starts using them; the control pointers stay null until the body
    // fills them.
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    ui::HudWindow* window = nullptr;
    ui::NumberBox* interval = nullptr;
    ui::CheckBox* check = nullptr;
    ui::RadioButton* korean = nullptr;
    ui::TextBox* text = nullptr;
    ui::ComboBox* combo = nullptr;
    ui::ComboColorBox* colors = nullptr;
    ui::ActivityIndicator* spinner = nullptr;
    ui::SelectionFrame* frame = nullptr;
    ui::PopupMenu* menu = nullptr;
};

// Sends a press and then a release straight to the widget with sendEvent, which returns only after
// both have been handled. The text argument carries the typed character that text input reads from
// the event.
void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// The test opens the window, saves two screenshots, and then checks the popup menu, keyboard
// focus, typed input and the spinner, in that order.
TEST(ControlsGui, EveryControlInOneWindow)
{
    ControlsWindow cw;
    cw.form->show();
    QWidget* view = cw.form->scene().nativeWidget();
    // Waits until the native widget is really shown; if it never is, ASSERT stops the test before
    // the screen grab.
    ASSERT_TRUE(pumpUntil([&] { return view->isVisible(); }));
    // Opens the menu, then runs the event loop for a while so the menu's own window is mapped and
    // painted before the screen is grabbed.
    cw.menu->popup();
    pumpFor(300);

    // The output folder comes from VORNVIEW_BINARY_DIR; when that is unset, the current directory
    // is used.
    const QString dir = qEnvironmentVariable("VORNVIEW_BINARY_DIR", QStringLiteral("."));
    // The form's bounds are widened by 10 on every side, so its edges and the desktop around them
    // are in the shot. grabWindow(0, …) grabs that region of the whole screen.
    const QRect area = cw.form->bounds().adjusted(-10, -10, 10, 10);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/controls.png")));
    // A second picture rendered by the scene itself, so the style can be compared with and without
    // the window system in between.
    EXPECT_TRUE(cw.form->scene().grab().save(dir + QStringLiteral("/controls-scene.png")));
    // The menu shows above its button, on the screen.
    EXPECT_TRUE(cw.menu->form().visible());
    EXPECT_LE(cw.menu->form().bounds().bottom(), view->mapToGlobal(QPoint(710, 555)).y());

    // Escape as the window system delivers it closes the menu.
    sendKey(cw.menu->form().scene().nativeWidget(), Qt::Key_Escape);
    EXPECT_FALSE(cw.menu->isOpen());

    // Tab walks the focus through the controls in order; typed text reaches the focused field.
    cw.form->scene().setFocused(cw.interval);
    sendKey(view, Qt::Key_Tab);
    EXPECT_EQ(cw.form->scene().focused(), cw.check);
    sendKey(view, Qt::Key_Space, Qt::NoModifier, " ");
    EXPECT_FALSE(cw.check->isChecked());
    sendKey(view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(cw.form->scene().focused(), cw.interval);
    // The test expects 42, so the typed digits must replace the initial 5. Appending would give
    // 542, which is beyond the maximum of 500.
    sendKey(view, Qt::Key_4, Qt::NoModifier, "4");
    sendKey(view, Qt::Key_2, Qt::NoModifier, "2");
    sendKey(view, Qt::Key_Return);
    EXPECT_EQ(cw.interval->value(), 42);
    // The key code of this key event is the character's own code point, above the Latin-1 range,
    // and the event text is that same character.
    cw.text->setFocus();
    sendKey(view, Qt::Key_End);
    sendKey(view, QChar(0xD55C).unicode(), Qt::NoModifier, QString(QChar(0xD55C)));
    EXPECT_TRUE(cw.text->text().endsWith(QChar(0xD55C)));

    // The spinner turns while the event loop runs.
    const int before = cw.spinner->frame();
    EXPECT_TRUE(pumpUntil([&] { return cw.spinner->frame() != before; }));
}

} // namespace
