/*
 * Loads builds of a fake chip library through TACamDll and checks the load outcome, the debug
 * trace, and which wrapper calls reach the library as FakeChipLog records them. Env sets an
 * environment variable for one scope, and the tests use it to give the fake a register value or
 * make its reads fail. DebugCapture routes debug output into DebugTexts until it is destroyed. The
 * checks show that a failed or missing load makes the wrappers return failure without calling the
 * library, and that the light is bit six of ISP register 0x20.
 */
#include "video/unitACamDll.h"
#include "video/ChipFakes.h"

#include "platform/core/Debug.h"
#include "platform/sys/Paths.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Path of the fake library built in the named variant.
QString Fake(const char* AVariant) { return FakeChipLibrary("acamdll", AVariant, "libACamDll.so"); }

struct Env {
    Env(const char* AName, const char* AValue)
        : name(AName)
    {
        qputenv(AName, AValue);
    }
    ~Env() { qunsetenv(name); }
    const char* name;
};

// A global list, so a sink lambda without captures can append to it.
QStringList DebugTexts;

struct DebugCapture {
    DebugCapture()
    {
        DebugTexts.clear();
        core::setDebugSink([](const QString& AText) { DebugTexts << AText; });
    }
    // An empty sink is installed when the capture ends, so later output does not write to the
    // list.
    ~DebugCapture() { core::setDebugSink({}); }
};
}

