/*
 * CameraControls picks one backend when it is made: the built-in camera's properties go to the
 * process-wide BuiltInPicture, and any other device's go to V4L2 controls on its node, reached
 * through the catalogue's V4l2Io. Each public call clears the backend's error text before it
 * delegates, so errorText describes only the latest call. Property indices go through kMappings to
 * a V4L2 control and, where there is one, its automatic switch. Colour enable is shown to callers
 * as a 0/1 value over the colour-effect control.
 */
#include "platform/capture/CameraControls.h"
#include "platform/core/Texts.h"
#include "platform/capture/BuiltInCamera.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/V4l2Io.h"
#include <algorithm>
#include <cerrno>
#include <linux/videodev2.h>

namespace capture {

// Every method returns false on failure and leaves a reason in error, which the wrapper methods
// clear beforehand.
struct CameraControls::Backend {
    virtual ~Backend() = default;
    virtual bool isOpen() const = 0;
    virtual bool query(int index, ControlRange& range) = 0;
    virtual bool set(int index, int32_t value) = 0;
    virtual bool setManualFocus(int32_t position) = 0;
    virtual bool setAutoFocus() = 0;
    QString error;
};

namespace {

QString unsupportedText()
{
    return core::text(core::Text::ControlNotOffered);
}

// Always open. Indices go straight to BuiltInPicture, and any focus request fails with the
// fixed-focus text.
class BuiltInBackend final : public CameraControls::Backend {
public:
    bool isOpen() const override { return true; }
    bool query(int index, ControlRange& range) override
    {
        if (!BuiltInPicture::supported(index)) {
            error = unsupportedText();
            return false;
        }
        range = BuiltInPicture::range(index);
        return true;
    }
    bool set(int index, int32_t value) override
    {
        // A false from setValue is reported as a property not offered, whatever the index.
        if (!BuiltInPicture::setValue(index, value)) {
            error = unsupportedText();
            return false;
        }
        return true;
    }
    bool setManualFocus(int32_t) override { return focusless(); }
    bool setAutoFocus() override { return focusless(); }

private:
    bool focusless()
    {
        error = core::text(core::Text::ControlFixedFocus);
        return false;
    }
};

// The V4L2 control behind each property, and the switch that hands it to the camera, when there is one.
struct Mapping {
    uint32_t id;
    uint32_t autoId;
};
// Indexed in CameraProperty order. An autoId of 0 means the property has no automatic switch, so
// it never offers ControlAuto.
constexpr Mapping kMappings[CameraPropertyCount] = {
    { V4L2_CID_BRIGHTNESS, V4L2_CID_AUTOBRIGHTNESS },
    { V4L2_CID_CONTRAST, 0 },
    { V4L2_CID_HUE, V4L2_CID_HUE_AUTO },
    { V4L2_CID_SATURATION, 0 },
    { V4L2_CID_SHARPNESS, 0 },
    { V4L2_CID_GAMMA, 0 },
    { V4L2_CID_COLORFX, 0 }, // colour on/off: no effect or black and white
    { V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE },
    { V4L2_CID_BACKLIGHT_COMPENSATION, 0 },
    { V4L2_CID_GAIN, V4L2_CID_AUTOGAIN },
};
// Must match CameraProperty::ColorEnable's position in the table above.
constexpr int ColorEnableIndex = 6;

class V4l2Backend final : public CameraControls::Backend {
public:
    explicit V4l2Backend(const VideoDevice& device)
        : m_io(DeviceCatalogue::v4l2Io())
    {
        // An empty node is never opened. The fd stays -1, so later queries fail with the
        // disconnected text.
        m_fd = device.node.isEmpty() ? -1 : m_io.open(device.node);
        if (m_fd < 0)
            error = core::text(core::Text::ControlCannotOpen, { device.name });
    }
    ~V4l2Backend() override { m_io.close(m_fd); }

    bool isOpen() const override { return m_fd >= 0; }

    bool query(int index, ControlRange& range) override
    {
        if (index < 0 || index >= CameraPropertyCount)
            return unsupported();
        v4l2_queryctrl q {};
        if (!queryControl(kMappings[index].id, q))
            return false;
        // If the value cannot be read and errno is EACCES, the query still succeeds and reports
        // the driver's default as the current value.
        int32_t value = q.default_value;
        if (!getControl(q.id, value) && errno != EACCES)
            return false;
        if (index == ColorEnableIndex) {
            // Colour effect none reads as 1 and anything else as 0. For example, a camera now in
            // V4L2_COLORFX_BW with default none gives value 0 and default 1.
            range = { 0, 1, 1, q.default_value == V4L2_COLORFX_NONE ? 1 : 0, value == V4L2_COLORFX_NONE ? 1 : 0, ControlManual, ControlManual };
            return true;
        }
        // The step is raised to at least 1, so a driver step of 0 never reaches callers.
        range = { q.minimum, q.maximum, std::max(1, q.step), q.default_value, value, ControlManual, ControlManual };
        v4l2_queryctrl a {};
        // The switch is queried without reporting, so its absence leaves no error and simply
        // withholds the ControlAuto capability.
        if (kMappings[index].autoId && queryControl(kMappings[index].autoId, a, false)) {
            range.capabilities |= ControlAuto;
            int32_t automatic = 0;
            // Flags become ControlAuto alone only when the switch reads non-zero. Otherwise they
            // stay ControlManual.
            if (getControl(a.id, automatic) && automatic != 0)
                range.flags = ControlAuto;
        }
        return true;
    }

