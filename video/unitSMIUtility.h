#pragma once
#include "platform/sys/DynamicLibrary.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

// The camera-chip library of camera model 2: sensor autofocus and the light on a general-purpose line.
// Its file name in this platform's shared-library form; looked up in the program folder, then by bare name.
inline const QString SMIUtilityLibraryName = QStringLiteral("libSMIUtility.so");

using TChrArray = std::array<char, 261>;

class TSMIUtility {
public:
    using TCreateDeviceObject = int32_t (*)();
    using TDestroyDeviceObject = void (*)();
    using TDoAF = int32_t (*)();
    using TGetGPIOValue = int32_t (*)(int32_t gpio, uint8_t* value);
    using TSetGPIOValue = int32_t (*)(int32_t gpio, uint8_t value);
    using TIsSMIDeviceRunning = uint8_t (*)();
    using THowManySMIDevices = int32_t (*)();
    using TIsDeviceExist = int32_t (*)();
    using TQueryVideoDeviceName = int32_t (*)(int32_t AIndex, char* pVideoName);
    using TGetDevicePathByIdx = int32_t (*)(char* APath, int32_t AIndex);

    // ALibrary is the file to load; tests point it at a fake.
    explicit TSMIUtility(const QString& ALibrary = SMIUtilityLibraryName);
    ~TSMIUtility();
    TSMIUtility(const TSMIUtility&) = delete;
    TSMIUtility& operator=(const TSMIUtility&) = delete;

    void AutoFocus();
    void AutoFocusKeep();
    bool LED() const;
    void SetLED(bool AValue);

    bool Permission() const { return FPermission; }
    bool Loaded() const { return HDllLib.isLoaded(); }

private:
    bool FPermission = false;
    sys::DynamicLibrary HDllLib;
    TCreateDeviceObject CreateDeviceObject = nullptr;
    TDestroyDeviceObject DestroyDeviceObject = nullptr;
    TDoAF DoOV3640AF_Reset = nullptr;
    TDoAF DoOV3640AF_Once = nullptr;
    TDoAF DoOV3640AF_Continue = nullptr;
    TGetGPIOValue GetGPIOValue = nullptr;
    TSetGPIOValue SetGPIOValue = nullptr;
    TIsSMIDeviceRunning IsSMIDeviceRunning = nullptr;
    THowManySMIDevices HowManySMIDevices = nullptr;
    TIsDeviceExist IsDeviceExist = nullptr;
    TQueryVideoDeviceName QueryVideoDeviceName = nullptr;
    TGetDevicePathByIdx GetDevicePathByIdx = nullptr;
};

// The program-wide instance, alive from the unit's initialisation to its finalisation.
extern TSMIUtility* SMIUtility;
namespace unitSMIUtility {
void Initialization();
void Finalization();
}
