// The least a Qt program can do to show a live camera: the built-in camera's JPEG frames made on a
// thread at 30 a second, decoded with TurboJPEG (the flags the program's decoder uses) into one of
// two pictures, and each painted 1:1 in a plain widget. Built on its own, so that its memory and
// start are a minimal program's: Qt Widgets, TurboJPEG and the built-in camera's frames.
//   liveside_viewer WIDTH HEIGHT
#include "platform/capture/BuiltInCamera.h"

#include <QApplication>
#include <QPainter>
#include <QTime>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <turbojpeg.h>

namespace {

class Viewer : public QWidget {
public:
    void Show(const QImage& AFrame)
    {
        {
            std::lock_guard lock(FMutex);
            FShown = AFrame;
        }
        QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        std::lock_guard lock(FMutex);
        if (!FShown.isNull())
            p.drawImage(0, 0, FShown);
    }

private:
    std::mutex FMutex;
    QImage FShown;
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 1920, height = argc > 2 ? std::atoi(argv[2]) : 1080;
    Viewer viewer;
    viewer.setWindowTitle(QStringLiteral("minimal live viewer"));
    viewer.setAttribute(Qt::WA_OpaquePaintEvent);
    viewer.setGeometry(0, 0, width, height);
    viewer.show();
    std::atomic<bool> running = true;
    std::thread camera([&] {
        capture::BuiltInScene scene(width, height);
        tjhandle tj = tjInitDecompress();
        QImage pictures[2] = { QImage(width, height, QImage::Format_RGB32), QImage(width, height, QImage::Format_RGB32) };
        int next = 0;
        auto due = std::chrono::steady_clock::now();
        for (int64_t i = 0; running; ++i) {
            const auto& jpeg = scene.frame(i, QTime::currentTime().msecsSinceStartOfDay() / 1000);
            QImage& target = pictures[next];
            next ^= 1;
            tjDecompress2(tj, jpeg.data(), (unsigned long)jpeg.size(), target.bits(), width, int(target.bytesPerLine()), height,
                TJPF_BGRX, TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE);
            viewer.Show(target);
            due += std::chrono::microseconds(1000000 / 30);
            std::this_thread::sleep_until(due);
        }
        tjDestroy(tj);
    });
    const int rc = app.exec();
    running = false;
    camera.join();
    return rc;
}
