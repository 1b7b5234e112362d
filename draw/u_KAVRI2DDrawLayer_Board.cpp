#include "draw/u_KAVRI2DDrawLayer_Board.h"

#include "platform/sys/Cores.h"
#include "platform/ui/PaintRestoresPainter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

namespace {

// As the scene's view and screenshots paint.
constexpr QPainter::RenderHints BoardHints =
    QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;

// Above this share of the picture a change is drawn as a whole, in bands.
constexpr double WholeShare = 0.25;

// Layers under the changed strips from which they are drawn in bands.
constexpr std::size_t PartBandsFrom = 64;

int defaultBands() { return std::clamp(sys::UsableCores(), 1, 8); }

// Whether the painter paints a window on the screen, not a picture taken of it.
bool onScreen(const QPainter& APainter)
{
    const QPaintDevice* device = APainter.device();
    return device && device->devType() == QInternal::Widget;
}

// Each entry of a list of pointers to entries, and its layer when ALayer: a zoom or a pan walks
// thousands of them scattered in memory, so each one's lines are asked for a dozen entries ahead
// of its turn and the waits overlap.
template <class List, class Visit>
void forEachAhead(const List& AList, bool ALayer, Visit&& AVisit)
{
    constexpr std::size_t Ahead = 12;
    const std::size_t n = AList.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + Ahead < n) {
            const auto* e = std::to_address(AList[i + Ahead]);
            const char* at = reinterpret_cast<const char*>(e);
            for (std::size_t line = 0; line < sizeof(*e); line += 64)
                __builtin_prefetch(at + line);
            if (ALayer && e->Object)
                e->Object->prefetch();
        }
        AVisit(*AList[i]);
    }
}

} // namespace

TKAVRI2DLayerBoard::TKAVRI2DLayerBoard(ui::Object* AParent)
    : ui::Layout(AParent)
    , FBands(defaultBands())
{
    // Its paint gives back whatever it changes of the painter (and is final).
    ui::setPaintRestoresPainter(*this, true);
}

TKAVRI2DLayerBoard::~TKAVRI2DLayerBoard() { StopJob(); }

void TKAVRI2DLayerBoard::SetBands(int AValue) { FBands = std::clamp(AValue, 1, 64); }

void TKAVRI2DLayerBoard::Invalidate()
{
    FPicture = QImage();
    if (FJob)
        FJob->Stop = true;
    repaint();
}

// ---- what the children report ----

void TKAVRI2DLayerBoard::childChanged(ui::Object& AChild, bool AStacking)
{
    TEntry* e = static_cast<TEntry*>(AChild.parentNote());
    if (AStacking) {
        FRestack = true;
        if (AChild.parent() == this) {
            // Moved among the others: in front of or behind what it overlaps.
            if (e && e->Settled)
                ShowChange(*e, &AChild);
            return;
        }
        // Gone: only its address is left to go by, and the picture may still show it.
        if (e) {
            FAnyGone = true;
            AChild.setParentNote(nullptr);
            if (e->Settled)
                ShowChange(*e, nullptr);
            e->Object = nullptr;
            e->Layer = nullptr;
            // Out of the grid at the next paint, all at once when many went (a clear).
            if (e->Indexed)
                FLeaving.push_back(e);
            if (e->PaintedIn)
                Change(*e);
        }
        if (!AChild.lifeToken().expired())
            AChild.setShownByParent(false);
        return;
    }
    if (!e)
        return; // a child new to the board is taken in whole at the next paint
    if (e->Settled)
        ShowChange(*e, &AChild);
    if (e->Marked)
        return;
    e->Marked = true;
    FMarked.push_back(e);
}

void TKAVRI2DLayerBoard::ShowChange(const TEntry& AEntry, const ui::Object* ANow)
{
    // A zoom or a pan moves every layer: once a few have asked, the whole board is asked for,
    // without a box for each of thousands.
    constexpr std::size_t OneByOne = 64;
    if (FShowAsked > OneByOne)
        return;
    if (++FShowAsked > OneByOne) {
        repaint();
        return;
    }
    QRectF area;
    if (AEntry.PaintedIn)
        area = AEntry.PaintedBox;
    if (ANow && ANow->visible())
        area |= ANow->transformToParent().mapRect(ANow->localRect());
    // A unit beyond the frame for the antialiased edges, one more for rounding to pixels.
    if (!area.isEmpty())
        repaint(area.adjusted(-2, -2, 2, 2));
}

void TKAVRI2DLayerBoard::Change(TEntry& AEntry)
{
    if (AEntry.Changed)
        return;
    AEntry.Changed = true;
    FChanged.push_back(&AEntry);
}

