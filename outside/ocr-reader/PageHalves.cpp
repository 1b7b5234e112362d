/*
 * Parts a page's two readings into a top and a bottom half. Each Korean line is tried as the first
 * of the bottom half, those nearest the middle first. The cut is taken at that line's top when
 * every line of both readings clears it.
 */
#include "PageHalves.h"

#include <algorithm>
#include <cstdlib>

namespace reader {

namespace {

bool above(const Line& l, int y)
{
    return l.box.bottom <= y;
}

bool below(const Line& l, int y)
{
    return l.box.top >= y;
}

bool partsAt(const PageText& korean, const PageText& english, size_t first, int y)
{
    // A line of no height overlaps every line across it as the word choice measures.
    const auto flat = [](const Line& l) { return l.box.height() <= 0; };
    if (std::any_of(korean.begin(), korean.end(), flat) || std::any_of(english.begin(), english.end(), flat))
        return false;
    // Korean lines before `first` must end at or above y, and the rest must start at or below it,
    // so the Korean lines must already run top to bottom.
    for (size_t i = 0; i < korean.size(); ++i)
        if (i < first ? !above(korean[i], y) : !below(korean[i], y))
            return false;
    return std::all_of(english.begin(), english.end(), [y](const Line& l) { return above(l, y) || below(l, y); });
}

}

std::optional<PageHalves> pageHalves(const PageText& korean, const PageText& english)
{
    const size_t n = korean.size();
    if (n < 2)
        return std::nullopt;
    std::vector<size_t> firsts;
    for (size_t i = 1; i < n; ++i)
        firsts.push_back(i);
    // Halves of like size share the work best.
    std::stable_sort(firsts.begin(), firsts.end(), [n](size_t a, size_t b) {
        // With n=5 the scores |2a−5| for a=1..4 are 3,1,1,3, so the order tried is 2,3,1,4, the
        // stable sort keeping 2 before 3.
        return std::abs(2 * static_cast<long>(a) - static_cast<long>(n)) < std::abs(2 * static_cast<long>(b) - static_cast<long>(n));
    });
    for (const size_t first : firsts) {
        const int y = korean[first].box.top;
        if (!partsAt(korean, english, first, y))
            continue;
        PageHalves out;
        out.korean[0].assign(korean.begin(), korean.begin() + static_cast<long>(first));
        out.korean[1].assign(korean.begin() + static_cast<long>(first), korean.end());
        for (const Line& l : english)
            out.english[above(l, y) ? 0 : 1].push_back(l);
        return out;
    }
    return std::nullopt;
}

}
