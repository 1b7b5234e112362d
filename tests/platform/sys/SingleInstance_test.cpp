#include "platform/sys/SingleInstance.h"
#include "support/Pump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test keeps its locks and sockets in a runtime folder of its own.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_oldRuntime); }

    QTemporaryDir runtime;
    QTemporaryDir settings;
    QByteArray m_oldRuntime;
};

TEST_F(SingleInstanceTest, ALaterCopyOnTheSameFolderBringsTheFirstToTheFront)
{
    sys::SingleInstance first(settings.path());
    int activated = 0;
    first.OnActivate = [&] { ++activated; };
    ASSERT_TRUE(first.first());

    // Another spelling of the same folder is the same folder.
    sys::SingleInstance second(settings.path() + QStringLiteral("/./"));
    EXPECT_FALSE(second.first());
    EXPECT_TRUE(second.activateFirst());
    EXPECT_TRUE(pumpUntil([&] { return activated == 1; }));
    EXPECT_FALSE(first.activateFirst()); // the first has no one to ask
}

TEST_F(SingleInstanceTest, CopiesOnOtherFoldersRunSideBySide)
{
    QTemporaryDir other;
    sys::SingleInstance a(settings.path());
    sys::SingleInstance b(other.path());
    EXPECT_TRUE(a.first());
    EXPECT_TRUE(b.first());
}

TEST_F(SingleInstanceTest, TheFolderIsFreeAgainOnceTheFirstHasGone)
{
    {
        sys::SingleInstance gone(settings.path());
        ASSERT_TRUE(gone.first());
    }
    sys::SingleInstance next(settings.path());
    EXPECT_TRUE(next.first());
}

// A copy that was killed leaves its socket name and lock file behind, but no lock.
TEST_F(SingleInstanceTest, WhatAKilledCopyLeftBehindDoesNotBlockAStart)
{
    {
        sys::SingleInstance probe(settings.path());
        ASSERT_TRUE(probe.first());
    }
    const QStringList left = QDir(runtime.path()).entryList({ QStringLiteral("vornview-*") }, QDir::Files);
    ASSERT_EQ(left.size(), 1); // the lock file stays; its name is the key
    const QString base = runtime.filePath(left[0].chopped(QStringLiteral(".lock").size()));
    {
        QFile stale(base + QStringLiteral(".sock"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    sys::SingleInstance next(settings.path());
    int activated = 0;
    next.OnActivate = [&] { ++activated; };
    ASSERT_TRUE(next.first());
    sys::SingleInstance later(settings.path());
    EXPECT_FALSE(later.first());
    EXPECT_TRUE(later.activateFirst());
    EXPECT_TRUE(pumpUntil([&] { return activated == 1; }));
}

}
