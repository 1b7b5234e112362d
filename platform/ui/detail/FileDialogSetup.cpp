/*
 * Chooses the folder that file dialogs open in and prepares a QFileDialog: its folder, its title
 * and labels taken from the program's texts with open or save wording chosen by its accept mode,
 * and, for Qt's own widget dialog, a larger size with the name column taking the spare width.
 */
#include "platform/ui/detail/FileDialogSetup.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/core/Texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTreeView>
#include <algorithm>

namespace ui {

QString defaultDialogFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Documents is used only when it resolves to an existing folder; otherwise the home folder is
    // used.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

namespace detail {

void prepareFileDialog(QFileDialog& dialog, const QString& initialFolder)
{
    dialog.setDirectory(initialFolder.isEmpty() ? defaultDialogFolder() : initialFolder);
    // The caller must set the accept mode before this call, because the title and the accept
    // button read it.
    const bool save = dialog.acceptMode() == QFileDialog::AcceptSave;
    dialog.setWindowTitle(core::text(save ? core::Text::SaveDialogTitle : core::Text::OpenDialogTitle));
    dialog.setLabelText(QFileDialog::LookIn, core::text(core::Text::DialogLookIn));
    dialog.setLabelText(QFileDialog::FileName, core::text(core::Text::DialogFileName));
    dialog.setLabelText(QFileDialog::FileType, core::text(core::Text::DialogFileType));
    dialog.setLabelText(QFileDialog::Accept, core::text(save ? core::Text::ButtonSave : core::Text::ButtonOpen));
    dialog.setLabelText(QFileDialog::Reject, core::text(core::Text::ButtonCancel));
    // The desktop's own dialog lays itself out; Qt's own is too narrow for its columns.
    if (dialog.findChild<QTreeView*>())
        dialog.resize(std::max(dialog.width(), 860), std::max(dialog.height(), 500));
    // Every tree view with two or more columns gets a stretching first column and content-sized
    // others, so the name column takes whatever width is left.
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        if (!header || header->count() < 2)
            continue;
        // Turned off so the last column does not also soak up the spare width.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < header->count(); ++c)
            header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}

}

}
