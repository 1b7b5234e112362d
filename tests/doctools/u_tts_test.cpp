/*
 * Drives the speech window TTTSForm end to end over the fake engine. Clicks go through the form's
 * scene at each control's centre, engine progress is posted to the form's message handle, and
 * dialogs are replaced by test handlers and a MessageBoxDouble that records each box shown. Window
 * sets up the language table before the form is created and points the global engine at the fake
 * afterwards, then clears both. The tests fix the layout and tags, the language and voice rules,
 * the button states, what Play sends, the repeat rule, file handling with its messages, and when
 * typed text may be replaced.
 */
#include "doctools/u_tts.h"
#include "doctools/SpeechFakes.h"
#include "doctools/u_tts_TextFile.h"
#include "doctools/unitPowerTTS.h"

#include "common/u_Language.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Scene.h"
#include "platform/ui/WindowHooks.h"
#include "support/FileBytes.h"
#include "support/Pump.h"

#include <QDir>
#include <QStringEncoder>
#include <QWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Creates the global Language with paths into an empty temporary folder and resets it on
// destruction, so each test gets a fresh table and none leaks into the next.
struct BuiltInLanguage {
    QTemporaryDir none;
    BuiltInLanguage() { Language = std::make_unique<TLanguage>(none.path() + "/", none.path() + "/"); }
    ~BuiltInLanguage() { Language.reset(); }
};

// The speech window over the fake engine.
struct Window {
    // Declared first, so the language table exists before form, declared below, is created.
    BuiltInLanguage language;
    FakeSpeechLog log;
    TPowerTTS_M engine { FakeSpeechEngine("full"), FakeRecordLibrary() };
    ui::FormPtr<TTTSForm> form = ui::Form::create<TTTSForm>();
    Window() { PowerTTS = &engine; }
    ~Window() { PowerTTS = nullptr; }

    // Presses and then releases the left button at the control's centre in form coordinates, so
    // the scene's own hit testing picks the control, as it would for a real click.
    void click(ui::Object* AControl)
    {
        const QPointF centre = AControl->localToAbsolute(QPointF(AControl->width() / 2, AControl->height() / 2));
        form->scene().mouseEvent(ui::MouseAction::Down, ui::MouseButton::Left, ui::ssLeft, centre);
        form->scene().mouseEvent(ui::MouseAction::Up, ui::MouseButton::Left, 0, centre);
    }
    // Posts a progress code as the engine would, then pumps briefly so the form has handled it
    // before the caller checks.
    void engineSays(intptr_t AState)
    {
        core::PostMessage(form->MessageHandle(), WM_TTS_NOTIFY, AState);
        pumpFor(5);
    }
    QStringList plays() const { return log.calls("PlayTTS"); }
};

}

