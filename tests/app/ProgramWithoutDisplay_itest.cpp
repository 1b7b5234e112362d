// test-needs: vornview
// A program that cannot reach its X display says so and ends with code 1, instead of aborting.
#include "support/Pump.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One way of denying the program its display: the DISPLAY value to give it, and a phrase its
// merged output must contain.
struct NoDisplay {
    const char* name;
    const char* display; // nullptr: not set at all
    const char* said;
};

}

TEST(ProgramWithoutDisplay, EndsWithOneAndSaysWhyWhetherTheDisplayIsUnsetOrDoesNotAnswer)
{
    const NoDisplay cases[] = {
        { "unset", nullptr, "DISPLAY is not set" },
        // A display number no server listens on.
        { "not answering", ":64999", "the window system could not be started: is the X display \":64999\" running" },
    };
    for (const NoDisplay& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Forcing the xcb platform and removing WAYLAND_DISPLAY leaves the program only X to
        // reach, so each case truly lacks a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("VORNVIEW_HOME"), home.path());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        else
            env.remove(QStringLiteral("DISPLAY"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/vornview"), {});
        // A program that hangs instead of ending fails here once kEventBudgetMs has passed.
        ASSERT_TRUE(program.waitForFinished(kEventBudgetMs));
        const std::string output = program.readAll().toStdString();
        // An abort gives a crash exit rather than NormalExit, so this check separates a chosen end
        // from a crash.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(program.exitCode(), 1) << output;
        // The phrase may stand anywhere in stdout and stderr together.
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
    }
}
