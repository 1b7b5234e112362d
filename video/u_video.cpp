#include "video/u_video.h"

#include "common/u_Language.h"
#include "platform/art/PictureArt.h"
#include "platform/art/ButtonArt.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/gfx/SamplePixels.h"
#include "platform/gfx/TurnPixels.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Scene.h"
#include "platform/ui/WindowHooks.h"
#include "video/unitDefine.h"
#include "video/unitSMIUtility.h"
#include "video/u_video_Buttons.h"

#include <QColor>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QTransform>
#include <cmath>
#include <exception>
#include <memory>
#include <utility>

namespace {

const QString PictureFilterText = QStringLiteral(
    "All Image Files (*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif)|*.jpg;*.jpeg;*.png;*.bmp;*.gif;*.tif|JPG Files (*.jpg)|*.jpg|"
    "PNG Files (*.png)|*.png|Bitmap Files (*.bmp)|*.bmp|GIF Files (*.gif)|*.gif|TIFF Files (*.tif)|*.tif");

}

QString TVideoForm::PictureFilter()
{
    return PictureFilterText;
}

namespace {

// Releases the engine's frame however the handler ends.
struct FrameRelease {
    TDSVideo* Video;
    ~FrameRelease()
    {
        if (Video)
            Video->FlushFrame();
    }
};

}

// ---------------------------------------------------------------------------------------------
// The live picture

TFramePicture::TFramePicture(ui::Object* parent)
    : ui::Object(parent)
{
    setCursor(Qt::OpenHandCursor);
}

void TFramePicture::TakeFrame(const QImage& AFrame)
{
    FFrame = AFrame;
    // Every frame covers the picture's pixels whole: only they are painted again.
    repaintCovered();
}

void TFramePicture::SetDisableInterpolation(bool AValue)
{
    FDisableInterpolation = AValue;
    repaint();
}

bool TFramePicture::ExposedPart(const QPainter& painter, const QRectF& ALocal, QSize AFrame, QRectF& ASource, QRectF& ATarget)
{
    // Only the exposed part: the view clips to what changed, the window to what is on screen.
    const QRectF visible = painter.hasClipping() ? painter.clipBoundingRect() & ALocal : ALocal;
    if (visible.isEmpty())
        return false;
    const qreal sx = AFrame.width() / ALocal.width();
    const qreal sy = AFrame.height() / ALocal.height();
    // Whole source pixels, so that the smooth filter has its neighbours at the edges.
    ASource = QRectF(std::floor(visible.x() * sx), std::floor(visible.y() * sy), 0, 0);
    ASource.setRight(std::min<qreal>(AFrame.width(), std::ceil(visible.right() * sx)));
    ASource.setBottom(std::min<qreal>(AFrame.height(), std::ceil(visible.bottom() * sy)));
    ATarget = QRectF(ASource.x() / sx, ASource.y() / sy, ASource.width() / sx, ASource.height() / sy);
    return !ASource.isEmpty();
}

QRectF TFramePicture::opaqueRect() const
{
    // A camera frame has no see-through pixels: the window's background need not be painted under it.
    return FFrame.isNull() || FFrame.hasAlphaChannel() ? QRectF() : localRect();
}

void TFramePicture::paint(QPainter& painter)
{
    if (FFrame.isNull() || width() <= 0 || height() <= 0)
        return;
    QRectF source, target;
    if (!ExposedPart(painter, localRect(), FFrame.size(), source, target))
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !FDisableInterpolation);
    if (!PaintTurned(painter, source, target))
        painter.drawImage(target, FFrame, source);
    // Queued: it runs once this paint has reached the window, unless the picture went meanwhile.
    if (auto firstPaint = std::exchange(OnFirstPaint, nullptr))
        QTimer::singleShot(0, [alive = std::weak_ptr<void>(FAlive), firstPaint = std::move(firstPaint)] {
            if (!alive.expired())
                firstPaint();
        });
}

