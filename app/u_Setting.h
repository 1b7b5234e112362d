#pragma once
#include "common/u_SearchSite.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDSVideo;

// Opens the camera with a device name and a long format description.
using TCallback_OpenVideo = std::function<void(const QString& ADevice, const QString& AFormat)>;

enum TTabKind { tkNone = 0, tkVideo = 1, tkProgram = 2, tkOCR = 3 };

// The search-site combo box as the site list sees it.
class TSearchSiteComboAdapter : public ISearchSiteCombo {
public:
    explicit TSearchSiteComboAdapter(ui::ComboBox& ACombo) : FCombo(ACombo) {}
    void SetItems(const QStringList& items) override;
    QStringList Items() const override;
    void SetItem(int index, const QString& text) override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    QString Text() const override;

private:
    ui::ComboBox& FCombo;
};

// The modal settings window: camera, program and OCR pages chosen by tabs on its left. Picking a
// device or a format switches the live stream at once; applying writes the controls into Config.
class TSettingForm : public ui::Form {
public:
    TSettingForm();
    ~TSettingForm() override;

    void FormCreate();
    void FormShow();
    void FormClose(ui::CloseAction& Action);

    TDSVideo* DSVideo() const { return FDSVideo; }
    void SetDSVideo(TDSVideo* AValue);
    // Unbinds from the capture engine, which goes before this window does.
    void ReleaseDSVideo();
    TCallback_OpenVideo Callback_OpenVideo;
    // The outcome of the last apply in this showing; false when shown.
    bool IsApplied = false;

    int32_t CaptureFormat() const;
    void SetCaptureFormat(int32_t AValue);
    void SetTabKind(TTabKind AKind);
    TTabKind TabKind() const { return FTabKind; }

    // The one click handler of the buttons, by tag.
    void ButtonClick(ui::Object* Sender);
    void ExecuteTag(int Tag);
    // Writes the controls into Config; true when they were applied.
    bool ApplySettings(bool Silent);

    // The camera's picture controls; a dialog of our own unless a test puts another in its place.
    std::function<void()> ShowCameraControls;
    // Opens the OCR settings window with the camera's snapshot (empty when none came);
    // OpenOCRTool unless a test puts another in its place.
    std::function<void(const QImage& ASnapShot)> ShowOCRToolWindow;
    // The settings the last apply kept old because their path was not there, each with its path.
    const QStringList& KeptSettings() const { return FKeptSettings; }
    // The remote-support page the help row opens.
    static QString RemoteSupportPage();
    // The window's title: Title, " (VornView_AF) v2.51".
    static QString TitleText();

