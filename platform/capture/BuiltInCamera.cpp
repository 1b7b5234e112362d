/*
 * Produces the JPEG frames of a simulated camera: a printed page with a live clock band and a
 * bouncing ball band, adjusted by four picture properties shared across the process. A change to a
 * property raises a generation counter. A scene that sees a new generation re-encodes the whole
 * page once and keeps its JPEG header and the coded data of each block row. It then encodes the
 * ball band lazily for each position and the clock band once per second. Each frame splices the
 * header, the static rows and the current band rows with renumbered restart markers, so a frame
 * costs copying rather than encoding.
 */
#include "platform/capture/BuiltInCamera.h"
#include <QDate>
#include <QFont>
#include <QPainter>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <jpeglib.h>

namespace capture {

namespace {

// Ranges of a typical USB camera; the four the picture really follows.
constexpr ControlRange kRanges[4] = {
    { -64, 64, 1, 0, 0, ControlManual, ControlManual },  // brightness
    { 0, 64, 1, 32, 32, ControlManual, ControlManual },  // contrast
    { -40, 40, 1, 0, 0, ControlManual, ControlManual },  // hue, degrees
    { 0, 128, 1, 64, 64, ControlManual, ControlManual }, // saturation
};

// Guards g_props; the generation and the unplug flag are atomics and are read without it.
std::mutex g_propsMutex;
int32_t g_props[4] = { 0, 32, 0, 64 };
// Raised only when a value really changes, so scenes compare it to decide whether to rebuild.
std::atomic<uint64_t> g_generation { 1 };
std::atomic<bool> g_unplugged { false };

// With libjpeg's default 2x2 luma sampling a block row is 16 pixel rows tall; band tops and
// heights stay multiples of it so that band rows line up with page rows.
constexpr int BlockRows = 16; // rows of a 4:2:0 block row
constexpr int Quality = 85;

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg requires error_exit not to return, so it jumps back to the setjmp in encode; mgr is
// JpegError's first member, which makes the cast from info->err valid.
void jpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Rounds to the nearest whole block row but never below atLeast: 28.8 rows gives 2 blocks (32
// rows), and 4 rows with atLeast 1 gives 16.
int roundToBlocks(double rows, int atLeast)
{
    return std::max(atLeast, int(std::lround(rows / BlockRows))) * BlockRows;
}

}

void BuiltInPlug::setUnplugged(bool unplugged)
{
    g_unplugged = unplugged;
}

bool BuiltInPlug::unplugged()
{
    return g_unplugged;
}

bool BuiltInPicture::supported(int index)
{
    return index >= 0 && index < 4;
}

ControlRange BuiltInPicture::range(int index)
{
    if (!supported(index))
        return {};
    ControlRange r = kRanges[index];
    r.value = value(index);
    return r;
}

int32_t BuiltInPicture::value(int index)
{
    if (!supported(index))
        return 0;
    std::lock_guard lock(g_propsMutex);
    return g_props[index];
}

bool BuiltInPicture::setValue(int index, int32_t v)
{
    if (!supported(index))
        return false;
    const ControlRange& r = kRanges[index];
    v = std::clamp(v, r.min, r.max);
    // Snaps to the step counted from min; with every step 1 only the clamp acts, so contrast 70
    // becomes 64.
    v = r.min + (v - r.min) / r.step * r.step;
    std::lock_guard lock(g_propsMutex);
    if (g_props[index] != v) {
        g_props[index] = v;
        ++g_generation;
    }
    return true;
}

uint64_t BuiltInPicture::generation()
{
    return g_generation.load();
}

// Goes through setValue, so the generation rises only if some value differed from its default.
void BuiltInPicture::reset()
{
    for (int i = 0; i < 4; ++i)
        setValue(i, kRanges[i].defaultValue);
}

BuiltInScene::BuiltInScene(int width, int height)
    : m_width(std::max(16, width))
    , m_height(std::max(16, height))
{
    // For a 480-row picture: 30 block rows, the clock at row 32 with 48 rows, and the ball from
    // row 256 (264 rounded down) with 64 rows.
    m_blockRows = (m_height + BlockRows - 1) / BlockRows;
    m_clockTop = roundToBlocks(m_height * 0.06, 1);
    m_clockHeight = roundToBlocks(m_height * 0.10, 2);
    m_ballTop = (m_height * 55 / 100) / BlockRows * BlockRows;
    m_ballHeight = roundToBlocks(m_height * 0.12, 2);

    m_page = QImage(m_width, m_height, QImage::Format_RGB32);
    m_page.fill(QColor(92, 78, 64)); // the desk
    QPainter p(&m_page);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(m_width * 0.06, m_height * 0.02, m_width * 0.88, m_height * 0.96);
    p.fillRect(page, QColor(250, 249, 244));
    QFont font;
    font.setPixelSize(std::max(8, m_height / 18));
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(30, 40, 90));
    const double left = page.left() + m_width * 0.04;
    p.drawText(QPointF(left, m_clockTop + m_clockHeight * 0.75), QStringLiteral("Built-in camera"));
    font.setBold(false);
    font.setPixelSize(std::max(6, m_height / 30));
    p.setFont(font);
    p.setPen(QColor(20, 20, 20));
    static const char* const lines[] = {
        "The quick brown fox jumps over the lazy dog.",
        "Pack my box with five dozen liquor jugs.",
        "0 1 2 3 4 5 6 7 8 9  + - = ( ) %",
        "Sphinx of black quartz, judge my vow.",
        "How vexingly quick daft zebras jump!",
        "The five boxing wizards jump quickly.",
    };
    const double lineStep = m_height / 17.0;
    double y = m_clockTop + m_clockHeight + lineStep * 1.2;
    for (const char* line : lines) {
        // A line that would come near the ball band moves to one step below it.
        if (y + lineStep > m_ballTop && y - lineStep < m_ballTop + m_ballHeight)
            y = m_ballTop + m_ballHeight + lineStep; // keep the ball's band clear of text
        p.drawText(QPointF(left, y), QString::fromLatin1(line));
        y += lineStep;
    }
    // A ruler along the foot of the page, ticked in tenths of its length.
    const QRectF ruler(page.left() + m_width * 0.03, page.bottom() - m_height * 0.09, page.width() - m_width * 0.06, m_height * 0.06);
    p.fillRect(ruler, QColor(240, 200, 60));
    p.setPen(QPen(QColor(40, 30, 10), std::max(1.0, m_height / 600.0)));
    p.drawRect(ruler);
    font.setPixelSize(std::max(6, int(ruler.height() * 0.4)));
    p.setFont(font);
    // 51 ticks cut the ruler into fiftieths; every fifth tick is long, and the inner long ones are
    // numbered 1 to 9.
    for (int i = 0; i <= 50; ++i) {
        const double x = ruler.left() + ruler.width() * i / 50.0;
        const double len = ruler.height() * (i % 5 == 0 ? 0.5 : 0.25);
        p.drawLine(QPointF(x, ruler.top()), QPointF(x, ruler.top() + len));
        if (i % 5 == 0 && i > 0 && i < 50)
            p.drawText(QPointF(x + 2, ruler.bottom() - ruler.height() * 0.1), QString::number(i / 5));
    }
    p.end();
    m_frame.reserve(size_t(m_width) * m_height / 2);
}

BuiltInScene::~BuiltInScene() = default;

// A full-width strip of the plain page; the bands are drawn on such copies so that their
// surroundings match the static rows.
QImage BuiltInScene::band(int top, int height) const
{
    return m_page.copy(0, top, m_width, height);
}

void BuiltInScene::adjust(QImage& image) const
{
    // Uses the values copied at the last rebuild, so every band of one generation matches the
    // page.
    const int brightness = m_props[0], contrast = m_props[1], hue = m_props[2], saturation = m_props[3];
    // At the defaults the picture stays untouched, so the rounding of the colour round trip never
    // reaches it.
    if (brightness == kRanges[0].defaultValue && contrast == kRanges[1].defaultValue && hue == kRanges[2].defaultValue
        && saturation == kRanges[3].defaultValue)
        return;
    // Luma takes brightness and contrast, chroma is turned by the hue and scaled by the saturation.
    const double angle = hue * M_PI / 180.0;
    const double scale = saturation / 64.0;
    // Rotates the chroma plane by the hue and scales it by saturation/64, in fixed point with 1024
    // as one: hue 0 with saturation 128 gives m00 2048 and m01 0.
    const int m00 = int(std::lround(std::cos(angle) * scale * 1024)), m01 = int(std::lround(-std::sin(angle) * scale * 1024));
    const int m10 = -m01, m11 = m00;
    int luma[256];
    for (int y = 0; y < 256; ++y)
        luma[y] = std::clamp((y - 128) * contrast / 32 + 128 + brightness * 2, 0, 255);
    for (int row = 0; row < image.height(); ++row) {
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(px[x]), g = qGreen(px[x]), b = qBlue(px[x]);
            // The colour conversions work in fixed point with 16 fraction bits; adding 32768
            // rounds the luma before the table lookup.
            const int y = luma[(19595 * r + 38470 * g + 7471 * b + 32768) >> 16];
            const int cb0 = (-11059 * r - 21709 * g + 32768 * b) >> 16;
            const int cr0 = (32768 * r - 27439 * g - 5329 * b) >> 16;
            const int cb = (m00 * cb0 + m01 * cr0) >> 10;
            const int cr = (m10 * cb0 + m11 * cr0) >> 10;
            px[x] = qRgb(std::clamp(y + ((91881 * cr) >> 16), 0, 255),
                std::clamp(y - ((22554 * cb + 46802 * cr) >> 16), 0, 255),
                std::clamp(y + ((116130 * cb) >> 16), 0, 255));
        }
    }
}

