#pragma once
// Small engine classes shared by the canvas and its draw threads.
#include "platform/ui/Object.h"
#include "platform/ui/Rectangle.h"
#include "platform/ui/Text.h"

#include <QString>

#include <cstdint>

// The rubber band a draw thread shows while a rectangle is dragged: a dashed blue outline, no
// grips.
class TKAVRISelection : public ui::Object {
public:
    explicit TKAVRISelection(ui::Object* AParent = nullptr);

    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool AValue);
    // Kept for the threads that set it; the band has no grips to size.
    int GripSize = -1;

protected:
    void paint(QPainter& APainter) override;

private:
    bool FHideSelection = false;
};

// The canvas's busy box: a rounded box with one line of black text filling it. Size, place,
// fill and visibility are the owner's.
class TKAVRI2DMsg : public ui::Rectangle {
public:
    explicit TKAVRI2DMsg(ui::Object* AParent = nullptr);

    QString Text() const { return FText->text(); }
    void SetText(const QString& AValue) { FText->setText(AValue); }

private:
    ui::Text* FText; // a child: freed with the box
};

// Deletes a folder with everything in it; with AAllowUndo it goes to the desktop's trash
// instead. Never throws. Refuses (false) an empty path, the file-system root, the home folder
// or one of its parents, a path that is not a folder, and a folder that does not exist.
// A symbolic link is removed itself; what it points to is left alone.
bool DeleteFolder(const QString& APath, bool AAllowUndo);
