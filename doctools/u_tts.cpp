/*
 * A frameless speech window that builds its controls in code and drives the speech engine held in
 * FSpeech. Each button, radio and the repeat box reports to ButtonClick by its tag; ButtonClick
 * calls the engine and then UpdateButtons. The engine's notifications come back as messages
 * through WMTTSNotify, which refreshes the same button states. FTextEdited is set by typing and
 * cleared by PutText and by a successful save, and MayReplaceText reads it before a file's or a
 * caller's text overwrites the memo.
 */
#include "doctools/u_tts.h"
#include "doctools/u_tts_TextFile.h"
#include "doctools/unitPowerTTS.h"
#include "doctools/unitWindowTitle.h"

#include "common/u_Language.h"
#include "common/unitOCRReader.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/WindowHooks.h"

#include <QFile>
#include <QFileInfo>

// The window in use; its destructor empties this only while it still names that window.
TTTSForm* TTSForm = nullptr;

namespace {

// The bottom row of buttons and the repeat box share this top and height.
constexpr float ButtonTop = 331, ButtonHeight = 26;

TvxHudButton* MakeButton(ui::Object* AParent, float AX, float AWidth)
{
    auto* b = new TvxHudButton(AParent);
    b->setBounds(AX, ButtonTop, AWidth, ButtonHeight);
    return b;
}

TvxHudRadioButton* MakeRadio(ui::Object* AParent, const QString& AGroup, float AX)
{
    auto* r = new TvxHudRadioButton(AParent);
    r->setGroupName(AGroup);
    r->setBounds(AX, 32, 110, 24);
    return r;
}

}

// FSpeech is built with FMessages' handle, so the engine's notifications reach WMTTSNotify.
TTTSForm::TTTSForm()
    : FMessages([this](const core::Message& m) { WMTTSNotify(m); })
    , FSpeech(FMessages.handle())
{
    setBorderStyle(ui::BorderStyle::None);
    // A tool window of the program: window managers keep it above the program's other windows, so
    // a click on the full-screen live picture does not bury it.
    setShowInTaskbar(false);
    setCaption(DocWindowTitle(Language ? Language->Caption_TTS().Caption : QString()));
    setClientSize(566, 378);
    centerOnScreen();
    scene().setTransparency(true);
    ui::Object* root = &scene().root();

    vgWindow = new TvxHudWindow(root);
    vgWindow->setAlign(ui::Align::Contents);
    ui::Font title = vgWindow->font();
    title.bold = true;
    vgWindow->setFont(title);
    vgWindow->setShowSizeGrip(false);
    vgWindow->setShowCloseButton(true);
    vgWindow->setDragMode(ui::DragMode::Form);

    vgGBLanguage = new TvxHudGroupBox(vgWindow);
    vgGBLanguage->setBounds(18, 39, 245, 74);
    vgRdoKorean = MakeRadio(vgGBLanguage, QStringLiteral("language"), 14);
    vgRdoEnglish = MakeRadio(vgGBLanguage, QStringLiteral("language"), 128);
    vgGBVoice = new TvxHudGroupBox(vgWindow);
    vgGBVoice->setBounds(267, 39, 272, 74);
    vgRdoVoiceMale = MakeRadio(vgGBVoice, QStringLiteral("voice"), 14);
    vgRdoVoiceFemale = MakeRadio(vgGBVoice, QStringLiteral("voice"), 142);

    // The attribute sliders take a strip 180 wide at the right of the text area, and the memo
    // fills the rest.
    LayoutText = new TvxLayout(vgWindow);
    LayoutText->setBounds(18, 115, 521, 210);
    LayoutAttr = new TvxLayout(LayoutText);
    LayoutAttr->setWidth(180);
    LayoutAttr->setAlign(ui::Align::Right);
    vgMemo = new TvxHudMemo(LayoutText);
    vgMemo->setAlign(ui::Align::Client);
    vgMemo->setPadding({ 0, 0, 4, 0 });
    vgMemo->setWordWrap(true);
    // Any change in the memo marks the text as the user's own; PutText clears the mark again.
    vgMemo->OnChange = [this](ui::Object*) { FTextEdited = true; };
    FAttrGroup = new TAttrTTSGroup(LayoutAttr);
    FAttrGroup->setAlign(ui::Align::Client);

    vgBtnPlay = MakeButton(vgWindow, 18, 70);
    vgBtnPause = MakeButton(vgWindow, 92, 70);
    vgBtnRestart = MakeButton(vgWindow, 166, 76);
    vgBtnStop = MakeButton(vgWindow, 246, 62);
    vgchkRepeat = new TvxHudCheckBox(vgWindow);
    vgchkRepeat->setBounds(314, ButtonTop, 100, ButtonHeight);
    vgBtnLoad = MakeButton(vgWindow, 415, 60);
    vgBtnSave = MakeButton(vgWindow, 479, 60);

    // These tags are the cases of ButtonClick; a control with any other tag only refreshes the
    // buttons there.
    const std::pair<ui::Object*, int> tags[] = { { vgBtnPlay, 1 }, { vgBtnPause, 2 }, { vgBtnRestart, 3 }, { vgBtnStop, 4 },
        { vgBtnLoad, 5 }, { vgBtnSave, 6 }, { vgRdoKorean, 7 }, { vgRdoEnglish, 8 }, { vgRdoVoiceMale, 11 },
        { vgRdoVoiceFemale, 12 }, { vgchkRepeat, 13 } };
    for (const auto& [control, tag] : tags) {
        control->setTag(tag);
        // The keyboard stays with the memo.
        control->setCanFocus(false);
        control->OnClick = [this](ui::Object* Sender) { ButtonClick(Sender); };
    }
    vgRdoKorean->setIsChecked(true);
    vgRdoVoiceMale->setIsChecked(true);

    // The engine speaks the selection when there is one, and otherwise the whole memo.
    FSpeech.OnText = [this] {
        const QString selected = vgMemo->selText();
        return selected.isEmpty() ? vgMemo->text() : selected;
    };
    FSpeech.OnTagString = [this] { return FAttrGroup->TTSTagString(); };
    FSpeech.OnNoSoundOutput = [] {
        if (Language)
            ui::MessageBox::warning(Language->Caption_TTS().MsgNoSoundOutput, Language->Caption_TTS().Caption);
    };
    OnShow = [this] { FFirstTime = false; };

    // The texts are set first, then the button states as the engine reports them before anything
    // is played.
    SetTexts();
    UpdateButtons();
}

