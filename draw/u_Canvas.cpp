/*
 * The board window fills the screen's work area. It holds a drawing canvas, an area pop-up that
 * depends on the program edition, and an OCR pop-up with language toggles. BuildLayout creates the
 * pop-ups and their buttons. SetupForm sizes the window, creates the canvas, wires the pointer and
 * area callbacks, and gives each button a tag from 10 to 32. ButtonClick sends a tag to its
 * pop-up's handler by range. The handlers run the area commands and then hide the pop-ups.
 * Handlers run inside core::guarded. The OCR language lives in Config, and SetOCRMode keeps the
 * toggle colours in step with it.
 */
#include "draw/u_Canvas.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "platform/art/PictureArt.h"
#include "platform/art/ButtonArt.h"
#include "platform/core/Application.h"
#include "platform/core/Guard.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/WindowHooks.h"

#include <QColor>
#include <algorithm>

namespace {

// Named from AName, with art loaded from "canvas/" plus that name at the given size; it starts
// hidden.
TvgImage* MakePopup(ui::Object* AParent, const QString& AName, float W, float H)
{
    auto* popup = new TvgImage(AParent);
    popup->setName(AName);
    popup->setSize(W, H);
    popup->setWrapMode(ui::WrapMode::Stretch);
    art::loadPicture(*popup, QStringLiteral("canvas/") + AName, QSize(int(W), int(H)));
    popup->setVisible(false);
    return popup;
}

// Square 40-unit buttons; art is loaded at the same size.
TvxBitmapStateButton* MakeButton(ui::Object* AParent, const QString& AName, float X, float Y)
{
    constexpr int Size = 40;
    auto* button = new TvxBitmapStateButton(AParent);
    button->setName(AName);
    button->setBounds(X, Y, Size, Size);
    art::loadButton(*button, QStringLiteral("canvas/") + AName, { Size, Size });
    return button;
}

// The picture fills the 27x25 rectangle less 5 on each side, which gives the 17x15 art size. It
// ignores hits, so clicks reach the rectangle.
TvgRectangle* MakeToggle(ui::Object* AParent, const QString& AName, const QString& APicture, float X, float Y)
{
    auto* toggle = new TvgRectangle(AParent);
    toggle->setName(AName);
    toggle->setBounds(X, Y, 27, 25);
    toggle->setRadius(5, 5);
    toggle->setFill(ui::Brush::solid(QColor::fromRgba(0xFFE0E0E0)));
    toggle->setStroke(ui::Brush::none());
    auto* picture = new TvgImage(toggle);
    picture->setName(APicture);
    picture->setAlign(ui::Align::Client);
    picture->setPadding(ui::Bounds::all(5));
    picture->setWrapMode(ui::WrapMode::Fit);
    picture->setHitTest(false);
    art::loadPicture(*picture, QStringLiteral("canvas/") + APicture, QSize(17, 15));
    return toggle;
}

// SetOCRMode paints the selected toggle with ToggleOn; ToggleOff matches the fill MakeToggle
// gives.
constexpr uint32_t ToggleOn = 0xFF6A80D1;
constexpr uint32_t ToggleOff = 0xFFE0E0E0;

}

TCanvasForm::TCanvasForm()
{
    setCaption(QStringLiteral("VornView Board"));
    setShowInTaskbar(false);
    // Hidden only by leaving board mode. A close request (Alt+F4 under a window manager; there is
    // no title bar to send one) ends the program, as it does over the live window.
    OnCloseRequest = [] { core::Application::terminate(); };
    // Each show re-applies the stored OCR language to the toggles.
    OnShow = [this] { core::guarded([this] { FormShow(); }); };
    // The toolbar stays over the board: it holds the board's commands.
    ui::setActivateHandler(*this, [this] {
        // Raises the owner window without taking activation from the board.
        if (hWndOwner)
            ui::raiseWithoutActivating(*hWndOwner);
    });
    // SetupForm wires buttons and parents the canvas to Root1, so it needs everything BuildLayout
    // makes.
    BuildLayout();
    SetupForm();
}

TCanvasForm::~TCanvasForm() = default;

