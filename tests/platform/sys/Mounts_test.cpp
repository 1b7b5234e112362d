/*
 * Tests the mount helpers. sys::IsFixedMount classifies a mount from its type, source and
 * removable flag. sys::ParseMountInfo turns Linux mountinfo text into MountEntry records, and
 * sys::MountOf picks the entry that governs a path. sys::IsRemovableDevice reads removable flags
 * below a given sysfs root, and sys::IsOnFixedDisk is checked against real paths on this machine.
 */
#include "platform/sys/Mounts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Mounts, FixedMountTable)
{
    struct Case {
        const char* type;
        const char* source;
        bool removable;
        bool fixed;
    };
    // Local disk types, tmpfs and overlay count as fixed when not removable. A removable flag, a
    // network or plain fuse type, a pseudo filesystem such as proc or sysfs, or a source of the
    // form host:path each make a mount not fixed. fuseblk on a non-removable device stays fixed.
    const Case cases[] = {
        { "ext4", "/dev/sda2", false, true },
        { "xfs", "/dev/nvme0n1p3", false, true },
        { "btrfs", "/dev/sda3", false, true },
        { "vfat", "/dev/sda1", false, true },
        { "tmpfs", "tmpfs", false, true },
        { "overlay", "overlay", false, true },
        { "fuseblk", "/dev/sdb1", false, true },
        { "ext4", "/dev/sdc1", true, false },
        { "vfat", "/dev/sdb1", true, false },
        { "fuseblk", "/dev/sdb1", true, false },
        { "iso9660", "/dev/sr0", true, false },
        { "nfs", "server:/export/home", false, false },
        { "nfs4", "server:/", false, false },
        { "cifs", "//server/share", false, false },
        { "smb3", "//server/share", false, false },
        { "fuse.sshfs", "user@host:/home/user", false, false },
        { "fuse.gvfsd-fuse", "gvfsd-fuse", false, false },
        { "fuse", "something", false, false },
        { "davfs", "https://cloud.example/dav", false, false },
        { "proc", "proc", false, false },
        { "sysfs", "sysfs", false, false },
        { "ext4", "host:/disk", false, false }, // a network source whatever the type
    };
    // The streamed type, source and flag name the failing row, since the loop has no SCOPED_TRACE.
    for (const Case& c : cases)
        EXPECT_EQ(sys::IsFixedMount(QString::fromUtf8(c.type), QString::fromUtf8(c.source), c.removable), c.fixed) << c.type << " " << c.source << " " << c.removable;
}

TEST(Mounts, ParsesMountInfoAndFindsTheMountOfAPath)
{
    // Seven lines, of which two must be dropped: one without the mountinfo fields at all and one
    // whose major:minor is not numeric. A space inside a mount point appears octal-escaped as
    // \040.
    const QByteArray text =
        "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "30 22 0:25 / /proc rw,nosuid - proc proc rw\n"
        "41 22 0:40 / /home/teacher/net\\040share rw master:2 - cifs //server/share rw\n"
        "broken line\n"
        "45 22 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
        "46 45 0:50 / /media/usb rw - tmpfs tmpfs rw\n"
        "47 22 x:y / /bad rw - ext4 /dev/sda9 rw\n";
    const auto mounts = sys::ParseMountInfo(text);
    // Five entries survive in input order, so index 2 is the cifs share with its escape decoded
    // and index 3 is the vfat mount on device 8:17.
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[2].mountPoint, QStringLiteral("/home/teacher/net share"));
    EXPECT_EQ(mounts[2].fsType, QStringLiteral("cifs"));
    EXPECT_EQ(mounts[2].source, QStringLiteral("//server/share"));
    EXPECT_EQ(mounts[3].major, 8);
    EXPECT_EQ(mounts[3].minor, 17);

    struct Case {
        const char* path;
        const char* mountPoint;
    };
    // Matching goes by whole path components, so "net sharex" does not fall under "net share" and
    // resolves to the root mount.
    const Case cases[] = {
        { "/home/teacher", "/" },
        { "/home/teacher/net share/docs", "/home/teacher/net share" },
        { "/home/teacher/net sharex", "/" },
        { "/proc", "/proc" },
        { "/media/usb/pictures", "/media/usb" },
    };
    for (const Case& c : cases) {
        const sys::MountEntry* m = sys::MountOf(mounts, QString::fromUtf8(c.path));
        ASSERT_NE(m, nullptr) << c.path;
        EXPECT_EQ(m->mountPoint, QString::fromUtf8(c.mountPoint)) << c.path;
    }
    // Mounted over: the later mount is the one in force.
    EXPECT_EQ(sys::MountOf(mounts, QStringLiteral("/media/usb"))->fsType, QStringLiteral("tmpfs"));
    // A relative path matches no mount.
    EXPECT_EQ(sys::MountOf(mounts, QStringLiteral("relative")), nullptr);
}

