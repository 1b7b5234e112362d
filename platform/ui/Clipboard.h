#pragma once
#include <QImage>
#include <QString>

namespace ui {

// Where clipboard contents go: the desktop's clipboard, or a test double.
class ClipboardHandler {
public:
    virtual ~ClipboardHandler() = default;
    virtual void setPicture(const QImage& picture) = 0;
    virtual QImage picture() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

// The desktop's clipboard: one picture or one text at a time, as other programs paste them.
class Clipboard {
public:
    // Replaces the clipboard's contents with the picture (offered in the usual picture formats).
    static void setPicture(const QImage& picture);
    // The clipboard's picture; null when it holds none.
    static QImage picture();
    static void setText(const QString& text);
    // The clipboard's plain text; empty when it holds none.
    static QString text();

    // Installs a handler (nullptr: the desktop's clipboard). The caller keeps ownership.
    static void setHandler(ClipboardHandler* handler);
    static ClipboardHandler* handler();
};

// Test double: keeps what was put on it, apart from the desktop's clipboard. Installs itself for
// its lifetime and puts the previous handler back afterwards.
class ClipboardDouble final : public ClipboardHandler {
public:
    ClipboardDouble();
    ~ClipboardDouble() override;
    ClipboardDouble(const ClipboardDouble&) = delete;
    ClipboardDouble& operator=(const ClipboardDouble&) = delete;

    void setPicture(const QImage& picture) override;
    QImage picture() const override { return m_picture; }
    void setText(const QString& text) override;
    QString text() const override { return m_text; }

    int puts = 0; // how many times something was put on it

private:
    QImage m_picture;
    QString m_text;
    ClipboardHandler* m_previous = nullptr;
};

}
