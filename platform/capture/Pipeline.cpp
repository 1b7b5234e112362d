#include "platform/capture/Pipeline.h"
#include "platform/core/Texts.h"
#include "platform/capture/BuiltInFeeder.h"
#include "platform/capture/FrameDecoder.h"
#include "platform/capture/FrameSink.h"
#include "platform/capture/Gst.h"
#include <QFile>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

namespace capture {

namespace {

using namespace std::chrono_literals;
constexpr auto StartTimeout = 5s;      // a camera that sends no picture by then counts as failed
constexpr auto EosTimeout = 3s;        // time the recording gets to write its index, beyond what is queued
constexpr guint QueuedBytesPerMs = 1024; // a slow stick takes a megabyte a second; what is queued gets that long
constexpr GstClockTime StateTimeout = 3 * GST_SECOND;
constexpr const char* AudioPrefix = "audio-";

// The elements of the recording branch: an error in one of them means the file cannot be finished.
bool recordingElement(const char* name)
{
    return name && (g_str_equal(name, "record-queue") || g_str_equal(name, "mux") || g_str_equal(name, "file"));
}

// Only these elements may read a sound device; the name comes from outside and must not pick any element.
bool knownAudioElement(const QString& name)
{
    return name == QLatin1String("pulsesrc") || name == QLatin1String("alsasrc") || name == QLatin1String("pipewiresrc");
}

GstElement* make(const char* factory, const char* name)
{
    return gst_element_factory_make(factory, name);
}

}

struct Pipeline::Impl {
    // Set from the GUI thread, read on the streaming thread; the lock keeps a sink alive while in use.
    std::mutex sinkMutex;
    FrameSink* sink = nullptr;
    FrameDecoder decoder;
    std::function<void(const QString&)> errorHandler;

    GstElement* pipeline = nullptr;
    std::unique_ptr<BuiltInFeeder> feeder;

    // What the bus said, gathered on whatever thread posts it.
    std::mutex busMutex;
    std::condition_variable busChanged;
    QString busError;
    bool busErrorFromAudio = false;
    bool fileEos = false;       // the file has taken the end of the recording
    bool recordBroken = false;  // the recording branch failed: its file cannot be finished
    bool firstBuffer = false;
    std::atomic<bool> live { false }; // errors now go to the handler
    std::atomic<bool> errorReported { false }; // once a run

    VideoDevice device;
    VideoFormat format;
    bool running = false, paused = false, recording = false, withAudio = false;
    bool lastRecordingFinished = true;
    QString error;

    static GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR: {
            GError* err = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(message, &err, &debug);
            const QString text = err ? QString::fromUtf8(err->message) : core::text(core::Text::CaptureUnknownError);
            const char* source = GST_MESSAGE_SRC_NAME(message);
            const bool fromAudio = source && g_str_has_prefix(source, AudioPrefix);
            g_clear_error(&err);
            g_free(debug);
            {
                std::lock_guard lock(self->busMutex);
                if (recordingElement(source))
                    self->recordBroken = true;
                if (self->busError.isEmpty()) {
                    self->busError = text;
                    self->busErrorFromAudio = fromAudio;
                }
            }
            self->busChanged.notify_all();
            if (self->live && self->errorHandler && !self->errorReported.exchange(true))
                self->errorHandler(text);
            break;
        }
        case GST_MESSAGE_ELEMENT: {
            // A sink's own end of stream comes only forwarded: the pipeline's waits for every sink.
            const GstStructure* s = gst_message_get_structure(message);
            if (!s || !gst_structure_has_name(s, "GstBinForwarded"))
                break;
            GstMessage* inner = nullptr;
            gst_structure_get(s, "message", GST_TYPE_MESSAGE, &inner, nullptr);
            if (inner && GST_MESSAGE_TYPE(inner) == GST_MESSAGE_EOS && g_strcmp0(GST_MESSAGE_SRC_NAME(inner), "file") == 0) {
                {
                    std::lock_guard lock(self->busMutex);
                    self->fileEos = true;
                }
                self->busChanged.notify_all();
            }
            if (inner)
                gst_message_unref(inner);
            break;
        }
        default:
            break;
        }
        return GST_BUS_DROP; // nobody pops this bus: what matters is taken above
    }

    static GstPadProbeReturn onFirstBuffer(GstPad*, GstPadProbeInfo*, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        {
            std::lock_guard lock(self->busMutex);
            self->firstBuffer = true;
        }
        self->busChanged.notify_all();
        return GST_PAD_PROBE_REMOVE;
    }

    static GstFlowReturn onSample(GstAppSink* appsink, gpointer data)
    {
        auto* self = static_cast<Impl*>(data);
        GstSample* sample = gst_app_sink_pull_sample(appsink);
        if (!sample)
            return GST_FLOW_OK;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            std::lock_guard lock(self->sinkMutex);
            if (self->sink)
                self->decoder.deliver(map.data, map.size, *self->sink);
            gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    bool fail(const QString& text)
    {
        error = text;
        return false;
    }

    bool build(const Recording* rec, bool audio);
    bool run(const Recording* rec, bool audio);
    bool finishRecording();
    void teardown();
};

