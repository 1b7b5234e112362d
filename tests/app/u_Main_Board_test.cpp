// test-lock: updater
// (the updater is ended by its name for the whole user, so these tests take turns)
// The toolbar's board mode without a camera: its command bar, menus, colour text, zoom message,
// and the place of the still on the board.
#include "app/u_Main.h"
#include "common/u_Language.h"
#include "common/unitProcess.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "platform/art/Artwork.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHooks.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/TempHome.h"

#include <QImage>
#include <QScopedValueRollback>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a form made without a camera, with AppPath pointing at a fake updater folder.
// TearDown undoes SetUp in reverse: the form and the MainForm global go first, then AppPath, then
// the language tables.
class BoardModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language tables are set up before the form is made. TearDown ends them only after
        // the form is destroyed, so the form never outlives them.
        u_Language::Initialization();
        // AppPath is the fake updater folder's path while the test runs. TearDown clears it so the
        // next fixture starts from nothing.
        AppPath = folder.path();
        form = ui::Form::create<TMainForm>();
        // The global MainForm points at the fixture's form. The first test below swaps it for a
        // moment with a scoped rollback.
        MainForm = form.get();
    }
    void TearDown() override
    {
        form.reset();
        MainForm = nullptr;
        AppPath.clear();
        u_Language::Finalization();
    }
    // Calling CanvasForm() is enough to make the board if it does not exist yet, so every use of
    // board() works on a made board.
    TCanvasForm& board() { return *form->CanvasForm(); }

    TempHome home;
    FakeUpdaterFolder folder { false };
    // Records the message boxes instead of showing them, so a test never blocks on a modal box.
    ui::MessageBoxDouble boxes;
    ui::FormPtr<TMainForm> form;
};

// A plain single-colour picture of the given size, used as a written still or as a cut from the
// live window.
QImage Picture(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(90, 140, 200));
    return img;
}

}

// The board window is made on first use: a command that acts on it makes it first; the pen colour
// the toolbar's colour pop-up starts with (or is given) before that is the made board's.
TEST_F(BoardModeTest, WhatReachesTheBoardBeforeItIsMadeFindsItMadeOrIsKeptForIt)
{
    // One way of reaching the board. It names the action, says whether that action must make the
    // board, and gives the check run on the board afterwards.
    struct Way {
        const char* name;
        std::function<void(TMainForm&)> reach;
        bool makesIt;
        std::function<bool(TCanvasForm&)> took;
    };
    // The zoom message is posted rather than sent, so its way pumps events until the board exists.
    // Pen-width item 6 gives 11, as in the width test below. The last two ways leave the board
    // unmade: the default colour, or the colour picked in the pop-up, is kept and applied once the
    // board is made.
    const Way ways[] = {
        { "the zoom message", [](TMainForm& t) { t.PostMessage(WM_BOARDZOOM, 2); pumpUntil([&] { return t.BoardMade(); }); }, true,
            [](TCanvasForm& b) { return b.Zoom() == 2.0f; } },
        { "a pen width from its menu", [](TMainForm& t) { t.PopupMenuClick(6); }, true,
            [](TCanvasForm& b) { return b.DrawThickness() == 11.0f; } },
        { "the colour pop-up", [](TMainForm& t) { t.ShowColorPopup(); t.vxPopupColor->closePopup(); }, true,
            [](TCanvasForm& b) { return b.DrawColor() == 0xFF0000FFu; } },
        { "nothing: the pop-up's first colour", [](TMainForm&) {}, false, [](TCanvasForm& b) { return b.DrawColor() == 0xFF0000FFu; } },
        { "a colour picked", [](TMainForm& t) { t.vxColorPopupQuadChange(0xFF12AB34); }, false,
            [](TCanvasForm& b) { return b.DrawColor() == 0xFF12AB34u; } },
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        // A new form for each way, so every way starts with no board made.
        auto fresh = ui::Form::create<TMainForm>();
        // MainForm points at the new form only for this iteration and is restored when the
        // rollback goes out of scope.
        const QScopedValueRollback<TMainForm*> current(MainForm, fresh.get());
        EXPECT_FALSE(fresh->BoardMade());
        w.reach(*fresh);
        EXPECT_EQ(fresh->BoardMade(), w.makesIt);
        // The check runs only after BoardMade has been read, because CanvasForm() itself makes the
        // board and would otherwise hide the difference.
        EXPECT_TRUE(w.took(*fresh->CanvasForm()));
    }
}

