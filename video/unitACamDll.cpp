/*
 * Loads the camera-chip library when constructed and offers its exports as methods. Each export is
 * looked up by name through Call every time it is used. CallBool adds the check on FLoadSuccess
 * and the rule that only the low byte of a Boolean counts. LED and SetLED are built on the
 * image-processor register read and write. The one instance for the whole process is owned here:
 * unitACamDll::Initialization makes it, the ACamDll pointer reaches it, and Finalization removes
 * it.
 */
#include "video/unitACamDll.h"

#include "platform/core/Debug.h"

// Points at the instance TheACamDll owns between Initialization and Finalization, and is null
// outside that span.
TACamDll* ACamDll = nullptr;

namespace {
std::unique_ptr<TACamDll> TheACamDll;
constexpr uint16_t LedRegister = 0x20;
constexpr uint8_t LedBit = 0x40;
}

TACamDll::TACamDll(const QString& ALibrary)
{
    // The program folder first, then the system's library search.
    hACamDll.open(ALibrary);
    // Success needs two things: the file is loaded, and the library's own initialization returns
    // 0. While this is false, every CallBool method answers false and the flash methods answer 0.
    FLoadSuccess = hACamDll.isLoaded() && ALC_Initialization() == 0;
    core::OutputDebugString(FLoadSuccess ? QStringLiteral("ACamDLl load success") : QStringLiteral("ACamDLl load faied"));
}

TACamDll::~TACamDll()
{
    // Runs even when loading failed. CallBool then returns false without calling into the library.
    ALC_UnInitialization();
    hACamDll.close();
}

template <typename R, typename... A>
R TACamDll::Call(const char* AName, A... AArgs)
{
    auto fn = hACamDll.symbol<R (*)(A...)>(AName);
    // A missing export gives a zero of type R instead of a call.
    if (!fn)
        return R(0);
    return fn(AArgs...);
}

// The library's Booleans are 32-bit values of which only the low byte counts.
template <typename... A>
bool TACamDll::CallBool(const char* AName, A... AArgs)
{
    if (!FLoadSuccess)
        return false;
    // For example, a return of 0x100 reads as false and 0x101 reads as true.
    return (Call<int32_t>(AName, AArgs...) & 0xFF) != 0;
}

bool TACamDll::LED()
{
    uint8_t value = 0;
    // Gives false when the register cannot be read and also when the bit is clear.
    return ALC_ProcReadFromISP(LedRegister, 1, &value) && (value & LedBit) != 0;
}

void TACamDll::SetLED(bool AValue)
{
    uint8_t value = 0;
    // Reads the register, changes one bit and writes it back, so the register's other bits keep
    // their values. Nothing is written when the read fails.
    if (!ALC_ProcReadFromISP(LedRegister, 1, &value))
        return;
    if (AValue)
        value |= LedBit;
    else
        value &= static_cast<uint8_t>(~LedBit);
    ALC_ProcWriteToISP(LedRegister, 1, &value);
}

int32_t TACamDll::ALC_Initialization()
{
    // The check is needed because Call answers 0 for a missing export, and the constructor would
    // take 0 as a successful initialization. This call is not gated by FLoadSuccess, because the
    // constructor is still working that flag out.
    if (!hACamDll.rawSymbol("ALC_Initialization"))
        return -1;
    return Call<int32_t>("ALC_Initialization");
}

