/*
 * Wraps a camera-chip library loaded at run time. The constructor opens it, resolves each entry
 * point by name and creates the library's device object, and FPermission records whether all of
 * that worked. Every later call checks FPermission first and does nothing when it is false. One
 * program-wide instance is built by Initialization, reached through the raw pointer SMIUtility,
 * and released by Finalization.
 */
#include "video/unitSMIUtility.h"


TSMIUtility* SMIUtility = nullptr;

namespace {
// Owns the instance; SMIUtility only borrows it.
std::unique_ptr<TSMIUtility> TheSMIUtility;
constexpr int32_t LedLine = 3;
constexpr uint8_t LedBit = 4; // active low: the light is on while the bit is clear
}

TSMIUtility::TSMIUtility(const QString& ALibrary)
{
    // The program folder first, then the system's library search.
    HDllLib.open(ALibrary);
    FPermission = HDllLib.isLoaded();
    if (!FPermission)
        return;
    auto find = [this](const char* name) { return HDllLib.rawSymbol(name); };
    CreateDeviceObject = reinterpret_cast<TCreateDeviceObject>(find("SMI_CreateDeviceObject"));
    DestroyDeviceObject = reinterpret_cast<TDestroyDeviceObject>(find("SMI_DestoryDeviceObject"));
    DoOV3640AF_Reset = reinterpret_cast<TDoAF>(find("SMI_DoOV3640AF_Reset"));
    DoOV3640AF_Once = reinterpret_cast<TDoAF>(find("SMI_DoOV3640AF_Once"));
    DoOV3640AF_Continue = reinterpret_cast<TDoAF>(find("SMI_DoOV3640AF_Continue"));
    GetGPIOValue = reinterpret_cast<TGetGPIOValue>(find("SMI_GetGPIOValue"));
    SetGPIOValue = reinterpret_cast<TSetGPIOValue>(find("SMI_SetGPIOValue"));
    IsSMIDeviceRunning = reinterpret_cast<TIsSMIDeviceRunning>(find("SMI_IsSMIDeviceRunning"));
    HowManySMIDevices = reinterpret_cast<THowManySMIDevices>(find("SMI_HowManySMIDevices"));
    IsDeviceExist = reinterpret_cast<TIsDeviceExist>(find("SMI_IsDeviceExist"));
    QueryVideoDeviceName = reinterpret_cast<TQueryVideoDeviceName>(find("SMI_QueryVideoDeviceName"));
    GetDevicePathByIdx = reinterpret_cast<TGetDevicePathByIdx>(find("SMI_GetDevicePathByIdx"));

    // "SMI_IsSMIDeviceRunning" is never called, so a library without it is still usable.
    FPermission = CreateDeviceObject && DestroyDeviceObject && DoOV3640AF_Reset && DoOV3640AF_Once
        && DoOV3640AF_Continue && GetGPIOValue && SetGPIOValue && HowManySMIDevices && IsDeviceExist
        && QueryVideoDeviceName && GetDevicePathByIdx;
    if (FPermission) {
        // A nonzero result from CreateDeviceObject counts as failure, and the object is destroyed
        // at once, since the destructor skips that call when FPermission is false.
        FPermission = CreateDeviceObject() == 0;
        if (!FPermission)
            DestroyDeviceObject();
    }
}

TSMIUtility::~TSMIUtility()
{
    // This pairs only with a successful CreateDeviceObject; a failed one was already undone in the
    // constructor.
    if (FPermission)
        DestroyDeviceObject();
    HDllLib.close();
}

void TSMIUtility::AutoFocus()
{
    if (!FPermission)
        return;
    // Both focus modes start from a reset; the library's return codes are ignored.
    DoOV3640AF_Reset();
    DoOV3640AF_Once();
}

void TSMIUtility::AutoFocusKeep()
{
    if (!FPermission)
        return;
    DoOV3640AF_Reset();
    DoOV3640AF_Continue();
}

bool TSMIUtility::LED() const
{
    uint8_t value = 0;
    if (FPermission)
        GetGPIOValue(LedLine, &value);
    return (value & LedBit) == 0;
}

void TSMIUtility::SetLED(bool AValue)
{
    if (!FPermission)
        return;
    uint8_t value = 0;
    GetGPIOValue(LedLine, &value);
    if (AValue)
        value &= static_cast<uint8_t>(~LedBit);
    else
        value |= LedBit;
    SetGPIOValue(LedLine, value);
}

void unitSMIUtility::Initialization()
{
    // Repeated calls reuse the existing instance instead of loading the library again.
    if (!TheSMIUtility)
        TheSMIUtility = std::make_unique<TSMIUtility>();
    SMIUtility = TheSMIUtility.get();
}

void unitSMIUtility::Finalization()
{
    // The public pointer is cleared before the object is destroyed, so it never points at freed
    // memory.
    SMIUtility = nullptr;
    TheSMIUtility.reset();
}