    bool set(int index, int32_t value) override
    {
        if (index < 0 || index >= CameraPropertyCount)
            return unsupported();
        v4l2_queryctrl q {};
        if (!queryControl(kMappings[index].id, q))
            return false;
        // Any non-zero value selects no effect, and 0 selects black and white. Other properties
        // are clamped to the driver's range, but not to its step.
        if (index == ColorEnableIndex)
            value = value ? V4L2_COLORFX_NONE : V4L2_COLORFX_BW;
        else
            value = std::clamp(value, q.minimum, q.maximum);
        return setControl(q.id, value);
    }

    bool setManualFocus(int32_t position) override
    {
        v4l2_queryctrl a {}, q {};
        // Automatic focus is turned off only where the camera has that switch. If turning it off
        // fails, the lens is not moved.
        if (queryControl(V4L2_CID_FOCUS_AUTO, a, false) && !setControl(V4L2_CID_FOCUS_AUTO, 0))
            return false;
        if (!queryControl(V4L2_CID_FOCUS_ABSOLUTE, q))
            return false;
        return setControl(V4L2_CID_FOCUS_ABSOLUTE, std::clamp(position, q.minimum, q.maximum));
    }

    bool setAutoFocus() override
    {
        v4l2_queryctrl a {};
        // Unlike manual focus, a camera without an automatic-focus switch is reported as an error
        // here.
        return queryControl(V4L2_CID_FOCUS_AUTO, a) && setControl(V4L2_CID_FOCUS_AUTO, 1);
    }

private:
    bool unsupported()
    {
        error = unsupportedText();
        return false;
    }
    bool gone()
    {
        error = core::text(core::Text::ControlDisconnected);
        return false;
    }
    bool failed(int err)
    {
        // These errno values mean the node or device is gone, so the disconnected text is used.
        if (err == ENODEV || err == EIO || err == ENXIO || err == EBADF)
            return gone();
        // A busy or refused control is reported with the automatic-mode text, on the reading that
        // an automatic mode is holding it.
        if (err == EBUSY || err == EACCES)
            error = core::text(core::Text::ControlAutomatic);
        else
            error = core::text(core::Text::ControlRefused);
        return false;
    }
    bool queryControl(uint32_t id, v4l2_queryctrl& q, bool report = true)
    {
        // With report false, a failure leaves error untouched, for optional switches.
        if (m_fd < 0)
            return report ? gone() : false;
        q.id = id;
        if (m_io.ioctl(m_fd, VIDIOC_QUERYCTRL, &q) != 0) {
            const int err = errno;
            if (!report)
                return false;
            // EINVAL from VIDIOC_QUERYCTRL means the driver has no such control.
            return err == EINVAL ? unsupported() : failed(err);
        }
        // A control the driver marks disabled is treated as absent.
        if (q.flags & V4L2_CTRL_FLAG_DISABLED)
            return report ? unsupported() : false;
        return true;
    }
    bool getControl(uint32_t id, int32_t& value)
    {
        v4l2_control c {};
        c.id = id;
        if (m_io.ioctl(m_fd, VIDIOC_G_CTRL, &c) != 0) {
            const int err = errno;
            // errno is saved and restored around failed(), which builds text, so that query can
            // still test errno for EACCES afterwards.
            failed(err);
            errno = err;
            return false;
        }
        value = c.value;
        return true;
    }
    bool setControl(uint32_t id, int32_t value)
    {
        v4l2_control c {};
        c.id = id;
        c.value = value;
        if (m_io.ioctl(m_fd, VIDIOC_S_CTRL, &c) != 0)
            return failed(errno);
        return true;
    }

    V4l2Io& m_io;
    int m_fd = -1;
};

}

// Only the builtIn flag decides the backend. A built-in device's node is not used.
CameraControls::CameraControls(const VideoDevice& device)
{
    if (device.builtIn)
        d = std::make_unique<BuiltInBackend>();
    else
        d = std::make_unique<V4l2Backend>(device);
}

CameraControls::~CameraControls() = default;

bool CameraControls::isOpen() const { return d->isOpen(); }

bool CameraControls::query(int index, ControlRange& range)
{
    d->error.clear();
    return d->query(index, range);
}

// Goes through query, so it clears the error and reads the whole range only to return the value
// and flags.
bool CameraControls::get(int index, int32_t& value, uint32_t& flags)
{
    ControlRange range;
    if (!query(index, range))
        return false;
    value = range.value;
    flags = range.flags;
    return true;
}

bool CameraControls::set(int index, int32_t value)
{
    d->error.clear();
    return d->set(index, value);
}

bool CameraControls::setManualFocus(int32_t position)
{
    d->error.clear();
    return d->setManualFocus(position);
}

bool CameraControls::setAutoFocus()
{
    d->error.clear();
    return d->setAutoFocus();
}

QString CameraControls::errorText() const { return d->error; }

}
