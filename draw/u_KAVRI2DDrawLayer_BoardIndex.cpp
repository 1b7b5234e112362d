/*
 * Keeps the grid's cell lists: each entry goes into every cell its box touches, stored relative to
 * the grid's origin, and an entry spanning too many cells or none goes into one list that every
 * query gets. Remove recomputes the cells from the stored box, so it finds exactly the lists
 * Insert filled.
 */
#include "draw/u_KAVRI2DDrawLayer_BoardIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many cells an entry is kept aside and given to every query.
constexpr int64_t MaxCells = 4096;

// Cell numbers stay far inside 32 bits whatever the coordinates.
constexpr double Limit = 1e9;

// Removes by swapping in the last element, so list order is not kept; an item that is absent is
// ignored.
void take(std::vector<TBoardIndex::TItem*>& AItems, TBoardIndex::TItem* AItem)
{
    const auto it = std::find(AItems.begin(), AItems.end(), AItem);
    if (it != AItems.end()) {
        *it = AItems.back();
        AItems.pop_back();
    }
}

} // namespace

// A zero, negative or NaN cell size falls back to 128.
TBoardIndex::TBoardIndex(double ACell)
    : FCell(ACell > 0 ? ACell : 128.0)
{
}

bool TBoardIndex::Cells(const QRectF& ABox, TCells& ACells) const
{
    const double l = ABox.left(), t = ABox.top(), r = ABox.right(), b = ABox.bottom();
    if (!(l <= r) || !(t <= b)) // empty boxes of no width still lie somewhere; NaN lies nowhere
        return false;
    // Clamping keeps huge coordinates within int32 range; with a cell of 128, a box from -10 to
    // 300 spans cells -1 to 2.
    const auto cell = [&](double v) { return int32_t(std::floor(std::clamp(v, -Limit, Limit) / FCell)); };
    ACells = {cell(l), cell(t), cell(r), cell(b)};
    return true;
}

void TBoardIndex::Insert(TItem& AItem, const QRectF& ABox)
{
    if (AItem.Indexed)
        Remove(AItem);
    AItem.GridBox = ABox.translated(-FOrigin);
    AItem.Indexed = true;
    ++FCount;
    TCells c;
    if (!Cells(AItem.GridBox, c) || int64_t(c.X1 - c.X0 + 1) * int64_t(c.Y1 - c.Y0 + 1) > MaxCells) {
        FLarge.push_back(&AItem);
        return;
    }
    for (int32_t y = c.Y0; y <= c.Y1; ++y)
        for (int32_t x = c.X0; x <= c.X1; ++x)
            FMap[Key(x, y)].push_back(&AItem);
}

void TBoardIndex::Remove(TItem& AItem)
{
    if (!AItem.Indexed)
        return;
    AItem.Indexed = false;
    --FCount;
    TCells c;
    if (!Cells(AItem.GridBox, c) || int64_t(c.X1 - c.X0 + 1) * int64_t(c.Y1 - c.Y0 + 1) > MaxCells) {
        take(FLarge, &AItem);
        return;
    }
    for (int32_t y = c.Y0; y <= c.Y1; ++y)
        for (int32_t x = c.X0; x <= c.X1; ++x) {
            const auto it = FMap.find(Key(x, y));
            if (it == FMap.end())
                continue;
            take(it->second, &AItem);
            // Emptied cells are erased so that the map's size counts only occupied cells, which
            // Query compares the box's cell count against.
            if (it->second.empty())
                FMap.erase(it);
        }
}

void TBoardIndex::Clear()
{
    for (auto& [key, items] : FMap)
        for (TItem* item : items)
            item->Indexed = false;
    for (TItem* item : FLarge)
        item->Indexed = false;
    FMap.clear();
    FLarge.clear();
    FCount = 0;
    FOrigin = QPointF();
}