TEST_F(BoardModeTest, TheBoardWindowIsMadeHiddenOverTheWorkArea)
{
    ASSERT_NE(form->CanvasForm(), nullptr);
    EXPECT_FALSE(board().visible());
    const QRect area = ui::workArea();
    EXPECT_EQ(board().bounds(), area);
    EXPECT_EQ(board().borderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(form->MenuType(), mtVideo);
}

TEST_F(BoardModeTest, PenWidthItemsGiveTheirThickness)
{
    // Item n gives a width of 2n − 1; for example, item 4 gives 7, the width the walkthrough test
    // expects after choosing the fourth width entry.
    const float widths[] = { 1, 3, 5, 7, 9, 11 };
    for (int item = 1; item <= 6; ++item) {
        form->PopupMenuClick(item);
        EXPECT_EQ(board().DrawThickness(), widths[item - 1]) << item;
    }
}

TEST_F(BoardModeTest, MenuItemsCarryTheirPicturesTagsCaptionsAndTools)
{
    struct Item {
        const char* name;
        int tag;
        TDrawTool tool;
    };
    // The shape menu runs line, rectangle, circle, filled rectangle with tags 7, 8, 9, 10; tag 9
    // (circle) selects dtEllipse.
    const Item shapes[] = { { "miLine", 7, dtLine }, { "miRectangle", 8, dtRectangle }, { "miCircle", 9, dtEllipse }, { "miFillREct", 10, dtFillRectangle } };
    ASSERT_EQ(form->popShape().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const TBoardMenuItem& m = form->popShape()[i];
        EXPECT_EQ(m.Name, QLatin1String(shapes[i].name));
        EXPECT_EQ(m.Tag, shapes[i].tag);
        // PopupMenuClick with an item's tag selects that item's tool, the same path a click in the
        // shown menu takes.
        form->PopupMenuClick(m.Tag);
        EXPECT_EQ(board().DrawTool(), shapes[i].tool) << shapes[i].name;
    }
    EXPECT_EQ(form->popShape()[0].Caption, Language->Caption_Popup().Line);
    ASSERT_EQ(form->popEraser().size(), 2u);
    EXPECT_EQ(form->popEraser()[0].Tag, 12);
    EXPECT_EQ(form->popEraser()[1].Tag, 13);
    form->PopupMenuClick(12);
    EXPECT_EQ(board().DrawTool(), dtEraserHand);
    ASSERT_EQ(form->popThickness().size(), 6u);
    // The menus shown hold the same items.
    ASSERT_EQ(form->popShapeMenu->items().size(), 4u);
    EXPECT_EQ(form->popShapeMenu->items()[3]->tag(), 10);
    EXPECT_EQ(form->popShapeMenu->items()[3]->caption(), Language->Caption_Popup().FilLRect);
    EXPECT_EQ(form->popEraserMenu->items().size(), 2u);
    EXPECT_EQ(form->popThicknessMenu->items().size(), 6u);
    // Every item in all three menus needs a non-empty caption and a picture that renders at 16 ×
    // 16.
    for (const TBoardMenu* menu : { &form->popShape(), &form->popEraser(), &form->popThickness() })
        for (const TBoardMenuItem& m : *menu) {
            EXPECT_FALSE(m.Caption.isEmpty()) << m.Name.toStdString();
            EXPECT_EQ(art::render(m.Picture).size(), QSize(16, 16)) << m.Picture.toStdString();
        }
}

TEST_F(BoardModeTest, TheColourTextIsRedGreenBlueWithoutAlpha)
{
    struct Case {
        uint32_t color;
        const char* text;
    };
    // The text drops the alpha byte: for example, 0x80FF8000 keeps only FF8000.
    for (const Case& c : { Case { 0xFF0000FF, "0000FF" }, Case { 0x80FF8000, "FF8000" }, Case { 0xFFFFFFFF, "FFFFFF" } })
        EXPECT_EQ(TMainForm::ColorPopupText(c.color), QLatin1String(c.text));
    // Changing the colour directly sets the pen colour and the hex text, even though the pop-up is
    // not open.
    form->vxColorPopupQuadChange(0xFF12AB34);
    EXPECT_EQ(board().DrawColor(), 0xFF12AB34u);
    EXPECT_EQ(form->vxColorPopupString->text(), QStringLiteral("12AB34"));
    // Picking in the square reaches the pen through the colour box.
    form->vxColorPopupQuad->setColor(QColor::fromRgba(0xFF00FF00));
    EXPECT_EQ(board().DrawColor(), 0xFF00FF00u);
    EXPECT_EQ(form->vxColorPopupString->text(), QStringLiteral("00FF00"));
}

TEST_F(BoardModeTest, TheColourPopupOpensOnThePensColour)
{
    // The pop-up takes its starting colour from the pen when it opens, and shows it in the square,
    // the box and the text.
    board().SetDrawColor(0xFF20C040);
    form->ShowColorPopup();
    EXPECT_TRUE(form->vxPopupColor->isOpen());
    EXPECT_EQ(form->vxColorPopupQuad->color().rgba(), 0xFF20C040u);
    EXPECT_EQ(form->vxColorPopupBox->color().rgba(), 0xFF20C040u);
    EXPECT_EQ(form->vxColorPopupString->text(), QStringLiteral("20C040"));
    form->vxPopupColor->closePopup();
}

TEST_F(BoardModeTest, TheZoomMessageSetsTheBoardsZoom)
{
    struct Case {
        intptr_t param;
        float zoom;
    };
    // The message is queued, so each case waits for it to be handled. A parameter of 0 is clamped
    // up to MinZoom and 9 down to MaxZoom.
    for (const Case& c : { Case { 2, 2.0f }, Case { 1, 1.0f }, Case { 0, TKAVRI2DDrawCanvas::MinZoom }, Case { 9, TKAVRI2DDrawCanvas::MaxZoom } }) {
        form->PostMessage(WM_BOARDZOOM, c.param);
        EXPECT_TRUE(pumpUntil([&] { return board().Zoom() == c.zoom; })) << c.param << " gave " << board().Zoom();
    }
}

TEST_F(BoardModeTest, ACutEntersBoardModeAtOnceAndTheBarHasItsButtons)
{
    // A cut switches to board mode during the call itself, with no events pumped.
    form->VideoCut(form->VideoForm(), Picture(300, 200));
    EXPECT_EQ(form->MenuType(), mtDraw);
    EXPECT_TRUE(board().visible());
    EXPECT_FALSE(form->VideoForm()->visible());
    EXPECT_TRUE(form->imgBoard->visible());
    EXPECT_FALSE(form->imgBackground->visible());
    EXPECT_EQ(form->lytBoardMenu->position(), QPointF(18, 62));
    EXPECT_EQ(form->lytBoardCmd->position(), QPointF(103, 26));
    struct Button {
        TvxBitmapStateButton* control;
        int tag;
        QPointF at;
    };
    const Button buttons[] = {
        { form->vxBtnCmdConfig, 1, { 0, 0 } }, { form->vxBtnCmdMinimize, 2, { 18, 0 } }, { form->vxBtnCmdClose, 3, { 36, 0 } },
        { form->vxBoardBtnOpen, 4, { 4, 0 } }, { form->vxBoardBtnMove, 5, { 40, 0 } }, { form->vxBoardBtnPen, 6, { 76, 0 } },
        { form->vxBoardBtnShape, 7, { 112, 0 } }, { form->vxBoardBtnSave, 8, { 4, 39 } }, { form->vxBoardBtnEraser, 9, { 40, 39 } },
        { form->vxBoardBtnThickness, 10, { 76, 39 } }, { form->vxBoardBtnColor, 11, { 112, 39 } }, { form->vxBoardBtnZoomIn, 12, { 4, 78 } },
        { form->vxBoardBtnZoomOut, 13, { 40, 78 } }, { form->vxBoardBtnArea, 14, { 76, 78 } }, { form->vxBoardBtnEscape, 15, { 112, 78 } },
    };
    for (const Button& b : buttons) {
        EXPECT_EQ(b.control->tag(), b.tag) << b.control->name().toStdString();
        EXPECT_EQ(b.control->position(), b.at) << b.control->name().toStdString();
        EXPECT_TRUE(b.control->isShown());
        // Only the three command buttons (tags 1 to 3) have no hint. Every board button (tags 4 to
        // 15) has one.
        EXPECT_EQ(b.control->hint().isEmpty(), b.tag <= 3) << b.control->name().toStdString();
    }
    // The cut is the one object on the board, selected for moving.
    ASSERT_EQ(board().DrawCanvas()->Layers().size(), 1u);
    EXPECT_EQ(board().DrawTool(), dtSelect);
    // Zoom buttons step by a tenth.
    form->ExecuteBoardCommand(12);
    EXPECT_NEAR(board().Zoom(), 1.1f, 1e-5);
    form->ExecuteBoardCommand(13);
    form->ExecuteBoardCommand(13);
    EXPECT_NEAR(board().Zoom(), 0.9f, 1e-5);
    form->ExecuteBoardCommand(14);
    EXPECT_EQ(board().DrawTool(), dtArea);
    form->ExecuteBoardCommand(6);
    EXPECT_EQ(board().DrawTool(), dtPen);

    // Tag 15 leaves board mode. The live window and live skin come back, and the board is hidden.
    form->ExecuteBoardCommand(15);
    EXPECT_EQ(form->MenuType(), mtVideo);
    EXPECT_FALSE(board().visible());
    EXPECT_TRUE(form->imgBackground->visible());
    EXPECT_FALSE(form->imgBoard->visible());
    EXPECT_TRUE(form->VideoForm()->visible());
}

TEST_F(BoardModeTest, TheStillLiesInTheTurnedBoxOfTheLivePicture)
{
    struct Case {
        float angle;
        QSize still; // as written: already turned
        QSize shown;
    };
    // A 640 x 480 frame shown at half size.
    const Case cases[] = {
        { 0, { 640, 480 }, { 320, 240 } },
        { 90, { 480, 640 }, { 240, 320 } },
        { 270, { 480, 640 }, { 240, 320 } },
    };
    for (const Case& c : cases) {
        TVideoForm& video = *form->VideoForm();
        video.ImgFrame->setSize(640, 480);
        video.ImgFrame->setScale(0.5f);
        video.ImgFrame->setRotateAngle(c.angle);
        video.ImgFrame->setPosition(40, 30);
        const QString file = home.file(QStringLiteral("still.JPG"));
        ASSERT_TRUE(Picture(c.still.width(), c.still.height()).save(file));
        // The live picture's screen box is read before the board is entered. The still's position
        // is then checked against this box.
        const QRectF box = form->LivePictureScreenRect();
        ASSERT_TRUE(form->EnterBoardWithStill(file));
        EXPECT_EQ(form->MenuType(), mtDraw);
        const auto layers = board().DrawCanvas()->Layers();
        ASSERT_EQ(layers.size(), 1u);
        TKAVRI2DLayer* still = layers[0];
        // The still carries tag −1. The walkthrough's drawn() counts only layers tagged 0, so it
        // never counts the still as a stroke.
        EXPECT_EQ(still->tag(), -1);
        EXPECT_EQ(QSizeF(still->width(), still->height()), QSizeF(c.shown)) << c.angle;
        // The still is placed at the box's top-left corner, converted into board coordinates by
        // subtracting the board's own top-left corner.
        EXPECT_EQ(still->position(), box.topLeft() - QPointF(board().bounds().topLeft())) << c.angle;
        // Command 3 goes back to live, so the next case enters the board from live mode again.
        form->ExecuteBoardCommand(3);
    }
}

TEST_F(BoardModeTest, EraseAllFromTheMenuClearsTheWholeBoardAndItsZoom)
{
    const QString file = home.file(QStringLiteral("still.JPG"));
    ASSERT_TRUE(Picture(320, 240).save(file));
    ASSERT_TRUE(form->EnterBoardWithStill(file));
    TKAVRI2DDrawCanvas& canvas = *board().DrawCanvas();
    canvas.PenDown(0, 1, 10, 10);
    canvas.PenMove(0, -1, 60, 40);
    canvas.PenUp(0, 1, 60, 40);
    // Strokes become layers through the draw threads, so the test waits until there are two
    // layers: the still and the stroke.
    ASSERT_TRUE(pumpUntil([&] { return canvas.Layers().size() == 2; }));
    form->ExecuteBoardCommand(12);
    form->ExecuteBoardCommand(12);
    ASSERT_NEAR(board().Zoom(), 1.2f, 1e-5);
    // Item 13 (erase all) removes the still along with the strokes. It also resets the zoom to 1.0
    // and empties the undo history.
    form->PopupMenuClick(13);
    EXPECT_TRUE(canvas.Layers().empty()); // the still went with the strokes
    EXPECT_EQ(board().Zoom(), 1.0f);
    EXPECT_EQ(canvas.CmdPattern().UndoCount(), 0);
    // The pen is still in the hand: the next stroke is drawn on the empty board.
    EXPECT_EQ(board().DrawTool(), dtPen);
    canvas.PenDown(0, 1, 100, 100);
    canvas.PenMove(0, -1, 150, 120);
    canvas.PenUp(0, 1, 150, 120);
    // One layer, the new stroke: erasing everything changed neither the pen tool nor the drawing
    // path.
    EXPECT_TRUE(pumpUntil([&] { return canvas.Layers().size() == 1; }));
}
