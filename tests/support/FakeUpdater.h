#pragma once
// test-needs: fake_updater
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The updater is ended by its name for the whole user, so every test program that runs one holds
// a machine-wide lock until it exits: test runs of several checkouts on one machine take turns.
inline void holdUpdaterLock()
{
    static const int fd = [] {
        const int f = ::open("/tmp/vornview-fake-updater.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (f >= 0)
            ::flock(f, LOCK_EX);
        return f;
    }();
    (void)fd;
}

// A program folder holding a copy of the fake updater, which notes its start and termination
// in "ZEViduded.log" beside itself.
class FakeUpdaterFolder {
public:
    explicit FakeUpdaterFolder(bool withUpdater = true)
    {
        holdUpdaterLock();
        if (withUpdater)
            QFile::copy(built(), m_dir.filePath(QStringLiteral("ZEViduded.exe")));
    }
    static QString built()
    {
        return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/tests/fakes/updater/ZEViduded.exe");
    }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // The lines of the updater's log ("start <pid> args=<n>", "terminated <pid> args=<n>").
    QStringList log() const
    {
        QFile f(file(QStringLiteral("ZEViduded.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
};
