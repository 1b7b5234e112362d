/*
 * Tests TLanguage, a text pack driven by a table: each Entry pairs an INI section and key with a
 * built-in Korean default and an accessor that returns the field it fills, so these tests reach
 * every field through the table rather than by name. Packs are built from no file, from INI bytes
 * through ini::IniFile, from the user or program folder, and from the shipped English file. The
 * tests also cover the lifetime of the global Language object and FormatFileSaveTime's cleaning of
 * file names. They also check FormatLanguageText's printf-like placeholders, which hand a
 * malformed pattern back unchanged.
 */
#include "common/u_Language.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

#include "platform/ini/IniFile.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace {

// True when any UTF-16 unit lies in the Hangul syllables block U+AC00..U+D7A3; the tests use it to
// tell a Korean default from a translated text.
bool hasHangul(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

// Builds a pack from INI text held in memory, so no folder or file is touched.
TLanguage fromText(const char* text)
{
    return TLanguage(ini::IniFile::FromBytes(QByteArray(text)));
}

// Reads the value a table entry landed in, through the table's own accessor.
QString valueOf(const TLanguage& l, const TLanguage::Entry& e)
{
    // Entry::Field takes a mutable pack, so the const one is cast; callers only read through the
    // returned reference.
    return e.Field(const_cast<TLanguage&>(l));
}

}

TEST(Language, WithoutAFileEveryTextIsKorean)
{
    QTemporaryDir user, app;
    // Both folders are empty temporary directories, so no file is found and every field keeps its
    // default.
    const TLanguage l(user.path() + "/", app.path() + "/");
    EXPECT_EQ(l.u_MainUI().MsgCapture, QString::fromUtf8("로 파일이 저장 되었습니다."));
    EXPECT_EQ(l.FileSaveFormatStr(), QString::fromUtf8("hh시nn분ss초"));
    EXPECT_EQ(l.Language(), "Korean");
    EXPECT_EQ(l.u_SettingUI().Title, QString::fromUtf8("환경설정"));
    EXPECT_EQ(l.u_OCRConfig().txtLabelDeskew, QString::fromUtf8("원본의 기울기는 %5.1f도 입니다"));
    // Every table entry except the pack's own name must contain Hangul, which shows that no
    // default is blank or left in another language.
    for (const TLanguage::Entry& e : TLanguage::Entries()) {
        if (QLatin1String(e.Key) == QLatin1String("Language"))
            continue; // the pack's name, never shown
        const QString text = valueOf(l, e);
        EXPECT_TRUE(hasHangul(text)) << e.Section << "/" << e.Key << ": " << text.toStdString();
    }
    // SpeechCount is not a table entry; its default of 3 is what makes three voice names hold
    // defaults.
    EXPECT_EQ(l.u_VornViewTTS().SpeechCount, 3);
    EXPECT_EQ(l.u_VornViewTTS().SpeechIndex[0], QString::fromUtf8("한국어 남"));
    EXPECT_EQ(l.u_VornViewTTS().SpeechIndex[1], QString::fromUtf8("한국어 여"));
    EXPECT_EQ(l.u_VornViewTTS().SpeechIndex[2], QString::fromUtf8("영어 여"));
}

