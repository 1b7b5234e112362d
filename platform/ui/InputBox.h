#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace ui {

class Form;

// A one-line question: a title, a prompt and an edit pre-filled with a text.
class InputBox {
public:
    // True when the user confirms; `value` then holds what was typed (and keeps its text otherwise).
    // Enter confirms, Escape cancels.
    static bool query(const QString& title, const QString& prompt, QString& value, Form* owner = nullptr);

    // A stand-in for tests: sees the offered text and answers the typed one, or nullopt to cancel.
    using Handler = std::function<std::optional<QString>(const QString& title, const QString& prompt, const QString& offered)>;
    // Installs a stand-in (nullptr: the real box).
    static void setHandler(Handler handler);
};

}
