#include "platform/ui/detail/Inset.h"

#include "platform/ui/Form.h"
#include "platform/ui/Object.h"
#include "platform/ui/Scene.h"
#include "platform/ui/detail/WindowShape.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace ui::detail {

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The insets showing now: whatever moves or shows or hides on any scene may have changed their
// pixels, and a frozen picture sends no new frame to catch up with it.
std::vector<Inset*>& showingInsets()
{
    static std::vector<Inset*> insets;
    return insets;
}

void outlineMovedUnderInsets()
{
    for (Inset* inset : showingInsets())
        inset->refreshLater();
}

// Whether the server takes a picture of this depth as 32-bit pixels in the processor's byte order,
// the layout of a 32-bit QImage.
bool takesQImagePixels(xcb_connection_t* c, int depth)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST))
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    return false;
}

// Qt gives every native window what the desktop reads of a top-level one (its name, kind and
// process); a window inside another is none of the desktop's, and window searches and task bars
// that look at every window must not take it for one.
void forgetDesktopProperties(xcb_connection_t* c, xcb_window_t window)
{
    std::vector<xcb_atom_t> atoms { XCB_ATOM_WM_NAME, XCB_ATOM_WM_CLASS, XCB_ATOM_WM_ICON_NAME };
    for (const char* name : { "_NET_WM_NAME", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_ICON_NAME", "WM_CLIENT_LEADER" }) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        if (atom && atom->atom != XCB_NONE)
            atoms.push_back(atom->atom);
    }
    for (xcb_atom_t atom : atoms)
        xcb_delete_property(c, window, atom);
}

} // namespace

// The native window. Qt paints nothing of it (painted on screen, no paint engine): its pixels
// come from the inset alone, also when the server asks for them again.
class InsetWidget : public QWidget {
public:
    InsetWidget(Inset& inset, QWidget* parent)
        : QWidget(parent)
        , m_inset(inset)
    {
        // A native window of its own without making the view and its viewport native windows too.
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_inset.showing())
            m_inset.send();
    }
    // Hidden with the form: the form shows the object itself once it comes back, until the inset
    // has something new to show.
    void hideEvent(QHideEvent*) override
    {
        if (m_inset.showing())
            m_inset.refreshLater();
    }

private:
    Inset& m_inset;
};

Inset::Inset(Object& object)
    : m_object(object)
{
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    QObject::connect(&m_later, &QTimer::timeout, [this] { refresh(); });
    setOutlineListener(&outlineMovedUnderInsets);
}

Inset::~Inset()
{
    stop();
    xcb_connection_t* c = connection();
    if (m_gc && c)
        xcb_free_gc(c, m_gc);
    delete m_widget.data();
}

bool Inset::refreshLater()
{
    if (m_failed)
        return false;
    if (!m_later.isActive())
        m_later.start();
    return showing();
}

void Inset::refresh()
{
    Scene* scene = m_object.scene();
    if (!scene || !m_object.isShown() || !scene->form().visible() || scene->form().minimized()) {
        stop();
        return;
    }
    if (!connection()) {
        m_failed = true;
        return;
    }
    QWidget* viewport = scene->nativeWidget();
    const QRect area = m_object.absoluteRect().toAlignedRect() & viewport->rect();
    if (area.isEmpty()) {
        stop();
        return;
    }
    if (!m_widget || m_widget->parentWidget() != viewport) {
        stop();
        if (xcb_connection_t* c = connection(); c && m_gc)
            xcb_free_gc(c, m_gc);
        m_gc = 0;
        delete m_widget.data();
        m_widget = new InsetWidget(*this, viewport);
    }
    if (!ready() || !render(area)) {
        stop();
        return;
    }
    if (m_widget->geometry() != area)
        m_widget->setGeometry(area);
    m_area = area;
    if (!m_showing) {
        m_showing = true;
        m_widget->show();
        showingInsets().push_back(this);
    }
    send();
}

bool Inset::render(const QRect& area)
{
    if (m_picture.size() != area.size())
        m_picture = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    m_object.scene()->grab(m_picture, area.topLeft());
    // A window with an alpha channel of its own blends its part as the form does; without a
    // compositor no window is blended and the server shows what the form would. Otherwise only
    // opaque pixels show the same.
    if (!m_blends)
        return true;
    for (int y = 0; y < m_picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_picture.constScanLine(y));
        if (std::any_of(line, line + m_picture.width(), [](QRgb p) { return qAlpha(p) != 255; }))
            return false;
    }
    return true;
}

bool Inset::ready()
{
    if (m_gc)
        return true;
    xcb_connection_t* c = connection();
    if (!c) {
        m_failed = true;
        return false;
    }
    const auto window = xcb_window_t(m_widget->winId());
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry || !takesQImagePixels(c, geometry->depth) || !passPointerThrough(m_widget)) {
        m_failed = true;
        return false;
    }
    forgetDesktopProperties(c, window);
    m_depth = geometry->depth;
    m_blends = m_depth != 32 && compositorActive(m_widget->window());
    m_gc = xcb_generate_id(c);
    xcb_create_gc(c, m_gc, window, 0, nullptr);
    return true;
}

void Inset::send()
{
    xcb_connection_t* c = connection();
    if (!c || !m_gc || !m_widget || m_picture.isNull())
        return;
    // Sent in the request itself rather than through shared memory: the next picture can then be
    // drawn at once, without asking the server whether it has read the last one.
    const auto bytes = uint32_t(m_picture.sizeInBytes());
    if ((bytes + sizeof(xcb_put_image_request_t)) / 4 > xcb_get_maximum_request_length(c)) {
        m_failed = true;
        stop();
        return;
    }
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_window_t(m_widget->winId()), m_gc, uint16_t(m_picture.width()),
        uint16_t(m_picture.height()), 0, 0, 0, uint8_t(m_depth), bytes, m_picture.constBits());
    xcb_flush(c);
}

void Inset::stop()
{
    m_later.stop();
    if (!m_showing)
        return;
    m_showing = false;
    std::erase(showingInsets(), this);
    if (!m_widget)
        return;
    m_widget->hide();
    // The form painted nothing under the inset while it showed.
    if (QWidget* viewport = m_widget->parentWidget())
        viewport->update(m_area);
}

} // namespace ui::detail
