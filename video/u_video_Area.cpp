// The live window's area selection and what is done with the selected part of the picture: saved,
// copied, cut onto the board, recognised, searched for on the web; and the OCR sub-tool.
#include "video/u_video.h"

#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/unitProcess.h"
#include "doctools/u_tts.h"
#include "draw/u_Canvas.h"
#include "platform/art/PictureArt.h"
#include "platform/core/Guard.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "video/u_video_Buttons.h"

#include <QDir>
#include <QFile>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// Fixed captions, not taken from the language texts: SavedAs opens the message after a recognition
// wrote its file, and OCRCaption titles every reader message in this file.
const QString SavedAs = QStringLiteral("Saved As");
const QString OCRCaption = QStringLiteral("OCR");
// The fill of a language toggle when its language is the configured one (LanguageOn) or not
// (LanguageOff); SetOCRMode switches both toggles between the two.
const QColor LanguageOn = QColor::fromRgba(0xFF6A80D1);
const QColor LanguageOff = QColor::fromRgba(0xFFE0E0E0);

// Sets the file name apart in the saved-as message, so that a name with spaces reads as one;
// quotes inside the text are left as they are.
QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

// A language toggle under the OCR sub-tool: a rounded rectangle with its flag in the middle.
ui::Rectangle* MakeLanguageButton(ui::Object* AParent, const QString& AName, float X, float Y, float W, float H)
{
    // The button starts unlit and without a stroke; SetOCRMode lights the right one when the
    // sub-tool is shown.
    auto* button = new ui::Rectangle(AParent);
    button->setName(AName);
    button->setBounds(X, Y, W, H);
    button->setRadius(5, 5);
    button->setStroke(ui::Brush::none());
    button->setFill(ui::Brush::solid(LanguageOff));
    button->setCursor(Qt::PointingHandCursor);
    // The flag takes no hits, so a click on it reaches the rectangle's OnClick; it is centred,
    // e.g. at (5, 3) in a 29 by 23 button.
    auto* flag = new TvxImage(button);
    flag->setHitTest(false);
    flag->setBounds((W - 19) / 2, (H - 17) / 2, 19, 17);
    flag->setWrapMode(ui::WrapMode::Stretch);
    // The flag's picture is looked up by the button's name under "video/", so renaming a button
    // also changes which picture it shows.
    art::loadPicture(*flag, QStringLiteral("video/") + AName, QSize(19, 17));
    return button;
}

}

