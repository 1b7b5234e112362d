/*
 * Checks loading and saving of the speech text files. Loading picks the encoding from the bytes,
 * and refuses missing, oversized and undecodable files without touching the caller's text. Saving
 * writes UTF-8 and reports a folder that does not exist.
 */
#include "doctools/u_tts_TextFile.h"

#include "support/FileBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString Korean = QString::fromUtf8("안녕하세요. 글을 읽어 드립니다.\nline two");
}

TEST(TTSTextFile, ReadsUtf8WithOrWithoutMarkUtf16ByItsMarkElseTheKoreanCodePage)
{
    QTemporaryDir dir;
    QStringEncoder cp949("CP949");
    ASSERT_TRUE(cp949.isValid()) << "the Korean code page is available";
    const QByteArray legacy = cp949.encode(Korean);
    QStringEncoder utf16le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // The same Korean text in four encodings. UTF-16 is recognised only by its byte order mark,
    // which WriteBom makes the encoder emit.
    const std::pair<const char*, QByteArray> cases[] = {
        { "utf8", Korean.toUtf8() },
        { "utf8 with mark", QByteArray("\xEF\xBB\xBF") + Korean.toUtf8() },
        { "utf16 with mark", QByteArray(utf16le.encode(Korean)) },
        { "cp949", legacy },
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString file = dir.filePath(name);
        ASSERT_TRUE(testfiles::WriteBytes(file, bytes));
        QString text;
        ASSERT_EQ(LoadTTSText(file, text), TTTSTextResult::Ok);
        EXPECT_EQ(text, Korean);
    }
}

TEST(TTSTextFile, RefusesMissingOversizedAndUndecodableFiles)
{
    QTemporaryDir dir;
    QString text = QStringLiteral("kept");
    EXPECT_EQ(LoadTTSText(dir.filePath("none.txt"), text), TTTSTextResult::Missing);
    const QString big = dir.filePath("big.txt");
    // One byte past TTSTextFileLimit is refused while exactly the limit loads. ASCII bytes make
    // the character count equal the byte count.
    ASSERT_TRUE(testfiles::WriteBytes(big, QByteArray(TTSTextFileLimit + 1, 'a')));
    EXPECT_EQ(LoadTTSText(big, text), TTTSTextResult::TooLarge);
    const QString atLimit = dir.filePath("limit.txt");
    ASSERT_TRUE(testfiles::WriteBytes(atLimit, QByteArray(TTSTextFileLimit, 'a')));
    QString limitText;
    EXPECT_EQ(LoadTTSText(atLimit, limitText), TTTSTextResult::Ok);
    EXPECT_EQ(limitText.size(), TTSTextFileLimit);
    // Bytes that are neither UTF-8 nor the Korean code page.
    const QString binary = dir.filePath("binary.bin");
    ASSERT_TRUE(testfiles::WriteBytes(binary, QByteArray("\xFF\xFF\xFF\x80\x80", 5)));
    text = QStringLiteral("kept");
    EXPECT_EQ(LoadTTSText(binary, text), TTTSTextResult::Undecodable);
    // A failed load leaves the output argument as it was.
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST(TTSTextFile, SavesUtf8AndReportsAFolderItCannotWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("out.txt");
    ASSERT_TRUE(SaveTTSText(file, Korean));
    EXPECT_EQ(testfiles::ReadBytes(file), Korean.toUtf8());
    // The missing parent folders are not created, so the save reports false.
    EXPECT_FALSE(SaveTTSText(dir.filePath("no/such/folder/out.txt"), Korean));
}
