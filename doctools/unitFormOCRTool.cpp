/*
 * Implements the OCR settings window and the helpers that open it with a camera snapshot.
 * BuildLayout creates the controls. FormCreate loads them from OCRConfig and wires the three
 * buttons by tag to btnClick, and FormShow fits both viewers and measures the sample's skew on the
 * first show only. LoadSample puts a new picture in the original viewer and clears the result.
 * Apply runs the picture through OCRAssist into the result viewer, and both Apply and OK write the
 * controls back to OCRConfig. OpenOCRToolWithSnapShot races the camera's snapshot against a timer
 * so that AOpen runs exactly once.
 */
#include "doctools/unitFormOCRTool.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "doctools/unitWindowTitle.h"
#include "doctools/unitOCRAssist.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/gfx/Resources.h"
#include "platform/ui/MessageBox.h"
#include "video/unitDShow.h"

#include <QRegularExpression>
#include <QTimer>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <memory>

TFormOCRTool* FormOCRTool = nullptr;

namespace {

// Button tags that btnClick switches on; zero is left for a missing sender.
enum : int { tagApply = 1, tagOk = 2, tagClose = 3 };

const QString SamplePicture = QStringLiteral("ocrtool/imgOriginal");

template<class T>
T* place(ui::Object* parent, float x, float y, float w, float h)
{
    auto* o = new T(parent);
    o->setBounds(x, y, w, h);
    return o;
}

template<class T>
T* alignTop(ui::Object* parent, float h)
{
    auto* o = new T(parent);
    o->setAlign(ui::Align::Top);
    o->setHeight(h);
    o->setPadding(ui::Bounds::all(5));
    return o;
}

// Whole numbers from AMin to AMax in steps of 1, starting at AMin.
TvxHudNumberBox* wholeNumberBox(ui::Object* AParent, float ATop, double AMin, double AMax)
{
    // Sits at x 130, to the right of the 110-wide label that starts at x 10 on the same row.
    auto* box = place<TvxHudNumberBox>(AParent, 130, ATop, 90, 22);
    box->setValueType(ui::NumberType::Integer);
    box->setMin(AMin);
    box->setMax(AMax);
    box->setHorzIncrement(1);
    box->setVertIncrement(1);
    box->setValue(AMin);
    return box;
}

ui::Font boldFont()
{
    ui::Font f;
    f.bold = true;
    return f;
}

// The whole page in view: a camera picture is far larger than the viewer.
void showFitted(ui::ImageViewer& AViewer, const TvxBitmap& ABitmap)
{
    AViewer.setBitmap(ABitmap);
    // An empty bitmap or a viewer not yet laid out keeps the current scale; FormShow fits again
    // once the sizes are known.
    if (ABitmap.isEmpty() || AViewer.width() <= 0 || AViewer.height() <= 0)
        return;
    // The smaller ratio makes the whole picture fit: a 2000x1500 picture in a 400x210 viewer gives
    // min(0.2, 0.14) = 0.14, and the cap of 1 keeps small pictures from being enlarged.
    const float scale = std::min(AViewer.width() / float(ABitmap.width()), AViewer.height() / float(ABitmap.height()));
    AViewer.setBitmapScale(std::min(1.0f, scale));
}

void viewerLook(ui::ImageViewer& AViewer)
{
    AViewer.setCursor(Qt::PointingHandCursor);
    AViewer.setShowScrollBars(false);
}

} // namespace

TFormOCRTool::TFormOCRTool()
{
    setBorderStyle(ui::BorderStyle::None);
    setCaption(DocWindowTitle(Language ? Language->u_OCRConfig().txtWindow : QString()));
    setClientSize(648, 531);
    centerOnScreen();
    BuildLayout();
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    OnClose = [this](ui::CloseAction& a) { FormClose(a); };
    OnDestroy = [this] { FormDestroy(); };
    OnResize = [this] { FormResize(); };
}

