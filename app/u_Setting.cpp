#include "app/u_Setting.h"
#include "app/u_CameraControls.h"
#include "app/u_SettingColors.h"
#include "common/selectdir.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitTools.h"
#include "doctools/unitFormOCRTool.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/sys/ShellOpen.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowHooks.h"
#include "video/unitDShow.h"
#include "video/unitDefine.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// The search-site combo box

void TSearchSiteComboAdapter::SetItems(const QStringList& items)
{
    const int index = FCombo.itemIndex();
    FCombo.clear();
    for (const QString& item : items)
        FCombo.addItem(item);
    if (index >= 0 && index < FCombo.count())
        FCombo.setItemIndex(index);
}

QStringList TSearchSiteComboAdapter::Items() const
{
    QStringList items;
    for (int i = 0; i < FCombo.count(); ++i)
        items << FCombo.itemText(i);
    return items;
}

void TSearchSiteComboAdapter::SetItem(int index, const QString& text)
{
    // The combo box has no item editing of its own: the list is rebuilt with the one text changed.
    QStringList items = Items();
    if (index < 0 || index >= items.size())
        return;
    items[index] = text;
    FCombo.clear();
    for (const QString& item : items)
        FCombo.addItem(item);
    FCombo.setItemIndex(index);
}

int TSearchSiteComboAdapter::ItemIndex() const { return FCombo.itemIndex(); }
void TSearchSiteComboAdapter::SetItemIndex(int index) { FCombo.setItemIndex(index); }
QString TSearchSiteComboAdapter::Text() const { return FCombo.text(); }

// ---------------------------------------------------------------------------------------------
// The window

namespace {

const Tu_SettingUI& Texts()
{
    static const Tu_SettingUI none;
    return Language ? Language->u_SettingUI() : none;
}

const QColor White = QColor::fromRgba(0xFFFFFFFF);
const QColor Black = QColor::fromRgba(0xFF000000);

// The value to store for a list without a selection: the old one while it is a list value.
template <typename T>
T KeptInRange(T AOld, int ALow, int AHigh, T ADefault)
{
    return int(AOld) >= ALow && int(AOld) <= AHigh ? AOld : ADefault;
}

}

QString TSettingForm::RemoteSupportPage() { return QStringLiteral("https://remotedesktop.google.com/support"); }

QString TSettingForm::TitleText()
{
    return Texts().Title + QStringLiteral(" (") + QStringLiteral("VornView_AF") + QStringLiteral(") ") + QStringLiteral("v2.51");
}

TSettingForm::TSettingForm()
{
    setShowInTaskbar(false);
    OnShow = [this] { core::guarded([this] { FormShow(); }); };
    OnClose = [this](ui::CloseAction& a) { FormClose(a); };
    // The window manager's close (Alt+F4, a title bar's X) is Cancel, with all that Cancel undoes.
    OnCloseRequest = [this] { core::guarded([this] { Cancel(); }); };
    BuildLayout();
    FormCreate();
}

TSettingForm::~TSettingForm()
{
    if (SearchSite && SearchSite->SyncObject() == FSearchSiteCombo.get())
        SearchSite->SetSyncObject(nullptr);
    ReleaseDSVideo();
}