void TVideoForm::InitAreaTools()
{
    // The selection frame shares the frame layout with the picture, so FAreaRect, kept in that
    // layout's coordinates, is set on it as it is.
    AreaSelection = new ui::SelectionFrame(LayoutFrame);
    AreaSelection->setName(QStringLiteral("AreaSelection"));
    AreaSelection->setGripSize(3);
    AreaSelection->setMinSize(1);
    // It only shows the selection; the drag is the frame layout's.
    AreaSelection->setHitTest(false);
    AreaSelection->setVisible(false);

    vxBtnAreaAFSave = MakeVideoButton(pnlAreaAF, QStringLiteral("vxBtnAreaAFSave"), 8, 8, 40);
    vxBtnAreaAFCopy = MakeVideoButton(pnlAreaAF, QStringLiteral("vxBtnAreaAFCopy"), 60, 8, 40);
    vxBtnAreaAFCut = MakeVideoButton(pnlAreaAF, QStringLiteral("vxBtnAreaAFCut"), 112, 8, 40);
    vxBtnAreaAFEscape = MakeVideoButton(pnlAreaAF, QStringLiteral("vxBtnAreaAFEscape"), 163, 8, 40);

    vxBtnAreaEbookSave = MakeVideoButton(pnlAreaEbook, QStringLiteral("vxBtnAreaEbookSave"), 8, 8, 40);
    vxBtnAreaEbookCopy = MakeVideoButton(pnlAreaEbook, QStringLiteral("vxBtnAreaEbookCopy"), 60, 8, 40);
    vxBtnAreaEbookCut = MakeVideoButton(pnlAreaEbook, QStringLiteral("vxBtnAreaEbookCut"), 112, 8, 40);
    vxBtnAreaEbookInternet = MakeVideoButton(pnlAreaEbook, QStringLiteral("vxBtnAreaEbookInternet"), 8, 61, 40);
    vxBtnAreaEbookOCR = MakeVideoButton(pnlAreaEbook, QStringLiteral("vxBtnAreaEbookOCR"), 60, 61, 40);
    vxBtnAreaEbookEscape = MakeVideoButton(pnlAreaEbook, QStringLiteral("vxBtnAreaEbookEscape"), 112, 61, 40);

    vxBtnAreaTTSSave = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSSave"), 8, 8, 40);
    vxBtnAreaTTSCopy = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSCopy"), 60, 8, 40);
    vxBtnAreaTTSCut = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSCut"), 112, 8, 40);
    vxBtnAreaTTSEscape = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSEscape"), 164, 36, 40);
    vxBtnAreaTTSInternet = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSInternet"), 8, 61, 40);
    vxBtnAreaTTSOCR = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSOCR"), 60, 61, 40);
    vxBtnAreaTTSTTS = MakeVideoButton(pnlAreaTTS, QStringLiteral("vxBtnAreaTTSTTS"), 112, 61, 40);

    vxBtnPDF = MakeVideoButton(pnlOCRSub, QStringLiteral("vxBtnPDF"), 8, 8, 40);
    vxBtnWord = MakeVideoButton(pnlOCRSub, QStringLiteral("vxBtnWord"), 60, 8, 40);
    vxBtnOCRopen = MakeVideoButton(pnlOCRSub, QStringLiteral("vxBtnOCRopen"), 113, 8, 40);
    vxBtnText = MakeVideoButton(pnlOCRSub, QStringLiteral("vxBtnText"), 8, 61, 40);
    vxBtnOCRTextCopy = MakeVideoButton(pnlOCRSub, QStringLiteral("vxBtnOCRTextCopy"), 60, 61, 40);
    vxBtnOCRSubEscape = MakeVideoButton(pnlOCRSub, QStringLiteral("vxBtnOCRSubEscape"), 113, 61, 40);
    btnOCR_Han = MakeLanguageButton(pnlOCRSub, QStringLiteral("btnOCR_Han"), 0, 113, 29, 23);
    btnOCR_Eng = MakeLanguageButton(pnlOCRSub, QStringLiteral("btnOCR_Eng"), 32, 113, 28, 23);
    // Both toggles go through SetOCRMode, which stores the language and relights both fills
    // together.
    btnOCR_Han->OnClick = [this](ui::Object*) { SetOCRMode(ocrKorean); };
    btnOCR_Eng->OnClick = [this](ui::Object*) { SetOCRMode(ocrEnglish); };
    vxBtnAreaEbookOCR->setEnabled(true);
    vxBtnAreaTTSOCR->setEnabled(true);

    // Area mode's drag is handled on the frame layout, not on the picture, because SetModeArea
    // turns the picture's hit testing off while the mode is on.
    LayoutFrame->setAutoCapture(true);
    LayoutFrame->OnMouseDown = [this](ui::Object*, ui::MouseButton b, ui::ShiftState, float x, float y) {
        core::guarded([&] { AreaMouseDown(b, x, y); });
    };
    LayoutFrame->OnMouseMove = [this](ui::Object*, ui::ShiftState, float x, float y) { core::guarded([&] { AreaMouseMove(x, y); }); };
    LayoutFrame->OnMouseUp = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float x, float y) {
        core::guarded([&] { AreaMouseUp(x, y); });
    };
}

// ---------------------------------------------------------------------------------------------
// Area mode and the drag

void TVideoForm::SetModeArea(bool AValue)
{
    // Switching either way drops a pan or area drag under way and the selection itself, so no old
    // rectangle outlives a change of mode.
    FModeArea = AValue;
    // In area mode the picture neither pans nor takes clicks; the frame layout under it does.
    ImgFrame->setHitTest(!AValue);
    FMoveDown = false;
    FAreaPress = false;
    FAreaRect = QRectF();
    AreaSelection->setVisible(false);
}

