/*
 * Converts colours to and from text, parsing the hex digits by hand so that only the accepted
 * shapes pass.
 */
#include "ColorText.h"

namespace gfx {

QString colorToText(Color color)
{
    // Gives eight upper-case hex digits padded with zeros, so 0x00FF00A0 becomes "#00FF00A0".
    return QStringLiteral("#%1").arg(color, 8, 16, QChar(u'0')).toUpper();
}

std::optional<Color> colorFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 9 && t.size() != 7)
        return std::nullopt;
    if (t[0] != u'#' && !(t[0] == u'$' && t.size() == 9))
        return std::nullopt;
    Color value = 0;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const char16_t c = QChar(t[i]).toUpper().unicode();
        Color digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = (value << 4) | digit;
    }
    // Six digits carry no alpha, so "#102030" becomes 0xFF102030.
    if (t.size() == 7)
        value |= 0xFF000000u;
    return value;
}

} // namespace gfx
