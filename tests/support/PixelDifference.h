#pragma once
#include <QImage>
#include <algorithm>
#include <climits>
#include <cstdlib>

// The largest difference of any channel between two pictures of one size; INT_MAX when their
// sizes differ.
inline int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return INT_MAX;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int most = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            most = std::max({ most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return most;
}
