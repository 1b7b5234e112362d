// test-lock: updater
// The toolbar's side of area selection: each edition's sub-tool beside the selection, its OCR
// sub-tool, the escapes, and a selection too large for any side.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitProcess.h"
#include "platform/ui/MessageBox.h"
#include "support/FakeUpdater.h"
#include "support/TempHome.h"
#include "video/unitDefine.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The toolbar is built without a running camera. It gets a single-colour 640x480 frame at scale 1
// and position (100, 100), so the panel placement can be checked against known coordinates.
class AreaTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        u_Config::Initialization();
        u_Language::Initialization();
        AppPath = folder.path();
        // ProgramEdition is saved here because the tests change it, and TearDown restores it.
        savedEdition = ProgramEdition;
        form = ui::Form::create<TMainForm>();
        MainForm = form.get();
        QImage frame(640, 480, QImage::Format_RGB32);
        frame.fill(QColor(40, 120, 200));
        video().ImgFrame->TakeFrame(frame);
        video().ImgFrame->setSize(640, 480);
        video().ImgFrame->setScale(1.0f);
        video().ImgFrame->setPosition(100, 100);
    }
    void TearDown() override
    {
        form.reset();
        MainForm = nullptr;
        ProgramEdition = savedEdition;
        AppPath.clear();
        u_Language::Finalization();
        u_Config::Finalization();
    }
    TVideoForm& video() { return *form->VideoForm(); }
    // Select drives LayoutFrame's mouse handlers directly with a press at the top-left, one move
    // and a release at the bottom-right, all in LayoutFrame's local coordinates.
    void Select(QRectF r)
    {
        ui::Object* l = video().LayoutFrame;
        l->OnMouseDown(l, ui::MouseButton::Left, {}, float(r.left()), float(r.top()));
        l->OnMouseMove(l, {}, float(r.right()), float(r.bottom()));
        l->OnMouseUp(l, ui::MouseButton::Left, {}, float(r.right()), float(r.bottom()));
    }

    TempHome home;
    FakeUpdaterFolder folder { false };
    ui::MessageBoxDouble boxes;
    ui::FormPtr<TMainForm> form;
    int32_t savedEdition = 0;
};

}

TEST_F(AreaTools, EachEditionShowsItsOwnSubToolBesideTheSelection)
{
    struct Case {
        int edition;
        // Member pointers let each case pick its panel and its escape button on whichever video
        // form the fixture holds.
        TvxImage* TVideoForm::*panel;
        TvxBitmapStateButton* TVideoForm::*escape;
        int escapeTag;
    };
    // Editions 0 and 3 share the AF panel, edition 1 uses the ebook panel and edition 2 the TTS
    // panel. Each escape tag is the top of that panel's tag range.
    const Case cases[] = {
        { 0, &TVideoForm::pnlAreaAF, &TVideoForm::vxBtnAreaAFEscape, 13 },
        { 1, &TVideoForm::pnlAreaEbook, &TVideoForm::vxBtnAreaEbookEscape, 19 },
        { 2, &TVideoForm::pnlAreaTTS, &TVideoForm::vxBtnAreaTTSEscape, 26 },
        { 3, &TVideoForm::pnlAreaAF, &TVideoForm::vxBtnAreaAFEscape, 13 },
    };
    const QRectF selection(200, 150, 200, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        ProgramEdition = c.edition;
        // Command 17 toggles area mode. Each case ends with its escape, which turns area mode off,
        // so the next case's press turns it on again.
        form->ExecuteCommand(17);
        ASSERT_TRUE(video().ModeArea());
        Select(selection);
        TvxImage* panel = video().*c.panel;
        for (TvxImage* p : { video().pnlAreaAF, video().pnlAreaEbook, video().pnlAreaTTS })
            EXPECT_EQ(p->visible(), p == panel) << p->name().toStdString();
        // Below the selection, one pixel apart.
        const QRectF shown = panel->absoluteRect();
        // The selection's bottom-left corner is mapped to window coordinates. For example, a local
        // bottom of 250 inside a frame mapped to the window gives the panel's top as that mapped y
        // plus 1.
        EXPECT_FLOAT_EQ(shown.top(), video().LayoutFrame->localToAbsolute(selection.bottomLeft()).y() + 1);
        EXPECT_LT(shown.left(), video().LayoutFrame->localToAbsolute(selection.bottomRight()).x());
        // Every button on the panel carries a tag of the panel's range.
        int buttons = 0;
        for (ui::Object* b : panel->children()) {
            if (auto* button = dynamic_cast<TvxBitmapStateButton*>(b)) {
                ++buttons;
                EXPECT_GE(button->tag(), 10);
                EXPECT_LE(button->tag(), c.escapeTag);
                EXPECT_TRUE(button->OnClick != nullptr);
            }
        }
        // The button counts are 4 for AF, 6 for ebook and 7 for TTS, and every tag lies between 10
        // and the escape tag.
        EXPECT_EQ(buttons, c.escapeTag == 13 ? 4 : c.escapeTag == 19 ? 6 : 7);
        EXPECT_EQ((video().*c.escape)->tag(), c.escapeTag);
        // The editions with recognition open the OCR sub-tool beside their panel.
        if (c.edition == 1 || c.edition == 2) {
            video().ToolButtonClick(c.edition == 1 ? video().vxBtnAreaEbookOCR : video().vxBtnAreaTTSOCR);
            EXPECT_TRUE(video().pnlOCRSub->visible());
            // After it opens, the OCR sub-tool's tag is 1.
            EXPECT_EQ(video().pnlOCRSub->tag(), 1);
            EXPECT_FALSE(video().pnlOCRSub->absoluteRect().intersects(panel->absoluteRect()));
            // Its escape goes through the toolbar.
            video().ToolButtonClick(video().vxBtnOCRSubEscape);
            EXPECT_FALSE(video().pnlOCRSub->visible());
        }
        // The escape ends area mode and hides both the panel and the selection, so the next case
        // starts clean.
        video().ToolButtonClick(video().*c.escape);
        EXPECT_FALSE(video().ModeArea());
        EXPECT_FALSE(panel->visible());
        EXPECT_FALSE(video().AreaSelection->visible());
    }
}

