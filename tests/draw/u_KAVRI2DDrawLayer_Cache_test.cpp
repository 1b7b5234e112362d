#include "draw/u_KAVRI2DDrawLayer_Cache.h"

#include <gtest/gtest.h>

namespace {

// 1 MiB pictures under a 4 MiB budget, with a clock the test turns.
struct Fixture {
    TStrokePictureCache cache;
    int64_t now = 0;
    int owners[8] = {};
    Fixture()
    {
        cache.Clock = [this] { return now; };
        cache.SetBudget(std::size_t(4) << 20);
    }
    static QImage picture() { return QImage(512, 512, QImage::Format_ARGB32_Premultiplied); }
    bool kept(int i) { return cache.Find(&owners[i], QSize(512, 512), 1) != nullptr; }
};

} // namespace

TEST(StrokePictureCache, FindsOnlyTheSameSizeAndVersion)
{
    Fixture f;
    ASSERT_TRUE(f.cache.Store(&f.owners[0], 1, Fixture::picture()));
    EXPECT_TRUE(f.kept(0));
    EXPECT_EQ(f.cache.Find(&f.owners[0], QSize(512, 511), 1), nullptr);
    EXPECT_EQ(f.cache.Find(&f.owners[0], QSize(512, 512), 2), nullptr);
    EXPECT_EQ(f.cache.Bytes(), std::size_t(1) << 20);
    f.cache.Forget(&f.owners[0]);
    EXPECT_EQ(f.cache.Bytes(), 0u);
    EXPECT_FALSE(f.kept(0));
}

TEST(StrokePictureCache, RecentPicturesAreNotPushedOutByARepeatedScan)
{
    Fixture f;
    // Six pictures shown in turn, twice, within a moment: the first four stay, the rest are
    // painted each time without being kept.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 6; ++i)
            if (!f.kept(i))
                f.cache.Store(&f.owners[i], 1, Fixture::picture());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f.kept(i)) << i;
    EXPECT_FALSE(f.kept(4));
    EXPECT_FALSE(f.kept(5));
    EXPECT_LE(f.cache.Bytes(), f.cache.Budget());
}

TEST(StrokePictureCache, OldPicturesMakeRoom)
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        f.cache.Store(&f.owners[i], 1, Fixture::picture());
    f.now = TStrokePictureCache::KeepFor;
    EXPECT_TRUE(f.kept(1)); // shown again: stays
    EXPECT_TRUE(f.cache.Store(&f.owners[5], 1, Fixture::picture()));
    EXPECT_TRUE(f.kept(5));
    EXPECT_TRUE(f.kept(1));
    EXPECT_FALSE(f.kept(0)); // the least recently shown went
    EXPECT_LE(f.cache.Bytes(), f.cache.Budget());
}

TEST(StrokePictureCache, APictureOverAQuarterOfTheBudgetIsNeverKept)
{
    Fixture f;
    EXPECT_FALSE(f.cache.Store(&f.owners[0], 1, QImage(1024, 1025, QImage::Format_ARGB32_Premultiplied)));
    EXPECT_EQ(f.cache.Bytes(), 0u);
}
