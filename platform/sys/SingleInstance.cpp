/*
 * Keeps one running copy per settings folder. The constructor hashes the folder's path into a key.
 * It takes a non-blocking exclusive flock on a lock file in an owner-only runtime folder, and the
 * lock holder binds a Unix socket next to it. A QSocketNotifier on that socket accepts connections
 * and calls OnActivate. A later copy's activateFirst only connects and hangs up; the connection
 * itself is the request. When no runtime folder or lock file can be had, first stays true, so
 * every copy runs.
 */
#include "platform/sys/SingleInstance.h"
#include "platform/core/Guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sys {

namespace {

// The user's own folder for sockets and locks: the session's runtime folder, else one in the temp folder.
QString runtimeFolder()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::tempPath() + QStringLiteral("/vornview-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    // A folder that already exists passes mkdir, so the stat check below is what rejects one that
    // is not a directory or not owned by this user.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return folder;
}

// Two spellings of one folder are one key.
QString keyOf(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist yet; the absolute path is used
    // then.
    const QString name = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    // The key is the first 16 hex digits of the SHA-1 of the path's UTF-8 bytes.
    return QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path must hold the bytes plus a terminating zero, which the memset supplied, so a path
    // as long as the array is refused.
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

}

struct SingleInstance::Impl {
    int lockFd = -1;
    int listenFd = -1;
    bool first = true;
    QString socketPath;
    std::unique_ptr<QSocketNotifier> notifier;

    ~Impl()
    {
        // The notifier goes first so that it never watches a descriptor that is already closed.
        notifier.reset();
        if (listenFd >= 0) {
            ::close(listenFd);
            // Still under the lock: no later copy has bound the name in between.
            ::unlink(QFile::encodeName(socketPath).constData());
        }
        if (lockFd >= 0)
            ::close(lockFd);
    }

    void listen(SingleInstance& owner)
    {
        sockaddr_un address;
        if (!socketAddress(socketPath, address))
            return;
        // A copy that was killed left its name behind; the lock says it is gone.
        ::unlink(address.sun_path);
        listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (listenFd < 0)
            return;
        if (::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd, 4) != 0) {
            ::close(listenFd);
            listenFd = -1;
            return;
        }
        notifier = std::make_unique<QSocketNotifier>(listenFd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [this, &owner] {
            bool asked = false;
            // The listen socket is non-blocking, so the loop drains every pending connection until
            // accept4 fails. Several requests within one activation call OnActivate only once.
            for (int fd; (fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
                ::close(fd);
                asked = true;
            }
            if (asked && owner.OnActivate)
                core::guarded(owner.OnActivate);
        });
    }
};

SingleInstance::SingleInstance(const QString& folder)
    : m_impl(std::make_unique<Impl>())
{
    const QString runtime = runtimeFolder();
    if (runtime.isEmpty())
        return; // nowhere to keep a lock: every copy runs, as before
    const QString base = runtime + QStringLiteral("/vornview-") + keyOf(folder);
    m_impl->socketPath = base + QStringLiteral(".sock");
    m_impl->lockFd = ::open(QFile::encodeName(base + QStringLiteral(".lock")).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_impl->lockFd < 0)
        return;
    // The kernel drops the lock when the process ends, also when it is killed: no stale lock.
    if (::flock(m_impl->lockFd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another copy holds the lock. Any other flock error keeps first true,
        // and this copy runs without a lock.
        m_impl->first = errno != EWOULDBLOCK;
        ::close(m_impl->lockFd);
        m_impl->lockFd = -1;
        return;
    }
    m_impl->listen(*this);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::first() const
{
    return m_impl->first;
}

bool SingleInstance::activateFirst()
{
    sockaddr_un address;
    // The first copy has nobody to ask; an address too long for sun_path also fails here.
    if (m_impl->first || !socketAddress(m_impl->socketPath, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // Nothing is sent: connect succeeds once the first copy's socket has queued the connection.
    const bool reached = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return reached;
}

}
