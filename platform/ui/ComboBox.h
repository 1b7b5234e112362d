#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

#include <QVariant>

namespace ui {

namespace detail {
class TextEditor;
}
class ListBox;
class Popup;

// A field with a drop-down list of items, each holding a value. Read-only, the field shows the
// chosen item; Editable, it is a text field whose text a chosen item fills. A click on the arrow
// (or anywhere on a read-only box), Alt+Down or F4 opens the list; Up and Down choose without
// opening. OnChange fires on every change of the chosen item, by the user or by the code; OnSelect
// when the user chooses an item in the open list, also the one already chosen. A read-only box
// with no chosen item shows no text.
class ComboBox : public Object {
public:
    explicit ComboBox(Object* parent = nullptr);
    ~ComboBox() override;

    int addItem(const QString& text, const QVariant& value = {});
    void clear();
    int count() const;
    QString itemText(int index) const;
    QVariant itemValue(int index) const;
    // -1 when none is chosen.
    int itemIndex() const;
    void setItemIndex(int index);
    // The value of the chosen item (invalid when none).
    QVariant value() const;
    // Chooses the first item holding the value; false, and nothing changed, when none holds it.
    bool selectValue(const QVariant& value);
    int indexOfText(const QString& text) const;

    bool editable() const { return m_editable; }
    void setEditable(bool on);
    // The field's text: the chosen item's, or what was typed in an editable box.
    QString text() const;
    void setText(const QString& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    // Rows the open list shows before it scrolls.
    int dropDownCount() const { return m_dropRows; }
    void setDropDownCount(int rows) { m_dropRows = std::max(1, rows); }

    void dropDown();
    void closeUp();
    bool isDroppedDown() const;
    ListBox& listBox() const { return *m_list; }
    Popup& popup() const { return *m_popup; }

    bool acceptsTextInput() const override { return m_editable; }
    QRectF textCursorRect() const override;

    std::function<void(Object* Sender)> OnChange;
    std::function<void(Object* Sender)> OnSelect;
    // An editable box's text changed by typing.
    std::function<void(Object* Sender)> OnTextChange;

protected:
    void paint(QPainter& painter) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void mouseMove(ShiftState shift, float x, float y) override;
    void inputMethod(const QString& commit, const QString& preedit) override;

private:
    QRectF textArea() const;
    QRectF arrowRect() const;
    void choose(int index);
    void closeUpChosen();

    bool m_editable = false;
    int m_dropRows = 8;
    Font m_font;
    std::unique_ptr<detail::TextEditor> m_editor;
    Popup* m_popup = nullptr;
    ListBox* m_list = nullptr;
};

} // namespace ui
