#pragma once
#include <QString>
#include <QStringList>

namespace core {

// The sentences the platform layer puts before the user: failures of opening, dialogs, picture
// files, the camera. The program answers them from its language table once that is read; until
// then, and in the layer's own tests, the English built in here stands.
enum class Text {
    // Shell open: a whole sentence, or "cannot be opened" with one of the reasons after it.
    ShellNothingToOpen,
    ShellCannotOpen, // %s the target, %s the reason
    ShellNotAPage,
    ShellAddressIncomplete,
    ShellMailAddressInvalid,
    ShellOnlyPagesAndPaths,
    ShellNoSuchPath,
    ShellNotFound,
    ShellNoHandler, // %s the kind of program
    ShellHandlerFailed, // %s the kind of program
    ShellOpenerError, // %s the exit code
    ShellNoOpener, // %s the opener program
    HandlerWebBrowser,
    HandlerMailProgram,
    HandlerFileManager,
    HandlerFileProgram,
    // Dialogs and message boxes.
    ButtonOk,
    ButtonCancel,
    ButtonYes,
    ButtonNo,
    OpenDialogTitle,
    SaveDialogTitle,
    DialogLookIn,
    DialogFileName,
    DialogFileType,
    ButtonOpen,
    ButtonSave,
    FolderNotThere, // %s the folder
    FileExists, // %s the file
    FileReplace,
    // Picture files.
    PictureTypeUnknown,
    PictureNotEncoded,
    // The capture pipeline.
    CaptureComponentsMissing,
    RecordComponentsMissing,
    CaptureNotConnected,
    CaptureNotStarted,
    CaptureNoPicture,
    CaptureNotMjpg, // %s the format
    CaptureNoSize,
    CaptureNoNode, // %s the camera
    CaptureNoRecordFile,
    CaptureNotRunning,
    CaptureNotPaused,
    CaptureNotResumed,
    CaptureUnknownError,
    CameraGone,
    // Camera controls.
    ControlNotOffered,
    ControlFixedFocus,
    ControlCannotOpen, // %s the camera
    ControlDisconnected,
    ControlAutomatic,
    ControlRefused,
    // The default exception report.
    UnknownException,
    Count
};
constexpr int TextCount = static_cast<int>(Text::Count);

// Gives the sentence for `id` with its "%s" places filled from `args` in order.
using TextSource = QString (*)(Text id, const QStringList& args);

// Installs the program's source (nullptr: the built-in English). Set before any other thread
// asks and taken away after they are gone; the source itself must be safe to call from any thread.
void setTextSource(TextSource source);

// The sentence for `id`, from the installed source or else the built-in English.
QString text(Text id, const QStringList& args = {});

// The built-in English for `id`, "%s" places unfilled.
QString builtInText(Text id);

}