    // The scene tree.
    TvxHudWindow* SettingWindow = nullptr;
    TvxLayout* Layout4 = nullptr;
    TvxHudCloseButton* vxBtnClose = nullptr;
    TvxLayout* Layout2 = nullptr;
    TvxLayout* Layout3 = nullptr;
    TvxHudButton* vxBtnConfirm = nullptr;
    TvxHudButton* vxBtnApply = nullptr;
    TvxHudButton* vxBtnCancel = nullptr;
    TvxRectangle* rectLeft = nullptr;
    TvxRectangle* tabVideo = nullptr;
    TvxRectangle* TabProgram = nullptr;
    TvxRectangle* TabOCR = nullptr;
    TvxText* txtVideo = nullptr;
    TvxText* txtProgram = nullptr;
    TvxText* txtOCR = nullptr;
    TvxHudButton* vxBtnRequestRemote = nullptr;
    TvxHudButton* vxBtnHelp = nullptr;
    TvxLayout* LayoutBody = nullptr;
    TvxRectangle* rectVideo = nullptr;
    TvxRectangle* RectProgram = nullptr;
    TvxRectangle* rectOCR = nullptr;
    // camera page
    TvxHudLabel* txtVideoDevice = nullptr;
    TvxHudComboBox* vxCmbDeviceList = nullptr;
    TvxHudButton* btnRemakeVideoDevice = nullptr;
    TvxHudLabel* txtCameraResolution = nullptr;
    TvxHudComboBox* vxCmbFormatList = nullptr;
    TvxHudButton* vxBtnVideoFilter = nullptr;
    TvxHudLabel* txtRecordResolution = nullptr;
    TvxHudComboBox* vxCmbRecordResolution = nullptr;
    TvxHudLabel* txtBasicRotation = nullptr;
    TvxHudComboBox* vxCmbDefaultRotation = nullptr;
    TvxHudLabel* txtZoomValue = nullptr;
    TvxHudNumberBox* sbZoomvalue = nullptr;
    TvxHudLabel* txtZoomPercent = nullptr;
    TvxHudCheckBox* chkImageInterpolation = nullptr;
    TvxHudLabel* txtBackgroundColor = nullptr;
    TvxHudComboBox* cmbBackgroundColor = nullptr;
    TvxHudLabel* Text7 = nullptr;
    TvxHudComboBox* vxCmbCaptureResolution = nullptr;
    // program page
    TvxHudLabel* txtCaptureFolder = nullptr;
    TvxHudTextBox* vxEdtSavePath = nullptr;
    TvxHudButton* vxBtnSavePath = nullptr;
    TvxHudLabel* txtImageEditor = nullptr;
    TvxHudTextBox* vxEdtImageEditor = nullptr;
    TvxHudButton* vxBtnOpenImageEditor = nullptr;
    TvxHudLabel* txtBoardFolder = nullptr;
    TvxHudTextBox* vxEdtBoardSavePath = nullptr;
    TvxHudButton* vxBtnOpenBoardSaveFolder = nullptr;
    TvxHudLabel* txtCloud = nullptr;
    TvxHudTextBox* vxEdtCloud = nullptr;
    TvxHudLabel* txtMenuScale = nullptr;
    TvxRectangle* vxBtnMenuLarger = nullptr;
    TvxRectangle* vxBtnMenuSmaller = nullptr;
    TvxText* vxTxtLarger = nullptr;
    TvxText* vxTxtSmaller = nullptr;
    TvxHudLabel* txtSlideShow = nullptr;
    TvxHudTextBox* vxedtSlideShow = nullptr;
    TvxHudButton* vxBtnOpenSlideShow = nullptr;
    TvxLayout* LayoutMail = nullptr;
    TvxHudLabel* txtEmailAddress = nullptr;
    TvxHudTextBox* vxEdtMail = nullptr;
    TvxLayout* LayoutSearch = nullptr;
    TvxHudLabel* txtSearchSite = nullptr;
    TvxHudComboBox* cmbSearchSite = nullptr;
    TvxHudButton* btnSearchDefault = nullptr;
    TvxHudLabel* txtAr = nullptr;
    TvxHudTextBox* edtAr = nullptr;
    TvxHudButton* btnOpenAR = nullptr;
    // OCR page
    TvxHudLabel* txtOCROption = nullptr;
    TvxHudRadioButton* rdoOCRKorean = nullptr;
    TvxHudRadioButton* rdoOCREnglish = nullptr;
    TvxHudButton* btnOCRTool = nullptr;

private:
    void BuildLayout();
    void SetTexts();
    void ApplyEdition();
    void DeviceListChanged(TDSVideo* Sender);
    void FormatListChanged(TDSVideo* Sender);
    // Refills the format list with AIndex chosen, the change not taken as the teacher's.
    void FillFormatList(const QStringList& AFormats, int AIndex);
    void DeviceChange(ui::Object* Sender);
    void FormatChange(ui::Object* Sender);
    void SwitchFormat();
    // Restarts the stream with these, the lists' own changes meanwhile not taken as the user's.
    void OpenStream(const QString& ADevice, const QString& AFormat);
    // Stops the camera, lists the cameras again and goes on with the one that ran.
    void Reconnect();
    // Chooses the camera that ran again after the engine's list was rebuilt, and starts it.
    void ChooseRunningCamera();
    void BindDeviceChange(bool AOn);
    void BindFormatChange(bool AOn);
    void SetMenuSize(bool ALarge);
    void ChooseFolder(int Tag);
    void ChooseProgram(TvxHudTextBox* AEdit);
    void OpenCameraControls();
    void QueryOCRSnapShot();
    void Cancel();
    void CloseWith(int AResult);
    // The index of the device and of the format that the lists show for the configured camera
    // (none when it is not listed), or for the running one when none is configured.
    int ShownDeviceIndex() const;
    int ShownFormatIndex() const;
    // Selects the engine's current camera in the rebuilt device list without switching to it.
    void ShowRunningDevice();
    // A camera is configured and the engine does not list it (unplugged).
    bool ConfiguredCameraMissing() const;

    TDSVideo* FDSVideo = nullptr; // not owned
    TTabKind FTabKind = tkNone;
    std::unique_ptr<TSearchSiteComboAdapter> FSearchSiteCombo;
    // The colour entry shown for the stored colour: only another one is written back.
    int FShownColorIndex = -1;
    // The list handlers act only while bound; the engine's format list is not followed mid-switch.
    bool FDeviceChangeBound = false;
    bool FFormatChangeBound = false;
    bool FSwitching = false;
    QStringList FKeptSettings;
};
