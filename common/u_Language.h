#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Texts.h"

namespace ini {
class IniFile;
}

// Every text the windows show, read once from "Language.ini" with a Korean text built in for
// each key, so that the program speaks Korean without any language file.

struct THint_Menu {
    QString EXIT, Minimize, Setting, Brightness, Contrast, FocusStep, ManualFocus, AutoFocus, Negative,
        ResetFocus, LedOn, LedOff, ShowGrid, Capture, AutoCapture, RecordMode, OpenCapture, ZoomIn, ZoomOut,
        Resize, SelectArea, Rotation, Editor, Split, VornZoom, TTS, EBOOK, OCR, Email, Picasa, Ndrive, AR,
        BoardMode, Iconize, Draw_Load, Draw_Move, Draw_Pen, Draw_Figure, Draw_Save, Draw_Eraser,
        Draw_Thickness, Draw_PenColor;
};

struct THINT_View {
    QString Export_Save, Export_Cut, Export_Copy, Export_VornZoom, Export_TTS, Export_EBook, Export_Search,
        Export_OCR, Record_Start, Record_play, Record_Pause, Record_Stop, Record_Exit, Capture_Draw,
        Capture_Save, Capture_AUto, Capture_Exit, Compare_Open, Compare_Zoomin, Compare_ZoomOut, Compare_Exit;
};

struct THint_OCR {
    QString OCR_TXT, OCR_DOC, OCR_PDF, OCR_OPENFOLDER, OCR_TEXTCOPY, OCR_ESCAPE;
};

struct THint_Board {
    QString Open, Move, Pen, Shape, Save, Eraser, Thickness, Color, ZoomIn, ZoomOut, Area, Escape;
};

struct THint_SubCompare {
    QString BtnOpen, BtnZoomIn, BtnZoomOut, BtnExit;
};

struct THint_SubMovie {
    QString BtnRecord, BtnStop, BtnPlay, BtnPause, BtnExit;
};

struct THint_SubAreaAF {
    QString BtnSave, BtnCopy, BtnCut, BtnExit;
};

struct THint_SubAreaEBook {
    QString BtnSave, BtnCopy, BtnCut, BtnInternet, BtnOCR, BtnExit;
};

struct THint_SubAreaTTS {
    QString BtnSave, BtnCopy, BtnCut, BtnInternet, BtnOCR, BtnTTS, BtnExit;
};

struct TCaption_Popup {
    QString Thickness1, Thickness2, Thickness3, Thickness4, Thickness5, Thickness6, Line, Rectangle, FilLRect,
        Circle, Eraser, EraserRect, EraserAll;
};

struct TUserMessage {
    QString Saved, RecordStart, RecordStop, CopyToClipboard, NotSupportRes;
    // What the text recognition tells; these keys are ours, the shipped language files may lack them.
    QString OCRNoReader, OCRNotStarted, OCRBadArguments, OCRNoPicture, OCRCannotWrite, OCRNoData, OCRNoText,
        OCRFailed, OCRTimedOut, OCRCancelled, OCRBusy;
    // What the pictures' writers, the board and the settings folder tell; our own keys too.
    QString PictureNotSaved, StillNotSaved, PictureNotEncoded, FolderNotMade, ChooseOtherFolder, NoPictureFolder, NotAPicture, BoardNotSaved, OpenClearsBoard, OCRRunning, BadSearchSite, SettingsNotWritable, SettingsNotSaved, AlreadyRunning;
    // What the platform layer tells (opening, dialogs, picture files, the camera), by its own ids.
    std::array<QString, core::TextCount> Platform;
};

