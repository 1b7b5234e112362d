/*
 * Runs the e-book capture window, which fills the screen with a page list on the left, a folder
 * and start-page bar with a button row along the bottom, and the live camera picture with two
 * draggable page areas over it. On its first show it takes over the video's frame callback, and it
 * hands the saved one back on close or destroy. In between, each frame is turned by the configured
 * rotation into one of two alternating buffers and shown. All buttons go through one tag switch to
 * the commands, and the page manager takes the shots and keeps the page number that the start-page
 * box mirrors. Making a PDF runs the OCR reader over the folder's JPG pictures while the window is
 * disabled and cannot close.
 */
#include "doctools/unitFormEBook.h"

#include "common/selectdir.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitBasicObjects.h"
#include "common/unitTools.h"
#include "doctools/unitDlgWaitFor.h"
#include "doctools/unitFormEbookSelect.h"
#include "doctools/unitFormOCRTool.h"
#include "doctools/unitWindowTitle.h"
#include "platform/art/Artwork.h"
#include "platform/art/ButtonArt.h"
#include "platform/core/Application.h"
#include "platform/core/Guard.h"
#include "platform/gfx/TurnPixels.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "video/unitDShow.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>
#include <cstring>

// Cleared by the destructor only when it still names the instance being destroyed.
TFormEbook* FormEbook = nullptr;

namespace {

// Gap in scene units used for the left column's and the view's margins.
constexpr float kSpacing = 5;

// Reads one string field of the e-book texts through a pointer to member, for example
// &Tu_EBookUI::MsgSelectFolder; gives an empty string while no language is loaded.
QString EBookUIText(QString Tu_EBookUI::*AField)
{
    return Language ? Language->u_EBookUI().*AField : QString();
}

// Loads the button's art by its own name under "ebook/", rendered at the button's size truncated
// to whole pixels: "btnSetLeft" at 96 x 69 loads "ebook/btnSetLeft" at 96 x 69.
TvxBitmapStateButton* MakeButton(ui::Object* AParent, const QString& AName, float X, float Y, float W, float H)
{
    auto* button = new TvxBitmapStateButton(AParent);
    button->setName(AName);
    button->setBounds(X, Y, W, H);
    art::loadButton(*button, QStringLiteral("ebook/") + AName, QSize(int(W), int(H)));
    return button;
}

// Strips forward slashes only and always keeps one character, so "/" stays "/" while "C:/Books//"
// becomes "C:/Books".
QString WithoutTrailingSeparator(QString AFolder)
{
    while (AFolder.size() > 1 && AFolder.endsWith(u'/'))
        AFolder.chop(1);
    return AFolder;
}

}

// A negative count counts as zero; 10 pages give 60000 + 150000 = 210000 ms.
int EBookPDFTimeoutMs(int APageCount)
{
    return 60000 + 15000 * std::max(0, APageCount);
}

TOCRReaderResult EBookMakePDF(const QString& AWorkFolder, const QString& AOutput, TOCRLanguage ALanguage, int ATimeoutMs)
{
    // Both the "*.jpg" pattern and the reader's working folder are built from this, so they need
    // the separator at the end.
    const QString folder = sys::WithTrailingSeparator(AWorkFolder);
    TOCRReader reader;
    reader.TimeoutMs = ATimeoutMs;
    return reader.Run(folder + QStringLiteral("*.jpg"), AOutput, ocrPDF, ALanguage, folder);
}

QString EBookProgramPath()
{
    // Without the shared WorkTool a temporary one supplies the program folder.
    const QString programFiles = WorkTool ? WorkTool->GetProgramFiles() : TWorkTool().GetProgramFiles();
    const QString path = programFiles + QStringLiteral("ZERITH/VornZoom eBook/VornZoomEbook");
    // Callers test the result for emptiness to tell that the program is missing or cannot be run.
    return sys::IsExecutableFile(path) ? path : QString();
}

