#pragma once
#include <QString>
#include <QStringList>

namespace ui::detail {

// "Text|*.a;*.b|Other|*.c" into Qt's name filters "Text (*.a *.b)", "Other (*.c)".
QStringList nameFilters(const QString& filter);

}
