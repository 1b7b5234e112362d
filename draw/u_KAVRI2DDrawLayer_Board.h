#pragma once
// The layout that holds the board's layers. It shows the settled layers (the layers from the back
// up to the first other object, a selection frame) as one picture of the board, so that a repaint
// is one copy of it whatever the number of layers; frames and the layers in them paint on top as
// before.
//
// The picture follows the layers by looking at each one's place, size, turn, opacity and content
// at every paint: what changed is cleared and drawn again within its box alone. A pan by whole
// pixels moves the picture and draws only what came into view. When most of the board changed (a
// zoom, a page load), the picture is drawn again whole, in horizontal bands on worker threads,
// each band drawing its layers from their points into its own rows; the bands are joined before
// the paint goes on. Workers only read the layers, while the GUI thread waits for them.
//
// On the screen, a change of most of the board that moved every layer alike (a zoom step) is
// shown at once as the last picture scaled and moved to where the layers went, while a worker
// thread draws the new picture from what each layer paints, held apart from the layers; the new
// picture replaces the scaled one when it is done, so the board sharpens a moment later. The
// worker never touches a layer. Screenshots and every other picture taken of the board are drawn
// whole before the paint goes on: what leaves the board is never a scaled stand-in.
//
// The picture is kept at the device's resolution. A paint at another scale (a thumbnail) or that
// is turned or faded paints the settled layers one by one as they paint themselves.
#include "draw/u_KAVRI2DDrawLayer.h"

#include "platform/ui/Layout.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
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

    // What the last paint did to the board picture, for tests and benchmarks.
    // Scaled: the last picture shown scaled while the new one is drawn on the worker.
    enum class TUpdate { None, Part, Whole, Direct, Scaled };
    TUpdate LastUpdate() const { return FLastUpdate; }
    // How many times the board has painted, for benchmarks that wait for the screen.
    uint64_t Paints() const { return FPass - 1; }

protected:
    void paint(QPainter& APainter) override;
    bool paintsChild(const ui::Object& AChild) const override;

private:
    struct TShown {
        TKAVRI2DLayer* Layer;
        uint64_t Serial;
        uint64_t Version;
        QTransform ToPicture; // layer coordinates to picture pixels
        float Opacity;
        float Width, Height;
        QRect Box; // picture pixels the layer may touch
        bool sameAs(const TShown& o) const;
    };

    // The settled layers, back first.
    std::vector<TKAVRI2DLayer*> Settled() const;
    // ABoardToPicture: board units to picture pixels.
    std::vector<TShown> Describe(const std::vector<TKAVRI2DLayer*>& ALayers, const QTransform& ABoardToPicture) const;
    // Where each layer of the last paint stands in FShown; a scroll keeps it valid.
    using TShownIndex = std::unordered_map<const TKAVRI2DLayer*, std::size_t>;
    TShownIndex IndexShown() const;
    // How far most layers moved together by whole pixels since the last paint (a pan); none
    // when they did not.
    QPoint Shift(const std::vector<TShown>& ANow, const TShownIndex& ABefore) const;
    // Moves the picture and what it was drawn from by that much; gives what came into view.
    QRegion Scroll(QPoint ABy, const std::vector<TShown>& ANow);
    // The picture's pixels that must be drawn again; false when the whole picture must.
    bool Changes(const std::vector<TShown>& ANow, const TShownIndex& ABefore, QRegion& ADirty) const;
    // Where the last picture's pixels went when every layer moved alike (picture pixels to
    // picture pixels); none when they did not.
    std::optional<QTransform> Moved(const std::vector<TShown>& ANow, const TShownIndex& ABefore) const;
    void DrawWhole(const std::vector<TShown>& AShown);
    void DrawPart(const std::vector<TShown>& AShown, const QRegion& ADirty);
    static void DrawLayer(QPainter& APainter, const TShown& AShown);

    // A picture drawn on the worker. The board keeps it until it lands or goes; the worker only
    // fills Picture, so everything else is let go on the GUI thread.
    struct TJob {
        std::vector<TShown> Shown;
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
    // Draws the layers whole into APicture, in ABands bands each on a thread of its own;
    // APaintLayer paints the layer of that index. Stops between layers when AStop is set.
    static void DrawBands(QImage& APicture, const std::vector<TShown>& AShown, int ABands,
        const std::function<void(QPainter&, std::size_t)>& APaintLayer, const std::atomic<bool>* AStop);
    // False when no thread could be had.
    bool StartJob(const std::vector<TShown>& AShown, QSize ASize);
    // On the GUI thread once the worker is done: the picture replaces the shown one when nothing
    // was drawn whole meanwhile; ARepaint asks for the paint that shows it.
    void JobDone(uint64_t AId, bool ARepaint);
    void StopJob();
    // The layers as they paint themselves, kept pictures and all.
    void PaintOneByOne(QPainter& APainter, const std::vector<TKAVRI2DLayer*>& ALayers);

    int FBands;
    uint64_t FPass = 1; // never a layer's own starting value
    QImage FPicture;
    QPointF FFraction; // the picture's offset within its first device pixel
    double FScale = 0;     // device pixels per board unit of the picture
    double FLastScale = 0; // of the last paint
    std::vector<TShown> FShown;
    TUpdate FLastUpdate = TUpdate::None;
    bool FDrawInBackground = true;
    uint64_t FDrawn = 0; // whole pictures drawn on the GUI thread so far
    bool FWorkerFailed = false;
    uint64_t FJobs = 0; // jobs started so far
    std::unique_ptr<TJob> FJob;
    std::thread FWorker;
};