void TKAVRI2DLayerBoard::Resync()
{
    const std::vector<ui::Object*>& now = children();
    // Mostly a stroke was finished: new children after the known ones, which stay as they were.
    // The list of children alone tells so, without a look at each entry of a crowded board.
    if (!FAnyGone && now.size() >= FOrder.size() && std::equal(FOrder.begin(), FOrder.end(), now.begin())) {
        const std::size_t known = FEntries.size();
        for (std::size_t i = known; i < now.size(); ++i) {
            auto e = std::make_unique<TEntry>();
            e->Object = now[i];
            e->Layer = nullptr;
            e->Order = i;
            now[i]->setParentNote(e.get());
            e->Marked = true;
            FMarked.push_back(e.get());
            FEntries.push_back(std::move(e));
        }
        FOrder.insert(FOrder.end(), now.begin() + std::ptrdiff_t(FOrder.size()), now.end());
        FSettleFrom = FSettledToEnd ? std::min(FSettleFrom, known) : 0;
        FResettle = true;
        return;
    }
    // Gone children leave the list; those the picture or a worker still holds wait in FGone.
    std::vector<std::unique_ptr<TEntry>> kept;
    kept.reserve(children().size());
    const std::size_t known = FEntries.size();
    for (auto& e : FEntries) {
        if (e->Object)
            kept.push_back(std::move(e));
        else
            FGone.push_back(std::move(e)); // the marked list, the changed list or a worker may hold it
    }
    // Mostly the children are those known, in the same order, and maybe new ones after them.
    const std::size_t before = kept.size();
    if (before != known)
        FSettleFrom = 0; // some went
    std::size_t same = 0;
    while (same < kept.size() && same < now.size() && kept[same]->Object == now[same])
        ++same;
    if (same < kept.size()) {
        // Something moved among the others: each child finds its entry by its address.
        std::vector<std::unique_ptr<TEntry>> byChild(now.size());
        std::unordered_map<const ui::Object*, std::size_t> at;
        at.reserve(now.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            at.emplace(now[i], i);
        std::size_t lastShown = 0;
        bool anyShown = false;
        for (auto& e : kept) {
            const std::size_t i = at.at(e->Object);
            if (e->PaintedIn) {
                if (anyShown && i < lastShown)
                    FReorder = true;
                anyShown = true;
                lastShown = i;
            }
            byChild[i] = std::move(e);
        }
        kept.clear();
        for (auto& e : byChild)
            if (e)
                kept.push_back(std::move(e));
            else
                kept.push_back(nullptr);
    }
    // Entries for the new children.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (i < kept.size() && kept[i])
            continue;
        auto e = std::make_unique<TEntry>();
        e->Object = now[i];
        e->Layer = nullptr;
        now[i]->setParentNote(e.get());
        e->Marked = true;
        FMarked.push_back(e.get());
        if (i < kept.size())
            kept[i] = std::move(e);
        else
            kept.push_back(std::move(e));
    }
    FEntries = std::move(kept);
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        FEntries[i]->Order = i;
    FOrder.assign(now.begin(), now.end());
    FAnyGone = false;
    // Children only added after those known leave the known ones as they were settled.
    if (same == before && FSettledToEnd)
        FSettleFrom = std::min(FSettleFrom, same);
    else
        FSettleFrom = 0;
    FResettle = true;
}

void TKAVRI2DLayerBoard::TakeIn(TEntry& e)
{
    ui::Object* o = e.Object;
    const bool fresh = !e.Known;
    if (fresh) {
        e.Known = true;
        // Whole by now: the child has been made and placed before the paint.
        e.Layer = dynamic_cast<TKAVRI2DLayer*>(o);
        e.Serial = e.Layer ? e.Layer->Serial() : 0;
        if (e.Layer && e.Layer->LayerType() == ltImage)
            FPictures.push_back(&e);
    }
    const QPointF pos = o->position(), scale = o->scale(), center = o->rotateCenter();
    const float w = o->width(), h = o->height(), angle = o->rotateAngle(), opacity = o->opacity();
    const bool visible = o->visible(), childless = o->children().empty();
    const uint64_t version = e.Layer ? e.Layer->ContentVersion() : 0;
    if (!fresh && pos == e.Position && w == e.Width && h == e.Height && angle == e.Angle && scale == e.Scale
        && center == e.Center && opacity == e.Opacity && visible == e.Visible && childless == e.Childless
        && version == e.Version)
        return;
    // A frame shown or hidden, or a layer given children, may end the settled layers elsewhere.
    if (fresh || childless != e.Childless || (visible != e.Visible && !(e.Layer && childless))) {
        FResettle = true;
        if (!fresh)
            FSettleFrom = 0;
    }
    e.Position = pos;
    e.Width = w;
    e.Height = h;
    e.Angle = angle;
    e.Scale = scale;
    e.Center = center;
    e.Opacity = opacity;
    e.Visible = visible;
    e.Childless = childless;
    e.Version = version;
    if (!e.Layer)
        return;
    e.ToBoard = o->transformToParent();
    e.Box = e.ToBoard.mapRect(o->localRect());
    Change(e);
}

void TKAVRI2DLayerBoard::FindSettled()
{
    // From the back up to the first other object shown (a frame), hidden ones passed by. When
    // that reached the end before and only new children came, the walk starts at them.
    const std::size_t from = FSettledToEnd ? std::min(FSettleFrom, FEntries.size()) : 0;
    FSettleFrom = SIZE_MAX;
    bool open = true;
    for (std::size_t i = from; i < FEntries.size(); ++i) {
        TEntry* e = FEntries[i].get();
        if (open && e->Visible && (!e->Layer || !e->Childless))
            open = false;
        const bool settled = open;
        if (e->Settled != settled) {
            e->Settled = settled;
            if (e->Layer)
                Change(*e);
        }
        if (e->Layer)
            e->Object->setShownByParent(settled);
    }
    FSettledToEnd = open;
}

