#include "video/unitDefine.h"
#include "platform/sys/UsbDevices.h"

int32_t DeviceModel = 0;

// Our configuration of the supported cameras: model 1, then 3, then 2.
const std::array<TDeviceModelId, 3> DeviceModelIds = { {
    { 1, "USB\\Vid_F0E1&Pid_0A01" },
    { 3, "USB\\Vid_F0E1&Pid_0A03" },
    { 2, "USB\\Vid_F0E1&Pid_0A02" },
} };

namespace {

QString g_sysfsRoot = QStringLiteral("/sys");

}

bool exIsDevicePresent(const QString& AHardwareId)
{
    return sys::IsUsbDevicePresent(AHardwareId, g_sysfsRoot);
}

void unitDefine::Initialization()
{
    ProgramEdition = ProgramEditionOfBuild();
    DeviceModel = 0;
    for (const TDeviceModelId& m : DeviceModelIds)
        if (exIsDevicePresent(QLatin1String(m.HardwareId)))
            DeviceModel = m.Model;
}

void unitDefine::Finalization()
{
    // The tables are constant for the whole run; nothing to release.
}

void SetDeviceTreeRootForTesting(const QString& sysfsRoot)
{
    g_sysfsRoot = sysfsRoot.isEmpty() ? QStringLiteral("/sys") : sysfsRoot;
}
