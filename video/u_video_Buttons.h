#pragma once
// The live window's sub-tool buttons, shared by the files the window is spread over.
#include "platform/ui/Aliases.h"

#include <QString>

// A 3-state picture button from the window's artwork at (X, Y), ASize square.
TvxBitmapStateButton* MakeVideoButton(ui::Object* AParent, const QString& AName, float X, float Y, float ASize);
