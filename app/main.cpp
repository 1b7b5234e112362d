#include "app/Program.h"
#include "common/u_Language.h"
#include "platform/capture/Gst.h"
#include "platform/core/Application.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/core/Guard.h"
#include "platform/core/TerminationSignals.h"
#include "platform/core/Version.h"
#include "video/unitDefine.h"
#include "platform/sys/Paths.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/MessageBox.h"

#include <QFile>
#include <cstdio>

namespace {

// The viewer runs on X11. Without a display the window system would abort; say why instead.
bool displayMissing()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool wantsXcb = platform.isEmpty() || platform.startsWith("xcb");
    return wantsXcb && qgetenv("DISPLAY").isEmpty();
}

// Test seam: VORNVIEW_PROGRAM_TRACE names a file that receives every start-up and shut-down step.
void traceToFileWhenAsked()
{
    const QString path = qEnvironmentVariable("VORNVIEW_PROGRAM_TRACE");
    if (path.isEmpty())
        return;
    ProgramTrace = [path](const QString& step) {
        QFile f(path);
        if (f.open(QIODevice::Append | QIODevice::Text))
            f.write(step.toUtf8() + '\n');
    };
}

}

int main(int argc, char** argv)
{
    // Before anything slow: a log-out while the display connection is being made still ends the
    // program through its normal shut-down.
    core::catchTerminationSignals();
    if (displayMissing()) {
        std::fprintf(stderr,
            "vornview: no X display: DISPLAY is not set. Start the viewer in an X11 session "
            "(or XWayland), or run it under xvfb-run.\n");
        return 1;
    }
    // GStreamer's registry is read on another core while the display connection is made.
    const std::jthread gstreamer = capture::ensureGstreamerInBackground();
    core::Application app(argc, argv);
    const std::jthread codecs = gfx::loadStreamCodecsInBackground();
    core::Application::setTitle(QLatin1String(core::kProgramTitle));
    core::terminateOnSignals();
    traceToFileWhenAsked();
#ifdef VORNVIEW_PROGRAM_EDITION
    SetProgramEditionOfBuild(VORNVIEW_PROGRAM_EDITION);
#endif

    // Two copies on one settings folder would both open the camera and overwrite each other's
    // settings at exit: a second start hands over to the first.
    sys::SingleInstance instance(sys::UserFolder());
    if (!instance.first()) {
        if (instance.activateFirst()) {
            std::fprintf(stderr, "vornview: already running with these settings; brought it to the front.\n");
        } else {
            std::fprintf(stderr, "vornview: already running with these settings.\n");
            core::guarded([] {
                const TLanguage texts(sys::UserFolder(), sys::AppPath()); // the program's table is not read yet
                ui::MessageBox::information(texts.UserMessage().AlreadyRunning);
            });
        }
        return 0;
    }
    instance.OnActivate = [] { ActivateProgram(); };

    int code = 1;
    // A failure before the loop runs is shown like any other, then the program ends.
    core::guarded([&] { code = RunProgram(); });
    return code;
}