void TCanvasForm::BuildLayout()
{
    Root1 = &scene().root();
    Root1->setName(QStringLiteral("Root1"));
    // The root ignores hits; clicks go to the canvas and pop-ups on it.
    Root1->setHitTest(false);

    // Buttons sit in columns at x 8, 61 and 113, and in rows at y 8 and 61.
    popupArea = MakePopup(Root1, QStringLiteral("popupArea"), 213, 55);
    btnSave = MakeButton(popupArea, QStringLiteral("btnSave"), 8, 8);
    btnCopy = MakeButton(popupArea, QStringLiteral("btnCopy"), 61, 8);
    btnCut = MakeButton(popupArea, QStringLiteral("btnCut"), 113, 8);
    btnExit = MakeButton(popupArea, QStringLiteral("btnExit"), 165, 8);

    popupAreaEBook = MakePopup(Root1, QStringLiteral("popupAreaEBook"), 161, 110);
    btnSaveEBook = MakeButton(popupAreaEBook, QStringLiteral("btnSaveEBook"), 8, 8);
    btnCopyEBook = MakeButton(popupAreaEBook, QStringLiteral("btnCopyEBook"), 61, 8);
    btnCutEBook = MakeButton(popupAreaEBook, QStringLiteral("btnCutEBook"), 113, 8);
    btnSearchEBook = MakeButton(popupAreaEBook, QStringLiteral("btnSearchEBook"), 8, 61);
    btnOCREbook = MakeButton(popupAreaEBook, QStringLiteral("btnOCREbook"), 61, 61);
    btnExitEBook = MakeButton(popupAreaEBook, QStringLiteral("btnExitEBook"), 113, 61);

    popupAreaTTS = MakePopup(Root1, QStringLiteral("popupAreaTTS"), 213, 110);
    btnSaveTTS = MakeButton(popupAreaTTS, QStringLiteral("btnSaveTTS"), 8, 8);
    btnCopyTTS = MakeButton(popupAreaTTS, QStringLiteral("btnCopyTTS"), 61, 8);
    btnCutTTS = MakeButton(popupAreaTTS, QStringLiteral("btnCutTTS"), 113, 8);
    btnSearchTTS = MakeButton(popupAreaTTS, QStringLiteral("btnSearchTTS"), 8, 61);
    btnOCRTTS = MakeButton(popupAreaTTS, QStringLiteral("btnOCRTTS"), 61, 61);
    btnTTS = MakeButton(popupAreaTTS, QStringLiteral("btnTTS"), 113, 61);
    // Alone in a fourth column, set between the two rows.
    btnExitTTS = MakeButton(popupAreaTTS, QStringLiteral("btnExitTTS"), 164, 35);

    // Its language toggles hang below its buttons; the pop-up is as high as both.
    popupAreaOCR = MakePopup(Root1, QStringLiteral("popupAreaOCR"), 161, 110);
    btnOCRPDF = MakeButton(popupAreaOCR, QStringLiteral("btnOCRPDF"), 8, 8);
    btnOCRWORD = MakeButton(popupAreaOCR, QStringLiteral("btnOCRWORD"), 61, 8);
    btnOCROpen = MakeButton(popupAreaOCR, QStringLiteral("btnOCROpen"), 113, 8);
    btnOCRTXT = MakeButton(popupAreaOCR, QStringLiteral("btnOCRTXT"), 8, 61);
    btnOCRTxtCopy = MakeButton(popupAreaOCR, QStringLiteral("btnOCRTxtCopy"), 61, 61);
    btnOCRExit = MakeButton(popupAreaOCR, QStringLiteral("btnOCRExit"), 113, 61);
    // Placed at y 113, just past the pop-up's 110 height.
    btnOCR_Han = MakeToggle(popupAreaOCR, QStringLiteral("btnOCR_Han"), QStringLiteral("Image1"), 2, 113);
    btnOCR_Eng = MakeToggle(popupAreaOCR, QStringLiteral("btnOCR_Eng"), QStringLiteral("Image2"), 31, 113);
    // SetOCRMode also stores the choice in Config.
    btnOCR_Han->OnClick = [this](ui::Object*) { core::guarded([this] { SetOCRMode(ocrKorean); }); };
    btnOCR_Eng->OnClick = [this](ui::Object*) { core::guarded([this] { SetOCRMode(ocrEnglish); }); };
}

