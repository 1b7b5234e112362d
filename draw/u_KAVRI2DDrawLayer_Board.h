#pragma once
// The layout that holds the board's layers. It shows the settled layers (the layers from the back
// up to the first other object, a selection frame) as one picture of the board, so that a repaint
// is one copy of it whatever the number of layers; frames and the layers in them paint on top as
// before. The view leaves the settled layers out of its own walk altogether.
//
// The picture follows the layers through what they report: every change of a layer's place,
// size, turn, opacity, visibility or picture, and every layer that comes or goes, marks that
// layer, and the next paint looks at the marked layers alone. Each layer's box and transform are
// kept from one paint to the next, and a grid of the board finds the layers under a changed
// area: what changed is cleared and drawn again within its box from the layers there, and a
// layer finished on top of all others is simply drawn over the picture. A pan by whole pixels
// moves the picture and draws only what came into view; a strip across many layers is shared out
// among bands as a whole redraw is, by rows or, along the top or bottom, by columns. When most of
// the board changed (a zoom, a page load), the picture is drawn again whole, in horizontal bands
// on worker threads, each band drawing its layers from their points into its own rows; the bands
// are joined before the paint goes on. Workers only read the layers, while the GUI thread waits
// for them.
//
// On the screen, a change of most of the board that moved every layer alike (a zoom step) is
// shown at once as the last picture scaled and moved to where the layers went, while a worker
// thread draws the new picture from what each layer paints, held apart from the layers; the new
// picture replaces the scaled one when it is done, so the board sharpens a moment later. The
// worker never touches a layer, nor the grid. Screenshots and every other picture taken of the
// board are drawn whole before the paint goes on: what leaves the board is never a scaled
// stand-in.
//
// The picture is kept at the device's resolution. A paint at another scale (a thumbnail) or that
// is turned or faded paints the settled layers one by one as they paint themselves.
#include "draw/u_KAVRI2DDrawLayer.h"

#include "draw/u_KAVRI2DDrawLayer_BoardIndex.h"

#include "platform/ui/Layout.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSizeF>
#include <QTransform>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class TKAVRI2DLayerBoard : public ui::Layout {
public:
    explicit TKAVRI2DLayerBoard(ui::Object* AParent);
    ~TKAVRI2DLayerBoard() override;

    // How many bands a whole redraw is split into; 1 draws on the GUI thread alone.
    int Bands() const { return FBands; }
    void SetBands(int AValue);

    // The next paint draws the whole picture again from the layers.
    void Invalidate();

    // Whether the screen shows a zoomed board scaled at once and drawn on a worker (the
    // default); off, every paint draws what changed before it goes on.
    bool DrawInBackground() const { return FDrawInBackground; }
    void SetDrawInBackground(bool AValue) { FDrawInBackground = AValue; }
    // A picture is being drawn on the worker; the screen shows a scaled one meanwhile.
    bool Refining() const { return FJob != nullptr; }
    // Whether the workers of that picture have begun, for tests.
    bool RefiningBegun() const { return FWorker.joinable(); }

    // What the last paint did to the board picture, for tests and benchmarks.
    // Scaled: the last picture shown scaled while the new one is drawn on the worker.
    enum class TUpdate { None, Part, Whole, Direct, Scaled };
    TUpdate LastUpdate() const { return FLastUpdate; }
    // How many times the board has painted, for benchmarks that wait for the screen.
    uint64_t Paints() const { return FPass - 1; }
    // How many layers the last paint drew into the picture, for tests.
    std::size_t LastDrawn() const { return FLastDrawn; }
    // How many bands at once drew into the picture in the last paint; 0 when it drew nothing.
    int LastBands() const { return FLastBands; }
    // Whether what the board keeps of its layers (boxes, transforms, the grid) matches the layers
    // as they stand after the last paint; for tests.
    bool KeptMatchesLayers() const;

protected:
    void paint(QPainter& APainter) final;
    bool paintsChild(const ui::Object& AChild) const override;
    void childChanged(ui::Object& AChild, bool AStacking) override;

