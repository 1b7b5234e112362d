/*
 * Builds the paths of the fake chip libraries under the build directory named by
 * VORNVIEW_BINARY_DIR, and gives a test a private log file. FakeChipLog publishes that log's path
 * in FAKE_CHIP_LOG while the object lives and removes the variable when it ends, so the log stays
 * inside the object's temporary directory.
 */
#pragma once
// test-needs: fake_acamdll_full fake_acamdll_no_getflip fake_acamdll_no_init fake_acamdll_init_fails fake_smiutility_full fake_smiutility_no_running fake_smiutility_no_setgpio fake_smiutility_create_fails
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <ostream>

// Lets gtest show QString values in failure messages as quoted text instead of raw bytes.
inline void PrintTo(const QString& AText, std::ostream* AOut) { *AOut << '"' << AText.toStdString() << '"'; }

// Where the fake chip libraries were built, and the log they write.
inline QString FakeChipLibrary(const QString& AChip, const QString& AVariant, const QString& AFile)
{
    return qEnvironmentVariable("VORNVIEW_BINARY_DIR") + "/fakes/" + AChip + "/" + AVariant + "/" + AFile;
}

class FakeChipLog {
public:
    FakeChipLog() { qputenv("FAKE_CHIP_LOG", path().toUtf8()); }
    ~FakeChipLog() { qunsetenv("FAKE_CHIP_LOG"); }
    QString path() const { return m_dir.filePath("chip.log"); }
    QStringList lines() const
    {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are dropped, and a log that was never written or was cleared gives an empty
        // list.
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void clear() const { QFile::remove(path()); }

private:
    QTemporaryDir m_dir;
};
