/*
 * Checks ui::MessageBoxDouble. While alive, it records each box shown through ui::MessageBox and
 * answers questions with its answer field. Doubles nest, each restoring on destruction the handler
 * that was active before it.
 */
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

TEST(MessageBox, DoubleRecordsBoxesAndAnswersQuestions)
{
    ui::MessageBoxDouble boxes;
    boxes.answer = ui::MessageAnswer::No;
    ui::MessageBox::information(QStringLiteral("saved"), QStringLiteral("Info"));
    // With answer set to No, question returns false.
    EXPECT_FALSE(ui::MessageBox::question(QStringLiteral("overwrite?")));
    boxes.answer = ui::MessageAnswer::Yes;
    EXPECT_TRUE(ui::MessageBox::question(QStringLiteral("overwrite?")));
    ui::MessageBox::error(QStringLiteral("failed"));

    // All four calls are recorded in call order, the questions included.
    ASSERT_EQ(boxes.shown.size(), 4);
    EXPECT_EQ(boxes.shown[0].kind, ui::MessageKind::Information);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Info"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("saved"));
    EXPECT_EQ(boxes.shown[1].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes.shown[3].kind, ui::MessageKind::Error);
}

TEST(MessageBox, DoublesNestAndRestoreThePreviousHandler)
{
    EXPECT_EQ(ui::MessageBox::handler(), nullptr);
    ui::MessageBoxDouble outer;
    {
        ui::MessageBoxDouble inner;
        ui::MessageBox::warning(QStringLiteral("inner"));
        EXPECT_EQ(inner.shown.size(), 1);
    }
    EXPECT_EQ(ui::MessageBox::handler(), &outer);
    ui::MessageBox::warning(QStringLiteral("outer"));
    ASSERT_EQ(outer.shown.size(), 1);
    EXPECT_EQ(outer.shown[0].text, QStringLiteral("outer"));
}
