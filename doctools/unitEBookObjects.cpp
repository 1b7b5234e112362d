/*
 * Captures e-book pages from a live picture. Two areas (left and right) keep their bounds in
 * EBookConfig.ini, one section per position, and each has a grip for resizing. The manager lists a
 * work folder's JPEG pages for a title, sorted, and reads their thumbnails on a timer. Shot crops
 * each selected area from the picture's bitmap, may clean it through the OCR assist, and saves it
 * as the next numbered page with a new row. Closed rows are freed only after a posted message,
 * once the click that closed them is over.
 */
#include "doctools/unitEBookObjects.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitTools.h"
#include "doctools/unitOCRAssist.h"
#include "platform/core/Timer.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Trash.h"
#include "platform/ui/MessageBox.h"
#include "video/unitDefine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace {

// Reads one text of the current language's e-book strings through a member pointer.
QString EBookText(QString Tu_EBookUI::*AField)
{
    return LanguageTexts().u_EBookUI().*AField;
}

} // namespace

void EBookReportNoFolder(const QString& AWorkFolder)
{
    const QString text = AWorkFolder.isEmpty() ? EBookText(&Tu_EBookUI::MsgNoWorkFolder)
                                               : EBookText(&Tu_EBookUI::MsgNoneFolder);
    ui::MessageBox::error(text, EBookText(&Tu_EBookUI::MsgCaptionNoneFolder));
}

QString EBookConfigFileName()
{
    return sys::UserFolder() + QStringLiteral("EBookConfig.ini");
}

QString EBookPageFileName(const QString& AFolder, const QString& ATitle, int32_t APage)
{
    // For example, folder "C:/b/", title "Book" and page 7 give "C:/b/Book_00007.jpg"; %.5d pads
    // to at least five digits.
    return AFolder + ATitle + QStringLiteral("_") + QString::asprintf("%.5d", APage) + QStringLiteral(".jpg");
}

int32_t EBookPageNumber(const QString& AFileName)
{
    // completeBaseName drops only the last extension: "Book_00007.jpg" gives "Book_00007", whose
    // last five characters give 7. A base name like "x12" does not parse and gives 0.
    const QString base = QFileInfo(AFileName).completeBaseName();
    bool ok = false;
    const int32_t page = base.right(5).toInt(&ok);
    return ok ? page : 0;
}

int32_t EBookNextPage(const QStringList& AFileNames)
{
    if (AFileNames.isEmpty())
        return 0;
    int32_t highest = 0;
    for (const QString& name : AFileNames)
        highest = std::max(highest, EBookPageNumber(name));
    // Pages 3 and 10 give 11. Names that do not parse count as 0, so a list of only those gives 1.
    return highest + 1;
}

TEBookCrop EBookCropRect(const TexRect& AArea, const TexRect& AImage, int ABitmapWidth, int ABitmapHeight)
{
    TEBookCrop crop;
    if (AImage.CX <= 0 || AImage.CY <= 0 || ABitmapWidth <= 0 || ABitmapHeight <= 0)
        return crop;
    // The area is moved into the image's own coordinates, normalized for negative sizes and cut to
    // the image. The result is then scaled by bitmap pixels per image unit. For example, an image
    // at (100,50) of 400 x 300 showing an 800 x 600 bitmap, with an area at (300,50) of 300 x 300,
    // gives a local area of (200,0,300,300) and a shown part of (200,0,200,300). At scale 2 that
    // is Source (400,0,400,600) with Size 400 x 600.
    const QRectF image(0, 0, AImage.CX, AImage.CY);
    const QRectF area(AArea.X - AImage.X, AArea.Y - AImage.Y, AArea.CX, AArea.CY);
    const QRectF shown = image.intersected(area.normalized());
    if (shown.isEmpty())
        return crop;
    const double sx = double(ABitmapWidth) / AImage.CX;
    const double sy = double(ABitmapHeight) / AImage.CY;
    const double x = shown.x() * sx, w = shown.width() * sx;
    const double y = shown.y() * sy, h = shown.height() * sy;
    const int left = int(std::nearbyint(x)), top = int(std::nearbyint(y));
    // Right and bottom are kept in the bitmap. Size is taken from the unclamped values, so it may
    // differ from Source by rounding, and CaptureArea then rescales.
    const int right = std::min(ABitmapWidth, int(std::nearbyint(x + w)));
    const int bottom = std::min(ABitmapHeight, int(std::nearbyint(y + h)));
    crop.Source = QRect(left, top, right - left, bottom - top);
    crop.Size = QSize(int(std::nearbyint(w)), int(std::nearbyint(h)));
    return crop;
}