void TKAVRI2DLayerBoard::Sync()
{
    if (!FLeaving.empty()) {
        if (FLeaving.size() * 8 > FIndex.Size()) {
            FIndex.Clear();
            for (auto& e : FEntries)
                if (e->Object && e->PaintedIn)
                    FIndex.Insert(*e, e->PaintedBox);
        } else {
            for (TEntry* e : FLeaving)
                FIndex.Remove(*e);
        }
        FLeaving.clear();
    }
    if (FRestack) {
        FRestack = false;
        Resync();
    }
    // A painter on a picture layer's bitmap changes it without a word: those few are looked at
    // every time.
    std::erase_if(FPictures, [](TEntry* e) { return !e->Object; });
    for (TEntry* e : FPictures)
        if (!e->Marked) {
            e->Marked = true;
            FMarked.push_back(e);
        }
    const std::vector<TEntry*> marked = std::move(FMarked);
    FMarked.clear();
    forEachAhead(marked, true, [&](TEntry& e) {
        e.Marked = false;
        if (e.Object)
            TakeIn(e);
    });
    if (FResettle) {
        FResettle = false;
        FindSettled();
    }
}

// ---- what the picture shows ----

QRect TKAVRI2DLayerBoard::PixelBox(const QRectF& ABox) const
{
    // A pixel of antialiasing beyond the frame.
    return FBoardToPicture.mapRect(ABox).toAlignedRect().adjusted(-1, -1, 1, 1) & FPicture.rect();
}

TKAVRI2DLayerBoard::TShown TKAVRI2DLayerBoard::ShownOf(const TEntry& e) const
{
    return {e.Layer, e.Serial, e.Version, e.ToBoard * FBoardToPicture, e.Opacity, e.Width, e.Height, PixelBox(e.Box)};
}

std::vector<TKAVRI2DLayerBoard::TShown> TKAVRI2DLayerBoard::ShownNow() const
{
    std::vector<TShown> out;
    out.reserve(FEntries.size());
    for (const auto& e : FEntries)
        if (e->Shows())
            out.push_back(ShownOf(*e));
    return out;
}

std::vector<TKAVRI2DLayerBoard::TEntry*> TKAVRI2DLayerBoard::ShownEntries() const
{
    std::vector<TEntry*> out;
    for (const auto& e : FEntries)
        if (e->Shows())
            out.push_back(e.get());
    return out;
}

namespace {

// Whether the transform ANow is AOld moved by ADelta, to within what shows. A pan adds to positions
// kept in single precision, whose rounding at board coordinates in the thousands is about 1e-4 of
// a pixel: far below what shows, as the dots of a stroke land on whole pixels.
bool movedBy(const QTransform& AOld, const QTransform& ANow, QPointF ADelta, double AEps)
{
    return AOld.m11() == ANow.m11() && AOld.m12() == ANow.m12() && AOld.m21() == ANow.m21() && AOld.m22() == ANow.m22()
        && std::abs(ANow.dx() - AOld.dx() - ADelta.x()) < AEps && std::abs(ANow.dy() - AOld.dy() - ADelta.y()) < AEps;
}

} // namespace

bool TKAVRI2DLayerBoard::SameButPlace(const TEntry& e)
{
    return e.Object && e.PaintedIn && e.Shows() && e.Version == e.PaintedVersion && e.Opacity == e.PaintedOpacity
        && e.Width == e.PaintedSize.width() && e.Height == e.PaintedSize.height();
}

std::optional<QPointF> TKAVRI2DLayerBoard::Shift() const
{
    // The move of the first layer changed, when it is by whole pixels and more than half the
    // layers shown made it.
    std::optional<QPointF> by;
    const double eps = 1e-3 / std::max(FScale, 1e-9);
    std::size_t moved = 0;
    for (const TEntry* e : FChanged) {
        if (!SameButPlace(*e))
            continue;
        const QPointF d(e->ToBoard.dx() - e->PaintedToBoard.dx(), e->ToBoard.dy() - e->PaintedToBoard.dy());
        if (!by) {
            const double px = d.x() * FScale, py = d.y() * FScale;
            if (!(std::abs(px) < 1e6) || !(std::abs(py) < 1e6) || std::abs(px - std::round(px)) > 1e-3
                || std::abs(py - std::round(py)) > 1e-3)
                return {};
            by = d;
        }
        moved += movedBy(e->PaintedToBoard, e->ToBoard, *by, eps);
    }
    return by && moved * 2 > FShownCount ? by : std::nullopt;
}

