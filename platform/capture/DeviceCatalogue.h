#pragma once
#include "platform/capture/Device.h"

namespace capture {

class V4l2Io;

// The capture devices on this machine. The built-in camera and test tone are always listed, last.
class DeviceCatalogue {
public:
    static std::vector<VideoDevice> videoDevices();
    static std::vector<AudioDevice> audioDevices();

    static VideoDevice builtInCamera();
    static AudioDevice builtInTone();

    // Lists only the built-in devices, so that tests see the same catalogue on every machine.
    // On when set here or when the environment has VORNVIEW_BUILTIN_CAMERA_ONLY=1.
    static void setBuiltInOnly(bool on);
    static bool builtInOnly();

    // The V4L2 access the catalogue and camera controls use; nullptr restores the system's.
    static void setV4l2Io(V4l2Io* io);
    static V4l2Io& v4l2Io();
};

}
