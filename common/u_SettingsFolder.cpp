#include "common/u_SettingsFolder.h"
#include "common/u_Language.h"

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
    ui::MessageBox::warning(FormatLanguageText(LanguageTexts().UserMessage().SettingsNotWritable, { QFileInfo(folder).absoluteFilePath() }));
}

void NotWritten(const QString& AFileName)
{
    if (g_told)
        return;
    g_told = true;
    // The settings are written after the language table has gone; its file still speaks the user's language.
    const TLanguage texts(sys::UserFolder(), sys::AppPath());
    const QString text = FormatLanguageText(texts.UserMessage().SettingsNotSaved, { AFileName });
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
