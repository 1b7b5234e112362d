#pragma once
#include "platform/core/Message.h"
#include "platform/ui/Form.h"

#include <QString>

// The toolbar window. For now a plain window that carries the start-up and shut-down duties:
// the first show starts the updater, Alt+F4 anywhere ends the program, the close command ends it,
// and destruction ends every running updater.
class TMainForm : public ui::Form {
public:
    TMainForm();
    ~TMainForm() override;

    void FormShow();
    void FormClose(ui::CloseAction& Action);
    void FormDestroy();
    void ApplicationEvents1Message(const core::Message& Msg, bool& Handled);

    // The toolbar's close command.
    void CloseCommand();

    // Whether the live video runs, and stopping it, for the shut-down.
    bool IsVideoPlaying() const;
    void StopVideo();

    // Terminates every process of the current user whose program file is AExeName (case ignored);
    // true when at least one was found.
    bool TerminateProcessByName(const QString& AExeName);

    bool First() const { return FFirst; }

private:
    bool FFirst = true;
};

extern TMainForm* MainForm;

// The outside updater, started from the program folder at the first show of the toolbar.
inline const QString UpdaterFileName = QStringLiteral("ZEViduded.exe");
