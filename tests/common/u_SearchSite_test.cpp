/*
 * Tests TSearchSite, which keeps two copies of five search-site templates, a default block and a
 * custom block, as "name = value" lines read from SearchSite.lst in the given folder and written
 * back when the object is destroyed. ParseLines splits a file's lines at the "!default" and
 * "!custom" markers and places each line by its site name; NamePart and ValuePart split an entry
 * at its first "=". A bound ISearchSiteCombo mirrors the custom values. Push saves the custom
 * copy, Apply stores the combo's edited text in the selected slot, SetWithDefault copies the
 * defaults over, and Pop restores the saved copy.
 */
#include "common/u_SearchSite.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/u_Config.h"
#include "support/FileBytes.h"
#include "support/TempHome.h"

namespace {

// Stands in for the settings window's editable combo box.
class FakeCombo : public ISearchSiteCombo {
public:
    // Called with the five values when the combo is bound and again when the copy is restored.
    void SetItems(const QStringList& items) override { m_items = items; }
    QStringList Items() const override { return m_items; }
    void SetItem(int index, const QString& text) override { m_items[index] = text; }
    int ItemIndex() const override { return m_index; }
    // Selecting mirrors the chosen item into the edit text, as an editable combo box does; an
    // index outside the items leaves the text empty.
    void SetItemIndex(int index) override
    {
        m_index = index;
        m_text = index >= 0 && index < m_items.size() ? m_items[index] : QString();
    }
    QString Text() const override { return m_text; }
    // The user picks an entry and types over it.
    void Edit(int index, const QString& text)
    {
        // Selecting first and then overwriting the text leaves the stored item unchanged until
        // Apply copies the text over.
        SetItemIndex(index);
        m_text = text;
    }

private:
    QStringList m_items;
    int m_index = -1;
    QString m_text;
};

struct Folder {
    QTemporaryDir dir;
    // Carries a trailing slash, like the folder paths the constructors are given elsewhere.
    QString path() const { return dir.path() + "/"; }
    QString list() const { return dir.filePath("SearchSite.lst"); }
    void write(const QByteArray& bytes) const { ASSERT_TRUE(testfiles::WriteBytes(list(), bytes)); }
    QStringList lines() const
    {
        // Splits on LF and drops empty pieces, such as the one after the final newline.
        return QString::fromUtf8(testfiles::ReadBytes(list())).split('\n', Qt::SkipEmptyParts);
    }
};

QString entry(int i, const QString& value)
{
    // The canonical "name = value" form the class stores, with the site name at index i.
    return QLatin1String(SearchSiteNames[i]) + " = " + value;
}

}

TEST(SearchSite, WithoutAFileBothCopiesAreTheBuiltInSitesAndTheFileIsMadeAtExit)
{
    Folder d;
    const TSearchSiteList builtIn = TSearchSite::BuiltInTemplates();
    {
        // Scoped so that the destructor, which writes the file, runs before the folder is
        // inspected.
        TSearchSite s(d.path());
        for (int i = 0; i < SearchSiteCount; ++i) {
            EXPECT_EQ(s.DefaultSite()[i], entry(i, builtIn[i]));
            EXPECT_EQ(s.CustomSite()[i], entry(i, builtIn[i]));
            EXPECT_EQ(s.CurrentValue(i), builtIn[i]);
        }
        // Nothing is written while the object lives.
        EXPECT_FALSE(QFile::exists(d.list()));
    }
    // At exit the file holds the default block and then the custom block, each with all five sites
    // in table order.
    QStringList expected { "!default" };
    for (int i = 0; i < SearchSiteCount; ++i)
        expected << entry(i, builtIn[i]);
    expected << "!custom";
    for (int i = 0; i < SearchSiteCount; ++i)
        expected << entry(i, builtIn[i]);
    EXPECT_EQ(d.lines(), expected);
}

TEST(SearchSite, BuiltInTemplatesAreTheEnginesSearchPagesOverHttps)
{
    // Expected hosts and paths, indexed like the templates.
    const char* hosts[] = { "www.google.com", "search.naver.com", "search.daum.net", "search.nate.com", "search.yahoo.com" };
    const char* paths[] = { "/search", "/search.naver", "/search", "/search/all.html", "/search;_ylt=Qk27w1mc4Tdy83pLr_WzHtaY5_g0" };
    const TSearchSiteList t = TSearchSite::BuiltInTemplates();
    for (int i = 0; i < SearchSiteCount; ++i) {
        const QUrl url(t[i]);
        EXPECT_EQ(url.scheme(), "https") << t[i].toStdString();
        EXPECT_EQ(url.host(), hosts[i]);
        EXPECT_EQ(url.path(), paths[i]);
        // The placeholder holds "#", so it is looked for in the text rather than in the parsed query.
        EXPECT_TRUE(t[i].mid(t[i].indexOf(u'?')).contains(SearchSiteKeyword)) << t[i].toStdString();
    }
}

