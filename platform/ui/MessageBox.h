#pragma once
#include <QList>
#include <QString>

namespace ui {

enum class MessageKind { Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Yes, No };

// Where message boxes go: the real dialogs, or a test double.
class MessageBoxHandler {
public:
    virtual ~MessageBoxHandler() = default;
    virtual MessageAnswer show(MessageKind kind, const QString& caption, const QString& text) = 0;
};

// Modal message boxes. An empty caption means the application's title.
class MessageBox {
public:
    static void information(const QString& text, const QString& caption = {});
    static void warning(const QString& text, const QString& caption = {});
    static void error(const QString& text, const QString& caption = {});
    // Yes/No; true for Yes.
    static bool question(const QString& text, const QString& caption = {});

    // Installs a handler (nullptr: the real dialogs). The caller keeps ownership.
    static void setHandler(MessageBoxHandler* handler);
    static MessageBoxHandler* handler();
};

// Test double: records every box and answers questions with `answer`.
// Installs itself for its lifetime and puts the previous handler back afterwards.
class MessageBoxDouble final : public MessageBoxHandler {
public:
    struct Shown {
        MessageKind kind;
        QString caption;
        QString text;
    };

    MessageBoxDouble();
    ~MessageBoxDouble() override;
    MessageBoxDouble(const MessageBoxDouble&) = delete;
    MessageBoxDouble& operator=(const MessageBoxDouble&) = delete;

    MessageAnswer show(MessageKind kind, const QString& caption, const QString& text) override;

    MessageAnswer answer = MessageAnswer::Yes;
    QList<Shown> shown;

private:
    MessageBoxHandler* m_previous = nullptr;
};

}
