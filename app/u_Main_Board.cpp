// The toolbar in board mode: entering it over a still or a cut, the board command bar, its pop-up
// menus and colour, and leaving it.
#include "app/u_Main.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitTools.h"
#include "platform/art/Artwork.h"
#include "platform/art/ButtonArt.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHooks.h"

#include <QCursor>
#include <QPainter>

#include <cmath>
#include <utility>

namespace {

// Puts the toolbar into board mode over the drawing-board window, builds that mode's command bar,
// pop-up menus and colour picker, and takes the toolbar back to live mode. There are two ways into
// board mode. SetMenuType(mtDraw) asks the camera for a still and waits on a timer, and the
// still's completion scales it into the live picture's screen box and lays it under the board.
// VideoCut instead lays a cut image on the board. Bar buttons carry tags 1 to 15 and menu items
// carry tags 1 to 10, 12 and 13; each goes through a reading check and core::guarded to
// ExecuteBoardCommand or PopupMenuClick. CanvasForm makes the board form on first use, and a pen
// colour picked before the board exists waits in FBoardPenColor.
TvxBitmapStateButton* MakeBoardButton(ui::Object* AParent, const QString& AName, float X, float Y, float ASize)
{
    auto* button = new TvxBitmapStateButton(AParent);
    button->setName(AName);
    button->setBounds(X, Y, ASize, ASize);
    art::loadButton(*button, QStringLiteral("main/") + AName, QSize(int(ASize), int(ASize)));
    return button;
}

// The one warning used when a board still is not obtained: a stopped camera, a time-out, or a
// still that cannot be made into a board.
QString NoStillText()
{
    return LanguageTexts().u_MainUI().MsgBoardNoStill;
}

}

// Both layouts are children of imgBoard, and ShowBoardBar places them. The command buttons are 20
// wide but 18 apart, so they overlap by two pixels. The menu is a grid of 33-pixel cells, four
// across and three down, spaced 36 across and 39 down.
void TMainForm::BuildBoardLayout()
{
    lytBoardCmd = new TvxLayout(imgBoard);
    lytBoardCmd->setName(QStringLiteral("lytBoardCmd"));
    lytBoardCmd->setSize(83, 20);
    vxBtnCmdConfig = MakeBoardButton(lytBoardCmd, QStringLiteral("vxBtnCmdConfig"), 0, 0, 20);
    vxBtnCmdMinimize = MakeBoardButton(lytBoardCmd, QStringLiteral("vxBtnCmdMinimize"), 18, 0, 20);
    vxBtnCmdClose = MakeBoardButton(lytBoardCmd, QStringLiteral("vxBtnCmdClose"), 36, 0, 20);

    lytBoardMenu = new TvxLayout(imgBoard);
    lytBoardMenu->setName(QStringLiteral("lytBoardMenu"));
    lytBoardMenu->setSize(148, 124);
    auto cell = [this](const char* name, float x, float y) { return MakeBoardButton(lytBoardMenu, QLatin1String(name), x, y, 33); };
    vxBoardBtnOpen = cell("vxBoardBtnOpen", 4, 0);
    vxBoardBtnMove = cell("vxBoardBtnMove", 40, 0);
    vxBoardBtnPen = cell("vxBoardBtnPen", 76, 0);
    vxBoardBtnShape = cell("vxBoardBtnShape", 112, 0);
    vxBoardBtnSave = cell("vxBoardBtnSave", 4, 39);
    vxBoardBtnEraser = cell("vxBoardBtnEraser", 40, 39);
    vxBoardBtnThickness = cell("vxBoardBtnThickness", 76, 39);
    vxBoardBtnColor = cell("vxBoardBtnColor", 112, 39);
    vxBoardBtnZoomIn = cell("vxBoardBtnZoomIn", 4, 78);
    vxBoardBtnZoomOut = cell("vxBoardBtnZoomOut", 40, 78);
    vxBoardBtnArea = cell("vxBoardBtnArea", 76, 78);
    vxBoardBtnEscape = cell("vxBoardBtnEscape", 112, 78);
}

