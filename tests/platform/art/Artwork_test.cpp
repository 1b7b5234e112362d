/*
 * Checks the compiled-in artwork: the list of picture names, rendering at natural and asked sizes,
 * the Normal, Hot and Down faces of stateful pictures, and lookup that ignores letter case. It
 * also checks that the SVG folder and the PNG copies stay in step with what is compiled. Pictures
 * are reached only by name through art::names, naturalSize, render and renderState, with hasStates
 * telling which names have three faces. Two pixel counters let tests demand that something visible
 * was drawn without fixing exact images. Later tests render on several threads at once and load a
 * BitmapStateButton.
 */
#include "platform/art/Artwork.h"
#include "platform/art/ButtonArt.h"
#include "platform/ui/BitmapStateButton.h"
#include "platform/gfx/Resources.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts pixels with any opacity; a fully transparent image gives 0.
int paintedPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) > 0;
    return n;
}

// A white glyph on a dark face shows as pixels that are bright in every channel.
int brightPixels(const QImage& img)
{
    // All four channels must exceed 200, so anti-aliased grey edges and dark or coloured faces are
    // not counted.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            n += qAlpha(c) > 200 && qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
        }
    return n;
}

} // namespace

TEST(Artwork, ManifestListsThePicturesOfEveryWindow)
{
    const QStringList all = art::names();
    for (const char* name : { "main/imgBackground", "main/imgBoard", "main/imgIconize", "main/imgTitleAF_M", "main/imgTitleAR_S",
             "main/vxBtnCapture", "main/vxBtnDraw", "main/vxBoardBtnEscape", "MENUBOX_POP_THICKNESS6", "MENUBOX_POP_ERASER_ALL",
             "video/pnlCompare", "video/vxBtnMovieRecord", "video/vxBtnOCRSubEscape", "canvas/btnExitTTS",
             "RES_SPOTLIGHT_CLOSE", "ebookselect/btnCreatePDF", "EnglishRES_PNG_D_CREATEVORNZOOM" })
        EXPECT_TRUE(all.contains(QString::fromLatin1(name))) << name;
    // Names are looked up without regard to letter case, so no two may differ only in case.
    QSet<QString> seen;
    for (const QString& n : all) {
        EXPECT_FALSE(seen.contains(n.toLower())) << n.toStdString() << " is listed twice";
        seen.insert(n.toLower());
    }
}

// Each picture must render at exactly its natural size and paint over a twentieth of its area, so
// a 40x40 picture needs more than 80 visible pixels. Stateful pictures must also show more than
// four bright pixels in each of the three states.
TEST(Artwork, EveryPictureRendersAtItsSizeAndShowsSomething)
{
    const QStringList all = art::names();
    ASSERT_FALSE(all.isEmpty());
    for (const QString& name : all) {
        SCOPED_TRACE(name.toStdString());
        const QSize size = art::naturalSize(name);
        ASSERT_TRUE(size.isValid() && !size.isEmpty());
        const QImage img = art::render(name);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), size);
        EXPECT_GT(paintedPixels(img), img.width() * img.height() / 20);
        if (!art::hasStates(name))
            continue;
        for (art::State s : { art::State::Normal, art::State::Hot, art::State::Down }) {
            const QImage face = art::renderState(name, size, s);
            ASSERT_FALSE(face.isNull());
            EXPECT_EQ(face.size(), size);
            EXPECT_GT(brightPixels(face), 4) << "glyph not visible in state " << int(s);
        }
    }
}

// Plain render must equal the Normal face asked for with an empty size, and all three faces must
// differ pairwise.
TEST(Artwork, ButtonStatesDifferAndNormalIsTheDefault)
{
    const QString name = QStringLiteral("main/vxBtnCapture");
    ASSERT_TRUE(art::hasStates(name));
    const QImage normal = art::renderState(name, {}, art::State::Normal);
    const QImage hot = art::renderState(name, {}, art::State::Hot);
    const QImage down = art::renderState(name, {}, art::State::Down);
    EXPECT_EQ(art::render(name), normal);
    EXPECT_NE(normal, hot);
    EXPECT_NE(normal, down);
    EXPECT_NE(hot, down);
    // Hot is lighter than normal at the face's middle row, left edge (no glyph there).
    const QPoint face(3, 16);
    EXPECT_GT(qGray(hot.pixel(face)), qGray(normal.pixel(face)));
    // Down must be darker than Normal at the same point.
    EXPECT_LT(qGray(down.pixel(face)), qGray(normal.pixel(face)));
}

