// The board's pages: each lives in a temporary page file of the canvas's own, the canvas shows
// one at a time and keeps a small preview of each; a whole board goes to and from one document.
#include "draw/u_KAVRI2DDrawCanvas.h"

#include "draw/u_KAVRI2DDrawClass.h"
#include "draw/u_KAVRI2DDrawFile.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawPageFolder.h"
#include "draw/u_KAVRI2DDrawPageRecord.h"

#include "platform/gfx/ColorText.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/sys/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int PreviewSide = 100;
// A page file or document larger than this is not one the board wrote.
constexpr int64_t MaxPageFileSize = int64_t(1) << 32;

QString bareName(const QString& AFileName) { return QFileInfo(AFileName).fileName(); }

QString loadingText() { return QStringLiteral("Loading..."); }

gfx::Bitmap decodePreview(const QByteArray& ABytes)
{
    return gfx::Bitmap(gfx::readImage(ABytes));
}

} // namespace

QString TKAVRI2DDrawCanvas::DefaultTempPath() { return KAVRIDefaultPagePath(); }

TKAVRIPageFolder& TKAVRI2DDrawCanvas::PageFolder()
{
    if (!FPageFolder)
        FPageFolder = std::make_shared<TKAVRIPageFolder>(FTempPath);
    return *FPageFolder;
}

void TKAVRI2DDrawCanvas::SetTempPath(const QString& Value)
{
    FTempPath = sys::WithTrailingSeparator(Value);
    PageFolder().SetPath(FTempPath);
}

int32_t TKAVRI2DDrawCanvas::PageCount() const
{
    std::lock_guard files(FFileCriticalSection);
    return int32_t(FPageList.size());
}

int32_t TKAVRI2DDrawCanvas::pageIndex()
{
    std::lock_guard files(FFileCriticalSection);
    if (FPageFilename.isEmpty())
        return -1;
    const QString name = bareName(FPageFilename);
    for (std::size_t i = 0; i < FPageList.size(); ++i) {
        if (bareName(FPageList[i]->Filename) == name)
            return int32_t(i);
    }
    return -1;
}

bool TKAVRI2DDrawCanvas::SetpageIndex(int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= PageCount())
        return false;
    // A page whose edits could not be written is not left: they would be lost.
    if (!SaveCurrrentPage())
        return false;
    FPageFilename = FPageList[std::size_t(AIndex)]->Filename;
    return LoadFromPageFile(FPageFilename);
}

bool TKAVRI2DDrawCanvas::SetPageFilename(const QString& AName)
{
    if (!QFileInfo(AName).isFile())
        return false;
    if (!SaveCurrrentPage())
        return false;
    FPageFilename = AName;
    return LoadFromPageFile(AName);
}

gfx::Bitmap* TKAVRI2DDrawCanvas::PreviewBitmap()
{
    std::lock_guard files(FFileCriticalSection);
    const int32_t index = pageIndex();
    // A page shown from outside the list still gets a preview of its own, so its file is never
    // written without one.
    gfx::Bitmap* preview = index >= 0 ? &FPageList[std::size_t(index)]->Preview : &FLoosePreview;
    // The busy box is shown while pages are written; it is no part of the page.
    const bool boxShown = FMessageBox->visible();
    FMessageBox->setVisible(false);
    // Painted straight at the preview's size, aspect not kept: the whole canvas in 100 x 100.
    preview->setImage(makeScreenshot(PreviewSide, PreviewSide));
    FMessageBox->setVisible(boxShown);
    return preview;
}

bool TKAVRI2DDrawCanvas::New() { return AddPage(false); }

bool TKAVRI2DDrawCanvas::Insert() { return AddPage(true); }

bool TKAVRI2DDrawCanvas::AddPage(bool AAfterCurrent)
{
    bool saved = false;
    {
        std::lock_guard files(FFileCriticalSection);
        // The canvas is emptied next: edits that could not be written stay on it instead.
        if (!SaveCurrrentPage())
            return false;
        const int32_t current = pageIndex();
        const QString name = MakePageName();
        FPageFilename = name;
        auto page = std::make_unique<TPageInfo>();
        page->Filename = name;
        if (AAfterCurrent)
            FPageList.insert(FPageList.begin() + (current + 1), std::move(page));
        else
            FPageList.push_back(std::move(page));
        // The writer refreshes the new entry's preview from the canvas as it still is.
        saved = SaveToPageFile(name);
    }
    Clear();
    return saved;
}

void TKAVRI2DDrawCanvas::Delete(int32_t AIndex)
{
    if (PageCount() < 2)
        return;
    const int32_t current = pageIndex();
    if (AIndex == -1)
        AIndex = current;
    if (AIndex < 0 || AIndex >= PageCount())
        return;
    FPageList.erase(FPageList.begin() + AIndex);
    // The file of a removed page stays until the pages are deleted. A removed page never stays
    // current: its edits go with it and the last page is shown instead.
    const bool removedCurrent = AIndex == current;
    if (removedCurrent)
        FPageFilename.clear();
    if (removedCurrent || AIndex < PageCount())
        SetpageIndex(PageCount() - 1);
}

