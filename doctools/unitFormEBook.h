#pragma once
// The e-book window: the live picture with the two page areas over it, the list of pages taken,
// and the commands that make a PDF or hand the pages to the e-book program.
#include "common/unitOCRReader.h"
#include "doctools/unitEBookObjects.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"

#include <QImage>
#include <memory>

class TDSVideo;
class TvxObjectDragger;
using TQueryFrameCallBack = std::function<void(TDSVideo* Sender, const QImage& Value)>;

// The reader gets a minute to start and a while for every page on top.
int EBookPDFTimeoutMs(int APageCount);
// The PDF of every page picture of AWorkFolder through the OCR reader, into AOutput. A time-out
// ends the reader; a failed run leaves no document behind.
TOCRReaderResult EBookMakePDF(const QString& AWorkFolder, const QString& AOutput, TOCRLanguage ALanguage, int ATimeoutMs);
// The installed e-book program, or empty.
QString EBookProgramPath();

class TFormEbook : public ui::Form {
public:
    TFormEbook();
    ~TFormEbook() override;

    TDSVideo* DSVideo() const { return FDSVideo; }
    void SetDSVideo(TDSVideo* AValue) { FDSVideo = AValue; }
    ui::Form* OwnerForm() const { return FOwnerForm; }
    void SetOwnerForm(ui::Form* AValue) { FOwnerForm = AValue; }
    TEBookManager& EBookManager() { return *FEBookManager; }
    TEBookArea* AreaLeft() const { return FAreaLeft.get(); }
    TEBookArea* AreaRight() const { return FAreaRight.get(); }
    // Whether the reader is making a PDF now.
    bool Busy() const { return FBusy; }
    // How long the reader may take for a number of pages; EBookPDFTimeoutMs unless a test sets it.
    std::function<int(int APageCount)> PDFTimeoutMs;
    // Opens the OCR settings window with the camera's snapshot; OpenOCRTool unless a test sets it.
    std::function<void(const QImage& ASnapShot)> ShowOCRToolWindow;
    // Minimises the whole program (the toolbar's part); without it only this window goes.
    std::function<void()> OnMinimizeApplication;

    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void FormResize() {}
    void ButtonClick(ui::Object* Sender);
    void ExecuteButton(int ATag);
    void edtStartPageKillFocus();
    void FrameReady(TDSVideo* Sender, const QImage& Value);
    void AreaMoveTo(TvxVisualObject* Sender, float& DX, float& DY, bool& bX, bool& bY);
    void ChooseWorkFolder();
    void StartSlideShow();
    void CreateEbook();
    void CreatePDF();
    QString FindEbookProgram() const;
    void RunEbookProgram();
    void PagesChanged();

    // The controls.
    ui::Object* Root1 = nullptr;
    TvxLayout* LayoutLeft = nullptr;
    TvxLayout* LayoutView = nullptr;
    TvxLayout* LayoutRightBottom = nullptr;
    TvxHudListBox* lbxImageList = nullptr;
    TvxText* lblCount = nullptr;
    TvxHudButton* btnOpenExplorer = nullptr;
    TvxImage* imgCamera = nullptr;
    TvxBitmapStateButton* btnSysMinimize = nullptr;
    TvxBitmapStateButton* btnSysQuit = nullptr;
    TvxHudPanel* pnlTopBar = nullptr;
    TvxHudButton* btnWorkFolder = nullptr;
    TvxText* txtWorkFolder = nullptr;
    TvxImage* imgStartPage = nullptr;
    TvxHudTextBox* edtStartPage = nullptr;
    TvxBitmapStateButton* btnSetLeft = nullptr;
    TvxBitmapStateButton* btnSetRight = nullptr;
    TvxBitmapStateButton* btnSaveShot = nullptr;
    TvxBitmapStateButton* btnSlideShow = nullptr;
    TvxBitmapStateButton* btnCreateEBook = nullptr;
    TvxBitmapStateButton* btnConfig = nullptr;
    TvxBitmapStateButton* btnQuit = nullptr;

private:
    void SetHints();
    void LayoutPicture(int AWidth, int AHeight);
    TexRect PictureBounds() const;

    // The picture stands still while a page is taken, the folder chosen or an e-book made: frames
    // are given back without being shown.
    bool FPictureHeld = false;
    TDSVideo* FDSVideo = nullptr;
    ui::Form* FOwnerForm = nullptr;
    bool FFirstTime = true;
    bool FFramesTaken = false;
    TQueryFrameCallBack FSaveOnFrame;
    std::unique_ptr<TEBookArea> FAreaLeft;
    std::unique_ptr<TEBookArea> FAreaRight;
    std::unique_ptr<TEBookManager> FEBookManager;
    std::unique_ptr<TvxObjectDragger> FDragger;
    QImage FFrameBuffer[2]; // the latest frames, turned
    int FFrameIndex = 0;
    bool FBusy = false;
    // Where the PDF was saved last in this run.
    QString FPDFFolder;
};

// ASource turned clockwise by AQuarterTurns x 90 degrees into ATarget, already of the turned size.
void RotateFrame(const QImage& ASource, QImage& ATarget, int AQuarterTurns);

extern TFormEbook* FormEbook;