void RotateFrame(const QImage& ASource, QImage& ATarget, int AQuarterTurns)
{
    // RGB32 and premultiplied ARGB32 are used as they are; any other format is converted once so
    // every pixel below is one 32-bit word.
    const QImage src = ASource.format() == QImage::Format_RGB32 || ASource.format() == QImage::Format_ARGB32_Premultiplied
        ? ASource
        : ASource.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width(), sh = src.height();
    const auto* s = reinterpret_cast<const uint32_t*>(src.constBits());
    // Strides come from bytesPerLine because rows may be padded beyond width x 4 bytes.
    const qsizetype sStride = src.bytesPerLine() / 4;
    // ATarget must already be a 32-bit image of sw x sh for 0 or 2 turns and sh x sw for 1 or 3;
    // nothing here resizes it.
    auto* d = reinterpret_cast<uint32_t*>(ATarget.bits());
    const qsizetype dStride = ATarget.bytesPerLine() / 4;
    // RGB32 pixels are opaque, so their words are already premultiplied.
    if (AQuarterTurns == 0 || AQuarterTurns == 2) {
        for (int y = 0; y < sh; ++y) {
            const uint32_t* row = s + y * sStride;
            if (AQuarterTurns == 0) {
                // No turn: each row is copied as it stands.
                std::memcpy(d + y * dStride, row, size_t(sw) * 4);
            } else {
                // Source row y goes to row sh-1-y, written right to left, so in a 4 x 2 frame
                // pixel (0,0) lands at (3,1).
                uint32_t* out = d + (sh - 1 - y) * dStride + sw - 1;
                for (int x = 0; x < sw; ++x)
                    *out-- = row[x];
            }
        }
        return;
    }
    // Clockwise, turned pixel (u, v) is the source's (v, sh-1-u): the walk starts at the bottom-left
    // and goes up the rows; anticlockwise it is (sw-1-v, u), from the top-right down the rows.
    const auto* bytes = reinterpret_cast<const uint8_t*>(s);
    const qsizetype row = src.bytesPerLine();
    // Any value other than 0, 1 or 2 takes the anticlockwise branch, which is why FrameReady masks
    // the rotation with 3. For a 4 x 2 source the target is 2 x 4, and its top-left pixel comes
    // from source (0,1) clockwise and from (3,0) anticlockwise.
    if (AQuarterTurns == 1)
        gfx::TurnPixels(bytes + (sh - 1) * row, -row, 4, sh, sw, ATarget);
    else
        gfx::TurnPixels(bytes + qsizetype(sw - 1) * 4, row, -4, sh, sw, ATarget);
}

TFormEbook::TFormEbook()
{
    // Every handler except the close query runs inside core::guarded; the close query only reads
    // FBusy.
    OnCreate = [this] { core::guarded([this] { FormCreate(); }); };
    OnShow = [this] { core::guarded([this] { FormShow(); }); };
    OnCloseQuery = [this](bool& canClose) {
        // The reader is writing into a file the user chose; the window stays until it is done.
        if (FBusy)
            canClose = false;
    };
    OnClose = [this](ui::CloseAction&) { core::guarded([this] { FormClose(); }); };
    OnDestroy = [this] { core::guarded([this] { FormDestroy(); }); };
}

TFormEbook::~TFormEbook()
{
    if (FormEbook == this)
        FormEbook = nullptr;
}

