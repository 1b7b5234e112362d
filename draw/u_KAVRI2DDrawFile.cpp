/*
 * Writes and reads drawing documents as packed little-endian bytes. A document is a header
 * followed by pages, a page is its page info followed by layer records, and a layer is its
 * attributes, its stroke points and an optional picture. Each save builds its bytes in a local
 * buffer and appends them only when the whole part succeeded. Each load reads through a
 * TKAVRIReader cursor, which refuses to run past the end, builds into temporaries, and replaces
 * the object only when everything has been read. Files go through the whole-file helpers at the
 * end, which write via a save file and cap how much they read.
 */
#include "draw/u_KAVRI2DDrawFile.h"

#include "platform/core/Debug.h"
#include "platform/gfx/ImageCodec.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <bit>
#include <cstring>

namespace {

// Larger files are refused before they are read into memory.
constexpr int64_t MaxFileSize = int64_t(2) * 1024 * 1024 * 1024;

void putU8(QByteArray& out, uint8_t v) { out.append(char(v)); }

void putU32(QByteArray& out, uint32_t v)
{
    // Low byte first: 0x11223344 goes out as 44 33 22 11.
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.append(b, 4);
}

void putI32(QByteArray& out, int32_t v) { putU32(out, uint32_t(v)); }

void putU64(QByteArray& out, uint64_t v)
{
    putU32(out, uint32_t(v));
    putU32(out, uint32_t(v >> 32));
}

void putI64(QByteArray& out, int64_t v) { putU64(out, uint64_t(v)); }
// Stores the float's raw IEEE bits, so a value reads back exactly.
void putF32(QByteArray& out, float v) { putU32(out, std::bit_cast<uint32_t>(v)); }
void putF64(QByteArray& out, double v) { putU64(out, std::bit_cast<uint64_t>(v)); }

// The same limit ReadBytes enforces, so that nothing is written which could not be read back. The
// layout is a 64-bit length, zero for no picture, then the bytes.
bool putPicture(QByteArray& out, const QByteArray& bytes)
{
    if (bytes.size() > KAVRIMaxPictureSize)
        return false;
    putI64(out, bytes.size());
    out.append(bytes);
    return true;
}

// A null image becomes an empty picture and counts as success. When encoding fails, out is left as
// it was.
bool encodePicture(const QImage& image, QByteArray& out)
{
    if (image.isNull()) {
        out.clear();
        return true;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!gfx::writeImageStream(image, buffer))
        return false;
    out = std::move(bytes);
    return true;
}

} // namespace

// ---- TKAVRIReader ----

TKAVRIReader::TKAVRIReader(const QByteArray& AData)
    : FData(AData.constData())
    , FSize(std::size_t(AData.size()))
{
}

// With null data the size is forced to zero, so every read fails instead of touching the pointer.
TKAVRIReader::TKAVRIReader(const char* AData, std::size_t ASize)
    : FData(AData)
    , FSize(AData ? ASize : 0)
{
}

// Advances only when ACount bytes remain. On failure the position stays where it was and null
// comes back.
const uint8_t* TKAVRIReader::take(std::size_t ACount)
{
    if (ACount > Remaining())
        return nullptr;
    const auto* p = reinterpret_cast<const uint8_t*>(FData + FPos);
    FPos += ACount;
    return p;
}

bool TKAVRIReader::ReadU8(uint8_t& AValue)
{
    const uint8_t* p = take(1);
    if (!p)
        return false;
    AValue = *p;
    return true;
}

bool TKAVRIReader::ReadU32(uint32_t& AValue)
{
    const uint8_t* p = take(4);
    if (!p)
        return false;
    AValue = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return true;
}

bool TKAVRIReader::ReadI32(int32_t& AValue)
{
    uint32_t v = 0;
    if (!ReadU32(v))
        return false;
    AValue = int32_t(v);
    return true;
}

bool TKAVRIReader::ReadI64(int64_t& AValue)
{
    const uint8_t* p = take(8);
    if (!p)
        return false;
    uint64_t v = 0;
    // Walks from the last byte to the first, so that byte 0 ends up lowest: the little-endian
    // order that putU64 wrote.
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    AValue = int64_t(v);
    return true;
}

bool TKAVRIReader::ReadF32(float& AValue)
{
    uint32_t v = 0;
    if (!ReadU32(v))
        return false;
    AValue = std::bit_cast<float>(v);
    return true;
}

bool TKAVRIReader::ReadF64(double& AValue)
{
    int64_t v = 0;
    if (!ReadI64(v))
        return false;
    AValue = std::bit_cast<double>(v);
    return true;
}