struct TSetting {
    QString CAPTION_DEFAULT, CAPTION_HIGHT, lblDefault_VideoDevice, lblDefault_VideoFormat, btnDefault_Filter,
        btnDefault_Pin, lblDefault_CaptureRes, lblDefault_RecordRes, lblDefault_Rotate, lblDefault_SaveFormat,
        lblDefault_PathImage, lblDefault_PathRecord, lblDefault_PathEditor, chkUserPenTool, gbVornZoom,
        lblVornZoomSaveTemp, lblVornZoomOutputTemp, chkAutoDelSaveTemp, chkAutoDelOutputTemp, lblMenuScale,
        gbOcr, rdoOcr_korean, rdoOcr_English, lblMail, btnSupport, btnUpdate, btnDefaultURL, btnApply, btnCancel;
};

struct TAuto {
    QString Caption, btnStart, btnStop, btnPause, btnClose, lblSaveDelay, lblSaveCOunt, lblSaveDelayUnit,
        lblSaveCountUnit;
};

struct TCaption_TTS {
    QString Caption, GBlanguage, RdoKorean, RdoEnglish, RdoChina, RdoJapen, GBVoice, RdoMale, RdoFemale,
        GBSpeed, GBVolumn, GBPitch, chkRepeat, BtnPlay, BtnPause, BtnRestart, BtnStop, BtnLoad, BtnSave;
    // The resume button's own text: BtnRestart reads "from the start", which the button does not do.
    QString BtnResume;
    // What the speech window tells about a text file it could not open or save.
    QString MsgTextTooLarge, MsgTextUnreadable, MsgTextNotSaved;
    // Told once when speech cannot be heard for want of a sound output.
    QString MsgNoSoundOutput;
    // Asked before new text replaces text the user typed or changed and has not saved.
    QString MsgReplaceText;
};

struct Tu_SettingUI {
    QString Title, TabVideo, TabProgram, TabOCR, TextVideoDevice, TextCameraResolution, TextRecordResolution,
        TextBasicRotation, TextBoardFolder, TextImageEditor, TextCaptureFolder, TextImageType, TextEmailAddress,
        TextMenuScale, TextSearchSite, TextTTSEnglish, TextCloud, TextSlideShow, TextDefaultZoom,
        TextBackgroundColor, chkImageInterpolation, ButtonSearchDefault, ButtonRemakeVideo, ButtonVideoFilter,
        ButtonMenuLarger, ButtonMenuSmaller, ButtonRequestRemote, ButtonHelp, ButtonConfirm, ButtonApply,
        ButtonCancel, TextOCROption, TextRDOKorean, TextRDOEnglish, ButtonOCRTool, SelDirButtonText,
        SelDirInputTitle, SelDirQueryText, MsgInvalidCameraSet, MsgCaptionInvalidCameraSet;
    // Paths the settings kept, the folder chooser's new-folder reports, the camera properties' names.
    QString MsgKeptSettings, SelDirBadName, SelDirNotCreated, SelDirEmptyName, SelDirDotName, SelDirSlashName, SelDirControlName, PropBrightness, PropContrast, PropHue, PropSaturation, PropSharpness, PropGamma, PropColorEnable, PropWhiteBalance, PropBacklight, PropGain;
};

struct Tu_VideoUI {
    QString ChangingToRecordResolution, ChangingToVideoResolution, SaveAs, MsgCaptionSaveAS;
    // What the video window tells about recordings, the camera and the area; our own keys.
    QString MsgRecordNotStarted, MsgRecordStoppedByError, MsgRecordKeptUntilError, MsgRecordNotFinished, MsgCameraStopped, MsgNoRecording, MsgRecordingGone, MsgAreaOutside, MsgNoPictureToRead, MsgCameraGone, MsgFormatNotOffered, MsgCameraFailed, MsgNoRecordFile;
};

struct Tu_MainUI {
    QString ButtonNaviHide, ButtonNaviShow, AutoCapWindow, TextAutoCaptureInterval, TextAutoCaptureCount,
        LabelAutoCaptureSec, LabelAutoCapturePieces, ButtonAutoCaptureStart, ButtonAutoCapturePause,
        ButtonAutoCaptureStop, ButtonAutoCaptureClose, MsgCapture, MsgCaptionCapture, MsgAutoCapture,
        MsgCaptionAutoCapture, MsgNoneImageEditor, MsgNoneTTSEnglish, MsgCaptionNoneTTSEnglish,
        MsgCaptionNoneImageEditor, MsgChangingToBoardMode, MsgRestoringToVideoMode;
    // A board without its still, and the AR program's failures.
    QString MsgBoardNoStill, MsgNoARProgram, MsgARNotFound, MsgARNotStarted;
};