void TSettingForm::FormCreate()
{
    // 1. Size and place; only the HUD panel of the transparent scene shows.
    setBorderStyle(ui::BorderStyle::None);
    setTransparent(true);
    setClientSize(630, 550);
    centerOnScreen();
    scene().root().realign();
    vxBtnRequestRemote->setPosition(19, rectLeft->height() - 64);
    vxBtnHelp->setPosition(19, rectLeft->height() - 36);

    // 2. Buttons by tag, all to one handler.
    const std::pair<ui::Object*, int> tagged[] = {
        { vxBtnOpenBoardSaveFolder, 1 }, { vxBtnOpenImageEditor, 2 }, { vxBtnSavePath, 3 },
        { vxBtnOpenSlideShow, 4 }, { btnOpenAR, 5 }, { btnRemakeVideoDevice, 6 }, { vxBtnVideoFilter, 7 },
        { btnSearchDefault, 8 }, { btnOCRTool, 9 }, { vxBtnMenuLarger, 10 }, { vxBtnMenuSmaller, 11 },
        { vxBtnRequestRemote, 12 }, { vxBtnHelp, 13 }, { vxBtnConfirm, 14 }, { vxBtnApply, 15 },
        { vxBtnCancel, 16 }, { vxBtnClose, 16 },
    };
    for (const auto& [control, tag] : tagged) {
        control->setTag(tag);
        control->OnClick = [this](ui::Object* s) { ButtonClick(s); };
        if (tag <= 5)
            control->setCursor(Qt::PointingHandCursor);
    }
    vxCmbDeviceList->OnChange = [this](ui::Object* s) { core::guarded([this, s] { DeviceChange(s); }); };
    // The camera already shown chosen again after a reconnect is a choice, though no change.
    vxCmbDeviceList->OnSelect = vxCmbDeviceList->OnChange;
    vxCmbFormatList->OnChange = [this](ui::Object* s) { core::guarded([this, s] { FormatChange(s); }); };
    FDeviceChangeBound = true;
    FFormatChangeBound = false;
    rdoOCRKorean->setTag(0);
    rdoOCREnglish->setTag(1);
    sbZoomvalue->setMin(10);
    sbZoomvalue->setMax(400);
    sbZoomvalue->setHorzIncrement(10);
    sbZoomvalue->setVertIncrement(10);

    // 3. The fixed lists, each entry holding its value.
    for (size_t i = 0; i < CaptureResolutionNames.size(); ++i)
        vxCmbCaptureResolution->addItem(QLatin1String(CaptureResolutionNames[i]), int(i));
    for (size_t i = 0; i < RecordResolutionNames.size(); ++i)
        vxCmbRecordResolution->addItem(QLatin1String(RecordResolutionNames[i]), int(RecordResolutionFirst) + int(i));
    for (size_t i = 0; i < RotateValueNames.size(); ++i)
        vxCmbDefaultRotation->addItem(QLatin1String(RotateValueNames[i]), int(i));
    for (const TSettingColor& c : SettingColors())
        cmbBackgroundColor->addItem(c.Name, c.Value);

    // 4. Texts.
    SetTexts();

    // 5. The search sites fill their combo box.
    FSearchSiteCombo = std::make_unique<TSearchSiteComboAdapter>(*cmbSearchSite);
    if (SearchSite)
        SearchSite->SetSyncObject(FSearchSiteCombo.get());

    // 7. Rows by edition.
    ApplyEdition();

    // 8.
    tabVideo->OnClick = [this](ui::Object*) { SetTabKind(tkVideo); };
    TabProgram->OnClick = [this](ui::Object*) { SetTabKind(tkProgram); };
    TabOCR->OnClick = [this](ui::Object*) { SetTabKind(tkOCR); };
    SetTabKind(tkVideo);
}

void TSettingForm::SetTexts()
{
    const Tu_SettingUI& t = Texts();
    SettingWindow->setText(TitleText());
    setCaption(TitleText());
    txtVideo->setText(t.TabVideo);
    txtProgram->setText(t.TabProgram);
    txtOCR->setText(t.TabOCR);
    txtVideoDevice->setText(t.TextVideoDevice);
    txtCameraResolution->setText(t.TextCameraResolution);
    txtRecordResolution->setText(t.TextRecordResolution);
    txtBasicRotation->setText(t.TextBasicRotation);
    txtZoomValue->setText(t.TextDefaultZoom);
    txtBackgroundColor->setText(t.TextBackgroundColor);
    chkImageInterpolation->setText(t.chkImageInterpolation);
    txtCaptureFolder->setText(t.TextCaptureFolder);
    txtImageEditor->setText(t.TextImageEditor);
    txtBoardFolder->setText(t.TextBoardFolder);
    txtCloud->setText(t.TextCloud);
    txtSlideShow->setText(t.TextSlideShow);
    txtEmailAddress->setText(t.TextEmailAddress);
    txtMenuScale->setText(t.TextMenuScale);
    txtSearchSite->setText(t.TextSearchSite);
    vxTxtLarger->setText(t.ButtonMenuLarger);
    vxTxtSmaller->setText(t.ButtonMenuSmaller);
    btnSearchDefault->setText(t.ButtonSearchDefault);
    btnRemakeVideoDevice->setText(t.ButtonRemakeVideo);
    vxBtnVideoFilter->setText(t.ButtonVideoFilter);
    vxBtnRequestRemote->setText(t.ButtonRequestRemote);
    vxBtnHelp->setText(t.ButtonHelp);
    vxBtnConfirm->setText(t.ButtonConfirm);
    vxBtnApply->setText(t.ButtonApply);
    vxBtnCancel->setText(t.ButtonCancel);
    txtOCROption->setText(t.TextOCROption);
    rdoOCRKorean->setText(t.TextRDOKorean);
    rdoOCREnglish->setText(t.TextRDOEnglish);
    btnOCRTool->setText(t.ButtonOCRTool);
}