TEST(SearchSite, ParsesTheBlocksByTheirMarkersAndSiteNames)
{
    struct Case {
        const char* name;
        QStringList lines;
        TSearchSiteList defaults;
        TSearchSiteList custom;
    };
    // Shown rules: names match with spaces around them or none and in any letter case, and the
    // first match in a block wins, as with yahoo y1. Lines are kept exactly as written, and a
    // missing site gets "name = " in lower case. A marker counts only at the start of a line, in
    // any case and either order. Lines before the first marker, unknown or bare names and lines
    // starting with "=" are ignored.
    const Case cases[] = {
        { "custom block without nate",
            { "!default", "google = gd", "naver = nd", "daum = dd", "nate = td", "yahoo = yd",
              "!custom", "google = gc", "naver = nc", "daum = dc", "yahoo = yc" },
            { "google = gd", "naver = nd", "daum = dd", "nate = td", "yahoo = yd" },
            { "google = gc", "naver = nc", "daum = dc", "nate = ", "yahoo = yc" } },
        { "names without spaces and in capitals are found and kept as written",
            { "!custom", "Google=https://g.example/?q=<#KEYWORD#>", " NAVER\t=  n ", "!default" },
            { "google = ", "naver = ", "daum = ", "nate = ", "yahoo = " },
            { "Google=https://g.example/?q=<#KEYWORD#>", " NAVER\t=  n ", "daum = ", "nate = ", "yahoo = " } },
        { "a marker with a space in front is no marker",
            { "!default", "google = gd", " !custom", "naver = from the default block" },
            { "google = gd", "naver = from the default block", "daum = ", "nate = ", "yahoo = " },
            { "google = ", "naver = ", "daum = ", "nate = ", "yahoo = " } },
        { "markers in other letter case, comments, extra sites, duplicates and any order",
            { "# my list", "!DeFault", "bing = b", "yahoo = y1", "yahoo = y2", "=google", "google", "google = g",
              "!CUSTOM", "nate=t" },
            { "google = g", "naver = ", "daum = ", "nate = ", "yahoo = y1" },
            { "google = ", "naver = ", "daum = ", "nate=t", "yahoo = " } },
        { "no markers at all", { "google = g", "naver = n" },
            { "google = ", "naver = ", "daum = ", "nate = ", "yahoo = " },
            { "google = ", "naver = ", "daum = ", "nate = ", "yahoo = " } },
    };
    for (const Case& c : cases) {
        TSearchSiteList defaults, custom;
        // Both lists are filled by name, so they come out in the fixed five-site order whatever
        // the file's order.
        TSearchSite::ParseLines(c.lines, defaults, custom);
        EXPECT_EQ(defaults, c.defaults) << c.name;
        EXPECT_EQ(custom, c.custom) << c.name;
    }
}

TEST(SearchSite, NameAndValuePartsAreTrimmedAroundTheFirstEqualsSign)
{
    // Both parts are trimmed, the value at the first "=" only, so "a=b" stays whole; the trailing
    // control character is dropped too.
    EXPECT_EQ(TSearchSite::NamePart(" Google \t= a=b "), "Google");
    EXPECT_EQ(TSearchSite::ValuePart(" Google \t= a=b \x01"), "a=b");
    // An empty name before "=" and a line without "=" both give empty parts.
    EXPECT_EQ(TSearchSite::NamePart("=x"), "");
    EXPECT_EQ(TSearchSite::ValuePart("=x"), "");
    EXPECT_EQ(TSearchSite::ValuePart("no sign"), "");
}

TEST(SearchSite, AFileIsWrittenBackAsExactlyTwelveLines)
{
    Folder d;
    // CR LF line ends, a comment, an unknown site, a blank line and trailing text: after the
    // object is destroyed only the twelve lines remain, known entries as written and missing ones
    // as "name = ".
    d.write("; comment\r\n!default\r\ngoogle = gd\r\nbing = extra\r\n\r\n!custom\r\nGoogle=gc\r\nnaver = nc\r\n"
            "altavista = old\r\ntrailing text\r\n");
    { TSearchSite s(d.path()); }
    EXPECT_EQ(d.lines(), (QStringList { "!default", "google = gd", "naver = ", "daum = ", "nate = ", "yahoo = ",
                             "!custom", "Google=gc", "naver = nc", "daum = ", "nate = ", "yahoo = " }));
}

TEST(SearchSite, CrLfAndLfFilesParseTheSame)
{
    const QByteArray lf = "!default\ngoogle = gd\nnate = td\n!custom\nyahoo = yc\n";
    Folder a, b;
    a.write(lf);
    // The same lines with CR LF must yield the same entries, with no CR left in any value.
    b.write(QByteArray(lf).replace("\n", "\r\n"));
    TSearchSite sa(a.path()), sb(b.path());
    EXPECT_EQ(sa.DefaultSite(), sb.DefaultSite());
    EXPECT_EQ(sa.CustomSite(), sb.CustomSite());
    // Index 4 is the fifth site, yahoo.
    EXPECT_EQ(sb.CustomSite()[4], "yahoo = yc");
}