bool TFramePicture::PaintTurned(QPainter& painter, const QRectF& ASource, const QRectF& ATarget)
{
    // Drawn through a turned transform, every screen pixel would be fetched across the frame's rows;
    // turned by a right angle, the visible part is turned once in whole pixels and then drawn
    // upright, which the painter does row by row.
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxRotate || FFrame.depth() != 32)
        return false;
    // Frame pixels to device pixels.
    const QTransform m = QTransform::fromScale(ATarget.width() / ASource.width(), ATarget.height() / ASource.height())
        * QTransform::fromTranslate(ATarget.x() - ASource.x() * ATarget.width() / ASource.width(),
            ATarget.y() - ASource.y() * ATarget.height() / ASource.height())
        * device;
    const bool upright = qFuzzyIsNull(m.m12()) && qFuzzyIsNull(m.m21());
    const bool sideways = qFuzzyIsNull(m.m11()) && qFuzzyIsNull(m.m22());
    if (!(upright || sideways) || (upright && m.m11() > 0 && m.m22() > 0))
        return false; // not turned by a right angle, or not turned at all: the painter does it well
    const double alongX = upright ? m.m11() : m.m21();
    const double alongY = upright ? m.m22() : m.m12();
    const QRect s = ASource.toAlignedRect() & FFrame.rect();
    if (s.isEmpty())
        return true;
    const qsizetype row = FFrame.bytesPerLine();
    // Along the screen's x axis: the frame's x (upright) or y (sideways), forwards or back.
    const qsizetype stepX = upright ? 4 : row, stepY = upright ? row : 4;
    const int width = upright ? s.width() : s.height(), height = upright ? s.height() : s.width();
    const int x0 = (upright ? alongX : alongY) > 0 ? s.left() : s.right();
    const int y0 = (upright ? alongY : alongX) > 0 ? s.top() : s.bottom();
    const uint8_t* origin = FFrame.constBits() + y0 * row + qsizetype(x0) * 4;
    if (FTurned.width() < width || FTurned.height() < height || FTurned.format() != FFrame.format())
        FTurned = QImage(std::max(width, FTurned.width()), std::max(height, FTurned.height()), FFrame.format());
    gfx::TurnPixels(origin, alongX > 0 ? stepX : -stepX, alongY > 0 ? stepY : -stepY, width, height, FTurned);
    // The turned part drawn where the turned transform would put it. A part of a pixel off the
    // grid, the transform keeps a trace of scale so that the painter filters it as it did the
    // turned picture instead of snapping it to whole pixels.
    const QRectF place = m.mapRect(QRectF(s));
    double scaleX = place.width() / width;
    const double scaleY = place.height() / height;
    const bool offGrid = place.x() != std::round(place.x()) || place.y() != std::round(place.y());
    if (offGrid && !FDisableInterpolation && scaleX == 1.0 && scaleY == 1.0)
        scaleX = 1.0 + 1e-9;
    painter.save();
    // World transform such that, with the device's own mapping after it, the part lands on place.
    const QTransform world = painter.worldTransform();
    painter.setWorldTransform(QTransform(scaleX, 0, 0, scaleY, place.x(), place.y()) * device.inverted() * world);
    painter.drawImage(QRectF(0, 0, width, height), FTurned, QRectF(0, 0, width, height));
    painter.restore();
    return true;
}

namespace {

// A sub-tool panel: its skin from the program's artwork, hidden until the toolbar shows it.
TvxImage* MakePanel(ui::Object* AParent, const QString& AName, float AWidth, float AHeight)
{
    auto* panel = new TvxImage(AParent);
    panel->setName(AName);
    panel->setSize(AWidth, AHeight);
    panel->setWrapMode(ui::WrapMode::Stretch);
    art::loadPicture(*panel, QStringLiteral("video/") + AName, QSize(int(AWidth), int(AHeight)));
    panel->setVisible(false);
    return panel;
}

// A pick mark over a record button; it lets the mouse through to the button.
TvxImage* MakePick(ui::Object* AButton, const QString& AName)
{
    auto* pick = new TvxImage(AButton);
    pick->setName(AName);
    pick->setAlign(ui::Align::Contents);
    pick->setHitTest(false);
    pick->setWrapMode(ui::WrapMode::Stretch);
    art::loadPicture(*pick, QStringLiteral("video/") + AName, QSize(int(AButton->width()), int(AButton->height())));
    return pick;
}

}

TvxBitmapStateButton* MakeVideoButton(ui::Object* AParent, const QString& AName, float X, float Y, float ASize)
{
    auto* button = new TvxBitmapStateButton(AParent);
    const QString name = QStringLiteral("video/") + AName;
    const QSize size { int(ASize), int(ASize) };
    button->setName(AName);
    button->setBounds(X, Y, ASize, ASize);
    art::loadButton(*button, name, size);
    return button;
}

// ---------------------------------------------------------------------------------------------
// Set-up