void TSettingForm::ApplyEdition()
{
    const int e = ProgramEdition;
    TabOCR->setVisible(e == 1 || e == 2);
    LayoutMail->setVisible(e == 0 || e == 3);
    LayoutSearch->setVisible(!LayoutMail->visible());
    for (ui::Object* o : std::initializer_list<ui::Object*> { txtSlideShow, vxedtSlideShow, vxBtnOpenSlideShow })
        o->setVisible(e == 1);
    for (ui::Object* o : std::initializer_list<ui::Object*> { txtAr, edtAr, btnOpenAR })
        o->setVisible(e == 3);
    // Without its text box the chooser button would fill nothing.
    for (ui::Object* o : std::initializer_list<ui::Object*> { txtBoardFolder, vxEdtBoardSavePath, vxBtnOpenBoardSaveFolder })
        o->setVisible(e != 3);
    Text7->setVisible(false);
    vxCmbCaptureResolution->setVisible(false);
}

void TSettingForm::SetTabKind(TTabKind AKind)
{
    FTabKind = AKind;
    const std::pair<TvxRectangle*, TvxText*> tabs[] = { { tabVideo, txtVideo }, { TabProgram, txtProgram }, { TabOCR, txtOCR } };
    for (const auto& [rect, text] : tabs) {
        rect->setFill(TvxBrush::none());
        text->setFill(TvxBrush::solid(White));
    }
    rectVideo->setVisible(AKind == tkVideo);
    RectProgram->setVisible(AKind == tkProgram);
    rectOCR->setVisible(AKind == tkOCR);
    if (AKind == tkNone)
        return;
    const auto& [rect, text] = tabs[AKind - 1];
    rect->setFill(TvxBrush::solid(White));
    text->setFill(TvxBrush::solid(Black));
}

int32_t TSettingForm::CaptureFormat() const
{
    const QVariant v = vxCmbCaptureResolution->value();
    return v.isValid() ? v.toInt() : -1;
}

void TSettingForm::SetCaptureFormat(int32_t AValue)
{
    vxCmbCaptureResolution->selectValue(int(AValue));
}

// ---------------------------------------------------------------------------------------------
// Capture engine

void TSettingForm::SetDSVideo(TDSVideo* AValue)
{
    if (!AValue)
        return;
    FDSVideo = AValue;
    FDSVideo->OnVideoFormatListChange = [this](TDSVideo* s) { FormatListChanged(s); };
    FDSVideo->SetOnVideoDeviceListChange([this](TDSVideo* s) { DeviceListChanged(s); });
}

void TSettingForm::ReleaseDSVideo()
{
    if (!FDSVideo)
        return;
    FDSVideo->SetOnVideoDeviceListChange({});
    FDSVideo->OnVideoFormatListChange = {};
    FDSVideo = nullptr;
}

void TSettingForm::DeviceListChanged(TDSVideo* Sender)
{
    const QScopedValueRollback unbound(FDeviceChangeBound, false);
    vxCmbDeviceList->clear();
    for (const QString& name : Sender->VideoDevices())
        vxCmbDeviceList->addItem(name);
    vxCmbDeviceList->setItemIndex(-1);
}

