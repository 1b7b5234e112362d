#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

// Calls `act` with the modal dialog named `name` once it is open, so that a test can answer a
// dialog that blocks in exec(). Gives up after `ms` so that a dialog that never comes hangs nothing.
inline void whenModal(const QString& name, std::function<void(QWidget*)> act, int ms = 10000)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name, act, waited, ms] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        } else if ((*waited += 10) > ms) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// The widget of `dialog` that has the keyboard focus, where typed keys go.
inline QWidget* focusOf(QWidget* dialog)
{
    QWidget* f = dialog->focusWidget();
    return f ? f : dialog;
}

// One key pressed and released on the dialog's focus widget, as the keyboard would deliver it.
inline void pressKey(QWidget* dialog, int key, const QString& text = {})
{
    QWidget* target = focusOf(dialog);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

inline void typeText(QWidget* dialog, const QString& text)
{
    for (const QChar c : text)
        pressKey(dialog, c.toUpper().unicode(), QString(c));
}
