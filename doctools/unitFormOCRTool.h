#pragma once
// The OCR settings window: the clean-up options of the e-book page capture ("ocrconfig.ini"), tried
// on a sample page before they are kept.
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageViewer.h"

#include <QImage>
#include <QString>
#include <functional>

class TDSVideo;

class TFormOCRTool : public ui::Form {
public:
    TFormOCRTool();

    // Shows the window. A picture in ASample (a snapshot of the camera) becomes the sample page and
    // its skew is measured; an empty one keeps the current sample.
    void Execute(const QImage& ASample = QImage());
    // The same, shown modally: from another modal window, or over a full-screen one it must not
    // slip behind. Returns when the window is closed.
    int ExecuteModal(const QImage& ASample = QImage());

    // The angle label's text: txtLabelDeskew filled with AAngle, or without a number when the
    // library measured nothing.
    static QString SkewAngleText(const QString& APattern, double AAngle);

    ui::Scene* vxScene1 = nullptr;
    TvxHudWindow* OCRConfigWindow = nullptr;
    TvxLayout* layoutControl = nullptr;
    TvxHudCheckBox* chkUseAssist = nullptr;
    TvxHudGroupBox* grpDeskew = nullptr;
    TvxHudLabel* lblSkewAngle = nullptr;
    TvxHudCheckBox* chkDeskew = nullptr;
    TvxHudLabel* lblRotate = nullptr;
    TvxHudComboBox* cmbRotation = nullptr;
    TvxHudGroupBox* grpEtc = nullptr;
    TvxHudCheckBox* chkGreyScale = nullptr;
    TvxHudCheckBox* chkRemoveLines = nullptr;
    TvxHudGroupBox* grpDespeckle = nullptr;
    TvxHudLabel* lblDilate = nullptr;
    TvxHudNumberBox* spnDilate = nullptr;
    TvxHudLabel* lblMinPixel = nullptr;
    TvxHudNumberBox* spnMinPixel = nullptr;
    TvxLayout* layoutButtons = nullptr;
    TvxHudButton* btnApply = nullptr;
    TvxHudButton* btnOk = nullptr;
    TvxHudButton* btnClose = nullptr;
    TvxText* txtPS = nullptr;
    TvxText* txtOriginal = nullptr;
    ui::ImageViewer* imgOriginal = nullptr;
    TvxText* txtResult = nullptr;
    ui::ImageViewer* imgResult = nullptr;

    void FormCreate();
    void ShowSampleWhenEmpty();
    void FormShow();
    void FormClose(ui::CloseAction& Action);
    void FormDestroy();
    void FormResize();
    void btnClick(TvxObject* Sender);

private:
    void LoadSample(const QImage& ASample);
    void BuildLayout();
    void AssignTexts();
    void MeasureSkew();
    static bool AssistMissing();
    void ApplyToSample();
    void StoreOptions();

    bool FFirstTime = true;
};

// Made at start-up with the program's other windows; null before and after.
extern TFormOCRTool* FormOCRTool;

// Opens FormOCRTool modally with ASample (empty: the sample it holds).
void OpenOCRTool(const QImage& ASample);

// Asks AVideo for a snapshot of the camera and hands it to AOpen (OpenOCRTool when empty), turned
// as the live picture is, once it has arrived and the engine's message is done. Without a running
// camera, or while a still is on its way, AOpen gets an empty picture at once; so it does when a
// running camera sends no picture within AWaitMs.
constexpr int kOCRToolSnapShotWaitMs = 3000;
void OpenOCRToolWithSnapShot(TDSVideo* AVideo, std::function<void(const QImage&)> AOpen = {}, int AWaitMs = kOCRToolSnapShotWaitMs);
