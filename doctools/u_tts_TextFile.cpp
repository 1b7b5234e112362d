/*
 * Reads and writes the speech window's text files. Reading checks the size limit, then decodes by
 * the data's leading byte-order mark or as UTF-8, then, when no mark was found, as CP949. Writing
 * saves UTF-8 through a save file that only replaces the target on commit.
 */
#include "doctools/u_tts_TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// AText is changed only on a clean decode, so a failed first try leaves it free for the CP949 try.
bool Decode(QStringDecoder& ADecoder, const QByteArray& ABytes, QString& AText)
{
    if (!ADecoder.isValid())
        return false;
    QString text = ADecoder.decode(ABytes);
    if (ADecoder.hasError())
        return false;
    AText = std::move(text);
    return true;
}

}

TTTSTextResult LoadTTSText(const QString& AFileName, QString& AText)
{
    QFile f(AFileName);
    if (!f.exists())
        return TTTSTextResult::Missing;
    if (!f.open(QIODevice::ReadOnly))
        return TTTSTextResult::Unreadable;
    if (f.size() > TTSTextFileLimit)
        return TTTSTextResult::TooLarge;
    // Read no more than the limit even if the file grew since its size was taken.
    const QByteArray bytes = f.read(TTSTextFileLimit + 1);
    if (bytes.size() > TTSTextFileLimit)
        return TTTSTextResult::TooLarge;
    if (f.error() != QFileDevice::NoError)
        return TTTSTextResult::Unreadable;

    const auto marked = QStringConverter::encodingForData(bytes);
    QStringDecoder byMark(marked.value_or(QStringConverter::Utf8), QStringConverter::Flag::Stateless);
    if (Decode(byMark, bytes, AText))
        return TTTSTextResult::Ok;
    // A file with a byte-order mark that does not decode is not retried in CP949.
    if (!marked) {
        QStringDecoder legacy("CP949", QStringConverter::Flag::Stateless);
        if (Decode(legacy, bytes, AText))
            return TTTSTextResult::Ok;
    }
    return TTTSTextResult::Undecodable;
}

bool SaveTTSText(const QString& AFileName, const QString& AText)
{
    QSaveFile f(AFileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = AText.toUtf8();
    // An incomplete write skips commit, and the uncommitted save file is discarded, leaving the
    // old file as it was.
    return f.write(bytes) == bytes.size() && f.commit();
}