private:
    // What the board knows of one child: as it stands (taken in at the last paint) and as the
    // picture shows it.
    struct TEntry : TBoardIndex::TItem {
        ui::Object* Object = nullptr; // null once the child has gone
        TKAVRI2DLayer* Layer = nullptr;
        bool Known = false; // taken in at least once
        uint64_t Serial = 0;
        // The child as last taken in.
        QPointF Position;
        float Width = 0, Height = 0, Angle = 0;
        QPointF Scale, Center;
        float Opacity = 1;
        bool Visible = false;
        bool Childless = true;
        uint64_t Version = 0;
        QTransform ToBoard; // layer coordinates to board units
        QRectF Box;         // board units the frame covers
        bool Settled = false;
        // As the picture shows it.
        bool PaintedIn = false;
        QTransform PaintedToBoard;
        QRectF PaintedBox;
        uint64_t PaintedVersion = 0;
        float PaintedOpacity = 1;
        QSizeF PaintedSize;
        std::size_t Order = 0; // place among the children
        // Bookkeeping of one paint.
        bool Marked = false;  // told of a change since the last paint
        bool Changed = false; // in FChanged
        bool Moved = false;   // moved with the picture in this paint
        bool Shows() const { return Settled && Visible && Layer; }
    };
    struct TShown {
        TKAVRI2DLayer* Layer;
        uint64_t Serial;
        uint64_t Version;
        QTransform ToPicture; // layer coordinates to picture pixels
        float Opacity;
        float Width, Height;
        QRect Box; // picture pixels the layer may touch
    };

    // Takes in what the children reported since the last paint: the list of children when it
    // changed, each marked child's geometry, and which children are settled.
    void Sync();
    void Resync();
    void TakeIn(TEntry& AEntry);
    void FindSettled();
    void Change(TEntry& AEntry);
    // The view does not follow a settled layer (the board paints it), so the board asks for the
    // paint of where it was and where it is now (ANow; null when it went).
    void ShowChange(const TEntry& AEntry, const ui::Object* ANow);
    // The settled layers shown now, back first.
    std::vector<TShown> ShownNow() const;
    std::vector<TEntry*> ShownEntries() const;
    // Shown before and now, with nothing changed but its place.
    static bool SameButPlace(const TEntry& AEntry);
    // The picture's pixels a box in board units may touch.
    QRect PixelBox(const QRectF& ABox) const;
    // How far the changed layers moved together since the last paint, in board units, when that
    // is whole pixels and more than half of the layers shown moved so (a pan).
    std::optional<QPointF> Shift() const;
    // Moves the picture by ABy pixels (ADelta board units) and every layer shown with it; what
    // came into view and what did not move with it goes into ADirty.
    void Scroll(QPoint ABy, QPointF ADelta, QRegion& ADirty);
    // The picture's pixels the changes touch; false when the whole picture must be drawn again.
    bool Changes(QRegion& ADirty) const;
    // Where the last picture's pixels went when the changed layers moved alike (picture pixels
    // to picture pixels); none when they did not.
    std::optional<QTransform> Moved() const;
    // The picture now shows every changed layer as it stands; the grid follows.
    void Painted();
    // The picture now shows every layer as it stands.
    void PaintedAll();
    void DrawWhole(const std::vector<TShown>& AShown);
    void DrawPart(const QRegion& ADirty);
    // Draws the changed layers that were finished on top of all others over the picture; false
    // when the changes are not of that kind.
    bool DrawOnTop();
    // Draws the layer cut by AClip (picture pixels, the painter's clip), through ADrawing when
    // given, else the layer itself.
    static void DrawLayer(QPainter& APainter, const TPictureRows& ARows, const QRect& AClip, const TShown& AShown,
        const TLayerDrawing* ADrawing);
    // The same in two steps: straight into the rows, when the layer can (true); else through the
    // painter, cut to the layer's part already.
    static bool DrawLayerOnRows(const TPictureRows& ARows, const QRect& AClip, const TShown& AShown, const TLayerDrawing* ADrawing);
    static void DrawLayerPainted(QPainter& APainter, const TShown& AShown, const TLayerDrawing* ADrawing);
    static TPictureRows RowsOf(QImage& APicture);
    TShown ShownOf(const TEntry& AEntry) const;

    // A picture drawn on the worker. The board keeps it until it lands or goes; the worker only
    // fills Picture, so everything else is let go on the GUI thread.
    struct TJob {
        std::vector<TShown> Shown;
        std::vector<TEntry*> Entries; // whose pictures Shown holds, in its order
        struct TSnap {
            QTransform ToBoard;
            QRectF Box;
            uint64_t Version;
            float Opacity;
            QSizeF Size;
        };
        std::vector<TSnap> Snap; // each entry as it stood then
        std::vector<std::shared_ptr<const TLayerDrawing>> Drawings;
        QImage Picture;
        QSize Size;
        QPointF Fraction;
        double Scale;
        uint64_t Id;
        uint64_t Base; // FDrawn when it started
        int Bands;
        std::atomic<bool> Stop {false};
        std::atomic<bool> Complete {false};
        std::atomic<bool> Finished {false}; // the worker is past its last use of the job
    };
    // Pixels of the picture drawn again from the layers there, back first (ADrawings, when
    // given, holds what each of them paints; else the layers paint).
    struct TArea {
        QRect Area;
        const std::vector<TShown>* Shown;
        const std::vector<std::shared_ptr<const TLayerDrawing>>* Drawings;
    };
    // A band never narrower than this many pixels.
    static constexpr int MinBand = 8;
    // The pixels of AArea that band ABand of ABands draws: its rows, or its columns when the area
    // is a flat strip; none for a band the area is too small to give any.
    static QRect BandOf(const QRect& AArea, int ABand, int ABands);
    // Clears the areas and draws their layers, in up to ABands bands each on a thread of its own;
    // stops between layers when AStop is set. Returns how many bands drew.
    static int DrawBands(QImage& APicture, const std::vector<TArea>& AAreas, int ABands, const std::atomic<bool>* AStop);
    // Takes the layers as they stand for a picture drawn on workers; they start once the paint
    // that shows the stand-in is done, so the two do not share the cores.
    void StartJob(QSize ASize);
    void LaunchJob(uint64_t AId);
    // On the GUI thread once the worker is done: the picture replaces the shown one when nothing
    // was drawn whole meanwhile; ARepaint asks for the paint that shows it.
    void JobDone(uint64_t AId, bool ARepaint);
    void StopJob();
    // The layers as they paint themselves, kept pictures and all.
    void PaintOneByOne(QPainter& APainter, const std::vector<TEntry*>& AEntries);

    int FBands;
    uint64_t FPass = 1; // paints so far, and one
    QImage FPicture;
    QPointF FFraction; // the picture's offset within its first device pixel
    double FScale = 0;     // device pixels per board unit of the picture
    double FLastScale = 0; // of the last paint
    QTransform FBoardToPicture;
    std::vector<std::unique_ptr<TEntry>> FEntries; // the children, back first
    std::vector<const ui::Object*> FOrder;         // their objects, as of the last Resync
    bool FAnyGone = false;                         // a child went since then
    std::vector<TEntry*> FMarked;
    // Changes shown one by one since the last paint; past a few, the whole board is asked for.
    std::size_t FShowAsked = 0;
    std::vector<TEntry*> FChanged; // differ from what the picture shows
    std::vector<std::unique_ptr<TEntry>> FGone; // children gone, until the picture lets them go
    bool FRestack = true;   // the list of children changed
    bool FResettle = true;  // which children are settled may have changed
    bool FReorder = false;  // layers shown changed their order: the picture is drawn whole
    std::vector<TEntry*> FPictures; // picture layers: looked at every paint
    std::vector<TEntry*> FLeaving;  // gone, still in the grid
    bool FSettledToEnd = false;     // no child ends the settled layers
    std::size_t FSettleFrom = 0;    // where the next look for the settled layers starts
    std::size_t FShownCount = 0; // entries PaintedIn
    TBoardIndex FIndex;
    std::size_t FLastDrawn = 0;
    int FLastBands = 0;
    TUpdate FLastUpdate = TUpdate::None;
    bool FDrawInBackground = true;
    uint64_t FDrawn = 0; // whole pictures drawn on the GUI thread so far
    bool FWorkerFailed = false;
    uint64_t FJobs = 0; // jobs started so far
    std::unique_ptr<TJob> FJob;
    std::thread FWorker;
};
