#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

// A text face: family, size in pixels, style.
struct Font {
    QString family = defaultFamily();
    float size = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The sans face with Korean glyphs, so every text of the program renders.
    static QString defaultFamily() { return QStringLiteral("NanumGothic"); }
    QFont toQFont() const
    {
        QFont f(family);
        f.setFamilies({ family, QStringLiteral("Nanum Gothic"), QStringLiteral("sans-serif") });
        f.setPixelSize(std::max(1, qRound(size)));
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        f.setStyleStrategy(QFont::PreferAntialias);
        return f;
    }
};

} // namespace ui