TVideoForm::TVideoForm(std::unique_ptr<TDSCaptureLayer> ALayer)
{
    // The scene filling the window; its root is the background.
    Root1 = &scene().root();
    Root1->setName(QStringLiteral("Root1"));
    ui::setPressFilter(*this, [this](ui::MouseButton b, QPointF p) { return SceneWndProc(b, p); });

    LayoutDual = new TvxLayout(Root1);
    LayoutDual->setName(QStringLiteral("LayoutDual"));
    LayoutDual->setWidth(479);
    imgCompare = new ui::ImageViewer(LayoutDual);
    imgCompare->setName(QStringLiteral("imgCompare"));
    imgCompare->setCursor(Qt::PointingHandCursor);
    pnlCompare = MakePanel(LayoutDual, QStringLiteral("pnlCompare"), 214, 55);
    pnlCompare->setVisible(true);
    vxBtnCompareOpen = MakeVideoButton(pnlCompare, QStringLiteral("vxBtnCompareOpen"), 8, 8, 40);
    vxBtnCompareZoomIn = MakeVideoButton(pnlCompare, QStringLiteral("vxBtnCompareZoomIn"), 60, 8, 40);
    vxBtnCompareZoomOut = MakeVideoButton(pnlCompare, QStringLiteral("vxBtnCompareZoomOut"), 112, 8, 40);
    vxBtnCompareEscape = MakeVideoButton(pnlCompare, QStringLiteral("vxBtnCompareEscape"), 163, 8, 40);

    Splitter = new ui::Splitter(Root1);
    Splitter->setName(QStringLiteral("Splitter"));
    Splitter->setAlign(ui::Align::Left);
    Splitter->setMinSize(100);
    Splitter->setPane(LayoutDual);

    sbVideo = new TvxLayout(Root1);
    sbVideo->setName(QStringLiteral("sbVideo"));
    sbVideo->setAlign(ui::Align::Client);
    sbVideo->setClipChildren(true);
    LayoutFrame = new TvxLayout(sbVideo);
    LayoutFrame->setName(QStringLiteral("LayoutFrame"));
    ImgFrame = new TFramePicture(LayoutFrame);
    ImgFrame->OnFirstPaint = [this] {
        if (OnFirstFrameShown)
            core::guarded(OnFirstFrameShown);
    };
    ImgFrame->setName(QStringLiteral("ImgFrame"));

    pnlMovie = MakePanel(sbVideo, QStringLiteral("pnlMovie"), 213, 55);
    vxBtnMovieRecord = MakeVideoButton(pnlMovie, QStringLiteral("vxBtnMovieRecord"), 5, 5, 45);
    vxBtnMoviePause = MakeVideoButton(pnlMovie, QStringLiteral("vxBtnMoviePause"), 57, 5, 45);
    vxBtnMoviePause->setVisible(false);
    vxBtnMoviePlay = MakeVideoButton(pnlMovie, QStringLiteral("vxBtnMoviePlay"), 109, 5, 45);
    vxBtnMovieStop = MakeVideoButton(pnlMovie, QStringLiteral("vxBtnMovieStop"), 57, 5, 45);
    vxBtnMovieEscape = MakeVideoButton(pnlMovie, QStringLiteral("vxBtnMovieEscape"), 161, 5, 45);
    imgPickMovieRecord = MakePick(vxBtnMovieRecord, QStringLiteral("imgPickMovieRecord"));
    imgPickMoviePause = MakePick(vxBtnMoviePause, QStringLiteral("imgPickMoviePause"));
    imgPickMoviePlay = MakePick(vxBtnMoviePlay, QStringLiteral("imgPickMoviePlay"));
    imgPickMovieStop = MakePick(vxBtnMovieStop, QStringLiteral("imgPickMovieStop"));
    // The area and OCR sub-tools; their buttons and the selection frame are made with them.
    pnlAreaAF = MakePanel(sbVideo, QStringLiteral("pnlAreaAF"), 214, 55);
    pnlAreaEbook = MakePanel(sbVideo, QStringLiteral("pnlAreaEbook"), 161, 110);
    pnlAreaTTS = MakePanel(sbVideo, QStringLiteral("pnlAreaTTS"), 214, 110);
    pnlOCRSub = MakePanel(sbVideo, QStringLiteral("pnlOCRSub"), 161, 110);
    InitAreaTools();

    tmrDelayedAF.setInterval(3000);
    tmrDelayedAF.setEnabled(false);
    tmrDelayedAF.OnTimer = [this] { core::guarded([this] { tmrDelayedAFTimer(); }); };

    OnShow = [this] { FormShow(); };
    OnClose = [this](ui::CloseAction& a) { FormClose(a); };
    ui::setActivateHandler(*this, [this] { core::guarded([this] { FormActivate(); }); });

    // The grid overlay over everything; the toolbar shows and hides it.
    FGridShape = new TGridShape(Root1);
    FGridShape->setAlign(ui::Align::Contents);
    FGridShape->setHitTest(false);
    FGridShape->setStrokeThickness(3);
    FGridShape->setStroke(ui::Brush::solid(QColor::fromRgba(0xFF6666FF)));
    FGridShape->setStrokeDash(Qt::SolidLine);
    FGridShape->setFill(ui::Brush::none());
    FGridShape->SetGridColCount(3);
    FGridShape->SetGridRowCount(3);
    // The sub-tool panels can be dragged by the left button.
    FDragger = std::make_unique<TvxObjectDragger>(Root1, &scene());
    for (ui::Object* panel : { static_cast<ui::Object*>(pnlCompare), static_cast<ui::Object*>(pnlMovie),
             static_cast<ui::Object*>(pnlAreaAF), static_cast<ui::Object*>(pnlAreaEbook),
             static_cast<ui::Object*>(pnlAreaTTS), static_cast<ui::Object*>(pnlOCRSub) })
        FDragger->RegistObject(panel);

    InitWindow();
    InitVideo(std::move(ALayer));
    InitLayout();
    InitToolButtons();
    ShowMoviePick(vxBtnMovieStop);
}