TEST(Language, TheTableHoldsEveryKeyOfTheSeventeenSectionsInOrder)
{
    const auto& entries = TLanguage::Entries();
    QStringList sections;
    // Keyed by "section/key", so a key read by several fields is seen more than once and its
    // defaults can be compared.
    std::map<QString, QString> defaults; // section/key -> default
    for (const TLanguage::Entry& e : entries) {
        // A section is appended only when it differs from the previous entry's, so a section whose
        // entries were split apart in the table would appear twice and fail the comparison below.
        if (sections.isEmpty() || sections.back() != QLatin1String(e.Section))
            sections << QLatin1String(e.Section);
        const QString id = QLatin1String(e.Section) + "/" + QLatin1String(e.Key);
        const QString def = QString::fromUtf16(e.Default);
        // emplace reports added == false for a second field with an already seen key; that field's
        // default must equal the first one's.
        const auto [it, added] = defaults.emplace(id, def);
        if (!added) {
            EXPECT_EQ(it->second, def) << "a key shared by several fields has one text: " << id.toStdString();
        }
    }
    EXPECT_EQ(sections,
        (QStringList { "COMMON", "HINT_MENU", "HINT_VIEW", "HINT_BOARD", "HINT_SUBMENU", "CAPTION_POPUP", "CAPTION_TTS",
            "CAPTION_MESSAGE", "SETTING", "AUTO", "SETTING_FORM", "VIDEO_FORM", "MAIN_FORM", "EBOOK_UI", "TTSATTR_UI",
            "VORNVIEWTTS", "OCRCONFIG_UI" }));
    // The speech window's resume text, its three file messages, its sound-output message and its
    // question before replacing edited text, the text recognition's eleven messages, the OCR
    // settings window's missing-library note, the e-book window's nine messages, the fourteen
    // messages of the pictures' writers, the board and the settings folder, the video window's
    // thirteen, the toolbar's four, the settings window's seven messages and ten camera
    // property names, and the platform layer's fifty-three sentences (one of them sharing the
    // key of the picture writers' own) are keys of our own, beyond the fixed ones.
    EXPECT_EQ(entries.size(), 435u); // 436 reads with SpeechCount
    // 435 entries but 422 distinct keys: thirteen entries reuse a key already read for another
    // field, as SUBBTN_EXIT fills the BtnExit of five sub-menus.
    EXPECT_EQ(defaults.size(), 422u); // 423 distinct keys with SpeechCount

    // Every field is filled by exactly one entry: writing a marker through each accessor
    // reaches a different field each time.
    QTemporaryDir none;
    // Same empty folder for user and program, so the pack holds only defaults while its field
    // addresses are taken.
    TLanguage l(none.path() + "/", none.path() + "/");
    QSet<const QString*> fields;
    // A set of field addresses: if two entries returned the same field, the set would be smaller
    // than the table.
    for (const TLanguage::Entry& e : entries)
        fields.insert(&e.Field(l));
    EXPECT_EQ(fields.size(), qsizetype(entries.size()));
}

TEST(Language, AFileSettingSomeKeysKeepsTheDefaultsOfTheOthers)
{
    // Only a few keys are given, one of them with an empty value.
    const TLanguage l = fromText(
        "[MAIN_FORM]\nMsgCapture= saved.\nButtonNaviHide=\n"
        "[SETTING_FORM]\nButtonOK=OK\nImageInterpolation=Smooth\n"
        "[HINT_VIEW]\nEBook=To e-book\nOCR_PDF=PDF!\n");
    EXPECT_EQ(l.u_MainUI().MsgCapture, "saved.");
    EXPECT_EQ(l.u_MainUI().ButtonNaviHide, "") << "an empty value stays empty";
    // A key absent from the file keeps its Korean default.
    EXPECT_EQ(l.u_MainUI().ButtonNaviShow, QString::fromUtf8("보이기"));
    EXPECT_EQ(l.u_SettingUI().ButtonConfirm, "OK");
    // The file key ImageInterpolation fills chkImageInterpolation, so where a value lands is
    // decided by the table, not by matching field names.
    EXPECT_EQ(l.u_SettingUI().chkImageInterpolation, "Smooth");
    EXPECT_EQ(l.Hint_View().Export_EBook, "To e-book");
    // OCR_PDF is read from HINT_VIEW yet lands in Hint_OCR: a file section need not match the
    // accessor that groups the field.
    EXPECT_EQ(l.Hint_OCR().OCR_PDF, "PDF!");
    EXPECT_EQ(l.Hint_OCR().OCR_TXT, QString::fromUtf8("텍스트 파일로 저장"));
    EXPECT_EQ(l.FileSaveFormatStr(), QString::fromUtf8("hh시nn분ss초"));
}

