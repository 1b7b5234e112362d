/*
 * Plays one speech at a time through an appsrc, audioconvert, audioresample and sink pipeline.
 * start builds the pipeline and hands the text to a worker thread, where the synthesiser delivers
 * blocks to pushBlock, which waits while the appsrc holds a second of sound or more; the appsrc's
 * need-data callback, stop or a bus error wakes it. After the last block the worker waits on the
 * bus for the end of the stream, then tears the pipeline down and reports PTTS_FINISHED or
 * PTTS_STOPPED. m_lock guards the state, the pipeline pointers and the reports; m_waitLock and
 * m_wake serve only the worker's wait.
 */
#include "Playback.h"
#include "Synth.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <chrono>
#include <cstdlib>

namespace powertts {

namespace {

constexpr guint64 QueueMilliseconds = 1000;

const char* SinkDescription()
{
    const char* sink = std::getenv("POWERTTS_SINK");
    // An unset or empty variable falls back to the default output.
    return sink && *sink ? sink : "autoaudiosink";
}

// Two bytes per mono 16-bit sample: at 22050 Hz the queue holds 22050 × 2 × 1000 / 1000 = 44100
// bytes, one second.
guint64 QueueBytes(int rate) { return static_cast<guint64>(rate) * 2 * QueueMilliseconds / 1000; }

bool IsFactory(GstElement* element, const char* name)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    return factory && g_strcmp0(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)), name) == 0;
}

// When no sound output opens, autoaudiosink settles on a silent fake sink that keeps time: the
// speech would then pass unheard for its whole length. It chooses when it goes to READY.
bool SilentFallback(GstElement* output)
{
    if (!GST_IS_BIN(output))
        return false;
    bool silent = false;
    // Recursive, since autoaudiosink sits inside the bin parsed from the description and chooses
    // its own child inside it.
    GstIterator* it = gst_bin_iterate_recurse(GST_BIN(output));
    GValue item = G_VALUE_INIT;
    for (bool more = true; more;) {
        switch (gst_iterator_next(it, &item)) {
        case GST_ITERATOR_OK: {
            GstElement* element = GST_ELEMENT(g_value_get_object(&item));
            GstObject* parent = gst_object_get_parent(GST_OBJECT(element));
            // Only a fakesink that autoaudiosink chose counts; a fakesink named outright in
            // POWERTTS_SINK is kept as a working output.
            if (parent && GST_IS_ELEMENT(parent) && IsFactory(GST_ELEMENT(parent), "autoaudiosink") && IsFactory(element, "fakesink"))
                silent = true;
            if (parent)
                gst_object_unref(parent);
            g_value_reset(&item);
            break;
        }
        case GST_ITERATOR_RESYNC:
            // The bin changed during the walk; the walk starts over, so what it found before is
            // dropped.
            silent = false;
            gst_iterator_resync(it);
            break;
        default:
            more = false;
            break;
        }
    }
    g_value_unset(&item);
    gst_iterator_free(it);
    return silent;
}

}

