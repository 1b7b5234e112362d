// A stand-in for the OCR reader. It appends its arguments and working folder to $FAKE_READER_LOG
// and acts by $FAKE_READER_MODE:
//   write (default)  writes the document named by its last argument ($FAKE_READER_TEXT as UTF-8,
//                    or UTF-16 with a byte-order mark when $FAKE_READER_ENCODING is utf16)
//   none             writes nothing and exits 0
//   fail             writes half a document and exits 1
//   hang             sleeps far longer than any test waits
//   exit:N           writes nothing and exits N
// With $FAKE_READER_GATE set it first waits until that file exists, so that a test can act while
// the reader runs; with $FAKE_READER_HOLD set it waits for that file once it has written the
// document, so that a test can act while the document waits for the caller.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

std::string env(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

// Waits up to two minutes for the file `path` to exist; not at all when `path` is empty.
void waitFor(const std::string& path)
{
    for (int i = 0; !path.empty() && access(path.c_str(), F_OK) != 0 && i < 12000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

void writeDocument(const char* path, const std::string& text, bool utf16)
{
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return;
    if (!utf16) {
        std::fwrite(text.data(), 1, text.size(), f);
    } else {
        // UTF-8 to UTF-16LE for the code points below 0x10000 the tests use.
        const unsigned char bom[2] = { 0xFF, 0xFE };
        std::fwrite(bom, 1, 2, f);
        for (size_t i = 0; i < text.size();) {
            unsigned c = static_cast<unsigned char>(text[i]);
            unsigned cp = c;
            int n = 1;
            if (c >= 0xE0) {
                cp = ((c & 0x0F) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) | (static_cast<unsigned char>(text[i + 2]) & 0x3F);
                n = 3;
            } else if (c >= 0xC0) {
                cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
                n = 2;
            }
            const unsigned char unit[2] = { static_cast<unsigned char>(cp & 0xFF), static_cast<unsigned char>(cp >> 8) };
            std::fwrite(unit, 1, 2, f);
            i += size_t(n);
        }
    }
    std::fclose(f);
}

}

int main(int argc, char** argv)
{
    const std::string log = env("FAKE_READER_LOG", "");
    if (!log.empty()) {
        if (FILE* f = std::fopen(log.c_str(), "a")) {
            char cwd[4096] = {};
            if (!getcwd(cwd, sizeof cwd))
                cwd[0] = 0;
            std::fprintf(f, "cwd=%s\n", cwd);
            for (int i = 0; i < argc; ++i)
                std::fprintf(f, "arg%d=%s\n", i, argv[i]);
            std::fclose(f);
        }
    }
    waitFor(env("FAKE_READER_GATE", ""));
    const std::string mode = env("FAKE_READER_MODE", "write");
    if (mode.rfind("exit:", 0) == 0)
        return std::atoi(mode.c_str() + 5);
    if (mode == "hang") {
        std::this_thread::sleep_for(std::chrono::seconds(120));
        return 0;
    }
    if (argc < 5)
        return 2;
    if (mode == "none")
        return 0;
    if (mode == "fail") {
        writeDocument(argv[4], "half", false);
        return 1;
    }
    writeDocument(argv[4], env("FAKE_READER_TEXT", "recognised text\n"), env("FAKE_READER_ENCODING", "") == "utf16");
    waitFor(env("FAKE_READER_HOLD", ""));
    return 0;
}
