// Draws every picture of the manifest, each button in its three states, on a dark and on a light
// ground, with its name, into one PNG; with "toolbar", the live and the board toolbar put together
// as their windows place the pictures; with "large", every picture button drawn at 96 pixels, to
// look at the shapes themselves.
#include "platform/art/Artwork.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

// Draws one named picture with its top-left corner at x, y, passing an empty size to renderState;
// the state defaults to Normal.
static void put(QPainter& p, const char* name, int x, int y, art::State s = art::State::Normal)
{
    p.drawImage(x, y, art::renderState(QString::fromLatin1(name), {}, s));
}

// Puts together the main toolbar, the board toolbar, the record panel and the OCR sub-tool on a
// 570 × 435 canvas. Each later put paints over earlier ones, so backgrounds come first.
static bool toolbar(const QString& file)
{
    QImage img(570, 435, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x6D, 0x8F, 0xB5)); // a desktop behind the floating window
    QPainter p(&img);
    put(p, "main/imgBackground", 0, 0);
    put(p, "main/imgTitleAF_M", 14, 18);
    put(p, "main/vxBtnSetting", 75, 7);
    put(p, "main/vxBtnMinimize", 99, 7);
    put(p, "main/vxBtnTerminate", 122, 7);
    p.fillRect(12, 46, 134, 84, QColor(0x20, 0x22, 0x26)); // navigation panel stand-in
    p.fillRect(92, 130, 54, 14, QColor(0x40, 0x44, 0x4A));
    p.fillRect(26, 153, 100, 3, QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(26, 168, 100, 3, QColor(0xC0, 0xC0, 0xC0));
    // Grid names get the "main/vxBtn" prefix. Columns sit 9 pixels plus 0, 37, 70 and 105 in, and
    // rows are 35 pixels apart from y 180, so Movie (row 1, column 2) lands at 79, 215. Only
    // Capture is drawn Hot.
    const char* grid[4][4] = { { "Focus", "Led", "Rotate", "Negative" }, { "Capture", "AutoCapture", "Movie", "Open" },
        { "ZoomIn", "ZoomOut", "Compare", "Area" }, { "Editor", "NDrive", "Email", "Picasa" } };
    const int cols[4] = { 0, 37, 70, 105 };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            put(p, ("main/vxBtn" + QByteArray(grid[r][c])).constData(), 9 + cols[c], 180 + r * 35, r == 1 && c == 0 ? art::State::Hot : art::State::Normal);
    // Draw and Icon sit below the four rows, at y 321.
    put(p, "main/vxBtnDraw", 9, 180 + 141);
    put(p, "main/vxBtnIcon", 9 + 69, 180 + 141);

    // The board toolbar starts 170 pixels to the right of the main one.
    const int bx = 170;
    put(p, "main/imgBoard", bx, 0);
    put(p, "main/imgTitleAF_S", bx + 26, 31);
    put(p, "main/vxBtnCmdConfig", bx + 103, 26);
    put(p, "main/vxBtnCmdMinimize", bx + 121, 26);
    put(p, "main/vxBtnCmdClose", bx + 139, 26);
    // Board buttons are 36 pixels apart from bx + 22, and their rows are 39 pixels apart from y
    // 62. Only Pen (row 0, column 2) is drawn Down.
    const char* board[3][4] = { { "Open", "Move", "Pen", "Shape" }, { "Save", "Eraser", "Thickness", "Color" },
        { "ZoomIn", "ZoomOut", "Area", "Escape" } };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            put(p, ("main/vxBoardBtn" + QByteArray(board[r][c])).constData(), bx + 18 + 4 + c * 36, 62 + r * 39, r == 0 && c == 2 ? art::State::Down : art::State::Normal);
    put(p, "main/imgIconize", bx, 230);
    const int my = 372; // the record panel of the video window, recording: the other states veiled
    put(p, "video/pnlMovie", 0, my);
    put(p, "video/vxBtnMovieRecord", 5, my + 5);
    put(p, "video/vxBtnMovieStop", 57, my + 5);
    // Stop and Play each get a pick picture drawn at the same spot, over the button.
    put(p, "video/imgPickMovieStop", 57, my + 5);
    put(p, "video/vxBtnMoviePlay", 109, my + 5);
    put(p, "video/imgPickMoviePlay", 109, my + 5);
    put(p, "video/vxBtnMovieEscape", 161, my + 5);
    const int ox = 390, oy = 10; // the OCR sub-tool with its language toggles, Korean chosen
    put(p, "video/pnlOCRSub", ox, oy);
    // The six OCR buttons sit in two rows 53 pixels apart, at the column offsets in ocrX.
    const char* ocr[2][3] = { { "PDF", "Word", "OCRopen" }, { "Text", "OCRTextCopy", "OCRSubEscape" } };
    const int ocrX[3] = { 8, 60, 113 };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            put(p, ("video/vxBtn" + QByteArray(ocr[r][c])).constData(), ox + ocrX[c], oy + 8 + r * 53);
    // Two rounded boxes go behind the language toggles: blue behind the first to show it chosen,
    // grey behind the second.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6A, 0x80, 0xD1));
    p.drawRoundedRect(QRectF(ox, oy + 113, 29, 23), 5, 5);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRoundedRect(QRectF(ox + 32, oy + 113, 28, 23), 5, 5);
    put(p, "video/btnOCR_Han", ox + 5, oy + 116);
    put(p, "video/btnOCR_Eng", ox + 32 + 4, oy + 116);
    p.end();
    // The canvas is saved at twice its size (1140 × 870) with smooth scaling, and the result of
    // the save is returned.
    return img.scaled(img.size() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(file);
}

// Draws only the pictures that have states, each fitted into 96 × 96 inside a 110-pixel cell, ten
// cells to a row, with the last part of its name below it.
static bool large(const QString& file)
{
    const int cell = 110, columns = 10;
    QStringList buttons;
    for (const QString& n : art::names())
        if (art::hasStates(n))
            buttons << n;
    // The row count is rounded up, so 23 buttons make (23 + 9) / 10 = 3 rows and a canvas 330
    // pixels tall.
    QImage img(columns * cell, int((buttons.size() + columns - 1) / columns) * cell, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0x3A, 0x46, 0x58));
    QPainter p(&img);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Qt::white);
    for (int i = 0; i < buttons.size(); ++i) {
        const int x = (i % columns) * cell, y = (i / columns) * cell;
        QSize sz = art::naturalSize(buttons[i]);
        // The natural size is scaled up or down to fit 96 × 96 while keeping its aspect ratio, so
        // 40 × 20 becomes 96 × 48.
        sz.scale(96, 96, Qt::KeepAspectRatio);
        p.drawImage(x + 7, y + 2, art::render(buttons[i], sz));
        // Only the text after the last '/' is shown, so the label fits the cell.
        p.drawText(x + 2, y + cell - 3, buttons[i].section(QLatin1Char('/'), -1));
    }
    p.end();
    return img.save(file);
}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png [toolbar | large]\n", argv[0]);
        return 2;
    }
    // The third argument picks the mode; any value other than "toolbar" or "large" draws the
    // default sheet.
    if (argc > 2 && QByteArray(argv[2]) == "toolbar")
        return toolbar(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    if (argc > 2 && QByteArray(argv[2]) == "large")
        return large(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
    const auto sizeOf = [](const QString& n) { return art::naturalSize(n); };
    const QStringList names = art::names();
    // Cells here are 330 pixels wide, so each half is 1320 pixels.
    const int cellW = 330, labelH = 14, pad = 6, columns = 4;

    struct Item { QString name; QList<QImage> faces; int height; };
    QList<Item> items;
    for (const QString& n : names) {
        Item it{n, {}, 0};
        const QSize sz = sizeOf(n);
        // Pictures with states get a face for Normal, Hot and Down; the others are rendered once,
        // with their natural size passed explicitly.
        if (art::hasStates(n))
            for (art::State s : { art::State::Normal, art::State::Hot, art::State::Down })
                it.faces << art::renderState(n, sz, s);
        else
            it.faces << art::render(n, sz);
        for (const QImage& f : it.faces)
            it.height = std::max(it.height, f.height());
        items << it;
    }

    // Two halves side by side: the dark ground and the light ground.
    QList<int> rowHeights;
    // Each row of four items is as tall as its tallest face plus the 14-pixel label and 6 pixels
    // of padding above and below.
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
                // Labels are white on the dark half and black on the light half.
                p.setPen(half ? Qt::black : Qt::white);
                QSize sz = art::naturalSize(items[i].name);
                p.drawText(x0, y + pad + 10, QStringLiteral("%1 %2x%3").arg(items[i].name).arg(sz.width()).arg(sz.height()));
                int x = x0;
                for (const QImage& f : items[i].faces) {
                    // A face that failed to render shows as a 20-pixel magenta square, so a
                    // missing picture stands out on both grounds.
                    if (f.isNull()) {
                        p.fillRect(x, y + pad + labelH, 20, 20, Qt::magenta);
                        x += 24;
                        continue;
                    }
                    p.drawImage(x, y + pad + labelH, f);
                    // The next face starts 4 pixels after the right edge of this one.
                    x += f.width() + 4;
                }
            }
            y += rowHeights[r];
        }
    }
    p.end();
    // The sheet is saved unscaled; the exit code is 0 on success and 1 on failure.
    return sheet.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