TexRect EBookGripRect(TexPoint AAreaPos, TexPoint& AGrip, const TexRect& APicture)
{
    const bool bounded = APicture.CX > 0 && APicture.CY > 0;
    if (bounded) {
        // The grip is held on the picture only when the picture has a size; an empty rectangle
        // means no bound.
        AGrip.X = std::clamp(AGrip.X, APicture.X, APicture.X + APicture.CX);
        AGrip.Y = std::clamp(AGrip.Y, APicture.Y, APicture.Y + APicture.CY);
    }
    TexRect r = exRectFromPoints(AAreaPos, AGrip);
    // Too small to take hold of again: grow it away from the corner that stays, inside the picture.
    auto grow = [&](float& pos, float& size, float lo, float hi, bool movedBelow) {
        if (size >= kEBookMinAreaSize)
            return;
        // When the grip lies before the corner, the small side grows back toward it so the fixed
        // corner stays put. Example: corner X 100 and grip 96 give X 96 and CX 4, then pos = 96 +
        // 4 - 10 = 90 with CX 10, ending at 100.
        if (movedBelow)
            pos = pos + size - kEBookMinAreaSize;
        size = kEBookMinAreaSize;
        if (bounded)
            pos = std::clamp(pos, lo, std::max(lo, hi - size));
    };
    grow(r.X, r.CX, APicture.X, APicture.X + APicture.CX, AGrip.X < AAreaPos.X);
    grow(r.Y, r.CY, APicture.Y, APicture.Y + APicture.CY, AGrip.Y < AAreaPos.Y);
    return r;
}

// TEBookArea

TEBookArea::TEBookArea(ui::Object* AParent, TEBookAreaPosition AAreaPosition)
    : TvxRectangle(nullptr)
    , FAreaPosition(AAreaPosition)
{
    // The grip lives in AParent's tree, not the area's, so the parent may free it first. The life
    // token checked before every use shows whether it still exists.
    FSelPoint = new TvxSelectionPoint(AParent);
    FSelPointLife = FSelPoint->lifeToken();
    FSelPoint->setGripSize(10);
    FSelPoint->OnTrack = [this](ui::Object* Sender) { SelPointTrack(Sender); };
    FSelPoint->setPoint(QPointF(width(), height()));
    setParent(AParent);
    // Loads the saved bounds and selection; the grip is then put on the loaded corner.
    ReadConfig();
    setFill(ui::Brush::none());
    setStrokeThickness(2);
    setStrokeDash(Qt::DashLine);
    SetStrokeColor(EBookAreaColor[FAreaPosition]);
}

TEBookArea::~TEBookArea()
{
    // The grip is freed here only when the parent has not freed it already.
    if (!FSelPointLife.expired())
        delete FSelPoint;
    // Areas never laid out hold defaults; writing them would lose the user's.
    if (FLaidOut)
        WriteConfig();
}

QString TEBookArea::SectionName() const
{
    // The left area uses "AreaInfo_0" and the right "AreaInfo_1".
    return QStringLiteral("AreaInfo_%1").arg(int(FAreaPosition));
}

void TEBookArea::SetStrokeColor(const char* AColor)
{
    setStroke(ui::Brush::solid(ui::Brush::colorFromText(QString::fromLatin1(AColor))));
}

void TEBookArea::SetEdited(bool AValue)
{
    FEdited = AValue;
    if (!FSelPointLife.expired())
        FSelPoint->setVisible(AValue && (ProgramEdition != 1 || FSelected));
}

void TEBookArea::SetSelected(bool AValue)
{
    FSelected = AValue;
    // Under ProgramEdition 1 a deselected area hides with its grip. Otherwise the area stays shown
    // and selection only changes its colour.
    if (ProgramEdition == 1) {
        setVisible(AValue);
        if (!FSelPointLife.expired())
            FSelPoint->setVisible(AValue);
    } else {
        SetStrokeColor(AValue ? EBookAreaPressedColor : EBookAreaColor[FAreaPosition]);
    }
}

void TEBookArea::MoveSelPoint()
{
    if (!FSelPointLife.expired())
        FSelPoint->setPoint(position() + QPointF(width(), height()));
}