TEST(TTTSForm, TheWindowIsLaidOutWithItsTextsAndTags)
{
    Window w;
    TTTSForm& f = *w.form;
    EXPECT_EQ(f.clientWidth(), 566);
    EXPECT_EQ(f.clientHeight(), 378);
    EXPECT_EQ(f.borderStyle(), ui::BorderStyle::None);
    EXPECT_EQ(f.vgGBLanguage->parentRect(), QRectF(18, 39, 245, 74));
    EXPECT_EQ(f.vgGBVoice->parentRect(), QRectF(267, 39, 272, 74));
    EXPECT_EQ(f.LayoutText->parentRect(), QRectF(18, 115, 521, 210));
    EXPECT_EQ(f.LayoutAttr->width(), 180.0f);
    EXPECT_EQ(f.LayoutAttr->height(), 210.0f);
    EXPECT_EQ(f.AttrGroup()->width(), 180.0f);
    EXPECT_EQ(f.AttrGroup()->height(), 210.0f);
    EXPECT_TRUE(f.vgMemo->wordWrap());
    const TCaption_TTS& c = Language->Caption_TTS();
    EXPECT_EQ(f.vgWindow->text(), c.Caption);
    EXPECT_TRUE(f.vgWindow->font().bold);
    EXPECT_EQ(f.vgBtnRestart->text(), QString::fromUtf8("이어서 읽기")) << "the resume button says it resumes";

    // Each control with its expected tag and caption. Tags 9 and 10 are not among them.
    const std::vector<std::tuple<ui::Object*, int, QString>> controls = {
        { f.vgBtnPlay, 1, c.BtnPlay }, { f.vgBtnPause, 2, c.BtnPause }, { f.vgBtnRestart, 3, c.BtnResume },
        { f.vgBtnStop, 4, c.BtnStop }, { f.vgBtnLoad, 5, c.BtnLoad }, { f.vgBtnSave, 6, c.BtnSave },
        { f.vgRdoKorean, 7, c.RdoKorean }, { f.vgRdoEnglish, 8, c.RdoEnglish }, { f.vgRdoVoiceMale, 11, c.RdoMale },
        { f.vgRdoVoiceFemale, 12, c.RdoFemale }, { f.vgchkRepeat, 13, c.chkRepeat } };
    float lastRight = 0;
    for (const auto& [control, tag, text] : controls) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(control->tag(), tag);
        EXPECT_FALSE(control->canFocus());
        // Buttons and check or radio controls expose their captions through different classes, so
        // the cast picks the matching accessor.
        if (auto* b = dynamic_cast<TvxHudButton*>(control))
            EXPECT_EQ(b->text(), text);
        else
            EXPECT_EQ(static_cast<ui::CheckControl*>(control)->text(), text);
        // The six buttons and the repeat box sit on the bottom row at y 331 and end by x 539.
        if (tag <= 6 || tag == 13) {
            EXPECT_EQ(control->position().y(), 331.0f);
            EXPECT_LE(control->position().x() + control->width(), 539.0f);
        }
        // Tags 1 to 4 run left to right without overlap, since each must start at or after the
        // previous one's right edge.
        if (tag <= 4) {
            EXPECT_GE(control->position().x(), lastRight);
            lastRight = control->position().x() + control->width();
        }
    }
    EXPECT_TRUE(f.vgRdoKorean->isChecked());
    EXPECT_TRUE(f.vgRdoVoiceMale->isChecked());
    EXPECT_EQ(f.TTSState(), tsStop);
    EXPECT_EQ(f.TTSLanguage(), 0);
    EXPECT_EQ(f.TTSVoice(), 0);
    EXPECT_FALSE(f.TTSRepeat());
}

TEST(TTTSForm, EnglishTakesTheFemaleVoiceAndKoreanGivesTheMaleOneBack)
{
    Window w;
    TTTSForm& f = *w.form;
    // English switches to the female voice and disables the male one. Returning to Korean enables
    // the male voice again but keeps the female selection until the male one is clicked.
    w.click(f.vgRdoEnglish);
    EXPECT_EQ(f.TTSLanguage(), 1);
    EXPECT_FALSE(f.vgRdoVoiceMale->enabled());
    EXPECT_TRUE(f.vgRdoVoiceFemale->isChecked());
    EXPECT_EQ(f.TTSVoice(), 1);
    w.click(f.vgRdoKorean);
    EXPECT_EQ(f.TTSLanguage(), 0);
    EXPECT_TRUE(f.vgRdoVoiceMale->enabled());
    EXPECT_TRUE(f.vgRdoVoiceFemale->isChecked());
    EXPECT_EQ(f.TTSVoice(), 1);
    w.click(f.vgRdoVoiceMale);
    EXPECT_EQ(f.TTSVoice(), 0);
}

