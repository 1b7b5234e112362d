/*
 * Sends each of the four kinds of message box through one handler: the one installed with
 * setHandler if there is one, else a built-in handler that shows a modal Qt dialog. The free show
 * function puts the application's title in place of an empty caption before any handler sees it.
 * MessageBoxDouble saves the handler it finds when constructed, installs itself, records every
 * call in `shown`, and puts the saved handler back when destroyed.
 */
#include "platform/ui/MessageBox.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Texts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

// The installed handler, not owned; null selects the built-in dialogs.
MessageBoxHandler* g_handler = nullptr;

class DialogHandler final : public MessageBoxHandler {
public:
    MessageAnswer show(MessageKind kind, const QString& caption, const QString& text) override
    {
        // An automated run has nobody to press a button: say what would have been shown and go on.
        if (qEnvironmentVariableIsSet("VORNVIEW_TEST") || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
            core::OutputDebugString(QStringLiteral("message box (no one to answer): ") + caption + QStringLiteral(": ") + text);
            // A question gets No and every other kind gets Ok, so question() returns false in such
            // a run.
            return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
        }
        QMessageBox box;
        box.setWindowTitle(caption);
        box.setText(text);
        switch (kind) {
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.button(QMessageBox::Yes)->setText(core::text(core::Text::ButtonYes));
            box.button(QMessageBox::No)->setText(core::text(core::Text::ButtonNo));
            box.setDefaultButton(QMessageBox::Yes);
            // Question returns from inside the switch, so the Ok button set up below is only for
            // the three other kinds.
            return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(core::text(core::Text::ButtonOk));
        box.exec();
        return MessageAnswer::Ok;
    }
};

// Takes text before caption, as the MessageBox methods do, and passes them to the handler in the
// opposite order, caption first.
MessageAnswer show(MessageKind kind, const QString& text, const QString& caption)
{
    // Built on first use and kept for the rest of the program, so the fallback handler is never
    // null.
    static DialogHandler dialogs;
    MessageBoxHandler* h = g_handler ? g_handler : &dialogs;
    return h->show(kind, caption.isEmpty() ? core::Application::title() : caption, text);
}

}

void MessageBox::information(const QString& text, const QString& caption)
{
    show(MessageKind::Information, text, caption);
}

void MessageBox::warning(const QString& text, const QString& caption)
{
    show(MessageKind::Warning, text, caption);
}

void MessageBox::error(const QString& text, const QString& caption)
{
    show(MessageKind::Error, text, caption);
}

bool MessageBox::question(const QString& text, const QString& caption)
{
    return show(MessageKind::Question, text, caption) == MessageAnswer::Yes;
}

void MessageBox::setHandler(MessageBoxHandler* handler)
{
    g_handler = handler;
}

MessageBoxHandler* MessageBox::handler()
{
    return g_handler;
}

// The handler is read before it is replaced, so the destructor can put the earlier one back.
MessageBoxDouble::MessageBoxDouble()
    : m_previous(MessageBox::handler())
{
    MessageBox::setHandler(this);
}

MessageBoxDouble::~MessageBoxDouble()
{
    MessageBox::setHandler(m_previous);
}

MessageAnswer MessageBoxDouble::show(MessageKind kind, const QString& caption, const QString& text)
{
    shown.append({ kind, caption, text });
    // Every kind except Question returns Ok, whatever `answer` holds.
    if (kind != MessageKind::Question)
        return MessageAnswer::Ok;
    return answer;
}

}
