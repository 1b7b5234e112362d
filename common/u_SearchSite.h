#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// The five web-search sites with a built-in, a default and a custom URL template each, kept in
// "SearchSite.lst" in the user folder. "<#KEYWORD#>" in a template stands for the search text.

inline constexpr int SearchSiteCount = 5;
inline constexpr std::array<const char*, SearchSiteCount> SearchSiteNames = { "google", "naver", "daum", "nate", "yahoo" };
inline constexpr const char* SearchSiteKeyword = "<#KEYWORD#>";

using TSearchSiteList = std::array<QString, SearchSiteCount>;

// The settings window's editable search-site combo box as the site list needs it.
class ISearchSiteCombo {
public:
    virtual ~ISearchSiteCombo() = default;
    virtual void SetItems(const QStringList& items) = 0;
    virtual QStringList Items() const = 0;
    virtual void SetItem(int index, const QString& text) = 0;
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    virtual QString Text() const = 0;
};

class TSearchSite {
public:
    // folder: where "SearchSite.lst" lives (with a trailing "/").
    explicit TSearchSite(const QString& folder);
    ~TSearchSite();
    TSearchSite(const TSearchSite&) = delete;
    TSearchSite& operator=(const TSearchSite&) = delete;

    // The template of the configured site; empty when the configured index is not a site.
    QString CurrentValue() const;
    QString CurrentValue(int siteIndex) const;

    void SetSyncObject(ISearchSiteCombo* combo);
    ISearchSiteCombo* SyncObject() const { return FSyncObject; }

    void Push();
    void Pop();
    void SetWithDefault();
    void Apply();

    const TSearchSiteList& ConstantSite() const { return FConstantSite; }
    const TSearchSiteList& DefaultSite() const { return FDefaultSite; }
    const TSearchSiteList& CustomSite() const { return FCustomSite; }
    const QString& SearchSiteFileName() const { return FSearchSiteFileName; }

    // The parts of an entry line: around its first equals sign, trimmed; empty without one.
    static QString NamePart(const QString& entry);
    static QString ValuePart(const QString& entry);
    // Finds the entries of the two blocks in the lines of a site list.
    static void ParseLines(const QStringList& lines, TSearchSiteList& defaultSite, TSearchSiteList& customSite);
    static TSearchSiteList BuiltInTemplates();

private:
    void BuildLines(const TSearchSiteList& defaults, const TSearchSiteList& custom);
    void RefillCombo();

    TSearchSiteList FSiteMemory;
    TSearchSiteList FConstantSite;
    TSearchSiteList FDefaultSite;
    TSearchSiteList FCustomSite;
    QString FSearchSiteFileName;
    QStringList FSearchSiteFile;
    ISearchSiteCombo* FSyncObject = nullptr; // not owned
    bool FFileUnreadable = false;
};

extern std::unique_ptr<TSearchSite> SearchSite;

namespace u_SearchSite {
// The site list lives in the unit of the basic objects; its initialisation calls these.
void Initialization();
// Frees SearchSite, which writes "SearchSite.lst".
void Finalization();
}
