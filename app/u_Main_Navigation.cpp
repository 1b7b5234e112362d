// The toolbar's navigation view, its icon form, and minimising and restoring every window together.
#include "app/u_DummyForm.h"
#include "app/u_Main.h"
#include "doctools/u_tts.h"
#include "doctools/unitFormEBook.h"
#include "platform/core/Guard.h"
#include "common/u_Language.h"
#include "platform/ui/WindowHooks.h"

#include <QCursor>
#include <algorithm>
#include <utility>

namespace {

// The part both rectangles cover; nothing (at A's corner) when they do not meet.
TexRect Overlap(const TexRect& A, const TexRect& B)
{
    const float x1 = std::max(A.X, B.X);
    const float y1 = std::max(A.Y, B.Y);
    const float x2 = std::min(A.X + A.CX, B.X + B.CX);
    const float y2 = std::min(A.Y + A.CY, B.Y + B.CY);
    return { x1, y1, std::max(0.0f, x2 - x1), std::max(0.0f, y2 - y1) };
}

}

void TMainForm::SetupNavigation()
{
    vxRectViewFinder->setAutoCapture(true);
    vxRectViewFinder->OnMouseDown = [this](ui::Object*, ui::MouseButton b, ui::ShiftState s, float x, float y) {
        // The second press of a double-click centres the picture; a drag from it would pan it back.
        if (s & ui::ssDouble)
            FNavigationMoveDown = false;
        else
            ViewFinderMouseDown(b, x, y);
    };
    vxRectViewFinder->OnMouseMove = [this](ui::Object*, ui::ShiftState, float x, float y) { ViewFinderMouseMove(x, y); };
    vxRectViewFinder->OnMouseUp = [this](ui::Object*, ui::MouseButton, ui::ShiftState, float, float) { ViewFinderMouseUp(); };
    // Over the thumbnail, which repaints every frame, the outline would otherwise be stroked anew.
    vxRectViewFinder->setPaintCached(true);
    // A new thumbnail every frame costs its own few pixels, not a repaint of the see-through toolbar.
    imgNavigation->setOwnWindow(true);
    // The frame lies over the thumbnail, over all of it when little is zoomed: a double-click on
    // it is one on the thumbnail.
    imgNavigation->OnDblClick = [this](ui::Object*) { core::guarded([this] { imgNavigationDblClick(); }); };
    vxRectViewFinder->OnDblClick = imgNavigation->OnDblClick;
    ui::setRestoreHandler(*this, [this] { core::guarded([this] { RestoreApplication(); }); });
    FollowApplication(*FVideoForm);
    SetNavigation(true);
}

void TMainForm::FollowApplication(ui::Form& AForm)
{
    // Whichever of the program's windows comes back from the task bar brings the others along.
    ui::setRestoreHandler(AForm, [this] { core::guarded([this] { RestoreApplication(); }); });
    FollowWindowManagersMinimize(AForm);
}

void TMainForm::FollowWindowManagersMinimize(ui::Form& AForm)
{
    // The window manager's minimise (title bar, task bar) is the program's: the whole program goes
    // down with the window, or the others are left behind, the toolbar alone over an empty desktop.
    ui::setMinimizeHandler(AForm, [this] {
        if (!FApplicationMinimized)
            core::guarded([this] { MinimizeApplication(); });
    });
}

bool TMainForm::Navigation() const
{
    return FVideoForm && bool(FVideoForm->Callback_Navigation);
}

void TMainForm::SetNavigation(bool AValue)
{
    if (!FVideoForm || AValue == Navigation())
        return;
    if (AValue) {
        FVideoForm->Callback_Navigation = [this](const QImage& b, const TexRect& v, const TexRect& s) { NavigationFrame(b, v, s); };
        vxBtnToggleNavigation->setTag(1);
        if (Language)
            vxBtnToggleNavigation->setText(Language->u_MainUI().ButtonNaviHide);
    } else {
        FVideoForm->Callback_Navigation = nullptr;
        vxBtnToggleNavigation->setTag(2);
        if (Language)
            vxBtnToggleNavigation->setText(Language->u_MainUI().ButtonNaviShow);
    }
    vxRectViewFinder->setVisible(AValue);
    imgNavigation->setVisible(AValue);
}

TMainForm::TNavigationPlace TMainForm::NavigationPlace(TexSize ABitmapSize, TexSize APanelSize, const TexRect& AViewRect, const TexRect& AShowRect)
{
    TNavigationPlace place;
    const TexRect panel { 0, 0, APanelSize.CX, APanelSize.CY };
    if (ABitmapSize.CX > 0 && ABitmapSize.CY > 0) {
        const TexSize size = exFitSize(ABitmapSize.CX, ABitmapSize.CY, APanelSize.CX, APanelSize.CY);
        place.Thumbnail = { (APanelSize.CX - size.CX) / 2, (APanelSize.CY - size.CY) / 2, size.CX, size.CY };
    } else {
        place.Thumbnail = panel;
    }
    // A picture of no size, or one shown whole, leaves nothing to look for.
    if (AShowRect.CX <= 0 || AShowRect.CY <= 0 || exRectEqual(exUnionRect(AViewRect, AShowRect), AViewRect)) {
        place.ViewFinder = panel;
        place.HitTest = false;
        return place;
    }
    const TexRect visible = Overlap(AViewRect, AShowRect);
    const float sx = place.Thumbnail.CX / AShowRect.CX;
    const float sy = place.Thumbnail.CY / AShowRect.CY;
    place.ViewFinder = { (visible.X - AShowRect.X) * sx + place.Thumbnail.X, (visible.Y - AShowRect.Y) * sy + place.Thumbnail.Y, visible.CX * sx,
        visible.CY * sy };
    place.HitTest = true;
    return place;
}

