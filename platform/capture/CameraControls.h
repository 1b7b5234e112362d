#pragma once
#include "platform/capture/Device.h"
#include <memory>

namespace capture {

// The camera's picture properties by index: 0 brightness, 1 contrast, 2 hue, 3 saturation,
// 4 sharpness, 5 gamma, 6 colour enable, 7 white balance, 8 backlight compensation, 9 gain.
enum class CameraProperty { Brightness, Contrast, Hue, Saturation, Sharpness, Gamma, ColorEnable, WhiteBalance, BacklightCompensation, Gain };
constexpr int CameraPropertyCount = 10;

enum ControlFlag : uint32_t {
    ControlAuto = 0x1,   // the camera sets it itself (capability: can do so)
    ControlManual = 0x2, // the value given is used (capability: can be set)
};

struct ControlRange {
    int32_t min = 0;
    int32_t max = 0;
    int32_t step = 0;
    int32_t defaultValue = 0;
    int32_t value = 0;
    uint32_t capabilities = 0; // ControlFlag bits the property offers
    uint32_t flags = 0;        // ControlFlag bits in force now
};

// Picture properties and focus of one camera, on the same device node as its picture.
class CameraControls {
public:
    explicit CameraControls(const VideoDevice& device);
    ~CameraControls();

    bool isOpen() const;
    // false: the camera has no such property, or is gone (errorText says which)
    bool query(int index, ControlRange& range);
    bool get(int index, int32_t& value, uint32_t& flags);
    // Sets the value; an automatic mode in force is left alone.
    bool set(int index, int32_t value);
    // Focus: automatic off and the lens to a position, or automatic on.
    bool setManualFocus(int32_t position);
    bool setAutoFocus();
    QString errorText() const;

    CameraControls(const CameraControls&) = delete;
    CameraControls& operator=(const CameraControls&) = delete;

    struct Backend;
private:
    std::unique_ptr<Backend> d;
};

}
