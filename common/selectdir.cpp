/*
 * Shows a folder picker with an extra button that makes a new folder under the current selection.
 * A folder can be confirmed only when it lies on a fixed disk. Each new name is first checked by
 * NewFolderNameProblem; only a name with no problem is created, and the new folder is then
 * selected. The chosen folder is left in ADir.
 */
#include "common/selectdir.h"
#include "common/u_Language.h"
#include "platform/sys/MakeFolder.h"
#include "platform/sys/Mounts.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The new-folder button: ask for a name (the one typed last, at first the button's text) and
// make that folder under the selection, then select it.
void MakeNewFolder(ui::FolderBrowser& dialog, QString& folderName, const QString& inputTitle, const QString& inputPrompt)
{
    const QString parent = dialog.selected();
    QString name = folderName;
    // Nothing is asked when no folder is selected.
    if (!parent.isEmpty() && ui::InputBox::query(inputTitle, inputPrompt, name)) {
        // The typed name is kept even when it is refused, so the next prompt offers it again.
        folderName = name;
        const QString problem = NewFolderNameProblem(name);
        const QString path = QDir(parent).filePath(name);
        QString why;
        // A bad name is reported before any attempt to create the folder. A failed creation shows
        // the reason given by MakeFolder.
        if (!problem.isEmpty())
            ui::MessageBox::warning(FormatLanguageText(LanguageTexts().u_SettingUI().SelDirBadName, { name, problem }), inputTitle);
        else if (!sys::MakeFolder(path, &why))
            ui::MessageBox::error(FormatLanguageText(LanguageTexts().u_SettingUI().SelDirNotCreated, { QDir::toNativeSeparators(path), why }), inputTitle);
        else
            dialog.select(path);
    }
    // Focus goes back to the tree in every case, including a cancelled prompt.
    dialog.focusTree();
}

}

void SelectDir(const QString& AInitialDir, uint32_t AFlags, ui::Form* AOwner, const QString& ACaption,
    const QString& AButtonText, const QString& AInputTitle, const QString& AInputPrompt, QString& ADir)
{
    // Cleared first, so ADir never keeps an earlier value.
    ADir.clear();
    // The name offered by the new-folder button; it remembers what was typed while the dialog is open.
    QString folderName = AButtonText;

    ui::FolderDialogOptions options;
    options.caption = ACaption;
    // A missing or empty initial folder is passed on as empty.
    options.initialFolder = DirExists(AInitialDir) ? AInitialDir : QString();
    options.extraButton = AButtonText;
    options.canConfirm = [](const QString& folder) { return sys::IsOnFixedDisk(folder); };
    // folderName is captured by reference. It outlives the lambda, because the dialog runs and
    // ends within this call.
    options.onExtraButton = [&](ui::FolderBrowser& dialog) { MakeNewFolder(dialog, folderName, AInputTitle, AInputPrompt); };
    ADir = ui::FolderDialog::execute(AOwner, options);
}

bool DirExists(const QString& APath)
{
    return !APath.isEmpty() && QFileInfo(APath).isDir();
}

// An empty result means the name is acceptable. The checks run in order: for example, "  " gives
// the empty-name text, and "a/b" gives the slash text.
QString NewFolderNameProblem(const QString& AName)
{
    if (AName.trimmed().isEmpty())
        return LanguageTexts().u_SettingUI().SelDirEmptyName;
    // Only the exact names "." and ".." are caught; " .." passes this check.
    if (AName == QLatin1String(".") || AName == QLatin1String(".."))
        return LanguageTexts().u_SettingUI().SelDirDotName;
    for (const QChar c : AName) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return LanguageTexts().u_SettingUI().SelDirSlashName;
        if (c.category() == QChar::Other_Control)
            return LanguageTexts().u_SettingUI().SelDirControlName;
    }
    return {};
}
