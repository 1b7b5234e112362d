/*
 * Keeps three lists indexed alike, the pages, captions and shown flags, plus the chosen index.
 * Each page is a child aligned to fill the client area. layoutPages reserves the tab strip by
 * setting the control's top or left margin to the tab size. tabRect lays the shown tabs end to end
 * and is used by paint, tabAt and clicks. Only setTabIndex changes the chosen index; it also shows
 * only the chosen page and fires OnChange.
 */
#include "platform/ui/TabControl.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ui {

namespace {
constexpr float gap = 4;
constexpr float leftTabHeight = 27;
}

TabControl::TabControl(Object* parent)
    : Object(parent)
{
    setSize(400, 300);
    setCanFocus(true);
}

Object* TabControl::addTab(const QString& caption)
{
    auto* page = new Object(this);
    page->setHitTest(false);
    m_pages.push_back(page);
    m_captions.push_back(caption);
    m_shown.push_back(true);
    // The new page gets its Client alignment and the margins before it is shown or hidden.
    layoutPages();
    // The first tab added becomes chosen through setTabIndex, which shows it and fires OnChange;
    // later pages start hidden.
    if (m_index < 0)
        setTabIndex(0);
    else
        page->setVisible(false);
    repaint();
    return page;
}

void TabControl::setTabCaption(int index, const QString& caption)
{
    m_captions[index] = caption;
    repaint();
}

void TabControl::setTabVisible(int index, bool on)
{
    m_shown.at(size_t(index)) = on;
    // Hiding the chosen tab moves the choice to the next shown one; if no other tab is shown, step
    // finds none and the hidden tab stays chosen.
    if (!on && index == m_index)
        step(1);
    repaint();
}

void TabControl::setTabIndex(int index)
{
    // Indexes that are out of range, unchanged or hidden are ignored. So tabAt's -1 from a click
    // beside the tabs does nothing, and OnChange fires only on a real change.
    if (index < 0 || index >= count() || index == m_index || !m_shown[size_t(index)])
        return;
    m_index = index;
    for (int i = 0; i < count(); ++i)
        m_pages[size_t(i)]->setVisible(i == index);
    repaint();
    detail::dispatch(OnChange, this);
}

void TabControl::setTabPosition(TabPosition position)
{
    m_position = position;
    // A strip narrower than 60 is widened to 152 on the left, because the default of 28 fits the
    // height of a top strip but not a width for captions.
    if (position == TabPosition::Left && m_tabSize < 60)
        m_tabSize = 152;
    layoutPages();
    repaint();
}

void TabControl::setTabSize(float size)
{
    m_tabSize = std::max(0.0f, size);
    layoutPages();
    repaint();
}

void TabControl::setFont(const Font& font)
{
    m_font = font;
    repaint();
}

void TabControl::layoutPages()
{
    for (Object* page : m_pages) {
        page->setAlign(Align::Client);
        page->setPadding({ 0, 0, 0, 0 });
    }
    // Top tabs take the top margin and left tabs the left margin; realign then lets the
    // Client-aligned pages fill what remains.
    setMargins(m_position == TabPosition::Top ? Bounds { 0, m_tabSize, 0, 0 } : Bounds { m_tabSize, 0, 0, 0 });
    realign();
}

QRectF TabControl::tabRect(int index) const
{
    if (index < 0 || index >= count() || !m_shown[size_t(index)])
        return {};
    const QFontMetricsF fm(m_font.toQFont());
    float along = gap;
    for (int i = 0; i < index; ++i) {
        if (!m_shown[size_t(i)])
            continue;
        // Each earlier shown tab adds its extent and a gap: for top tabs the caption's width plus
        // 24, for left tabs a fixed 27. E.g. a first caption 10 wide puts tab 1 at 4 + 34 + 4 =
        // 42.
        along += (m_position == TabPosition::Top ? float(fm.horizontalAdvance(m_captions[i])) + 24 : leftTabHeight) + gap;
    }
    if (m_position == TabPosition::Top)
        return QRectF(along, 2, fm.horizontalAdvance(m_captions[index]) + 24, m_tabSize - 4);
    // Left tabs are inset 8 from the side and are tabSize less 16 wide, so 136 wide at 152.
    return QRectF(gap * 2, along, m_tabSize - gap * 4, leftTabHeight);
}

int TabControl::tabAt(QPointF point) const
{
    // Hidden tabs give an empty rectangle, which contains no point, so they can't be hit.
    for (int i = 0; i < count(); ++i)
        if (tabRect(i).contains(point))
            return i;
    return -1;
}

void TabControl::paint(QPainter& painter)
{
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    const Bounds m = margins();
    // The page frame: a white outline around the area beside the tabs, as the settings pages have.
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(Qt::NoBrush);
    // The frame covers the area from the margins to the right and bottom edges, so the tab strip
    // lies outside it.
    painter.drawRoundedRect(QRectF(m.Left, m.Top, width() - m.Left, height() - m.Top).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setFont(m_font.toQFont());
    for (int i = 0; i < count(); ++i) {
        const QRectF r = tabRect(i);
        if (r.isEmpty())
            continue;
        // The chosen tab is filled in the text colour, with dark text and no outline; the other
        // tabs get an outline only.
        const bool chosen = i == m_index;
        painter.setPen(chosen ? Qt::NoPen : QPen(hud::panelOutline, 1));
        painter.setBrush(chosen ? QBrush(hud::text) : QBrush(Qt::NoBrush));
        painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.setPen(chosen ? QColor(0x26, 0x2A, 0x30) : hud::text);
        painter.drawText(r, Qt::AlignCenter, m_captions[i]);
        // The focus ring goes around the chosen tab, since the arrow keys move from it.
        if (chosen && isFocused()) {
            painter.setPen(QPen(hud::focus, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 6, 6);
        }
    }
}

void TabControl::mouseDown(MouseButton button, ShiftState shift, float x, float y)
{
    Object::mouseDown(button, shift, x, y);
    if (button == MouseButton::Left)
        setTabIndex(tabAt(QPointF(x, y)));
}

void TabControl::step(int direction)
{
    for (int n = 1; n < count(); ++n) {
        // The double modulo wraps negative sums into range. With 5 tabs, index 0 and direction -1
        // give ((-1)%5+5)%5 = 4. n runs from 1 to count-1, so each other tab is tried once in
        // turn, and the current one is not tried.
        const int i = ((m_index + direction * n) % count() + count()) % count();
        if (m_shown[size_t(i)]) {
            setTabIndex(i);
            return;
        }
    }
}

void TabControl::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    Object::keyDown(key, keyChar, shift);
    const bool left = m_position == TabPosition::Left;
    if (key == (left ? Qt::Key_Down : Qt::Key_Right)) {
        step(1);
        // Zeroing the key marks it as used, as TextBox also does after the base handler.
        key = 0;
    } else if (key == (left ? Qt::Key_Up : Qt::Key_Left)) {
        step(-1);
        key = 0;
    }
}

} // namespace ui
