#include "app/Program.h"
#include "common/unitProcess.h"
#include "platform/sys/Paths.h"
#include "video/unitDefine.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The program's unit order, as the start-up is designed.
const QStringList kUnitOrder = {
    QStringLiteral("unitSMIUtility"), QStringLiteral("unitDefine"), QStringLiteral("unitProcess"),
    QStringLiteral("unitTools"), QStringLiteral("_unitexDefine"), QStringLiteral("u_Config"),
    QStringLiteral("u_Language"), QStringLiteral("unitBasicObjects"), QStringLiteral("unitACamDll"),
    QStringLiteral("selectdir"), QStringLiteral("unitOCRAssist"), QStringLiteral("unitEBookObjects"),
    QStringLiteral("unitPowerTTS"), QStringLiteral("u_DummyForm"),
};

QStringList prefixed(const QString& prefix, QStringList names)
{
    for (QString& n : names)
        n = prefix + n;
    return names;
}

}

TEST(Program, UnitsInitialiseInOrderAndFinaliseInReverse)
{
    QStringList steps;
    ProgramTrace = [&](const QString& s) { steps << s; };
    InitializeUnits();
    // What the units set is there once they have run.
    EXPECT_EQ(AppPath, sys::AppPath());
    EXPECT_EQ(ProgramEdition, 0);
    FinalizeUnits();
    ProgramTrace = nullptr;

    QStringList reversed = kUnitOrder;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(steps, prefixed(QStringLiteral("init "), kUnitOrder) + prefixed(QStringLiteral("fin "), reversed));
    EXPECT_TRUE(AppPath.isEmpty());
}
