// The search-site parser over arbitrary bytes: every entry is its site's own line or the empty
// template, and the twelve lines written back parse to the same entries.
#include <QByteArray>

#include "FuzzSupport.h"
#include "common/u_SearchSite.h"
#include "platform/ini/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const QStringList lines = ini::DecodeText(bytes).lines;
    TSearchSiteList defaults, custom;
    TSearchSite::ParseLines(lines, defaults, custom);

    QStringList rewritten { QStringLiteral("!default") };
    for (int i = 0; i < SearchSiteCount; ++i) {
        const QString name = QLatin1String(SearchSiteNames[i]);
        for (const QString* e : { &defaults[i], &custom[i] }) {
            fuzz::check(TSearchSite::NamePart(*e).compare(name, Qt::CaseInsensitive) == 0);
            fuzz::check(*e == name + QStringLiteral(" = ") || lines.contains(*e));
            TSearchSite::ValuePart(*e);
        }
        rewritten << defaults[i];
    }
    rewritten << QStringLiteral("!custom");
    for (const QString& e : custom)
        rewritten << e;

    TSearchSiteList defaults2, custom2;
    TSearchSite::ParseLines(ini::DecodeText(ini::EncodeText({ rewritten, ini::TextEncoding::Utf8, false })).lines,
        defaults2, custom2);
    fuzz::check(defaults2 == defaults && custom2 == custom);
    return 0;
}
