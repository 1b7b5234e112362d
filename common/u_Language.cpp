/*
 * Loads the program's display texts from a language file over built-in defaults, and formats the
 * time stamp of file names and the printf-like places those texts carry. TLanguage fills every
 * field through the static Entries table of section, key, default and accessor, plus up to three
 * speech names governed by SpeechCount. FormatFileSaveTime and FormatLanguageText treat their
 * patterns as untrusted: the first forces its result into one file-name component, and the second
 * returns the pattern untouched on any mismatch. LanguageTexts still works when the global
 * Language is null, and Initialization installs PlatformText as the platform layer's text source.
 */
#include "common/u_Language.h"

#include <QFileInfo>

#include "platform/ini/IniFile.h"
#include "platform/sys/Paths.h"

std::unique_ptr<TLanguage> Language;

TLanguage::TLanguage(const QString& userFolder, const QString& appFolder)
{
    const QString name = QStringLiteral("Language.ini");
    // A copy in the user folder takes precedence over the one beside the program. FFileName
    // records the file chosen, and SaveINI writes back to it.
    FFileName = QFileInfo::exists(userFolder + name) ? userFolder + name : appFolder + name;
    LoadINI(ini::IniFile(FFileName));
}

TLanguage::TLanguage(const ini::IniFile& file)
    : FFileName(file.FileName())
{
    LoadINI(file);
}

bool TLanguage::LoadINI(const ini::IniFile& file)
{
    // Each Entry's Field accessor returns a reference into this object, so one loop fills all the
    // text structs. A key the file lacks keeps the entry's built-in text.
    for (const Entry& e : Entries())
        e.Field(*this) = file.ReadString(QLatin1String(e.Section), QLatin1String(e.Key), QString::fromUtf16(e.Default));

    Tu_VornViewTTS& tts = Fu_VornViewTTS;
    const QString section = QLatin1String(SpeechSection);
    tts.SpeechCount = file.ReadInteger(section, QStringLiteral("SpeechCount"), DefaultSpeechCount);
    // Only the first SpeechCount names are read and the rest are cleared. With SpeechCount 2,
    // indices 0 and 1 are read and index 2 becomes empty; a zero or negative count clears all
    // three.
    for (int i = 0; i < static_cast<int>(tts.SpeechIndex.size()); ++i) {
        tts.SpeechIndex[i] = i < tts.SpeechCount
            ? file.ReadString(section, QStringLiteral("SpeechIndex%1").arg(i), QString::fromUtf16(DefaultSpeechNames()[i]))
            : QString();
    }
    return true;
}

bool TLanguage::SaveINI()
{
    ini::IniFile file(FFileName);
    for (const Entry& e : Entries())
        file.WriteString(QLatin1String(e.Section), QLatin1String(e.Key), e.Field(*this));
    const Tu_VornViewTTS& tts = Fu_VornViewTTS;
    const QString section = QLatin1String(SpeechSection);
    file.WriteInteger(section, QStringLiteral("SpeechCount"), tts.SpeechCount);
    // Writes no more names than the array holds, even when SpeechCount stored a larger number.
    for (int i = 0; i < static_cast<int>(tts.SpeechIndex.size()) && i < tts.SpeechCount; ++i)
        file.WriteString(section, QStringLiteral("SpeechIndex%1").arg(i), tts.SpeechIndex[i]);
    return file.UpdateFile();
}

QString TLanguage::FormatFileSaveTime(const QTime& time) const
{
    return ::FormatFileSaveTime(FFileSaveFormatStr, time);
}

namespace {

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    // Rejects C0 controls, DEL and the C1 range, invisible format characters such as direction
    // marks, and the Unicode line and paragraph separators.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || c.category() == QChar::Other_Format
        || u == 0x2028 || u == 0x2029;
}

// Long enough for any sensible pattern; short enough that folder, date and ".JPG" still fit
// the 255 bytes a file name may have.
constexpr qsizetype MaxNameBytes = 200;

}

QString FormatFileSaveTime(const QString& pattern, const QTime& time)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QStringView rest = QStringView(pattern).mid(i);
        // Each token consumes two characters through the extra ++i. For example, "hh-nn-ss" at
        // 9:05:07 gives "09-05-07", and "hhh" gives "09h".
        if (rest.startsWith(u"hh")) {
            out += twoDigits(time.hour());
            ++i;
        } else if (rest.startsWith(u"nn")) {
            out += twoDigits(time.minute());
            ++i;
        } else if (rest.startsWith(u"ss")) {
            out += twoDigits(time.second());
            ++i;
        } else {
            out += pattern.at(i);
        }
    }

    QString safe;
    for (QChar c : out) {
        if (c == u'/' || c == u'\\')
            safe += u'_';
        else if (!isControl(c))
            safe += c;
    }
    // The replacement repeats until no pair is left, so a run of any length collapses to one dot:
    // "...." becomes ".." and then ".".
    while (safe.contains(QStringLiteral("..")))
        safe.replace(QStringLiteral(".."), QStringLiteral("."));
    // The limit is counted in UTF-8 bytes, not characters. After a chop leaves a high surrogate at
    // the end, that surrogate goes too, so no half of a pair remains.
    while (safe.toUtf8().size() > MaxNameBytes) {
        safe.chop(1);
        if (!safe.isEmpty() && safe.back().isHighSurrogate())
            safe.chop(1);
    }
    // An empty, blank or lone-dot result would be no usable name, so the fixed form hhnnss, for
    // example "090507", stands in.
    if (safe.trimmed().isEmpty() || safe == QStringLiteral("."))
        safe = twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
    return safe;
}

