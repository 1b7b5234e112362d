// test-lock: updater
// Area selection on the live picture as a teacher does it: the toolbar's area button, a drag with
// the mouse over the built-in camera's picture, and the sub-tool's save, copy and cut.
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitTools.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Scene.h"
#include "support/FakeUpdater.h"
#include "support/Pump.h"
#include "support/TempHome.h"
#include "video/unitDefine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTransform>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const bool updaterLockHeld = (holdUpdaterLock(), true);

class AreaOnTheLivePicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("VORNVIEW_BUILTIN_CAMERA_ONLY", "1");
        u_Config::Initialization();
        u_Language::Initialization();
        unitTools_Initialization();
        savedEdition = ProgramEdition;
        ProgramEdition = 0;
        Config->DefaultConfig.SavePath = home.file("shots");
        Config->DefaultConfig.ZoomValue = 1.0f;
        Config->DefaultConfig.DefaultRotation = rvRotate0;
        t = ui::Form::create<TMainForm>();
        MainForm = t.get();
        t->show();
        ASSERT_TRUE(t->IsVideoPlaying());
        ASSERT_TRUE(pumpUntil([&] { return !video().ImgFrame->Frame().isNull() && !video().DSVideo()->FirstFrameFlag; }));
        ui::SaveFileDialog::setHandler([this](const ui::SaveFileOptions& o) {
            offered = o;
            return answer;
        });
    }
    void TearDown() override
    {
        ui::SaveFileDialog::setHandler(nullptr);
        t.reset();
        MainForm = nullptr;
        ProgramEdition = savedEdition;
        unitTools_Finalization();
        u_Language::Finalization();
        u_Config::Finalization();
        qunsetenv("VORNVIEW_BUILTIN_CAMERA_ONLY");
    }
    TVideoForm& video() { return *t->VideoForm(); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* viewport = video().scene().nativeWidget();
        ASSERT_NE(viewport, nullptr);
        QMouseEvent e(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
    }
    // A drag with the left button on the video window, in its coordinates.
    void drag(QPointF from, QPointF to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        pumpFor(20);
    }
    void areaMode()
    {
        t->ExecuteCommand(17);
        ASSERT_TRUE(video().ModeArea());
    }
    // The frame pixels shown under a window rectangle at zoom 1 without a turn.
    QImage frameUnder(const QRect& r)
    {
        const QPointF p = video().ImgFrame->position();
        return video().ImgFrame->Frame().copy(r.translated(-qRound(p.x()), -qRound(p.y()))).convertToFormat(QImage::Format_RGB32);
    }
    // Saves the selection through the sub-tool into a PNG (exact pixels) and gives the still of
    // the same moment: the frame the crop was taken from, before any other frame comes in.
    QImage saveArea(const QRect& shown, QImage& still)
    {
        answer = home.file("area.png");
        QFile::remove(answer);
        video().ToolButtonClick(video().vxBtnAreaAFSave);
        still = frameUnder(shown);
        return gfx::readImageFile(answer).convertToFormat(QImage::Format_RGB32);
    }

    TempHome home;
    FakeUpdaterFolder folder { false };
    ui::MessageBoxDouble boxes;
    ui::ClipboardDouble clipboard;
    ui::FormPtr<TMainForm> t;
    int32_t savedEdition = 0;
    ui::SaveFileOptions offered;
    QString answer;
};

}