void TKAVRI2DDrawCanvas::Delete(const QString& AFilename)
{
    int32_t found = -1;
    {
        std::lock_guard files(FFileCriticalSection);
        const QString name = bareName(AFilename);
        for (std::size_t i = 0; i < FPageList.size() && found < 0; ++i) {
            if (bareName(FPageList[i]->Filename) == name)
                found = int32_t(i);
        }
    }
    if (found >= 0)
        Delete(found);
}

bool TKAVRI2DDrawCanvas::SaveCurrrentPage()
{
    if (FPageFilename.isEmpty())
        return true;
    return SaveToPageFile(FPageFilename);
}

bool TKAVRI2DDrawCanvas::SaveToPageFile(const QString& Afilename)
{
    std::lock_guard files(FFileCriticalSection);
    QByteArray stream;
    if (!SaveToPageStream(stream))
        return false;
    // Written through a temporary file, so a failed write never leaves half a page behind.
    return KAVRIWriteFile(Afilename, stream);
}

bool TKAVRI2DDrawCanvas::LoadFromPageFile(const QString& Afilename)
{
    std::lock_guard files(FFileCriticalSection);
    ShowMessageBox(loadingText());
    QByteArray bytes;
    // A missing or unreadable file leaves the canvas empty, like a damaged one: the shown page
    // must not carry another page's content.
    KAVRIReadFile(Afilename, bytes, MaxPageFileSize);
    const bool ok = LoadFromPageStream(bytes);
    HideMessageBox();
    return ok;
}

bool TKAVRI2DDrawCanvas::SaveToPageStream(QByteArray& AStream)
{
    std::lock_guard files(FFileCriticalSection);
    std::lock_guard layers(FLayerCriticalSection);
    try {
        TKAVRIFilePage page;
        TKAVRIFilePageInfo& info = page.PageInfo();
        if (!info.SetPreview(PreviewBitmap()->image()))
            return false;
        info.BackgroundColor = gfx::colorFromText(FBackgroundColor).value_or(0xFFFFFFFFu);
        if (FBaseImage->visible() && !FBaseImage->bitmap().isEmpty()) {
            if (!info.SetBackground(FBaseImage->bitmap().image()))
                return false;
        }
        info.Zoom = FZoom;
        info.Left = FLeft;
        info.Top = FTop;
        // A layer in a selection frame is recorded with its own place and goes back into it.
        for (TKAVRI2DLayer* layer : FLayers)
            page.SaveLayer(layer);
        return page.SaveToStream(&AStream);
    } catch (...) {
        return false;
    }
}

bool TKAVRI2DDrawCanvas::LoadFromPageStream(const QByteArray& AStream, std::size_t APosition)
{
    std::lock_guard layers(FLayerCriticalSection);
    Clear();
    try {
        if (APosition > std::size_t(AStream.size()))
            return false;
        TKAVRIReader reader(AStream.constData() + APosition, std::size_t(AStream.size()) - APosition);
        TKAVRIFilePage page;
        if (!page.LoadFromStream(&reader))
            return false;
        const TKAVRIFilePageInfo& info = page.PageInfo();
        SetZoom(info.Zoom);
        FLeft = info.Left;
        FTop = info.Top;
        // The page's colour becomes the canvas's own, so that saving the page again keeps it.
        // It is set before the picture, whose margins take it.
        ShowBackgroundColor(gfx::colorToText(info.BackgroundColor));
        if (info.BackgroundSize > 0 && SetBackgroundStream(info.Background)) {
            PlaceBaseImage();
        } else {
            SetBackgroundBitmap(nullptr);
        }

        for (const auto& record : page.LayerInfo())
            RebuildLayer(*record);
        return true;
    } catch (...) {
        // The layers rebuilt so far stay.
        return false;
    }
}

