/*
 * Asks for one line of text. A handler installed through setHandler answers instead of any window;
 * without one, a modal dialog is built on the stack, run with exec, and read back only when
 * accepted.
 */
#include "platform/ui/InputBox.h"
#include "platform/core/Texts.h"
#include "platform/ui/Form.h"
#include "platform/ui/detail/DialogStyle.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

InputBox::Handler& inputHandler()
{
    static InputBox::Handler handler;
    return handler;
}

}

bool InputBox::query(const QString& title, const QString& prompt, QString& value, Form* owner)
{
    // A handler's nullopt cancels and leaves value as it was, like Cancel in the dialog.
    if (inputHandler()) {
        const std::optional<QString> typed = inputHandler()(title, prompt, value);
        if (!typed)
            return false;
        value = *typed;
        return true;
    }

    // Each widget below takes box as its parent, so all of them go when box leaves scope.
    QDialog box(owner ? owner->nativeWidget() : nullptr);
    box.setObjectName(QStringLiteral("ui.inputBox"));
    box.setWindowTitle(title);
    detail::applyDialogStyle(box);
    auto* layout = new QVBoxLayout(&box);
    auto* label = new QLabel(prompt, &box);
    label->setWordWrap(true);
    auto* edit = new QLineEdit(value, &box);
    // Selected so that the first keystroke replaces the offered text.
    edit->selectAll();
    edit->setMinimumWidth(320);
    label->setBuddy(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    // The default button, so Enter accepts.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setText(core::text(core::Text::ButtonOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(core::text(core::Text::ButtonCancel));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    edit->setFocus();
    if (box.exec() != QDialog::Accepted)
        return false;
    value = edit->text();
    return true;
}

void InputBox::setHandler(Handler handler)
{
    inputHandler() = std::move(handler);
}

}