void TSettingForm::FormatListChanged(TDSVideo* Sender)
{
    // While a switch runs the engine's own list changes are not the user's.
    if (FSwitching)
        return;
    FillFormatList(Sender->VideoShortFormats(), -1);
    if (vxCmbFormatList->count() > 0)
        vxCmbFormatList->setItemIndex(0);
}

void TSettingForm::FillFormatList(const QStringList& AFormats, int AIndex)
{
    const QScopedValueRollback unbound(FFormatChangeBound, false);
    vxCmbFormatList->clear();
    for (const QString& text : AFormats)
        vxCmbFormatList->addItem(text);
    vxCmbFormatList->setItemIndex(AIndex);
}

void TSettingForm::DeviceChange(ui::Object*)
{
    if (!FDeviceChangeBound || !FDSVideo || vxCmbDeviceList->itemIndex() < 0)
        return;
    const QString picked = vxCmbDeviceList->text();
    if (picked != FDSVideo->CurrentVideoDevice())
        FDSVideo->SetCurrentVideoDevice(picked);
    else if (FDSVideo->VideoDeviceIndex() < 0)
        ChooseRunningCamera();
}

void TSettingForm::FormatChange(ui::Object*)
{
    if (FFormatChangeBound && vxCmbFormatList->itemIndex() >= 0)
        SwitchFormat();
}

void TSettingForm::SwitchFormat()
{
    const bool selected = vxCmbFormatList->itemIndex() >= 0;
    for (ui::Object* b : std::initializer_list<ui::Object*> { vxBtnVideoFilter, vxBtnConfirm, vxBtnApply })
        b->setEnabled(selected);
    if (!selected || !FDSVideo)
        return;
    // A format picked while no device is: the running one.
    const QString device = vxCmbDeviceList->itemIndex() >= 0 ? vxCmbDeviceList->text() : FDSVideo->CurrentVideoDevice();
    OpenStream(device, FDSVideo->GetLFbySF(vxCmbFormatList->text()));
}

void TSettingForm::OpenStream(const QString& ADevice, const QString& AFormat)
{
    // Put back however the start ends: a start that throws must not leave the window deaf to the
    // teacher's lists or to the camera's format list for the rest of the run.
    const QScopedValueRollback deviceUnbound(FDeviceChangeBound, false);
    const QScopedValueRollback formatUnbound(FFormatChangeBound, false);
    const QScopedValueRollback switching(FSwitching, true);
    FDSVideo->Stop();
    if (Callback_OpenVideo)
        Callback_OpenVideo(ADevice, AFormat);
}

void TSettingForm::Reconnect()
{
    FDSVideo->Stop();
    FDSVideo->MakeVideoDeviceList();
    ShowRunningDevice();
    // The camera that ran is listed again: its picture comes back without the teacher's doing.
    if (vxCmbDeviceList->itemIndex() >= 0)
        ChooseRunningCamera();
}

void TSettingForm::ChooseRunningCamera()
{
    // The engine's rebuilt list has no camera chosen and ignores the same name: choosing by index
    // lists its formats afresh. It goes on in the format that ran while it still offers it, and
    // the format list keeps what it showed, so that a later apply stores the same.
    const QString ran = FDSVideo->CurrentVideoFormat();
    const QString shown = vxCmbFormatList->itemIndex() >= 0 ? vxCmbFormatList->text() : QString();
    {
        const QScopedValueRollback switching(FSwitching, true);
        FDSVideo->SetVideoDeviceIndex(vxCmbDeviceList->itemIndex());
    }
    if (!FDSVideo->IsHasTheVideoFormat(ran)) {
        // The camera answers with other formats now: it starts in its first, as another camera would.
        FormatListChanged(FDSVideo);
        return;
    }
    const QStringList& formats = FDSVideo->VideoShortFormats();
    FillFormatList(formats, shown.isEmpty() ? -1 : int(formats.indexOf(shown)));
    OpenStream(vxCmbDeviceList->text(), ran);
}

void TSettingForm::ShowRunningDevice()
{
    // Not a choice: the list only shows the camera that ran.
    const QScopedValueRollback unbound(FDeviceChangeBound, false);
    vxCmbDeviceList->setItemIndex(int(FDSVideo->VideoDevices().indexOf(FDSVideo->CurrentVideoDevice())));
}

