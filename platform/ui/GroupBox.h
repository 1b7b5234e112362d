#pragma once
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

// A thin rounded frame with a caption in its top edge that groups the controls placed in it.
class GroupBox : public Object {
public:
    explicit GroupBox(Object* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);

protected:
    void paint(QPainter& painter) override;

private:
    QString m_text;
    Font m_font;
};

} // namespace ui
