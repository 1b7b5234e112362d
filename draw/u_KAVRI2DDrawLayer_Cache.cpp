#include "draw/u_KAVRI2DDrawLayer_Cache.h"

namespace {
std::size_t bytesOf(const QImage& img) { return std::size_t(img.sizeInBytes()); }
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
    const Entry& e = *it->second;
    if (e.Version != AVersion || e.Picture.size() != ASize)
        return nullptr;
    FEntries.splice(FEntries.begin(), FEntries, it->second);
    return &FEntries.front().Picture;
}

bool TStrokePictureCache::Store(const void* AOwner, uint64_t AVersion, const QImage& APicture)
{
    Forget(AOwner);
    if (bytesOf(APicture) > FBudget / 4)
        return false;
    FEntries.push_front(Entry {AOwner, AVersion, APicture});
    FIndex[AOwner] = FEntries.begin();
    FBytes += bytesOf(APicture);
    trim();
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
    trim();
}

void TStrokePictureCache::trim()
{
    while (FBytes > FBudget && !FEntries.empty()) {
        const Entry& last = FEntries.back();
        FBytes -= bytesOf(last.Picture);
        FIndex.erase(last.Owner);
        FEntries.pop_back();
    }
}