TEST_F(AreaOnTheLivePicture, ADragShowsTheSelectionAndTheToolsAndSavesThatPartOfThePicture)
{
    // The picture must lie under the drag for the comparison.
    const QRectF picture = video().ImgFrame->absoluteRect();
    ASSERT_TRUE(picture.contains(QRectF(600, 400, 400, 200))) << picture.width() << "x" << picture.height();
    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    ASSERT_TRUE(video().AreaSelection->visible());
    EXPECT_EQ(video().AreaSelection->gripSize(), 3);
    EXPECT_EQ(video().AreaSelection->absoluteRect().toRect(), QRect(600, 400, 400, 200));
    EXPECT_TRUE(video().pnlAreaAF->visible());
    EXPECT_FALSE(video().pnlAreaEbook->visible());
    EXPECT_FALSE(video().pnlAreaTTS->visible());
    for (ui::Object* b : { video().vxBtnAreaAFSave, video().vxBtnAreaAFCopy, video().vxBtnAreaAFCut, video().vxBtnAreaAFEscape })
        EXPECT_TRUE(b->isShown()) << b->name().toStdString();
    // Beside the selection, on the window.
    const QRectF tools = video().pnlAreaAF->absoluteRect();
    EXPECT_FALSE(tools.intersects(QRectF(600, 400, 400, 200)));
    EXPECT_TRUE(QRectF(0, 0, video().width(), video().height()).contains(tools));

    QImage still;
    const QImage saved = saveArea(QRect(600, 400, 400, 200), still);
    EXPECT_EQ(offered.defaultExtension, ".JPG");
    ASSERT_EQ(saved.size(), QSize(400, 200));
    EXPECT_EQ(saved, still);
    // The save ended area mode.
    EXPECT_FALSE(video().ModeArea());
    EXPECT_FALSE(video().pnlAreaAF->visible());

    // The reverse drag selects the same part.
    areaMode();
    drag({ 1000, 600 }, { 600, 400 });
    const QImage reverse = saveArea(QRect(600, 400, 400, 200), still);
    ASSERT_EQ(reverse.size(), QSize(400, 200));
    EXPECT_EQ(reverse, still);

    // The default name gets ".JPG": a JPEG of the same size.
    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    answer = home.file("named");
    video().ToolButtonClick(video().vxBtnAreaAFSave);
    EXPECT_EQ(gfx::readImageFile(answer + ".JPG").size(), QSize(400, 200));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(AreaOnTheLivePicture, ZoomTwoHalvesTheSavedSizeAndATurnTurnsIt)
{
    video().SetZoom(2.0f);
    // Wherever the zoom's centre left it, the picture goes under the drag.
    video().ImgFrame->setPosition(500, 300);
    ASSERT_TRUE(video().ImgFrame->absoluteRect().contains(QRectF(600, 400, 400, 200)));
    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    answer = home.file("zoomed.png");
    video().ToolButtonClick(video().vxBtnAreaAFSave);
    EXPECT_EQ(gfx::readImageFile(answer).size(), QSize(200, 100));

    video().SetZoom(1.0f);
    t->RotateStep();
    pumpFor(50);
    const QRectF before = video().ImgFrame->absoluteRect();
    const QPointF p = video().ImgFrame->position();
    video().ImgFrame->setPosition(float(p.x() + 500 - before.x()), float(p.y() + 300 - before.y()));
    const QRectF box = video().ImgFrame->absoluteRect();
    ASSERT_TRUE(box.contains(QRectF(600, 400, 400, 200)));
    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    answer = home.file("turned.png");
    video().ToolButtonClick(video().vxBtnAreaAFSave);
    const QImage turned = gfx::readImageFile(answer);
    ASSERT_EQ(turned.size(), QSize(400, 200));
    // What lay under the drag's top-left corner is at the saved picture's top-left: the frame's
    // column at that point is the turned picture's row counted from the bottom.
    QImage whole = video().ImgFrame->Frame().transformed(QTransform().rotate(90));
    const QImage expected = whole.copy(QRect(600, 400, 400, 200).translated(-qRound(box.x()), -qRound(box.y()))).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(turned.convertToFormat(QImage::Format_RGB32), expected);
}

TEST_F(AreaOnTheLivePicture, CopyPutsThePictureOnTheClipboardAndCutOpensItOnTheBoard)
{
    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    video().ToolButtonClick(video().vxBtnAreaAFCopy);
    EXPECT_EQ(clipboard.picture().size(), QSize(400, 200));
    EXPECT_FALSE(video().ModeArea());

    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    video().ToolButtonClick(video().vxBtnAreaAFCut);
    EXPECT_EQ(t->MenuType(), mtDraw);
    TCanvasForm& board = *t->CanvasForm();
    EXPECT_TRUE(board.visible());
    ASSERT_EQ(board.DrawCanvas()->Layers().size(), 1u);
    EXPECT_EQ(board.DrawTool(), dtSelect);
    EXPECT_FALSE(video().ModeArea());
}

TEST_F(AreaOnTheLivePicture, AClickOrADragOnTheMarginSelectsNothing)
{
    areaMode();
    drag({ 600, 400 }, { 1000, 600 });
    ASSERT_TRUE(video().pnlAreaAF->visible());
    // A click: the old selection and its tools go, nothing is said.
    drag({ 700, 450 }, { 700, 450 });
    EXPECT_FALSE(video().AreaSelection->visible());
    EXPECT_FALSE(video().pnlAreaAF->visible());
    EXPECT_TRUE(boxes.shown.isEmpty());
    QImage crop;
    EXPECT_FALSE(video().AssignAreaBitmap(crop));

    // The margin left of the picture.
    video().ImgFrame->setPosition(300, 300);
    const QRectF picture = video().ImgFrame->absoluteRect();
    ASSERT_GT(picture.left(), 60);
    drag({ 10, 400 }, { picture.left() - 20, 600 });
    EXPECT_FALSE(video().pnlAreaAF->visible());
    EXPECT_FALSE(video().AreaSelection->visible());
    ASSERT_EQ(boxes.shown.size(), 1);
    video().ToolButtonClick(video().vxBtnAreaAFSave);
    EXPECT_TRUE(offered.initialFolder.isEmpty()); // no dialog was offered
    EXPECT_FALSE(QDir(home.path()).exists(QStringLiteral("area.png")));
}
