#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

#include <QImage>
#include <QVariant>

namespace ui {

// One row of a list box: a picture (scaled to the row), a text and a value the caller keeps in it;
// or an object of the caller's that the list shows as the row (then picture and text are not painted).
struct ListItem {
    QString text;
    QVariant value;
    QImage picture;
    Weak<Object> view;
};

// A scrolling list of rows of the dark style. A click or the arrow, Home, End and Page keys choose
// a row; OnChange fires on every change of the chosen row, by the user or by the code; a
// double-click or Enter on a row fires OnActivate.
class ListBox : public Object {
public:
    explicit ListBox(Object* parent = nullptr);
    ~ListBox() override;

    int addItem(const QString& text, const QVariant& value = {}, const QImage& picture = {});
    // A row shown by `view`, laid out over the row while the row is in sight. The view stays its
    // owner's: the list takes it as a child while it holds it and lets it go on clear() and when
    // the list goes. Presses on parts of the view that take no hits choose the row.
    int addItemView(Object* view, const QString& text = {}, const QVariant& value = {});
    void clear();
    int count() const { return int(m_items.size()); }
    const ListItem& item(int index) const { return m_items.at(size_t(index)); }
    void setItemText(int index, const QString& text);
    void setItemPicture(int index, const QImage& picture);
    // -1 when none is chosen.
    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    // The first row holding the value, or -1.
    int indexOfValue(const QVariant& value) const;
    float itemHeight() const { return m_itemHeight; }
    void setItemHeight(float h);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    // The first row shown.
    int topIndex() const { return m_top; }
    void setTopIndex(int index);
    int visibleRows() const;
    // The row at a point of the list's own coordinates, or -1.
    int indexAt(float y) const;

    std::function<void(Object* Sender)> OnChange;
    std::function<void(Object* Sender)> OnActivate;

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void mouseLeave() override;
    void dblClick() override;
    void mouseWheel(ShiftState shift, int delta, bool& handled) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    void resized() override;

private:
    void ensureVisible(int index);
    QRectF rowRect(int index) const;
    // Puts the views of the rows in sight over their rows and hides the others.
    void placeViews();
    void releaseViews();
    std::vector<ListItem> m_items;
    int m_index = -1;
    int m_top = 0;
    int m_hot = -1;
    float m_itemHeight = 22;
    Font m_font;
};

} // namespace ui
