#pragma once
// Pictures of stroke layers at the size they are shown, kept within one program-wide budget.
// To make room the least recently shown picture goes, but only one that has not been shown for
// a while: a board larger than the budget, painted over and over, would otherwise push out each
// picture just before it is needed again. A layer whose picture is not kept paints it from its
// points. GUI thread only.
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>

class TStrokePictureCache {
public:
    static TStrokePictureCache& Instance();

    // The picture kept for AOwner at that size and version, or null.
    const QImage* Find(const void* AOwner, QSize ASize, uint64_t AVersion);
    // Whether a picture of that many bytes would be kept now.
    bool WouldKeep(const void* AOwner, std::size_t ABytes) const;
    // Keeps the picture when WouldKeep allows; returns whether it was kept.
    bool Store(const void* AOwner, uint64_t AVersion, const QImage& APicture);
    void Forget(const void* AOwner);

    std::size_t Bytes() const { return FBytes; }
    std::size_t Budget() const { return FBudget; }
    void SetBudget(std::size_t ABytes);
    // A picture shown within this many milliseconds is never pushed out for another.
    static constexpr int64_t KeepFor = 2000;
    // Milliseconds of a steady clock; tests may put their own.
    std::function<int64_t()> Clock;

private:
    struct Entry {
        const void* Owner;
        uint64_t Version;
        QImage Picture;
        int64_t Used; // ms
    };
    void trim();
    std::size_t freeable(const void* AOwner) const;

    std::list<Entry> FEntries; // most recently used first
    std::unordered_map<const void*, std::list<Entry>::iterator> FIndex;
    std::size_t FBytes = 0;
    std::size_t FBudget = std::size_t(96) << 20;
};