TexRect TVideoForm::AreaSelectionRect() const
{
    // An empty selection gives an empty rectangle rather than a point at the layout's origin.
    if (FAreaRect.isEmpty())
        return {};
    // Both corners are mapped out of the frame layout separately and the rectangle is rebuilt from
    // them, so any offset of the layout in the window is carried into the result.
    const QPointF a = LayoutFrame->localToAbsolute(FAreaRect.topLeft());
    const QPointF b = LayoutFrame->localToAbsolute(FAreaRect.bottomRight());
    return exRectFromPoints(a, b);
}

void TVideoForm::AreaMouseDown(ui::MouseButton AButton, float X, float Y)
{
    // Only a left press in area mode starts a selection, and never while the reader runs;
    // otherwise FAreaPress stays false and the move and release that follow are ignored.
    FAreaPress = FModeArea && AButton == ui::MouseButton::Left && !TOCRReader::Running();
    if (!FAreaPress)
        return;
    FvxAreaStart = TvxPoint(X, Y);
    FvxAreaEnd = FvxAreaStart;
    // A new press forgets the old selection, also when it ends as a mere click.
    FAreaRect = QRectF();
    // Tag 0 on the frame layout tells the OnEventAreaSelect listener that there is no usable
    // selection; AreaMouseUp sets 1 once there is one.
    LayoutFrame->setTag(0);
    if (OnEventAreaSelect)
        OnEventAreaSelect(LayoutFrame);
    // The frame starts as a zero-size rectangle at the press point and grows with each move.
    AreaSelection->setFrameRect(QRectF(FvxAreaStart, QSizeF(0, 0)));
    AreaSelection->setVisible(true);
}

void TVideoForm::AreaMouseMove(float X, float Y)
{
    if (!FAreaPress)
        return;
    FvxAreaEnd = TvxPoint(X, Y);
    // Any direction of drag gives the same rectangle; it stays on the window.
    const QRectF whole(0, 0, LayoutFrame->width(), LayoutFrame->height());
    // A press at (300, 200) dragged to (100, 50) gives x 100 to 300 and y 50 to 200; a drag past
    // the layout's edge is cut off there by the intersection.
    FAreaRect = QRectF(FvxAreaStart, FvxAreaEnd).normalized() & whole;
    AreaSelection->setFrameRect(FAreaRect);
}

void TVideoForm::AreaMouseUp(float X, float Y)
{
    if (!FAreaPress)
        return;
    // The release point counts as the last move, so the rectangle is final before it is judged.
    AreaMouseMove(X, Y);
    FAreaPress = false;
    // Less than one unit in either direction counts as a click, e.g. a drag 0.5 wide and 80 high.
    const bool click = FAreaRect.width() < 1 || FAreaRect.height() < 1;
    QImage crop;
    if (click || !AssignAreaBitmap(crop)) {
        // Nothing to work on: no tools, and no old bounds left behind.
        FAreaRect = QRectF();
        AreaSelection->setVisible(false);
        LayoutFrame->setTag(0);
        if (OnEventAreaSelect)
            OnEventAreaSelect(LayoutFrame);
        // Only a real drag that missed the picture earns a warning; a click clears quietly.
        if (!click)
            ui::MessageBox::warning(LanguageTexts().u_VideoUI().MsgAreaOutside, caption());
        return;
    }
    // Tag 1 tells the listener there is a selection with a picture behind it, for which the tools
    // can be shown.
    LayoutFrame->setTag(1);
    if (OnEventAreaSelect)
        OnEventAreaSelect(LayoutFrame);
}

// ---------------------------------------------------------------------------------------------
// The crop

