// The board window's pictures: the selected area saved, copied, cut, recognised and searched, and
// the whole board saved and a picture opened.
#include "draw/u_Canvas.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/unitFileName.h"
#include "common/unitProcess.h"
#include "common/unitTools.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "platform/core/Runtime.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/WindowHooks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

const QString SavedAs = QStringLiteral("Saved As");

QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

QString ProgramCaption()
{
    return QStringLiteral("VornView_AF");
}

// Where the picture dialogs open: the capture folder once it exists, else the documents folder.
QString DialogFolder()
{
    const QString capture = Config ? Config->DefaultConfig.SavePath : QString();
    if (!capture.isEmpty() && QFileInfo(capture).isDir())
        return capture;
    return WorkTool ? WorkTool->GetMyDocuments() : QString();
}

}

QString BoardPictureName(const QString& AFolder, bool ADayFolder, const QString& AExt)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString pattern = Language ? Language->FileSaveFormatStr() : QStringLiteral("hh시nn분ss초");
    const QString time = FormatFileSaveTime(pattern, now.time());
    const QString folder = ADayFolder ? AFolder + QLatin1Char('/') + core::FormatDateTime(QStringLiteral("yyyy-mm-dd"), now) : AFolder;
    return folder + QLatin1Char('/') + time + AExt;
}

QString WriteNewPicture(const QImage& APicture, const QString& AFileName, QString* AWhy)
{
    const QByteArray bytes = gfx::encodeForFileName(APicture, AFileName, gfx::kJpegFileQuality, AWhy);
    return bytes.isEmpty() ? QString() : WriteNewFile(AFileName, bytes, AWhy);
}

ui::Form* TCanvasForm::DialogOwner()
{
    // A dialog of the board would have window managers stack the board, the size of the screen,
    // as a full-screen window over the toolbar that holds its commands.
    return hWndOwner ? hWndOwner : this;
}

QString TCanvasForm::BoardFolder()
{
    if (!Config)
        return {};
    const TDefaultConfig& config = Config->DefaultConfig;
    // Unset, the root of the file system would be meant: the capture folder is where pictures go.
    return config.BoardSavePath.trimmed().isEmpty() ? config.SavePath : config.BoardSavePath;
}

QString TCanvasForm::MakeFolder(const QString& AFolder)
{
    if (!AFolder.trimmed().isEmpty() && QDir().mkpath(AFolder))
        return AFolder;
    Fail(FormatLanguageText(LanguageTexts().UserMessage().FolderNotMade, { AFolder }) + QLatin1Char(' ')
            + LanguageTexts().UserMessage().ChooseOtherFolder,
        ProgramCaption());
    return {};
}

void TCanvasForm::Inform(const QString& AText, const QString& ACaption)
{
    ui::MessageBox::information(AText, ACaption);
}

void TCanvasForm::Fail(const QString& AText, const QString& ACaption, const QString& AWhy)
{
    ui::MessageBox::error(AWhy.isEmpty() ? AText : AText + QLatin1Char('\n') + AWhy, ACaption);
}

QString TCanvasForm::WriteArea(const QString& AFileName, bool ANewFile)
{
    const std::unique_ptr<gfx::Bitmap> B = FDrawCanvas->SnapShot(FRect);
    QString why;
    QString written;
    if (B && !B->isEmpty()) {
        if (ANewFile)
            written = WriteNewPicture(B->image(), AFileName, &why);
        else if (gfx::writeImageFile(B->image(), AFileName, gfx::kJpegFileQuality, &why))
            written = AFileName;
    }
    if (written.isEmpty())
        Fail(FormatLanguageText(LanguageTexts().UserMessage().PictureNotSaved, { AFileName }), ProgramCaption(), why);
    return written;
}

