/*
 * Builds a throwaway copy of the kernel's USB device folder and checks how sys::UsbHardwareIds and
 * sys::IsUsbDevicePresent read it. FakeSysfs writes one file per attribute, as sysfs does, plus a
 * sibling folder for each interface. UsbHardwareIds turns each device's vendor, product and
 * revision into an upper-case hardware id, adding one MI_ id per interface. IsUsbDevicePresent
 * matches a given id against those ids, ignoring case. A missing tree, a folder with no attributes
 * and vendor ids that are not four hex digits all yield nothing.
 */
#include "platform/sys/UsbDevices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A minimal copy of the kernel's USB device tree.
class FakeSysfs {
public:
    FakeSysfs() { QDir(root()).mkpath(QStringLiteral("bus/usb/devices")); }
    QString root() const { return m_dir.path(); }

    // Each interface i gets a sibling folder "<name>:1.<i>" holding its two-digit number; for
    // example, "1-1" with 3 interfaces gives "1-1:1.0" to "1-1:1.2", holding "00", "01" and "02".
    void device(const QString& name, const QString& vid, const QString& pid, const QString& rev, int interfaces = 1)
    {
        const QString d = devices() + name;
        QDir().mkpath(d);
        write(d + QStringLiteral("/idVendor"), vid);
        write(d + QStringLiteral("/idProduct"), pid);
        write(d + QStringLiteral("/bcdDevice"), rev);
        // The leading space, and the newline that write adds, check that the reader trims the
        // count before parsing it.
        write(d + QStringLiteral("/bNumInterfaces"), QStringLiteral(" %1").arg(interfaces));
        for (int i = 0; i < interfaces; ++i) {
            const QString iface = devices() + QStringLiteral("%1:1.%2").arg(name).arg(i);
            QDir().mkpath(iface);
            write(iface + QStringLiteral("/bInterfaceNumber"), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        }
    }

    QString devices() const { return root() + QStringLiteral("/bus/usb/devices/"); }

    // Every file ends in a newline, as kernel attribute files do; a failed ASSERT here returns
    // only from write, not from the test.
    static void write(const QString& path, const QString& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8() + '\n');
    }

private:
    QTemporaryDir m_dir;
};

}

// Lower-case hex from the files comes out upper-case ("1b3f" gives VID_1B3F). The three-interface
// device gives its plain id and then one &MI_nn id for each interface. The single-interface "usb1"
// gives only its plain id.
TEST(UsbDevices, IdsInTheHardwareIdForm)
{
    FakeSysfs fs;
    fs.device(QStringLiteral("1-1"), QStringLiteral("1b3f"), QStringLiteral("2247"), QStringLiteral("0100"), 3);
    fs.device(QStringLiteral("usb1"), QStringLiteral("1d6b"), QStringLiteral("0002"), QStringLiteral("0601"));
    // The interface folders such as "1-1:1.0" add no ids of their own either.
    QDir().mkpath(fs.devices() + QStringLiteral("2-1")); // no attributes: skipped

    const QStringList ids = sys::UsbHardwareIds(fs.root());
    EXPECT_EQ(ids, (QStringList { QStringLiteral("USB\\VID_1B3F&PID_2247&REV_0100"),
                       QStringLiteral("USB\\VID_1B3F&PID_2247&REV_0100&MI_00"),
                       QStringLiteral("USB\\VID_1B3F&PID_2247&REV_0100&MI_01"),
                       QStringLiteral("USB\\VID_1B3F&PID_2247&REV_0100&MI_02"),
                       QStringLiteral("USB\\VID_1D6B&PID_0002&REV_0601") }));
}

// A query counts as present when it is contained in some id, compared without case;
// "USB\Vid_0ac8&Pid_3420" is the start of "USB\VID_0AC8&PID_3420&REV_0010".
TEST(UsbDevices, PresenceIsContainmentIgnoringCase)
{
    FakeSysfs fs;
    fs.device(QStringLiteral("1-2"), QStringLiteral("0ac8"), QStringLiteral("3420"), QStringLiteral("0010"));
    EXPECT_TRUE(sys::IsUsbDevicePresent(QStringLiteral("USB\\Vid_0ac8&Pid_3420"), fs.root()));
    EXPECT_TRUE(sys::IsUsbDevicePresent(QStringLiteral("usb\\vid_0AC8&pid_3420&rev_0010"), fs.root()));
    EXPECT_FALSE(sys::IsUsbDevicePresent(QStringLiteral("USB\\Vid_0ac8&Pid_3421"), fs.root()));
    // An empty query finds nothing, although an empty string is contained in every id.
    EXPECT_FALSE(sys::IsUsbDevicePresent(QString(), fs.root()));
}

TEST(UsbDevices, AnUnreadableTreeFindsNothing)
{
    // A root that does not exist gives an empty list and false, not an error.
    EXPECT_TRUE(sys::UsbHardwareIds(QStringLiteral("/nonexistent-sysfs")).isEmpty());
    EXPECT_FALSE(sys::IsUsbDevicePresent(QStringLiteral("USB\\Vid_0ac8"), QStringLiteral("/nonexistent-sysfs")));

    FakeSysfs fs;
    // "zzzz" is not hex and "123456" has six digits, so both devices are dropped.
    fs.device(QStringLiteral("1-3"), QStringLiteral("zzzz"), QStringLiteral("0001"), QStringLiteral("0001"));
    fs.device(QStringLiteral("1-4"), QStringLiteral("123456"), QStringLiteral("0001"), QStringLiteral("0001"));
    EXPECT_TRUE(sys::UsbHardwareIds(fs.root()).isEmpty());
}
