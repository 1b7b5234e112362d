/*
 * Stands in for the capture layer the video engine drives, keeping all of its state in a State
 * object that the test owns. The test fills the catalogue and the failure switches before the
 * engine runs, then reads Log, the running and paused flags, the recording file and the property
 * values. Start, Pause, Resume, the property sets and the focus calls each add a line to Log. Stop
 * adds one only while running. FeedFrame plays the streaming thread through the sink the engine
 * registered, and Mjpg builds the format the tests list.
 */
#pragma once
#include "video/unitDShow.h"

#include <QColor>
#include <array>
#include <functional>
#include <map>

// A capture layer with a given catalogue that logs what the engine asks of it and feeds frames on request.
class FakeCaptureLayer : public TDSCaptureLayer {
public:
    // One video device; its index in State::Video is the index the engine passes to
    // VideoMediaTypes and Start.
    struct Device {
        QString Name;
        std::vector<TDSMediaType> Types;
    };
    // Shared between the test and the layer: the layer holds only a reference, so the State must
    // outlive it.
    struct State {
        std::vector<Device> Video;
        QStringList Audio;
        QStringList Log;
        TDSFrameSink* Sink = nullptr;
        bool Running = false;
        bool Paused = false;
        bool FailStart = false;
        // Matched against TDSMediaType::ShortText(), so one listed format can fail while the
        // others start.
        QStringList FailFormats; // short texts of formats that refuse to start
        bool FailRecord = false; // a start with a recording fails
        // When false, Stop returns false if a recording was running; a stop with no recording, or
        // with nothing running, still returns true.
        bool FinishRecording = true; // a stopped recording gets its index
        std::function<void(const QString&)> ErrorHandler;
        QString RecordFile;
        // Stays -1 until a Start succeeds; after that it holds the audio index the engine asked
        // for.
        int AudioDevice = -1;
        // The three arrays are indexed by the property index the engine passes, with
        // VideoPropertyCount entries each.
        std::array<TVideoProperty, VideoPropertyCount> Ranges {};
        std::array<int32_t, VideoPropertyCount> Values {};
        std::array<bool, VideoPropertyCount> Auto {};
        bool FocusAuto = true;
        int32_t FocusPosition = -1;
    };

    explicit FakeCaptureLayer(State& AState)
        : s(AState)
    {
    }

    QStringList VideoDevices() override
    {
        QStringList names;
        for (const auto& d : s.Video)
            names << d.Name;
        return names;
    }
    QStringList AudioDevices() override { return s.Audio; }
    // at() throws when the engine asks for a device index outside the catalogue.
    std::vector<TDSMediaType> VideoMediaTypes(int ADevice) override { return s.Video.at(size_t(ADevice)).Types; }
    QStringList AudioFormats(int) override { return { "44100 Hz, 16 bits, stereo" }; }
    std::vector<TDSInputLine> AudioInputLines(int) override { return {}; }
    void SetFrameSink(TDSFrameSink* ASink) override { s.Sink = ASink; }
    bool Start(int ADevice, const TDSMediaType& AFormat, const QString& ARecordFile, int AAudioDevice) override
    {
        // Logged before the failure checks, so a refused start still shows up, for example "Start
        // 0 <short text> rec" for device 0 with a recording.
        s.Log << QString("Start %1 %2 %3").arg(ADevice).arg(AFormat.ShortText(), ARecordFile.isEmpty() ? "-" : "rec");
        // A refused start leaves Running, Paused, RecordFile and AudioDevice as they were.
        if (s.FailStart || s.FailFormats.contains(AFormat.ShortText()) || (s.FailRecord && !ARecordFile.isEmpty()))
            return false;
        s.Running = true;
        s.Paused = false;
        s.RecordFile = ARecordFile;
        s.AudioDevice = AAudioDevice;
        return true;
    }
    bool Pause() override
    {
        s.Log << "Pause";
        s.Paused = true;
        return true;
    }
    bool Resume() override
    {
        s.Log << "Resume";
        s.Paused = false;
        return true;
    }
    bool Stop() override
    {
        if (s.Running)
            s.Log << "Stop";
        // Example: Running with RecordFile set and FinishRecording false gives false; any other
        // mix gives true. The state is reset either way.
        const bool finished = !s.Running || s.RecordFile.isEmpty() || s.FinishRecording;
        s.Running = false;
        s.Paused = false;
        s.RecordFile.clear();
        return finished;
    }
    void SetErrorHandler(std::function<void(const QString&)> AHandler) override { s.ErrorHandler = std::move(AHandler); }
    QString ErrorText() override { return "The camera could not start."; }
    bool QueryProperty(int AIndex, TVideoProperty& ARange) override
    {
        ARange = s.Ranges[size_t(AIndex)];
        return true;
    }
    bool GetProperty(int AIndex, int32_t& AValue, uint32_t& AFlags) override
    {
        AValue = s.Values[size_t(AIndex)];
        // The flag is 1 for a property marked in Auto and 2 otherwise; the value always comes from
        // Values.
        AFlags = s.Auto[size_t(AIndex)] ? 1 : 2;
        return true;
    }
    bool SetProperty(int AIndex, int32_t AValue) override
    {
        // Only the value changes; Auto keeps its mark, so a later GetProperty reports the new
        // value with the old flag.
        s.Log << QString("Set %1 %2").arg(AIndex).arg(AValue);
        s.Values[size_t(AIndex)] = AValue;
        return true;
    }
    bool SetManualFocus(int32_t APosition) override
    {
        s.Log << QString("ManualFocus %1").arg(APosition);
        // Manual focus clears FocusAuto, and a later SetAutoFocus sets it back without touching
        // FocusPosition.
        s.FocusAuto = false;
        s.FocusPosition = APosition;
        return true;
    }
    bool SetAutoFocus() override
    {
        s.Log << "AutoFocus";
        s.FocusAuto = true;
        return true;
    }

private:
    // A reference, not a copy: changes the test makes to the State after construction are seen by
    // the next call.
    State& s;
};

// Plays the streaming thread: offers one frame of one colour; false when the engine dropped it.
inline bool FeedFrame(FakeCaptureLayer::State& AState, QRgb AColor, int AWidth = 8, int AHeight = 4)
{
    int stride = 0;
    // The sink returns null when the engine has no buffer to give, and the frame then counts as
    // dropped; stride is the byte length of one row.
    uint8_t* p = AState.Sink->acquireFrame(AWidth, AHeight, stride);
    if (!p)
        return false;
    for (int y = 0; y < AHeight; ++y) {
        // Rows are reached through stride, not width, because a row's buffer may be longer than
        // AWidth pixels.
        auto* row = reinterpret_cast<uint32_t*>(p + y * stride);
        for (int x = 0; x < AWidth; ++x)
            row[x] = AColor;
    }
    // Committed only after every pixel is written, so the engine never takes a half-filled frame.
    AState.Sink->commitFrame();
    return true;
}

inline TDSMediaType Mjpg(int AWidth, int AHeight)
{
    // A 24-bit MJPG entry of the "VideoInfo" kind at the given size.
    return TDSMediaType { "MJPG", "VideoInfo", AWidth, AHeight, 24 };
}
