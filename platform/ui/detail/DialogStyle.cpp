/*
 * Dresses a widget dialog in the HUD colours twice over: a palette for whatever is drawn from
 * palette roles, and a style sheet for the named widget classes. Both are built from the same hud
 * colours, with hot, pressed and field shades derived from the button colours and the opaque panel
 * fill. rgba and gradient turn colours into style-sheet text.
 */
#include "platform/ui/detail/DialogStyle.h"
#include "platform/ui/HudStyle.h"

#include <QPalette>
#include <QWidget>

namespace ui::detail {

namespace {

QString rgba(const QColor& c)
{
    // Alpha is written as an integer from 0 to 255, so QColor(255,255,255,102) becomes
    // rgba(255,255,255,102).
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QString gradient(const QColor& top, const QColor& bottom)
{
    // The gradient runs from the widget's top edge to its bottom edge.
    return QStringLiteral("qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,stop:1 %2)").arg(rgba(top), rgba(bottom));
}

}

void applyDialogStyle(QWidget& dialog)
{
    // A dialog is a normal window: its fill is the panel colour made opaque, so that the desktop
    // never shows through text.
    QColor fill = hud::panelFill;
    fill.setAlpha(255);
    // darker(125) divides the brightness by 1.25, so input fields sit a shade below the dialog
    // fill.
    const QColor field = fill.darker(125);
    const QColor hotTop = hud::buttonTop.lighter(hud::hotLighter);
    const QColor hotBottom = hud::buttonBottom.lighter(hud::hotLighter);
    const QColor downTop = hud::buttonTop.darker(hud::downDarker);
    const QColor downBottom = hud::buttonBottom.darker(hud::downDarker);
    const QColor selection = hud::buttonTop.lighter(140);

    QPalette pal = dialog.palette();
    pal.setColor(QPalette::Window, fill);
    pal.setColor(QPalette::WindowText, hud::text);
    pal.setColor(QPalette::Base, field);
    pal.setColor(QPalette::AlternateBase, fill);
    pal.setColor(QPalette::Text, hud::text);
    pal.setColor(QPalette::Button, hud::buttonBottom);
    pal.setColor(QPalette::ButtonText, hud::text);
    pal.setColor(QPalette::Highlight, selection);
    pal.setColor(QPalette::HighlightedText, hud::text);
    // Disabled text is white at alpha 102, the same value the style sheet gives disabled buttons.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(255, 255, 255, 102));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(255, 255, 255, 102));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(255, 255, 255, 102));
    dialog.setPalette(pal);
    // Without autoFillBackground the Window colour set above would not paint the dialog's
    // background.
    dialog.setAutoFillBackground(true);

    // Each arg call fills the lowest-numbered markers that are left, so the calls must keep this
    // order: %1 fill, %2 text, %3 button gradient, %4 outline, then %5 radius, then %6 hot, %7
    // pressed, %8 focus and %9 flat disabled gradient, then %10 field and %11 selection. The
    // pressed padding of 5 on top and 3 below moves the label down one pixel without changing the
    // button's height, and the zero-size add-line and sub-line drop the scroll bar arrows.
    dialog.setStyleSheet(QStringLiteral(
        "QDialog { background: %1; }"
        "QLabel { color: %2; }"
        "QPushButton { color: %2; background: %3; border: 1px solid %4; border-radius: %5px;"
        "  padding: 4px 14px; min-width: 64px; min-height: 20px; }"
        "QPushButton:hover { background: %6; }"
        "QPushButton:pressed { background: %7; padding-top: 5px; padding-bottom: 3px; }"
        "QPushButton:focus { border: 1px solid %8; }"
        "QPushButton:default { border: 1px solid %8; }"
        "QPushButton:disabled { color: rgba(255,255,255,102); background: %9; border-color: rgba(255,255,255,40); }"
        "QLineEdit, QPlainTextEdit, QTreeView, QListView, QComboBox { color: %2; background: %10;"
        "  border: 1px solid %4; border-radius: 4px; selection-background-color: %11; }"
        "QLineEdit:focus, QTreeView:focus, QListView:focus { border: 1px solid %8; }"
        "QTreeView::item:selected, QListView::item:selected { background: %11; color: %2; }"
        "QHeaderView::section { color: %2; background: %3; border: none; padding: 2px 6px; }"
        "QScrollBar { background: %10; width: 12px; height: 12px; }"
        "QScrollBar::handle { background: %3; border-radius: 4px; min-height: 20px; min-width: 20px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QToolTip { color: %2; background: %1; border: 1px solid %4; }")
            .arg(rgba(fill), rgba(hud::text), gradient(hud::buttonTop, hud::buttonBottom), rgba(hud::panelOutline))
            .arg(int(hud::buttonRadius))
            .arg(gradient(hotTop, hotBottom), gradient(downTop, downBottom), rgba(hud::focus), gradient(hud::buttonBottom, hud::buttonBottom))
            .arg(rgba(field), rgba(selection)));
}

}