void TFormOCRTool::BuildLayout()
{
    vxScene1 = &scene();
    vxScene1->setTransparency(true);

    OCRConfigWindow = new TvxHudWindow(&vxScene1->root());
    OCRConfigWindow->setName(QStringLiteral("OCRConfigWindow"));
    OCRConfigWindow->setAlign(ui::Align::Client);
    OCRConfigWindow->setFill(ui::Brush::colorFromText(QStringLiteral("#FF2F2F2F")));
    OCRConfigWindow->setFont(boldFont());
    OCRConfigWindow->setMargins({ 14, 34, 14, 14 });
    OCRConfigWindow->setShowSizeGrip(false);
    OCRConfigWindow->setDragMode(ui::DragMode::Form);

    layoutControl = new TvxLayout(OCRConfigWindow);
    layoutControl->setAlign(ui::Align::Left);
    layoutControl->setWidth(243);
    layoutControl->setPadding(ui::Bounds::all(5));

    chkUseAssist = alignTop<TvxHudCheckBox>(layoutControl, 22);

    grpDeskew = alignTop<TvxHudGroupBox>(layoutControl, 108);
    lblSkewAngle = place<TvxHudLabel>(grpDeskew, 10, 22, 223, 20);
    lblSkewAngle->setHorzTextAlign(ui::TextAlign::Leading);
    chkDeskew = place<TvxHudCheckBox>(grpDeskew, 10, 46, 223, 22);
    lblRotate = place<TvxHudLabel>(grpDeskew, 10, 76, 90, 22);
    lblRotate->setHorzTextAlign(ui::TextAlign::Leading);
    cmbRotation = place<TvxHudComboBox>(grpDeskew, 110, 76, 110, 22);
    // Item index i stands for i × 90 degrees; ApplyToSample and StoreOptions rely on this order.
    for (const char* item : { "0", "90", "180", "270" })
        cmbRotation->addItem(QString::fromLatin1(item));
    cmbRotation->setItemIndex(0);

    grpEtc = alignTop<TvxHudGroupBox>(layoutControl, 76);
    chkGreyScale = place<TvxHudCheckBox>(grpEtc, 10, 22, 223, 22);
    chkRemoveLines = place<TvxHudCheckBox>(grpEtc, 10, 46, 223, 22);

    grpDespeckle = alignTop<TvxHudGroupBox>(layoutControl, 82);
    lblDilate = place<TvxHudLabel>(grpDespeckle, 10, 22, 110, 22);
    lblDilate->setHorzTextAlign(ui::TextAlign::Leading);
    // The ranges 1 to 10 and 0 to 100 match the clamps in StoreOptions.
    spnDilate = wholeNumberBox(grpDespeckle, 22, 1, 10);
    lblMinPixel = place<TvxHudLabel>(grpDespeckle, 10, 50, 110, 22);
    lblMinPixel->setHorzTextAlign(ui::TextAlign::Leading);
    spnMinPixel = wholeNumberBox(grpDespeckle, 50, 0, 100);

    layoutButtons = alignTop<TvxLayout>(layoutControl, 26);
    btnApply = place<TvxHudButton>(layoutButtons, 0, 0, 73, 26);
    btnOk = place<TvxHudButton>(layoutButtons, 80, 0, 73, 26);
    btnClose = place<TvxHudButton>(layoutButtons, 160, 0, 73, 26);

    txtPS = new TvxText(layoutControl);
    txtPS->setAlign(ui::Align::Client);
    txtPS->setPadding(ui::Bounds::all(5));
    txtPS->setFill(ui::Brush::solid(ui::Brush::colorFromText(QStringLiteral("#FFFEFF4D"))));
    txtPS->setHorzTextAlign(ui::TextAlign::Leading);
    txtPS->setVertTextAlign(ui::TextAlign::Leading);

    auto* right = new TvxLayout(OCRConfigWindow);
    right->setAlign(ui::Align::Client);
    right->setPadding(ui::Bounds::all(5));
    const ui::Brush heading = ui::Brush::solid(ui::Brush::colorFromText(QStringLiteral("#FFF8F4C5")));
    txtOriginal = alignTop<TvxText>(right, 20);
    txtOriginal->setPadding({});
    txtOriginal->setFill(heading);
    txtOriginal->setFont(boldFont());
    imgOriginal = new ui::ImageViewer(right);
    imgOriginal->setAlign(ui::Align::Top);
    imgOriginal->setHeight(210);
    viewerLook(*imgOriginal);
    txtResult = alignTop<TvxText>(right, 20);
    txtResult->setPadding({ 0, 6, 0, 0 });
    txtResult->setFill(heading);
    txtResult->setFont(boldFont());
    imgResult = new ui::ImageViewer(right);
    imgResult->setAlign(ui::Align::Client);
    viewerLook(*imgResult);
}

void TFormOCRTool::ShowSampleWhenEmpty()
{
    // Our own sample page stands in until a picture is given. Drawing it costs as much as a
    // window: it is drawn when first needed, not while the program starts.
    if (imgOriginal->bitmap().isEmpty())
        showFitted(*imgOriginal, TvxBitmap(gfx::readResource(SamplePicture)));
}

