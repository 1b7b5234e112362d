// Reader: recognises the text of one picture, or of every picture a pattern names, and writes one
// document.
//
//   Reader <language> <type> <input> <output>
//
// language 48 Korean with English, 0 English; type 0 RTF, 1 PDF, 2 UTF-8 text; input a picture
// or a folder followed by a pattern such as "*.jpg". Exit 0 means the output is there and
// complete; after any other exit it is not there.
#include "AtomicOutput.h"
#include "PageList.h"
#include "PageSplit.h"
#include "RtfText.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

enum ExitCode {
    kDone = 0,
    kBadArguments = 1,
    kNoInput = 2,
    kCannotWrite = 3,
    kRecognitionFailed = 4,
};

enum class OutputType { Rtf = 0, Pdf = 1, Text = 2 };

// Tesseract's OpenMP team sizes are fixed when the runtime starts, before main; more than one
// thread a page makes a page several times slower on a machine shared with the viewer. So the
// limit goes into the environment and the program starts itself again once.
void runWithOneOpenMPThread(char** argv)
{
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit && std::strcmp(limit, "1") == 0)
        return;
    ::setenv("OMP_THREAD_LIMIT", "1", 1);
    ::execv("/proc/self/exe", argv);
    // Still able to read, only slower: go on.
    std::fprintf(stderr, "Reader: could not restart with one OpenMP thread; continuing\n");
}

bool parseNumber(const char* text, int& value)
{
    const char* end = text + std::strlen(text);
    const auto [p, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && p == end && p != text;
}

const char* languageOf(int code)
{
    // Korean data alone finds about half the words of a mixed page; Korean pages carry English.
    switch (code) {
    case 48:
        return "kor+eng";
    case 0:
        return "eng";
    default:
        return nullptr;
    }
}

// Camera and editor pictures often carry 72 or 96 as a mere default, or nothing.
int plausibleDensity(const Pix* pix)
{
    const int res = pixGetXRes(const_cast<Pix*>(pix));
    return res >= 100 && res <= 1200 ? res : 300;
}

// One recognition engine and the page it read last.
struct PageWorker {
    tesseract::TessBaseAPI api;
    bool started = false;
    int result = kDone;
    std::string text;

    void start(const char* language)
    {
        started = api.Init(nullptr, language, tesseract::OEM_DEFAULT) == 0;
        // Automatic layout drops lines at the top of a page; a page is read as one column.
        api.SetPageSegMode(tesseract::PSM_SINGLE_COLUMN);
        // Light text on dark ground is not looked for: it would read every weak line twice.
        api.SetVariable("tessedit_do_invert", "0");
    }

    void read(const std::string& page, bool wantText)
    {
        Pix* pix = pixRead(page.c_str());
        if (!pix) {
            text.clear();
            result = kNoInput;
            return;
        }
        read(pix, page, wantText);
    }

    // Reads `pix`, which it takes over, as the page named `page`.
    void read(Pix* pix, const std::string& page, bool wantText)
    {
        text.clear();
        api.SetInputName(page.c_str());
        api.SetImage(pix);
        api.SetSourceResolution(plausibleDensity(pix));
        pixDestroy(&pix);
        result = api.Recognize(nullptr) == 0 ? kDone : kRecognitionFailed;
        if (result == kDone && wantText) {
            std::unique_ptr<char[]> utf8(api.GetUTF8Text());
            text = utf8 ? utf8.get() : "";
        }
    }
};

// As many engines as the cores this process may use, up to four (each holds its own models).
size_t workerCount(size_t pages)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp<size_t>(std::min<size_t>(pages, static_cast<size_t>(cores)), 1, 4);
}

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "Reader: %s\n", message.c_str());
    return code;
}

bool writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    return (std::fclose(f) == 0) && written && flushed;
}

std::string joinPages(const std::vector<std::string>& pages)
{
    std::string out;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            out += '\f';
        out += pages[i];
    }
    return out;
}

