// The reader's engine: recognises the text of one picture, or of every picture a pattern names,
// and writes one document. Reader starts it (launcher.c).
//
//   Reader <language> <type> <input> <output>
//
// language 48 Korean with English, 0 English; type 0 RTF, 1 PDF, 2 UTF-8 text; input a picture
// or a folder followed by a pattern such as "*.jpg". Exit 0 means the output is there and
// complete; after any other exit it is not there.
#include "AtomicOutput.h"
#include "CropReading.h"
#include "EvenLight.h"
#include "EngineEnvironment.h"
#include "PageHalves.h"
#include "PageList.h"
#include "PageSplit.h"
#include "PageText.h"
#include "PdfDocument.h"
#include "ReadingPlan.h"
#include "SecondReading.h"
#include "RtfText.h"
#include "SkewMeasure.h"
#include "WordChoice.h"
#include "Worker.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <cmath>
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
    kNoInput = 2, // no picture, or none the engine can read
    kCannotWrite = 3,
    kNoRecognitionData = 4, // the language's models cannot be loaded; nothing else
};

enum class OutputType { Rtf = 0, Pdf = 1, Text = 2 };

// Reader starts the engine in the environment it needs; started on its own, it starts itself again
// once.
void runInReaderEnvironment(char** argv)
{
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    if (limit && std::strcmp(limit, READER_THREAD_LIMIT) == 0)
        return;
    if (setReaderEnvironment() == 0)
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

// The models a language code reads with. Korean pages carry English words, which the Korean model
// reads as digits and signs, and the two together read Korean words as Latin garbage: so both
// read the page apart and each stretch of a line takes the reading that suits it.
std::vector<const char*> modelsOf(int code)
{
    switch (code) {
    case 48:
        return { "kor", "eng" };
    case 0:
        return { "eng" };
    default:
        return {};
    }
}

using reader::Engine;
using reader::Engines;
using reader::PixPtr;
using reader::Worker;

// Camera and editor pictures often carry 72 or 96 as a mere default, or nothing.
int plausibleDensity(const Pix* pix)
{
    const int res = pixGetXRes(const_cast<Pix*>(pix));
    return res >= 100 && res <= 1200 ? res : 300;
}

// A page made ready for reading: its picture turned level when the text lines are not.
struct PreparedPage {
    PixPtr forReading; // in grey, as if lit evenly
    PixPtr picture; // as the document shows it; only where it shows it
    int dotsPerInch = 300;
    double straightenedBy = 0; // degrees counter-clockwise the picture was turned back
};

// Pages turned less than this read as well as level ones; turning them back only blurs them.
constexpr double kStraightenFrom = 0.25;
// Below this a page is turned back by shifting whole rows and columns of pixels: every stroke keeps
// the sharpness the camera gave it, where interpolating softens thin strokes (serif hairlines, the
// small parts of a syllable) into misread letters; the one-pixel steps lie dozens of pixels apart.
// Beyond it they come so often that letters break at them.
constexpr double kShiftBelow = 1.5;

PixPtr straightened(Pix* pix, double skewDegrees)
{
    // Leptonica turns clockwise for positive angles; white comes in at the corners.
    const auto radians = static_cast<float>(skewDegrees * 3.14159265358979323846 / 180.0);
    const int how = std::fabs(skewDegrees) < kShiftBelow ? L_ROTATE_SHEAR : L_ROTATE_AREA_MAP;
    return PixPtr(pixRotate(pix, radians, how, L_BRING_IN_WHITE, 0, 0));
}

// `forDocument`: the document shows the picture (a PDF), which is then kept, turned as the text is.
int prepare(const std::string& path, bool forDocument, PreparedPage& page)
{
    PixPtr pix(pixRead(path.c_str()));
    if (!pix)
        return kNoInput;
    page.dotsPerInch = plausibleDensity(pix.get());
    // Evened before it is turned: the white the turn brings in at the corners then meets paper as
    // white as itself, not a dim corner the evening would take for a shadow to lift.
    PixPtr reading(ocrassist::evenlyLit(pix.get()));
    if (!reading)
        return kNoInput;
    const double skew = ocrassist::measuredSkew(pix.get());
    if (std::fabs(skew) >= kStraightenFrom) {
        reading = straightened(reading.get(), skew);
        if (forDocument)
            pix = straightened(pix.get(), skew);
        if (!reading || !pix)
            return kNoInput;
        page.straightenedBy = skew;
    }
    page.forReading = std::move(reading);
    if (forDocument)
        page.picture = std::move(pix);
    return kDone;
}

// Rows of one page for one worker. The first model reads them; a second model, where the language
// has one, reads again only the lines the first one may have got wrong. Or, with `only`, that one
// model reads the rows and nothing else.
struct Job {
    size_t page = 0;
    int top = 0, bottom = 0;
    int only = -1;
};

struct Reading {
    reader::PageText first, second;
    int result = kDone;
    bool noModel = false;
};

// Its own copy of the rows: Leptonica's reference counts are not shared safely between threads.
PixPtr rowsOf(Pix* page, int top, int bottom)
{
    if (top == 0 && bottom == pixGetHeight(page))
        return PixPtr(pixCopy(nullptr, page));
    Box* box = boxCreate(0, top, pixGetWidth(page), bottom - top);
    PixPtr rows(box ? pixClipRectangle(page, box, nullptr) : nullptr);
    boxDestroy(&box);
    return rows;
}

int readRows(Engine& engine, const PreparedPage& page, int top, int bottom, reader::PageText& text, bool& noModel)
{
    if (!engine.started) {
        noModel = true;
        return kNoRecognitionData;
    }
    // With its models loaded the engine refuses only the picture (too large a page, say).
    PixPtr rows = rowsOf(page.forReading.get(), top, bottom);
    if (!rows)
        return kNoInput;
    return engine.read(std::move(rows), page.dotsPerInch, top, text) ? kDone : kNoInput;
}

void readJob(Engines& worker, const PreparedPage& page, const Job& job, Reading& out)
{
    if (job.only >= 0) {
        reader::PageText& text = job.only == 0 ? out.first : out.second;
        out.result = readRows(*worker[static_cast<size_t>(job.only)], page, job.top, job.bottom, text, out.noModel);
        return;
    }
    out.result = readRows(*worker[0], page, job.top, job.bottom, out.first, out.noModel);
    if (out.result != kDone || worker.size() < 2)
        return;
    for (const reader::Rows& rows : reader::englishRows(out.first, job.top, job.bottom)) {
        reader::PageText lines;
        out.result = readRows(*worker[1], page, rows.top, rows.bottom, lines, out.noModel);
        if (out.result != kDone)
            return;
        out.second.insert(out.second.end(), lines.begin(), lines.end());
    }
}

// The cores this process may use, up to four (each engine holds its own models).
size_t coreCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp<size_t>(static_cast<size_t>(cores), 1, 4);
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
    const std::vector<const char*> models = parseNumber(argv[1], languageCode) ? modelsOf(languageCode) : std::vector<const char*> {};
    if (models.empty())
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

    // A worker reads one page, or a stretch of the one page, at a time; with several pages, the
    // second model reads only the lines that want it. What is read is the same on any number of
    // cores; only how much of it runs at once differs.
    const reader::ReadingPlan team = reader::readingPlan(pages.size(), coreCount(), models);
    const bool bothBeside = team.bothBeside;
    const size_t workerCount = team.workers.size();
    // The workers load their models while the first page is made ready; those that wait start as
    // soon as the first worker has its models or the page is ready. They stay until the process
    // ends: taking the models apart would only delay its end.
    std::vector<Worker*> workers(workerCount, nullptr);
    std::vector<reader::DeferredWorker*> later;
    for (size_t w = 0; w < workerCount; ++w) {
        if (team.workers[w].startsLater)
            later.push_back(new reader::DeferredWorker(team.workers[w].models));
        else
            workers[w] = new Worker(team.workers[w].models);
    }
    if (!later.empty())
        workers[0]->hand([later](Engines&) {
            for (reader::DeferredWorker* d : later)
                d->get();
        });

    // The cut is only known once the page is level. A page of one model is cut wherever it can be,
    // read in halves on one core as on two: the cut, not the cores, decides how the engine sees it.
    PreparedPage first;
    int cut = -1;
    if (pages.size() == 1) {
        const int prepared = prepare(pages[0], type == OutputType::Pdf, first);
        if (prepared != kDone)
            return fail(prepared, "cannot read " + pages[0]);
        if (models.size() == 1)
            cut = reader::splitRow(first.forReading.get());
    }
    for (size_t w = 0, d = 0; w < workerCount; ++w)
        if (team.workers[w].startsLater)
            workers[w] = &later[d++]->get();

    reader::removeOutputOnTermination();
    reader::AtomicOutput document(*target);
    if (!document.reserve())
        return fail(kCannotWrite, "cannot write in the folder of " + output);

    const std::string noModel = std::string("no recognition data for ") + (models.size() == 2 ? "kor and eng" : "eng");
    std::unique_ptr<reader::PdfDocument> pdf;
    if (type == OutputType::Pdf) {
        std::string models;
        workers[0]->hand([&](Engines& engines) {
            const auto& any = engines[0] ? engines[0] : engines[1];
            if (any->started)
                models = any->api.GetDatapath();
        }).wait();
        if (models.empty())
            return fail(kNoRecognitionData, noModel);
        pdf = std::make_unique<reader::PdfDocument>(document.base(), models + "pdf.ttf");
        if (!pdf->begin())
            return fail(kCannotWrite, "cannot write " + output);
    }

    std::vector<std::string> texts;
    // One for each half of a page.
    reader::CropReader crops[2];
    // With `inHalves`, the workers free for it, each half's words are chosen on a core of its own.
    auto chosen = [&](const PreparedPage& page, const reader::PageText& korean, const reader::PageText& english, bool inHalves) {
        const std::optional<reader::PageHalves> halves = inHalves ? reader::pageHalves(korean, english) : std::nullopt;
        if (!halves)
            return reader::chooseWords(korean, english, crops[0].on(page.forReading.get(), page.dotsPerInch));
        reader::PageText part[2];
        std::future<void> done[2];
        for (size_t h = 0; h < 2; ++h)
            done[h] = workers[h]->hand([&, h](Engines&) {
                part[h] = reader::chooseWords(halves->korean[h], halves->english[h], crops[h].on(page.forReading.get(), page.dotsPerInch));
            });
        for (std::future<void>& d : done)
            d.get();
        part[0].insert(part[0].end(), part[1].begin(), part[1].end());
        return part[0];
    };
    // The stretches of a page come in the readings top first.
    auto addPage = [&](const PreparedPage& page, const std::vector<Reading>& readings, bool inHalves) {
        reader::PageText primary, secondary;
        for (const Reading& r : readings) {
            primary.insert(primary.end(), r.first.begin(), r.first.end());
            secondary.insert(secondary.end(), r.second.begin(), r.second.end());
        }
        const reader::PageText text = models.size() == 2 ? chosen(page, primary, secondary, inHalves) : std::move(primary);
        if (pdf)
            return pdf->addPage(page.picture.get(), page.dotsPerInch, text);
        texts.push_back(reader::plainText(text));
        return true;
    };
    auto readFailure = [&](const Reading& r, const std::string& page) {
        return fail(r.result, r.noModel ? noModel : "cannot read " + page);
    };

    if (pages.size() == 1) {
        const int height = pixGetHeight(first.forReading.get());
        std::vector<Job> plan;
        if (cut >= 0)
            plan = { { 0, 0, cut }, { 0, cut, height } };
        else if (bothBeside)
            plan = { { 0, 0, height, 0 }, { 0, 0, height, 1 } };
        else
            plan = { { 0, 0, height } };
        std::vector<Reading> readings(plan.size());
        std::vector<std::future<void>> done;
        for (size_t j = 0; j < plan.size(); ++j)
            done.push_back(workers[j % workerCount]->hand([&, j](Engines& engines) { readJob(engines, first, plan[j], readings[j]); }));
        // The crops' English models, one a half, load on whichever core is through with its share
        // of the page first, while the other still reads, not after both are done: nearly every
        // Korean page has digits or Latin letters before a syllable, which the crops read again.
        // On one core they would only load sooner, and for nothing on a page that never asks.
        const bool inHalves = models.size() == 2 && workerCount > 1;
        std::atomic<size_t> nextModel { 0 };
        if (inHalves)
            for (size_t w = 0; w < workerCount; ++w)
                done.push_back(workers[w]->hand([&](Engines&) {
                    for (size_t m; (m = nextModel++) < std::size(crops);)
                        crops[m].load();
                }));
        for (auto& d : done)
            d.wait();
        for (const Reading& r : readings)
            if (r.result != kDone)
                return readFailure(r, pages[0]);
        if (!addPage(first, readings, inHalves))
            return fail(kCannotWrite, "cannot write " + output);
    } else {
        // Each worker makes a page ready and reads it, a page at a time, a few pages ahead of the
        // one the document takes next: no worker waits for another between pages.
        struct PageWork {
            PreparedPage page;
            int prepared = kDone;
            std::vector<Reading> readings = std::vector<Reading>(1);
            std::future<void> done;
        };
        std::vector<PageWork> work(pages.size());
        struct Awaited {
            std::vector<PageWork>& work;
            ~Awaited()
            {
                for (PageWork& w : work)
                    if (w.done.valid())
                        w.done.wait();
            }
        } awaited { work };
        size_t handed = 0;
        auto handOut = [&] {
            const size_t i = handed++;
            PageWork& w = work[i];
            w.done = workers[i % workerCount]->hand([&w, &path = pages[i], forDocument = type == OutputType::Pdf](Engines& engines) {
                w.prepared = prepare(path, forDocument, w.page);
                if (w.prepared == kDone)
                    readJob(engines, w.page, { 0, 0, pixGetHeight(w.page.forReading.get()) }, w.readings[0]);
            });
        };
        while (handed < std::min(pages.size(), 2 * workerCount))
            handOut();
        for (size_t i = 0; i < pages.size(); ++i) {
            PageWork& w = work[i];
            w.done.get();
            if (w.prepared != kDone)
                return fail(w.prepared, "cannot read " + pages[i]);
            if (w.readings[0].result != kDone)
                return readFailure(w.readings[0], pages[i]);
            if (!addPage(w.page, w.readings, false))
                return fail(kCannotWrite, "cannot write " + output);
            w = PageWork {};
            if (handed < pages.size())
                handOut();
        }
    }

    if (pdf) {
        if (!pdf->end())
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
    runInReaderEnvironment(argv);
    // Names are UTF-8 whatever the caller's locale; numbers stay in the C form the engine expects.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const int code = run(argc, argv);
    // The document is complete or gone; the loaded models are left to the end of the process.
    std::fflush(nullptr);
    std::_Exit(code);
}