void TKAVRI2DLayerBoard::Scroll(QPoint ABy, QPointF ADelta, QRegion& ADirty)
{
    // The pixels move within the picture, row by row in the order that never reads a row already
    // written; what came into view is cleared.
    const int w = FPicture.width(), h = FPicture.height();
    const int dx = ABy.x(), dy = ABy.y();
    if (std::abs(dx) < w && std::abs(dy) < h) {
        uchar* bits = FPicture.bits();
        const qsizetype bpl = FPicture.bytesPerLine();
        const std::size_t bytes = std::size_t(w - std::abs(dx)) * 4;
        const int fromX = std::max(0, -dx), toX = std::max(0, dx);
        const auto move = [&](int y) {
            std::memmove(bits + qsizetype(y) * bpl + toX * 4, bits + qsizetype(y - dy) * bpl + fromX * 4, bytes);
        };
        if (dy > 0)
            for (int y = h - 1; y >= dy; --y)
                move(y);
        else
            for (int y = 0; y < h + dy; ++y)
                move(y);
    }
    const QRect all = FPicture.rect();
    const QRegion strip = QRegion(all) - QRegion(all.translated(ABy));
    for (const QRect& r : strip)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memset(FPicture.scanLine(y) + r.left() * 4, 0, std::size_t(r.width()) * 4);
    ADirty += strip;
    // The grid moves with the picture: what it holds is where the picture now shows it.
    FIndex.Shift(ADelta);
    const double eps = 1e-3 / std::max(FScale, 1e-9);
    const QTransform shift = QTransform::fromTranslate(ADelta.x(), ADelta.y());
    const auto follow = [&](TEntry& e) {
        if (!e.PaintedIn)
            return;
        if (e.Changed && SameButPlace(e) && movedBy(e.PaintedToBoard, e.ToBoard, ADelta, eps)) {
            // Moved with the picture: shown as it is now.
            e.Moved = true;
            e.PaintedToBoard = e.ToBoard;
            e.PaintedBox = e.Box;
            return;
        }
        // Its pixels moved without it: drawn again where they went and where it is.
        e.PaintedToBoard = e.PaintedToBoard * shift;
        e.PaintedBox.translate(ADelta);
        Change(e);
    };
    forEachAhead(FEntries, false, follow);
    forEachAhead(FGone, false, follow);
}

bool TKAVRI2DLayerBoard::Changes(QRegion& ADirty) const
{
    if (FReorder)
        return false;
    const double most = WholeShare * double(FPicture.width()) * double(FPicture.height());
    const auto area = [&ADirty] {
        double sum = 0;
        for (const QRect& r : ADirty)
            sum += double(r.width()) * double(r.height());
        return sum;
    };
    // A zoom changes every layer: the region stops growing once it is known to be too large,
    // as a union of thousands of boxes costs more than the paint.
    std::size_t added = 0;
    for (const TEntry* e : FChanged) {
        if (e->Moved)
            continue;
        if (e->PaintedIn)
            ADirty += PixelBox(e->PaintedBox);
        if (e->Object && e->Shows())
            ADirty += PixelBox(e->Box);
        if (++added % 32 == 0 && area() > most)
            return false;
    }
    return area() <= most;
}

std::optional<QTransform> TKAVRI2DLayerBoard::Moved() const
{
    // The scale and shift that take the first layer changed from its old box to its new one; it
    // holds when more than half the layers shown went that way, to within a pixel.
    std::optional<QTransform> by;
    std::size_t agree = 0;
    for (const TEntry* e : FChanged) {
        if (!e->Object || !e->PaintedIn || !e->Shows())
            continue;
        const QRectF was = FBoardToPicture.mapRect(e->PaintedBox), is = FBoardToPicture.mapRect(e->Box);
        if (!(was.width() > 2) || !(is.width() > 2))
            continue;
        if (!by) {
            const double k = is.width() / was.width();
            if (!std::isfinite(k) || k <= 0)
                return {};
            const QPointF t = is.center() - was.center() * k;
            by = QTransform(k, 0, 0, k, t.x(), t.y());
        }
        const double k = by->m11();
        const QPointF c = by->map(was.center());
        agree += std::abs(c.x() - is.center().x()) <= 1 && std::abs(c.y() - is.center().y()) <= 1
            && std::abs(was.width() * k - is.width()) <= 1 && std::abs(was.height() * k - is.height()) <= 1;
    }
    if (!by || agree * 2 <= FShownCount)
        return {};
    return by;
}

void TKAVRI2DLayerBoard::Painted()
{
    forEachAhead(FChanged, false, [&](TEntry& entry) {
        TEntry* e = &entry;
        const bool shows = e->Object && e->Shows();
        if (!e->Moved) {
            if (shows)
                FIndex.Insert(*e, e->Box);
            else
                FIndex.Remove(*e);
        }
        FShownCount = FShownCount + std::size_t(shows) - std::size_t(e->PaintedIn);
        e->PaintedIn = shows;
        e->PaintedToBoard = e->ToBoard;
        e->PaintedBox = e->Box;
        e->PaintedVersion = e->Version;
        e->PaintedOpacity = e->Opacity;
        e->PaintedSize = QSizeF(e->Width, e->Height);
        e->Changed = false;
        e->Moved = false;
    });
    FChanged.clear();
    if (!FJob)
        FGone.clear();
}