bool Pipeline::Impl::build(const Recording* rec, bool audio)
{
    pipeline = gst_pipeline_new("camera");
    GstElement* source = nullptr;
    GstCaps* caps = gst_caps_new_simple("image/jpeg", "width", G_TYPE_INT, format.width, "height", G_TYPE_INT, format.height, nullptr);
    // A rate the driver did not name is left to negotiation.
    if (!format.intervals.empty() && format.intervals.front().numerator && format.intervals.front().denominator)
        gst_caps_set_simple(caps, "framerate", GST_TYPE_FRACTION, int(format.intervals.front().denominator),
            int(format.intervals.front().numerator), nullptr);
    else if (device.builtIn)
        gst_caps_set_simple(caps, "framerate", GST_TYPE_FRACTION, 30, 1, nullptr);
    GstElement* capsfilter = make("capsfilter", "camera-caps");
    if (device.builtIn) {
        source = make("appsrc", "camera");
        if (source) {
            g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "is-live", TRUE, "do-timestamp", TRUE, "max-buffers",
                guint64(2), "leaky-type", 2 /* downstream: drop the oldest */, nullptr);
            feeder = std::make_unique<BuiltInFeeder>(source, format.width, format.height,
                format.intervals.empty() ? FrameInterval {} : format.intervals.front(), [this](const QString& text) {
                    if (errorHandler)
                        errorHandler(text);
                });
        }
    } else {
        source = make("v4l2src", "camera");
        if (source)
            g_object_set(source, "device", device.node.toUtf8().constData(), nullptr);
    }
    if (capsfilter)
        g_object_set(capsfilter, "caps", caps, nullptr);
    gst_caps_unref(caps);

    GstElement* tee = make("tee", "split");
    GstElement* previewQueue = make("queue", "preview-queue");
    GstElement* appsink = make("appsink", "preview");
    if (!source || !capsfilter || !tee || !previewQueue || !appsink) {
        for (GstElement* e : { source, capsfilter, tee, previewQueue, appsink })
            if (e)
                gst_object_unref(e);
        gst_object_unref(pipeline);
        pipeline = nullptr;
        return fail(core::text(core::Text::CaptureComponentsMissing));
    }
    // The preview never holds the camera up: it keeps one frame and drops the rest.
    g_object_set(previewQueue, "leaky", 2, "max-size-buffers", 1u, "max-size-bytes", 0u, "max-size-time", guint64(0), nullptr);
    g_object_set(appsink, "sync", FALSE, "max-buffers", 1u, "drop", TRUE, "emit-signals", FALSE, nullptr);
    GstAppSinkCallbacks callbacks {};
    callbacks.new_sample = &Impl::onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(appsink), &callbacks, this, nullptr);

    gst_bin_add_many(GST_BIN(pipeline), source, capsfilter, tee, previewQueue, appsink, nullptr);
    bool linked = gst_element_link_many(source, capsfilter, tee, nullptr) && gst_element_link_many(tee, previewQueue, appsink, nullptr);

    GstPad* teeSink = gst_element_get_static_pad(tee, "sink");
    gst_pad_add_probe(teeSink, GST_PAD_PROBE_TYPE_BUFFER, &Impl::onFirstBuffer, this, nullptr);
    gst_object_unref(teeSink);

    if (linked && rec) {
        GstElement* recordQueue = make("queue", "record-queue");
        GstElement* mux = make("avimux", "mux");
        GstElement* file = make("filesink", "file");
        if (!recordQueue || !mux || !file) {
            for (GstElement* e : { recordQueue, mux, file })
                if (e)
                    gst_object_unref(e);
            teardown();
            return fail(core::text(core::Text::RecordComponentsMissing));
        }
        // Generous, so that a slow disk costs memory before it costs frames.
        g_object_set(recordQueue, "max-size-buffers", 0u, "max-size-bytes", 256u << 20, "max-size-time", guint64(0), nullptr);
        g_object_set(file, "location", rec->file.toLocal8Bit().constData(), "async", FALSE, nullptr);
        gst_bin_add_many(GST_BIN(pipeline), recordQueue, mux, file, nullptr);
        linked = gst_element_link_many(tee, recordQueue, mux, file, nullptr);

        if (linked && audio && rec->audio) {
            const AudioDevice& dev = *rec->audio;
            GstElement* asrc = nullptr;
            if (dev.builtIn) {
                asrc = make("audiotestsrc", "audio-source");
                if (asrc)
                    g_object_set(asrc, "is-live", TRUE, "freq", 440.0, "volume", 0.2, nullptr);
            } else if (knownAudioElement(dev.element)) {
                asrc = make(dev.element.toUtf8().constData(), "audio-source");
                const QByteArray property = dev.deviceProperty.toLatin1();
                GParamSpec* spec = asrc ? g_object_class_find_property(G_OBJECT_GET_CLASS(asrc), property.constData()) : nullptr;
                if (spec && spec->value_type == G_TYPE_STRING && !dev.deviceId.isEmpty())
                    g_object_set(asrc, property.constData(), dev.deviceId.toUtf8().constData(), nullptr);
            }
            GstElement* convert = make("audioconvert", "audio-convert");
            GstElement* resample = make("audioresample", "audio-resample");
            GstElement* acaps = make("capsfilter", "audio-caps");
            GstElement* aqueue = make("queue", "audio-queue");
            if (asrc && convert && resample && acaps && aqueue) {
                const AudioFormat af = dev.formats.empty() ? AudioFormat {} : dev.formats.front();
                GstCaps* ac = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, af.rate,
                    "channels", G_TYPE_INT, af.channels, nullptr);
                g_object_set(acaps, "caps", ac, nullptr);
                gst_caps_unref(ac);
                gst_bin_add_many(GST_BIN(pipeline), asrc, convert, resample, acaps, aqueue, nullptr);
                withAudio = gst_element_link_many(asrc, convert, resample, acaps, aqueue, mux, nullptr);
                if (!withAudio) // sound that does not fit leaves the picture alone
                    for (GstElement* e : { asrc, convert, resample, acaps, aqueue })
                        gst_bin_remove(GST_BIN(pipeline), e);
            } else {
                for (GstElement* e : { asrc, convert, resample, acaps, aqueue })
                    if (e)
                        gst_object_unref(e);
            }
        }
    }
    if (!linked) {
        teardown();
        return fail(core::text(core::Text::CaptureNotConnected));
    }
    g_object_set(pipeline, "message-forward", TRUE, nullptr);
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &Impl::onBusMessage, this, nullptr);
    gst_object_unref(bus);
    return true;
}