TEST_F(AreaTools, ANewDragHidesTheToolsUntilItEnds)
{
    ProgramEdition = 0;
    form->ExecuteCommand(17);
    Select(QRectF(200, 150, 200, 100));
    ASSERT_TRUE(video().pnlAreaAF->visible());
    ui::Object* l = video().LayoutFrame;
    // A new press hides the tools at once, and they come back only on the release.
    l->OnMouseDown(l, ui::MouseButton::Left, {}, 300, 300);
    EXPECT_FALSE(video().pnlAreaAF->visible());
    l->OnMouseMove(l, {}, 350, 340);
    l->OnMouseUp(l, ui::MouseButton::Left, {}, 350, 340);
    EXPECT_TRUE(video().pnlAreaAF->visible());
}

TEST_F(AreaTools, ASelectionWithNoRoomAroundItKeepsTheToolsOnTheWindow)
{
    ProgramEdition = 2;
    // The picture over the whole window and a selection of nearly all of it.
    video().ImgFrame->setScale(4.0f);
    video().ImgFrame->setPosition(0, 0);
    form->ExecuteCommand(17);
    const float w = video().LayoutFrame->width();
    const float h = video().LayoutFrame->height();
    // A 2-pixel margin on every side leaves no room above or below for the panel, yet it must
    // still lie inside the window.
    Select(QRectF(2, 2, w - 4, h - 4));
    ASSERT_TRUE(video().pnlAreaTTS->visible());
    const QRectF window(0, 0, video().width(), video().height());
    EXPECT_TRUE(window.contains(video().pnlAreaTTS->absoluteRect())) << video().pnlAreaTTS->absoluteRect().y();
}

TEST_F(AreaTools, TheAreaSwitchPutsTheArrowOnTheVideoWindowItsFrameAndItsPicture)
{
    // The first pass turns area mode on and the second turns it off. The non-arrow cursors set
    // before each command show that the command itself put the arrow back.
    for (const bool on : { true, false }) {
        SCOPED_TRACE(on);
        video().setCursor(Qt::BusyCursor);
        video().LayoutFrame->setCursor(Qt::CrossCursor);
        video().ImgFrame->setCursor(Qt::OpenHandCursor);
        form->ExecuteCommand(17);
        EXPECT_EQ(video().ModeArea(), on);
        EXPECT_EQ(video().cursor(), Qt::ArrowCursor);
        EXPECT_EQ(video().LayoutFrame->cursor(), Qt::ArrowCursor);
        EXPECT_EQ(video().ImgFrame->cursor(), Qt::ArrowCursor);
    }
}
