#pragma once
#include <QString>
#include <functional>

namespace ui {

class Form;

// What a save dialog offers.
struct SaveFileOptions {
    QString initialFolder;
    QString fileName;          // offered name, empty for none
    QString filter;            // "Text|*.a;*.b|Other|*.c"; empty: every file
    int filterIndex = 0;       // the filter selected at first, from 0
    QString defaultExtension;  // ".JPG": added to a name typed without an extension
    bool confirmOverwrite = true;
};

// A save-file dialog; tests put an answer in its place. Empty when the user cancels.
class SaveFileDialog {
public:
    // The chosen name, with the default extension when it was typed without one. An existing file
    // is replaced only when the user says so (a message-box question); No offers the dialog again.
    static QString execute(Form* owner, const SaveFileOptions& options);

    // The stand-in answers in place of the dialog itself, with the name as typed; the default
    // extension and the overwrite question still follow.
    using Handler = std::function<QString(const SaveFileOptions& options)>;
    // Installs a stand-in (nullptr: the real dialog).
    static void setHandler(Handler handler);

    // `name` with `extension` added when its file name has no extension of its own.
    static QString withDefaultExtension(const QString& name, const QString& extension);
};

}