void TFormOCRTool::FormCreate()
{
    // FormShow measures the skew only while this is true.
    FFirstTime = true;
    if (OCRConfig) {
        const TOCRConfigRecord& v = OCRConfig->Value;
        chkUseAssist->setIsChecked(v.UseOption);
        chkDeskew->setIsChecked(v.Deskew);
        chkGreyScale->setIsChecked(v.Greyscale);
        chkRemoveLines->setIsChecked(v.RemoveLines);
        // Clamped to the four combo items, so an out-of-range stored value still selects one.
        cmbRotation->setItemIndex(std::clamp(v.Rotation, 0, 3));
        spnDilate->setValue(v.Dilate);
        spnMinPixel->setValue(v.MinPixel);
    }
    AssignTexts();
    btnApply->setTag(tagApply);
    btnOk->setTag(tagOk);
    btnClose->setTag(tagClose);
    // All three buttons share one handler, which tells them apart by tag.
    for (TvxHudButton* b : { btnApply, btnOk, btnClose })
        b->OnClick = [this](TvxObject* Sender) { btnClick(Sender); };
}

void TFormOCRTool::AssignTexts()
{
    if (!Language)
        return;
    const Tu_OCRConfig& t = Language->u_OCRConfig();
    OCRConfigWindow->setText(t.txtWindow);
    txtOriginal->setText(t.txtOriginal);
    txtResult->setText(t.txtResult);
    chkUseAssist->setText(t.txtUseOption);
    grpDeskew->setText(t.txtGroupDeskew);
    chkDeskew->setText(t.txtCheckDeskew);
    lblRotate->setText(t.txtLabelRotate);
    grpDespeckle->setText(t.txtGroupDespeckle);
    lblDilate->setText(t.txtLabelDialte);
    lblMinPixel->setText(t.txtLabelMinPixel);
    grpEtc->setText(t.txtGroupEtc);
    chkGreyScale->setText(t.txtCheckGreyscale);
    chkRemoveLines->setText(t.txtCheckRemoveLines);
    btnApply->setText(t.txtButtonApply);
    btnOk->setText(t.txtButtonOk);
    btnClose->setText(t.txtButtonClose);
    txtPS->setText(t.txtPS);
}

QString TFormOCRTool::SkewAngleText(const QString& APattern, double AAngle)
{
    // Only a finite, measured angle fills the number; NaN, infinity and NotMeasured take the blank
    // form below.
    if (std::isfinite(AAngle) && AAngle != TOCRAssist::NotMeasured)
        return FormatLanguageText(APattern, { AAngle });
    // "-999.0" would read as a measured angle: the number's place is left blank.
    static const QRegularExpression number(QStringLiteral("%[-+ 0#]*[0-9]*(\\.[0-9]+)?[fgeFGE]"));
    QString pattern = APattern;
    // Each float conversion becomes "%s" and receives " - ", so a pattern such as "Angle %.2f" is
    // shown with " - " in the number's place.
    pattern.replace(number, QStringLiteral("%s"));
    return FormatLanguageText(pattern, { QStringLiteral(" - ") });
}

bool TFormOCRTool::AssistMissing()
{
    // True when there is no OCRAssist object or its library did not load; calling Loaded() also
    // triggers the deferred load.
    return !OCRAssist || !OCRAssist->Loaded();
}

void TFormOCRTool::MeasureSkew()
{
    // Without the library there is no angle to tell, but why there is none.
    if (AssistMissing()) {
        lblSkewAngle->setText(Language ? Language->u_OCRConfig().txtNoAssist : QString());
        return;
    }
    // Measures whatever picture the original viewer holds, which may be the built-in sample.
    const double angle = OCRAssist->GetSkewAngle(imgOriginal->bitmap());
    lblSkewAngle->setText(SkewAngleText(Language ? Language->u_OCRConfig().txtLabelDeskew : QString(), angle));
}

void TFormOCRTool::FormShow()
{
    // Runs on every show, but draws the sample only while nothing has been loaded.
    ShowSampleWhenEmpty();
    // Only now do the viewers have their size.
    showFitted(*imgOriginal, TvxBitmap(imgOriginal->bitmap()));
    showFitted(*imgResult, TvxBitmap(imgResult->bitmap()));
    if (!FFirstTime)
        return;
    FFirstTime = false;
    if (OCRConfig)
        cmbRotation->setItemIndex(std::clamp(OCRConfig->Value.Rotation, 0, 3));
    MeasureSkew();
}

void TFormOCRTool::LoadSample(const QImage& ASample)
{
    // A null picture keeps the current sample and the current result.
    if (ASample.isNull())
        return;
    showFitted(*imgOriginal, TvxBitmap(ASample));
    // The result of another page would now mislead.
    imgResult->setBitmap(TvxBitmap());
    // The first show measures the new sample anyway.
    if (!FFirstTime)
        MeasureSkew();
}

