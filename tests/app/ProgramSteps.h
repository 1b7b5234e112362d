#pragma once
#include <QStringList>
#include <algorithm>

// The program's unit order, as the start-up is designed.
inline const QStringList kUnitOrder = {
    QStringLiteral("unitSMIUtility"), QStringLiteral("unitDefine"), QStringLiteral("unitProcess"),
    QStringLiteral("unitTools"), QStringLiteral("_unitexDefine"), QStringLiteral("u_Config"),
    QStringLiteral("u_Language"), QStringLiteral("unitBasicObjects"), QStringLiteral("unitACamDll"),
    QStringLiteral("selectdir"), QStringLiteral("unitOCRAssist"), QStringLiteral("unitEBookObjects"),
    QStringLiteral("unitPowerTTS"), QStringLiteral("u_DummyForm"),
};

inline QStringList prefixed(const QString& prefix, QStringList names)
{
    for (QString& n : names)
        n = prefix + n;
    return names;
}

// Every step of one run of the program. The live video still runs when the loop ends unless the
// toolbar's close button stopped it first.
inline QStringList expectedRun(bool withUpdater, bool videoRunsAtLoopEnd)
{
    QStringList steps = prefixed(QStringLiteral("init "), kUnitOrder);
    // The carrier, and with it the toolbar, is shown by the loop once the live picture is up.
    steps << QStringLiteral("loop");
    if (withUpdater)
        steps << QStringLiteral("start updater");
    steps << QStringLiteral("loop ended");
    if (videoRunsAtLoopEnd)
        steps << QStringLiteral("stop video");
    QStringList reversed = kUnitOrder;
    std::reverse(reversed.begin(), reversed.end());
    steps << prefixed(QStringLiteral("fin "), reversed);
    steps << QStringLiteral("destroy DlgWaitFor") << QStringLiteral("destroy FormEbookSelect") << QStringLiteral("destroy FormOCRTool") << QStringLiteral("destroy FormEbook")
          << QStringLiteral("destroy TTSForm") << QStringLiteral("destroy FlashMsgBox") << QStringLiteral("destroy MainForm") << QStringLiteral("terminate updater")
          << QStringLiteral("destroy FormDummy") << QStringLiteral("exit 0");
    return steps;
}
