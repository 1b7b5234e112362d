/*
 * Checks the include layering of the source tree. It walks every .h and .cpp file under one folder
 * of the tree named by VORNVIEW_SOURCE_DIR and collects the #include lines that match a pattern.
 * One test first proves that the scan finds real includes. That way the two layering tests, which
 * expect no match at all, cannot pass over an empty or wrong tree.
 */
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

// The lower floors build without the upper ones: common/ sees only platform/, and platform/ sees
// none of the program's own folders. An include against that order ties the floors together again.
namespace {

// Each hit reads "path relative to the root: trimmed line". Files that cannot be opened are
// skipped, so an unreadable file adds no hits.
QStringList IncludesOf(const QString& folder, const QRegularExpression& wanted)
{
    QStringList found;
    const QString root = qEnvironmentVariable("VORNVIEW_SOURCE_DIR");
    QDirIterator it(root + QLatin1Char('/') + folder, { QStringLiteral("*.h"), QStringLiteral("*.cpp") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (const QString& line : lines)
            if (wanted.match(line).hasMatch())
                found << path.mid(root.size() + 1) + QStringLiteral(": ") + line.trimmed();
    }
    return found;
}

TEST(Floors, SourcesAreThere)
{
    ASSERT_FALSE(qEnvironmentVariable("VORNVIEW_SOURCE_DIR").isEmpty());
    const QRegularExpression any(QStringLiteral("^#include \"platform/"));
    EXPECT_FALSE(IncludesOf(QStringLiteral("common"), any).isEmpty());
}

TEST(Floors, CommonIncludesNothingAboveIt)
{
    const QRegularExpression upward(QStringLiteral("^\\s*#\\s*include\\s+[\"<](video|draw|doctools|app)/"));
    // Comparing the joined list with an empty string makes a failure print every offending file
    // and line.
    EXPECT_EQ(IncludesOf(QStringLiteral("common"), upward).join(QLatin1Char('\n')), QString());
}

TEST(Floors, PlatformIncludesNoneOfTheProgramsFolders)
{
    const QRegularExpression upward(QStringLiteral("^\\s*#\\s*include\\s+[\"<](common|video|draw|doctools|app)/"));
    EXPECT_EQ(IncludesOf(QStringLiteral("platform"), upward).join(QLatin1Char('\n')), QString());
}

}