bool TCanvasForm::SaveArea(const QString& AFolder, QString& AFileName)
{
    AFileName.clear();
    QString name;
    if (!AFolder.isEmpty()) {
        if (MakeFolder(AFolder).isEmpty())
            return false;
        name = BoardPictureName(AFolder, true, QStringLiteral(".JPG"));
    } else {
        ui::SaveFileOptions options;
        options.initialFolder = DialogFolder();
        options.filter = QStringLiteral("JPEG|*.jpg;*.jpeg|PNG|*.png|BMP|*.bmp");
        options.defaultExtension = QStringLiteral(".jpg");
        name = ui::SaveFileDialog::execute(DialogOwner(), options);
        if (name.isEmpty())
            return false; // cancelled
    }
    if (!QDir().mkpath(QFileInfo(name).path())) {
        Fail(FormatLanguageText(LanguageTexts().UserMessage().FolderNotMade, { QFileInfo(name).path() }), ProgramCaption());
        return false;
    }
    AFileName = WriteArea(name, !AFolder.isEmpty());
    return !AFileName.isEmpty();
}

bool TCanvasForm::CopyArea()
{
    const std::unique_ptr<gfx::Bitmap> B = FDrawCanvas->SnapShot(FRect);
    if (!B || B->isEmpty())
        return false;
    const QImage picture = B->image().convertToFormat(QImage::Format_ARGB32);
    ui::Clipboard::setPicture(picture);
    return true;
}

void TCanvasForm::CutArea()
{
    const std::unique_ptr<gfx::Bitmap> B = FDrawCanvas->SnapShot(FRect);
    if (!B || B->isEmpty())
        return;
    FDrawCanvas->Clear();
    if (Config)
        FDrawCanvas->SetBackgroundColor(Config->DefaultConfig.BackgroundColor);
    ImportImage(*B);
}

TOCRReaderResult TCanvasForm::RunReader(const std::function<TOCRReaderResult()>& ARun)
{
    if (FBusy)
        return {};
    FBusy = true;
    // The board keeps painting while the reader works, but takes no strokes or clicks meanwhile.
    FDrawCanvas->setEnabled(false);
    FDrawCanvas->ShowMessageBox(LanguageTexts().UserMessage().OCRRunning);
    TOCRReaderResult result;
    try {
        result = ARun();
    } catch (...) {
        result = {};
        result.Status = TOCRReaderStatus::NotStarted;
    }
    FDrawCanvas->HideMessageBox();
    FDrawCanvas->setEnabled(true);
    FBusy = false;
    return result;
}

TOCRReaderResult TCanvasForm::ExecuteOCR(const QString& AImageFile, TOCRType AMode, TOCRLanguage ALanguage)
{
    return RunReader([&] { return Reader.Execute(AImageFile, AMode, ALanguage); });
}

TOCRReaderResult TCanvasForm::ExecuteOCRText(const QString& AImageFile, TOCRLanguage ALanguage)
{
    return RunReader([&] { return Reader.ReadText(AImageFile, ALanguage); });
}

void TCanvasForm::OCRArea(TOCRType AMode)
{
    // The area's picture would be written for the reader alone.
    if (RefusedWithoutReader())
        return;
    QString picture;
    if (!SaveArea(BoardFolder(), picture))
        return;
    const TOCRReaderResult r = ExecuteOCR(picture, AMode, OCRMode());
    // The message names the area's picture; the document lies beside it under the same name.
    if (r.ok())
        Inform(SavedAs + QLatin1Char(' ') + Quoted(picture), QStringLiteral("OCR"));
    else
        Fail(TOCRReader::FailureText(r), QStringLiteral("OCR"));
}

void TCanvasForm::OCRAreaToClipboard()
{
    // The area's picture would be written for the reader alone.
    if (RefusedWithoutReader())
        return;
    QString picture;
    if (!SaveArea(BoardFolder(), picture))
        return;
    const TOCRReaderResult r = ExecuteOCRText(picture, OCRMode());
    if (!r.ok()) {
        Fail(TOCRReader::FailureText(r), QStringLiteral("OCR"));
        return;
    }
    ui::Clipboard::setText(r.Text);
    // The picture was made for this copy alone.
    QFile::remove(picture);
    Inform(Language ? Language->UserMessage().CopyToClipboard : QString(), QStringLiteral("OCR"));
}

