#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ini {

// How a settings text file was stored, so that a rewrite keeps it that way.
enum class TextEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct TextContent {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf8;
    bool crlf = false; // the first line break was CR LF
};

// Decodes UTF-8 (with or without a byte-order mark) or UTF-16 with its byte-order mark,
// and splits at CR LF, LF or a lone CR.
TextContent DecodeText(const QByteArray& bytes);
QByteArray EncodeText(const TextContent& content);

enum class ReadResult { Ok, Missing, Unreadable };
ReadResult ReadTextFile(const QString& fileName, TextContent& out);
// Replaces the file as a whole, so that a failed write never leaves half a file behind.
// A file that exists but may not be written is left alone.
bool WriteTextFile(const QString& fileName, const TextContent& content);

}