TTTSForm::~TTTSForm()
{
    if (TTSForm == this)
        TTSForm = nullptr;
}

void TTTSForm::SetTexts()
{
    if (!Language)
        return;
    const TCaption_TTS& c = Language->Caption_TTS();
    vgWindow->setText(c.Caption);
    vgGBLanguage->setText(c.GBlanguage);
    vgRdoKorean->setText(c.RdoKorean);
    vgRdoEnglish->setText(c.RdoEnglish);
    vgGBVoice->setText(c.GBVoice);
    vgRdoVoiceMale->setText(c.RdoMale);
    vgRdoVoiceFemale->setText(c.RdoFemale);
    vgchkRepeat->setText(c.chkRepeat);
    vgBtnPlay->setText(c.BtnPlay);
    vgBtnPause->setText(c.BtnPause);
    // The button resumes after a pause; it does not start again from the beginning.
    vgBtnRestart->setText(c.BtnResume);
    vgBtnStop->setText(c.BtnStop);
    vgBtnLoad->setText(c.BtnLoad);
    vgBtnSave->setText(c.BtnSave);
}

// The path is kept even when the file is missing or unreadable; only a text that loads is shown,
// modally, and it replaces the memo without asking.
void TTTSForm::SetTTSFile(const QString& AValue)
{
    FTTSFile = AValue;
    if (!QFileInfo::exists(AValue))
        return;
    QString text;
    if (LoadTTSText(AValue, text) != TTTSTextResult::Ok)
        return;
    PutText(text);
    showModal();
}

// The window is shown and raised before any question about the old text, and the new text goes in
// only when MayReplaceText agrees.
void TTTSForm::ShowWithText(const QString& AText)
{
    show();
    bringToFront();
    if (MayReplaceText())
        PutText(AText);
}

void TTTSForm::PutText(const QString& AText)
{
    // The mark is cleared after setText, so a change event that setText may raise cannot leave it
    // set.
    vgMemo->setText(AText);
    FTextEdited = false;
}

// Asks only when there is typed, unsaved, non-empty text; without a language table the question is
// in English and the caption is empty.
bool TTTSForm::MayReplaceText() const
{
    // A teacher's own note is not lost to the next still; an emptied memo holds nothing to lose.
    if (!FTextEdited || vgMemo->text().isEmpty())
        return true;
    return ui::MessageBox::question(
        Language ? Language->Caption_TTS().MsgReplaceText : QStringLiteral("The text typed here has not been saved. Replace it with the new text?"),
        Language ? Language->Caption_TTS().Caption : QString());
}

