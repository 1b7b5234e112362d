/*
 * Plays a WAV file through a GStreamer pipeline of file source, WAV parser, converter, resampler
 * and output, and blocks until it ends, fails or times out, turning the outcome into a
 * SoundResult. PlaySoundAndWait hands the call to a player installed in one process-wide pointer,
 * or to PlayWavFile when none is. SoundPlayerDouble puts itself in that pointer when made and
 * restores the previous one when destroyed, so doubles must be destroyed in reverse order of
 * creation.
 */
#include "platform/media/Sound.h"
#include "platform/capture/Gst.h"
#include "platform/core/Debug.h"

#include <QFile>
#include <QFileInfo>
#include <gst/gst.h>

namespace media {

namespace {

// Not owned; null means the real player.
SoundPlayer* g_player = nullptr;

// Whether `source` is the output element or lies inside it (an automatic sink holds the real one).
bool FromOutput(GstObject* source, GstElement* output)
{
    // Walks up the parent chain, so an error raised by the sink inside an automatic output element
    // still counts as the output's.
    for (GstObject* o = source; o; o = GST_OBJECT_PARENT(o))
        if (o == GST_OBJECT(output))
            return true;
    return false;
}

// Logs the message, frees the parsed error and debug text, and blames the output when it raised
// the error.
SoundResult ErrorResult(GstMessage* msg, GstElement* output)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(msg, &error, &debug);
    core::OutputDebugString(QStringLiteral("sound: ") + QString::fromUtf8(error ? error->message : "error"));
    const bool noOutput = FromOutput(GST_MESSAGE_SRC(msg), output);
    g_clear_error(&error);
    g_free(debug);
    return noOutput ? SoundResult::NoOutput : SoundResult::Unplayable;
}

}

SoundResult PlayWavFile(const QString& file, int timeoutMs, const char* sinkFactory)
{
    // Checked before any pipeline is built, so a missing file costs no GStreamer setup.
    if (!QFileInfo(file).isFile())
        return SoundResult::Missing;
    capture::ensureGstreamer();

    GstElement* pipeline = gst_pipeline_new("sound");
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* parse = gst_element_factory_make("wavparse", nullptr);
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* output = gst_element_factory_make(sinkFactory, nullptr);
    if (!pipeline || !source || !parse || !convert || !resample || !output) {
        for (GstElement* e : { pipeline, source, parse, convert, resample, output })
            if (e)
                gst_object_unref(e);
        // Every element that was made is released; an output element that could not be made (for
        // example an unknown sinkFactory) gives NoOutput, any other missing one Unplayable.
        return output ? SoundResult::Unplayable : SoundResult::NoOutput;
    }
    // In real time, so that the wait lasts as long as the sound.
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(output), "sync"))
        g_object_set(output, "sync", TRUE, nullptr);
    // The name goes to the element as a property, never through a pipeline description.
    g_object_set(source, "location", QFile::encodeName(file).constData(), nullptr);
    // The bin now owns the elements, so unreffing the pipeline at the end releases them all.
    gst_bin_add_many(GST_BIN(pipeline), source, parse, convert, resample, output, nullptr);
    SoundResult result = SoundResult::Unplayable;
    // Elements that cannot be linked leave the result Unplayable.
    if (gst_element_link_many(source, parse, convert, resample, output, nullptr)) {
        GstBus* bus = gst_element_get_bus(pipeline);
        // An immediate failure usually leaves an error on the bus naming the element; with none
        // there, the output is blamed.
        if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
            GstMessage* msg = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
            result = msg ? ErrorResult(msg, output) : SoundResult::NoOutput;
            if (msg)
                gst_message_unref(msg);
        } else {
            // A negative timeout waits without limit; 1500 waits 1500 × GST_MSECOND nanoseconds.
            const GstClockTime wait = timeoutMs < 0 ? GST_CLOCK_TIME_NONE : GstClockTime(timeoutMs) * GST_MSECOND;
            GstMessage* msg = gst_bus_timed_pop_filtered(bus, wait, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
            // No message within the wait means the sound is still playing; the state change below
            // stops it.
            if (!msg)
                result = SoundResult::TimedOut;
            else if (GST_MESSAGE_TYPE(msg) == GST_MESSAGE_EOS)
                result = SoundResult::Played;
            else
                result = ErrorResult(msg, output);
            if (msg)
                gst_message_unref(msg);
        }
        gst_object_unref(bus);
    }
    // Stopped to NULL in every case, including a timeout, before the pipeline is released.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return result;
}

SoundResult PlaySoundAndWait(const QString& file, int timeoutMs)
{
    if (g_player)
        return g_player->playAndWait(file, timeoutMs);
    return PlayWavFile(file, timeoutMs);
}

void setSoundPlayer(SoundPlayer* player)
{
    g_player = player;
}

SoundPlayer* soundPlayer()
{
    return g_player;
}

SoundPlayerDouble::SoundPlayerDouble()
    : m_previous(g_player)
{
    g_player = this;
}

SoundPlayerDouble::~SoundPlayerDouble()
{
    g_player = m_previous;
}

// The timeout is ignored; the file is recorded and the preset answer returned.
SoundResult SoundPlayerDouble::playAndWait(const QString& file, int)
{
    played << file;
    return answer;
}

}
