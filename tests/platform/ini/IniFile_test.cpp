/*
 * Tests an INI reader and writer. Sections and keys match regardless of letter case, the first
 * entry of a key wins, and spaces and one matched pair of quotes are trimmed. Values are cut at
 * MaxValueLength, and UTF-8 or UTF-16 with any line break reads alike. Writes change the in-memory
 * copy at once and reach the disk on UpdateFile or when the object is destroyed, keeping the
 * file's other lines, its line breaks and its encoding.
 */
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/FileBytes.h"

using ini::IniFile;

namespace {

QByteArray readAll(const QString& name) { return testfiles::ReadBytes(name); }

void writeAll(const QString& name, const QByteArray& bytes)
{
    ASSERT_TRUE(testfiles::WriteBytes(name, bytes));
}

// Puts a byte order mark in front, then writes each QChar as one UTF-16 unit in the chosen order,
// so 'A' (0x0041) gives 41 00 little-endian and 00 41 big-endian.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

}

TEST(IniFile, ReadsValuesByTheProfileRules)
{
    // Lines before the first section belong to none. A repeated key, or a section repeated in
    // other case, adds nothing over the first entry, yet a new key under [MAIN] is still found.
    // Lines without '=' or with nothing before it define no key.
    const IniFile f = IniFile::FromBytes(
        "junk before any section\n"
        "Key=not in a section\n"
        "[Main]\n"
        "  Name =  value with spaces  \n"
        "NAME=second wins never\n"
        "Quoted=\"  kept inside  \"\n"
        "Single='single'\n"
        "Mixed=\"mixed'\n"
        "TwoPairs=\"\"a\"\"\n"
        "Empty=\n"
        "no equals sign here\n"
        "=no key\n"
        "Eq=a=b\n"
        "[ other ]\n"
        "Name=other section\n"
        "[MAIN]\n"
        "Late=from the second Main\n"
        "Name=duplicate section\n");
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    };
    // Quotes go only when both ends hold the same mark, and only once: ""a"" loses its outer pair
    // to give "a", while "mixed' keeps both. Spaces inside the quotes stay.
    const Case cases[] = {
        { "main", "name", "value with spaces" },
        { "Main", "Quoted", "  kept inside  " },
        { "Main", "Single", "single" },
        { "Main", "Mixed", "\"mixed'" },
        { "Main", "TwoPairs", "\"a\"" },
        { "Main", "Empty", "" },
        { "Main", "Eq", "a=b" },
        { "Other", "Name", "other section" },
        { "Main", "Late", "from the second Main" },
        { "Main", "Missing", "<default>" },
        { "Main", "no equals sign here", "<default>" },
        { "Nowhere", "Key", "<default>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.ReadString(c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;
    EXPECT_TRUE(f.ValueExists("MAIN", "EMPTY"));
    EXPECT_FALSE(f.ValueExists("Main", "Missing"));
    EXPECT_TRUE(f.SectionExists("other"));
    EXPECT_FALSE(f.SectionExists("none"));
}

TEST(IniFile, CutsLongValuesAt2047CharactersWithoutSplittingACharacter)
{
    const QString longValue(5000, u'x');
    const IniFile plain = IniFile::FromBytes(("[S]\nK=" + longValue + "\n").toUtf8());
    // 5000 characters are cut to MaxValueLength, which the test name puts at 2047.
    EXPECT_EQ(plain.ReadString("S", "K", {}), QString(IniFile::MaxValueLength, u'x'));

    // A character outside the basic plane straddling the limit is dropped whole.
    const QString straddle = QString(IniFile::MaxValueLength - 1, u'y') + QString::fromUcs4(U"\U0001F600") + "zz";
    const IniFile f = IniFile::FromBytes(("[S]\nK=" + straddle + "\n").toUtf8());
    // The emoji fills the UTF-16 units at indexes 2046 and 2047, so keeping 2047 units would cut
    // it in half; the value ends after 2046 instead.
    EXPECT_EQ(f.ReadString("S", "K", {}), QString(IniFile::MaxValueLength - 1, u'y'));
}

TEST(IniFile, LineBreaksAndEncodingsReadAlike)
{
    const QString text = QString::fromUtf8("[섹션]\r\n키=값\r\nB=2\r\n");
    // The same text as UTF-8 with CRLF, LF or CR alone, as UTF-8 with its byte order mark, and as
    // UTF-16 in both byte orders; every form must give the same section, key and value.
    const QByteArray forms[] = {
        text.toUtf8(),
        QString(text).replace("\r\n", "\n").toUtf8(),
        QString(text).replace("\r\n", "\r").toUtf8(),
        "\xEF\xBB\xBF" + text.toUtf8(),
        utf16(text, false),
        utf16(text, true),
    };
    for (const QByteArray& bytes : forms) {
        const IniFile f = IniFile::FromBytes(bytes);
        EXPECT_EQ(f.ReadString(QString::fromUtf8("섹션"), QString::fromUtf8("키"), {}), QString::fromUtf8("값"));
        EXPECT_EQ(f.ReadInteger(QString::fromUtf8("섹션"), "b", 0), 2);
    }
}

TEST(IniFile, ParsesIntegersInTheFormsItAccepts)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
    };
    // Accepted forms are decimal with an optional sign and surrounding spaces, and hexadecimal
    // after 0x, 0X or $. Hex fills 32 bits and is read as signed, so 0xFFFFFFFF is -1, while
    // decimal must fit int32. Trailing letters, a fraction or a bare prefix fail.
    const Case cases[] = {
        { "12", true, 12 },
        { "-5", true, -5 },
        { "+7", true, 7 },
        { " 8 ", true, 8 },
        { "0x1F", true, 31 },
        { "0X10", true, 16 },
        { "$ff", true, 255 },
        { "0xFFFFFFFF", true, -1 },
        { "2147483647", true, 2147483647 },
        { "-2147483648", true, INT32_MIN },
        { "2147483648", false, 0 },
        { "99999999999", false, 0 },
        { "0x100000000", false, 0 },
        { "", false, 0 },
        { "abc", false, 0 },
        { "12abc", false, 0 },
        { "0x", false, 0 },
        { "1.5", false, 0 },
        { "-", false, 0 },
    };
    for (const Case& c : cases) {
        // The 4242 seed shows that a failed parse leaves the output untouched.
        int32_t v = 4242;
        EXPECT_EQ(IniFile::ParseInteger(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 4242) << c.text;
    }
    const IniFile f = IniFile::FromBytes("[S]\nA=abc\nB=2\nC=0\nD=\n");
    // Text that is not a number and an empty value both give the default.
    EXPECT_EQ(f.ReadInteger("S", "A", 9), 9);
    EXPECT_EQ(f.ReadInteger("S", "D", 9), 9);
    // ReadBool reads 2 as true and 0 as false; for A and Missing the result equals the default
    // passed.
    EXPECT_TRUE(f.ReadBool("S", "B", false));
    EXPECT_FALSE(f.ReadBool("S", "C", true));
    EXPECT_TRUE(f.ReadBool("S", "A", true));
    EXPECT_FALSE(f.ReadBool("S", "Missing", false));
}

