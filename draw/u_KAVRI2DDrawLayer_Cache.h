#pragma once
// Pictures of stroke layers at the size they are shown, kept within one program-wide budget:
// the least recently shown picture goes first. A layer whose picture is gone paints it again
// from its points. GUI thread only.
#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

class TStrokePictureCache {
public:
    static TStrokePictureCache& Instance();

    // The picture kept for AOwner at that size and version, or null.
    const QImage* Find(const void* AOwner, QSize ASize, uint64_t AVersion);
    // Keeps the picture unless it alone would take more than a quarter of the budget; returns
    // whether it was kept.
    bool Store(const void* AOwner, uint64_t AVersion, const QImage& APicture);
    void Forget(const void* AOwner);

    std::size_t Bytes() const { return FBytes; }
    std::size_t Budget() const { return FBudget; }
    void SetBudget(std::size_t ABytes);

private:
    struct Entry {
        const void* Owner;
        uint64_t Version;
        QImage Picture;
    };
    void trim();

    std::list<Entry> FEntries; // most recently used first
    std::unordered_map<const void*, std::list<Entry>::iterator> FIndex;
    std::size_t FBytes = 0;
    std::size_t FBudget = std::size_t(96) << 20;
};