void TMainForm::NavigationFrame(const QImage& ABitmap, const TexRect& AViewRect, const TexRect& AShowRect)
{
    // The user's drag owns the view-finder until the release.
    if (FNavigationMoveDown)
        return;
    imgNavigation->bitmap().setImage(ABitmap);
    const TNavigationPlace place = NavigationPlace({ float(ABitmap.width()), float(ABitmap.height()) },
        { pnlNavigation->width(), pnlNavigation->height() }, AViewRect, AShowRect);
    exSetBounds(imgNavigation, place.Thumbnail);
    exSetBounds(vxRectViewFinder, place.ViewFinder);
    vxRectViewFinder->setHitTest(place.HitTest);
    // The thumbnail and the view-finder repaint their own areas; a repaint of the whole panel
    // would also paint the title and the button beside it again, every frame.
}

void TMainForm::ViewFinderMouseDown(ui::MouseButton Button, float X, float Y)
{
    FNavigationMoveDown = Button == ui::MouseButton::Left;
    // Kept in the panel's own units, so that the frame follows the pointer at any toolbar scale.
    FNavigationMovePos = pnlNavigation->absoluteToLocal(vxRectViewFinder->localToAbsolute(QPointF(X, Y)));
}

void TMainForm::ViewFinderMouseMove(float X, float Y)
{
    if (!FNavigationMoveDown)
        return;
    const QPointF now = pnlNavigation->absoluteToLocal(vxRectViewFinder->localToAbsolute(QPointF(X, Y)));
    const QPointF p = vxRectViewFinder->position();
    float nx = float(p.x() + now.x() - FNavigationMovePos.x());
    float ny = float(p.y() + now.y() - FNavigationMovePos.y());
    const TexRect thumb = exGetBounds(imgNavigation);
    const float w = vxRectViewFinder->width();
    const float h = vxRectViewFinder->height();
    if (nx < thumb.X)
        nx = thumb.X;
    else if (nx + w > thumb.X + thumb.CX)
        nx = thumb.X + thumb.CX - w;
    if (ny < thumb.Y)
        ny = thumb.Y;
    else if (ny + h > thumb.Y + thumb.CY)
        ny = thumb.Y + thumb.CY - h;
    vxRectViewFinder->setPosition(nx, ny);
    FNavigationMovePos = now;
}

void TMainForm::ViewFinderMouseUp()
{
    if (FNavigationMoveDown && FVideoForm)
        core::guarded([this] { FVideoForm->SetImagePosition(pnlNavigation, imgNavigation, vxRectViewFinder); });
    FNavigationMoveDown = false;
}

void TMainForm::imgNavigationDblClick()
{
    if (!FVideoForm)
        return;
    TVideoForm& video = *FVideoForm;
    // Centred in the part of the window that shows the live picture.
    const QPointF s = video.ImgFrame->scale();
    video.ImgFrame->setPosition(float((video.LayoutFrame->width() - video.ImgFrame->width() * s.x()) / 2),
        float((video.LayoutFrame->height() - video.ImgFrame->height() * s.y()) / 2));
}

bool TMainForm::Iconize() const
{
    return imgIconize->visible();
}

void TMainForm::SetIconize(bool AValue)
{
    imgIconize->setVisible(AValue);
    // The icon stands for the skin of the mode the toolbar is in: the board bar in board mode.
    ModeSkin()->setVisible(!AValue);
}

TvxImage* TMainForm::ModeSkin() const
{
    return FMenuType == mtDraw ? FBoardMenu : imgBackground;
}

void TMainForm::IconDoubleClick()
{
    if (!imgIconize->visible())
        return;
    const QPointF client = QPointF(QCursor::pos()) - QPointF(left(), top());
    const QPointF p = Root->absoluteToLocal(client);
    const QPointF at = imgIconize->position();
    const bool onIcon = p.x() >= at.x() && p.x() <= at.x() + imgIconize->width() && p.y() >= at.y() && p.y() <= at.y() + imgIconize->height();
    SetIconize(!onIcon);
}

void TMainForm::MinimizeApplication()
{
    // Every shown window out of sight; the carrier's taskbar entry brings them back. A hidden
    // window is left alone: minimised, it would come up iconified in the task bar. The carrier
    // goes first, so that the focus leaving the other windows cannot fall on it; the e-book window
    // stands in for the toolbar while it is open. The speech window comes after the live and board
    // windows, so that it comes back over the one it belongs to.
    FApplicationMinimized = true;
    FMinimizedForms.clear();
    for (ui::Form* form : { static_cast<ui::Form*>(FormDummy), static_cast<ui::Form*>(FVideoForm.get()),
             static_cast<ui::Form*>(FCanvasForm.get()), static_cast<ui::Form*>(TTSForm), static_cast<ui::Form*>(FormEbook) }) {
        if (!form || !form->visible())
            continue;
        FMinimizedForms.push_back(form);
        form->minimize();
    }
    minimize();
}

void TMainForm::RestoreApplication()
{
    // Each window that comes back calls this again; only the first call has work to do.
    if (!FApplicationMinimized && !minimized())
        return;
    FApplicationMinimized = false;
    if (minimized())
        restore();
    scene().root().repaint();
    const std::vector<ui::Form*> down = std::exchange(FMinimizedForms, {});
    for (ui::Form* form : down)
        if (form != FormEbook && form->minimized())
            form->restore();
    // Last, so that it comes back over the live window it covered.
    if (FormEbook && FormEbook->visible()) {
        if (FormEbook->minimized())
            FormEbook->restore();
        FormEbook->activate();
    }
}