void Pipeline::Impl::teardown()
{
    live = false;
    feeder.reset();
    if (pipeline) {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_element_get_state(pipeline, nullptr, nullptr, StateTimeout);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }
    pipeline = nullptr;
    running = paused = recording = withAudio = false;
}

bool Pipeline::Impl::run(const Recording* rec, bool audio)
{
    {
        std::lock_guard lock(busMutex);
        busError.clear();
        busErrorFromAudio = false;
        fileEos = recordBroken = firstBuffer = false;
    }
    errorReported = false;
    withAudio = false;
    if (!build(rec, audio))
        return false;
    const GstStateChangeReturn ret = gst_element_set_state(pipeline, GST_STATE_PLAYING);
    bool started = false;
    {
        std::unique_lock lock(busMutex);
        if (ret != GST_STATE_CHANGE_FAILURE)
            busChanged.wait_for(lock, StartTimeout, [this] { return firstBuffer || !busError.isEmpty(); });
        started = ret != GST_STATE_CHANGE_FAILURE && firstBuffer && busError.isEmpty();
        if (!started) {
            error = !busError.isEmpty() ? busError
                : ret == GST_STATE_CHANGE_FAILURE ? core::text(core::Text::CaptureNotStarted)
                                                  : core::text(core::Text::CaptureNoPicture);
        }
    }
    if (!started) {
        teardown();
        return false;
    }
    running = true;
    recording = rec != nullptr;
    live = true;
    QString missed; // an error that came between the first picture and now has not been handed on
    {
        std::lock_guard lock(busMutex);
        missed = busError;
    }
    if (!missed.isEmpty() && errorHandler && !errorReported.exchange(true))
        errorHandler(missed);
    return true;
}

