#pragma once
#include "platform/ui/Brush.h"
#include "platform/ui/Font.h"
#include "platform/ui/Object.h"

namespace ui {

enum class TextAlign { Leading, Center, Trailing };

// A text in a font and a fill (a colour or a gradient), aligned in its rectangle.
class Text : public Object {
public:
    explicit Text(Object* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    const Brush& fill() const { return m_fill; }
    void setFill(const Brush& fill);
    TextAlign horzTextAlign() const { return m_horz; }
    void setHorzTextAlign(TextAlign align);
    TextAlign vertTextAlign() const { return m_vert; }
    void setVertTextAlign(TextAlign align);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);

protected:
    void paint(QPainter& painter) override;

private:
    QString m_text;
    Font m_font;
    Brush m_fill = Brush::solid(Qt::black);
    TextAlign m_horz = TextAlign::Center;
    TextAlign m_vert = TextAlign::Center;
    bool m_wordWrap = true;
};

// Qt alignment flags of a horizontal and a vertical text alignment.
int textFlags(TextAlign horz, TextAlign vert, bool wordWrap);

} // namespace ui
