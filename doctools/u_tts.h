#pragma once
// The speech window: text in a memo, read aloud through the speech engine with a language, a
// voice, speed, volume and pitch; play, pause, resume, stop, repeat, and text files.
#include "doctools/u_tts_Speech.h"
#include "doctools/unitTTSAttribute.h"
#include "platform/core/Message.h"
#include "platform/ui/Aliases.h"
#include "platform/ui/Form.h"

class TTTSForm : public ui::Form {
public:
    TTTSForm();
    ~TTTSForm() override;

    QString Text() const { return vgMemo->text(); }
    void SetText(const QString& AValue) { PutText(AValue); }
    // Whether the memo holds text typed or changed since it was last put in, read in or saved.
    bool TextEdited() const { return FTextEdited; }
    QString TTSFile() const { return FTTSFile; }
    // Stores the name; an existing file is loaded into the memo and the window shown modal.
    void SetTTSFile(const QString& AValue);

    // Shows the window in front, holding AText unless the user keeps the text typed there.
    void ShowWithText(const QString& AText);

    void ButtonClick(ui::Object* Sender);
    void Play();
    void LoadText();
    void SaveText();

    TTTSState TTSState() const { return FSpeech.State(); }
    int32_t TTSLanguage() const { return FSpeech.Language(); }
    int32_t TTSVoice() const { return FSpeech.Voice(); }
    bool TTSRepeat() const { return FSpeech.Repeat(); }
    TAttrTTSGroup* AttrGroup() const { return FAttrGroup; }
    // Where the engine's progress messages arrive.
    core::WindowHandle MessageHandle() const { return FMessages.handle(); }

    TvxHudWindow* vgWindow = nullptr;
    TvxHudGroupBox* vgGBLanguage = nullptr;
    TvxHudRadioButton* vgRdoKorean = nullptr;
    TvxHudRadioButton* vgRdoEnglish = nullptr;
    TvxHudGroupBox* vgGBVoice = nullptr;
    TvxHudRadioButton* vgRdoVoiceMale = nullptr;
    TvxHudRadioButton* vgRdoVoiceFemale = nullptr;
    TvxLayout* LayoutText = nullptr;
    TvxHudMemo* vgMemo = nullptr;
    TvxLayout* LayoutAttr = nullptr;
    TvxHudButton* vgBtnPlay = nullptr;
    TvxHudButton* vgBtnPause = nullptr;
    TvxHudButton* vgBtnRestart = nullptr;
    TvxHudButton* vgBtnStop = nullptr;
    TvxHudCheckBox* vgchkRepeat = nullptr;
    TvxHudButton* vgBtnLoad = nullptr;
    TvxHudButton* vgBtnSave = nullptr;

private:
    void WMTTSNotify(const core::Message& AMessage);
    void UpdateButtons();
    void SetTexts();
    void PutText(const QString& AText);
    // Whether new text may take the memo's place: edited text is only replaced when the user agrees.
    bool MayReplaceText() const;

    core::MessageWindow FMessages;
    TTTSSpeech FSpeech;
    TAttrTTSGroup* FAttrGroup = nullptr;
    bool FFirstTime = true;
    bool FTextEdited = false;
    QString FTTSFile;
    // The folders the text was last opened from and saved to in this run.
    QString FLoadFolder;
    QString FSaveFolder;
};

extern TTTSForm* TTSForm;

struct TOCRReaderResult;
// The text of a reader's text run (TOCRReader::ReadText) for the speech window, or empty when the
// run gave none; that failure is told.
QString TextForSpeech(const TOCRReaderResult& AResult);