void TKAVRI2DLayerBoard::PaintedAll()
{
    // Every layer is taken to be new to the picture, then shown as it stands.
    FIndex.Clear();
    FShownCount = 0;
    for (auto& e : FEntries) {
        e->PaintedIn = false;
        Change(*e);
    }
    for (auto& e : FGone)
        e->PaintedIn = false;
    FReorder = false;
    Painted();
}

bool TKAVRI2DLayerBoard::DrawOnTop()
{
    // Every change is a layer new to the picture, and every layer the picture holds lies behind
    // them all: drawn over the picture, they land on exactly the pixels a redraw would give.
    if (FChanged.empty() || FReorder)
        return false;
    std::size_t left = 0;
    for (const TEntry* e : FChanged) {
        if (!e->Object || e->PaintedIn || !e->Shows())
            return false;
        ++left;
    }
    std::vector<TEntry*> fresh;
    double area = 0;
    for (auto it = FEntries.rbegin(); it != FEntries.rend() && left > 0; ++it) {
        TEntry* e = it->get();
        if (e->Changed) {
            fresh.push_back(e);
            const QRect r = PixelBox(e->Box);
            area += double(r.width()) * double(r.height());
            --left;
        } else if (e->PaintedIn) {
            return false;
        }
    }
    // Most of the board at once is drawn whole, in bands.
    if (area > WholeShare * double(FPicture.width()) * double(FPicture.height()))
        return false;
    const TPictureRows rows = RowsOf(FPicture);
    // A painter is begun only for a layer that cannot go straight into the rows: a stroke can.
    std::optional<QPainter> p;
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) {
        const TShown s = ShownOf(**it);
        if (DrawLayerOnRows(rows, s.Box, s, nullptr))
            continue;
        if (!p) {
            p.emplace(&FPicture);
            p->setRenderHints(BoardHints);
        }
        p->setClipRect(s.Box);
        DrawLayerPainted(*p, s, nullptr);
    }
    FLastDrawn = fresh.size();
    Painted();
    return true;
}

void TKAVRI2DLayerBoard::DrawPart(const QRegion& ADirty)
{
    const QTransform toBoard = FBoardToPicture.inverted();
    std::vector<std::vector<TShown>> shown;
    shown.reserve(std::size_t(ADirty.rectCount()));
    std::vector<TEntry*> under;
    for (const QRect& r : ADirty) {
        under.clear();
        FIndex.Query(toBoard.mapRect(QRectF(r)).adjusted(-1, -1, 1, 1), [&](TBoardIndex::TItem* AItem) {
            auto* e = static_cast<TEntry*>(AItem);
            if (PixelBox(e->Box).intersects(r))
                under.push_back(e);
        });
        std::sort(under.begin(), under.end(), [](const TEntry* a, const TEntry* b) { return a->Order < b->Order; });
        std::vector<TShown>& s = shown.emplace_back();
        s.reserve(under.size());
        for (const TEntry* e : under)
            s.push_back(ShownOf(*e));
        FLastDrawn += under.size();
    }
    std::vector<TArea> areas;
    areas.reserve(shown.size());
    std::size_t i = 0;
    for (const QRect& r : ADirty)
        areas.push_back({r, &shown[i++], nullptr});
    // A strip across a crowded edge is shared out among the cores as a whole redraw is; a few
    // layers are drawn sooner here than a thread is handed them.
    FLastBands = DrawBands(FPicture, areas, FLastDrawn >= PartBandsFrom ? FBands : 1, nullptr);
}

bool TKAVRI2DLayerBoard::KeptMatchesLayers() const
{
    if (FEntries.size() != children().size() || !FChanged.empty() || FIndex.Size() != FShownCount)
        return false;
    bool open = true;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
        const TEntry& e = *FEntries[i];
        ui::Object* o = children()[i];
        if (e.Object != o || e.Order != i || e.Layer != dynamic_cast<TKAVRI2DLayer*>(o))
            return false;
        if (open && o->visible() && (!e.Layer || !o->children().empty()))
            open = false;
        if (e.Settled != open || (e.Layer && o->shownByParent() != open))
            return false;
        if (!e.Layer)
            continue;
        if (e.Version != e.Layer->ContentVersion() || e.ToBoard != o->transformToParent() || e.Visible != o->visible()
            || e.Opacity != o->opacity())
            return false;
        if (e.PaintedIn != e.Shows() || e.Indexed != e.PaintedIn)
            return false;
        if (!e.PaintedIn)
            continue;
        ++shown;
        if (e.PaintedToBoard != e.ToBoard || e.PaintedBox != e.Box)
            return false;
        bool found = false;
        const_cast<TBoardIndex&>(FIndex).Query(e.Box, [&](TBoardIndex::TItem* AItem) { found = found || AItem == &e; });
        if (!found)
            return false;
    }
    return shown == FShownCount;
}

TPictureRows TKAVRI2DLayerBoard::RowsOf(QImage& APicture)
{
    return {APicture.bits(), APicture.bytesPerLine(), APicture.width(), APicture.height()};
}

void TKAVRI2DLayerBoard::DrawLayer(
    QPainter& APainter, const TPictureRows& ARows, const QRect& AClip, const TShown& AShown, const TLayerDrawing* ADrawing)
{
    if (!DrawLayerOnRows(ARows, AClip, AShown, ADrawing))
        DrawLayerPainted(APainter, AShown, ADrawing);
}

