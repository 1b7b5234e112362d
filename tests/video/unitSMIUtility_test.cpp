/*
 * Tests TSMIUtility against fake builds of libSMIUtility.so that FakeChipLibrary provides under
 * variant names such as "full", "no_setgpio" and "create_fails". FakeChipLog collects the calls
 * each fake makes, so the tests compare call sequences rather than device effects. LineEnv sets
 * FAKE_SMI_LINE for its own lifetime, which controls the line value the fake reports to the LED
 * reads. The tests cover how the library is found, when it counts as usable, the autofocus call
 * order, the active-low light bit, and the global SMIUtility instance.
 */
#include "video/unitSMIUtility.h"
#include "video/ChipFakes.h"

#include "platform/sys/Paths.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QString Fake(const char* AVariant) { return FakeChipLibrary("smiutility", AVariant, "libSMIUtility.so"); }

struct LineEnv {
    explicit LineEnv(const char* AValue) { qputenv("FAKE_SMI_LINE", AValue); }
    ~LineEnv() { qunsetenv("FAKE_SMI_LINE"); }
};
}

// Without a library every call does nothing and the light always reads on, even after
// SetLED(false).
TEST(TSMIUtility, MissingLibraryIsHarmlessAndLightReadsOn)
{
    TSMIUtility smi(QStringLiteral("libNoSuchSMIUtility.so"));
    EXPECT_FALSE(smi.Loaded());
    EXPECT_FALSE(smi.Permission());
    smi.AutoFocus();
    EXPECT_TRUE(smi.LED());
    smi.SetLED(false);
    EXPECT_TRUE(smi.LED());
}

TEST(TSMIUtility, ProgramFolderIsSearchedFirst)
{
    // With the program folder set to the fake's folder, the default constructor finds the library
    // there.
    sys::setAppPathForTesting(QFileInfo(Fake("no_running")).path());
    {
        FakeChipLog log;
        TSMIUtility smi;
        EXPECT_TRUE(smi.Permission());
        EXPECT_EQ(log.lines(), QStringList { "CreateDeviceObject" });
    }
    // Once the program folder is reset, the default constructor finds no library.
    sys::setAppPathForTesting(QString());
    // Neither beside the program nor on the system's search path.
    TSMIUtility none;
    EXPECT_FALSE(none.Loaded());
}

TEST(TSMIUtility, UsabilityPerBuild)
{
    struct Case {
        const char* variant;
        bool usable;
        QStringList log;
    };
    // A build without SetGPIOValue is refused before any device call is made, while a failed
    // CreateDeviceObject is followed by DestroyDeviceObject and leaves the library unusable.
    const Case cases[] = {
        { "full", true, { "CreateDeviceObject" } },
        { "no_running", true, { "CreateDeviceObject" } },
        { "no_setgpio", false, {} },
        { "create_fails", false, { "CreateDeviceObject", "DestroyDeviceObject" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        FakeChipLog log;
        {
            TSMIUtility smi(Fake(c.variant));
            EXPECT_TRUE(smi.Loaded());
            EXPECT_EQ(smi.Permission(), c.usable);
            EXPECT_EQ(log.lines(), c.log);
            // The log is cleared so that only the calls made by AutoFocus are compared.
            log.clear();
            smi.AutoFocus();
            if (c.usable)
                EXPECT_EQ(log.lines(), (QStringList { "AF_Reset", "AF_Once" }));
            else
                EXPECT_TRUE(log.lines().isEmpty());
        }
        // The device object is given back only when it was created.
        EXPECT_EQ(log.lines().contains("DestroyDeviceObject"), c.usable);
    }
}

TEST(TSMIUtility, AutoFocusKeepResetsThenContinues)
{
    FakeChipLog log;
    TSMIUtility smi(Fake("full"));
    log.clear();
    smi.AutoFocusKeep();
    EXPECT_EQ(log.lines(), (QStringList { "AF_Reset", "AF_Continue" }));
}

TEST(TSMIUtility, LightIsActiveLowBitFourOfLineThree)
{
    struct Case {
        const char* line;
        bool readsOn;
        bool write;
        const char* written;
    };
    const Case cases[] = {
        { "0x05", false, true, "0x01" },
        { "0x01", true, false, "0x05" },
        { "0xff", false, true, "0xfb" },
        { "0x00", true, true, "0x00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        LineEnv env(c.line);
        FakeChipLog log;
        TSMIUtility smi(Fake("full"));
        EXPECT_EQ(smi.LED(), c.readsOn);
        log.clear();
        smi.SetLED(c.write);
        // SetLED reads the line before it writes it back, so it always makes exactly two calls.
        ASSERT_EQ(log.lines().size(), 2);
        EXPECT_TRUE(log.lines()[0].startsWith("GetGPIOValue 3 "));
        EXPECT_EQ(log.lines()[1], QString("SetGPIOValue 3 %1").arg(c.written));
        // LED afterwards reports the state that was just written.
        EXPECT_EQ(smi.LED(), c.write);
    }
}

TEST(TSMIUtility, UnusableLibraryNeverTouchesTheLine)
{
    LineEnv env("0x04");
    FakeChipLog log;
    // With line value 0x04 the light would read off, so reading on here shows that LED never
    // queried the line.
    TSMIUtility smi(Fake("create_fails"));
    log.clear();
    EXPECT_TRUE(smi.LED());
    smi.SetLED(false);
    smi.AutoFocus();
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(TSMIUtility, ProgramWideInstanceLivesBetweenInitialisationAndFinalisation)
{
    // The global pointer is null before Initialization and null again after Finalization.
    EXPECT_EQ(SMIUtility, nullptr);
    unitSMIUtility::Initialization();
    ASSERT_NE(SMIUtility, nullptr);
    SMIUtility->AutoFocus();
    unitSMIUtility::Finalization();
    EXPECT_EQ(SMIUtility, nullptr);
}