bool TVideoForm::AssignAreaBitmap(QImage& ABitmap) const
{
    // Cleared first, so every false return leaves ABitmap null.
    ABitmap = QImage();
    const QImage& frame = ImgFrame->Frame();
    if (frame.isNull() || FAreaRect.isEmpty() || ImgFrame->width() <= 0 || ImgFrame->height() <= 0)
        return false;
    // The selection and the picture share the frame layout: back through the picture's own
    // zoom, turn and place, the selection is a rectangle of the picture's own coordinates.
    bool invertible = false;
    // The picture's transform to its parent carries its zoom, turn and position in the frame
    // layout; the inverse maps the selection into the picture's own unturned box.
    const QTransform toPicture = ImgFrame->transformToParent().inverted(&invertible);
    if (!invertible)
        return false;
    // When the turn is not a whole quarter, mapRect gives the bounding box of the turned
    // selection, so the crop can take in more than the drawn rectangle.
    const QRectF r = toPicture.mapRect(FAreaRect);
    // Local units to frame pixels: a 1280-wide frame shown in a picture 640 wide gives sx 2, so
    // local x 100 to 200 becomes pixels 200 to 400.
    const double sx = frame.width() / double(ImgFrame->width());
    const double sy = frame.height() / double(ImgFrame->height());
    // Whole pixels, clipped to the frame: what is saved is what was selected, never stretched.
    const int left = std::max(0, int(std::lround(r.left() * sx)));
    const int top = std::max(0, int(std::lround(r.top() * sy)));
    const int right = std::min(frame.width(), int(std::lround(r.right() * sx)));
    const int bottom = std::min(frame.height(), int(std::lround(r.bottom() * sy)));
    // A selection beyond one edge of the frame clips to an empty or inverted span and is refused
    // here.
    if (right <= left || bottom <= top)
        return false;
    // The crop is cut from the frame as the camera gives it and then turned as it is shown, so the
    // result looks like what the user saw.
    const QImage part = TurnedAsShown(frame.copy(left, top, right - left, bottom - top));
    // RGB32 drops any alpha, so the saved file, the clipboard and the cut handler all get an
    // opaque picture.
    ABitmap = part.convertToFormat(QImage::Format_RGB32);
    return !ABitmap.isNull();
}

// ---------------------------------------------------------------------------------------------
// Area commands

void TVideoForm::SaveAreaWithDialog()
{
    QImage crop;
    if (!AssignAreaBitmap(crop))
        return;
    ui::SaveFileOptions options;
    // Without a loaded Config, the dialog opens with no initial folder.
    options.initialFolder = Config ? Config->DefaultConfig.SavePath : QString();
    options.filter = PictureFilter();
    options.filterIndex = 0;
    options.defaultExtension = QStringLiteral(".JPG");
    const QString name = ui::SaveFileDialog::execute(this, options);
    if (name.isEmpty())
        return;
    QString why;
    // Written without the print density, unlike SaveAreaToFile's copy for the reader; a failure is
    // told with the chosen name and the encoder's reason.
    if (!SavePicture(crop, name, why, false))
        ReportError(FormatLanguageText(LanguageTexts().UserMessage().PictureNotSaved, { name }) + QLatin1Char('\n') + why);
}

void TVideoForm::CopyAreaToClipboard()
{
    QImage crop;
    if (AssignAreaBitmap(crop))
        ui::Clipboard::setPicture(crop);
}

void TVideoForm::CutArea()
{
    QImage crop;
    // The crop is only handed to Callback_OnCut; nothing is taken out of the live picture, and
    // without a handler the crop is dropped.
    if (AssignAreaBitmap(crop) && Callback_OnCut)
        Callback_OnCut(this, crop);
}

QString TVideoForm::SaveAreaToFile()
{
    QImage crop;
    if (!AssignAreaBitmap(crop))
        return {};
    // A blank folder name is refused before any mkpath; a folder that cannot be made is told, and
    // the empty result makes every caller here stop.
    const QString folder = TCanvasForm::BoardFolder();
    if (folder.trimmed().isEmpty() || !QDir().mkpath(folder)) {
        ReportError(FormatLanguageText(LanguageTexts().UserMessage().FolderNotMade, { folder }) + QLatin1Char(' ')
            + LanguageTexts().UserMessage().ChooseOtherFolder);
        return {};
    }
    // SaveNewPicture may write under a later free name of this series, so the name it returns is
    // the one to use, not wanted.
    const QString wanted = BoardPictureName(folder, false, QStringLiteral(".jpg"));
    QString why;
    const QString name = SaveNewPicture(crop, wanted, why, true);
    // The message names the wished-for file, since no file was written.
    if (name.isEmpty())
        ReportError(FormatLanguageText(LanguageTexts().UserMessage().PictureNotSaved, { wanted }) + QLatin1Char('\n') + why);
    return name;
}

