/*
 * Drives SelectDir against the real folder dialog. whenModal runs a test's action once the dialog
 * is modal, the action works the dialog through its FolderBrowser, and SelectDir's result is
 * compared afterwards. InputAnswers answers the new-folder name box in place of a user, and
 * MessageBoxDouble records the warnings and errors shown. The tests cover cancel, the opening
 * folder, which folders allow OK, making new folders, typed paths, sorting, name checks and a
 * handler that answers instead of the dialog.
 */
#include "common/selectdir.h"
#include "common/u_Language.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/InputBox.h"
#include "platform/ui/MessageBox.h"
#include "support/Modal.h"
#include "support/Pump.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The object name by which whenModal finds the folder dialog.
const QString kDialog = QStringLiteral("ui.folderDialog");

// Runs SelectDir on the real dialog; `act` drives it once it is open.
QString selectDir(const QString& initial, std::function<void(ui::FolderBrowser&, QWidget*)> act)
{
    // Registered before SelectDir is called, because SelectDir blocks in the dialog's own loop
    // until the dialog closes.
    whenModal(kDialog, [act](QWidget* w) {
        ui::FolderBrowser* b = ui::FolderDialog::active();
        ASSERT_NE(b, nullptr);
        act(*b, w);
        // Whatever the test did, the dialog must not stay open.
        if (w->isVisible())
            b->pressCancel();
    });
    // This value shows whether SelectDir wrote a result; the cancel tests expect it replaced by an
    // empty string.
    QString dir = QStringLiteral("not set");
    // The fifth text labels the extra button and is also the first name the input box offers, as
    // the new-folder tests show.
    SelectDir(initial, 0, nullptr, QStringLiteral("Board folder"), QStringLiteral("New folder"),
        QStringLiteral("Make a folder"), QStringLiteral("Name:"), dir);
    return dir;
}

// Answers the input box with `answers` in turn and records what it offered.
struct InputAnswers {
    QStringList offered;
    QStringList answers;
    InputAnswers()
    {
        // Records each offered name and hands out the answers in order; once they run out it
        // returns no answer.
        ui::InputBox::setHandler([this](const QString&, const QString&, const QString& offer) -> std::optional<QString> {
            offered << offer;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        });
    }
    // Clearing the handler puts the real input box back for later tests.
    ~InputAnswers() { ui::InputBox::setHandler(nullptr); }
};

}

TEST(selectdir, CancelGivesAnEmptyResult)
{
    QTemporaryDir dir;
    // The Cancel button and the Escape key must both give an empty result.
    EXPECT_EQ(selectDir(dir.path(), [](ui::FolderBrowser& b, QWidget*) { b.pressCancel(); }), QString());
    EXPECT_EQ(selectDir(dir.path(), [](ui::FolderBrowser&, QWidget* w) { pressKey(w, Qt::Key_Escape); }), QString());
}

TEST(selectdir, OpensAtTheInitialFolderAndShowsItsPathInFull)
{
    QTemporaryDir dir;
    // Deeper than the old 260-character limit: nothing is cut.
    QString deep = QDir(dir.path()).canonicalPath();
    // Each level adds 28 characters ("/a fairly long folder name 0"), so twelve levels add 336 and
    // the path passes 300 whatever the temporary base is.
    for (int i = 0; i < 12; ++i)
        deep += QStringLiteral("/a fairly long folder name %1").arg(i);
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_GT(deep.size(), 300);

    QString shown;
    bool ok = false;
    const QString chosen = selectDir(deep, [&](ui::FolderBrowser& b, QWidget* w) {
        shown = b.statusText();
        ok = b.okEnabled();
        pressKey(w, Qt::Key_Return);
    });
    // The status line shows the path uncut, OK is on, and Enter returns the same path.
    EXPECT_EQ(shown, deep);
    EXPECT_TRUE(ok);
    EXPECT_EQ(chosen, deep);
}

TEST(selectdir, AMissingInitialFolderOpensAtHome)
{
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // HOME is pointed at a temporary folder so the fallback is known, and it is put back before
    // the checks.
    qputenv("HOME", home.path().toUtf8());
    QString opened;
    const QString chosen = selectDir(home.filePath(QStringLiteral("gone")), [&](ui::FolderBrowser& b, QWidget*) {
        opened = b.selected();
        b.pressOk();
    });
    qputenv("HOME", oldHome);
    // The dialog reports the resolved path, so the expected value is resolved too.
    EXPECT_EQ(opened, QDir(home.path()).canonicalPath());
    EXPECT_EQ(chosen, opened);
}

TEST(selectdir, OkOnlyForFoldersOnFixedDisks)
{
    QTemporaryDir dir;
    bool okOnProc = true, okOnTemp = false;
    const QString chosen = selectDir(dir.path(), [&](ui::FolderBrowser& b, QWidget* w) {
        okOnTemp = b.okEnabled();
        // Selecting /proc must turn OK off, while the temporary folder allowed it.
        b.select(QStringLiteral("/proc"));
        okOnProc = b.okEnabled();
        // Enter does nothing while OK is off.
        pressKey(w, Qt::Key_Return);
        // The dialog is still open after that Enter.
        EXPECT_NE(ui::FolderDialog::active(), nullptr);
        b.pressCancel();
    });
    EXPECT_TRUE(okOnTemp);
    EXPECT_FALSE(okOnProc);
    EXPECT_EQ(chosen, QString());
}