TVideoForm::~TVideoForm()
{
    tmrDelayedAF.setEnabled(false);
    FDSVideo.reset();
    FDragger.reset();
    ui::setPressFilter(*this, nullptr);
    ui::setActivateHandler(*this, nullptr);
}

void TVideoForm::InitWindow()
{
    setCaption(QStringLiteral("VornView_AF(Video)"));
    // Closed only with the program. Window managers make Alt+F4 over it a close request, and
    // only pass one on to a window that offers to close, so it does: the request ends the program
    // as Alt+F4 does, title-bar button included.
    OnCloseRequest = [] { core::Application::terminate(); };
    // Its own task-bar entry, apart from the toolbar's.
    setShowInTaskbar(true);
    const QRect area = ui::workArea();
    setBounds(0, 0, area.width(), area.height());
    if (Config)
        SetBackground(Config->DefaultConfig.BackgroundColor);
}

void TVideoForm::InitVideo(std::unique_ptr<TDSCaptureLayer> ALayer)
{
    FDSVideo = std::make_unique<TDSVideo>(std::move(ALayer));
    FDSVideo->SetOnFrame([this](TDSVideo* s, const QImage& f) { FrameReceived(s, f); });
    FDSVideo->OnGraphError = [this](TDSVideo*, const QString& AError, bool ARecordingEnded, bool ARunning) {
        core::guarded([&] { GraphError(AError, ARecordingEnded, ARunning); });
    };
    if (FDSVideo->AudioDeviceCount() > 0) {
        FDSVideo->SetAudioDeviceIndex(0);
        if (FDSVideo->AudioFormatCount() > 0)
            FDSVideo->SetAudioFormatIndex(0);
    }
    FFirst = true;
    FNavigationWidth = 10;
    FNavigationHeight = 10;
    SetModeArea(false);
    if (Config) {
        SetImageInterpolation(Config->DefaultConfig.ImageInterpolation);
        SetZoom(Config->DefaultConfig.ZoomValue);
    }
}

void TVideoForm::InitLayout()
{
    LayoutDual->setAlign(ui::Align::Left);
    imgCompare->setAlign(ui::Align::Client);
    imgCompare->setShowScrollBars(false);
    pnlCompare->bringToFront();
    LayoutFrame->setSize(sbVideo->width(), sbVideo->height());
    LayoutFrame->setAlign(ui::Align::Client);
    LayoutFrame->setHitTest(true);
    auto wheel = [this](ui::Object*, ui::ShiftState, int delta, bool& handled) {
        MouseWheelZoom(delta, FLastPointer);
        handled = true;
    };
    LayoutFrame->OnMouseWheel = wheel;
    ImgFrame->OnMouseWheel = wheel;
    ImgFrame->setAutoCapture(true);
    ImgFrame->OnMouseDown = [this](ui::Object*, ui::MouseButton b, ui::ShiftState, float x, float y) { ImgFrameMouseDown(b, x, y); };
    ImgFrame->OnMouseMove = [this](ui::Object*, ui::ShiftState, float x, float y) { ImgFrameMouseMove(x, y); };
    ImgFrame->OnMouseUp = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ImgFrameMouseUp(); };
    // The wheel carries no position: the last pointer position on the scene stands for it.
    scene().addMouseWatcher([this](const ui::SceneMouseEvent& e) { FLastPointer = e.position; });
}

