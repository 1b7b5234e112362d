/*
 * Turns a reader input into the list of picture paths it names. pagesOf asks isPattern whether the
 * last component is a pattern. A plain name is kept only if it is a regular file. A pattern is
 * split by splitLast into folder and pattern; the folder's entries are filtered by matchesPattern
 * and isRegularFile, then sorted with naturalLess. Matching and ordering both work on code points
 * from decode, so a multi-byte letter counts as one character.
 */
#include "PageList.h"

#include <algorithm>
#include <cwctype>
#include <dirent.h>
#include <sys/stat.h>

namespace reader {

namespace {

// UTF-8 to code points; a byte that starts no valid sequence stands for itself.
std::u32string decode(const std::string& s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte sets how many continuation bytes follow: 0xE3 gives 2, 0xC3 gives 1, and
        // any byte below 0xC0 gives 0.
        const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
        // A sequence cut off by the end of the string, or holding a byte not of the 10xxxxxx form,
        // falls back to its lead byte alone, and decoding resumes at the next byte.
        bool valid = i + extra < s.size();
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            valid = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(valid ? cp : b);
        i += valid ? 1 + extra : 1;
    }
    return out;
}

char32_t folded(char32_t c)
{
    return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
}

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool matchFrom(const std::u32string& p, size_t pi, const std::u32string& n, size_t ni)
{
    // Iterative with one back-track point for the last "*": linear in practice.
    size_t starP = std::u32string::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || folded(p[pi]) == folded(n[ni]))) {
            ++pi, ++ni;
        } else if (pi < p.size() && p[pi] == U'*') {
            starP = pi++;
            starN = ni;
        } else if (starP != std::u32string::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "p*" matches "p".
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::pair<std::string, std::string> splitLast(const std::string& input)
{
    const size_t slash = input.rfind('/');
    if (slash == std::string::npos)
        return { ".", input };
    return { slash == 0 ? "/" : input.substr(0, slash), input.substr(slash + 1) };
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    // stat follows links, so a link to a regular file counts; a path that cannot be stat'ed is not
    // a file.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}

bool isPattern(const std::string& input)
{
    const std::string last = splitLast(input).second;
    return last.find_first_of("*?") != std::string::npos;
}

bool matchesPattern(const std::string& pattern, const std::string& name)
{
    return matchFrom(decode(pattern), 0, decode(name), 0);
}

bool naturalLess(const std::string& a, const std::string& b)
{
    const std::u32string x = decode(a), y = decode(b);
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (isDigit(x[i]) && isDigit(y[j])) {
            size_t ie = i, je = j;
            while (ie < x.size() && isDigit(x[ie]))
                ++ie;
            while (je < y.size() && isDigit(y[je]))
                ++je;
            // Compare as numbers of any length: skip leading zeros, then length, then digits.
            size_t is = i, js = j;
            // A run keeps at least its last digit, so "000" compares as "0"; "007" and "7" then
            // tie and the loop moves past both runs.
            while (is + 1 < ie && x[is] == U'0')
                ++is;
            while (js + 1 < je && y[js] == U'0')
                ++js;
            // For "p_2" against "p_10", the runs "2" and "10" have one and two significant digits,
            // so "p_2" comes first.
            if (ie - is != je - js)
                return ie - is < je - js;
            for (size_t k = 0; k < ie - is; ++k)
                if (x[is + k] != y[js + k])
                    return x[is + k] < y[js + k];
            i = ie, j = je;
            continue;
        }
        const char32_t cx = folded(x[i]), cy = folded(y[j]);
        if (cx != cy)
            return cx < cy;
        ++i, ++j;
    }
    // One side is used up here, and the side with less left goes first, so "p" precedes "p1".
    if (x.size() - i != y.size() - j)
        return x.size() - i < y.size() - j;
    return a < b; // a stable order for names that differ only in case or zeros
}

std::vector<std::string> pagesOf(const std::string& input)
{
    if (!isPattern(input))
        return isRegularFile(input) ? std::vector<std::string> { input } : std::vector<std::string> {};
    const auto [folder, pattern] = splitLast(input);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // "." and ".." are skipped even though "*" or "?" would match them.
            if (name == "." || name == ".." || !matchesPattern(pattern, name))
                continue;
            if (isRegularFile(folder + "/" + name))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end(), naturalLess);
    std::vector<std::string> pages;
    for (const std::string& n : names)
        pages.push_back(input.rfind('/') == std::string::npos ? n : folder + "/" + n);
    return pages;
}

}
