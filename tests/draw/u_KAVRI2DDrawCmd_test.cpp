/*
 * Tests cover the undo/redo manager and each command pattern. Probe pushes its Id into a shared
 * vector when destroyed, which shows which commands the manager frees and in what order. pen
 * builds a pen layer with four drawn points under a parent object. Commands go to the manager
 * through Execute as unique_ptrs. Undo and Redo return a TcmdResult naming the touched layer and
 * the command type, and the tests pin down when that layer is nullptr and when the type is
 * cptNone.
 */
#include "draw/u_KAVRI2DDrawCmd.h"
#include "draw/u_KAVRI2DDrawLayer.h"
#include "draw/u_KAVRI2DDrawSelection.h"
#include "tests/draw/DrawTestPoints.h"

#include <gtest/gtest.h>

namespace {

// A command that reports when it is freed.
class Probe : public TKAVRICmdPatternClass {
public:
    // The base gets nullptr, and Clear, Undo and Redo do nothing, so only destruction is
    // observable.
    Probe(int AId, std::vector<int>* AFreed)
        : TKAVRICmdPatternClass(nullptr)
        , Id(AId)
        , Freed(AFreed)
    {
    }
    ~Probe() override { Freed->push_back(Id); }
    void Clear() override {}
    TKAVRI2DLayer* Undo() override { return nullptr; }
    TKAVRI2DLayer* Redo() override { return nullptr; }
    int Id;
    std::vector<int>* Freed;
};

TKAVRI2DLayerPen* pen(ui::Object* parent)
{
    auto* l = new TKAVRI2DLayerPen(parent);
    l->SetDrawInfo(info(dtPen, 4.0f));
    // Four points spread along a diagonal give the layer a real extent for the move and eraser
    // tests.
    l->SetDrawEvent({at(10, 10, 1), at(30, 20), at(50, 30), at(70, 40, 1)});
    return l;
}

} // namespace

TEST(DrawCmd, ElevenCommandsKeepTheLastTen)
{
    std::vector<int> freed;
    TKAVRICmdMananger m;
    // Eleven commands against a limit of ten, so the oldest (Id 1) is freed as the eleventh
    // arrives.
    for (int i = 1; i <= 11; ++i)
        m.Execute(std::make_unique<Probe>(i, &freed));
    EXPECT_EQ(m.UndoCount(), 10);
    EXPECT_EQ(freed, std::vector<int> {1});
    EXPECT_EQ(static_cast<Probe*>(m.GetLast())->Id, 11);
    // Undo walks back through 11..2 and then stops.
    for (int i = 11; i >= 2; --i) {
        EXPECT_EQ(static_cast<Probe*>(m.GetLast())->Id, i);
        m.Undo();
    }
    EXPECT_EQ(m.UndoCount(), 0);
    EXPECT_EQ(m.RedoCount(), 10);
    EXPECT_EQ(m.GetLast(), nullptr);
    // With nothing left to undo, the result carries nullptr and cptNone.
    const TcmdResult none = m.Undo();
    EXPECT_EQ(none.CmdLayer, nullptr);
    EXPECT_EQ(none.cmdType, cptNone);
}

TEST(DrawCmd, NewCommandAfterUndoEmptiesRedo)
{
    std::vector<int> freed;
    TKAVRICmdMananger m;
    m.Execute(std::make_unique<Probe>(1, &freed));
    m.Execute(std::make_unique<Probe>(2, &freed));
    m.Undo();
    EXPECT_EQ(m.RedoCount(), 1);
    // Executing after an undo frees the pending redo command (2) at once.
    m.Execute(std::make_unique<Probe>(3, &freed));
    EXPECT_EQ(m.RedoCount(), 0);
    EXPECT_EQ(freed, std::vector<int> {2});
    EXPECT_EQ(m.Redo().cmdType, cptNone);
    // Clear frees what remains oldest first: 1, then 3.
    m.Clear();
    EXPECT_EQ(m.UndoCount(), 0);
    EXPECT_EQ(freed, (std::vector<int> {2, 1, 3}));
}