struct Tu_EBookUI {
    QString MsgFileExists, MsgCaptionFileExists, MsgNoneEBookPath, MsgCaptionNoneEBookPath, MsgNoneFolder,
        MsgCaptionNoneFolder, MsgDeniedSameFolder, MsgCaptionDeniedSampleFolder, MsgSelectFolder, MsgDialogEbook,
        MsgLimit, MsgWaitForConvert, BtnSaveAsSingle, BtnSaveAsEach, BtnCancel;
    // The page list's questions and reports, each after the page's name in quotes.
    QString MsgDeletePage, MsgCaptionDeletePage, MsgNoTrash, MsgTrashFailed, MsgPageNotWritten;
    // A shot whose page area lies beside the camera picture.
    QString MsgAreaOutside;
    // A shot or an e-book before any work folder was chosen.
    QString MsgNoWorkFolder;
    // The slide-show program's failures.
    QString MsgNoSlideShow, MsgSlideShowNotStarted;
};

struct Tu_TTSAttr {
    QString SpeedCaption, VolumeCaption, PitchCaption;
};

struct Tu_VornViewTTS {
    QString HintOCROn, HintOCROff, HintTextOn, HintTextOff, HintOCROpen, HintOCRZoomIn, HintOCRZoomOut,
        HintOCRArea, HintOCRRun, HintTextOpen, HintTextSave, HintSpeech, HintTextPlay, HintTextRepeat,
        HintTextPause, HintTextStop, HintTextRecord, HintQuit, MsgSuccess, MsgCaptionSuccess, MsgFailed,
        MsgCaptionFailed;
    int32_t SpeechCount = 0;
    std::array<QString, 3> SpeechIndex;
};

struct Tu_OCRConfig {
    QString txtWindow, txtOriginal, txtResult, txtUseOption, txtGroupDeskew, txtLabelDeskew, txtCheckDeskew,
        txtLabelRotate, txtGroupDespeckle, txtLabelDialte, txtLabelMinPixel, txtGroupEtc, txtCheckGreyscale,
        txtCheckRemoveLines, txtButtonApply, txtButtonOk, txtButtonClose, txtPS;
    QString txtNoAssist; // our own key; older language files lack it
};

class TLanguage {
public:
    // Reads "Language.ini" from userFolder when it is there, else from appFolder (both with a
    // trailing "/"); keys the file lacks keep their built-in text.
    TLanguage(const QString& userFolder, const QString& appFolder);
    // Built-in texts only, then the given file's texts over them.
    explicit TLanguage(const ini::IniFile& file);
    TLanguage(const TLanguage&) = delete;
    TLanguage& operator=(const TLanguage&) = delete;

    bool LoadINI(const ini::IniFile& file);
    // Writes every text back to the file it was read from; false when that failed.
    bool SaveINI();
    const QString& FileName() const { return FFileName; }

