// The settings window's scene: frame, tab column and the three pages.
#include "app/u_Setting.h"

namespace {

const QColor White = QColor::fromRgba(0xFFFFFFFF);

// Every label is 22 high, like the boxes and lists, so rows line up. Hit testing is off so clicks
// pass to whatever lies beneath.
TvxHudLabel* Label(ui::Object* AParent, const char* AName, float X, float Y, float W)
{
    auto* l = new TvxHudLabel(AParent);
    l->setName(QLatin1String(AName));
    l->setBounds(X, Y, W, 22);
    l->setHitTest(false);
    return l;
}

// Sets only the name and bounds; the caller sets the text and the font.
TvxHudButton* Button(ui::Object* AParent, const char* AName, float X, float Y, float W, float H)
{
    auto* b = new TvxHudButton(AParent);
    b->setName(QLatin1String(AName));
    b->setBounds(X, Y, W, H);
    return b;
}

// The small button beside a text box that opens a chooser.
TvxHudButton* PictureButton(ui::Object* AParent, const char* AName, float X, float Y)
{
    auto* b = Button(AParent, AName, X, Y, 20, 23);
    b->setText(QStringLiteral("..."));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

TvxHudComboBox* Combo(ui::Object* AParent, const char* AName, float X, float Y, float W)
{
    auto* c = new TvxHudComboBox(AParent);
    c->setName(QLatin1String(AName));
    c->setBounds(X, Y, W, 22);
    return c;
}

TvxHudTextBox* Edit(ui::Object* AParent, const char* AName, float X, float Y, float W)
{
    auto* e = new TvxHudTextBox(AParent);
    e->setName(QLatin1String(AName));
    e->setBounds(X, Y, W, 22);
    return e;
}

// Each page fills its parent's whole client area, so all three pages made on the body take the
// same place.
TvxRectangle* Page(ui::Object* AParent, const char* AName)
{
    auto* r = new TvxRectangle(AParent);
    r->setName(QLatin1String(AName));
    r->setAlign(ui::Align::Client);
    r->setFill(TvxBrush::none());
    r->setStroke(TvxBrush::solid(White));
    r->setRadius(5, 5);
    return r;
}

// A rectangle with a centred text, clicked as one.
std::pair<TvxRectangle*, TvxText*> Toggle(ui::Object* AParent, const char* AName, const char* ATextName,
    float X, float Y, float W, float H, float ARadius)
{
    auto* r = new TvxRectangle(AParent);
    r->setName(QLatin1String(AName));
    r->setBounds(X, Y, W, H);
    r->setRadius(ARadius, ARadius);
    r->setStroke(TvxBrush::none());
    r->setFill(TvxBrush::none());
    r->setCursor(Qt::PointingHandCursor);
    // The text fills the rectangle and ignores hits, so a click anywhere lands on the rectangle.
    auto* t = new TvxText(r);
    t->setName(QLatin1String(ATextName));
    t->setAlign(ui::Align::Client);
    t->setHitTest(false);
    t->setFill(TvxBrush::solid(White));
    t->setHorzTextAlign(ui::TextAlign::Center);
    t->setVertTextAlign(ui::TextAlign::Center);
    return { r, t };
}

}

void TSettingForm::BuildLayout()
{
    ui::Object* root = &scene().root();
    SettingWindow = new TvxHudWindow(root);
    SettingWindow->setName(QStringLiteral("SettingWindow"));
    SettingWindow->setAlign(ui::Align::Contents);
    SettingWindow->setShowCloseButton(false);
    SettingWindow->setShowSizeGrip(false);
    // Dragging the window moves the whole form.
    SettingWindow->setDragMode(ui::DragMode::Form);
    ui::Font bold = SettingWindow->font();
    bold.bold = true;
    SettingWindow->setFont(bold);
    // Inner spacing: the caption and the close picture share the top row, the buttons keep off the edge.
    SettingWindow->setMargins({ 14, 12, 14, 16 });

    Layout4 = new TvxLayout(SettingWindow);
    Layout4->setName(QStringLiteral("Layout4"));
    Layout4->setAlign(ui::Align::Top);
    Layout4->setHeight(22);
    // At 24 by 22 the close picture exactly fills the 22-high top row, pushed to the right.
    vxBtnClose = new TvxHudCloseButton(Layout4);
    vxBtnClose->setName(QStringLiteral("vxBtnClose"));
    vxBtnClose->setSize(24, 22);
    vxBtnClose->setAlign(ui::Align::Right);
    // Closing goes through the Cancel path, not straight to the form.
    vxBtnClose->setCloseForm(false);

    Layout2 = new TvxLayout(SettingWindow);
    Layout2->setName(QStringLiteral("Layout2"));
    Layout2->setAlign(ui::Align::Bottom);
    Layout2->setHeight(28);
    Layout3 = new TvxLayout(Layout2);
    Layout3->setName(QStringLiteral("Layout3"));
    // There are three 80-wide buttons with two 6-wide gaps, so the width is 252; the buttons sit
    // at x 0, 86 and 172, and the last one ends at 252.
    Layout3->setSize(3 * 80 + 2 * 6, 28);
    Layout3->setAlign(ui::Align::Right);
    // Starting at y 6 with a height of 22, the buttons end at 28, the bottom bar's height.
    vxBtnConfirm = Button(Layout3, "vxBtnConfirm", 0, 6, 80, 22);
    vxBtnApply = Button(Layout3, "vxBtnApply", 86, 6, 80, 22);
    vxBtnCancel = Button(Layout3, "vxBtnCancel", 172, 6, 80, 22);

    rectLeft = new TvxRectangle(SettingWindow);
    rectLeft->setName(QStringLiteral("rectLeft"));
    rectLeft->setAlign(ui::Align::Left);
    rectLeft->setWidth(152);
    // Level with the pages beside it, which sit inside the body's padding and margins.
    rectLeft->setPadding({ 0, 9, 0, 9 });
    rectLeft->setFill(TvxBrush::none());
    rectLeft->setStroke(TvxBrush::solid(White));
    rectLeft->setRadius(5, 5);
    // The tabs step by 33 (27 high plus a 6 gap). x 15 with width 122 centres them in the 152-wide
    // column (15 + 122 + 15).
    std::tie(tabVideo, txtVideo) = Toggle(rectLeft, "tabVideo", "txtVideo", 15, 10, 122, 27, 5);
    std::tie(TabProgram, txtProgram) = Toggle(rectLeft, "TabProgram", "txtProgram", 15, 43, 122, 27, 5);
    std::tie(TabOCR, txtOCR) = Toggle(rectLeft, "TabOCR", "txtOCR", 15, 76, 122, 27, 5);
    // x 19 with width 114 centres these buttons in the 152-wide column (19 + 114 + 19).
    vxBtnRequestRemote = Button(rectLeft, "vxBtnRequestRemote", 19, 0, 114, 22);
    vxBtnHelp = Button(rectLeft, "vxBtnHelp", 19, 0, 114, 22);

    // Aligned to client, the body takes the space that the top row, the bottom bar and the left
    // column leave.
    LayoutBody = new TvxLayout(SettingWindow);
    LayoutBody->setName(QStringLiteral("LayoutBody"));
    LayoutBody->setAlign(ui::Align::Client);
    // The 4 of margin plus the 5 of padding make the 9 that the left column pads at its top and
    // bottom.
    LayoutBody->setPadding(ui::Bounds::all(5));
    LayoutBody->setMargins({ 0, 4, 0, 4 });
    rectVideo = Page(LayoutBody, "rectVideo");
    RectProgram = Page(LayoutBody, "RectProgram");
    rectOCR = Page(LayoutBody, "rectOCR");

    // Camera page: a label row over each of the two wide lists, then label and list side by side.
    constexpr float L = 14, C = 150;
    // Labels on the side-by-side rows are C - L = 136 wide, so they end where the lists at x 150
    // begin. The wide lists are 302 wide, and their buttons start 6 after them at 322.
    txtVideoDevice = Label(rectVideo, "txtVideoDevice", L, 10, 400);
    vxCmbDeviceList = Combo(rectVideo, "vxCmbDeviceList", L, 34, 302);
    btnRemakeVideoDevice = Button(rectVideo, "btnRemakeVideoDevice", L + 308, 34, 112, 22);
    txtCameraResolution = Label(rectVideo, "txtCameraResolution", L, 66, 400);
    vxCmbFormatList = Combo(rectVideo, "vxCmbFormatList", L, 90, 302);
    vxBtnVideoFilter = Button(rectVideo, "vxBtnVideoFilter", L + 308, 90, 112, 22);
    // The side-by-side rows go down in steps of 34, from 130 to 302.
    txtRecordResolution = Label(rectVideo, "txtRecordResolution", L, 130, C - L);
    vxCmbRecordResolution = Combo(rectVideo, "vxCmbRecordResolution", C, 130, 150);
    txtBasicRotation = Label(rectVideo, "txtBasicRotation", L, 164, C - L);
    vxCmbDefaultRotation = Combo(rectVideo, "vxCmbDefaultRotation", C, 164, 150);
    txtZoomValue = Label(rectVideo, "txtZoomValue", L, 198, C - L);
    sbZoomvalue = new TvxHudNumberBox(rectVideo);
    sbZoomvalue->setName(QStringLiteral("sbZoomvalue"));
    sbZoomvalue->setBounds(C, 198, 80, 22);
    // Integer-typed, so the zoom is kept as a whole percentage.
    sbZoomvalue->setValueType(ui::NumberType::Integer);
    // C + 86 puts the percent sign 6 after the 80-wide number box.
    txtZoomPercent = Label(rectVideo, "txtZoomPercent", C + 86, 198, 20);
    txtZoomPercent->setText(QStringLiteral("%"));
    txtBackgroundColor = Label(rectVideo, "txtBackgroundColor", L, 232, C - L);
    cmbBackgroundColor = Combo(rectVideo, "cmbBackgroundColor", C, 232, 150);
    chkImageInterpolation = new TvxHudCheckBox(rectVideo);
    chkImageInterpolation->setName(QStringLiteral("chkImageInterpolation"));
    chkImageInterpolation->setBounds(L, 268, 400, 22);
    // This is the capture-resolution row's label, the last row on the camera page.
    Text7 = Label(rectVideo, "Text7", L, 302, C - L);
    vxCmbCaptureResolution = Combo(rectVideo, "vxCmbCaptureResolution", C, 302, 150);

    // Program page: label, text box and chooser button on each row.
    constexpr float E = 140, EW = 250, B = E + EW + 6;
    // With E = 140 and EW = 250, each label is 126 wide, each box spans 140 to 390, and the
    // chooser sits at B = 396, 20 wide.
    txtCaptureFolder = Label(RectProgram, "txtCaptureFolder", L, 10, E - L);
    vxEdtSavePath = Edit(RectProgram, "vxEdtSavePath", E, 10, EW);
    vxBtnSavePath = PictureButton(RectProgram, "vxBtnSavePath", B, 10);
    txtImageEditor = Label(RectProgram, "txtImageEditor", L, 44, E - L);
    vxEdtImageEditor = Edit(RectProgram, "vxEdtImageEditor", E, 44, EW);
    vxBtnOpenImageEditor = PictureButton(RectProgram, "vxBtnOpenImageEditor", B, 44);
    txtBoardFolder = Label(RectProgram, "txtBoardFolder", L, 78, E - L);
    vxEdtBoardSavePath = Edit(RectProgram, "vxEdtBoardSavePath", E, 78, EW);
    vxBtnOpenBoardSaveFolder = PictureButton(RectProgram, "vxBtnOpenBoardSaveFolder", B, 78);
    txtCloud = Label(RectProgram, "txtCloud", L, 112, E - L);
    // The cloud row has a text box only and no chooser button.
    vxEdtCloud = Edit(RectProgram, "vxEdtCloud", E, 112, EW);
    txtMenuScale = Label(RectProgram, "txtMenuScale", L, 146, E - L);
    // The two size toggles are each 90 wide, at x 140 and 236, with a 6 gap between them and
    // smaller corners than the tabs.
    std::tie(vxBtnMenuLarger, vxTxtLarger) = Toggle(RectProgram, "vxBtnMenuLarger", "vxTxtLarger", E, 146, 90, 22, 3);
    std::tie(vxBtnMenuSmaller, vxTxtSmaller) = Toggle(RectProgram, "vxBtnMenuSmaller", "vxTxtSmaller", E + 96, 146, 90, 22, 3);
    txtSlideShow = Label(RectProgram, "txtSlideShow", L, 180, E - L);
    vxedtSlideShow = Edit(RectProgram, "vxedtSlideShow", E, 180, EW);
    vxBtnOpenSlideShow = PictureButton(RectProgram, "vxBtnOpenSlideShow", B, 180);
    // LayoutMail and LayoutSearch get the same bounds at y 214, so they overlap; this method does
    // not choose which one shows.
    LayoutMail = new TvxLayout(RectProgram);
    LayoutMail->setName(QStringLiteral("LayoutMail"));
    LayoutMail->setBounds(0, 214, 440, 24);
    txtEmailAddress = Label(LayoutMail, "txtEmailAddress", L, 0, E - L);
    vxEdtMail = Edit(LayoutMail, "vxEdtMail", E, 0, EW);
    LayoutSearch = new TvxLayout(RectProgram);
    LayoutSearch->setName(QStringLiteral("LayoutSearch"));
    LayoutSearch->setBounds(0, 214, 440, 24);
    txtSearchSite = Label(LayoutSearch, "txtSearchSite", L, 0, E - L);
    cmbSearchSite = Combo(LayoutSearch, "cmbSearchSite", E, 0, 200);
    // Editable, so a site that is not in the list can be typed in.
    cmbSearchSite->setEditable(true);
    // E + 206 puts the default button 6 after the 200-wide site list.
    btnSearchDefault = Button(LayoutSearch, "btnSearchDefault", E + 206, 0, 80, 22);
    // The AR row keeps the 34 step below the shared mail and search slot.
    txtAr = Label(RectProgram, "txtAr", L, 248, E - L);
    txtAr->setText(QStringLiteral("AR"));
    edtAr = Edit(RectProgram, "edtAr", E, 248, EW);
    btnOpenAR = PictureButton(RectProgram, "btnOpenAR", B, 248);

    // OCR page.
    txtOCROption = Label(rectOCR, "txtOCROption", L, 10, 400);
    rdoOCRKorean = new TvxHudRadioButton(rectOCR);
    rdoOCRKorean->setName(QStringLiteral("rdoOCRKorean"));
    rdoOCRKorean->setBounds(L + 10, 40, 300, 22);
    rdoOCREnglish = new TvxHudRadioButton(rectOCR);
    rdoOCREnglish->setName(QStringLiteral("rdoOCREnglish"));
    rdoOCREnglish->setBounds(L + 10, 68, 300, 22);
    // Giving both radio buttons one group name makes them a single group: checking one clears the
    // other.
    for (TvxHudRadioButton* r : { rdoOCRKorean, rdoOCREnglish })
        r->setGroupName(QStringLiteral("OCRLanguage"));
    // The OCR tool button is taller than the others, at 116 by 40.
    btnOCRTool = Button(rectOCR, "btnOCRTool", L, 104, 116, 40);

    // Texts of some languages are long for the buttons' fixed widths.
    ui::Font small = vxBtnRequestRemote->font();
    // The four buttons take a 9-point copy of the font the remote-support button already has.
    small.size = 9;
    for (TvxHudButton* b : { vxBtnRequestRemote, vxBtnHelp, btnRemakeVideoDevice, vxBtnVideoFilter })
        b->setFont(small);
}