void TFormEbook::FormCreate()
{
    setBorderStyle(ui::BorderStyle::None);
    setCaption(DocWindowTitle(Language ? Language->Hint_Menu().EBOOK : QString()));
    // Without a primary screen the window falls back to 1024 x 768.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
    setBounds(0, 0, screen.width(), screen.height());
    scene().setFill(ui::Brush::colorFromText(QStringLiteral("#FF828282")));
    // The root is disabled as a whole while the PDF is being made.
    Root1 = &scene().root();

    LayoutLeft = new TvxLayout(Root1);
    LayoutLeft->setWidth(179);
    LayoutLeft->setAlign(ui::Align::Left);
    LayoutLeft->setMargins({ kSpacing, kSpacing, kSpacing, 0 });
    auto* leftBottom = new TvxLayout(LayoutLeft);
    leftBottom->setHeight(160);
    leftBottom->setAlign(ui::Align::Bottom);
    lbxImageList = new TvxHudListBox(LayoutLeft);
    lbxImageList->setAlign(ui::Align::Client);
    lbxImageList->setItemHeight(kEBookThumbnailSize);
    lblCount = new TvxText(leftBottom);
    lblCount->setHeight(25);
    lblCount->setAlign(ui::Align::Top);
    ui::Font bold = lblCount->font();
    bold.bold = true;
    bold.size = 15;
    lblCount->setFont(bold);
    lblCount->setFill(ui::Brush::solid(Qt::white));
    btnOpenExplorer = new TvxHudButton(leftBottom);
    btnOpenExplorer->setSize(120, 40);
    btnOpenExplorer->setAlign(ui::Align::Center);
    btnOpenExplorer->setText(Language ? Language->Hint_OCR().OCR_OPENFOLDER : QString());

    LayoutRightBottom = new TvxLayout(Root1);
    LayoutRightBottom->setHeight(160);
    LayoutRightBottom->setAlign(ui::Align::Bottom);
    pnlTopBar = new TvxHudPanel(LayoutRightBottom);
    pnlTopBar->setHeight(25);
    pnlTopBar->setAlign(ui::Align::Top);
    btnWorkFolder = new TvxHudButton(pnlTopBar);
    btnWorkFolder->setWidth(109);
    btnWorkFolder->setAlign(ui::Align::Left);
    // The full request does not fit the button; it shows as the hint.
    btnWorkFolder->setText(QStringLiteral("..."));
    btnWorkFolder->setHint(EBookUIText(&Tu_EBookUI::MsgSelectFolder));
    btnWorkFolder->setShowHint(true);
    edtStartPage = new TvxHudTextBox(pnlTopBar);
    edtStartPage->setWidth(100);
    edtStartPage->setAlign(ui::Align::Right);
    // Only a starting text; PagesChanged overwrites it with the manager's page number.
    edtStartPage->setText(QStringLiteral("0"));
    imgStartPage = new TvxImage(pnlTopBar);
    imgStartPage->setWidth(96);
    imgStartPage->setAlign(ui::Align::Right);
    imgStartPage->setHitTest(false);
    imgStartPage->bitmap().setImage(art::render(QStringLiteral("ebook/imgStartPage"), QSize(96, 25)));
    txtWorkFolder = new TvxText(pnlTopBar);
    txtWorkFolder->setAlign(ui::Align::Client);
    txtWorkFolder->setPadding({ 10, 0, 0, 0 });
    txtWorkFolder->setHorzTextAlign(ui::TextAlign::Leading);
    txtWorkFolder->setFill(ui::Brush::solid(Qt::white));
    ui::Font f12 = txtWorkFolder->font();
    f12.size = 12;
    txtWorkFolder->setFont(f12);
    auto* buttonArea = new TvxLayout(LayoutRightBottom);
    buttonArea->setAlign(ui::Align::Client);
    auto* buttonRow = new TvxLayout(buttonArea);
    // The seven 96-wide buttons end at 628 + 96 = 724, inside the row's 725.
    buttonRow->setSize(725, 69);
    buttonRow->setAlign(ui::Align::Center);
    btnSetLeft = MakeButton(buttonRow, QStringLiteral("btnSetLeft"), 0, 0, 96, 69);
    btnSetRight = MakeButton(buttonRow, QStringLiteral("btnSetRight"), 102, 0, 96, 69);
    btnSaveShot = MakeButton(buttonRow, QStringLiteral("btnSaveShot"), 204, 0, 96, 69);
    btnSlideShow = MakeButton(buttonRow, QStringLiteral("btnSlideShow"), 314, 0, 96, 69);
    btnCreateEBook = MakeButton(buttonRow, QStringLiteral("btnCreateEBook"), 424, 0, 96, 69);
    btnConfig = MakeButton(buttonRow, QStringLiteral("btnConfig"), 526, 0, 96, 69);
    btnQuit = MakeButton(buttonRow, QStringLiteral("btnQuit"), 628, 0, 96, 69);

    LayoutView = new TvxLayout(Root1);
    LayoutView->setAlign(ui::Align::Client);
    LayoutView->setMargins(ui::Bounds::all(kSpacing));
    // Not aligned: LayoutPicture sizes and centres it by hand from the camera's size.
    imgCamera = new TvxImage(LayoutView);
    imgCamera->setWrapMode(ui::WrapMode::Fit);
    imgCamera->setHitTest(false);
    auto* sysStrip = new TvxLayout(LayoutView);
    sysStrip->setHeight(18);
    sysStrip->setAlign(ui::Align::Top);
    btnSysQuit = MakeButton(sysStrip, QStringLiteral("btnSysQuit"), 0, 0, 20, 18);
    btnSysQuit->setAlign(ui::Align::Right);
    btnSysMinimize = MakeButton(sysStrip, QStringLiteral("btnSysMinimize"), 0, 0, 20, 18);
    btnSysMinimize->setAlign(ui::Align::Right);
    sysStrip->setHitTest(false);

    // Makes the next FormShow hook the video's frames.
    FFirstTime = true;
    FAreaLeft = std::make_unique<TEBookArea>(LayoutView, eapLeft);
    FAreaRight = std::make_unique<TEBookArea>(LayoutView, eapRight);
    for (TEBookArea* a : { FAreaLeft.get(), FAreaRight.get() }) {
        // Each area is bounded by the picture and is raised, with its selection point, above the
        // picture.
        a->SetBounceObject(imgCamera);
        a->bringToFront();
        a->SelPoint()->bringToFront();
    }
    FDragger = std::make_unique<TvxObjectDragger>(LayoutView, &scene());
    // Every drag step passes through AreaMoveTo, which clamps it to the picture.
    FDragger->OnMoveTo = [this](TvxVisualObject* s, float& dx, float& dy, bool& bx, bool& by) { AreaMoveTo(s, dx, dy, bx, by); };
    FDragger->RegistObject(FAreaLeft.get());
    FDragger->RegistObject(FAreaRight.get());

    // These numbers are the cases of ExecuteButton; a change here needs the same change in its
    // switch.
    const std::pair<ui::Object*, int> tags[] = {
        { btnWorkFolder, 1 }, { btnOpenExplorer, 2 }, { btnSetLeft, 3 }, { btnSetRight, 4 }, { btnSaveShot, 5 },
        { btnConfig, 6 }, { btnCreateEBook, 7 }, { btnQuit, 8 }, { btnSysMinimize, 9 }, { btnSysQuit, 10 }, { btnSlideShow, 11 },
    };
    for (auto [button, tag] : tags) {
        button->setTag(tag);
        button->OnClick = [this](ui::Object* Sender) { ButtonClick(Sender); };
    }
    btnCreateEBook->setEnabled(true);
    btnConfig->setEnabled(true);
    SetHints();
    edtStartPage->OnExit = [this](ui::Object*) { core::guarded([this] { edtStartPageKillFocus(); }); };
    // The handler reads FEBookManager only when a key is pressed; the manager is created further
    // down in this method.
    lbxImageList->OnKeyDown = [this](ui::Object*, int& Key, QChar&, ui::ShiftState) {
        const int i = lbxImageList->itemIndex();
        // The list index is used as an index into the manager's items, so both must hold the pages
        // in the same order.
        if (Key != Qt::Key_Delete || i < 0 || i >= int(FEBookManager->Items().size()))
            return;
        TEBookListBoxItem* item = FEBookManager->Items()[size_t(i)].get();
        core::guarded([item] { item->OnItemClose(item); });
        // Zero marks the Delete key as handled.
        Key = 0;
    };

    FEBookManager = std::make_unique<TEBookManager>();
    FEBookManager->Set_ListBox(lbxImageList);
    FEBookManager->_LeftArea = FAreaLeft.get();
    FEBookManager->_RightArea = FAreaRight.get();
    FEBookManager->_BounceObject = LayoutView;
    // After a load or a shot the start-page box shows the manager's new page number.
    FEBookManager->OnAfterLoad = [this] { PagesChanged(); };
    FEBookManager->OnAfterShot = [this] { PagesChanged(); };
}

