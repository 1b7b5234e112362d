/*
 * Keeps the search-site list for the program: the constructor reads "SearchSite.lst", or builds it
 * from the built-in templates when it is missing or unreadable, and splits it into a default block
 * and a custom block of "name = template" entries. The destructor writes both blocks back. The
 * settings window edits the custom block through an attached combo box: Push saves a copy, Apply
 * copies the box's items in, and Pop or SetWithDefault replace the block and refill the box. Item
 * i of the box is always site i, so one index serves the box, the entries and the configured site.
 */
#include "common/u_SearchSite.h"
#include "common/u_SettingsFolder.h"

#include "common/u_Config.h"
#include "platform/core/Runtime.h"
#include "platform/sys/Paths.h"
#include "platform/ini/TextFile.h"

std::unique_ptr<TSearchSite> SearchSite;

namespace {

constexpr QLatin1String DefaultMarker("!default");
constexpr QLatin1String CustomMarker("!custom");

// Lowers only A to Z, whatever the locale, so "NAVER" matches "naver" while other letters are
// compared as they are.
QString asciiLower(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

bool isMarker(const QString& line, QLatin1String marker)
{
    return line.size() == marker.size() && asciiLower(line) == marker; // no trimming: " !custom" is no marker
}

// Skips to the first marker line, then returns the first line before the other marker whose
// lowered name part equals name. The line comes back whole, spelled as in the file. With no marker
// or no match, an empty entry "name = " is returned. Example: for "!default", "google = A",
// "!custom", "Google = B", the custom google entry is "Google = B".
QString findEntry(const QStringList& lines, QLatin1String marker, QLatin1String otherMarker, const QString& name)
{
    qsizetype i = 0;
    while (i < lines.size() && !isMarker(lines.at(i), marker))
        ++i;
    for (++i; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (isMarker(line, otherMarker))
            break;
        if (asciiLower(TSearchSite::NamePart(line)) == name)
            return line;
    }
    return name + QStringLiteral(" = ");
}

}

TSearchSiteList TSearchSite::BuiltInTemplates()
{
    return {
        QStringLiteral("https://www.google.com/search?hl=ko&source=hp&biw=1264&bih=593&q=<#KEYWORD#>&aqi=g10&aql=&oq="),
        QStringLiteral("https://search.naver.com/search.naver?where=nexearch&query=<#KEYWORD#>&fbm=1"),
        QStringLiteral("https://search.daum.net/search?w=tot&t__nil_searchbox=btn&q=<#KEYWORD#>"),
        QStringLiteral("https://search.nate.com/search/all.html?s=&sc=&afc=&j=&thr=sbma&nq=&q=<#KEYWORD#>"),
        QStringLiteral("https://search.yahoo.com/search;_ylt=Qk27w1mc4Tdy83pLr_WzHtaY5_g0?p=<#KEYWORD#>&toggle=1&cop=mss&ei=UTF-8&fr=yfp-t-714"),
    };
}

QString TSearchSite::NamePart(const QString& entry)
{
    // eq <= 0 rejects both a line without '=' and one that starts with it. Only the first '='
    // splits, so "q = a=b" gives the name "q" and the value "a=b".
    const qsizetype eq = entry.indexOf(u'=');
    return eq <= 0 ? QString() : core::Trim(entry.left(eq));
}

QString TSearchSite::ValuePart(const QString& entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    return eq <= 0 ? QString() : core::Trim(entry.mid(eq + 1));
}

void TSearchSite::ParseLines(const QStringList& lines, TSearchSiteList& defaultSite, TSearchSiteList& customSite)
{
    for (int i = 0; i < SearchSiteCount; ++i) {
        const QString name = QLatin1String(SearchSiteNames[i]);
        defaultSite[i] = findEntry(lines, DefaultMarker, CustomMarker, name);
        customSite[i] = findEntry(lines, CustomMarker, DefaultMarker, name);
    }
}

TSearchSite::TSearchSite(const QString& folder)
    : FConstantSite(BuiltInTemplates())
    , FSearchSiteFileName(folder + QStringLiteral("SearchSite.lst"))
{
    ini::TextContent content;
    // Ok keeps the file's lines as read, extra lines included. Missing and Unreadable both start
    // with the built-in templates in both blocks, but only Unreadable also blocks the write at
    // exit.
    switch (ini::ReadTextFile(FSearchSiteFileName, content)) {
    case ini::ReadResult::Ok:
        FSearchSiteFile = content.lines;
        break;
    case ini::ReadResult::Unreadable:
        FFileUnreadable = true;
        [[fallthrough]];
    case ini::ReadResult::Missing: {
        TSearchSiteList built;
        for (int i = 0; i < SearchSiteCount; ++i)
            built[i] = QLatin1String(SearchSiteNames[i]) + QStringLiteral(" = ") + FConstantSite[i];
        BuildLines(built, built);
        break;
    }
    }
    ParseLines(FSearchSiteFile, FDefaultSite, FCustomSite);
}

TSearchSite::~TSearchSite()
{
    // Rebuilding from the two blocks drops every line of the read file that was not a marker or a
    // found entry.
    BuildLines(FDefaultSite, FCustomSite);
    // A list that exists but could not be read at start is the user's: never replace it with ours.
    if (FFileUnreadable)
        return;
    ini::TextContent content;
    content.lines = FSearchSiteFile;
    if (!ini::WriteTextFile(FSearchSiteFileName, content))
        u_SettingsFolder::NotWritten(FSearchSiteFileName);
}

void TSearchSite::BuildLines(const TSearchSiteList& defaults, const TSearchSiteList& custom)
{
    // A line break inside an entry would split it into lines that no longer parse as that site.
    auto oneLine = [](QString s) { return s.replace(u'\r', u' ').replace(u'\n', u' '); };
    // The lines always come out as the default marker, five defaults, the custom marker and five
    // custom entries, which is the layout findEntry reads back.
    FSearchSiteFile.clear();
    FSearchSiteFile.append(QString(DefaultMarker));
    for (const QString& e : defaults)
        FSearchSiteFile.append(oneLine(e));
    FSearchSiteFile.append(QString(CustomMarker));
    for (const QString& e : custom)
        FSearchSiteFile.append(oneLine(e));
}

QString TSearchSite::CurrentValue(int siteIndex) const
{
    if (siteIndex < 0 || siteIndex >= SearchSiteCount)
        return QString();
    return ValuePart(FCustomSite[siteIndex]);
}

QString TSearchSite::CurrentValue() const
{
    return Config ? CurrentValue(Config->DefaultConfig.SearchSiteIndex) : QString();
}

void TSearchSite::RefillCombo()
{
    if (!FSyncObject)
        return;
    // Only the template values go in, in site order, which keeps item i of the box matched to site
    // i.
    QStringList items;
    for (const QString& e : FCustomSite)
        items.append(ValuePart(e));
    FSyncObject->SetItems(items);
}

void TSearchSite::SetSyncObject(ISearchSiteCombo* combo)
{
    if (!combo)
        return;
    FSyncObject = combo;
    RefillCombo();
}

void TSearchSite::Push()
{
    FSiteMemory = FCustomSite;
}

void TSearchSite::Pop()
{
    FCustomSite = FSiteMemory;
    if (FSyncObject) {
        RefillCombo();
        FSyncObject->SetItemIndex(0);
    }
}

void TSearchSite::SetWithDefault()
{
    FCustomSite = FDefaultSite;
    if (FSyncObject) {
        RefillCombo();
        FSyncObject->SetItemIndex(0);
    }
}

void TSearchSite::Apply()
{
    if (!FSyncObject)
        return;
    const int index = FSyncObject->ItemIndex();
    if (index < 0)
        return;
    QStringList items = FSyncObject->Items();
    // The text typed in the box replaces the selected item before the items are copied back.
    if (index < items.size()) {
        FSyncObject->SetItem(index, FSyncObject->Text());
        items = FSyncObject->Items();
    }
    // Items past the fifth are ignored. Each entry is rebuilt with the lowercase site name,
    // whatever spelling the file used.
    for (int i = 0; i < SearchSiteCount; ++i) {
        const QString item = i < items.size() ? items.at(i) : QString(); // a short list leaves the site empty
        FCustomSite[i] = QLatin1String(SearchSiteNames[i]) + QStringLiteral(" = ") + item;
    }
}

namespace u_SearchSite {

void Initialization()
{
    SearchSite = std::make_unique<TSearchSite>(sys::UserFolder());
}

void Finalization()
{
    SearchSite.reset();
}

}
