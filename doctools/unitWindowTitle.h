#pragma once
// The title a document window shows in the task bar and the window switcher.
#include "platform/core/Application.h"

#include <QString>

// The window's own text from the language table, or the program's name when that is blank.
inline QString DocWindowTitle(const QString& AText)
{
    const QString text = AText.simplified();
    return text.isEmpty() ? core::Application::title() : text;
}