void TEBookArea::SetAreaBounds(const TexRect& ABounds)
{
    exSetBounds(this, ABounds);
    MoveSelPoint();
    FLaidOut = true;
}

void TEBookArea::ReadConfig()
{
    const ini::IniFile ini(EBookConfigFileName());
    const QString s = SectionName();
    // Only an area whose section exists counts as laid out. Missing keys give a selected 50 x 50
    // area at (0,0).
    FLaidOut = ini.SectionExists(s);
    SetSelected(ini.ReadBool(s, QStringLiteral("Selected"), true));
    setPosition(float(ini.ReadFloat(s, QStringLiteral("PositionX"), 0)), float(ini.ReadFloat(s, QStringLiteral("PositionY"), 0)));
    setWidth(float(ini.ReadFloat(s, QStringLiteral("Width"), 50)));
    setHeight(float(ini.ReadFloat(s, QStringLiteral("Height"), 50)));
    MoveSelPoint();
}

void TEBookArea::WriteConfig() const
{
    ini::IniFile ini(EBookConfigFileName());
    const QString s = SectionName();
    ini.WriteBool(s, QStringLiteral("Selected"), FSelected);
    ini.WriteInteger(s, QStringLiteral("Type"), int32_t(FAreaPosition));
    ini.WriteFloat(s, QStringLiteral("PositionX"), position().x());
    ini.WriteFloat(s, QStringLiteral("PositionY"), position().y());
    ini.WriteFloat(s, QStringLiteral("Width"), width());
    ini.WriteFloat(s, QStringLiteral("Height"), height());
    // Writes the changed keys to the file.
    ini.UpdateFile();
}

void TEBookArea::SelPointTrack(ui::Object* Sender)
{
    if (FSelPointLife.expired())
        return;
    // Without a bounce object the empty rectangle leaves the grip unbounded.
    const TexRect picture = FBounceObject ? exGetBounds(FBounceObject) : TexRect {};
    const QPointF p = FSelPoint->point();
    TexPoint grip { float(p.x()), float(p.y()) };
    const TexRect r = EBookGripRect(exGetPosition(static_cast<const ui::Object*>(this)), grip, picture);
    // The grip is put back where EBookGripRect held it, so it cannot sit off the picture.
    FSelPoint->setPoint(QPointF(grip.X, grip.Y));
    exSetBounds(this, r);
    FLaidOut = true;
}