namespace {

bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Bounds that no real text needs and that keep a hostile pattern from asking for huge output.
constexpr int MaxWidth = 256;
constexpr int MaxPrecision = 64;

// Only ASCII digits count, because isDigit alone would accept digits from other scripts. Parsing
// fails as soon as the value passes max, and also when no digit is found at all.
bool readNumber(const QString& p, qsizetype& i, int& value, int max)
{
    value = 0;
    const qsizetype start = i;
    while (i < p.size() && p.at(i).isDigit() && p.at(i).unicode() < 128) {
        value = value * 10 + (p.at(i).unicode() - u'0');
        if (value > max)
            return false;
        ++i;
    }
    return i > start;
}

}

QString FormatLanguageText(const QString& pattern, std::initializer_list<QVariant> args)
{
    return FormatLanguageText(pattern, std::vector<QVariant>(args));
}

QString FormatLanguageText(const QString& pattern, const std::vector<QVariant>& args)
{
    QString out;
    size_t next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        // A lone "%" at the end of the pattern makes the whole pattern come back unchanged.
        if (++i >= pattern.size())
            return pattern;
        if (pattern.at(i) == u'%') {
            out += u'%';
            continue;
        }
        // [index ":"] ["-"] [width] ["." precision] type
        int number = 0;
        const qsizetype save = i;
        // An explicit index sets which argument is used next, and later places continue from it.
        // "%1:s %s" with args a, b, c gives "b c". When no colon follows, the digits are re-read
        // below as the width.
        if (readNumber(pattern, i, number, 1024) && i < pattern.size() && pattern.at(i) == u':') {
            next = static_cast<size_t>(number);
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < pattern.size() && pattern.at(i) == u'-') {
            left = true;
            ++i;
        }
        int width = 0;
        if (i < pattern.size() && pattern.at(i).isDigit() && !readNumber(pattern, i, width, MaxWidth))
            return pattern;
        int precision = -1;
        if (i < pattern.size() && pattern.at(i) == u'.') {
            ++i;
            if (!readNumber(pattern, i, precision, MaxPrecision))
                return pattern;
        }
        if (i >= pattern.size() || next >= args.size())
            return pattern;
        const QVariant& arg = args[next++];
        QString piece;
        // The type letter is matched case-insensitively, so "%S" and "%D" behave like "%s" and
        // "%d".
        switch (pattern.at(i).toLower().unicode()) {
        case u's':
            if (!arg.canConvert<QString>())
                return pattern;
            piece = arg.toString();
            if (precision >= 0)
                piece.truncate(precision);
            break;
        case u'd':
        case u'u':
        case u'x': {
            if (!isIntegral(arg))
                return pattern;
            const bool hex = pattern.at(i).toLower() == u'x';
            piece = hex ? QString::number(arg.toULongLong(), 16).toUpper() : arg.toString();
            // For integers the precision is a minimum digit count, with zeros placed after the
            // sign: "%.3d" of -7 gives "-007".
            if (precision > 0) {
                const bool negative = piece.startsWith(u'-');
                QString digits = negative ? piece.mid(1) : piece;
                digits = digits.rightJustified(precision, u'0');
                piece = negative ? u'-' + digits : digits;
            }
            break;
        }
        case u'f':
        case u'e':
        case u'g': {
            if (!isFloating(arg) && !isIntegral(arg))
                return pattern;
            const char form = static_cast<char>(pattern.at(i).toLower().unicode());
            // Without a precision, %f shows two decimals, and %e and %g use 15 digits.
            const int defaultPrecision = form == 'f' ? 2 : 15;
            piece = QString::number(arg.toDouble(), form, precision >= 0 ? precision : defaultPrecision);
            break;
        }
        default:
            return pattern;
        }
        // The width pads with spaces and never truncates. "%-5d" of 42 gives "42" followed by
        // three spaces.
        out += left ? piece.leftJustified(width, u' ') : piece.rightJustified(width, u' ');
    }
    return out;
}

const TLanguage& LanguageTexts()
{
    if (Language)
        return *Language;
    // Made on the first call that finds Language null, from an ini file given no name, and kept
    // until the program exits.
    static const TLanguage builtIn { ini::IniFile(QString()) };
    return builtIn;
}

QString PlatformText(core::Text id, const QStringList& args)
{
    const auto& texts = LanguageTexts().UserMessage().Platform;
    const auto i = static_cast<size_t>(id);
    if (i >= texts.size())
        return {};
    // The args arrive as strings, so a place other than %s fails the type check and the sentence
    // comes back unfilled. An id beyond the table yields an empty string.
    return FormatLanguageText(texts[i], std::vector<QVariant>(args.begin(), args.end()));
}

namespace u_Language {

void Initialization()
{
    Language = std::make_unique<TLanguage>(sys::UserFolder(), sys::AppPath());
    core::setTextSource(&PlatformText);
}

void Finalization()
{
    // The platform's text source is detached before the table is freed.
    core::setTextSource(nullptr);
    Language.reset(); // the language file is only ever read
}

}
