#pragma once
// Small engine classes shared by the canvas and its draw threads.
#include <QString>

// Deletes a folder with everything in it; with AAllowUndo it goes to the desktop's trash
// instead. Never throws. Refuses (false) an empty path, the file-system root, the home folder
// or one of its parents, a path that is not a folder, and a folder that does not exist.
// A symbolic link is removed itself; what it points to is left alone.
bool DeleteFolder(const QString& APath, bool AAllowUndo);
