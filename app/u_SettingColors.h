#pragma once
#include <QString>
#include <vector>

// The background colours the settings window offers: the named colours, opaque, by name.
struct TSettingColor {
    QString Name;
    QString Value; // "#FFRRGGBB"
};

const std::vector<TSettingColor>& SettingColors();
// The index of the entry holding AColor ("#AARRGGBB" or "#RRGGBB"), else of the entry nearest to it
// in red, green and blue; 0 for a text that is no colour.
int NearestSettingColor(const QString& AColor);