void TFormEbook::SetHints()
{
    // With no language loaded no hints are set at all.
    if (!Language)
        return;
    // The same words as the toolbar's and the settings' buttons for the same commands; the page
    // buttons have no text of their own.
    const THint_Menu& m = Language->Hint_Menu();
    const std::pair<ui::Object*, QString> hints[] = {
        { btnSaveShot, m.Capture },
        { btnSlideShow, Language->u_SettingUI().TextSlideShow },
        { btnCreateEBook, m.EBOOK },
        { btnConfig, Language->u_SettingUI().ButtonOCRTool },
        { btnQuit, m.EXIT },
        { btnSysMinimize, m.Minimize },
        { btnSysQuit, m.EXIT },
    };
    for (const auto& [button, hint] : hints) {
        button->setHint(hint);
        button->setShowHint(true);
    }
}

void TFormEbook::ButtonClick(ui::Object* Sender)
{
    const int tag = int(Sender->tag());
    // The tag is read outside the guard; the command itself runs guarded.
    core::guarded([this, tag] { ExecuteButton(tag); });
}

void TFormEbook::ExecuteButton(int ATag)
{
    switch (ATag) {
    case 1:
        ChooseWorkFolder();
        break;
    case 2:
        // Opens the manager's folder as it is, even when no folder has been chosen yet.
        sys::ShellOpen(FEBookManager->WorkFolder());
        break;
    case 3:
        FAreaLeft->SetSelected(!FAreaLeft->Selected());
        break;
    case 4:
        FAreaRight->SetSelected(!FAreaRight->Selected());
        break;
    case 5:
        {
            // While the page is being taken, FrameReady does not replace the picture; the rollback
            // restores the flag when the braces close, even if Shot throws.
            const QScopedValueRollback hold(FPictureHeld, true);
            FEBookManager->Shot(imgCamera);
        }
        // A declined or failed page moves the number on too: the box shows what the next shot writes.
        PagesChanged();
        break;
    case 6:
        // The snapshot comes from FDSVideo, and the window is opened through the replaceable
        // callback.
        OpenOCRToolWithSnapShot(FDSVideo, ShowOCRToolWindow);
        break;
    case 7: {
        // The picture stays still across the choice dialog and the whole PDF or program run.
        const QScopedValueRollback hold(FPictureHeld, true);
        CreateEbook();
        break;
    }
    case 8:
    // The close can still be refused by OnCloseQuery while a PDF is being made.
    case 10:
        close();
        break;
    case 9:
        if (OnMinimizeApplication)
            OnMinimizeApplication();
        else
            minimize();
        break;
    case 11:
        StartSlideShow();
        break;
    default:
        break;
    }
}