// A negative or oversized length is refused before any allocation. The bytes are copied into
// AValue, so they stay valid after the reader's buffer goes away.
bool TKAVRIReader::ReadBytes(int64_t ACount, QByteArray& AValue)
{
    if (ACount < 0 || ACount > KAVRIMaxPictureSize || uint64_t(ACount) > Remaining())
        return false;
    const uint8_t* p = take(std::size_t(ACount));
    AValue = QByteArray(reinterpret_cast<const char*>(p), qsizetype(ACount));
    return true;
}

bool TKAVRIReader::ReadDrawInfo(TDrawInfo& AValue)
{
    const uint8_t* p = take(DrawInfoByteSize);
    if (!p)
        return false;
    AValue = ::ReadDrawInfo(p);
    return true;
}

// Checks the count by dividing rather than multiplying, so a huge count cannot overflow the size.
// The cursor moves only after every point has parsed.
bool TKAVRIReader::ReadDrawEvents(int32_t ACount, TDrawEventArray& AValue)
{
    if (ACount < 0 || std::size_t(ACount) > Remaining() / DrawEventByteSize)
        return false;
    TDrawEventArray events;
    if (!::ReadDrawEvents(FData + FPos, Remaining(), std::size_t(ACount), events))
        return false;
    FPos += std::size_t(ACount) * DrawEventByteSize;
    AValue = std::move(events);
    return true;
}

// ---- TKAVRIFileHeader ----

double KAVRIDateTimeToDays(const QDateTime& AValue)
{
    // Counts days from 30 December 1899, with the time of day as a fraction: noon on 31 December
    // 1899 gives 1.5.
    static const QDate epoch(1899, 12, 30);
    return double(epoch.daysTo(AValue.date())) + AValue.time().msecsSinceStartOfDay() / 86400000.0;
}

// Stamps a new header with the current local time.
TKAVRIFileHeader::TKAVRIFileHeader()
    : MakeTime(KAVRIDateTimeToDays(QDateTime::currentDateTime()))
{
}

void TKAVRIFileHeader::SaveToStream(QByteArray* AStream) const
{
    if (!AStream)
        return;
    putF32(*AStream, Version);
    putF64(*AStream, MakeTime);
    putI32(*AStream, PageCount);
    putI32(*AStream, CurrentPage);
}

// The one Remaining check up front is what lets the four reads below go unchecked. The version is
// not judged here; the document loader does that.
bool TKAVRIFileHeader::LoadFromStream(TKAVRIReader* AStream)
{
    if (!AStream || AStream->Remaining() < KAVRIFileHeaderSize)
        return false;
    AStream->ReadF32(Version);
    AStream->ReadF64(MakeTime);
    AStream->ReadI32(PageCount);
    AStream->ReadI32(CurrentPage);
    return true;
}

// ---- TKAVRIFilePageInfo ----

bool TKAVRIFilePageInfo::SetPreview(const QImage& AImage)
{
    if (!encodePicture(AImage, Preview))
        return false;
    PreviewSize = Preview.size();
    return true;
}

bool TKAVRIFilePageInfo::SetBackground(const QImage& AImage)
{
    if (!encodePicture(AImage, Background))
        return false;
    BackgroundSize = Background.size();
    return true;
}

// Layout: version, preview, background colour, background, layer count, zoom, left and top. A
// picture over the limit fails the save before anything reaches AStream.
bool TKAVRIFilePageInfo::SaveToStream(QByteArray* AStream) const
{
    if (!AStream)
        return false;
    QByteArray out;
    putF32(out, Version);
    if (!putPicture(out, Preview))
        return false;
    putU32(out, BackgroundColor);
    if (!putPicture(out, Background))
        return false;
    putI32(out, LayerCount);
    putF32(out, Zoom);
    putF32(out, Left);
    putF32(out, Top);
    AStream->append(out);
    return true;
}

// Reads into a temporary, so on failure *this is unchanged. The stream, however, may already have
// moved past part of the record.
bool TKAVRIFilePageInfo::LoadFromStream(TKAVRIReader* AStream)
{
    if (!AStream)
        return false;
    TKAVRIFilePageInfo n;
    if (!AStream->ReadF32(n.Version))
        return false;
    // Nothing of another version's layout is trusted, not even its sizes.
    if (n.Version != KAVRIFileVersion)
        return false;
    if (!AStream->ReadI64(n.PreviewSize) || !AStream->ReadBytes(n.PreviewSize, n.Preview))
        return false;
    if (!AStream->ReadU32(n.BackgroundColor))
        return false;
    if (!AStream->ReadI64(n.BackgroundSize) || !AStream->ReadBytes(n.BackgroundSize, n.Background))
        return false;
    if (!AStream->ReadI32(n.LayerCount) || !AStream->ReadF32(n.Zoom) || !AStream->ReadF32(n.Left) || !AStream->ReadF32(n.Top))
        return false;
    // A negative count is refused here because the page loader casts it to an unsigned size.
    if (n.LayerCount < 0)
        return false;
    *this = std::move(n);
    return true;
}

