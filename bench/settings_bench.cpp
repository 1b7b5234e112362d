// Reading the settings files at start: a complete language file and a configuration file.
#include <QByteArray>
#include <QStringList>
#include <benchmark/benchmark.h>

#include "common/u_Language.h"
#include "common/u_SearchSite.h"
#include "platform/ini/IniFile.h"

namespace {

// A language file that sets every key, as a translated pack would.
QByteArray fullLanguageFile()
{
    QString text;
    QString section;
    // Entries are walked in order, and a header is written only when the section differs from the
    // previous entry's. Entries of one section that are not adjacent would produce repeated
    // headers.
    for (const TLanguage::Entry& e : TLanguage::Entries()) {
        if (section != QLatin1String(e.Section)) {
            section = QLatin1String(e.Section);
            text += u'[' + section + QStringLiteral("]\r\n");
        }
        text += QLatin1String(e.Key) + u'=' + QString::fromUtf16(e.Default) + QStringLiteral(" (translated)\r\n");
    }
    // Prefixes the UTF-8 byte order mark; every line ends in CRLF.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void BM_LanguageFromFullFile(benchmark::State& state)
{
    const QByteArray bytes = fullLanguageFile();
    for (auto _ : state) {
        const TLanguage l(ini::IniFile::FromBytes(bytes));
        benchmark::DoNotOptimize(l.u_MainUI().MsgCapture.size());
    }
}
BENCHMARK(BM_LanguageFromFullFile)->Unit(benchmark::kMicrosecond);

void BM_LanguageBuiltInOnly(benchmark::State& state)
{
    for (auto _ : state) {
        // Parses an empty file on each pass, giving a cost with no keys set to compare against the
        // full file.
        const TLanguage l(ini::IniFile::FromBytes(QByteArray()));
        benchmark::DoNotOptimize(l.u_MainUI().MsgCapture.size());
    }
}
BENCHMARK(BM_LanguageBuiltInOnly)->Unit(benchmark::kMicrosecond);

void BM_SearchSiteParse(benchmark::State& state)
{
    // The lines are "!default" followed by one "name = template" line per site, then "!custom" and
    // a copy of those same site lines. This fills both lists from identical entries.
    QStringList lines { QStringLiteral("!default") };
    const TSearchSiteList t = TSearchSite::BuiltInTemplates();
    for (int i = 0; i < SearchSiteCount; ++i)
        lines << QLatin1String(SearchSiteNames[i]) + QStringLiteral(" = ") + t[i];
    lines << QStringLiteral("!custom") << lines.mid(1, SearchSiteCount);
    for (auto _ : state) {
        TSearchSiteList d, c;
        TSearchSite::ParseLines(lines, d, c);
        // Reading c[4] requires SearchSiteCount to be at least 5.
        benchmark::DoNotOptimize(c[4].size());
    }
}
BENCHMARK(BM_SearchSiteParse)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