TexRect TFormEbook::PictureBounds() const
{
    return exGetBounds(static_cast<const ui::Object*>(imgCamera));
}

void TFormEbook::LayoutPicture(int AWidth, int AHeight)
{
    // A camera that reports no size has no picture to lay out yet.
    if (AWidth <= 0 || AHeight <= 0)
        return;
    const TDefaultConfig* config = Config ? &Config->DefaultConfig : nullptr;
    // Without a config the camera counts as upright; for 90 or 270 degrees, width and height swap,
    // so 1920 x 1080 is fitted as 1080 x 1920.
    const bool upright = !config || config->DefaultRotation == rvRotate0 || config->DefaultRotation == rvRotate180;
    const float w = float(upright ? AWidth : AHeight);
    const float h = float(upright ? AHeight : AWidth);
    const ui::Bounds m = LayoutView->margins();
    // The fit uses the view's size less its margins, and the result is then centred on the whole
    // view.
    const TexSize fit = exFitSize(w, h, LayoutView->width() - m.Left - m.Right, LayoutView->height() - m.Top - m.Bottom);
    imgCamera->setSize(fit.CX, fit.CY);
    imgCamera->setPosition((LayoutView->width() - fit.CX) / 2, (LayoutView->height() - fit.CY) / 2);
    // The areas go back to the two halves of the picture when no e-book config file exists or
    // either area is not yet laid out: a picture at (10,20) of 800 x 600 gives (10,20,400,600) and
    // (410,20,400,600).
    if (!QFileInfo::exists(EBookConfigFileName()) || !FAreaLeft->LaidOut() || !FAreaRight->LaidOut()) {
        const TexRect p = PictureBounds();
        FAreaLeft->SetAreaBounds({ p.X, p.Y, p.CX / 2, p.CY });
        FAreaRight->SetAreaBounds({ p.X + p.CX / 2, p.Y, p.CX / 2, p.CY });
    }
}

