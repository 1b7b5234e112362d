/*
 * Tests DynamicLibrary: Windows-style .dll names map to lib*.so, the program folder is searched
 * before the system, and a library that is not found leaves isLoaded false with a reason and null
 * symbols.
 */
#include "platform/sys/DynamicLibrary.h"
#include "platform/sys/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// Path of the C maths library the test itself has loaded, to stand in for an outside library.
QString mathLibraryPath()
{
    Dl_info info {};
    // dladdr on the address of cos gives the file of the library that holds it.
    void* cosine = dlsym(RTLD_DEFAULT, "cos");
    if (!cosine || !dladdr(cosine, &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

}

TEST(DynamicLibrary, PlatformFileNames)
{
    // The case of the .dll suffix does not matter and a folder part is kept; a name already ending
    // in .so.6 is left as is.
    EXPECT_EQ(sys::DynamicLibrary::platformFileName(QStringLiteral("ACamDll.dll")), QStringLiteral("libACamDll.so"));
    EXPECT_EQ(sys::DynamicLibrary::platformFileName(QStringLiteral("PowerTTS_M.DLL")), QStringLiteral("libPowerTTS_M.so"));
    EXPECT_EQ(sys::DynamicLibrary::platformFileName(QStringLiteral("/opt/ocr/ocrassist.dll")), QStringLiteral("/opt/ocr/libocrassist.so"));
    EXPECT_EQ(sys::DynamicLibrary::platformFileName(QStringLiteral("libm.so.6")), QStringLiteral("libm.so.6"));
}

TEST(DynamicLibrary, AMissingLibraryIsAHarmlessFailure)
{
    sys::DynamicLibrary lib(QStringLiteral("SMIUtility.dll"));
    EXPECT_FALSE(lib.isLoaded());
    EXPECT_FALSE(lib.errorString().isEmpty());
    EXPECT_EQ(lib.rawSymbol("anything"), nullptr);
    using Fn = int (*)();
    EXPECT_EQ(lib.symbol<Fn>("SMI_Init"), nullptr);
}

TEST(DynamicLibrary, TheProgramFolderComesFirstAndMissingEntryPointsAreNull)
{
    const QString math = mathLibraryPath();
    ASSERT_FALSE(math.isEmpty());
    QTemporaryDir dir;
    // The maths library is copied under the name that FakeChip.dll maps to.
    ASSERT_TRUE(QFile::copy(math, dir.filePath(QStringLiteral("libFakeChip.so"))));
    sys::setAppPathForTesting(dir.path());

    sys::DynamicLibrary lib(QStringLiteral("FakeChip.dll"));
    // Loading happens in the constructor, so the program folder can be reset right after it.
    sys::setAppPathForTesting({});
    ASSERT_TRUE(lib.isLoaded()) << lib.errorString().toStdString();
    EXPECT_EQ(lib.fileName(), dir.filePath(QStringLiteral("libFakeChip.so")));
    using Cos = double (*)(double);
    const Cos cosine = lib.symbol<Cos>("cos");
    ASSERT_NE(cosine, nullptr);
    // cos(0) is 1, showing that the symbol resolved to the real function.
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(lib.rawSymbol("NoSuchEntryPoint"), nullptr);
    lib.close();
    EXPECT_FALSE(lib.isLoaded());
}

TEST(DynamicLibrary, ABareNameFallsBackToTheSystemSearch)
{
    sys::DynamicLibrary lib(QStringLiteral("libm.so.6"));
    EXPECT_TRUE(lib.isLoaded());
    EXPECT_EQ(lib.fileName(), QStringLiteral("libm.so.6"));
}