// Resets only the background and the layer count; the preview, colour, zoom and position stay as
// they were.
void TKAVRIFilePageInfo::Clear()
{
    BackgroundSize = 0;
    Background.clear();
    LayerCount = 0;
}

// ---- TKAVRIFileLayerInfo ----

bool TKAVRIFileLayerInfo::SaveToStream(QByteArray* AStream) const
{
    // The point count goes out as a 32-bit integer, so a longer stroke cannot be written.
    if (!AStream || DrawEvent.size() > std::size_t(INT32_MAX))
        return false;
    QByteArray out;
    putU8(out, uint8_t(LayerType));
    AppendDrawInfo(out, DrawInfo);
    // The ten floats, in the same order that LoadFromStream reads them back.
    for (float v : {Left, Top, Width, Height, Rotate, OrgScale, OrgWidth, OrgHeight, PositionX, PositionY})
        putF32(out, v);
    putI32(out, int32_t(DrawEvent.size()));
    AppendDrawEvents(out, DrawEvent);
    if (!putPicture(out, BitmapData))
        return false;
    AStream->append(out);
    return true;
}

// The fixed-size check covers the unchecked reads of the type, the attributes, the ten floats and
// the count. The points and the picture are then bounds-checked as they are read.
bool TKAVRIFileLayerInfo::LoadFromStream(TKAVRIReader* AStream)
{
    if (!AStream || AStream->Remaining() < KAVRILayerFixedSize)
        return false;
    TKAVRIFileLayerInfo n;
    uint8_t type = 0;
    AStream->ReadU8(type);
    n.LayerType = TLayerType(type);
    AStream->ReadDrawInfo(n.DrawInfo);
    for (float* v : {&n.Left, &n.Top, &n.Width, &n.Height, &n.Rotate, &n.OrgScale, &n.OrgWidth, &n.OrgHeight, &n.PositionX, &n.PositionY})
        AStream->ReadF32(*v);
    // A negative or too-large count read here is refused inside ReadDrawEvents.
    AStream->ReadI32(n.DrawEventCount);
    if (!AStream->ReadDrawEvents(n.DrawEventCount, n.DrawEvent))
        return false;
    if (!AStream->ReadI64(n.BitmapSize) || !AStream->ReadBytes(n.BitmapSize, n.BitmapData))
        return false;
    *this = std::move(n);
    return true;
}

void TKAVRIFileLayerInfo::Clear()
{
    LayerType = TLayerType(0);
    DrawEventCount = 0;
    DrawEvent.clear();
    BitmapSize = 0;
    BitmapData.clear();
}

// ---- TKAVRIFilePage ----

TKAVRIFilePage::TKAVRIFilePage()
    : FPageInfo(std::make_unique<TKAVRIFilePageInfo>())
{
}

TKAVRIFilePage::~TKAVRIFilePage() = default;
TKAVRIFilePage::TKAVRIFilePage(TKAVRIFilePage&&) noexcept = default;
TKAVRIFilePage& TKAVRIFilePage::operator=(TKAVRIFilePage&&) noexcept = default;

// Takes ownership. The returned reference stays valid when the list grows, because the layer lives
// on the heap. LayerCount is not touched here; SaveToStream works it out itself.
TKAVRIFileLayerInfo& TKAVRIFilePage::AddLayerInfo(std::unique_ptr<TKAVRIFileLayerInfo> AInfo)
{
    FLayerInfo.push_back(std::move(AInfo));
    return *FLayerInfo.back();
}

void TKAVRIFilePage::ClearLayers()
{
    FLayerInfo.clear();
    FPageInfo->LayerCount = 0;
}

bool TKAVRIFilePage::SaveToStream(QByteArray* AStream) const
{
    if (!AStream || FLayerInfo.size() > std::size_t(INT32_MAX))
        return false;
    // A count that disagreed with the records would make the page unreadable.
    TKAVRIFilePageInfo info = *FPageInfo;
    // Saves from a copy, so the stored page info keeps whatever count it had.
    info.LayerCount = int32_t(FLayerInfo.size());
    QByteArray out;
    if (!info.SaveToStream(&out))
        return false;
    for (const auto& layer : FLayerInfo)
        if (!layer->SaveToStream(&out))
            return false;
    AStream->append(out);
    return true;
}

