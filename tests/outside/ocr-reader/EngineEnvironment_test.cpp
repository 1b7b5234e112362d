// The environment the reader's engine starts in: one OpenMP thread, the reader's allocator
// settings, and a caller's own allocator settings after them so that the caller's hold.
#include "EngineEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Restores what the test changed.
struct SavedVariables {
    std::optional<std::string> limit = variable("OMP_THREAD_LIMIT"), tunables = variable("GLIBC_TUNABLES");
    ~SavedVariables()
    {
        restore("OMP_THREAD_LIMIT", limit);
        restore("GLIBC_TUNABLES", tunables);
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
};

}

TEST(EngineEnvironment, OneThreadAndTheReadersAllocatorSettingsBeforeTheCallers)
{
    const SavedVariables saved;
    const std::string ours = READER_TUNABLES;
    struct Case {
        std::optional<std::string> limit, tunables;
        std::string expected;
    };
    const Case cases[] = {
        { std::nullopt, std::nullopt, ours },
        { "4", "", ours },
        { "1", "glibc.malloc.tcache_count=7", ours + ":glibc.malloc.tcache_count=7" },
        // Set up once already (the engine started again by itself): left as it is.
        { "1", ours + ":glibc.malloc.tcache_count=7", ours + ":glibc.malloc.tcache_count=7" },
        { std::nullopt, ours, ours },
    };
    for (const Case& c : cases) {
        SavedVariables::restore("OMP_THREAD_LIMIT", c.limit);
        SavedVariables::restore("GLIBC_TUNABLES", c.tunables);
        ASSERT_EQ(setReaderEnvironment(), 0);
        EXPECT_EQ(variable("OMP_THREAD_LIMIT"), std::optional<std::string>("1"));
        EXPECT_EQ(variable("GLIBC_TUNABLES"), std::optional<std::string>(c.expected)) << c.tunables.value_or("(none)");
    }
}
