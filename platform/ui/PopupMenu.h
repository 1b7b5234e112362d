#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Popup.h"

#include "platform/gfx/Bitmap.h"

namespace ui {

class PopupMenu;

// One line of a pop-up menu: a 16 x 16 picture and a caption. A click on it closes the menu, then
// fires its OnClick with the item as Sender, so that one handler serves all items by their Tag.
class PopupMenuItem : public Object {
public:
    explicit PopupMenuItem(PopupMenu& menu);

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The picture to load or draw into (16 x 16; a larger one is scaled down to fit).
    gfx::Bitmap& bitmap()
    {
        repaint();
        return m_bitmap;
    }
    const gfx::Bitmap& bitmap() const { return m_bitmap; }
    bool isHot() const;

protected:
    void paint(QPainter& painter) override;
    void click() override;
    void mouseEnter() override;

private:
    PopupMenu& m_menu;
    QString m_caption;
    gfx::Bitmap m_bitmap;
};

// A menu of the dark style in a pop-up: items stacked from the top, the one under the pointer or
// chosen with Up/Down lit, Enter clicks it, Escape or a press outside closes the menu.
class PopupMenu : public Popup {
public:
    explicit PopupMenu(Object* owner = nullptr);

    PopupMenuItem* addItem(const QString& caption, intptr_t tag, const QImage& picture = {});
    std::vector<PopupMenuItem*> items() const;
    PopupMenuItem* hotItem() const { return m_hot.get(); }
    void setHotItem(PopupMenuItem* item);
    const Font& font() const { return m_font; }
    // Any item's click, after the item's own OnClick; Sender is the item.
    std::function<void(Object* Sender)> OnItemClick;

    static constexpr float itemHeight = 24;

protected:
    void paint(QPainter& painter) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;

private:
    friend class PopupMenuItem;
    void fit();
    void itemClicked(PopupMenuItem& item);

    Font m_font;
    Weak<PopupMenuItem> m_hot;
};

} // namespace ui
