/*
 * Asks for a file name to save to, from either the installed handler or a real file dialog. It
 * adds the default extension when the name has none, and when the file exists it asks before
 * replacing it. On No it offers the dialog again at the declined name's folder and file name. It
 * ends only with a name to use, or with an empty string on cancel.
 */
#include "platform/ui/SaveFileDialog.h"
#include "platform/core/Texts.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/detail/FileDialogSetup.h"
#include "platform/ui/detail/FileFilter.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ui {

namespace {

SaveFileDialog::Handler& saveHandler()
{
    // A single process-wide handler; while it is empty, the real dialog is shown.
    static SaveFileDialog::Handler handler;
    return handler;
}

QString runDialog(Form* owner, const SaveFileOptions& options)
{
    // A null owner opens the dialog with no parent window.
    QFileDialog dialog(owner ? owner->nativeWidget() : nullptr);
    dialog.setObjectName(QStringLiteral("ui.saveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question is asked afterwards, in the program's own words, the same for every dialog.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    detail::prepareFileDialog(dialog, options.initialFolder);
    const QStringList filters = detail::nameFilters(options.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An out-of-range index is ignored, and the dialog keeps its own first filter.
        if (options.filterIndex >= 0 && options.filterIndex < filters.size())
            dialog.selectNameFilter(filters[options.filterIndex]);
    }
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    // A cancel, or an accept with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

}

QString SaveFileDialog::withDefaultExtension(const QString& name, const QString& extension)
{
    if (name.isEmpty() || extension.isEmpty())
        return name;
    const QString file = QFileInfo(name).fileName();
    // A leading dot names a hidden file, not an extension.
    if (file.lastIndexOf(QLatin1Char('.')) > 0)
        return name;
    // "photo" with ".JPG" or with "JPG" gives "photo.JPG" either way.
    return extension.startsWith(QLatin1Char('.')) ? name + extension : name + QLatin1Char('.') + extension;
}

QString SaveFileDialog::execute(Form* owner, const SaveFileOptions& options)
{
    // A copy, so that re-offering the dialog never changes the caller's options.
    SaveFileOptions offer = options;
    QString declined;
    for (;;) {
        const QString typed = saveHandler() ? saveHandler()(offer) : runDialog(owner, offer);
        // A stand-in that repeats the name just declined would otherwise ask for ever.
        if (typed.isEmpty() || (saveHandler() && typed == declined))
            return {};
        const QString name = withDefaultExtension(typed, options.defaultExtension);
        const QFileInfo info(name);
        // Without confirmation, or when no such file exists, the name is returned at once.
        if (!options.confirmOverwrite || !info.exists())
            return name;
        if (MessageBox::question(core::text(core::Text::FileExists, { QDir::toNativeSeparators(name) }) + u'\n' + core::text(core::Text::FileReplace)))
            return name;
        // No: back to the dialog, where the user was.
        declined = typed;
        offer.initialFolder = info.absolutePath();
        offer.fileName = info.fileName();
    }
}

void SaveFileDialog::setHandler(Handler handler)
{
    saveHandler() = std::move(handler);
}

}