BuiltInScene::Rows BuiltInScene::encode(const QImage& image, std::vector<uint8_t>* header) const
{
    Rows out;
    jpeg_compress_struct c {};
    JpegError err {};
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // Reached a second time through longjmp when libjpeg fails; the compressor and any output
    // buffer are released before the throw.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&c);
        free(mem);
        throw std::runtime_error("built-in camera: JPEG encoding failed");
    }
    jpeg_create_compress(&c);
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(image.width());
    c.image_height = JDIMENSION(image.height());
    c.input_components = 4;
    c.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, Quality, TRUE);
    // A restart also resets the DC predictions, which is what lets a row decode after any other
    // row.
    c.restart_in_rows = 1; // every row of blocks stands alone, so rows can be spliced
    c.dct_method = JDCT_IFAST;
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(c.next_scanline)));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    out.data.assign(mem, mem + size);
    jpeg_destroy_compress(&c);
    free(mem);

    // Find the entropy-coded data after the start of scan, then split it at the restart markers.
    const auto& d = out.data;
    // Walks the marker segments after the 2-byte start of image. Each segment is FF, a code and a
    // big-endian length that counts itself, so the next one starts at i + 2 + len.
    size_t i = 2, start = 0;
    while (i + 4 <= d.size() && d[i] == 0xFF) {
        const int marker = d[i + 1];
        const size_t len = size_t(d[i + 2]) << 8 | d[i + 3];
        // 0xDA starts the scan; its coded data begins right after this header, and everything
        // before it, tables included, becomes the frame header.
        if (marker == 0xDA) {
            start = i + 2 + len;
            break;
        }
        i += 2 + len;
    }
    if (start == 0 || start > d.size())
        throw std::runtime_error("built-in camera: no scan in the encoded picture");
    if (header)
        header->assign(d.begin(), d.begin() + std::ptrdiff_t(start));
    size_t rowStart = start;
    for (size_t j = start; j + 1 < d.size(); ++j) {
        // FF 00 is a stuffed data byte and FF FF is fill, so only other codes (restart markers or
        // end of image, D9) close a row; rows store offset and length without the marker.
        if (d[j] != 0xFF || d[j + 1] == 0x00 || d[j + 1] == 0xFF)
            continue;
        const int marker = d[j + 1];
        out.rows.emplace_back(rowStart, j - rowStart);
        if (marker == 0xD9)
            break;
        rowStart = j + 2;
        ++j;
    }
    // frame() takes one entry per block row, so any other count is refused here.
    if (int(out.rows.size()) != (image.height() + BlockRows - 1) / BlockRows)
        throw std::runtime_error("built-in camera: unexpected restart intervals");
    return out;
}