void TVideoForm::InitToolButtons()
{
    struct Entry {
        TvxBitmapStateButton* Button;
        int Tag;
        QString Hint;
    };
    const bool haveLanguage = Language != nullptr;
    auto hint = [&](auto pick) { return haveLanguage ? pick() : QString(); };
    const Entry entries[] = {
        { vxBtnCompareOpen, 1, hint([] { return Language->Hint_SubCompare().BtnOpen; }) },
        { vxBtnCompareZoomIn, 2, hint([] { return Language->Hint_SubCompare().BtnZoomIn; }) },
        { vxBtnCompareZoomOut, 3, hint([] { return Language->Hint_SubCompare().BtnZoomOut; }) },
        { vxBtnCompareEscape, 4, hint([] { return Language->Hint_SubCompare().BtnExit; }) },
        { vxBtnMovieRecord, 5, hint([] { return Language->Hint_SubMovie().BtnRecord; }) },
        { vxBtnMoviePause, 6, hint([] { return Language->Hint_SubMovie().BtnPause; }) },
        { vxBtnMoviePlay, 7, hint([] { return Language->Hint_SubMovie().BtnPlay; }) },
        { vxBtnMovieStop, 8, hint([] { return Language->Hint_SubMovie().BtnStop; }) },
        { vxBtnMovieEscape, 9, hint([] { return Language->Hint_SubCompare().BtnExit; }) },
        { vxBtnAreaAFSave, 10, hint([] { return Language->Hint_SubAreaAF().BtnSave; }) },
        { vxBtnAreaAFCopy, 11, hint([] { return Language->Hint_SubAreaAF().BtnCopy; }) },
        { vxBtnAreaAFCut, 12, hint([] { return Language->Hint_SubAreaAF().BtnCut; }) },
        { vxBtnAreaAFEscape, 13, hint([] { return Language->Hint_SubAreaAF().BtnExit; }) },
        { vxBtnAreaEbookSave, 14, hint([] { return Language->Hint_SubAreaEBook().BtnSave; }) },
        { vxBtnAreaEbookCopy, 15, hint([] { return Language->Hint_SubAreaEBook().BtnCopy; }) },
        { vxBtnAreaEbookCut, 16, hint([] { return Language->Hint_SubAreaEBook().BtnCut; }) },
        { vxBtnAreaEbookInternet, 17, hint([] { return Language->Hint_SubAreaEBook().BtnInternet; }) },
        { vxBtnAreaEbookOCR, 18, hint([] { return Language->Hint_SubAreaEBook().BtnOCR; }) },
        { vxBtnAreaEbookEscape, 19, hint([] { return Language->Hint_SubAreaEBook().BtnExit; }) },
        { vxBtnAreaTTSSave, 20, hint([] { return Language->Hint_SubAreaTTS().BtnSave; }) },
        { vxBtnAreaTTSCopy, 21, hint([] { return Language->Hint_SubAreaTTS().BtnCopy; }) },
        { vxBtnAreaTTSCut, 22, hint([] { return Language->Hint_SubAreaTTS().BtnCut; }) },
        { vxBtnAreaTTSInternet, 23, hint([] { return Language->Hint_SubAreaTTS().BtnInternet; }) },
        { vxBtnAreaTTSOCR, 24, hint([] { return Language->Hint_SubAreaTTS().BtnOCR; }) },
        { vxBtnAreaTTSTTS, 25, hint([] { return Language->Hint_SubAreaTTS().BtnTTS; }) },
        { vxBtnAreaTTSEscape, 26, hint([] { return Language->Hint_SubAreaTTS().BtnExit; }) },
        { vxBtnPDF, 27, hint([] { return Language->Hint_OCR().OCR_PDF; }) },
        { vxBtnWord, 28, hint([] { return Language->Hint_OCR().OCR_DOC; }) },
        { vxBtnText, 29, hint([] { return Language->Hint_OCR().OCR_TXT; }) },
        { vxBtnOCRopen, 30, hint([] { return Language->Hint_OCR().OCR_OPENFOLDER; }) },
        { vxBtnOCRTextCopy, 31, hint([] { return Language->Hint_OCR().OCR_TEXTCOPY; }) },
        { vxBtnOCRSubEscape, 32, hint([] { return Language->Hint_OCR().OCR_ESCAPE; }) },
    };
    for (const Entry& e : entries) {
        e.Button->setTag(e.Tag);
        e.Button->setHint(e.Hint);
        e.Button->setShowHint(true);
        e.Button->OnClick = [this](ui::Object* s) { core::guarded([this, s] { ToolButtonClick(s); }); };
    }
}

