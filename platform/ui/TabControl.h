#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

enum class TabPosition { Top, Left };

// Pages chosen by tabs along the top or the left side; only the chosen page shows. A click on a
// tab, or Left/Right (Up/Down for tabs on the left) while the tabs have the focus, chooses.
// OnChange fires on every change of the chosen tab, by the user or by the code.
class TabControl : public Object {
public:
    explicit TabControl(Object* parent = nullptr);

    // A new tab and its page; the page fills the area beside the tabs. Controls go on the page.
    Object* addTab(const QString& caption);
    int count() const { return int(m_pages.size()); }
    Object* page(int index) const { return m_pages.at(size_t(index)); }
    QString tabCaption(int index) const { return m_captions.at(size_t(index)); }
    void setTabCaption(int index, const QString& caption);
    void setTabVisible(int index, bool on);
    bool tabVisible(int index) const { return m_shown.at(size_t(index)); }
    int tabIndex() const { return m_index; }
    void setTabIndex(int index);
    TabPosition tabPosition() const { return m_position; }
    void setTabPosition(TabPosition position);
    // Width of the tabs on the left, height of the tabs on top.
    float tabSize() const { return m_tabSize; }
    void setTabSize(float size);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    QRectF tabRect(int index) const;
    int tabAt(QPointF point) const;

    std::function<void(Object* Sender)> OnChange;

protected:
    void paint(QPainter& painter) override;
    void mouseDown(MouseButton button, ShiftState shift, float x, float y) override;
    void keyDown(int& key, QChar& keyChar, ShiftState shift) override;

private:
    void layoutPages();
    void step(int direction);

    std::vector<Object*> m_pages;
    QStringList m_captions;
    std::vector<bool> m_shown;
    int m_index = -1;
    TabPosition m_position = TabPosition::Top;
    float m_tabSize = 28;
    Font m_font;
};

} // namespace ui