// Runs on every ShowBoardBar, so the same buttons are tagged and wired again each time, and each
// assignment replaces the earlier one.
void TMainForm::SetupBoardButtons()
{
    struct Entry {
        TvxBitmapStateButton* Control;
        int Tag;
        // Points to the THint_Board text used as the hint; it is null for the three command
        // buttons, which show no hint.
        QString THint_Board::*Hint;
    };
    const Entry entries[] = {
        { vxBtnCmdConfig, 1, nullptr },
        { vxBtnCmdMinimize, 2, nullptr },
        { vxBtnCmdClose, 3, nullptr },
        { vxBoardBtnOpen, 4, &THint_Board::Open },
        { vxBoardBtnMove, 5, &THint_Board::Move },
        { vxBoardBtnPen, 6, &THint_Board::Pen },
        { vxBoardBtnShape, 7, &THint_Board::Shape },
        { vxBoardBtnSave, 8, &THint_Board::Save },
        { vxBoardBtnEraser, 9, &THint_Board::Eraser },
        { vxBoardBtnThickness, 10, &THint_Board::Thickness },
        { vxBoardBtnColor, 11, &THint_Board::Color },
        { vxBoardBtnZoomIn, 12, &THint_Board::ZoomIn },
        { vxBoardBtnZoomOut, 13, &THint_Board::ZoomOut },
        { vxBoardBtnArea, 14, &THint_Board::Area },
        { vxBoardBtnEscape, 15, &THint_Board::Escape },
    };
    for (const Entry& e : entries) {
        e.Control->setTag(e.Tag);
        e.Control->setCursor(Qt::PointingHandCursor);
        e.Control->OnClick = [this](ui::Object* s) { BoardCommand(s); };
        if (e.Hint) {
            e.Control->setShowHint(true);
            // Without a language the hint is shown empty.
            e.Control->setHint(Language ? Language->Hint_Board().*e.Hint : QString());
        }
    }
}

// These menu tags are the ones PopupMenuClick switches on: 1 to 6 set the thickness, 7 to 10 pick
// a shape, and 12 and 13 are the eraser; 11 is not used.
void TMainForm::SetupPopupMenus()
{
    // Without a language the items take their captions from a default-built TCaption_Popup.
    const TCaption_Popup none;
    const TCaption_Popup& c = Language ? Language->Caption_Popup() : none;
    FPopThickness = {
        { QStringLiteral("miThickness1"), QStringLiteral("MENUBOX_POP_THICKNESS1"), 1, c.Thickness1 },
        { QStringLiteral("miThickness2"), QStringLiteral("MENUBOX_POP_THICKNESS2"), 2, c.Thickness2 },
        { QStringLiteral("miThickness3"), QStringLiteral("MENUBOX_POP_THICKNESS3"), 3, c.Thickness3 },
        { QStringLiteral("miThickness4"), QStringLiteral("MENUBOX_POP_THICKNESS4"), 4, c.Thickness4 },
        { QStringLiteral("miThickness5"), QStringLiteral("MENUBOX_POP_THICKNESS5"), 5, c.Thickness5 },
        { QStringLiteral("miThickness6"), QStringLiteral("MENUBOX_POP_THICKNESS6"), 6, c.Thickness6 },
    };
    FPopShape = {
        { QStringLiteral("miLine"), QStringLiteral("MENUBOX_POP_LINE"), 7, c.Line },
        { QStringLiteral("miRectangle"), QStringLiteral("MENUBOX_POP_Rectangle"), 8, c.Rectangle },
        { QStringLiteral("miCircle"), QStringLiteral("MENUBOX_POP_Circle"), 9, c.Circle },
        { QStringLiteral("miFillREct"), QStringLiteral("MENUBOX_POP_FillRect"), 10, c.FilLRect },
    };
    FPopEraser = {
        { QStringLiteral("miEraser_Rect"), QStringLiteral("MENUBOX_POP_ERASER_RECT"), 12, c.Eraser },
        { QStringLiteral("miEraser_All"), QStringLiteral("MENUBOX_POP_ERASER_ALL"), 13, c.EraserAll },
    };
    popShapeMenu = MakeBoardMenu(FPopShape);
    popEraserMenu = MakeBoardMenu(FPopEraser);
    popThicknessMenu = MakeBoardMenu(FPopThickness);
    BuildColorPopup();
}

// Renders each item's icon at 16 pixels from its picture name. A click is dropped while
// RefusedWhileReading holds; otherwise PopupMenuClick runs guarded with the item's tag.
ui::PopupMenu* TMainForm::MakeBoardMenu(const TBoardMenu& AItems)
{
    auto* menu = new ui::PopupMenu(Root);
    for (const TBoardMenuItem& item : AItems)
        menu->addItem(item.Caption, item.Tag, art::render(item.Picture, QSize(16, 16)))->setName(item.Name);
    menu->OnItemClick = [this](ui::Object* s) {
        const int tag = int(s->tag());
        if (!RefusedWhileReading())
            core::guarded([this, tag] { PopupMenuClick(tag); });
    };
    return menu;
}