void BuiltInScene::rebuild()
{
    // The generation is read before the values, so a change that lands in between raises it again
    // and the next frame rebuilds once more.
    m_generation = BuiltInPicture::generation();
    for (int i = 0; i < 4; ++i)
        m_props[i] = BuiltInPicture::value(i);

    // The header kept from this whole-page encode serves every frame; the band encodes use the
    // same quality and the library's standard tables, so their rows decode under it.
    QImage page = m_page;
    adjust(page);
    m_static = encode(page, &m_header);
    // The ball's rows follow one position a frame, so that a property change costs one page now
    // and one narrow band a frame afterwards, never the whole loop at once.
    m_ball.assign(LoopFrames, Rows {});
    // -1 matches no second, so the next frame redraws the clock with the new properties.
    m_clockSeconds = -1;
}

const BuiltInScene::Rows& BuiltInScene::ballAt(int position)
{
    // Empty rows mark a position not encoded since the last rebuild.
    Rows& rows = m_ball[size_t(position)];
    if (!rows.rows.empty())
        return rows;
    const int diameter = m_ballHeight * 4 / 5;
    const double x0 = m_width * 0.08, x1 = m_width * 0.92 - diameter;
    QImage b = band(m_ballTop, m_ballHeight);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 40, 50));
    // Position 0 puts the ball at 8% of the width, and position LoopFrames-1 ends it at 92%.
    p.drawEllipse(QRectF(x0 + (x1 - x0) * position / (LoopFrames - 1), (m_ballHeight - diameter) / 2.0, diameter, diameter));
    p.end();
    adjust(b);
    rows = encode(b, nullptr);
    return rows;
}

