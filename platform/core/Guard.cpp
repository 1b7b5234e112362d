#include "platform/core/Guard.h"
#include "platform/core/Debug.h"
#include "platform/core/Texts.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>

namespace core {

namespace {

void show(QString text)
{
    // The default handler ends a sentence with a period when it has none.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    OutputDebugString(QStringLiteral("exception: ") + text);
    try {
        ui::MessageBox::error(text);
    } catch (...) {
        // A failing report must not take the loop down with it; the debug line above remains.
    }
}

}

void reportException(const std::exception& e)
{
    if (auto* err = dynamic_cast<const Error*>(&e))
        show(err->message());
    else
        show(QString::fromLocal8Bit(e.what()));
}

void reportUnknownException()
{
    show(text(Text::UnknownException));
}

}