// Gives the reader's text, or an empty text after showing the reader's failure in an error box.
QString TextForSpeech(const TOCRReaderResult& AResult)
{
    if (AResult.ok())
        return AResult.Text;
    // Also a missing reader is told: an empty window alone would not say why it is empty.
    ui::MessageBox::error(TOCRReader::FailureText(AResult), QStringLiteral("OCR"));
    return {};
}

void TTTSForm::ButtonClick(ui::Object* Sender)
{
    switch (Sender->tag()) {
    case 1:
        Play();
        break;
    case 2:
        FSpeech.Pause();
        break;
    case 3:
        FSpeech.Restart();
        break;
    case 4:
        FSpeech.Stop();
        break;
    case 5:
        LoadText();
        break;
    case 6:
        SaveText();
        break;
    case 7:
        // Choosing Korean makes the male voice selectable again; the voice chosen so far stays as
        // it is.
        FSpeech.SetLanguage(0);
        vgRdoVoiceMale->setEnabled(true);
        break;
    case 8:
        // The English voice is female only.
        FSpeech.SetLanguage(1);
        vgRdoVoiceMale->setEnabled(false);
        vgRdoVoiceFemale->setIsChecked(true);
        FSpeech.SetVoice(1);
        break;
    case 11:
        FSpeech.SetVoice(0);
        break;
    case 12:
        FSpeech.SetVoice(1);
        break;
    case 13:
        FSpeech.SetRepeat(vgchkRepeat->isChecked());
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TTTSForm::Play() { FSpeech.Play(); }

// Other messages through the same handle are ignored.
void TTTSForm::WMTTSNotify(const core::Message& AMessage)
{
    if (AMessage.Msg != WM_TTS_NOTIFY)
        return;
    FSpeech.Notify(AMessage.WParam, AMessage.LParam);
    UpdateButtons();
}

void TTTSForm::UpdateButtons()
{
    const TTTSButtonStates s = FSpeech.ButtonStates();
    vgBtnPlay->setEnabled(s.Play);
    vgBtnPause->setEnabled(s.Pause);
    vgBtnStop->setEnabled(s.Stop);
    vgBtnRestart->setEnabled(s.Restart);
    // Disabling the layout disables every slider in it at once.
    LayoutAttr->setEnabled(s.Attributes);
    // The sliders look at rest as a disabled button does.
    LayoutAttr->setOpacity(s.Attributes ? 1.0f : 0.4f);
}

void TTTSForm::LoadText()
{
    // The dialog opens in the folder the last text was loaded from, and in its default folder
    // before the first load.
    const QString file = ui::OpenFileDialog::execute(this, FLoadFolder.isEmpty() ? ui::defaultDialogFolder() : FLoadFolder, QString());
    if (file.isEmpty())
        return;
    FLoadFolder = QFileInfo(file).absolutePath();
    QString text;
    const TTTSTextResult result = LoadTTSText(file, text);
    // A text that loads but is refused by MayReplaceText is dropped without a message. A failed
    // load names the file and says whether it was too large or unreadable, but only when a
    // language table exists.
    if (result == TTTSTextResult::Ok) {
        if (MayReplaceText())
            PutText(text);
        return;
    }
    if (!Language)
        return;
    const TCaption_TTS& c = Language->Caption_TTS();
    ui::MessageBox::error((result == TTTSTextResult::TooLarge ? c.MsgTextTooLarge : c.MsgTextUnreadable) + QStringLiteral("\n") + file,
        Language->u_VornViewTTS().MsgCaptionFailed);
}

void TTTSForm::SaveText()
{
    ui::SaveFileOptions options;
    options.initialFolder = FSaveFolder.isEmpty() ? ui::defaultDialogFolder() : FSaveFolder;
    const QString file = ui::SaveFileDialog::execute(this, options);
    if (file.isEmpty())
        return;
    FSaveFolder = QFileInfo(file).absolutePath();
    // Only a successful save clears the mark, so after a failed save the memo is still protected
    // from replacement.
    if (SaveTTSText(file, vgMemo->text())) {
        FTextEdited = false;
        return;
    }
    if (Language)
        ui::MessageBox::error(Language->Caption_TTS().MsgTextNotSaved + QStringLiteral("\n") + file,
            Language->u_VornViewTTS().MsgCaptionFailed);
}