TKAVRI2DLayer* TKAVRI2DDrawCanvas::RebuildLayer(const TKAVRIFileLayerInfo& ARecord)
{
    TKAVRI2DLayer* layer = nullptr;
    const TDrawEventArray input = KAVRIRecordInput(ARecord.LayerType, ARecord.DrawEvent);
    switch (ARecord.LayerType) {
    case ltPen:
        layer = input.empty() ? nullptr : AddPenLayer(ARecord.DrawInfo, input);
        break;
    case ltBrush:
        layer = input.empty() ? nullptr : AddBrushLayer(ARecord.DrawInfo, input);
        break;
    case ltMarker:
        layer = input.empty() ? nullptr : AddMarkerLayer(ARecord.DrawInfo, input);
        break;
    case ltLine:
        layer = input.empty() ? nullptr : AddLineLayer(ARecord.DrawInfo, input);
        break;
    case ltRectangle:
        if (!input.empty()) {
            layer = ARecord.DrawInfo.DrawTool == dtFillRectangle ? AddFillRectangleLayer(ARecord.DrawInfo, input)
                                                                 : AddRectangleLayer(ARecord.DrawInfo, input);
        }
        break;
    case ltEllipse:
        layer = input.empty() ? nullptr : AddEllipseLayer(ARecord.DrawInfo, input);
        break;
    case ltImage:
        layer = Image_LoadFromBitmap(ARecord.BitmapData);
        break;
    case ltNone:
    case ltVector:
        break;
    }
    if (!layer)
        return nullptr;
    // A shape was drawn again from its corners; its own points come back as saved, erased
    // marks included.
    if (auto* path = dynamic_cast<TKAVRI2DLayerPath*>(layer)) {
        path->ReplaceDrawEvent(ARecord.DrawEvent);
        if (ARecord.LayerType == ltLine) {
            // The frame rebuilt from the dots is short of the one they were set in, and the
            // record's size put over it would stretch them.
            const float t = ARecord.DrawInfo.StrokeThickness;
            float farX = 0, farY = 0;
            for (const TDrawEvent& ev : ARecord.DrawEvent) {
                farX = std::max(farX, ev.Position.X);
                farY = std::max(farY, ev.Position.Y);
            }
            path->SetPathSize(KAVRILineFrameSide(farX + t / 2, t, ARecord.OrgWidth),
                KAVRILineFrameSide(farY + t / 2, t, ARecord.OrgHeight));
        }
    }
    layer->SetLeft(ARecord.Left);
    layer->SetTOp(ARecord.Top);
    layer->setSize(ARecord.Width, ARecord.Height);
    layer->SetOrgWidth(ARecord.OrgWidth);
    layer->SetOrgHeight(ARecord.OrgHeight);
    layer->setPosition(ARecord.PositionX, ARecord.PositionY);
    layer->SetOrgScale(ARecord.OrgScale);
    layer->setRotateAngle(ARecord.Rotate);
    return layer;
}

bool TKAVRI2DDrawCanvas::SaveToFile(const QString& Afilename)
{
    ShowMessageBox(loadingText());
    bool ok = SaveCurrrentPage();
    TKAVRIFileDocument document;
    if (ok) {
        std::lock_guard files(FFileCriticalSection);
        document.Header.CurrentPage = pageIndex();
        for (const auto& entry : FPageList) {
            auto page = std::make_unique<TKAVRIFilePage>();
            if (!page->LoadFromFile(entry->Filename)) {
                ok = false;
                break;
            }
            document.Pages.push_back(std::move(page));
        }
    }
    // Written through a temporary file: a failed save leaves an older document whole.
    ok = ok && document.SaveToFile(Afilename);
    HideMessageBox();
    return ok;
}

bool TKAVRI2DDrawCanvas::LoadFromFile(const QString& Afilename)
{
    // The whole document is read and checked before anything open is touched.
    TKAVRIFileDocument document;
    if (!document.LoadFromFile(Afilename))
        return false;

    std::lock_guard files(FFileCriticalSection);
    std::vector<std::unique_ptr<TPageInfo>> pages;
    QStringList written;
    QString current;
    for (std::size_t i = 0; i < document.Pages.size(); ++i) {
        auto entry = std::make_unique<TPageInfo>();
        entry->Filename = PageFolder().MakePageName(int32_t(i));
        entry->Preview = decodePreview(document.Pages[i]->PageInfo().Preview);
        if (int32_t(i) == document.Header.CurrentPage)
            current = entry->Filename;
        written << entry->Filename;
        if (!document.Pages[i]->SaveToFile(entry->Filename)) {
            // The open pages are still whole; only the new files go.
            PageFolder().DeletePages(PageFiles());
            return false;
        }
        pages.push_back(std::move(entry));
    }

    // The new pages are on disk: now the old ones go.
    PageFolder().DeletePages(written);
    FPageList = std::move(pages);
    FPageFilename = current;
    if (!FPageFilename.isEmpty())
        LoadFromPageFile(FPageFilename);
    return true;
}

QStringList TKAVRI2DDrawCanvas::PageFiles() const
{
    std::lock_guard files(FFileCriticalSection);
    QStringList result;
    for (const auto& entry : FPageList)
        result << entry->Filename;
    return result;
}

void TKAVRI2DDrawCanvas::GetPageList(QStringList& Value) { Value = PageFiles(); }

void TKAVRI2DDrawCanvas::ShowMessageBox(const QString& AText)
{
    FMessageBox->SetText(AText);
    // In front of whatever the board holds by now: layers, previews, frames, blind.
    FMessageBox->bringToFront();
    FMessageBox->setVisible(true);
    // One pass, so the box is painted before the work starts; input waits until the work is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TKAVRI2DDrawCanvas::HideMessageBox() { FMessageBox->setVisible(false); }

QString TKAVRI2DDrawCanvas::MakePageName() { return PageFolder().MakePageName(PageCount()); }

void TKAVRI2DDrawCanvas::DeletePages()
{
    std::lock_guard files(FFileCriticalSection);
    PageFolder().DeletePages();
    FPageList.clear();
}