TEST(SearchSite, PushEditsAndPopRestoreTheCustomCopy)
{
    Folder d;
    TSearchSite s(d.path());
    FakeCombo combo;
    // Binding fills the combo with the five custom values.
    s.SetSyncObject(&combo);
    ASSERT_EQ(combo.Items().size(), SearchSiteCount);
    EXPECT_EQ(combo.Items()[1], TSearchSite::BuiltInTemplates()[1]);
    const TSearchSiteList before = s.CustomSite();

    // Saves the custom copy before the edits.
    s.Push();
    combo.Edit(2, "https://first.example/?q=<#KEYWORD#>");
    // Apply stores the combo's text in the selected slot under that site's canonical name.
    s.Apply();
    EXPECT_EQ(s.CustomSite()[2], "daum = https://first.example/?q=<#KEYWORD#>");
    combo.Edit(0, "https://second.example/?q=<#KEYWORD#>");
    s.Apply();
    EXPECT_EQ(s.CustomSite()[0], "google = https://second.example/?q=<#KEYWORD#>");
    EXPECT_EQ(s.CustomSite()[2], "daum = https://first.example/?q=<#KEYWORD#>");
    // Pop restores the pushed copy, refills the combo's items and selects the first one.
    s.Pop();
    EXPECT_EQ(s.CustomSite(), before);
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_EQ(combo.Items()[2], TSearchSite::ValuePart(before[2]));
}

TEST(SearchSite, DefaultsThenCancelLeaveTheCustomCopyAsPushed)
{
    Folder d;
    d.write("!default\ngoogle = gd\n!custom\ngoogle = gc\n");
    TSearchSite s(d.path());
    FakeCombo combo;
    s.SetSyncObject(&combo);
    s.Push();
    // SetWithDefault copies the default block over the custom one and refreshes the combo,
    // selecting the first item.
    s.SetWithDefault();
    EXPECT_EQ(s.CustomSite()[0], "google = gd");
    EXPECT_EQ(combo.Items()[0], "gd");
    EXPECT_EQ(combo.ItemIndex(), 0);
    s.Pop();
    EXPECT_EQ(s.CustomSite()[0], "google = gc");
    EXPECT_EQ(combo.Items()[0], "gc");
}

TEST(SearchSite, ApplyNeedsABoundComboWithASelection)
{
    Folder d;
    TSearchSite s(d.path());
    const TSearchSiteList before = s.CustomSite();
    // With no combo bound, Apply does nothing.
    s.Apply();
    EXPECT_EQ(s.CustomSite(), before);
    FakeCombo combo;
    s.SetSyncObject(&combo);
    s.SetSyncObject(nullptr); // changes nothing
    EXPECT_EQ(s.SyncObject(), &combo);
    // With no selection, Apply has no slot to write and leaves the copy as it was.
    combo.SetItemIndex(-1);
    s.Apply();
    EXPECT_EQ(s.CustomSite(), before);
}

TEST(SearchSite, CurrentValueFollowsTheConfiguredIndex)
{
    Folder d;
    d.write("!custom\nnaver = https://n.example/?q=<#KEYWORD#>\n");
    TSearchSite s(d.path());
    // Indices outside 0..4 give an empty value rather than failing.
    for (int bad : { -1, 5, 1000 })
        EXPECT_EQ(s.CurrentValue(bad), "");
    // Without the global Config there is no configured index, so the value is empty.
    EXPECT_EQ(s.CurrentValue(), "") << "no configuration yet";

    TempHome home;
    // Config is created in a temporary home so that its DefaultConfig.SearchSiteIndex can pick the
    // site.
    u_Config::Initialization();
    Config->DefaultConfig.SearchSiteIndex = 1;
    EXPECT_EQ(s.CurrentValue(), "https://n.example/?q=<#KEYWORD#>");
    Config->DefaultConfig.SearchSiteIndex = 7;
    EXPECT_EQ(s.CurrentValue(), "");
    u_Config::Finalization();
}

TEST(SearchSite, AnEntryWithALineBreakStaysOneLine)
{
    Folder d;
    {
        TSearchSite s(d.path());
        FakeCombo combo;
        s.SetSyncObject(&combo);
        // Text holding line breaks, a marker and a fake entry: the saved file still has twelve
        // lines, and the reloaded naver entry is still the built-in one, so none of the text
        // became an entry.
        combo.Edit(0, "https://x.example/?q=<#KEYWORD#>\n!custom\nnaver = evil");
        s.Apply();
    }
    const QStringList lines = d.lines();
    EXPECT_EQ(lines.size(), 12);
    TSearchSite again(d.path());
    EXPECT_EQ(TSearchSite::ValuePart(again.CustomSite()[1]), TSearchSite::BuiltInTemplates()[1]);
}

TEST(SearchSite, AListThatCannotBeReadIsNeverReplaced)
{
    Folder d;
    // A directory takes the list's place, so it cannot be read as a file.
    ASSERT_TRUE(QDir().mkdir(d.list()));
    {
        TSearchSite s(d.path());
        // The built-in templates are used instead.
        EXPECT_EQ(s.CurrentValue(0), TSearchSite::BuiltInTemplates()[0]);
    }
    // The destructor does not replace the directory with a file.
    EXPECT_TRUE(QFileInfo(d.list()).isDir());
}
