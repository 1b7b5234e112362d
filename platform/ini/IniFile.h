#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/ini/TextFile.h"

namespace ini {

// A private-profile ini file: section and key names match without regard to case, the first
// of duplicate keys wins, values are trimmed and lose one pair of surrounding quotes and are
// at most 2047 characters long. A missing key gives the caller's default; a key present with
// an empty value gives an empty text.
//
// The file is read once when the object is made. A write changes only its own line, so unknown
// sections, keys, comments and their order survive; the changed file replaces the old one as a
// whole when UpdateFile is called or the object goes, so a failure never leaves half a file.
class IniFile {
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(const QString& fileName);
    // Reads from bytes without any file behind it; writes then only change memory.
    static IniFile FromBytes(const QByteArray& bytes);
    ~IniFile();
    IniFile(IniFile&& other) noexcept;
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;
    IniFile& operator=(IniFile&&) = delete;

    const QString& FileName() const { return m_fileName; }
    // False when the file exists but could not be read; such a file is never overwritten.
    bool Readable() const { return m_readable; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int32_t value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);
    // Writes the changes to disk; false when that failed or the file may not be replaced.
    bool UpdateFile();

    bool ValueExists(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;

    QByteArray ToBytes() const { return EncodeText(m_content); }

    // Text forms shared with other readers of the same conventions.
    static bool ParseInteger(const QString& text, int32_t& value);
    static bool ParseFloat(const QString& text, double& value);
    static QString FormatFloat(double value);

private:
    IniFile() = default;
    struct Found {
        qsizetype line = -1;
        qsizetype valueStart = 0;
    };
    Found find(const QString& section, const QString& key) const;
    void buildIndex() const;

    QString m_fileName;
    TextContent m_content;
    bool m_readable = true;
    bool m_hasFile = false;
    bool m_dirty = false;
    // Where the first of each section and key stands; rebuilt after a write.
    mutable QHash<QString, qsizetype> m_keyLines;
    mutable QSet<QString> m_sections;
    mutable bool m_indexed = false;
};

}