void BuiltInScene::encodeClock(int secondsOfDay)
{
    m_clockSeconds = secondsOfDay;
    QImage b = band(m_clockTop, m_clockHeight);
    QPainter p(&b);
    p.setRenderHint(QPainter::Antialiasing);
    const QString text = QTime(0, 0).addSecs(secondsOfDay).toString(QStringLiteral("HH:mm:ss"));
    QFont font;
    font.setPixelSize(std::max(8, m_clockHeight * 3 / 5));
    font.setBold(true);
    p.setFont(font);
    // The box sits at the right of the band, so the title drawn on the page at the left stays
    // visible.
    const QRectF box(m_width * 0.62, m_clockHeight * 0.1, m_width * 0.28, m_clockHeight * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 40));
    p.drawRoundedRect(box, m_clockHeight * 0.15, m_clockHeight * 0.15);
    p.setPen(QColor(120, 230, 140));
    p.drawText(box, Qt::AlignCenter, text);
    p.end();
    adjust(b);
    m_clock = encode(b, nullptr);
}

const std::vector<uint8_t>& BuiltInScene::frame(int64_t index, int secondsOfDay)
{
    // Rebuild runs before the clock check because it resets m_clockSeconds, which forces a fresh
    // clock.
    if (m_generation != BuiltInPicture::generation())
        rebuild();
    if (secondsOfDay != m_clockSeconds)
        encodeClock(secondsOfDay);

    const int64_t period = 2 * (LoopFrames - 1);
    // The double modulo maps negative indices into 0..period-1. Positions rise to LoopFrames-1 and
    // fall back, so index LoopFrames gives LoopFrames-2.
    const int64_t phase = ((index % period) + period) % period;
    const Rows& ball = ballAt(int(phase < LoopFrames ? phase : period - phase));

    m_frame.clear();
    m_frame.insert(m_frame.end(), m_header.begin(), m_header.end());
    const int clockRow = m_clockTop / BlockRows, clockRows = m_clockHeight / BlockRows;
    const int ballRow = m_ballTop / BlockRows, ballRows = m_ballHeight / BlockRows;
    for (int r = 0; r < m_blockRows; ++r) {
        const Rows* src = &m_static;
        int at = r;
        // Clock rows come first; the ball band is checked only outside them.
        if (r >= clockRow && r < clockRow + clockRows) {
            src = &m_clock;
            at = r - clockRow;
        } else if (r >= ballRow && r < ballRow + ballRows) {
            src = &ball;
            at = r - ballRow;
        }
        // at counts within the chosen source, from zero at the band's top row.
        const auto [offset, length] = src->rows[size_t(at)];
        m_frame.insert(m_frame.end(), src->data.begin() + std::ptrdiff_t(offset), src->data.begin() + std::ptrdiff_t(offset + length));
        if (r + 1 < m_blockRows) {
            m_frame.push_back(0xFF);
            // Decoders expect restart markers D0 to D7 in cycle, so each is numbered by its place
            // in this frame, not in the encode it came from.
            m_frame.push_back(uint8_t(0xD0 + (r & 7)));
        }
    }
    // No restart follows the last row; end of image closes the frame. The returned buffer is
    // overwritten by the next call.
    m_frame.push_back(0xFF);
    m_frame.push_back(0xD9);
    return m_frame;
}

}