// These two names are separate pictures without states: asking one for Down returns its plain
// render, and the two renders differ.
TEST(Artwork, FixedStatePicturesIgnoreTheAskedState)
{
    const QString n = QStringLiteral("EnglishRES_PNG_N_CREATEPDF");
    const QString o = QStringLiteral("EnglishRES_PNG_O_CREATEPDF");
    EXPECT_FALSE(art::hasStates(n));
    EXPECT_EQ(art::renderState(n, {}, art::State::Down), art::render(n));
    EXPECT_NE(art::render(n), art::render(o));
}

TEST(Artwork, ToolbarSkinIsTransparentOutsideItsRoundedPanel)
{
    const QImage skin = art::render(QStringLiteral("main/imgBackground"));
    ASSERT_EQ(skin.size(), QSize(158, 358));
    const int r = skin.width() - 1, b = skin.height() - 1;
    // Each corner, and the pixel one step diagonally inward, must be fully transparent; for the
    // top-right corner the steps go left and down.
    for (const QPoint corner : { QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b) }) {
        for (int d = 0; d < 2; ++d) {
            const int dx = corner.x() == 0 ? d : -d;
            const int dy = corner.y() == 0 ? d : -d;
            EXPECT_EQ(qAlpha(skin.pixel(corner.x() + dx, corner.y() + dy)), 0) << corner.x() << "," << corner.y() << " step " << d;
        }
    }
    // Inside, the panel is dark and nearly opaque; its straight edges are painted to the border.
    EXPECT_GT(qAlpha(skin.pixel(79, 100)), 200);
    EXPECT_LT(qGray(skin.pixel(79, 100)), 80);
    // (0,179) is halfway down the left edge and (79,b) halfway along the bottom, so paint there
    // shows the straight sides reach the border of the 158x358 image.
    EXPECT_GT(qAlpha(skin.pixel(0, 179)), 0);
    EXPECT_GT(qAlpha(skin.pixel(79, b)), 0);
}

// "MAIN/IMGBOARD" finds the 186x208 board. An unknown name gives a null image even when a size and
// state are asked, plus an invalid size and no states.
TEST(Artwork, NamesIgnoreLetterCaseAndUnknownNamesGiveNothing)
{
    EXPECT_EQ(art::render(QStringLiteral("menubox_pop_rectangle")), art::render(QStringLiteral("MENUBOX_POP_Rectangle")));
    EXPECT_EQ(art::naturalSize(QStringLiteral("MAIN/IMGBOARD")), QSize(186, 208));
    EXPECT_TRUE(art::render(QStringLiteral("main/noSuchPicture")).isNull());
    EXPECT_TRUE(art::renderState(QStringLiteral("main/noSuchPicture"), QSize(10, 10), art::State::Hot).isNull());
    EXPECT_FALSE(art::naturalSize(QStringLiteral("main/noSuchPicture")).isValid());
    EXPECT_FALSE(art::hasStates(QStringLiteral("main/noSuchPicture")));
}

TEST(Artwork, RendersAtAnAskedSize)
{
    // The toolbar can be scaled; a caller may ask for a picture at another size.
    const QImage big = art::renderState(QStringLiteral("main/vxBtnZoomIn"), QSize(66, 66), art::State::Hot);
    EXPECT_EQ(big.size(), QSize(66, 66));
    // At 66x66 the Hot face needs more than twice the bright pixels of the plain render at natural
    // size.
    EXPECT_GT(brightPixels(big), 4 * brightPixels(art::render(QStringLiteral("main/vxBtnZoomIn"))) / 2);
    const QImage icon = art::render(QStringLiteral("setting/vxBtnClose"), QSize(48, 44));
    EXPECT_EQ(icon.size(), QSize(48, 44));
    // An icon keeps its proportions: the round button leaves the left and right strips clear.
    EXPECT_EQ(qAlpha(icon.pixel(0, 22)), 0);
    // (0,22) lies on the left edge at mid-height and (24,22) at the centre.
    EXPECT_GT(qAlpha(icon.pixel(24, 22)), 0);
}