bool TCanvasForm::SaveOCRImage(QString& AFileName)
{
    AFileName.clear();
    const QString folder = MakeFolder(BoardFolder());
    if (folder.isEmpty())
        return false;
    const QString name = WriteArea(BoardPictureName(folder, false, QStringLiteral(".jpg")), true);
    if (name.isEmpty())
        return false;
    try {
        SetJpegDpi(name, 300, 300);
    } catch (const std::exception&) {
        // The density only helps the reader; the picture itself is there.
    }
    AFileName = name;
    return true;
}

void TCanvasForm::SearchArea()
{
    // The area's picture would be written for the reader alone.
    if (RefusedWithoutReader())
        return;
    QString picture;
    if (!SaveOCRImage(picture))
        return;
    const TOCRReaderResult r = ExecuteOCRText(picture, OCRMode());
    if (!r.ok()) {
        Fail(TOCRReader::FailureText(r), QStringLiteral("OCR"));
        return;
    }
    const QString why = SearchRecognisedText(SearchSite ? SearchSite->CurrentValue() : QString(), r.Text);
    if (!why.isEmpty())
        Fail(why, QStringLiteral("OCR"));
}

void TCanvasForm::LoadImage()
{
    const QString file = ui::OpenFileDialog::execute(DialogOwner(), DialogFolder(), QString());
    if (file.isEmpty())
        return;
    const QImage picture = gfx::readImageFile(file);
    if (picture.isNull()) {
        Fail(FormatLanguageText(LanguageTexts().UserMessage().NotAPicture, { file }), ProgramCaption());
        return;
    }
    // The picture becomes the board's still, fitted into the board as a background picture is, so
    // that it is seen, drawn over and saved with the board. The board starts anew over it.
    bool drawn = false;
    for (TKAVRI2DLayer* L : FDrawCanvas->Layers())
        drawn = drawn || L->tag() == 0;
    if (drawn && !ui::MessageBox::question(LanguageTexts().UserMessage().OpenClearsBoard, ProgramCaption()))
        return;
    const QSizeF board(FDrawCanvas->width(), FDrawCanvas->height());
    QSizeF size = picture.size();
    if (size.width() > board.width() || size.height() > board.height())
        size = size.scaled(board, Qt::KeepAspectRatio);
    const int w = std::max(1, int(std::lround(size.width())));
    const int h = std::max(1, int(std::lround(size.height())));
    FDrawCanvas->Clear();
    FDrawCanvas->Image_LoadFromBGBitmap(gfx::Bitmap(picture), (float(board.width()) - float(w)) / 2,
        (float(board.height()) - float(h)) / 2, w, h);
    FDrawCanvas->repaint();
}

bool TCanvasForm::SaveImage()
{
    const QString capture = Config ? Config->DefaultConfig.SavePath : QString();
    const QString wanted = BoardPictureName(capture, true, QStringLiteral(".JPG"));
    if (MakeFolder(QFileInfo(wanted).path()).isEmpty())
        return false;
    QString why;
    const std::unique_ptr<gfx::Bitmap> picture = FDrawCanvas->Image_SaveToBitmap();
    const QString name = picture && !picture->isEmpty() ? WriteNewPicture(picture->image(), wanted, &why) : QString();
    if (name.isEmpty()) {
        Fail(FormatLanguageText(LanguageTexts().UserMessage().BoardNotSaved, { wanted }), ProgramCaption(), why);
        return false;
    }
    Inform(SavedAs + QLatin1Char(' ') + Quoted(name), ProgramCaption());
    return true;
}
