#pragma once
#include <QString>

namespace sys {

// The folder of the running program file, with a trailing "/".
QString AppPath();
// Tests point the program folder elsewhere; an empty text goes back to the real one.
void setAppPathForTesting(const QString& folder);

// Where the program writes its files: $VORNVIEW_HOME, else $XDG_CONFIG_HOME/vornview
// (~/.config/vornview). Created when missing; trailing "/".
QString UserFolder();

// A working folder of this program instance under the system's temp folder, removed at exit;
// created when missing; trailing "/".
QString TempFolder();

// The user's documents and pictures folders (XDG user dirs), trailing "/";
// empty when the system cannot tell.
QString DocumentsFolder();
QString PicturesFolder();

// Whether a file can be made in the folder: one is made and removed again.
bool FolderWritable(const QString& folder);

// Appends "/" unless the text already ends with one.
QString WithTrailingSeparator(const QString& folder);

}
