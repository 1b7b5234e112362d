#pragma once
#include "platform/capture/FrameSink.h"
#include "platform/core/Message.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TDSVideo;

using TDSNotifyEvent = std::function<void(TDSVideo* Sender)>;
// Value is the engine's own frame or snapshot picture, valid until FlushFrame or FlushSnapShot;
// a consumer that keeps it makes a deep copy, or takes the frame with HoldFrame.
using TQueryFrameCallBack = std::function<void(TDSVideo* Sender, const QImage& Value)>;

// One camera picture property: its range as the camera reports it, then its value and flags.
struct TVideoProperty {
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Step = 0;
    int32_t Value = 0;
    uint32_t Flag = 0;
};

enum tagVideoProcAmpProperty : int32_t {
    VideoProcAmp_Brightness,
    VideoProcAmp_Contrast,
    VideoProcAmp_Hue,
    VideoProcAmp_Saturation,
    VideoProcAmp_Sharpness,
    VideoProcAmp_Gamma,
    VideoProcAmp_ColorEnable,
    VideoProcAmp_WhiteBalance,
    VideoProcAmp_BacklightCompensation,
    VideoProcAmp_Gain,
};
constexpr int VideoPropertyCount = 10;

// One format a camera pin offers, as the engine describes and filters it.
struct TDSMediaType {
    QString SubType;                                 // four-character code: "MJPG", "YUY2"
    QString FormatType = QStringLiteral("VideoInfo"); // only "VideoInfo" blocks are listed
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitCount = 0;

    // "Major Type: Video - Sub Type: MJPG Format: VideoInfo MJPG 640X480, 24 bits"
    QString Description() const;
    // "640X480"
    QString ShortText() const;
    bool IsValidVideoMediaType() const;
};

struct TDSInputLine {
    QString Name;
    bool Enabled = false;
};

// Where a running camera hands its decoded frames: both calls come on the streaming thread.
using TDSFrameSink = capture::FrameSink;

// What the engine needs from the capture layer: device catalogue, one running camera and its controls.
// The platform's capture layer stands behind it in the program; tests put a fake there.
class TDSCaptureLayer {
public:
    virtual ~TDSCaptureLayer() = default;

    virtual QStringList VideoDevices() = 0;
    virtual QStringList AudioDevices() = 0;
    // The formats of the device's picture output in driver order; the index is into the last VideoDevices().
    virtual std::vector<TDSMediaType> VideoMediaTypes(int ADevice) = 0;
    virtual QStringList AudioFormats(int ADevice) = 0;
    virtual std::vector<TDSInputLine> AudioInputLines(int ADevice) = 0;

    virtual void SetFrameSink(TDSFrameSink* ASink) = 0;
    // Starts the camera in the format; records into ARecordFile (with the sound of AAudioDevice, -1 none)
    // when it is not empty. A sound source that fails leaves a video-only recording.
    virtual bool Start(int ADevice, const TDSMediaType& AFormat, const QString& ARecordFile, int AAudioDevice) = 0;
    virtual bool Pause() = 0;
    virtual bool Resume() = 0;
    // A recording is closed with its index before it returns; false when its file could not be
    // finished (then it lacks its index).
    virtual bool Stop() = 0;
    virtual QString ErrorText() = 0;
    // Called on a streaming thread when the running camera or its recording fails; set while stopped.
    virtual void SetErrorHandler(std::function<void(const QString& AError)> AHandler) = 0;

    // Picture properties and focus of the running camera; false when it has no such control.
    virtual bool QueryProperty(int AIndex, TVideoProperty& ARange) = 0;
    virtual bool GetProperty(int AIndex, int32_t& AValue, uint32_t& AFlags) = 0;
    virtual bool SetProperty(int AIndex, int32_t AValue) = 0;
    virtual bool SetManualFocus(int32_t APosition) = 0;
    virtual bool SetAutoFocus() = 0;
};

std::unique_ptr<TDSCaptureLayer> MakePlatformCaptureLayer();

namespace ui {
class Object;
class TrackBar;
}
// The track bars the engine binds to picture properties (the toolbar's HUD track bars among them).
using TvxCustomTrack = ui::TrackBar;

// The hidden window the streaming thread posts its frame and snapshot messages to; they are handled
// on the GUI thread, and those still queued when it goes are dropped.
class TDShowVideoWnd {
public:
    TDShowVideoWnd();
    void Post(uint32_t AMsg) { FWindow.post(AMsg); }
    std::function<void(TDShowVideoWnd*)> OnFrame;
    std::function<void(TDShowVideoWnd*)> OnSnapShot;
    std::function<void(TDShowVideoWnd*)> OnError;

private:
    core::MessageWindow FWindow;
};

