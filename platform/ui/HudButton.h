#pragma once
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

namespace ui {

// A rounded dark button with a white caption.
class HudButton : public Button {
public:
    explicit HudButton(Object* parent = nullptr);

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