void TVideoForm::ToolButtonClick(ui::Object* Sender)
{
    // Inside the reader's wait a command would work on what the running one works on.
    if (RefusedWhileReading())
        return;
    switch (Sender->tag()) {
    case 1:
        OpenCompareImage();
        break;
    case 2:
        CompareZoomIn();
        break;
    case 3:
        CompareZoomOut();
        break;
    case 4:
        if (CallParentCommand)
            CallParentCommand(Sender);
        break;
    case 5:
        RecordStart();
        break;
    case 6:
        break;
    case 7:
        PlayLastMovie();
        break;
    case 8:
        RecordStop();
        break;
    case 9:
        MovieEscape(Sender);
        break;
    default:
        AreaToolClick(int(Sender->tag()), Sender);
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Window behaviour

bool TVideoForm::SceneWndProc(ui::MouseButton AButton, QPointF AClientPos)
{
    if (AButton != ui::MouseButton::Left && AButton != ui::MouseButton::Right)
        return false;
    // Presses on the screen's outermost pixels are dropped: a touch frame reports its edge there.
    const QSize screen = ui::screenSize();
    const int x = int(std::floor(AClientPos.x()));
    const int y = int(std::floor(AClientPos.y()));
    return x == 0 || x == screen.width() - 1 || y == 0 || y == screen.height() - 1;
}

void TVideoForm::FormShow()
{
    if (FFirst) {
        FFirst = false;
        SetDualScreen(false);
    }
}

void TVideoForm::FormActivate()
{
    if (hWndOwner)
        ui::raiseWithoutActivating(*hWndOwner);
}

void TVideoForm::FormClose(ui::CloseAction& AAction)
{
    core::guarded([this] { CloseVideo(); });
    AAction = ui::CloseAction::Hide;
}

void TVideoForm::ReportError(const QString& AText)
{
    ui::MessageBox::error(AText, caption());
}

void TVideoForm::FireChange()
{
    if (Callback_Change)
        Callback_Change(this);
}

void TVideoForm::FollowRunningFormat()
{
    // Every start in another format is told, so that the toolbar's size text is the running one.
    ImgFrame->setSize(float(FDSVideo->VideoWidth()), float(FDSVideo->VideoHeight()));
    FireChange();
}

// ---------------------------------------------------------------------------------------------
// Camera

void TVideoForm::OpenVideo()
{
    if (Config)
        OpenVideoWith(Config->DefaultConfig.VideoDevice, Config->DefaultConfig.VideoFormat);
}

void TVideoForm::OpenVideoWith(const QString& ADevice, const QString& AFormat)
{
    if (!FDSVideo->IsHasTheVideoDevice(ADevice))
        return;
    FDSVideo->SetCurrentVideoDevice(ADevice);
    FDSVideo->SetCurrentVideoFormat(AFormat);
    try {
        PlayWithRetries();
    } catch (const std::exception& e) {
        // A camera that refuses to run is told to the user; the window stays usable.
        ReportError(QString::fromUtf8(e.what()));
        return;
    }
    FollowRunningFormat();
}

bool TVideoForm::PlayWithRetries()
{
    for (int i = 0; i < 3; ++i) {
        if (FDSVideo->Play())
            return true;
        QThread::msleep(100);
    }
    return false;
}

void TVideoForm::CloseVideo()
{
    const bool recording = FDSVideo->IsRecording();
    FDSVideo->Stop();
    if (recording) {
        // Also when the program ends (a termination signal among its ways): the recording is
        // remembered as the last one; only then is no box shown.
        ShowMoviePick(vxBtnMovieStop);
        ReportRecording(QString(), !core::Application::terminated());
    }
}

void TVideoForm::PauseVideo()
{
    try {
        FDSVideo->Pause();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

void TVideoForm::ResumeVideo()
{
    try {
        FDSVideo->Play();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

void TVideoForm::ResetDevice()
{
    FDSVideo->MakeVideoDeviceList();
    FDSVideo->MakeAudioDeviceList();
}

QString TVideoForm::Resolution() const
{
    return QString::asprintf("%dX%d", FDSVideo->VideoWidth(), FDSVideo->VideoHeight());
}

void TVideoForm::tmrDelayedAFTimer()
{
    tmrDelayedAF.setEnabled(false);
    if (DeviceModel == 2 && SMIUtility) {
        SMIUtility->AutoFocus();
        QThread::msleep(500);
        SMIUtility->AutoFocus();
    }
}

// ---------------------------------------------------------------------------------------------
// Frames

void TVideoForm::FrameReceived(TDSVideo* Sender, const QImage& AFrame)
{
    const FrameRelease release { Sender };
    // Held, not copied: the engine fills its other slot while this one is shown.
    const QImage held = Sender->HoldFrame();
    ImgFrame->TakeFrame(held.isNull() ? AFrame.copy() : held);
    if (Sender->FirstFrameFlag) {
        Sender->FirstFrameFlag = false;
        const QPointF s = ImgFrame->scale();
        ImgFrame->setPosition(float((LayoutFrame->width() - ImgFrame->width() * s.x()) / 2),
            float((LayoutFrame->height() - ImgFrame->height() * s.y()) / 2));
        tmrDelayedAF.setEnabled(true);
    }
    if (Callback_Navigation)
        SendNavigation(AFrame);
}

void TVideoForm::SendNavigation(const QImage& AFrame)
{
    // A frame or a thumbnail width of nothing has no thumbnail.
    if (AFrame.width() <= 0 || AFrame.height() <= 0 || FNavigationWidth <= 0)
        return;
    const int h = int(core::Round(double(AFrame.height()) / AFrame.width() * FNavigationWidth));
    if (h <= 0)
        return;
    QImage thumb = gfx::SamplePixels(AFrame, FNavigationWidth, h);
    if (RotateAngle() != 0)
        thumb = thumb.transformed(QTransform().rotate(RotateAngle()), Qt::SmoothTransformation);
    const TexRect view { 0, 0, LayoutFrame->width(), LayoutFrame->height() };
    // The turned box: at 90 and 270 degrees the picture stands on its side, as the thumbnail does.
    Callback_Navigation(thumb, view, ShownImageRect());
}

// ---------------------------------------------------------------------------------------------
// Zoom, pan, rotation

float TVideoForm::Zoom() const
{
    return float(ImgFrame->scale().x());
}

void TVideoForm::SetZoom(float AValue)
{
    if (AValue == Zoom())
        return;
    if (AValue > 4.0f)
        AValue = 4.0f;
    if (AValue < 0.1f)
        AValue = 0.1f;
    const float ratio = AValue / Zoom();
    const QPointF p = ImgFrame->position();
    const float nx = float(p.x() + (FCriteria.x() - p.x()) * (1 - ratio));
    const float ny = float(p.y() + (FCriteria.y() - p.y()) * (1 - ratio));
    ImgFrame->setScale(AValue);
    ImgFrame->setPosition(nx, ny);
    FireChange();
}

void TVideoForm::ZoomBy(float ADelta)
{
    SetZoom(Zoom() + ADelta);
}

void TVideoForm::MouseWheelZoom(int AWheelDelta, TvxPoint AScenePos)
{
    float x = float(AScenePos.x());
    if (DualScreen())
        x -= LayoutDual->width() + Splitter->width();
    FCriteria = TvxPoint(x, AScenePos.y());
    ZoomBy(AWheelDelta > 0 ? 0.025f : -0.025f);
}

void TVideoForm::ImgFrameMouseDown(ui::MouseButton Button, float X, float Y)
{
    FMoveDown = Button == ui::MouseButton::Left;
    FMovePos = ImgFrame->localToAbsolute(QPointF(X, Y));
}

void TVideoForm::ImgFrameMouseMove(float X, float Y)
{
    if (!FMoveDown)
        return;
    // Screen pixels, whatever the zoom: the picture follows the pointer.
    const QPointF now = ImgFrame->localToAbsolute(QPointF(X, Y));
    const QPointF p = ImgFrame->position();
    ImgFrame->setPosition(float(p.x() + now.x() - FMovePos.x()), float(p.y() + now.y() - FMovePos.y()));
    FMovePos = now;
}

void TVideoForm::ImgFrameMouseUp()
{
    FMoveDown = false;
}

float TVideoForm::RotateAngle() const
{
    return ImgFrame->rotateAngle();
}

void TVideoForm::SetRotateAngle(float AValue)
{
    ImgFrame->setRotateAngle(AValue);
}

QImage TVideoForm::TurnedAsShown(const QImage& APicture) const
{
    const int quarter = ((int(std::lround(RotateAngle() / 90.0)) % 4) + 4) % 4;
    return quarter == 0 ? APicture : APicture.transformed(QTransform().rotate(90.0 * quarter));
}

TexRect TVideoForm::ImageRect() const
{
    const QPointF p = ImgFrame->position();
    const QPointF s = ImgFrame->scale();
    return TexRect { float(p.x()), float(p.y()), float(ImgFrame->width() * s.x()), float(ImgFrame->height() * s.y()) };
}

TexRect TVideoForm::ShownImageRect() const
{
    const QRectF r = ImgFrame->parentRect();
    return TexRect { float(r.x()), float(r.y()), float(r.width()), float(r.height()) };
}

void TVideoForm::SetImagePosition(ui::Object* APanel, ui::Object* AImage, ui::Object* ARect)
{
    const QRectF r = ARect->parentRect();
    const TexRect bounds { float(r.x()), float(r.y()), float(r.width()), float(r.height()) };
    if (exRectEqual(bounds, TexRect { 0, 0, APanel->width(), APanel->height() }))
        return;
    // The thumbnail shows the picture as turned, so the view-finder marks a part of the turned box.
    const TexRect i = ShownImageRect();
    // A picture of no size has no place to move to.
    if (i.CX <= 0 || i.CY <= 0 || AImage->width() <= 0 || AImage->height() <= 0)
        return;
    const float sx = AImage->width() / i.CX;
    const float sy = AImage->height() / i.CY;
    // Along an axis where the whole picture fits the view there is nothing to pan: it stays put.
    float dx = 0;
    float dy = 0;
    if (i.CX > LayoutFrame->width())
        dx = -(bounds.X - float(AImage->position().x())) / sx - i.X;
    if (i.CY > LayoutFrame->height())
        dy = -(bounds.Y - float(AImage->position().y())) / sy - i.Y;
    const QPointF p = ImgFrame->position();
    ImgFrame->setPosition(float(p.x() + dx), float(p.y() + dy));
}

bool TVideoForm::DualScreen() const
{
    return Splitter->visible();
}

void TVideoForm::SetDualScreen(bool AValue)
{
    Splitter->setVisible(AValue);
    LayoutDual->setVisible(AValue);
}

bool TVideoForm::ImageInterpolation() const
{
    return !ImgFrame->DisableInterpolation();
}

void TVideoForm::SetImageInterpolation(bool AValue)
{
    ImgFrame->SetDisableInterpolation(!AValue);
}

QString TVideoForm::Background() const
{
    const QColor c = const_cast<TVideoForm*>(this)->scene().fill();
    return QStringLiteral("#") + QString::asprintf("%08X", c.rgba());
}

void TVideoForm::SetBackground(const QString& AValue)
{
    if (AValue.trimmed().isEmpty())
        return;
    const QColor c = ui::Brush::colorFromText(AValue.trimmed());
    if (c.isValid())
        scene().setFill(c);
}

// ---------------------------------------------------------------------------------------------
// Compare view

void TVideoForm::OpenCompareImage()
{
    const QString folder = Config ? Config->DefaultConfig.SavePath : QString();
    const QString file = ui::OpenFileDialog::execute(this, folder, PictureFilterText);
    if (!file.isEmpty())
        LoadCompareImage(file);
}

bool TVideoForm::LoadCompareImage(const QString& AFileName)
{
    if (imgCompare->loadFromFile(AFileName))
        return true;
    ReportError(FormatLanguageText(LanguageTexts().UserMessage().NotAPicture, { AFileName }));
    return false;
}

void TVideoForm::CompareZoomIn()
{
    imgCompare->setBitmapScale(imgCompare->bitmapScale() + 0.05f);
}

void TVideoForm::CompareZoomOut()
{
    // The viewer keeps a small positive scale at the bottom.
    imgCompare->setBitmapScale(imgCompare->bitmapScale() - 0.05f);
}