TEST(selectdir, NewFolderIsMadeUnderTheSelectionSelectedAndItsNameOfferedNextTime)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    InputAnswers input;
    // The second name is made under the first new folder, because each new folder becomes the
    // selection. The box first offers the fifth SelectDir text and then the last name typed.
    input.answers = { QStringLiteral("Week 1"), QStringLiteral("수학 시간") };
    ui::MessageBoxDouble boxes;
    QStringList selections;
    const QString chosen = selectDir(base, [&](ui::FolderBrowser& b, QWidget*) {
        b.pressExtraButton();
        selections << b.selected();
        b.pressExtraButton();
        selections << b.selected();
        b.pressOk();
    });
    EXPECT_EQ(input.offered, (QStringList{ QStringLiteral("New folder"), QStringLiteral("Week 1") }));
    EXPECT_EQ(selections, (QStringList{ base + QStringLiteral("/Week 1"), base + QStringLiteral("/Week 1/수학 시간") }));
    EXPECT_TRUE(QFileInfo(base + QStringLiteral("/Week 1/수학 시간")).isDir());
    EXPECT_EQ(chosen, selections.last());
    // An empty list means both folders were made without a warning or an error.
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(selectdir, ABadNameOrAFailedCreationIsToldAndTheSelectionStays)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(base).mkdir(QStringLiteral("taken")));
    InputAnswers input;
    // Three refusals in turn. "a/b" fails the name check and gives a warning, "taken" already
    // exists and gives an error naming the full path, and the empty name fails the name check and
    // gives a warning.
    input.answers = { QStringLiteral("a/b"), QStringLiteral("taken"), QStringLiteral("") };
    ui::MessageBoxDouble boxes;
    QStringList selections;
    selectDir(base, [&](ui::FolderBrowser& b, QWidget*) {
        for (int i = 0; i < 3; ++i) {
            b.pressExtraButton();
            selections << b.selected();
        }
        b.pressCancel();
    });
    // No refusal moves the selection off base.
    EXPECT_EQ(selections, (QStringList{ base, base, base }));
    ASSERT_EQ(boxes.shown.size(), 3);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Warning);
    EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("\"a/b\""))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[1].kind, ui::MessageKind::Error);
    EXPECT_TRUE(boxes.shown[1].text.contains(base + QStringLiteral("/taken"))) << boxes.shown[1].text.toStdString();
    EXPECT_TRUE(boxes.shown[1].text.contains(QStringLiteral("exists"))) << boxes.shown[1].text.toStdString();
    EXPECT_EQ(boxes.shown[2].kind, ui::MessageKind::Warning);
    // The refused name is still offered next time, to be mended.
    EXPECT_EQ(input.offered, (QStringList{ QStringLiteral("New folder"), QStringLiteral("a/b"), QStringLiteral("taken") }));
    // The refused "a/b" left no folder "a" behind.
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/a")));
}

TEST(selectdir, ATypedPathIsGoneToAndConfirmed)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("week 1/maths")));
    const QByteArray oldHome = qgetenv("HOME");
    // HOME and the selection are both base, so "~" and the relative path resolve under base.
    qputenv("HOME", base.toUtf8());
    struct Case {
        QString typed;
        bool byOk; // confirmed with the OK button, else with Enter in the text
        QString chosen; // empty: the dialog stays open and says why
    };
    // The cases are a relative path, an absolute path padded with spaces and a trailing "/ ", a
    // path through "~", and a missing folder confirmed once by Enter and once by OK. The last two
    // keep the dialog open and show one box naming the full path.
    const Case cases[] = {
        { QStringLiteral("week 1/maths"), false, base + QStringLiteral("/week 1/maths") },
        { QStringLiteral("  ") + base + QStringLiteral("/week 1/ "), true, base + QStringLiteral("/week 1") },
        { QStringLiteral("~/week 1"), false, base + QStringLiteral("/week 1") },
        { QStringLiteral("week 2"), false, QString() },
        { QStringLiteral("week 2"), true, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ui::MessageBoxDouble boxes;
        bool stayed = false;
        const QString chosen = selectDir(base, [&](ui::FolderBrowser& b, QWidget* w) {
            auto* text = w->findChild<QPlainTextEdit*>(QStringLiteral("folderStatus"));
            ASSERT_NE(text, nullptr);
            text->setFocus();
            text->selectAll();
            typeText(w, c.typed);
            EXPECT_EQ(b.selected(), base); // typing alone goes nowhere
            if (c.byOk)
                b.pressOk();
            else
                pressKey(w, Qt::Key_Return);
            // Measured inside the action, before selectDir's wrapper cancels any dialog still
            // open.
            stayed = ui::FolderDialog::active() && w->isVisible();
            if (stayed) {
                EXPECT_EQ(b.selected(), base);
            }
        });
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(stayed, c.chosen.isEmpty());
        // Exactly one box for a refused path, and none for an accepted one.
        ASSERT_EQ(boxes.shown.size(), c.chosen.isEmpty() ? 1 : 0);
        if (c.chosen.isEmpty()) {
            EXPECT_TRUE(boxes.shown[0].text.contains(base + QStringLiteral("/week 2"))) << boxes.shown[0].text.toStdString();
        }
    }
    qputenv("HOME", oldHome);
}