void TFormEbook::FormShow()
{
    // Only the first show after creation or a close does the hook-up.
    if (!FFirstTime)
        return;
    FFirstTime = false;
    if (FDSVideo) {
        // The video's own callback is kept so FormClose and FormDestroy can put it back.
        FSaveOnFrame = FDSVideo->OnFrame();
        FDSVideo->SetOnFrame([this](TDSVideo* s, const QImage& v) { FrameReady(s, v); });
        FFramesTaken = true;
        LayoutPicture(FDSVideo->VideoWidth(), FDSVideo->VideoHeight());
    }
    if (FOwnerForm)
        FOwnerForm->hide();
}

void TFormEbook::FormClose()
{
    // The callback is handed back only if this window took it.
    if (FDSVideo && FFramesTaken)
        FDSVideo->SetOnFrame(FSaveOnFrame);
    FFramesTaken = false;
    FSaveOnFrame = nullptr;
    if (FOwnerForm)
        FOwnerForm->show();
    // Makes the next show take the frames again.
    FFirstTime = true;
}

void TFormEbook::FormDestroy()
{
    if (FDSVideo && FFramesTaken)
        FDSVideo->SetOnFrame(FSaveOnFrame);
    FFramesTaken = false;
    // The manager holds raw pointers to both areas, and the dragger has them registered, so both
    // go before the areas.
    FEBookManager.reset();
    FDragger.reset();
    FAreaLeft.reset();
    FAreaRight.reset();
}