TEST(IniFile, ParsesFloatsAndFormatsThemInTheCLocale)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // A comma counts as the decimal point and exponents are read; infinity, NaN, a value beyond
    // double's range such as 1e999, and a thousands separator are rejected.
    const Case cases[] = {
        { "1.5", true, 1.5 },
        { "1,5", true, 1.5 },
        { "-2E3", true, -2000 },
        { "1.10000002384186", true, 1.10000002384186 },
        { "abc", false, 0 },
        { "", false, 0 },
        { "inf", false, 0 },
        { "nan", false, 0 },
        { "1e999", false, 0 },
        { "1,000.5", false, 0 },
    };
    for (const Case& c : cases) {
        double v = 42;
        EXPECT_EQ(IniFile::ParseFloat(c.text, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : 42) << c.text;
    }
    // 1.1f widened to double is 1.1000000238418579..., which comes out rounded to 15 significant
    // digits; all three results match printf's %.15g in the C locale.
    EXPECT_EQ(IniFile::FormatFloat(static_cast<double>(1.1f)), "1.10000002384186");
    EXPECT_EQ(IniFile::FormatFloat(1.0), "1");
    EXPECT_EQ(IniFile::FormatFloat(0.25), "0.25");
}

TEST(IniFile, WritingReplacesInPlaceAndKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("t.ini");
    const QByteArray original = "; a comment\n"
                                "[First]\n"
                                "Keep=1\n"
                                "Change = old\n"
                                "\n"
                                "[Unknown]\n"
                                "Odd line\n"
                                "X=y\n";
    writeAll(name, original);
    IniFile f(name);
    // Case-insensitive matching makes this rewrite the existing "Change = old" line, which keeps
    // the file's spelling of the key but loses the spaces around '='.
    f.WriteString("first", "CHANGE", "new");
    // A new key in an existing section goes right after that section's last entry, ahead of the
    // blank line.
    f.WriteInteger("First", "Added", -3);
    // A section the file lacks is added at the end, its keys in write order; true is stored as 1.
    f.WriteBool("Later", "Flag", true);
    f.WriteFloat("Later", "Zoom", static_cast<double>(1.1f));
    EXPECT_EQ(f.ReadString("FIRST", "change", {}), "new") << "a write is seen by the next read";
    EXPECT_EQ(readAll(name), original) << "nothing reaches the disk before the update";
    EXPECT_TRUE(f.UpdateFile());
    EXPECT_EQ(readAll(name),
        "; a comment\n"
        "[First]\n"
        "Keep=1\n"
        "Change=new\n"
        "Added=-3\n"
        "\n"
        "[Unknown]\n"
        "Odd line\n"
        "X=y\n"
        "[Later]\n"
        "Flag=1\n"
        "Zoom=1.10000002384186\n");
}

