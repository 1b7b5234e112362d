/*
 * Splits the pipe-separated title and pattern list into Qt name filters.
 */
#include "platform/ui/detail/FileFilter.h"

namespace ui::detail {

QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Goes through the parts two at a time; a title with no patterns after it, as in "A|*.a|B", is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The title often repeats the patterns in parentheses; Qt shows them itself.
        QString title = parts[i];
        const int paren = title.indexOf(QLatin1Char('('));
        // Only a parenthesis after the start cuts the title, so "Text (*.txt)" becomes "Text".
        if (paren > 0)
            title = title.left(paren).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(title, patterns);
    }
    return filters;
}

}
