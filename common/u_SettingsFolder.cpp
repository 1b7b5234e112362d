#include "common/u_SettingsFolder.h"

#include "platform/core/Debug.h"
#include "platform/core/TerminationSignals.h"
#include "platform/sys/Paths.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

namespace u_SettingsFolder {

namespace {

bool g_told = false;

}

void CheckAtStart()
{
    const QString folder = sys::UserFolder();
    if (g_told || sys::FolderWritable(folder))
        return;
    g_told = true;
    ui::MessageBox::warning(QStringLiteral("The settings cannot be saved: the folder \"%1\" cannot be written to. "
                                           "VornView works as usual, but changes to its settings are lost when it ends.")
                                .arg(QFileInfo(folder).absoluteFilePath()));
}

void NotWritten(const QString& AFileName)
{
    if (g_told)
        return;
    g_told = true;
    const QString text = QStringLiteral("The settings could not be saved in \"%1\". The changes of this session are lost.").arg(AFileName);
    // Ended by the session or a signal, nobody may be there to close a box: the line has to do.
    if (core::terminatedBySignal())
        core::OutputDebugString(text);
    else
        ui::MessageBox::warning(text);
}

void ResetForTesting()
{
    g_told = false;
}

}