constexpr uint32_t WM_DSHOW_FRAME = core::WM_USER + 1;
constexpr uint32_t WM_DSHOW_SNAPSHOT = core::WM_USER + 2;
constexpr uint32_t WM_DSHOW_ERROR = core::WM_USER + 3;

// A file a recording wrote: Finished when it got its index (a format change mid-recording goes
// on in a further file).
struct TRecordedFile {
    QString FileName;
    bool Finished = false;
};

// The capture engine: device and format lists, the running camera, frame and snapshot hand-over,
// recording, picture properties and focus.
class TDSVideo : private TDSFrameSink {
public:
    // Without a layer the engine works on the platform's capture devices.
    explicit TDSVideo(std::unique_ptr<TDSCaptureLayer> ALayer = nullptr);
    ~TDSVideo() override;
    TDSVideo(const TDSVideo&) = delete;
    TDSVideo& operator=(const TDSVideo&) = delete;

    // Devices and formats.
    void MakeVideoDeviceList();
    void MakeVideoFormatList(const QString& ADevice);
    void MakeAudioDeviceList();
    void MakeAudioFormatList(const QString& ADevice);
    int32_t VideoDeviceCount() const { return int32_t(FVideoDevices.size()); }
    int32_t VideoFormatCount() const { return int32_t(FVideoFormats.size()); }
    int32_t AudioDeviceCount() const { return int32_t(FAudioDevices.size()); }
    int32_t AudioFormatCount() const { return int32_t(FAudioFormats.size()); }
    bool IsHasTheVideoDevice(const QString& ADevice) const;
    bool IsHasTheVideoFormat(const QString& AFormat) const;
    QString GetLFbySF(const QString& AShortFormat) const;
    int32_t GetSFIndex(const QString& ALongFormat) const;
    QString GetFormatStringBy(int32_t AWidth, int32_t AHeight);

    bool AutoUpdateFormat() const { return FAutoUpdateFormat; }
    void SetAutoUpdateFormat(bool AValue) { FAutoUpdateFormat = AValue; }
    const QStringList& VideoDevices() const { return FVideoDevices; }
    const QStringList& VideoFormats() const { return FVideoFormats; }
    const QStringList& VideoShortFormats() const { return FVideoShortFormats; }
    // The media type of each VideoFormats entry, in the same order.
    const std::vector<TDSMediaType>& VideoFormatTypes() const { return FVideoFormatTypes; }
    const QStringList& AudioDevices() const { return FAudioDevices; }
    const QStringList& AudioFormats() const { return FAudioFormats; }
    const QStringList& InputLines() const { return FInputLines; }

    QString CurrentVideoDevice() const { return FCurrentVideoDevice; }
    QString CurrentVideoFormat() const { return FCurrentVideoFormat; }
    QString CurrentAudioDevice() const { return FCurrentAudioDevice; }
    QString CurrentAudioFormat() const { return FCurrentAudioFormat; }
    void SetCurrentVideoDevice(const QString& AValue);
    void SetCurrentVideoFormat(const QString& AValue);
    void SetCurrentAudioDevice(const QString& AValue);
    void SetCurrentAudioFormat(const QString& AValue);

    int32_t VideoDeviceIndex() const { return FVideoDeviceIndex; }
    int32_t VideoFormatIndex() const { return FVideoFormatIndex; }
    int32_t AudioDeviceIndex() const { return FAudioDeviceIndex; }
    int32_t AudioFormatIndex() const { return FAudioFormatIndex; }
    void SetVideoDeviceIndex(int32_t AValue);
    void SetVideoFormatIndex(int32_t AValue);
    void SetAudioDeviceIndex(int32_t AValue);
    void SetAudioFormatIndex(int32_t AValue);
    int32_t InputLineIndex = -1;

    // Assigning one of these two calls it at once.
    void SetOnVideoDeviceListChange(TDSNotifyEvent AHandler);
    void SetOnAudioDeviceListChange(TDSNotifyEvent AHandler);
    const TDSNotifyEvent& OnVideoDeviceListChange() const { return FOnVideoDeviceListChange; }
    const TDSNotifyEvent& OnAudioDeviceListChange() const { return FOnAudioDeviceListChange; }
    TDSNotifyEvent OnVideoFormatListChange;
    TDSNotifyEvent OnVideoDeviceSelected;
    TDSNotifyEvent OnVideoFormatSelected;
    TDSNotifyEvent OnAudioDeviceSelected;
    TDSNotifyEvent OnAudioFormatListChange;
    TDSNotifyEvent OnAudioFormatSelected;

