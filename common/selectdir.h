#pragma once
#include <QString>
#include <cstdint>

namespace ui {
class Form;
}

// The folder chooser: a folder tree with the selected path shown in full, a button that makes a
// new folder under the selection, and OK only for folders on local fixed disks.

// `ADir` := the chosen folder, or empty when the user cancels. The dialog opens at `AInitialDir`
// when that folder exists, else at the home folder. `AButtonText` labels the new-folder button and
// is the name it offers first; `AInputTitle` and `AInputPrompt` word its question. `AFlags` is
// kept for callers written against browse flags; none changes anything here.
void SelectDir(const QString& AInitialDir, uint32_t AFlags, ui::Form* AOwner, const QString& ACaption,
    const QString& AButtonText, const QString& AInputTitle, const QString& AInputPrompt, QString& ADir);

// Whether the folder exists.
bool DirExists(const QString& APath);

// Why `AName` cannot name a new folder, or empty when it can: it must not be empty (or only
// blanks), "." or "..", nor contain a separator or a control character.
QString NewFolderNameProblem(const QString& AName);
