#pragma once
#include <QString>
#include <QStringList>

namespace sys {

// The first (most specific) hardware id of every USB device and interface present, in the form
// "USB\VID_xxxx&PID_xxxx&REV_xxxx" (interfaces of composite devices add "&MI_xx"), upper-case hex.
// Read from the kernel's device tree under `sysfsRoot` (tests give a fake tree). An unreadable
// tree gives an empty list.
QStringList UsbHardwareIds(const QString& sysfsRoot = QStringLiteral("/sys"));

// True when one of the first hardware ids contains `hardwareId`, ASCII letters compared without case.
bool IsUsbDevicePresent(const QString& hardwareId, const QString& sysfsRoot = QStringLiteral("/sys"));

}