bool TKAVRI2DLayerBoard::DrawLayerOnRows(const TPictureRows& ARows, const QRect& AClip, const TShown& AShown, const TLayerDrawing* ADrawing)
{
    // Most strokes go straight into the rows, the same pixels without the painter's cost for
    // each, which a strip crossing a thousand strokes would pay a thousand times.
    return AShown.Opacity == 1.0f
        && (ADrawing ? ADrawing->PaintOnRows(ARows, AClip, AShown.ToPicture) : AShown.Layer->PaintOnRows(ARows, AClip, AShown.ToPicture));
}

void TKAVRI2DLayerBoard::DrawLayerPainted(QPainter& APainter, const TShown& AShown, const TLayerDrawing* ADrawing)
{
    APainter.save();
    APainter.setTransform(AShown.ToPicture);
    APainter.setOpacity(AShown.Opacity);
    if (ADrawing)
        ADrawing->Paint(APainter);
    else
        AShown.Layer->PaintDirect(APainter);
    APainter.restore();
}

QRect TKAVRI2DLayerBoard::BandOf(const QRect& AArea, int ABand, int ABands)
{
    // Rows, unless the area is a strip too flat for two bands of them (along the top or bottom).
    const bool rows = AArea.height() >= AArea.width() || AArea.height() >= 2 * MinBand;
    const int length = rows ? AArea.height() : AArea.width();
    const int n = std::clamp(length / MinBand, 1, std::max(1, ABands));
    if (ABand < 0 || ABand >= n || AArea.isEmpty())
        return {};
    const int from = int(int64_t(length) * ABand / n), to = int(int64_t(length) * (ABand + 1) / n);
    return rows ? QRect(AArea.left(), AArea.top() + from, AArea.width(), to - from)
                : QRect(AArea.left() + from, AArea.top(), to - from, AArea.height());
}

int TKAVRI2DLayerBoard::DrawBands(
    QImage& APicture, const std::vector<TArea>& AAreas, int ABands, const std::atomic<bool>* AStop)
{
    const int w = APicture.width(), h = APicture.height();
    uchar* bits = APicture.bits(); // detached here, before any band starts
    const qsizetype bpl = APicture.bytesPerLine();
    const QRect all(0, 0, w, h);
    int n = 1;
    for (const TArea& a : AAreas)
        while (n < ABands && !BandOf(a.Area & all, n, ABands).isEmpty())
            ++n;
    const auto band = [&](int b) {
        // Each band paints through a picture of its own over the whole board's pixels, cut to its
        // pixels: every layer lands at the very coordinates it has on one thread, so a coordinate
        // on half a pixel rounds the same way in every band.
        QImage whole(bits, w, h, bpl, QImage::Format_ARGB32_Premultiplied);
        std::optional<QPainter> p;
        const TPictureRows rows {bits, bpl, w, h};
        for (const TArea& a : AAreas) {
            const QRect mine = BandOf(a.Area & all, b, ABands);
            if (mine.isEmpty())
                continue;
            for (int y = mine.top(); y <= mine.bottom(); ++y)
                std::memset(bits + qsizetype(y) * bpl + qsizetype(mine.left()) * 4, 0, std::size_t(mine.width()) * 4);
            if (!p) {
                p.emplace(&whole);
                p->setRenderHints(BoardHints);
            }
            p->setClipRect(mine);
            const std::vector<TShown>& shown = *a.Shown;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                if (AStop && *AStop)
                    return;
                const TShown& s = shown[i];
                if (!s.Box.intersects(mine))
                    continue;
                DrawLayer(*p, rows, mine, s, a.Drawings ? (*a.Drawings)[i].get() : nullptr);
            }
        }
    };
    std::vector<std::thread> workers;
    std::exception_ptr failed;
    try {
        workers.reserve(std::size_t(n - 1));
        for (int b = 1; b < n; ++b)
            workers.emplace_back([&band, b] {
                try {
                    band(b);
                } catch (...) {
                    // Out of memory in a band: it stays as far as it got, never past the join.
                }
            });
    } catch (...) {
        // No thread to be had: what is left is drawn here.
    }
    try {
        for (int b = int(workers.size()) + 1; b < n; ++b)
            band(b);
        band(0);
    } catch (...) {
        failed = std::current_exception();
    }
    // Every worker is joined before anything leaves: the layers and the pixels are the caller's.
    for (std::thread& t : workers)
        t.join();
    if (failed)
        std::rethrow_exception(failed);
    return n;
}

void TKAVRI2DLayerBoard::DrawWhole(const std::vector<TShown>& AShown)
{
    // The layers stay as they are while the GUI thread waits here for the bands.
    FLastBands = DrawBands(FPicture, {{FPicture.rect(), &AShown, nullptr}}, FBands, nullptr);
    ++FDrawn;
}