    // The running camera.
    bool Play();
    void Pause();
    void Stop();
    bool RecordPlay(bool IsRestart);
    void RecordStop(bool IsRestart);
    void ChangeVideoFormat(const QString& AFormat, bool AAutoRestart);

    // The files of the last recording, in order; a recording start empties the list.
    const std::vector<TRecordedFile>& RecordedFiles() const { return FRecordedFiles; }
    void ClearRecordedFiles() { FRecordedFiles.clear(); }
    // The running camera failed (on the GUI thread, after the fact): a recording was ended with
    // what could be written (ARecordingEnded), and the preview started again where it could (ARunning).
    std::function<void(TDSVideo* Sender, const QString& AError, bool ARecordingEnded, bool ARunning)> OnGraphError;

    QString RecordFile() const { return FRecordFile; }
    void SetRecordFile(const QString& AValue) { FRecordFile = AValue; }
    bool IsPlaying() const { return FIsPlaying; }
    bool IsPause() const { return FIsPause; }
    bool IsRecording() const { return FIsRecording; }
    void SetIsRecording(bool AValue) { FIsRecording = AValue; }
    int32_t VideoWidth() const { return FVideoWidth; }
    int32_t VideoHeight() const { return FVideoHeight; }
    bool VideoInvert() const { return FVideoInvert; }
    void SetVideoInvert(bool AValue) { FVideoInvert = AValue; }

    // Frame and snapshot hand-over.
    void QuerySnapShot(TQueryFrameCallBack ACallBack);
    // Gives the handed-over frame back (on the GUI thread); a second call for the same frame does nothing.
    void FlushFrame();
    // The frame being handed over, as a picture that keeps its slot from being written again for as
    // long as it or any copy of it lives: a consumer shows it without copying, and the engine fills
    // its other slot meanwhile. Null when no frame is handed over.
    QImage HoldFrame();
    void FlushSnapShot() { bWaitSnapShotFlush = false; }
    // Forgets a requested snapshot: one not yet taken is not taken, one already on its way is
    // given back unseen.
    void CancelSnapShot();
    bool SnapShotRequested() const { return bFlagQuerySnapShot; }
    bool WaitSnapShotFlush() const { return bWaitSnapShotFlush; }
    // A snapshot was asked for and has not come yet.
    bool SnapShotQueried() const { return bFlagQuerySnapShot; }
    const TQueryFrameCallBack& OnFrame() const { return FOnFrame; }
    void SetOnFrame(TQueryFrameCallBack AValue) { FOnFrame = std::move(AValue); }
    TQueryFrameCallBack OnQuerySnapShotComplete;
    bool FirstFrameFlag = false;
    TDSNotifyEvent OnVideoOpen;
    TDSNotifyEvent OnVideoClose;

    // 24-bit pictures: every byte inverted; 32-bit: blue, green and red inverted, the fourth byte kept.
    static void InvertBitmap(QImage& ABitmap);

    // Picture properties (getters read the camera while playing, else 0; setters act only while playing).
    int32_t GetProperty(int AIndex);
    void SetProperty(int AIndex, int32_t AValue);
    int32_t Brightness() { return GetProperty(VideoProcAmp_Brightness); }
    int32_t Contrast() { return GetProperty(VideoProcAmp_Contrast); }
    int32_t Hue() { return GetProperty(VideoProcAmp_Hue); }
    int32_t Saturation() { return GetProperty(VideoProcAmp_Saturation); }
    int32_t Sharpness() { return GetProperty(VideoProcAmp_Sharpness); }
    int32_t Gamma() { return GetProperty(VideoProcAmp_Gamma); }
    int32_t ColorEnable() { return GetProperty(VideoProcAmp_ColorEnable); }
    int32_t WhiteBalance() { return GetProperty(VideoProcAmp_WhiteBalance); }
    int32_t BacklightCompensation() { return GetProperty(VideoProcAmp_BacklightCompensation); }
    int32_t Gain() { return GetProperty(VideoProcAmp_Gain); }
    void SetBrightness(int32_t AValue) { SetProperty(VideoProcAmp_Brightness, AValue); }
    void SetContrast(int32_t AValue) { SetProperty(VideoProcAmp_Contrast, AValue); }
    void SetHue(int32_t AValue) { SetProperty(VideoProcAmp_Hue, AValue); }
    void SetSaturation(int32_t AValue) { SetProperty(VideoProcAmp_Saturation, AValue); }
    void SetSharpness(int32_t AValue) { SetProperty(VideoProcAmp_Sharpness, AValue); }
    void SetGamma(int32_t AValue) { SetProperty(VideoProcAmp_Gamma, AValue); }
    void SetColorEnable(int32_t AValue) { SetProperty(VideoProcAmp_ColorEnable, AValue); }
    void SetWhiteBalance(int32_t AValue) { SetProperty(VideoProcAmp_WhiteBalance, AValue); }
    void SetBacklightCompensation(int32_t AValue) { SetProperty(VideoProcAmp_BacklightCompensation, AValue); }
    void SetGain(int32_t AValue) { SetProperty(VideoProcAmp_Gain, AValue); }
    const TVideoProperty& PropertyRecord(int AIndex) const { return FProperty[size_t(AIndex)]; }
    int32_t SavedProperty(int AIndex) const { return FSave[size_t(AIndex)]; }

