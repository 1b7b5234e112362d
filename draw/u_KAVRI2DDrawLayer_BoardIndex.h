#pragma once
// Which of the board's layers lie where: a uniform grid of square cells in board units, so that
// the layers under a changed area are found in the time the area's cells take, whatever the
// number of layers. A move of everything alike (a pan) shifts the grid's origin and touches no
// entry. GUI thread only, like the board.
#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TBoardIndex {
public:
    // What the grid holds; the holder keeps it alive while it is in the grid.
    struct TItem {
        QRectF GridBox;      // where it was entered, in the grid's own coordinates
        uint64_t Stamp = 0;  // the last query that gave it
        bool Indexed = false;
    };

    explicit TBoardIndex(double ACell = 128.0);

    // ABox in board units.
    void Insert(TItem& AItem, const QRectF& ABox);
    void Remove(TItem& AItem);
    // Every entry moved by ADelta board units.
    void Shift(QPointF ADelta) { FOrigin += ADelta; }
    void Clear();
    std::size_t Size() const { return FCount; }

    // Calls AVisit once for each entry entered over a cell that ABox (board units) touches.
    template <class F>
    void Query(const QRectF& ABox, F AVisit)
    {
        const uint64_t stamp = ++FStamp;
        const auto visit = [&](TItem* AItem) {
            if (AItem->Stamp != stamp) {
                AItem->Stamp = stamp;
                AVisit(AItem);
            }
        };
        for (TItem* item : FLarge)
            visit(item);
        TCells c;
        if (!Cells(ABox.translated(-FOrigin), c))
            return;
        if (int64_t(c.X1 - c.X0 + 1) * int64_t(c.Y1 - c.Y0 + 1) > int64_t(FMap.size())) {
            // A box wider than what is entered: every cell is looked at once.
            for (auto& [key, items] : FMap) {
                const int32_t x = int32_t(uint32_t(key >> 32)), y = int32_t(uint32_t(key));
                if (x >= c.X0 && x <= c.X1 && y >= c.Y0 && y <= c.Y1)
                    for (TItem* item : items)
                        visit(item);
            }
            return;
        }
        for (int32_t y = c.Y0; y <= c.Y1; ++y)
            for (int32_t x = c.X0; x <= c.X1; ++x) {
                const auto it = FMap.find(Key(x, y));
                if (it != FMap.end())
                    for (TItem* item : it->second)
                        visit(item);
            }
    }

private:
    struct TCells {
        int32_t X0, Y0, X1, Y1;
    };
    // False when the box has no cells (empty or not a number).
    bool Cells(const QRectF& ABox, TCells& ACells) const;
    static uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

    double FCell;
    QPointF FOrigin; // board units of the grid's (0, 0)
    std::unordered_map<uint64_t, std::vector<TItem*>> FMap;
    std::vector<TItem*> FLarge; // entries over too many cells to enter in each
    std::size_t FCount = 0;
    uint64_t FStamp = 0;
};
