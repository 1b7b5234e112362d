// Where the program's file dialogs open, and that their columns show what they hold.
#include "platform/ui/detail/FileDialogSetup.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/WindowHooks.h"
#include "support/Modal.h"
#include "support/Pump.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A home of the test's own, with or without a documents folder.
struct Home {
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    explicit Home(bool ADocuments)
    {
        if (ADocuments)
            QDir(dir.path()).mkdir(QStringLiteral("Documents"));
        qputenv("HOME", dir.path().toUtf8());
        // No user-dirs.dirs there: the documents folder is the standard one under the home.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")).toUtf8());
    }
    ~Home()
    {
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

// What the real dialog shows once the folder's files are listed: its folder, and for each file
// whether the size, kind and date columns show their texts whole.
struct Seen {
    QString folder;
    QStringList cut;
    int files = 0;
};

void LookAtTheDialog(QWidget* AWidget, Seen& ASeen)
{
    auto* dialog = static_cast<QFileDialog*>(AWidget);
    ASeen.folder = dialog->directory().absolutePath();
    auto* view = dialog->findChild<QTreeView*>();
    auto* model = view ? qobject_cast<QFileSystemModel*>(view->model()) : nullptr;
    if (model) {
        const QModelIndex root = view->rootIndex();
        pumpUntil([&] { return model->rowCount(root) > 0; });
        pumpFor(50);
        ASeen.files = model->rowCount(root);
        const QFontMetrics fm(view->font());
        for (int r = 0; r < model->rowCount(root); ++r) {
            for (int c = 1; c < model->columnCount(root); ++c) {
                const QModelIndex i = model->index(r, c, root);
                const QString text = i.data().toString();
                if (!view->isColumnHidden(c) && fm.horizontalAdvance(text) > view->columnWidth(c) - 6)
                    ASeen.cut << text;
            }
        }
    }
    pressKey(AWidget, Qt::Key_Escape);
}

}

TEST(FileDialogFolder, TheDocumentsFolderElseTheHome)
{
    {
        Home home(true);
        EXPECT_EQ(ui::defaultDialogFolder(), home.dir.filePath(QStringLiteral("Documents")));
    }
    {
        Home home(false);
        EXPECT_EQ(ui::defaultDialogFolder(), home.dir.path());
    }
}

TEST(FileDialogSetup, WithoutAFolderTheDialogsOpenInTheDocumentsAndShowWholeColumns)
{
    Home home(true);
    const QString documents = home.dir.filePath(QStringLiteral("Documents"));
    // A file of 56 MiB, whose size reads "56.0 MiB" or so.
    QFile big(documents + QStringLiteral("/lesson recording.avi"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(56) * 1024 * 1024 + 12345));
    big.close();
    QFile(documents + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);

    Seen save;
    whenModal(QStringLiteral("ui.saveFileDialog"), [&](QWidget* w) { LookAtTheDialog(w, save); }, 30000);
    EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, ui::SaveFileOptions {}), QString());
    EXPECT_EQ(save.folder, documents);
    EXPECT_EQ(save.files, 2);
    EXPECT_TRUE(save.cut.isEmpty()) << save.cut.join(QStringLiteral(" | ")).toStdString();

    Seen open;
    whenModal(QStringLiteral("ui.openFileDialog"), [&](QWidget* w) { LookAtTheDialog(w, open); }, 30000);
    EXPECT_EQ(ui::OpenFileDialog::execute(nullptr, QString(), QString()), QString());
    EXPECT_EQ(open.folder, documents);
    EXPECT_EQ(open.files, 2);
    EXPECT_TRUE(open.cut.isEmpty()) << open.cut.join(QStringLiteral(" | ")).toStdString();

    // A folder given is where it opens.
    Seen given;
    whenModal(QStringLiteral("ui.openFileDialog"), [&](QWidget* w) { LookAtTheDialog(w, given); }, 30000);
    ui::OpenFileDialog::execute(nullptr, home.dir.path(), QString());
    EXPECT_EQ(given.folder, home.dir.path());
}
