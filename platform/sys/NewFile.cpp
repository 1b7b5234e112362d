#include "platform/sys/NewFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace sys {

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

NameClaim Refused(int error, QString* errorText)
{
    if (error == EEXIST)
        return NameClaim::Taken;
    if (errorText)
        *errorText = SystemReason(error);
    return NameClaim::Failed;
}

// The system's answer for a file system that has no such call, as against a refusal.
bool Unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

}

NameClaim createNewFile(const QString& fileName, QString* errorText)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Refused(errno, errorText);
    ::close(fd);
    return NameClaim::Claimed;
}

NameClaim renameNoReplace(const QString& from, const QString& to, QString* errorText)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return NameClaim::Claimed;
    const int renameError = errno;
    if (!Unsupported(renameError))
        return Refused(renameError, errorText);
    // Network file systems know no such rename; a second name made by link() is refused just
    // as atomically when the name is taken, and the first then goes.
    if (::link(source.constData(), target.constData()) != 0)
        return Refused(errno, errorText);
    ::unlink(source.constData());
    return NameClaim::Claimed;
}

QString writeHiddenBeside(const QString& fileName, const QByteArray& bytes, QString* errorText)
{
    const QFileInfo info(fileName);
    const QString stem = info.absolutePath() + QStringLiteral("/.~") + info.completeBaseName().left(64) + QLatin1Char('~');
    QString name;
    int fd = -1;
    // The mode the user's umask makes of a new file's, as for any picture written in place.
    for (int tries = 0; fd < 0 && tries < 100; ++tries) {
        name = stem + QString::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        if (errorText)
            *errorText = SystemReason(errno);
        return {};
    }
    // Written on after a short write, so that the write that fails reports the system's reason
    // (a full disk).
    int error = 0;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR)
            error = errno;
        else if (n == 0)
            error = ENOSPC;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(QFile::encodeName(name).constData());
        if (errorText)
            *errorText = SystemReason(error);
        return {};
    }
    return name;
}

}
