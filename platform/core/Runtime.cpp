/*
 * Three independent helpers: round-half-even rounding, trimming of blanks and control characters,
 * and a date formatter that replaces tokens.
 */
#include "platform/core/Runtime.h"

#include <cmath>

namespace core {

int64_t Round(double value)
{
    // nearbyint follows the current rounding mode, which is round-half-even unless changed.
    return static_cast<int64_t>(std::nearbyint(value));
}

QString Trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // Both loops stop once first passes last, so an empty or all-blank text gives mid(n, 0), an
    // empty string; "  a b\t" becomes "a b".
    while (first <= last && text.at(first).unicode() <= ' ')
        ++first;
    while (last >= first && text.at(last).unicode() <= ' ')
        --last;
    return text.mid(first, last - first + 1);
}

QString FormatDateTime(const QString& format, const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    enum Field { Year, Month, Day, Hour, Minute, Second };
    static constexpr struct {
        const char* token;
        Field field;
    } tokens[] = { { "yyyy", Year }, { "hh", Hour }, { "mm", Month }, { "dd", Day }, { "nn", Minute }, { "ss", Second } };

    QString out;
    out.reserve(format.size() + 8);
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        bool matched = false;
        // Tokens are tried in table order and matched case-insensitively; the first one that fits
        // consumes its characters.
        for (const auto& tk : tokens) {
            const qsizetype len = qsizetype(qstrlen(tk.token));
            if (format.mid(i, len).compare(QLatin1String(tk.token), Qt::CaseInsensitive) != 0)
                continue;
            // As in the classic formatter, "mm" right after an hour means minutes.
            const Field f = (tk.field == Month && afterHour) ? Minute : tk.field;
            const int value = f == Year ? d.year() : f == Month ? d.month() : f == Day ? d.day()
                : f == Hour ? t.hour() : f == Minute ? t.minute() : t.second();
            // The year pads to four digits and the rest to two. rightJustified never truncates, so
            // year 12345 keeps all five digits.
            out += QString::number(value).rightJustified(f == Year ? 4 : 2, QLatin1Char('0'));
            afterHour = f == Hour;
            i += len;
            matched = true;
            break;
        }
        if (!matched)
            out += format.at(i++);
    }
    return out;
}

}
