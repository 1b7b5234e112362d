#pragma once
#include "platform/capture/Device.h"
#include <QString>
#include <functional>

typedef struct _GstElement GstElement;

namespace capture {

// Makes the built-in camera's frames at the format's rate on the source's own streaming thread,
// as a camera's source does: whenever the source runs dry it waits for the next frame's time and
// hands one over. Set up before the pipeline plays, so that the source's first call finds it.
// A frame stays on that one thread until the preview's queue, with no hand-over of its own.
class BuiltInFeeder {
public:
    BuiltInFeeder(GstElement* appsrc, int width, int height, FrameInterval interval, std::function<void(const QString&)> onError);
    ~BuiltInFeeder(); // sends nothing more; a frame being waited for is given up at once

    BuiltInFeeder(const BuiltInFeeder&) = delete;
    BuiltInFeeder& operator=(const BuiltInFeeder&) = delete;

private:
    struct Feed;
    GstElement* m_appsrc;
    Feed* m_feed; // owned by the source, since it is called until the source's thread has stopped
};

}
