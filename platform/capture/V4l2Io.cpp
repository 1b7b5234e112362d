/*
 * Backs V4l2Io with the real system calls, and system() returns one process-wide instance of them.
 */
#include "platform/capture/V4l2Io.h"
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace capture {

namespace {

class SystemV4l2Io final : public V4l2Io {
public:
    QStringList nodes() override
    {
        QList<int> numbers;
        const QStringList names = QDir(QStringLiteral("/dev")).entryList({ QStringLiteral("video*") }, QDir::System | QDir::Files);
        for (const QString& name : names) {
            bool ok = false;
            // mid(5) drops the "video" prefix, so "video12" gives 12; names whose rest is not a
            // whole number are skipped.
            const int n = name.mid(5).toInt(&ok);
            if (ok)
                numbers << n;
        }
        // Sorting as numbers puts /dev/video2 before /dev/video10, which a sort by name would
        // reverse.
        std::sort(numbers.begin(), numbers.end());
        QStringList out;
        for (int n : numbers)
            out << QStringLiteral("/dev/video%1").arg(n);
        return out;
    }
    int open(const QString& node) override
    {
        // Non-blocking, so that a camera that stops answering cannot hold the caller.
        return ::open(QFile::encodeName(node).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    }
    int ioctl(int fd, unsigned long request, void* arg) override
    {
        int rc;
        // A call interrupted by a signal fails with EINTR and is retried, so callers see only real
        // failures.
        do
            rc = ::ioctl(fd, request, arg);
        while (rc == -1 && errno == EINTR);
        return rc;
    }
    void close(int fd) override
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}

V4l2Io& V4l2Io::system()
{
    static SystemV4l2Io io;
    return io;
}

}
