#pragma once
#include "common/ProgramCodes.h"
#include <QString>
#include <array>
#include <cstdint>

// The attached camera model, found from the USB devices present.

// 0 none of the supported cameras, else the model 1, 2 or 3; fixed for the run.
extern int32_t DeviceModel;

// Hardware ids of the supported camera models, in the order they are tested (a later hit wins).
struct TDeviceModelId {
    int32_t Model;
    const char* HardwareId;
};
extern const std::array<TDeviceModelId, 3> DeviceModelIds;

// True when a USB device present has a first hardware id that contains AHardwareId (case ignored).
bool exIsDevicePresent(const QString& AHardwareId);

namespace unitDefine {
// Sets ProgramEdition and DeviceModel from the USB devices present.
void Initialization();
void Finalization();
}

// Test seam: where the USB device tree is read.
void SetDeviceTreeRootForTesting(const QString& sysfsRoot);