bool TSettingForm::ConfiguredCameraMissing() const
{
    // Nothing configured yet is no missing camera: the running one is then the natural choice.
    return Config && !Config->DefaultConfig.VideoDevice.isEmpty()
        && !FDSVideo->VideoDevices().contains(Config->DefaultConfig.VideoDevice);
}

int TSettingForm::ShownDeviceIndex() const
{
    // An unplugged camera shows as no selection, so that applying cannot put the stand-in in its place.
    if (ConfiguredCameraMissing())
        return -1;
    const QStringList& devices = FDSVideo->VideoDevices();
    const int configured = Config ? int(devices.indexOf(Config->DefaultConfig.VideoDevice)) : -1;
    return configured >= 0 ? configured : int(devices.indexOf(FDSVideo->CurrentVideoDevice()));
}

int TSettingForm::ShownFormatIndex() const
{
    if (ConfiguredCameraMissing())
        return -1;
    // A configured format the camera does not offer shows as none, so that applying keeps it
    // rather than storing the stand-in the camera runs.
    if (Config && !Config->DefaultConfig.VideoFormat.isEmpty()) {
        const QString& device = Config->DefaultConfig.VideoDevice;
        const bool configuredDevice = device.isEmpty() || FDSVideo->CurrentVideoDevice() == device;
        return configuredDevice ? FDSVideo->GetSFIndex(Config->DefaultConfig.VideoFormat) : -1;
    }
    return FDSVideo->IsPlaying() ? FDSVideo->GetSFIndex(FDSVideo->CurrentVideoFormat()) : -1;
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TSettingForm::FormShow()
{
    IsApplied = false;
    FFormatChangeBound = false;
    if (FDSVideo) {
        // The engine may have built its format list before it was bound to this window.
        QStringList shown;
        for (int i = 0; i < vxCmbFormatList->count(); ++i)
            shown << vxCmbFormatList->itemText(i);
        if (shown != FDSVideo->VideoShortFormats())
            FillFormatList(FDSVideo->VideoShortFormats(), -1);
        {
            const QScopedValueRollback unbound(FDeviceChangeBound, false);
            vxCmbDeviceList->setItemIndex(ShownDeviceIndex());
        }
        vxCmbFormatList->setItemIndex(ShownFormatIndex());
    }
    for (ui::Object* b : std::initializer_list<ui::Object*> { vxBtnVideoFilter, vxBtnConfirm, vxBtnApply })
        b->setEnabled(true);
    if (Config) {
        const TDefaultConfig& c = Config->DefaultConfig;
        SetCaptureFormat(c.SaveResolution);
        // A stored value outside a list shows as no selection.
        vxCmbRecordResolution->setItemIndex(-1);
        vxCmbRecordResolution->selectValue(int(c.RecordResolution));
        vxCmbDefaultRotation->setItemIndex(-1);
        vxCmbDefaultRotation->selectValue(int(c.DefaultRotation));
        vxEdtSavePath->setText(c.SavePath);
        vxEdtBoardSavePath->setText(c.BoardSavePath);
        vxEdtImageEditor->setText(c.ImageEditorPath);
        vxEdtMail->setText(c.EmailPath);
        vxEdtCloud->setText(c.CloudSite);
        edtAr->setText(c.ARPath);
        vxedtSlideShow->setText(c.SlideShow);
        sbZoomvalue->setValue(std::round(double(c.ZoomValue) * 100));
        // The list holds named colours only: the nearest shows, the stored one stays until another is chosen.
        FShownColorIndex = NearestSettingColor(c.BackgroundColor);
        cmbBackgroundColor->setItemIndex(FShownColorIndex);
        SetMenuSize(c.MenuSizeLarge);
        if (c.OCRLanguage == ocrEnglish)
            rdoOCREnglish->setIsChecked(true);
        else
            rdoOCRKorean->setIsChecked(true);
        chkImageInterpolation->setIsChecked(c.ImageInterpolation);
        cmbSearchSite->setItemIndex(c.SearchSiteIndex >= 0 && c.SearchSiteIndex < cmbSearchSite->count() ? c.SearchSiteIndex : -1);
    }
    if (SearchSite)
        SearchSite->Push();
    // Bound only now, so that showing the window does not restart the camera.
    FFormatChangeBound = true;
}

void TSettingForm::FormClose(ui::CloseAction&)
{
    FFormatChangeBound = false;
}

void TSettingForm::CloseWith(int AResult)
{
    if (isModal())
        setModalResult(AResult);
    else
        close();
}

void TSettingForm::Cancel()
{
    if (SearchSite)
        SearchSite->Pop();
    // The camera values go back to those of the last apply.
    if (IsApplied && FDSVideo)
        FDSVideo->PopProperty();
    CloseWith(ui::mrCancel);
}

// ---------------------------------------------------------------------------------------------
// Commands

void TSettingForm::ButtonClick(ui::Object* Sender)
{
    const int tag = int(Sender->tag());
    core::guarded([this, tag] { ExecuteTag(tag); });
}

void TSettingForm::ExecuteTag(int Tag)
{
    switch (Tag) {
    case 1:
    case 3:
        ChooseFolder(Tag);
        break;
    case 2:
        ChooseProgram(vxEdtImageEditor);
        break;
    case 4:
        ChooseProgram(vxedtSlideShow);
        break;
    case 5:
        ChooseProgram(edtAr);
        break;
    case 6:
        if (FDSVideo)
            Reconnect();
        break;
    case 7:
        OpenCameraControls();
        break;
    case 8:
        if (SearchSite)
            SearchSite->SetWithDefault();
        break;
    case 9:
        QueryOCRSnapShot();
        break;
    case 10:
    case 11:
        SetMenuSize(Tag == 10);
        break;
    case 12:
        sys::ShellOpenPage(RemoteSupportPage());
        break;
    case 14:
        if (ApplySettings(false) && FKeptSettings.isEmpty())
            CloseWith(ui::mrOk);
        break;
    case 15:
        ApplySettings(true);
        break;
    case 16:
        Cancel();
        break;
    default:
        break;
    }
}

void TSettingForm::SetMenuSize(bool ALarge)
{
    const std::pair<TvxRectangle*, TvxText*> chosen = ALarge ? std::pair { vxBtnMenuLarger, vxTxtLarger } : std::pair { vxBtnMenuSmaller, vxTxtSmaller };
    const std::pair<TvxRectangle*, TvxText*> other = ALarge ? std::pair { vxBtnMenuSmaller, vxTxtSmaller } : std::pair { vxBtnMenuLarger, vxTxtLarger };
    chosen.first->setFill(TvxBrush::solid(White));
    chosen.second->setFill(TvxBrush::solid(Black));
    other.first->setFill(TvxBrush::none());
    other.second->setFill(TvxBrush::solid(White));
    if (Config)
        Config->DefaultConfig.MenuSizeLarge = ALarge;
}

void TSettingForm::ChooseFolder(int Tag)
{
    TvxHudTextBox* edit = Tag == 1 ? vxEdtBoardSavePath : vxEdtSavePath;
    QString initial = edit->text();
    if (Tag == 1 && !DirExists(initial))
        initial = WorkTool ? WorkTool->GetMyDocuments() : QDir::homePath();
    const Tu_SettingUI& t = Texts();
    QString chosen;
    SelectDir(initial, 0, this, QStringLiteral("VornView_AF"), t.SelDirButtonText, t.SelDirInputTitle, t.SelDirQueryText, chosen);
    edit->setText(chosen.isEmpty() ? initial : chosen);
}

void TSettingForm::ChooseProgram(TvxHudTextBox* AEdit)
{
    const QString chosen = ui::OpenFileDialog::execute(this, QString(), QString());
    if (!chosen.isEmpty())
        AEdit->setText(chosen);
}

void TSettingForm::OpenCameraControls()
{
    if (ShowCameraControls) {
        ShowCameraControls();
        return;
    }
    if (!FDSVideo)
        return;
    auto dialog = ui::Form::create<TCameraControlsForm>(*FDSVideo);
    dialog->showModal();
}

void TSettingForm::QueryOCRSnapShot()
{
    OpenOCRToolWithSnapShot(FDSVideo, ShowOCRToolWindow);
}

// ---------------------------------------------------------------------------------------------
// Applying

bool TSettingForm::ApplySettings(bool Silent)
{
    FKeptSettings.clear();
    if (!Config)
        return false;
    TDefaultConfig& c = Config->DefaultConfig;
    if (FDSVideo)
        FDSVideo->SaveToConfig();
    const bool complete = vxCmbDeviceList->itemIndex() >= 0 && vxCmbFormatList->itemIndex() >= 0;
    // Without a camera chosen, Apply keeps the configured one and OK asks.
    const bool ok = complete || Silent
        || ui::MessageBox::question(Texts().MsgInvalidCameraSet, Texts().MsgCaptionInvalidCameraSet);
    c.OCRLanguage = rdoOCRKorean->isChecked() ? ocrKorean : ocrEnglish;
    IsApplied = ok;
    if (!ok) {
        // The window stays open for the camera; the site edits are undone.
        if (SearchSite)
            SearchSite->Pop();
        return false;
    }
    if (complete && FDSVideo) {
        const QString format = FDSVideo->GetLFbySF(vxCmbFormatList->text());
        if (!format.isEmpty()) {
            c.VideoDevice = vxCmbDeviceList->text();
            c.VideoFormat = format;
        }
    }
    if (CaptureFormat() >= 0)
        c.SaveResolution = TCaptureResolution(CaptureFormat());
    c.ZoomValue = float(sbZoomvalue->value() / 100.0);
    if (cmbBackgroundColor->itemIndex() >= 0 && cmbBackgroundColor->itemIndex() != FShownColorIndex) {
        c.BackgroundColor = cmbBackgroundColor->value().toString();
        FShownColorIndex = cmbBackgroundColor->itemIndex();
    }
    c.SlideShow = vxedtSlideShow->text();
    c.ImageInterpolation = chkImageInterpolation->isChecked();
    c.RecordResolution = vxCmbRecordResolution->itemIndex() >= 0
        ? TCaptureResolution(vxCmbRecordResolution->value().toInt())
        : KeptInRange(c.RecordResolution, RecordResolutionFirst, RecordResolutionLast, cr640x480);
    c.DefaultRotation = vxCmbDefaultRotation->itemIndex() >= 0
        ? TRotateValue(vxCmbDefaultRotation->value().toInt())
        : KeptInRange(c.DefaultRotation, rvRotate0, rvRotate270, rvRotate0);
    c.ARPath = edtAr->text();
    c.CloudSite = vxEdtCloud->text();
    const Tu_SettingUI& t = Texts();
    // An empty editor or board folder means the default; a path that is not there is kept old.
    const QString board = vxEdtBoardSavePath->text().trimmed();
    if (board.isEmpty() || DirExists(board))
        c.BoardSavePath = board;
    else
        FKeptSettings << t.TextBoardFolder + QStringLiteral(": ") + board;
    const QString editor = vxEdtImageEditor->text().trimmed();
    if (editor.isEmpty() || QFileInfo(editor).isFile())
        c.ImageEditorPath = editor;
    else
        FKeptSettings << t.TextImageEditor + QStringLiteral(": ") + editor;
    c.EmailPath = vxEdtMail->text();
    // Never an empty capture folder: pictures would go to the root of the file system.
    const QString save = vxEdtSavePath->text().trimmed();
    if (!save.isEmpty() && DirExists(save))
        c.SavePath = save;
    else
        FKeptSettings << t.TextCaptureFolder + QStringLiteral(": ") + save;
    const int site = cmbSearchSite->itemIndex();
    c.SearchSiteIndex = site >= 0 ? site : KeptInRange(c.SearchSiteIndex, 0, SearchSiteCount - 1, 0);
    if (SearchSite)
        SearchSite->Apply();
    if (FDSVideo)
        FDSVideo->PushProperty();
    if (!FKeptSettings.isEmpty())
        ui::MessageBox::warning(LanguageTexts().u_SettingUI().MsgKeptSettings + QLatin1Char('\n') + FKeptSettings.join(QLatin1Char('\n')), TitleText());
    return true;
}