void TCanvasForm::SetupForm()
{
    setBorderStyle(ui::BorderStyle::None);
    // Nothing on the board reads keys; a focused window of the screen's size would be stacked
    // over the toolbar that holds the board's commands.
    ui::setAcceptsFocus(*this, false);
    // The work area, not the screen: the task bar stays reachable.
    const QRect area = ui::workArea();
    // Both the outer and client sizes are set to the work area, so the borderless client covers
    // all of it.
    setBounds(area.x(), area.y(), area.width(), area.height());
    setClientSize(area.width(), area.height());

    // The canvas is as large as the work area.
    FDrawCanvas = new TKAVRI2DDrawCanvas(Root1, area.width(), area.height());
    FDrawCanvas->OnMouseWheel = [this](ui::Object*, ui::ShiftState, int delta, bool& handled) {
        // Marked handled so that no other receiver also acts on the wheel.
        handled = true;
        core::guarded([this, delta] { CanvasMouseWheel(delta); });
    };
    FDrawCanvas->Callback_Area = [this](TvgRect r) { core::guarded([this, r] { AreaSelected(r); }); };
    // The area pop-up opens where the drag ended, which only the pointer events tell.
    scene().addMouseWatcher([this](const ui::SceneMouseEvent& e) {
        // A drag ends with Up, so the last position stored is where it was released.
        if (e.action == ui::MouseAction::Up || e.action == ui::MouseAction::Down)
            FReleasePos = e.position;
    });
    FDrawCanvas->New();

    struct Entry {
        ui::Object* Button;
        int Tag;
        QString Hint;
    };
    // Without a language table every hint is empty.
    const TLanguage* L = Language.get();
    auto hint = [L](auto get) { return L ? get(*L) : QString(); };
    // Tag ranges must stay contiguous per pop-up: 10 to 13 plain area, 14 to 19 e-book, 20 to 26
    // speech, 27 to 32 OCR. ButtonClick dispatches on these bounds.
    const Entry entries[] = {
        { btnSave, 10, hint([](const TLanguage& l) { return l.Hint_SubAreaAF().BtnSave; }) },
        { btnCopy, 11, hint([](const TLanguage& l) { return l.Hint_SubAreaAF().BtnCopy; }) },
        { btnCut, 12, hint([](const TLanguage& l) { return l.Hint_SubAreaAF().BtnCut; }) },
        { btnExit, 13, hint([](const TLanguage& l) { return l.Hint_SubAreaAF().BtnExit; }) },
        { btnSaveEBook, 14, hint([](const TLanguage& l) { return l.Hint_SubAreaEBook().BtnSave; }) },
        { btnCopyEBook, 15, hint([](const TLanguage& l) { return l.Hint_SubAreaEBook().BtnCopy; }) },
        { btnCutEBook, 16, hint([](const TLanguage& l) { return l.Hint_SubAreaEBook().BtnCut; }) },
        { btnSearchEBook, 17, hint([](const TLanguage& l) { return l.Hint_SubAreaEBook().BtnInternet; }) },
        { btnOCREbook, 18, hint([](const TLanguage& l) { return l.Hint_SubAreaEBook().BtnOCR; }) },
        { btnExitEBook, 19, hint([](const TLanguage& l) { return l.Hint_SubAreaEBook().BtnExit; }) },
        { btnSaveTTS, 20, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnSave; }) },
        { btnCopyTTS, 21, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnCopy; }) },
        { btnCutTTS, 22, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnCut; }) },
        { btnSearchTTS, 23, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnInternet; }) },
        { btnOCRTTS, 24, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnOCR; }) },
        { btnTTS, 25, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnTTS; }) },
        { btnExitTTS, 26, hint([](const TLanguage& l) { return l.Hint_SubAreaTTS().BtnExit; }) },
        { btnOCRPDF, 27, hint([](const TLanguage& l) { return l.Hint_OCR().OCR_PDF; }) },
        { btnOCRWORD, 28, hint([](const TLanguage& l) { return l.Hint_OCR().OCR_DOC; }) },
        { btnOCRTXT, 29, hint([](const TLanguage& l) { return l.Hint_OCR().OCR_TXT; }) },
        { btnOCROpen, 30, hint([](const TLanguage& l) { return l.Hint_OCR().OCR_OPENFOLDER; }) },
        { btnOCRTxtCopy, 31, hint([](const TLanguage& l) { return l.Hint_OCR().OCR_TEXTCOPY; }) },
        { btnOCRExit, 32, hint([](const TLanguage& l) { return l.Hint_OCR().OCR_ESCAPE; }) },
    };
    for (const Entry& e : entries) {
        e.Button->setTag(e.Tag);
        e.Button->setCursor(Qt::PointingHandCursor);
        e.Button->setShowHint(true);
        e.Button->setHint(e.Hint);
        e.Button->OnClick = [this](ui::Object* s) { ButtonClick(s); };
    }
    // Hides the current edition's area pop-up; MakePopup created all of them hidden.
    ShowAreaPopup(false);
}

void TCanvasForm::FormShow()
{
    SetOCRMode(OCRMode());
}

