/*
 * Tests the text table: with no source installed, text() fills in the built-in English, and once a
 * source is set every lookup goes through it. The marking source renders each text as its number
 * plus the arguments it got, so a test can tell which text a dialog used without knowing its
 * wording. The dialog case opens each real dialog, lets whenModal read its labels once it is modal
 * and close it with Escape, then compares those labels with the marks.
 */
#include "platform/core/Texts.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/WindowHooks.h"
#include "support/Modal.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names each text by its number and shows what it was given, so that a test sees where it came from.
QString Marked(core::Text id, const QStringList& args)
{
    // For example, text 5 with the arguments a and b becomes <5:a,b>, and with no arguments <5>.
    return QStringLiteral("<%1%2>").arg(static_cast<int>(id)).arg(args.isEmpty() ? QString() : u':' + args.join(u','));
}

QString mark(core::Text id) { return Marked(id, {}); }

// Installs the marking source for a scope.
struct MarkedTexts {
    MarkedTexts() { core::setTextSource(&Marked); }
    // Clearing the source on the way out brings the built-in English back for later tests.
    ~MarkedTexts() { core::setTextSource(nullptr); }
};

}

TEST(Texts, TheBuiltInEnglishFillsItsPlacesInOrderUntilASourceIsInstalled)
{
    EXPECT_EQ(core::text(core::Text::ShellCannotOpen, { "a.pdf", "it was not found." }), "\"a.pdf\" cannot be opened: it was not found.");
    // A missing argument leaves its place as written; a spare one is not used.
    EXPECT_EQ(core::text(core::Text::ShellNoHandler), "no %s is set up on this computer.");
    EXPECT_EQ(core::text(core::Text::ButtonOk, { "spare" }), "OK");
    // Every text number below TextCount must have built-in words, so no label is empty before a
    // source is set.
    for (int i = 0; i < core::TextCount; ++i)
        EXPECT_FALSE(core::builtInText(static_cast<core::Text>(i)).isEmpty()) << i;
    {
        MarkedTexts marked;
        EXPECT_EQ(core::text(core::Text::ShellNoHandler, { "web browser" }), QStringLiteral("<%1:web browser>").arg(int(core::Text::ShellNoHandler)));
    }
    // With the marking scope closed, the built-in text is used again.
    EXPECT_EQ(core::text(core::Text::ButtonOk), "OK");
}

TEST(Texts, TheRealDialogsTakeTheirWordsFromTheSource)
{
    MarkedTexts marked;
    QTemporaryDir dir;

    QString saveTitle, saveButton, saveCancel, saveName, saveType;
    whenModal(QStringLiteral("ui.saveFileDialog"), [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        saveTitle = dialog->windowTitle();
        saveButton = dialog->labelText(QFileDialog::Accept);
        saveCancel = dialog->labelText(QFileDialog::Reject);
        saveName = dialog->labelText(QFileDialog::FileName);
        saveType = dialog->labelText(QFileDialog::FileType);
        // Escape cancels the dialog, so execute returns and the checks below can run.
        pressKey(w, Qt::Key_Escape);
    });
    ui::SaveFileOptions options;
    options.initialFolder = dir.path();
    ui::SaveFileDialog::execute(nullptr, options);
    EXPECT_EQ(saveTitle, mark(core::Text::SaveDialogTitle));
    EXPECT_EQ(saveButton, mark(core::Text::ButtonSave));
    EXPECT_EQ(saveCancel, mark(core::Text::ButtonCancel));
    EXPECT_EQ(saveName, mark(core::Text::DialogFileName));
    EXPECT_EQ(saveType, mark(core::Text::DialogFileType));

    QString openTitle, openButton;
    whenModal(QStringLiteral("ui.openFileDialog"), [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        openTitle = dialog->windowTitle();
        openButton = dialog->labelText(QFileDialog::Accept);
        pressKey(w, Qt::Key_Escape);
    });
    ui::OpenFileDialog::execute(nullptr, dir.path(), {});
    EXPECT_EQ(openTitle, mark(core::Text::OpenDialogTitle));
    EXPECT_EQ(openButton, mark(core::Text::ButtonOpen));

    QString inputOk, inputCancel;
    whenModal(QStringLiteral("ui.inputBox"), [&](QWidget* w) {
        auto* buttons = w->findChild<QDialogButtonBox*>();
        inputOk = buttons->button(QDialogButtonBox::Ok)->text();
        inputCancel = buttons->button(QDialogButtonBox::Cancel)->text();
        pressKey(w, Qt::Key_Escape);
    });
    QString value;
    ui::InputBox::query(QStringLiteral("t"), QStringLiteral("p"), value);
    EXPECT_EQ(inputOk, mark(core::Text::ButtonOk));
    EXPECT_EQ(inputCancel, mark(core::Text::ButtonCancel));

    QString folderOk, folderCancel;
    whenModal(QStringLiteral("ui.folderDialog"), [&](QWidget* w) {
        // The folder dialog's buttons are found by their object names rather than by a button box.
        folderOk = w->findChild<QPushButton*>(QStringLiteral("ok"))->text();
        folderCancel = w->findChild<QPushButton*>(QStringLiteral("cancel"))->text();
        pressKey(w, Qt::Key_Escape);
    });
    ui::FolderDialogOptions folder;
    folder.initialFolder = dir.path();
    ui::FolderDialog::execute(nullptr, folder);
    EXPECT_EQ(folderOk, mark(core::Text::ButtonOk));
    EXPECT_EQ(folderCancel, mark(core::Text::ButtonCancel));
}