void TFormEbook::FrameReady(TDSVideo* Sender, const QImage& Value)
{
    // The engine sends no further frame until this one is given back.
    struct Flush {
        TDSVideo* s;
        ~Flush()
        {
            if (s)
                s->FlushFrame();
        }
    } flush { Sender };
    // A held picture or an empty frame is skipped, and the guard still gives the frame back.
    if (FPictureHeld || Value.isNull())
        return;
    // Masked to 0..3 to match RotateFrame's cases.
    const int rotation = Config ? int(Config->DefaultConfig.DefaultRotation) & 3 : 0;
    // Two buffers taken in turn: the one the picture does not hold is written without a copy.
    QImage& target = FFrameBuffer[FFrameIndex];
    FFrameIndex ^= 1;
    const bool turned = rotation == 1 || rotation == 3;
    const int w = turned ? Value.height() : Value.width(), h = turned ? Value.width() : Value.height();
    // A new buffer is made only when the size or format changes; a 1280 x 720 frame with rotation
    // 1 needs 720 x 1280.
    if (target.width() != w || target.height() != h || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    RotateFrame(Value, target, rotation);
    imgCamera->bitmap().setImage(target);
    // Covers a video whose size was unknown at show time; LayoutPicture gets the unturned size
    // because it does its own swapping.
    if (imgCamera->width() <= 0)
        LayoutPicture(Value.width(), Value.height());
    imgCamera->repaint();
}

void TFormEbook::AreaMoveTo(TvxVisualObject* Sender, float& DX, float& DY, bool&, bool&)
{
    const TexRect p = PictureBounds();
    // The left and top edges are checked first, so an area wider than the picture keeps its left
    // edge on the picture's.
    if (DX < p.X)
        DX = p.X;
    else if (DX + Sender->width() > p.X + p.CX)
        DX = p.X + p.CX - Sender->width();
    if (DY < p.Y)
        DY = p.Y;
    else if (DY + Sender->height() > p.Y + p.CY)
        DY = p.Y + p.CY - Sender->height();
}

void TFormEbook::ChooseWorkFolder()
{
    const QScopedValueRollback hold(FPictureHeld, true);
    QString dir;
    const Tu_SettingUI* s = Language ? &Language->u_SettingUI() : nullptr;
    // The dialog starts in the documents folder when WorkTool exists, otherwise in the home
    // folder.
    SelectDir(WorkTool ? WorkTool->GetMyDocuments() : QDir::homePath(), 0, this, core::Application::title(),
        s ? s->SelDirButtonText : QString(), s ? s->SelDirInputTitle : QString(), s ? s->SelDirQueryText : QString(), dir);
    // An empty result means the dialog was cancelled and nothing changes.
    if (!dir.isEmpty()) {
        // "C:/Books/Novel/" shows as "C:/Books/Novel", gives the title "Novel" and reaches the
        // manager with exactly one trailing slash.
        const QString folder = WithoutTrailingSeparator(dir);
        txtWorkFolder->setText(folder);
        FEBookManager->SetWorkTitle(QFileInfo(folder).fileName());
        FEBookManager->SetWorkFolder(folder + QStringLiteral("/"));
        PagesChanged();
    }
}

void TFormEbook::edtStartPageKillFocus()
{
    bool ok = false;
    const int page = edtStartPage->text().trimmed().toInt(&ok);
    // Text that is not a whole number, such as "abc", sets page 0.
    FEBookManager->SetLastPage(ok ? page : 0);
    // The box is rewritten from the manager, so it shows the value the manager kept.
    edtStartPage->setText(QString::number(FEBookManager->LastPage()));
}

void TFormEbook::PagesChanged()
{
    edtStartPage->setText(QString::number(FEBookManager->LastPage()));
}

void TFormEbook::StartSlideShow()
{
    // The slide show program comes from the config, trimmed; the work folder is its only argument.
    const QString program = Config ? Config->DefaultConfig.SlideShow.trimmed() : QString();
    if (program.isEmpty()) {
        sys::ReportOpenFailure(LanguageTexts().u_EBookUI().MsgNoSlideShow);
        return;
    }
    if (!sys::RunProgram({ program, { FEBookManager->WorkFolder() } }).started)
        sys::ReportOpenFailure(FormatLanguageText(LanguageTexts().u_EBookUI().MsgSlideShowNotStarted, { program }));
}

void TFormEbook::CreateEbook()
{
    auto select = ui::Form::create<TFormEbookSelect>();
    select->showModal();
    // The result is read before the dialog is destroyed; any result other than ctPDF or ctEbook
    // does nothing.
    const _TEbookCreateType result = select->Result;
    select.reset();
    if (result == ctPDF)
        CreatePDF();
    else if (result == ctEbook)
        RunEbookProgram();
}

void TFormEbook::CreatePDF()
{
    const QString work = FEBookManager->WorkFolder();
    // A missing or unset work folder is reported, and no dialog opens.
    if (work.isEmpty() || !QFileInfo(work).isDir()) {
        EBookReportNoFolder(work);
        return;
    }
    ui::SaveFileOptions options;
    options.initialFolder = FPDFFolder.isEmpty() ? ui::defaultDialogFolder() : FPDFFolder;
    options.defaultExtension = QStringLiteral(".pdf");
    options.filter = QStringLiteral("PDF File(.pdf)|*.pdf");
    QString output;
    for (;;) {
        const QString chosen = ui::SaveFileDialog::execute(this, options);
        if (chosen.isEmpty())
            return;
        const QFileInfo info(chosen);
        // The chosen file's folder, with its separator, is compared case-insensitively to the work
        // folder; a PDF there is refused and the dialog reopens in that folder.
        if (sys::WithTrailingSeparator(info.absolutePath()).compare(work, Qt::CaseInsensitive) == 0) {
            ui::MessageBox::error(EBookUIText(&Tu_EBookUI::MsgDeniedSameFolder), EBookUIText(&Tu_EBookUI::MsgCaptionDeniedSampleFolder));
            options.initialFolder = info.absolutePath();
            continue;
        }
        // A name without the pdf suffix gets one: "scan" and "scan.txt" both become "scan.pdf",
        // and "a.b.txt" becomes "a.b.pdf".
        output = info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
            ? chosen
            : info.absolutePath() + QStringLiteral("/") + info.completeBaseName() + QStringLiteral(".pdf");
        // The dialog asked about the name as typed; the document's own name may be another file.
        if (output != chosen && QFileInfo::exists(output)
            && !ui::MessageBox::question(QStringLiteral("'%1' ").arg(QFileInfo(output).fileName()) + EBookUIText(&Tu_EBookUI::MsgFileExists),
                EBookUIText(&Tu_EBookUI::MsgCaptionFileExists)))
            continue;
        break;
    }
    // Remembered for this run only, as the next dialog's starting folder.
    FPDFFolder = QFileInfo(output).absolutePath();

    // The count of JPG files serves only to size the reader's time-out; 20 pages give 360000 ms.
    const int pages = int(QDir(work).entryList({ QStringLiteral("*.jpg"), QStringLiteral("*.JPG") }, QDir::Files).size());
    const TOCRLanguage language = Config ? Config->DefaultConfig.OCRLanguage : ocrKorean;
    // The busy flag blocks closing while the reader runs, and everything below waits for it here.
    FBusy = true;
    Root1->setEnabled(false);
    if (DlgWaitFor)
        DlgWaitFor->OpenMsg(EBookUIText(&Tu_EBookUI::MsgWaitForConvert));
    const TOCRReaderResult result = EBookMakePDF(work, output, language, PDFTimeoutMs ? PDFTimeoutMs(pages) : EBookPDFTimeoutMs(pages));
    if (DlgWaitFor)
        DlgWaitFor->close();
    Root1->setEnabled(true);
    FBusy = false;

    // The program is ending and has ended the reader: nobody is there to read a message.
    if (result.Status == TOCRReaderStatus::Cancelled)
        return;
    // The success and failure texts are borrowed from the speech text set; success shows the
    // output path.
    const Tu_VornViewTTS* t = Language ? &Language->u_VornViewTTS() : nullptr;
    if (result.ok())
        ui::MessageBox::information((t ? t->MsgSuccess : QString()) + QStringLiteral("\n") + output, t ? t->MsgCaptionSuccess : QString());
    else
        ui::MessageBox::error((t ? t->MsgFailed : QString()) + QStringLiteral("\n") + TOCRReader::FailureText(result), t ? t->MsgCaptionFailed : QString());
}

QString TFormEbook::FindEbookProgram() const
{
    return EBookProgramPath();
}

void TFormEbook::RunEbookProgram()
{
    const QString work = FEBookManager->WorkFolder();
    if (work.isEmpty() || !QFileInfo(work).isDir()) {
        EBookReportNoFolder(work);
        return;
    }
    const QString program = FindEbookProgram();
    if (program.isEmpty()) {
        ui::MessageBox::error(EBookUIText(&Tu_EBookUI::MsgNoneEBookPath), EBookUIText(&Tu_EBookUI::MsgCaptionNoneEBookPath));
        return;
    }
    // The folder is passed without its trailing slash, for example "/Source=C:/Books/Novel".
    sys::RunProgram({ program, { QStringLiteral("/Source=") + WithoutTrailingSeparator(work) } });
}
