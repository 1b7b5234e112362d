// The shape of a transparent toolbar window: what each repaint pays to learn that the outline of what
// is shown stayed the same (so a video frame in the toolbar costs no more), and what a changed outline
// costs (an offscreen render of the scene and the region of its painted pixels).
#include "platform/ui/BitmapStateButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/HudPanel.h"
#include "platform/ui/Scene.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/detail/WindowShape.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <benchmark/benchmark.h>

namespace {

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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
