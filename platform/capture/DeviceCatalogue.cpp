/*
 * Builds the device lists. V4L2 nodes are opened through the V4l2Io in use, kept only if they
 * capture and stream, and their formats, sizes and intervals are enumerated. Audio sources come
 * from a GStreamer device monitor. Each list then gets its built-in device appended. Built-in-only
 * mode skips both scans, and the V4l2Io pointer is a process-wide atomic that setV4l2Io replaces,
 * also read by CameraControls.
 */
#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/Gst.h"
#include "platform/capture/V4l2Io.h"
#include <atomic>
#include <cstring>
#include <gst/gst.h>
#include <linux/videodev2.h>

namespace capture {

namespace {

// Both are atomics, so setters and readers on different threads need no lock.
std::atomic<bool> g_builtInOnly { false };
std::atomic<V4l2Io*> g_io { nullptr };

// A driver that keeps answering must not keep us listing forever.
constexpr uint32_t MaxEntries = 256;

QString fixedText(const uint8_t* text, size_t size)
{
    // strnlen keeps the read inside the fixed array when the driver fills it without a terminating
    // zero.
    return QString::fromUtf8(reinterpret_cast<const char*>(text), int(strnlen(reinterpret_cast<const char*>(text), size))).trimmed();
}

std::vector<FrameInterval> listIntervals(V4l2Io& io, int fd, uint32_t pixelFormat, uint32_t width, uint32_t height)
{
    std::vector<FrameInterval> out;
    // Listing stops at the first failing ioctl, which is how the driver ends the list, or after
    // MaxEntries.
    for (uint32_t i = 0; i < MaxEntries; ++i) {
        v4l2_frmivalenum e {};
        e.index = i;
        e.pixel_format = pixelFormat;
        e.width = width;
        e.height = height;
        if (io.ioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &e) != 0)
            break;
        if (e.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
            // Entries with a zero part are skipped, so no FrameInterval with zero is ever
            // produced.
            if (e.discrete.numerator && e.discrete.denominator)
                out.push_back({ e.discrete.numerator, e.discrete.denominator });
        } else { // a range: its fastest end
            // A stepwise or continuous range is described by one entry, so only its shortest
            // interval is kept and listing stops.
            if (e.stepwise.min.numerator && e.stepwise.min.denominator)
                out.push_back({ e.stepwise.min.numerator, e.stepwise.min.denominator });
            break;
        }
    }
    return out;
}

std::vector<VideoFormat> listFormats(V4l2Io& io, int fd)
{
    std::vector<VideoFormat> out;
    for (uint32_t i = 0; i < MaxEntries; ++i) {
        v4l2_fmtdesc desc {};
        desc.index = i;
        desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (io.ioctl(fd, VIDIOC_ENUM_FMT, &desc) != 0)
            break;
        for (uint32_t j = 0; j < MaxEntries; ++j) {
            v4l2_frmsizeenum size {};
            size.index = j;
            size.pixel_format = desc.pixelformat;
            if (io.ioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0)
                break;
            uint32_t w = 0, h = 0;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                w = size.discrete.width;
                h = size.discrete.height;
            } else { // a range of sizes: its largest
                w = size.stepwise.max_width;
                h = size.stepwise.max_height;
            }
            // Zero sizes and sizes above 16384 are dropped, keeping each within int.
            if (w > 0 && h > 0 && w <= 16384 && h <= 16384)
                out.push_back({ desc.pixelformat, int(w), int(h), listIntervals(io, fd, desc.pixelformat, w, h) });
            if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE)
                break;
        }
    }
    return out;
}

void addV4l2Devices(std::vector<VideoDevice>& out)
{
    V4l2Io& io = DeviceCatalogue::v4l2Io();
    for (const QString& node : io.nodes()) {
        const int fd = io.open(node);
        if (fd < 0)
            continue;
        v4l2_capability cap {};
        if (io.ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0) {
            // When DEVICE_CAPS is set, capabilities describes the whole device, while device_caps
            // describes this node.
            const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
            // Metadata and output nodes of the same camera carry no picture.
            if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) {
                VideoDevice dev;
                dev.name = fixedText(cap.card, sizeof cap.card);
                if (dev.name.isEmpty())
                    dev.name = node;
                dev.node = node;
                dev.formats = listFormats(io, fd);
                out.push_back(std::move(dev));
            }
        }
        io.close(fd);
    }
}