TEST(TTTSForm, TheEnginesMessagesDriveTheButtons)
{
    Window w;
    TTTSForm& f = *w.form;
    struct Case {
        intptr_t message;
        TTTSState state;
        bool play, pause, restart, stop, attributes;
    };
    // Unlike the speech alone, these codes travel through the form's message queue. The attribute
    // layout is enabled only while stopped.
    const Case cases[] = { { 1, tsPlay, false, true, false, true, false }, { 2, tsPause, false, false, true, false, false },
        { 3, tsPlay, false, true, false, true, false }, { -1, tsStop, true, false, false, false, true },
        { 1, tsPlay, false, true, false, true, false }, { 4, tsStop, true, false, false, false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        w.engineSays(c.message);
        EXPECT_EQ(f.TTSState(), c.state);
        EXPECT_EQ(f.vgBtnPlay->enabled(), c.play);
        EXPECT_EQ(f.vgBtnPause->enabled(), c.pause);
        EXPECT_EQ(f.vgBtnRestart->enabled(), c.restart);
        EXPECT_EQ(f.vgBtnStop->enabled(), c.stop);
        EXPECT_EQ(f.LayoutAttr->enabled(), c.attributes);
    }
}

TEST(TTTSForm, PlayReadsTheSelectionElseAllTheTextWithTheSlidersSettings)
{
    Window w;
    TTTSForm& f = *w.form;
    f.SetText(QString::fromUtf8("첫 문장입니다. 둘째 문장입니다."));
    // A speed of 40 becomes 70 in the tag string, by the halving below 100.
    f.AttrGroup()->AttrSpeed()->SetValue(40);
    w.click(f.vgBtnPlay);
    // Selects the first eight characters, the first sentence with its full stop, so the second
    // play reads only those.
    f.vgMemo->select(0, 8);
    w.click(f.vgBtnPlay);
    EXPECT_EQ(w.plays(),
        (QStringList { QString::fromUtf8("PlayTTS 1124 [첫 문장입니다. 둘째 문장입니다.] [<speed=\"70\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>] 0 3"),
            QString::fromUtf8("PlayTTS 1124 [첫 문장입니다.] [<speed=\"70\"></speed><volume=\"100\"></volume><pitch=\"100\"></pitch>] 0 3") }));
    // A blank memo plays nothing.
    f.SetText(QStringLiteral("   \n"));
    // A memo holding only blanks plays nothing, so the count stays at 2.
    w.click(f.vgBtnPlay);
    EXPECT_EQ(w.plays().size(), 2);
}

TEST(TTTSForm, RepeatReadsAgainAtTheEndUntilStopped)
{
    Window w;
    TTTSForm& f = *w.form;
    f.SetText(QStringLiteral("again"));
    w.click(f.vgchkRepeat);
    EXPECT_TRUE(f.TTSRepeat());
    w.click(f.vgBtnPlay);
    w.engineSays(1);
    // With repeat on, this end starts a second play.
    w.engineSays(4);
    EXPECT_EQ(w.plays().size(), 2);
    w.engineSays(1);
    // After Stop, the end that follows must not start a third play.
    w.click(f.vgBtnStop);
    w.engineSays(4);
    EXPECT_EQ(w.plays().size(), 2) << "an end after Stop does not start again";
    EXPECT_EQ(f.TTSState(), tsStop);
}

TEST(TTTSForm, TextFilesAreLoadedAndSavedAndEveryFailureIsTold)
{
    Window w;
    TTTSForm& f = *w.form;
    ui::MessageBoxDouble boxes;
    QTemporaryDir dir;
    const QString korean = QString::fromUtf8("옛 부호로 저장한 글");
    const QString legacy = dir.filePath("legacy.txt");
    QStringEncoder cp949("CP949");
    // A file saved in the Korean code page loads into the memo as the same text.
    ASSERT_TRUE(testfiles::WriteBytes(legacy, cp949.encode(korean)));
    QString chosen = legacy;
    ui::OpenFileDialog::setHandler([&](const QString&, const QString&) { return chosen; });
    w.click(f.vgBtnLoad);
    EXPECT_EQ(f.Text(), korean);

    const QString big = dir.filePath("big.txt");
    ASSERT_TRUE(testfiles::WriteBytes(big, QByteArray(TTSTextFileLimit + 1, 'a')));
    chosen = big;
    w.click(f.vgBtnLoad);
    EXPECT_EQ(f.Text(), korean) << "the memo keeps its text";
    // The oversized file is refused with one box whose text starts with the too-large message.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(Language->Caption_TTS().MsgTextTooLarge));
    chosen.clear();
    w.click(f.vgBtnLoad);
    EXPECT_EQ(boxes.shown.size(), 1) << "a cancelled dialog says nothing";
    ui::OpenFileDialog::setHandler(nullptr);

    QString target = dir.filePath("saved.txt");
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return target; });
    w.click(f.vgBtnSave);
    EXPECT_EQ(testfiles::ReadBytes(target), korean.toUtf8());
    // A target in a missing folder fails, and a second box begins with the not-saved message.
    target = dir.filePath("missing/folder/saved.txt");
    w.click(f.vgBtnSave);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_TRUE(boxes.shown[1].text.startsWith(Language->Caption_TTS().MsgTextNotSaved));
    ui::SaveFileDialog::setHandler(nullptr);
}

TEST(TTTSForm, WithoutTheEngineTheWindowStaysStopped)
{
    BuiltInLanguage language;
    auto form = ui::Form::create<TTTSForm>();
    form->SetText(QStringLiteral("text"));
    form->Play();
    pumpFor(10);
    EXPECT_EQ(form->TTSState(), tsStop);
    EXPECT_TRUE(form->vgBtnPlay->enabled());
}

