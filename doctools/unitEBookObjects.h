#pragma once
// The e-book capture: the two page areas over the live picture, the rows of the page list, and
// the manager that numbers the pages and writes each area of a shot as one JPEG page.
#include "common/unitexDefine.h"
#include "platform/core/Message.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/SelectionPoint.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using TvxSelectionPoint = ui::SelectionPoint;

enum TEBookAreaPosition { eapLeft = 0, eapRight = 1 };

inline const char* const EBookAreaColor[2] = { "#FFFA3030", "#FF55D510" };
inline const char* const EBookAreaPressedColor = "#FF204DF2";

// From this page on every shot reminds the user that a PDF takes no more pages.
constexpr int32_t kEBookPageLimit = 500;
// The start page a user can give; the names keep five digits up to here.
constexpr int32_t kEBookMaxStartPage = 99999;
// An area smaller than this could not be taken hold of again.
constexpr float kEBookMinAreaSize = 10;
// Rows of the page list and the thumbnails in them.
constexpr int kEBookThumbnailSize = 200;
// The spacing a row keeps around its picture and name, the name's height, and the close strip's.
constexpr float kEBookItemInset = 10;
constexpr float kEBookItemNameHeight = 15;
constexpr float kEBookItemCloseStrip = 21;

// "EBookConfig.ini" in the user's folder.
QString EBookConfigFileName();
// Folder (trailing "/") + title + "_" + five-digit page + ".jpg".
QString EBookPageFileName(const QString& AFolder, const QString& ATitle, int32_t APage);
// The last five characters of the name without its extension as a number; 0 when they are not one.
int32_t EBookPageNumber(const QString& AFileName);
// The page after the highest one of the names, 0 when there are none.
int32_t EBookNextPage(const QStringList& AFileNames);

// The part of a bitmap of ABitmapWidth x ABitmapHeight shown in AImage that AArea covers (both in
// one parent's coordinates): Source in bitmap pixels, Size of the page. Empty when they do not meet.
struct TEBookCrop {
    QRect Source;
    QSize Size;
    bool IsEmpty() const { return Size.isEmpty() || Source.isEmpty(); }
};
TEBookCrop EBookCropRect(const TexRect& AArea, const TexRect& AImage, int ABitmapWidth, int ABitmapHeight);

// The area spanned by its corner AAreaPos and the grip at AGrip kept on APicture (when it has a
// size): either corner may end up top-left, and the area keeps the least size, inside the picture.
TexRect EBookGripRect(TexPoint AAreaPos, TexPoint& AGrip, const TexRect& APicture);

// Tells why pages cannot be written to AWorkFolder: no work folder was chosen yet (empty), or the
// chosen one is gone.
void EBookReportNoFolder(const QString& AWorkFolder);

class TEBookArea : public TvxRectangle {
public:
    // The area and its grip are children of AParent.
    TEBookArea(ui::Object* AParent, TEBookAreaPosition AAreaPosition);
    ~TEBookArea() override;

    ui::Object* BounceObject() const { return FBounceObject; }
    void SetBounceObject(ui::Object* AObject) { FBounceObject = AObject; }
    bool Edited() const { return FEdited; }
    void SetEdited(bool AValue);
    bool Selected() const { return FSelected; }
    void SetSelected(bool AValue);
    TEBookAreaPosition AreaPosition() const { return FAreaPosition; }
    TvxSelectionPoint* SelPoint() const { return FSelPoint; }

    void MoveSelPoint();
    // Lays the area out (the window's default halves, a drag): from here on it is remembered.
    void SetAreaBounds(const TexRect& ABounds);
    // Whether the area was read from its file or laid out; only such an area is written back.
    bool LaidOut() const { return FLaidOut; }

    void ReadConfig();
    void WriteConfig() const;
    // The grip was dragged.
    void SelPointTrack(ui::Object* Sender);

protected:
    void mouseDown(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;
    void mouseMove(ui::ShiftState shift, float x, float y) override;
    void mouseUp(ui::MouseButton button, ui::ShiftState shift, float x, float y) override;

private:
    QString SectionName() const;
    void SetStrokeColor(const char* AColor);

    ui::Object* FBounceObject = nullptr;
    bool FEdited = true;
    bool FSelected = true;
    TEBookAreaPosition FAreaPosition;
    bool FPressed = false;
    TvxSelectionPoint* FSelPoint = nullptr; // owned by the parent's tree; freed with the area
    std::weak_ptr<void> FSelPointLife;
    bool FLaidOut = false;
};

// One row of the page list: the page's thumbnail fitted above its file name, and a close button
// at the top right of the picture that gives the page up.
class TEBookListBoxItem : public TvxLayout {
public:
    explicit TEBookListBoxItem(ui::Object* AParent = nullptr);

