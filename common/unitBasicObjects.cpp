/*
 * Lets the user drag chosen objects of a scene, and draws a grid shape. The dragger watches the
 * scene's mouse: a left press calls Grab, which hit-tests the root and picks the object. A move
 * calls MoveTo, which places the object at the pointer minus the grab offset, after OnMoveTo may
 * adjust or veto each axis. A left release ends the drag. The dragger holds objects by weak
 * reference in four lists: draggable objects, paused objects, and two parallel lists pairing each
 * moved object with its handle. TGridShape repaints on every property change and paints its
 * stretched picture before the inner grid lines.
 */
#include "common/unitBasicObjects.h"

#include <QPainter>
#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TvxObjectDragger

TvxObjectDragger::TvxObjectDragger(TvxVisualObject* ARoot, TvxScene* AScene)
    : FScene(AScene)
    , FRoot(ARoot)
{
    // Without a scene no events arrive, and Grab, MoveTo and Release work only when called
    // directly.
    if (FScene)
        FWatcher = FScene->addMouseWatcher([this](const ui::SceneMouseEvent& e) { SceneMouse(e); });
}

TvxObjectDragger::~TvxObjectDragger()
{
    if (FScene && FWatcher)
        FScene->removeMouseWatcher(FWatcher);
    Release();
}

void TvxObjectDragger::SceneMouse(const ui::SceneMouseEvent& event)
{
    // Positions are the scene's own floating-point coordinates, negative ones included: during a drag
    // the pointer may leave the window to the left or the top.
    const float x = static_cast<float>(event.position.x());
    const float y = static_cast<float>(event.position.y());
    switch (event.action) {
    case ui::MouseAction::Move:
        MoveTo(x, y);
        break;
    case ui::MouseAction::Down:
        if (event.button == ui::MouseButton::Left)
            Grab(x, y);
        break;
    case ui::MouseAction::Up:
        if (event.button == ui::MouseButton::Left)
            Release();
        break;
    case ui::MouseAction::DblClick:
        break;
    }
}

// A null obj never matches, so a lookup for null always gives -1.
int TvxObjectDragger::IndexOf(const std::vector<Entry>& list, const TvxVisualObject* obj)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (obj && list[i].Object.get() == obj)
            return static_cast<int>(i);
    return -1;
}

void TvxObjectDragger::RegistObject(TvxVisualObject* argObj)
{
    // Name is the list position at registration and is not used by the lookups. Registering twice
    // adds two entries, and UnregistObject removes both.
    FObjectList.push_back({ QString::number(FObjectList.size()), argObj });
}

void TvxObjectDragger::UnregistObject(TvxVisualObject* argObj)
{
    auto drop = [argObj](std::vector<Entry>& list) {
        std::erase_if(list, [argObj](const Entry& e) { return e.Object.get() == argObj; });
    };
    drop(FObjectList);
    drop(FPauseList);
    // Repeats until argObj is in neither handle list. Each pass erases the same index from both
    // lists, so the remaining object-handle pairs stay aligned.
    for (int i; (i = IndexOf(FCaptionBy, argObj)) >= 0 || (i = IndexOf(FCaptionIs, argObj)) >= 0;) {
        FCaptionBy.erase(FCaptionBy.begin() + i);
        FCaptionIs.erase(FCaptionIs.begin() + i);
    }
    if (FDragObj.get() == argObj)
        Release();
}

void TvxObjectDragger::RegistObjectByCaption(TvxVisualObject* argObj, TvxVisualObject* argCaption)
{
    FCaptionBy.push_back({ QString::number(FCaptionBy.size()), argObj });
    FCaptionIs.push_back({ QString::number(FCaptionIs.size()), argCaption });
}

void TvxObjectDragger::Pause(TvxVisualObject* argObj, bool argState)
{
    const int index = IndexOf(FPauseList, argObj);
    if (argState) {
        if (index < 0) {
            // FRegCount only grows, so names stay distinct after removals. Pausing an object that
            // is already paused adds nothing.
            ++FRegCount;
            FPauseList.push_back({ QString::number(FRegCount), argObj });
        }
        if (FDragObj.get() == argObj)
            Release();
    } else if (index >= 0) {
        FPauseList.erase(FPauseList.begin() + index);
    }
}

bool TvxObjectDragger::Excluded(const TvxVisualObject* obj) const
{
    // GrabAllControl overrides both the fixed exclusion of track bars, thumbs and scroll bars and
    // the ExceptButton setting.
    if (FGrabAllControl)
        return false;
    switch (obj->role()) {
    case ui::Role::TrackBar:
    case ui::Role::Thumb:
    case ui::Role::ScrollBar:
        return true;
    case ui::Role::Button:
    case ui::Role::CheckBox:
    case ui::Role::RadioButton:
        return FExceptButton;
    case ui::Role::Object:
        return false;
    }
    return false;
}