// Layers are collected in a local vector and swapped in only after every one has loaded, so a
// failed load leaves the page as it was.
bool TKAVRIFilePage::LoadFromStream(TKAVRIReader* AStream)
{
    if (!AStream)
        return false;
    auto info = std::make_unique<TKAVRIFilePageInfo>();
    {
        // The version is looked at before anything that depends on it.
        TKAVRIReader probe = *AStream;
        float version = 0.0f;
        if (probe.ReadF32(version) && version != KAVRIFileVersion) {
            core::OutputDebugString(QStringLiteral("page Version Fail"));
            return false;
        }
    }
    if (!info->LoadFromStream(AStream))
        return false;
    // Each record takes at least its fixed part, so a count the bytes cannot hold is refused
    // before any record is made.
    if (std::size_t(info->LayerCount) > AStream->Remaining() / KAVRILayerFixedSize)
        return false;
    std::vector<std::unique_ptr<TKAVRIFileLayerInfo>> layers;
    layers.reserve(std::size_t(info->LayerCount));
    for (int32_t i = 0; i < info->LayerCount; ++i) {
        auto layer = std::make_unique<TKAVRIFileLayerInfo>();
        if (!layer->LoadFromStream(AStream))
            return false;
        layers.push_back(std::move(layer));
    }
    FPageInfo = std::move(info);
    FLayerInfo = std::move(layers);
    return true;
}

bool TKAVRIFilePage::SaveToFile(const QString& AFileName) const
{
    QByteArray bytes;
    if (!SaveToStream(&bytes))
        return false;
    return KAVRIWriteFile(AFileName, bytes);
}

bool TKAVRIFilePage::LoadFromFile(const QString& AFileName)
{
    QByteArray bytes;
    if (!KAVRIReadFile(AFileName, bytes, MaxFileSize))
        return false;
    TKAVRIReader reader(bytes);
    return LoadFromStream(&reader);
}

// ---- TKAVRIFileDocument ----

bool TKAVRIFileDocument::SaveToStream(QByteArray* AStream) const
{
    // The page count goes out as a 32-bit integer, and it is taken from Pages rather than from
    // Header.
    if (!AStream || Pages.size() > std::size_t(INT32_MAX))
        return false;
    TKAVRIFileHeader header = Header;
    header.PageCount = int32_t(Pages.size());
    QByteArray out;
    header.SaveToStream(&out);
    for (const auto& page : Pages)
        if (!page->SaveToStream(&out))
            return false;
    AStream->append(out);
    return true;
}

// A null stream is refused inside the header's own load, so AStream is not null from here on.
bool TKAVRIFileDocument::LoadFromStream(TKAVRIReader* AStream)
{
    TKAVRIFileHeader header;
    if (!header.LoadFromStream(AStream))
        return false;
    if (header.Version != KAVRIFileVersion) {
        core::OutputDebugString(QStringLiteral("document Version Fail"));
        return false;
    }
    // Each page takes at least KAVRIPageFixedSize bytes, so any count the remaining bytes could
    // not hold is refused before anything is reserved.
    if (header.PageCount < 0 || std::size_t(header.PageCount) > AStream->Remaining() / KAVRIPageFixedSize)
        return false;
    std::vector<std::unique_ptr<TKAVRIFilePage>> pages;
    pages.reserve(std::size_t(header.PageCount));
    for (int32_t i = 0; i < header.PageCount; ++i) {
        auto page = std::make_unique<TKAVRIFilePage>();
        if (!page->LoadFromStream(AStream))
            return false;
        pages.push_back(std::move(page));
    }
    // Header and Pages change only after every page has loaded.
    Header = header;
    Pages = std::move(pages);
    return true;
}

bool TKAVRIFileDocument::SaveToFile(const QString& AFileName) const
{
    QByteArray bytes;
    if (!SaveToStream(&bytes))
        return false;
    return KAVRIWriteFile(AFileName, bytes);
}

bool TKAVRIFileDocument::LoadFromFile(const QString& AFileName)
{
    QByteArray bytes;
    if (!KAVRIReadFile(AFileName, bytes, MaxFileSize))
        return false;
    TKAVRIReader reader(bytes);
    return LoadFromStream(&reader);
}

// ---- files ----

bool KAVRIWriteFile(const QString& AFileName, const QByteArray& ABytes)
{
    // Creates the missing folders first. QSaveFile writes elsewhere and replaces the target only
    // on commit, so a failed write leaves any existing file intact.
    if (AFileName.isEmpty())
        return false;
    const QFileInfo fi(AFileName);
    if (!QDir().mkpath(fi.absolutePath()))
        return false;
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(ABytes) != ABytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The size is checked before readAll, so an oversized file is never loaded, and a short read
// counts as failure. ABytes changes only on success.
bool KAVRIReadFile(const QString& AFileName, QByteArray& ABytes, int64_t AMaxSize)
{
    QFile file(AFileName);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > AMaxSize)
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return false;
    ABytes = std::move(bytes);
    return true;
}