TEST(DrawCmd, SizeExchangeScalesByTheReferenceWidths)
{
    ui::Object canvas;
    TKAVRI2DLayerImage layer(&canvas);
    layer.setSize(200, 80);
    layer.SetOrgWidth(50);
    layer.SetOrgHeight(40);
    TKAVRICmdPatternSize cmd(&layer); // records 50 x 40
    EXPECT_EQ(cmd.CmdPatternType(), cptSize);
    layer.SetOrgWidth(100);
    layer.SetOrgHeight(40);
    // The example: width 200 at OrgWidth 100, 50 recorded.
    EXPECT_EQ(cmd.Undo(), &layer);
    EXPECT_EQ(layer.OrgWidth(), 50.0f);
    EXPECT_EQ(layer.width(), 100.0f);
    EXPECT_EQ(layer.height(), 80.0f);
    EXPECT_EQ(cmd.Redo(), &layer); // 100 recorded restores width 200
    EXPECT_EQ(layer.OrgWidth(), 100.0f);
    EXPECT_EQ(layer.width(), 200.0f);

    // No reference on a side keeps that side's size instead of dividing by zero.
    layer.SetOrgWidth(0);
    // Undo exchanges the stored and current values, so a second Undo swaps them back. That is how
    // this command exercises both directions.
    TKAVRICmdPatternSize zero(&layer);
    layer.SetOrgWidth(100);
    zero.Undo(); // 0 recorded: the width scales to 0
    EXPECT_EQ(layer.width(), 0.0f);
    EXPECT_EQ(layer.OrgWidth(), 0.0f);
    zero.Undo(); // from a reference of 0 back to 100: nothing to scale by, the width stays
    EXPECT_EQ(layer.width(), 0.0f);
    EXPECT_EQ(layer.OrgWidth(), 100.0f);
    EXPECT_EQ(layer.height(), 80.0f);
}

TEST(DrawCmd, MoveUndoPutsTheLayerBackExactly)
{
    ui::Object canvas;
    TKAVRI2DLayer* layer = pen(&canvas);
    layer->SetLeft(12.5f);
    layer->SetTOp(7.25f);
    // Fractional values show that position, Left and TOp are restored exactly, without rounding.
    layer->setPosition(40.125f, 33.5f);
    TKAVRICmdMananger m;
    m.Execute(std::make_unique<TKAVRICmdPatternMove>(layer));
    layer->setPosition(140.0f, -3.0f);
    layer->SetLeft(100.0f);
    layer->SetTOp(-40.0f);

    const TcmdResult r = m.Undo();
    EXPECT_EQ(r.CmdLayer, layer);
    EXPECT_EQ(r.cmdType, cptMove);
    EXPECT_EQ(layer->position(), QPointF(40.125, 33.5));
    EXPECT_EQ(layer->Left(), 12.5f);
    EXPECT_EQ(layer->TOp(), 7.25f);
    m.Redo();
    EXPECT_EQ(layer->position(), QPointF(140.0, -3.0));
    EXPECT_EQ(layer->Left(), 100.0f);
    EXPECT_EQ(layer->TOp(), -40.0f);
}

TEST(DrawCmd, MoveAndRotateRecordTheFrameTheLayerSitsIn)
{
    ui::Object canvas;
    TKAVRI2DLayer* layer = pen(&canvas);
    auto* frame = new TKAVRI2DDrawSelection(&canvas);
    frame->SetLayer(layer);
    frame->setPosition(200, 100);
    frame->setRotateAngle(45);
    // Built while the layer sits in the frame, both commands record the frame's placement rather
    // than the layer's own.
    TKAVRICmdPatternMove move(layer);
    TKAVRICmdPatternRotate rotate(layer);
    frame->SetLayer(nullptr); // the canvas takes frames away before undo
    // The frame gives the layer back inset by its margin: that is where it stood.
    const QPointF stood = layer->position();
    EXPECT_EQ(stood, QPointF(200 + SelectionMargin, 100 + SelectionMargin));
    // The layer is moved and turned away so that the undos have something to restore.
    layer->setRotateAngle(90);
    layer->setPosition(0, 0);
    rotate.Undo();
    EXPECT_EQ(layer->rotateAngle(), 45.0f);
    rotate.Redo();
    EXPECT_EQ(layer->rotateAngle(), 90.0f);
    move.Undo();
    EXPECT_EQ(layer->position(), stood);
}

TEST(DrawCmd, CreateAndDeleteHideAndShow)
{
    ui::Object canvas;
    TKAVRI2DLayer* a = pen(&canvas);
    TKAVRI2DLayer* b = pen(&canvas);
    TKAVRICmdMananger m;
    m.Execute(std::make_unique<TKAVRICmdPatternCreate>(a));
    // Executing Delete hides b at once; its Undo shows it again.
    m.Execute(std::make_unique<TKAVRICmdPatternDelete>(b));
    EXPECT_FALSE(b->visible());
    // Undo runs last-in first-out, so the delete is reversed before the create.
    TcmdResult r = m.Undo();
    EXPECT_EQ(r.cmdType, cptDelete);
    EXPECT_TRUE(b->visible());
    r = m.Undo();
    EXPECT_EQ(r.cmdType, cptCreate);
    EXPECT_EQ(r.CmdLayer, a);
    EXPECT_FALSE(a->visible());
    m.Redo();
    EXPECT_TRUE(a->visible());
    m.Redo();
    EXPECT_FALSE(b->visible());
}

