/*
 * Sends every clipboard call to one handler: the one installed by setHandler, or a desktop handler
 * built on QClipboard. The desktop handler gives null or empty results when no GUI application
 * runs. ClipboardDouble installs itself on construction and restores the handler it found on
 * destruction, so doubles nest when destroyed in reverse order.
 */
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {

namespace {

// Not owned. nullptr selects the desktop handler.
ClipboardHandler* g_handler = nullptr;

class DesktopClipboard final : public ClipboardHandler {
public:
    void setPicture(const QImage& picture) override
    {
        if (QClipboard* c = clipboard())
            c->setImage(picture);
    }
    QImage picture() const override
    {
        QClipboard* c = clipboard();
        const QMimeData* data = c ? c->mimeData() : nullptr;
        // A clipboard without picture data gives a null image without the image being read.
        if (!data || !data->hasImage())
            return {};
        return c->image();
    }
    void setText(const QString& text) override
    {
        if (QClipboard* c = clipboard())
            c->setText(text);
    }
    QString text() const override
    {
        QClipboard* c = clipboard();
        return c ? c->text() : QString();
    }

private:
    // Without a GUI application there is no clipboard to reach.
    static QClipboard* clipboard()
    {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    }
};

ClipboardHandler& current()
{
    // Built on first use and kept for the program's lifetime.
    static DesktopClipboard desktop;
    return g_handler ? *g_handler : desktop;
}

}

void Clipboard::setPicture(const QImage& picture)
{
    current().setPicture(picture);
}

QImage Clipboard::picture()
{
    return current().picture();
}

void Clipboard::setText(const QString& text)
{
    current().setText(text);
}

QString Clipboard::text()
{
    return current().text();
}

void Clipboard::setHandler(ClipboardHandler* handler)
{
    g_handler = handler;
}

ClipboardHandler* Clipboard::handler()
{
    return g_handler;
}

ClipboardDouble::ClipboardDouble()
    : m_previous(Clipboard::handler())
{
    Clipboard::setHandler(this);
}

ClipboardDouble::~ClipboardDouble()
{
    Clipboard::setHandler(m_previous);
}

void ClipboardDouble::setPicture(const QImage& picture)
{
    // Like the desktop's clipboard, a picture replaces any text.
    m_picture = picture;
    m_text.clear();
    // Texts and pictures are counted alike, one per call.
    ++puts;
}

void ClipboardDouble::setText(const QString& text)
{
    m_text = text;
    m_picture = QImage();
    ++puts;
}

}
