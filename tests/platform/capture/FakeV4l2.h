/*
 * Implements capture::V4l2Io over an in-memory map from node path to Device. open() hands out a
 * fresh descriptor and remembers its node; ioctl() looks the node up again on every call and
 * answers capability, format, frame size, frame interval and control requests from that Device's
 * data. Because of this, changes a test makes after opening, such as setting gone or erasing
 * controls, take effect at once. Successful control writes are appended to writes, and openCount
 * tracks descriptors not yet closed, so tests can check the exact writes and that every open was
 * matched by a close.
 */
#pragma once
#include "platform/capture/V4l2Io.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/videodev2.h>
#include <map>
#include <string>
#include <vector>

// Stands V4L2 devices behind the catalogue and the controls: nodes with capabilities, formats in
// a given driver order, controls with ranges, and devices that go away.
class FakeV4l2 final : public capture::V4l2Io {
public:
    // One discrete frame size of a format, with the frame intervals offered for it.
    struct Size {
        uint32_t width, height;
        std::vector<std::pair<uint32_t, uint32_t>> intervals; // numerator, denominator
    };
    struct Format {
        uint32_t fourcc;
        std::vector<Size> sizes;
    };
    // def is the default value and value the current one, which VIDIOC_S_CTRL updates.
    struct Control {
        int32_t min, max, step, def, value;
        bool disabled = false;
    };
    struct Device {
        std::string card;
        // By default a node is a streaming video-capture device.
        uint32_t caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        std::vector<Format> formats;
        std::map<uint32_t, Control> controls;
        bool openFails = false; // the node is listed but the device is gone
        bool gone = false;      // opened, then unplugged: every call fails
    };

    // Keyed by node path; the std::map makes nodes() return paths in sorted order.
    std::map<QString, Device> devices;
    std::vector<std::pair<uint32_t, int32_t>> writes; // every control set, in order
    int openCount = 0;

    QStringList nodes() override
    {
        QStringList out;
        for (const auto& [node, dev] : devices)
            out << node;
        return out;
    }
    int open(const QString& node) override
    {
        auto it = devices.find(node);
        // A missing or failing node leaves openCount unchanged.
        if (it == devices.end() || it->second.openFails) {
            errno = ENOENT;
            return -1;
        }
        ++openCount;
        // Descriptors are never reused: each successful open gets the next number.
        m_fds[m_next] = node;
        return m_next++;
    }
    void close(int fd) override
    {
        // Closing an unknown or already closed descriptor changes nothing, so openCount cannot
        // drop twice for one open.
        if (m_fds.erase(fd))
            --openCount;
    }
    int ioctl(int fd, unsigned long request, void* arg) override
    {
        auto node = m_fds.find(fd);
        if (node == m_fds.end())
            return fail(EBADF);
        Device& dev = devices[node->second];
        if (dev.gone)
            return fail(ENODEV);
        switch (request) {
        case VIDIOC_QUERYCAP: {
            auto* cap = static_cast<v4l2_capability*>(arg);
            *cap = {};
            // A long name fills the field with no terminator, as drivers may.
            std::memcpy(cap->card, dev.card.data(), std::min(dev.card.size(), sizeof cap->card));
            // V4L2_CAP_DEVICE_CAPS marks device_caps as filled in.
            cap->capabilities = dev.caps | V4L2_CAP_DEVICE_CAPS;
            cap->device_caps = dev.caps;
            return 0;
        }
        case VIDIOC_ENUM_FMT: {
            auto* f = static_cast<v4l2_fmtdesc*>(arg);
            // Only capture buffers are answered; an index past the end gives EINVAL, which ends
            // the caller's enumeration.
            if (f->type != V4L2_BUF_TYPE_VIDEO_CAPTURE || f->index >= dev.formats.size())
                return fail(EINVAL);
            f->pixelformat = dev.formats[f->index].fourcc;
            return 0;
        }
        case VIDIOC_ENUM_FRAMESIZES: {
            auto* s = static_cast<v4l2_frmsizeenum*>(arg);
            const Format* f = find(dev, s->pixel_format);
            if (!f || s->index >= f->sizes.size())
                return fail(EINVAL);
            // Every size is reported as discrete.
            s->type = V4L2_FRMSIZE_TYPE_DISCRETE;
            s->discrete = { f->sizes[s->index].width, f->sizes[s->index].height };
            return 0;
        }
        case VIDIOC_ENUM_FRAMEINTERVALS: {
            auto* e = static_cast<v4l2_frmivalenum*>(arg);
            const Format* f = find(dev, e->pixel_format);
            if (!f)
                return fail(EINVAL);
            for (const Size& s : f->sizes)
                if (s.width == e->width && s.height == e->height) {
                    // An index past the size's intervals ends the enumeration; a size the format
                    // does not have also gives EINVAL below.
                    if (e->index >= s.intervals.size())
                        return fail(EINVAL);
                    e->type = V4L2_FRMIVAL_TYPE_DISCRETE;
                    e->discrete = { s.intervals[e->index].first, s.intervals[e->index].second };
                    return 0;
                }
            return fail(EINVAL);
        }
        case VIDIOC_QUERYCTRL: {
            auto* q = static_cast<v4l2_queryctrl*>(arg);
            auto c = dev.controls.find(q->id);
            if (c == dev.controls.end())
                return fail(EINVAL);
            q->minimum = c->second.min;
            q->maximum = c->second.max;
            q->step = c->second.step;
            q->default_value = c->second.def;
            // Disabled controls report V4L2_CTRL_FLAG_DISABLED and nothing else.
            q->flags = c->second.disabled ? V4L2_CTRL_FLAG_DISABLED : 0;
            return 0;
        }
        case VIDIOC_G_CTRL: {
            auto* c = static_cast<v4l2_control*>(arg);
            auto it = dev.controls.find(c->id);
            if (it == dev.controls.end())
                return fail(EINVAL);
            c->value = it->second.value;
            return 0;
        }
        case VIDIOC_S_CTRL: {
            auto* c = static_cast<v4l2_control*>(arg);
            auto it = dev.controls.find(c->id);
            if (it == dev.controls.end())
                return fail(EINVAL);
            // The range is checked before the busy check, so an out-of-range value gives ERANGE
            // even while the control is automatic.
            if (c->value < it->second.min || c->value > it->second.max)
                return fail(ERANGE);
            // A value the camera sets itself cannot be written, like a real driver.
            if (c->id == V4L2_CID_WHITE_BALANCE_TEMPERATURE && autoOn(dev, V4L2_CID_AUTO_WHITE_BALANCE))
                return fail(EBUSY);
            it->second.value = c->value;
            // Only successful writes are recorded.
            writes.emplace_back(c->id, c->value);
            return 0;
        }
        default:
            // Any other request is unsupported.
            return fail(ENOTTY);
        }
    }

private:
    static int fail(int err)
    {
        errno = err;
        return -1;
    }
    static const Format* find(const Device& dev, uint32_t fourcc)
    {
        for (const Format& f : dev.formats)
            if (f.fourcc == fourcc)
                return &f;
        return nullptr;
    }
    static bool autoOn(const Device& dev, uint32_t id)
    {
        auto it = dev.controls.find(id);
        // Automatic counts as on only when the control exists and holds a non-zero value.
        return it != dev.controls.end() && it->second.value != 0;
    }

    std::map<int, QString> m_fds;
    int m_next = 3;
};
