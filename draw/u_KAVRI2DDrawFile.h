#pragma once
// Page and document streams of the board: a page holds its settings, a preview picture, the
// background picture and one record per annotation object; a document is a small header and
// its pages back to back. Little-endian, packed, no checksum, version 1.0.
//
// Readers trust nothing: every count is checked against the bytes that remain before anything
// is allocated, a wrong version is refused before anything else is read, and an object is only
// replaced once the whole of its input has been read.
#include "draw/u_KAVRI2DDrawDefine.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Declared in u_KAVRI2DDrawLayer.h; the streams only carry the code.
enum TLayerType : uint8_t;
class TKAVRI2DLayer;

constexpr float KAVRIFileVersion = 1.0f;
// Each picture must stay below 2 GiB: its byte count is handled as a 32-bit value.
constexpr int64_t KAVRIMaxPictureSize = 2147483647;
constexpr std::size_t KAVRIFileHeaderSize = 20;
// A page without pictures and layers.
constexpr std::size_t KAVRIPageFixedSize = 40;
// A layer record without points and picture.
constexpr std::size_t KAVRILayerFixedSize = 86;

// Checked reads from bytes in memory. A read past the end fails and leaves its target as it was.
class TKAVRIReader {
public:
    explicit TKAVRIReader(const QByteArray& AData);
    TKAVRIReader(const char* AData, std::size_t ASize);

    std::size_t Position() const { return FPos; }
    std::size_t Remaining() const { return FSize - FPos; }

    bool ReadU8(uint8_t& AValue);
    bool ReadU32(uint32_t& AValue);
    bool ReadI32(int32_t& AValue);
    bool ReadI64(int64_t& AValue);
    bool ReadF32(float& AValue);
    bool ReadF64(double& AValue);
    // ACount bytes; false for a negative count, one beyond the picture cap or the bytes left.
    bool ReadBytes(int64_t ACount, QByteArray& AValue);
    bool ReadDrawInfo(TDrawInfo& AValue);
    bool ReadDrawEvents(int32_t ACount, TDrawEventArray& AValue);

private:
    const uint8_t* take(std::size_t ACount);

    const char* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

class TKAVRIFileHeader {
public:
    TKAVRIFileHeader(); // version 1.0, no pages, the present date and time

    float Version = KAVRIFileVersion;
    int32_t PageCount = 0;
    double MakeTime = 0.0; // days since 30 December 1899, the fraction is the time of day
    int32_t CurrentPage = 0;

    // Appends the 20 header bytes; nothing without a stream.
    void SaveToStream(QByteArray* AStream) const;
    // Reads the 20 header bytes, the version unchecked; false (nothing changed) when they are short.
    bool LoadFromStream(TKAVRIReader* AStream);
};

class TKAVRIFilePageInfo {
public:
    float Version = KAVRIFileVersion;
    uint32_t BackgroundColor = 0;
    int64_t BackgroundSize = 0;
    QByteArray Background;
    float Zoom = 1.0f;
    int32_t LayerCount = 0;
    float Left = 0.0f;
    float Top = 0.0f;
    int64_t PreviewSize = 0;
    QByteArray Preview;

    // Pictures travel as PNG when any pixel is not fully opaque, else as JPEG at quality 100.
    // A null picture empties the stream. False when the picture could not be encoded.
    bool SetPreview(const QImage& AImage);
    bool SetBackground(const QImage& AImage);

    // Writes the page part; the sizes written are those of the picture streams, so the counts
    // always match the bytes. False when a picture is too large for the format.
    bool SaveToStream(QByteArray* AStream) const;
    // Refuses a version other than 1.0 before reading on. On failure nothing is changed.
    bool LoadFromStream(TKAVRIReader* AStream);
    void Clear();
};

class TKAVRIFileLayerInfo {
public:
    TLayerType LayerType {};
    TDrawInfo DrawInfo;
    float Left = 0.0f;
    float Top = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;
    float Rotate = 0.0f;
    float OrgScale = 0.0f;
    float OrgWidth = 0.0f;
    float OrgHeight = 0.0f;
    float PositionX = 0.0f;
    float PositionY = 0.0f;
    int32_t DrawEventCount = 0;
    TDrawEventArray DrawEvent;
    int64_t BitmapSize = 0;
    QByteArray BitmapData;

    // The counts written are those of the point array and the picture stream.
    bool SaveToStream(QByteArray* AStream) const;
    // On failure nothing is changed.
    bool LoadFromStream(TKAVRIReader* AStream);
    void Clear();
};

class TKAVRIFilePage {
public:
    TKAVRIFilePage();
    ~TKAVRIFilePage();
    TKAVRIFilePage(TKAVRIFilePage&&) noexcept;
    TKAVRIFilePage& operator=(TKAVRIFilePage&&) noexcept;

    TKAVRIFilePageInfo& PageInfo() { return *FPageInfo; }
    const TKAVRIFilePageInfo& PageInfo() const { return *FPageInfo; }
    const std::vector<std::unique_ptr<TKAVRIFileLayerInfo>>& LayerInfo() const { return FLayerInfo; }

    // Appends a record filled from the layer (u_KAVRI2DDrawFile_Layer.cpp).
    TKAVRIFileLayerInfo& SaveLayer(TKAVRI2DLayer* ALayer);
    // Appends a record as it stands.
    TKAVRIFileLayerInfo& AddLayerInfo(std::unique_ptr<TKAVRIFileLayerInfo> AInfo);
    // Frees the layer records; the page info stays.
    void ClearLayers();

    // Page info, then every record; LayerCount is written as the number of records.
    bool SaveToStream(QByteArray* AStream) const;
    // Reads a whole page; the page is replaced only when all of it was read. A version other
    // than 1.0 gives false and the debug text "page Version Fail".
    bool LoadFromStream(TKAVRIReader* AStream);
    // Writes through a temporary file that replaces the old one only when complete; the folder
    // is made when missing. False when anything fails.
    bool SaveToFile(const QString& AFileName) const;
    // False when the file is missing, unreadable or not a whole page.
    bool LoadFromFile(const QString& AFileName);

private:
    std::unique_ptr<TKAVRIFilePageInfo> FPageInfo;
    std::vector<std::unique_ptr<TKAVRIFileLayerInfo>> FLayerInfo;
};

// A document: the header and its pages. Reading is all or nothing.
class TKAVRIFileDocument {
public:
    TKAVRIFileHeader Header;
    std::vector<std::unique_ptr<TKAVRIFilePage>> Pages;

    // PageCount is written as the number of pages.
    bool SaveToStream(QByteArray* AStream) const;
    // Refuses a version other than 1.0, a page count the bytes cannot hold and any bad page;
    // the document is replaced only when everything was read.
    bool LoadFromStream(TKAVRIReader* AStream);
    bool SaveToFile(const QString& AFileName) const;
    bool LoadFromFile(const QString& AFileName);
};

// The date and time as days since 30 December 1899.
double KAVRIDateTimeToDays(const class QDateTime& AValue);

// Writes the bytes to the file through a temporary file; the folder is made when missing.
bool KAVRIWriteFile(const QString& AFileName, const QByteArray& ABytes);
// Reads a whole file of at most AMaxSize bytes; false when missing, unreadable or larger.
bool KAVRIReadFile(const QString& AFileName, QByteArray& ABytes, int64_t AMaxSize);