void TCanvasForm::ButtonClick(ui::Object* Sender)
{
    // A click while the reader runs would start a second run over the first.
    if (FBusy)
        return;
    // Read before entering the guarded call, which captures it.
    const intptr_t tag = Sender->tag();
    core::guarded([this, Sender, tag] {
        // Each bound is the last tag of its range; anything above 26 goes to the OCR pop-up.
        if (tag <= 13)
            AreaAFClick(Sender);
        else if (tag <= 19)
            AreaEBookClick(Sender);
        else if (tag <= 26)
            AreaTTSClick(Sender);
        else
            OCRPopupClick(Sender);
    });
}

// ---- what the toolbar uses ----

void TCanvasForm::Clear()
{
    FDrawCanvas->Clear();
    // Repainted at once so the cleared board shows without waiting for another change.
    FDrawCanvas->repaint();
}

void TCanvasForm::SetBackground(float x, float y, const gfx::Bitmap& Value)
{
    // Placed at (x, y) at the bitmap's own size.
    FDrawCanvas->Image_LoadFromBGBitmap(Value, x, y, Value.width(), Value.height());
}

void TCanvasForm::ImportImage(const gfx::Bitmap& Avalue)
{
    // Switches to the select tool so the imported picture can be moved.
    FDrawCanvas->SetDrawTool(dtSelect);
    // A picture larger than the board would hang over its edges, its frame out of reach.
    const QSize size = QSize(Avalue.width(), Avalue.height()).boundedTo(QSize(int(FDrawCanvas->width()), int(FDrawCanvas->height())));
    const QSize fitted = QSize(Avalue.width(), Avalue.height()).scaled(size, Qt::KeepAspectRatio);
    // At least 1 each way, even for an empty bitmap or a very thin one that scales to zero.
    FDrawCanvas->Image_LoadFromBitmap(Avalue, std::max(1, fitted.width()), std::max(1, fitted.height()), true);
}

TDrawTool TCanvasForm::DrawTool() const
{
    return FDrawCanvas->GetDrawTool();
}