TEST(DrawCmd, CreateClearFreesItsLayer)
{
    ui::Object canvas;
    TKAVRI2DLayer* a = pen(&canvas);
    // The weak pointer turns false once the layer is destroyed.
    ui::Weak<TKAVRI2DLayer> watch(a);
    TKAVRICmdPatternCreate cmd(a);
    // Clearing a create command destroys its layer and removes it from the canvas. After that,
    // Undo has no layer to return and a second Clear has nothing to free.
    cmd.Clear();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(canvas.children().empty());
    EXPECT_EQ(cmd.Undo(), nullptr);
    cmd.Clear(); // nothing left to free
}

TEST(DrawCmd, EraserUndoRestoresThePointsOfEveryTouchedLayer)
{
    ui::Object canvas;
    auto* a = pen(&canvas);
    auto* b = pen(&canvas);
    b->setPosition(300, 0);
    const TDrawEventArray aBefore = a->DrawEvent(), bBefore = b->DrawEvent();

    TKAVRICmdPatternEraser cmd;
    EXPECT_EQ(cmd.CmdPatternType(), cptEraser);
    // Maps the first drawn point into canvas coordinates: point plus layer position minus the
    // layer's MinX and MinY.
    const TvgPoint hitA = {a->DrawEvent()[0].Position.X + float(a->position().x()) - a->MinX(),
        a->DrawEvent()[0].Position.Y + float(a->position().y()) - a->MinY()};
    cmd.Add(a);
    a->Eraser(hitA, hitA, 2000);
    // A repeat Add of the same layer is ignored, so Undo returns a to its points from before any
    // erasing and the count stays at 2.
    cmd.Add(a); // touched twice: the first snapshot stays
    cmd.Add(b);
    b->Eraser(hitA, hitA, 4000);
    EXPECT_EQ(cmd.LayerCount(), 2);
    ASSERT_NE(a->DrawEvent()[0].Pass, aBefore[0].Pass);

    const TDrawEventArray aErased = a->DrawEvent();
    // Undo restores every recorded layer but names none of them in its return value.
    EXPECT_EQ(cmd.Undo(), nullptr);
    for (std::size_t i = 0; i < aBefore.size(); ++i)
        EXPECT_EQ(a->DrawEvent()[i].Pass, aBefore[i].Pass);
    for (std::size_t i = 0; i < bBefore.size(); ++i)
        EXPECT_EQ(b->DrawEvent()[i].Pass, bBefore[i].Pass);
    // Redo reapplies the erased state recorded at the first Undo.
    cmd.Redo();
    for (std::size_t i = 0; i < aErased.size(); ++i)
        EXPECT_EQ(a->DrawEvent()[i].Pass, aErased[i].Pass);
}

TEST(DrawCmd, UndoAfterTheLayerWasFreedDoesNothing)
{
    ui::Object canvas;
    TKAVRI2DLayer* a = pen(&canvas);
    TKAVRI2DLayer* b = pen(&canvas);
    TKAVRICmdMananger m;
    m.Execute(std::make_unique<TKAVRICmdPatternMove>(a));
    m.Execute(std::make_unique<TKAVRICmdPatternSize>(a));
    m.Execute(std::make_unique<TKAVRICmdPatternRotate>(a));
    m.Execute(std::make_unique<TKAVRICmdPatternDelete>(a));
    auto eraser = std::make_unique<TKAVRICmdPatternEraser>();
    eraser->Add(a);
    eraser->Add(b);
    m.Execute(std::move(eraser));
    // Six commands touch a, and the eraser also holds b.
    m.Execute(std::make_unique<TKAVRICmdPatternCreate>(a));

    // The layer goes for good behind the manager's back.
    std::unique_ptr<TKAVRI2DLayer>(a).reset();

    // Each undo still reports its own command type but no layer, since a no longer exists.
    for (int i = 0; i < 6; ++i) {
        const TcmdResult r = m.Undo();
        EXPECT_EQ(r.CmdLayer, nullptr) << i;
        EXPECT_NE(r.cmdType, cptNone) << i;
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m.Redo().CmdLayer, nullptr);
    // b, touched only by the eraser, is still visible after the six undos and redos.
    EXPECT_TRUE(b->visible());
}
