// Draws every picture of the manifest, each button in its three states, on a dark and on a light
// ground, with its name, into one PNG.
#include "platform/art/Artwork.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // argv[1] is the output path; when it is missing the program prints usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [scale]\n", argv[0]);
        return 2;
    }
    // An optional scale is read with atof; at 1.0 the sheet is saved exactly as drawn.
    const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;
    const QStringList names = art::names();
    const int cellW = 250, labelH = 14, pad = 6, columns = 4;

    struct Item { QString name; QList<QImage> faces; int height; };
    QList<Item> items;
    for (const QString& n : names) {
        Item it{n, {}, 0};
        const QSize sz = art::naturalSize(n);
        // Pictures with states get one face each for Normal, Hot and Down at their natural size;
        // all other pictures get a single face from render with only the name.
        if (art::hasStates(n))
            for (art::State s : { art::State::Normal, art::State::Hot, art::State::Down })
                it.faces << art::renderState(n, sz, s);
        else
            it.faces << art::render(n);
        // An item is as tall as its tallest face.
        for (const QImage& f : it.faces)
            it.height = std::max(it.height, f.height());
        items << it;
    }

    // Two halves side by side: the dark ground and the light ground.
    QList<int> rowHeights;
    // Items are put in rows of four, and each row is as tall as its tallest item plus the label
    // and padding, for example 40 + 14 + 2 × 6 = 66.
    for (int i = 0; i < items.size(); i += columns) {
        int h = 0;
        for (int j = i; j < std::min<int>(i + columns, items.size()); ++j)
            h = std::max(h, items[j].height);
        rowHeights << h + labelH + 2 * pad;
    }
    int total = 0;
    for (int h : rowHeights)
        total += h;
    const int halfW = columns * cellW;
    // The sheet is two halves of 4 × 250 = 1000 pixels, one on a dark ground and one on a light
    // ground.
    QImage sheet(2 * halfW, total, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&sheet);
    p.fillRect(0, 0, halfW, total, QColor(0x3A, 0x46, 0x58));
    p.fillRect(halfW, 0, halfW, total, QColor(0xF2, 0xF2, 0xF2));
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int half = 0; half < 2; ++half) {
        int y = 0;
        for (int r = 0; r < rowHeights.size(); ++r) {
            for (int c = 0; c < columns; ++c) {
                const int i = r * columns + c;
                if (i >= items.size())
                    break;
                const int x0 = half * halfW + c * cellW + pad;
                // White text is used on the dark half and black text on the light half.
                p.setPen(half ? Qt::black : Qt::white);
                QSize sz = art::naturalSize(items[i].name);
                // Each label gives the name and the natural size, with its baseline 10 pixels
                // below the top padding.
                p.drawText(x0, y + pad + 10, QStringLiteral("%1 %2x%3").arg(items[i].name).arg(sz.width()).arg(sz.height()));
                int x = x0;
                for (const QImage& f : items[i].faces) {
                    // A face that failed to render is drawn as a 20-pixel magenta square, and the
                    // next face starts 24 pixels further on.
                    if (f.isNull()) {
                        p.fillRect(x, y + pad + labelH, 20, 20, Qt::magenta);
                        x += 24;
                        continue;
                    }
                    p.drawImage(x, y + pad + labelH, f);
                    // Faces run left to right with a 4-pixel gap.
                    x += f.width() + 4;
                }
            }
            y += rowHeights[r];
        }
    }
    p.end();
    QImage out = scale == 1.0 ? sheet : sheet.scaled(sheet.size() * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Exits with 0 when the PNG is saved and 1 when saving fails.
    return out.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