// The hue track drives the quad and the quad drives the box; each change of the quad passes the
// box's colour to vxColorPopupQuadChange.
void TMainForm::BuildColorPopup()
{
    vxPopupColor = new ui::Popup(Root);
    vxPopupColor->setName(QStringLiteral("vxPopupColor"));
    vxPopupColor->setSize(175, 144);
    vxPopupColor->setMargins(ui::Bounds::all(5));
    vxPopupColor->setPlacementTarget(vxBoardBtnColor);
    vxPopupColor->setPlacement(ui::Placement::Right);
    auto* panel = new TvxHudPanel(vxPopupColor);
    panel->setName(QStringLiteral("HudPanel1"));
    panel->setAlign(ui::Align::Client);
    vxColorPopupQuad = new ui::ColorQuad(panel);
    vxColorPopupQuad->setName(QStringLiteral("vxColorPopupQuad"));
    vxColorPopupQuad->setBounds(5, 7, 95, 95);
    vxColorPopupQuad->setAlpha(1);
    vxColorPopupBox = new ui::ColorBox(panel);
    vxColorPopupBox->setName(QStringLiteral("vxColorPopupBox"));
    vxColorPopupBox->setBounds(105, 9, 52, 66);
    vxColorPopupBox->setHitTest(false);
    vxColorPopupQuad->setColorBox(vxColorPopupBox);
    vxColorPopupPicker = new ui::HueTrack(panel);
    vxColorPopupPicker->setName(QStringLiteral("vxColorPopupPicker"));
    vxColorPopupPicker->setBounds(75, 44, 14, 152);
    // The track is turned by -90 degrees, so its 14 by 152 bounds lie across the panel.
    vxColorPopupPicker->setRotateAngle(-90);
    vxColorPopupPicker->setColorQuad(vxColorPopupQuad);
    vxColorPopupString = new TvxText(panel);
    vxColorPopupString->setName(QStringLiteral("vxColorPopupString"));
    vxColorPopupString->setBounds(109, 82, 45, 20);
    vxColorPopupString->setHitTest(false);
    vxColorPopupString->setFill(TvxBrush::solid(Qt::white));
    vxColorPopupString->setText(QStringLiteral("FFFFFF"));
    // The handler is hooked before the starting colour is set below.
    vxColorPopupQuad->OnChange = [this](ui::Object*) {
        core::guarded([this] { vxColorPopupQuadChange(vxColorPopupBox->color().rgba()); });
    };
    const QColor start = QColor::fromRgba(0xFF0000FF);
    // hueF is -1 for a colour with no hue, and the max then keeps the track at 0.
    vxColorPopupPicker->setValue(std::max(0.0f, start.hueF()));
    vxColorPopupQuad->setColor(start);
}

// Calling CanvasForm here makes the board if it does not exist yet.
void TMainForm::ShowColorPopup()
{
    // It opens on the pen's colour, not on whatever it showed last.
    if (TCanvasForm* board = CanvasForm()) {
        const QColor pen = QColor::fromRgba(board->DrawColor());
        vxColorPopupPicker->setValue(std::max(0.0f, pen.hueF()));
        vxColorPopupQuad->setColor(pen);
    }
    vxPopupColor->popup();
}

// Both ways into board mode call this before the board is shown. It swaps the live skin for the
// board skin and wires the board buttons again.
void TMainForm::ShowBoardBar()
{
    // Shrunk to its icon, the toolbar stays an icon; the icon's restore brings the bar.
    FBoardMenu->setVisible(!Iconize());
    lytBoardMenu->setVisible(true);
    lytBoardCmd->setVisible(true);
    lytBoardMenu->setPosition(18, 62);
    lytBoardCmd->setPosition(103, 26);
    SetupBoardButtons();
    // The board skin reaches 12 pixels left of the live skin; the window begins at the live skin.
    FBoardMenu->setPosition(std::max(0.0, imgBackground->position().x() - 12), imgBackground->position().y());
    imgBackground->setVisible(false);
    // The timed pictures are a live command: their window waits for live mode.
    FAutoCaptureWindowInBoard = AutoCaptureWindowVisible();
    AutoCaptureWindow->setVisible(false);
}