TOCRReaderResult TVideoForm::ExecuteOCR(const QString& AFileName, TOCRType AOCRType, TOCRLanguage ALanguage)
{
    // Any std::exception from the reader becomes a NotStarted result, so callers handle every
    // failure through ok() and FailureText; other exceptions pass through.
    try {
        return Reader.Execute(AFileName, AOCRType, ALanguage);
    } catch (const std::exception&) {
        TOCRReaderResult result;
        result.Status = TOCRReaderStatus::NotStarted;
        return result;
    }
}

TOCRReaderResult TVideoForm::ExecuteOCRText(const QString& AFileName, TOCRLanguage ALanguage)
{
    // The same conversion of std::exception into a NotStarted result as in ExecuteOCR, for the
    // text-only reading.
    try {
        return Reader.ReadText(AFileName, ALanguage);
    } catch (const std::exception&) {
        TOCRReaderResult result;
        result.Status = TOCRReaderStatus::NotStarted;
        return result;
    }
}

void TVideoForm::SearchAreaText()
{
    // Refused before anything is saved, so no crop file is written when the reader cannot run.
    if (RefusedWithoutReader())
        return;
    // The crop is read from its file in the board folder, and the file stays there after the
    // search.
    const QString picture = SaveAreaToFile();
    if (picture.isEmpty())
        return;
    const TOCRReaderResult r = ExecuteOCRText(picture, OCRMode());
    if (!r.ok()) {
        ui::MessageBox::error(TOCRReader::FailureText(r), OCRCaption);
        return;
    }
    // The current search site, or an empty name without SearchSite, goes with the recognised text;
    // a non-empty return is the reason the search failed.
    const QString why = SearchRecognisedText(SearchSite ? SearchSite->CurrentValue() : QString(), r.Text);
    if (!why.isEmpty())
        ui::MessageBox::error(why, OCRCaption);
}

void TVideoForm::ReadAreaAloud()
{
    // The area's text goes to the speech window; when there is none, it opens empty after the
    // reason was told.
    if (!TTSForm)
        return;
    // text stays empty when the reader is refused or the crop could not be saved; the crop file
    // stays in the board folder after it is read.
    QString text;
    if (!RefusedWithoutReader()) {
        const QString picture = SaveAreaToFile();
        if (!picture.isEmpty())
            text = TextForSpeech(ExecuteOCRText(picture, OCRMode()));
    }
    TTSForm->ShowWithText(text);
}

void TVideoForm::EndAreaMode(int AEscapeTag)
{
    if (!CallParentCommand)
        return;
    // A throwaway object carries only the escape tag, so the parent acts as if that panel's escape
    // button had been clicked; it lives on the stack, so the parent must not keep the pointer.
    ui::Object escape;
    escape.setTag(AEscapeTag);
    CallParentCommand(&escape);
}

