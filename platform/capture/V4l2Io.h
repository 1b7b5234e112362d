#pragma once
#include <QStringList>

namespace capture {

// The few V4L2 system calls the catalogue and the controls make, so that tests can stand a fake
// device behind them. Calls return what the system calls return: -1 with errno set on failure.
class V4l2Io {
public:
    virtual ~V4l2Io() = default;
    virtual QStringList nodes() = 0; // "/dev/videoN" in number order
    virtual int open(const QString& node) = 0;
    virtual int ioctl(int fd, unsigned long request, void* arg) = 0;
    virtual void close(int fd) = 0;

    static V4l2Io& system();
};

}
