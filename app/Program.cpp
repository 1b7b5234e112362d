#include "app/Program.h"
#include "app/LateStart.h"
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "common/u_SettingsFolder.h"
#include "common/unitFlashMsg.h"
#include "common/unitProcess.h"
#include "common/unitTools.h"
#include "doctools/unitFormOCRTool.h"
#include "doctools/unitDlgWaitFor.h"
#include "doctools/unitFormEBook.h"
#include "doctools/unitFormEbookSelect.h"
#include "doctools/unitOCRAssist.h"
#include "doctools/u_tts.h"
#include "doctools/unitPowerTTS.h"
#include "draw/_unitexDefine.h"
#include "platform/core/Application.h"
#include "platform/core/DisplayLoss.h"
#include "video/unitACamDll.h"
#include "video/unitDefine.h"
#include "video/unitSMIUtility.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <utility>

std::function<void(const QString& step)> ProgramTrace;

void TraceProgram(const QString& step)
{
    if (ProgramTrace)
        ProgramTrace(step);
}

const std::vector<TProgramUnit>& ProgramUnits()
{
    // One line a unit, in the order the program's units initialise.
    static const std::vector<TProgramUnit> units = {
        { "unitSMIUtility", unitSMIUtility::Initialization, unitSMIUtility::Finalization },
        { "unitDefine", unitDefine::Initialization, unitDefine::Finalization },
        { "unitProcess", unitProcess::Initialization, unitProcess::Finalization },
        { "unitTools", unitTools_Initialization, unitTools_Finalization },
        { "_unitexDefine", CreateCalcAngle, FreeCalcAngle },
        { "u_Config", u_Config::Initialization, u_Config::Finalization },
        { "u_Language", u_Language::Initialization, u_Language::Finalization },
        // The search-site list belongs to the unit of the dragger and grid shape.
        { "unitBasicObjects", u_SearchSite::Initialization, u_SearchSite::Finalization },
        { "unitACamDll", unitACamDll::Initialization, unitACamDll::Finalization },
        { "selectdir", nullptr, nullptr },
        { "unitOCRAssist", unitOCRAssist::Initialization, unitOCRAssist::Finalization },
        { "unitEBookObjects", nullptr, nullptr },
        { "unitPowerTTS", unitPowerTTS::Initialization, unitPowerTTS::Finalization },
        { "u_DummyForm", nullptr, nullptr },
    };
    return units;
}

void InitializeUnits()
{
    for (const TProgramUnit& u : ProgramUnits()) {
        TraceProgram(QStringLiteral("init ") + QLatin1String(u.Name));
        if (u.Initialization)
            u.Initialization();
    }
}

void FinalizeUnits()
{
    const auto& units = ProgramUnits();
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        TraceProgram(QStringLiteral("fin ") + QLatin1String(it->Name));
        if (it->Finalization)
            it->Finalization();
    }
}

namespace {

// The start's late part while the program runs, for a second start's activation.
TLateStart* g_lateStart = nullptr;

// The program's windows in creation order; the application object owns them.
struct TProgramWindows {
    std::vector<std::pair<QString, ui::FormPtr<ui::Form>>> created;

    template<class T>
    T* create(const QString& name, T*& variable)
    {
        auto form = ui::Form::create<T>();
        variable = form.get();
        created.emplace_back(name, std::move(form));
        return variable;
    }

    // The last created goes first.
    void destroyAll()
    {
        while (!created.empty()) {
            TraceProgram(QStringLiteral("destroy ") + created.back().first);
            created.back().second.reset();
            created.pop_back();
        }
    }
};

// The shut-down after the loop. Each step runs once: the display may go in the middle of one, and
// the end without it then goes on with the steps that have not begun.
struct TProgramEnd {
    TProgramWindows& windows;
    bool videoStopped = false;
    bool finalized = false;
    bool windowsGoing = false;