TEST(TTTSForm, WithoutSoundOutputTheWindowSaysSoOnce)
{
    Window w;
    TTTSForm& f = *w.form;
    ui::MessageBoxDouble boxes;
    f.SetText(QStringLiteral("unheard"));
    {
        // The fake refuses every play with this code. Both clicks reach the engine, but the
        // warning appears only once.
        ScopedEnv noOutput("FAKE_TTS_PLAY_ERROR", "5");
        w.click(f.vgBtnPlay);
        w.click(f.vgBtnPlay);
    }
    EXPECT_EQ(w.plays().size(), 2);
    EXPECT_EQ(f.TTSState(), tsStop);
    EXPECT_TRUE(f.vgBtnPlay->enabled());
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(boxes.shown[0].text, Language->Caption_TTS().MsgNoSoundOutput);
    // An output lost while speaking is the same news: not told again.
    w.engineSays(1);
    // A -1 carrying PTTS_ERR_AUDIO in the second parameter stops the speech; the warning was shown
    // already, so no second box follows.
    core::PostMessage(f.MessageHandle(), WM_TTS_NOTIFY, -1, PTTS_ERR_AUDIO);
    pumpFor(5);
    EXPECT_EQ(f.TTSState(), tsStop);
    EXPECT_EQ(boxes.shown.size(), 1);
}

TEST(TTTSForm, OtherRefusalsAreNotTakenForMissingSound)
{
    Window w;
    ui::MessageBoxDouble boxes;
    w.form->SetText(QStringLiteral("text"));
    // A refusal with a different code shows no box at all.
    ScopedEnv refused("FAKE_TTS_PLAY_ERROR", "3");
    w.click(w.form->vgBtnPlay);
    EXPECT_EQ(w.plays().size(), 1);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(TTTSForm, AnOutputLostWhileSpeakingIsTold)
{
    Window w;
    ui::MessageBoxDouble boxes;
    w.engineSays(1);
    // Without an earlier warning, losing the output while speaking shows the warning.
    core::PostMessage(w.form->MessageHandle(), WM_TTS_NOTIFY, -1, PTTS_ERR_AUDIO);
    pumpFor(5);
    EXPECT_EQ(w.form->TTSState(), tsStop);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, Language->Caption_TTS().MsgNoSoundOutput);
}

TEST(TTTSForm, TextDialogsStartInTheDocumentsThenWhereTheUserWent)
{
    Window w;
    TTTSForm& f = *w.form;
    QTemporaryDir dir;
    const QString text = dir.filePath("a/read.txt");
    ASSERT_TRUE(QDir(dir.path()).mkpath("a"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("b"));
    ASSERT_TRUE(testfiles::WriteBytes(text, "hello"));
    QStringList opened, saved;
    // Only the first open returns a file; the second returns no choice and changes nothing. Each
    // call records the folder it was started in.
    ui::OpenFileDialog::setHandler([&](const QString& AFolder, const QString&) {
        opened << AFolder;
        return opened.size() == 1 ? text : QString();
    });
    ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions& o) {
        saved << o.initialFolder;
        return saved.size() == 1 ? dir.filePath("b/out.txt") : QString();
    });
    for (int i = 0; i < 2; ++i) {
        w.click(f.vgBtnLoad);
        w.click(f.vgBtnSave);
    }
    ui::OpenFileDialog::setHandler(nullptr);
    ui::SaveFileDialog::setHandler(nullptr);
    // The first dialog starts in ui::defaultDialogFolder and the next in the folder of the file
    // last opened or saved, kept separately for opening and saving.
    EXPECT_EQ(opened, (QStringList { ui::defaultDialogFolder(), dir.filePath("a") }));
    EXPECT_EQ(saved, (QStringList { ui::defaultDialogFolder(), dir.filePath("b") }));
    EXPECT_NE(ui::defaultDialogFolder(), QDir::currentPath()) << "never the program's own folder";
}

TEST(TTTSForm, TheWindowIsTitledFromTheLanguageTable)
{
    Window w;
    EXPECT_EQ(w.form->caption(), Language->Caption_TTS().Caption);
    EXPECT_EQ(w.form->nativeWidget()->windowTitle(), Language->Caption_TTS().Caption);
}