// Every SVG in the source folder is compiled in and used, so nothing is drawn for nothing or left out.
TEST(Artwork, EverySourceIsCompiledInAndUsed)
{
    ASSERT_FALSE(art::names().isEmpty()); // loads the compiled-in resources
    const QString dir = qEnvironmentVariable("VORNVIEW_SOURCE_DIR") + QStringLiteral("/resources/art");
    QFile manifestFile(dir + QStringLiteral("/manifest.txt"));
    ASSERT_TRUE(manifestFile.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> used;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Lines are split on whitespace; lines with fewer than four fields, or starting with #, are
    // skipped. Field 3 names one SVG, and an optional field 4 is a stem that expands to three:
    // stem "b" gives b_normal.svg, b_hot.svg and b_down.svg.
    for (const QString& raw : QString::fromUtf8(manifestFile.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = raw.trimmed().split(blanks);
        if (f.size() < 4 || f[0].startsWith(QLatin1Char('#')))
            continue;
        used.insert(f[3]);
        if (f.size() > 4)
            for (const char* s : { "_normal.svg", "_hot.svg", "_down.svg" })
                used.insert(f[4] + QLatin1String(s));
    }
    // Both directions are checked: every SVG in the folder must be named and present under :/art/,
    // and every named SVG must exist in the folder.
    const QStringList sources = QDir(dir).entryList({ QStringLiteral("*.svg") }, QDir::Files);
    ASSERT_FALSE(sources.isEmpty());
    for (const QString& svg : sources) {
        EXPECT_TRUE(used.contains(svg)) << svg.toStdString() << " is not used by any picture";
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/art/") + svg)) << svg.toStdString() << " is not compiled in";
    }
    for (const QString& svg : used)
        EXPECT_TRUE(sources.contains(svg)) << svg.toStdString() << " is named but missing";
}

// Pictures loaded by name are also kept as PNG files; they must match their SVG sources.
TEST(Artwork, PngCopiesOfNamedPicturesMatchTheirSources)
{
    art::initResources();
    int named = 0;
    for (const QString& name : art::names()) {
        // Only names without a slash have their PNG copies checked here.
        if (name.contains(QLatin1Char('/')))
            continue;
        SCOPED_TRACE(name.toStdString());
        ++named;
        const QImage png = QImage(QStringLiteral(":/png/") + name).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(png.isNull()) << "run tools/art's art-export-png";
        const QImage svg = art::render(name).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(png.size(), svg.size());
        int off = 0;
        for (int y = 0; y < png.height(); ++y)
            for (int x = 0; x < png.width(); ++x) {
                const QRgb a = png.pixel(x, y), b = svg.pixel(x, y);
                const int d = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
                // A pixel is off when any channel differs by more than 8. At most a fiftieth may
                // be off, e.g. 20 pixels of a 40x25 picture.
                off += d > 8;
            }
        // Anti-aliasing may differ a little between library versions; a changed picture differs a lot.
        EXPECT_LE(off, png.width() * png.height() / 50) << "stale PNG: run tools/art's art-export-png";
    }
    // At least one flat name must exist, so the loop cannot pass by checking nothing.
    EXPECT_GT(named, 0);
}

TEST(Artwork, NamedPicturesReachThePictureLoaderOfTheCode)
{
    art::initResources();
    // gfx::readResource must load these flat names at their art::naturalSize.
    for (const char* name : { "RES_SPOTLIGHT_RESIZING", "MENUBOX_POP_FillRect", "EnglishRES_PNG_O_CREATEVORNZOOM" }) {
        const QImage img = gfx::readResource(QString::fromLatin1(name));
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.size(), art::naturalSize(QString::fromLatin1(name))) << name;
    }
}

// The parsed sources are shared: pictures drawn on several threads at once, sharing backgrounds,
// come out as each does alone.
TEST(Artwork, PicturesDrawnOnSeveralThreadsAtOnceMatchThoseDrawnAlone)
{
    const QStringList names = { QStringLiteral("main/vxBtnCapture"), QStringLiteral("main/vxBtnDraw"),
        QStringLiteral("video/vxBtnMovieRecord"), QStringLiteral("main/imgBackground") };
    const art::State states[] = { art::State::Normal, art::State::Hot, art::State::Down };
    QList<QImage> alone;
    for (const QString& name : names)
        for (const art::State state : states)
            alone << art::renderState(name, QSize(40, 40), state);
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                for (qsizetype i = 0; i < alone.size(); ++i) {
                    // k / 3 picks the name and k % 3 the state, the order in which alone was
                    // filled: k = 7 is the third name in state Hot.
                    const qsizetype k = (i + t) % alone.size(); // each thread starts elsewhere
                    if (art::renderState(names[k / 3], QSize(40, 40), states[k % 3]) != alone[k])
                        ++wrong;
                }
        });
    // All threads are joined before the shared counter is read.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A loaded button shows each state's picture at the size asked for, hot and down drawn when first
// needed.
TEST(Artwork, LoadedButtonShowsEachStatesPicture)
{
    const QString name = QStringLiteral("main/vxBtnCapture");
    const QSize size(30, 30);
    ui::BitmapStateButton button;
    art::loadButton(button, name, size);
    // The Normal bitmap is the current one after loading, and each face must match renderState at
    // 30x30.
    EXPECT_EQ(button.currentBitmap().image(), art::renderState(name, size, art::State::Normal));
    EXPECT_EQ(button.bitmapHot().image(), art::renderState(name, size, art::State::Hot));
    EXPECT_EQ(button.bitmapDown().image(), art::renderState(name, size, art::State::Down));
}