TEST(Mounts, RemovableFlagOfADiskAndOfItsPartitions)
{
    // A sysfs in miniature: /sys/dev/block/M:m links to the device's folder, a partition's folder
    // sits inside its disk's, and only disks carry the flag.
    QTemporaryDir sys;
    const QDir root(sys.path());
    // Writes the disk's removable file with the trailing newline included, as the content is
    // given.
    const auto disk = [&](const QString& name, const char* removable) {
        root.mkpath(QStringLiteral("devices/") + name);
        QFile f(root.filePath(QStringLiteral("devices/%1/removable").arg(name)));
        f.open(QIODevice::WriteOnly);
        f.write(removable);
    };
    // A partition gets only an empty partition marker and no removable file, so its flag has to
    // come from the enclosing disk folder.
    const auto partition = [&](const QString& diskName, const QString& name) {
        root.mkpath(QStringLiteral("devices/%1/%2").arg(diskName, name));
        QFile(root.filePath(QStringLiteral("devices/%1/%2/partition").arg(diskName, name))).open(QIODevice::WriteOnly);
    };
    // Each link is named major:minor and points into devices, which is how a device number is
    // turned into its folder.
    const auto link = [&](const QString& dev, const QString& target) {
        root.mkpath(QStringLiteral("dev/block"));
        ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("devices/") + target), root.filePath(QStringLiteral("dev/block/") + dev)));
    };
    disk(QStringLiteral("sda"), "0\n");
    partition(QStringLiteral("sda"), QStringLiteral("sda1"));
    disk(QStringLiteral("sdb"), "1\n");
    partition(QStringLiteral("sdb"), QStringLiteral("sdb1"));
    link(QStringLiteral("8:0"), QStringLiteral("sda"));
    link(QStringLiteral("8:1"), QStringLiteral("sda/sda1"));
    link(QStringLiteral("8:16"), QStringLiteral("sdb"));
    link(QStringLiteral("8:17"), QStringLiteral("sdb/sdb1"));

    EXPECT_FALSE(sys::IsRemovableDevice(8, 0, sys.path()));
    EXPECT_FALSE(sys::IsRemovableDevice(8, 1, sys.path()));
    EXPECT_TRUE(sys::IsRemovableDevice(8, 16, sys.path()));
    // 8:17 has no flag of its own and takes sdb's, because its folder lies inside sdb's.
    EXPECT_TRUE(sys::IsRemovableDevice(8, 17, sys.path()));
    EXPECT_FALSE(sys::IsRemovableDevice(8, 32, sys.path())); // unknown to sysfs
    // No link exists for 0:25, as for the proc mount's device, and an unknown device counts as not
    // removable.
    EXPECT_FALSE(sys::IsRemovableDevice(0, 25, sys.path()));
}

TEST(Mounts, ThisMachinesFolders)
{
    QTemporaryDir dir;
    // The temporary folder is expected to lie on a fixed local disk; /proc is a pseudo filesystem,
    // and a missing path has no mount to judge.
    EXPECT_TRUE(sys::IsOnFixedDisk(dir.path()));
    EXPECT_FALSE(sys::IsOnFixedDisk(QStringLiteral("/proc")));
    EXPECT_FALSE(sys::IsOnFixedDisk(dir.filePath(QStringLiteral("missing"))));
}