Pipeline::Pipeline()
    : d(std::make_unique<Impl>())
{
    ensureGstreamer();
}

Pipeline::~Pipeline()
{
    stop();
}

void Pipeline::setFrameSink(FrameSink* sink)
{
    std::lock_guard lock(d->sinkMutex);
    d->sink = sink;
}

void Pipeline::setErrorHandler(std::function<void(const QString&)> handler)
{
    d->errorHandler = std::move(handler); // read by the streaming thread only while running
}

bool Pipeline::start(const VideoDevice& device, const VideoFormat& format, const std::optional<Recording>& recording)
{
    stop();
    d->error.clear();
    if (!format.isMjpg())
        return d->fail(core::text(core::Text::CaptureNotMjpg, { QStringLiteral("%1 %2x%3").arg(format.fourccText()).arg(format.width).arg(format.height) }));
    if (format.width <= 0 || format.height <= 0)
        return d->fail(core::text(core::Text::CaptureNoSize));
    if (!device.builtIn && device.node.isEmpty())
        return d->fail(core::text(core::Text::CaptureNoNode, { device.name }));
    if (recording && recording->file.isEmpty())
        return d->fail(core::text(core::Text::CaptureNoRecordFile));
    d->device = device;
    d->format = format;
    const Recording* rec = recording ? &*recording : nullptr;
    const bool fileWasThere = rec && QFile::exists(rec->file);
    if (d->run(rec, true))
        return true;
    // A sound source that does not start must not cost the recording: try again with the picture alone.
    if (rec && rec->audio && d->busErrorFromAudio) {
        const QString audioError = d->error;
        if (d->run(rec, false))
            return true;
        if (d->error.isEmpty())
            d->error = audioError;
    }
    if (rec && !fileWasThere) // a recording that never ran leaves no empty file behind
        QFile::remove(rec->file);
    return false;
}

bool Pipeline::startRecording(const Recording& recording)
{
    if (!d->running)
        return d->fail(core::text(core::Text::CaptureNotRunning));
    if (restart(recording))
        return true;
    const QString why = d->error;
    restart({}); // the preview goes on without the recording
    d->error = why;
    return false;
}

