#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, `path` is a folder the calling thread cannot write into, also when the tests run
// as root: the folder loses its write permission, and root's thread takes an ordinary user's
// file-system identity (only that thread: the others keep theirs). The folders above it stay
// open to that user.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path)
        : m_path(QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
    {
        QDir().mkpath(m_path);
        chmod(QFile::encodeName(m_path).constData(), 0555);
        if (geteuid() != 0)
            return;
        for (QString up = QFileInfo(m_path).path(); up != QLatin1String("/"); up = QFileInfo(up).path()) {
            struct stat st {};
            if (stat(QFile::encodeName(up).constData(), &st) == 0 && !(st.st_mode & S_IXOTH)) {
                chmod(QFile::encodeName(up).constData(), (st.st_mode & 07777) | S_IXOTH);
                m_opened << up;
            }
        }
        // Group too: root's group would otherwise meet the folders' group bits, not the others' bits.
        m_oldGroup = int(setfsgid(65534));
        m_oldUser = int(setfsuid(65534));
    }
    ~ReadOnlyFolder()
    {
        if (m_oldUser >= 0)
            setfsuid(uid_t(m_oldUser));
        if (m_oldGroup >= 0)
            setfsgid(gid_t(m_oldGroup));
        for (const QString& up : m_opened) {
            struct stat st {};
            if (stat(QFile::encodeName(up).constData(), &st) == 0)
                chmod(QFile::encodeName(up).constData(), st.st_mode & 07777 & ~S_IXOTH);
        }
        chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString m_path;
    QStringList m_opened;
    int m_oldUser = -1;
    int m_oldGroup = -1;
};
