#pragma once
// Frames with the detail of a real document camera (a page with text, sensor noise on every pixel)
// as the camera sends them (JPEG, 4:2:2, quality 85), and a capture layer that plays them into the
// engine on a streaming thread through the capture layer's own decoder.
#include "platform/capture/FrameDecoder.h"
#include "video/unitDShow.h"

#include <QImage>
#include <QPainter>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>
#include <turbojpeg.h>
#include <vector>

namespace bench {

// A page with text under the camera, without the sensor's noise.
inline QImage CameraPage(int AWidth, int AHeight)
{
    QImage page(AWidth, AHeight, QImage::Format_RGB32);
    {
        QPainter p(&page);
        QLinearGradient g(0, 0, AWidth, AHeight);
        g.setColorAt(0, QColor(236, 232, 220));
        g.setColorAt(1, QColor(180, 176, 168));
        p.fillRect(page.rect(), g);
        QFont font = p.font();
        font.setPixelSize(std::max(10, AHeight / 48));
        p.setFont(font);
        p.setPen(QColor(30, 30, 40));
        const int line = font.pixelSize() * 3 / 2;
        for (int y = line; y < AHeight; y += line)
            p.drawText(AWidth / 20, y, QStringLiteral("Photosynthesis turns light, water and carbon dioxide into sugar %1").arg(y));
    }
    return page;
}

inline std::vector<std::vector<uint8_t>> CameraJpegs(int AWidth, int AHeight, int ACount)
{
    std::vector<std::vector<uint8_t>> out;
    const QImage page = CameraPage(AWidth, AHeight);
    std::mt19937 random(23);
    std::normal_distribution<float> noise(0.f, 6.f);
    tjhandle tj = tjInitCompress();
    QImage frame(page.size(), QImage::Format_RGB32);
    for (int i = 0; i < ACount; ++i) {
        for (int y = 0; y < AHeight; ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(page.constScanLine(y));
            auto* dst = reinterpret_cast<uint32_t*>(frame.scanLine(y));
            for (int x = 0; x < AWidth; ++x) {
                const int n = int(noise(random));
                auto c = [n](uint32_t v) { return uint32_t(std::clamp(int(v & 0xFF) + n, 0, 255)); };
                dst[x] = 0xFF000000u | c(src[x] >> 16) << 16 | c(src[x] >> 8) << 8 | c(src[x]);
            }
        }
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(tj, frame.constBits(), AWidth, int(frame.bytesPerLine()), AHeight, TJPF_BGRX, &jpeg, &size, TJSAMP_422, 85, 0);
        out.emplace_back(jpeg, jpeg + size);
        tjFree(jpeg);
    }
    tjDestroy(tj);
    return out;
}

// One camera named "Stream" of one MJPG format, without sound or picture properties; a stream of
// this kind never fails. Derived layers feed the sink from their own streaming thread.
class StreamLayerBase : public TDSCaptureLayer {
public:
    StreamLayerBase(int AWidth, int AHeight)
        : FWidth(AWidth)
        , FHeight(AHeight)
    {
    }
    QStringList VideoDevices() override { return { "Stream" }; }
    QStringList AudioDevices() override { return {}; }
    std::vector<TDSMediaType> VideoMediaTypes(int) override { return { { "MJPG", "VideoInfo", FWidth, FHeight, 24 } }; }
    QStringList AudioFormats(int) override { return {}; }
    std::vector<TDSInputLine> AudioInputLines(int) override { return {}; }
    void SetFrameSink(TDSFrameSink* ASink) override { FSink = ASink; }
    bool Pause() override { return true; }
    bool Resume() override { return true; }
    QString ErrorText() override { return {}; }
    void SetErrorHandler(std::function<void(const QString&)>) override {}
    bool QueryProperty(int, TVideoProperty&) override { return false; }
    bool GetProperty(int, int32_t&, uint32_t&) override { return false; }
    bool SetProperty(int, int32_t) override { return false; }
    bool SetManualFocus(int32_t) override { return false; }
    bool SetAutoFocus() override { return false; }

protected:
    int FWidth, FHeight;
    TDSFrameSink* FSink = nullptr;
};

// Sends a frame of the stream each time Send() is called, decoded on its own streaming thread
// straight into the engine's slot, as a real camera's frames are.
class SteppedStreamLayer : public StreamLayerBase {
public:
    SteppedStreamLayer(const std::vector<std::vector<uint8_t>>& AStream, int AWidth, int AHeight)
        : StreamLayerBase(AWidth, AHeight)
        , FStream(AStream)
    {
    }
    ~SteppedStreamLayer() override { Stop(); }
    // Lets the camera send one more frame (dropped when the engine has no free slot).
    void Send()
    {
        {
            std::lock_guard lock(FMutex);
            ++FCredit;
        }
        FWake.notify_one();
    }
    std::atomic<int64_t> Delivered = 0;
    std::atomic<int64_t> Dropped = 0;

    bool Start(int, const TDSMediaType&, const QString&, int) override
    {
        FRunning = true;
        FFeeder = std::thread([this] {
            capture::FrameDecoder decoder;
            size_t i = 0;
            for (;;) {
                {
                    std::unique_lock lock(FMutex);
                    FWake.wait(lock, [this] { return FCredit > 0 || !FRunning; });
                    if (!FRunning)
                        return;
                    --FCredit;
                }
                const auto& jpeg = FStream[i++ % FStream.size()];
                if (decoder.deliver(jpeg.data(), jpeg.size(), *FSink) == capture::FrameDecoder::Result::Delivered)
                    ++Delivered;
                else
                    ++Dropped;
            }
        });
        return true;
    }
    bool Stop() override
    {
        {
            std::lock_guard lock(FMutex);
            FRunning = false;
        }
        FWake.notify_one();
        if (FFeeder.joinable())
            FFeeder.join();
        return true;
    }

private:
    const std::vector<std::vector<uint8_t>>& FStream;
    std::mutex FMutex;
    std::condition_variable FWake;
    int64_t FCredit = 0;
    bool FRunning = false;
    std::thread FFeeder;
};

}