void TFormOCRTool::Execute(const QImage& ASample)
{
    // Loading happens before the window appears, so it opens showing the new picture.
    LoadSample(ASample);
    show();
    bringToFront();
}

int TFormOCRTool::ExecuteModal(const QImage& ASample)
{
    LoadSample(ASample);
    // Returns the form's modal result once the window is closed.
    return showModal();
}

void OpenOCRTool(const QImage& ASample)
{
    // Does nothing while the window does not exist.
    if (FormOCRTool)
        FormOCRTool->ExecuteModal(ASample);
}

void OpenOCRToolWithSnapShot(TDSVideo* AVideo, std::function<void(const QImage&)> AOpen, int AWaitMs)
{
    if (!AOpen)
        AOpen = OpenOCRTool;
    // A still on its way owns the snapshot completion; asking again would take it away.
    if (!AVideo || !AVideo->IsPlaying() || AVideo->SnapShotQueried() || AVideo->WaitSnapShotFlush()) {
        AOpen(QImage());
        return;
    }
    // Whichever comes first opens the window: the snapshot, or the end of the wait for it.
    auto opened = std::make_shared<bool>(false);
    AVideo->QuerySnapShot([AOpen, opened](TDSVideo* Sender, const QImage& Value) {
        const bool late = *opened;
        *opened = true;
        // The low two bits of DefaultRotation count quarter turns, so 3 gives a 270-degree
        // rotation; with zero turns the picture is taken with QImage::copy() instead.
        const int turns = Config ? int(Config->DefaultConfig.DefaultRotation) & 3 : 0;
        const QImage sample = late ? QImage() : turns ? Value.transformed(QTransform().rotate(90.0 * turns)) : Value.copy();
        // Flushed whether or not the snapshot came late.
        Sender->FlushSnapShot();
        if (late)
            return;
        // The window runs a loop of its own; the engine's message must be over by then.
        QTimer::singleShot(0, [AOpen, sample] { core::guarded([&] { AOpen(sample); }); });
    });
    // A camera that runs but sends nothing must not leave the button dead.
    QTimer::singleShot(AWaitMs, [AOpen, opened] {
        if (*opened)
            return;
        *opened = true;
        core::guarded([&] { AOpen(QImage()); });
    });
}

void TFormOCRTool::ApplyToSample()
{
    TvxBitmap bitmap;
    // The result starts as the original's picture; without the library it stays that way.
    bitmap.assign(imgOriginal->bitmap());
    if (!AssistMissing())
        OCRAssist->ImageProcess(bitmap, bitmap, chkDeskew->isChecked(), chkGreyScale->isChecked(),
            chkRemoveLines->isChecked(), uint32_t(core::Round(spnMinPixel->value())),
            uint32_t(core::Round(spnDilate->value())), uint32_t(std::max(0, cmbRotation->itemIndex()) * 90));
    // The result viewer is filled even when the library is missing.
    showFitted(*imgResult, bitmap);
    // An unchanged copy alone would pass for a clean-up that changed nothing.
    if (AssistMissing())
        ui::MessageBox::warning(Language ? Language->u_OCRConfig().txtNoAssist : QString(),
            Language ? Language->u_OCRConfig().txtWindow : QString());
}

void TFormOCRTool::StoreOptions()
{
    if (!OCRConfig)
        return;
    TOCRConfigRecord& v = OCRConfig->Value;
    v.UseOption = chkUseAssist->isChecked();
    v.Deskew = chkDeskew->isChecked();
    v.Greyscale = chkGreyScale->isChecked();
    v.RemoveLines = chkRemoveLines->isChecked();
    // Clamped to the same ranges the controls offer, so the stored record stays within them
    // whatever the boxes hold.
    v.Rotation = std::clamp(cmbRotation->itemIndex(), 0, 3);
    v.Dilate = std::clamp(int32_t(core::Round(spnDilate->value())), 1, 10);
    v.MinPixel = std::clamp(int32_t(core::Round(spnMinPixel->value())), 0, 100);
}

void TFormOCRTool::btnClick(TvxObject* Sender)
{
    switch (Sender ? Sender->tag() : 0) {
    case tagApply:
        // Apply also stores the options, so the settings just tried are kept even if Close
        // follows.
        ApplyToSample();
        StoreOptions();
        break;
    case tagOk:
        StoreOptions();
        close();
        break;
    case tagClose:
        // Close leaves OCRConfig as it was last stored.
        close();
        break;
    default:
        break;
    }
}

// These handlers are empty; the close action is left as passed.
void TFormOCRTool::FormClose(ui::CloseAction&) { }

void TFormOCRTool::FormDestroy() { }

void TFormOCRTool::FormResize() { }