// ---- entering and leaving ----

void TMainForm::RequestBoardStill()
{
    TVideoForm& video = *FVideoForm;
    // A stopped camera gives no still: say so at once instead of waiting for nothing.
    if (!video.DSVideo()->IsPlaying()) {
        ui::MessageBox::warning(NoStillText(), caption());
        return;
    }
    // The callbacks are registered first. The pending flag and the timer start, and the still is
    // asked for, only when TakeStillShotCompletion accepts them.
    if (!Config
        || !TakeStillShotCompletion([this](TVideoForm* s, const QString& f) { BoardShotDone(s, f); },
            [this](TVideoForm*) { BoardShotFailed(); }))
        return;
    // SetMenuType checks this flag to refuse a second request, and BoardShotDone and
    // BoardStillTimeout check it to see whether the wait is still open.
    FBoardStillPending = true;
    FBoardStillTimer.setInterval(uint32_t(BoardStillTimeoutMs));
    FBoardStillTimer.setEnabled(true);
    video.StillShot(Config->DefaultConfig.SavePath, false);
}

void TMainForm::BoardStillTimeout()
{
    // Turning the timer off here makes each request time out only once; the flag stays set when
    // the still is already being written.
    FBoardStillTimer.setEnabled(false);
    if (!FBoardStillPending)
        return;
    // A still that came is being written (perhaps behind the box that says why it cannot be):
    // its completion or its failure ends the wait.
    if (!FVideoForm->DSVideo()->SnapShotQueried())
        return;
    // Told it failed, the teacher gets no still from a frame that comes later.
    FVideoForm->CancelStillShot();
    FBoardStillPending = false;
    FVideoForm->OnStillShotCallBack = nullptr;
    FVideoForm->OnStillShotFailed = nullptr;
    ui::MessageBox::warning(NoStillText(), caption());
}

// The callback is cleared whether or not the wait is still open.
void TMainForm::BoardShotDone(TVideoForm*, const QString& AFileName)
{
    FBoardStillTimer.setEnabled(false);
    FVideoForm->OnStillShotCallBack = nullptr;
    // A still that comes after the wait was given up leaves the toolbar as it is.
    if (!FBoardStillPending)
        return;
    FBoardStillPending = false;
    // If the file gives no image or no board can be made, the toolbar stays live and the warning
    // is shown.
    if (!EnterBoardWithStill(AFileName))
        ui::MessageBox::warning(NoStillText(), caption());
}

void TMainForm::BoardShotFailed()
{
    // The video window has said why the still could not be written; one box is enough.
    EndBoardStillWait();
    FVideoForm->OnStillShotCallBack = nullptr;
    FVideoForm->OnStillShotFailed = nullptr;
}

// LeaveBoard also calls this, so a still that arrives after leaving finds the flag clear and is
// ignored.
void TMainForm::EndBoardStillWait()
{
    FBoardStillTimer.setEnabled(false);
    FBoardStillPending = false;
}

// The result is in screen coordinates: the frame's absoluteRect moved by the video window's
// top-left corner. A frame at (20, 30) in a window at (100, 50) gives (120, 80).
QRectF TMainForm::LivePictureScreenRect() const
{
    const TVideoForm& video = *FVideoForm;
    // The box around the picture as turned and zoomed, which the compare pane moves too.
    const QRectF box = video.ImgFrame->absoluteRect();
    return box.translated(video.bounds().topLeft());
}

// Returns false and changes nothing when the file gives no image or no board can be made; once
// past that check it always enters board mode.
bool TMainForm::EnterBoardWithStill(const QString& AFileName)
{
    const QImage source = gfx::readImageFile(AFileName);
    if (source.isNull() || !CanvasForm())
        return false;
    TVideoForm& video = *FVideoForm;
    // The still is already turned like the live picture: it goes into the box the picture fills.
    const QRectF shown = LivePictureScreenRect();
    // Sizes are rounded and kept at least 1, so a 639.6 by 480.4 box gives a 640 by 480 image.
    const int w = std::max(1, int(std::nearbyint(shown.width())));
    const int h = std::max(1, int(std::nearbyint(shown.height())));
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    {
        QPainter p(&target);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole still is stretched to fill the box.
        p.drawImage(QRectF(0, 0, w, h), source);
    }
    // The video is paused, where VideoCut closes it. LeaveBoard resumes a camera that still
    // reports playing and otherwise opens the configured video again.
    video.PauseVideo();
    ShowBoardBar();
    TCanvasForm& board = *CanvasForm();
    board.Clear();
    board.SetBackgroundColor(Config ? Config->DefaultConfig.BackgroundColor : TConfig::DefaultBackgroundColor());
    // The background is placed at the box's offset from the board window, so the still lies where
    // the live picture was: a box at x 300 over a board at x 100 gives 200.
    board.SetBackground(float(shown.x() - board.bounds().x()), float(shown.y() - board.bounds().y()), gfx::Bitmap(target));
    board.SetDrawTool(dtPen);
    ShowBoardWindow();
    FMenuType = mtDraw;
    if (video.visible())
        video.hide();
    return true;
}

