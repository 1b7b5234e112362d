/*
 * Checks ui::InputBox::query both through its real modal dialog and through a handler installed
 * with setHandler that answers in the dialog's place. The dialog is driven by whenModal with typed
 * keys. query shows the passed value as the offered text and returns whether the user confirmed.
 * It writes the answer into that value only on confirmation.
 */
#include "platform/ui/InputBox.h"
#include "support/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(InputBox, EnterConfirmsWhatWasTypedOverTheOfferedText)
{
    QString seenTitle, seenPrompt, offered;
    // whenModal runs this lambda once the modal with this name opens, so its captures are filled
    // by the time query returns.
    whenModal(QStringLiteral("ui.inputBox"), [&](QWidget* box) {
        seenTitle = box->windowTitle();
        seenPrompt = box->findChild<QLabel*>()->text();
        offered = box->findChild<QLineEdit*>()->text();
        // The offered text is selected, so typing replaces it.
        typeText(box, QStringLiteral("Week 3"));
        pressKey(box, Qt::Key_Return);
    });
    QString value = QStringLiteral("New folder");
    EXPECT_TRUE(ui::InputBox::query(QStringLiteral("Folder"), QStringLiteral("Name of the new folder:"), value));
    EXPECT_EQ(seenTitle, QStringLiteral("Folder"));
    EXPECT_EQ(seenPrompt, QStringLiteral("Name of the new folder:"));
    EXPECT_EQ(offered, QStringLiteral("New folder"));
    EXPECT_EQ(value, QStringLiteral("Week 3"));
}

TEST(InputBox, EscapeCancelsAndKeepsTheValue)
{
    whenModal(QStringLiteral("ui.inputBox"), [](QWidget* box) {
        typeText(box, QStringLiteral("x"));
        pressKey(box, Qt::Key_Escape);
    });
    QString value = QStringLiteral("kept");
    // Escape makes query return false and leaves the caller's value untouched, even though text
    // was typed.
    EXPECT_FALSE(ui::InputBox::query(QStringLiteral("t"), QStringLiteral("p"), value));
    EXPECT_EQ(value, QStringLiteral("kept"));
}

TEST(InputBox, StandInSeesTheOfferAndAnswers)
{
    QStringList offers;
    // The handler receives the offered text as its third argument; returning a string confirms and
    // returning nullopt cancels.
    ui::InputBox::setHandler([&](const QString&, const QString&, const QString& offered) -> std::optional<QString> {
        offers << offered;
        if (offers.size() == 1)
            return QStringLiteral("typed");
        return std::nullopt;
    });
    QString value = QStringLiteral("first");
    EXPECT_TRUE(ui::InputBox::query(QStringLiteral("t"), QStringLiteral("p"), value));
    EXPECT_EQ(value, QStringLiteral("typed"));
    // The second call offers "typed", the value written back by the first, confirmed call.
    EXPECT_FALSE(ui::InputBox::query(QStringLiteral("t"), QStringLiteral("p"), value));
    EXPECT_EQ(value, QStringLiteral("typed"));
    // Clearing the handler makes later queries use the real dialog again.
    ui::InputBox::setHandler(nullptr);
    EXPECT_EQ(offers, (QStringList{ QStringLiteral("first"), QStringLiteral("typed") }));
}
