/*
 * Reads and edits INI text kept as a list of lines, so a write changes only the line of its key or
 * inserts one, and comments and layout stay as they are. Lookups go through an index of section
 * and key names, folded for case, built on the first read and dropped by every write; among
 * duplicate keys the first wins. Values are trimmed, unquoted and capped on reading and quoted
 * when needed on writing, so they survive a round trip. Changes reach the file through UpdateFile,
 * which the destructor also calls.
 */
#include "platform/ini/IniFile.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace ini {

namespace {

// Where a line stands in the layout: a section header, a key line, or anything else.
enum class LineKind { Other, Section, Key };

struct LineInfo {
    LineKind kind = LineKind::Other;
    // A view into the classified line, valid only while that line string stays unchanged.
    QStringView name;
    qsizetype valueStart = 0; // index just past the equals sign of a key line
};

LineInfo classify(const QString& line)
{
    LineInfo info;
    const QStringView text(line);
    const QStringView lead = text.trimmed();
    if (lead.isEmpty())
        return info;
    // A header is checked before any equals sign, so "[a=b]" names a section.
    if (lead.front() == u'[') {
        // A header without its closing bracket still names a section: the nearest reading.
        qsizetype close = lead.indexOf(u']');
        if (close < 0)
            close = lead.size();
        info.kind = LineKind::Section;
        info.name = lead.mid(1, close - 1).trimmed();
        return info;
    }
    const qsizetype eq = text.indexOf(u'=');
    // No equals sign, or one as the first character, makes the line Other.
    if (eq <= 0)
        return info;
    const QStringView key = text.left(eq).trimmed();
    if (key.isEmpty())
        return info;
    info.kind = LineKind::Key;
    info.name = key;
    // An index into the untrimmed line, so writers can keep the key part before it.
    info.valueStart = eq + 1;
    return info;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString folded(QStringView name)
{
    return name.toString().toCaseFolded();
}

// One lookup text for a section and key, folded for case; the leading length keeps
// ("ab", "c") apart from ("a", "bc").
QString keyId(QStringView section, QStringView key)
{
    QString id;
    id.reserve(1 + section.size() + key.size());
    // Folded with a placeholder in front, then the placeholder becomes the section length:
    // ("ab","c") and ("a","bc") both give "abc", but behind 2 and 1. Lengths above 0xFFFF are
    // capped.
    id.append(QChar(u'\0')).append(section).append(key);
    id = std::move(id).toCaseFolded();
    id[0] = QChar(static_cast<char16_t>(std::min<qsizetype>(section.size(), 0xFFFF)));
    return id;
}

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

QString cleanValue(QStringView raw)
{
    QStringView v = raw.trimmed();
    // Only one pair of matching quotes is removed; text like 'a" keeps both quote marks.
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (v.size() > IniFile::MaxValueLength) {
        v = v.left(IniFile::MaxValueLength);
        if (v.back().isHighSurrogate()) // never keep half of a character
            v.chop(1);
    }
    return v.toString();
}

// A line break inside a value would end the line and let the rest pose as keys of its own;
// leading or trailing blanks and surrounding quotes would be lost on reading, so such a
// value is written inside quotes, which the reader removes.
QString encodeValue(const QString& value)
{
    QString v = value;
    // Line breaks become spaces before quoting.
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    const bool quoted = v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
    // " a" is written as the text " a" inside double quotes, and 'x' likewise inside double
    // quotes; cleanValue later strips just the outer pair and gets the value back.
    if (v != v.trimmed() || quoted)
        return u'"' + v + u'"';
    return v;
}

}

IniFile::IniFile(const QString& fileName)
    : m_fileName(fileName)
    , m_hasFile(true)
{
    // UpdateFile refuses to write when this reports Unreadable.
    m_readable = ReadTextFile(fileName, m_content) != ReadResult::Unreadable;
}

IniFile::~IniFile()
{
    UpdateFile(); // at the end of a write pass; a failure has nobody to tell here
}

IniFile::IniFile(IniFile&& other) noexcept
    : m_fileName(std::move(other.m_fileName))
    , m_content(std::move(other.m_content))
    , m_readable(other.m_readable)
    , m_hasFile(other.m_hasFile)
    , m_dirty(other.m_dirty)
{
    // The moved-from object then writes nothing when it is destroyed.
    other.m_hasFile = false;
    other.m_dirty = false;
}

IniFile IniFile::FromBytes(const QByteArray& bytes)
{
    IniFile f;
    f.m_content = DecodeText(bytes);
    return f;
}

// Keys before the first header are never indexed, so they cannot be found or read.
void IniFile::buildIndex() const
{
    if (m_indexed)
        return;
    m_keyLines.clear();
    m_sections.clear();
    QStringView section;
    bool inSection = false;
    const QStringList& lines = m_content.lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineInfo info = classify(lines.at(i));
        if (info.kind == LineKind::Section) {
            section = info.name;
            inSection = true;
            m_sections.insert(folded(section));
        } else if (inSection && info.kind == LineKind::Key) {
            const QString id = keyId(section, info.name);
            if (!m_keyLines.contains(id)) // the first of duplicates wins
                m_keyLines.insert(id, i);
        }
    }
    m_indexed = true;
}