TEST(TACamDll, LoadOutcomePerBuild)
{
    struct Case {
        const char* variant;
        bool success;
        const char* trace;
    };
    // Every variant is found, so Loaded is true for all, but a missing or failing init export
    // makes LoadSuccess false, with the failure trace.
    const Case cases[] = {
        { "full", true, "ACamDLl load success" },
        { "no_getflip", true, "ACamDLl load success" },
        { "no_init", false, "ACamDLl load faied" },
        { "init_fails", false, "ACamDLl load faied" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        FakeChipLog log;
        DebugCapture debug;
        {
            TACamDll cam(Fake(c.variant));
            EXPECT_TRUE(cam.Loaded());
            EXPECT_EQ(cam.LoadSuccess(), c.success);
            EXPECT_EQ(DebugTexts, QStringList { c.trace });
        }
        // Uninitialised only when initialised.
        EXPECT_EQ(log.lines().contains("UnInitialization"), c.success);
    }
}

TEST(TACamDll, MissingLibraryIsHarmlessAndLightReadsOff)
{
    DebugCapture debug;
    TACamDll cam(QStringLiteral("libNoSuchACamDll.so"));
    EXPECT_FALSE(cam.Loaded());
    EXPECT_FALSE(cam.LoadSuccess());
    EXPECT_EQ(DebugTexts, QStringList { "ACamDLl load faied" });
    // With no library loaded, initialisation returns -1, the light reads off, and SetLED changes
    // nothing.
    EXPECT_EQ(cam.ALC_Initialization(), -1);
    EXPECT_FALSE(cam.LED());
    cam.SetLED(true);
    EXPECT_FALSE(cam.LED());
}

TEST(TACamDll, FailedInitialisationMakesEveryWrapperReturnZero)
{
    FakeChipLog log;
    TACamDll cam(Fake("init_fails"));
    // The load's own calls are cleared, so any line logged afterwards would come from a wrapper
    // reaching the library.
    log.clear();
    uint8_t b = 0;
    uint16_t vid = 0, pid = 0;
    EXPECT_FALSE(cam.ALC_ProcReadFromISP(0x20, 1, &b));
    EXPECT_FALSE(cam.ALC_ProcWriteToISP(0x20, 1, &b));
    EXPECT_FALSE(cam.ALC_SetMirror(1));
    EXPECT_FALSE(cam.ALC_GetPIDVID(&vid, &pid));
    EXPECT_EQ(cam.ALC_GetFlashSize(), 0);
    EXPECT_EQ(cam.ALC_ReadFlash(0, 1, &b), 0);
    EXPECT_FALSE(cam.LED());
    cam.SetLED(true);
    EXPECT_TRUE(log.lines().isEmpty());
    // The initialisation itself is not guarded and reports the library's answer.
    EXPECT_EQ(cam.ALC_Initialization(), 1);
}

TEST(TACamDll, LightIsBitSixOfRegister0x20)
{
    struct Case {
        const char* reg;
        bool readsOn;
        bool write;
        const char* written;
    };
    // Bit six is 0x40. Reading 0x12 gives off, and switching on writes 0x12|0x40 = 0x52. Reading
    // 0xff gives on, and switching off writes 0xbf. Each SetLED reads and then writes, even when
    // the bit already has the wanted value, as 0x40 shows.
    const Case cases[] = {
        { "0x12", false, true, "0x52" },
        { "0x52", true, false, "0x12" },
        { "0x40", true, true, "0x40" },
        { "0xff", true, false, "0xbf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        Env reg("FAKE_ACAM_REG", c.reg);
        FakeChipLog log;
        TACamDll cam(Fake("full"));
        EXPECT_EQ(cam.LED(), c.readsOn);
        log.clear();
        cam.SetLED(c.write);
        ASSERT_EQ(log.lines().size(), 2);
        EXPECT_EQ(log.lines()[0], QString("ReadFromISP 0x20 1 %1").arg(QString(c.reg).toLower()));
        EXPECT_EQ(log.lines()[1], QString("WriteToISP 0x20 1 %1").arg(c.written));
        EXPECT_EQ(cam.LED(), c.write);
    }
}

TEST(TACamDll, FailingRegisterReadReadsOffAndWritesNothing)
{
    Env reg("FAKE_ACAM_REG", "0x52");
    Env fails("FAKE_ACAM_READ_FAILS", "1");
    FakeChipLog log;
    TACamDll cam(Fake("full"));
    ASSERT_TRUE(cam.LoadSuccess());
    EXPECT_FALSE(cam.LED());
    log.clear();
    cam.SetLED(true);
    cam.SetLED(false);
    for (const auto& line : log.lines())
        EXPECT_FALSE(line.startsWith("WriteToISP")) << line.toStdString();
    // Each SetLED reads register 0x20 once. The failed read stops the write, so the two calls log
    // two reads and nothing else.
    EXPECT_EQ(log.lines().size(), 2);
}

TEST(TACamDll, ExportWrappersPassTheirArguments)
{
    FakeChipLog log;
    TACamDll cam(Fake("full"));
    log.clear();
    uint8_t serial[4] = {};
    EXPECT_TRUE(cam.ALC_GetProdSerialNum(4, serial));
    EXPECT_EQ(serial[3], 'D');
    EXPECT_TRUE(cam.ALC_SetWriteProtect(true));
    EXPECT_TRUE(cam.ALC_SetMirror(1));
    uint8_t mirror = 0, flip = 9;
    EXPECT_TRUE(cam.ALC_GetMirror(mirror));
    EXPECT_EQ(mirror, 1);
    EXPECT_TRUE(cam.ALC_SetFlip(1));
    EXPECT_TRUE(cam.ALC_GetFlip(flip));
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(cam.ALC_GetFlashSize(), 4096);
    uint16_t vid = 0, pid = 0;
    EXPECT_TRUE(cam.ALC_GetPIDVID(&vid, &pid));
    EXPECT_EQ(vid, 0x1234);
    EXPECT_EQ(pid, 0x5678);
    // The log holds only the calls the fake records, in the order they were made.
    EXPECT_EQ(log.lines(),
        (QStringList { "GetProdSerialNum 4", "SetWriteProtect 1", "SetMirror 1", "SetFlip 1", "GetFlashSize" }));
}

TEST(TACamDll, MissingUnusedExportReturnsFalse)
{
    TACamDll cam(Fake("no_getflip"));
    ASSERT_TRUE(cam.LoadSuccess());
    uint8_t flip = 7;
    EXPECT_TRUE(cam.ALC_SetFlip(1));
    // The missing GetFlip export returns false and leaves its output argument untouched, while
    // SetFlip still works.
    EXPECT_FALSE(cam.ALC_GetFlip(flip));
    EXPECT_EQ(flip, 7);
}

TEST(TACamDll, ProgramFolderIsSearchedFirst)
{
    // A TACamDll built without a path searches the program folder, so pointing that folder at the
    // fake's directory loads it. The path is cleared afterwards, after which nothing is found.
    sys::setAppPathForTesting(QFileInfo(Fake("full")).path());
    {
        FakeChipLog log;
        TACamDll cam;
        EXPECT_TRUE(cam.LoadSuccess());
        EXPECT_EQ(log.lines(), QStringList { "Initialization" });
    }
    sys::setAppPathForTesting(QString());
    TACamDll none;
    EXPECT_FALSE(none.Loaded());
}
