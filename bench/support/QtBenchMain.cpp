// The entry point of the benchmarks that need nothing but a Qt application around them: scenes,
// pictures and text are drawn offscreen unless a platform is asked for.
#include "RunBenchmarks.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
