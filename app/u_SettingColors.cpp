/*
 * Builds once, on first use, a list of Qt's named colours minus transparent, each stored as an
 * opaque "#FF" value under the first name that gives that value. NearestSettingColor indexes into
 * that same list by exact or closest red, green and blue.
 */
#include "app/u_SettingColors.h"

#include <QColor>
#include <limits>

const std::vector<TSettingColor>& SettingColors()
{
    static const std::vector<TSettingColor> colors = [] {
        std::vector<TSettingColor> list;
        for (const QString& name : QColor::colorNames()) {
            if (name == QLatin1String("transparent"))
                continue;
            const QColor c = QColor::fromString(name);
            // Masking with 0xFFFFFF drops the alpha, and arg pads to six hex digits, so pure blue
            // gives "#FF0000FF" after toUpper.
            const QString value = QStringLiteral("#FF%1").arg(c.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
            // Grey and gray name the same colours; one entry a colour value keeps the list short.
            bool known = false;
            for (const TSettingColor& e : list)
                known = known || e.Value == value;
            if (!known)
                list.push_back({ name, value });
        }
        return list;
    }();
    return colors;
}

int NearestSettingColor(const QString& AColor)
{
    const QColor wanted = QColor::fromString(AColor.trimmed());
    if (!wanted.isValid())
        return 0;
    const auto& list = SettingColors();
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (size_t i = 0; i < list.size(); ++i) {
        const QColor c = QColor::fromString(list[i].Value);
        const long dr = c.red() - wanted.red(), dg = c.green() - wanted.green(), db = c.blue() - wanted.blue();
        // Squared distance compares like true distance without a square root; on a tie the earlier
        // entry stays, because only a smaller distance replaces it.
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}
