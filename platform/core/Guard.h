#pragma once
#include <QString>
#include <exception>
#include <stdexcept>
#include <utility>

namespace core {

// An error with a message for the user, like the exceptions the system raises with a text.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Reports an exception that reached the event loop: an error message box with the application's title.
void reportException(const std::exception& e);
void reportUnknownException();

// Runs one entry from the event loop (click, timer, message, callback). Nothing escapes it:
// an exception is reported like the default handler of a window toolkit does, and the program goes on.
// Returns false when the entry ended with an exception.
template<typename F>
bool guarded(F&& entry) noexcept
{
    try {
        std::forward<F>(entry)();
        return true;
    } catch (const std::exception& e) {
        reportException(e);
    } catch (...) {
        reportUnknownException();
    }
    return false;
}

}