void TEBookArea::mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    FPressed = button == ui::MouseButton::Left;
    // Only a left press while editing highlights the area. The area and then its grip are raised,
    // keeping the grip above the area.
    if (FPressed && FEdited) {
        SetStrokeColor(EBookAreaPressedColor);
        bringToFront();
        if (!FSelPointLife.expired())
            FSelPoint->bringToFront();
    }
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TEBookArea::mouseMove(ui::ShiftState shift, float x, float y)
{
    if (FPressed && FEdited) {
        // While dragged, the grip follows the area's current corner, and the moved area will be
        // written back.
        MoveSelPoint();
        FLaidOut = true;
    }
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TEBookArea::mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y)
{
    FPressed = false;
    // Any release returns the stroke to the position's normal colour.
    SetStrokeColor(EBookAreaColor[FAreaPosition]);
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

// TEBookListBoxItem

TEBookListBoxItem::TEBookListBoxItem(ui::Object* AParent)
    : TvxLayout(AParent)
{
    // Each row is one thumbnail high. The name takes the bottom 15 units, the picture fills the
    // rest, and a 21-unit strip on the picture holds the close button at its right.
    setHeight(kEBookThumbnailSize);
    setMargins(ui::Bounds::all(kEBookItemInset));
    // Presses anywhere but on the close button go to the list and choose the row.
    setHitTest(false);
    FItemName = new TvxText(this);
    FItemName->setHeight(kEBookItemNameHeight);
    FItemName->setAlign(ui::Align::Bottom);
    FItemName->setHitTest(false);
    FItemName->setFill(ui::Brush::solid(Qt::white));
    FItemImage = new TvxImage(this);
    FItemImage->setAlign(ui::Align::Client);
    FItemImage->setWrapMode(ui::WrapMode::Fit);
    FItemImage->setHitTest(false);
    FTopLayout = new TvxLayout(FItemImage);
    FTopLayout->setHeight(kEBookItemCloseStrip);
    FTopLayout->setAlign(ui::Align::Top);
    FTopLayout->setHitTest(false);
    FCloseButton = new TvxHudCircleButton(FTopLayout);
    FCloseButton->setWidth(kEBookItemCloseStrip);
    FCloseButton->setAlign(ui::Align::Right);
    FCloseButton->setText(QStringLiteral("X"));
    FCloseButton->setCursor(Qt::PointingHandCursor);
    FCloseButton->OnClick = [this](ui::Object*) {
        if (OnItemClose)
            OnItemClose(this);
    };
}

void TEBookListBoxItem::SetItemPath(const QString& APath)
{
    FFilePath = APath;
    // The row shows the file name with its extension, not the folder.
    FItemName->setText(QFileInfo(APath).fileName());
}

bool TEBookListBoxItem::LoadThumbnail()
{
    // Marked before reading, so a file that cannot be read is not tried again by the timer.
    FThumbnailTried = true;
    const QImage thumbnail = gfx::readImageFileFitted(FFilePath, QSize(kEBookThumbnailSize, kEBookThumbnailSize));
    // A file that cannot be read leaves an empty picture.
    FItemImage->setBitmap(thumbnail.isNull() ? TvxBitmap() : TvxBitmap(thumbnail));
    return !thumbnail.isNull();
}

void TEBookListBoxItem::ImageSave() const
{
    // Writes the row's picture back over its page file; a row with no picture writes nothing.
    if (!ItemImage().isEmpty())
        ItemImage().saveToFile(FFilePath);
}

// TEBookManager

TEBookManager::TEBookManager()
    : FLater([this](const core::Message&) { FClosed.clear(); })
{
    // FLater's message frees the closed rows; ClearAll sets the starting state.
    ClearAll();
}

TEBookManager::~TEBookManager()
{
    // Empties the list box before the rows in FItems are destroyed with the manager.
    if (FListBox)
        FListBox->clear();
}

void TEBookManager::Set_ListBox(TvxHudListBox* AListBox)
{
    // A list box being replaced is emptied. The new one then gets the current rows.
    if (FListBox && FListBox != AListBox)
        FListBox->clear();
    FListBox = AListBox;
    ShowItems();
}

void TEBookManager::ClearAll()
{
    FShotOrder = eapLeft;
    FWorkFolder.clear();
    FWorkTitle.clear();
    FShotCount = 0;
    FLastPage = 0;
    FNames.clear();
    FItems.clear();
    if (FListBox)
        FListBox->clear();
}

void TEBookManager::SetWorkFolder(const QString& AValue)
{
    // An empty name or a path that is not a folder leaves the folder as it was. The trailing
    // separator lets page names be appended directly.
    if (AValue.isEmpty() || !QFileInfo(AValue).isDir())
        return;
    FWorkFolder = sys::WithTrailingSeparator(AValue);
    Rescan();
}

void TEBookManager::SetWorkTitle(const QString& AValue)
{
    FWorkTitle = AValue;
    Rescan();
}

void TEBookManager::SetLastPage(int32_t AValue)
{
    // For example, -3 becomes 0 and 123456 becomes 99999.
    FLastPage = std::clamp(AValue, 0, kEBookMaxStartPage);
}

void TEBookManager::Rescan()
{
    FLastPage = ScanWorkFolder();
    // The pages there, not the next number: a folder holding only page 499 has one page.
    if (FNames.size() >= kEBookPageLimit)
        WarnLimit();
    // ScanWorkFolder already emptied the list, so an empty folder only needs no rebuild.
    if (!FNames.isEmpty())
        RebuildList();
}

int32_t TEBookManager::ScanWorkFolder()
{
    // With no folder the current rows and numbering are left alone.
    if (FWorkFolder.isEmpty())
        return 0;
    if (!QFileInfo(FWorkFolder).isDir() && FWorkTitle.isEmpty())
        return 0;
    FNames.clear();
    FItems.clear();
    ShowItems();
    if (WorkTool)
        WorkTool->GetFileListLike(FNames, FWorkFolder, FWorkTitle, QStringLiteral(".jpg"));
    return EBookNextPage(FNames);
}

void TEBookManager::RebuildList()
{
    QStringList names = FNames;
    // Case-insensitive name order puts the five-digit page numbers in page order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    FItems.clear();
    for (const QString& name : names)
        AddItem(FWorkFolder + name);
    ShowItems();
    // Reading hundreds of camera pages at once would hold the live picture for many seconds.
    if (!FThumbnailTimer) {
        FThumbnailTimer = std::make_unique<core::Timer>();
        // Thumbnails are read on later ticks, a slice each, instead of all at once here.
        FThumbnailTimer->setInterval(1);
        FThumbnailTimer->OnTimer = [this] { LoadSomeThumbnails(); };
    }
    FThumbnailTimer->setEnabled(!FItems.empty());
    if (!names.isEmpty() && OnAfterLoad)
        OnAfterLoad();
}

TEBookListBoxItem* TEBookManager::AddItem(const QString& APath)
{
    // The row has no parent; FItems owns it, and the list box only shows it.
    auto item = std::make_unique<TEBookListBoxItem>();
    item->SetItemPath(APath);
    item->OnItemClose = [this](TEBookListBoxItem* Sender) { ItemClose(Sender); };
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TEBookListBoxItem* TEBookManager::FindItem(const QString& APath) const
{
    // The first case-insensitive path match, or null.
    for (const auto& item : FItems)
        if (item->ItemPath().compare(APath, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

bool TEBookManager::ThumbnailsLoaded() const
{
    return std::all_of(FItems.begin(), FItems.end(), [](const auto& item) { return item->ThumbnailTried(); });
}

void TEBookManager::LoadSomeThumbnails()
{
    // A share of the time between two camera frames, then the frames have their turn.
    constexpr qint64 budgetMs = 15;
    QElapsedTimer clock;
    clock.start();
    // The clock is checked before each read, so one slow file can run a tick past 15 ms. Rows
    // already tried are skipped.
    for (size_t i = 0; i < FItems.size() && clock.elapsed() < budgetMs; ++i) {
        TEBookListBoxItem& item = *FItems[i];
        if (!item.ThumbnailTried())
            item.LoadThumbnail();
    }
    if (ThumbnailsLoaded())
        FThumbnailTimer->setEnabled(false);
}

void TEBookManager::ShowItems()
{
    if (!FListBox)
        return;
    // The chosen index is restored only if it still exists. With row 5 chosen and five rows left,
    // none is chosen.
    const int chosen = FListBox->itemIndex();
    FListBox->clear();
    for (const auto& item : FItems)
        FListBox->addItemView(item.get(), item->ItemName(), item->ItemPath());
    if (chosen >= 0 && chosen < FListBox->count())
        FListBox->setItemIndex(chosen);
}

void TEBookManager::ItemClose(TEBookListBoxItem* Sender)
{
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& p) { return p.get() == Sender; });
    // A row not in the list, for example one already closed, is ignored.
    if (it == FItems.end())
        return;
    const QString named = QStringLiteral("'") + Sender->ItemName() + QStringLiteral("' ");
    if (!ui::MessageBox::question(named + EBookText(&Tu_EBookUI::MsgDeletePage),
            EBookText(&Tu_EBookUI::MsgCaptionDeletePage)))
        return;
    // The list may have changed while the question was open.
    it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& p) { return p.get() == Sender; });
    if (it == FItems.end())
        return;
    // The trash keeps a page removed by a slip of the mouse.
    if (QFile::exists(Sender->ItemPath())) {
        switch (sys::MoveToTrash(Sender->ItemPath())) {
        case sys::TrashResult::Moved:
            break;
        case sys::TrashResult::NoTrash:
            ui::MessageBox::error(EBookText(&Tu_EBookUI::MsgNoTrash),
                EBookText(&Tu_EBookUI::MsgCaptionDeletePage));
            return;
        case sys::TrashResult::Failed:
            ui::MessageBox::error(named + EBookText(&Tu_EBookUI::MsgTrashFailed),
                EBookText(&Tu_EBookUI::MsgCaptionDeletePage));
            return;
        }
    }
    // The item's own close button may be what called: it goes once its click is over.
    FClosed.push_back(std::move(*it));
    FItems.erase(it);
    FClosed.back()->setVisible(false);
    FLater.post(0);
    ShowItems();
}

void TEBookManager::WarnLimit() const
{
    QString text = EBookText(&Tu_EBookUI::MsgLimit);
    // Every "%s" in the text becomes 500.
    text.replace(QStringLiteral("%s"), QString::number(kEBookPageLimit));
    ui::MessageBox::warning(text, QStringLiteral("PDF"));
}

void TEBookManager::Shot(TvxImage* AImage)
{
    // Shots are taken only under ProgramEdition 1.
    if (ProgramEdition != 1 || !AImage)
        return;
    const TEBookAreaPosition saved = FShotOrder;
    bool ok = true;
    if (_LeftArea && _LeftArea->Selected()) {
        FShotOrder = eapLeft;
        ok = CaptureArea(AImage);
    }
    // The right area is skipped when the left one failed, and the right result is not used.
    if (_RightArea && _RightArea->Selected() && ok) {
        FShotOrder = eapRight;
        CaptureArea(AImage);
    }
    // FShotOrder only picks the area for CaptureArea; it is restored after the shot.
    FShotOrder = saved;
}

bool TEBookManager::CaptureArea(TvxImage* AImage)
{
    // Each failure below is told to the user and returns false.
    if (FWorkFolder.isEmpty() || !QFileInfo(FWorkFolder).isDir()) {
        EBookReportNoFolder(FWorkFolder);
        return false;
    }
    TEBookArea* area = FShotOrder == eapRight ? _RightArea : _LeftArea;
    if (!area)
        return false;
    const TvxBitmap& frame = AImage->bitmap();
    const TEBookCrop crop = EBookCropRect(exGetBounds(static_cast<const ui::Object*>(area)),
        exGetBounds(static_cast<const ui::Object*>(AImage)), frame.width(), frame.height());
    if (crop.IsEmpty()) {
        ui::MessageBox::error(EBookText(&Tu_EBookUI::MsgAreaOutside),
            EBookText(&Tu_EBookUI::MsgCaptionNoneFolder));
        return false;
    }
    QImage page = frame.image().copy(crop.Source);
    // Rounding can leave Source a pixel off from Size, so the page is stretched to Size.
    if (page.size() != crop.Size)
        page = page.scaled(crop.Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FShotBitmap.setImage(page);

    if (OCRConfig && OCRConfig->Value.UseOption) {
        if (TOCRAssist* assist = Assist ? Assist : OCRAssist.get()) {
            const TOCRConfigRecord& o = OCRConfig->Value;
            // Negative options count as 0, and Rotation is in quarter turns: 1 becomes 90.
            assist->ImageProcess(FShotBitmap, FShotBitmap, o.Deskew, o.Greyscale, o.RemoveLines, uint32_t(std::max(0, o.MinPixel)),
                uint32_t(std::max(0, o.Dilate)), uint32_t(std::max(0, o.Rotation)) * 90);
        }
    }

    const QString fileName = EBookPageFileName(FWorkFolder, FWorkTitle, FLastPage);
    // The page number advances before the overwrite question, so declining still moves on to the
    // next number.
    FShotCount += 1;
    FLastPage += 1;
    // The pages the folder will hold, not the page's number: numbering may start anywhere.
    const bool newPage = !QFile::exists(fileName);
    // With 499 rows and a new page, 499 + 1 >= 500 warns. Overwriting adds no row, so it does not
    // count.
    if (FItems.size() + (newPage ? 1 : 0) >= size_t(kEBookPageLimit))
        WarnLimit();

    TEBookListBoxItem* item = nullptr;
    if (!newPage) {
        const QString text = QStringLiteral("'") + QFileInfo(fileName).fileName() + QStringLiteral("' ")
            + EBookText(&Tu_EBookUI::MsgFileExists);
        if (!ui::MessageBox::question(text, EBookText(&Tu_EBookUI::MsgCaptionFileExists)))
            return true;
        item = FindItem(fileName);
    }
    if (!FShotBitmap.saveToFile(fileName)) {
        ui::MessageBox::error(QStringLiteral("'") + QFileInfo(fileName).fileName() + QStringLiteral("' ")
                + EBookText(&Tu_EBookUI::MsgPageNotWritten),
            EBookText(&Tu_EBookUI::MsgCaptionNoneFolder));
        return false;
    }
    // An overwritten page reuses its row when one is found. A new page, or an overwritten one
    // without a row, gets a new row.
    if (!item)
        item = AddItem(fileName);
    item->LoadThumbnail();
    ShowItems();
    if (FListBox)
        FListBox->setItemIndex(FListBox->count() - 1);
    if (OnAfterShot)
        OnAfterShot();
    return true;
}