bool Pipeline::stopRecording()
{
    return !d->recording || restart({});
}

// The camera's graph is built anew around a recording branch or without one, in the paused state it had.
bool Pipeline::restart(const std::optional<Recording>& recording)
{
    const VideoDevice device = d->device;
    const VideoFormat format = d->format;
    const bool wasPaused = d->paused;
    stop(); // sets lastRecordingFinished
    if (!start(device, format, recording))
        return false;
    return !wasPaused || pause();
}

bool Pipeline::pause()
{
    if (!d->running)
        return false;
    if (gst_element_set_state(d->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return d->fail(core::text(core::Text::CaptureNotPaused));
    d->paused = true;
    return true;
}

bool Pipeline::resume()
{
    if (!d->running)
        return false;
    if (gst_element_set_state(d->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return d->fail(core::text(core::Text::CaptureNotResumed));
    d->paused = false;
    return true;
}

bool Pipeline::stop()
{
    if (!d->pipeline)
        return true;
    d->live = false;
    const bool finished = !d->recording || d->finishRecording();
    if (d->recording)
        d->lastRecordingFinished = finished;
    d->teardown();
    return finished;
}

// The index of an AVI is written at the end of the stream. The end is put straight into the
// recording branch, so that it arrives also when the camera itself has failed, and the wait lasts
// until the file has taken it: as long as the queued pictures still go out, bounded when they do not.
bool Pipeline::Impl::finishRecording()
{
    if (paused)
        gst_element_set_state(pipeline, GST_STATE_PLAYING);
    feeder.reset();
    GstElement* queue = gst_bin_get_by_name(GST_BIN(pipeline), "record-queue");
    GstElement* audioQueue = withAudio ? gst_bin_get_by_name(GST_BIN(pipeline), "audio-queue") : nullptr;
    for (GstElement* q : { queue, audioQueue }) {
        if (!q)
            continue;
        GstPad* pad = gst_element_get_static_pad(q, "sink");
        // Nothing may follow the end into the file.
        gst_pad_add_probe(pad, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
            [](GstPad*, GstPadProbeInfo*, gpointer) { return GST_PAD_PROBE_DROP; }, nullptr, nullptr);
        gst_pad_send_event(pad, gst_event_new_eos());
        gst_object_unref(pad);
    }
    auto queued = [queue] {
        guint bytes = 0;
        if (queue)
            g_object_get(queue, "current-level-bytes", &bytes, nullptr);
        return bytes;
    };
    auto limitFor = [](guint bytes) { return std::chrono::steady_clock::now() + EosTimeout + std::chrono::milliseconds(bytes / QueuedBytesPerMs); };
    guint left = queued();
    auto deadline = limitFor(left);
    bool finished = false;
    for (;;) {
        {
            std::unique_lock lock(busMutex);
            busChanged.wait_for(lock, 100ms, [this] { return fileEos || recordBroken; });
            if (fileEos || recordBroken) {
                finished = fileEos && !recordBroken;
                break;
            }
        }
        const guint now = queued(); // read outside the bus lock: the queue may post while holding its own
        if (now < left) { // still going out: the limit follows what is left
            left = now;
            deadline = std::max(deadline, limitFor(left));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    for (GstElement* q : { queue, audioQueue })
        if (q)
            gst_object_unref(q);
    return finished;
}

bool Pipeline::isRunning() const { return d->running; }
bool Pipeline::isPaused() const { return d->paused; }
bool Pipeline::isRecording() const { return d->recording; }
bool Pipeline::lastRecordingFinished() const { return d->lastRecordingFinished; }
bool Pipeline::audioRecording() const { return d->recording && d->withAudio; }
int Pipeline::width() const { return d->running ? d->format.width : 0; }
int Pipeline::height() const { return d->running ? d->format.height : 0; }
QString Pipeline::errorText() const { return d->error; }

}