int Playback::start(const std::string& text, int language, int speaker, const Prosody& prosody, const Listener& listener)
{
    // Any earlier speech is ended and its worker joined before the members are reused.
    stop();
    if (!gst_is_initialized() && !gst_init_check(nullptr, nullptr, nullptr))
        return PTTS_ERR_AUDIO;
    // A rate of 0 or less means the synthesiser has not been initialised.
    const int rate = Synth::instance().sampleRate();
    if (rate <= 0)
        return PTTS_ERR_NOT_INITIALISED;

    GError* error = nullptr;
    GstElement* sink = gst_parse_bin_from_description(SinkDescription(), TRUE, &error);
    // The parser can return an element together with an error; both are released.
    if (error) {
        g_error_free(error);
        if (sink)
            gst_object_unref(sink);
        return PTTS_ERR_AUDIO;
    }
    GstElement* pipeline = gst_pipeline_new("powertts");
    GstElement* source = gst_element_factory_make("appsrc", "speech");
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    if (!pipeline || !source || !convert || !resample || !sink) {
        // None of them is in a bin yet, so each is released on its own.
        for (GstElement* e : { pipeline, source, convert, resample, sink })
            if (e)
                gst_object_unref(e);
        return PTTS_ERR_AUDIO;
    }
    GstCaps* caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING,
        G_BYTE_ORDER == G_LITTLE_ENDIAN ? "S16LE" : "S16BE", "layout", G_TYPE_STRING, "interleaved", "rate",
        G_TYPE_INT, rate, "channels", G_TYPE_INT, 1, nullptr);
    // max-bytes caps the queue at one second of sound; with min-percent 50, need-data fires once
    // it drains below half, below 22050 bytes at 22050 Hz. block FALSE keeps pushes from blocking,
    // since pushBlock does its own waiting.
    g_object_set(source, "caps", caps, "format", GST_FORMAT_TIME, "max-bytes", QueueBytes(rate), "min-percent", 50u,
        "block", FALSE, nullptr);
    gst_caps_unref(caps);
    GstAppSrcCallbacks callbacks {};
    callbacks.need_data = [](GstAppSrc*, guint, gpointer self) { NeedData(self); };
    gst_app_src_set_callbacks(GST_APP_SRC(source), &callbacks, this, nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, convert, resample, sink, nullptr);
    // Once added, the elements belong to the pipeline, so releasing the pipeline alone frees them
    // all.
    if (!gst_element_link_many(source, convert, resample, sink, nullptr)) {
        gst_object_unref(pipeline);
        return PTTS_ERR_AUDIO;
    }
    GstBus* bus = gst_element_get_bus(pipeline);
    // The sync handler runs on the thread that posts the error, so a failure wakes a worker
    // waiting for room in the queue at once.
    gst_bus_set_sync_handler(
        bus, [](GstBus*, GstMessage* m, gpointer self) { return static_cast<GstBusSyncReply>(SyncHandler(m, static_cast<Playback*>(self))); },
        this, nullptr);
    gst_object_unref(bus);

    // Reset before the pipeline is published, for a speech that follows a stopped or failed one.
    m_stopping = false;
    m_failed = false;
    m_samples = 0;
    m_sampleRate = rate;
    {
        std::lock_guard g(m_lock);
        m_pipeline = pipeline;
        m_source = source;
    }
    // SilentFallback is checked between READY and PLAYING because autoaudiosink chooses its child
    // on the way to READY; a silent fallback counts as no output, and nothing is reported.
    if (gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE || SilentFallback(sink)
        || gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        teardown();
        return PTTS_ERR_AUDIO;
    }
    {
        std::lock_guard g(m_lock);
        m_listener = listener;
        m_language = language;
        m_state = Playing;
        // Reported before the worker exists, so that no later report can overtake it.
        report(PTTS_STARTED);
    }
    // The text, speaker and prosody are copied into the thread.
    m_worker = std::thread(&Playback::run, this, text, speaker, prosody);
    return PTTS_OK;
}

int Playback::pause()
{
    // Only a Playing speech can pause; the state changes and the report is posted under m_lock, so
    // neither can interleave with run's final report.
    std::lock_guard g(m_lock);
    if (m_state != Playing)
        return PTTS_ERR_NOT_PLAYING;
    if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
        return PTTS_ERR_AUDIO;
    m_state = Paused;
    report(PTTS_PAUSED);
    return PTTS_OK;
}

int Playback::resume()
{
    std::lock_guard g(m_lock);
    // Ending or Idle refuse as well, so the pipeline is never touched while teardown frees it.
    if (m_state != Paused)
        return PTTS_ERR_NOT_PLAYING;
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return PTTS_ERR_AUDIO;
    m_state = Playing;
    report(PTTS_RESUMED);
    return PTTS_OK;
}

int Playback::stop()
{
    // Without a worker there is nothing to end; a worker that has already finished is still joined
    // here.
    if (!m_worker.joinable())
        return PTTS_OK;
    // The flag ends pushBlock's wait and run's bus loop; the join returns only after run has
    // posted its last report.
    m_stopping = true;
    wake();
    m_worker.join();
    return PTTS_OK;
}

void Playback::report(int what)
{
    // lParam carries PTTS_ERR_AUDIO only with a PTTS_STOPPED after a failure. Every caller holds
    // m_lock.
    if (m_listener.post)
        m_listener.post(m_listener.window, m_listener.message, what, what == PTTS_STOPPED && m_failed ? PTTS_ERR_AUDIO : 0);
}

void Playback::wakeWorker()
{
    {
        // Taking and dropping m_waitLock before notifying means a worker that has checked its
        // condition but not yet begun to wait cannot miss the notification.
        std::lock_guard g(m_waitLock);
    }
    m_wake.notify_all();
}