void TvxObjectDragger::Grab(float argX, float argY)
{
    TvxVisualObject* root = FRoot.get();
    if (!root)
        return;
    TvxVisualObject* hit = root->objectAtPoint(QPointF(argX, argY));
    if (!hit)
        return;

    TvxVisualObject* target = nullptr;
    // The handle lookup comes before the exclusion test, so a button used as a handle still drags
    // its object.
    if (const int caption = IndexOf(FCaptionIs, hit); caption >= 0) {
        // A handle moves its object; pausing does not apply on this path.
        target = FCaptionBy[caption].Object.get();
        if (!target)
            return;
    } else {
        if (Excluded(hit))
            return;
        // Climbs from the hit object to its nearest registered ancestor, stopping before the root,
        // so clicking a label inside a registered panel drags the panel. The pause check then
        // applies to that ancestor.
        for (TvxVisualObject* o = hit; o && o != root; o = o->parent())
            if (IndexOf(FObjectList, o) >= 0) {
                target = o;
                break;
            }
        if (!target || IndexOf(FPauseList, target) >= 0)
            return;
    }
    FDragObj = target;
    // The offset keeps the grabbed point under the pointer. Grabbing at (120, 80) an object at
    // (100, 50) gives (20, 30), and a move to (150, 90) then proposes (130, 60).
    FOrgX = argX - static_cast<float>(target->position().x());
    FOrgY = argY - static_cast<float>(target->position().y());
    FDragging = true;
}

void TvxObjectDragger::MoveTo(float argX, float argY)
{
    // A dragged object that has been freed ends the drag instead of being touched.
    TvxVisualObject* obj = FDragObj.get();
    if (!FDragging || !obj) {
        if (FDragging)
            Release();
        return;
    }
    float DX = argX - FOrgX;
    float DY = argY - FOrgY;
    bool bX = true;
    bool bY = true;
    if (OnMoveTo)
        OnMoveTo(obj, DX, DY, bX, bY);
    // OnMoveTo may release or unregister the object, so it is fetched again before use.
    if (!(obj = FDragObj.get()))
        return;
    // An axis the handler disallowed keeps its current value.
    QPointF p = obj->position();
    if (bX)
        p.setX(DX);
    if (bY)
        p.setY(DY);
    obj->setPosition(p);
}

void TvxObjectDragger::Release()
{
    FDragging = false;
    FDragObj = {};
}

// ---------------------------------------------------------------------------------------------
// TGridShape

TGridShape::TGridShape(TvxVisualObject* AOwner)
    : ui::Shape(AOwner)
{
}

void TGridShape::SetAutoAdjust(bool value)
{
    FAutoAdjust = value;
    repaint();
}

void TGridShape::SetShowGrid(bool value)
{
    FShowGrid = value;
    repaint();
}

void TGridShape::SetShowBitmap(bool value)
{
    FShowBitmap = value;
    repaint();
}

void TGridShape::SetGridColCount(int32_t value)
{
    // Clamped to 1 so GridLines never divides by zero; with 1 column there are no inner column
    // lines.
    FGridColCount = std::max(1, value);
    repaint();
}

void TGridShape::SetGridRowCount(int32_t value)
{
    FGridRowCount = std::max(1, value);
    repaint();
}

TvxBitmap& TGridShape::Bitmap()
{
    // Repaints on access because callers load into the returned picture.
    repaint();
    return FBitmap;
}

std::vector<QLineF> TGridShape::GridLines() const
{
    std::vector<QLineF> lines;
    const QRectF R = shapeRect();
    // The cell size comes from the full width and height, the lines' ends from the inset rectangle.
    const qreal cw = width() / FGridColCount;
    const qreal rh = height() / FGridRowCount;
    // Example: a width of 300 with 3 columns gives cw 100, so the lines lie 100 and 200 from the
    // inset left edge.
    for (int32_t i = 1; i < FGridColCount; ++i)
        lines.emplace_back(R.left() + i * cw, R.top(), R.left() + i * cw, R.bottom());
    for (int32_t j = 1; j < FGridRowCount; ++j)
        lines.emplace_back(R.left(), R.top() + j * rh, R.right(), R.top() + j * rh);
    return lines;
}

void TGridShape::paint(QPainter& painter)
{
    if (FShowBitmap && !FBitmap.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(localRect(), FBitmap.image());
    }
    if (!FShowGrid)
        return;
    const QPen pen = strokePen();
    // With no stroke pen the grid is skipped even when ShowGrid is set.
    if (pen.style() == Qt::NoPen)
        return;
    painter.setPen(pen);
    for (const QLineF& line : GridLines())
        painter.drawLine(line);
}