void TKAVRI2DLayerBoard::StartJob(QSize ASize)
{
    auto job = std::make_unique<TJob>();
    job->Entries = ShownEntries();
    job->Shown.reserve(job->Entries.size());
    job->Drawings.reserve(job->Entries.size());
    job->Snap.reserve(job->Entries.size());
    for (TEntry* e : job->Entries) {
        job->Shown.push_back(ShownOf(*e));
        job->Drawings.push_back(e->Layer->Drawing());
        job->Snap.push_back({e->ToBoard, e->Box, e->Version, e->Opacity, QSizeF(e->Width, e->Height)});
    }
    job->Size = ASize;
    job->Fraction = FFraction;
    job->Scale = FScale;
    job->Base = FDrawn;
    // A band on every core: the GUI thread only shows the scaled picture meanwhile, and what
    // little it does on a pointer event finds a core at once, as the scheduler favours a thread
    // waking from sleep over the bands that have run.
    job->Bands = FBands;
    job->Id = ++FJobs;
    const uint64_t id = job->Id;
    FJob = std::move(job);
    // Posted from within the paint, it runs once the paint is on the screen.
    const ui::Weak<TKAVRI2DLayerBoard> self(this);
    const bool posted = QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, id] {
            if (TKAVRI2DLayerBoard* board = self.get())
                board->LaunchJob(id);
        },
        Qt::QueuedConnection);
    if (!posted)
        LaunchJob(id);
}

void TKAVRI2DLayerBoard::LaunchJob(uint64_t AId)
{
    if (!FJob || FJob->Id != AId || FWorker.joinable() || FJob->Finished)
        return;
    TJob* raw = FJob.get();
    if (raw->Stop) {
        // Overtaken before it began: a paint drew the board here.
        raw->Finished = true;
        JobDone(AId, true);
        return;
    }
    const ui::Weak<TKAVRI2DLayerBoard> self(this);
    try {
        FWorker = std::thread([raw, self, id = AId] {
            try {
                raw->Picture = QImage(raw->Size, QImage::Format_ARGB32_Premultiplied);
                if (!raw->Picture.isNull()) {
                    DrawBands(raw->Picture, {{raw->Picture.rect(), &raw->Shown, &raw->Drawings}}, raw->Bands, &raw->Stop);
                    raw->Complete = !raw->Stop;
                }
            } catch (...) {
                // Out of memory: the board is drawn on the GUI thread instead.
            }
            raw->Finished = true;
            try {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, id] {
                        if (TKAVRI2DLayerBoard* board = self.get())
                            board->JobDone(id, true);
                    },
                    Qt::QueuedConnection);
            } catch (...) {
                // The next paint finds the picture done all the same.
            }
        });
    } catch (...) {
        // No thread to be had: the next paint draws the board here.
        raw->Finished = true;
        JobDone(AId, true);
    }
}

void TKAVRI2DLayerBoard::JobDone(uint64_t AId, bool ARepaint)
{
    // The message of a job a paint has already taken in finds another job, or none.
    if (!FJob || FJob->Id != AId)
        return;
    if (FWorker.joinable())
        FWorker.join();
    const std::unique_ptr<TJob> job = std::move(FJob);
    // A worker that failed on its own (out of memory) is not asked again until a picture has been
    // drawn here.
    FWorkerFailed = !job->Complete && !job->Stop;
    if (job->Complete && job->Base == FDrawn && job->Size == FPicture.size() && job->Fraction == FFraction
        && job->Scale == FScale) {
        FPicture = std::move(job->Picture);
        // The picture shows the layers as they stood when the job began; what changed since is
        // drawn by the next paint.
        for (TEntry* e : FChanged) {
            e->Changed = false;
            e->Moved = false;
        }
        FChanged.clear();
        FIndex.Clear();
        FShownCount = 0;
        for (auto& e : FEntries)
            e->PaintedIn = false;
        for (auto& e : FGone)
            e->PaintedIn = false;
        for (std::size_t i = 0; i < job->Entries.size(); ++i) {
            TEntry& e = *job->Entries[i];
            const TJob::TSnap& was = job->Snap[i];
            e.PaintedIn = true;
            e.PaintedToBoard = was.ToBoard;
            e.PaintedBox = was.Box;
            e.PaintedVersion = was.Version;
            e.PaintedOpacity = was.Opacity;
            e.PaintedSize = was.Size;
            FIndex.Insert(e, was.Box);
            ++FShownCount;
        }
        const auto differs = [](const TEntry& e) {
            const bool shows = e.Object && e.Shows();
            return shows != e.PaintedIn
                || (shows
                    && (e.ToBoard != e.PaintedToBoard || e.Box != e.PaintedBox || e.Version != e.PaintedVersion
                        || e.Opacity != e.PaintedOpacity || QSizeF(e.Width, e.Height) != e.PaintedSize));
        };
        for (auto& e : FEntries)
            if (differs(*e))
                Change(*e);
        for (auto& e : FGone)
            if (differs(*e))
                Change(*e);
    }
    if (ARepaint)
        repaint();
}

void TKAVRI2DLayerBoard::StopJob()
{
    if (FJob)
        FJob->Stop = true;
    if (FWorker.joinable())
        FWorker.join();
    FJob.reset();
}