IniFile::Found IniFile::find(const QString& section, const QString& key) const
{
    buildIndex();
    const auto it = m_keyLines.constFind(keyId(section, key));
    if (it == m_keyLines.constEnd())
        return {};
    // The value start is worked out again from the line, since the index keeps only line numbers.
    return { it.value(), classify(m_content.lines.at(it.value())).valueStart };
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Found f = find(section, key);
    if (f.line < 0)
        return defaultValue;
    return cleanValue(QStringView(m_content.lines.at(f.line)).mid(f.valueStart));
}

// Accepts a sign and the hex prefixes 0x, $ or x: "$FFFFFFFF" gives -1 and "-0x10" gives -16.
// value is left untouched on failure.
bool IniFile::ParseInteger(const QString& text, int32_t& value)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    } else if (s.startsWith(u'$') || s.startsWith(u'x', Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(1);
    }
    if (s.isEmpty())
        return false;
    uint64_t acc = 0;
    for (QChar c : s) {
        const int d = c >= u'0' && c <= u'9'           ? c.unicode() - u'0'
                      : base == 16 && c >= u'a' && c <= u'f' ? c.unicode() - u'a' + 10
                      : base == 16 && c >= u'A' && c <= u'F' ? c.unicode() - u'A' + 10
                                                             : -1;
        if (d < 0)
            return false;
        acc = acc * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        // Checked after every digit, so acc never overflows before it is rejected.
        if (acc > 0xFFFFFFFFull)
            return false;
    }
    int64_t v;
    if (base == 16) {
        v = static_cast<int32_t>(static_cast<uint32_t>(acc)); // eight hex digits cover the negative numbers too
    } else {
        v = static_cast<int64_t>(acc);
        // Negative decimals may reach 2147483648, so "-2147483648" fits once negated.
        if (v > (negative ? 2147483648LL : 2147483647LL))
            return false;
    }
    value = static_cast<int32_t>(negative ? -v : v);
    return true;
}

int32_t IniFile::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const
{
    int32_t v = defaultValue;
    return ParseInteger(ReadString(section, key, QString()), v) ? v : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any non-zero integer is true; text that is not an integer gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::ParseFloat(const QString& text, double& value)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    bool ok = false;
    double v = c.toDouble(s, &ok);
    // "3,5" becomes 3.5. "1,000" is rejected by the group-separator option and then read here as
    // 1.0.
    if (!ok && s.count(u',') == 1 && !s.contains(u'.')) // written where the decimal separator is a comma
        v = c.toDouble(QString(s).replace(u',', u'.'), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    double v = defaultValue;
    return ParseFloat(ReadString(section, key, QString()), v) ? v : defaultValue;
}

QString IniFile::FormatFloat(double value)
{
    // 15 significant digits keep the written text short.
    return QString::number(value, 'g', 15);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // The index is dropped before find rebuilds it, since this call may add lines.
    m_indexed = false;
    m_dirty = true;
    QStringList& lines = m_content.lines;
    const QString encoded = encodeValue(value);
    const Found f = find(section, key);
    if (f.line >= 0) {
        QString& line = lines[f.line];
        // The key keeps its text, but indentation and blanks around the equals sign go: "  Name =
        // x" becomes "Name=" plus the new value.
        line = line.left(f.valueStart - 1).trimmed() + u'=' + encoded;
        return;
    }
    const QString newLine = key + u'=' + encoded;
    // Into the first section of that name, after its last non-blank line.
    qsizetype insertAt = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const LineInfo info = classify(lines.at(i));
        if (info.kind == LineKind::Section) {
            if (insertAt >= 0)
                break;
            inSection = sameName(info.name, section);
            if (inSection)
                insertAt = i + 1;
        } else if (inSection && !lines.at(i).trimmed().isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (insertAt >= 0) {
        lines.insert(insertAt, newLine);
    } else {
        // An absent section is appended at the end, its header spelled as given.
        lines.append(u'[' + section + u']');
        lines.append(newLine);
    }
}

void IniFile::WriteInteger(const QString& section, const QString& key, int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FormatFloat(value));
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return find(section, key).line >= 0;
}

bool IniFile::SectionExists(const QString& section) const
{
    buildIndex();
    return m_sections.contains(folded(section));
}

bool IniFile::UpdateFile()
{
    // Nothing changed, or no file name was given.
    if (!m_dirty || !m_hasFile)
        return true;
    if (!m_readable) // never replace a file whose content we could not see
        return false;
    if (!WriteTextFile(m_fileName, m_content))
        return false;
    // Cleared only after a write succeeds, so a failed write is tried again at the next call or by
    // the destructor.
    m_dirty = false;
    return true;
}

}
