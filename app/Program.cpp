#include "app/Program.h"
#include "common/unitProcess.h"
#include "video/unitDefine.h"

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
        { "unitSMIUtility", nullptr, nullptr },
        { "unitDefine", unitDefine::Initialization, unitDefine::Finalization },
        { "unitProcess", unitProcess::Initialization, unitProcess::Finalization },
        { "unitTools", nullptr, nullptr },
        { "_unitexDefine", nullptr, nullptr },
        { "u_Config", nullptr, nullptr },
        { "u_Language", nullptr, nullptr },
        { "unitBasicObjects", nullptr, nullptr },
        { "unitACamDll", nullptr, nullptr },
        { "selectdir", nullptr, nullptr },
        { "unitOCRAssist", nullptr, nullptr },
        { "unitEBookObjects", nullptr, nullptr },
        { "unitPowerTTS", nullptr, nullptr },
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
