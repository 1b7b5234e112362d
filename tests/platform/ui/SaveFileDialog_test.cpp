/*
 * Tests SaveFileDialog in three ways. The static withDefaultExtension is checked on its own.
 * execute is then run with a handler installed through setHandler that answers from a queue, while
 * MessageBoxDouble records the overwrite questions. Last, the real QFileDialog is driven through
 * whenModal with keys.
 */
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "support/Modal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SaveFileDialog, DefaultExtensionOnlyForNamesWithoutOne)
{
    struct Case {
        const char* typed;
        const char* extension;
        const char* expected;
    };
    // The extension is added only when the last part of the path has no dot, and a name starting
    // with a dot counts as having none. An extension without a dot gets one, as "pdf" gives
    // ".pdf". An empty extension or an empty name comes back unchanged.
    const Case cases[] = {
        { "/d/area", ".JPG", "/d/area.JPG" },
        { "/d/area", "pdf", "/d/area.pdf" },
        { "/d/area.png", ".JPG", "/d/area.png" },
        { "/d/area.final", ".JPG", "/d/area.final" },
        { "/d.x/area", ".JPG", "/d.x/area.JPG" }, // a dot in the folder is not the file's extension
        { "/d/.hidden", ".JPG", "/d/.hidden.JPG" },
        { "/d/area", "", "/d/area" },
        { "", ".JPG", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::SaveFileDialog::withDefaultExtension(QString::fromUtf8(c.typed), QString::fromUtf8(c.extension)), QString::fromUtf8(c.expected)) << c.typed;
}

namespace {

// Records the options of every dialog shown and answers with the next queued name. The handler is
// cleared on destruction, so no later test sees it.
struct Offers {
    QList<ui::SaveFileOptions> seen;
    QStringList answers; // one a call; none left: cancel
    Offers()
    {
        ui::SaveFileDialog::setHandler([this](const ui::SaveFileOptions& o) {
            seen << o;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~Offers() { ui::SaveFileDialog::setHandler(nullptr); }
};

ui::SaveFileOptions pictureOptions(const QString& folder)
{
    ui::SaveFileOptions o;
    o.initialFolder = folder;
    // Pairs separated by "|": a description, then its pattern.
    o.filter = QStringLiteral("JPG Files (*.jpg)|*.jpg|PNG Files (*.png)|*.png");
    o.defaultExtension = QStringLiteral(".JPG");
    return o;
}

}

TEST(SaveFileDialog, AnExistingFileIsReplacedOnlyAfterYes)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("area.JPG"));
    // Creates an empty file, so this name already exists when the dialog returns it.
    QFile(existing).open(QIODevice::WriteOnly);

    {
        ui::MessageBoxDouble boxes;
        boxes.answer = ui::MessageAnswer::Yes;
        Offers offers;
        // The typed name "area" has no extension, so ".JPG" is added. That gives the existing
        // area.JPG, which brings one question, and Yes returns it.
        offers.answers = { dir.filePath(QStringLiteral("area")) };
        EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, pictureOptions(dir.path())), existing);
        ASSERT_EQ(boxes.shown.size(), 1);
        EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Question);
        EXPECT_TRUE(boxes.shown[0].text.contains(existing));
    }
    {
        // No: the dialog comes back where the user was; cancelling there gives nothing.
        ui::MessageBoxDouble boxes;
        boxes.answer = ui::MessageAnswer::No;
        Offers offers;
        offers.answers = { existing };
        // After No, the second offer opens in the folder of the chosen file, with its name and the
        // same filter, even though the first offer started in /elsewhere. The queue is empty by
        // then, so that second offer cancels.
        EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, pictureOptions(QStringLiteral("/elsewhere"))), QString());
        ASSERT_EQ(offers.seen.size(), 2);
        EXPECT_EQ(offers.seen[1].initialFolder, QDir(dir.path()).absolutePath());
        EXPECT_EQ(offers.seen[1].fileName, QStringLiteral("area.JPG"));
        EXPECT_EQ(offers.seen[1].filter, offers.seen[0].filter);
    }
    {
        // No, then another name: that one is taken without a question.
        ui::MessageBoxDouble boxes;
        boxes.answer = ui::MessageAnswer::No;
        Offers offers;
        offers.answers = { existing, dir.filePath(QStringLiteral("other")) };
        // The second answer, "other", becomes other.JPG, which does not exist, so no second
        // question is asked.
        EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, pictureOptions(dir.path())), dir.filePath(QStringLiteral("other.JPG")));
        EXPECT_EQ(boxes.shown.size(), 1);
    }
}

TEST(SaveFileDialog, NoQuestionForNewFilesOrWhenNotWanted)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("a.pdf"));
    QFile(existing).open(QIODevice::WriteOnly);
    ui::MessageBoxDouble boxes;
    Offers offers;
    offers.answers = { dir.filePath(QStringLiteral("new.pdf")), existing };
    // new.pdf already has an extension and does not exist, so it is taken as typed; the second
    // call gets the next queued answer, the existing file.
    EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, pictureOptions(dir.path())), dir.filePath(QStringLiteral("new.pdf")));
    ui::SaveFileOptions quiet = pictureOptions(dir.path());
    quiet.confirmOverwrite = false;
    EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, quiet), existing);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(SaveFileDialog, TheRealDialogTakesATypedNameWithEnterAndAddsTheExtension)
{
    QTemporaryDir dir;
    QString filters;
    // The callback acts on the shown dialog while execute waits on it: it reads its filters, types
    // a bare name, and presses Return.
    whenModal(QStringLiteral("ui.saveFileDialog"), [&](QWidget* w) {
        auto* dialog = static_cast<QFileDialog*>(w);
        filters = dialog->nameFilters().join(QLatin1Char(';'));
        dialog->selectFile(QStringLiteral("board"));
        pressKey(w, Qt::Key_Return);
    });
    EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, pictureOptions(dir.path())), dir.filePath(QStringLiteral("board.JPG")));
    // The pipe-separated filter becomes Qt name filters, each a description with its pattern.
    EXPECT_EQ(filters, QStringLiteral("JPG Files (*.jpg);PNG Files (*.png)"));

    // Escape cancels the real dialog, and execute returns an empty string.
    whenModal(QStringLiteral("ui.saveFileDialog"), [&](QWidget* w) { pressKey(w, Qt::Key_Escape); });
    EXPECT_EQ(ui::SaveFileDialog::execute(nullptr, pictureOptions(dir.path())), QString());
}
