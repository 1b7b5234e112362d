// The toolbar's AR command: the outside augmented-reality program gets the camera and the screen
// until it ends.
#include "app/u_Main.h"
#include "common/u_Language.h"
#include "common/u_Config.h"
#include "common/unitProcess.h"
#include "platform/core/Application.h"
#include "platform/ui/MessageBox.h"
#include "video/unitDShow.h"

#include <QFileInfo>

namespace {

// Why the configured program cannot be run, or an empty text when it can.
QString ARProgramProblem(const QString& APath)
{
    if (APath.isEmpty())
        return LanguageTexts().u_MainUI().MsgNoARProgram;
    if (!QFileInfo(APath).isFile())
        return FormatLanguageText(LanguageTexts().u_MainUI().MsgARNotFound, { APath });
    return {};
}

}

void TMainForm::RunARProgram()
{
    // A press while it runs (the toolbar can be brought back meanwhile) must not start a second one.
    if (FARProgramRunning || !FVideoForm || !Config || RefusedDuringSeries())
        return;
    const QString program = Config->DefaultConfig.ARPath.trimmed();
    // Nothing is stopped or hidden for a program that is not there.
    if (const QString problem = ARProgramProblem(program); !problem.isEmpty()) {
        ui::MessageBox::error(problem);
        return;
    }
    TDSVideo& engine = *FVideoForm->DSVideo();
    const auto comeBack = [this] {
        FARProgramRunning = false;
        RestoreApplication();
        setTransparent(true);
    };
    FARProgramRunning = true;
    TProcessResult result;
    try {
        // The camera is the AR program's while it runs.
        engine.Stop();
        setTransparent(false);
        MinimizeApplication();
        result = ShellExecuteAndWait(program, {});
    } catch (...) {
        comeBack();
        throw;
    }
    // The program is ending: the windows and the camera stay as they are for the shut-down.
    if (core::Application::terminated()) {
        FARProgramRunning = false;
        return;
    }
    // The windows first, so that a camera that does not start again is reported over them.
    comeBack();
    engine.Play();
    if (!result)
        ui::MessageBox::error(FormatLanguageText(LanguageTexts().u_MainUI().MsgARNotStarted, { program }));
}
