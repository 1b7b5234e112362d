#pragma once
#include <QDateTime>
#include <QString>
#include <cstdint>

// Rounding, trimming and date formats as the program's settings, names and texts use them.
namespace core {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t Round(double value);

// Removes every character up to and including the space (controls too) from both ends.
QString Trim(const QString& text);

// Date and time formatting with the patterns the system uses:
// yyyy (year), mm (month, or minutes right after an hour), dd (day), hh (hour 00-23),
// nn (minutes), ss (seconds). Every other character is copied unchanged.
QString FormatDateTime(const QString& format, const QDateTime& when);

}
