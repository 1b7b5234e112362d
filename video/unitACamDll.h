#pragma once
#include "platform/sys/DynamicLibrary.h"

#include <QString>
#include <cstdint>
#include <memory>

// The camera-chip library of camera model 3: the light through an image-processor register.
// Its file name in this platform's shared-library form; looked up in the program folder, then by bare name.
inline const QString ACamDllLibraryName = QStringLiteral("libACamDll.so");

class TACamDll {
public:
    // ALibrary is the file to load; tests point it at a fake.
    explicit TACamDll(const QString& ALibrary = ACamDllLibraryName);
    ~TACamDll();
    TACamDll(const TACamDll&) = delete;
    TACamDll& operator=(const TACamDll&) = delete;

    bool LED();
    void SetLED(bool AValue);
    void AutoFocus() {}

    bool LoadSuccess() const { return FLoadSuccess; }
    bool Loaded() const { return hACamDll.isLoaded(); }

    // Each looks its export up at every call; 0 or false while the library is unusable or the export missing.
    int32_t ALC_Initialization();
    bool ALC_UnInitialization();
    bool ALC_ProcReadFromISP(uint16_t AAddr, uint16_t ALength, uint8_t* pValue);
    bool ALC_ProcWriteToISP(uint16_t AAddr, uint16_t ALength, uint8_t* pValue);
    bool ALC_EraseAll();
    int32_t ALC_ReadFlash(uint16_t AAddr, uint16_t ALength, uint8_t* pBuffer);
    int32_t ALC_WriteFlash(uint16_t AAddr, uint16_t ALength, uint8_t* pBuffer);
    bool ALC_ProcReadFromI2C(uint16_t AAddr, uint8_t ALength, uint8_t* pBuff);
    bool ALC_ProcWriteToI2C(uint16_t AAddr, uint8_t ALength, uint8_t* pBuff);
    bool ALC_GetFirmwareVersion(char* pRomVersion);
    bool ALC_GetSensorSettingVersion(uint8_t* pSettingVer);
    bool ALC_GetPIDVID(uint16_t* pVID, uint16_t* pPID);
    int32_t ALC_GetFlashSize();
    bool ALC_SetFlashSize(int32_t AFlashSize);
    bool ALC_GetWriteProtect();
    bool ALC_SetWriteProtect(bool bEnableWriteProtect);
    bool ALC_UpdateFW(uint16_t ALength, uint8_t* pBuffer);
    bool ALC_ResetDevice();
    bool ALC_SetMirror(uint8_t AValue);
    bool ALC_SetFlip(uint8_t AValue);
    bool ALC_GetMirror(uint8_t& AValue);
    bool ALC_GetFlip(uint8_t& AValue);
    bool ALC_SetDeviceIdx(int32_t AIndex);
    bool ALC_GetProdSerialNum(int32_t ALength, uint8_t* pSerialNum);
    bool ALC_SetProdSerialNum(int32_t ALength, uint8_t* pSerialNum);
    bool ALC_GetICType(char* pICType);
    bool ALC_GetBcdDevice(uint16_t* pBcdDevice);

private:
    template <typename R, typename... A>
    R Call(const char* AName, A... AArgs);
    template <typename... A>
    bool CallBool(const char* AName, A... AArgs);

    sys::DynamicLibrary hACamDll;
    bool FLoadSuccess = false;
};

extern TACamDll* ACamDll;
namespace unitACamDll {
void Initialization();
void Finalization();
}