TEST(Language, OneSubMenuKeyFillsEveryLikeNamedField)
{
    // A single key under HINT_SUBMENU, checked against all five sub-menu accessors below.
    const TLanguage l = fromText("[HINT_SUBMENU]\nSUBBTN_EXIT=Leave\n");
    for (const QString& exit : { l.Hint_SubCompare().BtnExit, l.Hint_SubMovie().BtnExit, l.Hint_SubAreaAF().BtnExit,
             l.Hint_SubAreaEBook().BtnExit, l.Hint_SubAreaTTS().BtnExit })
        EXPECT_EQ(exit, "Leave");
    // The sub-menus' other keys keep their defaults.
    EXPECT_EQ(l.Hint_SubAreaAF().BtnSave, QString::fromUtf8("저장"));
    EXPECT_EQ(l.Hint_SubAreaTTS().BtnTTS, QString::fromUtf8("음성으로 읽기"));
}

TEST(Language, SpeechCountDecidesHowManyVoiceNamesAreRead)
{
    struct Case {
        const char* text;
        int32_t count;
        std::array<QString, 3> names;
    };
    // The array holds three names, so a count of 5 still reads only three; a count of 1 reads one
    // name and blanks the rest; a count of 2 without names keeps the first two defaults; zero or
    // negative counts blank every name yet are kept as written; a value that is not a number
    // leaves the default count 3 with its three default names.
    const Case cases[] = {
        { "[VORNVIEWTTS]\nSpeechCount=5\nSpeechIndex0=a\nSpeechIndex1=b\nSpeechIndex2=c\nSpeechIndex3=d\nSpeechIndex4=e\n",
            5, { "a", "b", "c" } },
        { "[VORNVIEWTTS]\nSpeechCount=1\nSpeechIndex0=a\nSpeechIndex1=b\n", 1, { "a", "", "" } },
        { "[VORNVIEWTTS]\nSpeechCount=2\n", 2, { QString::fromUtf8("한국어 남"), QString::fromUtf8("한국어 여"), "" } },
        { "[VORNVIEWTTS]\nSpeechCount=0\nSpeechIndex0=a\n", 0, { "", "", "" } },
        { "[VORNVIEWTTS]\nSpeechCount=-7\n", -7, { "", "", "" } },
        { "[VORNVIEWTTS]\nSpeechCount=many\n", 3, { QString::fromUtf8("한국어 남"), QString::fromUtf8("한국어 여"), QString::fromUtf8("영어 여") } },
    };
    for (const Case& c : cases) {
        const TLanguage l = fromText(c.text);
        EXPECT_EQ(l.u_VornViewTTS().SpeechCount, c.count) << c.text;
        EXPECT_EQ(l.u_VornViewTTS().SpeechIndex, c.names) << c.text;
    }
}

TEST(Language, TheUserFoldersFileIsReadInPlaceOfTheProgramFolders)
{
    QTemporaryDir user, app;
    // With only the program folder's file, its text is used.
    ASSERT_TRUE(testfiles::WriteBytes(app.filePath("Language.ini"), "[COMMON]\nLanguage=English\n"));
    {
        const TLanguage l(user.path() + "/", app.path() + "/");
        EXPECT_EQ(l.Language(), "English");
    }
    // The user file starts with a UTF-8 byte order mark and uses CR LF line ends; both must be
    // read, and its presence makes the program folder's file ignored.
    ASSERT_TRUE(testfiles::WriteBytes(user.filePath("Language.ini"), "\xEF\xBB\xBF[COMMON]\r\nLanguage=Mine\r\n"));
    const TLanguage l(user.path() + "/", app.path() + "/");
    EXPECT_EQ(l.Language(), "Mine");
    // FileName reports the path that was actually read.
    EXPECT_EQ(l.FileName(), user.filePath("Language.ini"));
}

TEST(Language, TheUnitReadsThroughTheUserFolderAndWritesNothing)
{
    // TempHome gives a temporary home whose files the unit reads as the user folder's.
    TempHome home;
    ASSERT_TRUE(testfiles::WriteBytes(home.file("Language.ini"), "[MAIN_FORM]\nMsgCaptionCapture=Shot\n"));
    const QByteArray before = testfiles::ReadBytes(home.file("Language.ini"));
    // Initialization creates the global Language pack; Finalization must set it back to null.
    u_Language::Initialization();
    ASSERT_TRUE(Language);
    EXPECT_EQ(Language->u_MainUI().MsgCaptionCapture, "Shot");
    u_Language::Finalization();
    EXPECT_FALSE(Language);
    // Comparing the bytes before and after shows that loading and freeing wrote nothing back.
    EXPECT_EQ(testfiles::ReadBytes(home.file("Language.ini")), before);
}

