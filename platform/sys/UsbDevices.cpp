/*
 * Lists USB hardware ids from sysfsRoot/bus/usb/devices. Each device entry is read for its hex
 * vendor, product and revision attributes. Devices with at least two interfaces also add one id
 * per interface. IsUsbDevicePresent then searches these ids for a substring, ignoring case.
 */
#include "platform/sys/UsbDevices.h"

#include <QDir>
#include <QFile>

namespace sys {

namespace {

// Attribute files are short; a longer one is not what we look for.
constexpr qint64 kMaxAttribute = 64;

bool readHex(const QString& path, uint& value)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = f.read(kMaxAttribute).trimmed();
    bool ok = false;
    value = text.toUInt(&ok, 16);
    // The value must fit four hex digits; trimmed has already removed the trailing newline.
    return ok && value <= 0xFFFF;
}

QString hex(uint v, int digits)
{
    // For example, hex(0x46d, 4) gives "046D". A longer number is not cut.
    return QString::number(v, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

QString upperAscii(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c.unicode() >= 'a' && c.unicode() <= 'z')
            c = QChar(c.unicode() - 32);
    return out;
}

}

QStringList UsbHardwareIds(const QString& sysfsRoot)
{
    QStringList ids;
    const QDir devices(sysfsRoot + QStringLiteral("/bus/usb/devices"));
    // Entries are links into the device tree; names like "1-1" are devices, "1-1:1.0" interfaces.
    const QStringList names = devices.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (name.contains(QLatin1Char(':')))
            continue;
        const QString dir = devices.filePath(name) + QLatin1Char('/');
        uint vid = 0, pid = 0, rev = 0;
        if (!readHex(dir + QStringLiteral("idVendor"), vid) || !readHex(dir + QStringLiteral("idProduct"), pid))
            continue;
        // A missing bcdDevice gives REV_0000 rather than dropping the device.
        if (!readHex(dir + QStringLiteral("bcdDevice"), rev))
            rev = 0;
        // For example, vendor 0x046d, product 0xc52b and revision 0x1211 give
        // "USB\VID_046D&PID_C52B&REV_1211".
        const QString id = QStringLiteral("USB\\VID_%1&PID_%2&REV_%3").arg(hex(vid, 4), hex(pid, 4), hex(rev, 4));
        ids << id;

        uint interfaces = 0;
        QFile n(dir + QStringLiteral("bNumInterfaces"));
        if (n.open(QIODevice::ReadOnly))
            interfaces = n.read(kMaxAttribute).trimmed().toUInt();
        if (interfaces < 2)
            continue;
        // Interface entries are named "<device>:<config>.<interface>", for example "1-1:1.0".
        const QStringList ifaces = devices.entryList({ name + QStringLiteral(":*") },
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
        for (const QString& iface : ifaces) {
            uint number = 0;
            // bInterfaceNumber is hex: "0a" becomes "&MI_0A".
            if (readHex(devices.filePath(iface) + QStringLiteral("/bInterfaceNumber"), number) && number <= 0xFF)
                ids << id + QStringLiteral("&MI_") + hex(number, 2);
        }
    }
    return ids;
}

bool IsUsbDevicePresent(const QString& hardwareId, const QString& sysfsRoot)
{
    if (hardwareId.isEmpty())
        return false;
    const QString wanted = upperAscii(hardwareId);
    for (const QString& id : UsbHardwareIds(sysfsRoot))
        if (upperAscii(id).contains(wanted))
            return true;
    return false;
}

}
