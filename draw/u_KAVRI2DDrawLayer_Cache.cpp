/*
 * Keeps at most one stroke picture per owner within a byte budget, most recently used first. Find
 * returns a picture only for a matching version and size, and moves it to the front. Store
 * replaces the owner's picture and evicts the oldest pictures not used within KeepFor.
 */
#include "draw/u_KAVRI2DDrawLayer_Cache.h"

#include <QElapsedTimer>

namespace {

std::size_t bytesOf(const QImage& img) { return std::size_t(img.sizeInBytes()); }

// Milliseconds since the first call, used whenever Clock is unset.
int64_t steadyMs()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

} // namespace

TStrokePictureCache& TStrokePictureCache::Instance()
{
    static TStrokePictureCache cache;
    return cache;
}

const QImage* TStrokePictureCache::Find(const void* AOwner, QSize ASize, uint64_t AVersion)
{
    const auto it = FIndex.find(AOwner);
    if (it == FIndex.end())
        return nullptr;
    Entry& e = *it->second;
    if (e.Version != AVersion || e.Picture.size() != ASize)
        return nullptr;
    e.Used = Clock ? Clock() : steadyMs();
    // Splice keeps the list iterator held in FIndex valid while it moves the entry to the front.
    FEntries.splice(FEntries.begin(), FEntries, it->second);
    return &FEntries.front().Picture;
}

std::size_t TStrokePictureCache::freeable(const void* AOwner) const
{
    const int64_t now = Clock ? Clock() : steadyMs();
    std::size_t bytes = 0;
    for (const Entry& e : FEntries)
        if (e.Owner == AOwner || now - e.Used >= KeepFor)
            bytes += bytesOf(e.Picture);
    return bytes;
}

bool TStrokePictureCache::WouldKeep(const void* AOwner, std::size_t ABytes) const
{
    // A picture over a quarter of the budget is never kept: with a 400-byte budget, 120 bytes is
    // refused even by an empty cache.
    if (ABytes > FBudget / 4)
        return false;
    return FBytes + ABytes <= FBudget || FBytes - freeable(AOwner) + ABytes <= FBudget;
}

bool TStrokePictureCache::Store(const void* AOwner, uint64_t AVersion, const QImage& APicture)
{
    const std::size_t bytes = bytesOf(APicture);
    if (!WouldKeep(AOwner, bytes)) {
        Forget(AOwner); // an old picture of this owner is of no use any more
        return false;
    }
    Forget(AOwner);
    // The new bytes are counted before trim, and the entry is added only after it, so trim never
    // evicts the picture being stored.
    FBytes += bytes;
    trim();
    FEntries.push_front(Entry {AOwner, AVersion, APicture, Clock ? Clock() : steadyMs()});
    FIndex[AOwner] = FEntries.begin();
    return true;
}

void TStrokePictureCache::Forget(const void* AOwner)
{
    const auto it = FIndex.find(AOwner);
    if (it == FIndex.end())
        return;
    FBytes -= bytesOf(it->second->Picture);
    FEntries.erase(it->second);
    FIndex.erase(it);
}

void TStrokePictureCache::SetBudget(std::size_t ABytes)
{
    FBudget = ABytes;
    // A smaller budget holds at once, whatever was shown last.
    while (FBytes > FBudget && !FEntries.empty()) {
        FBytes -= bytesOf(FEntries.back().Picture);
        FIndex.erase(FEntries.back().Owner);
        FEntries.pop_back();
    }
}

void TStrokePictureCache::trim()
{
    // Oldest first, skipping what was shown too recently to go.
    const int64_t now = Clock ? Clock() : steadyMs();
    auto it = FEntries.end();
    // Can stop still over budget when every remaining entry was used within KeepFor.
    while (FBytes > FBudget && it != FEntries.begin()) {
        --it;
        if (now - it->Used < KeepFor)
            continue;
        FBytes -= bytesOf(it->Picture);
        FIndex.erase(it->Owner);
        it = FEntries.erase(it);
    }
}