void Playback::wake()
{
    wakeWorker();
    // The worker may be waiting for the end of the stream on the bus.
    std::lock_guard g(m_lock);
    if (m_pipeline) {
        GstBus* bus = gst_element_get_bus(m_pipeline);
        // The application message ends run's bus wait, which has no time limit; run then checks
        // m_stopping again.
        gst_bus_post(bus, gst_message_new_application(nullptr, gst_structure_new_empty("powertts-wake")));
        gst_object_unref(bus);
    }
}

// Called by appsrc once its queue drains below min-percent.
void Playback::NeedData(void* self) { static_cast<Playback*>(self)->wakeWorker(); }

int Playback::SyncHandler(GstMessage* message, Playback* self)
{
    if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
        // Returning GST_BUS_PASS leaves the error on the bus, so run's bus wait still sees it.
        self->m_failed = true;
        self->wakeWorker();
    }
    return GST_BUS_PASS;
}

bool Playback::pushBlock(const int16_t* samples, int count)
{
    const guint64 limit = QueueBytes(m_sampleRate);
    GstAppSrc* source = GST_APP_SRC(m_source);
    {
        // Paused, or the output slower than the voice: wait for room. The time-out only guards
        // against a missed signal.
        std::unique_lock l(m_waitLock);
        while (!m_stopping && !m_failed && gst_app_src_get_current_level_bytes(source) >= limit)
            m_wake.wait_for(l, std::chrono::milliseconds(50));
    }
    // Nothing is pushed once the speech is stopping or has failed.
    if (m_stopping || m_failed)
        return false;
    const gsize bytes = static_cast<gsize>(count) * 2;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, samples, bytes);
    // Times come from the running sample count, not from summed durations, so rounding never
    // drifts: at 22050 Hz with 1000-sample blocks the first block lasts 45351473 ns and the second
    // ends at 90702947 ns, 2000 × 10⁹ / 22050 rounded down.
    const GstClockTime at = gst_util_uint64_scale(m_samples, GST_SECOND, static_cast<guint64>(m_sampleRate));
    m_samples += static_cast<uint64_t>(count);
    GST_BUFFER_PTS(buffer) = at;
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(m_samples, GST_SECOND, static_cast<guint64>(m_sampleRate)) - at;
    // The appsrc takes the buffer whatever the result; any flow result but GST_FLOW_OK fails the
    // block.
    return gst_app_src_push_buffer(source, buffer) == GST_FLOW_OK;
}

void Playback::run(std::string text, int speaker, Prosody prosody)
{
    const Synth::BlockHandler block = [this](const int16_t* s, int n) { return pushBlock(s, n); };
    // Synthesis runs on this worker thread, paced by pushBlock's waits.
    const int result = Synth::instance().speak(text, m_language, speaker, prosody, block);
    if (result != PTTS_OK)
        m_failed = true;
    bool finished = false;
    if (!m_stopping && !m_failed) {
        // Marks that no more data follows; the EOS message reaches the bus only after the sink has
        // played the rest.
        gst_app_src_end_of_stream(GST_APP_SRC(m_source));
        GstBus* bus = gst_element_get_bus(m_pipeline);
        while (!m_stopping) {
            // Waits without limit; only the end of the stream, an error, or the message posted by
            // wake returns.
            GstMessage* m = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR | GST_MESSAGE_APPLICATION));
            if (!m)
                break;
            const GstMessageType type = GST_MESSAGE_TYPE(m);
            gst_message_unref(m);
            if (type == GST_MESSAGE_EOS) {
                finished = true;
                break;
            }
            if (type == GST_MESSAGE_ERROR) {
                m_failed = true;
                break;
            }
        }
        gst_object_unref(bus);
    }
    {
        std::lock_guard g(m_lock);
        // Ending makes pause and resume refuse while the pipeline is torn down.
        m_state = Ending;
    }
    teardown();
    std::lock_guard g(m_lock);
    // The report and the move to Idle happen under one lock, so active() stays true until the last
    // report has been posted.
    report(finished ? PTTS_FINISHED : PTTS_STOPPED);
    m_state = Idle;
}

void Playback::teardown()
{
    GstElement* pipeline = nullptr;
    {
        std::lock_guard g(m_lock);
        // The pointers are cleared under m_lock, so pause, resume and wake find no pipeline from
        // here on.
        pipeline = m_pipeline;
        m_pipeline = nullptr;
        m_source = nullptr;
    }
    if (!pipeline)
        return;
    // Going to NULL first stops the streaming threads before the sync handler is removed and the
    // pipeline freed.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_object_unref(bus);
    gst_object_unref(pipeline);
}

}
