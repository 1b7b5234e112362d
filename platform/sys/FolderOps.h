#pragma once
#include <QString>

namespace sys {

// Whole-folder operations, done without asking anything, as a file manager does them when every
// question is answered yes. Each also takes a single file. A trailing "/" is ignored; an empty
// path (or "/") is refused. On failure they return false and put the reason into `why`; what was
// done before the failure stays done.

// Deletes the folder and everything in it, read-only parts included. A symbolic link is removed
// itself, never what it points to.
bool DeletePath(const QString& path, QString* why = nullptr);

// Copies `from` into the existing folder `to` (as to/<name of from>), or, when `to` does not
// exist, as `to` itself (its missing parent folders are made). Folders that meet are merged and
// files of the same name replaced, read-only ones too; a folder never replaces a file or a file a
// folder. Copying a folder into itself is refused. Symbolic links are copied as links; devices,
// pipes and sockets are not copied (and make the result false).
bool CopyPath(const QString& from, const QString& to, QString* why = nullptr);

// As CopyPath, and `from` is gone afterwards. Within one file system the folder is moved whole;
// across file systems it is copied and the source deleted only when the copy is complete.
bool MovePath(const QString& from, const QString& to, QString* why = nullptr);

// Gives `from` the path `to`, which must not exist yet; within one file system only.
bool RenamePath(const QString& from, const QString& to, QString* why = nullptr);

}
