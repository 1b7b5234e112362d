#include "platform/capture/BuiltInFeeder.h"
#include "platform/core/Texts.h"
#include "platform/capture/BuiltInCamera.h"
#include <QTime>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace capture {

struct BuiltInFeeder::Feed {
    Feed(int w, int h, std::chrono::nanoseconds i, std::function<void(const QString&)> e)
        : width(w)
        , height(h)
        , interval(i)
        , onError(std::move(e))
    {
    }
    const int width, height;
    const std::chrono::nanoseconds interval;
    const std::function<void(const QString&)> onError;

    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool failed = false;       // the scene could not be made: nothing more is sent
    bool lossReported = false;
    bool started = false;
    std::chrono::steady_clock::time_point next;
    int64_t index = 0;
    std::unique_ptr<BuiltInScene> scene;

    GstBufferPool* pool = nullptr;
    size_t poolSize = 0;

    ~Feed() { dropPool(); }

    // Frames travel in buffers that come back to a pool, like a camera driver's, so that a frame
    // costs no allocation; the pool is made anew when a frame outgrows it.
    GstBuffer* takeBuffer(size_t size)
    {
        if (!pool || size > poolSize) {
            dropPool();
            poolSize = size + size / 2;
            pool = gst_buffer_pool_new();
            GstStructure* config = gst_buffer_pool_get_config(pool);
            gst_buffer_pool_config_set_params(config, nullptr, guint(poolSize), 4, 0);
            if (!gst_buffer_pool_set_config(pool, config) || !gst_buffer_pool_set_active(pool, TRUE))
                dropPool();
        }
        GstBuffer* buffer = nullptr;
        if (!pool || gst_buffer_pool_acquire_buffer(pool, &buffer, nullptr) != GST_FLOW_OK || !buffer)
            return gst_buffer_new_allocate(nullptr, size, nullptr);
        gst_buffer_set_size(buffer, gssize(size));
        return buffer;
    }
    void dropPool()
    {
        if (!pool)
            return;
        gst_buffer_pool_set_active(pool, FALSE); // buffers still out are freed when they come back
        gst_object_unref(pool);
        pool = nullptr;
    }

    // Called by the source's streaming thread, only while it plays. Returning without a frame
    // leaves the source waiting until it is stopped or paused, as a silent camera does.
    static void needData(GstAppSrc* src, guint, gpointer data)
    {
        Feed& f = *static_cast<Feed*>(data);
        std::unique_lock lock(f.mutex);
        const auto now = std::chrono::steady_clock::now();
        if (!f.started || f.next < now - f.interval) // the first frame, or after a pause or a busy spell: keep the rate, not the backlog
            f.next = now;
        f.started = true;
        f.wake.wait_until(lock, f.next, [&f] { return f.stop; });
        if (f.stop || f.failed)
            return;
        f.next += f.interval;
        if (BuiltInPlug::unplugged()) { // sends nothing more, and says so, as a vanished device does
            if (!f.lossReported)
                GST_ELEMENT_ERROR(src, RESOURCE, NOT_FOUND, ("%s", core::text(core::Text::CameraGone).toUtf8().constData()), (nullptr));
            f.lossReported = true;
            return;
        }
        try {
            if (!f.scene)
                f.scene = std::make_unique<BuiltInScene>(f.width, f.height);
            const auto& jpeg = f.scene->frame(f.index++, QTime::currentTime().msecsSinceStartOfDay() / 1000);
            GstBuffer* buffer = f.takeBuffer(jpeg.size());
            gst_buffer_fill(buffer, 0, jpeg.data(), jpeg.size());
            GST_BUFFER_DURATION(buffer) = GstClockTime(f.interval.count());
            gst_app_src_push_buffer(src, buffer);
        } catch (const std::exception& e) {
            f.failed = true;
            if (f.onError)
                f.onError(QString::fromUtf8(e.what()));
        }
    }
};

BuiltInFeeder::BuiltInFeeder(GstElement* appsrc, int width, int height, FrameInterval interval, std::function<void(const QString&)> onError)
    : m_appsrc(GST_ELEMENT(gst_object_ref(appsrc)))
{
    const uint64_t num = interval.numerator ? interval.numerator : 1, den = interval.denominator ? interval.denominator : 30;
    m_feed = new Feed(width, height, std::chrono::nanoseconds(num * 1000000000ull / den), std::move(onError));
    g_object_set(appsrc, "emit-signals", FALSE, nullptr);
    GstAppSrcCallbacks callbacks {};
    callbacks.need_data = &Feed::needData;
    gst_app_src_set_callbacks(GST_APP_SRC(appsrc), &callbacks, m_feed, [](gpointer data) { delete static_cast<Feed*>(data); });
}

BuiltInFeeder::~BuiltInFeeder()
{
    {
        std::lock_guard lock(m_feed->mutex);
        m_feed->stop = true;
    }
    m_feed->wake.notify_all();
    gst_object_unref(m_appsrc);
}

}
