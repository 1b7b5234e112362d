#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/HudPanel.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scene.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/detail/WindowShape.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <benchmark/benchmark.h>

namespace {

// A toolbar-like scene: 20 panels of 20 buttons each on a 1280 x 720 form.
struct ButtonScene {
    ButtonScene()
    {
        form->setClientSize(1280, 720);
        scene = &form->scene();
        for (int p = 0; p < 20; ++p) {
            auto* panel = new ui::HudPanel(&scene->root());
            panel->setBounds(float(p % 5) * 250, float(p / 5) * 175, 240, 170);
            for (int b = 0; b < 20; ++b) {
                auto* button = new ui::BitmapStateButton(panel);
                button->setPosition(float(b % 5) * 45 + 5, float(b / 5) * 40 + 5);
            }
        }
    }
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    ui::Scene* scene = nullptr;
};

void BM_HitTest(benchmark::State& state)
{
    ButtonScene s;
    int i = 0;
    for (auto _ : state) {
        const QPointF p((i * 37) % 1280, (i * 53) % 720);
        benchmark::DoNotOptimize(s.scene->root().objectAtPoint(p));
        ++i;
    }
}
BENCHMARK(BM_HitTest);

void BM_MouseMoveDispatch(benchmark::State& state)
{
    ButtonScene s;
    int i = 0;
    for (auto _ : state) {
        s.scene->mouseEvent(ui::MouseAction::Move, ui::MouseButton::Left, 0, QPointF((i * 7) % 1280, (i * 3) % 720));
        ++i;
    }
}
BENCHMARK(BM_MouseMoveDispatch);

void BM_ScreenshotPanel(benchmark::State& state)
{
    ButtonScene s;
    ui::Object* panel = s.scene->root().children().front();
    for (auto _ : state)
        benchmark::DoNotOptimize(panel->makeScreenshot());
}
BENCHMARK(BM_ScreenshotPanel);

// One live frame (2048 x 1536) fitted into a 1280 x 720 window, the way the video window shows it.
void BM_PaintFittedFrame(benchmark::State& state)
{
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    form->setClientSize(1280, 720);
    auto* image = new ui::Image(&form->scene().root());
    image->setAlign(ui::Align::Client);
    QImage frame(2048, 1536, QImage::Format_RGB32);
    frame.fill(0xFF607080);
    image->setBitmap(gfx::Bitmap(frame));
    image->setDisableInterpolation(state.range(0) == 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(form->scene().grab());
}
BENCHMARK(BM_PaintFittedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The shape of a transparent toolbar window: what each repaint pays to learn that the outline of
// what is shown stayed the same (so a video frame in the toolbar costs no more), and what a changed
// outline costs (an offscreen render of the scene and the region of its painted pixels).
// Toolbar-sized: a 158 x 358 skin with 30 picture buttons and two track bars on a 492 x 358 window,
// the rest of it clear.
struct Toolbar {
    Toolbar()
    {
        form->setClientSize(492, 358);
        scene = &form->scene();
        scene->setTransparency(true);
        auto* skin = new ui::HudPanel(&scene->root());
        skin->setBounds(0, 0, 158, 358);
        for (int b = 0; b < 30; ++b) {
            auto* button = new ui::BitmapStateButton(skin);
            button->setBounds(float(b % 4) * 37 + 9, float(b / 4) * 35 + 40, 33, 33);
        }
        for (int t = 0; t < 2; ++t)
            (new ui::HudTrackBar(skin))->setBounds(26, 148 + float(t) * 15, 100, 13);
    }
    QGraphicsItem* rootItem() const
    {
        auto* view = qobject_cast<QGraphicsView*>(scene->nativeWidget()->parentWidget());
        for (QGraphicsItem* item : view->scene()->items())
            if (!item->parentItem())
                return item;
        return nullptr;
    }
    ui::FormPtr<ui::Form> form = ui::Form::create<ui::Form>();
    ui::Scene* scene = nullptr;
};

void BM_ShapeOutlineUnchanged(benchmark::State& state)
{
    Toolbar toolbar;
    QGraphicsItem* root = toolbar.rootItem();
    ui::detail::WindowShape shape;
    shape.outlineChanged(root, QSize(492, 358));
    for (auto _ : state)
        benchmark::DoNotOptimize(shape.outlineChanged(root, QSize(492, 358)));
}
BENCHMARK(BM_ShapeOutlineUnchanged)->Unit(benchmark::kMicrosecond);

void BM_ShapeOutlineChanged(benchmark::State& state)
{
    Toolbar toolbar;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::detail::paintedRegion(toolbar.scene->grab(), ui::detail::WindowShape::opaqueAlpha));
}
BENCHMARK(BM_ShapeOutlineChanged)->Unit(benchmark::kMillisecond);

} // namespace
