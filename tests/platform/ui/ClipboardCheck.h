#pragma once
#include "platform/ui/Clipboard.h"

#include <QImage>
#include <gtest/gtest.h>

// A picture with opaque, half-transparent and clear pixels and no symmetry, so that a flip, a
// lost channel or a lost alpha shows.
inline QImage clipboardTestPicture()
{
    QImage p(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, qRgba(x * 36, y * 60, 200 - x * 20, x == 0 ? 0 : (y == 0 ? 128 : 255)));
    return p;
}

inline void expectSamePicture(const QImage& got, const QImage& want)
{
    ASSERT_FALSE(got.isNull());
    ASSERT_EQ(got.size(), want.size());
    const QImage a = got.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const QRgb g = a.pixel(x, y), w = want.pixel(x, y);
            EXPECT_EQ(qAlpha(g), qAlpha(w)) << x << "," << y;
            if (qAlpha(w) == 255) {
                EXPECT_EQ(g, w) << x << "," << y;
            }
        }
}

// Picture and text each survive a trip through the clipboard, and each replaces the other.
inline void expectClipboardRoundTrip()
{
    const QImage picture = clipboardTestPicture();
    ui::Clipboard::setPicture(picture);
    expectSamePicture(ui::Clipboard::picture(), picture);

    const QString text = QStringLiteral("인식한 글자\nrecognised text\n");
    ui::Clipboard::setText(text);
    EXPECT_EQ(ui::Clipboard::text(), text);
    EXPECT_TRUE(ui::Clipboard::picture().isNull());

    ui::Clipboard::setPicture(picture);
    EXPECT_TRUE(ui::Clipboard::text().isEmpty());
}
