#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace sys {

// One line of /proc/self/mountinfo: where a file system is mounted, its type and source, and the
// device number it reports.
struct MountEntry {
    QString mountPoint;
    QString fsType;
    QString source;
    int major = 0;
    int minor = 0;
};

// Whether a folder on this mount counts as being on a local fixed disk: network file systems,
// FUSE mounts (sshfs and the like), kernel pseudo file systems and removable media do not; local
// disks, tmpfs and overlay do.
bool IsFixedMount(const QString& fsType, const QString& source, bool removable);

// The entries of a mountinfo text, in mount order; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(const QByteArray& text);

// The mount that holds `path` (absolute, resolved): the last-mounted of the longest mount points
// that contain it; nullptr when none does.
const MountEntry* MountOf(const std::vector<MountEntry>& mounts, const QString& path);

// Whether the block device major:minor sits on removable media, as sysfs under `sysRoot` says (a
// partition answers for its disk). False when sysfs does not know the device.
bool IsRemovableDevice(int major, int minor, const QString& sysRoot = QStringLiteral("/sys"));

// Whether the existing folder `path` lies on a local fixed disk of this machine.
bool IsOnFixedDisk(const QString& path);

}
