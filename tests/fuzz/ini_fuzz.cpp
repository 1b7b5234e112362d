// The ini reader over arbitrary bytes: reading never fails, and a value written is read back.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include "FuzzSupport.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    ini::IniFile f = ini::IniFile::FromBytes(bytes);

    // Names taken from the input itself reach sections and keys that really exist.
    const QString text = QString::fromUtf8(bytes);
    static const QRegularExpression separators(QStringLiteral("[\\[\\]=\\r\\n]"));
    const QStringList parts = text.split(separators, Qt::SkipEmptyParts);
    QStringList names = { QStringLiteral("OTHER"), QStringLiteral("ZoomValue"), QString() };
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i)
        names << parts[i].trimmed();
    for (const QString& section : names)
        for (const QString& key : names) {
            const QString v = f.ReadString(section, key, QStringLiteral("\x01"));
            fuzz::check(v.size() <= ini::IniFile::MaxValueLength);
            fuzz::check(f.ValueExists(section, key) || v == QStringLiteral("\x01"));
            f.ReadInteger(section, key, 0);
            f.ReadFloat(section, key, 0.0);
            f.SectionExists(section);
        }

    // Any value without a line break, written under a plain name, reads back as written.
    const QString section = QStringLiteral("Fuzz");
    const QString key = QStringLiteral("Value");
    QString value = text.left(ini::IniFile::MaxValueLength - 2);
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    if (!value.isEmpty() && value.back().isHighSurrogate())
        value.chop(1);
    f.WriteString(section, key, value);
    f.WriteInteger(section, QStringLiteral("Number"), static_cast<int32_t>(size));
    const ini::IniFile again = ini::IniFile::FromBytes(f.ToBytes());
    // The input may hold its own [Fuzz] section earlier on; the first one is the one written.
    fuzz::check(again.ReadString(section, key, QString()) == value);
    fuzz::check(again.ReadInteger(section, QStringLiteral("Number"), -1) == static_cast<int32_t>(size));
    return 0;
}