bool TVideoForm::AreaToolClick(int ATag, ui::Object* Sender)
{
    // The escape tag of the panel each area button sits on.
    const int escape = ATag <= 13 ? 13 : ATag <= 19 ? 19 : 26;
    // From the escape rule above, tag 15 gives 19 and tag 22 gives 26; tags from 27 up never use
    // it.
    switch (ATag) {
    case 10:
    case 14:
    case 20:
        SaveAreaWithDialog();
        EndAreaMode(escape);
        return true;
    case 11:
    case 15:
    case 21:
        CopyAreaToClipboard();
        EndAreaMode(escape);
        return true;
    case 12:
    case 16:
    case 22:
        CutArea();
        EndAreaMode(escape);
        return true;
    case 17:
    case 23:
        SearchAreaText();
        EndAreaMode(escape);
        return true;
    // The OCR buttons open the sub-tool and leave area mode on, so the selection is still there
    // when a recognition button is pressed.
    case 18:
    case 24:
        SetModeOCR(true);
        return true;
    case 25:
        ReadAreaAloud();
        EndAreaMode(escape);
        return true;
    // Escape buttons reach the parent as they are, with their own tag.
    case 13:
    case 19:
    case 26:
        if (CallParentCommand)
            CallParentCommand(Sender);
        return true;
    // The recognition buttons of the OCR sub-tool; OCRButton tells them apart by tag.
    case 27:
    case 28:
    case 29:
    case 31:
        OCRButton(ATag);
        return true;
    // Opens the board folder in the system shell, made first when it has a name.
    case 30: {
        const QString folder = TCanvasForm::BoardFolder();
        // A folder that cannot be made is told by the opener, which finds nothing there.
        if (!folder.trimmed().isEmpty())
            QDir().mkpath(folder);
        ShellOpen(folder);
        return true;
    }
    case 32:
        if (OnOCRCommand)
            OnOCRCommand(Sender);
        return true;
    // false tells the caller the tag is not an area or OCR tool, so another handler can take it.
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// OCR

bool TVideoForm::ModeOCR() const
{
    // The sub-tool's visibility is the mode; no separate flag is kept.
    return pnlOCRSub->visible();
}

void TVideoForm::SetModeOCR(bool AValue)
{
    if (!AValue) {
        pnlOCRSub->setVisible(false);
        return;
    }
    // The sub-tool opens beside the e-book panel when ProgramEdition is 1 and beside the TTS panel
    // otherwise; exGetPlacement picks the side from both bounds and the window size B.
    const TexRect R = exGetBounds(ProgramEdition == 1 ? pnlAreaEbook : pnlAreaTTS);
    const TexSize B { float(width()), float(height()) };
    ShowSubTool(pnlOCRSub, R, exGetPlacement(exGetBounds(pnlOCRSub), R, B));
    // Tag 1 marks the sub-tool as opened from an area, so OCRButton reads the crop rather than
    // taking a whole still.
    pnlOCRSub->setTag(1);
}

TOCRLanguage TVideoForm::OCRMode() const
{
    // Without Config the language falls back to Korean, and SetOCRMode then stores nothing.
    return Config ? Config->DefaultConfig.OCRLanguage : ocrKorean;
}

void TVideoForm::SetOCRMode(TOCRLanguage AValue)
{
    if (Config)
        Config->DefaultConfig.OCRLanguage = AValue;
    // A language other than the two toggles' is stored but leaves both fills as they were.
    if (AValue != ocrKorean && AValue != ocrEnglish)
        return;
    btnOCR_Han->setFill(ui::Brush::solid(AValue == ocrKorean ? LanguageOn : LanguageOff));
    btnOCR_Eng->setFill(ui::Brush::solid(AValue == ocrEnglish ? LanguageOn : LanguageOff));
}

void TVideoForm::OCRButton(int ATag)
{
    // Tag 27 writes a PDF, 28 a Word file, and any other tag plain text; 31 also sends that text
    // to the clipboard.
    FOCRType = ATag == 27 ? ocrPDF : ATag == 28 ? ocrWord : ocrText;
    // Read before the sub-tool is hidden: tag 0 means it was not opened from an area, so the whole
    // live picture is read.
    const bool whole = pnlOCRSub->tag() == 0;
    SetModeOCR(false);
    if (whole) {
        // The whole live picture: a still into the board folder, recognised when written.
        const QString folder = TCanvasForm::BoardFolder();
        if (folder.trimmed().isEmpty()) {
            ReportError(LanguageTexts().UserMessage().NoPictureFolder);
            return;
        }
        TCallback_StillShot done;
        if (ATag == 31)
            done = [this](TVideoForm* s, const QString& f) { OCRToClipboard(s, f); };
        else
            done = [this](TVideoForm* s, const QString& f) { OCRStillReady(s, f); };
        // Taken before any other check, so a series in progress refuses here with OnStillRefused
        // told; each later early return clears the completion just taken, so it cannot catch a
        // later still.
        if (!TakeStillShotCompletion(std::move(done)))
            return;
        // The still is for the reader alone.
        if (RefusedWithoutReader()) {
            OnStillShotCallBack = nullptr;
            return;
        }
        if (!FDSVideo->IsPlaying()) {
            OnStillShotCallBack = nullptr;
            ReportError(LanguageTexts().u_VideoUI().MsgNoPictureToRead);
            return;
        }
        // The still goes into the board folder; the completion chosen above gets its file name
        // once it is written.
        StillShot(folder, false);
        return;
    }
    // The area's picture is for the reader alone.
    if (RefusedWithoutReader())
        return;
    const QString picture = SaveAreaToFile();
    if (picture.isEmpty())
        return;
    // A document is recognised from the saved crop, and the message names that document; the crop
    // stays in the board folder.
    if (ATag != 31) {
        RecogniseAndTell(picture, false);
        return;
    }
    // Only the text is wanted: the area's picture, made for the reader, goes once it was read.
    const TOCRReaderResult r = ExecuteOCRText(picture, OCRMode());
    // The crop is removed whether or not text came back, unlike OCRToClipboard, which keeps a
    // still that gave no text.
    QFile::remove(picture);
    CopyTextAndTell(r);
}

void TVideoForm::OCRStillReady(TVideoForm*, const QString& AFileName)
{
    // The completion clears itself first, so the next still is not sent to the reader as well.
    OnStillShotCallBack = nullptr;
    RecogniseAndTell(AFileName, true);
}

void TVideoForm::RecogniseAndTell(const QString& APicture, bool ANamePicture)
{
    // The whole picture's message names the still, the area's the document; either only once
    // the document was written, never one left from an earlier run.
    const TOCRReaderResult r = ExecuteOCR(APicture, FOCRType, OCRMode());
    // ANamePicture names the still's own file for the whole picture, and the reader's ResultFile
    // for an area.
    if (r.ok())
        ui::MessageBox::information(SavedAs + QLatin1Char(' ') + Quoted(ANamePicture ? APicture : r.ResultFile), OCRCaption);
    else
        ui::MessageBox::error(TOCRReader::FailureText(r), OCRCaption);
}

void TVideoForm::OCRToClipboard(TVideoForm*, const QString& AFileName)
{
    // Cleared first for the same reason as in OCRStillReady: one still, one reading.
    OnStillShotCallBack = nullptr;
    const TOCRReaderResult r = ExecuteOCRText(AFileName, OCRMode());
    // The still was taken for this copy alone; when it gave no text it is kept to be looked at.
    if (r.ok())
        QFile::remove(AFileName);
    CopyTextAndTell(r);
}

void TVideoForm::CopyTextAndTell(const TOCRReaderResult& AResult)
{
    if (!AResult.ok()) {
        ui::MessageBox::error(TOCRReader::FailureText(AResult), OCRCaption);
        return;
    }
    // The text replaces whatever the clipboard held; without Language the message is empty but
    // still shown.
    ui::Clipboard::setText(AResult.Text);
    ui::MessageBox::information(Language ? Language->UserMessage().CopyToClipboard : QString(), OCRCaption);
}

// ---------------------------------------------------------------------------------------------
// Sub-tool placement

void TVideoForm::ShowSubTool(ui::Object* ASubTool, const TexRect& AMainRect, TexSetSubPlacement APlacement)
{
    // Shown and raised before it is placed, so it sits above the picture and the other panels.
    ASubTool->setVisible(true);
    ASubTool->bringToFront();
    // While the compare pane is open, the panel goes to the corner whatever the placement asked.
    if (LayoutDual->visible()) {
        ASubTool->setPosition(0, 0);
    } else {
        // exPlaceRect places the panel by AMainRect on the chosen side; AMainRect is in window
        // coordinates, so the frame layout's top is taken off y.
        const TexRect p = exPlaceRect(exGetBounds(ASubTool), AMainRect, APlacement, 1);
        float x = p.X;
        float y = p.Y - float(LayoutFrame->position().y());
        // Where no side of the rectangle has room, the panel is kept on the window all the same.
        if (const ui::Object* room = ASubTool->parent()) {
            // A 200-wide panel in a 150-wide parent sits at x 0, since the upper bound never drops
            // below 0.
            x = std::clamp(x, 0.0f, std::max(0.0f, room->width() - ASubTool->width()));
            y = std::clamp(y, 0.0f, std::max(0.0f, room->height() - ASubTool->height()));
        }
        ASubTool->setPosition(x, y);
    }
    // Showing the OCR sub-tool relights the language toggles from the configured language.
    if (ASubTool == pnlOCRSub)
        SetOCRMode(OCRMode());
}