    const QString& Language() const { return FLanguage; }
    const QString& FileSaveFormatStr() const { return FFileSaveFormatStr; }
    const THint_Menu& Hint_Menu() const { return FHint_Menu; }
    const THINT_View& Hint_View() const { return FHint_View; }
    const THint_OCR& Hint_OCR() const { return FHint_OCR; }
    const THint_Board& Hint_Board() const { return FHint_Board; }
    const THint_SubCompare& Hint_SubCompare() const { return FHint_SubCompare; }
    const THint_SubMovie& Hint_SubMovie() const { return FHint_SubMovie; }
    const THint_SubAreaAF& Hint_SubAreaAF() const { return FHint_SubAreaAF; }
    const THint_SubAreaEBook& Hint_SubAreaEBook() const { return FHint_SubAreaEBook; }
    const THint_SubAreaTTS& Hint_SubAreaTTS() const { return FHint_SubAreaTTS; }
    const TCaption_Popup& Caption_Popup() const { return FCaption_Popup; }
    const TCaption_TTS& Caption_TTS() const { return FCaption_TTS; }
    const TUserMessage& UserMessage() const { return FUserMessage; }
    const TSetting& Setting() const { return FSetting; }
    const TAuto& Auto() const { return FAuto; }
    const Tu_SettingUI& u_SettingUI() const { return Fu_SettingUI; }
    const Tu_VideoUI& u_VideoUI() const { return Fu_VideoUI; }
    const Tu_MainUI& u_MainUI() const { return Fu_MainUI; }
    const Tu_EBookUI& u_EBookUI() const { return Fu_EBookUI; }
    const Tu_TTSAttr& u_TTSAttr() const { return Fu_TTSAttr; }
    const Tu_VornViewTTS& u_VornViewTTS() const { return Fu_VornViewTTS; }
    const Tu_OCRConfig& u_OCRConfig() const { return Fu_OCRConfig; }

    // The time part of a saved file's name, from FileSaveFormatStr.
    QString FormatFileSaveTime(const QTime& time) const;

    // One text of the table: its section, key and built-in text, and where it lands.
    struct Entry {
        const char* Section;
        const char* Key;
        const char16_t* Default;
        QString& (*Field)(TLanguage&);
    };
    static const std::vector<Entry>& Entries();
    static constexpr const char* SpeechSection = "VORNVIEWTTS";
    static constexpr int32_t DefaultSpeechCount = 3;
    static const std::array<const char16_t*, 3>& DefaultSpeechNames();

private:
    QString FFileName;
    QString FLanguage;
    QString FFileSaveFormatStr;
    THint_Menu FHint_Menu;
    THINT_View FHint_View;
    THint_OCR FHint_OCR;
    THint_Board FHint_Board;
    THint_SubCompare FHint_SubCompare;
    THint_SubMovie FHint_SubMovie;
    THint_SubAreaAF FHint_SubAreaAF;
    THint_SubAreaEBook FHint_SubAreaEBook;
    THint_SubAreaTTS FHint_SubAreaTTS;
    TCaption_Popup FCaption_Popup;
    TUserMessage FUserMessage;
    TSetting FSetting;
    TAuto FAuto;
    TCaption_TTS FCaption_TTS;
    Tu_SettingUI Fu_SettingUI;
    Tu_VideoUI Fu_VideoUI;
    Tu_MainUI Fu_MainUI;
    Tu_EBookUI Fu_EBookUI;
    Tu_TTSAttr Fu_TTSAttr;
    Tu_VornViewTTS Fu_VornViewTTS;
    Tu_OCRConfig Fu_OCRConfig;
};

// hh, nn and ss of the pattern become the hour, minute and second with two digits each; every
// other character stays. The pattern comes from an editable file, so the result is made safe as
// one file-name component: no separators, no "..", no control characters, a bounded length.
QString FormatFileSaveTime(const QString& pattern, const QTime& time);

// Fills a format text of the language file (%s, %d, %f with width and precision, %%) from args.
// A malformed pattern, or one that asks for more or other arguments than given, comes back as it
// stands: a language pack can never make the program crash or read past its arguments.
QString FormatLanguageText(const QString& pattern, std::initializer_list<QVariant> args);
QString FormatLanguageText(const QString& pattern, const std::vector<QVariant>& args);

// The platform layer's sentence for `id` from the table, its places filled from args. The table's
// unit puts it behind the platform's texts while the table is loaded.
QString PlatformText(core::Text id, const QStringList& args);

extern std::unique_ptr<TLanguage> Language;

// The table while the program runs; the built-in texts before it is read and after it is gone.
const TLanguage& LanguageTexts();

namespace u_Language {
void Initialization();
void Finalization();
}