    const QString& ItemPath() const { return FFilePath; }
    void SetItemPath(const QString& APath);
    const TvxBitmap& ItemImage() const { return static_cast<const TvxImage*>(FItemImage)->bitmap(); }
    QString ItemName() const { return FItemName->text(); }
    TvxImage* ItemImageObject() const { return FItemImage; }
    TvxText* ItemNameObject() const { return FItemName; }
    TvxHudCircleButton* CloseButton() const { return FCloseButton; }
    // The file's picture fitted into the thumbnail size; false when it cannot be read.
    bool LoadThumbnail();
    // Whether LoadThumbnail was tried, successfully or not.
    bool ThumbnailTried() const { return FThumbnailTried; }
    void ImageSave() const;

    std::function<void(TEBookListBoxItem* Sender)> OnItemClose;

private:
    QString FFilePath;
    TvxImage* FItemImage = nullptr;
    TvxText* FItemName = nullptr;
    TvxLayout* FTopLayout = nullptr;
    TvxHudCircleButton* FCloseButton = nullptr;
    bool FThumbnailTried = false;
};

class TOCRAssist;
namespace core {
class Timer;
}

class TEBookManager {
public:
    TEBookManager();
    ~TEBookManager();
    TEBookManager(const TEBookManager&) = delete;
    TEBookManager& operator=(const TEBookManager&) = delete;

    void ClearAll();

    TvxHudListBox* _ListBox() const { return FListBox; }
    void Set_ListBox(TvxHudListBox* AListBox);
    ui::Object* _BounceObject = nullptr;
    TEBookArea* _LeftArea = nullptr;
    TEBookArea* _RightArea = nullptr;

    TEBookAreaPosition ShotOrder() const { return FShotOrder; }
    const QString& WorkFolder() const { return FWorkFolder; }
    void SetWorkFolder(const QString& AValue);
    const QString& WorkTitle() const { return FWorkTitle; }
    void SetWorkTitle(const QString& AValue);
    int32_t LastPage() const { return FLastPage; }
    // A start page from the user, kept within 0..kEBookMaxStartPage.
    void SetLastPage(int32_t AValue);
    int32_t ShotCount() const { return FShotCount; }
    const std::vector<std::unique_ptr<TEBookListBoxItem>>& Items() const { return FItems; }
    // Whether every page of the list has had its thumbnail read. A folder's pages are listed at
    // once and their thumbnails read a few at a time meanwhile, so the live picture goes on.
    bool ThumbnailsLoaded() const;

    // Captures the selected areas of the live picture, left before right.
    void Shot(TvxImage* AImage);
    // The item's close button: its page goes to the trash.
    void ItemClose(TEBookListBoxItem* Sender);

    std::function<void()> OnAfterLoad;
    std::function<void()> OnAfterShot;
    // The clean-up library for pages; the program's own when not set.
    TOCRAssist* Assist = nullptr;

private:
    int32_t ScanWorkFolder();
    void Rescan();
    void RebuildList();
    void WarnLimit() const;
    bool CaptureArea(TvxImage* AImage);
    TEBookListBoxItem* AddItem(const QString& APath);
    TEBookListBoxItem* FindItem(const QString& APath) const;
    void ShowItems();
    void LoadSomeThumbnails();

    TvxHudListBox* FListBox = nullptr;
    std::unique_ptr<core::Timer> FThumbnailTimer;
    TEBookAreaPosition FShotOrder = eapLeft;
    QString FWorkFolder;
    QString FWorkTitle;
    int32_t FLastPage = 0;
    int32_t FShotCount = 0;
    TvxBitmap FShotBitmap;
    QStringList FNames;
    std::vector<std::unique_ptr<TEBookListBoxItem>> FItems;
    // Closed items kept until the event that closed them is over.
    std::vector<std::unique_ptr<TEBookListBoxItem>> FClosed;
    core::MessageWindow FLater;
};