void TKAVRI2DLayerBoard::PaintOneByOne(QPainter& APainter, const std::vector<TEntry*>& AEntries)
{
    for (TEntry* e : AEntries) {
        TKAVRI2DLayer* L = e->Layer;
        APainter.save();
        APainter.setTransform(L->transformToParent() * APainter.transform());
        APainter.setOpacity(APainter.opacity() * L->opacity());
        L->PaintShown(APainter);
        APainter.restore();
    }
    FLastUpdate = TUpdate::Direct;
}

bool TKAVRI2DLayerBoard::paintsChild(const ui::Object& AChild) const
{
    const auto* e = static_cast<const TEntry*>(AChild.parentNote());
    return e && e->Settled && e->Layer;
}

void TKAVRI2DLayerBoard::paint(QPainter& APainter)
{
    // A picture the worker has done lands now, whether or not its message has come.
    if (FJob && FJob->Finished)
        JobDone(FJob->Id, false);
    ++FPass;
    FShowAsked = 0;
    Sync();
    FLastDrawn = 0;
    FLastBands = 0;

    // The picture is kept at one scale of device pixels to board units (a high-density screen
    // has two). A scale it is not kept at is taken up when two paints in a row ask for it: a
    // thumbnail between two paints of the screen never throws the screen's picture away.
    const QTransform dt = APainter.deviceTransform();
    const bool plain = dt.type() <= QTransform::TxScale && dt.m11() > 0 && dt.m11() == dt.m22()
        && APainter.opacity() == 1.0 && APainter.compositionMode() == QPainter::CompositionMode_SourceOver;
    const double scale = plain ? dt.m11() : 0.0;
    const bool take = plain && (FPicture.isNull() || scale == FScale || scale == FLastScale);
    FLastScale = scale;
    if (!take) {
        PaintOneByOne(APainter, ShownEntries());
        return;
    }

    const QPoint origin(int(std::floor(dt.dx())), int(std::floor(dt.dy())));
    const QPointF fraction(dt.dx() - origin.x(), dt.dy() - origin.y());
    const QSize size(int(std::ceil(width() * scale + fraction.x())), int(std::ceil(height() * scale + fraction.y())));
    if (size.isEmpty())
        return;
    bool whole = FPicture.size() != size || fraction != FFraction || scale != FScale;
    if (whole) {
        StopJob();
        FPicture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        FFraction = fraction;
        FScale = scale;
        if (FPicture.isNull()) {
            // No memory for the picture: the board still shows.
            PaintOneByOne(APainter, ShownEntries());
            return;
        }
    }
    FBoardToPicture = QTransform(scale, 0, 0, scale, fraction.x(), fraction.y());
    const QTransform engine = APainter.worldTransform().inverted() * dt;
    QRegion dirty;
    bool onTop = false;
    if (!whole) {
        if (!FJob) {
            if (const std::optional<QPointF> by = Shift())
                Scroll(QPoint(int(std::round(by->x() * scale)), int(std::round(by->y() * scale))), *by, dirty);
            else
                onTop = DrawOnTop();
        }
        whole = !onTop && (FJob || !Changes(dirty));
        if (whole && FDrawInBackground && !FWorkerFailed && onScreen(APainter)) {
            const std::optional<QTransform> moved = Moved();
            // A worker busy with an earlier change finishes first; its picture is closer than
            // the last one, and the next is started when it lands.
            if (moved) {
                if (!FJob)
                    StartJob(size);
                // The last picture where the layers went, until the worker has drawn the new one.
                APainter.save();
                APainter.setWorldTransform(*moved * QTransform::fromTranslate(origin.x(), origin.y()) * engine.inverted());
                // Unsmoothed: shown for a moment, at a third of the cost.
                APainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
                APainter.drawImage(QPointF(0, 0), FPicture);
                APainter.restore();
                // A layer the last picture does not hold (a stroke just finished) shows on it.
                std::vector<TEntry*> fresh;
                for (auto& e : FEntries)
                    if (e->Shows() && !e->PaintedIn)
                        fresh.push_back(e.get());
                PaintOneByOne(APainter, fresh);
                FLastUpdate = TUpdate::Scaled;
                return;
            }
        }
    }
    if (whole) {
        if (FJob)
            FJob->Stop = true; // what it would bring is drawn here now
        const std::vector<TShown> shown = ShownNow();
        DrawWhole(shown);
        PaintedAll();
        FWorkerFailed = false;
        FLastDrawn = shown.size();
        FLastUpdate = TUpdate::Whole;
    } else if (onTop) {
        FLastUpdate = TUpdate::Part;
    } else {
        Painted();
        if (!dirty.isEmpty()) {
            DrawPart(dirty);
            FLastUpdate = TUpdate::Part;
        } else {
            FLastUpdate = TUpdate::None;
        }
    }
    // Pixel for pixel onto the device, its first pixel on a whole one: a plain copy. Only the
    // transform changes for it, and is given back (the painter's whole state is not saved).
    const QTransform was = APainter.worldTransform();
    APainter.setWorldTransform(QTransform::fromTranslate(origin.x(), origin.y()) * engine.inverted());
    APainter.drawImage(QPointF(0, 0), FPicture);
    APainter.setWorldTransform(was);
}