bool TACamDll::ALC_UnInitialization() { return CallBool("ALC_UnInitialization"); }
bool TACamDll::ALC_ProcReadFromISP(uint16_t AAddr, uint16_t ALength, uint8_t* pValue)
{
    return CallBool("ALC_ProcReadFromISP", AAddr, ALength, pValue);
}
bool TACamDll::ALC_ProcWriteToISP(uint16_t AAddr, uint16_t ALength, uint8_t* pValue)
{
    return CallBool("ALC_ProcWriteToISP", AAddr, ALength, pValue);
}
bool TACamDll::ALC_EraseAll() { return CallBool("ALC_EraseAll"); }
int32_t TACamDll::ALC_ReadFlash(uint16_t AAddr, uint16_t ALength, uint8_t* pBuffer)
{
    return FLoadSuccess ? Call<int32_t>("ALC_ReadFlash", AAddr, ALength, pBuffer) : 0;
}
int32_t TACamDll::ALC_WriteFlash(uint16_t AAddr, uint16_t ALength, uint8_t* pBuffer)
{
    return FLoadSuccess ? Call<int32_t>("ALC_WriteFlash", AAddr, ALength, pBuffer) : 0;
}
bool TACamDll::ALC_ProcReadFromI2C(uint16_t AAddr, uint8_t ALength, uint8_t* pBuff)
{
    return CallBool("ALC_ProcReadFromI2C", AAddr, ALength, pBuff);
}
bool TACamDll::ALC_ProcWriteToI2C(uint16_t AAddr, uint8_t ALength, uint8_t* pBuff)
{
    return CallBool("ALC_ProcWriteToI2C", AAddr, ALength, pBuff);
}
bool TACamDll::ALC_GetFirmwareVersion(char* pRomVersion) { return CallBool("ALC_GetFirmwareVersion", pRomVersion); }
bool TACamDll::ALC_GetSensorSettingVersion(uint8_t* pSettingVer)
{
    return CallBool("ALC_GetSensorSettingVersion", pSettingVer);
}
bool TACamDll::ALC_GetPIDVID(uint16_t* pVID, uint16_t* pPID) { return CallBool("ALC_GetPIDVID", pVID, pPID); }
int32_t TACamDll::ALC_GetFlashSize() { return FLoadSuccess ? Call<int32_t>("ALC_GetFlashSize") : 0; }
bool TACamDll::ALC_SetFlashSize(int32_t AFlashSize) { return CallBool("ALC_SetFlashSize", AFlashSize); }
bool TACamDll::ALC_GetWriteProtect() { return CallBool("ALC_GetWriteProtect"); }
bool TACamDll::ALC_SetWriteProtect(bool bEnableWriteProtect)
{
    // The Boolean is sent as a one-byte 0 or 1.
    return CallBool("ALC_SetWriteProtect", static_cast<uint8_t>(bEnableWriteProtect ? 1 : 0));
}
bool TACamDll::ALC_UpdateFW(uint16_t ALength, uint8_t* pBuffer) { return CallBool("ALC_UpdateFW", ALength, pBuffer); }
bool TACamDll::ALC_ResetDevice() { return CallBool("ALC_ResetDevice"); }
bool TACamDll::ALC_SetMirror(uint8_t AValue) { return CallBool("ALC_SetMirror", AValue); }
bool TACamDll::ALC_SetFlip(uint8_t AValue) { return CallBool("ALC_SetFlip", AValue); }
bool TACamDll::ALC_GetMirror(uint8_t& AValue) { return CallBool("ALC_GetMirror", &AValue); }
bool TACamDll::ALC_GetFlip(uint8_t& AValue) { return CallBool("ALC_GetFlip", &AValue); }
bool TACamDll::ALC_SetDeviceIdx(int32_t AIndex) { return CallBool("ALC_SetDeviceIdx", AIndex); }
bool TACamDll::ALC_GetProdSerialNum(int32_t ALength, uint8_t* pSerialNum)
{
    // The export takes the length by address, so it gets a local copy. Whatever the export writes
    // there is not passed back to the caller.
    int32_t length = ALength;
    return CallBool("ALC_GetProdSerialNum", &length, pSerialNum);
}
bool TACamDll::ALC_SetProdSerialNum(int32_t ALength, uint8_t* pSerialNum)
{
    return CallBool("ALC_SetProdSerialNum", ALength, pSerialNum);
}
bool TACamDll::ALC_GetICType(char* pICType) { return CallBool("ALC_GetICType", pICType); }
bool TACamDll::ALC_GetBcdDevice(uint16_t* pBcdDevice) { return CallBool("ALC_GetBcdDevice", pBcdDevice); }

void unitACamDll::Initialization()
{
    // A second call keeps the instance that already exists.
    if (!TheACamDll)
        TheACamDll = std::make_unique<TACamDll>();
    ACamDll = TheACamDll.get();
}

void unitACamDll::Finalization()
{
    // The pointer is cleared before the instance is destroyed, so it is not left pointing at a
    // destroyed object.
    ACamDll = nullptr;
    TheACamDll.reset();
}
