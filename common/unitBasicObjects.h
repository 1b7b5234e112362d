#pragma once
#include "platform/ui/Aliases.h"

#include <QLineF>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Sender is the dragged object; DX and DY its proposed new position (may be changed); bX and bY start
// true and allow the new X and the new Y.
using TOnMoveToEvent = std::function<void(TvxVisualObject* Sender, float& DX, float& DY, bool& bX, bool& bY)>;

// Lets the user move chosen objects of one scene with the left mouse button. It watches the scene's
// mouse events ahead of the objects and never swallows one.
class TvxObjectDragger {
public:
    TvxObjectDragger(TvxVisualObject* ARoot, TvxScene* AScene);
    ~TvxObjectDragger();
    TvxObjectDragger(const TvxObjectDragger&) = delete;
    TvxObjectDragger& operator=(const TvxObjectDragger&) = delete;

    void RegistObject(TvxVisualObject* argObj);
    // Takes an object off every list; a drag of it ends.
    void UnregistObject(TvxVisualObject* argObj);
    void RegistObjectByCaption(TvxVisualObject* argObj, TvxVisualObject* argCaption);
    void Pause(TvxVisualObject* argObj, bool argState);

    void Grab(float argX, float argY);
    void MoveTo(float argX, float argY);
    void Release();

    bool ExceptButton() const { return FExceptButton; }
    void SetExceptButton(bool value) { FExceptButton = value; }
    bool GrabAllControl() const { return FGrabAllControl; }
    void SetGrabAllControl(bool value) { FGrabAllControl = value; }
    bool IsDragging() const { return FDragging; }
    // The object being dragged, or nullptr.
    TvxVisualObject* DragObject() const { return FDragging ? FDragObj.get() : nullptr; }

    TOnMoveToEvent OnMoveTo;

private:
    struct Entry {
        QString Name;
        ui::Weak<TvxVisualObject> Object;
    };
    void SceneMouse(const ui::SceneMouseEvent& event);
    static int IndexOf(const std::vector<Entry>& list, const TvxVisualObject* obj);
    bool Excluded(const TvxVisualObject* obj) const;

    bool FExceptButton = true;
    bool FGrabAllControl = false;
    bool FDragging = false;
    int32_t FRegCount = 0;
    float FOrgX = 0;
    float FOrgY = 0;
    std::vector<Entry> FObjectList;
    std::vector<Entry> FPauseList;
    std::vector<Entry> FCaptionBy;
    std::vector<Entry> FCaptionIs;
    TvxScene* FScene = nullptr;
    ui::Weak<TvxVisualObject> FRoot;
    ui::Weak<TvxVisualObject> FDragObj;
    int FWatcher = 0;
};

// A grid of columns and rows, optionally over a stretched picture.
class TGridShape : public ui::Shape {
public:
    explicit TGridShape(TvxVisualObject* AOwner = nullptr);

    bool AutoAdjust() const { return FAutoAdjust; }
    void SetAutoAdjust(bool value);
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool value);
    bool ShowBitmap() const { return FShowBitmap; }
    void SetShowBitmap(bool value);
    int32_t GridColCount() const { return FGridColCount; }
    void SetGridColCount(int32_t value);
    int32_t GridRowCount() const { return FGridRowCount; }
    void SetGridRowCount(int32_t value);
    // The picture; callers load into it.
    TvxBitmap& Bitmap();
    const TvxBitmap& Bitmap() const { return FBitmap; }

    // The lines the grid draws: the inner column lines first, then the inner row lines.
    std::vector<QLineF> GridLines() const;

protected:
    void paint(QPainter& painter) override;

private:
    bool FAutoAdjust = true;
    bool FShowGrid = true;
    bool FShowBitmap = true;
    int32_t FGridColCount = 3;
    int32_t FGridRowCount = 3;
    TvxBitmap FBitmap;
};
