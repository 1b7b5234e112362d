/*
 * Checks that unitDefine::Initialization sets DeviceModel from the USB devices it finds under a
 * device tree root, and that it sets ProgramEdition and the OCR tables. FakeUsbTree builds that
 * tree in a temporary directory, writing idVendor, idProduct, bcdDevice and bNumInterfaces files
 * for each device. idsOf cuts a model's vendor and product ids out of its DeviceModelIds entry,
 * and modelWith puts those ids in a fresh tree. modelWith points Initialization at the tree with
 * SetDeviceTreeRootForTesting and then resets the root to empty, so later tests read the default
 * root again.
 */
#include "video/unitDefine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A fake USB device tree holding the given first hardware ids (VID, PID, REV).
class FakeUsbTree {
public:
    // Each device gets its own directory under bus/usb/devices; the revision defaults to "0100"
    // because no test cares about it.
    void add(const QString& name, const QString& vid, const QString& pid, const QString& rev = QStringLiteral("0100"))
    {
        const QString d = m_dir.path() + QStringLiteral("/bus/usb/devices/") + name + QLatin1Char('/');
        QDir().mkpath(d);
        put(d + QStringLiteral("idVendor"), vid);
        put(d + QStringLiteral("idProduct"), pid);
        put(d + QStringLiteral("bcdDevice"), rev);
        put(d + QStringLiteral("bNumInterfaces"), QStringLiteral("1"));
    }
    QString root() const { return m_dir.path(); }

private:
    static void put(const QString& path, const QString& text)
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // Values are written as Latin-1 text with a trailing newline.
        f.write(text.toLatin1() + '\n');
    }
    // The temporary directory, and the whole tree with it, is removed when the FakeUsbTree goes
    // out of scope, so every modelWith call starts from an empty tree.
    QTemporaryDir m_dir;
};

// Vendor and product of our configured id for a model.
std::pair<QString, QString> idsOf(int model)
{
    for (const auto& m : DeviceModelIds) {
        if (m.Model != model)
            continue;
        const QString id = QString::fromLatin1(m.HardwareId).toUpper();
        // The four characters right after "VID_" and after "PID_" in the upper-cased id become the
        // vendor and product; indexOf plus 4 skips the prefix itself.
        return { id.mid(id.indexOf(QLatin1String("VID_")) + 4, 4), id.mid(id.indexOf(QLatin1String("PID_")) + 4, 4) };
    }
    // A model with no entry gives two empty strings.
    return {};
}

int modelWith(const std::vector<int>& models)
{
    FakeUsbTree tree;
    // A device matching no configured model is always present, so a match must be picked out from
    // among other devices.
    tree.add(QStringLiteral("usb1"), QStringLiteral("1d6b"), QStringLiteral("0002"));
    int n = 0;
    for (int m : models) {
        const auto [vid, pid] = idsOf(m);
        // Devices are named 1-1, 1-2 and so on in the order given, with their ids in lower case.
        tree.add(QStringLiteral("1-%1").arg(++n), vid.toLower(), pid.toLower());
    }
    SetDeviceTreeRootForTesting(tree.root());
    unitDefine::Initialization();
    SetDeviceTreeRootForTesting({});
    return DeviceModel;
}

}

// DeviceModelIds is tried in the order 1, 3, 2 and a later hit replaces an earlier one, so {1,2,3}
// gives 2, {1,3} gives 3 and no device gives 0.
TEST(unitDefine, ModelsAreTestedOneThreeTwoWithTheLaterHitWinning)
{
    const struct {
        std::vector<int> present;
        int model;
    } cases[] = {
        { {}, 0 }, { { 1 }, 1 }, { { 2 }, 2 }, { { 3 }, 3 }, { { 1, 3 }, 3 }, { { 3, 1 }, 3 },
        { { 2, 3 }, 2 }, { { 1, 2 }, 2 }, { { 1, 2, 3 }, 2 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(modelWith(c.present), c.model) << c.present.size();
}

TEST(unitDefine, TheIdsAreDistinctUsbIdsInTheFixedOrder)
{
    ASSERT_EQ(DeviceModelIds.size(), 3u);
    EXPECT_EQ(DeviceModelIds[0].Model, 1);
    EXPECT_EQ(DeviceModelIds[1].Model, 3);
    EXPECT_EQ(DeviceModelIds[2].Model, 2);
    for (const auto& m : DeviceModelIds)
        EXPECT_TRUE(QString::fromLatin1(m.HardwareId).startsWith(QLatin1String("USB\\Vid_"), Qt::CaseInsensitive));
}

TEST(unitDefine, AnUnreadableDeviceTreeGivesModelZero)
{
    // Presetting 3 shows that a failed scan writes 0 rather than leaving the old value.
    DeviceModel = 3;
    SetDeviceTreeRootForTesting(QStringLiteral("/nonexistent-sysfs"));
    unitDefine::Initialization();
    SetDeviceTreeRootForTesting({});
    EXPECT_EQ(DeviceModel, 0);
}

TEST(unitDefine, EditionIsZeroUnlessATestSelectsAnother)
{
    unitDefine::Initialization();
    EXPECT_EQ(ProgramEdition, 0);
    SetProgramEditionForTesting(2);
    unitDefine::Initialization();
    EXPECT_EQ(ProgramEdition, 2);
    // The edition is reset to 0 so that later tests see the default.
    SetProgramEditionForTesting(0);
    unitDefine::Initialization();
    EXPECT_EQ(ProgramEdition, 0);
}

TEST(unitDefine, OcrTables)
{
    EXPECT_EQ(OCRFileExts[ocrWord], QStringLiteral(".rtf"));
    EXPECT_EQ(OCRFileExts[ocrPDF], QStringLiteral(".pdf"));
    EXPECT_EQ(OCRFileExts[ocrText], QStringLiteral(".txt"));
    EXPECT_EQ(OCRLanguageCodes[ocrKorean], 48);
    EXPECT_EQ(OCRLanguageCodes[ocrEnglish], 0);
}
