#include "common/unitFlashMsg.h"
#include "platform/core/Runtime.h"

#include <cmath>
#include <limits>

TFlashMsgBox* FlashMsgBox = nullptr;

TFlashMsgBox::TFlashMsgBox()
{
    setBorderStyle(ui::BorderStyle::None);
    setCaption(QStringLiteral("FlashMsgBox"));
    setStayOnTop(true);
    setShowInTaskbar(false);
    setClientSize(566, 61);
    centerOnScreen();

    vxScene1 = &scene();
    vxScene1->setTransparency(true);
    Root1 = &vxScene1->root();
    Root1->setMargins(ui::Bounds::all(5));

    rectMsg = new ui::Rectangle(Root1);
    rectMsg->setAlign(ui::Align::Client);
    rectMsg->setFill(ui::Brush::solid(ui::Brush::colorFromText(QStringLiteral("#FFADAAAA"))));
    rectMsg->setStroke(ui::Brush::solid(ui::Brush::colorFromText(QStringLiteral("#FF2A5D69"))));
    rectMsg->setStrokeThickness(3);
    rectMsg->setRadius(5, 5);
    rectMsg->setCorners(ui::crAll);
    rectMsg->setSides(ui::sdAll);

    txtText = new ui::Text(rectMsg);
    txtText->setAlign(ui::Align::Client);
    txtText->setFill(ui::Brush::solid(ui::Brush::colorFromText(QStringLiteral("#FFFFFFFF"))));
    txtText->setText(QStringLiteral("Text"));

    aniHide.setEnabled(false);
    aniHide.OnTimer = [this] { aniHideTimer(); };
}

TFlashMsgBox::~TFlashMsgBox()
{
    // Nothing may reach the program's toast once it is gone.
    if (FlashMsgBox == this)
        FlashMsgBox = nullptr;
}

void TFlashMsgBox::ShowText(const QString& AText)
{
    txtText->setText(AText);
    showNoActivate();
    bringToFront();
}

void TFlashMsgBox::ShowMsg(const QString& AText, float ATime)
{
    ShowText(AText);
    HideMsg(ATime);
}

void TFlashMsgBox::NoHideMsg(const QString& AText)
{
    ShowText(AText);
}

void TFlashMsgBox::HideMsg(float ATime)
{
    if (!visible())
        return;
    // A negative or unreadable time would wrap the interval into weeks; it is taken as 0, which like
    // every interval of 0 never ends the countdown.
    const double ms = std::isfinite(ATime) ? std::max(0.0, double(ATime) * 1000.0) : 0.0;
    const auto interval = static_cast<uint32_t>(
        std::min<int64_t>(core::Round(ms), std::numeric_limits<uint32_t>::max()));
    // Stopped first, so that the countdown starts again even when the interval is the same as the
    // running one: a second message stays for its own full time.
    aniHide.setEnabled(false);
    aniHide.setInterval(interval);
    aniHide.setEnabled(true);
}

void TFlashMsgBox::aniHideTimer()
{
    aniHide.setEnabled(false);
    close();
}
