#pragma once
// The board window: borderless over the desktop's work area, holding one drawing canvas and the
// pop-ups that appear over an area the teacher selects. The toolbar creates it hidden, shows it in
// board mode and drives it through the members below; the window has no commands of its own.
#include "common/unitOCRReader.h"
#include "draw/u_KAVRI2DDrawCanvas.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"
#include "video/unitDefine.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TCanvasForm : public ui::Form {
public:
    TCanvasForm();
    ~TCanvasForm() override;

    // Used by the toolbar.
    void Clear();
    // The still the board is drawn over: a picture layer at (x, y) that pans and zooms with the drawing.
    void SetBackground(float x, float y, const gfx::Bitmap& Value);
    // A picture brought over from the live window: selected in the middle, ready to move and turn.
    void ImportImage(const gfx::Bitmap& Avalue);
    void LoadImage();
    // Writes the whole board; true when the file was written (the user is told either way).
    bool SaveImage();
    TDrawTool DrawTool() const;
    void SetDrawTool(TDrawTool AValue);
    uint32_t DrawColor() const;
    void SetDrawColor(uint32_t AValue);
    float DrawThickness() const;
    void SetDrawThickness(float AValue);
    float Zoom() const;
    void SetZoom(float AValue);
    void SetBackgroundBitmap(const gfx::Bitmap& AValue);
    void SetBackgroundColor(const QString& AValue);
    TOCRLanguage OCRMode() const;
    void SetOCRMode(TOCRLanguage AValue);

    // The area the teacher selected, and what can be done with it.
    void AreaSelected(TvgRect AValue);
    // Writes the area into AFolder's folder of the day, or, with an empty AFolder, where the save
    // dialog says. AFileName is the file written, empty when nothing was.
    bool SaveArea(const QString& AFolder, QString& AFileName);
    bool CopyArea();
    void CutArea();
    void SearchArea();
    void OCRArea(TOCRType AMode);
    void OCRAreaToClipboard();
    bool SaveOCRImage(QString& AFileName);
    // Runs the reader with the board kept still and a busy note on it.
    TOCRReaderResult ExecuteOCR(const QString& AImageFile, TOCRType AMode, TOCRLanguage ALanguage);
    // The same for the picture's text alone, with no document left behind.
    TOCRReaderResult ExecuteOCRText(const QString& AImageFile, TOCRLanguage ALanguage);
    void ShowAreaPopup(bool AShow);
    void ShowOCRPopup();
    // The area pop-up of the running edition, or null.
    TvgImage* AreaPopup() const;
    // The board folder, or the capture folder when none is set.
    static QString BoardFolder();

    void CanvasMouseWheel(int AWheelDelta);
    void AreaAFClick(ui::Object* Sender);
    void AreaEBookClick(ui::Object* Sender);
    void AreaTTSClick(ui::Object* Sender);
    void OCRPopupClick(ui::Object* Sender);

    TKAVRI2DDrawCanvas* DrawCanvas() const { return FDrawCanvas; }
    TvgRect Rect() const { return FRect; }
    bool Busy() const { return FBusy; }

    TOCRReader Reader;
    ui::Form* hWndOwner = nullptr;

    // The scene tree.
    ui::Object* Root1 = nullptr;
    TvgImage* popupArea = nullptr;
    TvgImage* popupAreaEBook = nullptr;
    TvgImage* popupAreaTTS = nullptr;
    TvgImage* popupAreaOCR = nullptr;
    TvxBitmapStateButton* btnSave = nullptr;
    TvxBitmapStateButton* btnCopy = nullptr;
    TvxBitmapStateButton* btnCut = nullptr;
    TvxBitmapStateButton* btnExit = nullptr;
    TvxBitmapStateButton* btnSaveEBook = nullptr;
    TvxBitmapStateButton* btnCopyEBook = nullptr;
    TvxBitmapStateButton* btnCutEBook = nullptr;
    TvxBitmapStateButton* btnSearchEBook = nullptr;
    TvxBitmapStateButton* btnOCREbook = nullptr;
    TvxBitmapStateButton* btnExitEBook = nullptr;
    TvxBitmapStateButton* btnSaveTTS = nullptr;
    TvxBitmapStateButton* btnCopyTTS = nullptr;
    TvxBitmapStateButton* btnCutTTS = nullptr;
    TvxBitmapStateButton* btnSearchTTS = nullptr;
    TvxBitmapStateButton* btnOCRTTS = nullptr;
    TvxBitmapStateButton* btnTTS = nullptr;
    TvxBitmapStateButton* btnExitTTS = nullptr;
    TvxBitmapStateButton* btnOCRPDF = nullptr;
    TvxBitmapStateButton* btnOCRWORD = nullptr;
    TvxBitmapStateButton* btnOCROpen = nullptr;
    TvxBitmapStateButton* btnOCRTXT = nullptr;
    TvxBitmapStateButton* btnOCRTxtCopy = nullptr;
    TvxBitmapStateButton* btnOCRExit = nullptr;
    TvgRectangle* btnOCR_Han = nullptr;
    TvgRectangle* btnOCR_Eng = nullptr;

private:
    void BuildLayout();
    void SetupForm();
    void FormShow();
    void ButtonClick(ui::Object* Sender);
    void LeaveArea();
    // Where the area's pictures go, made when missing; empty (and the user told) when it cannot be.
    QString MakeFolder(const QString& AFolder);
    // Writes the area's picture: over AFileName when the user chose it, else as a new file under
    // the first free name of its series. The name written, or empty (and the user told).
    QString WriteArea(const QString& AFileName, bool ANewFile);
    void Inform(const QString& AText, const QString& ACaption);
    // The window the board's file dialogs belong to.
    ui::Form* DialogOwner();
    TOCRReaderResult RunReader(const std::function<TOCRReaderResult()>& ARun);
    // AWhy, when known, goes on a line of its own below the text.
    void Fail(const QString& AText, const QString& ACaption, const QString& AWhy = {});

    TKAVRI2DDrawCanvas* FDrawCanvas = nullptr;
    TvgRect FRect {};
    // Where the last press of an area drag ended, in window coordinates.
    QPointF FReleasePos;
    bool FBusy = false;
};

// The name of a picture saved now under AFolder: "<folder>/<yyyy-mm-dd>/<time>" + AExt, or
// "<folder>/<time>" + AExt without the folder of the day. The first of its series: the writer
// takes the first free one as it writes (WriteNewFile).
QString BoardPictureName(const QString& AFolder, bool ADayFolder, const QString& AExt);

// The board's picture as a new file of AFileName's type under the first free name of its series;
// the name written, or empty with AWhy.
QString WriteNewPicture(const QImage& APicture, const QString& AFileName, QString* AWhy);