void addMonitoredAudio(std::vector<AudioDevice>& out)
{
    ensureGstreamer();
    GstDeviceMonitor* monitor = gst_device_monitor_new();
    GstCaps* caps = gst_caps_new_empty_simple("audio/x-raw");
    gst_device_monitor_add_filter(monitor, "Audio/Source", caps);
    gst_caps_unref(caps);
    if (!gst_device_monitor_start(monitor)) {
        gst_object_unref(monitor);
        return;
    }
    GList* devices = gst_device_monitor_get_devices(monitor);
    for (GList* it = devices; it; it = it->next) {
        GstDevice* device = GST_DEVICE(it->data);
        GstStructure* props = gst_device_get_properties(device);
        const gchar* deviceClass = props ? gst_structure_get_string(props, "device.class") : nullptr;
        // Monitor sources would record playback rather than an input, so they are skipped.
        const bool isMonitor = deviceClass && std::strcmp(deviceClass, "monitor") == 0; // what the speakers play
        if (props)
            gst_structure_free(props);
        if (isMonitor)
            continue;
        gchar* displayName = gst_device_get_display_name(device);
        AudioDevice dev;
        dev.name = QString::fromUtf8(displayName).trimmed();
        g_free(displayName);
        GstElement* element = gst_device_create_element(device, nullptr);
        if (element) {
            if (GstElementFactory* factory = gst_element_get_factory(element))
                dev.element = QString::fromUtf8(GST_OBJECT_NAME(factory));
            // Providers name their device through different properties of the element they make.
            for (const char* property : { "device", "target-object", "path" }) {
                GParamSpec* spec = g_object_class_find_property(G_OBJECT_GET_CLASS(element), property);
                if (!spec || spec->value_type != G_TYPE_STRING)
                    continue;
                gchar* id = nullptr;
                g_object_get(element, property, &id, nullptr);
                const QString value = QString::fromUtf8(id);
                g_free(id);
                if (!value.isEmpty()) {
                    dev.deviceId = value;
                    dev.deviceProperty = QString::fromLatin1(property);
                    break;
                }
            }
            gst_object_unref(element);
        }
        // One default AudioFormat: the fixed format the recording asks for.
        dev.formats.push_back({});
        // Entries without an element or name are dropped, and so is a name already listed, so the
        // first provider in the monitor's order wins.
        bool seen = dev.element.isEmpty() || dev.name.isEmpty();
        for (const AudioDevice& other : out)
            seen = seen || other.name == dev.name; // one device offered by two providers
        if (!seen)
            out.push_back(std::move(dev));
    }
    g_list_free_full(devices, gst_object_unref);
    gst_device_monitor_stop(monitor);
    gst_object_unref(monitor);
}

}

VideoDevice DeviceCatalogue::builtInCamera()
{
    VideoDevice dev;
    dev.name = QStringLiteral("Built-in camera (demo)");
    dev.builtIn = true;
    // Eight sizes, each MJPG at 1/30 then 1/15. The first interval is the one used, so 30 frames a
    // second is the default.
    static const int sizes[][2] = { { 320, 240 }, { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 720 }, { 1600, 1200 }, { 1920, 1080 }, { 2048, 1536 } };
    for (const auto& s : sizes)
        dev.formats.push_back({ FourccMJPG, s[0], s[1], { { 1, 30 }, { 1, 15 } } });
    return dev;
}

AudioDevice DeviceCatalogue::builtInTone()
{
    AudioDevice dev;
    dev.name = QStringLiteral("Built-in test tone");
    dev.builtIn = true;
    dev.formats.push_back({});
    return dev;
}

std::vector<VideoDevice> DeviceCatalogue::videoDevices()
{
    std::vector<VideoDevice> out;
    if (!builtInOnly())
        addV4l2Devices(out);
    // Appended after the scan, so the built-in camera is always last.
    out.push_back(builtInCamera());
    return out;
}

std::vector<AudioDevice> DeviceCatalogue::audioDevices()
{
    std::vector<AudioDevice> out;
    if (!builtInOnly())
        addMonitoredAudio(out);
    out.push_back(builtInTone());
    return out;
}

void DeviceCatalogue::setBuiltInOnly(bool on)
{
    g_builtInOnly = on;
}

bool DeviceCatalogue::builtInOnly()
{
    // The environment is read on every call and must be exactly "1".
    return g_builtInOnly.load() || qEnvironmentVariable("VORNVIEW_BUILTIN_CAMERA_ONLY") == QLatin1String("1");
}

void DeviceCatalogue::setV4l2Io(V4l2Io* io)
{
    g_io = io;
}

V4l2Io& DeviceCatalogue::v4l2Io()
{
    V4l2Io* io = g_io.load();
    // No pointer set, or nullptr set, falls back to the system's access.
    return io ? *io : V4l2Io::system();
}

}
