#include "common/selectdir.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/InputBox.h"
#include "support/Modal.h"
#include "support/Pump.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// On a real X display, keys typed by the keyboard (through the X server, not posted events)
// answer the folder dialog and the input box: Enter confirms, Escape cancels.

namespace {

// Waits (pumping, bounded) until `w` is the active window, then types `keys` through the X server.
void typeThroughX(QWidget* w, const QStringList& keys)
{
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (!w->isActiveWindow() && t.elapsed() < kEventBudgetMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(w->isActiveWindow());
    // Detached: the key has to arrive while the dialog's own loop runs.
    QStringList args{ QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30") };
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("xdotool"), args + keys));
}

QString selectDir(const QString& initial)
{
    QString dir = QStringLiteral("not set");
    SelectDir(initial, 0, nullptr, QStringLiteral("보드 폴더 선택 / Board folder"), QStringLiteral("새 폴더"),
        QStringLiteral("새 폴더 만들기"), QStringLiteral("폴더 이름 / Folder name:"), dir);
    return dir;
}

}

TEST(selectdir, EnterConfirmsAndEscapeCancelsOnTheDisplay)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();

    whenModal(QStringLiteral("ui.folderDialog"), [&](QWidget* w) {
        // The look, for a person to check: saved beside the build.
        w->grab().save(qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/selectdir_dialog.png"));
        typeThroughX(w, { QStringLiteral("Return") });
    });
    EXPECT_EQ(selectDir(base), base);

    whenModal(QStringLiteral("ui.folderDialog"), [&](QWidget* w) { typeThroughX(w, { QStringLiteral("Escape") }); });
    EXPECT_EQ(selectDir(base), QString());
}

TEST(selectdir, TheNewFolderButtonByKeyboard)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).canonicalPath();
    // Input box: the offered name is selected, typing replaces it, Enter confirms; then Enter in
    // the folder dialog confirms the new folder.
    whenModal(QStringLiteral("ui.folderDialog"), [&](QWidget* w) {
        whenModal(QStringLiteral("ui.inputBox"), [&](QWidget* box) {
            box->grab().save(qEnvironmentVariable("VORNVIEW_BINARY_DIR") + QStringLiteral("/selectdir_input.png"));
            typeThroughX(box, { QStringLiteral("w"), QStringLiteral("k"), QStringLiteral("1"), QStringLiteral("Return") });
        });
        // Returns once the input box has closed.
        ui::FolderDialog::active()->pressExtraButton();
        typeThroughX(w, { QStringLiteral("Return") });
    });
    EXPECT_EQ(selectDir(base), base + QStringLiteral("/wk1"));
}
