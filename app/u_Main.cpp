#include "app/u_Main.h"
#include "app/Program.h"
#include "app/u_DummyForm.h"
#include "common/unitProcess.h"
#include "platform/core/Application.h"
#include "platform/sys/Process.h"
#include "platform/sys/ProcessList.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm()
{
    // The carrier holds the application's taskbar entry; the toolbar has none.
    setShowInTaskbar(false);
    setCaption(QStringLiteral("VornView"));
    setBounds(100, 100, 360, 64);
    FFirst = true;
    OnShow = [this] { FormShow(); };
    OnClose = [this](ui::CloseAction& a) { FormClose(a); };
    OnDestroy = [this] { FormDestroy(); };
    core::Application::setMessageHook([this](const core::Message& m, bool& handled) { ApplicationEvents1Message(m, handled); });
}

TMainForm::~TMainForm()
{
    core::Application::setMessageHook({});
}

void TMainForm::FormShow()
{
    if (!FFirst)
        return;
    // The updater is optional: a missing or unusable file is not reported.
    const QString updater = AppPath + UpdaterFileName;
    if (sys::IsExecutableFile(updater)) {
        TraceProgram(QStringLiteral("start updater"));
        RunProcess({ updater }, false, false);
    }
    FFirst = false;
}

void TMainForm::FormClose(ui::CloseAction&)
{
    if (FormDummy)
        FormDummy->close();
}

void TMainForm::FormDestroy()
{
    TraceProgram(QStringLiteral("terminate updater"));
    TerminateProcessByName(UpdaterFileName);
}

void TMainForm::ApplicationEvents1Message(const core::Message& Msg, bool&)
{
    // Left unhandled, so the focused window still sees the key.
    if (Msg.Msg == core::WM_SYSKEYDOWN && Msg.WParam == core::VK_F4)
        core::Application::terminate();
}

void TMainForm::CloseCommand()
{
    if (IsVideoPlaying())
        StopVideo();
    close();
}

bool TMainForm::IsVideoPlaying() const
{
    // No live video window belongs to the toolbar yet.
    return false;
}

void TMainForm::StopVideo()
{
}

bool TMainForm::TerminateProcessByName(const QString& AExeName)
{
    return sys::TerminateProcessesByName(AExeName);
}
