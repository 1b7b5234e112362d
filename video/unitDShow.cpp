/*
 * Runs a camera through a replaceable capture layer and passes its pictures to the window's
 * thread. TPlatformCaptureLayer is the default layer: it caches the device catalogue and drives a
 * capture::Pipeline together with camera controls. TDSVideo keeps device and format lists by name,
 * starts and stops the layer through StartGraph and StopGraph, and tracks recorded files. Samples
 * are written through acquireFrame and commitFrame into two frame slots and a snapshot picture. A
 * post to the hidden message window then reaches DoFrame or DoSnapShot, and the consumer must give
 * each back (FlushFrame, FlushSnapShot) before another is delivered.
 */
#include "video/unitDShow.h"

#include "common/u_Config.h"
#include "common/u_Language.h"
#include "common/unitFileName.h"
#include "platform/capture/CameraControls.h"
#include "platform/capture/DeviceCatalogue.h"
#include "platform/capture/Pipeline.h"
#include "platform/core/Runtime.h"
#include "platform/core/Guard.h"
#include "platform/ui/TrackBar.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <cmath>
#include <cstring>

namespace {

// Finds the first entry that matches regardless of case, and returns -1 when none does. The index
// setters ignore -1, so an unknown name leaves the current selection as it is.
int IndexOfText(const QStringList& AList, const QString& AText)
{
    for (int i = 0; i < AList.size(); ++i)
        if (AList[i].compare(AText, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Takes the number before the first 'X': "1280X720" gives 1280. Text with no 'X' is read whole as
// a number.
int ShortFormatWidth(const QString& AShortFormat)
{
    return AShortFormat.left(AShortFormat.indexOf(QLatin1Char('X'))).toInt();
}

// The error a failed run, pause or resume request raises to the caller.
[[noreturn]] void RaiseGraphError(const QString& AText)
{
    throw core::Error(AText);
}

// The camera-property store ("video.ini") in property order; nullptr while there is none.
int32_t* StoredProperty(int AIndex)
{
    // The array order must match the property indices 0 to VideoPropertyCount-1. AIndex is not
    // range-checked here; every caller loops within that count.
    static constexpr int32_t TVideoPropertyRecord::*Fields[VideoPropertyCount] = { &TVideoPropertyRecord::Brightness,
        &TVideoPropertyRecord::Contrast, &TVideoPropertyRecord::Hue, &TVideoPropertyRecord::Saturation,
        &TVideoPropertyRecord::Sharpness, &TVideoPropertyRecord::Gamma, &TVideoPropertyRecord::ColorEnable,
        &TVideoPropertyRecord::WhiteBalance, &TVideoPropertyRecord::BacklightCompensation, &TVideoPropertyRecord::Gain };
    if (!VideoPropertyConfig)
        return nullptr;
    return &(VideoPropertyConfig->PropertyRecord.*Fields[AIndex]);
}

void Fire(const TDSNotifyEvent& AEvent, TDSVideo* ASender)
{
    if (AEvent)
        AEvent(ASender);
}

// Makes the picture w×h 32-bit; allocates only when the size changes.
uint8_t* PrepareSlot(QImage& ASlot, int AWidth, int AHeight, int& AStride)
{
    // The pixel buffer is reused from frame to frame and replaced only when the size or pixel
    // format changes.
    if (ASlot.width() != AWidth || ASlot.height() != AHeight || ASlot.format() != QImage::Format_RGB32)
        ASlot = QImage(AWidth, AHeight, QImage::Format_RGB32);
    AStride = int(ASlot.bytesPerLine());
    return ASlot.bits();
}

}

// ---------------------------------------------------------------------------------------------
// Media types

QString TDSMediaType::Description() const
{
    // This long text is what FVideoFormats holds. MakeVideoFormatList filters it for "MJPG", and
    // GetLFbySF and GetSFIndex search it as a substring.
    return QStringLiteral("Major Type: ") + QStringLiteral("Video") + QStringLiteral(" - Sub Type: ") + SubType
        + QStringLiteral(" Format: ") + FormatType + QStringLiteral(" ")
        + QString::asprintf("%s %dX%d, %d bits", SubType.toLatin1().constData(), Width, Height, BitCount);
}

QString TDSMediaType::ShortText() const
{
    // The signs are dropped: a height of -720 still gives "1280X720".
    return QString::asprintf("%dX%d", std::abs(Width), std::abs(Height));
}

bool TDSMediaType::IsValidVideoMediaType() const
{
    return FormatType == QLatin1String("VideoInfo") && Width != 0 && Height != 0 && BitCount != 0;
}

// ---------------------------------------------------------------------------------------------
// The platform's capture devices

namespace {
class TPlatformCaptureLayer : public TDSCaptureLayer {
public:
    QStringList VideoDevices() override
    {
        // Refreshes the cached catalogue. Every device index passed in later refers to this
        // snapshot until the next refresh.
        FVideo = capture::DeviceCatalogue::videoDevices();
        return Names(FVideo);
    }
    QStringList AudioDevices() override
    {
        FAudio = capture::DeviceCatalogue::audioDevices();
        return Names(FAudio);
    }
    std::vector<TDSMediaType> VideoMediaTypes(int ADevice) override
    {
        std::vector<TDSMediaType> types;
        // An index outside the cached list gives no formats, not an error.
        if (ADevice < 0 || size_t(ADevice) >= FVideo.size())
            return types;
        for (const auto& f : FVideo[size_t(ADevice)].formats)
            types.push_back(TDSMediaType { f.fourccText(), QStringLiteral("VideoInfo"), f.width, f.height, f.bitCount() });
        return types;
    }
    QStringList AudioFormats(int ADevice) override
    {
        QStringList texts;
        if (ADevice >= 0 && size_t(ADevice) < FAudio.size())
            for (const auto& f : FAudio[size_t(ADevice)].formats)
                texts << f.text();
        return texts;
    }
    std::vector<TDSInputLine> AudioInputLines(int ADevice) override
    {
        std::vector<TDSInputLine> lines;
        if (ADevice >= 0 && size_t(ADevice) < FAudio.size())
            for (const auto& name : FAudio[size_t(ADevice)].inputLines)
                lines.push_back({ name, false });
        return lines;
    }
    void SetFrameSink(TDSFrameSink* ASink) override { FPipeline.setFrameSink(ASink); }
    // FError holds the reasons found here, and ErrorText prefers it over the pipeline's own text.
    // It is cleared at every start so that an old reason is not reported again.
    bool Start(int ADevice, const TDSMediaType& AFormat, const QString& ARecordFile, int AAudioDevice) override
    {
        FError.clear();
        if (ADevice < 0 || size_t(ADevice) >= FVideo.size()) {
            FError = LanguageTexts().u_VideoUI().MsgCameraGone;
            return false;
        }
        const capture::VideoDevice& device = FVideo[size_t(ADevice)];
        const capture::VideoFormat* format = nullptr;
        // The loop does not stop at the first hit, so when several formats match, the last one in
        // the device's list is used.
        for (const auto& f : device.formats)
            if (f.fourccText() == AFormat.SubType && f.width == AFormat.Width && f.height == AFormat.Height)
                format = &f;
        if (!format) {
            FError = FormatLanguageText(LanguageTexts().u_VideoUI().MsgFormatNotOffered, { AFormat.ShortText() });
            return false;
        }
        std::optional<capture::Recording> recording;
        if (!ARecordFile.isEmpty()) {
            recording = capture::Recording { ARecordFile, {} };
            // Audio joins the recording only when the index is valid; otherwise the file is
            // recorded without sound.
            if (AAudioDevice >= 0 && size_t(AAudioDevice) < FAudio.size())
                recording->audio = FAudio[size_t(AAudioDevice)];
        }
        // The controls are dropped before starting and made only after a successful start, so a
        // failed start leaves no controls. Property calls then answer false.
        FControls.reset();
        if (!FPipeline.start(device, *format, recording))
            return false;
        FControls = std::make_unique<capture::CameraControls>(device);
        return true;
    }
    bool Pause() override { return FPipeline.pause(); }
    bool Resume() override { return FPipeline.resume(); }
    bool Stop() override
    {
        // The pipeline's answer tells whether a recording was closed properly. StopGraph stores it
        // on the last recorded file.
        const bool finished = FPipeline.stop();
        FControls.reset();
        return finished;
    }
    void SetErrorHandler(std::function<void(const QString&)> AHandler) override { FPipeline.setErrorHandler(std::move(AHandler)); }
    QString ErrorText() override { return FError.isEmpty() ? FPipeline.errorText() : FError; }
    bool QueryProperty(int AIndex, TVideoProperty& ARange) override
    {
        capture::ControlRange range;
        // Fails while nothing runs, because the controls exist only between a successful Start and
        // Stop.
        if (!FControls || !FControls->query(AIndex, range))
            return false;
        ARange = TVideoProperty { range.min, range.max, range.step, range.defaultValue, range.capabilities };
        return true;
    }
    bool GetProperty(int AIndex, int32_t& AValue, uint32_t& AFlags) override
    {
        return FControls && FControls->get(AIndex, AValue, AFlags);
    }
    bool SetProperty(int AIndex, int32_t AValue) override { return FControls && FControls->set(AIndex, AValue); }
    bool SetManualFocus(int32_t APosition) override { return FControls && FControls->setManualFocus(APosition); }
    bool SetAutoFocus() override { return FControls && FControls->setAutoFocus(); }

private:
    template <typename D>
    static QStringList Names(const std::vector<D>& ADevices)
    {
        QStringList names;
        for (const auto& d : ADevices)
            names << d.name;
        return names;
    }

    std::vector<capture::VideoDevice> FVideo;
    std::vector<capture::AudioDevice> FAudio;
    capture::Pipeline FPipeline;
    std::unique_ptr<capture::CameraControls> FControls;
    QString FError;
};
}

std::unique_ptr<TDSCaptureLayer> MakePlatformCaptureLayer()
{
    return std::make_unique<TPlatformCaptureLayer>();
}

// ---------------------------------------------------------------------------------------------
// Hidden message window

TDShowVideoWnd::TDShowVideoWnd()
    : FWindow([this](const core::Message& AMessage) {
        // Runs on the window's thread for each posted message, so the handlers never run on the
        // streaming thread.
        if (AMessage.Msg == WM_DSHOW_FRAME && OnFrame)
            OnFrame(this);
        else if (AMessage.Msg == WM_DSHOW_SNAPSHOT && OnSnapShot)
            OnSnapShot(this);
        else if (AMessage.Msg == WM_DSHOW_ERROR && OnError)
            OnError(this);
    })
{
}

// ---------------------------------------------------------------------------------------------
// Construction

TDSVideo::TDSVideo(std::unique_ptr<TDSCaptureLayer> ALayer)
    : FLayer(ALayer ? std::move(ALayer) : MakePlatformCaptureLayer())
    , mMsgWnd(std::make_unique<TDShowVideoWnd>())
{
    // The slots are shared so that a picture from HoldFrame can keep its slot alive after this
    // object has gone.
    for (auto& slot : FFrameSlots)
        slot = std::make_shared<TFrameSlot>();
    mMsgWnd->OnFrame = [this](TDShowVideoWnd*) { DoFrame(); };
    mMsgWnd->OnSnapShot = [this](TDShowVideoWnd*) { DoSnapShot(); };
    mMsgWnd->OnError = [this](TDShowVideoWnd*) { DoError(); };
    FLayer->SetFrameSink(this);
    // Only the first error is kept until DoError takes it. FPendingRun records which start the
    // error belongs to, and an empty text is replaced by the general camera failure message.
    FLayer->SetErrorHandler([this](const QString& AError) {
        {
            std::lock_guard lock(FErrorMutex);
            if (!FPendingError.isEmpty())
                return;
            FPendingError = AError.isEmpty() ? LanguageTexts().u_VideoUI().MsgCameraFailed : AError;
            FPendingRun = FRun;
        }
        // The post is made after the lock is released. DoError takes the lock again to read the
        // error.
        mMsgWnd->Post(WM_DSHOW_ERROR);
    });
    // Both lists are built at construction with nothing selected, since the indices are reset to
    // -1.
    MakeVideoDeviceList();
    MakeAudioDeviceList();
}

TDSVideo::~TDSVideo()
{
    // Stopping closes a running recording with its index before anything goes.
    try {
        // Stop saves the properties first. If it throws, StopGraph still shuts the layer down.
        Stop();
    } catch (...) {
        StopGraph();
    }
    // The handler and sink are removed only after stopping, so the layer can no longer call into
    // this object.
    FLayer->SetErrorHandler(nullptr);
    FLayer->SetFrameSink(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Devices and formats

void TDSVideo::MakeVideoDeviceList()
{
    FVideoDevices = FLayer->VideoDevices();
    FVideoDeviceIndex = -1;
    Fire(FOnVideoDeviceListChange, this);
}

void TDSVideo::MakeAudioDeviceList()
{
    FAudioDevices = FLayer->AudioDevices();
    FAudioDeviceIndex = -1;
    Fire(FOnAudioDeviceListChange, this);
}

void TDSVideo::MakeVideoFormatList(const QString& /*ADevice*/)
{
    // Works from the selected device name; the argument is not used. With no selected device,
    // nothing changes.
    const int device = IndexOfText(FVideoDevices, FCurrentVideoDevice);
    if (device < 0)
        return;
    // The camera is stopped before the lists are cleared, because a running start indexes
    // FVideoFormatTypes by position.
    Stop();
    FVideoFormats.clear();
    FVideoFormatTypes.clear();
    FVideoShortFormats.clear();
    FVideoFormatIndex = -1;
    for (const auto& type : FLayer->VideoMediaTypes(device)) {
        const QString description = type.Description();
        // Only valid formats whose description names MJPG are offered.
        if (!type.IsValidVideoMediaType() || !description.contains(QLatin1String("MJPG")))
            continue;
        FVideoFormats << description;
        FVideoFormatTypes.push_back(type);
        FVideoShortFormats << type.ShortText();
    }
    // Only the short list is sorted, widest first, and the sort keeps ties in order: "640X480",
    // "1920X1080", "1280X720" becomes 1920, 1280, 640. FVideoFormats and FVideoFormatTypes stay in
    // the layer's order and in step with each other, so short-list positions are not long-list
    // positions.
    std::stable_sort(FVideoShortFormats.begin(), FVideoShortFormats.end(),
        [](const QString& a, const QString& b) { return ShortFormatWidth(a) > ShortFormatWidth(b); });
    Fire(OnVideoFormatListChange, this);
}

void TDSVideo::MakeAudioFormatList(const QString& /*ADevice*/)
{
    // Works from the selected audio index; with none selected, the audio lists keep what they had.
    if (FAudioDeviceIndex < 0)
        return;
    FAudioFormats = FLayer->AudioFormats(FAudioDeviceIndex);
    FInputLines.clear();
    InputLineIndex = -1;
    const auto lines = FLayer->AudioInputLines(FAudioDeviceIndex);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Names are cut to 128 characters. When more than one line is enabled, the last of them
        // becomes InputLineIndex.
        FInputLines << lines[i].Name.left(128);
        if (lines[i].Enabled)
            InputLineIndex = int32_t(i);
    }
}

bool TDSVideo::IsHasTheVideoDevice(const QString& ADevice) const
{
    return IndexOfText(FVideoDevices, ADevice) >= 0;
}

bool TDSVideo::IsHasTheVideoFormat(const QString& AFormat) const
{
    return IndexOfText(FVideoFormats, AFormat) >= 0;
}

QString TDSVideo::GetLFbySF(const QString& AShortFormat) const
{
    // Returns the first long format that contains the short text, such as "640X480" inside "...
    // MJPG 640X480, 24 bits".
    for (const auto& format : FVideoFormats)
        if (format.contains(AShortFormat))
            return format;
    return QString();
}

int32_t TDSVideo::GetSFIndex(const QString& ALongFormat) const
{
    // The result is a position in the sorted short list, not in FVideoFormats.
    for (int i = 0; i < FVideoShortFormats.size(); ++i)
        if (ALongFormat.contains(FVideoShortFormats[i]))
            return i;
    return -1;
}

QString TDSVideo::GetFormatStringBy(int32_t AWidth, int32_t AHeight)
{
    // Gives nothing while the camera runs. It asks the layer afresh, without the MJPG filter the
    // format list uses.
    if (FIsPlaying)
        return QString();
    const int device = IndexOfText(FVideoDevices, FCurrentVideoDevice);
    if (device < 0)
        return QString();
    for (const auto& type : FLayer->VideoMediaTypes(device))
        if (std::abs(type.Width) == AWidth && std::abs(type.Height) == AHeight)
            return type.Description();
    return QString();
}

void TDSVideo::SetCurrentVideoDevice(const QString& AValue)
{
    // The same name again does nothing, and an unknown name is ignored by SetVideoDeviceIndex.
    if (AValue != FCurrentVideoDevice)
        SetVideoDeviceIndex(IndexOfText(FVideoDevices, AValue));
}

void TDSVideo::SetCurrentVideoFormat(const QString& AValue)
{
    // Has no same-value check, so choosing the current format again fires OnVideoFormatSelected
    // again.
    SetVideoFormatIndex(IndexOfText(FVideoFormats, AValue));
}

void TDSVideo::SetCurrentAudioDevice(const QString& AValue)
{
    if (AValue != FCurrentAudioDevice)
        SetAudioDeviceIndex(IndexOfText(FAudioDevices, AValue));
}

void TDSVideo::SetCurrentAudioFormat(const QString& AValue)
{
    if (AValue != FCurrentAudioFormat)
        SetAudioFormatIndex(IndexOfText(FAudioFormats, AValue));
}

void TDSVideo::SetVideoDeviceIndex(int32_t AValue)
{
    if (AValue < 0 || AValue >= VideoDeviceCount())
        return;
    FVideoDeviceIndex = AValue;
    FCurrentVideoDevice = FVideoDevices[AValue];
    // Rebuilding the format list stops a running camera.
    if (FAutoUpdateFormat)
        MakeVideoFormatList(FCurrentVideoDevice);
    Fire(OnVideoDeviceSelected, this);
}

void TDSVideo::SetVideoFormatIndex(int32_t AValue)
{
    if (AValue < 0 || AValue >= VideoFormatCount())
        return;
    FVideoFormatIndex = AValue;
    FCurrentVideoFormat = FVideoFormats[AValue];
    Fire(OnVideoFormatSelected, this);
}

void TDSVideo::SetAudioDeviceIndex(int32_t AValue)
{
    if (AValue < 0 || AValue >= AudioDeviceCount())
        return;
    FAudioDeviceIndex = AValue;
    FCurrentAudioDevice = FAudioDevices[AValue];
    if (FAutoUpdateFormat)
        MakeAudioFormatList(FCurrentAudioDevice);
    Fire(OnAudioDeviceSelected, this);
}

void TDSVideo::SetAudioFormatIndex(int32_t AValue)
{
    if (AValue < 0 || AValue >= AudioFormatCount())
        return;
    FAudioFormatIndex = AValue;
    FCurrentAudioFormat = FAudioFormats[AValue];
    Fire(OnAudioFormatSelected, this);
}

void TDSVideo::SetOnVideoDeviceListChange(TDSNotifyEvent AHandler)
{
    // The new handler is called at once, so it sees the current list without waiting for a change.
    FOnVideoDeviceListChange = std::move(AHandler);
    Fire(FOnVideoDeviceListChange, this);
}

void TDSVideo::SetOnAudioDeviceListChange(TDSNotifyEvent AHandler)
{
    FOnAudioDeviceListChange = std::move(AHandler);
    Fire(FOnAudioDeviceListChange, this);
}

// ---------------------------------------------------------------------------------------------
// The running camera

bool TDSVideo::StartGraph(bool ARecord)
{
    FirstFrameFlag = true;
    const int device = IndexOfText(FVideoDevices, FCurrentVideoDevice);
    if (device < 0)
        return false;
    const int format = IndexOfText(FVideoFormats, FCurrentVideoFormat);
    if (format < 0)
        return false;
    const TDSMediaType& type = FVideoFormatTypes[size_t(format)];
    const QString recordFile = ARecord ? FRecordFile : QString();
    // Raises an error when a recording is asked for without a file, before the layer is touched.
    if (ARecord && recordFile.isEmpty())
        RaiseGraphError(LanguageTexts().u_VideoUI().MsgNoRecordFile);
    {
        // What an earlier start still had to say is out of date now.
        std::lock_guard lock(FErrorMutex);
        FPendingError.clear();
        // Raising the run number makes DoError drop any error posted by an earlier start.
        ++FRun;
    }
    // A refused start raises an error before any state flag changes, so FIsPlaying still describes
    // the last run.
    if (!FLayer->Start(device, type, recordFile, FAudioDeviceIndex))
        RaiseGraphError(FLayer->ErrorText());
    // The size is the running one: a start that failed leaves the last running size.
    FVideoWidth = std::abs(type.Width);
    FVideoHeight = std::abs(type.Height);
    FIsPlaying = true;
    FIsPause = false;
    FIsRecording = ARecord;
    // FLayerRecording follows what the layer actually records, apart from FIsRecording. StopGraph
    // uses it to mark the file's end.
    FLayerRecording = ARecord;
    if (ARecord) {
        // A restart on the same file marks that file unfinished again instead of listing it twice.
        if (FRecordedFiles.empty() || FRecordedFiles.back().FileName != recordFile)
            FRecordedFiles.push_back({ recordFile, false });
        else
            FRecordedFiles.back().Finished = false;
    }
    return true;
}

void TDSVideo::StopGraph()
{
    // The flags are cleared before the layer stops, so they read as stopped even when the stop
    // goes wrong.
    FIsPause = false;
    FIsRecording = false;
    FIsPlaying = false;
    const bool finished = FLayer->Stop();
    if (FLayerRecording && !FRecordedFiles.empty())
        FRecordedFiles.back().Finished = finished;
    FLayerRecording = false;
}

bool TDSVideo::SetRunState(bool ARun, bool ARecord)
{
    // Errors from StartGraph pass through to the caller; stopping always answers true.
    if (ARun)
        return StartGraph(ARecord);
    StopGraph();
    return true;
}

bool TDSVideo::Play()
{
    bool result = false;
    // When paused, the stream resumes. When stopped, it starts fresh. When already running, the
    // result is false and OnVideoOpen does not fire.
    if (FIsPause) {
        if (!FLayer->Resume())
            RaiseGraphError(FLayer->ErrorText());
        FIsPause = false;
        result = true;
    } else if (!FIsPlaying) {
        result = SetRunState(true, false);
        // Property ranges are read only after a fresh start, when the camera controls exist.
        if (result)
            RefreshPropertyRanges();
    }
    if (result)
        Fire(OnVideoOpen, this);
    return result;
}

// Does nothing while stopped. A refused pause raises an error and leaves FIsPause unchanged.
void TDSVideo::Pause()
{
    if (!FIsPlaying)
        return;
    if (!FLayer->Pause())
        RaiseGraphError(FLayer->ErrorText());
    FIsPause = true;
}

void TDSVideo::Stop()
{
    // Saving comes first because SaveToConfig reads the camera only while it is playing.
    SaveToConfig();
    SetRunState(false, false);
    Fire(OnVideoClose, this);
}

bool TDSVideo::RecordPlay(bool IsRestart)
{
    // The recording branch is added by a fresh start, also when not asked to restart or when paused.
    const bool wasPlaying = FIsPlaying;
    if (FIsPlaying)
        StopGraph();
    // The file list is cleared so that it holds only this recording's files, including the
    // continuations a format change adds.
    FRecordedFiles.clear();
    try {
        return SetRunState(true, true);
    } catch (...) {
        // After a failure the preview restarts without recording and unpaused, and then the
        // original error is raised again.
        if (wasPlaying) // the preview goes on without the recording; the caller hears of the failure
            ResumeAfterFailure(false, false);
        throw;
    }
}

void TDSVideo::ResumeAfterFailure(bool ARecord, bool APause)
{
    // All errors are swallowed here. If a recording cannot start, a plain preview is tried
    // instead, and a pause is put back only once something runs.
    try {
        if (!StartGraph(ARecord))
            return;
    } catch (const std::exception&) {
        if (!ARecord)
            return;
        try { // the recording cannot go on; the picture at least
            if (!StartGraph(false))
                return;
        } catch (const std::exception&) {
            return;
        }
    }
    if (APause) {
        try {
            Pause();
        } catch (const std::exception&) {
        }
    }
}

void TDSVideo::RecordStop(bool IsRestart)
{
    StopGraph();
    // A failed restart raises its error to the caller after the recording has been closed.
    if (IsRestart)
        StartGraph(false);
}

QString TDSVideo::NextRecordFile() const
{
    // A continuation never overwrites what was recorded before the change, nor what another copy
    // of the program records beside it: its name is taken as an empty file. Empty when none can
    // be, and the recording then cannot go on.
    return ::CreateNewFile(FRecordFile);
}

void TDSVideo::ChangeVideoFormat(const QString& AFormat, bool AAutoRestart)
{
    const bool wasPlaying = FIsPlaying;
    const bool wasRecording = FIsRecording;
    const bool wasPaused = FIsPause;
    const QString previous = FCurrentVideoFormat;
    // The old state is captured before Stop clears it. If the format name is unknown,
    // SetCurrentVideoFormat leaves the previous format selected.
    Stop();
    SetCurrentVideoFormat(AFormat);
    if (!AAutoRestart)
        return;
    // A continuation gets a new file. When NextRecordFile returns empty, StartGraph raises the
    // missing-record-file error and the fallback below takes over.
    if (wasPlaying && wasRecording && QFileInfo::exists(FRecordFile))
        FRecordFile = NextRecordFile();
    try {
        SetRunState(wasPlaying, wasRecording);
    } catch (...) {
        // The camera goes back to the format that ran, so that it does not stay dark; the caller
        // hears of the failure.
        if (wasPlaying && (previous != FCurrentVideoFormat || wasRecording)) {
            // Falls back only when something ran before and either the format really changed or a
            // recording was running. Retrying the same format for a plain preview would only fail
            // again.
            SetCurrentVideoFormat(previous);
            if (wasRecording && QFileInfo::exists(FRecordFile))
                FRecordFile = NextRecordFile();
            ResumeAfterFailure(wasRecording, wasPaused);
        }
        throw;
    }
    // The pause is put back after a successful restart.
    if (wasPaused)
        Pause();
}

// ---------------------------------------------------------------------------------------------
// Frame and snapshot hand-over

void TDSVideo::QuerySnapShot(TQueryFrameCallBack ACallBack)
{
    // A new request replaces the callback of any earlier one that has not been served, so only one
    // snapshot waits at a time.
    OnQuerySnapShotComplete = std::move(ACallBack);
    bFlagQuerySnapShot = true;
}

void TDSVideo::CancelSnapShot()
{
    bFlagQuerySnapShot = false;
    OnQuerySnapShotComplete = nullptr;
}

uint8_t* TDSVideo::acquireFrame(int width, int height, int& stride)
{
    // While the consumer has not given the handed frame back, samples are dropped: no frame and no
    // snapshot, which then comes from the first sample after FlushFrame.
    if (bWaitFrameFlush) {
        FAcquired = TSlot::None;
        return nullptr;
    }
    // The slot handed over last is likely still shown: the other one first.
    const int last = FHandedSlot.load(std::memory_order_relaxed);
    // For example, when slot 1 was handed over last, slot 0 is tried first and slot 1 only if slot
    // 0 is held.
    for (const int i : { last ^ 1, last })
        if (FFrameSlots[size_t(i)]->Holds.load(std::memory_order_acquire) == 0) {
            FFillSlot = i;
            FAcquired = TSlot::Frame;
            return PrepareSlot(FFrameSlots[size_t(i)]->Bitmap, width, height, stride);
        }
    // Pictures kept of both slots do not hold back a requested snapshot: it is decoded into its own slot.
    if (bFlagQuerySnapShot && !bWaitSnapShotFlush) {
        FAcquired = TSlot::SnapShot;
        return PrepareSlot(FSnapShotBitmap, width, height, stride);
    }
    FAcquired = TSlot::None;
    return nullptr;
}

void TDSVideo::commitFrame()
{
    const bool invert = FVideoInvert;
    // A snapshot decoded into its own slot hands over no frame. The request flag is cleared and
    // the wait flag set, so no further snapshot is taken until FlushSnapShot.
    if (FAcquired == TSlot::SnapShot) {
        if (invert)
            InvertBitmap(FSnapShotBitmap);
        bFlagQuerySnapShot = false;
        bWaitSnapShotFlush = true;
        mMsgWnd->Post(WM_DSHOW_SNAPSHOT);
    } else if (FAcquired == TSlot::Frame) {
        TFrameSlot& slot = *FFrameSlots[size_t(FFillSlot)];
        if (invert)
            InvertBitmap(slot.Bitmap);
        bool snapshot = false;
        if (bFlagQuerySnapShot && !bWaitSnapShotFlush) {
            bFlagQuerySnapShot = false;
            int stride = 0;
            // PrepareSlot gives the same size and the same 32-bit format as the frame slot, so the
            // byte counts match for the copy.
            uint8_t* dst = PrepareSlot(FSnapShotBitmap, slot.Bitmap.width(), slot.Bitmap.height(), stride);
            std::memcpy(dst, slot.Bitmap.constBits(), size_t(slot.Bitmap.sizeInBytes()));
            bWaitSnapShotFlush = true;
            snapshot = true;
        }
        slot.Holds.fetch_add(1, std::memory_order_relaxed); // the hand-over's own hold, until FlushFrame
        // The slot and the unseen mark are set before the flag is raised, so DoFrame never reads a
        // half-updated hand-over.
        FHandedSlot = FFillSlot;
        FHandedSeen = false;
        bWaitFrameFlush = true;
        mMsgWnd->Post(WM_DSHOW_FRAME);
        // The snapshot message follows the frame message, so the frame is shown before the
        // snapshot is served.
        if (snapshot)
            mMsgWnd->Post(WM_DSHOW_SNAPSHOT);
    }
    FAcquired = TSlot::None;
}

void TDSVideo::FlushFrame()
{
    // The slot is read while the hand-over still holds it: once the flag is clear, the streaming
    // thread may hand over its other slot, and the hold would be taken off that one instead.
    if (!bWaitFrameFlush.load(std::memory_order_acquire))
        return;
    TFrameSlot& handed = *FFrameSlots[size_t(FHandedSlot.load(std::memory_order_relaxed))];
    bWaitFrameFlush.store(false, std::memory_order_release);
    // The hold is taken off only after the flag clears. From then on, acquireFrame may fill this
    // slot again once no picture holds it.
    handed.Holds.fetch_sub(1, std::memory_order_release);
}

namespace {
void ReleaseHold(void* AInfo)
{
    // This is the picture's clean-up function. It drops its hold, and deleting the heap shared_ptr
    // lets the slot go when nothing else owns it.
    auto* slot = static_cast<std::shared_ptr<std::atomic<int>>*>(AInfo);
    (*slot)->fetch_sub(1, std::memory_order_release);
    delete slot;
}
}

QImage TDSVideo::HoldFrame()
{
    // Gives an empty picture when no frame is handed over. Otherwise the picture shares the slot's
    // pixels without a copy.
    if (!bWaitFrameFlush.load(std::memory_order_acquire))
        return QImage();
    const std::shared_ptr<TFrameSlot>& slot = FFrameSlots[size_t(FHandedSlot.load())];
    const QImage& frame = slot->Bitmap;
    if (frame.isNull())
        return QImage();
    // For example, with the hand-over's hold and this one the count is 2. After FlushFrame it is
    // 1, and acquireFrame skips the slot until the picture is destroyed.
    slot->Holds.fetch_add(1, std::memory_order_relaxed);
    // The hold owns the slot's counter (and with it the slot), so that a picture kept past the
    // engine's end still reads live memory.
    auto* hold = new std::shared_ptr<std::atomic<int>>(slot, &slot->Holds);
    return QImage(frame.constBits(), frame.width(), frame.height(), frame.bytesPerLine(), frame.format(), ReleaseHold, hold);
}

void TDSVideo::DoFrame()
{
    // Each handed frame reaches the consumer once; one given back before it was seen is not shown.
    if (!bWaitFrameFlush.load(std::memory_order_acquire) || FHandedSeen.exchange(true))
        return;
    // FHandedSeen was set by the exchange above, so a repeated post for the same frame returns
    // early.
    const QImage& frame = FFrameSlots[size_t(FHandedSlot.load())]->Bitmap;
    // A frame nobody takes is given back at once, or the hand-over would stay held for good.
    if (!FOnFrame) {
        FlushFrame();
        return;
    }
    try {
        // The consumer is left to call FlushFrame later. Until it does, acquireFrame drops every
        // sample.
        FOnFrame(this, frame);
    } catch (...) {
        FlushFrame();
        // A throwing consumer still gives the frame back, so the stream does not stop for good.
        throw;
    }
}

void TDSVideo::DoSnapShot()
{
    // With no callback waiting, the snapshot is given back at once so that a later request can be
    // served. With a callback, the callback is left to give it back.
    if (!OnQuerySnapShotComplete) {
        FlushSnapShot();
        return;
    }
    OnQuerySnapShotComplete(this, FSnapShotBitmap);
}

void TDSVideo::DoError()
{
    QString error;
    uint64_t run = 0;
    {
        // The error is taken and cleared under the lock, so the streaming side can queue the next
        // one.
        std::lock_guard lock(FErrorMutex);
        error = FPendingError;
        run = FPendingRun;
        FPendingError.clear();
    }
    // An error from an earlier run, or one that arrives after a stop, is dropped without a word.
    if (error.isEmpty() || run != FRun || !FIsPlaying)
        return;
    // The graph is closed (a recording with its index, where the file still takes it) and the
    // picture started again; a recording does not go on by itself.
    const bool wasRecording = FLayerRecording;
    const bool wasPaused = FIsPause;
    // Saved before the stop, because SaveToConfig reads the camera only while it is playing.
    SaveToConfig();
    StopGraph();
    ResumeAfterFailure(false, wasPaused);
    if (OnGraphError)
        OnGraphError(this, error, wasRecording, FIsPlaying);
}

void TDSVideo::InvertBitmap(QImage& ABitmap)
{
    const int height = ABitmap.height();
    const int width = ABitmap.width();
    switch (ABitmap.depth()) {
    case 32:
        for (int y = 0; y < height; ++y) {
            auto* p = reinterpret_cast<uint32_t*>(ABitmap.scanLine(y));
            for (int x = 0; x < width; ++x)
                p[x] ^= 0x00FFFFFFu;
        }
        break;
    case 24:
        for (int y = 0; y < height; ++y) {
            uint8_t* p = ABitmap.scanLine(y);
            // Only the pixel bytes of each row are flipped; any row padding is left as it is.
            for (int x = 0; x < width * 3; ++x)
                p[x] ^= 0xFFu;
        }
        break;
    // Pictures of any other depth are left unchanged.
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Picture properties and focus

int32_t TDSVideo::GetProperty(int AIndex)
{
    if (!FIsPlaying || AIndex < 0 || AIndex >= VideoPropertyCount)
        return 0;
    TVideoProperty& record = FProperty[size_t(AIndex)];
    int32_t value = 0;
    uint32_t flags = 0;
    // When the layer cannot answer, the last known value is returned. While stopped, the answer is
    // 0.
    if (FLayer->GetProperty(AIndex, value, flags)) {
        record.Value = value;
        record.Flag = flags;
    }
    return record.Value;
}

void TDSVideo::SetProperty(int AIndex, int32_t AValue)
{
    if (!FIsPlaying || AIndex < 0 || AIndex >= VideoPropertyCount)
        return;
    // The stored value changes even when the layer refuses it, so later reads may return it until
    // the camera answers.
    FProperty[size_t(AIndex)].Value = AValue;
    // Only the value: an automatic mode the camera is in is not switched.
    FLayer->SetProperty(AIndex, AValue);
}

void TDSVideo::RefreshPropertyRanges()
{
    if (!FIsPlaying)
        return;
    for (int i = 0; i < VideoPropertyCount; ++i) {
        // A query that fails leaves the old range. The bars are then matched without taking over
        // their change handlers again.
        FLayer->QueryProperty(i, FProperty[size_t(i)]);
        SyncPropertyControl(tagVideoProcAmpProperty(i), FCtrl[size_t(i)], false);
    }
}

void TDSVideo::SyncPropertyControl(tagVideoProcAmpProperty AProperty, TvxCustomTrack* vgCtrl, bool AOldEventReplaced)
{
    // Does nothing while FLockPropertyCtrl is set, for a null bar, or for an index outside the
    // property range.
    if (!vgCtrl || FLockPropertyCtrl || AProperty < 0 || AProperty >= VideoPropertyCount)
        return;
    const size_t index = size_t(AProperty);
    if (AOldEventReplaced) {
        // A bar bound before already carries our own handler; taking that as its old handler would
        // make every change call itself without end.
        const auto bound = std::find(FCtrl.begin(), FCtrl.end(), vgCtrl);
        if (bound != FCtrl.end())
            FOldChangeEvent[index] = FOldChangeEvent[size_t(bound - FCtrl.begin())];
        else
            FOldChangeEvent[index] = vgCtrl->OnChange;
    }
    const TVideoProperty& record = FProperty[index];
    // The tag carries the property index that TrackChange reads back.
    vgCtrl->setTag(AProperty);
    vgCtrl->setMin(float(record.Min));
    vgCtrl->setMax(float(record.Max));
    vgCtrl->setValue(float(record.Value));
    vgCtrl->OnChange = [this, vgCtrl](ui::Object*) { TrackChange(vgCtrl); };
    // A bar moved to another property is unbound from its old index, so one bar never drives two
    // properties.
    for (auto& ctrl : FCtrl)
        if (ctrl == vgCtrl)
            ctrl = nullptr;
    FCtrl[index] = vgCtrl;
}

void TDSVideo::TrackChange(TvxCustomTrack* Sender)
{
    // A bar whose tag was changed to an index outside the range is ignored.
    const intptr_t tag = Sender->tag();
    if (tag < 0 || tag >= VideoPropertyCount)
        return;
    // Halves go to the even neighbour: 12.5 sets 12, 13.5 sets 14.
    SetProperty(int(tag), int32_t(core::Round(double(Sender->value()))));
    // The bar's own earlier handler still runs after the camera is set.
    if (FOldChangeEvent[size_t(tag)])
        FOldChangeEvent[size_t(tag)](Sender);
}

void TDSVideo::PushProperty()
{
    if (!FIsPlaying)
        return;
    // FSave holds one level only: a second push overwrites the first, and PopProperty puts back
    // the last one.
    for (int i = 0; i < VideoPropertyCount; ++i)
        FSave[size_t(i)] = GetProperty(i);
}

void TDSVideo::PopProperty()
{
    if (!FIsPlaying)
        return;
    for (int i = 0; i < VideoPropertyCount; ++i)
        SetProperty(i, FSave[size_t(i)]);
}

void TDSVideo::LoadFromConfig()
{
    if (!FIsPlaying)
        return;
    for (int i = 0; i < VideoPropertyCount; ++i) {
        const int32_t* stored = StoredProperty(i);
        // A property holding the not-stored marker keeps the camera's current value.
        if (stored && *stored != VideoPropertyNotStored)
            SetProperty(i, *stored);
    }
}

void TDSVideo::SaveToConfig()
{
    if (!FIsPlaying)
        return;
    for (int i = 0; i < VideoPropertyCount; ++i)
        if (int32_t* stored = StoredProperty(i))
            *stored = GetProperty(i);
}

void TDSVideo::AutoFocus()
{
    // Automatic focus off and the lens to position 0.
    if (FIsPlaying)
        FLayer->SetManualFocus(0);
}

void TDSVideo::ManualFocus()
{
    // The camera's own focus back on.
    if (FIsPlaying)
        FLayer->SetAutoFocus();
}
