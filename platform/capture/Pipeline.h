#pragma once
#include "platform/capture/Device.h"
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace capture {

class FrameSink;

// What a recording writes: an AVI of the camera's MJPG as delivered, plus the sound of one device.
struct Recording {
    QString file;
    std::optional<AudioDevice> audio; // none: video only
};

// A running camera: preview frames to a FrameSink and, when asked, an AVI recording beside them.
// Every call is made from one thread (the GUI thread); failures return false with errorText().
// No call waits for a device without a time-out.
class Pipeline {
public:
    Pipeline();
    ~Pipeline(); // stops, closing a recording properly

    // The sink must outlive the pipeline's running; it may be changed while stopped or running.
    void setFrameSink(FrameSink* sink);
    // Called on a streaming thread when a running camera fails (unplugged, taken by another program);
    // set it before start. The pipeline stays as it is until stop().
    void setErrorHandler(std::function<void(const QString&)> handler);

    // Starts the camera in the given MJPG format, recording from the start when a recording is given.
    // An audio source that cannot start leaves a video-only recording (audioRecording() says which).
    bool start(const VideoDevice& device, const VideoFormat& format, const std::optional<Recording>& recording = {});
    // Starts or ends a recording while the camera runs; the preview goes on.
    bool startRecording(const Recording& recording);
    bool stopRecording();
    bool pause();  // no frames until resume
    bool resume();
    // A recording is finished with its index first; false when its file could not be finished
    // (the disk full or the file gone): it then lacks its index and may not play.
    bool stop();

    bool isRunning() const;
    bool isPaused() const;
    bool isRecording() const;
    bool audioRecording() const; // the running recording has sound
    bool lastRecordingFinished() const; // the last recording that ended got its index
    int width() const;
    int height() const;
    QString errorText() const;

    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

private:
    bool restart(const std::optional<Recording>& recording);

    struct Impl;
    std::unique_ptr<Impl> d;
};

}