TEST(IniFile, WritingKeepsLineBreaksAndEncodingOfTheFile)
{
    QTemporaryDir dir;
    const QString crlf = dir.filePath("crlf.ini");
    writeAll(crlf, "[S]\r\nA=1\r\n");
    // The temporary IniFile is destroyed at the end of this statement, and that alone saves the
    // change with the file's CRLF breaks kept.
    IniFile(crlf).WriteString("S", "A", "2");
    EXPECT_EQ(readAll(crlf), "[S]\r\nA=2\r\n");

    const QString wide = dir.filePath("wide.ini");
    writeAll(wide, utf16("[S]\r\nA=1\r\n", false));
    // A UTF-16 little-endian file stays so, with its byte order mark and CRLF breaks, also for a
    // character outside ASCII.
    IniFile(wide).WriteString("S", "A", QString::fromUtf8("두"));
    EXPECT_EQ(readAll(wide), utf16(QString::fromUtf8("[S]\r\nA=두\r\n"), false));
}

TEST(IniFile, ValuesSurviveAWriteAndReadUnchanged)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("r.ini");
    // Each value would be trimmed or unquoted if stored bare, holds '=' or ';', or sits at the
    // length cap, so the writer must store it in a form that reads back exactly.
    const QString values[] = {
        "plain", "", "  leading and trailing  ", "\"quoted\"", "'single'", "a=b;c", QString(IniFile::MaxValueLength, u'z'),
        QString::fromUtf8("한글 값"),
    };
    {
        // Leaving this block destroys f, which saves the writes before the second object reads the
        // file.
        IniFile f(name);
        for (int i = 0; i < int(std::size(values)); ++i)
            f.WriteString("S", QString("K%1").arg(i), values[i]);
    }
    const IniFile f(name);
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(f.ReadString("S", QString("K%1").arg(i), "<missing>"), values[i]) << i;
}

TEST(IniFile, ALineBreakInAValueCannotAddKeys)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("n.ini");
    IniFile(name).WriteString("S", "Path", "x\n[Other]\r\nInjected=1");
    const IniFile f(name);
    EXPECT_FALSE(f.SectionExists("Other"));
    EXPECT_FALSE(f.ValueExists("S", "Injected"));
    // Each CR and each LF becomes a space, so the CRLF gives two spaces and the whole value stays
    // one line under [S].
    EXPECT_EQ(f.ReadString("S", "Path", {}), "x [Other]  Injected=1");
}

TEST(IniFile, AFileThatCannotBeReadOrWrittenIsLeftAlone)
{
    QTemporaryDir dir;
    // A folder where the file should be: it can be neither read nor replaced, even by root.
    const QString blocked = dir.filePath("blocked.ini");
    ASSERT_TRUE(QDir().mkdir(blocked));
    // The path names a folder, so reads return their defaults.
    IniFile f(blocked);
    EXPECT_FALSE(f.Readable());
    EXPECT_EQ(f.ReadString("S", "K", "def"), "def");
    f.WriteString("S", "K", "v");
    EXPECT_FALSE(f.UpdateFile());
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // A folder that cannot hold files: the write fails without a crash.
    const QString plainFile = dir.filePath("file");
    writeAll(plainFile, "x");
    // The parent is a plain file, so nothing can be made below it and that file keeps its
    // contents.
    IniFile g(plainFile + "/inside.ini");
    g.WriteString("S", "K", "v");
    EXPECT_FALSE(g.UpdateFile());
    EXPECT_EQ(readAll(plainFile), "x");
}

TEST(IniFile, AReadOnlyFileOrFolderIsNotWritten)
{
    // Permission bits do not stop root, so the checks below would not hold for it.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    QTemporaryDir dir;
    const QString name = dir.filePath("ro.ini");
    writeAll(name, "[S]\nK=old\n");
    QFile::setPermissions(name, QFile::ReadOwner);
    {
        IniFile f(name);
        EXPECT_EQ(f.ReadString("S", "K", {}), "old");
        f.WriteString("S", "K", "new");
        EXPECT_FALSE(f.UpdateFile());
    }
    EXPECT_EQ(readAll(name), "[S]\nK=old\n");

    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    IniFile g(folder + "/new.ini");
    g.WriteString("S", "K", "v");
    EXPECT_FALSE(g.UpdateFile());
    // Write permission is given back so that QTemporaryDir can delete the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
