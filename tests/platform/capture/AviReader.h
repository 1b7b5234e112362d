/*
 * Parses a whole AVI file held in memory into an AviInfo of stream types, codecs, audio format,
 * frame count, and counts of movie-list chunks and index entries. read checks the RIFF AVI header
 * and walks the top-level chunks up to the declared RIFF size. It marks the result invalid on an
 * overrunning chunk or when no stream list was found. walk recurses into LIST and RIFF chunks with
 * the list type, so each strl list opens a Stream that its later strh and strf chunks fill. Only
 * chunks directly inside movi are counted.
 */
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

// Reads what the tests need to know of an AVI file: its streams, the chunks in its movie list and
// its index. Every length is checked against what is left of its parent, so a damaged file reads
// as invalid rather than running past the end.
struct AviInfo {
    struct Stream {
        QByteArray type;    // "vids", "auds"
        QByteArray handler; // the video compression, "MJPG"
        QByteArray compression; // from the stream format: the bitmap's compression for video
        uint16_t audioFormat = 0; // 1 for PCM
        uint16_t channels = 0;
        uint32_t rate = 0;
    };
    bool valid = false;
    QString error;
    std::vector<Stream> streams;
    int videoChunks = 0; // "00dc"/"00db" in the movie list
    int audioChunks = 0; // "01wb"
    int indexEntries = 0;
    bool hasIndex = false;
    uint32_t totalFrames = 0; // from the main header
};

class AviReader {
public:
    static AviInfo read(const QString& path)
    {
        AviInfo info;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            info.error = QStringLiteral("cannot open");
            return info;
        }
        const QByteArray data = f.readAll();
        if (data.size() < 12 || std::memcmp(data.constData(), "RIFF", 4) != 0 || std::memcmp(data.constData() + 8, "AVI ", 4) != 0) {
            info.error = QStringLiteral("not a RIFF AVI");
            return info;
        }
        // The walk ends at the smaller of the file size and 8 plus the RIFF size: a RIFF size of
        // 1000 in a 600-byte file stops at 600, and bytes after the RIFF chunk are ignored.
        const size_t riffEnd = std::min(size_t(data.size()), size_t(8) + le32(data, 4));
        info.valid = walk(data, 12, riffEnd, info, QByteArray());
        if (info.valid && info.streams.empty()) {
            info.valid = false;
            info.error = QStringLiteral("no streams");
        }
        return info;
    }

private:
    static uint32_t le32(const QByteArray& d, size_t at)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
        // No bounds check here: each call passes an offset inside a header or chunk body whose
        // length was already checked.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    static uint16_t le16(const QByteArray& d, size_t at)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(d.constData() + at);
        return uint16_t(p[0] | p[1] << 8);
    }

    static bool walk(const QByteArray& d, size_t pos, size_t end, AviInfo& info, const QByteArray& listType)
    {
        while (pos + 8 <= end) {
            const QByteArray id = d.mid(qsizetype(pos), 4);
            const uint32_t size = le32(d, pos + 4);
            const size_t body = pos + 8;
            // Written as size > end - body so no sum can overflow; pos + 8 <= end keeps the
            // subtraction from wrapping.
            if (size > end - body) {
                info.error = QStringLiteral("chunk %1 runs past its parent").arg(QString::fromLatin1(id));
                return false;
            }
            if (id == "LIST" || id == "RIFF") {
                if (size < 4) {
                    info.error = QStringLiteral("short list");
                    return false;
                }
                const QByteArray type = d.mid(qsizetype(body), 4);
                // The Stream is added before its children are walked, so strh and strf reach it
                // through back().
                if (type == "strl")
                    info.streams.emplace_back();
                if (!walk(d, body + 4, body + size, info, type))
                    return false;
            } else if (id == "avih" && size >= 20) {
                info.totalFrames = le32(d, body + 16);
            } else if (id == "strh" && size >= 8 && !info.streams.empty()) {
                info.streams.back().type = d.mid(qsizetype(body), 4);
                info.streams.back().handler = d.mid(qsizetype(body + 4), 4);
            } else if (id == "strf" && !info.streams.empty()) {
                AviInfo::Stream& s = info.streams.back();
                // Video compression is read at offset 16 of the bitmap header; audio format,
                // channels and rate come from the first eight bytes of the wave format.
                if (s.type == "vids" && size >= 20)
                    s.compression = d.mid(qsizetype(body + 16), 4);
                else if (s.type == "auds" && size >= 8) {
                    s.audioFormat = le16(d, body);
                    s.channels = le16(d, body + 2);
                    s.rate = le32(d, body + 4);
                }
            } else if (id == "idx1") {
                info.hasIndex = true;
                // Index entries are 16 bytes each, so a 160-byte idx1 holds 10.
                info.indexEntries = int(size / 16);
            } else if (listType == "movi") {
                if (id == "00dc" || id == "00db")
                    ++info.videoChunks;
                else if (id == "01wb")
                    ++info.audioChunks;
            }
            pos = body + size + (size & 1);
        }
        return true;
    }
};
