// What the document windows are called in the task bar and the window switcher.
#include "doctools/unitWindowTitle.h"

#include "common/u_Language.h"
#include "doctools/u_tts.h"
#include "doctools/unitDlgWaitFor.h"
#include "doctools/unitFormEBook.h"
#include "doctools/unitFormEbookSelect.h"
#include "doctools/unitFormOCRTool.h"
#include "platform/ui/Form.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Reads the title from the form's native widget, which is what the window manager shows.
QString Title(ui::Form& AForm) { return AForm.nativeWidget()->windowTitle(); }

struct Pack {
    // Installs the program-wide Language from one folder used for both of its paths. The
    // destructor frees it again, so each loop pass starts fresh.
    explicit Pack(const QString& AFolder) { Language = std::make_unique<TLanguage>(AFolder, AFolder); }
    ~Pack() { Language.reset(); }
};

}

TEST(DocWindowTitle, TheWindowsTextElseTheProgramsName)
{
    // A title of only spaces falls back to the program's name, which must itself be non-empty for
    // that fallback to mean anything.
    EXPECT_EQ(DocWindowTitle(QStringLiteral("  ")), core::Application::title());
    EXPECT_FALSE(core::Application::title().isEmpty());
    EXPECT_EQ(DocWindowTitle(QStringLiteral(" Make an e-book ")), QStringLiteral("Make an e-book"));
    EXPECT_EQ(DocWindowTitle(QStringLiteral("Two\nlines")), QStringLiteral("Two lines")) << "a title is one line";
}

TEST(DocWindowTitle, EachWindowIsCalledWhatItIsFor)
{
    QTemporaryDir none;
    // The built-in Korean texts and the English pack: each window's own text in either.
    for (const QString& folder : { none.path() + "/", qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + "/resources/shipped/" }) {
        Pack pack(folder);
        SCOPED_TRACE(Language->Language().toStdString());
        auto ebook = ui::Form::create<TFormEbook>();
        auto select = ui::Form::create<TFormEbookSelect>();
        auto wait = ui::Form::create<TDlgWaitFor>();
        auto tool = ui::Form::create<TFormOCRTool>();
        auto speech = ui::Form::create<TTTSForm>();
        EXPECT_EQ(Title(*ebook), Language->Hint_Menu().EBOOK);
        EXPECT_EQ(Title(*select), Language->u_EBookUI().MsgDialogEbook);
        // The wait dialog has no title of its own and shows the program's name.
        EXPECT_EQ(Title(*wait), core::Application::title());
        EXPECT_EQ(Title(*tool), Language->u_OCRConfig().txtWindow);
        EXPECT_EQ(Title(*speech), Language->Caption_TTS().Caption);
        // The wait dialog is left out because its title was compared with the program's name,
        // which is already checked as non-empty.
        for (ui::Form* f : std::initializer_list<ui::Form*> { ebook.get(), select.get(), tool.get(), speech.get() })
            EXPECT_FALSE(Title(*f).isEmpty());
    }
}