    void SyncPropertyControl(tagVideoProcAmpProperty AProperty, TvxCustomTrack* vgCtrl, bool AOldEventReplaced);
    void LockPropertySync() { FLockPropertyCtrl = true; }
    void UnLockPropertySync() { FLockPropertyCtrl = false; }
    void UpdatePropertySync() { RefreshPropertyRanges(); }
    void PushProperty();
    void PopProperty();
    void LoadFromConfig();
    void SaveToConfig();
    void AutoFocus();
    void ManualFocus();

private:
    uint8_t* acquireFrame(int width, int height, int& stride) override;
    void commitFrame() override;
    bool SetRunState(bool ARun, bool ARecord);
    bool StartGraph(bool ARecord);
    void StopGraph();
    void DoFrame();
    void DoSnapShot();
    void DoError();
    void ResumeAfterFailure(bool ARecord, bool APause);
    void RefreshPropertyRanges();
    void TrackChange(TvxCustomTrack* Sender);
    QString NextRecordFile() const;

    std::array<std::function<void(ui::Object* Sender)>, VideoPropertyCount> FOldChangeEvent;
    bool FAutoUpdateFormat = true;
    QStringList FVideoDevices;
    QStringList FVideoFormats;
    std::vector<TDSMediaType> FVideoFormatTypes; // the media type of each VideoFormats entry
    QStringList FVideoShortFormats;
    QStringList FAudioDevices;
    QStringList FAudioFormats;
    QStringList FInputLines;
    QString FCurrentVideoDevice, FCurrentVideoFormat, FCurrentAudioDevice, FCurrentAudioFormat;
    int32_t FVideoDeviceIndex = -1, FVideoFormatIndex = -1, FAudioDeviceIndex = -1, FAudioFormatIndex = -1;
    TDSNotifyEvent FOnVideoDeviceListChange, FOnAudioDeviceListChange;

    QString FRecordFile;
    std::vector<TRecordedFile> FRecordedFiles;
    bool FLayerRecording = false; // the layer records, whatever the owner set IsRecording to
    // An error from the streaming thread, with the start it belongs to: one that comes after the
    // camera was started again is out of date.
    std::mutex FErrorMutex;
    QString FPendingError;
    uint64_t FPendingRun = 0;
    std::atomic<uint64_t> FRun = 0;
    std::atomic<bool> FVideoInvert = false;
    // Two frame slots: the streaming thread fills one that nothing holds (the hand-over until
    // FlushFrame, and every picture HoldFrame made of it).
    struct TFrameSlot {
        QImage Bitmap;
        std::atomic<int> Holds = 0;
    };
    std::array<std::shared_ptr<TFrameSlot>, 2> FFrameSlots;
    int FFillSlot = 0;                    // streaming thread only
    std::atomic<int> FHandedSlot = 0;     // written before bWaitFrameFlush is set
    std::atomic<bool> FHandedSeen = false; // the handed frame reached OnFrame
    QImage FSnapShotBitmap;
    enum class TSlot { None, Frame, SnapShot };
    TSlot FAcquired = TSlot::None; // streaming thread only
    std::unique_ptr<TDSCaptureLayer> FLayer;
    bool FIsPause = false;
    bool FIsRecording = false;
    bool FIsPlaying = false;
    std::atomic<bool> bWaitFrameFlush = false;
    std::atomic<bool> bWaitSnapShotFlush = false;
    std::atomic<bool> bFlagQuerySnapShot = false;
    std::unique_ptr<TDShowVideoWnd> mMsgWnd;
    TQueryFrameCallBack FOnFrame;
    int32_t FVideoWidth = 0, FVideoHeight = 0;

    std::array<TVideoProperty, VideoPropertyCount> FProperty {};
    std::array<int32_t, VideoPropertyCount> FSave {};
    std::array<TvxCustomTrack*, VideoPropertyCount> FCtrl {};
    bool FLockPropertyCtrl = false;
};
