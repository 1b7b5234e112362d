/*
 * Turns a settings text file's bytes into lines plus a note of how they were stored, and turns
 * them back. DecodeText picks the encoding from a leading byte-order mark and records whether the
 * first break was CR LF. EncodeText writes every line followed by that one break style, after the
 * same mark, so mixed breaks become uniform and a last line without a break gains one.
 * ReadTextFile tells a missing file from an unreadable one. WriteTextFile replaces the file
 * through QSaveFile.
 */
#include "platform/ini/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ini {

namespace {

QString decodeUtf16(const QByteArray& bytes, qsizetype start, bool bigEndian)
{
    // With a 2-byte mark and 7 bytes in all, (7 - 2) / 2 = 2 units are decoded.
    const qsizetype units = (bytes.size() - start) / 2; // an odd last byte is dropped
    QString text(units, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData() + start);
    for (qsizetype i = 0; i < units; ++i) {
        const unsigned a = in[2 * i], b = in[2 * i + 1];
        // Bytes 0x41 0x00 give U+0041 when little-endian but U+4100 when big-endian.
        out[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return text;
}

// A trailing break adds no empty last line, so "a\nb\n" gives two lines while "a\n\nb" gives
// three; crlf reflects only the first break.
QStringList splitLines(const QString& text, bool& crlf)
{
    QStringList lines;
    crlf = false;
    bool seenBreak = false;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF is one break; the LF is skipped below so it does not end an
        // extra empty line.
        const bool pair = c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n';
        if (!seenBreak) {
            crlf = pair;
            seenBreak = true;
        }
        if (pair)
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

}

// The mark itself is dropped from the text; bytes without any mark are read as UTF-8 and keep the
// default Utf8 encoding.
TextContent DecodeText(const QByteArray& bytes)
{
    TextContent content;
    QString text;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    if (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        content.encoding = TextEncoding::Utf16LE;
        text = decodeUtf16(bytes, 2, false);
    } else if (bytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        content.encoding = TextEncoding::Utf16BE;
        text = decodeUtf16(bytes, 2, true);
    } else if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        content.encoding = TextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else {
        text = QString::fromUtf8(bytes);
    }
    content.lines = splitLines(text, content.crlf);
    return content;
}

QByteArray EncodeText(const TextContent& content)
{
    QString text;
    const QString br = content.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    for (const QString& line : content.lines) {
        text += line;
        text += br;
    }
    QByteArray bytes;
    switch (content.encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const bool be = content.encoding == TextEncoding::Utf16BE;
        // Two bytes for the mark plus two per UTF-16 unit.
        bytes.reserve(2 + 2 * text.size());
        bytes.append(be ? "\xFE\xFF" : "\xFF\xFE", 2);
        for (QChar c : text) {
            const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
            bytes.append(be ? hi : lo);
            bytes.append(be ? lo : hi);
        }
        return bytes;
    }
    }
    return bytes;
}

ReadResult ReadTextFile(const QString& fileName, TextContent& out)
{
    // Reset first, so Missing and Unreadable leave empty UTF-8 content behind.
    out = TextContent();
    QFile file(fileName);
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    out = DecodeText(bytes);
    return ReadResult::Ok;
}

bool WriteTextFile(const QString& fileName, const TextContent& content)
{
    const QFileInfo info(fileName);
    // A folder or write-protected file of that name is refused before any temporary file is made.
    if (info.exists() && (!info.isFile() || !info.isWritable()))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = EncodeText(content);
    // A short write cancels, so QSaveFile discards its temporary file; commit puts the whole file
    // in place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}
