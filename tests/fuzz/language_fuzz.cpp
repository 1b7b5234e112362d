// The language table over arbitrary bytes, and its texts used as format and time patterns.
#include <QByteArray>
#include <QTime>

#include "FuzzSupport.h"
#include "common/u_Language.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const TLanguage l(ini::IniFile::FromBytes(bytes));
    const Tu_VornViewTTS& tts = l.u_VornViewTTS();
    for (int i = 0; i < 3; ++i)
        fuzz::check(i < tts.SpeechCount || tts.SpeechIndex[i].isEmpty());

    // Whatever a pack gives as a pattern, the result is one harmless file-name part.
    const QTime t(23, 59, 58);
    for (const QString& pattern : { l.FileSaveFormatStr(), QString::fromUtf8(bytes) }) {
        const QString name = FormatFileSaveTime(pattern, t);
        fuzz::check(!name.isEmpty() && name != QStringLiteral("."));
        fuzz::check(!name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral("..")));
        for (QChar c : name)
            fuzz::check(c.unicode() >= 0x20 && c.unicode() != 0x7F);
        fuzz::check(name.toUtf8().size() <= 200);
    }

    for (const QString& pattern : { l.u_EBookUI().MsgLimit, l.u_OCRConfig().txtLabelDeskew, QString::fromUtf8(bytes) }) {
        FormatLanguageText(pattern, { QStringLiteral("500"), QStringLiteral("500") });
        FormatLanguageText(pattern, { -999.0 });
        FormatLanguageText(pattern, { 1, 2.5, QStringLiteral("x") });
        FormatLanguageText(pattern, {});
    }
    return 0;
}