void TCanvasForm::SetDrawTool(TDrawTool AValue)
{
    FDrawCanvas->SetDrawTool(AValue);
    // The hand cursor marks only the eraser-hand tool.
    FDrawCanvas->setCursor(AValue == dtEraserHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

uint32_t TCanvasForm::DrawColor() const
{
    return FDrawCanvas->GetDrawColor(-1);
}

void TCanvasForm::SetDrawColor(uint32_t AValue)
{
    FDrawCanvas->SetDrawColor(AValue);
}

float TCanvasForm::DrawThickness() const
{
    return FDrawCanvas->GetDrawThickness(-1);
}

void TCanvasForm::SetDrawThickness(float AValue)
{
    FDrawCanvas->SetDrawThickness(AValue);
}

float TCanvasForm::Zoom() const
{
    return FDrawCanvas->Zoom();
}

void TCanvasForm::SetZoom(float AValue)
{
    FDrawCanvas->SetZoom(AValue);
}

void TCanvasForm::SetBackgroundBitmap(const gfx::Bitmap& AValue)
{
    // The background is placed at the board's origin.
    SetBackground(0, 0, AValue);
}

void TCanvasForm::SetBackgroundColor(const QString& AValue)
{
    FDrawCanvas->SetBackgroundColor(AValue);
}

TOCRLanguage TCanvasForm::OCRMode() const
{
    // Korean when there is no Config.
    return Config ? Config->DefaultConfig.OCRLanguage : ocrKorean;
}

void TCanvasForm::SetOCRMode(TOCRLanguage AValue)
{
    if (Config)
        Config->DefaultConfig.OCRLanguage = AValue;
    // Only the toggle matching AValue is lit; any other language lights neither.
    btnOCR_Han->setFill(ui::Brush::solid(QColor::fromRgba(AValue == ocrKorean ? ToggleOn : ToggleOff)));
    btnOCR_Eng->setFill(ui::Brush::solid(QColor::fromRgba(AValue == ocrEnglish ? ToggleOn : ToggleOff)));
}

void TCanvasForm::CanvasMouseWheel(int AWheelDelta)
{
    // Any positive delta zooms in by 0.1 and any other zooms out, whatever its size; e.g. 1.0
    // becomes 1.1.
    SetZoom(Zoom() + (AWheelDelta > 0 ? 0.1f : -0.1f));
}

// ---- the area pop-ups ----

TvgImage* TCanvasForm::AreaPopup() const
{
    // Editions 0 and 3 share the plain pop-up; any other edition has none, and ShowAreaPopup then
    // does nothing.
    switch (ProgramEdition) {
    case 0:
    case 3:
        return popupArea;
    case 1:
        return popupAreaEBook;
    case 2:
        return popupAreaTTS;
    default:
        return nullptr;
    }
}

void TCanvasForm::AreaSelected(TvgRect AValue)
{
    FRect = AValue;
    // The area is stored even when it is too small. The pop-up opens only for areas more than 10
    // each way.
    if (RectWidth(AValue) > 10 && RectHeight(AValue) > 10)
        ShowAreaPopup(true);
}

void TCanvasForm::ShowAreaPopup(bool AShow)
{
    TvgImage* popup = AreaPopup();
    if (!popup)
        return;
    if (!AShow) {
        popup->setVisible(false);
        return;
    }
    // At the release point, moved in so that every button can be reached.
    const float x = std::clamp(float(FReleasePos.x()), 0.0f, std::max(0.0f, float(clientWidth()) - popup->width()));
    const float y = std::clamp(float(FReleasePos.y()), 0.0f, std::max(0.0f, float(clientHeight()) - popup->height()));
    popup->setPosition(x, y);
    popup->setVisible(true);
    popup->bringToFront();
}

void TCanvasForm::ShowOCRPopup()
{
    // Only the e-book and speech editions have an OCR command.
    TvgImage* above = ProgramEdition == 1 ? popupAreaEBook : ProgramEdition == 2 ? popupAreaTTS : nullptr;
    if (!above)
        return;
    // Below the area pop-up, or above it where the window ends.
    float y = float(above->position().y() + above->height());
    const float full = popupAreaOCR->height() + 30; // the language toggles hang below
    // For example, with the area pop-up at y 900 and 110 high, y starts at 1010. Since 1010 + 140
    // exceeds a 1040 client, it moves to 900 - 140 = 760.
    if (y + full > float(clientHeight()))
        y = std::max(0.0f, float(above->position().y()) - full);
    popupAreaOCR->setPosition(float(above->position().x()), y);
    popupAreaOCR->setVisible(true);
    popupAreaOCR->bringToFront();
}

void TCanvasForm::LeaveArea()
{
    // Leaving the area returns to the pen.
    SetDrawTool(dtPen);
    FDrawCanvas->DisableAreaSelection();
}

void TCanvasForm::AreaAFClick(ui::Object* Sender)
{
    QString file;
    switch (Sender->tag()) {
    case 10:
        SaveArea(QString(), file);
        break;
    case 11:
        CopyArea();
        break;
    case 12:
        CutArea();
        break;
    case 13:
        LeaveArea();
        break;
    default:
        break;
    }
    // The pop-up closes after each command, including unknown tags.
    ShowAreaPopup(false);
}

void TCanvasForm::AreaEBookClick(ui::Object* Sender)
{
    QString file;
    // Each command has an e-book tag and a speech tag, so speech-edition clicks share these cases.
    switch (Sender->tag()) {
    case 14:
    case 20:
        SaveArea(QString(), file);
        break;
    case 15:
    case 21:
        CopyArea();
        break;
    case 16:
    case 22:
        CutArea();
        break;
    case 17:
    case 23:
        SearchArea();
        break;
    case 18:
    case 24:
        ShowOCRPopup();
        // Returns early so the area pop-up stays open under the OCR pop-up.
        return;
    case 19:
    case 26:
        LeaveArea();
        break;
    default:
        break;
    }
    ShowAreaPopup(false);
    // Also closes an OCR pop-up left open from an earlier command.
    popupAreaOCR->setVisible(false);
}

void TCanvasForm::AreaTTSClick(ui::Object* Sender)
{
    // The same commands under the speech edition's tags; its speech button only closes the pop-ups.
    AreaEBookClick(Sender);
}

void TCanvasForm::OCRPopupClick(ui::Object* Sender)
{
    switch (Sender->tag()) {
    case 27:
        OCRArea(ocrPDF);
        break;
    case 28:
        OCRArea(ocrWord);
        break;
    case 29:
        OCRArea(ocrText);
        break;
    case 30:
        // Nothing opens when MakeFolder returns an empty path.
        if (const QString folder = MakeFolder(BoardFolder()); !folder.isEmpty())
            sys::ShellOpen(folder);
        break;
    case 31:
        OCRAreaToClipboard();
        break;
    default:
        break;
    }
    // Both pop-ups close after any OCR command.
    popupAreaOCR->setVisible(false);
    ShowAreaPopup(false);
}
