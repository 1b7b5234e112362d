#pragma once
#include <QString>
#include <functional>

namespace ui {

class Form;

// The open folder dialog as its owner's events and tests see it.
class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // The selected folder's full path; empty when nothing is selected.
    virtual QString selected() const = 0;
    // Selects `path`, reading the tree down to it afresh (a folder made a moment ago shows).
    virtual void select(const QString& path) = 0;
    // The text under the tree (the selected path, in full) and whether OK may be pressed.
    virtual QString statusText() const = 0;
    virtual bool okEnabled() const = 0;
    // Presses the dialog's buttons, as a click would.
    virtual void pressExtraButton() = 0;
    virtual void pressOk() = 0;
    virtual void pressCancel() = 0;
    // Puts the keyboard focus on the tree.
    virtual void focusTree() = 0;
};

struct FolderDialogOptions {
    QString caption;
    // Opened and selected at first; empty or missing: the user's home folder.
    QString initialFolder;
    // An extra button on OK's row; none when its text is empty.
    QString extraButton;
    // Whether OK may confirm a folder; every folder when unset.
    std::function<bool(const QString& folder)> canConfirm;
    std::function<void(FolderBrowser& dialog)> onExtraButton;
};

// A folder tree from "/" with the selected path shown in full under it; modal.
class FolderDialog {
public:
    // The chosen folder; empty when the user cancels. Enter confirms, Escape cancels.
    static QString execute(Form* owner, const FolderDialogOptions& options);

    // The dialog that is open, or nullptr: tests drive the real dialog through it.
    static FolderBrowser* active();

    // A stand-in answers in place of the dialog (nullptr: the real dialog).
    using Handler = std::function<QString(const FolderDialogOptions& options)>;
    static void setHandler(Handler handler);
};

}