TEST(selectdir, ANewFolderIsSortedInAmongItsSisters)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    for (const char* name : { "b", "d", "f" })
        ASSERT_TRUE(QDir(base).mkdir(QLatin1String(name)));
    InputAnswers input;
    input.answers = { QStringLiteral("c"), QStringLiteral("a") };
    QStringList rows;
    selectDir(base, [&](ui::FolderBrowser& b, QWidget* w) {
        auto* tree = w->findChild<QTreeView*>(QStringLiteral("folderTree"));
        ASSERT_NE(tree, nullptr);
        b.pressExtraButton();
        // Selecting base again puts the second new folder "a" beside "c" rather than inside it.
        b.select(base);
        b.pressExtraButton();
        const QPersistentModelIndex parent = tree->currentIndex().parent(); // rows move as they are sorted
        // The other folders are read in the background.
        EXPECT_TRUE(pumpUntil([&] { return tree->model()->rowCount(parent) == 5; }));
        for (int r = 0; r < tree->model()->rowCount(parent); ++r)
            rows << tree->model()->index(r, 0, parent).data().toString();
        b.pressCancel();
    });
    // "a" and "c" land in name order among b, d and f.
    EXPECT_EQ(rows, (QStringList { "a", "b", "c", "d", "f" }));
}

TEST(selectdir, NewFolderNameTable)
{
    struct Case {
        QString name;
        bool fine;
    };
    // Dots are refused only as "." and "..". Empty or blank names, slash, backslash and control
    // characters such as tab, newline, BEL and DEL are all refused.
    const Case cases[] = {
        { QStringLiteral("Week 1"), true },
        { QStringLiteral("수업 자료"), true },
        { QStringLiteral(".hidden"), true },
        { QStringLiteral("..."), true },
        { QStringLiteral("a.b"), true },
        { QString(), false },
        { QStringLiteral("   "), false },
        { QStringLiteral("."), false },
        { QStringLiteral(".."), false },
        { QStringLiteral("a/b"), false },
        { QStringLiteral("/"), false },
        { QStringLiteral("a\\b"), false },
        { QStringLiteral("tab\there"), false },
        { QStringLiteral("line\nbreak"), false },
        { QStringLiteral("bell\x07"), false },
        { QStringLiteral("del\x7f"), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewFolderNameProblem(c.name).isEmpty(), c.fine) << c.name.toStdString();
    // Each problem is told in the language table's words: Korean without a language file.
    const Tu_SettingUI& texts = LanguageTexts().u_SettingUI();
    // A single space gets the empty-name text.
    EXPECT_EQ(NewFolderNameProblem(QStringLiteral(" ")), texts.SelDirEmptyName);
    EXPECT_EQ(NewFolderNameProblem(QStringLiteral("..")), texts.SelDirDotName);
    EXPECT_EQ(NewFolderNameProblem(QStringLiteral("a/b")), texts.SelDirSlashName);
    EXPECT_EQ(NewFolderNameProblem(QStringLiteral("tab\there")), texts.SelDirControlName);
    EXPECT_EQ(texts.SelDirEmptyName, QStringLiteral("이름이 비어 있습니다"));
}

TEST(selectdir, DirExists)
{
    QTemporaryDir dir;
    EXPECT_TRUE(DirExists(dir.path()));
    EXPECT_FALSE(DirExists(dir.filePath(QStringLiteral("none"))));
    // An empty path and a path to a file both count as no folder.
    EXPECT_FALSE(DirExists(QString()));
    EXPECT_FALSE(DirExists(QStringLiteral("/etc/passwd")));
}

TEST(selectdir, AStandInAnswersForTheDialog)
{
    ui::FolderDialogOptions seen;
    // With a handler set, SelectDir asks it instead of opening the dialog, and the options passed
    // to it are captured here.
    ui::FolderDialog::setHandler([&](const ui::FolderDialogOptions& o) {
        seen = o;
        return QStringLiteral("/chosen");
    });
    QString dir;
    SelectDir(QStringLiteral("/nonexistent/folder"), 0, nullptr, QStringLiteral("Caption"), QStringLiteral("New"), {}, {}, dir);
    ui::FolderDialog::setHandler(nullptr);
    EXPECT_EQ(dir, QStringLiteral("/chosen"));
    EXPECT_EQ(seen.caption, QStringLiteral("Caption"));
    EXPECT_EQ(seen.extraButton, QStringLiteral("New"));
    // A missing initial folder is passed on as an empty initialFolder.
    EXPECT_EQ(seen.initialFolder, QString());
}