TEST(Language, TheTimePatternNamesOneSafeFileNamePart)
{
    // 21:05:07, so minutes and seconds show their leading zeros.
    const QTime t(21, 5, 7);
    struct Case {
        QString pattern;
        QString expected;
    };
    // hh, nn and ss become two-digit hour, minute and second, and other letters, capitals
    // included, stay literal. Slashes and backslashes become underscores, "../" shrinks to "._",
    // and control characters vanish. A pattern left empty or made only of dots gives the fallback
    // "210507".
    const Case cases[] = {
        { "hh-nn-ss", "21-05-07" },
        { QString::fromUtf8("hh시nn분ss초"), QString::fromUtf8("21시05분07초") },
        { "hhh nnn sss", "21h 05n 07s" },
        { "HH-dd-yyyy", "HH-dd-yyyy" },
        { "../../etc/hh", "._._etc_21" },
        { "..\\..\\hh", "._._21" },
        { "a\tb\nc\x01hh", "abc21" },
        { "...", "210507" },
        { "", "210507" },
        { "/", "_" },
        { "..", "210507" },
        { "\x1b\x7f", "210507" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFileSaveTime(c.pattern, t), c.expected) << c.pattern.toStdString();

    // 3000 Hangul syllables take 9000 UTF-8 bytes; the name must be cut to at most 200 bytes yet
    // not to nothing.
    const QString longName = FormatFileSaveTime(QString(3000, QChar(0xD55C)) + "hh", t);
    EXPECT_LE(longName.toUtf8().size(), 200);
    EXPECT_FALSE(longName.isEmpty());

    const TLanguage l = fromText("[COMMON]\nFileSaveFormatStr=hh-nn-ss\n");
    // The member form uses the pack's own FileSaveFormatStr.
    EXPECT_EQ(l.FormatFileSaveTime(t), "21-05-07");
}

TEST(Language, FormatTextsFillTheirPlaceholders)
{
    QTemporaryDir none;
    const TLanguage l(none.path() + "/", none.path() + "/");
    // MsgLimit's default has two %s, each filled with "500".
    EXPECT_EQ(FormatLanguageText(l.u_EBookUI().MsgLimit, { QString("500"), QString("500") }),
        QString::fromUtf8("처리 가능한 500 페이지 수를 넘어섰습니다. PDF를 만들경우 500 페이지 이하로 제한됩니다."));
    // %5.1f pads to five characters: -999.0 already fills them, while 3.14159 becomes "  3.1".
    EXPECT_EQ(FormatLanguageText(l.u_OCRConfig().txtLabelDeskew, { -999.0 }),
        QString::fromUtf8("원본의 기울기는 -999.0도 입니다"));
    EXPECT_EQ(FormatLanguageText(l.u_OCRConfig().txtLabelDeskew, { 3.14159 }),
        QString::fromUtf8("원본의 기울기는   3.1도 입니다"));

    struct Case {
        QString pattern;
        std::initializer_list<QVariant> args;
        QString expected;
    };
    // Shown rules: %% is a literal percent, "-" left-aligns, a width pads, ".n" cuts a string,
    // "n:" picks the argument by index, %.3d pads with zeros after the sign, %x gives upper-case
    // hex, %e gives fifteen decimals, and an integer for %s prints as text.
    const Case cases[] = {
        { "%s and %s", { QString("a"), QString("b") }, "a and b" },
        { "100%%", {}, "100%" },
        { "[%-5s]", { QString("ab") }, "[ab   ]" },
        { "[%5s]", { QString("ab") }, "[   ab]" },
        { "[%.2s]", { QString("abcdef") }, "[ab]" },
        { "%1:s %0:s", { QString("x"), QString("y") }, "y x" },
        { "%d/%.3d/%x", { 7, -5, 255 }, "7/-005/FF" },
        { "%.2f %e", { 2.0, 1 }, "2.00 1.000000000000000e+00" },
        { "%s", { 42 }, "42" },
        // Malformed or hostile patterns come back as written.
        { "%s %s %s", { QString("only one") }, "%s %s %s" },
        { "%d", { QString("text") }, "%d" },
        { "%f", { QString("text") }, "%f" },
        { "%n %p", { 1, 2 }, "%n %p" },
        { "%999999999s", { QString("a") }, "%999999999s" },
        { "%.99999f", { 1.0 }, "%.99999f" },
        { "%*d", { 1, 2 }, "%*d" },
        { "%5:s", { QString("a") }, "%5:s" },
        { "tail %", { QString("a") }, "tail %" },
        { "%5.", { 1.0 }, "%5." },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatLanguageText(c.pattern, c.args), c.expected) << c.pattern.toStdString();
}

TEST(Language, SavedTextsReadBackTheSame)
{
    QTemporaryDir user, app;
    ASSERT_TRUE(testfiles::WriteBytes(user.filePath("Language.ini"),
        "[COMMON]\nLanguage=Test\n[VORNVIEWTTS]\nSpeechCount=2\nSpeechIndex0=first\n[Other]\nKept=1\n"));
    TLanguage l(user.path() + "/", app.path() + "/");
    ASSERT_TRUE(l.SaveINI());
    const ini::IniFile written(user.filePath("Language.ini"));
    EXPECT_EQ(written.ReadString("Other", "Kept", {}), "1");
    // Reading the written file back must give every table value, the count and the voice names
    // unchanged.
    const TLanguage again(written);
    for (const TLanguage::Entry& e : TLanguage::Entries())
        EXPECT_EQ(valueOf(again, e), valueOf(l, e)) << e.Section << "/" << e.Key;
    EXPECT_EQ(again.u_VornViewTTS().SpeechCount, 2);
    EXPECT_EQ(again.u_VornViewTTS().SpeechIndex, l.u_VornViewTTS().SpeechIndex);
}

// The English pack shipped beside the program must give every text, keep the placeholders its
// users fill, and keep the leading space of the sentence endings appended to a count.
TEST(Language, ShippedEnglishPackIsComplete)
{
    // VORNVIEW_SOURCE_DIR names the source tree that holds the shipped pack.
    const QString shipped = qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + "/resources/shipped/Language.ini";
    ASSERT_TRUE(QFileInfo::exists(shipped)) << shipped.toStdString();
    const ini::IniFile file(shipped);
    const TLanguage l(file);
    // A placeholder is "%", any of "-", digits and ".", then s, d or f; comparing the lists in
    // order catches a translation that drops, adds or reorders one.
    static const QRegularExpression placeholder(QStringLiteral("%[-0-9.]*[sdf]"));
    auto placeholders = [](const QString& s) {
        QStringList all;
        for (auto it = placeholder.globalMatch(s); it.hasNext();)
            all << it.next().captured();
        return all;
    };
    for (const TLanguage::Entry& e : TLanguage::Entries()) {
        const QString where = QString::fromLatin1(e.Section) + "/" + QString::fromLatin1(e.Key);
        // The key must be in the file itself; a field filled from its default would not count.
        EXPECT_TRUE(file.ValueExists(QLatin1String(e.Section), QLatin1String(e.Key))) << where.toStdString();
        const QString text = valueOf(l, e);
        EXPECT_FALSE(text.isEmpty()) << where.toStdString();
        // No Hangul means no Korean default shows through the translation.
        EXPECT_FALSE(hasHangul(text)) << where.toStdString();
        EXPECT_EQ(placeholders(text), placeholders(QString::fromUtf16(e.Default))) << where.toStdString();
    }
    EXPECT_EQ(l.u_MainUI().MsgAutoCapture.left(1), QStringLiteral(" "));
    EXPECT_EQ(l.FileSaveFormatStr(), QStringLiteral("hh-nn-ss"));
}
