#include "platform/sys/Mounts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace sys {

namespace {

// Network and distributed file systems: the folder is another machine's.
const QSet<QString>& networkTypes()
{
    static const QSet<QString> types = {
        QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"), QStringLiteral("smb3"),
        QStringLiteral("smbfs"), QStringLiteral("ncpfs"), QStringLiteral("davfs"), QStringLiteral("afs"),
        QStringLiteral("9p"), QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("lustre"),
        QStringLiteral("gfs2"), QStringLiteral("ocfs2"), QStringLiteral("coda"), QStringLiteral("sshfs"),
    };
    return types;
}

// The kernel's own views: nothing a teacher's files belong in.
const QSet<QString>& pseudoTypes()
{
    static const QSet<QString> types = {
        QStringLiteral("proc"), QStringLiteral("sysfs"), QStringLiteral("devtmpfs"), QStringLiteral("devpts"),
        QStringLiteral("cgroup"), QStringLiteral("cgroup2"), QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"), QStringLiteral("pstore"), QStringLiteral("bpf"), QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"), QStringLiteral("binfmt_misc"),
        QStringLiteral("autofs"), QStringLiteral("efivarfs"), QStringLiteral("nsfs"), QStringLiteral("rpc_pipefs"),
    };
    return types;
}

// mountinfo escapes blanks, tabs, new lines and backslashes as three octal digits.
QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

bool contains(const QString& mountPoint, const QString& path)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

QByteArray readSmall(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(64);
}

}

bool IsFixedMount(const QString& fsType, const QString& source, bool removable)
{
    const QString type = fsType.toLower();
    if (removable || networkTypes().contains(type) || pseudoTypes().contains(type))
        return false;
    // FUSE mounts (sshfs, cloud drives, archives) may be anywhere; fuseblk serves a local block
    // device (NTFS, exFAT) and is judged by that device like any disk.
    if (type == QLatin1String("fuse") || type.startsWith(QLatin1String("fuse.")))
        return false;
    // A "host:/path" or "//host/share" source is another machine's folder whatever the type says.
    if (source.startsWith(QLatin1String("//")) || (source.contains(QLatin1String(":/")) && !source.startsWith(QLatin1Char('/'))))
        return false;
    return !type.isEmpty();
}

std::vector<MountEntry> ParseMountInfo(const QByteArray& text)
{
    // id parent major:minor root mount-point options [optional...] - type source super-options
    std::vector<MountEntry> out;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf(QByteArray("-"));
        if (f.size() < 7 || dash < 6 || dash + 2 >= f.size())
            continue;
        const QList<QByteArray> dev = f[2].split(':');
        if (dev.size() != 2)
            continue;
        MountEntry e;
        bool okMajor = false, okMinor = false;
        e.major = dev[0].toInt(&okMajor);
        e.minor = dev[1].toInt(&okMinor);
        if (!okMajor || !okMinor)
            continue;
        e.mountPoint = unescape(f[4]);
        e.fsType = unescape(f[dash + 1]);
        e.source = unescape(f[dash + 2]);
        out.push_back(e);
    }
    return out;
}

const MountEntry* MountOf(const std::vector<MountEntry>& mounts, const QString& path)
{
    const MountEntry* best = nullptr;
    for (const MountEntry& m : mounts) {
        // Later mounts over the same point hide earlier ones, so ">=" keeps the last.
        if (contains(m.mountPoint, path) && (!best || m.mountPoint.size() >= best->mountPoint.size()))
            best = &m;
    }
    return best;
}

bool IsRemovableDevice(int major, int minor, const QString& sysRoot)
{
    if (major <= 0)
        return false;
    const QString device = QStringLiteral("%1/dev/block/%2:%3").arg(sysRoot).arg(major).arg(minor);
    QByteArray flag = readSmall(device + QStringLiteral("/removable"));
    if (flag.isEmpty() && QFileInfo::exists(device + QStringLiteral("/partition"))) {
        // The device link leads to the partition's folder inside its disk's folder.
        const QString partition = QFileInfo(device).canonicalFilePath();
        if (!partition.isEmpty())
            flag = readSmall(QFileInfo(partition).path() + QStringLiteral("/removable"));
    }
    return flag.trimmed() == "1";
}

bool IsOnFixedDisk(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return false;
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    const std::vector<MountEntry> mounts = ParseMountInfo(info.readAll());
    const MountEntry* m = MountOf(mounts, resolved);
    if (!m)
        return false;
    int major = m->major, minor = m->minor;
    // Btrfs and the like report a device number of their own; the source names the real disk.
    struct stat st {};
    if (major == 0 && m->source.startsWith(QLatin1String("/dev/")) && ::stat(QFile::encodeName(m->source).constData(), &st) == 0 && S_ISBLK(st.st_mode)) {
        major = int(::major(st.st_rdev));
        minor = int(::minor(st.st_rdev));
    }
    return IsFixedMount(m->fsType, m->source, IsRemovableDevice(major, minor));
}

}
