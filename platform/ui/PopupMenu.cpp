/*
 * Builds a pop-up menu out of child items. Each item keeps a fixed height, and any caption change
 * refits the whole menu to its widest visible caption and the sum of its item heights. Hover and
 * the Up/Down keys both set the menu's single hot item, and only that item is drawn lit. Mouse
 * clicks and Enter go through itemClicked, which closes the menu before it fires the item's
 * OnClick and then the menu's OnItemClick.
 */
#include "platform/ui/PopupMenu.h"
#include "platform/ui/HudStyle.h"
#include "platform/ui/detail/Dispatch.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ui {

namespace {
// The picture's side, used both for the picture box in paint and for the width that fit reserves.
constexpr float pictureSize = 16;
constexpr float inset = 4; // the menu's frame around its items
}

PopupMenuItem::PopupMenuItem(PopupMenu& menu)
    : Object(&menu)
    , m_menu(menu)
{
    // Every item has this fixed height; fit adds these heights up to get the menu's height.
    setHeight(PopupMenu::itemHeight);
    setAlign(Align::Top);
    setCursor(Qt::PointingHandCursor);
}

void PopupMenuItem::setCaption(const QString& caption)
{
    m_caption = caption;
    // Refit on every caption change, so the menu always matches its widest caption.
    m_menu.fit();
    repaint();
}

bool PopupMenuItem::isHot() const { return m_menu.hotItem() == this; }

void PopupMenuItem::mouseEnter()
{
    Object::mouseEnter();
    m_menu.setHotItem(this);
}

void PopupMenuItem::click() { m_menu.itemClicked(*this); }

void PopupMenuItem::paint(QPainter& painter)
{
    if (!absoluteEnabled())
        painter.setOpacity(painter.opacity() * hud::disabledOpacity);
    if (isHot() && absoluteEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hud::hotRow);
        painter.drawRoundedRect(localRect(), hud::buttonRadius, hud::buttonRadius);
    }
    // The picture box starts 6 px from the left and is centred vertically. The caption starts 8 px
    // to its right and ends 6 px before the item's right edge (width - pic.right() - 14).
    const QRectF pic(6, (height() - pictureSize) / 2, pictureSize, pictureSize);
    if (!m_bitmap.isEmpty())
        painter.drawImage(pic, m_bitmap.image());
    painter.setFont(m_menu.font().toQFont());
    painter.setPen(hud::text);
    painter.drawText(QRectF(pic.right() + 8, 0, width() - pic.right() - 14, height()), Qt::AlignLeft | Qt::AlignVCenter,
        m_caption);
}

PopupMenu::PopupMenu(Object* owner)
    : Popup(owner)
{
    setMargins(Bounds::all(inset));
    fit();
}

PopupMenuItem* PopupMenu::addItem(const QString& caption, intptr_t tag, const QImage& picture)
{
    auto* item = new PopupMenuItem(*this);
    item->setTag(tag);
    if (!picture.isNull())
        item->bitmap().setImage(picture);
    item->setCaption(caption);
    return item;
}

std::vector<PopupMenuItem*> PopupMenu::items() const
{
    std::vector<PopupMenuItem*> list;
    for (Object* o : children())
        if (auto* item = dynamic_cast<PopupMenuItem*>(o))
            list.push_back(item);
    return list;
}

void PopupMenu::fit()
{
    const QFontMetricsF fm(m_font.toQFont());
    // The width is at least 120. A caption 80 px wide needs 80 + 16 + 6 + 8 + 16 = 126. With the
    // inset on both sides the menu is 134 wide, and three items make it 3 * 24 + 8 = 80 high.
    float w = 120, h = 0;
    for (PopupMenuItem* item : items()) {
        // A hidden item adds neither width nor height.
        if (!item->visible())
            continue;
        w = std::max(w, float(fm.horizontalAdvance(item->caption())) + pictureSize + 6 + 8 + 16);
        h += item->height();
    }
    setSize(w + 2 * inset, h + 2 * inset);
}

void PopupMenu::setHotItem(PopupMenuItem* item)
{
    // Both the old and the new item are repainted, so the light moves and never shows on two
    // items.
    PopupMenuItem* old = m_hot.get();
    m_hot = item;
    if (old)
        old->repaint();
    if (item)
        item->repaint();
}

void PopupMenu::itemClicked(PopupMenuItem& item)
{
    // A disabled item ignores the click, and the menu stays open.
    if (!item.absoluteEnabled())
        return;
    // In case closing the menu destroys the item, the weak reference is checked before each
    // handler runs.
    const Weak<PopupMenuItem> alive(&item);
    closePopup();
    if (alive)
        detail::dispatch(item.OnClick, &item);
    if (alive)
        detail::dispatch(OnItemClick, &item);
}

void PopupMenu::keyDown(int& key, QChar& keyChar, ShiftState shift)
{
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Only visible items with their own enabled flag set take part in Up/Down.
        std::vector<PopupMenuItem*> usable;
        for (PopupMenuItem* i : items())
            if (i->visible() && i->enabled())
                usable.push_back(i);
        if (!usable.empty()) {
            auto at = std::find(usable.begin(), usable.end(), m_hot.get());
            const int n = int(usable.size());
            // Moves with wrap-around. With n = 3 and the hot item at index 2, Down gives (2 + 1) %
            // 3 = 0, and Up from index 0 gives (0 + 2) % 3 = 2. With no hot item, Down picks the
            // first item and Up the last.
            int i = at == usable.end() ? (key == Qt::Key_Down ? 0 : n - 1)
                                       : (int(at - usable.begin()) + (key == Qt::Key_Down ? 1 : n - 1)) % n;
            setHotItem(usable[size_t(i)]);
        }
        // The key is used up even when there is no usable item, so Up/Down never reach
        // Popup::keyDown.
        key = 0;
        return;
    }
    // Return, Enter and Space act only when an item is lit; otherwise they fall through to the
    // pop-up (for example to Escape handling).
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_hot) {
        key = 0;
        itemClicked(*m_hot.get());
        return;
    }
    Popup::keyDown(key, keyChar, shift);
}

void PopupMenu::paint(QPainter& painter)
{
    painter.setPen(QPen(hud::panelOutline, 1));
    painter.setBrush(hud::panelFill);
    // Pulling the edge in by half a pixel puts the 1-px outline on whole pixels.
    painter.drawRoundedRect(localRect().adjusted(0.5, 0.5, -0.5, -0.5), hud::panelRadius, hud::panelRadius);
}

} // namespace ui