namespace {

// What a teacher types into the memo, key by key.
void typeInto(TTTSForm& AForm, const QString& AText)
{
    // Focuses the memo and sends one key event per character, so the form sees the text as typed
    // rather than set.
    AForm.vgMemo->setFocus();
    for (const QChar c : AText)
        AForm.scene().keyEvent(true, 0, c, 0);
}

}

TEST(TTTSForm, TextTypedHereIsReplacedOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* name;
        std::function<void(TTTSForm&)> before; // after the first still's text is in
        ui::MessageAnswer answer;
        bool asked;
        bool replaced;
    };
    QTemporaryDir dir;
    const QString saved = dir.filePath("note.txt");
    // Text set by ShowWithText is replaced without asking. Typed text raises a question: No keeps
    // it and Yes replaces it. Typed text that has since been saved, or that was deleted entirely,
    // is replaced without asking.
    const Case cases[] = {
        { "a still's text untouched", [](TTTSForm&) {}, ui::MessageAnswer::No, false, true },
        { "a note typed, kept", [](TTTSForm& f) { typeInto(f, QStringLiteral(" my note")); }, ui::MessageAnswer::No, true, false },
        { "a note typed, given up", [](TTTSForm& f) { typeInto(f, QStringLiteral(" my note")); }, ui::MessageAnswer::Yes, true, true },
        { "a note typed, then saved",
            [&](TTTSForm& f) {
                typeInto(f, QStringLiteral(" my note"));
                ui::SaveFileDialog::setHandler([&](const ui::SaveFileOptions&) { return saved; });
                f.SaveText();
                ui::SaveFileDialog::setHandler(nullptr);
            },
            ui::MessageAnswer::No, false, true },
        { "all the text typed away", [](TTTSForm& f) {
             f.vgMemo->selectAll();
             f.scene().keyEvent(true, Qt::Key_Delete, QChar(), 0);
         },
            ui::MessageAnswer::No, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        TTTSForm& f = *w.form;
        ui::MessageBoxDouble boxes;
        boxes.answer = c.answer;
        f.ShowWithText(QStringLiteral("first still"));
        c.before(f);
        const QString held = f.Text();
        // Clears the boxes shown so far, so that only the second ShowWithText is counted.
        boxes.shown.clear();
        f.ShowWithText(QStringLiteral("second still"));
        EXPECT_TRUE(f.visible());
        ASSERT_EQ(boxes.shown.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Question);
            EXPECT_EQ(boxes.shown[0].text, Language->Caption_TTS().MsgReplaceText);
        }
        EXPECT_EQ(f.Text(), c.replaced ? QStringLiteral("second still") : held);
        // A note kept stays the user's own: the next still asks again.
        EXPECT_EQ(f.TextEdited(), !c.replaced);
    }
}

TEST(TTTSForm, AFileIsOpenedOverTypedTextOnlyWhenTheUserAgrees)
{
    Window w;
    TTTSForm& f = *w.form;
    ui::MessageBoxDouble boxes;
    QTemporaryDir dir;
    const QString file = dir.filePath("lesson.txt");
    ASSERT_TRUE(testfiles::WriteBytes(file, "lesson"));
    ui::OpenFileDialog::setHandler([&](const QString&, const QString&) { return file; });
    // The typed note makes the first two loads ask first; only the answer Yes lets the file
    // replace it.
    typeInto(f, QStringLiteral("my note"));
    boxes.answer = ui::MessageAnswer::No;
    w.click(f.vgBtnLoad);
    EXPECT_EQ(f.Text(), QStringLiteral("my note"));
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Question);
    boxes.answer = ui::MessageAnswer::Yes;
    w.click(f.vgBtnLoad);
    EXPECT_EQ(f.Text(), QStringLiteral("lesson"));
    EXPECT_EQ(boxes.shown.size(), 2);
    // Read in: nothing of the user's own to lose.
    w.click(f.vgBtnLoad);
    // Text read from a file is not the user's own, so loading over it asks nothing.
    EXPECT_EQ(boxes.shown.size(), 2);
    ui::OpenFileDialog::setHandler(nullptr);
}

TEST(TTTSForm, TheSpeechWindowIsAToolWindowOfTheProgram)
{
    // Window managers keep a program's tool windows above its other windows, the full-screen live
    // picture among them.
    Window w;
    // The window stays out of the task bar and is created as a Qt::Tool window.
    EXPECT_FALSE(w.form->showInTaskbar());
    EXPECT_EQ(w.form->nativeWidget()->windowType(), Qt::Tool);
}