    void stopVideoAndFinalize()
    {
        // The camera values must reach their store before the settings are written.
        if (!std::exchange(videoStopped, true) && MainForm && MainForm->IsVideoPlaying()) {
            TraceProgram(QStringLiteral("stop video"));
            MainForm->StopVideo();
        }
        if (!std::exchange(finalized, true))
            FinalizeUnits();
    }

    // Without a display the windows stay as they are; the updater is ended as the toolbar's end would.
    void endWithoutWindows()
    {
        if (!std::exchange(windowsGoing, true) && MainForm)
            MainForm->FormDestroy();
    }

    void destroyWindows()
    {
        windowsGoing = true;
        windows.destroyAll();
        FormDummy = nullptr;
        MainForm = nullptr;
        FlashMsgBox = nullptr;
        TTSForm = nullptr;
        FormEbook = nullptr;
        FormOCRTool = nullptr;
        FormEbookSelect = nullptr;
        DlgWaitFor = nullptr;
    }
};

}

void ActivateProgram()
{
    TraceProgram(QStringLiteral("activate"));
    if (g_lateStart)
        g_lateStart->Ensure();
    if (MainForm)
        MainForm->BringToFront();
}

int RunProgram()
{
    core::Application::resetTerminated();
    InitializeUnits();

    TProgramWindows windows;
    // Made once the live picture is up, or as soon as anything could reach them: no one sees these
    // windows at start, nor uses the OCR clean-up library. The carrier's show (and with it the
    // toolbar's first show) is the loop's first step, after the first frame. The toolbar's board
    // window, which it makes on first use, comes first, as it did within the toolbar's set-up.
    TLateStart late([&windows] {
        if (MainForm)
            MainForm->CanvasForm();
        windows.create(QStringLiteral("FlashMsgBox"), FlashMsgBox);
        windows.create(QStringLiteral("TTSForm"), TTSForm);
        windows.create(QStringLiteral("FormEbook"), FormEbook);
        // Made hidden; the settings window and the e-book window open it.
        windows.create(QStringLiteral("FormOCRTool"), FormOCRTool);
        windows.create(QStringLiteral("FormEbookSelect"), FormEbookSelect);
        windows.create(QStringLiteral("DlgWaitFor"), DlgWaitFor);
        if (OCRAssist)
            OCRAssist->LoadNow();
        FormDummy->show();
    });
    const QScopedValueRollback<TLateStart*> reachable(g_lateStart, &late);
    // Once the display is gone no window can be shown or destroyed safely, but the camera may
    // run and the settings are not yet written: that much of the shut-down still happens, also
    // when the display goes while the windows are made (a log-out during the start).
    TProgramEnd end { windows };
    core::whenDisplayLost([&end, &late] {
        TraceProgram(QStringLiteral("display lost"));
        late.Cancel();
        end.stopVideoAndFinalize();
        end.endWithoutWindows();
    });
    const auto forget = qScopeGuard([] { core::whenDisplayLost({}); });
    windows.create(QStringLiteral("FormDummy"), FormDummy);
    windows.create(QStringLiteral("MainForm"), MainForm);
    // The carrier is the application's main form: closing it ends the program.
    FormDummy->OnClose = [](ui::CloseAction&) { core::Application::terminate(); };
    if (TVideoForm* video = MainForm->VideoForm())
        video->OnFirstFrameShown = [&late] { late.FirstFrameShown(); };

    // Settings that cannot be kept are told while there is still time to do something about it.
    u_SettingsFolder::CheckAtStart();
    TraceProgram(QStringLiteral("loop"));
    late.Arm(MainForm->IsVideoPlaying());
    core::Application::run();
    // A program ended before its late start has still made and shown what the start makes.
    late.Ensure();
    if (TVideoForm* video = MainForm ? MainForm->VideoForm() : nullptr)
        video->OnFirstFrameShown = nullptr;
    TraceProgram(QStringLiteral("loop ended"));

    end.stopVideoAndFinalize();
    end.destroyWindows();
    TraceProgram(QStringLiteral("exit 0"));
    return 0;
}