int run(int argc, char** argv)
{
    if (argc != 5)
        return fail(kBadArguments, "usage: Reader <language 48|0> <type 0 RTF|1 PDF|2 text> <input> <output>");
    int languageCode = -1, typeCode = -1;
    const char* language = parseNumber(argv[1], languageCode) ? languageOf(languageCode) : nullptr;
    if (!language)
        return fail(kBadArguments, std::string("unknown language code ") + argv[1]);
    if (!parseNumber(argv[2], typeCode) || typeCode < 0 || typeCode > 2)
        return fail(kBadArguments, std::string("unknown output type ") + argv[2]);
    const auto type = static_cast<OutputType>(typeCode);
    const std::string input = argv[3];
    const std::string output = argv[4];

    const std::vector<std::string> pages = reader::pagesOf(input);
    if (pages.empty())
        return fail(kNoInput, "no picture at " + input);
    const std::optional<std::string> target = reader::documentPath(output);
    if (!target)
        return fail(kCannotWrite, output + " is no file a document can replace");
    reader::removeAbandonedPartials(reader::folderOf(*target));

    // A single page for a text document is cut between two lines and its halves read side by
    // side, when a second core is there to read one.
    int cut = -1;
    Pix* single = nullptr;
    if (type != OutputType::Pdf && pages.size() == 1 && workerCount(2) >= 2) {
        single = pixRead(pages[0].c_str());
        if (!single)
            return fail(kNoInput, "not a picture: " + pages[0]);
        cut = reader::splitRow(single);
    }
    std::unique_ptr<Pix, void (*)(Pix*)> singleOwner(single, [](Pix* p) { pixDestroy(&p); });

    reader::removeOutputOnTermination();
    reader::AtomicOutput document(*target);
    // The PDF writer adds its own extension to the name it is given.
    if (!document.reserve(type == OutputType::Pdf ? ".pdf" : ""))
        return fail(kCannotWrite, "cannot write in the folder of " + output);

    // Pages are read side by side, one engine a core; each engine keeps its page's result until
    // the document has taken it, in page order.
    std::vector<std::unique_ptr<PageWorker>> workers(cut >= 0 ? 2 : workerCount(pages.size()));
    {
        std::vector<std::thread> starting;
        for (auto& w : workers) {
            w = std::make_unique<PageWorker>();
            starting.emplace_back([&w, language] { w->start(language); });
        }
        for (auto& t : starting)
            t.join();
    }
    for (const auto& w : workers)
        if (!w->started)
            return fail(kRecognitionFailed, std::string("no recognition data for ") + language);

    std::unique_ptr<tesseract::TessPDFRenderer> pdf;
    if (type == OutputType::Pdf) {
        pdf = std::make_unique<tesseract::TessPDFRenderer>(document.base().c_str(), workers[0]->api.GetDatapath(), false);
        if (!pdf->BeginDocument("") || !pdf->happy())
            return fail(kCannotWrite, "cannot write " + output);
    }

    std::vector<std::string> texts;
    if (cut >= 0) {
        // Each engine gets its own picture: Leptonica's reference counts are not shared safely.
        const int bottoms[2] = { cut, pixGetHeight(single) };
        std::vector<std::thread> reading;
        for (int k = 0; k < 2; ++k) {
            const int top = k == 0 ? 0 : cut;
            Box* rows = boxCreate(0, top, pixGetWidth(single), bottoms[k] - top);
            Pix* own = rows ? pixClipRectangle(single, rows, nullptr) : nullptr;
            boxDestroy(&rows);
            if (!own)
                return fail(kRecognitionFailed, "out of memory reading " + pages[0]);
            pixCopyResolution(own, single);
            reading.emplace_back([&, k, own] { workers[k]->read(own, pages[0], true); });
        }
        for (auto& t : reading)
            t.join();
        for (const auto& w : workers)
            if (w->result != kDone)
                return fail(w->result, "cannot read " + pages[0]);
        texts.push_back(workers[0]->text + workers[1]->text);
    }
    for (size_t first = 0; cut < 0 && first < pages.size(); first += workers.size()) {
        const size_t count = std::min(workers.size(), pages.size() - first);
        std::vector<std::thread> reading;
        for (size_t k = 0; k < count; ++k)
            reading.emplace_back([&, k] {
                // A single page read already, but not cut, is not read from its file again.
                if (first + k == 0 && singleOwner)
                    workers[k]->read(singleOwner.release(), pages[0], pdf == nullptr);
                else
                    workers[k]->read(pages[first + k], pdf == nullptr);
            });
        for (auto& t : reading)
            t.join();
        for (size_t k = 0; k < count; ++k) {
            PageWorker& w = *workers[k];
            if (w.result != kDone)
                return fail(w.result, (w.result == kNoInput ? "not a picture: " : "cannot read ") + pages[first + k]);
            if (pdf && !pdf->AddImage(&w.api))
                return fail(kCannotWrite, "cannot write " + output);
            if (!pdf)
                texts.push_back(std::move(w.text));
        }
    }

    if (pdf) {
        const bool ended = pdf->EndDocument() && pdf->happy();
        pdf.reset(); // closes the file
        if (!ended)
            return fail(kCannotWrite, "cannot write " + output);
    } else {
        const std::string bytes = type == OutputType::Rtf ? reader::rtfDocument(texts) : joinPages(texts);
        if (!writeFile(document.base(), bytes))
            return fail(kCannotWrite, "cannot write " + output);
    }
    if (!document.commit())
        return fail(kCannotWrite, "cannot write " + output);
    return kDone;
}

}

int main(int argc, char** argv)
{
    runWithOneOpenMPThread(argv);
    // Names are UTF-8 whatever the caller's locale; numbers stay in the C form the engine expects.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    return run(argc, argv);
}