// Enters board mode from a cut image, whose pixels are imported onto the board instead of being
// set as a fixed background.
void TMainForm::VideoCut(TVideoForm*, const QImage& AvxBitmap)
{
    // Board mode stops the camera under a running series.
    if (AvxBitmap.isNull() || RefusedDuringSeries() || !CanvasForm())
        return;
    FMenuType = mtDraw;
    TVideoForm& video = *FVideoForm;
    if (video.DSVideo()->IsPlaying())
        video.CloseVideo();
    ShowBoardBar();
    TCanvasForm& board = *CanvasForm();
    board.Clear();
    board.SetBackgroundColor(Config ? Config->DefaultConfig.BackgroundColor : TConfig::DefaultBackgroundColor());
    board.ImportImage(gfx::Bitmap(AvxBitmap));
    ShowBoardWindow();
    if (video.visible())
        video.hide();
}

// Makes the board on the first call and returns it. When FBoardGone is set and no board was made,
// it returns null.
TCanvasForm* TMainForm::CanvasForm()
{
    if (!FCanvasForm && !FBoardGone) {
        FCanvasForm = ui::Form::create<TCanvasForm>();
        FCanvasForm->hWndOwner = this;
        FollowApplication(*FCanvasForm);
        // std::exchange empties FBoardPenColor, so the early colour is applied to the board only
        // once.
        if (const auto pen = std::exchange(FBoardPenColor, std::nullopt))
            FCanvasForm->SetDrawColor(*pen);
    }
    return FCanvasForm.get();
}

// The order matters: the board is shown first, then the speech window is raised above it, and the
// toolbar is raised last so it ends on top.
void TMainForm::ShowBoardWindow()
{
    // The toolbar holds the board's commands: it stays over the board.
    TCanvasForm& board = *CanvasForm();
    board.showNoActivate();
    KeepSpeechWindowOver(board);
    ui::raiseWithoutActivating(*this);
}

void TMainForm::LeaveBoard()
{
    EndBoardStillWait();
    FMenuType = mtVideo;
    TVideoForm& video = *FVideoForm;
    // Resumes a camera that is still playing; otherwise it opens the configured video again, but
    // only when a configuration exists.
    if (video.DSVideo()->IsPlaying())
        video.ResumeVideo();
    else if (Config)
        VideoOpenConfigured();
    if (!video.visible())
        video.show();
    KeepSpeechWindowOver(video);
    imgBackground->setVisible(!Iconize());
    FBoardMenu->setVisible(false);
    // The timed-series window comes back only if it was open when board mode began; std::exchange
    // clears the flag so it is used once.
    if (std::exchange(FAutoCaptureWindowInBoard, false))
        AutoCaptureWindow->setVisible(true);
    SetAreaMode(false);
    // A board not made yet is not shown.
    if (FCanvasForm)
        FCanvasForm->hide();
}

// For mtDraw the mode does not change here: EnterBoardWithStill sets FMenuType only once a still
// has arrived.
void TMainForm::SetMenuType(TMenuType AType)
{
    switch (AType) {
    case mtDraw:
        // Board mode begins once its still is written; until then the toolbar stays live.
        if (FMenuType != mtDraw && !FBoardStillPending)
            RequestBoardStill();
        break;
    case mtVideo:
        if (FVideoForm)
            LeaveBoard();
        break;
    case mtNone:
        // Only the flag changes; the windows stay as they are.
        FMenuType = mtNone;
        break;
    }
}

// ---- the board command bar ----

void TMainForm::BoardCommand(ui::Object* Sender)
{
    const int tag = int(Sender->tag());
    // Getting the program out of sight always works, as the live skin's minimise does.
    if (tag != 2 && RefusedWhileReading())
        return;
    // Runs inside core::guarded, like the menu and series handlers.
    core::guarded([this, tag] { ExecuteBoardCommand(tag); });
}

// Tags 1, 2, 3 and 15 work without a board. The other tags need CanvasForm to return a board and
// are dropped otherwise. Close (3) and Escape (15) both leave board mode.
void TMainForm::ExecuteBoardCommand(int Tag)
{
    switch (Tag) {
    case 1:
        OpenSettings();
        return;
    case 2:
        MinimizeApplication();
        return;
    case 3:
    case 15:
        SetMenuType(mtVideo);
        return;
    default:
        break;
    }
    if (!CanvasForm())
        return;
    TCanvasForm& board = *CanvasForm();
    switch (Tag) {
    case 4:
        board.LoadImage();
        break;
    case 5:
        board.SetDrawTool(dtMove);
        break;
    case 6:
        board.SetDrawTool(dtPen);
        break;
    case 7:
        // The pop-ups open at the mouse position, where the clicked button is.
        popShapeMenu->popupAt(QCursor::pos());
        break;
    case 8:
        board.SaveImage();
        break;
    case 9:
        popEraserMenu->popupAt(QCursor::pos());
        break;
    case 10:
        popThicknessMenu->popupAt(QCursor::pos());
        break;
    case 11:
        ShowColorPopup();
        break;
    case 12:
        // Zoom moves in steps of 0.1, so 1.0 becomes 1.1; no limit is applied here.
        board.SetZoom(board.Zoom() + 0.1f);
        break;
    case 13:
        board.SetZoom(board.Zoom() - 0.1f);
        break;
    case 14:
        board.SetDrawTool(dtArea);
        break;
    default:
        break;
    }
}

// Tags 1 to 6 index Widths, so tag 3 sets a thickness of 5. Tags 7 to 10, 12 and 13 pick a tool or
// clear the board; any other tag does nothing.
void TMainForm::PopupMenuClick(int Tag)
{
    if (!CanvasForm())
        return;
    TCanvasForm& board = *CanvasForm();
    static constexpr float Widths[] = { 1, 3, 5, 7, 9, 11 };
    if (Tag >= 1 && Tag <= 6) {
        board.SetDrawThickness(Widths[Tag - 1]);
        return;
    }
    switch (Tag) {
    case 7:
        board.SetDrawTool(dtLine);
        break;
    case 8:
        board.SetDrawTool(dtRectangle);
        break;
    case 9:
        board.SetDrawTool(dtEllipse);
        break;
    case 10:
        board.SetDrawTool(dtFillRectangle);
        break;
    case 12:
        board.SetDrawTool(dtEraserHand);
        break;
    case 13:
        // The whole board goes, the still with it, and the view comes back to 100 %.
        board.Clear();
        break;
    default:
        break;
    }
}

// WParam is taken as a whole zoom factor, so 2 sets zoom 2.0. It passes through uint32_t first, so
// only its low 32 bits count. CanvasForm may make the board here.
void TMainForm::WMBoardZoom(const core::Message& Msg)
{
    if (Msg.Msg != WM_BOARDZOOM || !CanvasForm())
        return;
    CanvasForm()->SetZoom(float(uint32_t(Msg.WParam)));
}

// With no message window the message is dropped.
void TMainForm::PostMessage(uint32_t AMsg, intptr_t AWParam, intptr_t ALParam)
{
    if (FMessageWindow)
        FMessageWindow->post(AMsg, AWParam, ALParam);
}

// Passes the bytes at shifts 16, 8 and 0 to ByteToHex in that order and leaves out the top byte.
// For 0xFF336699 the bytes passed are 0x33, 0x66 and 0x99.
QString TMainForm::ColorPopupText(uint32_t AColor)
{
    const TWorkTool tool;
    return tool.ByteToHex(uint8_t(AColor >> 16)) + tool.ByteToHex(uint8_t(AColor >> 8)) + tool.ByteToHex(uint8_t(AColor));
}

// Receives the box's colour on each change of the quad and shows it as text beside the picker.
void TMainForm::vxColorPopupQuadChange(uint32_t AColor)
{
    vxColorPopupString->setText(ColorPopupText(AColor));
    // The pop-up's first colour is set while the toolbar is made: a board made later takes it then.
    if (FCanvasForm)
        FCanvasForm->SetDrawColor(AColor);
    else
        FBoardPenColor = AColor;
}
